// Menu item records: their life, their recognition from item data, and the owner-drawn look
// (measure and draw) of the items that carry them.
#include "zcmenuitemrecord.h"

#include "nativegdi.h"
#include "nativehandles.h"
#include "nativesystem.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

// Registry of the records that exist between CreateMenuItemRecord and FreeMenuItemRecord. The item
// data of a menu item is just a number and need not belong to a record, so it is looked up here
// before it is used as a pointer. Holding the addresses as integers means that a lookup
// dereferences nothing.
struct LiveRecords
{
    std::mutex mutex;
    std::unordered_set<std::uintptr_t> records;
};

LiveRecords& Live()
{
    static LiveRecords* live = new LiveRecords;  // outlives every static that may free records
    return *live;
}

// Distance from the start of a summary to the end of its text, where the tagged part begins.
// RecogniseMenuItemRecord subtracts it from item data that points to that part.
constexpr std::size_t kTaggedOffset = offsetof(ZSMenuItemSummary, m_Text) + sizeof(ZSMenuItemSummary::m_Text);
static_assert(kTaggedOffset == 304, "the tag follows the summary block");

// Width of the system's sub-menu arrow, read once.
std::int32_t ArrowWidth()
{
    // The lambda runs on the first call only, so a failed size query is remembered as 0 and not
    // tried again. The bitmap is deleted in both cases.
    static const std::int32_t width = [] {
        const tqNative::Handle arrow = tqNative::BitmapLoadSystem(tqNative::kSystemBitmapMenuArrow);
        tqNative::Size size;
        const bool ok = tqNative::BitmapGetSize(arrow, size);
        tqNative::ObjectDelete(arrow);
        return ok ? size.cx : 0;
    }();
    return width;
}

tqNative::ColourRef ToColourRef(const ZSMenuColour& c)
{
    return tqNative::MakeColour(c.r, c.g, c.b);
}

bool ShowsCheckColumn(const ZCMenuUICustomization& style)
{
    // The option is a negative one: a style without any option bits shows the column.
    return (style.m_Options & ZCMenuUICustomization::eOptionNoCheckMarkColumn) == 0;
}

}  // namespace

// Takes a snapshot of the record for MeasureMenuItemSummary and DrawMenuItemSummary, so it has to
// be called again after the text, font, pen, check mark, user data or separator flag changes. The
// handles are only lent to the summary; the record's holders remain their owners.
void ZCMenuItemRecord::RefreshSummary()
{
    m_Summary.m_Separator = m_Separator ? 1 : 0;
    m_Summary.m_UserData = m_UserData;
    m_Summary.m_CheckMarkBitmap = m_CheckMark.Get();
    m_Summary.m_Font = m_Font.Get();
    m_Summary.m_Pen = m_Pen.Get();
    // Leaves one byte for the closing zero. Longer text is cut in the summary alone; m_Text keeps
    // all of it.
    const std::size_t length = std::min(m_Text.size(), sizeof m_Summary.m_Text - 1);
    m_Summary.m_TextLength = static_cast<std::int32_t>(length);
    std::memcpy(m_Summary.m_Text, m_Text.c_str(), length);
    m_Summary.m_Text[length] = '\0';
}

// The record must be given back through FreeMenuItemRecord. A plain delete would leave its address
// in the registry, and RecogniseMenuItemRecord would go on returning it.
ZCMenuItemRecord* CreateMenuItemRecord()
{
    ZCMenuItemRecord* record = new ZCMenuItemRecord;
    std::memset(&record->m_Summary, 0, sizeof record->m_Summary);
    record->m_Tag = ZCMenuItemRecord::kTag;
    record->m_Version = ZCMenuItemRecord::kVersion;
    record->m_pMeasure = &MeasureMenuItemRecord;
    record->m_pDraw = &DrawMenuItemRecord;
    record->m_UserData = 0;
    record->m_Separator = false;
    auto& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    // Registered last, once the fields above are set, so that another thread cannot recognise a
    // half-filled record.
    live.records.insert(reinterpret_cast<std::uintptr_t>(record));
    return record;
}

void FreeMenuItemRecord(ZCMenuItemRecord* record)
{
    {
        // The block ends before the delete, so the record's destructor runs without the mutex
        // held.
        auto& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        // The erase is also the test: null, an unknown pointer or a second call for the same
        // record erases nothing and returns before the delete.
        if (live.records.erase(reinterpret_cast<std::uintptr_t>(record)) == 0)
            return;
    }
    // The holders release the font, pen and check mark as the record goes.
    delete record;
}

// Accepts two addresses for one record: its start and its tagged part 304 bytes further on. For a
// record at 0x10000, both 0x10000 and 0x10130 lead to it. The lock covers the lookup only, so the
// caller must see to it that the record is not freed while the result is in use.
ZCMenuItemRecord* RecogniseMenuItemRecord(std::uintptr_t itemData)
{
    if (itemData == 0)
        return nullptr;
    auto& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.records.count(itemData))
        return reinterpret_cast<ZCMenuItemRecord*>(itemData);
    // The comparison comes first so that the subtraction cannot wrap round below zero.
    if (itemData > kTaggedOffset && live.records.count(itemData - kTaggedOffset))
        return reinterpret_cast<ZCMenuItemRecord*>(itemData - kTaggedOffset);
    return nullptr;
}

std::size_t LiveMenuItemRecordCount()
{
    auto& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.records.size();
}

// ---- measuring

namespace {

// Creates a device context just for measuring. Without a font of its own, the text is measured in
// the font the new context starts with.
tqNative::Size TextExtentInFont(tqNative::Handle font, const char* text)
{
    tqNative::Size size;
    const tqNative::Handle dc = tqNative::DcCreate();
    if (font != tqNative::kNoHandle)
        tqNative::DcSelect(dc, font);
    tqNative::DcTextExtent(dc, text, size);
    tqNative::DcDestroy(dc);
    return size;
}

}  // namespace

void MeasureMenuItemRecord(tqNative::Handle, tqNative::MeasureItemRequest* request)
{
    // The message handler passes only the request on to this callback, so the record is looked up
    // again here. An unknown item leaves the request as it was.
    ZCMenuItemRecord* record = RecogniseMenuItemRecord(request->itemData);
    if (!record)
        return;
    if (record->m_Separator)
    {
        request->width = 100;
        request->height = 20;
        return;
    }
    const ZCMenuUICustomization& style = record->m_MergedStyle;
    const tqNative::Size text = TextExtentInFont(record->m_Font.Get(), record->m_Text.c_str());
    // Room for the sub-menu arrow is added for every text item. A text of 80 x 16 with an arrow of
    // 9, a check column of 15 and a margin of 3 gives 80 + 9 + 2 + 15 = 106 wide and 16 + 2 * 3 =
    // 22 high.
    std::int32_t width = text.cx + ArrowWidth() + 2;
    if (ShowsCheckColumn(style))
        width += tqNative::SystemMetric(tqNative::kMetricMenuCheckWidth);
    request->width = static_cast<std::uint32_t>(std::max(width, 0));
    // A negative margin could bring the sum below 0, which would turn into a huge unsigned height.
    request->height = static_cast<std::uint32_t>(std::max(text.cy + 2 * style.m_Margin, 0));
}

void MeasureMenuItemSummary(tqNative::Handle, const ZSMenuItemSummary& summary, tqNative::MeasureItemRequest* request)
{
    if (summary.m_Separator)
    {
        request->width = 100;
        request->height = 20;
        return;
    }
    // The stored length is limited to the buffer, and strnlen stops at an earlier zero, so neither
    // a wrong length nor a lacking terminator leads past m_Text.
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(summary.m_TextLength, 0)), sizeof summary.m_Text - 1);
    const std::string text(summary.m_Text, strnlen(summary.m_Text, length));
    const tqNative::Size extent = TextExtentInFont(static_cast<tqNative::Handle>(summary.m_Font), text.c_str());
    request->width = static_cast<std::uint32_t>(extent.cx + ArrowWidth() + 4);
    // Twice the text height, to match DrawMenuItemSummary, which starts the text a quarter of the
    // way down: a text 16 high gets an item of 32 and starts at 8, which centres it.
    request->height = static_cast<std::uint32_t>(2 * extent.cy);
}

// ---- drawing

void DrawMenuItemRecord(tqNative::Handle dc, tqNative::DrawItemRequest* request)
{
    ZCMenuItemRecord* record = RecogniseMenuItemRecord(request->itemData);
    if (!record)
        return;
    const ZCMenuUICustomization& style = record->m_MergedStyle;
    const bool disabled = (request->state & (tqNative::kDrawDisabled | tqNative::kDrawGrayed)) != 0;
    const bool selected = (request->state & tqNative::kDrawSelected) != 0;
    // Disabled wins over selected for the text, while the background below depends on selection
    // alone. A disabled item that is selected thus has disabled text on the selected background.
    const ZSMenuColour& text = disabled   ? style.m_TextColours[ZCMenuUICustomization::eTextDisabled]
                               : selected ? style.m_TextColours[ZCMenuUICustomization::eTextSelected]
                                          : style.m_TextColours[ZCMenuUICustomization::eTextNormal];
    const ZSMenuColour& back = selected ? style.m_SelectedBackground : style.m_Background;

    // The device context is borrowed, so the old colours, font and pen are kept and put back
    // before returning.
    const tqNative::ColourRef oldText = tqNative::DcSetTextColour(dc, ToColourRef(text));
    const tqNative::ColourRef oldBack = tqNative::DcSetBackColour(dc, ToColourRef(back));
    const std::int32_t checkWidth = tqNative::SystemMetric(tqNative::kMetricMenuCheckWidth);
    std::int32_t x = request->rect.left + 2;
    if (ShowsCheckColumn(style))
        x += checkWidth;
    // kNoHandle records that nothing was selected, so nothing is restored at the end.
    const tqNative::Handle oldFont =
        record->m_Font.IsNull() ? tqNative::kNoHandle : tqNative::DcSelect(dc, record->m_Font.Get());

    const tqNative::Rect& r = request->rect;
    if (record->m_Separator)
    {
        tqNative::DcTextOut(dc, x, r.top, "   ", &r);
        const tqNative::Handle oldPen =
            record->m_Pen.IsNull() ? tqNative::kNoHandle : tqNative::DcSelect(dc, record->m_Pen.Get());
        const std::int32_t middle = (r.top + r.bottom) / 2;
        // x serves as the start and also as the inset from the right edge: with x at 17 and the
        // right edge at 200, the line runs from 17 to 183.
        tqNative::DcLine(dc, tqNative::Point{x, middle}, tqNative::Point{r.right - x, middle});
        if (oldPen != tqNative::kNoHandle)
            tqNative::DcSelect(dc, oldPen);
    }
    else
    {
        tqNative::DcTextOut(dc, x, r.top + style.m_Margin, record->m_Text.c_str(), &r);
    }

    // The mark sits at the left edge, in the space the check column reserves; without that column
    // it would lie over the text.
    if ((request->state & tqNative::kDrawChecked) && ShowsCheckColumn(style) && !record->m_CheckMark.IsNull())
        tqNative::DcBlit(dc, tqNative::Point{0, r.top + style.m_Margin}, record->m_CheckMark.Get());

    // Also frees the record's font from the context: GDI does not delete a font properly while it
    // is selected, and the record's holder releases it later.
    if (oldFont != tqNative::kNoHandle)
        tqNative::DcSelect(dc, oldFont);
    tqNative::DcSetTextColour(dc, oldText);
    tqNative::DcSetBackColour(dc, oldBack);
}

void DrawMenuItemSummary(tqNative::Handle dc, const ZSMenuItemSummary& summary, tqNative::DrawItemRequest* request)
{
    const bool disabled = (request->state & (tqNative::kDrawDisabled | tqNative::kDrawGrayed)) != 0;
    const bool selected = (request->state & tqNative::kDrawSelected) != 0;
    // Light grey on dark grey for the normal state. The three channels of each value are equal, so
    // their byte order makes no difference.
    tqNative::ColourRef text = 0xBEBEBE;
    tqNative::ColourRef back = 0x383838;
    // Unlike in DrawMenuItemRecord, disabled decides both colours here: a disabled item keeps the
    // dark background even while it is selected.
    if (disabled)
        text = tqNative::SystemColour(tqNative::kColourGrayText);
    else if (selected)
    {
        text = tqNative::SystemColour(tqNative::kColourHighlightText);
        back = tqNative::SystemColour(tqNative::kColourHighlight);
    }
    const tqNative::ColourRef oldText = tqNative::DcSetTextColour(dc, text);
    const tqNative::ColourRef oldBack = tqNative::DcSetBackColour(dc, back);
    const tqNative::Handle font = static_cast<tqNative::Handle>(summary.m_Font);
    // The summary holds bare handles with no ownership, so each one is checked with IsLive before
    // use, and a dead one is passed over.
    const tqNative::Handle oldFont = tqNative::IsLive(font) ? tqNative::DcSelect(dc, font) : tqNative::kNoHandle;

    const tqNative::Rect& r = request->rect;
    const std::int32_t x = r.left + tqNative::SystemMetric(tqNative::kMetricMenuCheckWidth);
    const std::int32_t top = r.top + (r.bottom - r.top) / 4;
    if (summary.m_Separator)
    {
        const tqNative::Handle pen = static_cast<tqNative::Handle>(summary.m_Pen);
        const tqNative::Handle oldPen = tqNative::IsLive(pen) ? tqNative::DcSelect(dc, pen) : tqNative::kNoHandle;
        const std::int32_t middle = (r.top + r.bottom) / 2;
        tqNative::DcLine(dc, tqNative::Point{x, middle}, tqNative::Point{r.right - x, middle});
        if (oldPen != tqNative::kNoHandle)
            tqNative::DcSelect(dc, oldPen);
    }
    else
    {
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(summary.m_TextLength, 0)),
                                                         sizeof summary.m_Text - 1);
        tqNative::DcTextOut(dc, x, top, std::string(summary.m_Text, strnlen(summary.m_Text, length)), &r);
    }
    const tqNative::Handle check = static_cast<tqNative::Handle>(summary.m_CheckMarkBitmap);
    // The summary carries no style options, so the mark depends on the checked state and a live
    // bitmap alone.
    if ((request->state & tqNative::kDrawChecked) && tqNative::IsLive(check))
        tqNative::DcBlit(dc, tqNative::Point{0, top}, check);

    if (oldFont != tqNative::kNoHandle)
        tqNative::DcSelect(dc, oldFont);
    tqNative::DcSetTextColour(dc, oldText);
    tqNative::DcSetBackColour(dc, oldBack);
}

// Returns true only when the item belongs to a live record and has been measured or drawn. False
// tells the caller that the message is still unhandled, as for items of other menus.
bool HandleMenuItemMessage(tqNative::Handle window, std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    // lParam holds the address of the request, so 0 leaves nothing to work on.
    if (lParam == 0)
        return false;
    if (message == tqNative::kMsgMeasureItem)
    {
        auto* request = reinterpret_cast<tqNative::MeasureItemRequest*>(lParam);
        ZCMenuItemRecord* record = RecogniseMenuItemRecord(request->itemData);
        if (!record)
            return false;
        // A record whose tagged part does not carry our callbacks is drawn from its summary.
        if (record->m_Tag == ZCMenuItemRecord::kTag && record->m_pMeasure)
            record->m_pMeasure(window, request);
        else
            MeasureMenuItemSummary(window, record->m_Summary, request);
        return true;
    }
    if (message == tqNative::kMsgDrawItem)
    {
        auto* request = reinterpret_cast<tqNative::DrawItemRequest*>(lParam);
        ZCMenuItemRecord* record = RecogniseMenuItemRecord(request->itemData);
        if (!record)
            return false;
        // The record's own callback draws with its full style; the summary path uses the fixed or
        // system colours.
        if (record->m_Tag == ZCMenuItemRecord::kTag && record->m_pDraw)
            record->m_pDraw(request->dc, request);
        else
            DrawMenuItemSummary(request->dc, record->m_Summary, request);
        return true;
    }
    return false;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
