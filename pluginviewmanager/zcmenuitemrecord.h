// The record attached as item data to every popup-menu item this library adds, with a fixed
// 904-byte layout (a flat summary, a tag, the measure and draw callbacks, the styles and shared
// drawing handles), and the recognition and owner-draw entry points that host windows call.
#pragma once

#include "nativewindow.h"
#include "zcfixedstring.h"
#include "zcmenuuicustomization.h"
#include "zcnativehandleregistry.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// The flat copy of an item's look, refreshed after the item is added and after it is styled.
struct ZSMenuItemSummary
{
    std::uint8_t m_Separator;
    std::uint8_t m_Reserved[7];
    std::uint64_t m_UserData;
    std::uint64_t m_CheckMarkBitmap;
    std::uint64_t m_Font;
    std::uint64_t m_Pen;
    std::int32_t m_TextLength;
    char m_Text[260];
};
static_assert(sizeof(ZSMenuItemSummary) == 304, "summary block is 304 bytes");

using ZTMeasureItemProc = void (*)(tqNative::Handle window, tqNative::MeasureItemRequest* request);
using ZTDrawItemProc = void (*)(tqNative::Handle dc, tqNative::DrawItemRequest* request);

struct ZCMenuItemRecord
{
    static constexpr std::uint32_t kTag = 0xDEAD7371;
    static constexpr std::uint32_t kVersion = 1;

    ZSMenuItemSummary m_Summary;
    std::uint32_t m_Tag;
    std::uint32_t m_Version;
    ZTMeasureItemProc m_pMeasure;
    ZTDrawItemProc m_pDraw;
    std::uintptr_t m_UserData;
    ZCMenuUICustomization m_OwnStyle;
    ZCMenuUICustomization m_MergedStyle;  // filled before the menu is shown
    ZCSharedFont m_Font;
    ZCSharedPen m_Pen;
    ZCSharedBitmap m_CheckMark;
    ZCFixedString<255> m_Text;
    bool m_Separator;

    // Copies user data, handles, text and separator flag into the summary block.
    void RefreshSummary();
};
static_assert(sizeof(ZCMenuItemRecord) == 904, "item record is 904 bytes");

// A new record (tag, version, the library's callbacks), counted among the live records.
ZCMenuItemRecord* CreateMenuItemRecord();
// Releases the record's shared handles and frees it; pointers that are not live records are left.
void FreeMenuItemRecord(ZCMenuItemRecord* record);
// The record that item data names: the data points at a live record (its summary) or at the
// tagged part of one. Anything else is not a record and is never read.
ZCMenuItemRecord* RecogniseMenuItemRecord(std::uintptr_t itemData);
// How many records are alive (for leak checks).
std::size_t LiveMenuItemRecordCount();

// The library's owner-draw callbacks.
void MeasureMenuItemRecord(tqNative::Handle window, tqNative::MeasureItemRequest* request);
void DrawMenuItemRecord(tqNative::Handle dc, tqNative::DrawItemRequest* request);
// The plain look of an item known only by its summary block.
void MeasureMenuItemSummary(tqNative::Handle window, const ZSMenuItemSummary& summary,
                            tqNative::MeasureItemRequest* request);
void DrawMenuItemSummary(tqNative::Handle dc, const ZSMenuItemSummary& summary, tqNative::DrawItemRequest* request);

// For a host window's procedure: answers the measure and draw requests of items whose data is a
// record of this library (through the record's own callbacks) and returns true; false for any
// other message or item data, which the window handles itself.
bool HandleMenuItemMessage(tqNative::Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
