// Bundles and modules loaded once per process through the inner-process dictionary.
#include "zcbundle.h"

#include "zcinnerprocessdictionaryclient.h"

#include <cstring>
#include <new>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// Load and Unload build their keys with this prefix and CreateModule cuts it off again, so both
// sides must agree on its exact text.
const char kKeyPrefix[] = "LoadBundle: ";

ZCFixedString<1023> KeyOf(const FM::ZCStPath& path)
{
    ZCFixedString<1023> key(kKeyPrefix);
    key << path.GetNativePathString();
    return key;
}

// Makes the shared module for a key. The Windows program widens the module search to a folder in
// the all-users data for this load; that folder is writable by users, so here only the module's own
// folder serves its dependencies.
int CreateModule(const char* key, long long, long long& item)
{
    // Set before any early return, so a failed creation hands back 0 instead of a stale pointer.
    item = 0;
    const size_t prefix = sizeof(kKeyPrefix) - 1;
    if (!key || std::strlen(key) < prefix)
        return eFMFileNotFound;
    // Skips the 12 prefix characters: "LoadBundle: /a/b.dll" gives the path "/a/b.dll".
    const FM::ZCStPath path(key + prefix, true);
    ZTNativeDLLRefType* module = nullptr;
    const int err = ZCBundle::InternalLoad(path, module);
    item = reinterpret_cast<long long>(module);
    return err;
}

void DisposeModule(const char*, long long, long long item)
{
    ZCBundle::InternalUnload(reinterpret_cast<ZTNativeDLLRefType*>(item));
}

}  // namespace

ZCBundle::ZCBundle()
    : ZUValidatable(kNotLoaded),
      m_pModule(nullptr),
      m_pClient(nullptr),
      m_UseCaching(true),
      m_ReleaseAfterUse(true)
{}

ZCBundle::~ZCBundle()
{
    Unload();
}

bool ZCBundle::IsValidSelf() const
{
    return true;
}

int ZCBundle::Load(const FM::ZCStPath& path)
{
    if (!m_UseCaching)
    {
        SetError(InternalLoad(path, m_pModule));
    }
    else
    {
        // Made on the first cached Load and kept until Unload deletes it. If the allocation fails,
        // the pointer stays null and the load ends with eMemNewFailed.
        if (!m_pClient)
            m_pClient = new (std::nothrow)
                ZCInnerProcessDictionaryClient(&CreateModule, &DisposeModule, reinterpret_cast<long long>(this));
        const ZCFixedString<1023> key = KeyOf(path);
        long long item = 0;
        const int err = m_pClient ? m_pClient->GetDictionaryItem(key.c_str(), item) : eMemNewFailed;
        SetError(err);
        m_pModule = err == eNoErr ? reinterpret_cast<ZTNativeDLLRefType*>(item) : nullptr;
        if (err == eNoErr && !m_ReleaseAfterUse)
            m_pClient->DictionaryItemIgnoreRelease(key.c_str());
    }
    // Kept even after a failed load. Unload rebuilds the dictionary key from it, so it must match
    // the path that was loaded.
    m_Path = path;
    return GetError();
}

// Reads the caching and release flags again, so they need to hold the values they had at Load for
// the module to go back the way it came.
void ZCBundle::Unload()
{
    if (m_pModule)
    {
        // A cached module goes back through the dictionary, as other users in the process may hold
        // the same load.
        if (m_UseCaching && m_pClient)
            m_pClient->DisposeDictionaryItem(KeyOf(m_Path).c_str());
        else if (!m_UseCaching && m_ReleaseAfterUse)
            InternalUnload(m_pModule);
    }
    SetError(kNotLoaded);
    m_pModule = nullptr;
    delete m_pClient;
    m_pClient = nullptr;
}

int ZCBundle::GetExecutablePath(FM::ZCStPath& out) const
{
    return FM::GetPathToBundleMainExecutable(m_Path, out);
}

ZTFunctionPointer ZCBundle::GetFunctionPointerForName(const char* name) const
{
    return m_pModule ? GetSymbol(m_pModule, name) : nullptr;
}

int ZCBundle::InternalLoad(const FM::ZCStPath& path, ZTNativeDLLRefType*& module)
{
    module = nullptr;
    if (FM::IsBundlePath(path))
    {
        FM::ZCStPath main;
        const int err = FM::GetPathToBundleMainExecutable(path, main);
        if (err != eNoErr)
            return err;
        return LoadDLL(main, module);
    }
    // The comparison is case-sensitive: "x.dll" goes on to LoadDLL, which opens "x.so" beside it,
    // while "x.DLL" ends here.
    if (path.GetExtension().compare("dll") != 0)
        return eFMFileNotFound;
    return LoadDLL(path, module);
}

int ZCBundle::InternalUnload(ZTNativeDLLRefType* module)
{
    // ReleaseDLL nulls only this local copy of the pointer; callers must clear their own, as
    // Unload does.
    if (module)
        ReleaseDLL(module);
    return eNoErr;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
