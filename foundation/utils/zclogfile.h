// The logging facade's file back end. Records of level 4 and above (user actions, warnings and
// failures) are written one line each to a file that only its user can read (0600, in a folder of
// mode 0700); when the file would pass its size cap it is rotated ("x.log" -> "x.log.1" -> ...,
// the oldest dropped), so the log never grows without bound.
//
// The engine installs the file where its configuration says. Until then, a program may keep its
// first records in a bounded buffer in memory (the start-up buffer), which goes into the file
// first once one is installed, so the start-up is in the log even though the file comes later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

struct ZSLogRecord;

class ZCLogFile
{
public:
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr int kDefaultKeptFiles = 3;
    static constexpr int kLowestLevel = 4;
    static constexpr std::size_t kStartupBufferBytes = 256 * 1024;

    // Keeps records in memory (at most kStartupBufferBytes; later ones are counted, not kept)
    // until Install. Does nothing when another back end is installed.
    static void InstallStartupBuffer();

    // Opens path for appending (its folder made with mode 0700 when missing, the file 0600) and
    // makes it the back end of every module of the process; the start-up buffer is written first.
    // A back end installed by someone else (a test's capture) is left in place: then nothing is
    // written here and the answer is 0. Returns 0 or an errno; error says why, naming the path.
    static int Install(const std::string& path, std::string* error = nullptr, uint64_t maxBytes = kDefaultMaxBytes,
                       int keptFiles = kDefaultKeptFiles);
    // Back to no back end; the file is closed and the start-up buffer dropped.
    static void Uninstall();

    // True while a file is being written; its path (empty when none).
    static bool IsFileInstalled();
    static std::string GetPath();

    // One record as a line of the file, line feed included: time, level, category, source file
    // and line, "Class::Method" and the text with control characters blanked.
    static std::string FormatRecord(const ZSLogRecord& record, const char* text, uint64_t length);
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
