// The long mixer commands about network devices: start a firmware update (whose form the engine's
// firmware-status answers share), put a device back in its place after an update, and the
// reconfigure request. Each is the short command header followed by its own packed payload.
#pragma once

#include <cstdint>
#include <cstring>

#include "zemixercommandtype.h"
#include "zsmixercommand.h"

namespace tqMixerNS {

// Copies a device's MAC text into a command's 18-byte field: at most 17 characters, the rest NUL.
inline void CopyDeviceMAC(char (&field)[18], const char* mac)
{
    std::memset(field, 0, sizeof field);
    if (mac != nullptr)
        std::memcpy(field, mac, strnlen(mac, sizeof field - 1));
}

// Copies a text into a fixed field: at most the field's bytes, the rest NUL.
template <std::size_t N>
inline void CopyFixedText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, N));
}

#pragma pack(push, 1)

// 4009 (1,373 bytes). Sent to start an update; the engine's status answers come in the same form
// with the reply flag in m_Result, the progress and a status text.
struct ZSMixerCommandFirmwareUpdate : ZSMixerCommand
{
    static constexpr int32_t kSize = 1373;
    static constexpr int kMACSize = 18;  // 17 characters and a NUL
    static constexpr int kStatusTextSize = 257;

    char m_MAC[kMACSize];
    int32_t m_DeviceKind;
    int32_t m_StorageIndex;
    int32_t m_Progress;                  // 0 as sent
    char m_StatusText[kStatusTextSize];  // empty as sent
    uint8_t m_Flag;

    ZSMixerCommandFirmwareUpdate()
        : ZSMixerCommand(eMixerCommandType_StartFirmwareUpdate, kSize),
          m_DeviceKind(0),
          m_StorageIndex(-1),
          m_Progress(0),
          m_Flag(0)
    {
        std::memset(m_MAC, 0, sizeof m_MAC);
        std::memset(m_StatusText, 0, sizeof m_StatusText);
    }
    // At most 17 characters; the 18th byte is always the NUL.
    void SetMAC(const char* mac) { CopyDeviceMAC(m_MAC, mac); }
    void SetStatusText(const char* text)
    {
        std::memset(m_StatusText, 0, sizeof m_StatusText);
        if (text != nullptr)
            std::memcpy(m_StatusText, text, strnlen(text, kStatusTextSize - 1));
    }
};

// 4008 (1,189 bytes): put a device back at a place after its update.
struct ZSMixerCommandPutBackDevice : ZSMixerCommand
{
    static constexpr int32_t kSize = 1189;
    static constexpr int kMACSize = 18;

    char m_MAC[kMACSize];
    int32_t m_DeviceKind;
    int32_t m_Position1;  // the tile's first position value (its bank)
    int32_t m_Position2;  // the tile's second position value (its slot)
    uint8_t m_Byte1;
    int64_t m_Value;  // -1
    char m_Text[64];
    uint8_t m_LastByte;

    ZSMixerCommandPutBackDevice()
        : ZSMixerCommand(eMixerCommandType_PutBackUpdatedDevice, kSize),
          m_DeviceKind(0),
          m_Position1(-1),
          m_Position2(-1),
          m_Byte1(0),
          m_Value(-1),
          m_LastByte(0)
    {
        m_Arg1Tag = 0;
        std::memset(m_MAC, 0, sizeof m_MAC);
        std::memset(m_Text, 0, sizeof m_Text);
    }
    void SetMAC(const char* mac) { CopyDeviceMAC(m_MAC, mac); }
    // At most 64 bytes; a text of 64 bytes or more fills the field without a NUL of its own.
    void SetName(const char* name) { CopyFixedText(m_Text, name); }
};

// 4001 add, 4002 remove and 4003 show the control panel of a surface driver (1,150 bytes): the
// control tile's index in m_Arg2 and the driver's name. The engine answers in m_Result.
struct ZSMixerCommandSurfaceDriver : ZSMixerCommand
{
    static constexpr int32_t kSize = 1150;

    char m_Name[64];
    uint8_t m_LastByte;

    explicit ZSMixerCommandSurfaceDriver(int32_t commandType) : ZSMixerCommand(commandType, kSize), m_LastByte(0)
    {
        m_Arg1Tag = 0;
        std::memset(m_Name, 0, sizeof m_Name);
    }
    // At most 64 bytes; a name of 64 bytes or more fills the field without a NUL of its own.
    void SetName(const char* name) { CopyFixedText(m_Name, name); }
};

// 4038 (1,115 bytes) as the reconfigure request: mode 2 re-configures every device, 3 adds the new
// ones.
struct ZSMixerCommandReconfigure : ZSMixerCommand
{
    // A bare number after a field is the value the field always carries.
    static constexpr int32_t kSize = 1115;
    enum : int32_t
    {
        eModeReconfigureAll = 2,
        eModeAddDevices = 3,
    };

    int32_t m_Nine;  // 9
    int32_t m_Five;  // 5
    int32_t m_Mode;
    int32_t m_Zero;   // 0
    int16_t m_Short;  // 0
    int64_t m_Value;  // -1
    int32_t m_Last;   // -1

    explicit ZSMixerCommandReconfigure(int32_t mode)
        : ZSMixerCommand(eMixerCommandType_ReconfigureDevices, kSize),
          m_Nine(9),
          m_Five(5),
          m_Mode(mode),
          m_Zero(0),
          m_Short(0),
          m_Value(-1),
          m_Last(-1)
    {
        m_Arg1Tag = 0;
    }
};

// 4039 (1,989 bytes): the progress of a firmware update of a list of devices, sent after each
// device. Entries carry the binary MAC and the device kind; results are 0 updated, 1 failed,
// 2 skipped.
struct ZSMixerCommandReflashProgress : ZSMixerCommand
{
    static constexpr int32_t kSize = 1989;
    static constexpr int kMaxDevices = 64;
    enum : int32_t
    {
        eResultUpdated = 0,
        eResultFailed = 1,
        eResultSkipped = 2,
    };
    struct ZSEntry
    {
        uint8_t m_MAC[6];
        int32_t m_DeviceKind;
    };

    ZSEntry m_Devices[kMaxDevices];
    int32_t m_DeviceCount;
    int32_t m_Results[kMaxDevices];
    int32_t m_NextIndex;

    ZSMixerCommandReflashProgress()
        : ZSMixerCommand(eMixerCommandType_ReflashProgress, kSize),
          m_DeviceCount(0),
          m_NextIndex(0)
    {
        m_Arg1Tag = 0;
        std::memset(m_Devices, 0, sizeof m_Devices);
        std::memset(m_Results, 0, sizeof m_Results);
    }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerCommandReflashProgress::ZSEntry, 10);
ZS_ASSERT_SIZE(ZSMixerCommandReflashProgress, 1989);
ZS_ASSERT_OFFSET(ZSMixerCommandReflashProgress, m_Devices, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandReflashProgress, m_DeviceCount, 1725)
ZS_ASSERT_OFFSET(ZSMixerCommandReflashProgress, m_Results, 1729)
ZS_ASSERT_OFFSET(ZSMixerCommandReflashProgress, m_NextIndex, 1985)
ZS_ASSERT_SIZE(ZSMixerCommandFirmwareUpdate, 1373);
ZS_ASSERT_OFFSET(ZSMixerCommandFirmwareUpdate, m_MAC, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandFirmwareUpdate, m_DeviceKind, 1103)
ZS_ASSERT_OFFSET(ZSMixerCommandFirmwareUpdate, m_StorageIndex, 1107)
ZS_ASSERT_OFFSET(ZSMixerCommandFirmwareUpdate, m_Progress, 1111)
ZS_ASSERT_OFFSET(ZSMixerCommandFirmwareUpdate, m_StatusText, 1115)
ZS_ASSERT_OFFSET(ZSMixerCommandFirmwareUpdate, m_Flag, 1372)
ZS_ASSERT_SIZE(ZSMixerCommandPutBackDevice, 1189);
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_MAC, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_DeviceKind, 1103)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_Position1, 1107)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_Position2, 1111)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_Byte1, 1115)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_Value, 1116)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_Text, 1124)
ZS_ASSERT_OFFSET(ZSMixerCommandPutBackDevice, m_LastByte, 1188)
ZS_ASSERT_SIZE(ZSMixerCommandSurfaceDriver, 1150);
ZS_ASSERT_OFFSET(ZSMixerCommandSurfaceDriver, m_Name, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandSurfaceDriver, m_LastByte, 1149)
ZS_ASSERT_SIZE(ZSMixerCommandReconfigure, 1115);
ZS_ASSERT_OFFSET(ZSMixerCommandReconfigure, m_Nine, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandReconfigure, m_Mode, 1093)
ZS_ASSERT_OFFSET(ZSMixerCommandReconfigure, m_Short, 1101)
ZS_ASSERT_OFFSET(ZSMixerCommandReconfigure, m_Value, 1103)
ZS_ASSERT_OFFSET(ZSMixerCommandReconfigure, m_Last, 1111)

}  // namespace tqMixerNS
