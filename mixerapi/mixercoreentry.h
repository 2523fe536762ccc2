// The entry points of the mixer engine module "Modules/DirodEdozOD.DLL" (loaded at run time) as
// the program calls them: initialisation with the start-up record and eight further arguments,
// and uninitialisation with the handle the engine stored.
#pragma once

#include <cstdint>

struct ZSMixerAppInitInfo;

// Answers 0 always; handed to the engine at initialisation.
typedef int (*ZTMixerCoreCallback)();

// (start-up record, surface-driver library path, product code, the record's text at 312, native
// window id of the CHANNEL page, application object, where the engine stores its handle, callback,
// application object) -> 0 when the engine runs.
typedef int (*ZTInitializeMixerCoreDLL)(ZSMixerAppInitInfo* info, const char* surfaceDriverPath,
                                        const char* productCode, const char* engineText, uint64_t nativeWindow,
                                        void* application, void** engineHandle, ZTMixerCoreCallback callback,
                                        void* application2);
typedef int (*ZTUnInitializeMixerCoreDLL)(void* engineHandle);

// Names of the entries and of the module, as the program looks them up.
#define KQ4_MIXER_CORE_MODULE "Modules/DirodEdozOD.DLL"
#define KQ4_MIXER_CORE_INIT_ENTRY "InitializeMixerCoreDLL"
#define KQ4_MIXER_CORE_UNINIT_ENTRY "UnInitializeMixerCoreDLL"
