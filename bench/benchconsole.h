// What the benchmarks that run against the simulated console do alike: a temporary home, so the
// console's state and session files never land in the user's own, and the console module started
// once for the whole run.
#pragma once

#include <stdlib.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "simconsoleapi.h"
#include "simenginemodule.h"
#include "zcrx_app.h"
#include "zsmixerappinitinfo.h"

class ZCBenchHome
{
public:
    // Made under /tmp as kq4-bench-<name>-XXXXXX; HOME and the XDG folders point into it, and Qt
    // draws offscreen unless the caller chose a platform.
    explicit ZCBenchHome(const std::string& name) : m_Path("/tmp/kq4-bench-" + name + "-XXXXXX")
    {
        m_bOk = mkdtemp(m_Path.data()) != nullptr;
        if (!m_bOk)
            return;
        setenv("HOME", m_Path.c_str(), 1);
        setenv("XDG_DATA_HOME", m_Path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_Path.c_str(), 1);
        if (getenv("QT_QPA_PLATFORM") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    bool Ok() const { return m_bOk; }
    // Removes the home and everything below it; false when that failed.
    bool Remove() const
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
        return !error;
    }

private:
    std::string m_Path;
    bool m_bOk = false;
};

inline int BenchAnswerZero()
{
    return 0;
}

// Starts the simulated console module, on the named fixture when one is given. Returns 0 with the
// engine's handle, or 1 after saying why on stderr.
inline int StartBenchConsole(const char* fixture, void** handle)
{
    ZCSimEngineModule& module = ZCSimEngineModule::Get();
    if (!module.IsLoaded())
    {
        std::fprintf(stderr, "%s\n", module.Error().c_str());
        return 1;
    }
    if (fixture)
    {
        module.Api()->ResetForTest();
        module.Api()->UseFixture(fixture);
    }
    ZSMixerAppInitInfo info;
    if (module.Init()(&info, "Modules\\SurfaceDriver_App.dll", "KQ4", "", 0, nullptr, handle, &BenchAnswerZero,
                      nullptr) != 0)
    {
        for (const std::string& e : module.Api()->FixtureErrors())
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    return 0;
}

// The frame of a benchmark program against the console: a temporary home, the application object,
// the console started (on the named fixture when one is given), body(rx) run with the console's
// engine link, the console stopped and the home removed. Returns main's result: body's, or 1 when
// the frame failed.
template <class Body>
int RunWithBenchConsole(int argc, char** argv, const char* name, const char* fixture, Body body)
{
    const ZCBenchHome home(name);
    if (!home.Ok())
        return 1;
    QApplication app(argc, argv);
    void* handle = nullptr;
    if (StartBenchConsole(fixture, &handle) != 0)
        return 1;
    ZCRx_App* rx = ZCRx_App::GetInstance();
    int result = body(*rx);
    ZCSimEngineModule::Get().UnInit()(handle);
    rx->Release();
    if (!home.Remove())
        result = 1;
    return result;
}
