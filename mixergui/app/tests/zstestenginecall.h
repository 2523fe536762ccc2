// What the stand-in engine module of the start-up tests records about its calls: the module
// exports one of these as "g_TestEngineCall", and the tests find it with dlsym and read it.
#pragma once

#include <cstdint>

struct ZSTestEngineCall
{
    int m_InitCalls;
    int m_UninitCalls;
    void* m_pRecord;
    char m_SurfaceDriverPath[256];
    char m_ProductCode[64];
    uint64_t m_NativeWindow;
    void* m_pApplication;
    void* m_pApplication2;
    void* m_pUninitHandle;
    int m_CallbackResult;
    uint8_t m_RecordUnclean;
    // Run inside the uninitialisation, on the thread that calls it, when set.
    void (*m_pUninitHook)(void* argument);
    void* m_pUninitHookArgument;
};
