// The top-level tab page: one per view of the console, addressed by its tab id. It hosts child
// pages (IChildTabPage) in a page map and answers the view operations the main window calls with
// neutral values that a derived page overrides where it needs to.
#pragma once

#include <QMap>
#include <QString>

#include <atomic>
#include <cstdint>
#include <set>

#include "zcmixerview.h"
#include "zssurfaceids.h"

class QVBoxLayout;
class IChildTabPage;

// What a view registered with a page is asked (nothing in this program registers one): whether
// the main view was shown, and the engine's structs.
class ZIChildView
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~ZIChildView() = default;
    virtual void OnMainViewShown(bool shown) = 0;                                    // 1
    virtual void Reserved2() {}                                                      // 2
    virtual void Reserved3() {}                                                      // 3
    virtual int NotifyMixerStruct(const tqMixerNS::ZSMixerBasicStruct* record) = 0;  // 4
};

class ZCGeneralTabPage : public ZCMixerView
{
    Q_OBJECT
public:
    // The room every top-level page fills: the main window's width, its height below the top bar.
    static constexpr int kPageFrameWidth = 1280;
    static constexpr int kPageFrameHeight = 693;

    ZCGeneralTabPage(const QString& name, uint16_t tabId, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCGeneralTabPage() override;

    // (1) and (3) stay for every derived page to answer.
    int NotifyView_SurfaceCInfo_OnMainThread(const ZSSurfaceControlInfo* info) override;  // (2)
    bool IsShown() override;                                                              // (4)
    int NotifyChildViews(const tqMixerNS::ZSMixerBasicStruct* record) override;           // (5)
    void SetShown(const bool& shown) override;                                            // (6)

    virtual void AddPage(QWidget* page);                                           // 7
    virtual bool AcceptsWhileHidden(const tqMixerNS::ZSMixerBasicStruct* record);  // 8
    virtual int ActivateView();                                                    // 9
    virtual int DeactivateView();                                                  // 10
    virtual int RedrawView();                                                      // 11
    virtual int AddWidget(QWidget* widget);                                        // 12

    IChildTabPage* FindChildPage(int pageId) const;
    void ShowPage();
    void HidePage();
    int ForwardToChildViews(bool shown);

    const QString& GetTabName() const { return m_TabName; }
    // For pages built under one name and renamed by the GUI builder.
    void SetTabName(const QString& name) { m_TabName = name; }
    bool IsCaptionEnabled() const { return m_bCaption; }
    void SetCaptionEnabled(bool enabled) { m_bCaption = enabled; }
    const ZSSurfaceViewID& GetViewID() const { return m_ViewID; }
    // The number by which the main window and the engine address the page.
    uint16_t GetTabId() const { return m_ViewID.m_View; }
    void SetTabId(uint16_t tabId) { m_ViewID.m_View = tabId; }
    QVBoxLayout* GetPageLayout() const { return m_pPageVLayout; }
    QFrame* GetPageFrame() const { return m_pPageFrame; }

protected:
    // Keep a copy of the widget's visibility that the engine's threads may read.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // For derived pages that host child pages: records a page under its id.
    void RegisterChildPage(int pageId, IChildTabPage* page) { m_PageMap[pageId] = page; }

    QVBoxLayout* m_pPageVLayout = nullptr;

private:
    QFrame* m_pPageFrame = nullptr;
    QString m_TabName;
    // Both are read on the engine's notification threads (IsShown), so never as widget state.
    std::atomic<bool> m_bShown{false};
    std::atomic<bool> m_bVisible{false};
    bool m_bCaption = true;
    ZSSurfaceViewID m_ViewID;
    std::set<ZIChildView*> m_ChildViews;
    QMap<int, IChildTabPage*> m_PageMap;
};
