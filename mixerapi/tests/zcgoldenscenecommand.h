// Test helper: a scene command's bytes written from its layout table, field by field, to compare
// with what a sender really sends.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ZCGolden
{
public:
    explicit ZCGolden(std::size_t size) : m_Bytes(size, 0) {}

    template <class T>
    ZCGolden& Put(std::size_t offset, T value)
    {
        std::memcpy(&m_Bytes[offset], &value, sizeof value);
        return *this;
    }
    ZCGolden& Text(std::size_t offset, const std::string& text)
    {
        std::memcpy(&m_Bytes[offset], text.data(), text.size());
        return *this;
    }
    // The header every scene command shares: size, format 3, type, constant 1 at 40, the flag at
    // 45, -1 at 46, 256 at 50, the scene argument and the mode.
    ZCGolden& Header(int32_t type, uint8_t flag, int32_t scene, int32_t mode)
    {
        Put<uint32_t>(0, static_cast<uint32_t>(m_Bytes.size()));
        Put<int64_t>(4, 3);
        Put<int32_t>(20, type);
        Put<int32_t>(40, 1);
        Put<uint8_t>(44, 0);
        Put<uint8_t>(45, flag);
        Put<int32_t>(46, -1);
        Put<uint16_t>(50, 256);
        Put<int32_t>(52, scene);
        Put<int32_t>(56, mode);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// The first differing offset, or -1.
inline long FirstDifference(const void* record, const ZCGolden& golden)
{
    const auto* r = static_cast<const uint8_t*>(record);
    for (std::size_t i = 0; i < golden.Bytes().size(); ++i)
        if (r[i] != golden.Bytes()[i])
            return static_cast<long>(i);
    return -1;
}
