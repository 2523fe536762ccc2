// Fonts, pens, bitmaps, system bitmaps and the recording drawing context of the native layer.
#include "nativegdi.h"
#include "nativehandles.h"
#include "nativestate_p.h"

#include <cstdlib>

namespace tqNative {

using detail::GlobalState;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// The object a handle names in one of the state's tables; null, with the invalid-handle error,
// when it names none there. Needs the lock.
template <class Table>
typename Table::mapped_type* FindObject(Table& table, Handle handle)
{
    auto it = table.find(handle);
    if (it == table.end())
    {
        SetLastError(kErrInvalidHandle);
        return nullptr;
    }
    // The pointer leads into the table itself, so it holds only while the entry exists. Callers
    // keep the lock until they have copied out what they need.
    return &it->second;
}

}  // namespace

// Takes the magnitude of the height, so -13 and 13 both give 13. A height of 0 gives 16, so a
// record left at zero still yields a usable line.
std::int32_t FontLineHeight(const LogFontRecord& record)
{
    const std::int32_t h = std::abs(record.height);
    return h == 0 ? 16 : h;
}

Size FontTextExtent(const LogFontRecord& record, std::size_t characters)
{
    const std::int32_t h = FontLineHeight(record);
    // Every character gets the same width, half the line height rounded up. At height 13 that is
    // (13 + 1) / 2 = 7, so five characters measure 35 by 13.
    const std::int32_t charWidth = (h + 1) / 2;
    return Size{static_cast<std::int32_t>(characters) * charWidth, h};
}

Handle FontCreate(const LogFontRecord& record)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    // The handle is allocated and its table entry added under one lock, so no other thread that
    // takes the lock finds the handle without its object.
    const Handle font = detail::AllocateHandle(state, Kind::Font);
    LogFontRecord copy = record;
    // Ends the name even if the caller filled the whole array. The change is made to the copy, so
    // the caller's record stays as it was.
    copy.faceName[sizeof copy.faceName - 1] = '\0';
    state.fonts.emplace(font, copy);
    return font;
}

bool FontGetRecord(Handle font, LogFontRecord& record)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const LogFontRecord* found = FindObject(state.fonts, font);
    if (!found)
        return false;
    record = *found;
    return true;
}

Handle PenCreate(std::int32_t style, std::int32_t width, ColourRef colour)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    // A width of 0 is accepted; only negative widths are refused, before any handle is allocated.
    if (width < 0)
    {
        SetLastError(kErrInvalidParameter);
        return kNoHandle;
    }
    const Handle pen = detail::AllocateHandle(state, Kind::Pen);
    state.pens.emplace(pen, detail::PenObject{PenInfo{style, width, colour}});
    return pen;
}

bool PenGetInfo(Handle pen, PenInfo& info)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const detail::PenObject* found = FindObject(state.pens, pen);
    if (!found)
        return false;
    info = found->info;
    return true;
}

Handle BitmapCreate(std::int32_t width, std::int32_t height, const std::uint8_t* bgra)
{
    // The bounds also keep the byte count below in range: at most 16384 * 16384 * 4 = 1073741824
    // bytes, which fits even a 32-bit size.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        SetLastError(kErrInvalidParameter);
        return kNoHandle;
    }
    detail::BitmapObject object;
    object.width = width;
    object.height = height;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The source must hold width * height * 4 bytes, with the rows packed and no padding between
    // them. A null source gives a bitmap of zero bytes, which is not an error.
    if (bgra)
        object.pixels.assign(bgra, bgra + bytes);
    else
        object.pixels.assign(bytes, 0);
    // The lock is taken only once the pixels are in the local object, so a direct call does not
    // hold up other threads during a large copy.
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const Handle bitmap = detail::AllocateHandle(state, Kind::Bitmap);
    state.bitmaps.emplace(bitmap, std::move(object));
    return bitmap;
}

bool BitmapGetSize(Handle bitmap, Size& size)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const detail::BitmapObject* found = FindObject(state.bitmaps, bitmap);
    if (!found)
        return false;
    size = Size{found->width, found->height};
    return true;
}

bool BitmapGetPixels(Handle bitmap, std::vector<std::uint8_t>& bgra)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const detail::BitmapObject* found = FindObject(state.bitmaps, bitmap);
    if (!found)
        return false;
    bgra = found->pixels;
    return true;
}

Handle BitmapCopy(Handle bitmap)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const detail::BitmapObject* found = FindObject(state.bitmaps, bitmap);
    if (!found)
        return kNoHandle;
    // BitmapCreate locks again on this thread, which works because the mutex is recursive. Holding
    // the lock across the call keeps the source pixels in place until they are copied, and that
    // happens before the new entry goes into the same table.
    return BitmapCreate(found->width, found->height, found->pixels.data());
}

namespace {

// A small black shape on a transparent ground, drawn point by point.
Handle MakeShape(std::int32_t width, std::int32_t height, bool check)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    // Points outside the bitmap are dropped, so the strokes below may run over an edge at small
    // sizes.
    auto set = [&](std::int32_t x, std::int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        // Four bytes per pixel, row by row: with width 8, the point (2, 3) starts at (3 * 8 + 2) *
        // 4 = 104 and its alpha byte is 107.
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        pixels[at + 3] = 255;  // opaque black
    };
    if (check)
    {
        // A tick: down-right stroke, then up-right stroke.
        const std::int32_t mid = height / 2;
        // At 15 by 15 this stroke runs from (3, 7) to (7, 11). The next one starts beside its end
        // at (8, 11) and climbs to (14, 5).
        for (std::int32_t i = 0; i < width / 3; ++i)
            set(width / 5 + i, mid + i);
        for (std::int32_t i = 0; i < width / 2; ++i)
            set(width / 5 + width / 3 + i, mid + width / 3 - 1 - i);
    }
    else
    {
        // A right-pointing triangle.
        for (std::int32_t y = 0; y < height; ++y)
        {
            // The rows grow towards the middle and shrink again. At height 15 the top row has
            // reach 0, one point, and row 7 has reach 3, four points; at width 8 those are x = 2
            // to 5.
            const std::int32_t reach = std::min(y, height - 1 - y) / 2;
            for (std::int32_t x = 0; x <= reach && x < width; ++x)
                set(width / 4 + x, y);
        }
    }
    return BitmapCreate(width, height, pixels.data());
}

}  // namespace

// Each successful call builds a new bitmap with its own handle, which stays in the table until
// ObjectDelete removes it.
Handle BitmapLoadSystem(std::uint32_t number)
{
    switch (number)
    {
    case kSystemBitmapCheckMark:
        return MakeShape(SystemMetric(kMetricMenuCheckWidth), SystemMetric(kMetricMenuCheckHeight), true);
    case kSystemBitmapMenuArrow:
        return MakeShape(8, SystemMetric(kMetricMenuCheckHeight), false);
    default:
        SetLastError(kErrItemNotFound);
        return kNoHandle;
    }
}

// No system bitmap can be loaded by name, so the argument is ignored and every call reports item
// not found.
Handle BitmapLoadSystem(const char*)
{
    SetLastError(kErrItemNotFound);
    return kNoHandle;
}

// Covers fonts, pens and bitmaps; a drawing context goes through DcDestroy instead. Contexts are
// not searched for the object, so one that has it selected keeps the old handle, and the drawing
// functions have to cope with a handle that no longer resolves.
bool ObjectDelete(Handle object)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    bool found = state.fonts.erase(object) > 0 || state.pens.erase(object) > 0 || state.bitmaps.erase(object) > 0;
    if (!found)
    {
        SetLastError(kErrInvalidHandle);
        return false;
    }
    detail::FreeHandle(state, object);
    return true;
}

// ---- drawing context

Handle DcCreate()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const Handle dc = detail::AllocateHandle(state, Kind::DC);
    state.dcs.emplace(dc, detail::DcObject());
    return dc;
}

bool DcDestroy(Handle dc)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    // Erasing the entry also discards the operations recorded in it, so DcOps has to be read
    // first.
    if (state.dcs.erase(dc) == 0)
    {
        SetLastError(kErrInvalidHandle);
        return false;
    }
    detail::FreeHandle(state, dc);
    return true;
}

namespace {

// One of a DC's colours (text or back), and its exchange; 0 for an unknown DC.
ColourRef DcColour(Handle dc, ColourRef detail::DcObject::*which)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    // A colour may itself be 0, so the return value alone does not tell an unknown context from a
    // stored 0.
    return d ? d->*which : 0;
}

ColourRef ExchangeDcColour(Handle dc, ColourRef detail::DcObject::*which, ColourRef colour)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return 0;
    const ColourRef previous = d->*which;
    d->*which = colour;
    return previous;
}

// The caller holds the lock. The lookup avoids FindObject because a missing or deleted font is no
// error here: the menu font stands in, and a 16-high record if the metrics cannot be had.
LogFontRecord SelectedFont(detail::State& state, const detail::DcObject& object)
{
    auto it = state.fonts.find(object.font);
    if (it != state.fonts.end())
        return it->second;
    NonClientMetrics metrics;
    if (GetNonClientMetrics(metrics))
        return metrics.menuFont;
    LogFontRecord fallback;
    fallback.height = 16;
    return fallback;
}

}  // namespace

Handle DcSelect(Handle dc, Handle object)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return kNoHandle;
    // The table that contains the object decides which slot is replaced, so one call serves fonts,
    // pens and bitmaps. An object in none of them leaves the context unchanged.
    Handle* slot = nullptr;
    if (state.fonts.count(object))
        slot = &d->font;
    else if (state.pens.count(object))
        slot = &d->pen;
    else if (state.bitmaps.count(object))
        slot = &d->bitmap;
    if (!slot)
    {
        SetLastError(kErrInvalidHandle);
        return kNoHandle;
    }
    // The caller gets the handle that was in the same slot and can select it again to restore the
    // context.
    const Handle previous = *slot;
    *slot = object;
    return previous;
}

ColourRef DcSetTextColour(Handle dc, ColourRef colour)
{
    return ExchangeDcColour(dc, &detail::DcObject::textColour, colour);
}

ColourRef DcSetBackColour(Handle dc, ColourRef colour)
{
    return ExchangeDcColour(dc, &detail::DcObject::backColour, colour);
}

ColourRef DcGetTextColour(Handle dc)
{
    return DcColour(dc, &detail::DcObject::textColour);
}

ColourRef DcGetBackColour(Handle dc)
{
    return DcColour(dc, &detail::DcObject::backColour);
}

bool DcTextOut(Handle dc, std::int32_t x, std::int32_t y, const std::string& text, const Rect* opaqueRect)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return false;
    DcOp op;
    op.type = DcOp::Type::Text;
    op.from = Point{x, y};
    op.text = text;
    op.opaque = opaqueRect != nullptr;
    if (opaqueRect)
        op.opaqueRect = *opaqueRect;
    op.font = d->font;
    // The record is stored by value beside the handle, so the operation still tells which font was
    // in effect after that font is deleted or another is selected.
    op.fontRecord = SelectedFont(state, *d);
    op.textColour = d->textColour;
    op.backColour = d->backColour;
    d->ops.push_back(std::move(op));
    return true;
}

bool DcLine(Handle dc, Point from, Point to)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return false;
    DcOp op;
    op.type = DcOp::Type::Line;
    op.from = from;
    op.to = to;
    op.pen = d->pen;
    // A pen that no longer exists does not stop the line: the operation is recorded with the pen's
    // handle and a default penInfo, and no error is set.
    auto pen = state.pens.find(d->pen);
    if (pen != state.pens.end())
        op.penInfo = pen->second.info;
    d->ops.push_back(std::move(op));
    return true;
}

bool DcBlit(Handle dc, Point to, Handle bitmap)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return false;
    // Unlike a missing pen in DcLine, an unknown bitmap fails the call and nothing is recorded.
    const detail::BitmapObject* found = FindObject(state.bitmaps, bitmap);
    if (!found)
        return false;
    DcOp op;
    op.type = DcOp::Type::Blit;
    op.from = to;
    op.bitmap = bitmap;
    // Only the handle and the size are kept, not the pixels. Whoever examines the operation later
    // needs the bitmap to still exist to read them.
    op.bitmapSize = Size{found->width, found->height};
    d->ops.push_back(std::move(op));
    return true;
}

bool DcTextExtent(Handle dc, const std::string& text, Size& size)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return false;
    // The width follows the number of bytes in the string. With a 16-high font each counts 8, so
    // "Hello" gives 40 by 16, and an empty text gives width 0 at full height.
    size = FontTextExtent(SelectedFont(state, *d), text.size());
    return true;
}

bool DcTextHeight(Handle dc, std::int32_t& height)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    if (!d)
        return false;
    height = FontLineHeight(SelectedFont(state, *d));
    return true;
}

// Returns a copy in drawing order and leaves the recording in place, so a later call returns the
// same operations plus any added since. An unknown context gives an empty list and sets the error.
std::vector<DcOp> DcOps(Handle dc)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    detail::DcObject* d = FindObject(state.dcs, dc);
    return d ? d->ops : std::vector<DcOp>();
}

}  // namespace tqNative
