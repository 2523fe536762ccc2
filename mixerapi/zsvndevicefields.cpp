// Bounded reads and writes of the device record's bytes.
#include "zsvndevicefields.h"

#include <cstring>

#include "zsmixerparam.h"

namespace tqMixerNS {
namespace VNDeviceField {

namespace {

// Offsets count bytes from the start of the packed record, so it is viewed as plain chars, which
// C++ lets alias an object of another type.
const char* Bytes(const ZSVNDevice& device)
{
    return reinterpret_cast<const char*>(&device);
}
char* Bytes(ZSVNDevice& device)
{
    return reinterpret_cast<char*>(&device);
}

// A field of width bytes at offset lies inside the record, or nothing is read or written.
bool Fits(std::size_t offset, std::size_t width)
{
    // Subtracting from the record size keeps a huge offset from wrapping round as offset + width
    // could. For a 4-byte field the last offset accepted is 2411 - 4 = 2407.
    return offset <= sizeof(ZSVNDevice) - width;
}

}  // namespace

uint8_t GetByte(const ZSVNDevice& device, std::size_t offset)
{
    // An offset outside the record reads as 0, so flag tests such as IsConnected then answer
    // false.
    return Fits(offset, 1) ? static_cast<uint8_t>(Bytes(device)[offset]) : 0;
}

int32_t GetInt(const ZSVNDevice& device, std::size_t offset)
{
    int32_t value = 0;
    // memcpy because fields sit at unaligned offsets, such as 1831.
    if (Fits(offset, sizeof value))
        std::memcpy(&value, Bytes(device) + offset, sizeof value);
    return value;
}

void SetByte(ZSVNDevice& device, std::size_t offset, uint8_t value)
{
    if (Fits(offset, 1))
        Bytes(device)[offset] = static_cast<char>(value);
}

void SetInt(ZSVNDevice& device, std::size_t offset, int32_t value)
{
    // A value that would not fit whole is dropped silently, never written in part.
    if (Fits(offset, sizeof value))
        std::memcpy(Bytes(device) + offset, &value, sizeof value);
}

std::string GetText(const ZSVNDevice& device, std::size_t offset, std::size_t width)
{
    if (!Fits(offset, width))
        return std::string();
    const char* text = Bytes(device) + offset;
    return std::string(text, TextFieldLength(text, width));
}

std::string GetName(const ZSVNDevice& device)
{
    return std::string(device.m_Name, TextFieldLength(device.m_Name, sizeof device.m_Name));
}

std::string GetMAC(const ZSVNDevice& device)
{
    // The explicit length lets a MAC filling all 18 bytes do without a NUL.
    return std::string(device.m_MAC, TextFieldLength(device.m_MAC, sizeof device.m_MAC));
}

}  // namespace VNDeviceField
}  // namespace tqMixerNS
