// The device record's bytes by the place where the engine puts them: the one table of them for the
// program, its utilities and the simulated console. Several of these bytes lie inside ranges that
// the record's own layout only carries (state and info blocks); this table gives them their
// meaning, and every text is read within its own bytes so an unterminated text never runs into
// the next field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zsvndevice.h"

namespace tqMixerNS {
namespace VNDeviceField {

// Byte offsets inside ZSVNDevice. Where the engine's field is read two ways, both readings are
// given here and nowhere else.
enum : std::size_t
{
    kDetailText = 153,        // char[128]: second text of a tile (beside the MAC)
    kDescription2 = 281,      // char[64]: second description text of a tile
    kDescription1 = 345,      // char[192]: first description text of a tile
    kConnected = 537,         // byte: the device is present on the network
    kRole = 538,              // int32: 1 local, 2 clock master, 3 shared
    kFault = 703,             // byte: a fault; the firmware button takes it as a failed update
    kOffline = 704,           // byte
    kActiveServer = 705,      // byte: the active DSP server
    kStatusHeld = 706,        // byte: status stays "N/A", the network status passes the device
                              // over, and the firmware button takes an update as blocked
    kUpdateAvailable = 707,   // byte: newer firmware is offered for the device
    kImagePath = 773,         // char[1025]
    kClockSource = 1831,      // int32
    kInputCount = 1835,       // int32: input channels
    kOutputCount = 1839,      // int32: output channels; a host's DAW channel count when the
                              // engine answers none of its own
    kSampleRate = 1843,       // int32, Hz
    kNetworkMode = 2227,      // int32, two readings: -1 the device has no slot in the plug-in
                              // rack; otherwise its network mode, 0 VNP or 1 I/O (high rate)
    kRestartNeeded = 2232,    // byte
    kDriverPresent = 2233,    // byte: the device's driver is present; the firmware update
                              // takes it as the device being ready for a list update
    kMidiAssigned = 2234,     // byte: the MIDI driver uses the device
    kCompatible = 2236,       // byte: the device is compatible; the settings button's lock rule
    kRateRule = 2238,         // byte: 0 shows the status in red
    kHDChannelCount = 2272,   // int32: the record's m_HDChannels
    kRackChannelCount = 2276  // int32: the record's m_RackChannels
};

// Widths of the texts above.
enum : std::size_t
{
    kDetailTextSize = 128,
    kDescription2Size = kDescription1 - kDescription2,
    kDescription1Size = kConnected - kDescription1,
    kImagePathSize = 1025,
};

static_assert(kInputCount == offsetof(ZSVNDevice, m_NumInputs), "the record names the input count");
static_assert(kOutputCount == offsetof(ZSVNDevice, m_NumOutputs), "the record names the output count");
static_assert(kImagePath == offsetof(ZSVNDevice, m_Text2), "the image path fills the record's second text");
static_assert(kHDChannelCount == offsetof(ZSVNDevice, m_HDChannels), "the record names the HD channel count");
static_assert(kRackChannelCount == offsetof(ZSVNDevice, m_RackChannels), "the record names the rack channel count");

uint8_t GetByte(const ZSVNDevice& device, std::size_t offset);
int32_t GetInt(const ZSVNDevice& device, std::size_t offset);
void SetByte(ZSVNDevice& device, std::size_t offset, uint8_t value);
void SetInt(ZSVNDevice& device, std::size_t offset, int32_t value);
// The text at offset, read within width bytes.
std::string GetText(const ZSVNDevice& device, std::size_t offset, std::size_t width);

// Texts of the record's own named fields, each read within its array.
std::string GetName(const ZSVNDevice& device);
std::string GetMAC(const ZSVNDevice& device);

inline bool IsConnected(const ZSVNDevice& d)
{
    return GetByte(d, kConnected) != 0;
}
inline bool HasFault(const ZSVNDevice& d)
{
    return GetByte(d, kFault) != 0;
}
inline bool IsOffline(const ZSVNDevice& d)
{
    return GetByte(d, kOffline) != 0;
}
inline bool IsActiveServer(const ZSVNDevice& d)
{
    return GetByte(d, kActiveServer) != 0;
}
inline int32_t GetRole(const ZSVNDevice& d)
{
    return GetInt(d, kRole);
}
inline int32_t GetSampleRate(const ZSVNDevice& d)
{
    return GetInt(d, kSampleRate);
}

}  // namespace VNDeviceField
}  // namespace tqMixerNS
