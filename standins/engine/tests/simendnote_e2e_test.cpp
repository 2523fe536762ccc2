// The end of a run through the console: the program's close asks it to write what it could not
// write yet and hears what still fails, a file a line; a run a termination signal ends leaves a note
// of what was not kept (the console's own files, the session's changes) that the next start tells
// once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simconsoletestsupport.h"
#include "zcsimfilewriter.h"
#include "zcsimsessions.h"
#include "zcsimstatefile.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparambasic.h"
#include "zssurfacecommand.h"
#include "zsunsavedstate.h"

namespace {

class SimEndNoteE2E : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Root = m_Home + "/public/Tarno Audio/Quorvel";
    }

    // A run of the program: the console starts as the program's start-up starts it.
    void Run()
    {
        m_Client.Clear();
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    }
    // The program's end asks the console (with the request, an EUnsavedStateRequest): what it answers.
    std::vector<tqMixerNS::ZSUnsavedFile> AskEnd(int32_t request, int32_t& count, std::string& text)
    {
        tqMixerNS::ZSMixerCommand ask(tqMixerNS::eMixerCommandType_WriteUnsavedState);
        ask.m_Result = 0;
        ask.m_Arg1 = request;
        EXPECT_EQ(m_pRx->SendMixerCommand(&ask), 0);
        count = ask.m_Result;
        text = ask.m_Text;
        return tqMixerNS::ReadUnsavedAnswer(ask.m_Text);
    }
    void EndBySignal()
    {
        int32_t count = -1;
        std::string text;
        EXPECT_TRUE(AskEnd(tqMixerNS::eUnsavedStateEndBySignal, count, text).empty());
        StopEngine();
    }
    int Command(int type, const std::string& text)
    {
        tqMixerNS::ZSMixerCommand command(type);
        command.SetText(text.c_str());
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    }
    // NEW: the empty-session template, untitled.
    int LoadEmptySession()
    {
        tqMixerNS::ZSMixerLoadSessionCommand command(2004, true);
        command.SetPath((m_Root + "/Templates/Empty Session.qrv").c_str());
        command.m_TemplateMark = 1;
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    }
    int SetParam(int type, int32_t value)
    {
        tqMixerNS::ZSMixerParamStr record(type);
        record.m_Value = value;
        return m_pRx->SetMixerParam(&record);
    }
    // A folder made a file, as a full disk refuses every write below it; the folder kept aside.
    void Block(const std::string& folder)
    {
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        ASSERT_EQ(std::rename(folder.c_str(), (folder + ".aside").c_str()), 0) << folder;
        std::ofstream(folder) << "not a folder";
    }
    void Unblock(const std::string& folder)
    {
        ASSERT_EQ(std::remove(folder.c_str()), 0) << folder;
        ASSERT_EQ(std::rename((folder + ".aside").c_str(), folder.c_str()), 0) << folder;
    }
    std::string StateFolder() const { return m_Home + "/data/Tarno Audio/SimConsole"; }
    std::string LogNote() const { return m_Home + "/data/Tarno Audio/Logs/KQ4Mixer unsaved console state.txt"; }

    std::string m_Root;
};

// A note folder the user cannot write: the note's removal fails as it would there, and its
// emptying in place too when the file cannot be written either. Every other file is the system's.
class ZCStuckNote : public ZISimFileCalls
{
public:
    ZCStuckNote(ZCSimTestApi* api, std::string note, bool emptiable)
        : m_pApi(api),
          m_Note(std::move(note)),
          m_bEmptiable(emptiable)
    {
        m_pPrevious = m_pApi->SetFileCalls(this);
    }
    ~ZCStuckNote() override { m_pApi->SetFileCalls(m_pPrevious); }

    int Remove(const char* path) override
    {
        if (path != m_Note)
            return ZISimFileCalls::Remove(path);
        ++m_Removes;
        errno = EACCES;
        return -1;
    }
    int Truncate(const char* path, off_t size) override
    {
        if (path == m_Note && !m_bEmptiable)
        {
            errno = EACCES;
            return -1;
        }
        return ZISimFileCalls::Truncate(path, size);
    }
    int Removes() const { return m_Removes.load(); }

private:
    ZCSimTestApi* m_pApi;
    ZISimFileCalls* m_pPrevious = nullptr;
    const std::string m_Note;
    const bool m_bEmptiable;
    std::atomic<int> m_Removes{0};
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A run a termination signal ends asked nobody about the session's changes: the next start names
// the session and says what became of them, by what it started from; once. A close (its questions
// asked), or a session without changes, leaves nothing to tell. Where the state the run ended with
// could not be written, the note says what the next start does with the state written before it.
TEST_F(SimEndNoteE2E, TheSessionsChangesASignalEndedTheRunWithAreToldAtTheNextStartOnce)
{
    enum ZEAfterSave
    {
        eChanged,           // the gain to 0.75
        eUnchanged,         // nothing: the session is as saved
        eUnwritten,         // the gain to 0.75, which the current state's folder then refuses
        eEarlierUnwritten,  // the gain to 0.75 written, then the folder refuses the gain's 0.5
        eOtherUnwritten,    // as eEarlierUnwritten, the 0.5 an untitled session's loaded after the folder refused
    };
    const struct
    {
        const char* m_Name;
        int m_Option;        // the start-up option
        const char* m_Leaf;  // the session file, "" untitled
        bool m_bSignal;
        ZEAfterSave m_After;
        const char* m_Told;  // "" nothing
        double m_Gain;       // the gain after the next start: 0.75, the saved 0.25, NaN the fixture's
    } cases[] = {
        {"previous session", 1, "Gala", true, eChanged, "were not saved to a file. They were not kept.", 0.25},
        {"last state", 3, "Gala", true, eChanged, "The start-up option LAST STATE brought them back", 0.75},
        {"previous untitled session", 1, "", true, eChanged, "The start brought them back with its last state", 0.75},
        {"empty session", 2, "Gala", true, eChanged, "They were not kept.", std::nan("")},
        {"a close", 1, "Gala", false, eChanged, "", 0.25},
        {"a session without changes", 3, "Gala", true, eUnchanged, "", 0.25},
        {"last state, not written", 3, "Gala", true, eUnwritten, "were not saved to a file. They were not kept.\n",
         0.25},
        {"last state, an earlier one written", 3, "Gala", true, eEarlierUnwritten,
         "They were not kept. The start-up option LAST STATE brought back the state the console had kept before "
         "them, with the changes it held: the session is marked as changed until it is saved.",
         0.75},
        {"last state, another session's written", 3, "Gala", true, eOtherUnwritten,
         "The start-up option LAST STATE brought back the state the console had kept before them, of the session "
         "\"Gala\" (",
         0.75},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ASSERT_NO_FATAL_FAILURE(Run());
        // A change's own write of the current state only where the case asks for it.
        m_pApi->SetStateWriteInterval(c.m_After == eUnwritten          ? std::chrono::milliseconds(-1)
                                      : c.m_After >= eEarlierUnwritten ? std::chrono::milliseconds(0)
                                                                       : ZCSimFileWriter::kSoonInterval);
        ASSERT_EQ(SetParam(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption, c.m_Option), 0);
        ASSERT_EQ(LoadEmptySession(), 0);
        ASSERT_EQ(SetControlValue(kStripGain, 0.25), 0);
        const std::string path = *c.m_Leaf ? m_Root + "/Sessions/" + c.m_Leaf + ".qrv" : std::string();
        if (!path.empty())
        {
            ASSERT_EQ(Command(tqMixerNS::eMixerCommandType_SaveSessionAs, path), 0);
        }
        const std::size_t written = m_pApi->StateWrites();
        const bool blocked = c.m_After >= eUnwritten;
        const bool other = c.m_After == eOtherUnwritten;
        if (c.m_After != eUnchanged)
        {
            ASSERT_EQ(SetControlValue(kStripGain, 0.75), 0);
        }
        if (c.m_After >= eEarlierUnwritten)
        {
            ASSERT_TRUE(m_pApi->WaitForStateWrites(written + 1, kWait));
        }
        if (blocked)
        {
            ASSERT_NO_FATAL_FAILURE(Block(m_Root + "/Sessions"));
        }
        if (other)
        {
            ASSERT_EQ(LoadEmptySession(), 0);
        }
        if (c.m_After >= eEarlierUnwritten)
        {
            ASSERT_EQ(SetControlValue(kStripGain, 0.5), 0);
        }
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
        if (!blocked)  // a folder that refuses a change's write is told at once
        {
            ASSERT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
        }
        if (c.m_bSignal)
            EndBySignal();
        else
        {
            int32_t count = -1;
            std::string text;
            EXPECT_TRUE(AskEnd(tqMixerNS::eUnsavedStateWriteNow, count, text).empty()) << text;
            StopEngine();
        }
        if (blocked)
        {
            ASSERT_NO_FATAL_FAILURE(Unblock(m_Root + "/Sessions"));
        }

        ASSERT_NO_FATAL_FAILURE(Run());
        const std::vector<std::string> told = m_Client.Questions();
        if (!*c.m_Told)
            EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
        else
        {
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
            const std::string named =
                path.empty() || other ? "the untitled session" : "the session \"Gala\" (" + path + ")";
            EXPECT_NE(told[0].find("a termination signal ended it without asking to save " + named), std::string::npos)
                << told[0];
            EXPECT_NE((told[0] + "\n").find(c.m_Told), std::string::npos) << told[0];
        }
        if (!std::isnan(c.m_Gain))
        {
            EXPECT_DOUBLE_EQ(ControlValue(kStripGain), c.m_Gain);
        }
        StopEngine();
        // Told once: the start after tells nothing.
        ASSERT_NO_FATAL_FAILURE(Run());
        EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
        StopEngine();
    }
}

// A told note that cannot be removed is not told again. Where the folder keeps its files but the
// file can be written, it is emptied in place, which every later start reads as nothing to tell;
// where neither works, it stays with its text, and this process does not tell it again (a later run
// of the console in it), while a new note is still told.
TEST_F(SimEndNoteE2E, AToldNoteThatCannotBeRemovedIsEmptiedOrElseNotToldAgain)
{
    const struct
    {
        const char* m_Name;
        bool m_bEmptiable;
    } cases[] = {{"the folder cannot be written", true}, {"neither the folder nor the file", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A run a signal ends with the untitled session changed leaves a note.
        const auto endChanged = [this](double gain) {
            ASSERT_NO_FATAL_FAILURE(Run());
            ASSERT_EQ(LoadEmptySession(), 0);
            ASSERT_EQ(SetControlValue(kStripGain, gain), 0);
            ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
            EndBySignal();
        };
        ASSERT_NO_FATAL_FAILURE(endChanged(0.5));
        const std::string note = FileText(LogNote());
        ASSERT_NE(note.find("the untitled session"), std::string::npos) << note;

        ZCStuckNote stuck(m_pApi, LogNote(), c.m_bEmptiable);
        ASSERT_NO_FATAL_FAILURE(Run());
        std::vector<std::string> told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0], note);
        EXPECT_GE(stuck.Removes(), 1);
        EXPECT_EQ(access(LogNote().c_str(), F_OK), 0) << "the note was removed after all";
        EXPECT_EQ(FileText(LogNote()), c.m_bEmptiable ? std::string() : note);
        StopEngine();

        for (int again = 0; again < 2; ++again)
        {
            ASSERT_NO_FATAL_FAILURE(Run());
            EXPECT_TRUE(m_Client.Questions().empty())
                << "start " << again + 2 << " told it again: " << ::testing::PrintToString(m_Client.Questions());
            StopEngine();
        }

        // A new note over the one that stayed is told, once.
        ASSERT_NO_FATAL_FAILURE(endChanged(0.75));
        ASSERT_NO_FATAL_FAILURE(Run());
        told = m_Client.Questions();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_NE(told[0].find("the untitled session"), std::string::npos) << told[0];
        StopEngine();
        ASSERT_NO_FATAL_FAILURE(Run());
        EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
        StopEngine();
        std::remove(LogNote().c_str());
    }
}

// The close writes the current state as the program ends with it (a tempo tap waits for the next
// write), and names each file it still cannot write on a line of its own.
TEST_F(SimEndNoteE2E, TheCloseWritesTheCurrentStateAndNamesEachFileItCannotWriteOnALineOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(Run());
    ASSERT_NO_FATAL_FAILURE(Block(m_Root + "/Sessions"));
    ASSERT_NO_FATAL_FAILURE(Block(StateFolder()));
    tqMixerNS::ZSMixerParamDouble tempo(tqMixerNS::eMixerParamType_MixerSettingTempo);
    tempo.m_DoubleValue = 97.5;
    ASSERT_EQ(m_pRx->SetMixerParam(&tempo), 0);
    tqMixerNS::ZSMixerCommand store = tqMixerNS::MakeSceneCommand(tqMixerNS::eMixerCommandType_StoreScene, 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&store), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));

    int32_t count = 0;
    std::string text;
    const std::vector<tqMixerNS::ZSUnsavedFile> named = AskEnd(tqMixerNS::eUnsavedStateWriteNow, count, text);
    EXPECT_EQ(count, 2) << text;
    ASSERT_EQ(named.size(), 2u) << text;
    EXPECT_EQ(named[0].m_What, "current state") << text;
    EXPECT_EQ(named[0].m_Why.rfind("cannot write " + m_Root + "/Sessions/", 0), 0u) << text;
    EXPECT_EQ(named[1].m_What, "scenes") << text;
    EXPECT_EQ(named[1].m_Why.rfind("cannot write " + StateFolder() + "/", 0), 0u) << text;
    ASSERT_NO_FATAL_FAILURE(Unblock(m_Root + "/Sessions"));
    ASSERT_NO_FATAL_FAILURE(Unblock(StateFolder()));
    EXPECT_TRUE(AskEnd(tqMixerNS::eUnsavedStateWriteNow, count, text).empty()) << text;
    EXPECT_EQ(count, 0);
    StopEngine();
}

// A run that ends before its notices open (its start-up failed) leaves the earlier run's note
// untold: a note of its own keeps the earlier one with it, and the next start tells both.
TEST_F(SimEndNoteE2E, AnEarlierRunsNoteNeverToldIsKeptWithTheNextOne)
{
    ASSERT_NO_FATAL_FAILURE(Run());
    ASSERT_NO_FATAL_FAILURE(Block(StateFolder()));
    tqMixerNS::ZSMixerCommand store = tqMixerNS::MakeSceneCommand(tqMixerNS::eMixerCommandType_StoreScene, 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&store), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EndBySignal();
    ASSERT_EQ(access(LogNote().c_str(), F_OK), 0);

    // The next run ends before its start-up: what it could not write (a user key) is its own.
    m_pApi->SetStartupResult(-5);
    ASSERT_EQ(StartEngine(), 0);
    EXPECT_EQ(m_pRx->PerformStartup(false, ""), -5);
    AssignTalkToUserKey();
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EndBySignal();
    ASSERT_NO_FATAL_FAILURE(Unblock(StateFolder()));

    m_pApi->SetStartupResult(0);
    ASSERT_NO_FATAL_FAILURE(Run());
    const std::vector<std::string> told = m_Client.Questions();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find("- the scenes: cannot write " + StateFolder() + "/"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("- the user keys: cannot write " + StateFolder() + "/"), std::string::npos) << told[0];
    StopEngine();
}

// A FIFO under the note's name never holds the start: the note is read as every state file is. A
// writer opens the FIFO after a bound should the start wait on it, so the test fails, not hangs.
TEST_F(SimEndNoteE2E, AFIFOUnderTheNotesNameDoesNotHoldTheStart)
{
    const std::string folder = m_Home + "/data/Tarno Audio/Logs";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    ASSERT_EQ(::mkfifo(LogNote().c_str(), 0600), 0);
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    std::thread releaser([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(20), [&] { return started; }))
            return;
        released = true;
        const int fd = ::open(LogNote().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    const int result = StartEngine();
    {
        std::lock_guard<std::mutex> lock(mutex);
        started = true;
    }
    changed.notify_all();
    releaser.join();
    ASSERT_EQ(result, 0);
    EXPECT_FALSE(released) << "the start waited on the FIFO";
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    EXPECT_TRUE(m_Client.Questions().empty()) << ::testing::PrintToString(m_Client.Questions());
    StopEngine();
}
