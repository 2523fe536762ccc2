// One device of the audio network as the engine reports it, and a list of up to 64 of them.
// Both are wire layouts shared byte for byte with the engine; views find a device by its MAC text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqMixerNS {

#pragma pack(push, 1)

// A device record (2,411 bytes). Texts are NUL-terminated character arrays. The record has no
// constructor on purpose: a list reset (ZSVNInventory::Reset) writes the defaults and leaves the
// engine's scratch ranges (m_Info4, m_CPU, m_NIC, m_Case, m_Pad, m_Pad2) alone.
struct ZSVNDevice
{
    enum : int32_t
    {
        eKindEmpty = -1,
        eKindIODevice = 0,
        eKindHost = 1,
        eKindDSPServer = 3,
    };
    static const size_t kMACSize = 18;

    int32_t m_Kind;       // 0 I/O device, 1 host, 3 DSP server, -1 empty entry
    int32_t m_SlotIndex;  // index within its I/O bank
    int32_t m_BankIndex;  // its I/O bank
    int64_t m_DeviceRef;
    char m_Name[65];
    char m_Vendor[25];
    char m_Model[25];      // the offline-device menu lists this text
    char m_MAC[kMACSize];  // "xx:xx:xx:xx:xx:xx": the key every view finds the device by
    uint8_t m_Info1[128];
    uint8_t m_Info2[256];
    uint8_t m_FWUpdatable;  // 0 disables the tile's firmware button
    int32_t m_State;        // the tiles test it for 1
    int32_t m_State2;
    int32_t m_State3;
    int64_t m_DeviceValue;
    int32_t m_State4;
    uint8_t m_Info3[136];
    int32_t m_TileState;
    uint8_t m_TileFlags[6];
    char m_Text1[65];
    char m_Text2[1025];
    char m_FirmwareVersion[33];
    int32_t m_Channels0;
    int32_t m_NumInputs;
    int32_t m_NumOutputs;
    int32_t m_Channels3;
    uint8_t m_Info4[57];  // not reset
    char m_CPU[129];      // not reset
    char m_NIC[129];      // not reset
    char m_Case[65];      // not reset
    int32_t m_Value2;
    int32_t m_Value3;
    uint8_t m_Pad[3];  // not reset
    uint8_t m_Flag;
    char m_BootVersion[33];
    // The device's two channel counts, each read as its own int32 by every reader: the HD channels
    // (the HD-assignment menu offers a group for every 16 of them, reading the count unsigned) and
    // the channels the device brings into the plug-in rack.
    int32_t m_HDChannels;
    int32_t m_RackChannels;
    char m_Text3[129];
    uint8_t m_Flag2;
    uint8_t m_Pad2;  // not reset

    // Writes the reset values of every field except the ranges marked "not reset".
    void Reset();

    // True when the device's MAC text equals mac exactly. Never true for a null or empty mac, so
    // empty entries cannot be found by an empty key. The stored text is read within its 18 bytes.
    bool HasMAC(const char* mac) const;
};

// A device list (154,308 bytes): the number of valid devices, then room for 64.
struct ZSVNInventory
{
    static const uint32_t kMaxDevices = 64;

    uint32_t m_Count;  // devices 0 .. m_Count - 1 are valid
    ZSVNDevice m_Devices[kMaxDevices];

    // Count 0, then every device record reset.
    void Reset();

    // False when the engine reported more devices than the list can hold.
    bool IsCountValid() const { return m_Count <= kMaxDevices; }

    // The number of device records a reader may look at: m_Count, but never past the array.
    uint32_t GetValidCount() const { return m_Count <= kMaxDevices ? m_Count : kMaxDevices; }

    // The valid device whose MAC text is mac, or null. Records past the count are never matched,
    // whatever they hold.
    const ZSVNDevice* FindDeviceByMAC(const char* mac) const;
    ZSVNDevice* FindDeviceByMAC(const char* mac);

    // Index of that device in m_Devices, or -1.
    int FindDeviceIndexByMAC(const char* mac) const;
};

#pragma pack(pop)

static_assert(sizeof(ZSVNDevice) == 2411, "ZSVNDevice is a 2,411-byte wire record");
static_assert(sizeof(ZSVNInventory) == 154308, "ZSVNInventory is a 154,308-byte wire record");

static_assert(offsetof(ZSVNDevice, m_Kind) == 0, "");
static_assert(offsetof(ZSVNDevice, m_SlotIndex) == 4, "");
static_assert(offsetof(ZSVNDevice, m_BankIndex) == 8, "");
static_assert(offsetof(ZSVNDevice, m_DeviceRef) == 12, "");
static_assert(offsetof(ZSVNDevice, m_Name) == 20, "");
static_assert(offsetof(ZSVNDevice, m_Vendor) == 85, "");
static_assert(offsetof(ZSVNDevice, m_Model) == 110, "");
static_assert(offsetof(ZSVNDevice, m_MAC) == 135, "");
static_assert(offsetof(ZSVNDevice, m_Info1) == 153, "");
static_assert(offsetof(ZSVNDevice, m_Info2) == 281, "");
static_assert(offsetof(ZSVNDevice, m_FWUpdatable) == 537, "");
static_assert(offsetof(ZSVNDevice, m_State) == 538, "");
static_assert(offsetof(ZSVNDevice, m_State2) == 542, "");
static_assert(offsetof(ZSVNDevice, m_State3) == 546, "");
static_assert(offsetof(ZSVNDevice, m_DeviceValue) == 550, "");
static_assert(offsetof(ZSVNDevice, m_State4) == 558, "");
static_assert(offsetof(ZSVNDevice, m_Info3) == 562, "");
static_assert(offsetof(ZSVNDevice, m_TileState) == 698, "");
static_assert(offsetof(ZSVNDevice, m_TileFlags) == 702, "");
static_assert(offsetof(ZSVNDevice, m_Text1) == 708, "");
static_assert(offsetof(ZSVNDevice, m_Text2) == 773, "");
static_assert(offsetof(ZSVNDevice, m_FirmwareVersion) == 1798, "");
static_assert(offsetof(ZSVNDevice, m_Channels0) == 1831, "");
static_assert(offsetof(ZSVNDevice, m_NumInputs) == 1835, "");
static_assert(offsetof(ZSVNDevice, m_NumOutputs) == 1839, "");
static_assert(offsetof(ZSVNDevice, m_Channels3) == 1843, "");
static_assert(offsetof(ZSVNDevice, m_Info4) == 1847, "");
static_assert(offsetof(ZSVNDevice, m_CPU) == 1904, "");
static_assert(offsetof(ZSVNDevice, m_NIC) == 2033, "");
static_assert(offsetof(ZSVNDevice, m_Case) == 2162, "");
static_assert(offsetof(ZSVNDevice, m_Value2) == 2227, "");
static_assert(offsetof(ZSVNDevice, m_Value3) == 2231, "");
static_assert(offsetof(ZSVNDevice, m_Pad) == 2235, "");
static_assert(offsetof(ZSVNDevice, m_Flag) == 2238, "");
static_assert(offsetof(ZSVNDevice, m_BootVersion) == 2239, "");
static_assert(offsetof(ZSVNDevice, m_HDChannels) == 2272, "");
static_assert(offsetof(ZSVNDevice, m_RackChannels) == 2276, "");
static_assert(offsetof(ZSVNDevice, m_Text3) == 2280, "");
static_assert(offsetof(ZSVNDevice, m_Flag2) == 2409, "");
static_assert(offsetof(ZSVNDevice, m_Pad2) == 2410, "");
static_assert(offsetof(ZSVNInventory, m_Devices) == 4, "");

}  // namespace tqMixerNS
