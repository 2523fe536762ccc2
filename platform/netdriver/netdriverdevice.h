// The audio-network driver's control device as the program reaches it: open by path, two
// device-control requests (interface version, address text), close. The driver installed on the
// system answers them; here that is the driver stand-in, linked into the program behind this
// header, so the program never sees the stand-in itself.
#pragma once

#include <cstdint>

namespace tqNetDriver
{

typedef intptr_t ZTDeviceHandle;
constexpr ZTDeviceHandle kInvalidDevice = -1;

constexpr uint32_t kIoctlGetInterfaceVersion = 0x80000404;
constexpr uint32_t kIoctlGetAddress = 0x80001404;

// The path of the control device.
extern const char* const kControlDevicePath;  // "\\.\TarnoAudioWeftInterfaceDeviceLink"

// kInvalidDevice when the device does not exist.
ZTDeviceHandle OpenDevice(const char* path);
// False when the request fails; returned = bytes written to out.
bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned);
void CloseDevice(ZTDeviceHandle device);

}  // namespace tqNetDriver
