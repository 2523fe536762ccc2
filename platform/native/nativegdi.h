// Drawing objects of the native layer: fonts made from the logical-font record, pens, bitmaps and
// the system bitmaps, and a drawing context that records what is drawn instead of painting, with
// deterministic text metrics so measured sizes are exact numbers everywhere.
#pragma once

#include "nativetypes.h"

#include <string>
#include <vector>

namespace tqNative {

// ---- fonts
Handle FontCreate(const LogFontRecord& record);
bool FontGetRecord(Handle font, LogFontRecord& record);

// The text metrics of a font record: each character is ceil(|height| / 2) wide, a line is |height|
// high (16 when the height is 0).
std::int32_t FontLineHeight(const LogFontRecord& record);
Size FontTextExtent(const LogFontRecord& record, std::size_t characters);

// ---- pens
enum PenStyle : std::int32_t
{
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenNull = 5
};
struct PenInfo
{
    std::int32_t style = kPenSolid;
    std::int32_t width = 1;
    ColourRef colour = 0;
};
Handle PenCreate(std::int32_t style, std::int32_t width, ColourRef colour);
bool PenGetInfo(Handle pen, PenInfo& info);

// ---- bitmaps (BGRA pixels, 4 bytes each, row by row)
Handle BitmapCreate(std::int32_t width, std::int32_t height, const std::uint8_t* bgra = nullptr);
bool BitmapGetSize(Handle bitmap, Size& size);
bool BitmapGetPixels(Handle bitmap, std::vector<std::uint8_t>& bgra);
// A new bitmap with the same size and pixels.
Handle BitmapCopy(Handle bitmap);

// The system's own bitmaps, by number; each call makes a new bitmap that the caller deletes.
constexpr std::uint32_t kSystemBitmapCheckMark = 32760;
constexpr std::uint32_t kSystemBitmapMenuArrow = 32739;
Handle BitmapLoadSystem(std::uint32_t number);
// By name: the system has no named bitmaps, so this fails (kErrItemNotFound) for every name.
Handle BitmapLoadSystem(const char* name);

// Deletes a font, pen or bitmap. Fails (kErrInvalidHandle) for any other or unknown handle.
bool ObjectDelete(Handle object);

// ---- recording drawing context
struct DcOp
{
    enum class Type
    {
        Text,
        Line,
        Blit
    };
    Type type = Type::Text;
    Point from;       // text origin, line start, blit destination
    Point to;         // line end
    Rect opaqueRect;  // text drawn opaquely fills this rectangle first (when opaque)
    bool opaque = false;
    std::string text;
    Handle font = kNoHandle;
    LogFontRecord fontRecord;  // the font as it was when drawn (the system font when none selected)
    ColourRef textColour = 0;
    ColourRef backColour = 0;
    Handle pen = kNoHandle;
    PenInfo penInfo;
    Handle bitmap = kNoHandle;
    Size bitmapSize;
};

Handle DcCreate();
bool DcDestroy(Handle dc);
// Selects a font, pen or bitmap; returns the object of that kind selected before (0 when none or
// on failure).
Handle DcSelect(Handle dc, Handle object);
// Each returns the colour set before (0 on failure).
ColourRef DcSetTextColour(Handle dc, ColourRef colour);
ColourRef DcSetBackColour(Handle dc, ColourRef colour);
ColourRef DcGetTextColour(Handle dc);
ColourRef DcGetBackColour(Handle dc);
// Text at (x, y); when opaqueRect is given the rectangle is filled with the back colour first.
bool DcTextOut(Handle dc, std::int32_t x, std::int32_t y, const std::string& text, const Rect* opaqueRect = nullptr);
bool DcLine(Handle dc, Point from, Point to);
bool DcBlit(Handle dc, Point to, Handle bitmap);
// Extent of a text in the selected font (the system menu font when none is selected).
bool DcTextExtent(Handle dc, const std::string& text, Size& size);
bool DcTextHeight(Handle dc, std::int32_t& height);
std::vector<DcOp> DcOps(Handle dc);

}  // namespace tqNative
