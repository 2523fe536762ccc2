// The main window's part of the sessions: the current session's name, path, folder and dirty state
// as the engine reports them, the window title, the load and save requests, the load chosen on a
// surface or named by the engine, the wait for a conversion, and the decision whether the
// application may close (hide to the tray, the remote-control question, the save question, the
// quit question, the console lock).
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

namespace
{
// A text field of a surface record, read within the field.
QString FieldText(const char* field, std::size_t width)
{
    return QString::fromUtf8(field, static_cast<int>(tqMixerNS::TextFieldLength(field, width)));
}
}  // namespace

ZCMainWndSessions& ZCMixerAppMainWnd::Sessions() const { return Services().Sessions(); }

// ---- What the engine reports ------------------------------------------------------------------------

void ZCMixerAppMainWnd::OnSessionDirty(bool dirtySession)
{
    QString name;
    bool unused = false;
    Services().GetCurrentSessionName(-1, name, unused);
    emit GetEvents().currentSessionChanged(name, dirtySession);
}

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
    if (m_bRemoteConsoleConnected)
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

void ZCMixerAppMainWnd::OnLoadSessionFromSurface(QVariant paramData)
{
    if (!paramData.canConvert<ZSSurfaceControlInfoSession>())
        return;
    const ZSSurfaceControlInfoSession info = paramData.value<ZSSurfaceControlInfoSession>();
    LoadSessionByPath(&Services(), this, FieldText(info.m_Text, sizeof info.m_Text), info.m_LoadFlags);
}

// ---- Conversion -------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::SessionConvertMessageDone()
{
    // An end with no load waiting (the wait gave up, or the engine converted on its own) loads
    // nothing.
    QString path;
    std::vector<uint8_t> options;
    if (!Sessions().TakePendingLoad(path, options))
        return;
    LoadSession(&Services(), this, path, LoadFlagsFromBytes(options));
}

void ZCMixerAppMainWnd::OnSessionConversionNotices(const QString& msg)
{
    m_pHost->CloseSplashScreen();
    ShowSessionConversionNotices(this, msg);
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
