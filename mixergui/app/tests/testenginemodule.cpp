// A stand-in engine library for the start-up tests: it records the arguments of its initialisation
// and uninitialisation (running a test's hook inside the latter) and answers the code of
// KQ4_TEST_ENGINE_RESULT (0 by default). Built once with its entries and once without them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mixercoreentry.h"
#include "zstestenginecall.h"

extern "C" {

__attribute__((visibility("default"))) ZSTestEngineCall g_TestEngineCall;

#ifdef KQ4_TEST_ENGINE_ENTRIES
static int g_HandleTarget;

__attribute__((visibility("default"))) int
InitializeMixerCoreDLL(ZSMixerAppInitInfo* info, const char* surfaceDriverPath, const char* productCode,
                       const char* engineText, uint64_t nativeWindow, void* application, void** engineHandle,
                       ZTMixerCoreCallback callback, void* application2)
{
    (void)engineText;
    ZSTestEngineCall& c = g_TestEngineCall;
    ++c.m_InitCalls;
    c.m_pRecord = info;
    std::strncpy(c.m_SurfaceDriverPath, surfaceDriverPath ? surfaceDriverPath : "", sizeof(c.m_SurfaceDriverPath) - 1);
    std::strncpy(c.m_ProductCode, productCode ? productCode : "", sizeof(c.m_ProductCode) - 1);
    c.m_NativeWindow = nativeWindow;
    c.m_pApplication = application;
    c.m_pApplication2 = application2;
    c.m_CallbackResult = callback ? callback() : -999;
    c.m_RecordUnclean = info ? reinterpret_cast<const uint8_t*>(info)[425] : 0xFF;
    const char* result = std::getenv("KQ4_TEST_ENGINE_RESULT");
    const int code = result ? std::atoi(result) : 0;
    if (code == 0 && engineHandle)
        *engineHandle = &g_HandleTarget;
    return code;
}

__attribute__((visibility("default"))) int UnInitializeMixerCoreDLL(void* engineHandle)
{
    ++g_TestEngineCall.m_UninitCalls;
    g_TestEngineCall.m_pUninitHandle = engineHandle;
    if (g_TestEngineCall.m_pUninitHook)
        g_TestEngineCall.m_pUninitHook(g_TestEngineCall.m_pUninitHookArgument);
    return 0;
}
#endif
}
