// The PATCH page: the main selector with the column selector beside it, the row selector with the
// routing grid beside it. It turns panel clicks into the current patch sub view and the device
// selections, remembers each sub view's scroll positions, owns the matrix manager that fills the
// grid and tells the engine of every sub-view change. A product subclass registers its sub views.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#include "zcgeneraltabpage.h"
#include "zcmatrixmanager.h"
#include "zcpatchtabclient.h"
#include "zsselectorbtn.h"

class QFrame;
class QHBoxLayout;
class ZCDeviceSelectorBtns;
class ZCMainWndInterface;
class ZCSubViewPanel;
class ZSSurfaceCInfoPatchView;

class IPatchTab : public ZCGeneralTabPage
{
    Q_OBJECT
public:
    static constexpr uint16_t kTabId = 4;

    IPatchTab(ZCMainWndInterface* mainWnd, QObject* signalEmitter, int windowFlags, int mainSelectorBtn);
    ~IPatchTab() override;

    // ZCMixerView
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int kind) override;
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}

    virtual void SetAllMatrixViewProperties() = 0;
    virtual void ResetMatrixMode() { m_MatrixMode = 0; }
    virtual void SetShownMainSelectorBtn(int) {}
    virtual void SetRowSelectorPanel(QWidget* panel);
    virtual int CreateLayouts();
    virtual int CompleteInitialization() = 0;
    virtual void RegisterSubViews() = 0;
    virtual int BuildZoomLevelTable() { return m_Client.BuildZoomLevelTable(); }
    virtual void SetMatrixControlFrameSize(int width, int height);
    virtual int RefreshRowDeviceBtns();
    virtual int RefreshColDeviceBtns();

    void SetMainSelectorPanel(QWidget* panel);
    void SetColSelectorPanel(ZCSubViewPanel* panel);
    void SetMatrixControlFrame(QWidget* frame);
    void AddMainViewToRowSelectorBtnsMapEntry(int mainBtn, const std::vector<ZSSelectorBtn>& list);
    void AddMainViewToColSelectorBtnsMapEntry(int mainBtn, const std::vector<ZSSelectorBtn>& list);
    int AddSubView(int subView);
    int SetSelectedSubViewIndex(int subView);
    void SetMatrixViewProperties(int subView);
    void SetLastOutputSubView(int subView) { m_LastOutputSubView = subView; }
    int NotifyIOViewModeChanged();
    void SelectMainViewBySurfaceSubview(int surfaceSubView);

    int RefreshRowSelectorPanel(int mainBtn);
    int RefreshColSelectorPanel(int mainBtn);
    int SelectRowPanelButtons(int subView);
    int SelectColPanelButtons(int subView);
    int RefreshSelectorPanels();
    int RefreshCurrentMatrixView(bool keepDeviceList);
    int RefreshCurrentMatrixViewHeadersForInventoryInfo(bool keepDeviceList);

    // Read access for the page's owner and its tests.
    int GetCurrentSubView() const { return m_CurrentSubView; }
    int GetRequestedSubView() const { return m_RequestedSubView; }
    int GetMainSelectorBtn() const { return m_MainSelectorBtn; }
    const std::vector<int>& GetSubViews() const { return m_SubViews; }
    const std::vector<int>& RowDeviceSelection() const { return m_RowDeviceSelection; }
    const std::vector<int>& ColDeviceSelection() const { return m_ColDeviceSelection; }
    const std::map<int, int>& RowScrollPositions() const { return m_RowScrollPos; }
    const std::map<int, int>& ColScrollPositions() const { return m_ColScrollPos; }
    const std::map<int, std::vector<ZSSelectorBtn>>& RowSelectorBtns() const { return m_RowSelectorBtns; }
    const std::map<int, std::vector<ZSSelectorBtn>>& ColSelectorBtns() const { return m_ColSelectorBtns; }
    const ZTHostChannelsMap& TrackDescriptions() const { return m_TrackDescriptions; }
    ZCMatrixManager* GetMatrixManager() const { return m_pMatrixManager; }
    ZCPatchTabClient& Client() { return m_Client; }
    ZCSubViewPanel* RowSelectorPanel() const { return m_pRowSelectorPanel; }
    ZCSubViewPanel* ColSelectorPanel() const { return m_pColSelectorPanel; }
    QFrame* MatrixControlFrame() const { return m_pMatrixControlFrame; }

signals:
    void handleChangeSubViewByMirror(int subView);
    void RefreshMatrix();

public slots:
    void OnRefreshMatrix() { RefreshSelectorPanels(); }
    void OnClearAllBtnClicked();
    void OnMinusBtnClicked();
    void OnPlusBtnClicked();
    void RefreshView();
    int OnMainSelectorPanelBtnClicked(int32_t btnId);
    void OnMainSelectorPanelBtnTranslate(int32_t btnId);
    void OnRowSelectorPanelScrollPosChanged(int32_t scrollPos);
    void OnColSelectorPanelScrollPosChanged(int32_t scrollPos);
    void OnVNInventoryChanged() { RefreshForInventoryChange(); }
    void OnSoEMasterChanged() { RefreshForInventoryChange(); }
    void OnInitPatchScrolling();
    void OnDeviceChannelConfigurationChanged(const QString&) { RefreshForInventoryChange(); }
    int OnRowSelectorPanelButtonClicked(int32_t btnId);
    int OnColumnSelectorPanelButtonClicked(int32_t btnId);
    void OnCurrentChannelChanged(unsigned int stripType, unsigned int stripIndex);

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

    // The sub view last asked of the engine; the engine's track list makes it current.
    void SetRequestedSubView(int subView) { m_RequestedSubView = subView; }
    int RefreshForInventoryChange();
    int ReportSubView(int subView);

    ZCMainWndInterface* m_pMainWndInterface;
    ZCMatrixManager* m_pMatrixManager = nullptr;
    ZCPatchTabClient m_Client;

private:
    static void ToggleTrackHandle(std::vector<int>& selection, int handle);
    int CheckSelectedDevices(ZCSubViewPanel* panel, const std::map<int, std::vector<ZSSelectorBtn>>& lists,
                             const std::vector<int>& selection);
    void SyncClientSelections();
    // Rebuilds a device button list from the inventory and hands it to the panel.
    int RefreshDeviceBtns(std::vector<ZSSelectorBtn>& list, ZCSubViewPanel* panel);
    int OnTrackList(const ZSSurfaceCInfoPatchView& list);

    std::vector<int> m_SubViews;
    int m_CurrentSubView = 0;
    int m_RequestedSubView = 0;
    ZTHostChannelsMap m_TrackDescriptions;
    std::map<int, int> m_RowScrollPos;
    std::map<int, int> m_ColScrollPos;
    std::vector<int> m_RowDeviceSelection;
    std::vector<int> m_ColDeviceSelection;
    int m_LastInputSubView = 0;
    int m_LastOutputSubView = 2;
    std::map<int, std::vector<ZSSelectorBtn>> m_RowSelectorBtns;
    std::map<int, std::vector<ZSSelectorBtn>> m_ColSelectorBtns;
    int m_MainSelectorBtn;
    QHBoxLayout* m_pFirstHorzLayout = nullptr;
    QHBoxLayout* m_pSecondHorzLayout = nullptr;
    ZCSubViewPanel* m_pRowSelectorPanel = nullptr;
    ZCSubViewPanel* m_pColSelectorPanel = nullptr;
    QFrame* m_pMatrixControlFrame = nullptr;
    int m_MatrixMode = 0;
    ZCDeviceSelectorBtns* m_pDeviceBtns;
};
