// What tests and whole-program runs see of the simulated console inside the engine module: the
// module's entries and the test interface reached through SimConsole_TestApi(). Every member is
// safe from any thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mixercoreentry.h"

class ZCTx_App_Interface;
class ZISimFileCalls;
namespace tqMixerNS {
struct ZSMixerCommand;
}

// One call that reached the console.
struct ZSSimCall
{
    enum ZERoad : int
    {
        eGet,
        eSet,
        eCommand,
        eControlGet,
        eControlSet,
        eStruct,
        eSurfaceEvent,
        eInterMapCommand,
        eAppLogic,
    };

    ZERoad m_Road;
    int m_Id;  // parameter type id, command type, struct kind or surface event size
    int m_Result;
    std::thread::id m_Thread;
    std::string m_Name;  // application-logic query name
    // A copy of the record by its size field (empty above 64 KiB); of a parameter record, whose
    // size follows from its type, the 41-byte header.
    std::vector<uint8_t> m_Bytes;
};

// The fields of a recorded surface event, read from its bytes.
struct ZSSimSurfaceEventFields
{
    uint32_t m_Size = 0;
    uint16_t m_View = 0;
    uint16_t m_SubView = 0;
    uint16_t m_Path[5] = {};
    uint16_t m_ValueType = 0;
    uint32_t m_IntValue = 0;
    double m_Value = 0.0;

    static ZSSimSurfaceEventFields FromBytes(const std::vector<uint8_t>& b)
    {
        ZSSimSurfaceEventFields f;
        if (b.size() < 72)
            return f;
        std::memcpy(&f.m_Size, &b[8], 4);
        std::memcpy(&f.m_View, &b[28], 2);
        std::memcpy(&f.m_SubView, &b[30], 2);
        std::memcpy(f.m_Path, &b[32], 10);
        std::memcpy(&f.m_ValueType, &b[44], 2);
        std::memcpy(&f.m_IntValue, &b[48], 4);
        std::memcpy(&f.m_Value, &b[56], 8);
        return f;
    }
};

struct ZSSimNotificationStats
{
    std::size_t m_Delivered = 0;
    std::size_t m_Dropped = 0;  // no client was registered
    std::size_t m_Pending = 0;
};

class ZCSimTestApi
{
public:
    // Back to a fresh console configuration: no faults, handlers, answers, records or fixture
    // choice. Only while the console is not initialised.
    virtual void ResetForTest() = 0;

    // Fixture for the next initialisation: a file (path, or a bare name in the module's
    // SimConsole/fixtures folder) or YAML text. Without either, KQ4_SIM_FIXTURE, else
    // "default.yaml".
    virtual void UseFixture(const std::string& pathOrName) = 0;
    virtual void UseFixtureText(const std::string& yaml) = 0;
    // Errors of the last fixture load, one line each ("file:line:col: key.path: message").
    virtual std::vector<std::string> FixtureErrors() = 0;

    // Results.
    virtual void FailInit(int code) = 0;
    virtual void FailGet(int typeId, int code) = 0;  // code 0 removes the fault
    virtual void FailSet(int typeId, int code) = 0;
    virtual void FailCommand(int commandType, int result, int sendReturn) = 0;
    virtual void FailEvent(int code) = 0;
    virtual void SetStartupResult(int code) = 0;
    virtual void SetAppLogicAnswer(const std::string& query, long long value) = 0;
    virtual int AppLogicCallCount(const std::string& query) = 0;
    // Handler of a command type; it may change the record (m_Result, answers) and gives the
    // send result. Runs on the caller's thread without the engine lock.
    virtual void SetCommandHandler(int commandType, std::function<int(tqMixerNS::ZSMixerCommand&)> handler) = 0;
    // Runs at the beginning of each start-up (PerformStartup), on the caller's thread without the
    // engine lock, before the console reads its current-state file and the session it starts
    // with; none removes it.
    virtual void SetStartupHook(std::function<void()> hook) = 0;
    // Runs before each parse of a session file ahead of the engine lock (the checks and the load
    // of a session or template, the start's files), with the file's path, on the reading thread
    // without the engine lock; none removes it.
    virtual void SetSessionReadHook(std::function<void(const std::string&)> hook) = 0;
    // Puts calls in place for the console's atomic writes (nullptr: the system's own) and answers
    // the ones they replace; the module keeps its own (SimFile_SetCalls). Set while nothing writes.
    virtual ZISimFileCalls* SetFileCalls(ZISimFileCalls* calls) = 0;
    // True once at least `waiting` writes of session files (saves, notes, renames, loads) wait for
    // their turn behind the one being written; false after the bound.
    virtual bool WaitForQueuedSessionWrites(std::size_t waiting, std::chrono::milliseconds bound) = 0;
    // How long after the current state's last write a change of a control writes it again (at
    // most once per interval, at once when the last write is that far behind); negative: never, so
    // only routing, session and setting changes and the stop write it. Back to the default at
    // ResetForTest.
    virtual void SetStateWriteInterval(std::chrono::milliseconds interval) = 0;
    // True once at least `count` writes of the current state have landed since the module was
    // loaded; false after the bound.
    virtual bool WaitForStateWrites(std::size_t count, std::chrono::milliseconds bound) = 0;
    virtual std::size_t StateWrites() = 0;
    // A set of a silent type changes the store but notifies nothing.
    virtual void SetSilent(int typeId, bool silent) = 0;

    // Notifications on demand, delivered on the notification thread.
    virtual void NotifyParam(int typeId, int value) = 0;
    virtual void RunOnEngineThread(std::function<void(ZCTx_App_Interface*)> fn) = 0;
    virtual void FloodParams(int typeId, int count) = 0;
    // True once nothing is pending or being delivered and the scene state saved is on disk; false
    // after the time-out.
    virtual bool Flush(std::chrono::milliseconds timeout) = 0;
    // Payloads are overwritten with a pattern before they are freed, so a kept pointer shows.
    virtual void SetPoisonPayloads(bool poison) = 0;

    // Observation.
    // The newest calls (at most 4,096), oldest first.
    virtual std::vector<ZSSimCall> Calls() = 0;
    virtual void ClearCalls() = 0;
    virtual ZSSimNotificationStats Notifications() = 0;
    virtual std::thread::id NotificationThreadId() = 0;
    virtual bool IsRunning() = 0;
    // The stored value and text of a parameter (key: the record's key text, or the decimal
    // value for index-keyed types, empty for unkeyed ones).
    virtual bool StoredParam(int typeId, const std::string& key, int& value, std::string& text) = 0;

    // User keys of the application's set (5, keys 0 to 7).
    // Raises a press or a release of a key on the notification thread, as the console's key would.
    virtual void PressUserKey(uint16_t key, bool released) = 0;
    // The key's record as the last user-key command or key event set it (146 bytes); empty when
    // never set. The records persist in the fixture's user_keys.state_file.
    virtual std::vector<uint8_t> StoredUserKey(uint16_t key) = 0;
    // Asks the program, on the notification thread, to show the key menu for a key (row = key set,
    // column = key number) at a point, as a console's menu key would.
    virtual void ShowUserKeyMenu(int32_t row, uint16_t column, int32_t x, int32_t y) = 0;
    // The value last written to a control (track type, index, section, sub-indices A and B,
    // control); false when nothing wrote it.
    virtual bool StoredControl(const std::array<int32_t, 6>& reference, double& value) = 0;
    // The view the program last reported as shown; 0xFFFF before any.
    virtual uint16_t CurrentView() = 0;
    // Whether a mixer view (0 or 1) shows its custom layer; false for any other view.
    virtual bool CustomLayerShown(uint16_t view) = 0;

protected:
    ~ZCSimTestApi() = default;
};

extern "C" {
ZCSimTestApi* SimConsole_TestApi();
int InitializeMixerCoreDLL(ZSMixerAppInitInfo* info, const char* surfaceDriverPath, const char* productCode,
                           const char* engineText, uint64_t nativeWindow, void* application, void** engineHandle,
                           ZTMixerCoreCallback callback, void* application2);
int UnInitializeMixerCoreDLL(void* engineHandle);
}

typedef ZCSimTestApi* (*ZTSimConsoleTestApi)();
#define KQ4_SIM_CONSOLE_TEST_API_ENTRY "SimConsole_TestApi"
