// Modules loaded ahead on the start-up worker: the GUI thread's own load is the only one left once
// a preload is released, releasing one preload leaves the others, a release before the worker began
// cancels the load, and without a worker nothing is loaded at all.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "fm/zcstpath.h"
#include "utils/zcdllutils.h"
#include "zcmodulepreload.h"
#include "zcstartupworker.h"

using namespace tqTarnoV12_3_0_112;

namespace
{

const std::string kModule = KQ4_TEST_ENGINE_FULL;

bool IsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Holds the worker in a job of its own until Open is called.
class ZCWorkerGate
{
public:
    void Block()
    {
        ASSERT_TRUE(ZCStartupWorker::Post([this] {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Cv.wait(lock, [this] { return m_bOpen; });
        }));
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bOpen = true;
        }
        m_Cv.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cv;
    bool m_bOpen = false;
};

}  // namespace

TEST(ModulePreload, TheGuiThreadsLoadIsTheOnlyOneLeftAfterTheRelease)
{
    ASSERT_FALSE(IsLoaded(kModule));
    ZCStartupWorker worker;
    ZCModulePreload::Start(kModule);
    ZCStartupWorker::Finish();  // the preload has run
    ASSERT_TRUE(IsLoaded(kModule));

    ZTNativeDLLRefType* module = nullptr;
    ASSERT_EQ(Utils::TryLoadDLL(FM::ZCStPath(kModule.c_str()), module), 0);
    ZCModulePreload::Release(kModule);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    ZCModulePreload::Release(kModule);  // a second release gives nothing back
    ZCModulePreload::ReleaseAll();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    Utils::ReleaseDLL(module);
    EXPECT_FALSE(IsLoaded(kModule));
}

TEST(ModulePreload, AReleaseBeforeTheWorkerBeganCancelsTheLoad)
{
    ZCStartupWorker worker;
    ZCWorkerGate gate;
    gate.Block();
    ZCModulePreload::Start(kModule);
    ZCModulePreload::Release(kModule);
    gate.Open();
    ZCStartupWorker::Finish();
    EXPECT_FALSE(IsLoaded(kModule));
}

TEST(ModulePreload, NothingIsLoadedWithoutAWorkerAndAMissingModuleIsLeftToTheGuiThread)
{
    ZCModulePreload::Start(kModule);  // no worker runs
    ZCModulePreload::ReleaseAll();
    EXPECT_FALSE(IsLoaded(kModule));

    ZCStartupWorker worker;
    const std::string missing = kModule + ".missing";
    ZCModulePreload::Start(missing);
    ZCStartupWorker::Finish();
    ZCModulePreload::Release(missing);
    EXPECT_FALSE(IsLoaded(missing));
}

TEST(ModulePreload, ReleasingOnePreloadLeavesTheOthersUntilAllAreReleased)
{
    const std::string other = KQ4_TEST_ENGINE_NOENTRY;
    ZCStartupWorker worker;
    ZCModulePreload::Start(kModule);
    ZCModulePreload::Start(other);
    ZCModulePreload::Start(kModule);  // already started: one load, not two
    ZCStartupWorker::Finish();
    ASSERT_TRUE(IsLoaded(kModule));
    ASSERT_TRUE(IsLoaded(other));
    ZCModulePreload::Release(kModule);
    EXPECT_FALSE(IsLoaded(kModule));
    EXPECT_TRUE(IsLoaded(other));
    ZCModulePreload::ReleaseAll();
    EXPECT_FALSE(IsLoaded(other));
}
