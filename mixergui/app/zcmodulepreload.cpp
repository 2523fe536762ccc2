#include "zcmodulepreload.h"

#include <memory>
#include <mutex>

#include "fm/zcstpath.h"
#include "utils/zcdllutils.h"
#include "zcstartupworker.h"

using namespace tqTarnoV12_3_0_112;

namespace
{

// What the worker's job and the GUI thread share; the mutex is held for the whole load, so that a
// release waits for a load under way instead of missing its result.
struct ZSPreload
{
    std::mutex m_Mutex;
    bool m_bReleased = false;
    ZTNativeDLLRefType* m_pModule = nullptr;
};

// The preload started and not yet released; GUI thread only.
std::shared_ptr<ZSPreload> g_pPreload;

}  // namespace

namespace ZCModulePreload
{

void Start(const std::string& path)
{
    Release();
    auto preload = std::make_shared<ZSPreload>();
    const bool posted = ZCStartupWorker::Post([preload, path] {
        std::lock_guard<std::mutex> lock(preload->m_Mutex);
        if (preload->m_bReleased)
            return;
        ZTNativeDLLRefType* module = nullptr;
        if (Utils::TryLoadDLL(FM::ZCStPath(path.c_str()), module) == 0)
            preload->m_pModule = module;
    });
    if (posted)
        g_pPreload = std::move(preload);
}

void Release()
{
    const std::shared_ptr<ZSPreload> preload = std::move(g_pPreload);
    g_pPreload.reset();
    if (!preload)
        return;
    ZTNativeDLLRefType* module = nullptr;
    {
        std::lock_guard<std::mutex> lock(preload->m_Mutex);
        preload->m_bReleased = true;
        module = preload->m_pModule;
        preload->m_pModule = nullptr;
    }
    if (module)
        Utils::ReleaseDLL(module);
}

}  // namespace ZCModulePreload
