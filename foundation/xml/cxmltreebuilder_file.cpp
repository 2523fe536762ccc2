// The XML tree builder's file side: building a tree from a file, writing documents to files.
#include "xml/cxmltreebuilder.h"

#include <string>

#include "fm/zcstfile.h"
#include "fm/zcstpath.h"
#include "utils/zcstmemobj.h"
#include "utils/zlog.h"

namespace tqTarnoV12_3_0_112 {
namespace XML {

int CXMLTreeBuilder::BuildFromFile(const FM::ZCStPath& path)
{
    if (!path.IsExist())
        return eFMFileNotFound;
    if (path.GetFileSize() == 0)
        return kEmptyFileError;
    // The file is read into memory rather than mapped: a mapping of a file that another program
    // shortens while it is parsed would fault instead of failing.
    Utils::ZCStMemObj bytes;
    const int readResult = FM::ReadFileToZCStMemObj(path, bytes);
    if (readResult != 0)
    {
        ZLOG(6, "XML file could not be read: " << path.GetPathString() << " err " << readResult);
        return readResult;
    }
    return BuildFromZCStMemObj(bytes);
}

namespace {

// Hands text to write(data, count, written) until every byte is written; 0 or the first failure.
template <typename Write>
int WriteAll(const std::string& text, Write write)
{
    const char* data = text.data();
    unsigned long long left = text.size();
    while (left > 0)
    {
        unsigned long long written = 0;
        const int result = write(data, left, written);
        if (result != 0)
            return result;
        if (written == 0 || written > left)
            return eFMWriteFailed;  // a write that makes no progress would repeat for ever
        data += written;
        left -= written;
    }
    return 0;
}

}  // namespace

int CXMLTreeBuilder::AppendToOpenFile(ZTOpenFileType* file)
{
    std::string text;
    WriteToString(text);
    return WriteAll(text, [file](const char* data, unsigned long long count, unsigned long long& written) {
        return FM::WriteToFile(file, data, count, written);
    });
}

int CXMLTreeBuilder::WriteToDataFork(const FM::ZCStPath& path)
{
    // Created with "create always", the file object writes beside the target and renames the
    // finished file over it when closed; a failed write through it is never put in place.
    FM::ZCStFileCreate file(path, FM::eCreateAlways, FM::eReadWritePerm, 0644);
    int result = file.GetError();
    if (result == 0)
    {
        std::string text;
        WriteToString(text);
        result = WriteAll(text, [&file](const char* data, unsigned long long count, unsigned long long& written) {
            return file.Write(data, count, written);
        });
        const int closeResult = file.Close();
        if (result == 0)
            result = closeResult;
    }
    if (result != 0)
        ZLOG(6, "XML document could not be written: " << path.GetPathString() << " err " << result);
    return result;
}

}  // namespace XML
}  // namespace tqTarnoV12_3_0_112
