// The helpers of tqMixerAppUtils: text shortening and padding, colours, workstation detection and
// key messages, Shift shortcuts, processor and memory load, windows.
#include "commonutils_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tqMixerAppUtils;

// Runs each helper over tables of inputs and expected results, replacing the system with fake
// windows, recorded key messages and temporary copies of the /proc files, and then checks a few
// helpers against the real machine. The detection tests share process-wide hooks, which their
// fixture installs before and removes after each test. Search and load results live in structs the
// caller passes in, so within a test the order of the calls matters: detection is enabled before a
// search, and a first sample is taken before a load is asked for.
TEST(CommonUtilsTexts, ElideMiddle)
{
    const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // Each side gets (max - 2) / 2 characters, rounded down, so max 21 gives 9 + 2 + 9 = 20. The
    // blanks count towards the limit: with max 22 and 3 blanks the head is 3 blanks plus "Lead
    // Vo", the tail is the 10 characters "phone Left", and the total is 22. A text exactly as long
    // as the limit stays whole.
    const struct
    {
        QString source;
        int max;
        int blanks;
        QString expected;
    } kCases[] = {
        {thirty, 22, 0, QStringLiteral("ABCDEFGHIJ..UVWXYZ0123")},  // 10 + 2 + 10
        {thirty, 21, 0, QStringLiteral("ABCDEFGHI..VWXYZ0123")},    // 9 + 2 + 9
        {thirty, 3, 0, QStringLiteral("A..3")},                     // the n = 1 candidate, longer than 3
        {thirty, 30, 0, thirty},
        {QStringLiteral("  Kick  "), 22, 3, QStringLiteral("   Kick")},
        {QStringLiteral("Lead Vocal Microphone Left"), 22, 3, QStringLiteral("   Lead Vo..phone Left")},
        {QString(), 22, 2, QStringLiteral("  ")},
        {QStringLiteral("\u00e9t\u00e9 \u00e0 Z\u00fcrich und sp\u00e4ter"), 12, 0,
         QStringLiteral("\u00e9t\u00e9 \u00e0..p\u00e4ter")},
        // Head and tail hold whole characters as the user sees them: an emoji across the head's
        // end and a flag across the tail's start are left out whole.
        {QString::fromUcs4(U"abc\U0001F3B8defghijklmnop\U0001F1E9\U0001F1EAx"), 10, 0, QStringLiteral("abc..x")},
        {QStringLiteral("ae\u0301bcdefghijk"), 7, 0, QStringLiteral("a..jk")},
        // One character a side at the least, however wide.
        {QString::fromUcs4(U"\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8"), 3, 0,
         QString::fromUcs4(U"\U0001F3B8..\U0001F3B8")},
    };
    for (const auto& c : kCases)
    {
        // Starting from old text shows that the output is replaced rather than appended to, even
        // when the source is empty.
        QString out = QStringLiteral("stale");
        ElideMiddle(c.source, c.max, c.blanks, out);
        EXPECT_EQ(out, c.expected) << c.source.toStdString() << " max " << c.max;
    }
}

TEST(CommonUtilsTexts, PadLeftAndUtf8)
{
    QString out;
    // Spaces and tabs at both ends are trimmed before the blanks are added, so the source's own
    // indentation does not add to the requested 3.
    PadLeft("  Bass DI \t", out, 3);
    EXPECT_EQ(out, QStringLiteral("   Bass DI"));
    // A null text counts as empty and still yields the requested blanks.
    PadLeft(nullptr, out, 1);
    EXPECT_EQ(out, QStringLiteral(" "));
    PadLeft("x", out, 0);
    EXPECT_EQ(out, QStringLiteral("x"));

    EXPECT_EQ(QStringToStdString(QString()), std::string());
    // The u with umlaut becomes two bytes, which shows the conversion is to UTF-8 and not to a
    // one-byte encoding.
    EXPECT_EQ(QStringToStdString(QStringLiteral("Z\u00fcrich")), std::string("Z\xc3\xbcrich"));
}

TEST(CommonUtilsTexts, Colours)
{
    // Red sits in the highest of the three bytes and blue in the lowest, so 0x1AB, 0x0C and -1
    // reduce to AB, 0C and FF and give 0xAB0CFF. The style sheet needs all six digits: 0x00FF80
    // must keep its leading zeros.
    const struct
    {
        int r, g, b;
        int rgb;
        const char* sheet;
    } kCases[] = {
        {0x00, 0xFF, 0x80, 0x00FF80, "color: #00ff80;"},
        {0, 0, 0, 0, "color: #000000;"},
        {255, 255, 255, 0xFFFFFF, "color: #ffffff;"},
        {0x1AB, 0x0C, -1, 0xAB0CFF, "color: #ab0cff;"},  // only the low byte of each counts
        {0x0A, 0x0B, 0x0C, 0x0A0B0C, "color: #0a0b0c;"},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(MakeRGB(c.r, c.g, c.b), c.rgb);
        EXPECT_EQ(MakeColorStyleSheet(c.rgb), QString::fromLatin1(c.sheet));
    }
}

TEST(CommonUtilsTexts, LocalDocumentUrl)
{
    const QUrl url = MakeLocalDocumentUrl(QStringLiteral("./Documents"), QStringLiteral("Quorvel KQ4 User Guide.pdf"));
    EXPECT_EQ(url.scheme(), QStringLiteral("file"));
    // A relative folder is resolved against the program's own directory, not the current one, and
    // its "./" stays in the path. path() returns the decoded form, so the spaces in the file name
    // compare as plain spaces.
    EXPECT_EQ(url.path(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/./Documents/Quorvel KQ4 User Guide.pdf"));
    EXPECT_TRUE(url.isLocalFile());
}

TEST(DAWDetection, WholeImageNameMustMatch)
{
    // The pattern is tied to both ends of the name: "MyCubase.exe" fails at the start and
    // "reaper.exe.bak" at the end. Some programs allow free text before the extension, which is
    // why "Cubase12.exe" and even "cubase.exe.exe" match, while "StudioOne.exe" fails for want of
    // the space.
    const struct
    {
        const char* name;
        bool daw;
    } kCases[] = {
        {"Cubase12.exe", true},
        {"MyCubase.exe", false},
        {"REAPER.EXE", true},
        {"reaper.exe.bak", false},
        {"Bitwig Studio.exe", true},
        {"bitwig studio.exe", true},
        {"Studio One.exe", true},
        {"StudioOne.exe", false},
        {"Nuendo 13.exe", true},
        {"ProTools.exe", true},
        {"FL64.exe", true},
        {"FL.exe", false},
        {"Ableton Live 11 Suite.exe", true},
        {"reaper", false},
        {"", false},
        {"cubase.exe.exe", true},
        {"x reaper.exe", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsDAWImageFileName(c.name), c.daw) << c.name;
}

namespace {
class FakeWindows : public ZIDAWWindowSource
{
public:
    std::vector<ZSDAWWindowCandidate> windows;
    // Counts the enumerations, so a test can tell a search that never ran from one that found
    // nothing.
    int calls = 0;
    std::vector<ZSDAWWindowCandidate> EnumerateTopLevelWindows() override
    {
        ++calls;
        return windows;
    }
};

// The defaults describe a window that passes every check but the name, so a test row spells out
// only what should rule the window out.
ZSDAWWindowCandidate Window(quintptr handle, const char* image, bool visible = true, bool owned = false,
                            bool opened = true)
{
    ZSDAWWindowCandidate c;
    c.m_hWnd = handle;
    c.m_imageFileName = image;
    c.m_bVisible = visible;
    c.m_bOwned = owned;
    c.m_bProcessOpened = opened;
    return c;
}

struct PostedKey
{
    quintptr hWnd;
    uint32_t message, wParam, lParam;
};

// Restores the process-wide seams after each test.
class DAWDetectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture keeps its own reference to the installed source, so a test can change the
        // window list between searches without installing it again.
        m_source = std::make_shared<FakeWindows>();
        SetDAWWindowSource(m_source);
        SetKeyPoster([this](quintptr h, uint32_t m, uint32_t w, uint32_t l) { m_posted.push_back({h, m, w, l}); });
    }
    void TearDown() override
    {
        SetDAWWindowSource(nullptr);
        // The installed poster captures this fixture, so it has to go before the fixture is
        // destroyed; otherwise a later key message would write into a dead object.
        SetKeyPoster(nullptr);
    }
    std::shared_ptr<FakeWindows> m_source;
    std::vector<PostedKey> m_posted;
};
}  // namespace

TEST_F(DAWDetectionTest, FirstVisibleUnownedMatchWins)
{
    // Windows 2 to 5 each miss one condition: visible, unowned, inspectable, and a known name.
    // Windows 6 and 7 both qualify, so getting 6 proves that enumeration order decides.
    m_source->windows = {Window(1, "explorer.exe"),
                         Window(2, "Cubase12.exe", false),             // hidden
                         Window(3, "Cubase12.exe", true, true),        // a tool window of the DAW
                         Window(4, "REAPER.EXE", true, false, false),  // process cannot be inspected
                         Window(5, "MyCubase.exe"),
                         Window(6, "REAPER.EXE"),
                         Window(7, "Cubase12.exe")};
    ZSDAWWindowInfo info;
    FindDAWWindow(info);
    EXPECT_EQ(m_source->calls, 0) << "detection is off until enabled";
    EXPECT_FALSE(info.m_bFound);

    EXPECT_TRUE(EnableDAWDetection(info));
    FindDAWWindow(info);
    EXPECT_TRUE(info.m_bFound);
    EXPECT_EQ(info.m_hWnd, 6u);

    // Found is cleared on every search.
    m_source->windows = {Window(1, "explorer.exe")};
    // The struct still holds window 6 from the search before, so this fails if a search without a
    // match leaves the old result standing.
    FindDAWWindow(info);
    EXPECT_FALSE(info.m_bFound);
}

TEST_F(DAWDetectionTest, KeyMessagesCarryScanCodeAndFlags)
{
    ZSDAWWindowInfo info;
    PostKeyDown(info, 0x41);
    EXPECT_TRUE(m_posted.empty()) << "nothing is posted without a found window";

    // The result is filled in by hand, because posting depends on the struct alone and needs no
    // search.
    info.m_bFound = true;
    info.m_hWnd = 42;
    // For the left arrow, scan code 0x4B shifted by 16 gives 0x004B0000, the extended bit adds
    // 0x01000000 and the repeat count adds 1, making 0x014B0001. Releasing a key also sets the top
    // two bits: delete has scan code 0x53, so 0x01530001 becomes 0xC1530001.
    const struct
    {
        uint32_t vk;
        bool up;
        uint32_t lParam;
    } kCases[] = {
        {0x25, false, 0x014B0001u},                             // left arrow: extended
        {0x41, false, 0x001E0001u},                             // A
        {0x41, true, 0xC01E0001u},  {0x2E, true, 0xC1530001u},  // delete: extended, released
        {0x21, false, 0x01490001u},                             // page up
        {0x70, false, 0x003B0001u},                             // F1
        {0x0D, false, 0x001C0001u},                             // return
        {0xFF, false, 0x00000001u},                             // unknown key: no scan code
    };
    for (const auto& c : kCases)
    {
        // Emptied for each row, so that the size check below means exactly one message per call.
        m_posted.clear();
        (c.up ? PostKeyUp : PostKeyDown)(info, c.vk);
        ASSERT_EQ(m_posted.size(), 1u);
        EXPECT_EQ(m_posted[0].hWnd, 42u);
        EXPECT_EQ(m_posted[0].message, c.up ? kWmKeyUp : kWmKeyDown);
        EXPECT_EQ(m_posted[0].wParam, c.vk);
        EXPECT_EQ(m_posted[0].lParam, c.lParam) << std::hex << c.vk;
    }
}

TEST(DAWDetection, ProcessScanReadsImageNames)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    // Builds one process folder as /proc lays it out. A null exe leaves the link out, which stands
    // for a process that cannot be inspected. The link targets need not exist, since the image
    // name comes from the link's text.
    auto addProcess = [&](const char* pid, const char* exe, const QByteArray& cmdline = QByteArray()) {
        QDir(proc.path()).mkdir(QLatin1String(pid));
        const QString dir = proc.path() + QLatin1Char('/') + QLatin1String(pid);
        if (exe)
        {
            ASSERT_EQ(symlink(exe, QFile::encodeName(dir + QStringLiteral("/exe")).constData()), 0);
        }
        if (!cmdline.isEmpty())
        {
            QFile f(dir + QStringLiteral("/cmdline"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(cmdline);
        }
    };
    addProcess("101", "/usr/bin/bash");
    addProcess("102", "/opt/daw/REAPER.EXE");
    // Under Wine the exe link names the loader, so the program's name has to come from the first
    // argument, after its last backslash. The length is passed explicitly because a NUL ends that
    // argument and would otherwise end the array too.
    addProcess("103", "/usr/bin/wine64-preloader",
               QByteArray("C:\\Program Files\\Steinberg\\Cubase 12\\Cubase12.exe\0--x\0", 51));
    addProcess("104", nullptr);  // not inspectable
    // A folder whose name is not a number is no process; the count of four below shows it is
    // skipped.
    QDir(proc.path()).mkdir(QStringLiteral("self"));

    std::vector<ZSDAWWindowCandidate> found = ScanProcessesForDAW(QFile::encodeName(proc.path()).toStdString());
    // Directory order is not fixed, so the candidates are sorted by process id before they are
    // checked by position.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.m_hWnd < b.m_hWnd; });
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].m_imageFileName, "bash");
    EXPECT_EQ(found[1].m_imageFileName, "REAPER.EXE");
    EXPECT_EQ(found[2].m_imageFileName, "Cubase12.exe");
    EXPECT_FALSE(found[3].m_bProcessOpened);

    ZSDAWWindowInfo info;
    // Walks the candidates as a search does and stops when one is taken. Process 103 would match
    // as well, but 102 comes first. Detection was not enabled in this struct, so the single step
    // does not depend on that flag.
    for (const auto& w : found)
    {
        if (!DAWWindowEnumProc(w, info))
            break;
    }
    EXPECT_TRUE(info.m_bFound);
    EXPECT_EQ(info.m_hWnd, 102u);

    // The real process table: this process is left out.
    const auto real = ScanProcessesForDAW();
    EXPECT_FALSE(real.empty());
    for (const auto& w : real)
        EXPECT_NE(w.m_hWnd, static_cast<quintptr>(getpid()));
}

TEST(CommonUtilsKeys, ShiftShortcutTracking)
{
    // A press counts only with Shift as the sole modifier and without auto-repeat; F sets the
    // first flag and B the second. Releasing F, B or Shift clears both flags whatever modifiers
    // are held, so letting go of the keys in either order leaves no flag set.
    const struct
    {
        const char* name;
        bool press;
        int key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        bool accepted;
        bool first, second;  // flags afterwards, both false before (press) or true before (release)
    } kCases[] = {
        {"Shift+F", true, Qt::Key_F, Qt::ShiftModifier, false, true, true, false},
        {"Shift+B", true, Qt::Key_B, Qt::ShiftModifier, false, true, false, true},
        {"F alone", true, Qt::Key_F, Qt::NoModifier, false, false, false, false},
        {"Ctrl+Shift+F", true, Qt::Key_F, Qt::ShiftModifier | Qt::ControlModifier, false, false, false, false},
        {"Shift+F repeat", true, Qt::Key_F, Qt::ShiftModifier, true, false, false, false},
        {"Shift+X", true, Qt::Key_X, Qt::ShiftModifier, false, false, false, false},
        {"release F", false, Qt::Key_F, Qt::NoModifier, false, true, false, false},
        {"release Shift", false, Qt::Key_Shift, Qt::NoModifier, false, true, false, false},
        {"release B with Ctrl", false, Qt::Key_B, Qt::ControlModifier, false, true, false, false},
        {"release X", false, Qt::Key_X, Qt::NoModifier, false, false, true, true},
        {"release F repeat", false, Qt::Key_F, Qt::NoModifier, true, false, true, true},
    };
    for (const auto& c : kCases)
    {
        // A new key event starts out accepted, so the rows that expect false show that the tracker
        // actively ignores keys it does not use.
        QKeyEvent e(c.press ? QEvent::KeyPress : QEvent::KeyRelease, c.key, c.mods, QString(), c.autoRepeat);
        // The flags start false for a press and true for a release, so that a change made by the
        // tracker is visible.
        bool first = !c.press, second = !c.press, handled = false;
        (c.press ? TrackShiftShortcutPress : TrackShiftShortcutRelease)(&e, first, second, handled);
        EXPECT_EQ(e.isAccepted(), c.accepted) << c.name;
        EXPECT_EQ(handled, c.accepted) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
}

TEST(CommonUtilsSystem, ProcessorLoadBetweenSamples)
{
    QTemporaryDir dir;
    const QString stat = dir.filePath(QStringLiteral("stat"));
    // The per-processor line and the "intr" line follow the total as in the real file, so the
    // reader has to pick the summary line.
    auto writeStat = [&](const char* cpuLine) {
        QFile f(stat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cpuLine);
        f.write("cpu0 1 2 3 4 5 6 7 8 0 0\nintr 1\n");
    };
    ZSCPUQuery query;
    query.m_statPath = QFile::encodeName(stat).toStdString();
    // This sample adds up to 1000 jiffies, 800 of them idle (700) or waiting (100). The next one
    // adds up to 2000 with 900 + 150 = 1050, so the busy share is (1000 - 250) / 1000.
    writeStat("cpu  100 0 100 700 100 0 0 0 0 0\n");
    ASSERT_TRUE(OpenCPUQuery(query));
    // 1000 more jiffies, of which 250 idle or waiting: 75 %.
    writeStat("cpu  400 50 300 900 150 50 50 100 0 0\n");
    EXPECT_EQ(GetCPUUsage(query), 75);
    EXPECT_EQ(query.m_nLastStatus, 0);
    // No time passed: the previous value stays.
    EXPECT_EQ(GetCPUUsage(query), 75);
    EXPECT_NE(query.m_nLastStatus, 0);
    // Unreadable statistics: the previous value stays.
    QFile::remove(stat);
    EXPECT_EQ(GetCPUUsage(query), 75);
    EXPECT_NE(query.m_nLastStatus, 0);

    ZSCPUQuery real;
    ASSERT_TRUE(OpenCPUQuery(real));
    const long load = GetCPUUsage(real);
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST(CommonUtilsSystem, MemoryLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meminfo"));
    // The load is taken from MemAvailable, not MemFree: (1000 - 250) / 1000 is 75 %, while the 10
    // kB free would give 99 %. Without MemAvailable the answer is -1 rather than a guess from
    // MemFree, and a zero total also gives -1, as no share can be formed.
    const struct
    {
        const char* text;
        int load;
    } kCases[] = {
        {"MemTotal:  1000 kB\nMemFree: 10 kB\nMemAvailable:  250 kB\n", 75},
        {"MemTotal:  1000 kB\nMemAvailable:  1000 kB\n", 0},
        {"MemTotal:  1000 kB\nMemFree: 10 kB\n", -1},
        {"MemTotal:  0 kB\nMemAvailable:  0 kB\n", -1},
        {"garbage", -1},
    };
    for (const auto& c : kCases)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // Closing writes the buffered text to disk; the helper opens the file by its path and
        // could otherwise find it empty.
        f.close();
        EXPECT_EQ(GetMemoryLoad(QFile::encodeName(path).toStdString()), c.load) << c.text;
    }
    EXPECT_EQ(GetMemoryLoad(QFile::encodeName(dir.filePath(QStringLiteral("missing"))).toStdString()), -1);
    const int real = GetMemoryLoad();
    EXPECT_GE(real, 0);
    EXPECT_LE(real, 100);
}

TEST(CommonUtilsSystem, FixedAnswers)
{
    EXPECT_EQ(GetSurfaceDriverModulePath(), "Modules\\SurfaceDriver_App.dll");
    EXPECT_EQ(GetHostName(), QSysInfo::machineHostName().toStdString());
    // Kind 0 goes together with a false answer from each of the four predicates below.
    EXPECT_EQ(GetApplicationKind(), 0);
    EXPECT_FALSE(IsYJApp());
    EXPECT_FALSE(IsDralventApp());
    EXPECT_FALSE(IsStudioFamilyApp());
    EXPECT_FALSE(IsAtreluneApp());
}

TEST(CommonUtilsWindows, ShowInFrontAndMove)
{
    QWidget window;
    window.resize(200, 100);
    // Starting minimized makes the helper restore the window as well as raise it.
    window.showMinimized();
    ShowWindowInFront(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    // The window system grants activation some time after the request, so the test waits for it
    // before asking who is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(IsWindowActive(&window));
    QWidget child(&window);
    // A child widget counts as active through its top-level window, although it was never shown
    // itself.
    EXPECT_TRUE(IsWindowActive(&child));
    QWidget other;
    EXPECT_FALSE(IsWindowActive(&other));
    EXPECT_FALSE(IsWindowActive(nullptr));

    MoveWidget(&window, QPoint(33, 44));
    EXPECT_EQ(window.pos(), QPoint(33, 44));
}
