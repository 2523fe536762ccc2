// The interface operations that decide more than a forward to the engine link: the mixer
// configuration load with its confirmation, surface-driver creation, the current-channel controls,
// the recall-safe test, the view-display and patch events, and the engine's Ok/Cancel question.
#include "zcmainwndservices.h"

#include <QWidget>

#include <algorithm>
#include <cstring>

#include "commonutils_msgbox.h"
#include "imixerguibuilder.h"
#include "utils/zlog.h"
#include "zcassignmentqueries.h"
#include "zcenginelink.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndevents.h"
#include "zcnoapplogic.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamsurfacetypes.h"
#include "zssurfaceapprecords.h"

using namespace tqMixerNS;

namespace {
// The lookup by input count answers this when no type matches. It has to be caught before
// LoadConfigByType, where 65535 would pass as a type above the current one and go to the link
// without a question.
constexpr uint16_t kNoConfigType = 0xFFFF;

#pragma pack(push, 1)
// Mixer command 4001: the short command and the driver's name (64 characters and a NUL).
struct ZSCreateSurfaceDriverCommand : ZSMixerCommand
{
    // The size handed to the base is that of the whole packed record. The name takes the last 65
    // bytes, so 1085 are left for the base; a change to the name's width must change this number
    // too, or the size assertion below stops the build.
    static constexpr int32_t kSize = 1150;
    char m_Name[65] = {};

    ZSCreateSurfaceDriverCommand() : ZSMixerCommand(eMixerCommandType_AddSurfaceDriver, kSize) {}
};
#pragma pack(pop)
ZS_ASSERT_SIZE(ZSCreateSurfaceDriverCommand, 1150);

// The application track's control: (9, 0, section, -1, -1, -1).
void SetAppControl(ZSMixerControl& control, int32_t section)
{
    control.m_ControlRef.m_TrackType = eTrackType_App;
    control.m_ControlRef.m_TrackIndex = 0;
    control.m_ControlRef.m_Section = section;
}
}  // namespace

// ---- Configuration and drivers ---------------------------------------------------------------------

int ZCMainWndServices::LoadConfigByType(int configType, bool confirm)
{
    // Only a step down to a lower type number asks, and only if the caller wants it. With type 3
    // current, a request for 2 asks, while 3 or 4 goes straight to the link.
    const int current = GetCurrentMixerConfigIndex();
    if (configType < current && confirm)
    {
        const QString product = GetProductDisplayName();
        IMixerGUIBuilder* builder = m_Window.GUIBuilder();
        const std::string word = builder ? builder->GetChannelWord() : std::string();
        // The builder may be absent or have no word of its own; both cases fall back to "channel",
        // so the question never has a gap in it.
        const QString channel = QString::fromStdString(word.empty() ? std::string("channel") : word);
        // The second placeholder is used twice, the second time with an "s" after it for the
        // plural. Both values go in through one arg() call, so a percent sign inside the product
        // name is not taken for a placeholder.
        const QString text = QStringLiteral("%1 configuration change. Note that when saving the new configuration, %2 "
                                            "data for non active %2s from previous configuration, will be removed. "
                                            "Press OK to proceed.")
                                 .arg(product, channel);
        // A question about data that goes: a warning, not an error that already happened.
        if (!tqMixerAppUtils::ShowOkCancelMessageWithIcon(m_Window.DialogParent(), text, 5))
        {
            // The refusal is announced by an event and answered with 0, not an error code: nothing
            // was sent to the engine, and the caller has no failure to report.
            emit GetEvents().updateConfigOptions(false);
            return 0;
        }
    }
    return m_pLink->LoadConfigByType(static_cast<unsigned short>(configType));
}

int ZCMainWndServices::LoadConfigByInChannels(int inputCount, bool confirm)
{
    const unsigned short type =
        ZCNoAppLogic::ConfigOf(m_pLink->Logic()).GetMixerConfigTypeByInChannels(static_cast<unsigned int>(inputCount));
    if (type == kNoConfigType)
    {
        ZLOG(6, "Can't find type by num channels");
        return -1;
    }
    // The found type takes the same road as a direct choice, so the confirmation rule is applied
    // in one place.
    return LoadConfigByType(type, confirm);
}

int ZCMainWndServices::LoadSurfaceDrivers(const std::vector<std::string>& names)
{
    // The record is released through DeleteMixerParam, not a plain delete, on the failure path as
    // well as after the names are read.
    ZSMixerParamSurfaceTypes* created = new ZSMixerParamSurfaceTypes(eMixerParamType_CreatedSurfaceTypesInfo);
    int result = GetMixerParam(created);
    if (result != 0)
    {
        DeleteMixerParam(created);
        return result;
    }
    // The names are copied into strings of their own because the record they are read from is
    // released before the loop that compares them. An index with no entry is skipped.
    std::vector<std::string> existing;
    for (uint32_t i = 0; i < created->m_Count; ++i)
        if (const ZSSurfaceTypeEntry* entry = created->GetEntry(i))
            existing.push_back(entry->GetName());
    DeleteMixerParam(created);

    int added = 0;
    for (const std::string& name : names)
    {
        if (std::find(existing.begin(), existing.end(), name) != existing.end())
            continue;
        ZSCreateSurfaceDriverCommand command;
        command.m_Arg1Tag = 0;
        // The number counts the drivers sent in this call, not the position in the list. For names
        // A, B, C with B already present, A goes out with 0 and C with 1. It is raised before the
        // send, so it must stay below the check that skips existing names.
        command.m_Arg3 = added++;
        tqMixerNS::CopyTextField(command.m_Name, sizeof command.m_Name, name.c_str());
        // The first failure ends the loop and its code is returned. Drivers created before it
        // stay; a repeated call finds them in the engine's list and skips them.
        result = SendMixerCommand(&command);
        if (result != 0)
        {
            ZLOG(6, "creating surface driver " << name.c_str() << " failed: " << result);
            break;
        }
    }
    // If all the names were already there, this is still the 0 of the successful read above.
    return result;
}

// ---- Current channel and recall safe ----------------------------------------------------------------

int ZCMainWndServices::GetCurrentChannelTrackID(ZSTrackID& track)
{
    ZSMixerControlExt control;
    SetAppControl(control, -1);
    // The payload starts as the pair -1, -1, and the engine's answer is read back from the same
    // field. The caller's track is written only on success, so on an error it keeps what it held.
    control.SetPayloadTrackID(ZSTrackID(-1, -1));
    const int result = GetMixerControl(&control);
    if (result == 0)
        track = control.GetPayloadTrackID();
    return result;
}

int ZCMainWndServices::SelectChannelByTrackID(const ZSTrackID& track)
{
    // Selecting takes two writes to the application track: the channel itself with section -1,
    // then a 0 to section 9. If the first fails the second is not sent. An error from the second
    // is returned although the selection has already been accepted.
    ZSMixerControlExt select;
    SetAppControl(select, -1);
    select.m_Value = 1.0;
    select.SetPayloadTrackID(track);
    int result = SetMixerControl(&select);
    if (result != 0)
        return result;
    ZSMixerControl shown;
    SetAppControl(shown, 9);
    shown.m_Value = 0.0;
    return SetMixerControl(&shown);
}

bool ZCMainWndServices::IsCurrentChannelRecallSafe()
{
    ZSTrackID current;
    GetCurrentChannelTrackID(current);
    ZSMixerParamCIDsScope* list = new ZSMixerParamCIDsScope(eMixerParamType_RecallSafeControlIDs);
    bool safe = false;
    // A list that can't be read leaves the answer at false, the same as a channel that is not in
    // the list.
    if (GetMixerParam(list) == 0)
    {
        const uint32_t count = list->GetNumEntries();
        for (uint32_t i = 0; i < count && !safe; ++i)
        {
            const ZSControlID& id = list->m_ControlIDs[i];
            // An entry with track type -1 matches nothing. Track index -1 stands for all tracks of
            // its type: with the current track at type 2, index 5, the entry (2, -1) matches and
            // (2, 4) does not. The loop ends at the first match.
            safe = id.m_TrackType != -1 && id.m_TrackType == current.m_TrackType &&
                   (id.m_TrackIndex == -1 || id.m_TrackIndex == current.m_Index);
        }
    }
    DeleteMixerParam(list);
    return safe;
}

int ZCMainWndServices::GetTrackAssignmentList(const ZSTrackID& query, std::vector<int32_t>& list)
{
    // The shared query knows nothing of this class; the lambda lends it GetMixerStruct as its way
    // to the engine.
    return tqMixerAppUtils::GetTrackAssignmentList([this](ZSMixerBasicStruct* r) { return GetMixerStruct(r); }, query,
                                                   list);
}

int ZCMainWndServices::GetOverwrittenAssignments(const std::vector<ZSMatrixConnectionPair>& pairs,
                                                 std::set<std::pair<int, int>>& result)
{
    return tqMixerAppUtils::GetOverwrittenAssignments([this](ZSMixerBasicStruct* r) { return GetMixerStruct(r); },
                                                      pairs, result);
}

// ---- Surface events ---------------------------------------------------------------------------------

void ZCMainWndServices::SendSurfaceStringEvent(const QString& text, int id1, int id2, int id3,
                                               const ZSSurfaceViewID& view)
{
    ZSSurfaceEvent_String event;
    event.m_ControlID.m_ViewID = view;
    // The ids are narrowed to 16 bits, so an id of -1 travels as 65535.
    event.m_ControlID.m_Path[0] = static_cast<uint16_t>(id1);
    event.m_ControlID.m_Path[1] = static_cast<uint16_t>(id2);
    event.m_ControlID.m_Path[2] = static_cast<uint16_t>(id3);
    // The senders refuse a longer text with a message; a cut here still ends on a character.
    event.SetText(Utf8Within(text, kRenameMaxBytes).constData());
    SendSurfaceEvent(&event);
}

void ZCMainWndServices::SendPatchChannelEvent(int first, int second)
{
    // The event is addressed to the view of tab page 4. Without that page the view ID stays as the
    // event's constructor left it, and the event is sent all the same.
    ZSSurfaceChannelEvent_App event;
    if (ZCGeneralTabPage* patch = FindGeneralTabPage(4))
        event.m_ControlID.m_ViewID = patch->GetViewID();
    event.m_ControlID.m_Path[0] = 0;
    event.m_ControlID.m_Path[1] = 1;
    event.m_ValueType = 9;
    // The two numbers travel in different fields: the first as an unsigned integer, where -1
    // becomes 4294967295, the second as the event's value.
    event.m_IntValue = static_cast<uint32_t>(first);
    event.m_Value = second;
    SendSurfaceEvent(&event);
}

void ZCMainWndServices::SendPatchTrackAttributeEvent(int attributeKind, const ZSPatchViewTrackDescription& track)
{
    ZSSurfaceChannelAttributeEvent_App event;
    if (ZCGeneralTabPage* patch = FindGeneralTabPage(4))
        event.m_ControlID.m_ViewID = patch->GetViewID();
    // The kind tells the receiver which attribute is meant; the track's whole description goes
    // along with it, whatever the kind.
    event.m_IntValue = static_cast<uint32_t>(attributeKind);
    event.m_Description = track;
    SendSurfaceEvent(&event);
}

void ZCMainWndServices::SendPatchTrackAttribute1(const ZSPatchViewTrackDescription& t)
{
    // This and the five methods after it differ only in the kind they fix: 1, 4, 6, 7, 8 or 9.
    SendPatchTrackAttributeEvent(1, t);
}
void ZCMainWndServices::SendPatchTrackAttribute4(const ZSPatchViewTrackDescription& t)
{
    SendPatchTrackAttributeEvent(4, t);
}
void ZCMainWndServices::SendPatchTrackAttribute6(const ZSPatchViewTrackDescription& t)
{
    SendPatchTrackAttributeEvent(6, t);
}
void ZCMainWndServices::SendPatchTrackAttribute7(const ZSPatchViewTrackDescription& t)
{
    SendPatchTrackAttributeEvent(7, t);
}
void ZCMainWndServices::SendPatchTrackAttribute8(const ZSPatchViewTrackDescription& t)
{
    SendPatchTrackAttributeEvent(8, t);
}
void ZCMainWndServices::SendPatchTrackAttribute9(const ZSPatchViewTrackDescription& t)
{
    SendPatchTrackAttributeEvent(9, t);
}

void ZCMainWndServices::AnswerSurfaceQuestion(const ZSSurfaceControlInfo& question)
{
    // The question is shown over the page whose view asked it, compared by view number alone and
    // not by sub view. Tabs of another class are passed over by the cast, and with no match the
    // window's own dialog parent stays.
    QWidget* parent = m_Window.DialogParent();
    for (const auto& entry : m_Window.TabPages())
    {
        auto* page = dynamic_cast<ZCGeneralTabPage*>(entry.second);
        if (page && page->GetViewID().m_View == question.m_ControlID.m_ViewID.m_View)
        {
            parent = page;
            break;
        }
    }
    const QString text = Utf8Field(question.m_Text, sizeof question.m_Text);
    const bool ok = tqMixerAppUtils::ShowOkCancelMessage(parent, text);
    // The answer carries the control ID of the question, which ties the two together. It is sent
    // for Cancel as well, as 0.0 against 1.0 for OK.
    ZSSurfaceEvent answer;
    answer.m_ControlID = question.m_ControlID;
    answer.m_ValueType = 14;
    answer.m_Value = ok ? 1.0 : 0.0;
    SendSurfaceEvent(&answer);
}

// ---- View display -------------------------------------------------------------------------------

ZTErr ZCMainWndServices::SetViewDisplay(uint16_t view, bool shown)
{
    // Views 0 to 7 and 9 to 11 pass; 8 and anything from 12 up is refused before an event is
    // built.
    if (view == 8 || view > 11)
    {
        ZLOG(6, "Unknown View: " << static_cast<int>(view));
        return eNotImplemented;
    }
    constexpr uint16_t kEmptyWord = 0xFFFF;
    ZSSurfaceEvent event;
    // The view number goes into the ID twice, here and as the third path word; the words not used
    // hold 0xFFFF. Showing view 6 gives the path 1, 0, 6, 0xFFFF, 0xFFFF and the value 1.0, hiding
    // it the same path with 0.0.
    event.m_ControlID.m_ViewID.m_View = view;
    event.m_ControlID.m_ViewID.m_SubView = kEmptyWord;
    event.m_ControlID.m_Path[0] = 1;
    event.m_ControlID.m_Path[1] = 0;
    event.m_ControlID.m_Path[2] = view;
    event.m_ControlID.m_Path[3] = kEmptyWord;
    event.m_ControlID.m_Path[4] = kEmptyWord;
    event.m_ValueType = kEmptyWord;
    event.m_IntValue = 0;
    event.m_Value = shown ? 1.0 : 0.0;
    event.m_ExtraValue = 0.0;
    SendSurfaceEvent(&event);
    // This says that the view number was accepted and the event passed on, not that the view has
    // changed.
    return eNoErr;
}

int ZCMainWndServices::ShowViewDisplay6(bool shown)
{
    return SetViewDisplay(6, shown);
}
