// What the program imports from the surface-driver library "SurfaceDriver_App": the variable that
// holds the engine link, notification-client registration, the start-up record factory and the
// plug-in helpers. The library defines them; the engine link and the application call them.
#pragma once

#include <cstdint>

#include "zcfixedstring.h"

class ZCRx_App;
class ZCTx_App_Interface;
struct ZSMixerAppInitInfo;  // the start-up record; its layout is shared with the two libraries

// The process-wide engine link. It holds no reference of its own.
extern ZCRx_App* g_pRx_App;

// Registers the receiver of notifications (null: none).
void ZCAppNotificationClient_SetNotificationClient(ZCTx_App_Interface* client);

// Fills the start-up record for the product; 0 on success.
int tqFactory_CreateMixerAppInitInfo(const ZCFixedString<127>& productCode, ZSMixerAppInitInfo& info);

// Plug-in modules hosted by the library (the overview module among them).
typedef void* ZTTarnoPluginHandle;
typedef int (*ZTTarnoPluginSetupEntry)(void* moduleInstance, void* listener, void** controller, uint16_t view);

void PluginHelper_InitTarnoManagers();
void PluginHelper_ReleaseTarnoManagers();
int PluginHelper_LoadTarnoPlugin(const char* modulePath, const char* entryName, ZTTarnoPluginHandle* handle,
                                 void** moduleInstance, ZTTarnoPluginSetupEntry* setupEntry, uint32_t fourCharCode);
void PluginHelper_UnloadTarnoPlugin(ZTTarnoPluginHandle handle);
int PluginHelper_ShowTarnoPlugin(ZTTarnoPluginHandle handle, uint64_t nativeWindowId);
int PluginHelper_HideTarnoPlugin(ZTTarnoPluginHandle handle);
int PluginHelper_ResizeTarnoPlugin(ZTTarnoPluginHandle handle, int32_t width, int32_t height);
int PluginHelper_DrawTarnoPluginNow(ZTTarnoPluginHandle handle);
