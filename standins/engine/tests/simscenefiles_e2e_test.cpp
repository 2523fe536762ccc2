// The scene files the console keeps between runs, end to end over the engine link: a scene list
// damaged between two runs is kept aside with the snapshots it names, which no later write takes
// for strays; and a store of the most controls a scene holds is written and comes back after a
// restart, while one control more is refused with a word and loses nothing stored before.
#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "simconsoletestsupport.h"
#include "simfiletestsupport.h"
#include "simlargesession.h"
#include "zcsimscenes.h"
#include "zcsimsessions.h"
#include "zsmixercommandscenes.h"

using namespace tqMixerNS;

namespace {

using ZTKey = std::array<int32_t, 6>;
constexpr ZTKey kFileTestInputMute{0, 0, 7, -1, -1, 11};

// Input 31's controls, which no large session below sets: the store's controls past the session's.
ZTKey ExtraControl(std::size_t i)
{
    return {0, 31, 7, -1, -1, 11 + static_cast<int32_t>(i)};
}

// The snapshot files of a folder by name, each with its text.
std::map<std::string, std::string> SnapshotTexts(const std::string& folder)
{
    std::map<std::string, std::string> texts;
    for (const std::string& path : FilesMatching(folder, "*.snap"))
        texts[path.substr(folder.size() + 1)] = ReadFileText(path);
    return texts;
}

// The ids of the snapshots a list's text names ("scene <rid> <lock> <id>").
std::vector<std::string> NamedSnapshots(const std::string& list)
{
    std::vector<std::string> ids;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("scene ", 0) == 0 && line.back() != '-')
            ids.push_back(line.substr(line.rfind(' ') + 1));
    return ids;
}

class SimSceneFilesKeptE2E : public ZCSimConsoleTest
{
protected:
    std::string Folder() const { return m_Home + "/data/Tarno Audio/SimConsole"; }
    std::string State() const { return Folder() + "/scenes.yaml"; }
    std::string Snapshots() const { return Folder() + "/scenes.snapshots"; }

    // The console with three scenes and its scene state file, started up: the file read.
    int Start()
    {
        m_pApi->UseFixtureText("fixture: 1\nscenes:\n  state_file: \"" + State() +
                               "\"\n  list:\n    - {name: Soundcheck}\n    - {name: Opener}\n    - {name: Encore}\n");
        int result = StartEngine();
        if (result == 0)
        {
            result = m_pRx->PerformStartup(false, "");
            EXPECT_TRUE(m_pApi->Flush(kWait));
        }
        return result;
    }
    int Command(int type, int scene)
    {
        ZSMixerCommand c = MakeSceneCommand(type, scene);
        return m_pRx->SendMixerCommand(&c);
    }
    int LoadSession(const std::string& text)
    {
        const std::string path = m_Home + "/large.qrv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        ZSMixerLoadSessionCommand command(2004, true);
        command.SetPath(path.c_str());
        const int sent = m_pRx->SendMixerCommand(&command);
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
        return sent != 0 ? sent : command.m_Result;
    }
    // Whether every step-th of the first `count` large controls (and the last) holds its value.
    ::testing::AssertionResult HoldsLarge(std::size_t count, int variant, std::size_t step)
    {
        return SimLargeSession::HoldsValues(count, variant, step,
                                            [this](const ZTKey& key) { return ControlValue(key); });
    }
};

}  // namespace

// A list damaged between two runs is kept under a name of its own, and the snapshots it names go
// with it into the folder of that name: the next store writes a new list and snapshot beside them,
// and neither that write nor a later run's takes the kept snapshots for strays of the new list.
TEST_F(SimSceneFilesKeptE2E, ADamagedListIsKeptAsideWithItsSnapshotsWhichNoLaterWriteRemoves)
{
    ASSERT_EQ(Start(), 0);
    for (int scene : {0, 1})
    {
        ASSERT_EQ(SetControlValue(kFileTestInputMute, 0.25 + scene), 0);
        ASSERT_EQ(Command(eMixerCommandType_StoreScene, scene), 0);
    }
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    const std::map<std::string, std::string> stored = SnapshotTexts(Snapshots());
    ASSERT_EQ(stored.size(), 2u);
    const std::string list = ReadFileText(State());
    std::vector<std::string> named;
    for (const std::string& id : NamedSnapshots(list))
        named.push_back(id + ".snap");
    ASSERT_EQ(named.size(), 2u) << list;

    // Cut short, as a disk that filled up under another program may leave it.
    const std::string damaged = list.substr(0, list.size() - 4);
    std::ofstream(State(), std::ios::binary | std::ios::trunc) << damaged;
    m_Client.Clear();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Soundcheck", "Opener", "Encore"}));
    const std::vector<std::string> kept = FilesMatching(Folder(), "scenes (damaged *).yaml");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFileText(kept[0]), damaged);
    // "scenes (damaged <time>).yaml" keeps its snapshots in "scenes (damaged <time>).snapshots".
    const std::string keptSnapshots = kept[0].substr(0, kept[0].size() - 5) + ".snapshots";
    EXPECT_EQ(SnapshotTexts(keptSnapshots), stored) << "the kept list's snapshots did not go with it";
    const std::vector<std::string> told = m_Client.Questions();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find("The file was kept as " + kept[0] + ".\nIts snapshots were kept with it in " +
                           keptSnapshots + "."),
              std::string::npos)
        << told[0];

    // A store writes the new list with its snapshot; the kept ones stay as they were.
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 2), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_EQ(ReadFileText(State()).rfind("kq4-scenes 1\n", 0), 0u);
    EXPECT_EQ(SnapshotTexts(Snapshots()).size(), 1u);
    EXPECT_EQ(SnapshotTexts(keptSnapshots), stored) << "a write removed the kept list's snapshots";

    // And a later run's write, which cleans its own folder, leaves them too.
    StopEngine();
    m_Client.Clear();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 0), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    const std::map<std::string, std::string> left = SnapshotTexts(keptSnapshots);
    EXPECT_EQ(left, stored) << "a later write removed the kept list's snapshots";
    for (const std::string& leaf : named)
        EXPECT_EQ(left.count(leaf), 1u) << leaf << ", which the kept list names, is not beside it";
    EXPECT_EQ(ReadFileText(kept[0]), damaged);
}

// The largest session with the controls the console holds beside it, as many as a scene holds
// (131,075), is stored, written and recalled after a restart as it was; with one control more the
// store is refused with the counts, and the scene stored before stays as it was, on the disk too.
TEST_F(SimSceneFilesKeptE2E, AStoreOfTheMostControlsASceneHoldsIsKeptAndOneMoreIsRefused)
{
    const std::size_t session = ZCSimSessions::kMaxMixControls;
    ASSERT_GT(ZCSimScenes::kMaxSnapshotControls, session);
    const std::size_t extra = ZCSimScenes::kMaxSnapshotControls - session;
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(LoadSession(SimLargeSession::Text(session, 3)), 0);
    for (std::size_t i = 0; i < extra; ++i)
        ASSERT_EQ(SetControlValue(ExtraControl(i), 0.5 + static_cast<double>(i)), 0);
    ASSERT_EQ(Command(eMixerCommandType_StoreScene, 1), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    StopEngine();
    const std::map<std::string, std::string> written = SnapshotTexts(Snapshots());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->second.rfind(
                  "kq4-snapshot 1\ncontrols " + std::to_string(ZCSimScenes::kMaxSnapshotControls) + "\n", 0),
              0u);
    const std::string list = ReadFileText(State());

    // After a restart, other values everywhere; the recall brings back every one the store held.
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(LoadSession(SimLargeSession::Text(16, 7)), 0);
    for (std::size_t i = 0; i < extra; ++i)
        ASSERT_EQ(SetControlValue(ExtraControl(i), -1.0), 0);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_TRUE(HoldsLarge(session, 3, 61));
    for (std::size_t i = 0; i < extra; ++i)
        EXPECT_EQ(ControlValue(ExtraControl(i)), 0.5 + static_cast<double>(i)) << "extra control " << i;

    // One control more than a scene holds: the store is refused and told, and nothing changes.
    ASSERT_EQ(SetControlValue(ExtraControl(extra), 9.0), 0);
    m_Client.Clear();
    EXPECT_NE(Command(eMixerCommandType_StoreScene, 1), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(30)));
    const std::vector<std::string> told = m_Client.Questions();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find("not stored"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(std::to_string(ZCSimScenes::kMaxSnapshotControls + 1) + " controls"), std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find(std::to_string(ZCSimScenes::kMaxSnapshotControls)), std::string::npos) << told[0];
    EXPECT_EQ(ReadFileText(State()), list);
    EXPECT_EQ(SnapshotTexts(Snapshots()), written);
    ASSERT_EQ(SetControlValue(ExtraControl(0), -1.0), 0);
    ASSERT_EQ(Command(eMixerCommandType_RecallScene, 1), 0);
    EXPECT_EQ(ControlValue(ExtraControl(0)), 0.5) << "the refused store changed the scene";
}
