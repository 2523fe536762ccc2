// The start-up information record: filled by the surface-driver library, read by the engine, built
// by the application object. 776 bytes, shared by layout with both libraries.
#pragma once

#include <cstdint>
#include <string>

#include "zcmenuuicustomization.h"
#include "zsmixerparam.h"

#pragma pack(push, 1)
// 24 int32 without alignment (the record places them at odd offsets).
struct ZSInitInfoInts24
{
    int32_t m_Values[24];
};
#pragma pack(pop)

struct ZSMixerAppInitInfo
{
    // The number after a field is its byte offset in the record.
    uint64_t m_LibraryWords[24];       // 0: filled by the surface-driver library
    uint8_t m_LibraryBytes[36];        // 192: filled by the surface-driver library
    uint8_t m_StartupAccumulator[24];  // 228: a microsecond accumulator
    uint8_t m_Reserved252[24];         // 252, 260, 268
    uint8_t m_Pad276[4];
    char* m_pNameVariantsText;         // 280: UTF-8, the GUI builder's name variants
    char* m_pEmptyText1;               // 288
    char* m_pEmptyText2;               // 296
    char* m_pSessionExtensionText;     // 304: UTF-8, "qrv"
    std::string m_EngineText;          // 312: passed to the engine as its fourth argument
    std::string m_ProductDisplayName;  // 344
    std::string m_Text376;             // 376
    uint64_t m_Reserved408;
    int32_t m_Reserved416;      // -1
    uint8_t m_ShowCachingText;  // 420: 1 shows the plug-in caching text on the splash screen
    uint8_t m_LoadLastSession;  // 421: 0 when a new session file was asked for
    uint8_t m_Reserved422[3];
    uint8_t m_UncleanShutdown;  // 425
    uint8_t m_Reserved426[2];
    uint16_t m_Reserved428;
    int32_t m_Reserved432;  // -1
    int32_t m_Reserved436;
    uint8_t m_Flags440[4];                                                               // 0, 1, 1, 0
    uint8_t m_Flags444[2];                                                               // 0, 1
    ZSInitInfoInts24 m_Values446;                                                        // 2 each
    ZSInitInfoInts24 m_Values542;                                                        // 2 each
    tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions m_MenuCreationOptions;  // 640, kind 14
    int32_t m_Reserved768;                                                               // -1
    int32_t m_Reserved772;

    // The values the application object writes before the library fills the record.
    ZSMixerAppInitInfo();
    ZSMixerAppInitInfo(const ZSMixerAppInitInfo&) = delete;
    ZSMixerAppInitInfo& operator=(const ZSMixerAppInitInfo&) = delete;
};

ZS_ASSERT_SIZE(ZSMixerAppInitInfo, 776);
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_StartupAccumulator, 228)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_pNameVariantsText, 280)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_pSessionExtensionText, 304)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_EngineText, 312)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_ProductDisplayName, 344)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Text376, 376)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Reserved408, 408)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Reserved416, 416)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_ShowCachingText, 420)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_LoadLastSession, 421)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_UncleanShutdown, 425)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Reserved428, 428)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Reserved432, 432)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Flags440, 440)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Values446, 446)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Values542, 542)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_MenuCreationOptions, 640)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Reserved768, 768)
ZS_ASSERT_OFFSET(ZSMixerAppInitInfo, m_Reserved772, 772)
