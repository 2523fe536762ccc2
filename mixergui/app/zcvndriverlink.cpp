// The driver check over the driver's control device. Nothing is logged, retried or kept open.
#include "zcvndriverlink.h"

#include <cstring>

#include "netdriverdevice.h"

ZCVNDriverLink::~ZCVNDriverLink() = default;

int ZCVNDriverLink::OpenControlDevice(ZSControlDevice& device, bool overlapped)
{
    (void)overlapped;  // the device answers at once; an overlapped request completes like a plain one
    int result = 0;
    device.m_Handle = tqNetDriver::OpenDevice(tqNetDriver::kControlDevicePath);
    if (device.m_Handle == tqNetDriver::kInvalidDevice)
    {
        result = kErrNoDevice;
    }
    else
    {
        uint32_t version = 0xFFFFFFFFu;
        uint32_t returned = 0;
        if (tqNetDriver::DeviceIoControl(device.m_Handle, tqNetDriver::kIoctlGetInterfaceVersion, &version,
                                         sizeof(version), &returned))
            result = version == kRequiredInterfaceVersion ? 0 : kErrWrongVersion;
        else
            result = kErrVersionRequest;
    }
    if (result != 0 && device.m_Handle != tqNetDriver::kInvalidDevice)
    {
        tqNetDriver::CloseDevice(device.m_Handle);
        device.m_Handle = tqNetDriver::kInvalidDevice;
    }
    return result;
}

int ZCVNDriverLink::GetDriverIPAddress(std::string& text)
{
    text = "0.0.0.0";
    ZSControlDevice device;
    int result = OpenControlDevice(device, false);
    if (result == 0)
    {
        char buffer[128];
        std::memset(buffer, 0, sizeof(buffer));
        uint32_t returned = 0;
        if (tqNetDriver::DeviceIoControl(device.m_Handle, tqNetDriver::kIoctlGetAddress, buffer, sizeof(buffer),
                                         &returned))
            text.assign(buffer, strnlen(buffer, sizeof(buffer)));
        else
            result = kErrAddressRequest;
    }
    if (device.m_Handle != tqNetDriver::kInvalidDevice)
        tqNetDriver::CloseDevice(device.m_Handle);
    return result;
}

int ZCVNDriverLink::ProbeAlternateDriver()
{
    return kErrDriverFailed;
}

int RunDriverStartupCheck()
{
    int result;
    {
        ZCVNDriverLink link;
        std::string address;
        result = link.GetDriverIPAddress(address);
    }
    if (result == ZCVNDriverLink::kErrWrongVersion)
        return -16107;
    if (result != 0)
    {
        ZCVNDriverLink second;
        return second.ProbeAlternateDriver();
    }
    return 0;
}

size_t FormatHexBytesWithColons(const uint8_t* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    if (count == 0)
    {
        out[0] = 0;
        return 0;
    }
    size_t n = 0;
    for (size_t i = 0; i < count; ++i)
    {
        out[n++] = kDigits[bytes[i] >> 4];
        out[n++] = kDigits[bytes[i] & 0x0F];
        out[n++] = ':';
    }
    out[n - 1] = 0;
    return n - 1;
}

std::string FormatMacAddress(const uint8_t (&mac)[6])
{
    char text[18];
    FormatHexBytesWithColons(mac, 6, text);
    return text;
}
