// The SHOW tab: a narrow page selector on the left and, beside it, one of its pages (scenes,
// recall safe, sessions). It switches pages on a selector click or a surface's page request,
// wears the visible page's background, refreshes the visible page when the main window asks and
// forwards the main window's scene questions to the scenes page. It keeps no mixer state.
#pragma once

#include "zcgeneraltabpage.h"
#include "zemixercontrolids.h"

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCScenesTab;
class ZSSurfaceControlInfo;

class ZCShowTab : public ZCGeneralTabPage
{
    Q_OBJECT
public:
    // The control-info kind by which a surface picks a SHOW page.
    static constexpr uint16_t kInfoKindShowPage = tqMixerNS::eSurfaceInfo_ShowPage;

    ZCShowTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent = nullptr,
              Qt::WindowFlags flags = Qt::WindowFlags());

    // GUI thread. Kind 0 (the notification road's delivery): act on it while the tab is shown;
    // kind 1: act on it.
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int kind) override;
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}
    void AddPage(QWidget* page) override;

    virtual void BuildViewSelector();
    virtual void ConnectViewSelector();
    virtual void SelectSubViewBySurface(const ZSSurfaceControlInfo* info);
    virtual int CreateNewScene();
    virtual int GetSelectedSceneIndex();
    virtual void HandleSubViewRequest(const ZSSurfaceControlInfo* info);
    virtual void CreateViewSelector();
    // Checks the selector button of the page, so that the page shows as after a click.
    virtual void SwitchToPage(int pageId, int sameId);

    QPushButton* GetSelectorButton(int position) const;
    QButtonGroup* GetButtonGroup() const { return m_pButtonGroup; }
    QWidget* GetPage(int pageId) const;
    QString GetPageStyleSheet(int pageId) const;

public slots:
    void OnSubViewChanged(QAbstractButton* button);
    void RefreshView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowCheckedPage();
    void ApplyPageStyleSheet(int pageId);

    ZCMainWndInterface* m_pMainWndInterface;
    ZCMainWndEvents* m_pSignalSource;
    QHBoxLayout* m_pHLayout = nullptr;
    QFrame* m_pSelectorFrame = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    QPushButton* m_Buttons[4] = {};
    QMap<int, QWidget*> m_Pages;
};
