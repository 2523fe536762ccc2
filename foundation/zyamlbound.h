// Bounds on what a reader takes from a yaml-cpp tree of a file that came from outside the program,
// and the rules every such reader holds a file to before it reads anything.
//
// The tree shares an aliased node, so it stays about as small as the text. The cost comes when a
// reader walks it and copies: a text anchored once and used by alias in a hundred thousand places,
// or ten lists of ten aliases of the list before, expands to gigabytes or 10^9 steps from a few
// lines. YamlBound_Check counts what the tree expands to as such a reader would walk it, values and
// the bytes of scalar text, each alias as all it names wherever it is used; but it walks each node
// once and adds what a node it has counted expands to at once wherever an alias uses it again, so
// its steps follow the size of the text, and it stops at the first use past its budget however far
// the document would expand. A reader converts scalars to
// numbers and truth values through YamlBound_As, which refuses a scalar longer than any number is
// written before the library spends time on it.
//
// yaml-cpp also reads, without a word, a few texts YAML does not allow, and loses part of the file
// when it does: a key given twice in one map (both pairs kept, a look-up finds only the first), a
// quoted text whose closing quote is missing when a line break comes before the end of the file
// (it takes in every line after its quote), text after the first document (YAML::Load drops it,
// with or without a "---" before it) and a NUL byte (the library reads it, and the bytes after it,
// as something else: "\0b" as the escape "\b"). Every reader
// of a file from outside parses through YamlBound_Load, which refuses them all with the place; the
// console's compact document (the large session and preset files) holds its files to the same
// rules through the pieces below it, so both say the same refusal for the same text.
//
// Header-only users need nothing but yaml-cpp; the walk lives in the foundation library.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

// What a reader may take from one document.
struct ZSYamlBudget
{
    // Map pairs and sequence entries, each counted again wherever an alias uses it.
    std::size_t m_MaxValues = 0;
    // Bytes of scalar text (keys too), each counted again wherever an alias uses it.
    std::size_t m_MaxBytes = 0;
};

// The budget of a file of at most maxFileBytes bytes: without aliases it cannot hold more values or
// more bytes of scalar text than it has bytes (an escape or a folded line only ever shortens its
// text), so no file its reader accepts is refused, and an alias can at most fill that budget. A
// small file has the budget of kYamlMinBudget bytes, room for the aliases a hand-edited file uses to
// say a thing once.
constexpr std::size_t kYamlMinBudget = 64 * 1024;
ZSYamlBudget YamlBound_ForFile(std::size_t maxFileBytes);

// A document past its budget, thrown with the mark of the first value past it. A YAML::Exception,
// so a reader that refuses a malformed document refuses this one the same way.
class ZCYamlOverBudget : public YAML::Exception
{
public:
    ZCYamlOverBudget(const YAML::Mark& mark, const std::string& message) : YAML::Exception(mark, message) {}
};

// The refusal of a key given twice in one map (YamlBound_RepeatedKey): its message starts with the
// key's own path, so a reader that names the value it was reading puts nothing before it.
class ZCYamlKeyGivenTwice : public YAML::ParserException
{
public:
    ZCYamlKeyGivenTwice(const YAML::Mark& mark, const std::string& message) : YAML::ParserException(mark, message) {}
};

// Levels of containers within containers the walk follows. The parser refuses a document nested
// some 500 levels deep, so only aliases go further: an alias used within the node it names makes a
// tree without an end, which a reader walking it would follow until its stack ran out.
constexpr std::size_t kYamlMaxDepth = 1024;

// Told of a key given twice in one map, with the place of the second and the message
// ("<key path>: duplicate key (first given on line <n>)"): a reader that lists every error of a
// file (the fixture) goes on; without one the first such key is thrown.
using ZTYamlRepeatedKey = std::function<void(const YAML::Mark& at, const std::string& message)>;

// Walks root as a reader would and throws ZCYamlOverBudget at the first value past the budget:
// "more than <n> values in the <what>", "more than <n> bytes of text in the <what>" or "values
// nested more than <kYamlMaxDepth> levels deep in the <what>"; and a ZCYamlKeyGivenTwice at the
// first key given twice in one map (see ZCYamlMapKeys), unless repeated is given. With stop,
// the walk ends once stop is set and answers false (the caller then ends its read); true when the
// whole document was walked within the budget. With steps, the nodes the walk came to (each use of
// an alias one) are told there, refused or not.
bool YamlBound_Check(const YAML::Node& root, const ZSYamlBudget& budget, const std::string& what,
                     const std::atomic<bool>* stop = nullptr, const ZTYamlRepeatedKey& repeated = {},
                     std::size_t* steps = nullptr);

// A file's text (from byte `from` on) handed to the parser a part at a time, so that a parse can be
// ended between two parts: once stop is set the text ends there. The text must outlive the stream.
class ZCYamlStoppableText : public std::streambuf
{
public:
    ZCYamlStoppableText(const std::string& text, const std::atomic<bool>* stop, std::size_t from = 0)
        : m_Text(text),
          m_pStop(stop),
          m_Next(from)
    {}

protected:
    int_type underflow() override
    {
        if (m_Next >= m_Text.size() || (m_pStop != nullptr && m_pStop->load()))
            return traits_type::eof();
        const std::size_t part = std::min<std::size_t>(kPartBytes, m_Text.size() - m_Next);
        char* begin = const_cast<char*>(m_Text.data()) + m_Next;
        setg(begin, begin, begin + part);
        m_Next += part;
        return traits_type::to_int_type(*begin);
    }

private:
    static constexpr std::size_t kPartBytes = 64 * 1024;
    const std::string& m_Text;
    const std::atomic<bool>* m_pStop;
    std::size_t m_Next;
};

// The one entry through which a reader parses the text of a file from outside: the text checked
// (YamlBound_CheckText), its document parsed, refused when anything follows the document (parsed
// for its errors, then YamlBound_AfterDocument), walked by YamlBound_Check within the budget and
// refused when its last quoted text is not closed (YamlBound_CheckClosed); a parse that fails after
// a quote left open (a map or a list in brackets then not ended) is told at the quote. Throws a
// YAML::Exception with the place for each (ZCYamlOverBudget past the budget). False, root unset,
// when stop ended the read: the text was cut short, which says nothing of the file. No document
// (an empty text, only comments) is a null root, as YAML::Load answers.
bool YamlBound_Load(const std::string& text, const ZSYamlBudget& budget, const std::string& what, YAML::Node& root,
                    const std::atomic<bool>* stop = nullptr, const ZTYamlRepeatedKey& repeated = {});

// ---- The rules, for a reader that builds a tree of its own from the parser's events.

// Refuses (YAML::ParserException) a text yaml-cpp would read as UTF-16 or UTF-32 (a byte-order mark
// or a NUL byte at its start) and any NUL byte: the library misreads one and what follows it, and
// in another encoding the places it gives are not places in the file's bytes.
void YamlBound_CheckText(const std::string& text);

// A text in UTF-16 or UTF-32 that starts with its byte-order mark, as YAML allows and the library
// reads, in UTF-8 without the mark: the rules above and the places of a refusal count UTF-8 bytes.
// Any other text is given back as it is (YamlBound_CheckText then refuses another encoding without
// its mark). Throws YAML::ParserException when the text does not convert: its length is not whole
// characters, or a character is not one Unicode has. For a reader whose file is any YAML document;
// the console's own files are written in UTF-8 and keep it.
std::string YamlBound_Utf8(const std::string& text);

// Asks the parser, its first document read, for one more: true with where it starts when there is
// one (what the parser finds wrong on the way is thrown). One more, never all of them: a "," after
// the document is a document of its own that the library gives again and again without reading on.
bool YamlBound_NextDocument(YAML::Parser& parser, YAML::Mark& next);

// The refusal of whatever follows the first document, at the place where the next one begins.
YAML::ParserException YamlBound_AfterDocument(const YAML::Mark& next);

// Refuses (YAML::ParserException at the node) the quoted text the node at `node` (a scalar's mark,
// as the parser gives it: at its tag or anchor when it has one) starts, when its closing quote is
// missing before the end of the text. Only the last scalar of a document can run to the end, so a
// reader checks that one; a null mark or a scalar that is not quoted passes.
void YamlBound_CheckClosed(const std::string& text, const YAML::Mark& node);

// The keys of one map as every reader compares them: a scalar key by its text, however it is quoted
// or tagged ("a", 'a' and !!str a are one key, as a look-up by "a" finds the first of them); a null
// key ("~", "null", nothing) as every other null key; a key that is itself a list or a map is not
// compared. The texts are held by reference: the document must outlive the set.
class ZCYamlMapKeys
{
public:
    // Notes a key given at `at`: true when it is new, else false with where the same key was
    // first given in `first`.
    bool Add(bool isNull, std::string_view text, const YAML::Mark& at, YAML::Mark& first);

private:
    // A map of a few keys is searched in order; past kListedKeys they are hashed.
    static constexpr std::size_t kListedKeys = 16;
    std::vector<std::pair<std::string_view, YAML::Mark>> m_Listed;
    std::unordered_map<std::string_view, YAML::Mark> m_Hashed;
    bool m_bNull = false;
    YAML::Mark m_Null;
};

// The path of a map's value under the path of its map ("a.b"; the key's text cut to 32 bytes, a
// null key "~", a list or a map "?") and of a list's entry ("a[3]"), as the refusals name them.
std::string YamlBound_KeyPath(const std::string& path, bool isNull, bool isScalar, const std::string& key);
std::string YamlBound_EntryPath(const std::string& path, std::size_t index);

// How a walk of a tree came to a container, for the path a refusal names: the root, the value of
// a key, a key that is itself a container, or an entry of a list; and the walk's frame it came from.
struct ZSYamlStep
{
    enum class ZEKind
    {
        eRoot,
        eValue,
        eKey,
        eEntry,
    };
    ZEKind m_Kind = ZEKind::eRoot;
    // eValue: its key, a null, a scalar (its text held by reference: the document outlives the walk)
    // or neither.
    bool m_bKeyNull = false;
    bool m_bKeyScalar = false;
    std::string_view m_KeyText;
    std::size_t m_Index = 0;   // eEntry: its place in the list
    std::size_t m_Parent = 0;  // the frame it came from, unless eRoot

    static ZSYamlStep Entry(std::size_t index, std::size_t parent)
    {
        ZSYamlStep step;
        step.m_Kind = ZEKind::eEntry;
        step.m_Index = index;
        step.m_Parent = parent;
        return step;
    }
    static ZSYamlStep Key(std::size_t parent)
    {
        ZSYamlStep step;
        step.m_Kind = ZEKind::eKey;
        step.m_Parent = parent;
        return step;
    }
    static ZSYamlStep Value(bool keyNull, bool keyScalar, std::string_view keyText, std::size_t parent)
    {
        ZSYamlStep step;
        step.m_Kind = ZEKind::eValue;
        step.m_bKeyNull = keyNull;
        step.m_bKeyScalar = keyScalar;
        step.m_KeyText = keyText;
        step.m_Parent = parent;
        return step;
    }
};

// The path of the container of a walk's frame `at` (YamlBound_KeyPath, YamlBound_EntryPath), from
// the steps of its frames: stepOf(i) is how the walk came to frame i.
template <class StepOf>
std::string YamlBound_PathOf(std::size_t at, const StepOf& stepOf)
{
    std::vector<const ZSYamlStep*> steps;
    for (std::size_t i = at; stepOf(i).m_Kind != ZSYamlStep::ZEKind::eRoot; i = stepOf(i).m_Parent)
        steps.push_back(&stepOf(i));
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    {
        const ZSYamlStep& step = **it;
        if (step.m_Kind == ZSYamlStep::ZEKind::eEntry)
            path = YamlBound_EntryPath(path, step.m_Index);
        else if (step.m_Kind == ZSYamlStep::ZEKind::eKey)
            path = YamlBound_KeyPath(path, false, false, std::string());
        else
            path = YamlBound_KeyPath(path, step.m_bKeyNull, step.m_bKeyScalar, std::string(step.m_KeyText));
    }
    return path;
}

// "<path>: duplicate key (first given on line <n>)".
std::string YamlBound_RepeatedKey(const std::string& path, const YAML::Mark& first);

// The longest scalar converted to a number or a truth value. The longest text of a double written
// in full is some 25 characters; room is left for zeros and blanks a hand-edited file may hold.
constexpr std::size_t kYamlMaxNumberChars = 128;

// Whether a scalar may be handed to a conversion to T: any text to a std::string, at most
// kYamlMaxNumberChars bytes to anything else.
template <class T>
bool YamlBound_Convertible(const YAML::Node& node)
{
    return std::is_same<T, std::string>::value || !node.IsScalar() || node.Scalar().size() <= kYamlMaxNumberChars;
}

// node.as<T>(), but a scalar too long to be a number is a bad conversion (the node's mark) before
// the library reads it.
template <class T>
T YamlBound_As(const YAML::Node& node)
{
    if (!YamlBound_Convertible<T>(node))
        throw YAML::TypedBadConversion<T>(node.Mark());
    return node.as<T>();
}

// YAML::convert<T>::decode with the same bound: false for a scalar too long to be a number.
template <class T>
bool YamlBound_Decode(const YAML::Node& node, T& out)
{
    return YamlBound_Convertible<T>(node) && YAML::convert<T>::decode(node, out);
}

// The one form a reader's refusal takes: "<file>:<line>:<column>: <message>", or "<file>: <message>"
// where there is no place. Never the library's own "yaml-cpp: error at line ..." text.
std::string YamlBound_Error(const std::string& file, const YAML::Mark& mark, const std::string& message);

// The one refusal of an entry a file gives twice: under two texts of one key ("4004" and "+4004",
// two cases of one MAC), by two keys that set one thing, or as two entries of a list that name one
// thing. A reader that took both would keep one and lose the other without a word. "<what> is given
// twice (first as <first> on line <firstLine>)": first is the key path of the entry that comes
// first in the file, firstLine counts from 1. A file of lines of the console's own names its entries
// by line alone: with first empty, "<what> is given twice (first on line <firstLine>)".
std::string YamlBound_GivenTwice(const std::string& what, const std::string& first, int firstLine);

// Where an entry was first given, for the refusal of a second.
struct ZSYamlFirstGiven
{
    std::string m_Path;  // its key path (none for an entry of a file of lines)
    int m_Line = 0;      // counted from 1
};

// The entries of a file by what they name, each id in one normal form (a number however it is
// written, a MAC in one case), for the one refusal of an entry given twice.
template <class Id>
class ZCYamlGivenOnce
{
public:
    // Notes the entry at path, given at `at`, as naming id: null when it is the first to, else where
    // the first was given (see Refusal).
    const ZSYamlFirstGiven* Add(const Id& id, const std::string& path, const YAML::Mark& at)
    {
        const auto added = m_First.emplace(id, ZSYamlFirstGiven{path, at.line + 1});
        return added.second ? nullptr : &added.first->second;
    }
    // The same for an entry of a file of lines, which has no key path: given on `line` (from 1).
    const ZSYamlFirstGiven* AddLine(const Id& id, int line)
    {
        const auto added = m_First.emplace(id, ZSYamlFirstGiven{std::string(), line});
        return added.second ? nullptr : &added.first->second;
    }

    // YamlBound_GivenTwice of what, naming the first that Add answered.
    static std::string Refusal(const std::string& what, const ZSYamlFirstGiven& first)
    {
        return YamlBound_GivenTwice(what, first.m_Path, first.m_Line);
    }

private:
    std::map<Id, ZSYamlFirstGiven> m_First;
};

// What a read threw, said to a user: a YAML::Exception's message (without the library's prefix),
// in the program's words where the parser's say nothing to a user (a conversion that failed, as what
// the field must hold: "not a whole number from 0 to 65535", "not true or false"; a flow or a quote
// left open at the end of the file, a line out of line with its map or list, an escape that names
// no character, a document nested deeper than the parser follows);
// running out of memory (std::bad_alloc, std::length_error) as a file too large to read; anything
// else by what it says.
std::string YamlBound_Reason(const std::exception& failure);

// The refusal for whatever a read threw: YamlBound_Reason with the file, and the place a
// YAML::Exception names.
std::string YamlBound_Error(const std::string& file, const std::exception& failure);
