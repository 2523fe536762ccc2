// What the readers and writers of the scene files share: their answers, the hex text of packed
// records, and the reader of the two line formats (the list and the snapshots), which refuses a
// line at its file, line and column. Seen by the scene files' own sources only.
#pragma once

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "zcsimkepttext.h"
#include "zcsimscenes.h"
#include "zcsimscenesfile.h"
#include "zcsimstatefile.h"
#include "zhex.h"
#include "zyamlbound.h"

// The answers of the scene files' readers and writer.
constexpr int kScenesFileNotFound = -1002;                     // the file does not exist
constexpr int kScenesFileDamaged = ZCSimScenesFile::kDamaged;  // damaged, or breaks a rule of its format
constexpr int kScenesNotWritable = -1006;                      // a file could not be written
constexpr int kScenesTooLarge = -19;                           // a state larger than its file may hold

// The first line of each line format, and the extension of a snapshot's file.
constexpr char kScenesListHead[] = "kq4-scenes 1";
constexpr char kSnapshotHead[] = "kq4-snapshot 1";
constexpr char kSnapshotExtension[] = ".snap";

// The hex text of a packed record's bytes, and the bytes back from exactly size * 2 hex digits
// (false for any other length or a character that is no hex digit).
inline std::string SimScenes_ToHex(const void* data, std::size_t size)
{
    return HexOf(data, size);
}

inline bool SimScenes_FromHex(const char* text, std::size_t length, void* data, std::size_t size)
{
    return BytesOfHex(text, length, data, size);
}

// A text to the end of its line, with what would end or change the line escaped; and the line feed.
inline void SimScenes_AppendLineText(std::string& out, const std::string& text)
{
    for (char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    out += '\n';
}

// The list of a scene state of the current version from its text: 0, or kScenesFileDamaged
// with why (file, line and column), or kSimReadStopped once stop is set; the state unchanged
// unless 0.
int SimScenes_ParseList(const std::string& path, const std::string& text, ZSSimSceneState& state, std::string& why,
                        const std::atomic<bool>* stop);

// A scene state of the first version (YAML, every snapshot inline) from its text: 0, or
// kScenesFileDamaged with every error in errors (each naming the file and its place), or
// kSimReadStopped once stop is set (errors empty); the state unchanged unless 0.
int SimScenes_ParseFirstVersion(const std::string& path, const std::string& text, ZSSimSceneState& state,
                                std::vector<std::string>& errors, const std::atomic<bool>* stop);

// The bytes of a UTF-8 byte-order mark at the start of a text: an editor may put one before the
// first line of a file it saves, as it may end each line with a carriage return. The YAML state
// files take both, their places counted without the mark; the line formats do the same.
inline std::size_t SimScenes_ByteOrderMarkBytes(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// Reads the lines of a file of the line formats, each refusal at its line and column. A byte-order
// mark before the first line is passed over (the first line's columns start after it), and a line
// may end in a carriage return and a line feed as well as in a line feed alone.
class ZCSimSceneLines
{
public:
    ZCSimSceneLines(const std::string& path, const std::string& text, std::string& why)
        : m_Path(path),
          m_Text(text),
          m_Why(why),
          m_Next(SimScenes_ByteOrderMarkBytes(text))
    {}

    // The next line (without its line feed); false at the end of the text.
    bool Next()
    {
        if (m_Next >= m_Text.size())
            return false;
        m_Start = m_Next;
        const std::size_t end = m_Text.find('\n', m_Start);
        m_End = end == std::string::npos ? m_Text.size() : end;
        // The console writes a carriage return in a text as "\\r": one before the line feed ends
        // the line as the line feed does.
        if (end != std::string::npos && m_End > m_Start && m_Text[m_End - 1] == '\r')
            --m_End;
        m_Next = end == std::string::npos ? m_Text.size() : end + 1;
        m_bEndsLine = end != std::string::npos;
        ++m_Line;
        m_At = m_Start;
        return true;
    }
    bool Fail(const std::string& why, std::size_t at = std::string::npos)
    {
        const std::size_t column = (at == std::string::npos ? m_At : at) - m_Start + 1;
        m_Why = m_Path + ":" + std::to_string(m_Line) + ":" + std::to_string(column) + ": " + why;
        return false;
    }
    // The line read last is exactly the text.
    bool Is(const char* line) const
    {
        const std::size_t length = std::strlen(line);
        return m_End - m_Start == length && m_Text.compare(m_Start, length, line) == 0;
    }
    // The line read last starts with the word and a space (nothing is read, nothing failed).
    bool StartsWith(const char* word) const
    {
        const std::size_t length = std::strlen(word);
        return m_End - m_Start > length && m_Text.compare(m_Start, length, word) == 0 &&
               m_Text[m_Start + length] == ' ';
    }
    // The next line is exactly the text.
    bool Expect(const char* line)
    {
        if (!Next())
            return FailAtEnd(std::string("expected \"") + line + "\"");
        if (!Is(line) || !m_bEndsLine)
            return Fail(std::string("expected \"") + line + "\" on a line of its own");
        return true;
    }
    bool FailAtEnd(const std::string& why)
    {
        m_At = m_Start = m_Next;
        ++m_Line;
        return Fail(why + ", found the end of the file");
    }
    // The line read last has no line feed: the file was cut short in it.
    bool FailCutShort() { return Fail("the file ends in this line, before its line feed", m_Start); }
    // "<word> <count>" on a line of its own, the count at most `most`, which `bound` names ("a scene
    // holds": "4 are more than the 3 a scene holds").
    bool Count(const char* word, std::size_t most, std::size_t& count, const char* bound = "a scene holds")
    {
        const std::size_t length = std::strlen(word);
        if (m_End - m_Start <= length || m_Text.compare(m_Start, length, word) != 0 || m_Text[m_Start + length] != ' ')
            return Fail(std::string("expected \"") + word + " <count>\"");
        m_At = m_Start + length + 1;
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + m_End;
        const std::from_chars_result read = std::from_chars(begin, end, count);
        if (read.ec != std::errc() || read.ptr != end || begin == end || *begin == '+')
            return Fail("expected a count");
        if (count > most)
            return Fail(std::to_string(count) + " are more than the " + std::to_string(most) + " " + bound);
        return true;
    }
    // The next field of the line up to a space.
    bool Int(int32_t& value)
    {
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + m_End;
        const std::from_chars_result read = std::from_chars(begin, end, value);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != ' ')
            return Fail("expected a number and a space");
        m_At += static_cast<std::size_t>(read.ptr - begin) + 1;
        return true;
    }
    // A number that ends the line.
    bool LastInt(int32_t& value)
    {
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + m_End;
        const std::from_chars_result read = std::from_chars(begin, end, value);
        if (read.ec != std::errc() || read.ptr != end)
            return Fail("expected a number to the end of the line");
        m_At = m_End;
        return true;
    }
    bool Value(double& value)
    {
        const std::size_t space = m_Text.find(' ', m_At);
        if (space == std::string::npos || space >= m_End)
            return Fail("expected a value and a space");
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + space;
        const std::string_view word(begin, static_cast<std::size_t>(end - begin));
        if (word == ".inf" || word == "-.inf")
            value = word[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        else if (word == ".nan")
            value = std::numeric_limits<double>::quiet_NaN();
        else
        {
            const std::from_chars_result read = std::from_chars(begin, end, value);
            if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value))
                return Fail("expected a value");
        }
        m_At = space + 1;
        return true;
    }
    // The rest of the line, unescaped.
    bool Text(std::string& text)
    {
        text.clear();
        std::size_t i = m_At;
        while (i < m_End)
        {
            // Within the line: a search to the end of the text would make a file's read quadratic.
            const void* escape = std::memchr(m_Text.data() + i, '\\', m_End - i);
            const std::size_t plain =
                escape == nullptr ? m_End : static_cast<std::size_t>(static_cast<const char*>(escape) - m_Text.data());
            text.append(m_Text, i, plain - i);
            if (plain == m_End)
                break;
            const char next = plain + 1 < m_End ? m_Text[plain + 1] : '\0';
            if (next == '\\')
                text += '\\';
            else if (next == 'n')
                text += '\n';
            else if (next == 'r')
                text += '\r';
            else
                return Fail("a backslash that starts none of \\\\, \\n and \\r", plain);
            i = plain + 2;
        }
        const std::string whyNot = SimText_WhyNotKept(text);
        if (!whyNot.empty())
            return Fail("the text is " + whyNot);
        return true;
    }
    bool Hex(void* data, std::size_t size)
    {
        if (!SimScenes_FromHex(m_Text.data() + m_Start, m_End - m_Start, data, size))
            return Fail("expected the " + std::to_string(2 * size) + " hexadecimal digits of a routing record");
        return true;
    }
    // The line read last starts with the word and a space; what follows is read next.
    bool Word(const char* word)
    {
        const std::size_t length = std::strlen(word);
        if (m_End - m_Start <= length || m_Text.compare(m_Start, length, word) != 0 || m_Text[m_Start + length] != ' ')
            return Fail(std::string("expected \"") + word + " ...\"", m_Start);
        m_At = m_Start + length + 1;
        return true;
    }
    // The next line starts with the word and a space.
    bool NextWord(const char* word)
    {
        if (!Next())
            return FailAtEnd(std::string("expected \"") + word + " ...\"");
        if (!m_bEndsLine)
            return FailCutShort();
        return Word(word);
    }
    // `count` numbers, each after a single space but the first, and the end of the line (or, with
    // more, a space and more of the line).
    bool Numbers(int32_t* out, std::size_t count, bool more = false)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const char* begin = m_Text.data() + m_At;
            const char* end = m_Text.data() + m_End;
            const std::from_chars_result read = std::from_chars(begin, end, out[i]);
            const bool last = i + 1 == count && !more;
            if (read.ec != std::errc() || (last ? read.ptr != end : read.ptr == end || *read.ptr != ' '))
                return Fail("expected " + std::to_string(count - i) + (count - i == 1 ? " number" : " numbers") +
                            (last ? " and the end of the line" : " separated by single spaces"));
            m_At += static_cast<std::size_t>(read.ptr - begin) + (last ? 0 : 1);
        }
        return true;
    }
    // The line read last names an entry its file gave on an earlier line: the one refusal of an
    // entry given twice, at the start of the line.
    bool FailGivenTwice(const std::string& what, const ZSYamlFirstGiven& first)
    {
        return Fail(YamlBound_GivenTwice(what, first.m_Path, first.m_Line), m_Start);
    }
    // The rest of the line as it is.
    std::string Rest() const { return m_Text.substr(m_At, m_End - m_At); }
    // A number read from the line, outside its range.
    bool OutOfRange(std::size_t at, const std::string& why) { return Fail(why, at); }
    std::size_t At() const { return m_At; }
    bool EndsLine() const { return m_bEndsLine; }
    std::size_t LineStart() const { return m_Start; }
    bool AtEnd() const { return m_Next >= m_Text.size(); }
    int Line() const { return m_Line; }

private:
    const std::string& m_Path;
    const std::string& m_Text;
    std::string& m_Why;
    std::size_t m_Start = 0;
    std::size_t m_End = 0;
    std::size_t m_Next = 0;
    std::size_t m_At = 0;
    bool m_bEndsLine = false;
    int m_Line = 0;
};
