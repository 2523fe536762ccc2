// Fuzz target: arbitrary bytes as the program's settings file, read as the program reads it: the
// settings of organisation "Tarno Audio", application "KQ4" (Qt's INI reader) and, in them, the
// recent-file list. Whatever the file holds, the list read back is at most 31 entries long, and a
// session added to it comes first, once, in a list of at most 30 that the next read sees.
#include "zcsessionhelpers.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"

namespace {
// The settings file where the program looks for it, under a configuration folder of this process.
const std::string& SettingsFile()
{
    static const std::string file = [] {
        const std::string config = FuzzScratchPath("settings");
        const std::string folder = config + "/Tarno Audio";
        if ((::mkdir(config.c_str(), 0700) != 0 && errno != EEXIST) ||
            (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST))
            std::abort();
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        return folder + "/KQ4.conf";
    }();
    return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The program's start keeps such a file aside before anything reads it (once per process, so
    // asked here for every input).
    if (!tqMixerAppUtils::HoldsOnlyTextValues(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size))))
        return 0;
    const std::string& file = SettingsFile();
    WriteFuzzFile(file, data, size);
    // Qt reads a settings file again only when its size or time changed: each input gets a time of
    // its own, so that every input is read and not the previous one's cached settings.
    static long long tick = 1000000000;
    const timespec times[2] = {{++tick, 0}, {tick, 0}};
    if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        std::abort();
    QSettings(QStringLiteral("Tarno Audio"), QStringLiteral("KQ4")).sync();

    if (tqMixerAppUtils::GetRecentFileList().size() > tqMixerAppUtils::kMaxRecentFiles + 1)
        std::abort();
    const QString session = QStringLiteral("/home/engineer/Sessions/Tonight.qrv");
    tqMixerAppUtils::AddToRecentFileList(session);
    const QStringList after = tqMixerAppUtils::GetRecentFileList();
    if (after.isEmpty() || after.front() != session || after.count(session) != 1 ||
        after.size() > tqMixerAppUtils::kMaxRecentFiles)
        std::abort();
    return 0;
}
