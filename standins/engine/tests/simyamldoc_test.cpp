// The compact document the session and preset readers parse into reads every document as yaml-cpp's
// own tree does: the same structure, the same marks, the same conversions of every scalar, the same
// errors, and the same refusals of what the rules of YamlBound_Load refuse; and the count of a session's or presets' saved size never falls short of what the writer
// writes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "simyamlcompare.h"
#include "zcsimpresets.h"
#include "zcsimsessions.h"
#include "zcsimyamldoc.h"

namespace {

// The parse of both, or the error each threw, the same.
void ExpectSameDocument(const std::string& text)
{
    SCOPED_TRACE(text);
    SimYamlCompare::CompareDocument(
        text, 1000, 100000, 8,
        [](const std::string& where, const char* what, const std::string& expected, const std::string& got) {
            ADD_FAILURE() << where << ": " << what << " is " << got << ", yaml-cpp's " << expected;
        });
}

}  // namespace

TEST(SimYamlDocTest, EveryDocumentReadsAsYamlCppsOwnTreeReadsIt)
{
    const std::string documents[] = {
        // Scalars as numbers, in every form the plain readers take and every form they leave to
        // yaml-cpp's conversion.
        "[0, -0, 7, 007, 010, -010, 0x1F, 0o17, +5, 2147483647, 2147483648, -2147483648, -2147483649, 9999999999, "
        "12345678901, 1_000, 12abc, '5', \"0x10\", ' 5']",
        "[1e5, 1E5, 1.5, -1.5e-3, .5, 5., 1e, 1e+, 1e400, -1e400, 1e-400, 5e-324, -2.2250738585072014e-308, "
        "1.7976931348623157e+308, 123456789012345680, 0.1, 0.10000000000000001]",
        "[.inf, -.Inf, +.inf, .INF, .nan, .NaN, NaN, inf, 0x1p3]",
        "[yes, No, true, FALSE, on, off, y, n, tRue, 1, ~, null, Null, '', \"\", 'null']",
        // Structure: empty documents, nulls, nesting, flow and block, duplicate keys, complex keys,
        // anchors and aliases, tags, comments, a second document.
        "",
        "~",
        "# only a comment\n",
        "a:\nb: ~\nc: [ ]\nd: {}\n",
        "qrv: 2\nproduct: KQ4\nnote: \"a \\\"quoted\\\" note\\n\"\ncontrols:\n  - [0, 0, 8, -1, -1, -1, 0.5, "
        "\"Kick\"]\n"
        "  - [0, 1, 8, -1, -1, -1, -12.5, 'Snare']\n",
        "a: 1\na: 2\nb: {a: 3, a: 4}\n",
        "? [1, 2]\n: pair\n? {k: v}\n: map\n",
        "base: &b [0, 0, 8, -1, -1, -1, 0.5, &t Kick]\nlist: [*b, *b, *t]\nkeyed: {*t : x}\n",
        "tags: [!!str 5, !!int 6, !custom x, !!float 1]\n",
        "a: 1\n---\nb: 2\n",
        "- - - deep\n    - [x, {y: [z]}]\n",
        "text: |\n  two\n  lines\nfolded: >\n  one\n  line\n",
        "recursive: &r [1, *r]\n",
        // Numbers as long as a number may be, and one character longer: refused as numbers.
        "[0." + std::string(397, '0') + "5, " + std::string(399, '0') + "7, -" + std::string(399, '1') + "]",
        "[0." + std::string(398, '0') + "5, " + std::string(400, '0') + "7, &long " + std::string(401, '9') +
            ", *long]",
        // Errors, with their marks.
        "[unclosed",
        "a: b: c",
        "x: *nowhere",
        "{a: 1",
        "- a\nb: c\n",
        // A NUL byte, which yaml-cpp would misread, and both refuse.
        std::string("qrv: 2\n\0"
                    "0, -0a",
                    14),
        // The rules every reader of a file from outside holds it to, refused alike and at the same
        // place: a key given twice at any depth (a map named twice by alias is not), a quote left
        // open at the end, text after the document, another encoding.
        "a: {x: 1}\nb: [{y: 1, y: 2}]\n",
        "~: 1\nnull: 2\n",
        "a: &m {x: 1}\nb: *m\nc: {x: 1, x: 2}\n",
        "? {a: 1, a: 2}\n: v\n",
        "? [a]\n: 1\n? [a]\n: 2\n",
        "- name: \"Alpha\n- name: Beta\n",
        "- name: 'Alpha\n",
        "key: \"val\"\n\"",
        "a: &x !!str \"abc\n",
        "a: 1\nb: {c: [1, \"open]}\n",
        "simlock: 1\nhash: {h: 'abc\npin: 3\nx: y\n",
        "[a, b] c\n",
        "a: 1\n---\n",
        "a: 1\n---\nb: [unclosed\n",
        "a: &x 1\nb: *x\n---\nc: 3\n",
        "a: 1\nb: 2\n...\nc: 3\n",
        "- a\n,\n",
        ",",
        " ? \nword\n",
        "a: [\n&x k]\n*x : 2\n---\nb: 1\n",
        "a: [\n&x k, 1]\n*x : 2\n",
        "\xEF\xBB\xBF"
        "a: \"x\"\nbb: \"y\n",
        "\xFF\xFE"
        "a",
        // A map key given twice inside a complex key, then a directive after the document.
        "a: {x\xC6\xDF\xCE\xDD x: 2}\n? {k: 0, k: 2}\n: v\nb: &m {y: 1}\nc:\x08%j\n% d\n,\n",
    };
    for (const std::string& document : documents)
        ExpectSameDocument(document);
}

// A document past its limits stops at the first value past them: the mark says where the parse
// stopped, and a list's own limit names its key.
TEST(SimYamlDocTest, ADocumentPastItsLimitsStopsAtTheFirstValuePastThem)
{
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        std::size_t m_MaxValues;
        std::string m_Key;
        int m_Line;
        std::string m_Message;
    } cases[] = {
        {"a list under its key", "head: 1\nlist:\n- 1\n- 2\n- 3\n- 4\n", 100, "list", 5, "more than 3 entries"},
        {"the same list elsewhere", "head: {list: [1, 2, 3, 4]}\nother: [1, 2, 3, 4]\n", 100, "", -1, ""},
        {"values", "a: [1, 2, 3]\nb: [4, 5, 6]\n", 8, "", 1, "more than 8 values"},
        {"aliases count", "a: &x [1]\nb: [*x, *x, *x, *x, *x, *x]\n", 8, "", 1, "more than 8 values"},
        {"a list limited at any depth", "a:\n  - b: {deep: [1, 2, 3]}\n", 100, "deep", 1, "more than 2 deep ones"},
        {"within it", "a:\n  - b: {deep: [1, 2]}\ndeep: [1, 2]\n", 100, "", -1, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ZCSimYamlDoc doc;
        try
        {
            doc.Parse(c.m_Text, c.m_MaxValues, 1000, {{"list", 3, "entries"}, {"deep", 2, "deep ones", true}});
            EXPECT_EQ(c.m_Line, -1) << "not refused";
        }
        catch (const ZCSimYamlTooMany& e)
        {
            EXPECT_EQ(e.m_Key, c.m_Key);
            EXPECT_EQ(e.mark.line, c.m_Line);
            EXPECT_EQ(e.msg, c.m_Message);
        }
    }
}

// The values and the text a document holds are counted as a walk of its whole tree meets them: an
// alias as every value and every byte of text it names, however deeply aliases name aliases. A
// document at its limits is read; one value or one byte more is refused.
TEST(SimYamlDocTest, AnAliasCountsAsAllItNamesUpToTheExactLimits)
{
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        std::size_t m_Values;
        std::size_t m_Bytes;  // of the scalars, keys too
    } cases[] = {
        {"no alias", "a: [1, 22]\n", 5, 4},
        {"a text named twice", "a: &t abcd\nb: [*t, *t]\n", 7, 14},
        {"a list named", "a: &x [1, 22]\nb: *x\n", 9, 8},
        {"aliases of aliases", "a: &a [xy, xy]\nb: &b [*a, *a]\nc: [*b, *b]\n", 29, 31},
        {"a key named", "? &k key\n: v\nm: {*k : w}\n", 7, 9},
        // yaml-cpp's tree loops here; the alias inside names the list as far as it is built.
        {"a list naming itself", "a: &r [1, *r]\n", 5, 2},
    };
    const auto refusal = [](const char* text, std::size_t maxValues, std::size_t maxBytes) -> std::string {
        ZCSimYamlDoc doc;
        try
        {
            doc.Parse(text, maxValues, maxBytes);
        }
        catch (const ZCSimYamlTooMany& e)
        {
            return e.msg;
        }
        return "read";
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(refusal(c.m_Text, c.m_Values, c.m_Bytes), "read");
        EXPECT_EQ(refusal(c.m_Text, c.m_Values - 1, c.m_Bytes),
                  "more than " + std::to_string(c.m_Values - 1) + " values");
        EXPECT_EQ(refusal(c.m_Text, c.m_Values, c.m_Bytes - 1),
                  "more than " + std::to_string(c.m_Bytes - 1) +
                      " bytes of text (an alias counts as the text it names)");
    }
}

// The count of a session's saved size is never less than what the writer writes, whatever its
// texts hold (each escaped, replaced or kept), and exact when asked to be.
TEST(SimYamlDocTest, TheCountOfASessionsSavedSizeIsNeverLessThanItsText)
{
    const std::string texts[] = {
        "",
        "Kick",
        "\"quoted\" and \\ back",
        "tab\tnewline\ncarriage\rbell\x07nul" + std::string(1, '\0'),
        "\x01\x02\x1f\x7f",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8",
        "nbsp\xc2\xa0next\xc2\x85",
        "bom\xef\xbb\xbf",
        "bad\x80\xff\xc3",
        "line\xe2\x80\xa8sep",
        std::string(383, '\x01'),
    };
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             -2.2250738585072014e-308,
                             5e-324,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    ZSSimSessionFile file;
    file.m_Note = "note \"with\" \x01 escapes\n";
    file.m_Notices = "converted\tnotices";
    int32_t id = std::numeric_limits<int32_t>::min();
    for (const std::string& text : texts)
        for (const double value : values)
        {
            file.m_Controls.push_back({{id, -1, 0, 2147483647, -2147483647, 7}, {value, text}});
            ++id;
        }
    ZSDeviceChannelAssignmentPair pair;
    pair.source.track = {std::numeric_limits<int32_t>::min(), -1};
    pair.destination.channel = std::numeric_limits<int32_t>::max();
    pair.state = 255;
    pair.tail5 = std::numeric_limits<int32_t>::min();
    file.m_Routing.assign(3, pair);
    file.m_bHasRouting = true;
    // Printable ASCII texts (a quote and a backslash escaped) are counted exactly, without rendering.
    ZSSimSessionFile plain = file;
    for (auto& control : plain.m_Controls)
        control.second.m_Text = "Kick \"in\" \\ " + std::to_string(control.first[0]);
    plain.m_Note = "a plain note";
    plain.m_Notices.clear();
    EXPECT_EQ(ZCSimSessions::SavedSize(plain, 0), ZCSimSessions::Render(plain).size());
    plain.m_Routing.clear();
    EXPECT_EQ(ZCSimSessions::SavedSize(plain, 0), ZCSimSessions::Render(plain).size());
    plain.m_Controls.clear();
    EXPECT_EQ(ZCSimSessions::SavedSize(plain, 0), ZCSimSessions::Render(plain).size());

    const std::size_t written = ZCSimSessions::Render(file).size();
    for (const bool withState : {false, true})
    {
        SCOPED_TRACE(withState ? "a current-state file" : "a session file");
        // The state map a current-state file adds is not the session's.
        file.m_State.m_bPresent = withState;
        file.m_State.m_Session = "/a/session \"name\"\xff.qrv";
        EXPECT_EQ(ZCSimSessions::SavedSize(file, 0), written);
        EXPECT_GE(ZCSimSessions::SavedSize(file, std::numeric_limits<std::size_t>::max()), written);
    }

    // The presets' count alike.
    std::vector<ZSSimPreset> presets(2);
    presets[0].m_Name = "Lead \"Vocal\" \x01";
    presets[1].m_Name = std::string(127, '\x02');
    for (const ZSSimPreset::ZTAt at :
         {ZSSimPreset::ZTAt{-2147483647 - 1, -1, 0, 2147483647}, ZSSimPreset::ZTAt{0, 1, 2, 3}})
        for (std::size_t i = 0; i < file.m_Controls.size(); ++i)
        {
            ZSSimPreset::ZTAt key = at;
            key[3] -= static_cast<int32_t>(i);
            presets[i % 2].m_Controls[key] = file.m_Controls[i].second;
        }
    const std::size_t rendered = ZCSimPresets::RenderFile(presets).size();
    EXPECT_EQ(ZCSimPresets::SavedSize(presets, 0), rendered);
    EXPECT_GE(ZCSimPresets::SavedSize(presets, std::numeric_limits<std::size_t>::max()), rendered);
}
