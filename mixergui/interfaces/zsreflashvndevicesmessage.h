// The engine's request to update the firmware of several devices in turn, copied out of its mixer
// message and handed to the firmware dialog through a shared pointer.
#pragma once

#include <cstdint>

struct ZSReflashVNDevicesMessage
{
    static constexpr int kMessageBytes = 1084;
    static constexpr int kDeviceBlockBytes = 640;

    uint8_t m_Message[kMessageBytes] = {};      // the mixer message as the engine sent it
    uint8_t m_Devices[kDeviceBlockBytes] = {};  // the devices to update, read by the dialog
    int32_t m_DeviceCount = 0;
    int32_t m_Value = 0;
    uint8_t m_Flag = 0;
};
