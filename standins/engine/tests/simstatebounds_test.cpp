// The small state files (the lock, the user keys, the set-up view) against documents that expand
// through aliases past what such a file can hold, numbers longer than any number is written, text
// that does not parse, and text the parser library would read with a part of it lost (a key given
// twice, a quote left open, a second document): each is refused at once with the file and the
// place, in one form. An entry given twice under two texts of its number is refused with the place
// of the first.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "zcsimlock.h"
#include "zcsimsetupview.h"
#include "zcsimuserkeys.h"

namespace {

// A reader of one state file: the error its start answers for the file ("" when it is read).
struct ZSStateReader
{
    const char* m_Name;
    // A document the reader takes, starting "<version key>: 1\n".
    const char* m_Good;
    const char* m_VersionKey;
    // What the messages call the document.
    const char* m_What;
    std::function<std::string(const std::string& path)> m_Read;
};

template <class T>
std::string ReadWith(const std::string& path)
{
    T reader;
    std::string error;
    reader.Reset(path, error);
    return error;
}

const ZSStateReader kReaders[] = {
    {"Lock", "simlock: 1\noptions: [0, 0, 0, 0, 0, 0, 0]\n", "simlock", "lock state", ReadWith<ZCSimLock>},
    {"UserKeys", "simuserkeys: 1\nkeys: [{key: 2, function: 3, param: 4, track: [0, 1], long: Talk, short: T}]\n",
     "simuserkeys", "user-key state", ReadWith<ZCSimUserKeys>},
    {"SetupView", "simsetup: 1\nui: {36: 340}\n", "simsetup", "setup state", ReadWith<ZCSimSetupView>},
};

// Ten lists of ten aliases of the list before: 10^9 values in a few hundred bytes.
std::string ListBomb()
{
    std::string text = "l0: &l0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int level = 1; level < 9; ++level)
    {
        const std::string previous = "*l" + std::to_string(level - 1);
        text += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [" + previous;
        for (int i = 1; i < 10; ++i)
            text += ", " + previous;
        text += "]\n";
    }
    return text;
}

// The good document's second line, which holds what the reader reads ("keys: [...]").
std::string SecondLine(const ZSStateReader& reader)
{
    const std::string good = reader.m_Good;
    const std::size_t from = good.find('\n') + 1;
    return good.substr(from, good.find('\n', from) + 1 - from);
}

struct ZSBoundCase
{
    const char* m_Name;
    // The document from the reader's good one.
    std::function<std::string(const ZSStateReader&)> m_Text;
    // The error from the file's path and the reader.
    std::function<std::string(const std::string&, const ZSStateReader&)> m_Error;
};

const ZSBoundCase kCases[] = {
    {"Good", [](const ZSStateReader& r) { return std::string(r.m_Good); },
     [](const std::string&, const ZSStateReader&) { return std::string(); }},
    // Keys the reader does not look at are walked too: the document as a whole is bounded.
    {"AliasesPastTheValues", [](const ZSStateReader& r) { return r.m_Good + ListBomb(); },
     [](const std::string&, const ZSStateReader& r) {
         return "more than 65536 values in the " + std::string(r.m_What);
     }},
    {"AliasesPastTheText",
     [](const ZSStateReader& r) {
         return r.m_Good + std::string("pad: &t \"") + std::string(40000, 'A') + "\"\nuses: [*t, *t]\n";
     },
     [](const std::string&, const ZSStateReader& r) {
         return "more than 65536 bytes of text in the " + std::string(r.m_What);
     }},
    {"AliasWithinItself", [](const ZSStateReader& r) { return r.m_Good + std::string("loop: &a [1, *a]\n"); },
     [](const std::string&, const ZSStateReader& r) {
         return "values nested more than 1024 levels deep in the " + std::string(r.m_What);
     }},
    {"OverlongNumber",
     [](const ZSStateReader& r) {
         std::string text = r.m_Good;
         text.replace(text.find(": 1\n"), 4, ": " + std::string(200, '0') + "1\n");
         return text;
     },
     [](const std::string& path, const ZSStateReader& r) {
         return path + ":1:" + std::to_string(std::string(r.m_VersionKey).size() + 3) +
                ": not a whole number from -2147483648 to 2147483647";
     }},
    {"NotYaml", [](const ZSStateReader&) { return std::string("a: 1\n b: {\n"); },
     [](const std::string& path, const ZSStateReader&) {
         return path + ":2:3: a colon where no value may start: a text that holds \": \" needs quotes, and a map's "
                       "keys line up";
     }},
    // What the parser library reads without a word, losing part of the file: the reader's list (or
    // map) given a second time, a quote left open at the end, a second document, a NUL byte.
    {"AListGivenTwice", [](const ZSStateReader& r) { return std::string(r.m_Good) + SecondLine(r); },
     [](const std::string& path, const ZSStateReader& r) {
         const std::string line = SecondLine(r);
         return path + ":3:1: " + line.substr(0, line.find(':')) + ": duplicate key (first given on line 2)";
     }},
    {"AQuoteLeftOpen", [](const ZSStateReader& r) { return std::string(r.m_Good) + "note: \"the rest\n"; },
     [](const std::string& path, const ZSStateReader&) {
         return path + ":3:7: the quote opened here is not closed before the end of the file";
     }},
    // One inside a map in braces, which the library then finds not ended: told at the quote.
    {"AQuoteLeftOpenInBraces",
     [](const ZSStateReader& r) { return std::string(r.m_Good) + "note: {a: \"the rest\nb: 1\n"; },
     [](const std::string& path, const ZSStateReader&) {
         return path + ":3:11: the quote opened here is not closed before the end of the file";
     }},
    {"ASecondDocument", [](const ZSStateReader& r) { return std::string(r.m_Good) + "---\n" + r.m_Good; },
     [](const std::string& path, const ZSStateReader&) {
         return path + ":4:1: text after the end of the document, which would be left unread (a file holds one "
                       "document)";
     }},
    {"ANulByte", [](const ZSStateReader& r) { return std::string(r.m_Good) + std::string(1, '\0') + "x: 1\n"; },
     [](const std::string& path, const ZSStateReader&) {
         return path + ":3:1: a NUL byte, which YAML text cannot hold";
     }},
};

}  // namespace

TEST(SimStateBounds, EveryStateFileIsRefusedPastItsBoundWithTheFileAndThePlace)
{
    char folder[] = "/tmp/kq4-statebounds-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/state.yaml";
    for (const ZSStateReader& reader : kReaders)
        for (const ZSBoundCase& c : kCases)
        {
            SCOPED_TRACE(std::string(reader.m_Name) + " " + c.m_Name);
            {
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out << c.m_Text(reader);
                ASSERT_TRUE(out.flush()) << path;
            }
            const std::string error = reader.m_Read(path);
            const std::string expected = c.m_Error(path, reader);
            if (expected.empty())
            {
                EXPECT_EQ(error, "");
                continue;
            }
            // Where the document went past its bound, then why; never the parser library's text.
            EXPECT_EQ(error.rfind(path + ":", 0), 0u) << error;
            if (expected.rfind(path, 0) == 0)
                EXPECT_EQ(error, expected);
            else
                EXPECT_NE(error.find(expected), std::string::npos) << error;
            EXPECT_EQ(error.find("yaml-cpp"), std::string::npos) << error;
        }
    std::remove(path.c_str());
    ::rmdir(folder);
}

// A user key or a set-up control given a second time, under another text of its number: the
// second would win without a word. Refused at the second, with the first's place.
TEST(SimStateBounds, AnEntryGivenTwiceIsRefusedWithThePlaceOfTheFirst)
{
    char folder[] = "/tmp/kq4-statebounds-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/state.yaml";
    const struct
    {
        const char* m_Name;
        std::function<std::string(const std::string& path)> m_Read;
        const char* m_Text;
        const char* m_Error;  // after "<path>:"
    } cases[] = {
        {"a user key", ReadWith<ZCSimUserKeys>,
         "simuserkeys: 1\nkeys:\n  - {key: 2, function: 3, param: 4, track: [0, 1], long: Talk, short: T}\n"
         "  - {key: 3, function: 3, param: 4, track: [0, 1], long: Mute, short: M}\n"
         "  - {key: +2, function: 1, param: 4, track: [0, 1], long: Solo, short: S}\n",
         "5:5: keys[2]: key 2 is given twice (first as keys[0] on line 3)"},
        {"a user key first given after another", ReadWith<ZCSimUserKeys>,
         "simuserkeys: 1\nkeys:\n  - {key: 3, function: 3, param: 4, track: [0, 1], long: Mute, short: M}\n"
         "  - {key: 2, function: 3, param: 4, track: [0, 1], long: Talk, short: T}\n"
         "  - {key: +2, function: 1, param: 4, track: [0, 1], long: Solo, short: S}\n",
         "5:5: keys[2]: key 2 is given twice (first as keys[1] on line 4)"},
        {"a set-up control", ReadWith<ZCSimSetupView>, "simsetup: 1\nui:\n  36: 340\n  33: 0\n  +36: 341\n",
         "5:3: ui.+36: control 36 is given twice (first as ui.36 on line 3)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.m_Text;
            ASSERT_TRUE(out.flush()) << path;
        }
        EXPECT_EQ(c.m_Read(path), path + ":" + c.m_Error);
    }
    std::remove(path.c_str());
    ::rmdir(folder);
}

// A set-up value or key that is not UTF-8 text is told as such, where it is, not as a number the
// conversion could not read.
TEST(SimStateBounds, ASetupTextThatIsNotUtf8IsToldAsSuch)
{
    char folder[] = "/tmp/kq4-statebounds-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/state.yaml";
    const struct
    {
        const char* m_Text;
        const char* m_Error;  // after "<path>:"
    } cases[] = {
        {"simsetup: 1\nui: {36: 340, 33: \"\xe9t\xe9\"}\n", "2:19: ui.33: not UTF-8 text, where a number belongs"},
        {"simsetup: 1\nui:\n  36: 340\n  \"3\xff\": 0\n", "4:3: ui: a key that is not UTF-8 text"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Error);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.m_Text;
            ASSERT_TRUE(out.flush()) << path;
        }
        EXPECT_EQ(ReadWith<ZCSimSetupView>(path), path + ":" + c.m_Error);
    }
    std::remove(path.c_str());
    ::rmdir(folder);
}
