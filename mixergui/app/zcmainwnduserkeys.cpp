// The main window's user keys (zcmainwnduserkeys.h): the table of what each key function does on
// press and release, and the actions behind it.
#include "zcmainwnduserkeys.h"

#include <QApplication>
#include <QThread>

#include <cstring>

#include "commonutils_mixeractions.h"
#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcmixerkeyboardhook.h"
#include "zcuserkeyhandler.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zssurfaceevent.h"
#include "zsuserkeydata.h"
#include "zsuserkeysurfacecontrolinfo.h"
#include "zutf8cut.h"

using namespace tqMixerNS;

namespace {
// Control numbers are sent together with a track type and a section, and each action below fixes
// that pairing: 5 and 18 go to the input section, 11 and 20 to the output section, and 0 to 2 to
// the talkback section.
constexpr int32_t kControlInputFlip = 5;
constexpr int32_t kControlMute = 11;
constexpr int32_t kControlVirtualGain = 18;
constexpr int32_t kControlOutputBank = 20;
constexpr int32_t kControlTalk = 0;
constexpr int32_t kControlTalkbackPreset = 1;
constexpr int32_t kControlTalkbackAllPresets = 2;
// MuteChannel writes this into a control's scope when the channel's group is to follow. Otherwise
// the scope stays as Control left it.
constexpr int32_t kScopeGroup = 12;
// The plug-in preset commands name no scene: the scene field carries this mark instead.
constexpr int32_t kPluginPresetMark = 10001;
// SetAuxFlip passes this as the value kind of its events, where StepCurrentChannel names a real
// kind.
constexpr uint16_t kEmpty16 = 0xFFFF;
constexpr int kModifierAlt = eMixerParamType_ModifierAlt;
constexpr int kModifierPrimary = eMixerParamType_ModifierPrimary;
// The user keys' informations: on the settings view, the key records' controls and the key menu's.
constexpr uint16_t kKeysView = 5;
// The key records' controls arrive on this same sub view, so the id below is what tells a menu
// request (11) from a key record (12).
constexpr uint16_t kKeyMenuSubView = 6;
constexpr uint16_t kKeyMenuId = 11;

// A plain value control (track, section, a, b, control), text cleared, no scope.
ZSMixerControl Control(int32_t trackType, int32_t trackIndex, int32_t section, int32_t a, int32_t b, int32_t control)
{
    // The value is left to the caller, which either sets it before writing or lets GetMixerControl
    // fill it in first.
    return ZSMixerControl::At(trackType, trackIndex, section, a, b, control);
}

// A failed command is logged here and its result handed back. The key table drops that result, so
// the key still counts as run.
int SendPluginPresetCommand(ZCMainWndInterface& wnd, int32_t type, const char* failure)
{
    ZSMixerCommand command(type);
    command.m_Arg2 = kPluginPresetMark;
    const int result = wnd.SendMixerCommand(&command);
    if (result != 0)
        ZLOG(6, failure);
    return result;
}

// Builds an event whose path is filled from the front; entries past the given ones keep what the
// event's constructor put there. The path must fit m_Path, which is not checked here: the callers
// in this file pass two or three fields.
ZSSurfaceEvent SurfaceEvent(uint16_t view, uint16_t subView, std::initializer_list<uint16_t> path, uint16_t kind,
                            double value)
{
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = view;
    event.m_ControlID.m_ViewID.m_SubView = subView;
    int i = 0;
    for (uint16_t field : path)
        event.m_ControlID.m_Path[i++] = field;
    event.m_ValueType = kind;
    event.m_Value = value;
    return event;
}
}  // namespace

// ---- The key functions ------------------------------------------------------------------------------

// What a function does on press and on release; null: nothing there. Rows by function index.
struct ZCMainWndUserKeys::ZSRow
{
    using ZTAct = void (*)(ZCMainWndUserKeys& keys, const ZSUserKeyData& data);
    int32_t m_Function;
    // A plain function pointer, which only a lambda without captures converts to. The object and
    // the key's data therefore come in as arguments, and one fixed table serves every instance.
    ZTAct m_Press;
    ZTAct m_Release;
};

// Gives the row for a function number, or null when there is none, as for 0, 36 and 37. HasAction
// and Run both decide from this table, so a new key function needs only a new row here.
const ZCMainWndUserKeys::ZSRow* ZCMainWndUserKeys::FindRow(int32_t function)
{
    using K = ZCMainWndUserKeys&;
    using D = const ZSUserKeyData&;
    // Built once, on the first call, and constant afterwards. C++ guards the initialisation of a
    // local static, so first calls from two threads do not build it twice.
    static const ZSRow kRows[] = {
        {1, nullptr, [](K k, D) { emit k.m_Window.GetEvents().saveSession(); }},
        {2, nullptr, [](K k, D) { emit k.m_Window.GetEvents().loadSession(); }},
        {3, nullptr, [](K k, D) { emit k.m_Window.GetEvents().saveChannelPreset(); }},
        {4, nullptr, [](K k, D) { emit k.m_Window.GetEvents().copyChannelPreset(); }},
        {5, nullptr, [](K k, D) { emit k.m_Window.GetEvents().pasteChannelPreset(); }},
        {6,
         [](K k, D) {
             SendPluginPresetCommand(k.m_MainWnd, eMixerCommandType_PresetsCopyPlugin,
                                     "SendMixerCommand failed for eMixerCommandType_PresetsCopyPlugin");
         },
         nullptr},
        {7,
         [](K k, D) {
             SendPluginPresetCommand(k.m_MainWnd, eMixerCommandType_PresetsPastePlugin,
                                     "SendMixerCommand failed for eMixerCommandType_PresetsPastePlugin");
         },
         nullptr},
        {8,
         [](K k, D) {
             // Undo is held back only when the console is locked and the first of the further lock
             // options is set. With m_IsLocked 1 and that option 0, it still runs. The read comes
             // first in the condition because the fields mean nothing until it has succeeded, and
             // a failed read counts as not locked.
             ZSMixerParamLockOptions lock;
             const bool scenesLocked =
                 k.m_MainWnd.GetMixerParam(&lock) == 0 && lock.m_IsLocked != 0 && lock.m_MoreLockOptions[0] != 0;
             if (!k.m_Window.IsRemoteConsoleConnected() && !scenesLocked)
                 emit k.m_Window.GetEvents().sceneUndo();
         },
         nullptr},
        {9, [](K k, D d) { k.RecallHotScene(d.m_Param); }, nullptr},
        {10, [](K k, D d) { k.m_MainWnd.RecallScene(d.m_Param); }, nullptr},
        {11, nullptr, [](K k, D) { emit k.m_Window.GetEvents().showSceneMenu(); }},
        {12, nullptr, [](K k, D d) { k.m_Window.ViewChannel(d); }},
        {13, nullptr, [](K k, D d) { k.m_Window.ViewPluginByChannelSlot(d); }},
        {14, [](K k, D) { k.StepCurrentChannel(-1); }, nullptr},
        {15, [](K k, D) { k.StepCurrentChannel(1); }, nullptr},
        {16, nullptr, [](K k, D d) { emit k.m_Window.GetEvents().changeCurrentTab(d.m_Param); }},
        {17,
         [](K k, D) {
             // With fewer than two channels in the history there is no channel to go back to.
             const ZSTrackID previous = k.m_MainWnd.GetUserKeyHandler()->PopPreviousChannel();
             if (!previous.IsEmpty())
                 k.m_MainWnd.SelectChannelByTrackID(previous);
         },
         nullptr},
        {18, nullptr, [](K k, D) { emit k.m_Window.GetEvents().showPresetMenu(); }},
        {19,
         [](K k, D) {
             // The signal carries the wanted state, not the present one: m_IsLocked 0 emits true,
             // anything else emits false. Without a successful read there is nothing to invert, so
             // no signal goes out.
             ZSMixerParamLockOptions lock;
             if (k.m_MainWnd.GetMixerParam(&lock) == 0)
                 emit k.m_Window.GetEvents().lockButtonPressed(lock.m_IsLocked == 0);
         },
         nullptr},
        {20, [](K k, D) { emit k.m_Window.GetEvents().tapTempoPressed(); }, nullptr},
        {21, [](K k, D d) { k.MuteChannel(ZSTrackID(d.m_TrackType, d.m_TrackIndex)); }, nullptr},
        {22, [](K k, D d) { k.m_Window.TogglePluginBypass(d); }, nullptr},
        {23,
         [](K k, D) {
             // The flag goes in by reference and ToggleInputs flips it. It starts true, so the
             // first press writes on to every input and the second writes off.
             k.ToggleInputs(k.m_bInputFlipState, eSection_Input, {{-1, -1}}, kControlInputFlip);
         },
         nullptr},
        {24, [](K k, D) { k.SetTalkBackActive(true); }, [](K k, D) { k.SetTalkBackActive(false); }},
        {25, [](K k, D d) { k.SelectTalkBackPreset(d.m_Param); }, nullptr},
        {26, [](K k, D) { k.MuteAllOutputs(); }, nullptr},
        {27, nullptr, [](K k, D d) { k.SetAuxFlip(d.m_TrackIndex); }},
        {28, [](K k, D d) { tqMixerAppUtils::CopyMainMixToAux(&k.m_MainWnd, d.m_TrackIndex); }, nullptr},
        {29, nullptr, [](K k, D) { emit k.m_Window.GetEvents().requestStoreSceneFromUserKeys(); }},
        {30, nullptr,
         [](K k, D) {
             // Storing a new scene is left alone while a remote console is connected, the same
             // condition that scene undo checks.
             if (!k.m_Window.IsRemoteConsoleConnected())
                 emit k.m_Window.GetEvents().storeNewScene();
         }},
        {31, [](K k, D) { k.m_MainWnd.RecallNextScene(); }, nullptr},
        {32, [](K k, D) { k.m_MainWnd.RecallPreviousScene(); }, nullptr},
        {33, nullptr, [](K k, D d) { k.m_Window.ToggleMode(static_cast<uint16_t>(d.m_Param), 11); }},
        {34, nullptr, [](K k, D d) { k.m_Window.ToggleMode(static_cast<uint16_t>(d.m_Param), 12); }},
        // 35 to 43 are in no menu of this product; a key can still carry them from a surface.
        {35,
         [](K k, D) {
             k.m_Window.ToggleCalvermintLayer();
             ZLOG(0, "UserKeys: the custom layer handler is not implemented");
         },
         nullptr},
        {38,
         [](K k, D) {
             // The section is the output one, but the tracks are still the inputs: ToggleInputs
             // walks input tracks only.
             k.ToggleInputs(k.m_bSection7Control20State, eSection_Output, {{-1, -1}}, kControlOutputBank);
         },
         nullptr},
        {39, [](K, D) { ZLOG(0, "UserKeys: the custom layer handler is not implemented"); }, nullptr},
        {40, [](K, D) { ZLOG(0, "PlayTransport handler not implemented"); }, nullptr},
        {41, [](K, D) { ZLOG(0, "StopTransport handler not implemented"); }, nullptr},
        {42, [](K, D) { ZLOG(0, "RecordTransport handler not implemented"); }, nullptr},
        {43, [](K, D) { ZLOG(0, "ReturnToStartTransport handler not implemented"); }, nullptr},
        {44, [](K k, D) { k.ClearSolo(); }, nullptr},
        {45, [](K k, D) { k.SetModifier(kModifierAlt, true); }, [](K k, D) { k.SetModifier(kModifierAlt, false); }},
        {46, [](K k, D) { k.SetModifier(kModifierPrimary, true); },
         [](K k, D) { k.SetModifier(kModifierPrimary, false); }},
        {47, [](K k, D) { k.m_Window.ShowOnScreenKeyboard(); }, nullptr},
        {48, nullptr, [](K k, D d) { k.m_Window.ToggleMode(static_cast<uint16_t>(d.m_Param), 1); }},
        {49,
         [](K k, D) {
             // Each input has this control at four places, so one press sends four writes per
             // input: 32 inputs make 128 writes.
             k.ToggleInputs(k.m_bVGainState, eSection_Input, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, kControlVirtualGain);
         },
         nullptr},
    };
    // The search goes by the number stored in the row, not by position, so gaps in the numbering
    // do no harm. If two rows shared a number, the first would win.
    for (const ZSRow& row : kRows)
        if (row.m_Function == function)
            return &row;
    return nullptr;
}

// Looks at one column only, so the answer depends on the edge: function 1 has an action on release
// but none on press, function 24 has both, and an unknown number has neither.
bool ZCMainWndUserKeys::HasAction(int32_t function, bool released)
{
    const ZSRow* row = FindRow(function);
    return row != nullptr && (released ? row->m_Release : row->m_Press) != nullptr;
}

bool ZCMainWndUserKeys::IsUserKeySurfaceInfo(const ZSSurfaceControlInfo& info)
{
    const ZSSurfaceViewID& view = info.m_ControlID.m_ViewID;
    // The ids are counted from one, so id5 is entry 4 of the path.
    const uint16_t id5 = info.m_ControlID.m_Path[4];
    if (view.m_View != kKeysView)
        return false;
    switch (view.m_SubView)
    {
    case 6:
    {
        // Only the user-key record carries the information kind; in any other the field is not there.
        const auto* keyInfo = dynamic_cast<const ZSUserKeySurfaceControlInfo*>(&info);
        // A record of another type gives a null keyInfo and so false. Sub views 2 and 3 are judged
        // by id alone, which is why OnKeyInformation makes its own cast before it reads any key
        // field.
        return id5 == 12 && keyInfo != nullptr && keyInfo->m_InfoKind != 5;
    }
    case 3:
        return id5 >= 10 && id5 <= 25;
    case 2:
        return id5 >= 15 && id5 <= 22;
    default:
        return false;
    }
}

bool ZCMainWndUserKeys::IsKeyMenuInfo(const ZSSurfaceControlInfo& info)
{
    const ZSSurfaceViewID& view = info.m_ControlID.m_ViewID;
    // All three values must match. Since IsUserKeySurfaceInfo wants id 12 on this sub view, no
    // information can pass both tests.
    return view.m_View == kKeysView && view.m_SubView == kKeyMenuSubView && info.m_ControlID.m_Path[4] == kKeyMenuId;
}

// Sorts an information into one of two signals: a key's record is copied out, tidied and
// announced, while a menu request first sets the menu's key and then asks for the menu. One that
// carries a key record but matches neither test is dropped without a log line.
void ZCMainWndUserKeys::OnKeyInformation(const ZSSurfaceControlInfo& info)
{
    // The key, its record and the menu's point are in the user-key record only; an information of
    // another record names a key without saying what it holds, and is left alone.
    const auto* keyInfo = dynamic_cast<const ZSUserKeySurfaceControlInfo*>(&info);
    if (!keyInfo)
    {
        ZLOG(6, "user-key information without its key record (view "
                    << info.m_ControlID.m_ViewID.m_View << ", sub view " << info.m_ControlID.m_ViewID.m_SubView << ")");
        return;
    }
    if (IsUserKeySurfaceInfo(info))
    {
        ZSUserKeyData data;
        // If the two sizes ever differ the build stops, because the copy below would then read
        // past the record or leave part of the data unfilled.
        static_assert(sizeof data == sizeof keyInfo->m_KeyRecord, "the information carries a whole key record");
        std::memcpy(&data, keyInfo->m_KeyRecord, sizeof data);
        // Texts end within their fields, whatever the sender left there, and on a whole character.
        for (char* text : {data.m_LongText, data.m_ShortText})
        {
            // The limit is one less than the field, which keeps room for the ending zero even when
            // the sender filled the field completely.
            const std::size_t kept =
                Utf8TerminatedCutLength(text, ZSUserKeyData::kTextSize - 1, ZSUserKeyData::kTextSize);
            // Clears everything after the kept text, not just one byte. With 5 bytes kept, bytes 5
            // up to the end of the field become zero, so no remains of the sender's text travel
            // on.
            std::memset(text + kept, 0, ZSUserKeyData::kTextSize - kept);
        }
        // Receivers get the tidied copy; the record inside the information stays as it arrived.
        emit m_Window.GetEvents().userKeyDataNotified(static_cast<int>(info.m_Value), keyInfo->m_KeyRow, data);
        return;
    }
    if (!IsKeyMenuInfo(info))
        return;
    // The key is set before the signal below is emitted, so a receiver that runs at once already
    // finds the right menu key. Without a handler the menu is still asked for.
    if (ZCUserKeyHandler* handler = m_MainWnd.GetUserKeyHandler())
        handler->SetMenuKey(ZTUserKey(keyInfo->m_KeyRow, keyInfo->m_KeyColumn));
    // A widget named by the sender is taken only when it is one of this program's live widgets: an
    // address from outside is never used as a widget unchecked.
    QWidget* parent = nullptr;
    if (keyInfo->m_pParentWidget != nullptr)
    {
        // The sender's pointer is only compared, never followed. The parent is taken from Qt's own
        // list of widgets, so an address that matches nothing leaves it null.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget == keyInfo->m_pParentWidget)
                parent = widget;
        if (!parent)
            ZLOG(6, "key menu asked for over a widget this program does not have; shown without one");
    }
    emit m_Window.GetEvents().displayUserDefinedKeysMenu(QPoint(keyInfo->m_X, keyInfo->m_Y), parent);
}

// The main-window interface and the window's operations are kept as references, so both must
// outlive this object.
ZCMainWndUserKeys::ZCMainWndUserKeys(ZCMainWndInterface& mainWnd, ZIMainWndOperations& window, ZCMixerAllGetter& getter)
    : m_MainWnd(mainWnd),
      m_Window(window),
      m_DelayUtils(&getter)
{}

// Defined here and not in the header, because destroying the unique_ptr needs the full type of the
// keyboard listener, which the header only declares.
ZCMainWndUserKeys::~ZCMainWndUserKeys() = default;

void ZCMainWndUserKeys::CreateKeyboardHook()
{
    // A second call keeps the listener that is already there, so the keyboard is not hooked twice
    // through this object.
    if (!m_pKeyboardListener)
        m_pKeyboardListener = std::make_unique<ZCMixerKeyboardHookListener>(&m_MainWnd);
}

// The path is key, then assigned data, then table row, then the column for press or release. A gap
// at any of these steps gives false, which tells the caller that nothing was run.
bool ZCMainWndUserKeys::Run(const ZTUserKey& key, bool released)
{
    ZCUserKeyHandler* handler = m_MainWnd.GetUserKeyHandler();
    if (handler == nullptr)
        return false;
    // This test comes before the key is looked up, so with a modal dialog open even a key without
    // a function is answered with true.
    if (QApplication::activeModalWidget() != nullptr)
        return true;
    // A copy: the action may assign keys itself.
    const ZSUserKeyData data = handler->GetUserKeyData(key);
    const ZSRow* row = FindRow(data.m_Function);
    if (row == nullptr)
        return false;
    const ZSRow::ZTAct act = released ? row->m_Release : row->m_Press;
    if (act == nullptr)
        return false;
    // The actions return nothing, so the true below says that the function was started, not that
    // the engine accepted it.
    act(*this, data);
    ZLOG(0, "UserKeys: fire user key " << handler->GetIndexDescriptionText(data.m_Function));
    return true;
}

// ---- Actions -------------------------------------------------------------------------------------

int ZCMainWndUserKeys::SetTalkBackActive(bool on)
{
    // Talk follows the key: the table calls this with true on press and false on release, so
    // talkback is on for as long as the key is held.
    ZSMixerControl talk = Control(eTrackType_Talkback, 0, eSection_Talkback, -1, -1, kControlTalk);
    talk.m_Value = on ? kOn : kOff;
    return m_MainWnd.SetMixerControl(&talk);
}

int ZCMainWndUserKeys::ClearSolo()
{
    ZSMixerParamTrack cues(eMixerParamType_CuesOnOff);
    // The id names no single channel. One write with value 0 goes out in place of a loop over the
    // tracks.
    cues.m_TrackID = ZSTrackID(-1, -1);
    cues.m_Value = 0;
    return m_MainWnd.SetMixerParam(&cues);
}

// Sends a relative step, -1 or 1, to the channel tab's view and works out no channel itself. What
// happens at the first or last channel is up to the receiver of the event.
void ZCMainWndUserKeys::StepCurrentChannel(int step)
{
    const ZSSurfaceViewID channelView = m_MainWnd.GetChannelTabViewID();
    ZSSurfaceEvent event =
        SurfaceEvent(channelView.m_View, channelView.m_SubView, {0, 1}, eSurfaceValue_Step, static_cast<double>(step));
    m_MainWnd.SendSurfaceEvent(&event);
}

// Toggles the mute from the engine's present value and keeps no flag here, so a mute changed
// elsewhere is still flipped correctly. If the read fails, its result is returned and nothing is
// written.
int ZCMainWndUserKeys::MuteChannel(const ZSTrackID& track)
{
    ZSMixerControl mute = Control(track.m_TrackType, track.m_Index, eSection_Output, -1, -1, kControlMute);
    const int read = m_MainWnd.GetMixerControl(&mute);
    if (read != 0)
        return read;
    // Only exactly 0 counts as off: 0 becomes 1, and any other value becomes 0.
    mute.m_Value = mute.m_Value == kOff ? kOn : kOff;
    // The same structure serves the read and the write, so text left in it by the read is wiped
    // before it goes back.
    std::memset(mute.m_Text, 0, sizeof mute.m_Text);
    if (IsGroupScoped(track))
        mute.m_Scope = kScopeGroup;
    return m_MainWnd.SetMixerControl(&mute);
}

bool ZCMainWndUserKeys::IsGroupScoped(const ZSTrackID& track)
{
    // The window's setting is asked first. When it is off, the channel's group is not looked up at
    // all.
    return m_Window.IsGroupScopeEnabled() && m_DelayUtils.IsControlGroupScoped(track);
}

// Works like MuteChannel, with a read, a flip and a write, but on one fixed outputs track and
// without group scope.
int ZCMainWndUserKeys::MuteAllOutputs()
{
    ZSMixerControl mute = Control(eTrackType_Outputs, 1, eSection_Output, -1, -1, kControlMute);
    const int read = m_MainWnd.GetMixerControl(&mute);
    if (read != 0)
        return read;
    // Flips by subtraction, 1 - 0 = 1 and 1 - 1 = 0, which relies on the control reading as 0 or
    // 1.
    mute.m_Value = kOn - mute.m_Value;
    std::memset(mute.m_Text, 0, sizeof mute.m_Text);
    return m_MainWnd.SetMixerControl(&mute);
}

int ZCMainWndUserKeys::SelectTalkBackPreset(int32_t preset)
{
    // Preset 0 stands for all presets, which has a control of its own.
    ZSMixerControl select = Control(eTrackType_Talkback, 0, eSection_Talkback, -1, -1,
                                    preset != 0 ? kControlTalkbackPreset : kControlTalkbackAllPresets);
    // Presets are numbered from one in the key and from zero in the control: preset 3 is written
    // as 2. For preset 0 the value is simply on, sent to the control for all presets.
    select.m_Value = preset != 0 ? static_cast<double>(preset - 1) : kOn;
    return m_MainWnd.SetMixerControl(&select);
}

// Goes to tab 0 and activates the mixer window first, then sends three events to view 0, sub view
// 0. For aux 3 their paths are 2,2,0, then 2,15,3, then 2,14,3. Keep this order when changing the
// list.
void ZCMainWndUserKeys::SetAuxFlip(int32_t aux)
{
    emit m_Window.GetEvents().changeCurrentTab(0);
    m_Window.ActivateMixerWindow();
    // Path fields are 16 bits wide, so the aux number is narrowed once here for both paths that
    // carry it.
    const uint16_t n = static_cast<uint16_t>(aux);
    for (const std::initializer_list<uint16_t>& path :
         {std::initializer_list<uint16_t>{2, 2, 0}, std::initializer_list<uint16_t>{2, 15, n},
          std::initializer_list<uint16_t>{2, 14, n}})
    {
        ZSSurfaceEvent event = SurfaceEvent(0, 0, path, kEmpty16, kOn);
        // The result is not looked at, so the remaining events are sent whatever became of this
        // one.
        m_MainWnd.SendSurfaceEvent(&event);
    }
}

// The parameter type says which modifier is meant, and the value is 1 while its key is down and 0
// once it is released. A caller that sets a modifier must also clear it.
int ZCMainWndUserKeys::SetModifier(int paramType, bool pressed)
{
    ZSMixerParam modifier(paramType);
    modifier.m_Value = pressed ? 1 : 0;
    return m_MainWnd.SetMixerParam(&modifier);
}

int ZCMainWndUserKeys::ToggleInputs(bool& state, int32_t section,
                                    const std::initializer_list<std::pair<int32_t, int32_t>>& subs, int32_t control)
{
    ZSMixerParamMixerConfig config;
    const int read = m_MainWnd.GetMixerParam(&config);
    if (read == 0)
    {
        // The count comes from the configuration just read, so inputs added or removed since the
        // last press are taken into account.
        const uint32_t inputs = config.GetNumTracksOfType(eTrackType_Input);
        for (uint32_t n = 0; n < inputs; ++n)
        {
            const ZSTrackID track = config.GetTrackID(eTrackType_Input, n);
            for (const auto& sub : subs)
            {
                ZSMixerControl write =
                    Control(track.m_TrackType, track.m_Index, section, sub.first, sub.second, control);
                write.m_Value = state ? kOn : kOff;
                // A refused write does not stop the others and does not show in the return value,
                // which speaks for the configuration read alone.
                m_MainWnd.SetMixerControl(&write);
            }
        }
    }
    // The flag follows the key presses, whatever the engine made of the writes.
    state = !state;
    return read;
}

void ZCMainWndUserKeys::RecallHotScene(int32_t slot)
{
    // The slot comes from the key's parameter, so it is checked before it is used as an index: 0
    // to 7 pass, -1 and 8 do nothing.
    if (slot < 0 || slot >= kNumHotSlots)
        return;
    ZSMixerParamHotScene hot;
    if (m_MainWnd.GetMixerParam(&hot) != 0)
        return;
    // The slot's scene is read at each press, so a key follows its hot slot when another scene is
    // put there. Scene 0 is a real scene; only a negative number means an empty slot.
    const int32_t scene = hot.GetHotScene(slot);
    if (scene >= 0)
        m_MainWnd.RecallScene(scene);
}
