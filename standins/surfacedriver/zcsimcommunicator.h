// The application communicator of the stand-in, with its application-logic and configuration
// objects. They hold no console state: every call goes to the backend the engine module binds;
// with none bound, gets, sets and commands answer -7 and queries give neutral answers.
#pragma once

#include <shared_mutex>

#include "simsurfacedriver.h"
#include "zccommunicator.h"
#include "zcnoapplogic.h"

class ZCSimCommunicator;

class ZCSimConfigObject final : public ZCAppLogicConfig
{
public:
    explicit ZCSimConfigObject(ZCSimCommunicator& owner) : m_Owner(owner) {}
    unsigned short GetCurrentMixerConfigIndex() override;
    unsigned short GetMixerConfigTypeByInChannels(unsigned int channels) override;

private:
    ZCSimCommunicator& m_Owner;
};

class ZCSimAppLogic final : public ZCAppLogic
{
public:
    explicit ZCSimAppLogic(ZCSimCommunicator& owner) : m_Owner(owner), m_Config(owner) {}

    int LoadConfigByType(unsigned short type) override;
    int PerformStartup(bool uncleanShutdown, std::string text) override;
    bool IsSystrayIconEnabled() override;
    bool IsVNConfigWizardEnabled() override;
    bool IsMinimizeToSysTrayAtStartupEnabled() override;
    bool IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice* device) override;
    int HandleVNInventoryChangedInAppLogic() override;
    int HandleSRModeChange(int mode) override;
    int OnLoadSessionStatus(int status) override;
    bool IsNeedToHideOnCloseEvent() override;
    bool IsNeedToHideDockIcon() override;
    bool IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second) override;
    int CopyAssignments(unsigned int from, unsigned int to) override;
    void DoesPreferencesFileExist(bool& exists) override;
    bool IsAutoPatchSupported() override;
    int GetVNSBankDeviceLimit(unsigned int& limit) override;
    bool IsPresetFilterSupported() override;
    ZCAppLogicConfig* GetConfig() override { return &m_Config; }
    bool ShouldMixerTabChangeWithVNStatus() override;
    bool ShouldSaveBeforeExit() override;
    bool IsMenuSupremeSupported() override;
    void GetLogFilePathForHB(ZCFixedString<255>& path) override;

private:
    // Calls the operation on the bound backend's logic (or the one that answers "no").
    template <class R, class... Args, class... Given>
    R Ask(R (ZCAppLogic::*op)(Args...), Given&&... args);

    ZCSimCommunicator& m_Owner;
    ZCSimConfigObject m_Config;
};

class ZCSimCommunicator final : public ZCCommunicator_App
{
public:
    ZCSimCommunicator() : m_AppLogic(*this) {}

    int SendSurfaceEvent(ZSSurfaceEvent* event) override;
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override;
    ZCAppLogic* GetAppLogic() override { return &m_AppLogic; }

    // Waits for calls in flight before the backend changes.
    void Bind(ISimConsoleBackend* backend);

    // Runs fn(backend) under the shared lock, or answers `unbound` when none is bound.
    template <class R, class Fn>
    R WithBackend(R unbound, Fn fn)
    {
        std::shared_lock<std::shared_mutex> lock(m_Lock);
        return m_pBackend != nullptr ? fn(*m_pBackend) : unbound;
    }

    // Runs fn(logic) under the shared lock with the bound backend's application logic, or with the
    // logic that answers "no" when there is none.
    template <class Fn>
    auto WithAppLogic(Fn fn)
    {
        std::shared_lock<std::shared_mutex> lock(m_Lock);
        return fn(ZCNoAppLogic::Or(m_pBackend != nullptr ? m_pBackend->AppLogic() : nullptr));
    }

private:
    std::shared_mutex m_Lock;
    ISimConsoleBackend* m_pBackend = nullptr;
    ZCSimAppLogic m_AppLogic;
};

template <class R, class... Args, class... Given>
R ZCSimAppLogic::Ask(R (ZCAppLogic::*op)(Args...), Given&&... args)
{
    return m_Owner.WithAppLogic([&](ZCAppLogic& logic) { return (logic.*op)(std::forward<Given>(args)...); });
}
