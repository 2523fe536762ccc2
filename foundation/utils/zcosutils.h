// Operating-system utilities that need no window: the process and its executable, module paths,
// the tick counter, version checks and strings, the memory report, opening documents, web addresses
// and folders with the desktop's handler, the on-screen keyboard, and the command-line record.
#pragma once

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"
#include "zcfixedstring.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

int GetCurrentProcessID();
// The executable's full file name; out is left as it was when the system cannot give it.
void GetCurrentProcessPath(ZCFixedString<2047>& out);
// out = the executable's path (normalized path object); always 0.
int GetPathToCurrentApplication(FM::ZCStPath& out);
// out = the file of a loaded module (null: the executable); always 0.
int GetPathToOpenDLL(ZTNativeDLLRefType* const& module, FM::ZCStPath& out);

// Ticks of about a sixtieth of a second: the 32-bit millisecond counter since start divided by 17.
double GetTickCount();

// The "FileVersion" (and " " + "PrivateBuild") of a module's version resource, or of a bundle's main
// module. Modules of this system carry no version resource, so the answer here is eMemNullPointer
// and out is left as it was.
int GetVersionString(const FM::ZCStPath& file, ZCFixedStringBase& out, bool fileVersionOnly);

// Version checks of the Windows program's system-folder look-up: this system counts as a modern one
// (IsVistaOrAbove true), never as that one release (IsVista false).
bool IsVista();
bool IsVistaOrAbove();

// Starts argv[0] (searched along PATH when it holds no "/") with exactly these arguments, never
// through a shell, in a session of its own and in folder when it is not empty. The child inherits
// no descriptor but 0 to 2, no blocked signal and no handler. pid is the child's id (the caller
// reaps it); the result is 0 or the system's error number.
int SpawnProgram(const std::vector<std::string>& argv, const std::string& folder, int& pid);

// Opens the folder that holds file with the desktop's file manager; -1 when it cannot be started.
int OpenFolderAndSelectFile(const FM::ZCStPath& file);
// Hands a web address or a document to the desktop's handler (started with an argument vector,
// never through a shell); a program that cannot be started gives its converted system error.
int OpenURL(const char* url);

// One line: "free memory: physical: <MB> MB; paging file: <MB> MB; virtual: <MB> MB;".
std::ostream& ReportProcessMemory(std::ostream& out);

// Starts the on-screen keyboard named by the machine setting
// SOFTWARE\Microsoft\Windows NT\CurrentVersion\Accessibility\ATs\osk "StartExe" (%VAR% expanded).
int RunKeyboardViewer();

// A program to run and its command line. Only the record and its copying live here.
class ZCRunCommandLine
{
public:
    ZCRunCommandLine();
    ZCRunCommandLine(const ZCRunCommandLine& other);
    ZCRunCommandLine& operator=(const ZCRunCommandLine& other);
    virtual ~ZCRunCommandLine();

    ZCFixedString<1023> m_Program;
    int32_t m_Flags;
    ZCFixedString<100000> m_CommandLine;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
