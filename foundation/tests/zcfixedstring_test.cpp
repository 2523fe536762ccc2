// Tests of the fixed-capacity string: the silent-stop append rule at and around the capacity,
// numbers that do not fit, searching, comparing, editing and reading numbers back.
#include "zcfixedstring.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A 15-character string followed by bytes that no operation may touch.
struct Guarded
{
    // Declared before the canary, so bytes written past the end of the string's own storage land
    // in the canary and change it.
    ZCFixedString<15> s;
    char canary[8];

    Guarded() { std::memset(canary, 0x5A, sizeof(canary)); }
    // The pattern 0x5A is below 0x80, so the comparison holds whether plain char is signed or not.
    bool CanaryIntact() const
    {
        for (char c : canary)
            if (c != 0x5A)
                return false;
        return true;
    }
};

// Builds a text of n letters that starts again at 'a' after 'z'; Letters(28) ends in "yzab".
// Neighbouring letters differ, so a text cut at the wrong place or shifted by one does not compare
// equal.
std::string Letters(size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Every way of adding text obeys one rule: what fits is stored, the rest is dropped, a NUL follows.
TEST(ZCFixedStringTest, AppendRuleAtCapacityMinusOneExactAndPlusOne)
{
    // Each entry pairs a name for the failure message with one way of adding text. The lambdas
    // take the base class, so they do not depend on the capacity. The append(s, n) entry passes a
    // count three larger than the text, which shows that the count is an upper limit and that the
    // copy stops at the NUL.
    const std::vector<std::pair<const char*, std::function<void(ZCFixedStringBase&, const std::string&)>>> forms = {
        {"append(const char*)", [](ZCFixedStringBase& s, const std::string& t) { s.append(t.c_str()); }},
        {"append(s, n)", [](ZCFixedStringBase& s, const std::string& t) { s.append(t.c_str(), t.size() + 3); }},
        {"append(first, last)",
         [](ZCFixedStringBase& s, const std::string& t) { s.append(t.data(), t.data() + t.size()); }},
        {"append(char, count)", [](ZCFixedStringBase& s, const std::string& t) { s.append('a', t.size()); }},
        {"operator<<(const char*)", [](ZCFixedStringBase& s, const std::string& t) { s << t.c_str(); }},
        {"operator<<(std::string)", [](ZCFixedStringBase& s, const std::string& t) { s << t; }},
        {"operator<<(fixed string)",
         [](ZCFixedStringBase& s, const std::string& t) { s << ZCFixedString<63>(t.c_str()); }},
        {"operator<<(char) each",
         [](ZCFixedStringBase& s, const std::string& t) {
             // Here the limit is met one character at a time: with 16 letters the first 15 are
             // stored and the last call changes nothing.
             for (char c : t)
                 s << c;
         }},
        {"assign", [](ZCFixedStringBase& s, const std::string& t) { s.assign(t.c_str()); }},
        {"operator=(fixed string)",
         [](ZCFixedStringBase& s, const std::string& t) { s = ZCFixedString<63>(t.c_str()); }},
    };
    for (const auto& form : forms)
    {
        // The capacity is 15, so these lengths are one below it, exactly at it, one above it and
        // far above it.
        for (size_t n : {14u, 15u, 16u, 40u})
        {
            Guarded g;
            // The append(char, count) form repeats a single 'a', so its expected text is a run of
            // that letter instead of the alphabet.
            const std::string text =
                std::strcmp(form.first, "append(char, count)") == 0 ? std::string(n, 'a') : Letters(n);
            form.second(g.s, text);
            // For n = 14 the whole text is kept; for 15, 16 and 40 the result is 15 characters.
            const size_t kept = std::min<size_t>(n, 15);
            EXPECT_EQ(g.s.size(), kept) << form.first << " n=" << n;
            EXPECT_EQ(std::string(g.s.c_str()), text.substr(0, kept)) << form.first << " n=" << n;
            // end() must point at the terminator, not at the last character.
            EXPECT_EQ(*g.s.end(), 0) << form.first;
            EXPECT_TRUE(g.CanaryIntact()) << form.first << " n=" << n;

            // A second append fills up to the capacity; a full string takes nothing more and stays
            // terminated. (Assignments start over instead.)
            const bool assigns =
                std::strncmp(form.first, "assign", 6) == 0 || std::strncmp(form.first, "operator=", 9) == 0;
            form.second(g.s, text);
            // With n = 14 an appending form has room for one more letter and reaches min(28, 15) =
            // 15, while an assigning form holds 14 again.
            EXPECT_EQ(g.s.size(), assigns ? kept : std::min<size_t>(2 * n, 15)) << form.first << " second n=" << n;
            EXPECT_EQ(g.s.c_str()[g.s.size()], 0);
            EXPECT_TRUE(g.CanaryIntact()) << form.first;
        }
    }
}

// A name copied into a record's fixed field is cut there: what does not fit is left out from the
// first character (as the user sees it) that does not fit whole, never half an emoji or a flag.
TEST(ZCFixedStringTest, ATextThatDoesNotFitKeepsWholeCharacters)
{
    // The guitar emoji takes 4 bytes: after "abcde" it would need 9 bytes and is dropped, after
    // "abcd" it ends exactly at 8 and stays. A flag is two code points of 4 bytes each. After
    // "abcd" the first one alone would fit, but half a flag is not a character, so both go.
    // Accents, skin tones and joined emoji follow the same rule: when the addition does not fit,
    // the base it belongs to is dropped too.
    const struct
    {
        const char* what;
        const char* text;
        const char* kept;  // in a field of 8 bytes
    } cases[] = {
        {"an emoji across the end", "abcde\U0001F3B8xyz", "abcde"},
        {"an emoji that ends at the end", "abcd\U0001F3B8xyz", "abcd\U0001F3B8"},
        {"a flag across the end", "abcd\U0001F1E9\U0001F1EAxy", "abcd"},
        {"a letter whose accent crosses the end", "abcdefe\u0301", "abcdef"},
        {"an accent that starts at the end", "abcdefge\u0301z", "abcdefg"},
        {"a skin tone that starts at the end", "abcd\U0001F44D\U0001F3FDz", "abcd"},
        {"a skin tone across the end", "ab\U0001F44D\U0001F3FD", "ab"},
        {"a joiner that starts at the end", "abcd\U0001F469\u200D\U0001F4BB", "abcd"},
        {"CJK across the end", "abc\u6F22\u5B57", "abc\u6F22"},
        {"ASCII", "abcdefghij", "abcdefgh"},
    };
    for (const auto& c : cases)
    {
        // The same cut is expected from the constructor, from append with a count and from
        // copy_to_buffer.
        ZCFixedString<8> field(c.text);
        EXPECT_STREQ(field.c_str(), c.kept) << c.what;
        ZCFixedString<8> appended("");
        appended.append(c.text, std::strlen(c.text));
        EXPECT_STREQ(appended.c_str(), c.kept) << c.what;
        // Copied out into a buffer of 9 bytes (8 and the terminator) from a wider text.
        char buffer[9];
        // The size passed includes the terminator, so 9 bytes leave room for 8 bytes of text, the
        // same as the field above. The source holds 63, so the cut happens in the copy and not in
        // the source.
        ZCFixedString<63>(c.text).copy_to_buffer(sizeof buffer, buffer);
        EXPECT_STREQ(buffer, c.kept) << c.what;
    }
}

TEST(ZCFixedStringTest, ConstructorsFillByTheAppendRule)
{
    // Two characters too many: "ef" is dropped and the terminator sits at index 4, just after the
    // last character that fits.
    const ZCFixedString<4> four("abcdef");
    EXPECT_STREQ(four.c_str(), "abcd");
    EXPECT_EQ(four.size(), 4u);
    EXPECT_EQ(four.c_str()[4], 0);

    EXPECT_STREQ(ZCFixedString<15>("abc", "def").c_str(), "abcdef");
    // The second part fills only what the first one left: after "abc" there is room for one
    // character, the "d".
    EXPECT_STREQ(ZCFixedString<4>("abc", "def").c_str(), "abcd");
    // A null part counts as an empty text, in either position. The cast gives the null pointer the
    // type const char*, so that the intended constructor is chosen.
    EXPECT_STREQ(ZCFixedString<15>(static_cast<const char*>(nullptr), "def").c_str(), "def");
    EXPECT_STREQ(ZCFixedString<15>("abc", static_cast<const char*>(nullptr)).c_str(), "abc");
    // The size_t argument selects the constructor that takes at most that many characters.
    EXPECT_STREQ(ZCFixedString<31>("abcdef", size_t(3)).c_str(), "abc");
    // A NUL inside the counted range ends the text, so only "ab" is taken although the count is 5.
    EXPECT_STREQ(ZCFixedString<255>("ab\0cd", size_t(5)).c_str(), "ab");
    EXPECT_STREQ(ZCFixedString<31>(-1234567890123LL).c_str(), "-1234567890123");
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it cannot be formed by negating
    // the value as a long long.
    EXPECT_STREQ(ZCFixedString<31>(LLONG_MIN).c_str(), "-9223372036854775808");

    // Copies own their text: changing the source after the copy leaves the copy alone.
    ZCFixedString<15> src("path");
    const ZCFixedString<15> copy(src);
    const ZCFixedString<15> copyWithSuffix(src, ".txt");
    // "path" already fills the four characters, so nothing of the suffix is stored.
    const ZCFixedString<4> narrower(src, "xyz");
    src << "/more";
    EXPECT_STREQ(copy.c_str(), "path");
    // The texts are equal but the buffers must differ; otherwise the append to src would show
    // through in the copy.
    EXPECT_NE(copy.c_str(), src.c_str());
    EXPECT_STREQ(copyWithSuffix.c_str(), "path.txt");
    EXPECT_STREQ(narrower.c_str(), "path");

    ZCFixedString<15> assigned;
    assigned = src;
    // Clearing the source after the assignment shows that the assigned string does not share its
    // text.
    src.clear();
    EXPECT_STREQ(assigned.c_str(), "path/more");
    const ZCFixedString<15>& alias = assigned;  // through a reference, so compilers do not object
    assigned = alias;                           // assignment to itself changes nothing
    EXPECT_STREQ(assigned.c_str(), "path/more");
    // Assigning one character replaces the whole text instead of adding to it.
    assigned = 'x';
    EXPECT_STREQ(assigned.c_str(), "x");
    // Assigning a null pointer leaves an empty string.
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.empty());

    // A string can be built from one of another capacity; the new one keeps its own capacity and
    // takes only the text.
    ZCFixedString<100000> big(ZCFixedString<2047>("cmd"));
    EXPECT_EQ(big.capacity(), 100000u);
    EXPECT_STREQ(big.c_str(), "cmd");
}

// Numbers are built from pieces that each obey the append rule; digits that do not fit are the
// most significant ones.
TEST(ZCFixedStringTest, NumbersThatDoNotFitKeepTheirLeastSignificantDigits)
{
    // The sign is written before the digits and takes its place first. With room for 3, -12345
    // gives "-" and then the last two digits, "-45"; with room for 1, -5 gives only "-". Zero
    // still produces one digit, and with no room nothing is added at all.
    const struct
    {
        // Characters still free when the value is added; the loop below fills the rest of the
        // string with dots.
        size_t room;
        std::function<void(ZCFixedStringBase&)> add;
        const char* expected;
    } cases[] = {
        {1, [](ZCFixedStringBase& s) { s << -5; }, "-"},
        {2, [](ZCFixedStringBase& s) { s << -5; }, "-5"},
        {2, [](ZCFixedStringBase& s) { s.append_uint(12345, 10); }, "45"},
        {5, [](ZCFixedStringBase& s) { s.append_uint(12345, 10); }, "12345"},
        {3, [](ZCFixedStringBase& s) { s << -12345; }, "-45"},
        {0, [](ZCFixedStringBase& s) { s << 7; }, ""},
        {1, [](ZCFixedStringBase& s) { s.append_uint(0, 16); }, "0"},
        {31, [](ZCFixedStringBase& s) { s.append_uint(0, 16); }, "0"},
        {31, [](ZCFixedStringBase& s) { s.append_uint(255, 16); }, "FF"},
        {31, [](ZCFixedStringBase& s) { s.append_uint(35, 36); }, "Z"},
        {31, [](ZCFixedStringBase& s) { s.append_uint(5, 2); }, "101"},
        {3, [](ZCFixedStringBase& s) { s.append_uint(0xABCDEF, 16); }, "DEF"},
        {31, [](ZCFixedStringBase& s) { s << static_cast<short>(SHRT_MIN); }, "-32768"},
        {31, [](ZCFixedStringBase& s) { s << INT_MIN; }, "-2147483648"},
        {31, [](ZCFixedStringBase& s) { s << LONG_MIN; }, "-9223372036854775808"},
        {31, [](ZCFixedStringBase& s) { s << LLONG_MIN; }, "-9223372036854775808"},
        {31, [](ZCFixedStringBase& s) { s << ULLONG_MAX; }, "18446744073709551615"},
        {31, [](ZCFixedStringBase& s) { s << UINT_MAX; }, "4294967295"},
        {31, [](ZCFixedStringBase& s) { s << 1000000007UL; }, "1000000007"},
        {31, [](ZCFixedStringBase& s) { s << 100; }, "100"},
        {31, [](ZCFixedStringBase& s) { s << true << false; }, "truefalse"},
        {3, [](ZCFixedStringBase& s) { s << false; }, "fal"},
        {31, [](ZCFixedStringBase& s) { s << reinterpret_cast<const void*>(0x1234ABCDull); }, "(*000000001234ABCD)"},
        {5, [](ZCFixedStringBase& s) { s << reinterpret_cast<const void*>(0xFFull); }, "(*000"},
        {31, [](ZCFixedStringBase& s) { s << static_cast<const void*>(nullptr); }, "(*0000000000000000)"},
        {31,
         [](ZCFixedStringBase& s) {
             // The bytes are written from the last to the first, two digits each: 01 02 AB becomes
             // "AB0201".
             const unsigned char bytes[] = {0x01, 0x02, 0xAB};
             s.append_hex_binary(bytes, 3);
         },
         "AB0201"},
        {3,
         [](ZCFixedStringBase& s) {
             // Unlike a decimal number, this text loses its end when it does not fit: room for 3
             // keeps "AB0" of "AB0201".
             const unsigned char bytes[] = {0x01, 0x02, 0xAB};
             s.append_hex_binary(bytes, 3);
         },
         "AB0"},
        {31, [](ZCFixedStringBase& s) { s << ZCFourCC("PNGN"); }, "PNGN"},
        {31, [](ZCFixedStringBase& s) { s << ZCFourCC(0x41420043u); }, "AB"},
        {31, [](ZCFixedStringBase& s) { s << ZCFourCC(0x00414243u); }, ""},
        {31, [](ZCFixedStringBase& s) { s << ZCFourCC("abc"); }, "????"},
    };
    for (const auto& c : cases)
    {
        ZCFixedString<31> s;
        // Leaves exactly c.room characters free. For room 2 that is 29 dots, after which 12345 can
        // store only "45".
        s.append('.', 31 - c.room);
        c.add(s);
        // Skips the dots, so only what the value added is compared.
        EXPECT_STREQ(s.c_str() + (31 - c.room), c.expected) << "room " << c.room << " expected " << c.expected;
        EXPECT_EQ(s.c_str()[s.size()], 0);
    }
}

// What printf writes, cut at the 31 characters a fixed string keeps of a formatted number.
std::string CFormat(const char* format, int precision, double value)
{
    // Large enough for the longest case below: -DBL_MAX with 40 decimals needs a sign, 309 digits,
    // a point and 40 decimals, 351 characters.
    char text[512];
    // Precision -1 goes with a format that has no "*", so no precision argument may be passed to
    // it.
    if (precision == -1)
        std::snprintf(text, sizeof(text), format, value);
    else
        std::snprintf(text, sizeof(text), format, precision, value);
    return std::string(text).substr(0, 31);
}

TEST(ZCFixedStringTest, FloatingPointTextMatchesTheCLibrary)
{
    ZCFixedString<63> s;
    // A double is written with ten decimals by default, and a float, as below, with five.
    s << 1.5;
    EXPECT_STREQ(s.c_str(), "1.5000000000");
    s.clear();
    s << 1.5f;
    EXPECT_STREQ(s.c_str(), "1.50000");
    s.clear();
    // Precision -1 selects the "%.20g" form, which shows the digits of the stored value; 0.1 is
    // not exactly representable, so they differ from a plain 0.1.
    s << PDoubleWithPrecision(0.1, -1);
    EXPECT_EQ(std::string(s.c_str()), CFormat("%.20g", -1, 0.1));
    s.clear();
    // The precision object can also be applied by calling it with the string, without operator<<.
    PDoubleWithPrecision(-2.25, 1)(s);
    EXPECT_STREQ(s.c_str(), "-2.2");  // round half to even, as printf does
    s.clear();
    s << 1e300;  // 301 digits and ten decimals: cut at 31 characters
    // The string has room for 63, so the length of 31 comes from the limit on one formatted number
    // and not from the capacity.
    EXPECT_EQ(s.size(), 31u);
    EXPECT_EQ(std::string(s.c_str()), CFormat("%.*f", 10, 1e300));

    // Random values over the fast formatting path agree with printf in the C locale.
    std::mt19937_64 rng(42);
    // Scaling a mantissa by a random power of ten spreads the values over some sixty orders of
    // magnitude. A single uniform range would give almost only large numbers.
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 3000; ++i)
    {
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        for (int precision : {-1, 0, 1, 5, 10, 17})
        {
            ZCFixedString<63> t;
            t.append_double_with_precision(v, precision);
            const std::string expected = precision == -1 ? CFormat("%.20g", -1, v) : CFormat("%.*f", precision, v);
            // Stops at the first mismatch, since one formatting error could otherwise report
            // thousands of the 18000 comparisons.
            ASSERT_EQ(std::string(t.c_str()), expected) << "value " << v << " precision " << precision;
        }
    }
    // Values at the edges: both zeros (the sign of -0.0 must be kept as printf keeps it), the
    // largest and smallest normal numbers, the infinities and NaN. With precision 40 even zero
    // exceeds 31 characters and is cut.
    for (double v : {0.0, -0.0, DBL_MAX, -DBL_MAX, DBL_MIN, HUGE_VAL, -HUGE_VAL, std::nan("")})
        for (int precision : {-1, 0, 5, 10, 40})
        {
            ZCFixedString<63> t;
            t.append_double_with_precision(v, precision);
            const std::string expected = precision == -1 ? CFormat("%.20g", -1, v) : CFormat("%.*f", precision, v);
            EXPECT_EQ(std::string(t.c_str()), expected) << "value " << v << " precision " << precision;
        }
}

// Switches LC_NUMERIC to a decimal-comma locale for one test. When the system has none installed,
// localedef compiles one into a temporary folder: a locale whose only definition is its numbers,
// over the ASCII character map, which takes it a few milliseconds (a full de_DE over UTF-8 took
// seconds on every run). Restores the locale and LOCPATH afterwards.
class CommaLocale
{
public:
    CommaLocale()
    {
        // A null locale only asks for the current one. The answer is copied into a std::string
        // because later setlocale calls may overwrite the buffer it points to.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_Saved = previous ? previous : "C";
        if (const char* locpath = std::getenv("LOCPATH"))
            m_SavedLocpath = locpath;
        // Tells an unset LOCPATH from one set to an empty text, so that the destructor restores
        // the right one of the two.
        m_HadLocpath = std::getenv("LOCPATH") != nullptr;
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        {
            m_Active = true;
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kq4_locale_XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer.
        if (!::mkdtemp(&folder[0]))
            return;
        // Recorded as soon as the folder exists, so that the destructor removes it even when a
        // later step fails and the constructor returns early.
        m_Folder = folder;
        const std::string source = folder + "/comma.def";
        if (FILE* f = std::fopen(source.c_str(), "w"))
        {
            std::fputs("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n", f);
            std::fclose(f);
        }
        // The slash in the path makes localedef write a locale folder there instead of adding to
        // the system's locale archive.
        const std::string target = folder + "/kq4comma";
        // -c: the other categories are left undefined on purpose; localedef warns about them (on
        // a stream of its own, shown to no one) and then ends with 1.
        const char* argv[] = {"localedef", "-c", "-i", source.c_str(), "-f", "ANSI_X3.4-1968", target.c_str(), nullptr};
        // These actions run in the child only: its standard output and error go to /dev/null, and
        // the test's own streams stay as they are.
        posix_spawn_file_actions_t quiet;
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = 0;
        // The order matters: waitpid is reached only if the spawn succeeded and pid is set, and
        // the status is read only if that child was reaped. Exit code 1 is accepted because it
        // means warnings with the locale still written; a higher one means there is no usable
        // locale.
        const bool ran =
            ::posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char* const*>(argv), environ) == 0 &&
            ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
        ::posix_spawn_file_actions_destroy(&quiet);
        ::unlink(source.c_str());
        if (!ran)
            return;
        ::setenv("LOCPATH", folder.c_str(), 1);
        // LOCPATH has to be set before this call, since that is where the C library looks for the
        // folder named kq4comma. The object counts as active only if the locale was really
        // accepted.
        m_Active = std::setlocale(LC_NUMERIC, "kq4comma") != nullptr;
    }
    // Puts LOCPATH back before the locale, so that the saved locale is looked up where it was
    // found at first, and removes the temporary folder last.
    ~CommaLocale()
    {
        if (m_HadLocpath)
            ::setenv("LOCPATH", m_SavedLocpath.c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        std::setlocale(LC_NUMERIC, m_Saved.c_str());
        if (!m_Folder.empty())
        {
            const std::string locale = m_Folder + "/kq4comma";
            // The locale's folder goes first, because rmdir removes the parent only when it is
            // empty; the source file was already deleted in the constructor.
            RemoveTree(locale);
            ::rmdir(m_Folder.c_str());
        }
    }
    bool Active() const { return m_Active; }

private:
    // Deletes a folder and what it contains, depth first. If the folder cannot be opened, only the
    // final rmdir is tried. Failures are ignored, since this is cleanup.
    static void RemoveTree(const std::string& path)
    {
        if (DIR* dir = ::opendir(path.c_str()))
        {
            while (const dirent* entry = ::readdir(dir))
            {
                const std::string name = entry->d_name;
                // Without this test the recursion would enter the folder itself again and climb
                // into its parent.
                if (name == "." || name == "..")
                    continue;
                const std::string child = path + "/" + name;
                // unlink removes files and symbolic links but fails on a folder, and that failure
                // is what sends the folder into the recursion. A link is removed itself, never
                // followed.
                if (::unlink(child.c_str()) != 0)
                    RemoveTree(child);
            }
            ::closedir(dir);
        }
        ::rmdir(path.c_str());
    }

    std::string m_Saved;
    std::string m_SavedLocpath;
    std::string m_Folder;
    bool m_HadLocpath = false;
    // Stays false when neither an installed nor a compiled locale could be set; the test then
    // skips itself.
    bool m_Active = false;
};

// A process whose locale uses a decimal comma (the GUI toolkit sets the user's locale at start-up)
// still writes and reads numbers with a dot, on the fast path and on the cut-long path alike.
TEST(ZCFixedStringTest, NumbersIgnoreTheProcessLocale)
{
    // Lives until the test ends, also when it is skipped, so the locale is restored before the
    // next test runs.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no decimal-comma locale available";
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale really is in force

    ZCFixedString<63> s;
    // 1e25 has 26 digits before the point. With the point that leaves 4 of its ten decimals within
    // the 31 characters of one number, which is the cut-long case; the other two take the short
    // path.
    s << 1.5 << ' ' << 1e25 << ' ' << 2.5f;
    double back = 0;
    float backFloat = 0;
    // A reader that followed the locale would stop at the dot and return 2 instead of 2.75.
    ZCFixedString<15>("2.75") >> back;
    ZCFixedString<15>("0.5") >> backFloat;
    EXPECT_STREQ(s.c_str(), "1.5000000000 10000000000000000905969664.0000 2.50000");
    EXPECT_EQ(back, 2.75);
    EXPECT_EQ(backFloat, 0.5f);
}

TEST(ZCFixedStringTest, SearchFunctionsAndTheirNposCases)
{
    // The positions used below are x0 a1 x2 b3 x4 c5 here and a0 x1 b2 c3 in the second text.
    const ZCFixedString<31> text("xaxbxc");
    const ZCFixedString<31> other("axbc");
    const ZCFixedString<31> empty;
    const size_t npos = ZCFixedStringBase::npos;
    // An empty or null pattern is never found, and neither is anything when the start position is
    // at or past the size. In find_last_of and find_last_not_of the position is the lower bound of
    // a search from the end, the reverse of std::string: "x" from 3 is found at 4 in the first
    // text, but not in the second, where the only x is at 1.
    const struct
    {
        const char* what;
        size_t got;
        size_t expected;
    } cases[] = {
        {"find char", text.find('b'), 3},
        {"find missing char", text.find('z'), npos},
        {"find char in empty", empty.find('a'), npos},
        {"find", text.find("xb", 0), 2},
        {"find from pos", text.find("x", 1), 2},
        {"find at last possible pos", text.find("xc", 4), 4},
        {"find empty pattern", text.find("", 0), npos},
        {"find null pattern", text.find(nullptr, 0), npos},
        {"find pos equal to size", text.find("c", 6), npos},
        {"find pos beyond size", text.find("c", 100), npos},
        {"find longer than text", text.find("xaxbxcx", 0), npos},
        {"find longer than rest", text.find("xc", 5), npos},
        {"find_case_insensitive", text.find_case_insensitive("XB", 0), 2},
        {"find_case_insensitive from pos", text.find_case_insensitive("X", 3), 4},
        {"find_case_insensitive empty", text.find_case_insensitive("", 0), npos},
        {"rfind char", text.rfind('x'), 4},
        {"rfind missing char", text.rfind('q'), npos},
        {"rfind", text.rfind("x"), 4},
        {"rfind whole", text.rfind("xaxbxc"), 0},
        {"rfind empty", text.rfind(""), npos},
        {"rfind longer", other.rfind("axbcd"), npos},
        {"find_first_of", text.find_first_of("cb", 0), 3},
        {"find_first_of from pos", text.find_first_of("x", 3), 4},
        {"find_first_of pos equal to size", text.find_first_of("x", 6), npos},
        {"find_first_of none", text.find_first_of("yz", 0), npos},
        {"find_first_not_of", text.find_first_not_of("xa", 0), 3},
        {"find_first_not_of all in set", text.find_first_not_of("xabc", 0), npos},
        {"find_first_not_of pos equal to size", text.find_first_not_of("q", 6), npos},
        {"find_last_of x from 3", text.find_last_of("x", 3), 4},
        {"find_last_of x from 3, only x before", other.find_last_of("x", 3), npos},
        {"find_last_of pos equal to size", text.find_last_of("c", 6), npos},
        {"find_last_not_of", text.find_last_not_of("c", 0), 4},
        {"find_last_not_of none", text.find_last_not_of("xabc", 0), npos},
        {"find_last_not_of from pos", text.find_last_not_of("x", 5), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // An empty prefix or suffix matches, even on an empty string, although find reports an empty
    // pattern as not found.
    EXPECT_TRUE(text.begins_with(""));
    EXPECT_TRUE(text.ends_with(""));
    EXPECT_TRUE(empty.begins_with(""));
    EXPECT_TRUE(text.begins_with("xax"));
    EXPECT_FALSE(text.begins_with("xaxbxcx"));
    EXPECT_TRUE(text.ends_with("xc"));
    EXPECT_FALSE(text.ends_with("xb"));
    // The suffix is one character longer than the text, so the answer must be false without
    // looking before the first character.
    EXPECT_FALSE(other.ends_with("xaxbc"));
    // The suffix also occurs at 0. The match has to be tested at the end, as the first occurrence
    // would give the wrong answer.
    EXPECT_TRUE(ZCFixedString<31>("abab").ends_with("ab"));
}

// compare() orders bytes as unsigned (0xE9 after ASCII); operator< as signed (0xE9 first).
TEST(ZCFixedStringTest, CompareAndLessDifferOnHighBytes)
{
    const ZCFixedString<15> ascii("a");
    // The escape \xE9 ends before the "t" because t is not a hexadecimal digit.
    const ZCFixedString<15> accented("\xE9t\xE9");
    EXPECT_EQ(ascii.compare(accented), -1);
    EXPECT_EQ(accented.compare(ascii), 1);
    // As a signed char 0xE9 is -23, below the 97 of 'a', while as an unsigned byte it is 233. The
    // two orders therefore disagree here, and code that sorts with one must not search with the
    // other.
    EXPECT_FALSE(ascii < accented);
    EXPECT_TRUE(accented < ascii);

    const struct
    {
        const char* a;
        const char* b;
        // The sign is not enough: compare() is expected to return exactly -1, 0 or 1.
        long long compare;
        // Agrees with the sign of compare() except in the row of 0x80 against 0x7F, where the
        // signed view is -128 against 127.
        bool less;
    } cases[] = {
        {"abc", "abc", 0, false}, {"ab", "abc", -1, true},   {"abc", "ab", 1, false},      {"", "a", -1, true},
        {"b", "a\xFF", 1, false}, {"\x80", "\x7F", 1, true}, {"Zebra", "apple", -1, true},
    };
    for (const auto& c : cases)
    {
        const ZCFixedString<15> a(c.a);
        const ZCFixedString<15> b(c.b);
        // The fixed-string and the plain-text overloads of compare() must give the same answer.
        EXPECT_EQ(a.compare(b), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(a.compare(c.b), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
    }
    // A null pointer is accepted and sorts before the text, in both kinds of comparison.
    EXPECT_EQ(ascii.compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(ascii.case_insensitive_compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(ZCFixedString<15>("Path").case_insensitive_compare("pATH"), 0);
    // Only the sign is checked for unequal texts here, not an exact value.
    EXPECT_LT(ZCFixedString<15>("abc").case_insensitive_compare(ZCFixedString<15>("ABD")), 0);
    EXPECT_GT(ZCFixedString<15>("abd").case_insensitive_compare("ABC"), 0);

    EXPECT_TRUE(ZCFixedString<15>("abc") == std::string("abc"));
    EXPECT_FALSE(ZCFixedString<15>("abc") == std::string("abcd"));
    EXPECT_TRUE(ZCFixedString<15>("abc") == std::string("abc\0def", 7));  // up to the first NUL
    EXPECT_TRUE(ZCFixedString<15>("abc") != std::string("ab"));
}

TEST(ZCFixedStringTest, EraseWithNegativeAndOutOfRangePositions)
{
    // A negative position counts from the end: -2 in "abcdef" is index 4, so erasing 10 from there
    // leaves "abcd", and -6 is the first character. A position before the start (-7), at the end
    // (6) or past it (100) removes nothing. A count larger than the rest, npos included, is cut to
    // the rest.
    const struct
    {
        long long pos;
        size_t count;
        const char* expected;
    } cases[] = {
        {-2, 10, "abcd"},  {6, 1, "abcdef"},   {0, 0, "abcdef"}, {0, 1, "bcdef"},
        {2, 2, "abef"},    {5, 9, "abcde"},    {-6, 1, "bcdef"}, {-1, 1, "abcde"},
        {-7, 3, "abcdef"}, {100, 1, "abcdef"}, {0, 6, ""},       {3, ZCFixedStringBase::npos, "abc"},
    };
    for (const auto& c : cases)
    {
        Guarded g;
        g.s = "abcdef";
        g.s.erase(c.pos, c.count);
        EXPECT_STREQ(g.s.c_str(), c.expected) << "erase(" << c.pos << ", " << c.count << ")";
        // The stored size has to move with the text, not just the terminator.
        EXPECT_EQ(g.s.size(), std::strlen(c.expected));
    }

    ZCFixedString<31> s("a-b_c-d");
    s.erase_all_of("-_");
    EXPECT_STREQ(s.c_str(), "abcd");
    s = "1a2b3c";
    // The complement of the call above: only characters in the set survive.
    s.erase_all_not_of("0123456789");
    EXPECT_STREQ(s.c_str(), "123");
    // A null set names no characters, so nothing is removed.
    s.erase_all_of(nullptr);
    EXPECT_STREQ(s.c_str(), "123");
}

TEST(ZCFixedStringTest, ReplaceWithTextThatDoesNotFit)
{
    Guarded g;
    // Fills the string to its capacity. Replacing each of the 15 letters by three would need 45
    // characters, so only the first five replacements are stored.
    g.s.append('a', 15);
    EXPECT_EQ(g.s.replace('a', "xyz"), 15u);  // every occurrence counts, fitting or not
    EXPECT_STREQ(g.s.c_str(), "xyzxyzxyzxyzxyz");
    EXPECT_TRUE(g.CanaryIntact());

    // A null or empty replacement deletes the character. In the long row the six dots would turn
    // 13 characters into 31; the first 15 are kept, which is "a1234b1234c1234", and the count
    // returned is still 6.
    const struct
    {
        const char* text;
        char from;
        const char* with;
        size_t count;
        const char* expected;
    } cases[] = {
        {"a/b/c", '/', "\\\\", 2, "a\\\\b\\\\c"},
        {"a/b/c", '/', nullptr, 2, "abc"},
        {"a/b/c", '/', "", 2, "abc"},
        {"abc", '/', "--", 0, "abc"},
        {"a.b.c.d.e.f.g", '.', "1234", 6, "a1234b1234c1234"},
        {"", 'a', "b", 0, ""},
    };
    for (const auto& c : cases)
    {
        Guarded h;
        h.s = c.text;
        EXPECT_EQ(h.s.replace(c.from, c.with), c.count) << c.text;
        EXPECT_STREQ(h.s.c_str(), c.expected) << c.text;
        EXPECT_TRUE(h.CanaryIntact()) << c.text;
    }

    ZCFixedString<15> s("a\\b\\c");
    // Replacing one character by another keeps the length, so this form has nothing to cut.
    EXPECT_EQ(s.replace('\\', '/'), 2u);
    EXPECT_STREQ(s.c_str(), "a/b/c");
}

TEST(ZCFixedStringTest, ReadingBoolsAndNumbers)
{
    // Yes, true and 1 set the flag, and no, false and 0 clear it, whatever the case of the
    // letters. Another text leaves the variable as it was, including "On", "01", an empty text and
    // "yes " with its trailing space. The start value is chosen so that a recognised text has to
    // change it.
    const struct
    {
        const char* text;
        bool start;
        bool expected;
    } cases[] = {
        {"YES", false, true},   {"yes", false, true}, {"True", false, true}, {"1", false, true},  {"no", true, false},
        {"FALSE", true, false}, {"0", true, false},   {"On", false, false},  {"On", true, true},  {"", true, true},
        {"yes ", false, false}, {"2", true, true},    {"01", false, false},  {"tru", true, true},
    };
    for (const auto& c : cases)
    {
        bool v = c.start;
        ZCFixedString<15>(c.text) >> v;
        EXPECT_EQ(v, c.expected) << "'" << c.text << "' starting " << c.start;
    }

    // Reading skips leading blanks and stops at the first character that is not part of the
    // number.
    const ZCFixedString<31> n("  -42abc");
    int i = 1;
    long l = 1;
    long long ll = 1;
    double d = 1;
    // Reading does not consume the text: each >> starts again from the beginning, so all four
    // variables receive -42.
    n >> i >> l >> ll >> d;
    EXPECT_EQ(i, -42);
    EXPECT_EQ(l, -42);
    EXPECT_EQ(ll, -42);
    EXPECT_EQ(d, -42.0);
    EXPECT_STREQ(n.c_str(), "  -42abc");

    // Out-of-range texts saturate at the target's range instead of wrapping.
    const struct
    {
        const char* text;
        // Clamped to INT_MIN or INT_MAX. The row 18446744073709551614 is two below 2^64 and would
        // turn into -2 if its bits were simply reinterpreted.
        int asInt;
        // A negative number that fits is taken modulo 2^32: -5 gives UINT_MAX - 4, and -2147483649
        // gives 4294967296 - 2147483649 = 2147483647. A magnitude beyond 32 bits gives UINT_MAX,
        // whatever its sign.
        unsigned int asUnsigned;
    } ranges[] = {
        {"2147483647", INT_MAX, 2147483647u},
        {"2147483648", INT_MAX, 2147483648u},
        {"-2147483649", INT_MIN, 2147483647u},
        {"3000000000", INT_MAX, 3000000000u},
        {"5000000000", INT_MAX, UINT_MAX},
        {"-5000000000", INT_MIN, UINT_MAX},
        {"-1", -1, UINT_MAX},
        {"-5", -5, UINT_MAX - 4},
        {"18446744073709551614", INT_MAX, UINT_MAX},
        {" +7x", 7, 7u},
    };
    for (const auto& r : ranges)
    {
        int asInt = 0;
        unsigned int asUnsigned = 0;
        ZCFixedString<31>(r.text) >> asInt >> asUnsigned;
        EXPECT_EQ(asInt, r.asInt) << r.text;
        EXPECT_EQ(asUnsigned, r.asUnsigned) << r.text;
    }

    unsigned long long ull = 1;
    unsigned int ui = 1;
    float f = 1;
    ZCFixedString<31>("18446744073709551615") >> ull;
    // A text without a number stores 0, unlike the bool reader, which leaves its variable alone;
    // ui starts at 1 to show this.
    ZCFixedString<31>("word") >> ui;
    ZCFixedString<31>("2.5e3") >> f;
    EXPECT_EQ(ull, ULLONG_MAX);
    EXPECT_EQ(ui, 0u);
    EXPECT_EQ(f, 2500.0f);
}

TEST(ZCFixedStringTest, RawBufferAccessAndSizing)
{
    Guarded g;
    g.s = "abc";
    // Index 20 is past the capacity of 15, so it refers to index 15, the place of the last
    // terminator.
    EXPECT_EQ(&g.s[g.s.capacity() + 5], &g.s[15]);  // clamped to the buffer's last byte
    EXPECT_EQ(g.s[1], 'b');
    // The const operator gives 0 for an index out of range.
    EXPECT_EQ(static_cast<const ZCFixedString<15>&>(g.s)[99], 0);

    // Writing through peek() does not update the stored size. The writer has to place a NUL and
    // call reposition_end(), which finds the new end from it.
    char* raw = g.s.peek();
    raw[0] = 'h';
    raw[1] = 'i';
    raw[2] = 0;
    g.s.reposition_end();
    EXPECT_EQ(g.s.size(), 2u);
    EXPECT_STREQ(g.s.c_str(), "hi");

    // A buffer filled wholly through peek() keeps its end and stays terminated.
    std::memset(g.s.peek(), 'z', 15);
    // None of the 15 bytes written is a NUL, so there is no new end to find. The size stays 2, and
    // strlen shows that the text is terminated there again.
    g.s.reposition_end();
    EXPECT_EQ(g.s.size(), 2u);
    EXPECT_EQ(std::strlen(g.s.c_str()), 2u);

    g.s = "abcdef";
    // resize returns the size actually reached, which can be less than the size asked for.
    EXPECT_EQ(g.s.resize(3), 3u);
    EXPECT_STREQ(g.s.c_str(), "abc");
    EXPECT_EQ(g.s.resize(100), 15u);  // grows to the capacity, never beyond
    EXPECT_EQ(g.s.c_str()[15], 0);
    EXPECT_TRUE(g.CanaryIntact());

    g.s = "abcdef";
    char out[4] = {'q', 'q', 'q', 'q'};
    // With a size of 0 there is no room even for the terminator, so the buffer must stay
    // untouched.
    g.s.copy_to_buffer(0, out);
    EXPECT_EQ(out[0], 'q');
    // Four bytes hold three characters and the terminator.
    g.s.copy_to_buffer(4, out);
    EXPECT_STREQ(out, "abc");
    // A null destination is accepted and ignored; the check is that this call returns.
    g.s.copy_to_buffer(4, nullptr);

    // clear() returns the string itself, so calls can be chained.
    EXPECT_STREQ(g.s.clear().c_str(), "");
    EXPECT_TRUE(g.s.empty());
}

TEST(ZCFixedStringTest, SubstrCountsFromEitherEnd)
{
    // A positive count is a length, cut at the end of the text. A negative one leaves that many
    // characters off the end: (2, -4) covers indexes 2 and 3, "me", and (3, -1) gives "e.ex". If
    // nothing is left, or the position is at or past the end, the result is empty.
    const ZCFixedString<31> s("name.ext");
    const struct
    {
        size_t pos;
        long long count;
        const char* expected;
    } cases[] = {
        {0, 4, "name"}, {5, 100, "ext"}, {0, -4, "name"}, {2, -4, "me"}, {0, -8, ""},
        {0, -20, ""},   {8, 3, ""},      {50, 3, ""},     {0, 0, ""},    {3, -1, "e.ex"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(s.substr(c.pos, c.count).c_str(), c.expected) << c.pos << "," << c.count;
    // A typical use of a negative count: dropping a four-character extension without knowing the
    // length of the name.
    EXPECT_STREQ(ZCFixedString<255>("dir/file.png").substr(0, -4).c_str(), "dir/file");
}

TEST(ZCFixedStringTest, CaseReverseAndStreams)
{
    // The blank, the digit and the punctuation mark must come through both case changes unaltered.
    ZCFixedString<31> s("MiXeD 1!");
    s.to_lower();
    EXPECT_STREQ(s.c_str(), "mixed 1!");
    s.to_upper();
    EXPECT_STREQ(s.c_str(), "MIXED 1!");
    s.reverse();
    EXPECT_STREQ(s.c_str(), "!1 DEXIM");

    std::ostringstream os;
    // The bar right after the string shows that the stream receives the text alone, without
    // padding from the unused capacity.
    os << s << '|';
    EXPECT_EQ(os.str(), "!1 DEXIM|");

    std::stringstream ss;
    ss << "from " << 3;
    ZCFixedString<15> t("x:");
    // A string stream adds its whole content, here "from 3". The total is 2 + 6 + 4 = 12
    // characters, within the capacity of 15.
    t << ss << std::string("+std");
    EXPECT_STREQ(t.c_str(), "x:from 3+std");

    ZCFixedString<63> r;
    std::srand(7);
    r.append_random_chars(40);
    EXPECT_EQ(r.size(), 40u);
    // strspn counts the leading characters that belong to the set, so 40 means that each of them
    // is a letter or a digit.
    EXPECT_EQ(std::strspn(r.c_str(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 40u);
    // Only 23 of these 40 characters fit, as random text obeys the append rule too.
    r.append_random_chars(40);
    EXPECT_EQ(r.size(), 63u);
}

TEST(ZCFixedStringTest, CurrentDateAndTimeHasTheAsctimeLayout)
{
    ZCFixedString<63> s("at ");
    s << PCurrentDateAndTime();
    // Three characters of "at " and 24 of the date: the asctime layout without its closing
    // newline.
    EXPECT_EQ(s.size(), 3u + 24u);
    // The day of the month is padded with a blank below 10, and the pattern for the seconds allows
    // 60 for a leap second.
    EXPECT_TRUE(std::regex_match(s.c_str(), std::regex("at (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                                       "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                       "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
        << s.c_str();
}

}  // namespace
