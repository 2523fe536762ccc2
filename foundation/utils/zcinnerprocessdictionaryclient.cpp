// The inner-process dictionary client and the named shared memory block over it.
#include "zcinnerprocessdictionaryclient.h"

#include "fm/zcstpath.h"
#include "zcdllutils.h"
#include "zcosutils.h"
#include "zcstmemobj.h"

#include <cstdio>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// Binds to a dictionary library by looking up its entry points at run time, forwards calls through
// the stored function pointers, and builds a holder of one named memory block on top. The
// constructor does all the loading and look-up; an entry point that was not found stays null, and
// the methods that need it report that instead of calling it. The holder passes its size as the
// user value and takes its item on the first GetPtr, so its name and size must stay the same until
// DisposePtr gives that user back.
template <class T>
void Lookup(ZTNativeDLLRefType* library, const char* name, T& entry)
{
    // T comes from the member passed in, so each symbol gets the signature its field declares. The
    // cast cannot check this: the typedefs in the class must match the library's functions.
    entry = reinterpret_cast<T>(GetSymbolIfExist(library, name));
}

}  // namespace

ZCInnerProcessDictionaryClient::ZCInnerProcessDictionaryClient(ZTCreateFunction create, ZTDisposeFunction dispose,
                                                               long long userValue)
    : ZUValidatable(eSomeThingNotInitailzed),
      m_UserValue(userValue),
      m_pLibrary(nullptr),
      m_pGetDictionaryItem(nullptr),
      m_pGetDictionaryItemInfo(nullptr),
      m_pReleaseDictionaryItemRefCon(nullptr),
      m_pGetDictionaryNumItems(nullptr),
      m_pGetDictionaryItemNameFromIndex(nullptr),
      m_pDictionaryItemIgnoreRelease(nullptr),
      m_pCreate(create),
      m_pDispose(dispose)
{
    // Only the program's own installation is searched: a folder users can write could plant a
    // library of their own into every process.
    FM::ZCStPath application;
    GetPathToCurrentApplication(application);
    FM::ZCStPath library = application.GetParent();
    library.Append("Modules");
    library.Append("InnerProcessDictionary_x64.dll");
    m_LibraryPath = library.GetNativePathString();
    // The file test uses the name the loader opens, so InnerProcessDictionary_x64.dll is looked
    // for as InnerProcessDictionary_x64.so. m_LibraryPath is set before this test, so
    // GetLibraryPath tells where the library was expected even when it is absent.
    if (!FM::IsFile(HostModulePath(library).GetPathRef()))
        return;
    SetError(LoadDLL(library, m_pLibrary));
    if (GetError() != eNoErr)
        return;
    Lookup(m_pLibrary, "GetDictionaryItem", m_pGetDictionaryItem);
    Lookup(m_pLibrary, "GetDictionaryItemInfo", m_pGetDictionaryItemInfo);
    Lookup(m_pLibrary, "ReleaseDictionaryItemRefCon", m_pReleaseDictionaryItemRefCon);
    Lookup(m_pLibrary, "GetDictionaryNumItems", m_pGetDictionaryNumItems);
    Lookup(m_pLibrary, "GetDictionaryItemNameFromIndex", m_pGetDictionaryItemNameFromIndex);
    Lookup(m_pLibrary, "DictionaryItemIgnoreRelease", m_pDictionaryItemIgnoreRelease);
    // The other three entry points are optional, and the methods using them test for null.
    // Pointers that were found stay set when this error is raised, so calls through them still
    // work.
    if (!m_pGetDictionaryItem || !m_pGetDictionaryItemInfo || !m_pReleaseDictionaryItemRefCon)
        SetError(eFuncPointerNotFound);
}

// Copies the library handle and function pointers without another LoadDLL, which holds up because
// the destructor never releases the library.
ZCInnerProcessDictionaryClient::ZCInnerProcessDictionaryClient(const ZCInnerProcessDictionaryClient& other) = default;

ZCInnerProcessDictionaryClient&
ZCInnerProcessDictionaryClient::operator=(const ZCInnerProcessDictionaryClient& other) = default;

// The library stays loaded: items made through it may still be in use elsewhere in the process.
ZCInnerProcessDictionaryClient::~ZCInnerProcessDictionaryClient() = default;

bool ZCInnerProcessDictionaryClient::IsValidSelf() const
{
    return true;
}

int ZCInnerProcessDictionaryClient::GetDictionaryItem(const char* name, long long& item)
{
    if (!m_pGetDictionaryItem)
        return eFuncPointerNotFound;
    return m_pGetDictionaryItem(name, m_pCreate, m_UserValue, &item);
}

int ZCInnerProcessDictionaryClient::GetDictionaryItemInfo(const char* name, long long& refcon, size_t& users)
{
    if (!m_pGetDictionaryItemInfo)
        return eFuncPointerNotFound;
    return m_pGetDictionaryItemInfo(name, &m_UserValue, &refcon, &users);
}

int ZCInnerProcessDictionaryClient::DisposeDictionaryItem(const char* name)
{
    if (!m_pReleaseDictionaryItemRefCon)
        return eFuncPointerNotFound;
    return m_pReleaseDictionaryItemRefCon(name, m_UserValue, m_pDispose);
}

int ZCInnerProcessDictionaryClient::DictionaryItemIgnoreRelease(const char* name)
{
    if (!m_pDictionaryItemIgnoreRelease)
        return eFuncPointerNotFound;
    return m_pDictionaryItemIgnoreRelease(name);
}

int ZCInnerProcessDictionaryClient::ReportDictionaryItems(const char* filePath, const char* title)
{
    if (!filePath)
        return eMemNullPointer;
    // "a" collects successive reports in one file; "e" closes the descriptor on exec, so a child
    // program does not inherit it.
    FILE* out = std::fopen(filePath, "ae");
    if (!out)
        return eFMOpenFailed;
    std::fputs("---", out);
    if (title && title[0])
        std::fprintf(out, " !%s", title);
    std::fputs("\n", out);
    int result = eNoErr;
    // Listing needs both optional entry points; when one is absent the report says so and the
    // caller gets the error too.
    if (!m_pGetDictionaryNumItems || !m_pGetDictionaryItemNameFromIndex)
    {
        std::fputs("InnerProcessDictionary does not implement GetDictionaryNumItems() or "
                   "GetDictionaryItemNameFromIndex()\n",
                   out);
        result = eFuncPointerNotFound;
    }
    else
    {
        const size_t count = m_pGetDictionaryNumItems();
        for (size_t index = 0; index < count; ++index)
        {
            char name[1024] = {};
            result = m_pGetDictionaryItemNameFromIndex(index, sizeof(name), name);
            // A failure for one item ends the loop and becomes the result; the items already
            // written stay in the file.
            if (result != eNoErr)
            {
                std::fprintf(out, "failed in index%zu\n", index);
                break;
            }
            // Forces an end inside the buffer, so the printing below stops even if the library
            // filled all 1024 bytes.
            name[sizeof(name) - 1] = '\0';
            std::fprintf(out, "%s: \n", name);
            long long value = 0, refcon = 0;
            size_t users = 0;
            result = m_pGetDictionaryItemInfo ? m_pGetDictionaryItemInfo(name, &value, &refcon, &users)
                                              : static_cast<int>(eFuncPointerNotFound);
            if (result != eNoErr)
            {
                std::fprintf(out, "    error-getting-info: %d\n", result);
                break;
            }
            std::fprintf(out, "    value: %lld\n    refcon: %lld\n    num-users: %zu\n", value, refcon, users);
        }
    }
    std::fputs("\n", out);
    std::fclose(out);
    return result;
}

// --- ZCInnerProcessCommonPtr ---

ZCInnerProcessCommonPtr::ZCInnerProcessCommonPtr(const char* name, long long size, ZTCreateFunction create,
                                                 ZTDisposeFunction dispose)
    : ZCInnerProcessDictionaryClient(create, dispose, size),
      m_pItem(nullptr),
      m_Name(name),
      m_Size(size)
{}

ZCInnerProcessCommonPtr::ZCInnerProcessCommonPtr(const ZCInnerProcessCommonPtr& other)
    : ZCInnerProcessDictionaryClient(other),
      m_pItem(nullptr),
      m_Name(other.m_Name),
      m_Size(other.m_Size)
{}

ZCInnerProcessCommonPtr& ZCInnerProcessCommonPtr::operator=(const ZCInnerProcessCommonPtr& other)
{
    if (&other != this)
    {
        // The held item goes back first, while m_Name, m_Size and the callbacks still describe it;
        // after the assignments the release would name the other block.
        DisposePtr();
        ZCInnerProcessDictionaryClient::operator=(other);
        m_Name = other.m_Name;
        m_Size = other.m_Size;
    }
    return *this;
}

ZCInnerProcessCommonPtr::~ZCInnerProcessCommonPtr()
{
    // Runs while the base part, which holds the release function and the disposal callback, is
    // still alive.
    if (m_pItem && m_pReleaseDictionaryItemRefCon)
        DisposePtr();
}

void* ZCInnerProcessCommonPtr::GetPtr()
{
    // The cached address means repeated calls take one user in total. A failed acquisition leaves
    // it null, so the next call tries again.
    if (m_pItem)
        return m_pItem;
    if (!m_pGetDictionaryItem)
        return nullptr;
    long long item = 0;
    if (m_pGetDictionaryItem(m_Name.c_str(), m_pCreate, m_Size, &item) != eNoErr)
        return nullptr;
    m_pItem = reinterpret_cast<void*>(item);
    return m_pItem;
}

int ZCInnerProcessCommonPtr::DisposePtr()
{
    if (!m_pItem)
        return eNoErr;
    // Cleared before the release, so a second call returns eNoErr without giving back another
    // user. The pointer is forgotten even when the release fails.
    m_pItem = nullptr;
    if (!m_pReleaseDictionaryItemRefCon)
        return eFuncPointerNotFound;
    return m_pReleaseDictionaryItemRefCon(m_Name.c_str(), m_Size, m_pDispose);
}

// Zero also stands for a missing entry point or a failed query, so it does not prove that the item
// is unused.
size_t ZCInnerProcessCommonPtr::GetNumUsers()
{
    if (!m_pGetDictionaryItemInfo)
        return 0;
    long long value = 0, refcon = 0;
    size_t users = 0;
    if (m_pGetDictionaryItemInfo(m_Name.c_str(), &value, &refcon, &users) != eNoErr)
        return 0;
    return users;
}

int ZCInnerProcessCommonPtr::CreatePtr(const char*, long long size, long long& item)
{
    // A negative size such as -1 becomes 0 here; cast directly, it would turn into a huge size_t.
    item = reinterpret_cast<long long>(NewZTPtr(size > 0 ? static_cast<size_t>(size) : 0));
    return eNoErr;
}

void ZCInnerProcessCommonPtr::DisposePtr(const char*, long long, long long item)
{
    // The item is the address CreatePtr stored as an integer, so a different creation function
    // needs its own matching disposal.
    void* block = reinterpret_cast<void*>(item);
    DisposeZTPtr(block);
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
