// The main window's sessions (see zcmainwndsessions.h).
#include "zcmainwndsessions.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

#include <memory>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zcmainwndinventory.h"
#include "zcmainwndservices.h"
#include "zcterminationsignals.h"
#include "zemixercommandtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zsunsavedstate.h"

namespace {
constexpr int kProgressConvertingSession = 4;
}  // namespace

ZCMainWndSessions::ZCMainWndSessions(ZCMainWndServices& services, ZIMainWndOperations& window)
    : m_Services(services),
      m_Window(window)
{
    m_Bound.setSingleShot(true);
    m_Bound.setInterval(kConversionBoundMs);
    connect(&m_Bound, &QTimer::timeout, this, [this] {
        // The engine never said it had finished: the load is given up, not left waiting for ever.
        const QString path = m_PendingPath;
        m_PendingPath.clear();
        m_PendingOptions.clear();
        EndWait();
        emit conversionTimedOut(path);
    });
}

ZCMainWndSessions::~ZCMainWndSessions()
{
    delete m_pIndicator.data();
}

QString ZCMainWndSessions::ProgressMessageText(int kind, const QString& fileName)
{
    switch (kind)
    {
    case 0:
        return tqMixerAppUtils::MakeTitleWithFileName(UIConst::kStrLoadingSession, fileName);
    case 1:
        return tqMixerAppUtils::MakeTitleWithFileName(UIConst::kStrLoadingTemplate, fileName);
    case 2:
        return UIConst::kStrLoadingConfiguration;
    case 3:
        return UIConst::kStrPleaseWait;
    case kProgressConvertingSession:
        return QStringLiteral("Converting session, Please Wait...");
    default:
        return QString();
    }
}

void ZCMainWndSessions::BeginConversionWait(const QString& path, const std::vector<uint8_t>& loadOptions)
{
    m_PendingPath = path;
    m_PendingOptions = loadOptions;
    if (!m_pIndicator)
    {
        // The engine reports no steps of a conversion, only its end: the bar runs without a value.
        m_pIndicator = new QProgressDialog(m_Window.DialogParent());
        m_pIndicator->setObjectName(QStringLiteral("SessionConversionWait"));
        m_pIndicator->setWindowModality(Qt::WindowModal);
        m_pIndicator->setCancelButton(nullptr);
        m_pIndicator->setRange(0, 0);
        m_pIndicator->setMinimumDuration(0);
        m_pIndicator->setAutoReset(false);
        m_pIndicator->setAutoClose(false);
    }
    m_pIndicator->setWindowTitle(ProgressMessageText(kProgressConvertingSession, QString()));
    m_pIndicator->setLabelText(ProgressMessageText(kProgressConvertingSession, QString()) + "\n" +
                               tqMixerAppUtils::MakeTitleWithFileName(QString(), path));
    m_pIndicator->show();
    m_Bound.start();
}

bool ZCMainWndSessions::TakePendingLoad(QString& path, std::vector<uint8_t>& loadOptions)
{
    if (m_PendingPath.isEmpty())
        return false;
    path = m_PendingPath;
    loadOptions = m_PendingOptions;
    m_PendingPath.clear();
    m_PendingOptions.clear();
    EndWait();
    return true;
}

void ZCMainWndSessions::EndWait()
{
    m_Bound.stop();
    if (m_pIndicator)
        m_pIndicator->hide();
}

// ---- The title and the user's requests ------------------------------------------------------------

void ZCMainWndSessions::ConnectEarlyEvents()
{
    connect(&m_Window.GetEvents(), &ZCMainWndEvents::currentSessionChanged, this,
            [this](const QString& path, bool dirty) {
                const QString baseName = QFileInfo(path).completeBaseName();
                QString title = m_Services.GetProductDisplayName() + " : " + baseName;
                if (dirty && !baseName.isEmpty())
                    title += '*';
                m_Window.ShowTitle(title);
            });
}

void ZCMainWndSessions::ShowCurrentSession(bool dirty)
{
    QString name;
    bool untitled = false;
    m_Services.GetCurrentSessionName(-1, name, untitled);
    emit m_Window.GetEvents().currentSessionChanged(name, dirty);
}

void ZCMainWndSessions::ConnectEvents()
{
    connect(&m_Window.GetEvents(), &ZCMainWndEvents::loadSession, this, &ZCMainWndSessions::OnLoadSessionRequested);
    connect(&m_Window.GetEvents(), &ZCMainWndEvents::saveSession, this, &ZCMainWndSessions::OnSaveSessionRequested);
}

void ZCMainWndSessions::OnLoadSessionRequested()
{
    if (m_Window.IsRemoteConsoleConnected())
        return;
    ZCMainWndEvents& events = m_Window.GetEvents();
    disconnect(&events, &ZCMainWndEvents::loadSession, this, &ZCMainWndSessions::OnLoadSessionRequested);
    tqMixerAppUtils::LoadSessionFromApp(&m_Services, m_Window.UserDialogParent(), true, ZSLoadFlags(), QString());
    connect(&events, &ZCMainWndEvents::loadSession, this, &ZCMainWndSessions::OnLoadSessionRequested);
}

void ZCMainWndSessions::OnSaveSessionRequested()
{
    // A second request while the first runs: told when its save is being written, nothing while
    // its dialog is open.
    if (m_bSaveRequested)
    {
        tqMixerAppUtils::TellSaveRunning(m_Window.UserDialogParent());
        return;
    }
    m_bSaveRequested = true;
    tqMixerAppUtils::SaveSession(&m_Services, m_Window.UserDialogParent(), QString());
    m_bSaveRequested = false;
}

// ---- The close --------------------------------------------------------------------------------------

bool ZCMainWndSessions::MayClose()
{
    // A termination signal ends the run without a question: nobody may be there to answer, and a
    // shutdown's kill follows its signal soon. The console keeps what the run leaves unsaved (the
    // session's changes, a file it could not write) for the next start to tell.
    const bool bySignal = ZCTerminationSignals::IsTerminationRequested();
    if (bySignal && !m_bToldEndBySignal)
    {
        m_bToldEndBySignal = true;
        tqMixerNS::ZSMixerCommand ends(tqMixerNS::eMixerCommandType_WriteUnsavedState);
        ends.m_Arg1 = tqMixerNS::eUnsavedStateEndBySignal;
        m_Services.SendMixerCommand(&ends);
    }
    if (m_bClosing)
        return true;
    // A question open when the signal came: it was dismissed, and its own close ends as it may.
    if (m_bAskingToClose)
        return false;
    if (bySignal)
    {
        ZLOG(4, "a termination signal ends the program without its questions");
        m_bClosing = true;
        return true;
    }
    // The save being written ends first: the user hears why the window stays.
    if (tqMixerAppUtils::TellSaveRunning(m_Window.DialogParent()))
        return false;
    m_bAskingToClose = true;
    using namespace tqMixerAppUtils;
    const QString remoteQuestion = QStringLiteral("Helmstack is now remote controlled. If you quit the application, "
                                                  "your changes will not be saved. Are you sure?");
    // The remote question lets the changes go only on "Ok": a dismissed box keeps them.
    bool mayClose = m_Services.Inventory().IsRackOwnedRemotely()
                        ? AskMsgBox(m_Window.DialogParent(), remoteQuestion,
                                    {QStringLiteral("Cancel"), QStringLiteral("Ok")}, 1, 0, 1) == eMsgBoxBtnOk
                        : m_Services.AskToSaveSessionBeforeExit();
    // The end of the run is the console's last chance to save what it kept to save: what it still
    // cannot is not let go without the user's word. A signal that came meanwhile ends without the
    // question (see above).
    mayClose = mayClose && (ZCTerminationSignals::IsTerminationRequested() || MayEndWithUnsavedState());
    m_bAskingToClose = false;
    m_bClosing = mayClose;
    return mayClose;
}

bool ZCMainWndSessions::MayEndWithUnsavedState()
{
    using namespace tqMixerAppUtils;
    QWidget* parent = m_Window.DialogParent();
    for (;;)
    {
        // Written by the console off the GUI thread: a large scene takes a while on a slow disk.
        auto write = std::make_shared<tqMixerNS::ZSMixerCommand>(tqMixerNS::eMixerCommandType_WriteUnsavedState);
        write->m_Arg1 = tqMixerNS::eUnsavedStateWriteNow;
        write->m_Result = 0;  // an engine that does not know the command keeps nothing unsaved
        ZCMainWndServices* services = &m_Services;
        const int sent = RunSessionWork(parent, QStringLiteral("Saving the console's state..."),
                                        [services, write] { return services->SendMixerCommand(write.get()); });
        // Nothing left unsaved, or a console that cannot tell (it tells at its next start itself).
        if (sent != 0 || write->m_Result <= 0)
            return true;
        QString unsaved;
        const std::vector<tqMixerNS::ZSUnsavedFile> files = tqMixerNS::ReadUnsavedAnswer(write->m_Text);
        for (const tqMixerNS::ZSUnsavedFile& file : files)
            unsaved += QStringLiteral("- ") +
                       QString::fromStdString(file.m_What.empty() ? file.m_Why : tqMixerNS::UnsavedFileLine(file)) +
                       '\n';
        // A list longer than the answer holds: the files it could not name are counted.
        if (static_cast<int>(files.size()) < write->m_Result)
            unsaved += QStringLiteral("- and %1 more\n").arg(write->m_Result - static_cast<int>(files.size()));
        unsaved = unsaved.trimmed();
        ZLOG(4, "the console could not save at the end: " << unsaved.toUtf8().constData());
        const QString text =
            QStringLiteral("The console could not save:\n") + unsaved +
            QStringLiteral("\n\nIf the program ends now, these changes are lost. Free space on the disk or make the "
                           "folder writable first, then:\nYes: try to save them again.\nNo: end the program without "
                           "them.\nCancel: go back to the program.");
        const int answer =
            AskMsgBox(parent, text, {QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}, 2, 0, 1);
        if (answer == eMsgBoxBtnYes)
        {
            ZLOG(4, "the user tries to save the console's state again");
            continue;
        }
        if (answer != eMsgBoxBtnNo)
        {
            ZLOG(4, "the user went back to the program: the console's state is not saved yet");
            return false;
        }
        ZLOG(4, "the user ends without what the console could not save");
        tqMixerNS::ZSMixerCommand endWithout(tqMixerNS::eMixerCommandType_WriteUnsavedState);
        endWithout.m_Arg1 = tqMixerNS::eUnsavedStateEndWithout;
        m_Services.SendMixerCommand(&endWithout);
        return true;
    }
}
