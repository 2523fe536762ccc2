// A second module for the record tests: it builds parameter records whose owned blocks come from
// its own allocations and whose free callback lives here, so that the tests can check that a
// record destroyed in another module is released by its own callback, once.
#include <cstdlib>
#include <map>
#include <mutex>

#include "zsmixerparam.h"

namespace {

std::mutex g_Mutex;
std::map<const tqMixerNS::ZSMixerParam*, void*> g_Blocks;  // record -> block it owns
int g_Releases = 0;

int ReleaseModuleRecord(tqMixerNS::ZSMixerParam* record)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    ++g_Releases;
    auto it = g_Blocks.find(record);
    if (it != g_Blocks.end())
    {
        std::free(it->second);
        g_Blocks.erase(it);
    }
    return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) tqMixerNS::ZSMixerParam* RecordTestModule_Create(int type, const char* text)
{
    auto* record = new tqMixerNS::ZSMixerParamStr(type);
    record->m_Str = text;
    void* block = std::malloc(4096);
    if (block == nullptr)
    {
        delete record;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Blocks[record] = block;
    record->m_pfnFree = &ReleaseModuleRecord;
    return record;
}

__attribute__((visibility("default"))) int RecordTestModule_Releases()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Releases;
}

__attribute__((visibility("default"))) int RecordTestModule_LiveBlocks()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return static_cast<int>(g_Blocks.size());
}

__attribute__((visibility("default"))) void* RecordTestModule_FreeFunction()
{
    return reinterpret_cast<void*>(&ReleaseModuleRecord);
}
}
