// A YAML document in a compact tree of its own (zcsimyamldoc.h).
#include "zcsimyamldoc.h"

#include <charconv>
#include <cstring>
#include <istream>
#include <limits>
#include <string_view>
#include <system_error>

#include <yaml-cpp/depthguard.h>

#include "zyamlbound.h"

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal integer as yaml-cpp's conversion reads it without doubt: "0", or an optional "-" and
// digits without a leading zero (which its stream would read as octal); at most ten digits.
bool PlainInteger(const char* text, std::size_t size, long long& value)
{
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (size == 1 && text[0] == '0')
        return value = 0, true;
    if (i >= size || text[i] == '0' || size - i > 10)
        return false;
    long long v = 0;
    for (; i < size; ++i)
    {
        if (!IsDigit(text[i]))
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = text[0] == '-' ? -v : v;
    return true;
}

// A decimal number in the plain form: an optional "-", digits, optionally a point and digits, and
// an exponent; both readers give the correctly rounded double of such a text.
bool PlainDecimal(const char* text, std::size_t size, double& value)
{
    std::size_t i = text[0] == '-' ? 1 : 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < size && IsDigit(text[i]))
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    if (i < size && text[i] == '.')
    {
        ++i;
        if (!digits())
            return false;
    }
    if (i < size && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    if (i != size)
        return false;
    const std::from_chars_result end = std::from_chars(text, text + size, value);
    return end.ec == std::errc() && end.ptr == text + size;
}

}  // namespace

// Builds the document's nodes from the parser's events, as yaml-cpp's own builder does: a
// container's children in order, a map's keys and values in turn, an alias the node it names.
// It counts the values and the scalars' bytes as a walk of the whole tree would meet them: each
// anchored node keeps what it holds, so an alias adds all of it in one step.
class ZCSimYamlBuilder : public YAML::EventHandler
{
public:
    ZCSimYamlBuilder(ZCSimYamlDoc& doc, std::size_t maxValues, std::size_t maxTextBytes,
                     const std::vector<ZCSimYamlDoc::ZSListLimit>& limits)
        : m_Doc(doc),
          m_MaxValues(maxValues),
          m_MaxTextBytes(maxTextBytes),
          m_Limits(limits)
    {}

    bool HasRoot() const { return m_Root != kNone; }
    uint32_t Root() const { return m_Root; }
    // The scalar that starts last in the text (null when there is none).
    const YAML::Mark& LastScalar() const { return m_LastScalar; }
    // Where the innermost list or map still open starts (null when none is).
    YAML::Mark Innermost() const
    {
        if (m_Open.empty())
            return YAML::Mark::null_mark();
        const ZCSimYamlDoc::ZSNode& node = m_Doc.m_Nodes[m_Open.back().m_Index];
        YAML::Mark mark;
        mark.line = node.m_Line;
        mark.column = node.m_Column;
        return mark;
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        const uint32_t index = Make(ZCSimYamlDoc::ZEKind::eNull, mark, anchor);
        Place(index, mark);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        if (anchor >= m_Anchors.size() || m_Anchors[anchor].m_Index == kNone)
        {
            Count(1, 0, mark);
            throw YAML::ParserException(mark, YAML::ErrorMsg::UNKNOWN_ANCHOR);
        }
        const ZSAnchor& named = m_Anchors[anchor];
        Count(named.m_Values, named.m_Bytes, mark);
        Place(named.m_Index, mark);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override
    {
        if (m_LastScalar.is_null() || mark.pos > m_LastScalar.pos)
            m_LastScalar = mark;
        const uint32_t index = Make(ZCSimYamlDoc::ZEKind::eScalar, mark, anchor, value.size());
        ZCSimYamlDoc::ZSNode& node = m_Doc.m_Nodes[index];
        node.m_First = static_cast<uint32_t>(m_Doc.m_Text.size());
        node.m_Count = static_cast<uint32_t>(value.size());
        m_Doc.m_Text += value;
        Place(index, mark);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override
    {
        Open(ZCSimYamlDoc::ZEKind::eSequence, mark, anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override
    {
        Open(ZCSimYamlDoc::ZEKind::eMap, mark, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    struct ZSOpen
    {
        uint32_t m_Index;
        std::size_t m_From;  // its first child in m_Pending
        const ZCSimYamlDoc::ZSListLimit* m_pLimit;
        YAML::anchor_t m_Anchor;
        std::size_t m_Values;  // the counts before it
        std::size_t m_Bytes;
    };
    // An anchored node, and the values and scalar bytes it holds (while it is open, the node alone:
    // an alias inside it names a node not yet whole, as in yaml-cpp's tree, where it is a loop).
    struct ZSAnchor
    {
        uint32_t m_Index = kNone;
        std::size_t m_Values = 0;
        std::size_t m_Bytes = 0;
    };

    // Each count is at most the limit before the check, and an anchor's at most what was counted
    // when it closed: the sums cannot wrap.
    void Count(std::size_t values, std::size_t bytes, const YAML::Mark& mark)
    {
        m_Values += values;
        if (m_Values > m_MaxValues)
            throw ZCSimYamlTooMany(mark, std::string(), "more than " + std::to_string(m_MaxValues) + " values");
        m_Bytes += bytes;
        if (m_Bytes > m_MaxTextBytes)
            throw ZCSimYamlTooMany(mark, std::string(),
                                   "more than " + std::to_string(m_MaxTextBytes) +
                                       " bytes of text (an alias counts as the text it names)");
    }

    uint32_t Make(ZCSimYamlDoc::ZEKind kind, const YAML::Mark& mark, YAML::anchor_t anchor, std::size_t bytes = 0)
    {
        Count(1, bytes, mark);
        const uint32_t index = static_cast<uint32_t>(m_Doc.m_Nodes.size());
        ZCSimYamlDoc::ZSNode node;
        node.m_Kind = kind;
        node.m_Line = mark.line;
        node.m_Column = mark.column;
        m_Doc.m_Nodes.push_back(node);
        if (anchor != YAML::NullAnchor)
        {
            if (anchor >= m_Anchors.size())
                m_Anchors.resize(anchor + 1);
            m_Anchors[anchor] = {index, 1, bytes};
        }
        return index;
    }

    void Open(ZCSimYamlDoc::ZEKind kind, const YAML::Mark& mark, YAML::anchor_t anchor)
    {
        const ZCSimYamlDoc::ZSListLimit* limit = nullptr;
        // A list that is the value of a map's key may have a limit of its own.
        if (kind == ZCSimYamlDoc::ZEKind::eSequence && !m_Open.empty() &&
            m_Doc.m_Nodes[m_Open.back().m_Index].m_Kind == ZCSimYamlDoc::ZEKind::eMap &&
            (m_Pending.size() - m_Open.back().m_From) % 2 == 1)
        {
            const ZCSimYamlDoc::ZSNode& key = m_Doc.m_Nodes[m_Pending.back()];
            for (const ZCSimYamlDoc::ZSListLimit& l : m_Limits)
                if ((l.m_bAnyDepth || m_Open.size() == 1) && key.m_Kind == ZCSimYamlDoc::ZEKind::eScalar &&
                    key.m_Count == l.m_Key.size() && m_Doc.m_Text.compare(key.m_First, key.m_Count, l.m_Key) == 0)
                    limit = &l;
        }
        const std::size_t values = m_Values;
        const std::size_t bytes = m_Bytes;
        const uint32_t index = Make(kind, mark, anchor);
        m_Open.push_back({index, m_Pending.size(), limit, anchor, values, bytes});
    }

    void Close()
    {
        const ZSOpen open = m_Open.back();
        m_Open.pop_back();
        ZCSimYamlDoc::ZSNode& node = m_Doc.m_Nodes[open.m_Index];
        node.m_First = static_cast<uint32_t>(m_Doc.m_Children.size());
        node.m_Count = static_cast<uint32_t>(m_Pending.size() - open.m_From);
        m_Doc.m_Children.insert(m_Doc.m_Children.end(), m_Pending.begin() + static_cast<std::ptrdiff_t>(open.m_From),
                                m_Pending.end());
        m_Pending.resize(open.m_From);
        if (open.m_Anchor != YAML::NullAnchor)
        {
            m_Anchors[open.m_Anchor].m_Values = m_Values - open.m_Values;
            m_Anchors[open.m_Anchor].m_Bytes = m_Bytes - open.m_Bytes;
        }
        YAML::Mark mark;
        mark.line = node.m_Line;
        mark.column = node.m_Column;
        Place(open.m_Index, mark);
    }

    void Place(uint32_t index, const YAML::Mark& mark)
    {
        if (m_Open.empty())
        {
            if (m_Root == kNone)
                m_Root = index;
            return;
        }
        m_Pending.push_back(index);
        const ZSOpen& parent = m_Open.back();
        if (parent.m_pLimit != nullptr && m_Pending.size() - parent.m_From > parent.m_pLimit->m_Max)
            throw ZCSimYamlTooMany(mark, parent.m_pLimit->m_Key,
                                   "more than " + std::to_string(parent.m_pLimit->m_Max) + " " +
                                       parent.m_pLimit->m_What);
    }

    ZCSimYamlDoc& m_Doc;
    const std::size_t m_MaxValues;
    const std::size_t m_MaxTextBytes;
    const std::vector<ZCSimYamlDoc::ZSListLimit>& m_Limits;
    std::size_t m_Values = 0;
    std::size_t m_Bytes = 0;
    std::vector<ZSOpen> m_Open;
    std::vector<uint32_t> m_Pending;  // the children of the open containers, innermost last
    std::vector<ZSAnchor> m_Anchors;  // by the parser's anchor number
    uint32_t m_Root = kNone;
    YAML::Mark m_LastScalar = YAML::Mark::null_mark();
};

void ZCSimYamlDoc::Parse(const std::string& text, std::size_t maxValues, std::size_t maxTextBytes,
                         const std::vector<ZSListLimit>& limits, const std::atomic<bool>* stop)
{
    m_Nodes.clear();
    m_Children.clear();
    m_Text.clear();
    YamlBound_CheckText(text);
    ZCYamlStoppableText parts(text, stop);
    std::istream in(&parts);
    ZCSimYamlBuilder builder(*this, maxValues, maxTextBytes, limits);
    YAML::Parser parser(in);
    bool parsed = false;
    try
    {
        parsed = parser.HandleNextDocument(builder);
    }
    catch (const YAML::DeepRecursion& e)
    {
        // The parser's place is as far as it had read ahead, the end of a line of brackets: the
        // place told is where the deepest list or map it took starts, with the reason in words.
        const YAML::Mark innermost = builder.Innermost();
        throw YAML::ParserException(innermost.is_null() ? e.mark : innermost, YamlBound_Reason(e));
    }
    catch (const YAML::ParserException&)
    {
        // A map or a list not ended after a quote left open: told at the quote, which took in the
        // rest of the text.
        if (stop == nullptr || !stop->load())
            YamlBound_CheckClosed(text, builder.LastScalar());
        throw;
    }
    if (parsed && builder.HasRoot())
        m_Root = builder.Root();
    else
    {
        // No document: a null root without a place, as YAML::Load answers.
        m_Root = static_cast<uint32_t>(m_Nodes.size());
        m_Nodes.push_back(ZSNode());
    }
    // The rest of the text is parsed for its errors, and refused when it holds another document.
    YAML::Mark next;
    const bool after = YamlBound_NextDocument(parser, next);
    if (stop != nullptr && stop->load())
        return;  // the text was cut short: the caller ends its read
    if (after)
        throw YamlBound_AfterDocument(next);
    CheckKeys();
    YamlBound_CheckClosed(text, builder.LastScalar());
}

void ZCSimYamlDoc::CheckKeys() const
{
    // The walk of YamlBound_Check over the compact tree, each node once (an alias is the node it
    // names, already walked): a container's frame, how the walk came to it, and a map's keys.
    struct ZSFrame
    {
        uint32_t m_Node = 0;
        uint32_t m_Walked = 0;  // entries, or pairs, walked so far
        ZSYamlStep m_Step;
        ZCYamlMapKeys m_Keys;
    };
    std::vector<bool> walked(m_Nodes.size(), false);
    std::vector<ZSFrame> frames;
    const auto text = [&](uint32_t node) {
        const ZSNode& n = m_Nodes[node];
        return n.m_Kind == ZEKind::eScalar ? std::string_view(m_Text).substr(n.m_First, n.m_Count) : std::string_view();
    };
    const auto enter = [&](uint32_t node, const ZSYamlStep& step) {
        const ZSNode& n = m_Nodes[node];
        if ((n.m_Kind != ZEKind::eMap && n.m_Kind != ZEKind::eSequence) || walked[node])
            return;
        walked[node] = true;
        frames.emplace_back();
        ZSFrame& frame = frames.back();
        frame.m_Node = node;
        frame.m_Step = step;
    };
    const auto pathOf = [&](std::size_t at) {
        return YamlBound_PathOf(at, [&](std::size_t i) -> const ZSYamlStep& { return frames[i].m_Step; });
    };
    enter(m_Root, ZSYamlStep());
    while (!frames.empty())
    {
        ZSFrame& frame = frames.back();
        const ZSNode& node = m_Nodes[frame.m_Node];
        const bool map = node.m_Kind == ZEKind::eMap;
        if (frame.m_Walked == (map ? node.m_Count / 2 : node.m_Count))
        {
            frames.pop_back();
            continue;
        }
        const uint32_t index = frame.m_Walked++;
        const std::size_t at = frames.size() - 1;
        if (!map)
        {
            enter(m_Children[node.m_First + index], ZSYamlStep::Entry(index, at));
            continue;
        }
        const uint32_t key = m_Children[node.m_First + 2 * index];
        const uint32_t value = m_Children[node.m_First + 2 * index + 1];
        const ZCNode keyNode(this, key);
        YAML::Mark first;
        if ((keyNode.IsNull() || keyNode.IsScalar()) &&
            !frame.m_Keys.Add(keyNode.IsNull(), text(key), keyNode.Mark(), first))
            throw ZCYamlKeyGivenTwice(
                keyNode.Mark(), YamlBound_RepeatedKey(YamlBound_KeyPath(pathOf(at), keyNode.IsNull(),
                                                                        keyNode.IsScalar(), std::string(text(key))),
                                                      first));
        enter(key, ZSYamlStep::Key(at));
        enter(value, ZSYamlStep::Value(keyNode.IsNull(), keyNode.IsScalar(), text(key), at));
    }
}

bool ZCSimYamlDoc::ZCNode::IsNull() const
{
    return m_pDoc != nullptr && m_pDoc->At(m_Index).m_Kind == ZEKind::eNull;
}

bool ZCSimYamlDoc::ZCNode::IsScalar() const
{
    return m_pDoc != nullptr && m_pDoc->At(m_Index).m_Kind == ZEKind::eScalar;
}

bool ZCSimYamlDoc::ZCNode::IsSequence() const
{
    return m_pDoc != nullptr && m_pDoc->At(m_Index).m_Kind == ZEKind::eSequence;
}

bool ZCSimYamlDoc::ZCNode::IsMap() const
{
    return m_pDoc != nullptr && m_pDoc->At(m_Index).m_Kind == ZEKind::eMap;
}

std::size_t ZCSimYamlDoc::ZCNode::size() const
{
    if (IsSequence())
        return m_pDoc->At(m_Index).m_Count;
    if (IsMap())
        return m_pDoc->At(m_Index).m_Count / 2;
    return 0;
}

ZCSimYamlDoc::ZCNode ZCSimYamlDoc::ZCNode::operator[](std::size_t index) const
{
    if (!IsSequence() || index >= m_pDoc->At(m_Index).m_Count)
        return ZCNode();
    return ZCNode(m_pDoc, m_pDoc->m_Children[m_pDoc->At(m_Index).m_First + index]);
}

ZCSimYamlDoc::ZCNode ZCSimYamlDoc::ZCNode::operator[](const std::string& key) const
{
    const std::size_t pairs = IsMap() ? size() : 0;
    for (std::size_t i = 0; i < pairs; ++i)
        if (Key(i).ScalarIs(key))
            return Value(i);
    return ZCNode();
}

ZCSimYamlDoc::ZCNode ZCSimYamlDoc::ZCNode::Key(std::size_t pair) const
{
    if (!IsMap() || pair >= size())
        return ZCNode();
    return ZCNode(m_pDoc, m_pDoc->m_Children[m_pDoc->At(m_Index).m_First + 2 * pair]);
}

ZCSimYamlDoc::ZCNode ZCSimYamlDoc::ZCNode::Value(std::size_t pair) const
{
    if (!IsMap() || pair >= size())
        return ZCNode();
    return ZCNode(m_pDoc, m_pDoc->m_Children[m_pDoc->At(m_Index).m_First + 2 * pair + 1]);
}

YAML::Mark ZCSimYamlDoc::ZCNode::Mark() const
{
    if (m_pDoc == nullptr || m_pDoc->At(m_Index).m_Line < 0)
        return YAML::Mark::null_mark();
    YAML::Mark mark;
    mark.line = m_pDoc->At(m_Index).m_Line;
    mark.column = m_pDoc->At(m_Index).m_Column;
    return mark;
}

std::string ZCSimYamlDoc::ZCNode::Scalar() const
{
    if (!IsScalar())
        return std::string();
    const ZSNode& node = m_pDoc->At(m_Index);
    return m_pDoc->m_Text.substr(node.m_First, node.m_Count);
}

bool ZCSimYamlDoc::ZCNode::ScalarIs(const std::string& text) const
{
    if (!IsScalar())
        return false;
    const ZSNode& node = m_pDoc->At(m_Index);
    return node.m_Count == text.size() && m_pDoc->m_Text.compare(node.m_First, node.m_Count, text) == 0;
}

namespace {

// What yaml-cpp's own conversion makes of a scalar's text: the texts the plain readers above do not
// take (hexadecimal, octal, "+1", ".inf", "yes") go to it, so that every text reads as it did.
template <class T>
T ConvertLikeYamlCpp(const std::string& text, const YAML::Mark& mark)
{
    try
    {
        return YAML::Node(text).as<T>();
    }
    catch (const YAML::BadConversion&)
    {
        throw YAML::TypedBadConversion<T>(mark);
    }
}

// A scalar to be read as a number is refused whole when it is longer than any number.
void CheckNumberLength(std::size_t length, const YAML::Mark& mark)
{
    if (length > ZCSimYamlDoc::kMaxNumberLength)
        throw ZCSimYamlTooLong(mark, std::to_string(length) + " characters where a number belongs, more than the " +
                                         std::to_string(ZCSimYamlDoc::kMaxNumberLength) + " a number may take");
}

}  // namespace

template <>
std::string ZCSimYamlDoc::ZCNode::as<std::string>() const
{
    if (IsNull())
        return "null";
    if (!IsScalar())
        throw YAML::TypedBadConversion<std::string>(Mark());
    return Scalar();
}

template <>
int32_t ZCSimYamlDoc::ZCNode::as<int32_t>() const
{
    if (!IsScalar())
        throw YAML::TypedBadConversion<int32_t>(Mark());
    const ZSNode& node = m_pDoc->At(m_Index);
    CheckNumberLength(node.m_Count, Mark());
    long long value = 0;
    if (node.m_Count > 0 && PlainInteger(m_pDoc->m_Text.data() + node.m_First, node.m_Count, value) &&
        value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
    return ConvertLikeYamlCpp<int32_t>(Scalar(), Mark());
}

template <>
double ZCSimYamlDoc::ZCNode::as<double>() const
{
    if (!IsScalar())
        throw YAML::TypedBadConversion<double>(Mark());
    const ZSNode& node = m_pDoc->At(m_Index);
    CheckNumberLength(node.m_Count, Mark());
    double value = 0;
    if (node.m_Count > 0 && PlainDecimal(m_pDoc->m_Text.data() + node.m_First, node.m_Count, value))
        return value;
    return ConvertLikeYamlCpp<double>(Scalar(), Mark());
}

template <>
bool ZCSimYamlDoc::ZCNode::as<bool>() const
{
    if (!IsScalar())
        throw YAML::TypedBadConversion<bool>(Mark());
    return ConvertLikeYamlCpp<bool>(Scalar(), Mark());
}
