// Forwarding of the communicator, application logic and configuration object to the bound backend.
#include "zcsimcommunicator.h"

#include <mutex>

namespace {
// Turns each communicator call into a lambda run on the bound backend, and each application-logic
// query into a member pointer that Ask applies to that backend's logic. Both ways hold the
// communicator's lock shared for the whole call, so calls can run side by side while Bind waits
// for them. With no backend the first way answers kNoEngine and the second reaches the logic that
// ZCNoAppLogic supplies.
constexpr int kNoEngine = -7;
}

void ZCSimCommunicator::Bind(ISimConsoleBackend* backend)
{
    // Exclusive, so once Bind returns no forwarded call is still using the previous backend and
    // its owner may destroy it. A backend must not rebind from inside a call, since that thread
    // already holds the lock shared.
    std::unique_lock<std::shared_mutex> lock(m_Lock);
    m_pBackend = backend;
}

int ZCSimCommunicator::SendSurfaceEvent(ZSSurfaceEvent* event)
{
    // kNoEngine also fixes the template's result type as int.
    return WithBackend(kNoEngine, [&](ISimConsoleBackend& b) { return b.SurfaceEvent(event); });
}

int ZCSimCommunicator::GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    // With none bound the record keeps what the caller put in it, so the result has to be checked
    // before the record is read.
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

// Each query goes to the bound backend's logic under the communicator's shared lock (Ask).
int ZCSimAppLogic::LoadConfigByType(unsigned short type)
{
    return Ask(&ZCAppLogic::LoadConfigByType, type);
}
int ZCSimAppLogic::PerformStartup(bool uncleanShutdown, std::string text)
{
    // The string is moved on to the backend's by-value parameter, which saves a copy. The shared
    // lock is held for the whole start-up, so an unbind waits until it has finished.
    return Ask(&ZCAppLogic::PerformStartup, uncleanShutdown, std::move(text));
}
bool ZCSimAppLogic::IsSystrayIconEnabled()
{
    return Ask(&ZCAppLogic::IsSystrayIconEnabled);
}
bool ZCSimAppLogic::IsVNConfigWizardEnabled()
{
    return Ask(&ZCAppLogic::IsVNConfigWizardEnabled);
}
bool ZCSimAppLogic::IsMinimizeToSysTrayAtStartupEnabled()
{
    return Ask(&ZCAppLogic::IsMinimizeToSysTrayAtStartupEnabled);
}
bool ZCSimAppLogic::IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice* device)
{
    return Ask(&ZCAppLogic::IsValidSlotForGivenVNDevice, slot, device);
}
int ZCSimAppLogic::HandleVNInventoryChangedInAppLogic()
{
    return Ask(&ZCAppLogic::HandleVNInventoryChangedInAppLogic);
}
int ZCSimAppLogic::HandleSRModeChange(int mode)
{
    return Ask(&ZCAppLogic::HandleSRModeChange, mode);
}
int ZCSimAppLogic::OnLoadSessionStatus(int status)
{
    return Ask(&ZCAppLogic::OnLoadSessionStatus, status);
}
bool ZCSimAppLogic::IsNeedToHideOnCloseEvent()
{
    return Ask(&ZCAppLogic::IsNeedToHideOnCloseEvent);
}
bool ZCSimAppLogic::IsNeedToHideDockIcon()
{
    return Ask(&ZCAppLogic::IsNeedToHideDockIcon);
}
bool ZCSimAppLogic::IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second)
{
    // Both arguments are forwarded as references, so the backend's logic writes straight into the
    // caller's variables.
    return Ask(&ZCAppLogic::IsLocalDawFeatureSupported, first, second);
}
int ZCSimAppLogic::CopyAssignments(unsigned int from, unsigned int to)
{
    return Ask(&ZCAppLogic::CopyAssignments, from, to);
}
void ZCSimAppLogic::DoesPreferencesFileExist(bool& exists)
{
    // Ask works for void operations too, as a void call may be returned; the answer comes back
    // through exists.
    Ask(&ZCAppLogic::DoesPreferencesFileExist, exists);
}
bool ZCSimAppLogic::IsAutoPatchSupported()
{
    return Ask(&ZCAppLogic::IsAutoPatchSupported);
}
int ZCSimAppLogic::GetVNSBankDeviceLimit(unsigned int& limit)
{
    return Ask(&ZCAppLogic::GetVNSBankDeviceLimit, limit);
}
bool ZCSimAppLogic::IsPresetFilterSupported()
{
    return Ask(&ZCAppLogic::IsPresetFilterSupported);
}
bool ZCSimAppLogic::ShouldMixerTabChangeWithVNStatus()
{
    return Ask(&ZCAppLogic::ShouldMixerTabChangeWithVNStatus);
}
bool ZCSimAppLogic::ShouldSaveBeforeExit()
{
    return Ask(&ZCAppLogic::ShouldSaveBeforeExit);
}
bool ZCSimAppLogic::IsMenuSupremeSupported()
{
    return Ask(&ZCAppLogic::IsMenuSupremeSupported);
}
void ZCSimAppLogic::GetLogFilePathForHB(ZCFixedString<255>& path)
{
    Ask(&ZCAppLogic::GetLogFilePathForHB, path);
}

unsigned short ZCSimConfigObject::GetCurrentMixerConfigIndex()
{
    // ConfigOf is called inside the lambda so that the configuration is found and used under the
    // same lock; no reference to it leaves the call.
    return m_Owner.WithAppLogic([](ZCAppLogic& l) { return ZCNoAppLogic::ConfigOf(l).GetCurrentMixerConfigIndex(); });
}

unsigned short ZCSimConfigObject::GetMixerConfigTypeByInChannels(unsigned int channels)
{
    // Capturing channels by reference is enough, because WithAppLogic runs the lambda before it
    // returns.
    return m_Owner.WithAppLogic(
        [&](ZCAppLogic& l) { return ZCNoAppLogic::ConfigOf(l).GetMixerConfigTypeByInChannels(channels); });
}
