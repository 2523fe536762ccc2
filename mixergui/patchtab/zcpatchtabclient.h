// The patch tab's answers to the matrix manager: valid ids, the current sub view, the device
// selections, the five zoom levels with their geometry and the zoom step the grid asks for, and
// the fixed choices of this console model. The patch tab owns one and keeps its state current;
// the grid's full refresh after a zoom step is the tab's, reached through a callback.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "ipatchtabclient.h"

class ZCMainWndInterface;
class ZCMatrixManager;

// The geometry of one zoom level.
struct ZSPatchZoomLevel
{
    int32_t iCellWidth;
    int32_t iCellHeight;
    int32_t iTextX;
    int32_t iTextY;
    int32_t iRowHeaderFontSize;
    int32_t iColHeaderFontSize;
    int32_t iMinRowLines;
    int32_t iMinColLines;
};

class ZCPatchTabClient : public IPatchTabClient
{
public:
    static constexpr int kMaxZoomLevel = 4;
    static constexpr int kStartZoomLevel = 3;

    ZCPatchTabClient() = default;

    // Fills the five levels (an existing entry is overwritten); 0.
    int BuildZoomLevelTable();

    void SetMainWndInterface(ZCMainWndInterface* mainWnd) { m_pMainWndInterface = mainWnd; }
    void SetMatrixManager(ZCMatrixManager* manager) { m_pManager = manager; }
    // The tab widget whose window decides IsActiveWindow; none answers false.
    void SetTabWidget(QWidget* tab) { m_pTab = tab; }
    // Rebuilds the grid of the current sub view for a new zoom level (headers from the device list
    // already read, view properties, current rows); answers 0 or the first failure.
    void SetRefreshCallback(std::function<int(bool keepDeviceList)> refresh) { m_Refresh = std::move(refresh); }

    void SetCurrentSubView(int subView) { m_CurrentSubView = subView; }
    std::set<int>& RowDeviceSelection() { return m_RowDeviceSelection; }
    std::set<int>& ColDeviceSelection() { return m_ColDeviceSelection; }
    int ZoomLevel() const { return m_ZoomLevel; }
    void SetZoomLevel(int level) { m_ZoomLevel = level; }

    // The cell width used when the current level has no entry.
    virtual int GetDefaultCellWidth() { return 18; }

    // IPatchTabClient
    bool IsValidMainSelectorBtn(const int& id) override { return static_cast<unsigned>(id) < 7u; }
    bool IsValidSubView(const int& subView) override { return static_cast<unsigned>(subView) < 10u; }
    bool IsActiveWindow() override { return m_pTab && m_pTab->isActiveWindow(); }
    int GetCurrentSubView() override { return m_CurrentSubView; }
    bool IsTrackHandleInRowSelection(int trackHandle) override;
    bool IsTrackHandleInColSelection(int trackHandle) override;
    int GetMinRowLines() override;
    int GetMinColLines() override;
    int GetCellWidth() override;
    int GetCellHeight() override;
    int GetTextXPos() override;
    int GetTextYPos() override;
    int GetRowHeaderFontSize() override;
    int GetColHeaderFontSize() override;
    int UpdateZoomLevel(const bool* zoomIn) override;
    bool IsMaxZoomLevel() override { return m_ZoomLevel == kMaxZoomLevel; }
    bool IsMinZoomLevel() override { return m_ZoomLevel == 0; }
    QString GetTagText() override { return m_TagText; }
    int GetIOTrackHandleByBankAndIndex(int bank, int slotIndex) override;
    bool IsColumnNodeUpdateEnabled() override { return false; }
    bool UseConfirmPatchChange() override { return true; }
    bool ShowCueInMixOutputs() override { return true; }
    std::unordered_map<int, int> GetColorTableOverrides() override { return {}; }
    std::unordered_map<int, int> GetColorOverrides() override { return {}; }
    int GetChannelNumberingBase() override { return 0; }

private:
    // The current level's record, null (with the log line under the getter's name) when absent.
    const ZSPatchZoomLevel* CurrentLevel(const char* getter) const;
    int LevelField(int32_t ZSPatchZoomLevel::*field, const char* getter, int fallback) const;

    std::map<int, ZSPatchZoomLevel> m_ZoomLevels;
    int m_ZoomLevel = kStartZoomLevel;
    int m_CurrentSubView = 0;
    std::set<int> m_RowDeviceSelection;
    std::set<int> m_ColDeviceSelection;
    QString m_TagText;
    ZCMainWndInterface* m_pMainWndInterface = nullptr;
    ZCMatrixManager* m_pManager = nullptr;
    QPointer<QWidget> m_pTab;
    std::function<int(bool)> m_Refresh;
};
