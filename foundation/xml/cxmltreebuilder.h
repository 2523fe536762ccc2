// The XML tree builder: fills a caller's element tree from XML text with the expat event parser,
// and writes that tree back out as a document.
#pragma once

#include <cstddef>
#include <string>

#include "xml/cxmlelement.h"
#include "zcfixedstring.h"

namespace tqTarnoV12_3_0_112 {

struct ZTOpenFileType;

namespace FM {
class ZCStPath;
}

namespace Utils {
class ZCStConstMemObj;
class ZCStMemObj;
}  // namespace Utils

namespace XML {

struct ZSXMLParserState;

// One builder parses one document, given in one or more consecutive buffers, into the root it was
// made for; it can then write that root out any number of times. The end of the input is never
// signalled to the parser: a document cut short is not a parse error, it leaves the root invalid
// (eXMLElementIncomplete) and done false.
class CXMLTreeBuilder
{
public:
    // Default deepest level of elements that enter the tree (the root is level 0).
    static constexpr unsigned int kDefaultParseLevel = 512;
    // Documents nested deeper than this are refused (eXMLParserFailed): beyond it the parser's
    // own bookkeeping would grow without bound, and tree code recurses once per level.
    static constexpr unsigned int kMaxNestingDepth = 2048;

    // Marks root incomplete; its present content is kept and added to.
    explicit CXMLTreeBuilder(CXMLElement& root);
    ~CXMLTreeBuilder();
    CXMLTreeBuilder(const CXMLTreeBuilder&) = delete;
    CXMLTreeBuilder& operator=(const CXMLTreeBuilder&) = delete;

    // Elements deeper than level are skipped with their text and attributes (at most
    // kMaxNestingDepth).
    void SetParseLevel(unsigned int level);
    void SetIdleCallBack(void (*callBack)(void*), void* userData);

    // Feeds more of the document; done tells whether the root element has been closed.
    // 0, or eXMLParserFailed when the text is not well-formed.
    int BuildFromBuffer(const char* data, size_t length, bool& done);
    // eMemNullPointer for a null buffer or one of 3 bytes or fewer.
    int BuildFromSingleBuffer(const char* data, size_t length);
    // An empty memory object parses nothing and succeeds; 1 to 3 bytes give eMemNullPointer.
    int BuildFromZCStMemObj(const Utils::ZCStConstMemObj& bytes);
    // eFMFileNotFound for a missing file, -1039 for an empty one; otherwise the file's bytes as
    // BuildFromZCStMemObj takes them, or the error of reading them.
    int BuildFromFile(const FM::ZCStPath& path);
    static constexpr int kEmptyFileError = -1039;
    // As BuildFromSingleBuffer, in pieces of at most kIdlePieceSize bytes with the idle
    // callback called after each piece, so a caller can keep its user interface alive.
    int BuildFromSingleBufferWithIdle(const char* data, size_t length);
    static constexpr size_t kIdlePieceSize = 1024;

    // Appends the XML declaration of the parsed document (ended by CR LF); false, with out
    // unchanged, when the document had none.
    bool FormatXMLDecl(ZCFixedStringBase& out) const;

    // The document: declaration (when there was one) and the indented tree.
    void WriteToString(std::string& out) const;
    void WriteToZCStMemObj(Utils::ZCStMemObj& out) const;
    // Writes the document at the file's current position: 0, or the first write failure.
    int AppendToOpenFile(ZTOpenFileType* file);
    // Replaces the file at path (made with its folders when missing) with the document. The
    // document goes to a file beside it that is renamed over it once complete, so a failure never
    // leaves a half-written file in its place.
    int WriteToDataFork(const FM::ZCStPath& path);

private:
    int Feed(const char* data, size_t length);

    CXMLElement& m_Root;
    ZSXMLParserState* m_pState;
    void (*m_pIdleCallBack)(void*) = nullptr;
    void* m_pIdleUserData = nullptr;
};

}  // namespace XML
}  // namespace tqTarnoV12_3_0_112
