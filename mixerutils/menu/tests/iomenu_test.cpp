// The routing menus against the simulated console loaded in this process: the tree a channel's
// inputs or outputs menu shows, and what choosing an item does to the console's routing, read back
// from the console's batches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "iomenuconsole.h"
#include "simconsoletestsupport.h"
#include "zcmenuiobuilder.h"
#include "zcmenuiohandler.h"
#include "zcmixermenuutils.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"

using iomenutest::ZCIOMenuConsole;
using iomenutest::ZSDeviceSpec;
using tqMixerMenuUtilsNS::ZCMixerMenuUtils;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuSeparator;
using tqMixerNS::ZSTrackID;

namespace {

// Both strips have track type 0. The routing texts compared below write an end as type, index and
// channel, all from zero, so the first channel of this strip reads 0.2.0 and that of the other
// strip 0.3.0.
const ZSTrackID kInputStrip(0, 2);
const ZSTrackID kOther(0, 3);
const char* const kBoxMacA = "00:1d:c1:00:00:0a";
const char* const kBoxMacB = "00:1d:c1:00:00:0b";

// The owner keeps its default here; a test that needs a device of another host sets it on the
// result.
ZSDeviceSpec Device(const std::string& name, const std::string& mac, int inputs, int outputs)
{
    ZSDeviceSpec d;
    d.m_Name = name;
    d.m_MAC = mac;
    d.m_Inputs = inputs;
    d.m_Outputs = outputs;
    return d;
}

// Returns the first entry with exactly this text. Null comes back both when there is no such entry
// and when the argument is null or not a level, so calls can be nested down a path and checked
// once at the end.
const ZSMenuAction* Child(const ZSMenuAction* level, const std::string& text)
{
    const auto* l = dynamic_cast<const ZSMenuLevel*>(level);
    if (l == nullptr)
        return nullptr;
    for (const auto& c : l->m_Children)
        if (c->m_Text == text)
            return c.get();
    return nullptr;
}

// A null argument gives null, as does an item that opens no level.
const ZSMenuLevel* Level(const ZSMenuAction* a)
{
    return dynamic_cast<const ZSMenuLevel*>(a);
}

// A level's entries as text; none but a word that it is missing when it is not a level.
std::vector<std::string> Texts(const ZSMenuAction* level)
{
    std::vector<std::string> texts;
    if (Level(level) == nullptr)
        return {"(no level)"};
    for (const auto& c : Level(level)->m_Children)
        texts.push_back(dynamic_cast<const ZSMenuSeparator*>(c.get()) != nullptr ? "---" : c->m_Text);
    return texts;
}

// Walks depth first and takes an entry before its children, so the ids come out in the order the
// menu shows them. Entries whose id is -1 are passed over, and the root's own id is not collected.
void CollectIDs(const ZSMenuLevel& level, std::vector<int32_t>& ids)
{
    for (const auto& c : level.m_Children)
    {
        if (c->m_ActionID != -1)
            ids.push_back(c->m_ActionID);
        if (const auto* l = Level(c.get()))
            CollectIDs(*l, ids);
    }
}

// Every item (not level) whose enabled state is false.
void CollectChooseable(const ZSMenuLevel& level, std::vector<const ZSMenuAction*>& out)
{
    // Levels are walked through but not collected, and separators are skipped. A run that opens
    // stem variants is a level, so its variants stand for it in the list. Items come out whatever
    // their enabled state; the callers test that themselves.
    for (const auto& c : level.m_Children)
    {
        if (const auto* l = Level(c.get()))
            CollectChooseable(*l, out);
        else if (dynamic_cast<const ZSMenuSeparator*>(c.get()) == nullptr)
            out.push_back(c.get());
    }
}

// Each test gets a running engine with a console helper on top of it, sets up devices, widths and
// connections through the helper, builds a menu, and then reads either the tree or the routing
// that a choice leaves behind.
class IOMenuSimConsole : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // test the code below would go on with an engine that had not started.
        if (HasFatalFailure())
            return;
        m_pConsole = std::make_unique<ZCIOMenuConsole>(m_pRx);
        // Every test begins unlocked and with no device outputs connected elsewhere, so a test
        // that needs either one sets it itself.
        ASSERT_EQ(m_pConsole->SetLock(false, false), 0);
        ASSERT_EQ(m_pConsole->SetOutConnections({}), 0);
    }

    // The menu utility dies when this returns, while the tests go on to choose items from the
    // tree, so the items' callbacks have to work without it. The provider they work through
    // belongs to the console helper and lives as long as the test.
    std::shared_ptr<ZSMenuLevel> Build(int kind, const ZSTrackID& strip = kInputStrip)
    {
        ZCMixerMenuUtils utils(&m_pConsole->m_Provider);
        return utils.BuildIOMenu(strip, kind);
    }

    // Runs the chosen item's callback chain, as the menu owner does.
    static bool Choose(const ZSMenuAction* item)
    {
        // The search helpers hand out const items, but running a chain needs a mutable one; the
        // trees themselves are not const, so the cast is allowed.
        return tqMixerMenuUtilsNS::ExecuteActionChain(const_cast<ZSMenuAction*>(item));
    }

    // Counts the apply commands among the recorded calls. A test that wants those of a single
    // choice clears the record just before it.
    int Apply4032Count()
    {
        int n = 0;
        for (const ZSSimCall& c : m_pApi->Calls())
            n += c.m_Road == ZSSimCall::eCommand && c.m_Id == 4032 ? 1 : 0;
        return n;
    }

    // Created in the set-up rather than with the fixture, because it needs the engine pointer that
    // the base set-up provides.
    std::unique_ptr<ZCIOMenuConsole> m_pConsole;
};

// ---- the tree ----

TEST_F(IOMenuSimConsole, OutputsMenuOfAFourOutputDeviceOffersRunsPerWidthInOrder)
{
    // With four outputs a width w has 4 - w + 1 runs: four mono, three stereo and one quad. The
    // wider ones have none, yet their width and device levels are still shown, empty.
    ASSERT_EQ(m_pConsole->SetDevices({Device("Box", kBoxMacA, 8, 4)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 1, 100, 1, 100), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuOutputs);
    ASSERT_TRUE(root);
    // No assignments: no current items, "None" disabled, nothing checked.
    EXPECT_EQ(Texts(root.get()),
              (std::vector<std::string>{"None", "---", "Mono", "Stereo", "Quad", "5.0", "5.1", "7.1"}));
    EXPECT_FALSE(root->m_Children[0]->m_bEnabled);
    const std::map<std::string, std::size_t> expected{{"Mono", 4}, {"Stereo", 3}, {"Quad", 1},
                                                      {"5.0", 0},  {"5.1", 0},    {"7.1", 0}};
    for (const auto& w : expected)
    {
        const ZSMenuAction* width = Child(root.get(), w.first);
        ASSERT_NE(width, nullptr) << w.first;
        EXPECT_FALSE(width->IsChecked());
        const ZSMenuAction* box = Child(width, "Box");
        ASSERT_NE(box, nullptr) << w.first;
        EXPECT_FALSE(box->IsChecked());
        EXPECT_EQ(Level(box)->m_Children.size(), w.second) << w.first;
    }
    // Runs overlap: each starts one channel after the one before, not one width after it.
    EXPECT_EQ(Texts(Child(Child(root.get(), "Stereo"), "Box")),
              (std::vector<std::string>{"Box Out 1 - 2", "Box Out 2 - 3", "Box Out 3 - 4"}));
    // Ids follow creation order, depth first, from 1.
    std::vector<int32_t> ids;
    // The collecting walk visits entries in the same depth-first order, so the nth id collected
    // must be n, with no gaps between levels.
    CollectIDs(*root, ids);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], static_cast<int32_t>(i + 1));
}

namespace {

// The console of each fixture the program ships, started as the program starts against it.
using IOMenuShippedFixtures = ZCSimConsoleTest;

// Takes the mark off only where it ends the text. The expected texts come from the channel table
// alone, which knows nothing of sharing, so the shown texts must lose the mark before they are
// compared.
std::string WithoutSharedMark(std::string text)
{
    const std::string mark = "<shared>";
    if (text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
        text.erase(text.size() - mark.size());
    return text;
}

}  // namespace

// A run lies on channels the device has. On every device of every shipped fixture, in both menus
// and every width: the device's channel table holds exactly the channels its record counts (SETUP's
// "32 in, 16 out"), the device offers one run from each channel where the width's channels all
// exist, in order, the last ending on the device's last channel, and nothing past it.
TEST_F(IOMenuShippedFixtures, EveryRunOfEveryWidthInBothMenusLiesOnChannelsTheDeviceHas)
{
    // The fixtures are found relative to the engine module: its path is cut at the last slash and
    // the fixture folder is added. The emptiness check below keeps a wrong path from passing as a
    // test with nothing to do.
    const std::string module = ZCSimEngineModule::Get().Path();
    const std::vector<std::string> fixtures =
        FilesMatching(module.substr(0, module.rfind('/')) + "/SimConsole/fixtures", "*.yaml");
    ASSERT_FALSE(fixtures.empty());
    // The widths by menu text, in channels. The table serves both menus although the inputs menu
    // has no Quad; top-level entries not found in it are skipped.
    const std::map<std::string, int> widthOf{{"Mono", 1}, {"Stereo", 2}, {"Quad", 4},
                                             {"5.0", 5},  {"5.1", 6},    {"7.1", 8}};
    const ZSTrackID channel1(0, 0);
    std::size_t runs = 0;
    for (const std::string& fixture : fixtures)
    {
        SCOPED_TRACE(fixture);
        m_pApi->UseFixture(fixture);
        // The fixture must be chosen before the engine starts, and a failed start prints the
        // errors found in the fixture.
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        iomenutest::ZCLinkProvider provider(m_pRx);

        // The devices the menus offer, by name: the assigned ones with a bank place.
        struct ZSDevice
        {
            int m_Inputs = 0;
            int m_Outputs = 0;
            tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamDeviceChannelsInfo> m_pChannels;
        };
        std::map<std::string, ZSDevice> devices;
        // The expected devices come from the console's own inventory and not from the menu, so a
        // device that a menu leaves out is noticed.
        auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
            tqMixerNS::eMixerParamType_AssignedInventory);
        ASSERT_EQ(provider.GetMixerStruct(inventory.get()), 0);
        tqMixerNS::ZSMixerParamIOBankConfig banks;
        ASSERT_EQ(provider.GetMixerStruct(&banks), 0);
        std::set<uint32_t> places;
        // I/O devices and hosts are kept in separate lists, but the menus offer both, so both go
        // into one map keyed by name.
        for (const tqMixerNS::ZSVNInventory* list : {&inventory->m_IODevices, &inventory->m_Hosts})
            for (uint32_t i = 0; i < list->GetValidCount(); ++i)
            {
                const tqMixerNS::ZSVNDevice& d = list->m_Devices[i];
                // A device without a bank or a slot has no track to route to, so no menu entry is
                // expected for it.
                if (d.m_BankIndex < 0 || d.m_SlotIndex < 0)
                    continue;
                // Bank and slot together give one absolute place, which serves as the device's
                // track index; the set catches a place used twice.
                const uint32_t place = banks.GetAbsoluteIndex(static_cast<uint32_t>(d.m_BankIndex), d.m_SlotIndex);
                // Two devices on one place would be one track, and the program would map no device:
                // the console refuses such a network.
                ASSERT_TRUE(places.insert(place).second) << d.m_Name << " shares its place";
                ZSDevice device;
                device.m_Inputs = d.m_NumInputs;
                device.m_Outputs = d.m_NumOutputs;
                device.m_pChannels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
                // The kind and the device id must be filled in before the read, because they tell
                // the console which device's channel table is wanted.
                device.m_pChannels->m_Value = d.m_Kind;
                // The length is bounded by the field's size, so an address that fills its array
                // without a terminator is not read past the end.
                device.m_pChannels->m_DeviceID.assign(d.m_MAC, strnlen(d.m_MAC, sizeof d.m_MAC));
                ASSERT_EQ(provider.GetMixerStruct(device.m_pChannels.get()), 0) << d.m_Name;
                const std::string name(d.m_Name, strnlen(d.m_Name, sizeof d.m_Name));
                ASSERT_TRUE(devices.emplace(name, std::move(device)).second) << "two devices named " << name;
            }
        // Both menus are built for the same strip; they differ in the channel count and in the
        // half of the channel table they are checked against.
        for (const int kind : {ZCMixerMenuUtils::eMenuInputs, ZCMixerMenuUtils::eMenuOutputs})
        {
            const bool inputs = kind == ZCMixerMenuUtils::eMenuInputs;
            SCOPED_TRACE(inputs ? "IN" : "OUT");
            ZCMixerMenuUtils utils(&provider);
            const std::shared_ptr<ZSMenuLevel> root = utils.BuildIOMenu(channel1, kind);
            ASSERT_TRUE(root);
            std::vector<int> widths;
            for (const auto& widthLevel : root->m_Children)
            {
                const auto found = widthOf.find(widthLevel->m_Text);
                if (Level(widthLevel.get()) == nullptr || found == widthOf.end())
                    continue;  // a current assignment, None, the separator
                const int width = found->second;
                widths.push_back(width);
                SCOPED_TRACE(widthLevel->m_Text);
                for (const auto& named : devices)
                {
                    SCOPED_TRACE(named.first);
                    const ZSDevice& device = named.second;
                    const int count = inputs ? device.m_Inputs : device.m_Outputs;
                    const tqMixerNS::ZSDeviceChannelEntry* table =
                        inputs ? device.m_pChannels->m_Channels : device.m_pChannels->m_Channels2;
                    const int kTable = static_cast<int>(tqMixerNS::ZSMixerParamDeviceChannelsInfo::kNumChannels);
                    // The enabled entries must be exactly the first ones: with 32 channels,
                    // entries 0 to 31 are enabled and those from 32 to the end of the table are
                    // not.
                    for (int c = 0; c < kTable; ++c)
                        ASSERT_EQ(table[c].m_Enabled != 0, c < count) << "channel " << c + 1 << " of " << count;
                    std::vector<std::string> expected;
                    // The last start allowed is count - width. For 32 channels in 5.0 that is
                    // start 27, which covers channels 28 to 32, so 28 runs are expected; a device
                    // with fewer channels than the width gets an empty list.
                    for (int start = 0; start + width <= count; ++start)
                        expected.push_back(tqMenuUtilsNS::IOMenuText::ChannelRangeText(table, start, width));
                    const ZSMenuAction* deviceLevel = Child(widthLevel.get(), named.first);
                    // The device must be listed under every width, even under one for which it has
                    // no runs.
                    ASSERT_NE(deviceLevel, nullptr);
                    std::vector<std::string> shown;
                    for (const std::string& text : Texts(deviceLevel))
                        shown.push_back(WithoutSharedMark(text));
                    EXPECT_EQ(shown, expected);
                    // Checks the end of the list by a second route, from the last channel
                    // backwards, so that a mistake in the loop above would not hide one in the
                    // menu.
                    if (count >= width && !shown.empty())
                    {
                        EXPECT_EQ(shown.back(),
                                  tqMenuUtilsNS::IOMenuText::ChannelRangeText(table, count - width, width));
                    }
                    runs += shown.size();
                }
            }
            // Without devices the menu has no width levels at all. With them the widths must
            // appear in rising order, and the inputs menu passes from 2 to 5 because it offers no
            // Quad.
            if (devices.empty())
                EXPECT_TRUE(widths.empty());
            else
                EXPECT_EQ(widths, inputs ? (std::vector<int>{1, 2, 5, 6, 8}) : (std::vector<int>{1, 2, 4, 5, 6, 8}));
        }
        // The engine has to stop before its folders are deleted, or it could still be using them
        // or write them again.
        StopEngine();
        // The next fixture starts from no state of this one.
        ASSERT_EQ(std::system(("rm -rf '" + m_Home + "/data' '" + m_Home + "/config' '" + m_Home + "/public'").c_str()),
                  0);
    }
    // Proves that the loops compared something: fixtures without devices would otherwise let the
    // whole test pass on empty lists.
    EXPECT_GT(runs, 0u);
}

namespace {

// The default fixture's host, FOH-PC, at bank B's first place (after bank A's eight).
const char* const kHostMac = "00:1d:c1:0a:ff:05";
constexpr int32_t kHostTrack = 8;

// Returns the engine's result code, so a caller can expect success or the -7 that a locked routing
// gives.
int ChooseDriverChannels(ZCRx_App& rx, int count)
{
    tqMixerNS::ZSMixerParamDAWChannelCount choice;
    choice.m_DeviceID = kHostMac;
    choice.m_Value = count;
    return rx.SetMixerParam(&choice);
}

// The host's channels wherever the program reads them: the driver channel menu's answer, the
// record (SETUP's tile, PATCH's device list), the channel table PATCH builds its grid from, and
// the mono runs the IN and OUT menus offer.
std::string HostChannelsShown(ZCRx_App& rx)
{
    iomenutest::ZCLinkProvider provider(&rx);
    tqMixerNS::ZSMixerParamDAWChannelCount driver;
    driver.m_DeviceID = kHostMac;
    // The checks here are EXPECT and not ASSERT, because a fatal assertion can stand only in a
    // function that returns nothing, and this one returns the text.
    EXPECT_EQ(rx.GetMixerParam(&driver), 0);
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    EXPECT_EQ(rx.GetMixerParam(inventory.get()), 0);
    // The host is looked up by its address rather than by its place in the list, and a failed
    // lookup gives a text that matches no expectation.
    const tqMixerNS::ZSVNDevice* host = inventory->m_Hosts.FindDeviceByMAC(kHostMac);
    if (host == nullptr)
        return "no host";
    auto table = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    table->m_DeviceID = kHostMac;
    // The kind read from the record is part of the question put to the channel table, so the
    // inventory has to be read first.
    table->m_Value = host->m_Kind;
    EXPECT_EQ(rx.GetMixerParam(table.get()), 0);
    std::string shown = "driver " + std::to_string(driver.m_Value) + ", record " + std::to_string(host->m_NumInputs) +
                        "x" + std::to_string(host->m_NumOutputs) + ", patch " + std::to_string(table->m_ChannelInfo) +
                        "x" + std::to_string(table->m_ChannelInfo2[0]);
    for (const int kind : {ZCMixerMenuUtils::eMenuInputs, ZCMixerMenuUtils::eMenuOutputs})
    {
        ZCMixerMenuUtils utils(&provider);
        const std::shared_ptr<ZSMenuLevel> root = utils.BuildIOMenu(ZSTrackID(0, 0), kind);
        // Mono gives one run for each channel, so the number of runs is the channel count the menu
        // believes in. A menu without the host reads as zero runs with no last text.
        const ZSMenuAction* runs = root ? Child(Child(root.get(), "Mono"), "FOH-PC") : nullptr;
        const std::vector<std::string> texts = runs != nullptr ? Texts(runs) : std::vector<std::string>();
        shown += std::string(kind == ZCMixerMenuUtils::eMenuInputs ? ", IN " : ", OUT ") +
                 std::to_string(texts.size()) + (texts.empty() ? "" : " to " + texts.back());
    }
    return shown;
}

// Channels count from zero here and from one in the texts, so channel 49 is the host's channel 50.
// The two references pick which end of the pair is the host, and the rest is then written once for
// both directions. The strip's end is its first channel.
ZSDeviceChannelAssignmentPair HostConnection(bool fromHost, int32_t channel, const ZSTrackID& strip)
{
    ZSDeviceChannelAssignmentPair p;
    ZSAssignmentEnd& host = fromHost ? p.source : p.destination;
    ZSAssignmentEnd& mixer = fromHost ? p.destination : p.source;
    host.track =
        ZSTrackID(fromHost ? tqMixerNS::eTrackType_DeviceInput : tqMixerNS::eTrackType_DeviceOutput, kHostTrack);
    host.channel = channel;
    mixer.track = strip;
    mixer.bank = 0;
    mixer.channel = 0;
    return p;
}

// Lists the host's side of each connection in the order the routing holds them, with channels
// counted from one. A source of the device input type means the host feeds the strip; otherwise
// the strip feeds the host.
std::string Ends(const std::vector<ZSDeviceChannelAssignmentPair>& routing)
{
    std::string ends;
    for (const ZSDeviceChannelAssignmentPair& p : routing)
    {
        const bool fromHost = p.source.track.m_TrackType == tqMixerNS::eTrackType_DeviceInput;
        const ZSAssignmentEnd& host = fromHost ? p.source : p.destination;
        ends += std::string(ends.empty() ? "" : ", ") + (fromHost ? "from " : "to ") + std::to_string(host.channel + 1);
    }
    return ends;
}

}  // namespace

// A host driver's channel count is the host's channels each way: the record, PATCH's table and the
// routing menus follow the choice at once and after a restart, and a smaller count takes away the
// connections to the channels past it (the rest of the routing stays), telling the user.
TEST_F(IOMenuShippedFixtures, AHostsDriverChannelsAreItsChannelsEverywhereTheProgramReadsThem)
{
    m_pApi->UseFixture("default");
    ASSERT_EQ(StartEngineThroughStartup(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    EXPECT_EQ(HostChannelsShown(*m_pRx),
              "driver 32, record 32x32, patch 32x32, IN 32 to Analog Line In 32, OUT 32 to Analog Line Out 32");
    // Clears what start-up sent, so that the notice looked for below can come only from the new
    // count.
    m_Client.Clear();
    ASSERT_EQ(ChooseDriverChannels(*m_pRx, 64), 0);
    const std::string sixtyFour =
        "driver 64, record 64x64, patch 64x64, IN 64 to Analog Line In 64, OUT 64 to Analog Line Out 64";
    EXPECT_EQ(HostChannelsShown(*m_pRx), sixtyFour);
    // The program hears that the device list changed, as it does of a new rate: PATCH and SETUP
    // read it again.
    ASSERT_TRUE(m_pApi->Flush(kWait));
    // Other notices may arrive along with it, so the whole list is searched for one about the full
    // inventory.
    bool told = false;
    for (const ZSReceived& r : m_Client.Received())
        told = told || r.m_Type == tqMixerNS::eMixerParamType_FullInventory;
    EXPECT_TRUE(told);
    // Stopping and starting again shows that the count was stored and not merely held by the
    // running engine.
    StopEngine();
    ASSERT_EQ(StartEngineThroughStartup(), 0);
    EXPECT_EQ(HostChannelsShown(*m_pRx), sixtyFour);

    // Two connections past 32 channels and one within them.
    ASSERT_EQ(WriteRouting({HostConnection(true, 49, ZSTrackID(0, 1)), HostConnection(false, 59, ZSTrackID(0, 2)),
                            HostConnection(true, 2, ZSTrackID(0, 3))}),
              0);
    EXPECT_EQ(Ends(ReadRouting()), "from 50, to 60, from 3");
    ASSERT_TRUE(m_pApi->Flush(kWait));
    // Flushed and cleared before the count shrinks, so the one question expected afterwards
    // belongs to this change and not to the routing just written.
    m_Client.Clear();
    ASSERT_EQ(ChooseDriverChannels(*m_pRx, 32), 0);
    EXPECT_EQ(HostChannelsShown(*m_pRx),
              "driver 32, record 32x32, patch 32x32, IN 32 to Analog Line In 32, OUT 32 to Analog Line Out 32");
    // Channels 50 and 60 lie past 32 and lose their connections; channel 3 keeps its own. The two
    // removed are the number named in the message.
    EXPECT_EQ(Ends(ReadRouting()), "from 3");
    ASSERT_TRUE(m_pApi->Flush(kWait));
    const std::vector<std::string> questions = m_Client.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "FOH-PC's driver now has 32 channels each way: 2 connections to its channels past 32 were removed.");
    // The count the routing lock holds the routing against is refused before anything changes.
    ASSERT_EQ(ChooseDriverChannels(*m_pRx, 64), 0);
    // Writing adds to what is there: the connection from channel 3 stays and the one from channel
    // 50 joins it, which now needs more than 32 channels.
    ASSERT_EQ(WriteRouting({HostConnection(true, 49, ZSTrackID(0, 1))}), 0);
    tqMixerNS::ZSMixerParamLockOptions lock;
    lock.m_LockRouting = 1;
    ASSERT_EQ(LockConsole(lock), 0);
    // Shrinking would have to drop the connection from channel 50, which the lock forbids. The
    // routing read back is the same as before, so the refusal came ahead of the removal.
    EXPECT_EQ(ChooseDriverChannels(*m_pRx, 32), -7);
    EXPECT_EQ(Ends(ReadRouting()), "from 3, from 50");
    StopEngine();
}

TEST(IOMenuRangeText, HeadsEqualAndHeadsDiffering)
{
    // The first two entries share their leading words and the third has others. When the words are
    // equal the second half of the text shows just the channel's own name, and otherwise it
    // repeats them in full.
    tqMixerNS::ZSDeviceChannelEntry table[256];
    ZCIOMenuConsole::SetEntry(table[0], 0, "Box", "In", "Kick");
    ZCIOMenuConsole::SetEntry(table[1], 1, "Box", "In", "Snare");
    ZCIOMenuConsole::SetEntry(table[2], 2, "Rack", "Aux", "Ret");
    EXPECT_EQ(tqMenuUtilsNS::IOMenuText::ChannelRangeText(table, 0, 1), "Box In Kick");
    EXPECT_EQ(tqMenuUtilsNS::IOMenuText::ChannelRangeText(table, 0, 2), "Box In Kick - Snare");
    EXPECT_EQ(tqMenuUtilsNS::IOMenuText::ChannelRangeText(table, 1, 2), "Box In Snare - Rack Aux Ret");
    // A run never reads past the table.
    EXPECT_EQ(tqMenuUtilsNS::IOMenuText::ChannelRangeText(table, 255, 8).find("Kick"), std::string::npos);
    // Three has no name, while seven has one although the width lists tested here do not offer it.
    EXPECT_EQ(tqMenuUtilsNS::IOMenuText::WidthName(3), "NA");
    EXPECT_EQ(tqMenuUtilsNS::IOMenuText::WidthName(7), "7.0");
}

TEST_F(IOMenuSimConsole, CurrentAssignmentsAreListedFirstWithTheirStemAndTheRunIsChecked)
{
    // Five channels with stem 111 start at the device's third input, so the run is channels 3 to
    // 7. With eight inputs a width of five can start at 0 to 3, which puts this run at position 2
    // of four.
    ASSERT_EQ(m_pConsole->SetDevices({Device("Box", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 5, 111, 2, 101), 0);
    ASSERT_EQ(m_pConsole->ConnectInputs(ZSTrackID(10, 0), 2, kInputStrip, 5), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuInputs);
    ASSERT_TRUE(root);
    ASSERT_GE(root->m_Children.size(), 2u);
    EXPECT_EQ(root->m_Children[0]->m_Text, "5.0 | Box | Box In 3 - 7 | L-R-C-Ls-Rs (ITU)");
    EXPECT_EQ(root->m_Children[1]->m_Text, "None");
    EXPECT_TRUE(root->m_Children[1]->m_bEnabled);
    // Inputs widths: no Quad.
    EXPECT_EQ(Child(root.get(), "Quad"), nullptr);
    const ZSMenuAction* five = Child(root.get(), "5.0");
    ASSERT_NE(five, nullptr);
    // The check mark runs down the path: the width, the device, the run and the matching variant
    // are all checked.
    EXPECT_TRUE(five->IsChecked());
    const ZSMenuAction* box = Child(five, "Box");
    EXPECT_TRUE(box->IsChecked());
    ASSERT_EQ(Level(box)->m_Children.size(), 4u);  // starts 0 to 3
    const ZSMenuAction* run = Level(box)->m_Children[2].get();
    EXPECT_EQ(run->m_Text, "Box In 3 - 7");
    EXPECT_TRUE(run->IsChecked());
    EXPECT_EQ(Texts(run), (std::vector<std::string>{"L-C-R-Ls-Rs (Film)", "L-R-C-Ls-Rs (ITU)", "L-R-Ls-Rs-C (DTS)"}));
    // The run alone does not decide the check mark on its variants. All three cover the same
    // channels, and stem 111 picks out the second.
    std::vector<bool> checked;
    for (const auto& v : Level(run)->m_Children)
        checked.push_back(v->IsChecked());
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
    // The run one channel earlier shares four of the five channels but is not the assigned one, so
    // overlapping is not enough for a check mark.
    EXPECT_FALSE(Level(box)->m_Children[1]->IsChecked());
}

TEST_F(IOMenuSimConsole, AWidthOutsideTheNameTableReadsNA)
{
    // Three outputs from the device's fifth channel give channels 5 to 7. The assignment is still
    // listed with its device and channels; only the name of its width falls back.
    ASSERT_EQ(m_pConsole->SetDevices({Device("Box", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 1, 100, 3, 0), 0);
    ASSERT_EQ(m_pConsole->ConnectOutputs(kInputStrip, ZSTrackID(11, 0), 4, 3), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuOutputs);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_Children[0]->m_Text, "NA | Box | Box Out 5 - 7");
}

TEST_F(IOMenuSimConsole, TheRoutingLockDisablesNoneEveryRunAndEveryVariant)
{
    // The strip needs an existing input connection, because without one None would be disabled for
    // that reason and would prove nothing about the lock.
    ASSERT_EQ(m_pConsole->SetDevices({Device("Box", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 2, 101, 2, 101), 0);
    ASSERT_EQ(m_pConsole->ConnectInputs(ZSTrackID(10, 0), 0, kInputStrip, 2), 0);
    // The second argument is the one that locks the routing; with the first alone, further down,
    // every item is enabled again.
    ASSERT_EQ(m_pConsole->SetLock(true, true), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuInputs);
    ASSERT_TRUE(root);
    std::vector<const ZSMenuAction*> items;
    CollectChooseable(*root, items);
    std::size_t disabled = 0;
    // Counting the disabled items and comparing with all but one means that a single run left
    // enabled at any depth fails the test.
    for (const ZSMenuAction* item : items)
        disabled += item->m_bEnabled ? 0 : 1;
    // All but the current-assignment item (which only shows the assignment).
    EXPECT_EQ(disabled, items.size() - 1);
    EXPECT_FALSE(Child(root.get(), "None")->m_bEnabled);

    ASSERT_EQ(m_pConsole->SetLock(true, false), 0);
    root = Build(ZCMixerMenuUtils::eMenuInputs);
    // The pointers in the list lead into the tree just replaced, so they are dropped before the
    // new tree is collected.
    items.clear();
    CollectChooseable(*root, items);
    for (const ZSMenuAction* item : items)
        EXPECT_TRUE(item->m_bEnabled) << item->m_Text;
}

TEST_F(IOMenuSimConsole, ASharedRunOfAnotherHostsDeviceIsMarkedAndDisabled)
{
    ZSDeviceSpec theirs = Device("Theirs", kBoxMacB, 4, 4);
    // Naming another owner is what makes the second device foreign; the two devices are otherwise
    // alike, with four channels each way.
    theirs.m_Owner = "host-mon";
    ASSERT_EQ(m_pConsole->SetDevices({Device("Ours", kBoxMacA, 4, 4), theirs}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 1, 100, 1, 100), 0);
    // The channels are counted from zero, so 1 is the output shown as 2, and it is connected on
    // both devices. That leaves ownership as the single difference behind one being disabled and
    // the other not.
    ASSERT_EQ(m_pConsole->SetOutConnections({{kBoxMacB, {1}}, {kBoxMacA, {1}}}), 0);
    // The other strip feeds channel 3, counted from zero, of the first device, so the item to look
    // at is Ours Out 4.
    ASSERT_EQ(m_pConsole->ConnectOutputs(kOther, ZSTrackID(11, 0), 3, 1), 0);
    ASSERT_EQ(m_pConsole->SetWidth(kOther, false, 1, 100), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuOutputs);
    ASSERT_TRUE(root);
    const ZSMenuAction* mono = Child(root.get(), "Mono");
    const ZSMenuLevel* theirsLevel = Level(Child(mono, "Theirs"));
    ASSERT_NE(theirsLevel, nullptr);
    EXPECT_EQ(theirsLevel->m_Children[1]->m_Text, "Theirs Out 2<shared>");
    EXPECT_FALSE(theirsLevel->m_Children[1]->m_bEnabled);
    // The foreign device's first output is not shared and stays enabled, so the item is disabled
    // for being shared and not because of the owner alone.
    EXPECT_TRUE(theirsLevel->m_Children[0]->m_bEnabled);
    const ZSMenuLevel* oursLevel = Level(Child(mono, "Ours"));
    EXPECT_EQ(oursLevel->m_Children[1]->m_Text, "Ours Out 2<shared>");
    EXPECT_TRUE(oursLevel->m_Children[1]->m_bEnabled);  // shared, but this host owns the device
    // A device output another strip feeds is bold grey.
    EXPECT_TRUE(oursLevel->m_Children[3]->m_bBold);
    EXPECT_EQ(oursLevel->m_Children[3]->GetTextColor(), (ZSMenuAction::ZTColor{150, 150, 150}));
    // An output that no strip feeds keeps the plain look, which ties the bold grey to the other
    // strip's connection.
    EXPECT_FALSE(oursLevel->m_Children[2]->m_bBold);
}

TEST_F(IOMenuSimConsole, WithoutTheInventoryOnlyNoneIsBuilt)
{
    ASSERT_EQ(m_pConsole->SetDevices({Device("Box", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 2, 101, 2, 101), 0);
    ASSERT_EQ(m_pConsole->ConnectInputs(ZSTrackID(10, 0), 0, kInputStrip, 2), 0);
    // Makes the console answer -5 to this read from now on. The connection made above still
    // exists, which is why None remains enabled although neither the assignment nor the device can
    // be listed.
    m_pApi->FailGet(9001, -5);
    auto root = Build(ZCMixerMenuUtils::eMenuInputs);
    ASSERT_TRUE(root);
    EXPECT_EQ(Texts(root.get()), (std::vector<std::string>{"None"}));
    EXPECT_TRUE(root->m_Children[0]->m_bEnabled);
}

TEST_F(IOMenuSimConsole, TwentyDevicesOf256OutputsGiveEveryItemItsOwnId)
{
    // One device of 256 outputs gives 256, 255, 253, 252, 251 and 249 runs for the six widths,
    // 1516 in all, and twenty devices give 30320. The stem variants under the wide runs bring the
    // ids past 65535, more than sixteen bits can tell apart.
    std::vector<ZSDeviceSpec> devices;
    for (int d = 0; d < 20; ++d)
    {
        // An address is 17 characters long, and the eighteenth place holds the terminator. The
        // last byte follows the index, so no two devices share an address.
        char mac[18];
        std::snprintf(mac, sizeof mac, "00:1d:c1:00:01:%02x", d);
        devices.push_back(Device("Dev" + std::to_string(d), mac, 0, 256));
    }
    ASSERT_EQ(m_pConsole->SetDevices(devices), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 1, 100, 1, 100), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuOutputs);
    ASSERT_TRUE(root);
    std::vector<int32_t> ids;
    CollectIDs(*root, ids);
    ASSERT_GT(ids.size(), 65535u);
    // Putting the ids in a set drops duplicates, so equal sizes mean that no id was given twice.
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
    // The last item is still found by its id and routes the strip: Dev19, 7.1, the last run, the variant.
    const ZSMenuLevel* device = Level(Child(Child(root.get(), "7.1"), "Dev19"));
    ASSERT_NE(device, nullptr) << "no 7.1 > Dev19 level";
    ASSERT_FALSE(device->m_Children.empty());
    const ZSMenuLevel* run = Level(device->m_Children.back().get());
    ASSERT_NE(run, nullptr) << "Dev19's last entry opens no level";
    ASSERT_FALSE(run->m_Children.empty());
    const ZSMenuAction* last = run->m_Children.back().get();
    // The deepest last entry must also carry the last id collected, which confirms that the path
    // followed here really ends at the bottom of the menu.
    EXPECT_EQ(last->m_ActionID, ids.back());
    EXPECT_TRUE(Choose(last));
    // Eight strip channels are routed, and the last goes from channel 7 to channel 255 of the
    // device at index 19, all counted from zero. An id cut to sixteen bits would have found some
    // other item.
    EXPECT_EQ(m_pConsole->OutputsOf(kInputStrip).size(), 8u);
    EXPECT_EQ(m_pConsole->OutputsOf(kInputStrip).back(), "0.2.7>11.19.255");
}

// ---- choosing an item ----

TEST_F(IOMenuSimConsole, ACurrentAssignmentItemSendsItsCommandAndNoneRemovesEveryAssignment)
{
    ASSERT_EQ(m_pConsole->SetDevices({Device("Box", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 2, 101, 2, 101), 0);
    ASSERT_EQ(m_pConsole->ConnectOutputs(kInputStrip, ZSTrackID(11, 0), 0, 2), 0);
    auto root = Build(ZCMixerMenuUtils::eMenuOutputs);
    // Forgets the calls made while setting up and building, so the command found below is the one
    // the choice sent.
    m_pApi->ClearCalls();
    EXPECT_TRUE(Choose(root->m_Children[0].get()));
    // Stays empty when no such command is sent, and the size check then fails before any offset is
    // read.
    std::vector<uint8_t> sent;
    for (const ZSSimCall& c : m_pApi->Calls())
        if (c.m_Road == ZSSimCall::eCommand && c.m_Id == 4019)
            sent = c.m_Bytes;
    ASSERT_EQ(sent.size(), 1085u);
    // The fields are copied out because some of their offsets, such as 46, are not aligned for
    // their type.
    auto i32 = [&sent](std::size_t at) {
        int32_t v;
        std::memcpy(&v, sent.data() + at, 4);
        return v;
    };
    auto i16 = [&sent](std::size_t at) {
        int16_t v;
        std::memcpy(&v, sent.data() + at, 2);
        return v;
    };
    // The first word is the record's own length, 1085. The fields are read one by one with the
    // width each has in the record, and the 16-bit ones are widened so that they fit the same
    // list.
    EXPECT_EQ(
        (std::vector<int32_t>{i32(0), i32(4), i32(8), i32(20), i32(40), i16(44), i32(46), i16(50), i32(52), i32(56)}),
        (std::vector<int32_t>{1085, 3, 0, 4019, 0 /* the console's answer */, 256, -1, 256, 0, 0}));
    // The device's address starts at offset 60 and is read up to its terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data()) + 60), kBoxMacA);
    // Choosing the current assignment sends a command about its device but leaves both connections
    // in place, while None from the same tree then removes them.
    EXPECT_EQ(m_pConsole->OutputsOf(kInputStrip).size(), 2u);
    EXPECT_TRUE(Choose(Child(root.get(), "None")));
    EXPECT_TRUE(m_pConsole->OutputsOf(kInputStrip).empty());
}

// One row sets the strip's widths, stems and connections, names the item to choose by its texts,
// and states the connections and the width and stem pairs expected on both sides afterwards.
struct ZSRoutingCase
{
    const char* m_Name;
    int m_Inputs, m_InStem, m_Outputs, m_OutStem;
    std::vector<int> m_InputsFrom;    // device input first channel and count, or empty
    std::vector<int> m_OutputsTo;     // device (11, index) first channel, count
    int m_Kind;                       // menu
    std::vector<std::string> m_Path;  // texts from the root to the item
    std::vector<int> m_OutConnected;  // device A outputs connected elsewhere
    std::vector<std::string> m_ExpectInputs;
    std::vector<std::string> m_ExpectOutputs;
    // Each pair holds the channel count and then the stem, so {5, 111} is five channels in the ITU
    // order.
    std::pair<int, int> m_ExpectInWidth, m_ExpectOutWidth;
};

// Lets the test framework print a failing row by its name instead of its raw bytes.
void PrintTo(const ZSRoutingCase& c, std::ostream* os)
{
    *os << c.m_Name;
}

class IOMenuPolicy : public IOMenuSimConsole, public ::testing::WithParamInterface<ZSRoutingCase>
{};

TEST_P(IOMenuPolicy, ChoosingTheItemLeavesTheExpectedRouting)
{
    const ZSRoutingCase& c = GetParam();
    // The order of the devices fixes their track indices: A is 0 and B is 1, so an expected 11.0.3
    // is A's fourth output and 11.1.6 is B's seventh.
    ASSERT_EQ(m_pConsole->SetDevices({Device("A", kBoxMacA, 8, 8), Device("B", kBoxMacB, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, c.m_Inputs, c.m_InStem, c.m_Outputs, c.m_OutStem), 0);
    // An empty list stands for a strip with no connection on that side, and its elements must not
    // be read.
    if (!c.m_InputsFrom.empty())
    {
        ASSERT_EQ(m_pConsole->ConnectInputs(ZSTrackID(10, 0), c.m_InputsFrom[0], kInputStrip, c.m_InputsFrom[1]), 0);
    }
    if (!c.m_OutputsTo.empty())
    {
        ASSERT_EQ(m_pConsole->ConnectOutputs(kInputStrip, ZSTrackID(11, c.m_OutputsTo[0]), c.m_OutputsTo[1],
                                             c.m_OutputsTo[2]),
                  0);
    }
    // Set after the strip's own connections and before the menu is built, so both the menu and the
    // choice work with the same state.
    ASSERT_EQ(m_pConsole->SetOutConnections({{kBoxMacA, c.m_OutConnected}}), 0);
    auto root = Build(c.m_Kind);
    ASSERT_TRUE(root);
    // Walks down from the root by the texts a user would follow. A text that is not found stops
    // the test there and names itself, before a null item could be chosen.
    const ZSMenuAction* item = root.get();
    for (const std::string& text : c.m_Path)
    {
        item = Child(item, text);
        ASSERT_NE(item, nullptr) << text;
    }
    // The choice reports success in every row, including those in which it removes connections or
    // assigns no outputs, so the routing has to be read back to tell the rows apart.
    EXPECT_TRUE(Choose(item));
    EXPECT_EQ(m_pConsole->InputsOf(kInputStrip), c.m_ExpectInputs);
    EXPECT_EQ(m_pConsole->OutputsOf(kInputStrip), c.m_ExpectOutputs);
    EXPECT_EQ(m_pConsole->Width(kInputStrip, true), c.m_ExpectInWidth);
    EXPECT_EQ(m_pConsole->Width(kInputStrip, false), c.m_ExpectOutWidth);
}

const int kIn = ZCMixerMenuUtils::eMenuInputs;
const int kOut = ZCMixerMenuUtils::eMenuOutputs;

// Choosing the current run again removes it, unless another stem is picked, which changes the stem
// alone. A new width refits the other side too: mono moved to A In 4 - 5 sends the outputs to A 4
// and 5, away from B. If one of those is connected elsewhere, no outputs are assigned. Four
// outputs give just two inputs, A 3 and 4, as inputs have no Quad. At an unchanged width, existing
// outputs stay.
INSTANTIATE_TEST_SUITE_P(
    Policies, IOMenuPolicy,
    ::testing::Values(ZSRoutingCase{"RepickInputOtherStemOnlyRestems",
                                    5,
                                    105,
                                    5,
                                    105,
                                    {0, 5},
                                    {},
                                    kIn,
                                    {"5.0", "A", "A In 1 - 5", "L-R-C-Ls-Rs (ITU)"},
                                    {},
                                    {"10.0.0>0.2.0", "10.0.1>0.2.1", "10.0.2>0.2.2", "10.0.3>0.2.3", "10.0.4>0.2.4"},
                                    {},
                                    {5, 111},
                                    {5, 105}},
                      ZSRoutingCase{"RepickInputSameStemRemovesIt",
                                    5,
                                    105,
                                    5,
                                    105,
                                    {0, 5},
                                    {},
                                    kIn,
                                    {"5.0", "A", "A In 1 - 5", "L-C-R-Ls-Rs (Film)"},
                                    {},
                                    {},
                                    {},
                                    {5, 105},
                                    {5, 105}},
                      ZSRoutingCase{"RepickStereoInputRemovesIt",
                                    2,
                                    101,
                                    2,
                                    101,
                                    {2, 2},
                                    {},
                                    kIn,
                                    {"Stereo", "A", "A In 3 - 4"},
                                    {},
                                    {},
                                    {},
                                    {2, 101},
                                    {2, 101}},
                      ZSRoutingCase{"InputWidthChangeRefitsOutputsFromTheSameDevice",
                                    1,
                                    100,
                                    1,
                                    100,
                                    {0, 1},
                                    {1, 0, 1},
                                    kIn,
                                    {"Stereo", "A", "A In 4 - 5"},
                                    {},
                                    {"10.0.3>0.2.0", "10.0.4>0.2.1"},
                                    {"0.2.0>11.0.3", "0.2.1>11.0.4"},
                                    {2, 101},
                                    {2, 101}},
                      ZSRoutingCase{"InputWidthChangeWithAConnectedOutputAssignsNoOutputs",
                                    1,
                                    100,
                                    1,
                                    100,
                                    {0, 1},
                                    {1, 0, 1},
                                    kIn,
                                    {"Stereo", "A", "A In 4 - 5"},
                                    {4},
                                    {"10.0.3>0.2.0", "10.0.4>0.2.1"},
                                    {},
                                    {2, 101},
                                    {2, 101}},
                      ZSRoutingCase{"InputAtUnchangedWidthWithOutputsConnectsOnlyInputs",
                                    2,
                                    101,
                                    2,
                                    101,
                                    {},
                                    {1, 6, 2},
                                    kIn,
                                    {"Stereo", "A", "A In 1 - 2"},
                                    {},
                                    {"10.0.0>0.2.0", "10.0.1>0.2.1"},
                                    {"0.2.0>11.1.6", "0.2.1>11.1.7"},
                                    {2, 101},
                                    {2, 101}},
                      ZSRoutingCase{"InputToAStripWithoutOutputsAlsoAssignsTheDevicesOutputs",
                                    2,
                                    101,
                                    2,
                                    101,
                                    {},
                                    {},
                                    kIn,
                                    {"Stereo", "A", "A In 1 - 2"},
                                    {},
                                    {"10.0.0>0.2.0", "10.0.1>0.2.1"},
                                    {"0.2.0>11.0.0", "0.2.1>11.0.1"},
                                    {2, 101},
                                    {2, 101}},
                      ZSRoutingCase{"OverlappingOutputsAreReplaced",
                                    1,
                                    100,
                                    2,
                                    101,
                                    {},
                                    {0, 0, 2},
                                    kOut,
                                    {"Stereo", "A", "A Out 2 - 3"},
                                    {},
                                    {},
                                    {"0.2.0>11.0.1", "0.2.1>11.0.2"},
                                    {1, 100},
                                    {2, 101}},
                      ZSRoutingCase{"RepickCurrentOutputsRemovesThem",
                                    1,
                                    100,
                                    2,
                                    101,
                                    {},
                                    {0, 0, 2},
                                    kOut,
                                    {"Stereo", "A", "A Out 1 - 2"},
                                    {},
                                    {},
                                    {},
                                    {1, 100},
                                    {2, 101}},
                      ZSRoutingCase{"OutputWidthChangeRefitsInputs",
                                    1,
                                    100,
                                    1,
                                    100,
                                    {5, 1},
                                    {1, 0, 1},
                                    kOut,
                                    {"Quad", "A", "A Out 3 - 6"},
                                    {},
                                    {"10.0.2>0.2.0", "10.0.3>0.2.1"},
                                    {"0.2.0>11.0.2", "0.2.1>11.0.3", "0.2.2>11.0.4", "0.2.3>11.0.5"},
                                    {2, 101},
                                    {4, 103}}),
    [](const ::testing::TestParamInfo<ZSRoutingCase>& info) { return std::string(info.param.m_Name); });

TEST_F(IOMenuSimConsole, OutputsHeldByAnotherStripAreTakenInTheSameCommandOnlyWhenConfirmed)
{
    // The other strip holds outputs 3 and 4, the very pair chosen below, while this strip starts
    // on 7 and 8, so its old and new places cannot be confused.
    ASSERT_EQ(m_pConsole->SetDevices({Device("A", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 2, 101, 2, 101), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kOther, 2, 101, 2, 101, "Vox"), 0);
    ASSERT_EQ(m_pConsole->ConnectOutputs(kOther, ZSTrackID(11, 0), 2, 2), 0);
    ASSERT_EQ(m_pConsole->ConnectOutputs(kInputStrip, ZSTrackID(11, 0), 6, 2), 0);

    // The provider's answer is fixed before each choice, since the question is put while the
    // choice is being carried out.
    m_pConsole->m_Provider.m_bTakeOutputs = false;
    auto root = Build(kOut);
    EXPECT_TRUE(Choose(Child(Child(Child(root.get(), "Stereo"), "A"), "A Out 3 - 4")));
    ASSERT_EQ(m_pConsole->m_Provider.m_Questions.size(), 1u);
    // One line for each output in question, with the name of the strip that holds it, the device
    // and the channel counted from one.
    EXPECT_EQ(m_pConsole->m_Provider.m_Questions[0], (std::vector<std::string>{"Vox : A 3", "Vox : A 4"}));
    // Declined: the strip loses its device outputs and gains none; the other strip keeps its own.
    EXPECT_TRUE(m_pConsole->OutputsOf(kInputStrip).empty());
    EXPECT_EQ(m_pConsole->OutputsOf(kOther), (std::vector<std::string>{"0.3.0>11.0.2", "0.3.1>11.0.3"}));

    m_pConsole->m_Provider.m_bTakeOutputs = true;
    // Clears the record of the declined attempt, so the count below belongs to the confirmed one.
    m_pApi->ClearCalls();
    root = Build(kOut);
    EXPECT_TRUE(Choose(Child(Child(Child(root.get(), "Stereo"), "A"), "A Out 3 - 4")));
    // Taking the outputs from one strip and giving them to the other must be a single command, so
    // the console is not left between the two steps with outputs that belong to nobody.
    EXPECT_EQ(Apply4032Count(), 1);
    for (const ZSSimCall& c : m_pApi->Calls())
        if (c.m_Road == ZSSimCall::eCommand && c.m_Id == 4032)
        {
            ASSERT_EQ(c.m_Bytes.size(), 1101u);
            // The track stands right after the first 1085 bytes of the command, as type and index,
            // and names the strip that gains the outputs rather than the one that loses them.
            int32_t track[2];
            std::memcpy(track, c.m_Bytes.data() + 1085, sizeof track);
            EXPECT_EQ(ZSTrackID(track[0], track[1]), kInputStrip);
        }
    // The other strip loses both outputs, and this one has its two channels on them in order.
    EXPECT_TRUE(m_pConsole->OutputsOf(kOther).empty());
    EXPECT_EQ(m_pConsole->OutputsOf(kInputStrip), (std::vector<std::string>{"0.2.0>11.0.2", "0.2.1>11.0.3"}));
}

// ---- result codes ----

class IOMenuHandlerCodes : public IOMenuSimConsole
{
protected:
    // Calls the handler directly with a hand-made action map, because choosing through a menu
    // answers just true or false and would hide the code. The flag decides whether the id is
    // looked up among the inputs or the outputs actions.
    int Handle(std::shared_ptr<tqMenuUtilsNS::ZCMenuActionsMaps> maps, int id, bool inputs = false)
    {
        tqMenuUtilsNS::ZCMenuParameters parameters =
            tqMenuUtilsNS::ZCMenuParameters::Create(kInputStrip, &m_pConsole->m_Provider);
        tqMenuUtilsNS::ZCMenuIOHandler handler(
            &m_pConsole->m_Provider, std::make_shared<tqMixerMenuUtilsNS::ZCMenuIOHelper>(&m_pConsole->m_Provider),
            std::make_shared<tqMixerAppUtils::ZCVNInventoryMap>(&m_pConsole->m_Provider),
            std::make_shared<ZCAssignmentUtils>(&m_pConsole->m_Provider), maps, parameters);
        return inputs ? handler.HandleSelectedInputsMenuItem(id) : handler.HandleSelectedOutputsMenuItem(id);
    }
    // Builds a copy of the record in memory from malloc, so it has to be released with free and
    // not with delete. The batch in the test below is made with new instead.
    template <class T>
    static T* Malloced(const T& value)
    {
        void* memory = std::malloc(sizeof(T));
        return new (memory) T(value);
    }
};

TEST_F(IOMenuHandlerCodes, UnknownItemsAnswerTheirCodes)
{
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 2, 101, 2, 101), 0);
    // Each id stands for one way a lookup can end: 1 holds a command of another number, 2 a batch,
    // 3 a control with no assignment written into it, 4 two records, and 5 a record on the inputs
    // side alone.
    auto maps = std::make_shared<tqMenuUtilsNS::ZCMenuActionsMaps>();
    maps->m_OutputsActions[1].push_back(Malloced(tqMixerNS::ZSMixerCommand(4020)));
    maps->m_OutputsActions[2].push_back(new tqMixerNS::ZSMixerAssignmentsBatch(0));
    maps->m_OutputsActions[3].push_back(Malloced(tqMixerNS::ZSMixerControlExt(1)));
    maps->m_OutputsActions[4].push_back(Malloced(tqMixerNS::ZSMixerCommand(4019)));
    maps->m_OutputsActions[4].push_back(Malloced(tqMixerNS::ZSMixerCommand(4019)));
    maps->m_InputsActions[5].push_back(Malloced(tqMixerNS::ZSMixerControlExt(1)));
    // An id that is not in the map and an id with two records get the same answer, -19, while a
    // single record that cannot be carried out gets -25.
    EXPECT_EQ(Handle(maps, 99), -19);
    EXPECT_EQ(Handle(maps, 4), -19);
    EXPECT_EQ(Handle(maps, 1), -25);
    EXPECT_EQ(Handle(maps, 2), -25);
    EXPECT_EQ(Handle(maps, 3), -25);
    // The same id gives -25 through the inputs and -19 through the outputs, so the two maps are
    // kept apart.
    EXPECT_EQ(Handle(maps, 5, true), -25);
    EXPECT_EQ(Handle(maps, 5, false), -19);  // the outputs map does not hold it
}

TEST_F(IOMenuHandlerCodes, TheConsolesRefusalOfTheApplyCommandIsReturned)
{
    ASSERT_EQ(m_pConsole->SetDevices({Device("A", kBoxMacA, 8, 8)}), 0);
    ASSERT_EQ(m_pConsole->SetStrip(kInputStrip, 2, 101, 2, 101), 0);
    ZCMixerMenuUtils utils(&m_pConsole->m_Provider);
    auto root = utils.BuildIOMenu(kInputStrip, kOut);
    // Finding the item shows that the run was offered while the routing was still open; the
    // handler is then given an equal assignment by hand.
    const ZSMenuAction* item = Child(Child(Child(root.get(), "Stereo"), "A"), "A Out 1 - 2");
    ASSERT_NE(item, nullptr);
    // The routing lock set after the menu was shown: the console refuses the change.
    ASSERT_EQ(m_pConsole->SetLock(true, true), 0);
    auto maps = std::make_shared<tqMenuUtilsNS::ZCMenuActionsMaps>();
    // The control carries the same assignment the item stands for: two channels from the first
    // output of the device at index 0, with stem 101. Unlike the bare controls of the test above,
    // it is filled in and gets as far as the console.
    tqMixerNS::ZSMixerControlExt control(2);
    ZSAssignmentSummary summary;
    summary.m_nChannels = 2;
    summary.m_nFirstChannel = 0;
    summary.m_Track = ZSTrackID(11, 0);
    summary.m_nStem = 101;
    ZCAssignmentUtils(&m_pConsole->m_Provider).MakeAssignment(summary, control);
    maps->m_OutputsActions[7].push_back(Malloced(control));
    // The console's own -7 comes back unchanged rather than turned into one of the handler's
    // codes, and the strip still has no outputs, so nothing was applied in part.
    EXPECT_EQ(Handle(maps, 7), -7);
    EXPECT_TRUE(m_pConsole->OutputsOf(kInputStrip).empty());
}

}  // namespace
