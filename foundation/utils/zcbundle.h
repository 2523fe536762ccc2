// A loaded module or bundle main module, optionally shared process-wide through the inner-process
// dictionary, so that every user in the process holds the same load.
#pragma once

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"
#include "zcdllutils.h"
#include "zterr.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

class ZCInnerProcessDictionaryClient;

class ZCBundle : public ZUValidatable
{
public:
    // The error while nothing is loaded (a code without a name).
    static constexpr int kNotLoaded = -2005;

    ZCBundle();
    ~ZCBundle() override;

    void SetUseCaching(bool useCaching) { m_UseCaching = useCaching; }
    void SetReleaseAfterUser(bool release) { m_ReleaseAfterUse = release; }

    int Load(const FM::ZCStPath& path);
    void Unload();
    bool IsLoaded() const { return m_pModule != nullptr && GetError() == eNoErr; }
    ZTNativeDLLRefType* GetNativeDLLRef() const { return m_pModule; }
    int GetExecutablePath(FM::ZCStPath& out) const;
    ZTFunctionPointer GetFunctionPointerForName(const char* name) const;

    // A bundle's main module, or a module file with the extension exactly "dll".
    static int InternalLoad(const FM::ZCStPath& path, ZTNativeDLLRefType*& module);
    static int InternalUnload(ZTNativeDLLRefType* module);

protected:
    bool IsValidSelf() const override;

private:
    ZCBundle(const ZCBundle&) = delete;
    ZCBundle& operator=(const ZCBundle&) = delete;

    FM::ZCStPath m_Path;
    ZTNativeDLLRefType* m_pModule;
    ZCInnerProcessDictionaryClient* m_pClient;
    bool m_UseCaching;
    bool m_ReleaseAfterUse;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
