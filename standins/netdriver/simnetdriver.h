// The stand-in behind the audio-network driver's control device (netdriverdevice.h in platform/):
// what the "driver" answers comes from a setting: the environment variable KQ4_SIM_NETDRIVER, read
// at first use, or SimNetDriver_SetSetting. Its text is a ';'-separated list of key=value:
//   present=0|1        the device exists (default 1)
//   version=<n>        the interface version answered (default 17)
//   version_fails=0|1  the version request fails
//   address=<text>     the address text answered (default "192.168.10.20"; longer than 127
//                      characters fills the 128 bytes without a terminating zero)
//   address_fails=0|1  the address request fails
//   event_fails=0|1    no completion event can be made
//   pending=0|1        overlapped requests answer "pending" and complete on the result wait
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netdriverdevice.h"

namespace tqNetDriver {

struct ZSSimDriverSetting
{
    bool m_bPresent = true;
    uint32_t m_Version = 17;
    bool m_bVersionFails = false;
    std::string m_Address = "192.168.10.20";
    bool m_bAddressFails = false;
    bool m_bEventFails = false;
    bool m_bPending = false;
};

// Handles and completion events open right now.
int OpenDeviceCount();
int OpenEventCount();
// What was closed since the last call, in order: "device:<n>" or "event:<n>".
std::vector<std::string> TakeCloseLog();

}  // namespace tqNetDriver

// Test control: replaces the setting; Reset goes back to the environment's.
void SimNetDriver_SetSetting(const tqNetDriver::ZSSimDriverSetting& setting);
void SimNetDriver_ResetSetting();
// Parses a setting text (see above); unknown keys are ignored.
tqNetDriver::ZSSimDriverSetting SimNetDriver_ParseSetting(const std::string& text);
