// The main window's part of the scenes: the engine's requests that drive the top bar's scene menu,
// and the scene slots. The work is the services' ZCMainWndScenes; here the window drives the top
// bar's menu with the navigation keys a surface asks for.
#include "zcmixerappmainwnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include "itopbar.h"
#include "zcmainwndscenes.h"
#include "zcmainwndservices.h"

namespace
{
// A navigation key as the keyboard gives it, a press and a release, to the open pop-up menu: it
// holds the keyboard while it is open.
void PostMenuKey(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The same key, handled before this returns: the menu it closes is closed then.
void SendMenuKey(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    if (QApplication::activePopupWidget() != target)
        return;  // the press closed it; its release goes nowhere
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}
}  // namespace

ZCMainWndScenes& ZCMixerAppMainWnd::GetScenes() const { return Services().Scenes(); }

void ZCMixerAppMainWnd::CreateScenes()
{
    // The menu may also be opened or closed from the top bar itself: whenever the active window
    // changes, the GUI thread writes down what the engine's thread will read.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { RefreshSceneMenuOpen(); });
}

// GUI thread: the top bar's answer, kept for the engine's thread.
bool ZCMixerAppMainWnd::RefreshSceneMenuOpen()
{
    const bool open = m_pTopBar != nullptr && m_pTopBar->IsSceneMenuOpen();
    GetScenes().SetSceneMenuOpen(open);
    return open;
}

// ---- The surfaces' scene-menu questions (GUI thread) ----------------------------------------------
// The road asks these for the engine's thread, which waits for the answer; the other requests
// (next, previous, sub-menu, recall selected, store new, open) travel the road as posted requests
// and come back as the window's signals.

int ZCMixerAppMainWnd::CloseSceneMenuForSurface()
{
    RefreshSceneMenuOpen();
    return GetScenes().CloseSceneMenuForSurface([this] {
        SendMenuKey(Qt::Key_Escape);
        RefreshSceneMenuOpen();
    });
}

int ZCMixerAppMainWnd::CloseSceneSubmenu()
{
    RefreshSceneMenuOpen();
    return GetScenes().CloseSceneSubmenu([this] { emit GetEvents().closeSceneSubmenu(); });
}

// ---- Scene slots (GUI thread) ------------------------------------------------------------------------

void ZCMixerAppMainWnd::OnOpenSceneMenu()
{
    if (m_pTopBar == nullptr || RefreshSceneMenuOpen())
        return;
    if (!isActiveWindow())
        ShowTab(0);
    m_pTopBar->BuildSceneMenu(true);
    // The top bar's pop-up is modal: open until it returns.
    GetScenes().SetSceneMenuOpen(true);
    m_pTopBar->ShowSceneMenu();
    RefreshSceneMenuOpen();
}

void ZCMixerAppMainWnd::OnCloseSceneMenu()
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Escape);
}

void ZCMixerAppMainWnd::OnPreviousSceneSelection()
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Up);
}

void ZCMixerAppMainWnd::OnNextSceneSelection(bool bOpenMenu)
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Down);
    else if (bOpenMenu)
        OnOpenSceneMenu();
}

void ZCMixerAppMainWnd::OnOpenSceneSubmenu()
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Right);
}

void ZCMixerAppMainWnd::OnCloseSceneSubmenu()
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Left);
}

void ZCMixerAppMainWnd::OnRecallSelectedScene()
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Return);
}

void ZCMixerAppMainWnd::OnRequestStoreSceneFromUserKeys()
{
    if (!IsRemoteConsoleConnected())
        Services().RequestStoreScene(true);
}

void ZCMixerAppMainWnd::OnUpdateTrackStateToSnapshot() { GetScenes().UpdateTrackStateToSnapshot(); }

