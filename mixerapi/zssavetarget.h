// The file a save writes for the path a user chose, and the files no save may replace: one rule
// that the program's save dialogs and the console's writers share, so that the file the user is
// asked about is the file that is written, and a name the console refuses is refused before the
// user is asked anything.
#pragma once

#include <string>
#include <vector>

namespace tqMixerNS {

// The base name of the template every new session starts from, in the templates folder with the
// session-file extension. No save may replace it: a new session would start from whatever was
// saved over it.
constexpr const char kEmptySessionTemplateName[] = "Empty Session";

// What MakeSaveTarget answers.
enum ESaveTarget
{
    eSaveTargetOk = 0,
    eSaveTargetBadName = -1017,   // not absolute, a "." or ".." part, no file name of its own
    eSaveTargetReserved = -1003,  // a file that no save may replace (the empty-session template)
};

// True when the leaf ends in the extension (with its dot, ".qrv"), in any letter case: "Show.QRV"
// is a session file named as typed, not "Show.QRV.qrv".
bool HasFileExtension(const std::string& path, const std::string& extension);

// True when the path can name a file to write: absolute, no NUL, no "." or ".." part, and not
// ending in "/".
bool IsPlainAbsolutePath(const std::string& path);

// True when the two paths name one file as the file system sees it: the same file when both
// exist (a name differing only in case on a file system that ignores case, a link, "//" or "/./"
// in a path), else the same leaf in the same folder once the folders are resolved.
bool IsSameFile(const std::string& a, const std::string& b);

// The file a save of `chosen` writes: the path as chosen, the extension added when its leaf does
// not end in it. eSaveTargetBadName for a path that is not absolute, has a "." or ".." part, or
// whose leaf is empty or only the extension; eSaveTargetReserved when the file is one of
// `reserved` (IsSameFile). target is set in every case (empty for a bad name).
int MakeSaveTarget(const std::string& chosen, const std::string& extension, const std::vector<std::string>& reserved,
                   std::string& target);

}  // namespace tqMixerNS
