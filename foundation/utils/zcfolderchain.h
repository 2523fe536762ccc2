// Making a folder with its missing parents, with the cause of a failure in words: the folder that
// could not be made and the system's own error text, for messages that name what went wrong.
#pragma once

#include <string>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// Makes the folder and its missing parents, each new level with mode (before the umask). An
// existing folder is fine. Returns 0, or the errno of the first failure; error (when given) then
// reads "cannot make the folder <path>: <system's text>", naming the level that failed.
int MakeFolderChain(const std::string& path, unsigned mode, std::string* error = nullptr);

// "<path>: <system's text of err>".
std::string PathErrorText(const std::string& path, int err);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
