// The audio-network driver's control device as this system offers it: open by path, two
// device-control requests (interface version, address text), close. What the "driver" answers
// comes from a setting: the environment variable KQ4_SIM_NETDRIVER, read at first use, or
// SimNetDriver_SetSetting. Its text is a ';'-separated list of key=value:
//   present=0|1        the device exists (default 1)
//   version=<n>        the interface version answered (default 17)
//   version_fails=0|1  the version request fails
//   address=<text>     the address text answered (default "192.168.10.20"; longer than 127
//                      characters fills the 128 bytes without a terminating zero)
//   address_fails=0|1  the address request fails
#pragma once

#include <cstdint>
#include <string>

namespace tqNetDriver
{

typedef intptr_t ZTDeviceHandle;
constexpr ZTDeviceHandle kInvalidDevice = -1;

constexpr uint32_t kIoctlGetInterfaceVersion = 0x80000404;
constexpr uint32_t kIoctlGetAddress = 0x80001404;

// The path of the control device.
extern const char* const kControlDevicePath;  // "\\.\TarnoAudioWeftInterfaceDeviceLink"

struct ZSSimDriverSetting
{
    bool m_bPresent = true;
    uint32_t m_Version = 17;
    bool m_bVersionFails = false;
    std::string m_Address = "192.168.10.20";
    bool m_bAddressFails = false;
};

// kInvalidDevice when the device does not exist.
ZTDeviceHandle OpenDevice(const char* path);
// False when the request fails; returned = bytes written to out.
bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned);
void CloseDevice(ZTDeviceHandle device);

// Handles open right now.
int OpenDeviceCount();

}  // namespace tqNetDriver

// Test control: replaces the setting; Reset goes back to the environment's.
void SimNetDriver_SetSetting(const tqNetDriver::ZSSimDriverSetting& setting);
void SimNetDriver_ResetSetting();
// Parses a setting text (see above); unknown keys are ignored.
tqNetDriver::ZSSimDriverSetting SimNetDriver_ParseSetting(const std::string& text);
