// The objects behind the engine link, supplied by the surface-driver library: the communicator
// that reaches the engine (and, as the application communicator, the application logic and its
// configuration object) and the allocator of event memory. Only the named slots are called; the
// placeholders keep the declaration order of the library's interfaces.
//
// Everything here is inline, so the library that implements these interfaces and the engine link
// that calls them need no link dependency on each other for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zcfixedstring.h"

class ZSSurfaceEvent;
struct ZSSurfaceCommand;

namespace tqMixerNS {
struct ZSMixerBasicStruct;
struct ZSVNDevice;
}  // namespace tqMixerNS

// Bank (I/O device bank or server slot group) that a device is asked about.
enum ZEBankAssignment : int32_t
{};

// The communicator's second interface: surface commands for the inter-map of the surface drivers.
class ZCInterMapCommandReceiver
{
public:
    virtual void InterMapReserved0() {}
    virtual void InterMapReserved1() {}
    virtual void InterMapReserved2() {}
    virtual void InterMapReserved3() {}
    virtual void InterMapReserved4() {}
    // Slot 5.
    virtual int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) = 0;

protected:
    ~ZCInterMapCommandReceiver() = default;
};

// The communicator's own slots; its second interface follows it as a second base.
class ZCCommunicatorBase
{
public:
    virtual void CommunicatorReserved0() {}
    virtual void CommunicatorReserved1() {}
    virtual void CommunicatorReserved2() {}
    virtual void CommunicatorReserved3() {}
    virtual void CommunicatorReserved4() {}
    virtual void CommunicatorReserved5() {}
    // Slot 6: a surface event for the surface drivers.
    virtual int SendSurfaceEvent(ZSSurfaceEvent* event) = 0;
    virtual void CommunicatorReserved7() {}
    virtual void CommunicatorReserved8() {}
    virtual void CommunicatorReserved9() {}
    // Slot 10: fills a mixer struct in place; 0 on success.
    virtual int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;
    // Slot 11: sets a mixer struct or sends a command; 0 on success.
    virtual int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;

protected:
    ~ZCCommunicatorBase() = default;
};

class ZCCommunicator : public ZCCommunicatorBase, public ZCInterMapCommandReceiver
{
protected:
    ~ZCCommunicator() = default;
};

// The configuration object of the application logic.
class ZCAppLogicConfig
{
public:
    // clang-format off
#define ZC_APPCONFIG_RESERVED(n) virtual void ConfigReserved##n() {}
    ZC_APPCONFIG_RESERVED(0) ZC_APPCONFIG_RESERVED(1) ZC_APPCONFIG_RESERVED(2) ZC_APPCONFIG_RESERVED(3)
    ZC_APPCONFIG_RESERVED(4) ZC_APPCONFIG_RESERVED(5) ZC_APPCONFIG_RESERVED(6) ZC_APPCONFIG_RESERVED(7)
    ZC_APPCONFIG_RESERVED(8) ZC_APPCONFIG_RESERVED(9) ZC_APPCONFIG_RESERVED(10) ZC_APPCONFIG_RESERVED(11)
    ZC_APPCONFIG_RESERVED(12) ZC_APPCONFIG_RESERVED(13) ZC_APPCONFIG_RESERVED(14) ZC_APPCONFIG_RESERVED(15)
    ZC_APPCONFIG_RESERVED(16) ZC_APPCONFIG_RESERVED(17) ZC_APPCONFIG_RESERVED(18) ZC_APPCONFIG_RESERVED(19)
    ZC_APPCONFIG_RESERVED(20) ZC_APPCONFIG_RESERVED(21) ZC_APPCONFIG_RESERVED(22) ZC_APPCONFIG_RESERVED(23)
    ZC_APPCONFIG_RESERVED(24) ZC_APPCONFIG_RESERVED(25) ZC_APPCONFIG_RESERVED(26) ZC_APPCONFIG_RESERVED(27)
    ZC_APPCONFIG_RESERVED(28)
#undef ZC_APPCONFIG_RESERVED
    // Slot 29.
    virtual unsigned short GetCurrentMixerConfigIndex() = 0;
    // clang-format on
    // Slot 30.
    virtual unsigned short GetMixerConfigTypeByInChannels(unsigned int channels) = 0;

protected:
    ~ZCAppLogicConfig() = default;
};

// The application logic that lives in the surface-driver library: preferences, feature switches,
// configuration and start-up.
class ZCAppLogic
{
public:
    // The number after a function is its slot: its place among the class's virtual functions; the
    // reserved ones hold the places of those the program never calls.
    virtual void AppLogicReserved0() {}
    virtual void AppLogicReserved1() {}
    virtual int LoadConfigByType(unsigned short type) = 0;                                               // 2
    virtual int PerformStartup(bool uncleanShutdown, std::string text) = 0;                              // 3
    virtual bool IsSystrayIconEnabled() = 0;                                                             // 4
    virtual bool IsVNConfigWizardEnabled() = 0;                                                          // 5
    virtual bool IsMinimizeToSysTrayAtStartupEnabled() = 0;                                              // 6
    virtual bool IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice* device) = 0;  // 7
    virtual int HandleVNInventoryChangedInAppLogic() = 0;                                                // 8
    virtual int HandleSRModeChange(int mode) = 0;                                                        // 9
    virtual int OnLoadSessionStatus(int status) = 0;                                                     // 10
    virtual bool IsNeedToHideOnCloseEvent() = 0;                                                         // 11
    virtual bool IsNeedToHideDockIcon() = 0;                                                             // 12
    virtual bool IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second) = 0;              // 13
    virtual int CopyAssignments(unsigned int from, unsigned int to) = 0;                                 // 14
    virtual void DoesPreferencesFileExist(bool& exists) = 0;                                             // 15
    virtual bool IsAutoPatchSupported() = 0;                                                             // 16
    virtual int GetVNSBankDeviceLimit(unsigned int& limit) = 0;                                          // 17
    virtual void AppLogicReserved18() {}
    virtual bool IsPresetFilterSupported() = 0;           // 19
    virtual ZCAppLogicConfig* GetConfig() = 0;            // 20
    virtual bool ShouldMixerTabChangeWithVNStatus() = 0;  // 21
    virtual bool ShouldSaveBeforeExit() = 0;              // 22
    virtual bool IsMenuSupremeSupported() = 0;            // 23
    virtual void AppLogicReserved24() {}
    virtual void AppLogicReserved25() {}
    virtual void AppLogicReserved26() {}
    virtual void AppLogicReserved27() {}
    virtual void AppLogicReserved28() {}
    virtual void AppLogicReserved29() {}
    virtual void GetLogFilePathForHB(ZCFixedString<255>& path) = 0;  // 30

protected:
    ~ZCAppLogic() = default;
};

// The communicator of the application: reaches the application logic as well.
class ZCCommunicator_App : public ZCCommunicator
{
public:
    virtual void CommunicatorReserved12() {}
    virtual void CommunicatorReserved13() {}
    // Slot 14.
    virtual ZCAppLogic* GetAppLogic() = 0;

protected:
    ~ZCCommunicator_App() = default;
};

// Event memory shared between the application and the surface-driver library.
class ZCAllocator
{
public:
    virtual void AllocatorReserved0() {}
    virtual void AllocatorReserved1() {}
    virtual void AllocatorReserved2() {}
    virtual void AllocatorReserved3() {}
    virtual void AllocatorReserved4() {}
    // Slot 5: a block of `size` bytes, null when none is left.
    virtual void* Allocate(std::size_t size) = 0;
    // Slot 6: frees the block the reference holds and clears the reference.
    virtual void Free(void*& block) = 0;

protected:
    ~ZCAllocator() = default;
};
