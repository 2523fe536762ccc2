// The state files' writer: writes handed over while a write runs are coalesced to the newest of
// each file, a stop writes what is queued before it returns, the thread exists only between the
// first save and the stop, changes marked for later are copied once per interval, and an unwritten
// file is told once and tried again on its own time, never landing over a newer state of its file,
// and handed back when the stop's last try does not land either. The
// ordered lock of the session files lets every caller queued behind its holder in, in the order
// they asked.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simconsoletestsupport.h"
#include "zcsimfilewriter.h"
#include "zcsimorderedmutex.h"

namespace {

// Runs its function when the scope ends, however it ends: a failed check returns at once.
class ZCAtExit
{
public:
    explicit ZCAtExit(std::function<void()> fn) : m_Fn(std::move(fn)) {}
    ~ZCAtExit() { m_Fn(); }
    ZCAtExit(const ZCAtExit&) = delete;
    ZCAtExit& operator=(const ZCAtExit&) = delete;

private:
    std::function<void()> m_Fn;
};

// Records the writes; while held (all of them, or those of one file), a write waits until it is
// released. A test that ends on a failed check releases them in TearDown, so the writer's stop
// ends instead of waiting for good.
class ZCFileWriterTest : public ::testing::Test
{
protected:
    using ZTWrite = std::pair<std::string, int>;

    void TearDown() override
    {
        Release();
        ReleaseFile();
    }
    // A thread of the test that is joined however the test ends, once held writes are released.
    class ZCJoined
    {
    public:
        ZCJoined(ZCFileWriterTest& test, std::function<void()> fn) : m_Test(test), m_Thread(std::move(fn)) {}
        ~ZCJoined() { Join(); }
        void Join()
        {
            if (!m_Thread.joinable())
                return;
            m_Test.Release();
            m_Test.ReleaseFile();
            m_Thread.join();
        }

    private:
        ZCFileWriterTest& m_Test;
        std::thread m_Thread;
    };

    // The write of a state told apart by its number.
    ZCSimFileWriter::ZTWrite Numbered(const std::string& path, int n)
    {
        return [this, path, n](std::string& error) { return Write(path, n, error); };
    }
    // A state numbered below 0, or one of the failing states, fails as a full disk would; any other
    // lands: the file then holds it.
    int Write(const std::string& path, int n, std::string& error)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_bWriting = true;
        ++m_Entered;
        m_MostAtOnce = std::max(m_MostAtOnce, ++m_UnderWay[path]);
        m_Cond.notify_all();
        m_Cond.wait(lock, [this, &path] { return !m_bHeld && m_HeldFile != path; });
        --m_UnderWay[path];
        m_Writes.emplace_back(path, n);
        if (n >= 0 && m_FailingStates.count(n) == 0)
        {
            m_Disk[path] = n;
            return 0;
        }
        error = "cannot write " + path + ": No space left on device";
        return -1006;
    }
    // The writes of these states fail until there is room again.
    void Fail(std::initializer_list<int> states)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_FailingStates.insert(states.begin(), states.end());
    }
    void RoomAgain()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_FailingStates.clear();
    }
    // The state the file holds; -1 when none landed.
    int Holds(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto held = m_Disk.find(path);
        return held == m_Disk.end() ? -1 : held->second;
    }
    // How many writes of the file have begun.
    int WritesOf(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return static_cast<int>(std::count_if(m_Writes.begin(), m_Writes.end(),
                                              [&](const ZTWrite& write) { return write.first == path; })) +
               m_UnderWay[path];
    }
    // Writes wait from here until Release().
    void Hold()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bHeld = true;
    }
    // Waits (bounded) until a write has begun.
    bool WaitWriting()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, kWait, [this] { return m_bWriting; });
    }
    // Waits (bounded) until `count` writes have begun.
    bool WaitEntered(int count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, kWait, [this, count] { return m_Entered >= count; });
    }
    int Entered()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entered;
    }
    // The most writes of one file that were under way at once.
    int MostAtOnce()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_MostAtOnce;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bHeld = false;
        m_Cond.notify_all();
    }
    // The writes of this file alone wait from here until ReleaseFile().
    void HoldFile(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_HeldFile = path;
    }
    void ReleaseFile()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_HeldFile.clear();
        m_Cond.notify_all();
    }
    std::vector<ZTWrite> Writes()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Writes;
    }

    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bHeld = true;
    std::string m_HeldFile;  // "" for none
    bool m_bWriting = false;
    int m_Entered = 0;
    std::map<std::string, int> m_UnderWay;  // writes of each file begun and not ended
    int m_MostAtOnce = 0;
    std::vector<ZTWrite> m_Writes;
    std::set<int> m_FailingStates;
    std::map<std::string, int> m_Disk;  // what each file holds
    ZCSimFileWriter m_Writer;
};

TEST_F(ZCFileWriterTest, StatesHandedOverDuringAWriteAreCoalescedToTheNewestOfEachFile)
{
    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    ASSERT_TRUE(WaitWriting());
    m_Writer.Save("a.yaml", Numbered("a.yaml", 2));
    m_Writer.Save("b.yaml", Numbered("b.yaml", 10));
    m_Writer.Save("a.yaml", Numbered("a.yaml", 3));
    EXPECT_FALSE(m_Writer.WaitIdle(std::chrono::milliseconds(0)));
    Release();
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    // Another file's state is never dropped for this one's.
    EXPECT_EQ(Writes(), (std::vector<ZTWrite>{{"a.yaml", 1}, {"a.yaml", 3}, {"b.yaml", 10}}));
}

// With nothing queued, the write under way alone keeps the writer busy: WaitIdle answers only once
// that write has ended, so a caller that waited finds the file written.
TEST_F(ZCFileWriterTest, WaitIdleWaitsForTheWriteUnderWay)
{
    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    ASSERT_TRUE(WaitWriting());
    EXPECT_FALSE(m_Writer.WaitIdle(std::chrono::milliseconds(0)));
    EXPECT_TRUE(Writes().empty());
    ZCJoined releasing(*this, [this] { Release(); });
    EXPECT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(Writes(), (std::vector<ZTWrite>{{"a.yaml", 1}}));
}

TEST_F(ZCFileWriterTest, AStopWritesWhatIsQueuedBeforeItReturnsAndASaveAfterItStartsAgain)
{
    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    ASSERT_TRUE(WaitWriting());
    m_Writer.Save("a.yaml", Numbered("a.yaml", 2));
    ZCJoined stopping(*this, [this] { m_Writer.Stop(); });
    stopping.Join();
    EXPECT_EQ(Writes(), (std::vector<ZTWrite>{{"a.yaml", 1}, {"a.yaml", 2}}));

    m_Writer.Save("a.yaml", Numbered("a.yaml", 3));
    m_Writer.Stop();
    EXPECT_EQ(Writes().back(), ZTWrite("a.yaml", 3));
}

TEST_F(ZCFileWriterTest, TheThreadRunsOnlyFromTheFirstSaveToTheStop)
{
    Release();
    // ThreadSanitizer's runtime starts a thread of its own with the process's first thread. The
    // thread that makes it start is counted only once it is gone.
    pid_t made = 0;
    std::thread([&made] { made = static_cast<pid_t>(syscall(SYS_gettid)); }).join();
    WaitUntilThreadIsGone(made);
    const int before = ThreadCount();
    ZCSimFileWriter unused;
    EXPECT_EQ(ThreadCount(), before);
    unused.Stop();

    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    EXPECT_EQ(ThreadCountSettledAt(before + 1), before + 1);
    m_Writer.Stop();
    EXPECT_EQ(ThreadCountSettledAt(before), before);
    EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(ZCFileWriterTest, AnUnwrittenFileIsToldOnceUntilAWriteLandsOrAnotherFileIsUnwritten)
{
    Release();
    std::vector<std::string> told;  // on the writer's thread; read after WaitIdle
    std::mutex toldMutex;
    m_Writer.SetTellUnwritten([&](const std::string&, const std::string& error) {
        std::lock_guard<std::mutex> lock(toldMutex);
        told.push_back(error);
    });
    // Each save waits for the one before, so none is coalesced away.
    for (const auto& save : std::vector<std::pair<const char*, int>>{
             {"a.yaml", -1}, {"a.yaml", -2}, {"a.yaml", 3}, {"a.yaml", -4}, {"b.yaml", -5}})
    {
        m_Writer.Save(save.first, Numbered(save.first, save.second));
        ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    }
    std::lock_guard<std::mutex> lock(toldMutex);
    EXPECT_EQ(told, (std::vector<std::string>{"cannot write a.yaml: No space left on device",
                                              "cannot write a.yaml: No space left on device",
                                              "cannot write b.yaml: No space left on device"}));
    EXPECT_EQ(Writes().size(), 5u);
}

// A write made at once takes the place of the file's unwritten one, which is then never tried
// again over it; one that does not land is kept, told once for its file however often it fails, and its newest
// state tried a last time at the stop.
TEST_F(ZCFileWriterTest, AWriteMadeAtOnceReplacesTheFilesUnwrittenOneAndIsKeptWhenItDoesNotLand)
{
    Release();
    std::vector<std::string> told;  // the files told of
    std::mutex toldMutex;
    m_Writer.SetTellUnwritten([&](const std::string& key, const std::string&) {
        std::lock_guard<std::mutex> lock(toldMutex);
        told.push_back(key);
    });
    m_Writer.SetRetryInterval(std::chrono::hours(1));
    m_Writer.Save("a.yaml", Numbered("a.yaml", -1));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    std::string error;
    EXPECT_EQ(m_Writer.WriteNow("a.yaml", Numbered("a.yaml", 2), error), 0);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(m_Writer.WaitLanded(std::chrono::milliseconds(0)));
    EXPECT_EQ(m_Writer.WriteNow("b.yaml", Numbered("b.yaml", -3), error), -1006);
    EXPECT_EQ(error, "cannot write b.yaml: No space left on device");
    EXPECT_EQ(m_Writer.WriteNow("b.yaml", Numbered("b.yaml", -4), error), -1006);
    EXPECT_FALSE(m_Writer.WaitLanded(std::chrono::milliseconds(0)));
    m_Writer.Stop();
    EXPECT_EQ(Writes(),
              (std::vector<ZTWrite>{{"a.yaml", -1}, {"a.yaml", 2}, {"b.yaml", -3}, {"b.yaml", -4}, {"b.yaml", -4}}));
    std::lock_guard<std::mutex> lock(toldMutex);
    EXPECT_EQ(told, (std::vector<std::string>{"a.yaml", "b.yaml"}));
}

// A file written at once by a caller (the lock set) while the writer's thread has a queued state of
// it: the two writes never run side by side. Held in the middle of the caller's write, the thread
// takes another file's write first, and the queued one only once the caller's has ended.
TEST_F(ZCFileWriterTest, AFileWrittenAtOnceIsNeverWrittenByTheThreadAtTheSameTime)
{
    std::string error;
    ZCJoined caller(*this, [&] { EXPECT_EQ(m_Writer.WriteNow("a.yaml", Numbered("a.yaml", 1), error), 0); });
    ASSERT_TRUE(WaitEntered(1));
    m_Writer.Save("a.yaml", Numbered("a.yaml", 2));
    m_Writer.Save("b.yaml", Numbered("b.yaml", 10));
    // The thread has begun a second write while the caller's is held: b's, not a's.
    ASSERT_TRUE(WaitEntered(2));
    EXPECT_EQ(MostAtOnce(), 1);
    caller.Join();
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(MostAtOnce(), 1);
    const std::vector<ZTWrite> writes = Writes();
    const auto at = [&](const ZTWrite& write) {
        return std::find(writes.begin(), writes.end(), write) - writes.begin();
    };
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_LT(at({"a.yaml", 1}), at({"a.yaml", 2})) << "the older state landed last";
}

// An unwritten state of a file is replaced by the file's next state: what the file holds once the retry
// has run, and once the stop has, is that newer state, never the older one landing over it.
TEST_F(ZCFileWriterTest, AnUnwrittenStateNeverLandsOverTheNewerStateOfItsFileAtTheRetryOrAtTheStop)
{
    for (const bool atTheStop : {false, true})
    {
        SCOPED_TRACE(atTheStop ? "at the stop" : "at the retry");
        const std::string file = atTheStop ? "b.yaml" : "a.yaml";
        Release();
        m_Writer.SetRetryInterval(std::chrono::hours(1));
        Fail({1});
        m_Writer.Save(file, Numbered(file, 1));
        ASSERT_TRUE(m_Writer.WaitIdle(kWait));
        m_Writer.Save(file, Numbered(file, 2));
        ASSERT_TRUE(m_Writer.WaitIdle(kWait));
        ASSERT_EQ(Holds(file), 2);
        RoomAgain();  // an older state kept beside the newer one would land now
        if (atTheStop)
            m_Writer.Stop();
        else
        {
            m_Writer.SetRetryInterval(std::chrono::milliseconds(0));
            ASSERT_TRUE(m_Writer.WaitLanded(kWait));
        }
        EXPECT_EQ(Holds(file), 2);
        m_Writer.Stop();
        EXPECT_EQ(Holds(file), 2);
    }
}

// A caller's write made at once of a file (the lock set) and the thread's retry of the same file's
// unwritten state, in both orders: the caller's newer state is what the file holds after the retry and
// after the stop. Each order is forced by holding the first write until the second has come.
TEST_F(ZCFileWriterTest, AWriteMadeAtOnceDuringTheRetryOfItsFileLandsLastWhicheverBegan)
{
    Release();
    m_Writer.SetRetryInterval(std::chrono::hours(1));
    Fail({1, 10});
    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    m_Writer.Save("b.yaml", Numbered("b.yaml", 10));  // another file's retry shows when the retry ran
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    ASSERT_EQ(WritesOf("a.yaml"), 1);

    // The thread first: its retry of a, which fails again, is under way when the caller writes.
    Hold();
    m_Writer.SetRetryInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(WaitEntered(3));
    m_Writer.SetRetryInterval(std::chrono::hours(1));  // what fails now waits, and nothing spins
    std::string error;
    ZCJoined caller(*this, [&] { EXPECT_EQ(m_Writer.WriteNow("a.yaml", Numbered("a.yaml", 2), error), 0); });
    ASSERT_TRUE(m_Writer.WaitForCallers(1, kWait)) << "the caller's write did not wait for the retry under way";
    caller.Join();
    RoomAgain();  // a retry of the unwritten older state would land now
    m_Writer.SetRetryInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(m_Writer.WaitLanded(kWait));
    EXPECT_EQ(Holds("a.yaml"), 2) << "after the retry";
    EXPECT_EQ(Holds("b.yaml"), 10);
    m_Writer.Stop();
    EXPECT_EQ(Holds("a.yaml"), 2) << "after the stop";

    // The caller first: its write is under way when the unwritten state's time comes.
    m_Writer.SetRetryInterval(std::chrono::hours(1));
    Fail({3, 11});
    m_Writer.Save("a.yaml", Numbered("a.yaml", 3));
    m_Writer.Save("b.yaml", Numbered("b.yaml", 11));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    const int begun = Entered();
    Hold();
    ZCJoined later(*this, [&] { EXPECT_EQ(m_Writer.WriteNow("a.yaml", Numbered("a.yaml", 4), error), 0); });
    ASSERT_TRUE(WaitEntered(begun + 1));
    RoomAgain();
    m_Writer.SetRetryInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(WaitEntered(begun + 2)) << "b's retry did not begin";
    later.Join();
    ASSERT_TRUE(m_Writer.WaitLanded(kWait));
    EXPECT_EQ(Holds("a.yaml"), 4) << "after the retry";
    EXPECT_EQ(Holds("b.yaml"), 11);
    m_Writer.Stop();
    EXPECT_EQ(Holds("a.yaml"), 4) << "after the stop";
    EXPECT_EQ(MostAtOnce(), 1);
}

// Each unwritten file is tried again a retry interval after its own failure: another file
// that fails again and again meanwhile never holds it back.
TEST_F(ZCFileWriterTest, AFileThatKeepsFailingNeverHoldsBackAnotherFilesRetry)
{
    Release();
    m_Writer.SetRetryInterval(std::chrono::milliseconds(300));
    Fail({1});
    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    // b fails far more often than a's interval, each failure a new one.
    const auto bound = std::chrono::steady_clock::now() + kWait;
    int n = -1;
    while (WritesOf("a.yaml") < 2 && std::chrono::steady_clock::now() < bound)
    {
        m_Writer.Save("b.yaml", Numbered("b.yaml", n--));
        ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    }
    EXPECT_GE(WritesOf("a.yaml"), 2) << "a's retry waited for b to stop failing";
}

// The stop's last try of an unwritten file that does not land either hands the file back with its reason, and
// the next failure of it (the console's next run) is told again; one whose last try lands, or whose
// newer state landed, is not handed back. Tried again at once (the program's end), each file is
// written as far as it can be, and only what still fails is answered.
TEST_F(ZCFileWriterTest, WhatTheStopCannotWriteIsHandedBackAndANewRunTellsItAgain)
{
    Release();
    std::vector<std::string> told;
    std::mutex toldMutex;
    m_Writer.SetTellUnwritten([&](const std::string& key, const std::string&) {
        std::lock_guard<std::mutex> lock(toldMutex);
        told.push_back(key);
    });
    m_Writer.SetRetryInterval(std::chrono::hours(1));
    Fail({1, 2, 3});
    m_Writer.Save("a.yaml", Numbered("a.yaml", 1));
    m_Writer.Save("b.yaml", Numbered("b.yaml", 2));
    m_Writer.Save("c.yaml", Numbered("c.yaml", 3));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(m_Writer.Unwritten().size(), 3u);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_FailingStates.erase(1);  // room for a alone
    }
    const ZCSimFileWriter::ZTUnwritten after = m_Writer.TryAgainNow();
    EXPECT_EQ(after, (ZCSimFileWriter::ZTUnwritten{{"b.yaml", "cannot write b.yaml: No space left on device"},
                                                   {"c.yaml", "cannot write c.yaml: No space left on device"}}));
    EXPECT_EQ(Holds("a.yaml"), 1);
    m_Writer.Save("c.yaml", Numbered("c.yaml", 4));  // c's newer state lands
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(m_Writer.Stop(),
              (ZCSimFileWriter::ZTUnwritten{{"b.yaml", "cannot write b.yaml: No space left on device"}}));
    EXPECT_EQ(Holds("c.yaml"), 4);
    EXPECT_TRUE(m_Writer.Stop().empty()) << "handed back twice";

    m_Writer.Save("b.yaml", Numbered("b.yaml", 2));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    std::lock_guard<std::mutex> lock(toldMutex);
    EXPECT_EQ(told, (std::vector<std::string>{"a.yaml", "b.yaml", "c.yaml", "b.yaml"}));
}

// The program's end waits for a write under way only as long as the writer's bound: a file whose
// write has not ended by then, or that waits behind it, is answered as unwritten, never as written.
TEST_F(ZCFileWriterTest, AWriteStillUnderWayAtTheBoundOfTheEndIsAnsweredAsUnwritten)
{
    ZCSimFileWriter writer(std::chrono::milliseconds(50));
    ZCAtExit released([this] { Release(); });  // before the writer's stop, however the test ends
    writer.Save("a.yaml", Numbered("a.yaml", 1));
    ASSERT_TRUE(WaitWriting());
    writer.Save("b.yaml", Numbered("b.yaml", 2));
    EXPECT_EQ(writer.TryAgainNow(), (ZCSimFileWriter::ZTUnwritten{{"a.yaml", "its write has not ended yet"},
                                                                  {"b.yaml", "its write has not ended yet"}}));
    Release();
    EXPECT_TRUE(writer.TryAgainNow().empty());
    EXPECT_EQ(Holds("a.yaml"), 1);
    EXPECT_EQ(Holds("b.yaml"), 2);
}

// Each unwritten file waits for its own time: when one file's time comes, another whose time is an
// hour away is not tried with it. The thread is kept busy with a third file while the two are left
// unwritten by writes made at once, so both are waiting when it comes back.
TEST_F(ZCFileWriterTest, AnUnwrittenFileIsNotTriedAgainBeforeItsOwnTime)
{
    Release();
    HoldFile("c.yaml");
    m_Writer.Save("c.yaml", Numbered("c.yaml", 1));
    ASSERT_TRUE(WaitEntered(1));
    std::string error;
    Fail({5});
    m_Writer.SetRetryInterval(std::chrono::milliseconds(0));
    EXPECT_NE(m_Writer.WriteNow("a.yaml", Numbered("a.yaml", 5), error), 0);  // due at once
    m_Writer.SetRetryInterval(std::chrono::hours(1));
    EXPECT_NE(m_Writer.WriteNow("b.yaml", Numbered("b.yaml", -2), error), 0);  // due in an hour
    RoomAgain();
    ReleaseFile();
    ASSERT_TRUE(m_Writer.WaitLandedCount("a.yaml", 1, kWait)) << "a's retry did not land";
    // A retry of b taken with a's would be queued with it, and written before the writer is idle.
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(Holds("a.yaml"), 5);
    EXPECT_EQ(WritesOf("b.yaml"), 1) << "b was tried again an hour early";
    EXPECT_EQ(m_Writer.Unwritten().count("b.yaml"), 1u);
}

// The thread waits behind a caller's write of a file to write that file's queued state: the end of
// the caller's write wakes it, and nothing else has to. Held until the thread is known to wait.
TEST_F(ZCFileWriterTest, TheEndOfAWriteMadeAtOnceWakesTheThreadWaitingBehindIt)
{
    std::string error;
    ZCJoined caller(*this, [&] { EXPECT_EQ(m_Writer.WriteNow("a.yaml", Numbered("a.yaml", 1), error), 0); });
    ASSERT_TRUE(WaitEntered(1));
    m_Writer.Save("a.yaml", Numbered("a.yaml", 2));
    ASSERT_TRUE(m_Writer.WaitForThreadBehindCaller(kWait));
    caller.Join();
    EXPECT_TRUE(m_Writer.WaitIdle(kWait)) << "the thread was not woken by the end of the caller's write";
    EXPECT_EQ(Holds("a.yaml"), 2);
    EXPECT_EQ(MostAtOnce(), 1);
}

// A marked change reaches the file with no save of it: copied at once when the file's last write is
// long behind, then at most once per interval however many changes come, the newest copy taken.
TEST_F(ZCFileWriterTest, MarkedChangesAreCopiedAndWrittenAtMostOncePerInterval)
{
    Release();
    std::atomic<int> captures{0};
    const auto mark = [&](int n) {
        m_Writer.SaveSoon("state.yaml", [this, &captures, n] {
            ++captures;
            m_Writer.Save("state.yaml", Numbered("state.yaml", n));
        });
    };
    m_Writer.SetSoonInterval(std::chrono::hours(1));
    mark(1);
    ASSERT_TRUE(m_Writer.WaitLandedCount("state.yaml", 1, kWait)) << "a marked change was not written";
    EXPECT_EQ(Holds("state.yaml"), 1);
    for (int n = 2; n <= 100; ++n)
        mark(n);
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(captures.load(), 1) << "copied again before the interval";
    m_Writer.SetSoonInterval(std::chrono::milliseconds(0));  // the interval has passed
    ASSERT_TRUE(m_Writer.WaitLandedCount("state.yaml", 2, kWait));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(captures.load(), 2);
    EXPECT_EQ(Holds("state.yaml"), 100);
    EXPECT_EQ(Writes().size(), 2u);
    // A save hands the state over itself: a change marked before it is not copied again.
    m_Writer.SetSoonInterval(std::chrono::hours(1));
    mark(101);
    m_Writer.Save("state.yaml", Numbered("state.yaml", 102));
    m_Writer.SetSoonInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(m_Writer.WaitLandedCount("state.yaml", 3, kWait));
    m_Writer.Stop();
    EXPECT_EQ(captures.load(), 2);
    EXPECT_EQ(Holds("state.yaml"), 102);
}

// Every road that writes the one file goes one at a time (the console's session saves, its stop and
// the end's question hand the current state over as the marked changes' copies do): held in the
// middle of the write of a marked change, a save and later marks wait for it, the save's state is
// written next and the marks' copy after it, and no two writes of the file ever run side by side.
TEST_F(ZCFileWriterTest, NoWriteOfAFileInterleavesWithTheWriteOfAMarkedChange)
{
    m_Writer.SetSoonInterval(std::chrono::milliseconds(0));
    std::atomic<int> n{0};
    const auto mark = [&] {
        m_Writer.SaveSoon("state.yaml", [this, &n] { m_Writer.Save("state.yaml", Numbered("state.yaml", ++n)); });
    };
    mark();
    ASSERT_TRUE(WaitEntered(1));
    m_Writer.Save("state.yaml", Numbered("state.yaml", 99));
    for (int i = 0; i < 20; ++i)
        mark();
    EXPECT_FALSE(m_Writer.WaitLandedCount("state.yaml", 1, std::chrono::milliseconds(0)));
    Release();
    ASSERT_TRUE(m_Writer.WaitLandedCount("state.yaml", 3, kWait));
    ASSERT_TRUE(m_Writer.WaitIdle(kWait));
    EXPECT_EQ(MostAtOnce(), 1);
    EXPECT_EQ(Writes(), (std::vector<ZTWrite>{{"state.yaml", 1}, {"state.yaml", 99}, {"state.yaml", 2}}));
    EXPECT_EQ(Holds("state.yaml"), 2);
}

}  // namespace

namespace {

// Who got the ordered lock, in the order they got it; shared with the callers' threads, which
// outlive the test when a caller is never let in.
struct ZSTurns
{
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<int> m_Order;

    void Took(int caller)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Order.push_back(caller);
        m_Changed.notify_all();
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, kWait, [this, count] { return m_Order.size() >= count; });
    }
};

}  // namespace

// The lock of the session files lets its callers in one after another in the order they asked,
// however many wait behind the one holding it (a save with notes, a rename and a load queued behind
// it): each unlock lets the next one in, so no caller is left waiting while nobody holds it. Each
// round queues its callers one by one, so their order is known, and each waiter is woken by the next
// one's arrival before it waits again, behind it.
TEST(ZCSimOrderedMutexTest, EveryCallerQueuedBehindTheHolderGetsItsTurnInTheOrderItAsked)
{
    for (const int callers : {1, 2, 3, 8})
        for (int round = 0; round < 10; ++round)
        {
            SCOPED_TRACE(std::to_string(callers) + " callers, round " + std::to_string(round));
            const auto road = std::make_shared<ZCSimOrderedMutex>();
            const auto turns = std::make_shared<ZSTurns>();
            road->lock();
            std::vector<std::thread> threads;
            bool queued = true;
            for (int i = 0; i < callers && queued; ++i)
            {
                threads.emplace_back([road, turns, i] {
                    road->lock();
                    turns->Took(i);
                    road->unlock();
                });
                queued = road->WaitForWaiting(static_cast<std::size_t>(i) + 1, kWait);
            }
            EXPECT_TRUE(queued);
            road->unlock();
            const bool served = turns->WaitFor(threads.size());
            EXPECT_TRUE(served) << "a caller was left waiting with nobody holding the lock";
            if (!served)
            {
                // Those never let in wait for good: they keep what they share alive.
                for (std::thread& thread : threads)
                    thread.detach();
                return;
            }
            for (std::thread& thread : threads)
                thread.join();
            std::vector<int> expected(threads.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<int>(i);
            EXPECT_EQ(turns->m_Order, expected);
        }
}
