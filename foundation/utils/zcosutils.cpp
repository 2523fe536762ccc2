// Window-free operating-system utilities over the platform layer's process and folder services.
#include "zcosutils.h"

#include "fm/zcfilesystem.h"
#include "systemfolders.h"
#include "systemprocess.h"
#include "systemregistry.h"
#include "zterr.h"

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// Adapts platform-layer calls to the path objects, fixed strings and error codes that callers
// expect. The functions share no state and need no order of calls. Path queries fill a local
// std::string and convert it; the launchers build an argument vector and pass it on, differing in
// how they report a failed start. The command-line record at the end is plain data copied field by
// field.
int GetCurrentProcessID()
{
    return tqSystem::CurrentProcessId();
}

void GetCurrentProcessPath(ZCFixedString<2047>& out)
{
    std::string path;
    if (tqSystem::ExecutablePath(path))
        out = path.c_str();
}

int GetPathToCurrentApplication(FM::ZCStPath& out)
{
    std::string path;
    tqSystem::ExecutablePath(path);
    out = FM::ZCStPath(path.c_str(), true);
    return eNoErr;
}

int GetPathToOpenDLL(ZTNativeDLLRefType* const& module, FM::ZCStPath& out)
{
    std::string path;
    tqSystem::ModulePathFromHandle(reinterpret_cast<void*>(module), path);
    out = FM::ZCStPath(path.c_str(), true);
    return eNoErr;
}

double GetTickCount()
{
    // The division is done on integers, so part ticks are dropped before the cast: 16 ms gives 0
    // and 1000 ms gives 58. As the counter has 32 bits, the result peaks at 252645135 and then
    // starts again from 0.
    return static_cast<double>(tqSystem::MillisecondsSinceStart() / 17u);
}

int GetVersionString(const FM::ZCStPath& file, ZCFixedStringBase& out, bool fileVersionOnly)
{
    // Shared objects and executables of this system carry no version resource, so the size query
    // of the resource answers 0 for every file, a bundle's main module included.
    (void)file;
    (void)out;
    (void)fileVersionOnly;
    return eMemNullPointer;
}

bool IsVista()
{
    return false;
}

bool IsVistaOrAbove()
{
    return true;
}

int SpawnProgram(const std::vector<std::string>& argv, const std::string& folder, int& pid)
{
    // The error number goes back unconverted, unlike in OpenURL and RunKeyboardViewer, which pass
    // theirs through ConvertErrorErrno.
    return tqSystem::SpawnProcess(argv, folder, pid);
}

int OpenFolderAndSelectFile(const FM::ZCStPath& file)
{
    // The desktop's file manager is asked to show the folder; no program here selects an item
    // in it reliably, and the parameter travels as one argument, never through a shell.
    if (!FM::IsHostPath(file.GetPathRef()))
        return eGenericErr;
    const FM::ZCStPath folder = file.GetParent();
    if (!folder.IsValid())
        return eGenericErr;
    const std::vector<std::string> argv = {tqSystem::DesktopOpener(), folder.GetNativePathString().c_str()};
    // Every launch failure becomes eGenericErr here; the system's own error number is dropped.
    return tqSystem::SpawnDetached(argv) == 0 ? eNoErr : eGenericErr;
}

int OpenURL(const char* url)
{
    // This must come before the vector is built, because making a std::string from a null pointer
    // is undefined.
    if (!url || !url[0])
        return ConvertErrorErrno(EINVAL);
    const std::vector<std::string> argv = {tqSystem::DesktopOpener(), url};
    return ConvertErrorErrno(tqSystem::SpawnDetached(argv));
}

std::ostream& ReportProcessMemory(std::ostream& out)
{
    tqSystem::SMemoryStatus status;
    tqSystem::GetMemoryStatus(status);
    // Bytes per MB, 1024 x 1024: 1572864 free bytes count as 1.5 MB.
    const double mb = 1048576.0;
    out << "free memory: physical: " << static_cast<double>(status.availablePhysical) / mb << " MB; "
        << "paging file: " << static_cast<double>(status.availablePaging) / mb << " MB; "
        << "virtual: " << static_cast<double>(status.availableVirtual) / mb << " MB;" << std::endl;
    return out;
}

int RunKeyboardViewer()
{
    std::string program;
    const int readErr = tqSystem::ReadMachineSetting(
        "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk", "StartExe", program);
    if (readErr != 0)
        return ConvertErrorErrno(readErr);
    std::string expanded;
    const size_t kMaxChars = 260;
    // A failed expansion and an empty result share one error code, so an empty program name never
    // reaches the launch.
    if (!tqSystem::ExpandEnvironmentText(program.c_str(), kMaxChars, expanded) || expanded.empty())
        return ConvertErrorErrno(ENAMETOOLONG);
    // The whole expanded text is one argument, so a path with spaces stays in one piece.
    return ConvertErrorErrno(tqSystem::SpawnDetached({expanded}));
}

// The two strings have constructors of their own; m_Flags is a bare integer and would be
// indeterminate without this.
ZCRunCommandLine::ZCRunCommandLine() : m_Flags(0) {}

ZCRunCommandLine::ZCRunCommandLine(const ZCRunCommandLine& other)
    : m_Program(other.m_Program),
      m_Flags(other.m_Flags),
      m_CommandLine(other.m_CommandLine)
{}

ZCRunCommandLine& ZCRunCommandLine::operator=(const ZCRunCommandLine& other)
{
    m_Program = other.m_Program;
    m_Flags = other.m_Flags;
    m_CommandLine = other.m_CommandLine;
    return *this;
}

ZCRunCommandLine::~ZCRunCommandLine() = default;

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
