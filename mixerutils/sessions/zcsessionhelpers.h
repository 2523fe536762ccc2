// The session helpers of tqMixerAppUtils that need no dialog: the session and template folders as
// the engine reports them, the empty-session template test, the recent-file list, the channel
// configuration check, and the session commands to the engine.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zcfixedstring.h"
#include "zcsessionutilsinterface.h"
#include "zemixercommandtype.h"
#include "zslayers.h"

class QObject;
class ZCMainWndInterface;

namespace tqMixerNS {
struct ZSMixerLoadSessionCommand;
}

// The eight option bytes of a session load (the record's; the default is bytes 0 to 6 set and
// byte 7 clear) to and from the byte list the main window keeps for a pending load.
ZSLoadFlags LoadFlagsFromBytes(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> LoadFlagsToBytes(const ZSLoadFlags& flags);

namespace tqMixerNS {

// Makes a new session from the product's empty-session template.
class ZCSessionUtils
{
public:
    explicit ZCSessionUtils(ZCSessionUtilsInterface* utils) : m_pUtils(utils) {}
    virtual ~ZCSessionUtils() = default;

    // -1013 when the template is missing; else the result of the load command.
    int CreateSessionFromTemplate(const ZCFixedString<31>& applicationCode, bool keepCurrentIO, bool secondFlag);

private:
    ZCSessionUtilsInterface* m_pUtils;
};

}  // namespace tqMixerNS

namespace tqMixerAppUtils {

// The codes the session road answers.
enum ESessionCode
{
    eSessionNotLoadable = -1,  // the engine cannot load the file: damaged, of another product or format
    eSessionCancelled = -2,
    eSessionNoLink = -7,
    eSessionNotWritable = -1006,
    eSessionTemplateMissing = -1013,
    eSessionQuit = -10001,
    eSessionNoConverter = -20003,
    eSessionFileMissing = -1002,
    eSessionRefused = -1017,      // a place a session may not be saved to (the empty-session template)
    eSessionPathTooLong = -1017,  // a path longer than the load form carries
};

// The session commands to the engine.
enum ESessionCommand
{
    eCmdSaveSession = tqMixerNS::eMixerCommandType_SaveSession,
    eCmdSaveSessionAs = tqMixerNS::eMixerCommandType_SaveSessionAs,
    eCmdLoadSession = tqMixerNS::eMixerCommandType_LoadSession,
    eCmdSaveTemplate = tqMixerNS::eMixerCommandType_SaveSessionTemplate,
    eCmdCompareIO = tqMixerNS::eMixerCommandType_CompareSessionIO,
    eCmdDawUsesDriver = tqMixerNS::eMixerCommandType_DriverInUse,
    eCmdConvertSession = tqMixerNS::eMixerCommandType_ConvertSession,
};

constexpr int kMaxRecentFiles = 30;

// Parameter 2003 (the header's value 0 when currentFolder is set, else -1) or 2008, followed by
// "/"; empty when the engine does not answer.
QString GetSessionFolder(ZCMainWndInterface* mainWnd, bool currentFolder);
QString GetSessionTemplateFolder(ZCMainWndInterface* mainWnd);
// The empty-session template, as the product's folders name it and in the engine's templates folder
// (parameter 2008); the first always, the second when the engine answers.
QStringList EmptySessionTemplatePaths(ZCMainWndInterface* mainWnd);
// The path names the empty-session template as the file system sees it (tqMixerNS::IsSameFile).
bool IsEmptySessionTemplatePath(ZCMainWndInterface* mainWnd, const QString& path);
// Cuts the recent list to 30 entries, then puts the engine's current session path first; false,
// with the list left as it was, when that path is not UTF-8 text.
bool AddCurrentSessionToRecentFiles(ZCMainWndInterface* mainWnd, const QString& unused);
// 0 and matches, or the engine's error with matches false.
int CheckConfigMismatch(ZCMainWndInterface* mainWnd, const QString& sessionPath, bool& matches, int& sessionInputs,
                        int& currentInputs);

// The program's own settings file is read whole by the settings: one that is not a regular file or
// is larger than this is moved aside, under a name of its own, before the settings first read it.
constexpr long long kMaxSettingsFileBytes = 1024 * 1024;
// Does that once for the process; any thread. Call before the first QSettings of the program. A
// file whose text this program would not have written is moved aside the same way (see below).
void BoundSettingsFile();
// Whether a settings file's text holds only what this program writes there: texts and lists of
// texts. The settings read a value written "@Variant(...)" (and a few other "@" forms) as a
// serialised object with the sizes it declares, so one damaged file could make every start allocate
// without bound. The program never writes one: a text that starts with "@" is written "@@", an
// empty list "@Invalid()", and no value or list entry starts with an escape.
bool HoldsOnlyTextValues(const QByteArray& content);
// What the user is to hear of a settings file that BoundSettingsFile moved aside (or could not move):
// which file, why, where it was kept, and that window places and recent files start empty. Checks
// the file first (BoundSettingsFile); answers the notice once, then an empty text.
QString TakeSettingsFileNotice();

// The recent-file list (newest first, no duplicates, at most 30 entries, 31 after
// AddCurrentSessionToRecentFiles: a longer stored list is read as its first 31).
QStringList GetRecentFileList();
void AddToRecentFileList(const QString& path);
void RemoveFromRecentFileList(const QString& path);
void ClearRecentFileList();
// Calls onChange on the GUI thread after every change the functions above make to the recent-file
// list, while receiver lives: every view of the list shows a change at once, whoever made it.
void WatchRecentFileList(QObject* receiver, std::function<void()> onChange);

// The current session's path (parameter 2001's text, read within its field) and whether it has a
// file of its own; the engine's result. utf8, when given, gets whether the path's bytes are UTF-8
// text, so that path stands for them exactly.
int ReadCurrentSession(ZCMainWndInterface* mainWnd, QString& path, bool& ownFile, bool* utf8 = nullptr);

// Command 2001; its status, and on a failure the system's reason the engine answered with it
// ("No space left on device"; empty when it gave none).
int SendSaveSessionCommand(ZCMainWndInterface* mainWnd, QString* reason = nullptr);
// The system's reason a failed save-as or template save answered in its text: empty when the
// engine left the sent path there.
QString SaveFailureReason(const QString& sent, const QString& returnedText);
// Sends a short-form command with a path text; the status, and the text as the engine returned
// it (read within its field).
int SendPathCommand(ZCMainWndInterface* mainWnd, int commandType, const QString& path, QString* returnedText = nullptr);
// Command 2015: true without an interface, when the send fails or when a workstation uses it.
bool IsDAWUsingDriver(ZCMainWndInterface* mainWnd);
// The template load command (any thread); -10001 (the application ends) is the caller's to quit on.
int ApplySessionTemplateFile(ZCMainWndInterface* mainWnd, const QString& path);

// The file's base name, "\nModified: ", its time and "\nFile Size: " with its size; empty for a
// blank path.
QString GetSessionFileInfoText(const QString& path);

}  // namespace tqMixerAppUtils
