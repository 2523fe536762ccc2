// A file within its bounds that a reader still runs out of memory on is refused as a damaged file
// is, on every road that reads one at start or at a load (a session, the current state, the user
// presets): nothing escapes the reader, and the user presets file is kept aside and told of. The
// test's own operator new fails every allocation from a size on while a case asks it to, which is
// why these cases have a program of their own.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zcsimpresets.h"
#include "zcsimsessions.h"

namespace {

std::atomic<std::size_t> g_FailFrom{0};  // 0: every allocation is served

void* Allocate(std::size_t size)
{
    const std::size_t from = g_FailFrom.load(std::memory_order_relaxed);
    if (from != 0 && size >= from)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every form of the allocation the program may call, on malloc and free alike, so that a block is
// freed as it was allocated whichever form a library uses (the aligned forms stay the system's,
// paired with their own).

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

class SimReadMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simreadmemory-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override
    {
        g_FailFrom = 0;
        (void)system(("rm -rf '" + m_Root + "'").c_str());
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

    std::string m_Root;
};

// A text of escapes ("\L", two characters, three bytes read): about 1.5 MB in the file, which is
// read into a string of 2 MB, and 2.25 MB parsed, which its parse grows to 4 MB.
std::string WideText()
{
    std::string text = "\"";
    for (int i = 0; i < 786432; ++i)
        text += "\\L";
    return text + "\"";
}

// Where the allocation fails: as the file is read, or as it is parsed.
const struct
{
    const char* m_Where;
    std::size_t m_FailFrom;
} kFailures[] = {
    {"reading the file", 1024 * 1024},
    {"parsing it", 3 * 1024 * 1024},
};

TEST_F(SimReadMemoryTest, ASessionOrTheCurrentStateIsRefusedWhenItsReadRunsOutOfMemory)
{
    ZCSimSessions sessions;
    sessions.Start(m_Root, 32);
    const std::string session = sessions.SessionsFolder() + "/Wide.qrv";
    const std::string text = "qrv: 2\nproduct: KQ4\nnote: " + WideText() + "\ncontrols: []\nstate: {session: ''}\n";
    Write(session, text);
    Write(sessions.StatePath(), text);
    {
        ZSSimSessionFile file;
        std::string error;
        ASSERT_EQ(ZCSimSessions::ReadFile(session, file, error), 0) << "the file is sound: " << error;
    }
    for (const auto& failure : kFailures)
    {
        SCOPED_TRACE(failure.m_Where);
        ZSSimSessionFile file;
        std::string error;
        g_FailFrom = failure.m_FailFrom;
        const int read = ZCSimSessions::ReadFile(session, file, error);
        std::string damage;
        const int state = sessions.ReadState(file, damage);
        g_FailFrom = 0;
        EXPECT_EQ(read, -1);
        EXPECT_NE(error.find("Wide.qrv"), std::string::npos) << error;
        EXPECT_NE(error.find("it needs more memory than the console has"), std::string::npos) << error;
        EXPECT_EQ(state, -1);
        EXPECT_NE(damage.find("it needs more memory than the console has"), std::string::npos) << damage;
    }
}

TEST_F(SimReadMemoryTest, UserPresetsWhoseReadRunsOutOfMemoryAreKeptAsideAndTold)
{
    const std::string text = "xps: 1\npad: " + WideText() + "\npresets:\n- {name: Kept}\n";
    for (const auto& failure : kFailures)
    {
        SCOPED_TRACE(failure.m_Where);
        const std::string path = m_Root + "/UserPresets.xps";
        Write(path, text);
        ZCSimPresets presets;
        std::string notice;
        g_FailFrom = failure.m_FailFrom;
        presets.Reset(path, notice);
        g_FailFrom = 0;
        EXPECT_NE(notice.find("it needs more memory than the console has"), std::string::npos) << notice;
        EXPECT_FALSE(Exists(path)) << "not kept aside: " << notice;
        EXPECT_TRUE(presets.UserNames().empty());
        // Read again with the memory it needs, the file kept aside is whole.
        std::vector<ZSSimPreset> read;
        std::string error;
        ASSERT_EQ(system(("mv '" + m_Root + "'/UserPresets*.xps '" + path + "'").c_str()), 0);
        EXPECT_EQ(ZCSimPresets::ReadFile(path, read, error), 0) << error;
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].m_Name, "Kept");
    }
}

}  // namespace
