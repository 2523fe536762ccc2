// The patch tab's answers to the matrix manager and its zoom levels (see zcpatchtabclient.h).
#include "zcpatchtabclient.h"

#include "zcmainwndinterface.h"
#include "zcmatrixmanager.h"
#include "zlog.h"

namespace {

// The zoom table, level 0 (smallest) to 4.
constexpr ZSPatchZoomLevel kZoomLevels[ZCPatchTabClient::kMaxZoomLevel + 1] = {
    {7, 7, 0, 0, 5, 5, 74, 128},    {10, 10, 0, 0, 7, 7, 54, 96},   {13, 13, 0, 0, 8, 8, 42, 68},
    {18, 18, 1, 1, 11, 11, 30, 48}, {26, 26, 2, 2, 14, 14, 20, 34},
};

// What a getter answers when the current level has no record.
constexpr ZSPatchZoomLevel kFallback = {18, 18, 1, 1, 12, 12, 48, 48};

}  // namespace

int ZCPatchTabClient::BuildZoomLevelTable()
{
    for (int level = 0; level <= kMaxZoomLevel; ++level)
        m_ZoomLevels[level] = kZoomLevels[level];
    return 0;
}

const ZSPatchZoomLevel* ZCPatchTabClient::CurrentLevel(const char* getter) const
{
    const auto found = m_ZoomLevels.find(m_ZoomLevel);
    // No entry means the table has not been built yet, or SetZoomLevel, which checks nothing, was
    // given a level outside 0 to 4.
    if (found != m_ZoomLevels.end())
        return &found->second;
    ZLOG(6, getter << ": Patch zoom level index not found in map.");
    return nullptr;
}

bool ZCPatchTabClient::IsTrackHandleInRowSelection(int trackHandle)
{
    // Active in debug builds only; in release, -1 is looked up like any other handle.
    Q_ASSERT_X(trackHandle != -1, "IPatchTab::IsTrackHandleInRowSelection", "trackHandle != tqEnum_Unknown");
    return m_RowDeviceSelection.count(trackHandle) != 0;
}

bool ZCPatchTabClient::IsTrackHandleInColSelection(int trackHandle)
{
    return m_ColDeviceSelection.count(trackHandle) != 0;
}

// One lookup serves the geometry getters: the field pointer picks which number is read. At start
// level 3, iMinRowLines gives 30; with no table entry the getter's name is logged and the
// fallback, 48, is answered.
int ZCPatchTabClient::LevelField(int32_t ZSPatchZoomLevel::*field, const char* getter, int fallback) const
{
    const ZSPatchZoomLevel* level = CurrentLevel(getter);
    return level ? level->*field : fallback;
}

int ZCPatchTabClient::GetCellWidth()
{
    // The fallback comes from the tab first, every time.
    const int fallback = GetDefaultCellWidth();
    // GetDefaultCellWidth is virtual, so a derived client can change this fallback, unlike the
    // others, which come from kFallback.
    return LevelField(&ZSPatchZoomLevel::iCellWidth, "IPatchTab::GetCellWidth", fallback);
}

int ZCPatchTabClient::GetMinRowLines()
{
    return LevelField(&ZSPatchZoomLevel::iMinRowLines, "IPatchTab::GetMinRowLines", kFallback.iMinRowLines);
}
int ZCPatchTabClient::GetMinColLines()
{
    return LevelField(&ZSPatchZoomLevel::iMinColLines, "IPatchTab::GetMinColLines", kFallback.iMinColLines);
}
int ZCPatchTabClient::GetCellHeight()
{
    return LevelField(&ZSPatchZoomLevel::iCellHeight, "IPatchTab::GetCellHeight", kFallback.iCellHeight);
}
int ZCPatchTabClient::GetTextXPos()
{
    return LevelField(&ZSPatchZoomLevel::iTextX, "IPatchTab::GetTextXPos", kFallback.iTextX);
}
int ZCPatchTabClient::GetTextYPos()
{
    return LevelField(&ZSPatchZoomLevel::iTextY, "IPatchTab::GetTextYPos", kFallback.iTextY);
}
int ZCPatchTabClient::GetRowHeaderFontSize()
{
    return LevelField(&ZSPatchZoomLevel::iRowHeaderFontSize, "IPatchTab::GetRowHeaderFontSize",
                      kFallback.iRowHeaderFontSize);
}
int ZCPatchTabClient::GetColHeaderFontSize()
{
    return LevelField(&ZSPatchZoomLevel::iColHeaderFontSize, "IPatchTab::GetColHeaderFontSize",
                      kFallback.iColHeaderFontSize);
}

// A null pointer counts as zooming out, like false. Stepping past either end changes nothing and
// skips the refresh: at level 4, zooming in gives 5 and answers 0.
int ZCPatchTabClient::UpdateZoomLevel(const bool* zoomIn)
{
    bool failed = false;
    if (m_ZoomLevel > kMaxZoomLevel)
    {
        ZLOG(6, "IPatchTab::UpdateZoomLevel: Illegal zoom level index.");
        failed = true;
    }
    const int next = m_ZoomLevel + (zoomIn && *zoomIn ? 1 : -1);
    // A level already above the range can still step back into it: from 5, zooming out gives 4 and
    // carries on, while zooming in gives 6 and answers -1.
    if (next < 0 || next > kMaxZoomLevel)
        return failed ? -1 : 0;
    // Stored before the refresh because the getters read m_ZoomLevel, so a rebuild that asks for
    // the geometry gets the new level's.
    m_ZoomLevel = next;
    // The grid is rebuilt for the new geometry: view first, then connections and marks.
    int result = m_Refresh ? m_Refresh(true) : 0;
    if (m_pManager)
    {
        const int connections = m_pManager->SendCurrentConnections();
        // Later steps run even after a failure, and the first non-zero result is kept: 0, then -1,
        // then -2 answers -1.
        if (result == 0)
            result = connections;
        const int marks = m_pManager->SendOrangeMarkups(nullptr);
        if (result == 0)
            result = marks;
    }
    return result;
}

int ZCPatchTabClient::GetIOTrackHandleByBankAndIndex(int bank, int slotIndex)
{
    // Without a main window the answer is -1, the value IsTrackHandleInRowSelection asserts
    // against.
    return m_pMainWndInterface ? m_pMainWndInterface->GetIOTrackHandleByBankAndIndex(bank, slotIndex) : -1;
}
