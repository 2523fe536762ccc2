// Test support for the matrix manager: a scripted engine behind the main-window interface (the
// assigned inventory, device channel tables, ownership, the mixer configuration, assignments,
// the confirmation setting) that records what the manager sends; scripted answers to the
// manager's questions; and a fixture with a manager started on a recording library.
#pragma once

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recordinglibrary.h"
#include "zcfakemainwnd.h"
#include "zcmatrixmanager.h"
#include "zcpatchtab_kq4.h"
#include "zcpatchtabclient.h"
#include "zcsubviewpanel.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfaceapprecords.h"
#include "zsvndevicefields.h"

// The MAC texts of the devices the tests put into the inventory.
inline const char* const kBoxMac = "00:1d:c1:00:00:0a";
inline const char* const kHostMac = "00:1d:c1:00:00:0b";

// The engine's strips grouped by strip type, as the patch tab hands them to the manager.
inline ZTHostChannelsMap Strips(std::initializer_list<ZSPatchViewTrackDescription> strips)
{
    ZTHostChannelsMap map;
    // Strips with the same m_Layer share one list in the order they were given, so the order of a
    // test's initializer is the order within a type. An empty initializer gives an empty map.
    for (const ZSPatchViewTrackDescription& s : strips)
        map[s.m_StripID.m_Layer].push_back(s);
    return map;
}

// One channel of a scripted device table.
struct ZSTestChannel
{
    int32_t id;
    // WriteEntry cuts major and minor to 24 characters and name to 48 when it copies them into the
    // engine's entry.
    std::string major;
    std::string minor;
    std::string name;
    // An absent channel still takes its place in the table and counts in the totals; only its
    // enabled flag and the count of present channels change.
    bool present = true;
};

// The channels FillChannels answers for one device, found by the device's MAC text. A channel's
// place in the record is its place in the vector, whatever its id says.
struct ZSTestDeviceTable
{
    std::vector<ZSTestChannel> inputs;
    std::vector<ZSTestChannel> outputs;
};

// A device record as the inventory holds it.
inline tqMixerNS::ZSVNDevice MakeTestDevice(int32_t kind, int32_t bank, int32_t slot, const char* name, const char* mac,
                                            bool connected = true)
{
    tqMixerNS::ZSVNDevice device;
    // Reset comes first because the lines below set only some of the fields; the others keep what
    // Reset gave them.
    device.Reset();
    device.m_Kind = kind;
    device.m_BankIndex = bank;
    device.m_SlotIndex = slot;
    // snprintf cuts a text that is too long and still ends it with a zero, so the record's fixed
    // arrays are not overrun.
    std::snprintf(device.m_Name, sizeof device.m_Name, "%s", name);
    std::snprintf(device.m_MAC, sizeof device.m_MAC, "%s", mac);
    // The text is built from the MAC, so devices with different MACs also differ here, as long as
    // the array holds the whole text.
    std::snprintf(reinterpret_cast<char*>(device.m_Info1), sizeof device.m_Info1, "text-%s", mac);
    tqMixerNS::VNDeviceField::SetByte(device, tqMixerNS::VNDeviceField::kConnected, connected ? 1 : 0);
    tqMixerNS::VNDeviceField::SetByte(device, tqMixerNS::VNDeviceField::kOffline, 0);
    tqMixerNS::VNDeviceField::SetInt(device, tqMixerNS::VNDeviceField::kNetworkMode, 0);
    return device;
}

// A strip of the patch view as the engine describes it.
inline ZSPatchViewTrackDescription MakeStrip(uint16_t type, uint16_t index, const char* name, int32_t channels = 1,
                                             int32_t tap = 2)
{
    ZSPatchViewTrackDescription strip;
    strip.m_StripID = ZSStripID(type, index);
    std::strncpy(strip.m_Name, name, sizeof strip.m_Name - 1);
    // All four entries get the same count, so a strip made here has one width whichever entry is
    // read.
    for (int t = 0; t < 4; ++t)
        PatchTrack::SetChannelCount(strip, t, channels);
    PatchTrack::Tap(strip) = tap;
    PatchTrack::AutoManual(strip) = 0;
    PatchTrack::DelayUnit(strip) = 1;
    PatchTrack::Latency(strip) = 0;
    PatchTrack::Link(strip) = 1;
    PatchTrack::ActiveBank(strip) = 0;
    // A fixed text that is not derived from the latency or the delay unit above; a test that needs
    // the display text to follow a value has to write it itself.
    std::strcpy(strip.m_DisplayText, "1.50");
    return strip;
}

// The engine's state is plain data that a test fills in; the overrides read it at the moment of
// the call, so a change counts from the next read on. What the manager sends is appended to lists
// that nothing here clears, and it mostly does not flow back into the state: an applied
// assignment, for instance, does not turn up in a later read.
class ZCPatchTestWnd : public ZCFakeMainWnd
{
public:
    // The kind is the number in the name of the SendPatchTrackAttribute call, and the track is a
    // copy as it stood during that call.
    struct ZSSentAttribute
    {
        int kind;
        ZSPatchViewTrackDescription track;
    };
    struct ZSSentString
    {
        QString text;
        int id1, id2, id3;
        uint16_t view, subView;
    };

    // The engine's state.
    std::vector<tqMixerNS::ZSVNDevice> devices;
    // Looked up by the exact MAC text. A device without an entry here makes the channel read (type
    // 9003) answer -29.
    std::map<std::string, ZSTestDeviceTable> tables;
    std::map<std::string, tqMixerNS::ZSOwnershipInfoHB> ownership;  // absent: the read fails
    int32_t sharing = 1;
    // Number of tracks by track type. FillConfig lays the types out in ascending key order, so
    // each first index follows from the counts before it: type 0 starts at 0, type 1 at 32, type 2
    // at 48 and type 3 at 64.
    std::map<int, int> tracksOfType = {{0, 32}, {1, 16}, {2, 16}, {3, 1},  {4, 1},  {5, 1},  {6, 8},
                                       {8, 8},  {10, 8}, {11, 8}, {12, 8}, {13, 8}, {17, 8}, {21, 8}};
    std::vector<ZSDeviceChannelAssignmentPair> assignments;
    // Handed out whole, whatever connections are asked about, so the test alone decides what
    // counts as overwritten.
    std::set<std::pair<int, int>> taken;
    bool showMessage = true;
    std::map<std::pair<int, int>, std::string> trackColors;  // section 18 text by track
    bool localDaw = false;
    int32_t dawChannels = 0;
    std::map<int, std::vector<int32_t>> takenDeviceChannels;  // by output track index
    // Checked before the scripted answers, so it overrides them with -19. It holds one type at a
    // time and does not touch SetMixerParam.
    int failParam = 0;                                        // a parameter type whose reads fail
    // The console lock as a read of its options answers: locked, and its routing and plug-in options.
    bool locked = false;
    bool lockRouting = false;
    bool lockPlugins = false;

    // What the manager sent.
    std::vector<ZSSentAttribute> attributes;
    // Each sort of call has a list of its own, so the order is known within a list but not
    // between, say, a string and a command.
    std::vector<std::pair<int, int>> channelEvents;
    std::vector<ZSSentString> strings;
    std::vector<tqMixerNS::ZSMixerCommand> commands;
    // The type of each parameter set, in order. Types 6009 and 9016 also keep their contents, in
    // the two lists below.
    std::vector<int> paramsSet;
    std::vector<tqMixerNS::ZSMixerParamVNDeviceName> deviceNames;
    std::vector<std::pair<std::string, std::string>> friendlyNames;
    std::vector<tqMixerNS::ZSMixerControl> controlsSet;
    std::vector<ZTAssignmentPairs> applied;
    // Counts the calls of GetMixerAssignments, not the assignments found, so a caller that asks
    // once for the size and once for the data adds two.
    int assignmentReads = 0;

    // The type number picks the answer, and each cast relies on the caller passing the record
    // class that belongs to that number. A type without a script answers 0 and leaves the record
    // as the caller made it, so a missing script looks like a success and not like a failure.
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        if (param->m_Type == failParam)
            return -19;
        switch (param->m_Type)
        {
        case 7003:
            FillConfig(*static_cast<tqMixerNS::ZSMixerParamMixerConfig*>(param));
            return 0;
        case 9001:
        {
            auto* inventory = static_cast<tqMixerNS::ZSMixerParamVeldranetInventory*>(param);
            // Kind 0 goes to the I/O devices and any other kind to the hosts, each in script
            // order. Entries are added from m_Count on, so the record has to come in with both
            // counts at zero, and the script has to fit its arrays.
            for (const tqMixerNS::ZSVNDevice& d : devices)
            {
                tqMixerNS::ZSVNInventory& list = d.m_Kind == 0 ? inventory->m_IODevices : inventory->m_Hosts;
                std::memcpy(static_cast<void*>(&list.m_Devices[list.m_Count++]), &d, sizeof d);
            }
            return 0;
        }
        case 9003:
            return FillChannels(*static_cast<tqMixerNS::ZSMixerParamDeviceChannelsInfo*>(param));
        case 9011:
        {
            auto* record = static_cast<tqMixerNS::ZSMixerParamOwnershipInfo*>(param);
            const auto found = ownership.find(record->m_DeviceID.c_str());
            if (found == ownership.end())
                return -29;
            record->m_Ownership = found->second;
            return 0;
        }
        // Plain numbers go back in the base record's m_Value, so this case and 6024 need no cast.
        case 9012:
            param->m_Value = sharing;
            return 0;
        case 4009:
        {
            auto* lock = static_cast<tqMixerNS::ZSMixerParamLockOptions*>(param);
            lock->m_IsLocked = locked ? 1 : 0;
            lock->m_LockRouting = lockRouting ? 1 : 0;
            lock->m_LockPlugins = lockPlugins ? 1 : 0;
            return 0;
        }
        case 6015:
            return 0;
        case 6024:
            param->m_Value = dawChannels;
            return 0;
        default:
            return 0;
        }
    }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        // Setting is recorded and accepted but changes no state; a later GetMixerParam still gives
        // the scripted answer.
        paramsSet.push_back(param->m_Type);
        if (param->m_Type == 6009)
            deviceNames.push_back(*static_cast<tqMixerNS::ZSMixerParamVNDeviceName*>(param));
        if (param->m_Type == 9016)
        {
            const auto* name = static_cast<tqMixerNS::ZSMixerParamHBFriendlyName*>(param);
            friendlyNames.emplace_back(name->m_DeviceID.c_str(), name->m_FriendlyName.c_str());
        }
        return 0;
    }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        // A copy is kept, so the test can read the command after the caller's own object is gone.
        commands.push_back(*command);
        return 0;
    }
    int GetMixerControl(tqMixerNS::ZSMixerControl* control) override
    {
        // Only section 18 of a track listed in trackColors has a text; any other section or track
        // answers -19.
        const auto found = trackColors.find({control->m_ControlRef.m_TrackType, control->m_ControlRef.m_TrackIndex});
        if (control->m_ControlRef.m_Section != 18 || found == trackColors.end())
            return -19;
        std::strncpy(control->m_Text, found->second.c_str(), sizeof control->m_Text - 1);
        return 0;
    }
    int SetMixerControl(tqMixerNS::ZSMixerControl* control) override
    {
        controlsSet.push_back(*control);
        return 0;
    }
    int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) override
    {
        ++assignmentReads;
        // Matches are counted beyond the room the caller gave, and only those that fit are
        // written. With three matches and room for two, two are written and 3 is reported, so the
        // caller can come back with a larger batch. With no room at all the array is not touched.
        uint32_t matches = 0;
        for (const ZSDeviceChannelAssignmentPair& a : assignments)
            if (Matches(batch->m_Query, a))
            {
                if (matches < batch->m_NumAllocated)
                    batch->m_pAssignments[matches] = a;
                ++matches;
            }
        batch->m_NumAssignments = matches;
        return 0;
    }
    bool IsLocalDawFeatureSupported(uint32_t&, uint32_t&) override { return localDaw; }
    // Eight handles to a bank: bank 2, index 3 gives 19. A negative bank means the index is the
    // handle already. Handles of different banks stay apart only while the index is below 8.
    int GetIOTrackHandleByBankAndIndex(int bank, int index) override { return bank < 0 ? index : bank * 8 + index; }
    int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& out) override
    {
        // Both kinds of device come in one list here, in script order, unlike the type 9001 read
        // that splits them.
        out = devices;
        return 0;
    }
    int GetTrackAssignmentList(const tqMixerNS::ZSTrackID& track, std::vector<int32_t>& list) override
    {
        // Looking up an unscripted track adds an empty entry, so the answer is an empty list and
        // not a failure. Only the track's index counts here, not its type.
        list = takenDeviceChannels[track.m_Index];
        return 0;
    }
    int GetOverwrittenAssignments(const std::vector<ZSMatrixConnectionPair>&,
                                  std::set<std::pair<int, int>>& out) override
    {
        out = taken;
        return 0;
    }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) override
    {
        // Keeps one entry per call, so a test sees both how often the manager applied and what it
        // applied each time.
        applied.push_back(info->m_Pairs);
        return 0;
    }
    bool GetShowMessageInPatchTab() override { return showMessage; }
    int SetShowMessageInPatchTab(bool on) override
    {
        // Written back, so the manager sees its own change at the next GetShowMessageInPatchTab.
        showMessage = on;
        return 0;
    }
    void SendPatchChannelEvent(int first, int second) override { channelEvents.emplace_back(first, second); }
    void SendSurfaceStringEvent(const QString& text, int id1, int id2, int id3, const ZSSurfaceViewID& view) override
    {
        strings.push_back({text, id1, id2, id3, view.m_View, view.m_SubView});
    }
    // The six attribute calls share one list, so the order between different kinds is kept as
    // well.
    void SendPatchTrackAttribute1(const ZSPatchViewTrackDescription& t) override { attributes.push_back({1, t}); }
    void SendPatchTrackAttribute4(const ZSPatchViewTrackDescription& t) override { attributes.push_back({4, t}); }
    void SendPatchTrackAttribute6(const ZSPatchViewTrackDescription& t) override { attributes.push_back({6, t}); }
    void SendPatchTrackAttribute7(const ZSPatchViewTrackDescription& t) override { attributes.push_back({7, t}); }
    void SendPatchTrackAttribute8(const ZSPatchViewTrackDescription& t) override { attributes.push_back({8, t}); }
    void SendPatchTrackAttribute9(const ZSPatchViewTrackDescription& t) override { attributes.push_back({9, t}); }

private:
    // The wildcard -1 works on the query's side only; a stored -1 is matched just by a query of
    // -1.
    static bool FieldMatches(int32_t query, int32_t value) { return query == -1 || query == value; }
    // All seven fields have to match, so a query end filled with -1 fits any end, and each field
    // set narrows the result.
    static bool EndMatches(const ZSAssignmentEnd& q, const ZSAssignmentEnd& e)
    {
        return FieldMatches(q.track.m_TrackType, e.track.m_TrackType) &&
               FieldMatches(q.track.m_Index, e.track.m_Index) && FieldMatches(q.tap, e.tap) &&
               FieldMatches(q.bank, e.bank) && FieldMatches(q.channel, e.channel) && FieldMatches(q.word7, e.word7) &&
               FieldMatches(q.word8, e.word8);
    }
    static bool Matches(const ZSDeviceChannelAssignmentPair& q, const ZSDeviceChannelAssignmentPair& a)
    {
        return EndMatches(q.source, a.source) && EndMatches(q.destination, a.destination);
    }
    void FillConfig(tqMixerNS::ZSMixerParamMixerConfig& config)
    {
        // The table is made only when the record has none; a second read into the same record
        // fills the same table again.
        if (!config.m_pTrackTable)
            config.m_pTrackTable = tqMixerNS::ZSMixerParamMixerConfig::NewTrackTable();
        int position = 0;
        // The position runs on through all types while m_TrackIndex starts again at 0 in each.
        // With the default counts the first track of type 1 stands at position 32 with track index
        // 0. Types missing from the map are not written.
        for (const auto& type : tracksOfType)
        {
            config.m_pTrackTable->m_FirstIndex[type.first] = position;
            config.m_pTrackTable->m_NumTracks[type.first] = type.second;
            for (int i = 0; i < type.second; ++i)
                config.m_pTrackTable->m_Tracks[position++].m_TrackIndex = i;
        }
    }
    static void WriteEntry(tqMixerNS::ZSDeviceChannelEntry& entry, const ZSTestChannel& channel)
    {
        // The texts are written by byte offset: 24 characters from byte 4 end at byte 27 and the
        // next text starts at 29, which leaves byte 28 for a closing zero; byte 53 does the same
        // before the name at 54. strncpy fills the rest of each count with zeros, so nothing of an
        // older, longer text remains.
        char* bytes = reinterpret_cast<char*>(&entry);
        entry.m_Value = channel.id;
        std::strncpy(bytes + 4, channel.major.c_str(), 24);
        std::strncpy(bytes + 29, channel.minor.c_str(), 24);
        std::strncpy(bytes + 54, channel.name.c_str(), 48);
        entry.m_Enabled = channel.present ? 1 : 0;
    }
    int FillChannels(tqMixerNS::ZSMixerParamDeviceChannelsInfo& record)
    {
        const auto found = tables.find(record.m_DeviceID.c_str());
        if (found == tables.end())
            return -29;
        const ZSTestDeviceTable& table = found->second;
        // The totals include absent channels, and the present ones are counted apart. Two inputs
        // with one absent and three outputs give 2 and 3 as totals, then 1 and 3 as present.
        record.m_ChannelInfo = static_cast<int32_t>(table.inputs.size());
        record.m_ChannelInfo2[0] = static_cast<int32_t>(table.outputs.size());
        int32_t presentIn = 0, presentOut = 0;
        for (std::size_t i = 0; i < table.inputs.size(); ++i)
        {
            WriteEntry(record.m_Channels[i], table.inputs[i]);
            presentIn += table.inputs[i].present ? 1 : 0;
        }
        for (std::size_t i = 0; i < table.outputs.size(); ++i)
        {
            WriteEntry(record.m_Channels2[i], table.outputs[i]);
            presentOut += table.outputs[i].present ? 1 : 0;
        }
        record.m_ChannelInfo2[1] = presentIn;
        record.m_ChannelInfo2[2] = presentOut;
        return 0;
    }
};

// An I/O device of the scripted engine, with its table and an ownership owned by this host.
inline void AddTestDevice(ZCPatchTestWnd& wnd, int32_t kind, int32_t bank, int32_t slot, const char* name,
                          const char* mac, ZSTestDeviceTable table, bool connected = true)
{
    wnd.devices.push_back(MakeTestDevice(kind, bank, slot, name, mac, connected));
    // A second device with the same MAC replaces the table and the ownership, while the device
    // list keeps both records.
    wnd.tables[mac] = std::move(table);
    tqMixerNS::ZSOwnershipInfoHB owner;
    // Primary owner and local host carry the same name, which is what makes the device owned by
    // this host. A test for another owner changes the entry in wnd.ownership afterwards.
    owner.m_PrimaryOwner = "host-foh";
    owner.m_LocalHost = "host-foh";
    owner.m_PrimaryState = 2;
    wnd.ownership[mac] = owner;
}

// Answers the manager's questions from a script and counts them.
class ZCScriptedQuestions : public ZCPatchQuestions
{
public:
    void ShowNotice(const QString& text) override { notices.push_back(text); }
    bool AskOkCancel(const QString& text, bool& dontShowAgain) override
    {
        questions.push_back(text);
        // The tick is passed on whatever the answer is, so a test can also script a Cancel with
        // the box ticked.
        dontShowAgain = tick;
        return answerOk;
    }

    bool answerOk = true;
    bool tick = false;
    std::vector<QString> notices;
    std::vector<QString> questions;
};

// A device table of n channels "Analog"/"Mic" named "In k" (and outputs "Out k").
inline ZSTestDeviceTable MakeTable(int inputs, int outputs, const char* major = "Analog", const char* minor = "Line")
{
    // Ids count from 0 and names from 1, separately for each direction: two inputs become ids 0
    // and 1, named "In 1" and "In 2". All channels are present, and without further arguments they
    // are "Analog"/"Line".
    ZSTestDeviceTable table;
    for (int i = 0; i < inputs; ++i)
        table.inputs.push_back({i, major, minor, "In " + std::to_string(i + 1)});
    for (int i = 0; i < outputs; ++i)
        table.outputs.push_back({i, major, minor, "Out " + std::to_string(i + 1)});
    return table;
}

// A manager on a recording library, with a scripted engine and a patch client at zoom level 3.
class PatchManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client gets its zoom table, the window and the manager before the manager starts,
        // since InitializeMatrix is handed the client and may turn to it at once.
        client.BuildZoomLevelTable();
        client.SetMainWndInterface(&wnd);
        client.SetMatrixManager(&manager);
        manager.SetQuestions(&questions);
        const int mode = 0;
        // A failed start ends SetUp with a fatal failure, and GoogleTest then skips the test body,
        // so no test runs on a manager that did not start.
        ASSERT_EQ(0, manager.InitializeMatrix(&wnd, &client, &frame, 1106, 589, &mode));
        // Drops what the start itself sent, so the library's events are those the test causes. The
        // lists in wnd are not cleared and may still hold calls from the start.
        library.events.clear();
    }

    // Makes the sub view current on both sides.
    void Show(int subView)
    {
        client.SetCurrentSubView(subView);
        manager.SetSubViewAndClearAssignments(subView);
    }

    // An I/O device with its table and an ownership owned by this host.
    void AddDevice(int32_t kind, int32_t bank, int32_t slot, const char* name, const char* mac, ZSTestDeviceTable table,
                   bool connected = true)
    {
        AddTestDevice(wnd, kind, bank, slot, name, mac, std::move(table), connected);
    }

    // Returns copies in the order of sending. Read the data and connections of an event, not its
    // payload pointer, whose target may be gone after the call.
    std::vector<ZSRecordedEvent> EventsOfType(int32_t type) const
    {
        std::vector<ZSRecordedEvent> out;
        for (const ZSRecordedEvent& e : library.events)
            if (e.type == type)
                out.push_back(e);
        return out;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // manager goes while the window, the client and the library it uses still exist. The library's
    // entry points work through s_pCurrent, which its destructor sets to null, so the library has
    // to outlive the manager.
    ZSRecordingLibrary library;
    QWidget frame;
    ZCPatchTestWnd wnd;
    ZCPatchTabClient client;
    ZCScriptedQuestions questions;
    ZCMatrixManager manager{"", ZSRecordingLibrary::Entries()};
};

// The KQ4 patch page built in the main window's order (panels, grid frame, first sub view), shown
// as far as its notifications are concerned.
// The widgets along the window's Tab order from the first one on, each by its object name or, when
// it has none, by its class and the text of its first label (a selector button's caption).
inline std::vector<std::string> TabOrderFrom(QWidget* first)
{
    std::vector<std::string> names;
    QWidget* widget = first;
    // Qt's focus chain is a ring, so the walk ends when it is back at the first widget. Hidden and
    // disabled widgets are listed too; only those with no focus policy are left out.
    do
    {
        if (widget->focusPolicy() != Qt::NoFocus)
        {
            QString name = widget->objectName();
            if (name.isEmpty())
            {
                // A tool button with the caption B0 reads "QToolButton:B0", and one without a
                // label, such as a scroll arrow, reads "QToolButton:".
                const QLabel* label = widget->findChild<QLabel*>();
                name = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':') +
                       (label ? label->text() : QString());
            }
            names.push_back(name.toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}

inline std::unique_ptr<ZCPatchTab_KQ4> BuildPatchTab(ZCMainWndInterface* wnd)
{
    auto tab = std::make_unique<ZCPatchTab_KQ4>(wnd, nullptr, 0);
    tab->CreateLayouts();
    tab->BuildZoomLevelTable();
    // The panels get the tab as their parent, so they are deleted with it and the caller holds
    // only the tab.
    auto* rows = new ZCSubViewPanel(true, 5, wnd, nullptr, tab.get());
    rows->Init();
    tab->SetRowSelectorPanel(rows);
    auto* columns = new ZCSubViewPanel(false, 2, wnd, nullptr, tab.get());
    columns->Init();
    // Only the column panel is set to scroll and to take several checks; the row panel keeps the
    // settings it has after Init.
    columns->SetScrollEnabled(true);
    columns->SetMultiSelect(true);
    tab->SetColSelectorPanel(columns);
    auto* grid = new QFrame();
    // The same size that PatchManagerTest gives to InitializeMatrix.
    grid->setFixedSize(1106, 589);
    tab->SetMatrixControlFrame(grid);
    // Comes after both selector panels and the grid frame have been handed over, so that the tab
    // finds them all in place.
    tab->CompleteInitialization();
    tab->SetShown(true);
    return tab;
}
