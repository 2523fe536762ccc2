// The session helpers that need no dialog.
#include "zcsessionhelpers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zcsessionpathutils.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zssavetarget.h"

// Carries session actions to the engine as commands and parameter reads, and keeps the
// recent-session list in the settings. The command helpers fill a record and send it through an
// interface pointer; where they look at both, an error of the send itself goes before the status
// in the record. Changes to the recent list end in StoreRecentFileList, which writes the list and
// then tells the watchers. The list is reached through Settings(), whose first use runs
// BoundSettingsFile, so that a damaged file is moved aside before QSettings opens it.
// TakeSettingsFileNotice hands out the resulting message once.
ZSLoadFlags LoadFlagsFromBytes(const std::vector<uint8_t>& bytes)
{
    ZSLoadFlags flags;
    // A short list leaves the remaining flags at their defaults, and bytes past kCount are
    // ignored: three bytes set flags 0 to 2 only.
    for (std::size_t i = 0; i < bytes.size() && i < static_cast<std::size_t>(ZSLoadFlags::kCount); ++i)
        flags[static_cast<int>(i)] = bytes[i];
    return flags;
}

std::vector<uint8_t> LoadFlagsToBytes(const ZSLoadFlags& flags)
{
    return std::vector<uint8_t>(flags.m_Flags, flags.m_Flags + ZSLoadFlags::kCount);
}

namespace tqMixerNS {

int ZCSessionUtils::CreateSessionFromTemplate(const ZCFixedString<31>& applicationCode, bool keepCurrentIO,
                                              bool secondFlag)
{
    const ZCSessionPathUtils paths(applicationCode);
    const std::string path = paths.GetEmptySessionTemplatePath();
    struct stat st;
    // Tested before anything is sent. Any stat failure, such as a folder that may not be searched,
    // is also answered as a missing template.
    if (::stat(path.c_str(), &st) != 0)
        return tqMixerAppUtils::eSessionTemplateMissing;
    ZSMixerLoadSessionCommand command(tqMixerAppUtils::eCmdLoadSession, true);
    command.SetPath(path.c_str());
    if (keepCurrentIO)
        command.m_Selectors[ZSMixerLoadSessionCommand::kIOSelector] = 0;
    if (secondFlag)
        command.m_Selectors[1] = 0;
    return m_pUtils->SendMixerCommand(&command);
}

}  // namespace tqMixerNS

namespace tqMixerAppUtils {

namespace {

QSettings& Settings()
{
    // Allocated and never deleted, so the reference stays usable while other static objects are
    // destroyed at exit. The check has to come before the constructor, because QSettings reads the
    // file.
    static QSettings& settings = *[] {
        BoundSettingsFile();
        return new QSettings(QStringLiteral("Tarno Audio"), QStringLiteral("KQ4"));
    }();
    return settings;
}

struct ZSRecentListWatch
{
    // Turns null when the receiver is destroyed, so a watch may outlive its receiver without
    // leaving a dangling pointer.
    QPointer<QObject> m_pReceiver;
    std::function<void()> m_OnChange;
};

std::vector<ZSRecentListWatch>& RecentListWatches()
{
    static std::vector<ZSRecentListWatch> watches;
    return watches;
}

void StoreRecentFileList(const QStringList& list)
{
    Settings().setValue(UIConst::kStrRecentFileList, list);
    // Writes the list out now: the settings object is never destroyed, so no destructor would
    // flush it. Watchers are told after this.
    Settings().sync();
    std::vector<ZSRecentListWatch>& watches = RecentListWatches();
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                                 [](const ZSRecentListWatch& watch) { return watch.m_pReceiver.isNull(); }),
                  watches.end());
    // A copy: a watcher may add or drop a watch while it is told.
    const std::vector<ZSRecentListWatch> told = watches;
    // The receiver is tested again for each watch, since an earlier callback may have destroyed it
    // after the copy was made.
    for (const ZSRecentListWatch& watch : told)
        if (!watch.m_pReceiver.isNull())
            watch.m_OnChange();
}

// The header value is part of the request. A null window or an engine error gives an empty text
// without the slash, which lets callers test for failure with isEmpty().
QString FolderParam(ZCMainWndInterface* mainWnd, int type, int headerValue)
{
    tqMixerNS::ZSMixerParamStr param(type);
    param.m_Value = headerValue;
    if (mainWnd == nullptr || mainWnd->GetMixerParam(&param) != 0)
        return QString();
    return QString::fromUtf8(param.m_Str.c_str()) + "/";
}

}  // namespace

QString GetSessionFolder(ZCMainWndInterface* mainWnd, bool currentFolder)
{
    return FolderParam(mainWnd, tqMixerNS::eMixerParamType_SessionFolder, currentFolder ? 0 : -1);
}

QString GetSessionTemplateFolder(ZCMainWndInterface* mainWnd)
{
    return FolderParam(mainWnd, tqMixerNS::eMixerParamType_SessionTemplateFolder, -1);
}

QStringList EmptySessionTemplatePaths(ZCMainWndInterface* mainWnd)
{
    const std::string code = mainWnd->GetProductCode().substr(0, 31);
    // Making this object has an effect on disk: it creates the product's Sessions and History
    // folders if they are not there.
    const tqMixerNS::ZCSessionPathUtils paths(ZCFixedString<31>(code.c_str()));
    QStringList templates{QString::fromStdString(paths.GetEmptySessionTemplatePath())};
    // The console's templates folder, which the start-up may have put elsewhere.
    const QString folder = GetSessionTemplateFolder(mainWnd);
    if (!folder.isEmpty())
        templates << folder + tqMixerNS::kEmptySessionTemplateName + "." + mainWnd->GetSessionFileExtension();
    return templates;
}

bool IsEmptySessionTemplatePath(ZCMainWndInterface* mainWnd, const QString& path)
{
    const std::string file = QFile::encodeName(path).toStdString();
    for (const QString& empty : EmptySessionTemplatePaths(mainWnd))
        if (tqMixerNS::IsSameFile(file, QFile::encodeName(empty).toStdString()))
            return true;
    return false;
}

int ReadCurrentSession(ZCMainWndInterface* mainWnd, QString& path, bool& ownFile, bool* utf8)
{
    tqMixerNS::ZSMixerParamRenameSession param;
    const int result = mainWnd->GetMixerParam(&param);
    const QByteArray bytes(param.m_Str.c_str());
    path = QString::fromUtf8(bytes);
    ownFile = result == 0 && param.m_Value == 0;
    // Bytes that are not UTF-8 do not survive the round trip: a lone FF decodes to the replacement
    // character, which encodes back as EF BF BD.
    if (utf8)
        *utf8 = path.toUtf8() == bytes;
    return result;
}

bool AddCurrentSessionToRecentFiles(ZCMainWndInterface* mainWnd, const QString&)
{
    QString path;
    bool ownFile = false;
    bool utf8 = true;
    ReadCurrentSession(mainWnd, path, ownFile, &utf8);
    // The list keeps text: a name that is not UTF-8 would be kept with replacement characters, an
    // entry that opens no file.
    if (!utf8)
        return false;
    QStringList list = GetRecentFileList();
    // The cut comes before the new entry, unlike in AddToRecentFileList: 30 stored entries and a
    // new path make 31, the longest list GetRecentFileList returns.
    while (list.size() > kMaxRecentFiles)
        list.removeLast();
    list.removeAll(path);
    list.prepend(path);
    StoreRecentFileList(list);
    return true;
}

// Only the number of inputs is compared. When the first read fails neither count is written; when
// the second fails currentInputs is set but sessionInputs is not.
int CheckConfigMismatch(ZCMainWndInterface* mainWnd, const QString& sessionPath, bool& matches, int& sessionInputs,
                        int& currentInputs)
{
    matches = true;
    tqMixerNS::ZSMixerParamMixerConfig current;
    tqMixerNS::ZSMixerParamSessionConfig session;
    session.m_Path = sessionPath.toUtf8().constData();
    int result = mainWnd->GetMixerParam(&current);
    if (result != 0)
    {
        matches = false;
        return result;
    }
    currentInputs = static_cast<int>(current.GetNumTracksOfType(0));
    result = mainWnd->GetMixerParam(&session);
    if (result != 0)
    {
        ZLOG(6, "Error while getting mixer config");
        matches = false;
        return result;
    }
    sessionInputs = session.m_NumInputs;
    currentInputs = static_cast<int>(current.GetNumTracksOfType(0));
    // A session without an I/O configuration matches any console: 32 against 48 inputs is a
    // mismatch only when m_HasIOConfig is set.
    if (session.m_HasIOConfig != 0 && sessionInputs != currentInputs)
        matches = false;
    return 0;
}

QStringList GetRecentFileList()
{
    // No longer than the program makes it: 30, and the current session put before them.
    constexpr int kLongest = kMaxRecentFiles + 1;
    QStringList list = Settings().value(UIConst::kStrRecentFileList).toStringList();
    // Shortens only the returned copy; the stored list keeps its length until the next store.
    if (list.size() > kLongest)
        list.erase(list.begin() + kLongest, list.end());
    return list;
}

// One pass over the raw bytes that looks for "@" only where an entry starts. In "a=x, @Variant("
// the comma opens an entry, the blank is skipped and the "@" is refused, while "a=x@y" passes.
bool HoldsOnlyTextValues(const QByteArray& content)
{
    // Where a value or list entry starts: at a line's start, after "=", and after a "," outside
    // quotes (the settings quote a text that holds a comma).
    bool entryStart = true;
    bool quoted = false;
    const int size = content.size();
    for (int i = 0; i < size; ++i)
    {
        const char c = content[i];
        if (c == '\n' || c == '\r')
        {
            // A line break also ends an open quote, so an unclosed one cannot hide the entries of
            // the next line.
            entryStart = true;
            quoted = false;
            continue;
        }
        if (entryStart)
        {
            if (c == ' ' || c == '\t')
                continue;
            if (c == '"')
            {
                // entryStart stays set, so the first character inside the quotes is tested as
                // well.
                quoted = !quoted;
                continue;
            }
            // An escape can spell "@" too.
            if (c == '\\')
                return false;
            if (c == '@' && content.mid(i, 2) != "@@" && content.mid(i, 10) != "@Invalid()")
                return false;
            // The same byte goes on to the tests below, as it may be a separator itself: in
            // "a=,@x" the comma ends an empty entry and starts the one that is refused.
            entryStart = false;
        }
        if (c == '\\')
            ++i;  // the escaped byte is neither a quote nor a separator
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '=' || c == ','))
            entryStart = true;
    }
    return true;
}

namespace {
// The notice may be written on whichever thread first runs BoundSettingsFile and taken on another.
std::mutex g_SettingsNoticeMutex;
QString g_SettingsNotice;

void KeepSettingsNotice(const QString& text)
{
    std::lock_guard<std::mutex> lock(g_SettingsNoticeMutex);
    g_SettingsNotice = text;
}
}  // namespace

QString TakeSettingsFileNotice()
{
    // Must run before the lock is taken: it may call KeepSettingsNotice, which locks the same
    // mutex, and a std::mutex locked twice by one thread can deadlock.
    BoundSettingsFile();
    std::lock_guard<std::mutex> lock(g_SettingsNoticeMutex);
    QString notice;
    notice.swap(g_SettingsNotice);
    return notice;
}

void BoundSettingsFile()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait for it to finish, so none goes on to read the
    // settings before the check is done.
    std::call_once(once, [] {
        // Where the settings of organisation "Tarno Audio", application "KQ4" live on this system.
        const QString path =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tarno Audio/KQ4.conf";
        const QByteArray local = QFile::encodeName(path);
        struct stat st;
        // lstat does not follow a symbolic link, so a link counts as not regular and is itself
        // renamed, not its target. With no file there is nothing to check.
        if (::lstat(local.constData(), &st) != 0)
            return;
        std::string why;
        // Decided from the file's status before opening it, since opening a named pipe could
        // block. A size of exactly 1048576 bytes still passes.
        if (!S_ISREG(st.st_mode) || st.st_size > kMaxSettingsFileBytes)
        {
            why = "is not a regular file of at most " + std::to_string(kMaxSettingsFileBytes) + " bytes";
        }
        else
        {
            QFile file(path);
            // A file that cannot be opened gives no reason here and therefore stays where it is.
            if (file.open(QIODevice::ReadOnly) && !HoldsOnlyTextValues(file.read(kMaxSettingsFileBytes)))
                why = "holds a value this program does not write (a serialised object)";
        }
        if (why.empty())
            return;
        // The new name is in the same folder, so the rename stays within one file system.
        const QString aside = QFileInfo(path).path() + "/KQ4 (damaged " +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + ").conf";
        const QString told = "The settings file could not be read whole: it " + QString::fromStdString(why) + ".\n";
        if (::rename(local.constData(), QFile::encodeName(aside).constData()) == 0)
        {
            ZLOG(6, "the settings file " << local.constData() << " " << why << ": kept as "
                                         << aside.toUtf8().constData() << ", the settings start empty");
            KeepSettingsNotice(told + "The file was kept as " + aside +
                               ". Window positions and recent session files start empty.");
        }
        else
        {
            // Saved at once, because the logging below may change errno before the second message
            // uses it.
            const int err = errno;
            ZLOG(6, "the settings file " << local.constData() << " " << why
                                         << " and could not be moved aside: " << std::strerror(err));
            KeepSettingsNotice(told + "It could not be kept under another name (" +
                               QString::fromLocal8Bit(std::strerror(err)) + "); " + path + " is left as it is.");
        }
    });
}

// Cuts after the insertion, so the result never exceeds 30: a new path on a list of 30 pushes out
// the oldest. Paths are compared as text, so two spellings of one file make two entries.
void AddToRecentFileList(const QString& path)
{
    QStringList list = GetRecentFileList();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMaxRecentFiles)
        list.removeLast();
    StoreRecentFileList(list);
}

void RemoveFromRecentFileList(const QString& path)
{
    QStringList list = GetRecentFileList();
    list.removeAll(path);
    // Stores, and so tells the watchers, even when the path was not in the list.
    StoreRecentFileList(list);
}

void ClearRecentFileList()
{
    StoreRecentFileList(QStringList());
}

void WatchRecentFileList(QObject* receiver, std::function<void()> onChange)
{
    // An empty function is dropped here because calling one would throw. Nothing is called on
    // registration, so a view has to read the list once itself.
    if (receiver != nullptr && onChange)
        RecentListWatches().push_back({receiver, std::move(onChange)});
}

int SendSaveSessionCommand(ZCMainWndInterface* mainWnd, QString* reason)
{
    tqMixerNS::ZSMixerCommand command(eCmdSaveSession);
    const int sent = mainWnd->SendMixerCommand(&command);
    const int status = sent != 0 ? sent : command.m_Result;
    // The text counts as a reason only on failure; on success a reason left from an earlier call
    // is cleared.
    if (reason != nullptr)
        *reason = status != 0 ? QString::fromUtf8(command.m_Text, static_cast<int>(tqMixerNS::TextFieldLength(
                                                                      command.m_Text, sizeof command.m_Text)))
                              : QString();
    return status;
}

// The one text field carries the path out and the reason back. An unchanged "/a/Show.qrv"
// therefore means no reason, while a different text is passed on.
QString SaveFailureReason(const QString& sent, const QString& returnedText)
{
    return returnedText == sent ? QString() : returnedText;
}

int SendPathCommand(ZCMainWndInterface* mainWnd, int commandType, const QString& path, QString* returnedText)
{
    tqMixerNS::ZSMixerCommand command(commandType);
    command.SetText(path.toUtf8().constData());
    const int sent = mainWnd->SendMixerCommand(&command);
    // Filled whether or not the command succeeded, so that a caller can hand it to
    // SaveFailureReason.
    if (returnedText != nullptr)
        *returnedText = QString::fromUtf8(
            command.m_Text, static_cast<int>(tqMixerNS::TextFieldLength(command.m_Text, sizeof command.m_Text)));
    return sent != 0 ? sent : command.m_Result;
}

bool IsDAWUsingDriver(ZCMainWndInterface* mainWnd)
{
    if (mainWnd == nullptr)
        return true;
    tqMixerNS::ZSMixerCommand command(eCmdDawUsesDriver);
    if (mainWnd->SendMixerCommand(&command) != 0)
        return true;
    return command.m_Arg2 != 0;
}

int ApplySessionTemplateFile(ZCMainWndInterface* mainWnd, const QString& path)
{
    tqMixerNS::ZSMixerLoadSessionCommand command(eCmdLoadSession, false);
    command.SetPath(path.toUtf8().constData());
    // Selectors not set here or in the next step keep what the command's constructor gave them.
    for (int i : {0, 1, 6, 7, 8})
        command.m_Selectors[i] = -1;
    command.m_Selectors[4] = 8;
    command.m_TemplateMark = 1;
    int result = mainWnd->SendMixerCommand(&command);
    // The application's end is the caller's to start, on the GUI thread: this runs on a session
    // work's thread.
    if (result == eSessionQuit)
        return result;
    // Only a record status of 2 or more replaces a successful send: 3 is returned as 3, while 1
    // still answers 0.
    if (result == 0 && command.m_Result >= 2)
        result = command.m_Result;
    return result;
}

QString GetSessionFileInfoText(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QString();
    const QFileInfo info(path);
    // Only the last extension is cut, so "Show.v2.qrv" gives "Show.v2". A file that does not exist
    // still yields three lines, with an empty time and size 0.
    return info.completeBaseName() + "\nModified: " + info.lastModified().toString("yyyy-MM-dd hh:mm:ss") +
           "\nFile Size: " + QString::number(info.size());
}

}  // namespace tqMixerAppUtils
