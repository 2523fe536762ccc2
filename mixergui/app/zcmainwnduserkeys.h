// The main window's user keys: what a pressed or released key does (a signal of the window, a
// control write, a mixer command, a surface event or another window operation), and the window
// operations that the key functions share with the rest of the program (talkback, mutes, flips,
// aux flip, modifiers). A key reaches it from the console (an engine thread) or from F1 to F8 on
// the computer's keyboard (the GUI thread); either way the action runs on the GUI thread, one key
// after the other, so that the toggle states and the channel history are never raced.
// The window makes one with the main-window interface (what goes to the engine), its own
// operations (zimainwndoperations.h) and the reader of the mixer's values.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "zcmixerdelayutils.h"
#include "zctx_app_interface.h"
#include "zssurfaceids.h"

class ZCMainWndInterface;
class ZCMixerAllGetter;
class ZCMixerKeyboardHookListener;
class ZIMainWndOperations;
class ZSSurfaceControlInfo;
struct ZSUserKeyData;

class ZCMainWndUserKeys
{
public:
    // A control's value written by the mute and flip actions.
    static constexpr double kOn = 1.0;
    static constexpr double kOff = 0.0;
    static constexpr int kNumHotSlots = 8;

    ZCMainWndUserKeys(ZCMainWndInterface& mainWnd, ZIMainWndOperations& window, ZCMixerAllGetter& getter);
    ~ZCMainWndUserKeys();
    ZCMainWndUserKeys(const ZCMainWndUserKeys&) = delete;
    ZCMainWndUserKeys& operator=(const ZCMainWndUserKeys&) = delete;

    // GUI thread: runs the key's function on press or release. False when the function has no
    // action there (or there is no key handler); true while a modal dialog is open, without
    // running anything.
    bool Run(const ZTUserKey& key, bool released);
    // Whether a function index has an action on press or release (any thread: the table is fixed).
    static bool HasAction(int32_t function, bool released);

    // Whether a control information is about a user key: on view 5, sub view 6 with id5 12 and an
    // information kind other than 5, sub view 3 with id5 10 to 25, or sub view 2 with id5 15 to 22.
    static bool IsUserKeySurfaceInfo(const ZSSurfaceControlInfo& info);
    // Whether it asks for the key menu: view 5, sub view 6, id5 11.
    static bool IsKeyMenuInfo(const ZSSurfaceControlInfo& info);
    // GUI thread: a user key's information is told with userKeyDataNotified; a key-menu request
    // makes its key the menu's key and is told with displayUserDefinedKeysMenu.
    void OnKeyInformation(const ZSSurfaceControlInfo& info);

    // The window's key handling from F1 to F8 (GUI thread), for as long as the window lives.
    void CreateKeyboardHook();

    // Actions shared with other callers; each answers the engine's result where it has one.
    int SetTalkBackActive(bool on);
    int ClearSolo();
    void StepCurrentChannel(int step);
    int MuteChannel(const tqMixerNS::ZSTrackID& track);
    int MuteAllOutputs();
    int SelectTalkBackPreset(int32_t preset);
    void SetAuxFlip(int32_t aux);
    int SetModifier(int paramType, bool pressed);
    // Sets every input's control (section, a, b, control) to on or off as the flag says, then
    // flips the flag; the mixer configuration read's result.
    int ToggleInputs(bool& state, int32_t section, const std::initializer_list<std::pair<int32_t, int32_t>>& subs,
                     int32_t control);
    // The scene of the hot slot (0 to 7) is recalled; a slot outside the eight or empty, nothing.
    void RecallHotScene(int32_t slot);
    // Whether a write to the channel's controls goes to its group (the product offers group scope
    // and the channel is in a group).
    bool IsGroupScoped(const tqMixerNS::ZSTrackID& track);

    // The state the actions keep (read by tests).
    bool InputFlipState() const { return m_bInputFlipState; }
    bool VGainState() const { return m_bVGainState; }

private:
    struct ZSRow;
    static const ZSRow* FindRow(int32_t function);

    ZCMainWndInterface& m_MainWnd;
    ZIMainWndOperations& m_Window;
    bool m_bInputFlipState = true;
    bool m_bVGainState = true;
    bool m_bSection7Control20State = true;
    tqMixerNS::ZCMixerDelayUtils m_DelayUtils;
    std::unique_ptr<ZCMixerKeyboardHookListener> m_pKeyboardListener;
};
