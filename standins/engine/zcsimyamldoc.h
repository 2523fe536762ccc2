// A YAML document read into a compact tree of its own, for the console's large files (sessions and
// preset files). yaml-cpp's own tree takes some 70 bytes of memory for each byte of a session and
// builds without bound; this one takes about 20 bytes a value, holds every scalar's text once in
// one block, and stops at the first value past the limits its reader sets, so a file small in bytes
// but dense in values is refused before it costs memory. An alias counts as all it names, values
// and text, as a reader that walks the tree and copies what it finds pays for it: a few lines that
// name one long text a hundred thousand times are as large as the file they stand for. What it
// reads within those limits it reads as YAML::Load and YAML::Node do: the same parser, the same
// structure (aliases are the nodes they name), the same conversions of scalars and the same
// exceptions with the same marks; only a number longer than kMaxNumberLength is refused
// (ZCSimYamlTooLong), whose conversion would take yaml-cpp's stream a time without bound, and a
// document nested deeper than the parser follows is told at its deepest list or map, in words (a
// YAML::ParserException rather than the parser's "bad file" at the end of its read-ahead). And it
// holds the text to the rules YamlBound_Load holds every other file from outside to, with the same
// refusals: no key given twice in one map, no quoted text left open at the end, nothing after the
// first document, no NUL byte, UTF-8 text.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <yaml-cpp/anchor.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

// A document past one of its limits: m_Key names the root map's list that is too long, or is empty
// when the document as a whole holds too many values. msg says which limit.
class ZCSimYamlTooMany : public YAML::Exception
{
public:
    ZCSimYamlTooMany(const YAML::Mark& mark, const std::string& key, const std::string& message)
        : YAML::Exception(mark, message),
          m_Key(key)
    {}
    std::string m_Key;
};

// A scalar converted to a number while it is longer than any number the console reads
// (ZCSimYamlDoc::kMaxNumberLength): the mark is the scalar's.
class ZCSimYamlTooLong : public YAML::Exception
{
public:
    ZCSimYamlTooLong(const YAML::Mark& mark, const std::string& message) : YAML::Exception(mark, message) {}
};

class ZCSimYamlDoc
{
public:
    // The longest scalar converted to a number: any double written out in full without an exponent
    // (309 digits and a fraction) is shorter; yaml-cpp's conversion of a longer one would take its
    // stream some 25 ns a character, a quarter of a second for a text of ten megabytes.
    static constexpr std::size_t kMaxNumberLength = 400;

    // A list under a key of the root map (or, with m_bAnyDepth, of any map) that may hold at most
    // m_Max entries; m_What names them ("controls") in the message.
    struct ZSListLimit
    {
        std::string m_Key;
        std::size_t m_Max = 0;
        std::string m_What;
        bool m_bAnyDepth = false;
    };

    class ZCNode
    {
    public:
        ZCNode() = default;  // none, as a missing key's node
        explicit operator bool() const { return m_pDoc != nullptr; }
        bool IsNull() const;
        bool IsScalar() const;
        bool IsSequence() const;
        bool IsMap() const;
        // A sequence's entries, a map's pairs; 0 for any other node.
        std::size_t size() const;
        // A sequence's entry; none past its end or for another node.
        ZCNode operator[](std::size_t index) const;
        ZCNode operator[](int index) const { return index < 0 ? ZCNode() : (*this)[static_cast<std::size_t>(index)]; }
        // The value of a map's first pair whose key is a scalar of that text; none when there is no
        // such pair or the node is not a map.
        ZCNode operator[](const std::string& key) const;
        ZCNode operator[](const char* key) const { return (*this)[std::string(key)]; }
        ZCNode Key(std::size_t pair) const;
        ZCNode Value(std::size_t pair) const;
        // Where the node starts (a null mark for the empty document).
        YAML::Mark Mark() const;
        // A scalar's text; "" for any other node.
        std::string Scalar() const;
        bool ScalarIs(const std::string& text) const;
        // As YAML::Node::as<T> converts: int, int32_t, double, bool and std::string; throws
        // YAML::TypedBadConversion<T> with the node's mark when the node does not convert, and
        // ZCSimYamlTooLong for a scalar longer than kMaxNumberLength converted to a number.
        template <class T>
        T as() const;

    private:
        friend class ZCSimYamlDoc;
        ZCNode(const ZCSimYamlDoc* doc, uint32_t index) : m_pDoc(doc), m_Index(index) {}
        const ZCSimYamlDoc* m_pDoc = nullptr;
        uint32_t m_Index = 0;
    };

    // Parses the document of the text, as YAML::Load does (no document: a null root). Throws what
    // the parser throws, and ZCSimYamlTooMany at the first value past maxValues, the first byte of
    // the scalars' text past maxTextBytes (both counted as a walk of the whole tree meets them: an
    // alias counts as every value and every byte of text the node it names holds), or the first
    // entry past a list's limit; then a YAML::ParserException where the text breaks one of the
    // rules above, in the order YamlBound_Load finds them. With stop, the parse ends once stop is
    // set (the text is cut there; the caller, which looks at stop, then ends its read).
    void Parse(const std::string& text, std::size_t maxValues, std::size_t maxTextBytes,
               const std::vector<ZSListLimit>& limits = {}, const std::atomic<bool>* stop = nullptr);
    ZCNode Root() const { return ZCNode(this, m_Root); }

private:
    friend class ZCNode;
    friend class ZCSimYamlBuilder;
    // Throws at the first key given twice in one of the document's maps, found as YamlBound_Check's
    // walk finds it.
    void CheckKeys() const;
    enum class ZEKind : uint8_t
    {
        eNull,
        eScalar,
        eSequence,
        eMap,
    };
    // A scalar's text is m_Count bytes at m_First of m_Text; a container's children (a map's keys
    // and values in turn) are m_Count indexes at m_First of m_Children.
    struct ZSNode
    {
        uint32_t m_First = 0;
        uint32_t m_Count = 0;
        int32_t m_Line = -1;
        int32_t m_Column = -1;
        ZEKind m_Kind = ZEKind::eNull;
    };
    const ZSNode& At(uint32_t index) const { return m_Nodes[index]; }

    std::vector<ZSNode> m_Nodes;
    std::vector<uint32_t> m_Children;
    std::string m_Text;
    uint32_t m_Root = 0;
};

// The conversions the node offers, declared before any use so that every file that converts (a
// unity build's other files too) calls these and instantiates no other.
template <>
std::string ZCSimYamlDoc::ZCNode::as<std::string>() const;
template <>
int32_t ZCSimYamlDoc::ZCNode::as<int32_t>() const;
template <>
double ZCSimYamlDoc::ZCNode::as<double>() const;
template <>
bool ZCSimYamlDoc::ZCNode::as<bool>() const;
