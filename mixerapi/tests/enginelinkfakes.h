// Fakes behind the engine link for its unit tests: a communicator (plain or application), an
// application logic with fixed answers, and a counting allocator.
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "zccommunicator.h"
#include "zsmixerparam.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"

// Stands in for the engine side of the link: calls are recorded and answered with values that a
// test can preset, so both the forwarding and the handling of results can be checked. The
// application communicator records nothing itself; it passes its calls to the plain communicator
// it holds and hands out the logic fake it holds, so a test looks in those two members for what
// arrived. The allocator works apart from them and keeps a balance of blocks handed out and
// returned, with a switch that makes requests fail.
class ZCFakeAllocator : public ZCAllocator
{
public:
    void* Allocate(std::size_t size) override
    {
        // A refused request returns before the counters, so the balance stays right when a test
        // drives the out-of-memory path.
        if (m_bRefuse)
            return nullptr;
        ++m_Live;
        ++m_Allocations;
        return std::malloc(size);
    }
    // Clears the caller's pointer, so a second Free through the same variable does nothing and
    // m_Live is not lowered twice.
    void Free(void*& block) override
    {
        if (block == nullptr)
            return;
        --m_Live;
        std::free(block);
        block = nullptr;
    }
    // Returns to 0 once every block has been freed, while m_Allocations only grows and so still
    // shows that an allocation took place.
    int m_Live = 0;
    int m_Allocations = 0;
    bool m_bRefuse = false;
};

class ZCFakeCommunicator : public ZCCommunicator
{
public:
    int SendSurfaceEvent(ZSSurfaceEvent* event) override
    {
        // Copies the event's bytes, so they can be examined after the sender's event is gone. The
        // copy trusts m_Size: it must be set and must not exceed the event's real memory.
        const auto* bytes = reinterpret_cast<const unsigned char*>(event);
        m_Events.emplace_back(bytes, bytes + event->m_Size);
        return m_EventResult;
    }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        // Keeps the pointer and not the contents. It shows which record was passed, but may only
        // be read through while its owner keeps the record alive.
        m_Gets.push_back(record);
        return m_GetResult;
    }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        m_Sets.push_back(record);
        return m_SetResult;
    }
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override
    {
        m_InterMap.push_back(command->m_Command);
        return m_InterMapResult;
    }

    std::vector<std::vector<unsigned char>> m_Events;
    std::vector<tqMixerNS::ZSMixerBasicStruct*> m_Gets;
    std::vector<tqMixerNS::ZSMixerBasicStruct*> m_Sets;
    std::vector<int> m_InterMap;
    int m_EventResult = 0;
    int m_GetResult = 0;
    int m_SetResult = 0;
    int m_InterMapResult = 0;
};

// Implements both the logic and its configuration, so calls on either interface land in one list
// in the order they came. Yes/no questions answer true because Count() returns 0.
class ZCFakeAppLogic : public ZCAppLogic, public ZCAppLogicConfig
{
public:
    int LoadConfigByType(unsigned short type) override { return Count("LoadConfigByType", type); }
    int PerformStartup(bool flag, std::string text) override
    {
        m_StartupText = text;
        // Count() returns 0, so the answer is m_StartupResult; the call is recorded on the way,
        // with the flag as 1 or 0.
        return Count("PerformStartup", flag ? 1 : 0) == 0 ? m_StartupResult : 0;
    }
    bool IsSystrayIconEnabled() override { return Count("IsSystrayIconEnabled") == 0; }
    bool IsVNConfigWizardEnabled() override { return Count("IsVNConfigWizardEnabled") == 0; }
    bool IsMinimizeToSysTrayAtStartupEnabled() override { return Count("IsMinimizeToSysTrayAtStartupEnabled") == 0; }
    bool IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice*) override
    {
        return Count("IsValidSlotForGivenVNDevice", slot) == 0;
    }
    // The number added differs from one integer-returning call to the next (11, 12, 13 and so on),
    // so a link that forwards to the wrong method gives a visibly wrong answer.
    int HandleVNInventoryChangedInAppLogic() override { return Count("HandleVNInventoryChangedInAppLogic") + 11; }
    int HandleSRModeChange(int mode) override { return Count("HandleSRModeChange", mode) + 12; }
    int OnLoadSessionStatus(int status) override { return Count("OnLoadSessionStatus", status) + 13; }
    bool IsNeedToHideOnCloseEvent() override { return Count("IsNeedToHideOnCloseEvent") == 0; }
    bool IsNeedToHideDockIcon() override { return Count("IsNeedToHideDockIcon") == 0; }
    bool IsLocalDawFeatureSupported(unsigned int& a, unsigned int& b) override
    {
        // Two different values, so swapped output arguments would show.
        a = 3;
        b = 4;
        return Count("IsLocalDawFeatureSupported") == 0;
    }
    int CopyAssignments(unsigned int from, unsigned int to) override
    {
        // Packs both arguments into one number: from 2 and to 5 are recorded as 205. This stays
        // unambiguous while to is below 100.
        return Count("CopyAssignments", static_cast<int>(from * 100 + to)) + 14;
    }
    void DoesPreferencesFileExist(bool& exists) override
    {
        Count("DoesPreferencesFileExist");
        exists = true;
    }
    bool IsAutoPatchSupported() override { return Count("IsAutoPatchSupported") == 0; }
    int GetVNSBankDeviceLimit(unsigned int& limit) override
    {
        limit = 6;
        return Count("GetVNSBankDeviceLimit") + 15;
    }
    bool IsPresetFilterSupported() override { return Count("IsPresetFilterSupported") == 0; }
    ZCAppLogicConfig* GetConfig() override { return this; }
    bool ShouldMixerTabChangeWithVNStatus() override { return Count("ShouldMixerTabChangeWithVNStatus") == 0; }
    bool ShouldSaveBeforeExit() override { return Count("ShouldSaveBeforeExit") == 0; }
    bool IsMenuSupremeSupported() override { return Count("IsMenuSupremeSupported") == 0; }
    void GetLogFilePathForHB(ZCFixedString<255>& path) override
    {
        Count("GetLogFilePathForHB");
        path = "/logs/hb.log";
    }
    unsigned short GetCurrentMixerConfigIndex() override
    {
        return static_cast<unsigned short>(Count("GetCurrentMixerConfigIndex") + 2);
    }
    unsigned short GetMixerConfigTypeByInChannels(unsigned int channels) override
    {
        return static_cast<unsigned short>(Count("GetMixerConfigTypeByInChannels", static_cast<int>(channels)) + 1);
    }

    // Records the call and its argument; answers 0 so the callers can add their own marker.
    int Count(const char* name, int argument = -1)
    {
        // Builds entries such as "HandleSRModeChange(1)". A call without an argument is recorded
        // with the default, for example "IsAutoPatchSupported(-1)".
        m_Calls.push_back(std::string(name) + "(" + std::to_string(argument) + ")");
        return 0;
    }

    std::vector<std::string> m_Calls;
    std::string m_StartupText;
    // Not 0, so a result that was really passed through can be told from a default success.
    int m_StartupResult = -27;
};

class ZCFakeAppCommunicator : public ZCCommunicator_App
{
public:
    int SendSurfaceEvent(ZSSurfaceEvent* event) override { return m_Plain.SendSurfaceEvent(event); }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* r) override { return m_Plain.GetMixerStruct(r); }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* r) override { return m_Plain.SetMixerStruct(r); }
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* c) override { return m_Plain.SendInterMapSurfaceCommand(c); }
    ZCAppLogic* GetAppLogic() override { return &m_Logic; }

    ZCFakeCommunicator m_Plain;
    ZCFakeAppLogic m_Logic;
};
