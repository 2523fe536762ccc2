// The window a tab page is shown in once the user has dragged it off the main window, for example
// onto a second screen. It holds a top bar of its own in which the page sits, follows the main
// window's lock, full-screen requests and top-bar updates, and gives the page back to the main
// window when the user closes it. The main window creates it, connects it and keeps the list of
// detached tabs.
#pragma once

#include <QFrame>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

#include "zstopbarupdate.h"

class ITopBar;
class QScrollArea;
class QVBoxLayout;
class ZCMainWndEvents;
class ZCTabifierInterface;

class ZCPopupDlg : public QFrame
{
    Q_OBJECT
public:
    // The only view whose pop-up takes the size the main window asks for.
    static constexpr int kResizableView = 7;
    static constexpr int kUnknownUpdateType = -19;

    ZCPopupDlg(QString title, int viewId, ZCTabifierInterface* tabifier, ITopBar* topBar, ZCMainWndEvents* mainWindow);

    int GetViewId() const { return m_ViewId; }
    ITopBar* GetTopBar() const { return m_pTopBar; }
    bool IsMainWindowClosing() const { return m_bMainWindowClosing; }
    // Makes the window fit the work area: the window, its frame included, takes no more than the
    // area and is moved in from where it stands until all of it lies inside the area; what of the
    // content does not fit scrolls. A content that grows later stays inside the area too.
    void FitIntoWorkArea(const QRect& workArea);
    // Puts the window with its frame's top-left corner at the point, framed yet or not (before it
    // shows, or before the window manager has framed it), then fits it into the work area as above.
    void OpenAt(const QPoint& at, const QRect& workArea);
    QScrollArea* GetScrollArea() const { return m_pScroll; }
    // Into or out of full screen, whether or not the window system has made the window active yet
    // (a click on the window's own top bar).
    void ToggleFullScreen();

signals:
    void fullScreenModeChanged(int32_t viewId);
    void IWillBeDeleted(ZCPopupDlg* pMe);
    void KeyDownSignal(uint32_t uKeyCode, uint nativeVirtualKeyCode);
    void KeyUpSignal(uint32_t uKeyCode, uint nativeVirtualKeyCode);
    void windowMoved();

public slots:
    int OnUpdateTopBar(ZSTopBarUpdate update);
    void ForceCloseDlg(int tabPageId);
    void closeSelf();
    void BringDlgFront(int32_t tabPageId);
    void ToggleFullScreenWindow();
    void ShowNormalWindow();
    void HandleParentLockStatusChanged(bool locked);
    void CloseDialog();
    void ResizePopUp(uint uiWidth, uint uiHeight);
    void OnSetPresetNameDirty();
    void MainWindowClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // A close the program makes only hides the window: no docking back, no signal.
    void CloseByProgram();
    // The window takes its content's size, within the room it was given.
    void ApplySize();
    // The content's size with the scroll bars it needs, at most the room.
    QSize SizeWithin(const QSize& room) const;

    QVBoxLayout* m_pOuterLayout = nullptr;
    QVBoxLayout* m_pInnerLayout = nullptr;
    QScrollArea* m_pScroll = nullptr;
    QWidget* m_pContent = nullptr;
    QSize m_Room{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QRect m_WorkArea;           // the area the window was fitted into, invalid before
    bool m_bSizeAsked = false;  // the main window gave the size (view 7)
    ITopBar* m_pTopBar = nullptr;
    ZCTabifierInterface* m_pTabifier = nullptr;
    QString m_Title;
    int m_ViewId = -1;
    bool m_bMainWindowClosing = false;
    bool m_bClosingByProgram = false;
};
