// The message-box shortcuts of tqMixerAppUtils.
#include "commonutils_msgbox.h"

#include "commonutils_system.h"
#include "zccustommsgbox.h"
#include "zcsnapshotselectionmsgbox.h"

#include "fm/zcstpath.h"

#include <QUrl>

namespace tqMixerAppUtils {

// The header's extern declaration gives this const pointer external linkage; without it the name
// would be private to this file and users elsewhere would not link.
const char* const kDriverChannelsChangeText =
    "Changing driver channels requires restarting your DAW. Do you want to proceed?";

namespace {

const QString kOk = QStringLiteral("Ok");
const QString kCancel = QStringLiteral("Cancel");
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
const QString kOpenLogsFolder = QStringLiteral("Open Logs Folder");

// The open ZCBoxesInTurn scopes (GUI thread).
int g_BoxesInTurnScopes = 0;

// Builds the box on the stack, runs it modally and hands back the clicked button's id; inside a
// ZCBoxesInTurn scope it waits its turn first, and shows only then.
int RunBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex, int escapeIndex,
           int iconType, bool showFirst, bool links)
{
    // Default and escape are positions in captions, while the value handed back is an
    // EMsgBoxButtonId: with {kNo, kYes}, position 0 is "No" but its id is 3. Callers must compare
    // with ids.
    ZCCustomMsgBox box(parent, text, captions, defaultIndex, escapeIndex, true, iconType);
    if (links)
        box.EnableLinks();
    box.setModal(true);
    // An open scope takes precedence over showFirst: the early show below would put the box up
    // before its turn.
    if (ZCBoxesInTurn::IsOpen())
        return box.ExecInTurn();
    if (showFirst)
        box.show();
    return box.exec();
}

}  // namespace

bool ShowOkCancelMessage(QWidget* parent, const QString& text)
{
    return RunBox(parent, text, {kOk, kCancel}, 0, 1, 1, false, false) == eMsgBoxBtnOk;
}

bool ShowOkCancelMessageWithIcon(QWidget* parent, const QString& text, int iconType)
{
    return RunBox(parent, text, {kOk, kCancel}, 0, 1, iconType, false, false) == eMsgBoxBtnOk;
}

void ShowErrorMessage(QWidget* parent, const QString& text, bool large)
{
    // With a single caption both indexes have to be 0, so Return and Escape give the same answer.
    RunBox(parent, text, {kOk}, 0, 0, large ? 4 : 3, true, false);
}

void ShowErrorWithLogsFolder(QWidget* parent, const QString& text)
{
    // Escape points at "Ok" (position 0), so dismissing the notice never opens the folder.
    if (RunBox(parent, text, {kOk, kOpenLogsFolder}, 0, 0, 4, true, true) == eMsgBoxBtnOpenLogsFolder)
        OpenLogsFolder();
}

void ShowErrorWithLogsFolderNoLinks(QWidget* parent, const QString& text)
{
    if (RunBox(parent, text, {kOk, kOpenLogsFolder}, 0, 0, 3, true, false) == eMsgBoxBtnOpenLogsFolder)
        OpenLogsFolder();
}

bool ConfirmDestructive(QWidget* parent, const QString& text)
{
    return RunBox(parent, text, {kYes, kNo}, 0, 1, 1, false, false) == eMsgBoxBtnYes;
}

bool ConfirmDriverChannelsChange(ZCMainWndInterface* /*mainWnd*/, QWidget* parent)
{
    // The captions are in reverse order to ConfirmDestructive's, so position 0, both default and
    // escape, is "No". Swapping them without changing the indexes would make Return and Escape
    // agree to the restart.
    return RunBox(parent, QString::fromUtf8(kDriverChannelsChangeText), {kNo, kYes}, 0, 0, 5, false, false) ==
           eMsgBoxBtnYes;
}

bool SelectSnapshots(QWidget* parent, const QString& text, const std::vector<SceneListEntry>& entries,
                     std::vector<SceneListEntry>& selected)
{
    ZCSnapshotSelectionMSGBox box(parent, &entries, text, {kOk, kCancel}, 0, 1, true, 0);
    box.setModal(true);
    // Any answer but "Ok" leaves selected as the caller passed it.
    if ((ZCBoxesInTurn::IsOpen() ? box.ExecInTurn() : box.exec()) != eMsgBoxBtnOk)
        return false;
    box.GetCheckedSnapshots(selected);
    return true;
}

QString GetLogsFolderPath()
{
    namespace FM = tqTarnoV12_3_0_112::FM;
    const FM::ZCStPath logs(FM::eUserLocalDomain, FM::eTarnoUserLogsFolder);
    // An empty string stands for a folder that could not be resolved; OpenLogsFolder then does
    // nothing.
    if (!logs.IsValid())
        return QString();
    return QString::fromUtf8(logs.GetPathString().c_str());
}

void OpenLogsFolder()
{
    const QString folder = GetLogsFolderPath();
    if (folder.isEmpty())
        return;
    // A local-file URL built from the path, so an absolute path keeps its leading slash.
    OpenUrlWithDesktopHandler(QUrl::fromLocalFile(folder));
}

}  // namespace tqMixerAppUtils

namespace tqMixerAppUtils {
// "Cancel" has the id -1, so a negative result is an answer and not an error.
int AskMsgBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex, int escapeIndex,
              int iconType)
{
    return RunBox(parent, text, captions, defaultIndex, escapeIndex, iconType, false, false);
}

int AskMsgBoxInTurn(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex,
                    int escapeIndex, int iconType)
{
    // Goes to the queue directly, not through RunBox, so it waits its turn even when no
    // ZCBoxesInTurn scope is open.
    ZCCustomMsgBox box(parent, text, captions, defaultIndex, escapeIndex, true, iconType);
    return box.ExecInTurn();
}
}  // namespace tqMixerAppUtils

namespace tqMixerAppUtils {
ZCBoxesInTurn::ZCBoxesInTurn()
{
    // A count, not a flag, so that nested scopes work: LoadSessionByPath calling LoadSession takes
    // it from 1 to 2, and the inner scope's end brings it back to 1, still open for the outer one.
    ++g_BoxesInTurnScopes;
}

ZCBoxesInTurn::~ZCBoxesInTurn()
{
    --g_BoxesInTurnScopes;
}

bool ZCBoxesInTurn::IsOpen()
{
    return g_BoxesInTurnScopes > 0;
}
}  // namespace tqMixerAppUtils
