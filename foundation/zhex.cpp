// Hexadecimal text of bytes; see the header.
#include "zhex.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Turns bytes into pairs of hex digits, high half first, and back. Both readers check the length,
// decode through ReadDigits into a local string and hand it over only after every pair has been
// read, so a bad digit midway cannot leave half a result.
constexpr char kHexDigits[] = "0123456789abcdef";

// Reads length digits into out (length / 2 bytes), or false at the first character that is no digit.
bool ReadDigits(const char* text, std::size_t length, std::uint8_t* out)
{
    // Takes whole pairs only: an odd last digit is skipped without an error, so callers check the
    // length first.
    for (std::size_t i = 0; i + 1 < length; i += 2)
    {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "3f" gives 3 * 16 + 15 = 63.
        out[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string HexOf(const void* data, std::size_t size)
{
    std::string out;
    out.reserve(size * 2);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        out += kHexDigits[bytes[i] >> 4];
        out += kHexDigits[bytes[i] & 15];
    }
    return out;
}

bool BytesOfHex(const char* text, std::size_t length, void* data, std::size_t size)
{
    if (length != size * 2)
        return false;
    std::string read(size, '\0');
    if (!ReadDigits(text, length, reinterpret_cast<std::uint8_t*>(&read[0])))
        return false;
    // With size 0 data may be null, which memcpy does not allow even for zero bytes.
    if (size > 0)
        std::memcpy(data, read.data(), size);
    return true;
}

bool BytesOfHex(const std::string& hex, std::string& bytes)
{
    // Without this, "abc" would pass as the single byte 0xab.
    if (hex.size() % 2 != 0)
        return false;
    std::string read(hex.size() / 2, '\0');
    if (!ReadDigits(hex.data(), hex.size(), reinterpret_cast<std::uint8_t*>(&read[0])))
        return false;
    bytes = std::move(read);
    return true;
}
