// Window-free operating-system utilities: process facts, the tick counter, the memory report, and
// programs started for documents, folders and the on-screen keyboard (with an argument vector).
#include "zcosutils.h"

#include "../../fm/tests/zctempenvfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tqTarnoV12_3_0_112;

namespace {

std::string PathText(const ZCFixedStringBase& s)
{
    return s.c_str();
}

// A stand-in for the desktop's handler: writes its arguments, one per line, then renames the
// record into place so that a reader never sees half of it.
class ZCOsUtilsTest : public ZCTempEnvTest
{
protected:
    std::string MakeRecorder(const std::string& name)
    {
        const std::string script = Path(name);
        WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
        chmod(script.c_str(), 0755);
        return script;
    }

    std::string WaitForRecord(const std::string& script)
    {
        const std::string record = script + ".args";
        if (!WaitFor([&] { return Exists(record); }))
            return "(no record)";
        return ReadText(record);
    }
};

}  // namespace

// Tests that touch no folder still run with the redirected environment, so none can reach the real home.
class ZCOsUtils : public ZCTempEnvTest
{};

TEST_F(ZCOsUtils, ProcessFacts)
{
    EXPECT_EQ(Utils::GetCurrentProcessID(), static_cast<int>(getpid()));
    ZCFixedString<2047> exe("unchanged");
    Utils::GetCurrentProcessPath(exe);
    EXPECT_TRUE(exe.ends_with("/foundation_tests")) << exe.c_str();

    FM::ZCStPath app;
    EXPECT_EQ(Utils::GetPathToCurrentApplication(app), eNoErr);
    EXPECT_EQ(PathText(app.GetPathString()), PathText(exe));
    EXPECT_TRUE(app.IsFile(false));

    FM::ZCStPath module;
    ZTNativeDLLRefType* none = nullptr;
    EXPECT_EQ(Utils::GetPathToOpenDLL(none, module), eNoErr);
    EXPECT_TRUE(module == app);

    // The library that holds these functions, by its loader handle.
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&Utils::GetTickCount), &info), 0);
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    ZTNativeDLLRefType* library = static_cast<ZTNativeDLLRefType*>(handle);
    EXPECT_EQ(Utils::GetPathToOpenDLL(library, module), eNoErr);
    dlclose(handle);
    EXPECT_TRUE(module.GetLeaf().begins_with("libfoundation")) << module.GetPathString().c_str();
    EXPECT_TRUE(module.IsFile(false));
}

TEST_F(ZCOsUtils, TickCountIsMillisecondsSinceStartBy17)
{
    const auto millis = [] {
        timespec ts;
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return static_cast<uint32_t>(static_cast<unsigned long long>(ts.tv_sec) * 1000ull +
                                     static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull);
    };
    const uint32_t before = millis();
    const double ticks = Utils::GetTickCount();
    const uint32_t after = millis();
    EXPECT_GE(ticks, static_cast<double>(before / 17u));
    EXPECT_LE(ticks, static_cast<double>(after / 17u));
    EXPECT_EQ(ticks, static_cast<double>(static_cast<uint32_t>(ticks)));  // whole ticks
}

TEST_F(ZCOsUtils, MemoryReportLine)
{
    std::ostringstream out;
    EXPECT_EQ(&Utils::ReportProcessMemory(out), &out);
    const std::regex line("free memory: physical: [0-9.e+]+ MB; paging file: [0-9.e+]+ MB; virtual: [0-9.e+]+ MB;\n");
    EXPECT_TRUE(std::regex_match(out.str(), line)) << out.str();
}

TEST_F(ZCOsUtils, NoVersionResourcesHere)
{
    ZCFixedString<255> out("kept");
    EXPECT_EQ(Utils::GetVersionString(FM::ZCStPath("/usr/lib", true), out, true), eMemNullPointer);
    EXPECT_EQ(PathText(out), "kept");
}

TEST_F(ZCOsUtils, CommandLineRecordCopies)
{
    Utils::ZCRunCommandLine a;
    a.m_Program = "/usr/bin/prog";
    a.m_Flags = 3;
    a.m_CommandLine = "--x y";
    const Utils::ZCRunCommandLine b(a);
    Utils::ZCRunCommandLine c;
    c = b;
    EXPECT_EQ(PathText(c.m_Program), "/usr/bin/prog");
    EXPECT_EQ(c.m_Flags, 3);
    EXPECT_EQ(PathText(c.m_CommandLine), "--x y");
    EXPECT_NE(c.m_CommandLine.c_str(), a.m_CommandLine.c_str());
}

TEST_F(ZCOsUtilsTest, OpenURLPassesTheTextAsOneArgument)
{
    const std::string recorder = MakeRecorder("opener");
    Redirect("TARNO_DESKTOP_OPENER", recorder);
    // Shell syntax in the text stays text: nothing in between interprets it.
    const std::string url = "https://example.invalid/a b?q=\"x\";touch " + Path("pwned") + "&$(id)";
    EXPECT_EQ(Utils::OpenURL(url.c_str()), eNoErr);
    EXPECT_EQ(WaitForRecord(recorder), url + "\n");
    EXPECT_FALSE(Exists(Path("pwned")));

    EXPECT_EQ(Utils::OpenURL(nullptr), -1);
    Redirect("TARNO_DESKTOP_OPENER", Path("no-such-program"));
    EXPECT_EQ(Utils::OpenURL("file:///tmp"), eFMFileNotFound);
}

// A program started for the user gets 0 to 2 and nothing else of this process: here a pipe's end
// left without close-on-exec, as a library on another thread may hold one at the moment of the start.
TEST_F(ZCOsUtilsTest, AStartedProgramInheritsNoDescriptorButTheStandardOnes)
{
    const std::string lister = Path("lister");
    WriteText(lister, "#!/bin/sh\nls /proc/$$/fd > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
    chmod(lister.c_str(), 0755);
    Redirect("TARNO_DESKTOP_OPENER", lister);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // A number the shell that reads the script never takes for itself.
    const int held = fcntl(ends[1], F_DUPFD, 200);
    ASSERT_GE(held, 200);
    ASSERT_EQ(fcntl(held, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(Utils::OpenURL("https://example.invalid/"), eNoErr);
    const std::string listed = WaitForRecord(lister);
    close(held);
    close(ends[0]);
    close(ends[1]);
    std::istringstream lines(listed);
    std::vector<int> descriptors;
    for (std::string line; std::getline(lines, line);)
        descriptors.push_back(std::stoi(line));
    ASSERT_FALSE(descriptors.empty()) << listed;
    EXPECT_EQ(std::count(descriptors.begin(), descriptors.end(), held), 0) << held << " inherited: " << listed;
}

TEST_F(ZCOsUtilsTest, OpenFolderShowsTheFolderThatHoldsTheFile)
{
    const std::string recorder = MakeRecorder("files");
    Redirect("TARNO_DESKTOP_OPENER", recorder);
    WriteText(Path("a b/c.txt"), "x");
    EXPECT_EQ(Utils::OpenFolderAndSelectFile(FM::ZCStPath(Path("a b/c.txt").c_str(), true)), eNoErr);
    EXPECT_EQ(WaitForRecord(recorder), Path("a b") + "\n");
    EXPECT_EQ(Utils::OpenFolderAndSelectFile(FM::ZCStPath("C:\\a b\\c.txt", false)), -1);
    Redirect("TARNO_DESKTOP_OPENER", Path("no-such-program"));
    EXPECT_EQ(Utils::OpenFolderAndSelectFile(FM::ZCStPath(Path("a b/c.txt").c_str(), true)), -1);
}

TEST_F(ZCOsUtilsTest, KeyboardViewerFromTheMachineSetting)
{
    const std::string recorder = MakeRecorder("osk");
    Redirect("KQ4_OSK_FOLDER", Root());
    const std::string registry = Path("registry.ini");
    WriteText(registry,
              "; machine settings\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk]\n"
              "StartExe = %KQ4_OSK_FOLDER%/osk\n");
    Redirect("TARNO_REGISTRY_FILE", registry);
    EXPECT_EQ(Utils::RunKeyboardViewer(), eNoErr);
    EXPECT_EQ(WaitForRecord(recorder), "\n");  // started without arguments

    WriteText(registry, "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk]\n"
                        "StartExe=%UNSET_KQ4_VARIABLE%/osk\n");
    EXPECT_EQ(Utils::RunKeyboardViewer(), eFMFileNotFound);  // left unexpanded: no such program
    WriteText(registry, "[other]\nStartExe=x\n");
    EXPECT_EQ(Utils::RunKeyboardViewer(), eFMFileNotFound);  // no such value
    WriteText(registry, "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk]\n"
                        "StartExe=/" +
                            std::string(300, 'x') + "\n");
    EXPECT_EQ(Utils::RunKeyboardViewer(), -1);  // the expansion does not fit
    // A settings file past its bound (1 MiB) is not read at all, even where its first lines are good.
    WriteText(registry, "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk]\n"
                        "StartExe=%KQ4_OSK_FOLDER%/osk\n; " +
                            std::string(1024 * 1024, 'x') + "\n");
    EXPECT_EQ(Utils::RunKeyboardViewer(), eFMFileNotFound);
}
