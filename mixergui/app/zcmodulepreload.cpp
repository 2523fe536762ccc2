#include "zcmodulepreload.h"

#include <map>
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

// The preloads started and not yet released, by path; GUI thread only.
std::map<std::string, std::shared_ptr<ZSPreload>> g_Preloads;

void GiveBack(const std::shared_ptr<ZSPreload>& preload)
{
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

}  // namespace

namespace ZCModulePreload
{

void Start(const std::string& path)
{
    if (path.empty() || g_Preloads.count(path) != 0)
        return;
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
        g_Preloads.emplace(path, std::move(preload));
}

void Release(const std::string& path)
{
    const auto it = g_Preloads.find(path);
    if (it == g_Preloads.end())
        return;
    const std::shared_ptr<ZSPreload> preload = std::move(it->second);
    g_Preloads.erase(it);
    GiveBack(preload);
}

void ReleaseAll()
{
    while (!g_Preloads.empty())
    {
        const auto entry = g_Preloads.extract(g_Preloads.begin());
        GiveBack(entry.mapped());
    }
}

}  // namespace ZCModulePreload
