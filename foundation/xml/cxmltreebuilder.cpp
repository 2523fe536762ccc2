// The XML tree builder: expat handlers that grow an element tree, and the document writers.
#include "xml/cxmltreebuilder.h"

#include <new>

#include <expat.h>

#include <cctype>
#include <cstring>
#include <sstream>

#include <strings.h>

#include "utils/zcstmemobj.h"
#include "utils/zlog.h"
#include "zutf8cut.h"

namespace tqTarnoV12_3_0_112 {
namespace XML {

// What the handlers need while a document is parsed.
struct ZSXMLParserState
{
    explicit ZSXMLParserState(CXMLElement& root) : m_Root(root) {}

    ZCFixedString<31> m_Version;
    ZCFixedString<31> m_Encoding;
    CXMLElement& m_Root;
    CXMLElement* m_pCurrent = nullptr;  // null before the root's start tag and after its end tag
    XML_Parser m_Parser = nullptr;
    bool m_Done = false;  // the root's end tag has been seen
    int m_ParseLevel = int(CXMLTreeBuilder::kDefaultParseLevel);
    int m_Depth = 0;  // nesting level below the root
    bool m_RootStarted = false;
    int m_Failure = 0;  // why a handler stopped the parser

    void Fail(int code);
    // Clears the parent links of the elements still open: the builder will not come back to them.
    void LeaveOpenElements();
    bool AppendAttributes(CXMLElement& element, const XML_Char** atts);
};

namespace {

// Characters trimmed from both ends of an element's text at its end tag.
constexpr char kTrimmed[] = " \r\n\t\v\b\f\a";

ZSXMLParserState& StateOf(void* userData)
{
    return *static_cast<ZSXMLParserState*>(userData);
}

// Copies a name cut to the string's capacity, at a character boundary so the cut name is still
// a well-formed name that can be written out and read back.
void AssignCutAtCharacter(ZCFixedStringBase& out, const char* text)
{
    out.assign(text, Utf8CutLength(text, std::strlen(text), out.capacity()));
}

// Whether a name read from the document can be written out and read back. The parser takes
// U+00AA, U+00B5 and U+00BA as letters of a name in an ISO-8859-1 document but not in the UTF-8
// one the tree is written as: a tree with such a name would be written unreadable.
bool IsWritableName(const char* name)
{
    for (const char* p = std::strchr(name, '\xC2'); p != nullptr; p = std::strchr(p + 1, '\xC2'))
        if (p[1] == '\xAA' || p[1] == '\xB5' || p[1] == '\xBA')
            return false;
    return true;
}

}  // namespace

// Stops the parse from inside a handler; the Build call then answers code.
void ZSXMLParserState::Fail(int code)
{
    if (m_Failure == 0)
        m_Failure = code;
    XML_StopParser(m_Parser, XML_FALSE);
}

void ZSXMLParserState::LeaveOpenElements()
{
    for (CXMLElement* e = m_pCurrent; e;)
    {
        CXMLElement* parent = e->m_pParent;
        e->m_pParent = nullptr;
        e = parent;
    }
    m_pCurrent = nullptr;
}

bool ZSXMLParserState::AppendAttributes(CXMLElement& element, const XML_Char** atts)
{
    if (!atts || !atts[0])
        return true;
    size_t room = element.m_Attribs.size();
    for (const XML_Char** a = atts; a[0] && a[1]; a += 2)
        room += std::strlen(a[0]) + std::strlen(a[1]) + 4;
    element.m_Attribs.reserve(room);
    for (const XML_Char** a = atts; a[0] && a[1]; a += 2)
    {
        if (!IsWritableName(a[0]))
        {
            ZLOG(6, "XML document refused: an attribute name that cannot be written back as UTF-8");
            Fail(eXMLParserFailed);
            return false;
        }
        const size_t nameLength = std::strlen(a[0]);
        const size_t valueLength = std::strlen(a[1]);
        // A value whose text holds the entry terminator (a quote then a carriage return, which
        // "&quot;&#13;" produces) cannot be stored without changing the attributes' meaning.
        if (!CXMLElement::IsStorableAttrib(a[0], nameLength, a[1], valueLength))
        {
            Fail(eXMLParserFailed);
            return false;
        }
        element.AppendAttribEntry(a[0], nameLength, a[1], valueLength);
    }
    return true;
}

namespace {

void XMLCALL OnStartElement(void* userData, const XML_Char* name, const XML_Char** atts)
{
    ZSXMLParserState& state = StateOf(userData);
    if (!IsWritableName(name))
    {
        ZLOG(6, "XML document refused: an element name that cannot be written back as UTF-8");
        state.Fail(eXMLParserFailed);
        return;
    }
    try
    {
        if (!state.m_RootStarted)
        {
            state.m_RootStarted = true;
            AssignCutAtCharacter(state.m_Root.m_Name, name);
            state.m_Root.m_pParent = nullptr;
            state.m_pCurrent = &state.m_Root;
            state.AppendAttributes(state.m_Root, atts);
            return;
        }
        ++state.m_Depth;
        if (state.m_Depth > int(CXMLTreeBuilder::kMaxNestingDepth))
        {
            ZLOG(6, "XML document refused: elements nested deeper than " << CXMLTreeBuilder::kMaxNestingDepth
                                                                         << " levels");
            state.Fail(eXMLParserFailed);
            return;
        }
        if (state.m_Depth > state.m_ParseLevel || !state.m_pCurrent)
            return;
        CXMLElement* parent = state.m_pCurrent;
        CXMLElement* element = new CXMLElement();
        element->SetError(eXMLElementIncomplete);
        AssignCutAtCharacter(element->m_Name, name);
        element->m_pParent = parent;
        if (parent->m_SubElements.capacity() < 4)
            parent->m_SubElements.reserve(4);
        parent->m_SubElements.push_back(element);
        state.m_pCurrent = element;
        state.AppendAttributes(*element, atts);
    }
    catch (const std::bad_alloc&)
    {
        state.Fail(eMemNewFailed);
    }
}

void XMLCALL OnEndElement(void* userData, const XML_Char*)
{
    ZSXMLParserState& state = StateOf(userData);
    if (state.m_Depth > state.m_ParseLevel)
    {
        --state.m_Depth;
        return;
    }
    CXMLElement* element = state.m_pCurrent;
    if (!element)
        return;
    element->SetError(0);
    std::string& text = element->m_Text;
    const size_t last = text.find_last_not_of(kTrimmed, std::string::npos, sizeof(kTrimmed) - 1);
    if (last == std::string::npos)
        text.clear();
    else
    {
        text.erase(last + 1);
        text.erase(0, text.find_first_not_of(kTrimmed, 0, sizeof(kTrimmed) - 1));
    }
    if (text.size() == 6 && text[0] == '\'' && text[5] == '\'')
        text = text.substr(1, 4);
    state.m_pCurrent = element->m_pParent;
    element->m_pParent = nullptr;
    --state.m_Depth;
    if (!state.m_pCurrent)
        state.m_Done = true;
}

void XMLCALL OnCharacterData(void* userData, const XML_Char* s, int length)
{
    ZSXMLParserState& state = StateOf(userData);
    if (state.m_Depth > state.m_ParseLevel || !state.m_pCurrent || length <= 0)
        return;
    std::string& text = state.m_pCurrent->m_Text;
    if (text.empty())
    {
        while (length > 0 && std::isspace(static_cast<unsigned char>(*s)))
        {
            ++s;
            --length;
        }
        if (length == 0)
            return;
    }
    try
    {
        text.append(s, size_t(length));
    }
    catch (const std::bad_alloc&)
    {
        state.Fail(eMemNewFailed);
    }
}

void XMLCALL OnStartCdata(void* userData)
{
    ZSXMLParserState& state = StateOf(userData);
    if (state.m_Depth <= state.m_ParseLevel && state.m_pCurrent)
        state.m_pCurrent->m_IsCDATA = true;
}

void XMLCALL OnEndCdata(void*) {}

void XMLCALL OnXmlDecl(void* userData, const XML_Char* version, const XML_Char* encoding, int /*standalone*/)
{
    ZSXMLParserState& state = StateOf(userData);
    state.m_Version.assign(version);
    // The tree holds the text as the parser delivers it, in UTF-8, and the writers write it so;
    // a declaration naming the document's original encoding would misname the written bytes.
    if (encoding && strcasecmp(encoding, "UTF-8") != 0)
        encoding = "UTF-8";
    state.m_Encoding.assign(encoding);
}

// An encoding expat does not know is read as single bytes, each byte its own code point.
int XMLCALL OnUnknownEncoding(void*, const XML_Char*, XML_Encoding* info)
{
    for (int i = 0; i < 256; ++i)
        info->map[i] = i;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Markup the tree does not keep. With a default handler installed, references to entities
// declared in a DTD reach it unexpanded and are dropped here.
void XMLCALL OnIgnoredText(void*, const XML_Char*, int) {}
void XMLCALL OnProcessingInstruction(void*, const XML_Char*, const XML_Char*) {}
void XMLCALL OnUnparsedEntityDecl(void*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                                  const XML_Char*)
{}
void XMLCALL OnNotationDecl(void*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}

void AppendDocument(const CXMLTreeBuilder& builder, const CXMLElement& root, std::ostream& os)
{
    // Room for the longest declaration the parser state can hold (two 31-character values): a
    // declaration cut short would make the whole document unreadable.
    ZCFixedString<127> decl;
    if (builder.FormatXMLDecl(decl))
        os << decl;
    WriteXMLToStream(os, root, false, true, 0);
}

}  // namespace

CXMLTreeBuilder::CXMLTreeBuilder(CXMLElement& root) : m_Root(root), m_pState(new ZSXMLParserState(root))
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    m_pState->m_Parser = parser;
    m_Root.SetError(eXMLElementIncomplete);
    if (!parser)
        return;  // every Build call then reports the failure
    XML_SetUserData(parser, m_pState);
    XML_SetElementHandler(parser, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser, OnCharacterData);
    XML_SetProcessingInstructionHandler(parser, OnProcessingInstruction);
    XML_SetDefaultHandler(parser, OnIgnoredText);
    XML_SetUnparsedEntityDeclHandler(parser, OnUnparsedEntityDecl);
    XML_SetNotationDeclHandler(parser, OnNotationDecl);
    XML_SetCdataSectionHandler(parser, OnStartCdata, OnEndCdata);
    XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
    XML_SetXmlDeclHandler(parser, OnXmlDecl);
}

CXMLTreeBuilder::~CXMLTreeBuilder()
{
    if (m_pState->m_Parser)
        XML_ParserFree(m_pState->m_Parser);
    m_pState->LeaveOpenElements();
    delete m_pState;
}

void CXMLTreeBuilder::SetParseLevel(unsigned int level)
{
    m_pState->m_ParseLevel = int(level < kMaxNestingDepth ? level : kMaxNestingDepth);
}

void CXMLTreeBuilder::SetIdleCallBack(void (*callBack)(void*), void* userData)
{
    m_pIdleCallBack = callBack;
    m_pIdleUserData = userData;
}

int CXMLTreeBuilder::Feed(const char* data, size_t length)
{
    ZSXMLParserState& state = *m_pState;
    if (!state.m_Parser)
        return eXMLParserFailed;
    // XML_Parse takes an int length: very large buffers go in slices.
    constexpr size_t kSlice = size_t(1) << 30;
    do
    {
        const size_t n = length < kSlice ? length : kSlice;
        if (XML_Parse(state.m_Parser, data, int(n), XML_FALSE) != XML_STATUS_OK)
        {
            if (state.m_Failure == 0)
            {
                state.m_Failure = eXMLParserFailed;
                ZLOG(6, "XML parse failed at line "
                            << static_cast<unsigned long long>(XML_GetCurrentLineNumber(state.m_Parser)) << ", column "
                            << static_cast<unsigned long long>(XML_GetCurrentColumnNumber(state.m_Parser)) << ": "
                            << XML_ErrorString(XML_GetErrorCode(state.m_Parser)));
            }
            state.LeaveOpenElements();
            return state.m_Failure;
        }
        data += n;
        length -= n;
    } while (length > 0);
    return 0;
}

int CXMLTreeBuilder::BuildFromBuffer(const char* data, size_t length, bool& done)
{
    int result = 0;
    if (!data && length > 0)
        result = eMemNullPointer;
    else if (length > 0)
        result = Feed(data, length);
    done = m_pState->m_Done;
    return result;
}

int CXMLTreeBuilder::BuildFromSingleBuffer(const char* data, size_t length)
{
    if (!data || length <= 3)
        return eMemNullPointer;
    bool done = false;
    return BuildFromBuffer(data, length, done);
}

int CXMLTreeBuilder::BuildFromZCStMemObj(const Utils::ZCStConstMemObj& bytes)
{
    if (bytes.Empty())
        return 0;
    if (bytes.GetPtrSize() <= 3)
        return eMemNullPointer;
    bool done = false;
    return BuildFromBuffer(static_cast<const char*>(bytes.GetPtr()), bytes.GetPtrSize(), done);
}

int CXMLTreeBuilder::BuildFromSingleBufferWithIdle(const char* data, size_t length)
{
    if (!data && length > 0)
        return eMemNullPointer;
    while (length > 0)
    {
        const size_t n = length < kIdlePieceSize ? length : kIdlePieceSize;
        const int result = Feed(data, n);
        if (result != 0)
            return result;
        data += n;
        length -= n;
        if (m_pIdleCallBack)
            m_pIdleCallBack(m_pIdleUserData);
    }
    return 0;
}

bool CXMLTreeBuilder::FormatXMLDecl(ZCFixedStringBase& out) const
{
    const ZSXMLParserState& state = *m_pState;
    if (state.m_Version.empty() && state.m_Encoding.empty())
        return false;
    out << "<?xml";
    // A declaration holds a version: the parser lets an empty one through (version=""), and a
    // declaration written without one would not parse back.
    out << " version=\"" << (state.m_Version.empty() ? "1.0" : state.m_Version.c_str()) << '"';
    if (!state.m_Encoding.empty())
        out << " encoding=\"" << state.m_Encoding << '"';
    out << "?>\r\n";
    return true;
}

void CXMLTreeBuilder::WriteToString(std::string& out) const
{
    try
    {
        std::ostringstream os;
        AppendDocument(*this, m_Root, os);
        out = os.str();
    }
    catch (...)
    {
        out.clear();
    }
}

void CXMLTreeBuilder::WriteToZCStMemObj(Utils::ZCStMemObj& out) const
{
    std::string text;
    WriteToString(text);
    out.Assign(text.data(), text.size());
}

}  // namespace XML
}  // namespace tqTarnoV12_3_0_112
