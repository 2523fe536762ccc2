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
#include "zcmixerallgetter.h"
#include "zcpatchtabclient.h"
#include "zsselectorbtn.h"

class QFrame;
class QHBoxLayout;
class ZCDeviceSelectorBtns;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCSubViewPanel;
class ZSSurfaceCInfoDevicesOutConnData;
class ZSSurfaceCInfoPatchView;
class ZSSurfaceDeviceChannelAssignmentPairsInfo;
namespace tqMixerNS {
struct ZSMixerControl;
}

class IPatchTab : public ZCGeneralTabPage, public ZCMixerParamGetter
{
    Q_OBJECT
public:
    static constexpr uint16_t kTabId = eSurfaceView_Patch;
    // The kinds NotifyView_SurfaceCInfo takes (GUI thread): a patch-view notification as the main
    // window hands it over, and the kinds it is applied as.
    enum ZENotificationKind : int
    {
        eKindHandedOver = 0,
        eKindFieldUpdate = 1,  // a single-field, text, device-colour or sub-view mirror update
        eKindTrackList = 2,
        eKindAssignmentPairs = 5,
        eKindDevicesOutConnData = 11,
    };

    IPatchTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalEmitter, int windowFlags, int mainSelectorBtn);
    ~IPatchTab() override;

    // ZCMixerView
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int kind) override;
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct* record, int) override
    {
        NotifyView_MixerParam(record);
    }
    // ZCMixerParamGetter: the engine's parameters, through the main window.
    int GetParam(tqMixerNS::ZSMixerParam* param) override;

    // Mixer controls and parameters the main window passes on; on the GUI thread.
    void NotifyView_MixerParam(const tqMixerNS::ZSMixerBasicStruct* record);
    // The main window's own assignment pairs for the grid; on the GUI thread.
    void NotifyView_AssignmentPairsInfo(const ZSSurfaceDeviceChannelAssignmentPairsInfo* info);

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
    int GetColorUpdateCount() const { return m_ColorUpdateCount; }

signals:
    void handleChangeSubViewByMirror(int subView);
    void RefreshMatrix();
    void RefreshRowColorBtns(const ZSSelectorBtn& button, int position);
    void RefreshColColorBtns(const ZSSelectorBtn& button, int position);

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

    // The patch-view notifications by their control fields (see the kinds above).
    int NotifySurface_SurfaceControlInfo_General_IO(const ZSSurfaceControlInfo* info);
    int ApplyFieldUpdate(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_Channel_AutoManual(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_Channel_SampleUnits(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_Channel_LatencyOnOff(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_Channel_LinkOnOff(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_TextChange(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_DeviceColor(const ZSSurfaceControlInfo& info);
    int NotifySurface_SurfaceControlInfo_General_IO_Mirror(const ZSSurfaceControlInfo& info);
    int NotifyView_MixerControl(const tqMixerNS::ZSMixerControl& control);
    int NotifyView_DelayTime(const tqMixerNS::ZSMixerControl& control);
    void GroupTrackDescriptionsByStripType(const ZSSurfaceCInfoPatchView& list);

    ZCMainWndInterface* m_pMainWndInterface;
    ZCMatrixManager* m_pMatrixManager = nullptr;
    ZCPatchTabClient m_Client;

private:
    static void ToggleTrackHandle(std::vector<int>& selection, int handle);
    // The cached description at an index of a strip-type group; null (with the log line under the
    // function's name) when the group or the index is not there.
    ZSPatchViewTrackDescription* CachedTrack(uint16_t group, double index, const char* function);
    // Copies one field of the notification's description at its index into the cache.
    int CopyTrackField(const ZSSurfaceControlInfo& info, uint16_t group,
                       int32_t& (*field)(ZSPatchViewTrackDescription&), const char* function);
    // Applies a handed-over notification as its kind, while the page is shown.
    int ApplyHandedOver(const ZSSurfaceControlInfo& info, int kind);
    int CheckSelectedDevices(ZCSubViewPanel* panel, const std::map<int, std::vector<ZSSelectorBtn>>& lists,
                             const std::vector<int>& selection);
    void SyncClientSelections();
    // Rebuilds a device button list from the inventory and hands it to the panel.
    int RefreshDeviceBtns(std::vector<ZSSelectorBtn>& list, ZCSubViewPanel* panel);
    int OnTrackList(const ZSSurfaceCInfoPatchView& list);
    int OnDevicesOutConnData(const ZSSurfaceCInfoDevicesOutConnData& data);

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
    int m_ColorUpdateCount = 0;
};
