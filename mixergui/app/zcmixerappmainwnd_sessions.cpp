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
constexpr int kViewMixer1 = 0;

// A text field of a surface record, read within the field.
QString FieldText(const char* field, std::size_t width)
{
    return QString::fromUtf8(field, static_cast<int>(tqMixerNS::TextFieldLength(field, width)));
}
}  // namespace

ZCMainWndSessions& ZCMixerAppMainWnd::Sessions() const { return Services().Sessions(); }

// ---- What the engine reports ------------------------------------------------------------------------

void ZCMixerAppMainWnd::GetCurrentSessionName(int, QString& name, bool& dirty)
{
    QString path;
    bool ownFile = false;
    if (ReadCurrentSession(this, path, ownFile) != 0)
        return;
    name = path;
    if (name.isEmpty())
    {
        tqMixerNS::ZSMixerParamStr untitled(tqMixerNS::eMixerParamType_UntitledSessionName);
        if (GetMixerParam(&untitled) == 0)
            name = QString::fromUtf8(untitled.m_Str.c_str());
    }
    // The header's value: 0 for a session with a file of its own.
    dirty = !ownFile;
}

QString ZCMixerAppMainWnd::GetCurrentSessionPath()
{
    QString path;
    bool ownFile = false;
    if (ReadCurrentSession(this, path, ownFile) != 0)
        return QString();
    return path;
}

void ZCMixerAppMainWnd::GetSessionFolderPath(QString& path)
{
    tqMixerNS::ZSMixerParamStr folder(tqMixerNS::eMixerParamType_SessionFolder);
    const int result = GetMixerParam(&folder);
    if (result != 0)
    {
        ZLOG(6, "Unable to retrieve session folder path. error code: " << result);
        return;
    }
    path = QString::fromUtf8(folder.m_Str.c_str());
}

bool ZCMixerAppMainWnd::IsSessionDirty()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    return GetMixerParam(&dirty) == 0 && dirty.m_Value != 0;
}

void ZCMixerAppMainWnd::ClearSessionDirty()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    dirty.m_Value = 0;
    SetMixerParam(&dirty);
}

void ZCMixerAppMainWnd::OnSessionDirty(bool dirtySession)
{
    QString name;
    bool unused = false;
    GetCurrentSessionName(-1, name, unused);
    emit GetEvents().currentSessionChanged(name, dirtySession);
}

void ZCMixerAppMainWnd::OnCurrentSessionNameChanged(const QString& qstrSessionPath, const bool& bIsDirty)
{
    const QString baseName = QFileInfo(qstrSessionPath).completeBaseName();
    QString title = GetProductDisplayName() + " : " + baseName;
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
    LoadSessionFromApp(this, this, true, ZSLoadFlags(), QString());
    connect(&GetEvents(), &ZCMainWndEvents::loadSession, this, &ZCMixerAppMainWnd::OnLoadSessionRequested);
}

void ZCMixerAppMainWnd::OnSaveSessionRequested()
{
    disconnect(&GetEvents(), &ZCMainWndEvents::saveSession, this, &ZCMixerAppMainWnd::OnSaveSessionRequested);
    SaveSession(this, this, QString());
    connect(&GetEvents(), &ZCMainWndEvents::saveSession, this, &ZCMixerAppMainWnd::OnSaveSessionRequested);
}

void ZCMixerAppMainWnd::OnLoadSessionFromSurface(QVariant paramData)
{
    if (!paramData.canConvert<ZSSurfaceControlInfoSession>())
        return;
    const ZSSurfaceControlInfoSession info = paramData.value<ZSSurfaceControlInfoSession>();
    LoadSessionByPath(this, this, FieldText(info.m_Text, sizeof info.m_Text), info.m_LoadFlags);
}

// ---- Conversion -------------------------------------------------------------------------------------

int ZCMixerAppMainWnd::ConvertSessionBeforeLoad(const QString& path, const std::vector<uint8_t>& loadOptions)
{
    Sessions().BeginConversionWait(path, loadOptions);
    tqMixerNS::ZSMixerCommand convert(tqMixerNS::eMixerCommandType_ConvertSession);
    convert.m_Arg1Tag = 0;
    convert.SetText(path.toUtf8().left(255).constData());
    const int result = SendMixerCommand(&convert);
    if (result != 0)
    {
        // No end will be reported for a request the engine did not take.
        QString pending;
        std::vector<uint8_t> options;
        Sessions().TakePendingLoad(pending, options);
        ShowSessionLoadError(result, this, path);
    }
    return 0;
}

void ZCMixerAppMainWnd::SessionConvertMessageDone()
{
    // An end with no load waiting (the wait gave up, or the engine converted on its own) loads
    // nothing.
    QString path;
    std::vector<uint8_t> options;
    if (!Sessions().TakePendingLoad(path, options))
        return;
    LoadSession(this, this, path, LoadFlagsFromBytes(options));
}

void ZCMixerAppMainWnd::OnSessionConversionNotices(const QString& msg)
{
    m_pHost->CloseSplashScreen();
    ShowSessionConversionNotices(this, msg);
}

// ---- Close and quit ---------------------------------------------------------------------------------

bool ZCMixerAppMainWnd::QuitApplication()
{
    ZLOG(4, "Quit");
    return close();
}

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
    return Inventory().IsRackOwnedRemotely() ? AskRemoteControlQuestion(this) : AskToSaveSessionBeforeExit();
}

bool ZCMixerAppMainWnd::AskToSaveSessionBeforeExit()
{
    const bool dirty = IsSessionDirty();
    tqMixerNS::ZSMixerParamLockOptions lock;
    bool allowed = GetMixerParam(&lock) != 0 || lock.m_IsLocked == 0 || lock.m_LockSurface == 0;
    if (!dirty || !allowed)
        return allowed;
    if (isHidden())
        show();
    if (m_pTopBar && m_pTopBar->GetCheckedTabId() == 0)
        SetViewDisplay(kViewMixer1, true);
    if (m_pLink->Logic().ShouldSaveBeforeExit())
    {
        const int answer = AskMsgBox(this, QStringLiteral("Do you want to save current session?"),
                                     {QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}, 2, 0, 1);
        if (answer == eMsgBoxBtnYes)
        {
            // Only a session that was saved may go: a save that failed (and said why) or was
            // cancelled keeps the application open with the changes.
            allowed = SaveSession(this, this, QString()) == 0;
        }
        else if (answer == eMsgBoxBtnCancel)
            allowed = false;
        return allowed;
    }
    return AskMsgBox(this,
                     QStringLiteral("Quitting the application will stop audio and shut down the Veldranet network."),
                     {QStringLiteral("Cancel"), QStringLiteral("Yes")}, 0, 0, 1) == eMsgBoxBtnYes;
}

void ZCMixerAppMainWnd::closeEvent(QCloseEvent* event)
{
    ZCMainWndSessions& sessions = Sessions();
    if (event->spontaneous() && m_pLink->Logic().IsNeedToHideOnCloseEvent())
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
