// Forwarding of the communicator, application logic and configuration object to the bound backend.
#include "zcsimcommunicator.h"

#include <mutex>

namespace {
constexpr int kNoEngine = -7;
}

void ZCSimCommunicator::Bind(ISimConsoleBackend* backend)
{
    std::unique_lock<std::shared_mutex> lock(m_Lock);
    m_pBackend = backend;
}

int ZCSimCommunicator::SendSurfaceEvent(ZSSurfaceEvent* event)
{
    return WithBackend(kNoEngine, [&](ISimConsoleBackend& b) { return b.SurfaceEvent(event); });
}

int ZCSimCommunicator::GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    return WithBackend(kNoEngine, [&](ISimConsoleBackend& b) { return b.Get(record); });
}

int ZCSimCommunicator::SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    return WithBackend(kNoEngine, [&](ISimConsoleBackend& b) { return b.Set(record); });
}

int ZCSimCommunicator::SendInterMapSurfaceCommand(const ZSSurfaceCommand* command)
{
    return WithBackend(kNoEngine, [&](ISimConsoleBackend& b) { return b.InterMapCommand(command); });
}

// Each query goes to the backend's logic under the communicator's shared lock.
#define ZC_FORWARD(neutral, call)                                                                 \
    return m_Owner.WithBackend(neutral, [&](ISimConsoleBackend& b) {                              \
        ZCAppLogic* logic = b.AppLogic();                                                         \
        return logic != nullptr ? logic->call : (neutral);                                        \
    })

int ZCSimAppLogic::LoadConfigByType(unsigned short type) { ZC_FORWARD(kNoEngine, LoadConfigByType(type)); }
int ZCSimAppLogic::PerformStartup(bool uncleanShutdown, std::string text)
{
    ZC_FORWARD(kNoEngine, PerformStartup(uncleanShutdown, std::move(text)));
}
bool ZCSimAppLogic::IsSystrayIconEnabled() { ZC_FORWARD(false, IsSystrayIconEnabled()); }
bool ZCSimAppLogic::IsVNConfigWizardEnabled() { ZC_FORWARD(false, IsVNConfigWizardEnabled()); }
bool ZCSimAppLogic::IsMinimizeToSysTrayAtStartupEnabled() { ZC_FORWARD(false, IsMinimizeToSysTrayAtStartupEnabled()); }
bool ZCSimAppLogic::IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice* device)
{
    ZC_FORWARD(false, IsValidSlotForGivenVNDevice(slot, device));
}
int ZCSimAppLogic::HandleVNInventoryChangedInAppLogic() { ZC_FORWARD(kNoEngine, HandleVNInventoryChangedInAppLogic()); }
int ZCSimAppLogic::HandleSRModeChange(int mode) { ZC_FORWARD(kNoEngine, HandleSRModeChange(mode)); }
int ZCSimAppLogic::OnLoadSessionStatus(int status) { ZC_FORWARD(kNoEngine, OnLoadSessionStatus(status)); }
bool ZCSimAppLogic::IsNeedToHideOnCloseEvent() { ZC_FORWARD(false, IsNeedToHideOnCloseEvent()); }
bool ZCSimAppLogic::IsNeedToHideDockIcon() { ZC_FORWARD(false, IsNeedToHideDockIcon()); }
bool ZCSimAppLogic::IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second)
{
    ZC_FORWARD(false, IsLocalDawFeatureSupported(first, second));
}
int ZCSimAppLogic::CopyAssignments(unsigned int from, unsigned int to) { ZC_FORWARD(kNoEngine, CopyAssignments(from, to)); }
bool ZCSimAppLogic::IsAutoPatchSupported() { ZC_FORWARD(false, IsAutoPatchSupported()); }
int ZCSimAppLogic::GetVNSBankDeviceLimit(unsigned int& limit) { ZC_FORWARD(kNoEngine, GetVNSBankDeviceLimit(limit)); }
bool ZCSimAppLogic::IsPresetFilterSupported() { ZC_FORWARD(false, IsPresetFilterSupported()); }
bool ZCSimAppLogic::ShouldMixerTabChangeWithVNStatus() { ZC_FORWARD(false, ShouldMixerTabChangeWithVNStatus()); }
bool ZCSimAppLogic::ShouldSaveBeforeExit() { ZC_FORWARD(false, ShouldSaveBeforeExit()); }
bool ZCSimAppLogic::IsMenuSupremeSupported() { ZC_FORWARD(false, IsMenuSupremeSupported()); }

#undef ZC_FORWARD

void ZCSimAppLogic::DoesPreferencesFileExist(bool& exists)
{
    m_Owner.WithBackend(0, [&](ISimConsoleBackend& b) {
        if (ZCAppLogic* logic = b.AppLogic())
            logic->DoesPreferencesFileExist(exists);
        return 0;
    });
}

void ZCSimAppLogic::GetLogFilePathForHB(ZCFixedString<255>& path)
{
    const int bound = m_Owner.WithBackend(0, [&](ISimConsoleBackend& b) {
        ZCAppLogic* logic = b.AppLogic();
        if (logic == nullptr)
            return 0;
        logic->GetLogFilePathForHB(path);
        return 1;
    });
    if (bound == 0)
        path.clear();
}

unsigned short ZCSimConfigObject::GetCurrentMixerConfigIndex()
{
    return m_Owner.WithBackend<unsigned short>(0, [&](ISimConsoleBackend& b) -> unsigned short {
        ZCAppLogic* logic = b.AppLogic();
        ZCAppLogicConfig* config = logic != nullptr ? logic->GetConfig() : nullptr;
        return config != nullptr ? config->GetCurrentMixerConfigIndex() : 0;
    });
}

unsigned short ZCSimConfigObject::GetMixerConfigTypeByInChannels(unsigned int channels)
{
    return m_Owner.WithBackend<unsigned short>(0xFFFF, [&](ISimConsoleBackend& b) -> unsigned short {
        ZCAppLogic* logic = b.AppLogic();
        ZCAppLogicConfig* config = logic != nullptr ? logic->GetConfig() : nullptr;
        return config != nullptr ? config->GetMixerConfigTypeByInChannels(channels) : 0xFFFF;
    });
}
