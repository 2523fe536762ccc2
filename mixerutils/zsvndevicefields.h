// What the device utilities read out of a device record, by the byte where the engine puts it.
// Several of these bytes lie inside ranges that the record's own layout only carries (state and
// info blocks); the utilities give them their meaning here, in one table, and read every text
// within its own bytes so an unterminated text never runs into the next field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zsvndevice.h"

namespace tqMixerAppUtils {
namespace VNDeviceField {

// Byte offsets inside tqMixerNS::ZSVNDevice.
enum : std::size_t
{
    kDetailText = 153,          // char[128]: second text of a tile (beside the MAC)
    kDescription2 = 281,        // char[64]: second description text of a tile
    kDescription1 = 345,        // char[192]: first description text of a tile
    kConnected = 537,           // byte
    kRole = 538,                // int32: 1 local, 2 clock master, 3 shared
    kFault = 703,               // byte
    kOffline = 704,             // byte
    kActiveServer = 705,        // byte: the active DSP server
    kStatusHeld = 706,          // byte: status stays "N/A"
    kImagePath = 773,           // char[1025]
    kClockSource = 1831,        // int32
    kSampleRate = 1843,         // int32, Hz
    kNetworkMode = 2227,        // int32, 0 or 1
    kRestartNeeded = 2232,      // byte
    kLockRule = 2236,           // byte
    kRateRule = 2238,           // byte: 0 shows the status in red
    kFirstChannelCount = 2272,  // int32
    kSecondChannelCount = 2276  // int32
};

// Widths of the texts above.
enum : std::size_t
{
    kDetailTextSize = 128,
    kDescription2Size = kDescription1 - kDescription2,
    kDescription1Size = kConnected - kDescription1,
    kImagePathSize = 1025,
};

uint8_t GetByte(const tqMixerNS::ZSVNDevice& device, std::size_t offset);
int32_t GetInt(const tqMixerNS::ZSVNDevice& device, std::size_t offset);
void SetByte(tqMixerNS::ZSVNDevice& device, std::size_t offset, uint8_t value);
void SetInt(tqMixerNS::ZSVNDevice& device, std::size_t offset, int32_t value);
// The text at offset, read within width bytes.
std::string GetText(const tqMixerNS::ZSVNDevice& device, std::size_t offset, std::size_t width);

// Texts of the record's own named fields, each read within its array.
std::string GetName(const tqMixerNS::ZSVNDevice& device);
std::string GetMAC(const tqMixerNS::ZSVNDevice& device);

inline bool IsConnected(const tqMixerNS::ZSVNDevice& d)
{
    return GetByte(d, kConnected) != 0;
}
inline bool HasFault(const tqMixerNS::ZSVNDevice& d)
{
    return GetByte(d, kFault) != 0;
}
inline bool IsOffline(const tqMixerNS::ZSVNDevice& d)
{
    return GetByte(d, kOffline) != 0;
}
inline bool IsActiveServer(const tqMixerNS::ZSVNDevice& d)
{
    return GetByte(d, kActiveServer) != 0;
}
inline int32_t GetRole(const tqMixerNS::ZSVNDevice& d)
{
    return GetInt(d, kRole);
}
inline int32_t GetSampleRate(const tqMixerNS::ZSVNDevice& d)
{
    return GetInt(d, kSampleRate);
}

}  // namespace VNDeviceField
}  // namespace tqMixerAppUtils
