// The application logic of a link that has none (no application communicator, no backend bound):
// every query answers "no" (false, 0, no configuration, an empty path) and every action
// kNoLogic, so that a caller asks the logic it has without checking for one first.
//
// Inline like the interfaces it implements: the engine link and the surface-driver library both
// use it without a link dependency on each other.
#pragma once

#include "zccommunicator.h"

class ZCNoAppLogicConfig final : public ZCAppLogicConfig
{
public:
    unsigned short GetCurrentMixerConfigIndex() override { return 0; }
    // No configuration has that many input channels.
    unsigned short GetMixerConfigTypeByInChannels(unsigned int) override { return 0xFFFF; }
};

class ZCNoAppLogic final : public ZCAppLogic
{
public:
    // The engine link's "no engine" answer.
    static constexpr int kNoLogic = -7;

    static ZCNoAppLogic& Instance()
    {
        static ZCNoAppLogic none;
        return none;
    }
    // The logic given, or the one that answers "no" in its place.
    static ZCAppLogic& Or(ZCAppLogic* logic) { return logic != nullptr ? *logic : Instance(); }
    // The logic's configuration object, or one that answers "no" in its place.
    static ZCAppLogicConfig& ConfigOf(ZCAppLogic& logic)
    {
        static ZCNoAppLogicConfig none;
        ZCAppLogicConfig* config = logic.GetConfig();
        return config != nullptr ? *config : none;
    }
    static bool IsNone(const ZCAppLogic& logic) { return &logic == &Instance(); }

    int LoadConfigByType(unsigned short) override { return kNoLogic; }
    int PerformStartup(bool, std::string) override { return kNoLogic; }
    bool IsSystrayIconEnabled() override { return false; }
    bool IsVNConfigWizardEnabled() override { return false; }
    bool IsMinimizeToSysTrayAtStartupEnabled() override { return false; }
    bool IsValidSlotForGivenVNDevice(ZEBankAssignment, tqMixerNS::ZSVNDevice*) override { return false; }
    int HandleVNInventoryChangedInAppLogic() override { return kNoLogic; }
    int HandleSRModeChange(int) override { return kNoLogic; }
    int OnLoadSessionStatus(int) override { return kNoLogic; }
    bool IsNeedToHideOnCloseEvent() override { return false; }
    bool IsNeedToHideDockIcon() override { return false; }
    bool IsLocalDawFeatureSupported(unsigned int&, unsigned int&) override { return false; }
    int CopyAssignments(unsigned int, unsigned int) override { return kNoLogic; }
    void DoesPreferencesFileExist(bool& exists) override { exists = false; }
    bool IsAutoPatchSupported() override { return false; }
    int GetVNSBankDeviceLimit(unsigned int&) override { return kNoLogic; }
    bool IsPresetFilterSupported() override { return false; }
    ZCAppLogicConfig* GetConfig() override { return nullptr; }
    bool ShouldMixerTabChangeWithVNStatus() override { return false; }
    bool ShouldSaveBeforeExit() override { return false; }
    bool IsMenuSupremeSupported() override { return false; }
    void GetLogFilePathForHB(ZCFixedString<255>& path) override { path.clear(); }

private:
    ZCNoAppLogic() = default;
    ~ZCNoAppLogic() = default;
};
