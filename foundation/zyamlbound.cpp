// The bounded walk over a yaml-cpp tree, the rules every reader of a file from outside holds it to,
// and the one form of a reader's refusal (zyamlbound.h).
#include "zyamlbound.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>

#include "zutf8cut.h"
#include "zutfcodec.h"

namespace {

// The events of a parse, kept nowhere but for where its first node and its last scalar start.
class ZCYamlIgnoredEvents : public YAML::EventHandler
{
public:
    YAML::Mark m_First = YAML::Mark::null_mark();
    YAML::Mark m_LastScalar = YAML::Mark::null_mark();

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override { Note(mark); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Note(mark); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t, const std::string&) override
    {
        Note(mark);
        if (m_LastScalar.is_null() || mark.pos > m_LastScalar.pos)
            m_LastScalar = mark;
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        Note(mark);
    }
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        Note(mark);
    }
    void OnMapEnd() override {}

private:
    void Note(const YAML::Mark& mark)
    {
        if (m_First.is_null())
            m_First = mark;
    }
};

// Steps between two looks at the stop flag: often enough to end within a moment, rarely enough to
// cost nothing.
constexpr std::size_t kStepsPerStopCheck = 4096;

// What a container expands to, its own pairs or entries and all below them, aliases counted as all
// they name: counted once, the first time the walk comes to it, and added at once wherever the walk
// comes to it again.
struct ZSYamlExpansion
{
    std::size_t m_Values = 0;
    std::size_t m_Bytes = 0;
    std::size_t m_Height = 0;  // levels of containers below it
    bool m_bDone = false;      // false while the walk is within it
};

// One container being walked: where the walk is in it and where it ends. The frames are the
// containers the walk is within, so they are as many as the document is deep.
struct ZSFrame
{
    YAML::const_iterator m_Next;
    YAML::const_iterator m_End;
    bool m_bMap = false;
    std::size_t m_Walked = 0;  // entries or pairs walked so far
    ZSYamlStep m_Step;
    ZCYamlMapKeys m_Keys;  // a map's keys walked so far
    // A map's pair whose key, a container, is walked first: its value is walked next.
    bool m_bValuePending = false;
    YAML::Node m_PendingKey;
    YAML::Node m_PendingValue;
    // What the walk had counted when it came in, and the levels below it so far.
    const void* m_pIdentity = nullptr;
    std::size_t m_ValuesBefore = 0;
    std::size_t m_BytesBefore = 0;
    std::size_t m_Height = 0;
};

class ZCBoundedWalk
{
public:
    ZCBoundedWalk(const ZSYamlBudget& budget, const std::string& what, const std::atomic<bool>* stop,
                  const ZTYamlRepeatedKey& repeated)
        : m_Budget(budget),
          m_What(what),
          m_pStop(stop),
          m_Repeated(repeated)
    {}

    bool Walk(const YAML::Node& root)
    {
        if (!Enter(root, root.Mark(), ZSYamlStep()))
            return false;
        while (!m_Frames.empty())
        {
            ZSFrame& frame = m_Frames.back();
            const std::size_t at = m_Frames.size() - 1;
            if (frame.m_bValuePending)
            {
                frame.m_bValuePending = false;
                const YAML::Node key = frame.m_PendingKey;
                const YAML::Node value = frame.m_PendingValue;
                const std::string_view text = key.IsScalar() ? std::string_view(key.Scalar()) : std::string_view();
                if (!Enter(value, key.Mark(), ZSYamlStep::Value(key.IsNull(), key.IsScalar(), text, at)))
                    return false;
                continue;
            }
            if (frame.m_Next == frame.m_End)
            {
                Leave();
                continue;
            }
            // Copies: entering a child may grow m_Frames and move the frame.
            const bool map = frame.m_bMap;
            const YAML::Node key = map ? YAML::Node(frame.m_Next->first) : YAML::Node();
            const YAML::Node value = map ? YAML::Node(frame.m_Next->second) : YAML::Node(*frame.m_Next);
            ++frame.m_Next;
            const std::size_t index = frame.m_Walked++;
            if (++m_Values > m_Budget.m_MaxValues)
                throw ZCYamlOverBudget(map ? key.Mark() : value.Mark(), "more than " +
                                                                            std::to_string(m_Budget.m_MaxValues) +
                                                                            " values in the " + m_What);
            if (!map)
            {
                if (!Enter(value, value.Mark(), ZSYamlStep::Entry(index, at)))
                    return false;
                continue;
            }
            CheckKey(at, key);
            // The key first, then its value: the frames are only ever the containers the walk is
            // within, so a container met again while the walk is within it is an alias within
            // itself. A value past the budget is told where its key is: an alias's own node
            // carries the place of the text it names, not of this use.
            // reset, not =: a YAML::Node assigned to takes the other's content into its own node,
            // which would rewrite the document.
            frame.m_bValuePending = true;
            frame.m_PendingKey.reset(key);
            frame.m_PendingValue.reset(value);
            if (!Enter(key, key.Mark(), ZSYamlStep::Key(at)))
                return false;
        }
        return true;
    }

    // The scalar that starts last in the text (null when there is none).
    const YAML::Mark& LastScalar() const { return m_LastScalar; }

    // The nodes the walk came to: as many as the text has, however far its aliases expand.
    std::size_t Steps() const { return m_Steps; }

private:
    // A container's identity: yaml-cpp gives no other, and an alias is the very node it names, so
    // the address of the node's own tag text is the same wherever the node is used.
    static const void* IdentityOf(const YAML::Node& node) { return &node.Tag(); }

    // Counts a scalar's text, or opens a container, or counts at once a container counted before;
    // false once the stop is set.
    bool Enter(const YAML::Node& node, const YAML::Mark& place, const ZSYamlStep& step)
    {
        // The first step looks too, so that a stop set before the walk ends it however small the
        // document is.
        if (m_pStop != nullptr && m_Steps % kStepsPerStopCheck == 0 && m_pStop->load())
            return false;
        ++m_Steps;
        if (node.IsScalar())
        {
            const std::size_t size = node.Scalar().size();
            if (size > m_Budget.m_MaxBytes - m_Bytes)
                throw TooManyBytes(place);
            m_Bytes += size;
            const YAML::Mark mark = node.Mark();
            if (!mark.is_null() && (m_LastScalar.is_null() || mark.pos > m_LastScalar.pos))
                m_LastScalar = mark;
            return true;
        }
        if (!node.IsMap() && !node.IsSequence())
            return true;
        const void* identity = IdentityOf(node);
        const auto known = m_Expansions.find(identity);
        if (known != m_Expansions.end())
        {
            const ZSYamlExpansion& expansion = known->second;
            // Within itself: a tree without an end, which a reader walking it would follow until
            // its stack ran out.
            if (!expansion.m_bDone || m_Frames.size() + expansion.m_Height >= kYamlMaxDepth)
                throw TooDeep(place);
            if (expansion.m_Values > m_Budget.m_MaxValues - m_Values)
                throw ZCYamlOverBudget(place, "more than " + std::to_string(m_Budget.m_MaxValues) + " values in the " +
                                                  m_What);
            if (expansion.m_Bytes > m_Budget.m_MaxBytes - m_Bytes)
                throw TooManyBytes(place);
            m_Values += expansion.m_Values;
            m_Bytes += expansion.m_Bytes;
            NoteHeight(step, expansion.m_Height);
            return true;
        }
        if (m_Frames.size() >= kYamlMaxDepth)
            throw TooDeep(place);
        m_Expansions.emplace(identity, ZSYamlExpansion());
        m_Frames.emplace_back();
        ZSFrame& frame = m_Frames.back();
        frame.m_Next = node.begin();
        frame.m_End = node.end();
        frame.m_bMap = node.IsMap();
        frame.m_Step = step;
        frame.m_pIdentity = identity;
        frame.m_ValuesBefore = m_Values;
        frame.m_BytesBefore = m_Bytes;
        return true;
    }

    // The container of the last frame walked to its end: what it expands to kept for every later
    // use of it.
    void Leave()
    {
        const ZSFrame& frame = m_Frames.back();
        ZSYamlExpansion& expansion = m_Expansions[frame.m_pIdentity];
        expansion.m_Values = m_Values - frame.m_ValuesBefore;
        expansion.m_Bytes = m_Bytes - frame.m_BytesBefore;
        expansion.m_Height = frame.m_Height;
        expansion.m_bDone = true;
        const ZSYamlStep step = frame.m_Step;
        const std::size_t height = frame.m_Height;
        m_Frames.pop_back();
        NoteHeight(step, height);
    }

    // A container of `height` levels below it came to by `step`: its parent has one level more.
    void NoteHeight(const ZSYamlStep& step, std::size_t height)
    {
        if (step.m_Kind == ZSYamlStep::ZEKind::eRoot)
            return;
        std::size_t& parent = m_Frames[step.m_Parent].m_Height;
        parent = std::max(parent, height + 1);
    }

    ZCYamlOverBudget TooManyBytes(const YAML::Mark& place) const
    {
        return ZCYamlOverBudget(place,
                                "more than " + std::to_string(m_Budget.m_MaxBytes) + " bytes of text in the " + m_What);
    }

    ZCYamlOverBudget TooDeep(const YAML::Mark& place) const
    {
        return ZCYamlOverBudget(place, "values nested more than " + std::to_string(kYamlMaxDepth) +
                                           " levels deep in the " + m_What);
    }

    // A key of the map of frame `at` given before in it: thrown, or told and the walk goes on.
    void CheckKey(std::size_t at, const YAML::Node& key)
    {
        if (!key.IsNull() && !key.IsScalar())
            return;
        YAML::Mark first;
        if (m_Frames[at].m_Keys.Add(key.IsNull(), key.IsNull() ? std::string_view() : key.Scalar(), key.Mark(), first))
            return;
        const std::string message =
            YamlBound_RepeatedKey(YamlBound_KeyPath(PathOf(at), key.IsNull(), key.IsScalar(), Text(key)), first);
        if (!m_Repeated)
            throw ZCYamlKeyGivenTwice(key.Mark(), message);
        m_Repeated(key.Mark(), message);
    }

    static std::string Text(const YAML::Node& key) { return key.IsScalar() ? key.Scalar() : std::string(); }

    // The path of the container of frame `at`, as the refusals name it.
    std::string PathOf(std::size_t at) const
    {
        return YamlBound_PathOf(at, [this](std::size_t i) -> const ZSYamlStep& { return m_Frames[i].m_Step; });
    }

    const ZSYamlBudget m_Budget;
    const std::string m_What;
    const std::atomic<bool>* m_pStop;
    const ZTYamlRepeatedKey& m_Repeated;
    std::vector<ZSFrame> m_Frames;
    std::unordered_map<const void*, ZSYamlExpansion> m_Expansions;
    std::size_t m_Values = 0;
    std::size_t m_Bytes = 0;
    std::size_t m_Steps = 0;
    YAML::Mark m_LastScalar = YAML::Mark::null_mark();
};

// The bytes of a UTF-8 byte-order mark at the start of the text: the parser's places leave it out.
std::size_t ByteOrderMarkBytes(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// The place of a byte of the text, as the parser counts places.
YAML::Mark MarkOfByte(const std::string& text, std::size_t offset)
{
    YAML::Mark mark;
    const std::size_t bom = ByteOrderMarkBytes(text);
    const std::size_t from = std::min(bom, offset);
    mark.pos = static_cast<int>(offset - from);
    mark.line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    const std::size_t lineStart = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
    mark.column = static_cast<int>(lineStart == std::string::npos ? offset - from : offset - lineStart - 1);
    return mark;
}

// Whether a document follows the first one of the text, and where it starts; throws what the
// parser finds wrong on the way. The whole text is parsed again for its events only: yaml-cpp
// cannot go on from the tree it built, and a parse of the rest from a later point does not always
// see what the parse from the start sees.
bool DocumentAfter(const std::string& text, const std::atomic<bool>* stop, YAML::Mark& next)
{
    ZCYamlStoppableText parts(text, stop);
    std::istream in(&parts);
    YAML::Parser parser(in);
    ZCYamlIgnoredEvents first;
    parser.HandleNextDocument(first);
    return YamlBound_NextDocument(parser, next);
}

// The scalar that starts last among those the parser read before it failed: a quote left open
// takes in the rest of the text, so when one is, it is this one.
YAML::Mark LastScalarBeforeFailure(const std::string& text)
{
    ZCYamlIgnoredEvents events;
    try
    {
        std::istringstream in(text);
        YAML::Parser parser(in);
        parser.HandleNextDocument(events);
    }
    catch (const YAML::Exception&)
    {}
    return events.m_LastScalar;
}

// Refuses what follows the document: its errors, and one more document.
void CheckNothingAfter(const std::string& text, const std::atomic<bool>* stop)
{
    YAML::Mark next;
    if (DocumentAfter(text, stop, next))
        throw YamlBound_AfterDocument(next);
}

bool IsYamlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first byte from i on that is neither a blank, a line break nor part of a comment.
std::size_t SkipBlanksAndComments(const std::string& text, std::size_t i)
{
    while (i < text.size())
    {
        if (IsYamlBlank(text[i]))
            ++i;
        else if (text[i] == '#')
        {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end;
        }
        else
            break;
    }
    return i;
}

}  // namespace

ZSYamlBudget YamlBound_ForFile(std::size_t maxFileBytes)
{
    ZSYamlBudget budget;
    budget.m_MaxValues = std::max(maxFileBytes, kYamlMinBudget);
    budget.m_MaxBytes = budget.m_MaxValues;
    return budget;
}

bool YamlBound_Check(const YAML::Node& root, const ZSYamlBudget& budget, const std::string& what,
                     const std::atomic<bool>* stop, const ZTYamlRepeatedKey& repeated, std::size_t* steps)
{
    ZCBoundedWalk walk(budget, what, stop, repeated);
    try
    {
        const bool walked = walk.Walk(root);
        if (steps != nullptr)
            *steps = walk.Steps();
        return walked;
    }
    catch (const YAML::Exception&)
    {
        if (steps != nullptr)
            *steps = walk.Steps();
        throw;
    }
}

bool YamlBound_Load(const std::string& text, const ZSYamlBudget& budget, const std::string& what, YAML::Node& root,
                    const std::atomic<bool>* stop, const ZTYamlRepeatedKey& repeated)
{
    YamlBound_CheckText(text);
    YAML::Node document;
    {
        ZCYamlStoppableText parts(text, stop);
        std::istream in(&parts);
        try
        {
            document.reset(YAML::Load(in));
        }
        catch (const YAML::ParserException&)
        {
            // What the parser finds wrong after a quote left open (a map or a list not ended) is
            // only what the open quote took in: told at the quote instead.
            if (stop == nullptr || !stop->load())
                YamlBound_CheckClosed(text, LastScalarBeforeFailure(text));
            throw;
        }
    }
    if (stop != nullptr && stop->load())
        return false;
    CheckNothingAfter(text, stop);
    if (stop != nullptr && stop->load())
        return false;
    ZCBoundedWalk walk(budget, what, stop, repeated);
    if (!walk.Walk(document))
        return false;
    YamlBound_CheckClosed(text, walk.LastScalar());
    root.reset(document);
    return true;
}

void YamlBound_CheckText(const std::string& text)
{
    const auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 1u; };
    // The byte-order marks of UTF-16 (and of UTF-32, which start alike), or a NUL byte in the first
    // two, which is how the parser tells those encodings without a mark.
    if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE) || byte(0) == 0 || byte(1) == 0)
        throw YAML::ParserException(MarkOfByte(text, 0), "UTF-16 or UTF-32 text, where UTF-8 text belongs");
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        throw YAML::ParserException(MarkOfByte(text, nul), "a NUL byte, which YAML text cannot hold");
}

std::string YamlBound_Utf8(const std::string& text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto starts = [&text](const char* mark, std::size_t size) { return text.compare(0, size, mark, size) == 0; };
    std::size_t unit = 0;
    bool bigEndian = false;
    if (starts("\x00\x00\xFE\xFF", 4))
        unit = 4, bigEndian = true;
    else if (starts("\xFF\xFE\x00\x00", 4))
        unit = 4;
    else if (starts("\xFE\xFF", 2))
        unit = 2, bigEndian = true;
    else if (starts("\xFF\xFE", 2))
        unit = 2;
    else
        return text;
    const char* const encoding = unit == 2 ? "UTF-16" : "UTF-32";
    const auto broken = [encoding](const std::string& why) {
        return YAML::ParserException(YAML::Mark::null_mark(), std::string(encoding) + " text " + why);
    };
    if (text.size() % unit != 0)
        throw broken("that ends inside a character");
    const auto unitAt = [&](std::size_t at) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < unit; ++i)
            value |= static_cast<uint32_t>(byte(at + i)) << (8 * (bigEndian ? unit - 1 - i : i));
        return value;
    };
    // YAML text is Unicode: a lone surrogate or a value past U+10FFFF is refused, not replaced.
    std::string out;
    out.reserve(text.size());
    if (unit == 2)
    {
        std::u16string units;
        units.reserve(text.size() / 2);
        for (std::size_t at = unit; at < text.size(); at += unit)
            units += static_cast<char16_t>(unitAt(at));
        if (!Utf16ToUtf8(units.data(), units.size(), ZEBadText::eRefuse, out))
            throw broken("with a character Unicode does not have");
        return out;
    }
    for (std::size_t at = unit; at < text.size(); at += unit)
    {
        const auto c = static_cast<char32_t>(unitAt(at));
        if (!IsUnicodeScalar(c))
            throw broken("with a character Unicode does not have");
        Utf8Append(out, c);
    }
    return out;
}

bool YamlBound_NextDocument(YAML::Parser& parser, YAML::Mark& next)
{
    ZCYamlIgnoredEvents events;
    if (!parser.HandleNextDocument(events))
        return false;
    next = events.m_First;
    return true;
}

YAML::ParserException YamlBound_AfterDocument(const YAML::Mark& next)
{
    return YAML::ParserException(next, "text after the end of the document, which would be left unread (a file "
                                       "holds one document)");
}

void YamlBound_CheckClosed(const std::string& text, const YAML::Mark& node)
{
    if (node.is_null() || node.pos < 0)
        return;
    std::size_t i = static_cast<std::size_t>(node.pos) + ByteOrderMarkBytes(text);
    // Past the node's tag and anchor, each to the blank that ends it.
    while (i < text.size() && (text[i] == '!' || text[i] == '&'))
    {
        while (i < text.size() && !IsYamlBlank(text[i]))
            ++i;
        i = SkipBlanksAndComments(text, i);
    }
    if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
        return;
    const char quote = text[i];
    for (++i; i < text.size(); ++i)
    {
        if (quote == '"' && text[i] == '\\')
        {
            ++i;  // an escape: the character after the backslash closes nothing
            continue;
        }
        if (text[i] != quote)
            continue;
        if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'')
        {
            ++i;  // '' is a quote within the text
            continue;
        }
        return;
    }
    throw YAML::ParserException(node, "the quote opened here is not closed before the end of the file");
}

bool ZCYamlMapKeys::Add(bool isNull, std::string_view text, const YAML::Mark& at, YAML::Mark& first)
{
    if (isNull)
    {
        if (m_bNull)
            return first = m_Null, false;
        m_bNull = true;
        m_Null = at;
        return true;
    }
    if (m_Hashed.empty())
    {
        for (const auto& listed : m_Listed)
            if (listed.first == text)
                return first = listed.second, false;
        m_Listed.emplace_back(text, at);
        if (m_Listed.size() > kListedKeys)
        {
            m_Hashed.insert(m_Listed.begin(), m_Listed.end());
            m_Listed.clear();
        }
        return true;
    }
    const auto inserted = m_Hashed.emplace(text, at);
    if (!inserted.second)
        first = inserted.first->second;
    return inserted.second;
}

std::string YamlBound_KeyPath(const std::string& path, bool isNull, bool isScalar, const std::string& key)
{
    constexpr std::size_t kShownKeyBytes = 32;
    std::string step;
    if (isNull)
        step = "~";
    else if (!isScalar)
        step = "?";
    else
        step = key.size() <= kShownKeyBytes ? key : Utf8Cut(key, kShownKeyBytes) + "\u2026";
    return path.empty() ? step : path + "." + step;
}

std::string YamlBound_EntryPath(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

std::string YamlBound_RepeatedKey(const std::string& path, const YAML::Mark& first)
{
    if (first.is_null())
        return path + ": duplicate key";
    return path + ": duplicate key (first given on line " + std::to_string(first.line + 1) + ")";
}

std::string YamlBound_Error(const std::string& file, const YAML::Mark& mark, const std::string& message)
{
    if (mark.is_null())
        return file + ": " + message;
    return file + ":" + std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1) + ": " + message;
}

namespace {

template <class T>
bool IsConversionTo(const YAML::Exception& failure)
{
    return dynamic_cast<const YAML::TypedBadConversion<T>*>(&failure) != nullptr;
}

template <class T>
std::string WholeNumberOf()
{
    return "not a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

// What a field must hold, by the type a reader converts it to, in place of the library's "bad
// conversion": the reader names the field, this says what belongs there.
struct ZSConversionWords
{
    bool (*m_pIs)(const YAML::Exception&);
    std::string (*m_pWords)();
};

const ZSConversionWords kConversionWords[] = {
    {IsConversionTo<int>, WholeNumberOf<int>},
    {IsConversionTo<unsigned int>, WholeNumberOf<unsigned int>},
    {IsConversionTo<long>, WholeNumberOf<long>},
    {IsConversionTo<unsigned long>, WholeNumberOf<unsigned long>},
    {IsConversionTo<long long>, WholeNumberOf<long long>},
    {IsConversionTo<unsigned long long>, WholeNumberOf<unsigned long long>},
    {IsConversionTo<short>, WholeNumberOf<short>},
    {IsConversionTo<unsigned short>, WholeNumberOf<unsigned short>},
    {IsConversionTo<signed char>, WholeNumberOf<signed char>},
    {IsConversionTo<unsigned char>, WholeNumberOf<unsigned char>},
    {IsConversionTo<double>, [] { return std::string("not a number"); }},
    {IsConversionTo<float>, [] { return std::string("not a number"); }},
    {IsConversionTo<bool>, [] { return std::string("not true or false"); }},
    {IsConversionTo<std::string>, [] { return std::string("not a text"); }},
};

// The parser's messages a user meets in a file cut short or edited by hand, each said in the
// program's words: what is wrong at the place the refusal names, and how a file is written there.
struct ZSParserWords
{
    const char* m_Parser;
    const char* m_Words;
};

const ZSParserWords kParserWords[] = {
    {YAML::ErrorMsg::END_OF_MAP_FLOW, "a map opened with \"{\" is not closed with \"}\" after its last entry"},
    {YAML::ErrorMsg::END_OF_SEQ_FLOW, "a list opened with \"[\" is not closed with \"]\" after its last entry"},
    {YAML::ErrorMsg::END_OF_MAP,
     "the map does not go on as a map: each entry is a key, a colon and a value, its keys lined up"},
    {YAML::ErrorMsg::END_OF_SEQ,
     "the list does not go on as a list: each entry starts with \"- \", its dashes lined up"},
    {YAML::ErrorMsg::EOF_IN_SCALAR, "a quoted text is not closed before the end of the file"},
    {YAML::ErrorMsg::DOC_IN_SCALAR, "a line of \"---\" or \"...\" within a quoted text"},
    {YAML::ErrorMsg::CHAR_IN_SCALAR, "a character a text without quotes may not hold here: put the text in quotes"},
    {YAML::ErrorMsg::TAB_IN_INDENTATION, "a tab in the indentation: indent with spaces"},
    {YAML::ErrorMsg::MAP_VALUE,
     "a colon where no value may start: a text that holds \": \" needs quotes, and a map's keys line up"},
    {YAML::ErrorMsg::MAP_KEY, "a \"?\" where no key may start"},
    {YAML::ErrorMsg::BLOCK_ENTRY, "a \"- \" where no list entry may start: a list's dashes line up"},
    {YAML::ErrorMsg::FLOW_END, "a \"]\" or \"}\" that closes nothing opened before it"},
    {YAML::ErrorMsg::UNKNOWN_TOKEN, "a character that starts nothing a file may hold here"},
    {YAML::ErrorMsg::UNKNOWN_ANCHOR, "an alias (\"*\" and a name) that no anchor (\"&\" and the name) before it gives"},
    {YAML::ErrorMsg::ALIAS_NOT_FOUND, "a \"*\" without the name of an anchor after it"},
    {YAML::ErrorMsg::ANCHOR_NOT_FOUND, "a \"&\" without a name after it"},
};

// The parser's own words where they tell a user nothing: a conversion by its type, the messages of
// the table above, an escape that names no character ("invalid unicode: 55357", its number in
// decimal, or "unknown escape character: q"), and a document nested deeper than the parser follows
// ("bad file"). Any other message of the parser names what it found.
std::string ParserReason(const YAML::Exception& failure)
{
    if (const auto* deep = dynamic_cast<const YAML::DeepRecursion*>(&failure))
        return "lists or maps nested more than " + std::to_string(deep->depth() - 1) +
               " levels deep, more than a file may hold";
    if (dynamic_cast<const YAML::BadConversion*>(&failure) != nullptr)
    {
        for (const ZSConversionWords& words : kConversionWords)
            if (words.m_pIs(failure))
                return words.m_pWords();
        return "not a value of the kind this field holds";
    }
    for (const ZSParserWords& words : kParserWords)
        if (failure.msg == words.m_Parser)
            return words.m_Words;
    const std::string escape = YAML::ErrorMsg::INVALID_ESCAPE;
    if (failure.msg.compare(0, escape.size(), escape) == 0)
        return "a backslash before \"" + failure.msg.substr(escape.size()) +
               "\", which starts no escape: a backslash itself is written \"\\\\\" in a quoted text";
    const std::string invalid = YAML::ErrorMsg::INVALID_UNICODE;
    if (failure.msg.compare(0, invalid.size(), invalid) != 0)
        return failure.msg;
    unsigned long value = 0;
    try
    {
        value = std::stoul(failure.msg.substr(invalid.size()));
    }
    catch (const std::exception&)
    {
        return "an escape that names no character";
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04lX", value);
    if (value >= 0xD800 && value <= 0xDFFF)
        return std::string("an escape names ") + code +
               ", half of a character (a surrogate), which is no character alone: write the character itself, "
               "or a character past U+FFFF as \\U and its eight hex digits (\\U0001F600), not as two \\u halves";
    return std::string("an escape names ") + code + ", past U+10FFFF, the last character there is";
}

}  // namespace

std::string YamlBound_Reason(const std::exception& failure)
{
    if (const auto* yaml = dynamic_cast<const YAML::Exception*>(&failure))
        return ParserReason(*yaml);
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ||
        dynamic_cast<const std::length_error*>(&failure) != nullptr)
        return "too large to read in the memory there is";
    return failure.what();
}

std::string YamlBound_Error(const std::string& file, const std::exception& failure)
{
    const auto* yaml = dynamic_cast<const YAML::Exception*>(&failure);
    return YamlBound_Error(file, yaml != nullptr ? yaml->mark : YAML::Mark::null_mark(), YamlBound_Reason(failure));
}

std::string YamlBound_GivenTwice(const std::string& what, const std::string& first, int firstLine)
{
    return what + " is given twice (first " + (first.empty() ? std::string() : "as " + first + " ") + "on line " +
           std::to_string(firstLine) + ")";
}
