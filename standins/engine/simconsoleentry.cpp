// The engine module's exported entries: initialisation binds the engine link to the simulated
// console before the program's start-up runs; uninitialisation stops every thread of ours.
#include "simconsoleapi.h"
#include "zcsimconsole.h"

#define KQ4_SIM_EXPORT __attribute__((visibility("default")))

extern "C" {

KQ4_SIM_EXPORT ZCSimTestApi* SimConsole_TestApi()
{
    return &ZCSimConsole::Instance();
}
KQ4_SIM_EXPORT ZCSimDevicesTestApi* SimConsole_DevicesTestApi()
{
    return &ZCSimConsole::Instance().Devices();
}
KQ4_SIM_EXPORT ZCSimMessagesTestApi* SimConsole_MessagesTestApi()
{
    return &ZCSimConsole::Instance().Messages();
}
KQ4_SIM_EXPORT ZCSimPresetsTestApi* SimConsole_PresetsTestApi()
{
    return &ZCSimConsole::Instance();
}
KQ4_SIM_EXPORT ZCSimSetupTestApi* SimConsole_SetupTestApi()
{
    return &ZCSimConsole::Instance();
}
KQ4_SIM_EXPORT ZCSimTopBarTestApi* SimConsole_TopBarTestApi()
{
    return &ZCSimConsole::Instance();
}

KQ4_SIM_EXPORT int InitializeMixerCoreDLL(ZSMixerAppInitInfo* info, const char* /*surfaceDriverPath*/,
                                          const char* /*productCode*/, const char* engineText,
                                          uint64_t /*nativeWindow*/, void* /*application*/, void** engineHandle,
                                          ZTMixerCoreCallback /*callback*/, void* /*application2*/)
{
    try
    {
        return ZCSimConsole::Instance().Initialize(info, engineText, engineHandle);
    }
    catch (...)
    {
        return -4;  // eExceptionErr: nothing leaves the module as an exception
    }
}

KQ4_SIM_EXPORT int UnInitializeMixerCoreDLL(void* engineHandle)
{
    try
    {
        return ZCSimConsole::Instance().UnInitialize(engineHandle);
    }
    catch (...)
    {
        return -4;
    }
}

}  // extern "C"
