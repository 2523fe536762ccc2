// The audio-network driver link as far as the start-up check uses it: opening the driver's control
// device, checking its interface version, reading its address text, and the MAC-address text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ZCVNDriverLink
{
public:
    // The control device as the check holds it: its handle, -1 while closed.
    struct ZSControlDevice
    {
        intptr_t m_Handle = -1;
    };

    static constexpr uint32_t kRequiredInterfaceVersion = 17;
    static constexpr int kErrWrongVersion = -10;
    static constexpr int kErrNoDevice = -1002;
    static constexpr int kErrNoEvent = -4009;
    static constexpr int kErrVersionRequest = -1011;
    static constexpr int kErrAddressRequest = -1036;
    static constexpr int kErrDriverFailed = -16003;

    ZCVNDriverLink() = default;
    // Releases what the link started (the start-up check starts nothing).
    ~ZCVNDriverLink();

    ZCVNDriverLink(const ZCVNDriverLink&) = delete;
    ZCVNDriverLink& operator=(const ZCVNDriverLink&) = delete;

    // 0 with the device open and speaking the required version; on any error the handle is closed.
    static int OpenControlDevice(ZSControlDevice& device, bool overlapped);
    // text := "0.0.0.0", then the driver's address text; 0, -10, another open failure, or -1036.
    int GetDriverIPAddress(std::string& text);
    // The second probe after a failure other than the version: always -16003.
    int ProbeAlternateDriver();
};

// The start-up check: 0, -16107 (wrong interface version) or -16003 (any other failure).
int RunDriverStartupCheck();

// Two lower-case hexadecimal digits per byte, separated by colons; the text length (3 x count - 1,
// 0 for no bytes). out must hold 3 x count bytes (1 for no bytes).
size_t FormatHexBytesWithColons(const uint8_t* bytes, size_t count, char* out);
// The 17-character text of a six-byte MAC address.
std::string FormatMacAddress(const uint8_t (&mac)[6]);
