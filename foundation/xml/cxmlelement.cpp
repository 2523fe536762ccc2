// The XML element: attribute text codecs, tree editing and the indented XML writer.
#include "xml/cxmlelement.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tqTarnoV12_3_0_112 {
namespace XML {

// Keeps an XML element as a name, a text, owned child pointers and one attribute string, and
// writes such trees out as XML. Attributes lie back to back in that string, each as name="value"
// plus a carriage return, and lookups and list conversions scan it by these delimiters. Typed
// getters first fetch the value as text, then parse it. Copying duplicates the whole subtree,
// moving hands over the child pointers, and destruction frees the children recursively. The writer
// reads attributes through the same entry parser as the list conversions and calls itself for each
// child.
const ZCFixedString<15> g_XMLIDAttribName("ID");

namespace {

constexpr char kValueOpen[] = "=\"";    // between an entry's name and its value
constexpr char kValueClose[] = "\"\r";  // after an entry's value

// A null counts as empty, so AddAttrib with a null value stores an entry whose value has no
// characters.
size_t SafeLength(const char* s)
{
    return s ? std::strlen(s) : 0;
}

// The library's strict number reading for attribute values: blanks and tabs, one optional sign,
// decimal digits and nothing else, within the target's range. The value read is stored into out
// (cut to its width) also when an error is returned, as the library's number parsers do.
template <typename T>
int ParseStrictInteger(const char* text, T& out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
    {
        // GetAttribInt ignores the error code and relies on this zero for text without digits.
        out = 0;
        return eNotANumber;
    }
    uint64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = magnitude * 10 + uint64_t(*p - '0');
    // The negation is done in unsigned arithmetic, so a magnitude of 32768 becomes -32768, which
    // still fits a short, with no signed overflow on the way.
    const int64_t value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    // For a short, "40000" stores -25536 here and then fails the range test below.
    out = static_cast<T>(value);
    // Trailing blanks are refused as well: "7 " stores 7 but returns this error. It takes
    // precedence over the range error, so "99999x" read as a short ends here.
    if (*p != '\0')
        return eNotJustANumber;
    if (value < int64_t(std::numeric_limits<T>::min()) || value > int64_t(std::numeric_limits<T>::max()))
        return eOutOfRangeNumber;
    return 0;
}

// The attribute's value when all of it is a whole number that fits T; out is left alone otherwise.
template <typename T>
bool GetIntegerAttrib(const CXMLElement& element, const char* name, T& out)
{
    ZCFixedString<attrib_text_max_length> text;
    if (!element.GetAttrib(name, text))
        return false;
    // Parsed into a local because ParseStrictInteger writes its output even when it fails; the
    // caller's variable changes only on success.
    T value = 0;
    if (ParseStrictInteger(text.c_str(), value) != 0)
        return false;
    out = value;
    return true;
}

// strtod of the text; 0 when nothing could be read or the value is out of range.
double ParseDouble(const char* text)
{
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so a stale ERANGE would
    // turn a good value into 0.
    errno = 0;
    const double value = std::strtod(text, &end);
    // Text after the number is accepted, unlike in the integer reader: "1.5dB" gives 1.5.
    if (end == text || errno == ERANGE)
        return 0.0;
    return value;
}

// Finds the entry called name (nameLength bytes) in the attribute text.
bool FindEntry(const std::string& attribs, const char* name, size_t nameLength, size_t& valueStart, size_t& valueEnd)
{
    size_t entryStart = 0;
    while (entryStart < attribs.size())
    {
        const size_t open = attribs.find(kValueOpen, entryStart);
        if (open == std::string::npos)
            return false;
        // In id="7"\rgain="-3"\r, with \r as one character, the first entry has open 2, start 4
        // and close 5, so the next entry begins at 7. A search for gain then returns 13 and 15,
        // the end being exclusive.
        const size_t start = open + 2;
        const size_t close = attribs.find(kValueClose, start);
        // The length test comes first: it keeps "gain" from matching "gain2" and keeps memcmp
        // inside the string. The first match wins, so a later entry of the same name is not
        // reached.
        if (open - entryStart == nameLength && std::memcmp(attribs.data() + entryStart, name, nameLength) == 0)
        {
            if (close == std::string::npos)
                return false;
            valueStart = start;
            valueEnd = close;
            return true;
        }
        // Without a closing delimiter there is no known start for a next entry, so the search
        // gives up.
        if (close == std::string::npos)
            return false;
        entryStart = close + 2;
    }
    return false;
}

// The manipulator must go into the stream before the value to affect it: 255 with std::hex gives
// "ff". A null one leaves the stream's defaults, which for a double means six significant digits,
// so 0.1234567 becomes "0.123457".
template <typename T>
std::string FormatWithManip(T value, std::ios_base& (*manip)(std::ios_base&))
{
    std::ostringstream os;
    if (manip)
        os << manip;
    os << value;
    return os.str();
}

ZCFixedString<31> FormatFloat(float value)
{
    ZCFixedString<31> text;
    text.append_double_with_precision(value, 5);
    return text;
}

// Writes text with the five markup characters replaced by their entities. In attribute values
// the white-space characters that a parser would normalise to blanks are written as character
// references, and a carriage return in text likewise, so a written tree reads back unchanged.
void WriteEscaped(std::ostream& os, const char* text, size_t length, bool attribute)
{
    // run marks the first character not yet written. Characters without an entity just extend the
    // run; one with an entity flushes it first. For "a<b" the writes are "a", "&lt;" and, after
    // the loop, "b".
    const char* run = text;
    const char* const end = text + length;
    for (const char* p = run; p != end; ++p)
    {
        const char* entity;
        switch (*p)
        {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        case '\n':
            entity = attribute ? "&#10;" : nullptr;
            break;
        case '\t':
            entity = attribute ? "&#9;" : nullptr;
            break;
        default:
            entity = nullptr;
            break;
        }
        if (!entity)
            continue;
        os.write(run, p - run);
        os << entity;
        run = p + 1;
    }
    os.write(run, end - run);
}

void WriteIndent(std::ostream& os, bool indent, unsigned int level)
{
    static const char kSpaces[] = "                                                                ";  // 64
    if (!indent)
        return;
    // Four spaces per level, written in pieces of at most 64: level 20 needs 80, so the loop
    // writes 64 and then 16.
    size_t count = size_t(level) * 4;
    while (count > 0)
    {
        const size_t n = count < sizeof(kSpaces) - 1 ? count : sizeof(kSpaces) - 1;
        os.write(kSpaces, n);
        count -= n;
    }
}

}  // namespace

// --- construction ---

CXMLElement::CXMLElement() : ZUValidatable(eXMLElementUninitalized) {}

// The base gets 0 here, where the default constructor passes an error code. A null text becomes an
// empty one.
CXMLElement::CXMLElement(const char* name, const char* text) : ZUValidatable(0), m_Name(name), m_Text(text ? text : "")
{}

// The explicit length lets the text contain zero bytes or lack a terminator. For a null text the
// length is forced to 0, since the substitute "" has no characters to read.
CXMLElement::CXMLElement(const char* name, const char* text, size_t length)
    : ZUValidatable(0),
      m_Name(name),
      m_Text(text ? text : "", text ? length : 0)
{}

// The first byte is the character count and the characters follow it: 3, 'a', 'b', 'c' gives
// "abc". The unsigned type lets counts from 128 to 255 work. A null pointer leaves the text empty.
CXMLElement::CXMLElement(const char* name, const unsigned char* lengthPrefixedText) : ZUValidatable(0), m_Name(name)
{
    if (lengthPrefixedText)
        m_Text.assign(reinterpret_cast<const char*>(lengthPrefixedText) + 1, lengthPrefixedText[0]);
}

CXMLElement::CXMLElement(const char* name, bool value)
    : ZUValidatable(0),
      m_Name(name),
      m_Text(value ? "true" : "false")
{}

// The number constructors differ only in the type they pass to FormatWithManip, which turns the
// value into the element's text.
CXMLElement::CXMLElement(const char* name, short value, std::ios_base& (*manip)(std::ios_base&))
    : ZUValidatable(0),
      m_Name(name),
      m_Text(FormatWithManip(value, manip))
{}

CXMLElement::CXMLElement(const char* name, unsigned short value, std::ios_base& (*manip)(std::ios_base&))
    : ZUValidatable(0),
      m_Name(name),
      m_Text(FormatWithManip(value, manip))
{}

CXMLElement::CXMLElement(const char* name, int value, std::ios_base& (*manip)(std::ios_base&))
    : ZUValidatable(0),
      m_Name(name),
      m_Text(FormatWithManip(value, manip))
{}

CXMLElement::CXMLElement(const char* name, unsigned int value, std::ios_base& (*manip)(std::ios_base&))
    : ZUValidatable(0),
      m_Name(name),
      m_Text(FormatWithManip(value, manip))
{}

CXMLElement::CXMLElement(const char* name, long long value, std::ios_base& (*manip)(std::ios_base&))
    : ZUValidatable(0),
      m_Name(name),
      m_Text(FormatWithManip(value, manip))
{}

CXMLElement::CXMLElement(const char* name, double value, std::ios_base& (*manip)(std::ios_base&))
    : ZUValidatable(0),
      m_Name(name),
      m_Text(FormatWithManip(value, manip))
{}

CXMLElement::CXMLElement(const CXMLElement& other)
    : ZUValidatable(other),
      m_Name(other.m_Name),
      m_Text(other.m_Text),
      m_IsCDATA(other.m_IsCDATA),
      m_Attribs(other.m_Attribs)
{
    // The children are cloned rather than shared, because both elements delete their own. Each
    // clone runs this constructor again for its own children.
    m_SubElements.reserve(other.m_SubElements.size());
    for (const CXMLElement* sub : other.m_SubElements)
        m_SubElements.push_back(new CXMLElement(*sub));
}

CXMLElement::CXMLElement(CXMLElement&& other) noexcept
    : ZUValidatable(other),
      m_Name(other.m_Name),
      m_Text(std::move(other.m_Text)),
      m_IsCDATA(other.m_IsCDATA),
      m_SubElements(std::move(other.m_SubElements)),
      m_Attribs(std::move(other.m_Attribs))
{
    // A moved-from string has unspecified content, so the source is emptied explicitly. It keeps
    // its name, CDATA flag and error state, and its destructor finds no children to delete.
    other.m_Text.clear();
    other.m_SubElements.clear();
    other.m_Attribs.clear();
}

CXMLElement& CXMLElement::operator=(const CXMLElement& other)
{
    if (this == &other)
        return *this;
    // All reads of other must come before ClearSubElements below, which destroys other when it is
    // a descendant of this element. A new member has to be copied above that call too.
    SetError(other.GetError());
    m_Name = other.m_Name;
    m_Text = other.m_Text;
    m_Attribs = other.m_Attribs;
    m_IsCDATA = other.m_IsCDATA;
    // Copy first, then swap in: an element may be assigned one of its own descendants.
    std::vector<CXMLElement*> copies;
    copies.reserve(other.m_SubElements.size());
    for (const CXMLElement* sub : other.m_SubElements)
        copies.push_back(new CXMLElement(*sub));
    ClearSubElements();
    m_SubElements.swap(copies);
    return *this;
}

CXMLElement& CXMLElement::operator=(CXMLElement&& other) noexcept
{
    if (this == &other)
        return *this;
    SetError(other.GetError());
    m_Name = other.m_Name;
    m_Text = std::move(other.m_Text);
    m_Attribs = std::move(other.m_Attribs);
    m_IsCDATA = other.m_IsCDATA;
    // Moving straight into m_SubElements would overwrite this element's old child pointers without
    // deleting them, so the new ones wait in a local.
    std::vector<CXMLElement*> taken(std::move(other.m_SubElements));
    other.m_Text.clear();
    other.m_Attribs.clear();
    other.m_SubElements.clear();
    // other may be one of this element's descendants: it must not be touched after this.
    ClearSubElements();
    m_SubElements.swap(taken);
    return *this;
}

CXMLElement::~CXMLElement()
{
    ClearSubElements();
}

// --- content ---

void CXMLElement::Clear()
{
    // The error state is left as it was: an element made by the default constructor still carries
    // its error code after this.
    m_Name.clear();
    m_Text.clear();
    m_Attribs.clear();
    m_IsCDATA = false;
    ClearSubElements();
}

void CXMLElement::ClearSubElements()
{
    // The list is detached first, so this element already has no children while they are being
    // deleted. The swap also gives up the vector's capacity.
    std::vector<CXMLElement*> subs;
    subs.swap(m_SubElements);
    for (CXMLElement* sub : subs)
        delete sub;
}

// Takes ownership: the child is later freed with delete. It must therefore come from new, be
// non-null, and not be held by another element or pushed twice.
void CXMLElement::push_sub_element(CXMLElement* sub)
{
    m_SubElements.push_back(sub);
}

CXMLElement* CXMLElement::SubElement(const char* name)
{
    // Reuses the const search; casting the result back is valid because this overload is called on
    // a non-const element.
    return const_cast<CXMLElement*>(static_cast<const CXMLElement*>(this)->SubElement(name));
}

const CXMLElement* CXMLElement::SubElement(const char* name) const
{
    if (!name)
        return nullptr;
    // Looks at direct children only and returns the first with that name in stored order.
    for (const CXMLElement* sub : m_SubElements)
        if (sub->m_Name.compare(name) == 0)
            return sub;
    return nullptr;
}

const char* CXMLElement::SubElementText(const char* name) const
{
    const CXMLElement* sub = SubElement(name);
    // Null means no such child, while a child without text gives "". The pointer refers to the
    // child's own string, so it is good only until that text changes or the child is deleted.
    return sub ? sub->m_Text.c_str() : nullptr;
}

size_t CXMLElement::CountSubElements(int depth) const
{
    if (depth <= 0)
        return 0;
    // The element itself is not counted. With two children that have three children each, depth 1
    // gives 2 and depth 2 gives 2 + 3 + 3 = 8.
    size_t count = m_SubElements.size();
    if (depth > 1)
        for (const CXMLElement* sub : m_SubElements)
            count += sub->CountSubElements(depth - 1);
    return count;
}

void CXMLElement::PromoteSubElements()
{
    // Replaces the children by the grandchildren, in order. The former children are deleted with
    // their names, texts and attributes, and one that had no children leaves nothing behind.
    std::vector<CXMLElement*> former;
    former.swap(m_SubElements);
    size_t total = 0;
    for (const CXMLElement* sub : former)
        total += sub->m_SubElements.size();
    m_SubElements.reserve(total);
    for (CXMLElement* sub : former)
    {
        m_SubElements.insert(m_SubElements.end(), sub->m_SubElements.begin(), sub->m_SubElements.end());
        // The grandchildren now belong to this element; without the clear, the delete below would
        // free them as well.
        sub->m_SubElements.clear();
        delete sub;
    }
}

size_t CXMLElement::GetMemoryUsage() const
{
    // Counts reserved capacity rather than used length, so the figure can stay high after a text
    // is cleared. The recursion adds each child's own object size.
    size_t usage =
        sizeof(*this) + m_Text.capacity() + m_Attribs.capacity() + m_SubElements.capacity() * sizeof(CXMLElement*);
    for (const CXMLElement* sub : m_SubElements)
        usage += sub->GetMemoryUsage();
    return usage;
}

// --- attributes ---

bool CXMLElement::IsStorableAttrib(const char* name, size_t nameLength, const char* value, size_t valueLength)
{
    // These characters could be taken for delimiters when the string is scanned, so a name may
    // contain none of them.
    for (size_t i = 0; i < nameLength; ++i)
        if (name[i] == '=' || name[i] == '"' || name[i] == '\r')
            return false;
    // A value ends at the first quote followed by a carriage return, so just that pair is refused;
    // either character alone can be stored. Writing i + 1 < valueLength avoids the wrap that
    // valueLength - 1 would have for an empty value.
    for (size_t i = 0; i + 1 < valueLength; ++i)
        if (value[i] == '"' && value[i + 1] == '\r')
            return false;
    return true;
}

// Does no checking itself: the caller must have passed the name and value through
// IsStorableAttrib. The 4 in the reserve covers the two delimiters of two characters each.
void CXMLElement::AppendAttribEntry(const char* name, size_t nameLength, const char* value, size_t valueLength)
{
    m_Attribs.reserve(m_Attribs.size() + nameLength + valueLength + 4);
    m_Attribs.append(name, nameLength);
    m_Attribs.append(kValueOpen, 2);
    m_Attribs.append(value, valueLength);
    m_Attribs.append(kValueClose, 2);
}

void CXMLElement::AddAttrib(const char* name, const char* value)
{
    const size_t nameLength = SafeLength(name);
    const size_t valueLength = SafeLength(value);
    // A refused attribute is dropped without a report. An existing name is not looked for either:
    // a second entry is appended, lookups keep finding the first, and the writer outputs both.
    if (!IsStorableAttrib(name, nameLength, value, valueLength))
        return;
    AppendAttribEntry(name, nameLength, value, valueLength);
}

void CXMLElement::AddAttrib(const char* name, int value)
{
    // The longest int, "-2147483648", has 11 characters and fits well within 31.
    ZCFixedString<31> text;
    text << value;
    AddAttrib(name, text.c_str());
}

void CXMLElement::AddAttrib(const char* name, float value)
{
    AddAttrib(name, FormatFloat(value).c_str());
}

void CXMLElement::SetAttrib(const char* name, const char* value)
{
    size_t start = 0;
    size_t end = 0;
    if (!FindAttribValuePosition(name, start, end))
    {
        AddAttrib(name, value);
        return;
    }
    const size_t valueLength = SafeLength(value);
    // The name is already in the string, so only the new value is tested. If it is refused, the
    // old value stays.
    if (!IsStorableAttrib(nullptr, 0, value, valueLength))
        return;
    // Replaces just the characters between the delimiters, so the entry keeps its place in the
    // order. Offsets found earlier for later entries become stale when the length changes.
    m_Attribs.replace(start, end - start, value ? value : "", valueLength);
}

void CXMLElement::SetAttrib(const char* name, int value)
{
    ZCFixedString<31> text;
    text << value;
    SetAttrib(name, text.c_str());
}

void CXMLElement::SetAttrib(const char* name, float value)
{
    SetAttrib(name, FormatFloat(value).c_str());
}

bool CXMLElement::FindAttribValuePosition(const char* name, size_t& valueStart, size_t& valueEnd) const
{
    if (!name || m_Attribs.empty())
        return false;
    return FindEntry(m_Attribs, name, std::strlen(name), valueStart, valueEnd);
}

bool CXMLElement::AttribExists(const char* name) const
{
    size_t start = 0;
    size_t end = 0;
    return FindAttribValuePosition(name, start, end);
}

bool CXMLElement::GetAttrib(const char* name, std::string& out) const
{
    // The text overloads empty out even when the attribute is missing, whereas the number
    // overloads leave it alone.
    out.clear();
    size_t start = 0;
    size_t end = 0;
    if (!FindAttribValuePosition(name, start, end))
        return false;
    out.assign(m_Attribs, start, end - start);
    return true;
}

bool CXMLElement::GetAttrib(const char* name, ZCFixedStringBase& out) const
{
    out.clear();
    size_t start = 0;
    size_t end = 0;
    if (!FindAttribValuePosition(name, start, end))
        return false;
    out.append(m_Attribs.data() + start, end - start);
    return true;
}

bool CXMLElement::GetAttrib(const char* name, short& out) const
{
    // A value of "40000" does not fit, so the call returns false and out keeps its old value.
    return GetIntegerAttrib(*this, name, out);
}

bool CXMLElement::GetAttrib(const char* name, int& out) const
{
    return GetIntegerAttrib(*this, name, out);
}

bool CXMLElement::GetAttrib(const char* name, float& out) const
{
    ZCFixedString<attrib_text_max_length> text;
    if (!GetAttrib(name, text))
        return false;
    // True means that the attribute exists, not that it held a number: "abc" sets out to 0 and
    // still returns true.
    out = static_cast<float>(ParseDouble(text.c_str()));
    return true;
}

int CXMLElement::GetAttribInt(const char* name) const
{
    ZCFixedString<attrib_text_max_length> text;
    if (!GetAttrib(name, text))
        return 0;
    int value = 0;
    // The error code is dropped and whatever was read is returned: "12abc" gives 12 and "abc"
    // gives 0, the same as a missing attribute.
    ParseStrictInteger(text.c_str(), value);
    return value;
}

ZCFixedString<element_name_max_length> CXMLElement::GetAttribString(const char* name) const
{
    ZCFixedString<element_name_max_length> value;
    // The result needs no check, since GetAttrib leaves value empty when the attribute is missing.
    GetAttrib(name, value);
    return value;
}

bool CXMLElement::GetID(int& out) const
{
    // The name is compared byte for byte, so an attribute called "id" is not found.
    return GetAttrib(g_XMLIDAttribName.c_str(), out);
}

bool CXMLElement::GetID(ZCFixedStringBase& out) const
{
    return GetAttrib(g_XMLIDAttribName.c_str(), out);
}

namespace {

// Walks the entries of an attribute text, calling add(name, nameLength, value, valueLength).
template <typename Add>
int ParseAttribText(const std::string& text, Add add)
{
    size_t entryStart = 0;
    while (entryStart < text.size())
    {
        const size_t open = text.find(kValueOpen, entryStart);
        // Leftover text without an opening delimiter ends the walk as a success.
        if (open == std::string::npos)
            return 0;
        const size_t start = open + 2;
        const size_t close = text.find(kValueClose, start);
        // Entries before the damaged one have already been passed to add, so a caller that gets
        // this error still holds a partial result.
        if (close == std::string::npos)
            return eXMLAttribMissing;
        // The pointers lead into text and have no terminator at the given lengths, so add must use
        // the lengths and copy what it keeps.
        add(text.data() + entryStart, open - entryStart, text.data() + start, close - start);
        entryStart = close + 2;
    }
    return 0;
}

}  // namespace

int CXMLElement::StringToAttribVec(const std::string& text, ZTAttribVec& out)
{
    // Pairs are added after whatever out already holds; it is not cleared first, unlike in
    // AttribVecToString.
    return ParseAttribText(text, [&out](const char* name, size_t nameLength, const char* value, size_t valueLength) {
        ZTAttribPair pair;
        pair.first.assign(name, nameLength);
        pair.second.assign(value, valueLength);
        out.push_back(pair);
    });
}

int CXMLElement::StringToAttribStdStringVec(const std::string& text, ZTAttribStdStringVec& out)
{
    return ParseAttribText(text, [&out](const char* name, size_t nameLength, const char* value, size_t valueLength) {
        out.emplace_back(ZCFixedString<attrib_name_max_length>(name, nameLength), std::string(value, valueLength));
    });
}

int CXMLElement::AttribVecToString(const ZTAttribVec& pairs, std::string& out)
{
    out.clear();
    for (const ZTAttribPair& pair : pairs)
    {
        // The pairs are not tested, so they must already satisfy the IsStorableAttrib rules to
        // read back the same. The pairs (a, 1) and (b, 2) become a="1"\rb="2"\r.
        out.append(pair.first.c_str(), pair.first.size());
        out.append(kValueOpen, 2);
        out.append(pair.second.c_str(), pair.second.size());
        out.append(kValueClose, 2);
    }
    return 0;
}

// --- writing ---

void WriteXMLToStream(std::ostream& os, const CXMLElement& e, bool checkValid, bool indent, unsigned int level)
{
    // The check is repeated for each child, so an invalid child puts this line in its place inside
    // the parent's output while its siblings are still written.
    if (checkValid && !e.IsValid())
    {
        os << "XML not valid" << std::endl;
        return;
    }
    WriteIndent(os, indent, level);
    os << '<' << e.m_Name;

    // Attributes in stored order; a damaged entry ends the list rather than the write.
    const std::string& attribs = e.m_Attribs;
    ParseAttribText(attribs, [&os](const char* name, size_t nameLength, const char* value, size_t valueLength) {
        os << ' ';
        os.write(name, nameLength);
        os << "=\"";
        // Values are stored unescaped and converted here: a stored a"b is written as a&quot;b.
        WriteEscaped(os, value, valueLength, true);
        os << '"';
    });

    const bool hasSubs = !e.m_SubElements.empty();
    // An empty CDATA element takes this short form too, with no section written.
    if (!hasSubs && e.m_Text.empty())
    {
        os << "/>" << std::endl;
        return;
    }
    os << '>';
    // A plain text leaf stays on one line, as in <a>hi</a>, so that no line break or indent
    // becomes part of its text. Children or a CDATA section put the contents one level deeper and
    // the end tag on its own line.
    const bool block = hasSubs || e.m_IsCDATA;
    const unsigned int inner = block ? level + 1 : level;
    if (block)
        os << std::endl;

    if (!e.m_Text.empty())
    {
        if (e.m_IsCDATA)
        {
            WriteIndent(os, indent, inner);
            os << "<![CDATA[" << std::endl;
            WriteIndent(os, indent, inner);
            // A "]]>" inside the text would end the section: split it over two sections. A
            // carriage return would be read back as a line feed: it goes between two sections
            // as a character reference.
            const std::string& text = e.m_Text;
            size_t from = 0;
            for (size_t pos = text.find_first_of("]\r"); pos != std::string::npos;
                 pos = text.find_first_of("]\r", from))
            {
                if (text[pos] == '\r')
                {
                    os.write(text.data() + from, std::streamsize(pos - from));
                    // The text a\rb, with a real carriage return, comes out as
                    // a]]>&#13;<![CDATA[b, because a character reference is not recognised inside
                    // a section.
                    os << "]]>&#13;<![CDATA[";
                    from = pos + 1;
                }
                else if (text.compare(pos, 3, "]]>") == 0)
                {
                    os.write(text.data() + from, std::streamsize(pos - from));
                    // For x]]>y, the x is written first. The leading two brackets here are text,
                    // the next "]]>" closes the section, and the ">" starts the new one.
                    os << "]]]]><![CDATA[>";
                    from = pos + 3;
                }
                else
                {
                    // A bracket that starts no "]]>" is written with the characters before it, and
                    // the search resumes one further on. In "]]]>" the first bracket goes out here
                    // and the match is then found at the second.
                    os.write(text.data() + from, std::streamsize(pos + 1 - from));
                    from = pos + 1;
                }
            }
            // Writes the rest after the last special character, which is the whole text when there
            // was none.
            os.write(text.data() + from, std::streamsize(text.size() - from));
            os << std::endl;
            WriteIndent(os, indent, inner);
            os << "]]>";
        }
        else
        {
            WriteEscaped(os, e.m_Text.data(), e.m_Text.size(), false);
        }
        if (block)
            os << std::endl;
    }

    for (const CXMLElement* sub : e.m_SubElements)
        WriteXMLToStream(os, *sub, checkValid, indent, inner);

    // Without a block the end tag must follow the text directly, so it gets no indent.
    if (block)
        WriteIndent(os, indent, level);
    os << "</" << e.m_Name << '>' << std::endl;
}

}  // namespace XML
}  // namespace tqTarnoV12_3_0_112
