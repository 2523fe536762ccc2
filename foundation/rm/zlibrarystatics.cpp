// The library's process-wide objects, defined in this one file so that they are created in this
// order before main and destroyed in the reverse order at exit. The image converter of the
// plug-in view manager is made by that library when it loads, after these.
#include "rm/zlibrarystatics.h"

#include <atomic>
#include <memory>

#include "rm/zcreskey.h"

namespace tqTarnoV12_3_0_112 {

namespace FM {
const ZCFixedString<4> g_LongPathPrefix("\\\\?\\");
const ZCFixedString<4> g_LongPathPrefixSlash("//?/");
}  // namespace FM

namespace {

// Initialised as it is constructed, so the first code that runs after static initialization can
// take it; the destructor uninitialises it.
struct ZSInitedMutex
{
    ZSInitedMutex() { m_Mutex.init(); }
    tqThread::ThreadMutexInited m_Mutex;
};

ZSInitedMutex g_ResourceManagerMutex;

const RM::ZTResConvertPtr g_DefaultResConverter = std::make_shared<ZCDefaultResConvert>();

std::atomic<unsigned long long> g_InitFlags(0);

}  // namespace

namespace Utils {
const ZCFixedString<15> g_LoadBundleKeyPrefix("LoadBundle: ");
}  // namespace Utils

namespace RM {

tqThread::ThreadMutexInited& GetResourceManagerGlobalMutex()
{
    return g_ResourceManagerMutex.m_Mutex;
}

const ZTResConvertPtr& GetDefaultResConverter()
{
    return g_DefaultResConverter;
}

}  // namespace RM

namespace Utils {

int Init(unsigned long long flags)
{
    g_InitFlags.store(flags);
    return eNoErr;
}

unsigned long long GetInitFlags()
{
    return g_InitFlags.load();
}

bool IsWindows()
{
    return true;
}

bool IsMac()
{
    return false;
}

bool IsIOS()
{
    return false;
}

}  // namespace Utils

}  // namespace tqTarnoV12_3_0_112
