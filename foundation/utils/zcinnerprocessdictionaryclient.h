// The client of the inner-process dictionary: a library that keeps one process-wide table of named
// shared items, so that every module in the process shares one object per name. The library is
// looked for only in the program's own "Modules" folder, never in a folder users can write.
#pragma once

#include "fm/zfmtypes.h"
#include "zcfixedstring.h"
#include "zterr.h"

#include <cstddef>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

class ZCInnerProcessDictionaryClient : public ZUValidatable
{
public:
    typedef int (*ZTCreateFunction)(const char* name, long long userValue, long long& item);
    typedef void (*ZTDisposeFunction)(const char* name, long long userValue, long long item);

    // Loads the library when it is there; the error stays eSomeThingNotInitailzed when it is not, and
    // becomes eFuncPointerNotFound when a required entry point is missing.
    ZCInnerProcessDictionaryClient(ZTCreateFunction create, ZTDisposeFunction dispose, long long userValue);
    ZCInnerProcessDictionaryClient(const ZCInnerProcessDictionaryClient& other);
    ZCInnerProcessDictionaryClient& operator=(const ZCInnerProcessDictionaryClient& other);
    ~ZCInnerProcessDictionaryClient() override;

    // The item shared under name, made by the creation function when it is new; one more user.
    int GetDictionaryItem(const char* name, long long& item);
    int GetDictionaryItemInfo(const char* name, long long& refcon, size_t& users);
    // One user fewer; an unused item that is not kept is disposed of.
    int DisposeDictionaryItem(const char* name);
    // The item stays even when no user is left.
    int DictionaryItemIgnoreRelease(const char* name);
    // Appends a report of every item to the file at filePath.
    int ReportDictionaryItems(const char* filePath, const char* title);

    const ZCFixedString<1023>& GetLibraryPath() const { return m_LibraryPath; }

protected:
    bool IsValidSelf() const override;

    typedef int (*ZTGetItem)(const char*, ZTCreateFunction, long long, long long*);
    typedef int (*ZTGetItemInfo)(const char*, long long*, long long*, size_t*);
    typedef int (*ZTReleaseItem)(const char*, long long, ZTDisposeFunction);
    typedef size_t (*ZTGetNumItems)();
    typedef int (*ZTGetItemName)(size_t, size_t, char*);
    typedef int (*ZTIgnoreRelease)(const char*);

    ZCFixedString<1023> m_LibraryPath;
    long long m_UserValue;
    ZTNativeDLLRefType* m_pLibrary;
    ZTGetItem m_pGetDictionaryItem;
    ZTGetItemInfo m_pGetDictionaryItemInfo;
    ZTReleaseItem m_pReleaseDictionaryItemRefCon;
    ZTGetNumItems m_pGetDictionaryNumItems;
    ZTGetItemName m_pGetDictionaryItemNameFromIndex;
    ZTIgnoreRelease m_pDictionaryItemIgnoreRelease;
    ZTCreateFunction m_pCreate;
    ZTDisposeFunction m_pDispose;
};

// One named shared block of memory. Every holder counts as one user of the item: a copy starts
// without the item and takes its own user when it first asks for it, so each release matches one
// acquisition.
class ZCInnerProcessCommonPtr : public ZCInnerProcessDictionaryClient
{
public:
    ZCInnerProcessCommonPtr(const char* name, long long size, ZTCreateFunction create = &CreatePtr,
                            ZTDisposeFunction dispose = &DisposePtr);
    ZCInnerProcessCommonPtr(const ZCInnerProcessCommonPtr& other);
    ZCInnerProcessCommonPtr& operator=(const ZCInnerProcessCommonPtr& other);
    ~ZCInnerProcessCommonPtr() override;

    // The shared item (acquired on the first call); null when the dictionary cannot give it.
    void* GetPtr();
    // Gives this holder's user back; 0 when nothing is held.
    int DisposePtr();
    size_t GetNumUsers();
    const char* GetPtrName() const { return m_Name.c_str(); }

protected:
    // The usual creation and disposal: a heap block of size bytes.
    static int CreatePtr(const char* name, long long size, long long& item);
    static void DisposePtr(const char* name, long long size, long long item);

private:
    void* m_pItem;
    ZCFixedString<255> m_Name;
    long long m_Size;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
