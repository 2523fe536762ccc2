// The audio-network driver's control device as the program reaches it: open by path, two
// device-control requests (interface version, address text), close. A request on a handle opened
// for overlapped use may be left pending and completed later through a completion event. The
// driver installed on the system answers them; here that is the driver stand-in, linked into the
// program behind this header, so the program never sees the stand-in itself.
#pragma once

#include <cstdint>

namespace tqNetDriver {

typedef intptr_t ZTDeviceHandle;
constexpr ZTDeviceHandle kInvalidDevice = -1;

// A completion event for overlapped requests; kNoEvent when none could be made.
typedef intptr_t ZTEventHandle;
constexpr ZTEventHandle kNoEvent = 0;

constexpr uint32_t kIoctlGetInterfaceVersion = 0x80000404;
constexpr uint32_t kIoctlGetAddress = 0x80001404;
// The error of a request that was accepted and completes later.
constexpr uint32_t kErrorIoPending = 997;

// The path of the control device.
extern const char* const kControlDevicePath;  // "\\.\TarnoAudioWeftInterfaceDeviceLink"

// kInvalidDevice when the device does not exist.
ZTDeviceHandle OpenDevice(const char* path);
ZTDeviceHandle OpenDevice(const char* path, bool overlapped);
// False when the request fails; returned = bytes written to out.
bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned);
// The same with a completion event (overlapped handles only). False with lastError =
// kErrorIoPending when the answer comes later: out must then stay valid until
// GetOverlappedResult has answered.
bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned,
                     ZTEventHandle completion, uint32_t* lastError);
// Waits for the pending request of the event and writes its answer; false when it failed.
bool GetOverlappedResult(ZTDeviceHandle device, ZTEventHandle completion, uint32_t* returned);
void CloseDevice(ZTDeviceHandle device);

// A manual-reset event, not signalled.
ZTEventHandle CreateCompletionEvent();
void CloseEvent(ZTEventHandle event);

}  // namespace tqNetDriver
