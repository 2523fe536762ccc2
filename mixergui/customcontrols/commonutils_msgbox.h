// The message-box shortcuts of tqMixerAppUtils: most questions and notices of the program are asked
// through these, each a ZCCustomMsgBox with fixed captions, indexes and icon type whose clicked
// button id becomes a plain answer.
#pragma once

#include "scenelistentry.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;
class ZCMainWndInterface;

namespace tqMixerAppUtils {

// Button ids of the message-box style sheet, by caption.
enum EMsgBoxButtonId
{
    eMsgBoxBtnCurrent = 0,
    eMsgBoxBtnSelected = 1,
    eMsgBoxBtnYes = 2,
    eMsgBoxBtnNo = 3,
    eMsgBoxBtnOk = 4,
    eMsgBoxBtnSession = 5,
    eMsgBoxBtnSaveAs = 6,
    eMsgBoxBtnOpenLogsFolder = 7,
    eMsgBoxBtnReconfigureAll = 8,
    eMsgBoxBtnAddDevices = 9,
    eMsgBoxBtnNext = 10,
    eMsgBoxBtnCancel = -1,
};

// "Ok" / "Cancel", icon type 1; true for "Ok".
bool ShowOkCancelMessage(QWidget* parent, const QString& text);
// "Ok" / "Cancel" with the given icon type; true for "Ok".
bool ShowOkCancelMessageWithIcon(QWidget* parent, const QString& text, int iconType);
// One "Ok"; the tall warning box when large is set (icon type 4), else icon type 3.
void ShowErrorMessage(QWidget* parent, const QString& text, bool large = false);
// "Ok" / "Open Logs Folder", icon type 4, links in the text clickable.
void ShowErrorWithLogsFolder(QWidget* parent, const QString& text);
// "Ok" / "Open Logs Folder", icon type 3, links not clickable.
void ShowErrorWithLogsFolderNoLinks(QWidget* parent, const QString& text);
// A question that guards a step which cannot be taken back (a delete, a clear, an overwrite):
// "Yes" / "No", icon type 1; true only for "Yes" (clicked, or Return). Escape and a box closed
// by the window are "No".
bool ConfirmDestructive(QWidget* parent, const QString& text);
// The fixed question about restarting the workstation; "No" is the default and the Escape answer.
bool ConfirmDriverChannelsChange(ZCMainWndInterface* mainWnd, QWidget* parent);
// A check-list of scenes; on "Ok" appends the checked ones to selected and answers true.
bool SelectSnapshots(QWidget* parent, const QString& text, const std::vector<SceneListEntry>& entries,
                     std::vector<SceneListEntry>& selected);
// Opens the user's logs folder with the desktop's handler.
void OpenLogsFolder();
// The user's logs folder ("Tarno Audio/Logs" below the user-local application data).
QString GetLogsFolderPath();

extern const char* const kDriverChannelsChangeText;

}  // namespace tqMixerAppUtils

namespace tqMixerAppUtils {
// A modal ZCCustomMsgBox with these captions; the clicked button's id.
int AskMsgBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex, int escapeIndex,
              int iconType);
// The same box for a notice or question the console poses of its own accord: it waits in the
// modal dialog queue, so boxes that arrive together open one after the other.
int AskMsgBoxInTurn(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex,
                    int escapeIndex, int iconType);

// While one lives, every box that the shortcuts above show waits its turn in the modal dialog
// queue, as AskMsgBoxInTurn's does. The roads that a console notice may meet (a session load the
// console or the command line asks for, a save or a preset import from a detached window while a
// notice stands over the main one) hold one for their whole run, so that none of their questions
// and notices stands over a queued console notice, nor a notice over them. GUI thread only; scopes
// may nest.
class ZCBoxesInTurn
{
public:
    ZCBoxesInTurn();
    ~ZCBoxesInTurn();
    ZCBoxesInTurn(const ZCBoxesInTurn&) = delete;
    ZCBoxesInTurn& operator=(const ZCBoxesInTurn&) = delete;

    // Whether a scope is open now.
    static bool IsOpen();
};
}  // namespace tqMixerAppUtils
