// Basic values of the in-memory native layer: handles, geometry, colours, the logical-font record
// and the layer's error numbers. The plug-in view manager stands on this layer instead of an
// operating-system window and drawing API.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqNative {

// A handle is pointer-sized; 0 is "none". Values come from a counter and are never reused, so a
// handle that was destroyed is recognisably dead for the rest of the process.
using Handle = std::uintptr_t;
constexpr Handle kNoHandle = 0;

enum class Kind : std::uint8_t
{
    None = 0,
    Menu,
    Font,
    Pen,
    Bitmap,
    Window,
    DC
};
constexpr int kKindCount = 7;

// Colour as 0x00BBGGRR (red in the low byte).
using ColourRef = std::uint32_t;
constexpr ColourRef MakeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<ColourRef>(r) | (static_cast<ColourRef>(g) << 8) | (static_cast<ColourRef>(b) << 16);
}
constexpr std::uint8_t RedOf(ColourRef c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(ColourRef c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(ColourRef c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Size
{
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// The 60-byte logical-font record that fonts are made from and that the shared-font registry
// hashes: five 32-bit values, eight single bytes and a 32-byte NUL-terminated face name.
struct LogFontRecord
{
    std::int32_t height = 0;  // character height in logical units; the sign is ignored here
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;  // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};
static_assert(sizeof(LogFontRecord) == 60, "the logical-font record is 60 bytes");
static_assert(offsetof(LogFontRecord, italic) == 20 && offsetof(LogFontRecord, faceName) == 28,
              "logical-font record layout");

constexpr std::int32_t kFontWeightNormal = 400;
constexpr std::int32_t kFontWeightBold = 700;

// Error numbers of the layer, read with LastError(). They are numbered as the foundation
// library's converter of system error numbers expects them, so the converted codes mean the same.
enum ErrorNumber : std::uint32_t
{
    kErrNone = 0,
    kErrInvalidHandle = 6,
    kErrNotEnoughMemory = 8,
    kErrInvalidParameter = 87,
    kErrInvalidWindow = 1400,
    kErrInvalidMenu = 1401,
    kErrItemNotFound = 1456,
    kErrAccessDenied = 5,
    kErrNotSupported = 50,
    kErrClassExists = 1410,
    kErrClassNotFound = 1411,
    kErrClassHasWindows = 1412,
    kErrTimeout = 1460,
};

// The calling thread's last error number, set by every failing call of the layer.
std::uint32_t LastError();
void SetLastError(std::uint32_t error);

}  // namespace tqNative
