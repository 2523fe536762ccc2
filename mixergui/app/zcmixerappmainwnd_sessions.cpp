// The main window's part of the sessions: the window title, the user's load and save requests, and
// the decision whether the application may close (hide to the tray, the remote-control question,
// the save question, the quit question, the console lock). The session's reads, the conversion and
// the loads the engine or a surface asks for are the services' (zcmainwndservices_*.cpp).
#include "zcmixerappmainwnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zccommunicator.h"
#include "zcenginelink.h"
#include "zcguicustomevent.h"
#include "zcmainwndinventory.h"
#include "zcmainwndservices.h"
#include "zcmainwndsessions.h"
#include "zcnotificationroad.h"
#include "zcsessionconversionnotices.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zemixercommandtype.h"

using namespace tqMixerAppUtils;

ZCMainWndSessions& ZCMixerAppMainWnd::Sessions() const { return Services().Sessions(); }

// ---- The title ------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::OnCurrentSessionNameChanged(const QString& qstrSessionPath, const bool& bIsDirty)
{
    const QString baseName = QFileInfo(qstrSessionPath).completeBaseName();
    QString title = Services().GetProductDisplayName() + " : " + baseName;
    if (bIsDirty && !baseName.isEmpty())
        title += '*';
    setWindowTitle(title);
}

// ---- Requests ---------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::OnLoadSessionRequested()
{
    if (IsRemoteConsoleConnected())
        return;
    // A second request while the dialog is open does nothing.
    disconnect(&GetEvents(), &ZCMainWndEvents::loadSession, this, &ZCMixerAppMainWnd::OnLoadSessionRequested);
    LoadSessionFromApp(&Services(), this, true, ZSLoadFlags(), QString());
    connect(&GetEvents(), &ZCMainWndEvents::loadSession, this, &ZCMixerAppMainWnd::OnLoadSessionRequested);
}

void ZCMixerAppMainWnd::OnSaveSessionRequested()
{
    disconnect(&GetEvents(), &ZCMainWndEvents::saveSession, this, &ZCMixerAppMainWnd::OnSaveSessionRequested);
    SaveSession(&Services(), this, QString());
    connect(&GetEvents(), &ZCMainWndEvents::saveSession, this, &ZCMixerAppMainWnd::OnSaveSessionRequested);
}

// ---- Close and quit ---------------------------------------------------------------------------------

void ZCMixerAppMainWnd::OnExit()
{
    close();
}

namespace
{
// True unless the answer is "Cancel".
bool AskRemoteControlQuestion(QWidget* parent)
{
    return AskMsgBox(parent,
                     QStringLiteral("Helmstack is now remote controlled. If you quit the application, your changes "
                                    "will not be saved. Are you sure?"),
                     {QStringLiteral("Cancel"), QStringLiteral("Ok")}, 1, 0, 1) != eMsgBoxBtnCancel;
}
}  // namespace

bool ZCMixerAppMainWnd::IsOkToCloseApp()
{
    return Inventory().IsRackOwnedRemotely() ? AskRemoteControlQuestion(this) : Services().AskToSaveSessionBeforeExit();
}

void ZCMixerAppMainWnd::closeEvent(QCloseEvent* event)
{
    ZCMainWndSessions& sessions = Sessions();
    if (event->spontaneous() && GetEngineLink().Logic().IsNeedToHideOnCloseEvent())
    {
        // The user closed the window: the application goes on in the system tray.
        hide();
        RefreshOverviewPlugins();
        event->ignore();
        return;
    }
    if (sessions.IsClosing())
    {
        event->accept();
        return;
    }
    if (sessions.IsAskingToClose())
    {
        event->ignore();
        return;
    }
    sessions.SetAskingToClose(true);
    const bool mayClose = IsOkToCloseApp();
    sessions.SetAskingToClose(false);
    if (!mayClose)
    {
        event->ignore();
        return;
    }
    m_pClockTimer->stop();
    disconnect(&GetEvents(), &ZCMainWndEvents::viewChangeUpdateFinished, this, &ZCMixerAppMainWnd::OnViewChangeUpdateFinished);
    sessions.SetClosing();
    m_pRoad->SetClosing();
    emit GetEvents().mainWndCloseRequested();
    QApplication::closeAllWindows();
    QMainWindow::closeEvent(event);
}
