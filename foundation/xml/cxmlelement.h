// The library's in-memory XML element (name, text, attributes, owned sub-elements) and the writer
// that turns an element tree into indented XML text.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "zcfixedstring.h"
#include "zterr.h"

// A name/value pair of fixed strings, the element type of the fixed-width attribute vectors.
template <size_t NameN, size_t ValueN>
struct ZCFixedStringPair
{
    ZCFixedStringPair() = default;
    ZCFixedStringPair(const char* name, const char* value) : first(name), second(value) {}

    ZCFixedString<NameN> first;
    ZCFixedString<ValueN> second;
};

namespace tqTarnoV12_3_0_112 {
namespace XML {

inline constexpr size_t element_name_max_length = 63;
inline constexpr size_t attrib_name_max_length = 31;
inline constexpr size_t attrib_text_max_length = 255;

using ZTAttribPair = ZCFixedStringPair<attrib_name_max_length, attrib_text_max_length>;
using ZTAttribVec = std::vector<ZTAttribPair>;
using ZTAttribStdStringPair = std::pair<ZCFixedString<attrib_name_max_length>, std::string>;
using ZTAttribStdStringVec = std::vector<ZTAttribStdStringPair>;

struct ZSXMLParserState;

// The name of the identifier attribute, made once at start-up.
extern const ZCFixedString<15> g_XMLIDAttribName;

// One element of an XML tree. The attributes live in one text, each entry written as
// name="value" followed by a carriage return (0x0D); that text is part of the interface, so the
// closed libraries that share it can read and build it directly.
//
// The fields are public, in their interface order: code that walks a tree reads them directly.
class CXMLElement : public ZUValidatable
{
public:
    // Empty name and text; the error says the element was never filled (eXMLElementUninitalized).
    CXMLElement();
    // The name is cut at element_name_max_length characters; a null text is taken as empty.
    CXMLElement(const char* name, const char* text);
    CXMLElement(const char* name, const char* text, size_t length);
    // The first byte of lengthPrefixedText gives the number of text bytes that follow it.
    CXMLElement(const char* name, const unsigned char* lengthPrefixedText);
    CXMLElement(const char* name, bool value);
    // The text is what a fresh std::ostringstream writes for the manipulator followed by value.
    CXMLElement(const char* name, short value, std::ios_base& (*manip)(std::ios_base&));
    CXMLElement(const char* name, unsigned short value, std::ios_base& (*manip)(std::ios_base&));
    CXMLElement(const char* name, int value, std::ios_base& (*manip)(std::ios_base&));
    CXMLElement(const char* name, unsigned int value, std::ios_base& (*manip)(std::ios_base&));
    CXMLElement(const char* name, long long value, std::ios_base& (*manip)(std::ios_base&));
    CXMLElement(const char* name, double value, std::ios_base& (*manip)(std::ios_base&));

    // Deep copy; the copy has no parent.
    CXMLElement(const CXMLElement& other);
    // Takes text, sub-elements and attributes; other keeps its name and error.
    CXMLElement(CXMLElement&& other) noexcept;
    CXMLElement& operator=(const CXMLElement& other);
    CXMLElement& operator=(CXMLElement&& other) noexcept;
    ~CXMLElement() override;

    // --- content ---
    // Empties name, text, attributes, the CDATA flag and the sub-elements; the error stays.
    void Clear();
    void ClearSubElements();
    // Takes ownership of sub.
    void push_sub_element(CXMLElement* sub);
    void push_back(CXMLElement* sub) { push_sub_element(sub); }
    // The first direct sub-element named exactly name; null when none or name is null.
    CXMLElement* SubElement(const char* name);
    const CXMLElement* SubElement(const char* name) const;
    const char* SubElementText(const char* name) const;
    // Sub-elements down to depth levels (1: the direct ones only; 0 or less: none).
    size_t CountSubElements(int depth) const;
    // Replaces the sub-elements by their own sub-elements, in order.
    void PromoteSubElements();
    size_t GetMemoryUsage() const;

    // --- attributes (names compared exactly; values stored as given) ---
    void AddAttrib(const char* name, const char* value);
    void AddAttrib(const char* name, int value);
    void AddAttrib(const char* name, float value);
    void SetAttrib(const char* name, const char* value);
    void SetAttrib(const char* name, int value);
    void SetAttrib(const char* name, float value);
    // Where the first attribute called name keeps its value: [valueStart, valueEnd).
    bool FindAttribValuePosition(const char* name, size_t& valueStart, size_t& valueEnd) const;
    bool AttribExists(const char* name) const;
    bool GetAttrib(const char* name, std::string& out) const;
    bool GetAttrib(const char* name, ZCFixedStringBase& out) const;
    // The whole value must be a number in range; out is unchanged otherwise.
    bool GetAttrib(const char* name, short& out) const;
    bool GetAttrib(const char* name, int& out) const;
    bool GetAttrib(const char* name, float& out) const;
    // 0 when absent; otherwise whatever the strict parser stores, also for a partial number.
    int GetAttribInt(const char* name) const;
    ZCFixedString<element_name_max_length> GetAttribString(const char* name) const;
    bool GetID(int& out) const;
    bool GetID(ZCFixedStringBase& out) const;
    const std::string& GetAttribString() const { return m_Attribs; }
    void GetAttribString(std::string& out) const { out = m_Attribs; }

    // Attribute text <-> pairs. The vectors are appended to; eXMLAttribMissing for an entry whose
    // value is not terminated.
    static int StringToAttribVec(const std::string& text, ZTAttribVec& out);
    static int StringToAttribStdStringVec(const std::string& text, ZTAttribStdStringVec& out);
    static int AttribVecToString(const ZTAttribVec& pairs, std::string& out);

    // Whether name and value can be stored as an entry that reads back as the same pair: the
    // entry format has no escape, so a name holding '=', '"' or a carriage return, or a value
    // holding a double quote directly followed by a carriage return, would split into other
    // entries. Such attributes are refused.
    static bool IsStorableAttrib(const char* name, size_t nameLength, const char* value, size_t valueLength);

    ZCFixedString<element_name_max_length> m_Name;
    std::string m_Text;
    bool m_IsCDATA = false;
    std::vector<CXMLElement*> m_SubElements;
    CXMLElement* m_pParent = nullptr;  // only while the tree builder is inside this element
    std::string m_Attribs;

protected:
    bool IsValidSelf() const override { return true; }

private:
    void AppendAttribEntry(const char* name, size_t nameLength, const char* value, size_t valueLength);

    friend struct ZSXMLParserState;
};

// Writes e and its sub-elements as XML text, four spaces per level when indent is true. With
// checkValid an invalid element is written as the line "XML not valid" instead. Markup characters
// are written as entities, and characters a reader would not give back as they are (carriage
// returns; tabs and line feeds in attribute values) as character references.
void WriteXMLToStream(std::ostream& os, const CXMLElement& e, bool checkValid, bool indent, unsigned int level);

}  // namespace XML
}  // namespace tqTarnoV12_3_0_112
