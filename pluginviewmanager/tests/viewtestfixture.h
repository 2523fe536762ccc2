// A fixture for view tests: the library's classes registered for the test program, a visible host
// window, views whose events are recorded, the virtual clock, and leak checks on windows, timers,
// touch handles and global memory after each test.
#pragma once

#include "nativecontrols.h"
#include "nativehandles.h"
#include "nativemessage.h"
#include "nativeole.h"
#include "nativesystem.h"
#include "zceventdata.h"
#include "zcpluginviewwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pvmtest {

namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

// One event as the view's callback received it.
struct Recorded
{
    int type = -1;
    void* owner = nullptr;
    void* context = nullptr;
    PVM::ZCEventData data;                   // a copy, for every event with event data
    std::vector<PVM::ZCTouchEvent> touches;  // touch events
    double dpiScale = 0;                     // DPI changes
    std::string customText;                  // custom data as text
};

struct Recorder
{
    std::vector<Recorded> events;
    bool answer = true;  // what the callback answers (handled)
    // Called inside the callback after recording, e.g. to act like a plug-in.
    void (*during)(Recorder& self, int type, void* data) = nullptr;

    static bool Callback(void* owner, int type, void* data, void* context)
    {
        Recorder& self = *static_cast<Recorder*>(context);
        Recorded r;
        r.type = type;
        r.owner = owner;
        r.context = context;
        if (type == PVM::eEventTouch)
        {
            auto* object = static_cast<tqTarnoV12_3_0_112::Utils::ZCStMemObj*>(data);
            tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<PVM::ZCTouchEvent> touches(*object);
            r.touches.assign(touches.begin(), touches.end());
        }
        else if (type == PVM::eEventDPIChanged)
        {
            r.dpiScale = *static_cast<double*>(data);
        }
        else
        {
            r.data = *static_cast<PVM::ZCEventData*>(data);
            const auto& custom = r.data.GetCustomDataObj();
            if (!custom.Empty())
                r.customText.assign(static_cast<const char*>(custom.GetPtr()));
        }
        self.events.push_back(r);
        if (self.during)
            self.during(self, type, data);
        return self.answer;
    }

    int Count(int type) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.type == type ? 1 : 0;
        return n;
    }
    const Recorded* Last(int type) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type)
                return &*it;
        return nullptr;
    }
};

class ViewFixture : public ::testing::Test
{
protected:
    static std::intptr_t HostProc(tqNative::Handle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
    {
        HostMessages().push_back(m);
        return tqNative::DefWindowProc(w, m, wp, lp);
    }
    static std::vector<std::uint32_t>& HostMessages()
    {
        static std::vector<std::uint32_t> messages;
        return messages;
    }

    void SetUp() override
    {
        tqNative::ResetSystemDefaults();
        tqNative::ResetKeyboard();
        tqNative::Clock::UseVirtual(true);
        m_Windows = tqNative::LiveCount(tqNative::Kind::Window);
        m_Timers = tqNative::TimerCount();
        m_Globals = tqNative::LiveGlobalCount();
        ASSERT_EQ(PVM::Init(nullptr, 0), 0);
        if (!tqNative::IsWindowClassRegistered("ViewTestHost"))
            tqNative::RegisterWindowClass(tqNative::WindowClass{"ViewTestHost", 0, &HostProc, 0, 0, false});
        HostMessages().clear();
        m_Host = tqNative::CreateWindowEx(0, "ViewTestHost", "host", tqNative::kStyleCaption | tqNative::kStyleVisible,
                                          100, 50, 640, 480, tqNative::kNoHandle, 0, nullptr);
        ASSERT_NE(m_Host, tqNative::kNoHandle);
    }

    void TearDown() override
    {
        for (PVM::ZSPluginView* view : m_Views)
            PVM::DisposePluginView(view);
        tqNative::DestroyWindow(m_Host);
        tqNative::SetFocus(tqNative::kNoHandle);
        tqNative::ReleaseCapture();
        // Everything still queued is handled; a quit request left by a test does not reach the next.
        tqNative::Message message;
        while (tqNative::PeekMessage(message, true))
        {
            if (message.message == tqNative::kMsgQuit)
                continue;
            tqNative::TranslateMessage(message);
            tqNative::DispatchMessage(message);
        }
        tqNative::Clock::UseVirtual(false);
        tqNative::ResetKeyboard();
        EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Window), m_Windows) << "windows leaked";
        EXPECT_EQ(tqNative::TimerCount(), m_Timers) << "timers leaked";
        EXPECT_EQ(tqNative::OpenTouchInputCount(), 0u) << "touch handles leaked";
        EXPECT_EQ(tqNative::LiveGlobalCount(), m_Globals) << "global memory leaked";
    }

    // A view on the host (or on another parent window) whose events go to the recorder.
    PVM::ZSPluginView* NewView(Recorder& recorder, tqNative::Handle parent, short x = 10, short y = 20,
                               short width = 200, short height = 100, std::uint32_t flags = 0)
    {
        PVM::ZCPluginViewCreateOptions options;
        options.m_Flags = flags;
        options.m_pParentWindow = tqNative::HandleToPointer<void>(parent);
        options.m_X = x;
        options.m_Y = y;
        options.m_Width = width;
        options.m_Height = height;
        options.m_pEventCallback = &Recorder::Callback;
        options.m_pCallbackContext = &recorder;
        PVM::ZSPluginView* view = nullptr;
        EXPECT_EQ(PVM::CreatePluginView(options, view), 0);
        if (view)
            m_Views.push_back(view);
        return view;
    }

    void Dispose(PVM::ZSPluginView* view)
    {
        for (auto& v : m_Views)
            if (v == view)
                v = nullptr;
        EXPECT_EQ(PVM::DisposePluginView(view), 0);
    }

    static tqNative::Handle WindowOf(PVM::ZSPluginView* view)
    {
        return tqNative::PointerToHandle(view->m_pNativeWindow);
    }

    tqNative::Handle m_Host = tqNative::kNoHandle;
    std::vector<PVM::ZSPluginView*> m_Views;
    std::size_t m_Windows = 0;
    std::size_t m_Timers = 0;
    std::size_t m_Globals = 0;
};

}  // namespace pvmtest
