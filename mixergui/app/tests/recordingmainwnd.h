// A main window over a recording engine, for tests and the screenshot program: parameter reads
// are answered from a small store, writes, commands and events are recorded, and an engine thread
// answers every "shown" event of a tab view with the view-change-finished information, as the
// console does (the main window's blocking connection makes that thread wait for the GUI).
#pragma once

#include "zcmixerappmainwnd.h"
#include "zcnotificationroad.h"
#include "zctestenginelink.h"

#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zssurfacecommand.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SentEvent
{
    uint16_t view;
    uint16_t path[5];
    double value;
};

// The main window over a recording engine: reads are answered from a small store, writes,
// commands and events are recorded. An engine thread answers every "shown" event of a tab view
// with the view-change-finished information, as the console does.
class RecordingMainWnd : public ZCMixerAppMainWnd
{
public:
    static constexpr uint16_t kTempoLedView = 9;
    static constexpr uint16_t kOverviewModuleView = 10;
    static constexpr uint16_t kTempoControl = 4;

    explicit RecordingMainWnd(const ZSStartupOptions& options = ZSStartupOptions())
        : ZCMixerAppMainWnd(1280, 753, options)
    {
        m_Link.m_GetParam = [this](tqMixerNS::ZSMixerParam* param) { return GetMixerParam(param); };
        m_Link.m_SetParam = [this](tqMixerNS::ZSMixerParam* param) { return SetMixerParam(param); };
        m_Link.m_SendCommand = [this](tqMixerNS::ZSMixerCommand* command) { return SendMixerCommand(command); };
        m_Link.m_SendEvent = [this](ZSSurfaceEvent* event) { return SendSurfaceEvent(event); };
        m_Link.m_SendInterMap = [this](const ZSSurfaceCommand* command) {
            return HelperSendInterMapSurfaceCommand(command);
        };
        m_Link.m_IOViewMode = [this](int mode) { return IOViewModeWasChanged(mode); };
        SetEngineLink(&m_Link);
        m_Engine = std::thread([this] { EngineLoop(); });
    }
    ~RecordingMainWnd() override
    {
        StopEngine();
        // The window's own end must not reach the records, which go before it.
        SetEngineLink(nullptr);
    }

    void StopEngine()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bStop = true;
        }
        m_Wake.notify_all();
        // The engine thread may be waiting for the GUI thread to finish a view change.
        (void)QTest::qWaitFor([this] { return m_bExited.load(); }, 5000);
        if (m_Engine.joinable())
            m_Engine.join();
    }

    int GetMixerParam(tqMixerNS::ZSMixerParam* param)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        switch (param->m_Type)
        {
        case tqMixerNS::eMixerParamType_MixerSettingLockOptions:
        {
            auto* options = static_cast<tqMixerNS::ZSMixerParamLockOptions*>(param);
            options->m_IsLocked = m_bLocked;
            options->m_LockSurface = m_bLockSurface;
            return m_LockReadResult;
        }
        case tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption:
            static_cast<tqMixerNS::ZSMixerParamStr*>(param)->m_Str = m_LoadOption.c_str();
            return m_LoadOptionResult;
        case tqMixerNS::eMixerParamType_ThisHostsUUID:
            static_cast<tqMixerNS::ZSMixerParamStr*>(param)->m_Str = "host-uuid-1";
            return m_HostIdResult;
        case tqMixerNS::eMixerParamType_SysInvFWFolderPath:
            static_cast<tqMixerNS::ZSMixerParamStr*>(param)->m_Str = m_FWFolder.toUtf8().constData();
            return m_FWFolder.isEmpty() ? -1 : 0;
        case tqMixerNS::eMixerParamType_MixerSettingTempo:
            static_cast<tqMixerNS::ZSMixerParamDouble*>(param)->m_DoubleValue = 120.0;
            return 0;
        default:
            return -1;
        }
    }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Writes.push_back(param->m_Type);
        if (param->m_Type == tqMixerNS::eMixerParamType_HBFriendlyName)
            m_FriendlyDeviceId = static_cast<tqMixerNS::ZSMixerParamHBFriendlyName*>(param)->m_DeviceID.c_str();
        return 0;
    }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Commands.push_back(command->m_CommandType);
        m_CommandTags.push_back(command->m_Arg1Tag);
        return 0;
    }
    int SendSurfaceEvent(ZSSurfaceEvent* event)
    {
        SentEvent sent{event->m_ControlID.m_ViewID.m_View, {}, event->m_Value};
        std::copy(event->m_ControlID.m_Path, event->m_ControlID.m_Path + 5, sent.path);
        // The tempo LED blinks from a timer whenever the console has a tempo: its events would
        // land among those a test waits for at any moment, so they are left out of the record.
        if (sent.view == kTempoLedView && sent.path[0] == kTempoControl && sent.path[2] == 1)
            return 0;
        // So does the overview module, which asks for its meters from a timer while it is shown.
        if (sent.view == kOverviewModuleView)
            return 0;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Events.push_back(sent);
            if (m_bEngineAnswers && sent.path[0] == 1 && sent.value == 1.0 && sent.view <= 5)
                m_Pending.push_back(sent.view);
        }
        m_Wake.notify_all();
        return 0;
    }
    int HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command)
    {
        m_InterMap.push_back(*command);
        return 0;
    }

    std::vector<SentEvent> Events()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    std::vector<int> CommandTags()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_CommandTags;
    }
    std::vector<int> Commands()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Commands;
    }
    void ClearRecords()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.clear();
        m_Commands.clear();
        m_CommandTags.clear();
        m_Writes.clear();
    }
    void SetLocked(bool locked, bool surface)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bLocked = locked;
        m_bLockSurface = surface;
    }
    // Holds back the engine's answers (they are released by Release()).
    void HoldAnswers(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bHold = hold;
        }
        m_Wake.notify_all();
    }
    std::thread::id EngineThreadId() const { return m_Engine.get_id(); }

    // The patch sub views the window is asked to tell the engine of (GUI thread only).
    int IOViewModeWasChanged(int mode)
    {
        m_ViewModes.push_back(mode);
        return 0;
    }
    std::vector<int> m_ViewModes;

    std::atomic<int> m_Answers{0};
    bool m_bEngineAnswers = true;
    int m_LockReadResult = 0;
    std::string m_LoadOption = "x";
    int m_LoadOptionResult = 0;
    int m_HostIdResult = 0;
    QString m_FWFolder;
    std::vector<int> m_Writes;
    std::string m_FriendlyDeviceId;
    std::vector<ZSSurfaceCommand> m_InterMap;

private:
    ZCTestEngineLink m_Link;

    void EngineLoop()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_bStop || (!m_Pending.empty() && !m_bHold); });
            if (m_bStop)
            {
                m_bExited = true;
                return;
            }
            const uint16_t view = m_Pending.front();
            m_Pending.pop_front();
            lock.unlock();
            ZSSurfaceControlInfo info;
            info.m_ControlID.m_ViewID.m_View = view;
            info.m_ControlID.m_Path[0] = 0;
            info.m_ControlID.m_Path[1] = 4;
            ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
            GetNotificationRoad().NotifySurface(&wrapper);  // blocks until the GUI thread has finished the change
            ++m_Answers;
            lock.lock();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<uint16_t> m_Pending;
    bool m_bStop = false;
    std::atomic<bool> m_bExited{false};
    bool m_bHold = false;
    bool m_bLocked = false;
    bool m_bLockSurface = false;
    std::vector<SentEvent> m_Events;
    std::vector<int> m_Commands;
    std::vector<int> m_CommandTags;
    std::thread m_Engine;
};
