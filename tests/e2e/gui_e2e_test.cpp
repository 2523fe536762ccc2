// KQ4Mixer as a user meets it: the real program on a virtual X display, clicked with real pointer
// events (xdotool) where its buttons are on the screen. Every tab button of the top bar and every
// page button of the SETUP and SHOW selectors must show its page: the test grabs the screen after
// each click and compares the page area with what the other buttons showed. Runs under
// `xvfb-run -a` (see CMakeLists.txt); every wait is bounded.
#include <gtest/gtest.h>

#include "e2esanitized.h"
#include "xdisplayhome.h"

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kStartBoundMs = 30000;
// From a click to its page drawn and still. A sanitized program on two loaded cores takes longer than
// the Release bound for the first show of a page (it builds the page's widgets then) and for the
// screen to hold still before a click, where a Release build takes a few seconds.
constexpr int kPageBoundMs = kq4e2e::kSanitized ? 30000 : 10000;

// Where the program's fixed layout puts its buttons, relative to the window's top-left corner:
// the top bar's tab buttons (66 x 60, the strip of six centred in the 1280 px toolbar), and the
// selector columns at the left of the SETUP and SHOW pages (buttons 71 x 65, from 6 px in, below
// the 60 px top bar).
constexpr int kTabWidth = 66;
constexpr int kTabLeft = (1280 - 6 * kTabWidth) / 2;
constexpr int kTabHeight = 60;
constexpr int kSelectorX = 6 + 71 / 2;
constexpr int kSelectorHeight = 65;
constexpr int kSetupSelectorTop = kTabHeight + 25;
constexpr int kShowSelectorTop = kTabHeight + 19;
// The page area compared between clicks: below the top bar, right of the selector columns.
constexpr int kPageLeft = 90;
constexpr int kPageHeight = 753 - kTabHeight;
// The top bar's scene name and scene menu button, and where the menu's rows come: the menu opens
// below the name, 250 px wide, rows of 29 px ("Store New", "Store", a separator, "Recall
// Scene...", "Hot Scenes", then a page of scenes per row), a page's scenes to the right of its row.
// The name's own area stops short of the button it runs under.
const QRect kSceneLabel(857, 11, 170, 15);
const QPoint kSceneMenuButton(1033 + 16, 8 + 10);
const QRect kSceneMenuArea(857, 27, 140, 50);
const QPoint kStoreRow(920, 71);
const QPoint kFirstPageRow(920, 160);
const QRect kScenePageArea(1110, 146, 125, 100);
const QPoint kSceneRows[] = {{1160, 160}, {1160, 189}, {1160, 218}};
// The SYSTEM INVENTORY page's live read-outs, polled once a second: the link status and speed
// labels, and each DSP-server tile's temperature and processor-load meters (the page stands at
// 80, 60; its server tiles at x 755 and the four tile rows). A few pixels of margin each side.
QVector<QRect> InventoryLiveReadOuts()
{
    const QPoint page(80, 60);
    QVector<QRect> areas{QRect(599, 33, 53, 19), QRect(715, 33, 53, 19)};
    for (int y : {139, 275, 412, 548})
    {
        areas.append(QRect(755 + 15, y + 85, 80, 20));
        areas.append(QRect(755 + 97, y + 29, 25, 75));
    }
    for (QRect& area : areas)
        area = area.translated(page).adjusted(-3, -3, 3, 3);
    return areas;
}

enum Tab
{
    eMixer1 = 0,
    eMixer2 = 1,
    eChannel = 2,
    eShow = 3,
    ePatch = 4,
    eSetup = 5
};

bool RunTool(const QString& program, const QStringList& args, QString* out = nullptr, int boundMs = 5000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(boundMs))
    {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A window's place on the screen as the X server has it; an invalid rectangle when it has none.
QRect WindowGeometry(const QString& id)
{
    QString shell;
    if (!RunTool("xdotool", {"getwindowgeometry", "--shell", id}, &shell))
        return QRect();
    const auto value = [&shell](const char* key) {
        return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key)))
            .match(shell)
            .captured(1)
            .toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

class GuiE2ETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareHome();
        if (HasFatalFailure())
            return;
        StartProgram({QStringLiteral("--NoSplashScreen")});
    }

    // A fresh home with its XDG folders, and the environment the program runs in.
    void PrepareHome()
    {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run -a";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing: scripts/setup installs it";
        ASSERT_TRUE(m_Home.isValid());
        const QProcessEnvironment env = kq4e2e::XDisplayProgramEnvironment(m_Home.path());
        m_Program.setProcessEnvironment(env);
        m_Program.setProcessChannelMode(QProcess::MergedChannels);
    }

    void StartProgram(const QStringList& args)
    {
        m_Output.clear();
        m_Program.start(QStringLiteral(KQ4_MIXER_EXE), args);
        ASSERT_TRUE(WaitForOutput("Total Time taken")) << m_Output.toStdString();
        ASSERT_TRUE(FindWindow()) << "no KQ4Mixer window of 1280 x 753 on the display";
    }

    // Ends the program as the desktop does; the exit code, or -1 when it did not end in time.
    int StopProgram()
    {
        if (m_Program.state() == QProcess::NotRunning)
            return m_Program.exitCode();
        // An id of 0 (the program ended meanwhile) would signal the test's own process group.
        const pid_t pid = static_cast<pid_t>(m_Program.processId());
        if (pid > 0)
            ::kill(pid, SIGTERM);
        if (!m_Program.waitForFinished(kStartBoundMs))
        {
            m_Program.kill();
            m_Program.waitForFinished(kStartBoundMs);
            return -1;
        }
        return m_Program.exitStatus() == QProcess::NormalExit ? m_Program.exitCode() : -1;
    }

    void TearDown() override { StopProgram(); }

    // The title of the main window, as the desktop shows it.
    QString WindowTitle() const
    {
        QString name;
        return RunTool("xdotool", {"getwindowname", m_WindowId}, &name) ? name.trimmed() : QString();
    }

    bool WaitForOutput(const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_Output.contains(text))
        {
            if (m_Program.state() == QProcess::NotRunning || timer.elapsed() > kStartBoundMs)
                return false;
            m_Program.waitForReadyRead(100);
            m_Output += QString::fromLocal8Bit(m_Program.readAll());
        }
        return true;
    }

    // The program's visible windows, each with its place on the screen as the X server has it.
    QVector<std::pair<QString, QRect>> ProgramWindows() const
    {
        QVector<std::pair<QString, QRect>> windows;
        QString ids;
        if (!RunTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_Program.processId())}, &ids))
            return windows;
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
        {
            const QRect geometry = WindowGeometry(id);
            if (geometry.isValid())
                windows.append({id, geometry});
        }
        return windows;
    }

    // The main window: the program's visible window of the main window's fixed size.
    bool FindWindow()
    {
        return QTest::qWaitFor(
            [&] {
                for (const auto& [id, geometry] : ProgramWindows())
                    if (geometry.size() == QSize(1280, 753))
                    {
                        m_Origin = geometry.topLeft();
                        m_WindowId = id;
                        return true;
                    }
                return false;
            },
            kStartBoundMs);
    }

    QImage Screen() const
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }

    QImage Area(const QRect& windowRect) const { return Screen().copy(windowRect.translated(m_Origin)); }

    // Clicks and waits until the area has changed and settled; the settled area is the answer (a
    // null image when it never changed).
    // Rectangles of live (window coordinates: read-outs, a blinking lamp) are painted over in every
    // picture taken: what changes by itself neither counts as the click's change nor keeps the page
    // from settling.
    QImage ClickAndWaitForChange(const QPoint& windowPoint, const QRect& area, const QVector<QRect>& live = {})
    {
        const auto Area = [this, &area, &live] {
            QImage image = this->Area(area);
            QPainter painter(&image);
            for (const QRect& moving : live)
                painter.fillRect(moving.translated(-area.topLeft()), Qt::magenta);
            return image;
        };
        // What the click changes is told from a screen that holds still: a page still being painted
        // (a first show that builds its widgets takes a while on a loaded machine) would otherwise
        // count as the click's page.
        QImage before = Area();
        int still = 0;
        // A screen that never holds still within the bound is clicked all the same: the wait for
        // the click's change below is what the caller judges.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QImage now = Area();
                still = now == before ? still + 1 : 0;
                before = now;
                return still >= 2;
            },
            kPageBoundMs));
        Click(windowPoint);
        QImage last;
        int stable = 0;
        const bool changed = QTest::qWaitFor(
            [&] {
                const QImage now = Area();
                if (now == before)
                    return false;
                stable = now == last ? stable + 1 : 0;
                last = now;
                return stable >= 2;
            },
            kPageBoundMs);
        return changed ? last : QImage();
    }

    // Anything drawn: not all one colour.
    static bool HasDrawing(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return true;
        return false;
    }

    // The area once it is drawn, holds still and fulfils the condition (none: any); a null image
    // when it does not within the bound.
    QImage Settled(const QRect& area, const std::function<bool(const QImage&)>& condition = nullptr) const
    {
        QImage last;
        int stable = 0;
        const bool done = QTest::qWaitFor(
            [&] {
                const QImage now = Area(area);
                stable = now == last ? stable + 1 : 0;
                last = now;
                return stable >= 2 && HasDrawing(now) && (!condition || condition(now));
            },
            kPageBoundMs);
        return done ? last : QImage();
    }

    // Answers the program's information box as the user does, with a click on its Ok (at the box's
    // bottom right, whatever the height its text gives it), and waits until the box is gone. False
    // when no box came or it stayed.
    bool AnswerInformationBox()
    {
        const auto boxes = [] {
            QString ids;
            RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Information$"}, &ids);
            return ids.split('\n', Qt::SkipEmptyParts);
        };
        QStringList shown;
        if (!QTest::qWaitFor([&] { return !(shown = boxes()).isEmpty(); }, kPageBoundMs))
            return false;
        const QRect box = WindowGeometry(shown.first());
        if (!box.isValid())
            return false;
        const QPoint ok(box.x() + box.width() - 71, box.y() + box.height() - 23);
        if (!RunTool("xdotool", {"mousemove", QString::number(ok.x() + 1), QString::number(ok.y() + 1), "mousemove",
                                 "--sync", QString::number(ok.x()), QString::number(ok.y()), "click", "1"}))
            return false;
        return QTest::qWaitFor([&] { return boxes().isEmpty(); }, kPageBoundMs);
    }

    QString UnsavedNote() const
    {
        QFile note(m_Home.path() + "/XDG_DATA_HOME/Tarno Audio/Logs/KQ4Mixer unsaved console state.txt");
        return note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
    }

    QString ProgramLog() const
    {
        QFile log(m_Home.path() + "/XDG_DATA_HOME/Tarno Audio/Logs/hb.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Real pointer clicks at the window point (two for a double click): the X server routes them to
    // whatever widget is there. A synchronous move waits for the pointer to move, which it never
    // does when it already stands there (the last click of the test before, at the same place): it
    // is first put a pixel aside.
    void Click(const QPoint& windowPoint, int count = 1)
    {
        const QPoint at = m_Origin + windowPoint;
        ASSERT_TRUE(RunTool("xdotool", {"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1),
                                        "mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                                        "click", "--repeat", QString::number(count), "--delay", "80", "1"}));
    }

    // Clicks and waits until the page area has changed from what it showed and has settled; the
    // settled page area is the answer (a null image when the page never changed).
    // The overview pages' meters move all the time; their pages are compared above the meters.
    QImage ClickAndWaitForPage(const QPoint& windowPoint, int height = kPageHeight, const QVector<QRect>& live = {})
    {
        return ClickAndWaitForChange(windowPoint, QRect(kPageLeft, kTabHeight, 1280 - kPageLeft, height), live);
    }

    // The page area with the rectangles (window coordinates) painted over, so that what changes on
    // its own there is left out of a comparison.
    static QImage Masked(QImage pageArea, const QVector<QRect>& areas)
    {
        QPainter painter(&pageArea);
        for (const QRect& area : areas)
            painter.fillRect(area.translated(-kPageLeft, -kTabHeight), Qt::magenta);
        return pageArea;
    }

    static QPoint TabButton(int tab) { return QPoint(kTabLeft + tab * kTabWidth + kTabWidth / 2, kTabHeight / 2); }
    static QPoint SelectorButton(int top, int index)
    {
        return QPoint(kSelectorX, top + index * kSelectorHeight + kSelectorHeight / 2);
    }

    // The checked tab carries the accent bar along its bottom edge.
    bool TabLooksChecked(const QImage& screen, int tab) const
    {
        int amber = 0;
        for (int y = kTabHeight - 4; y < kTabHeight; ++y)
            for (int x = kTabLeft + tab * kTabWidth + 8; x < kTabLeft + (tab + 1) * kTabWidth - 8; ++x)
            {
                const QColor c(screen.pixel(m_Origin.x() + x, m_Origin.y() + y));
                amber += c.red() > 200 && c.green() > 130 && c.green() < 190 && c.blue() < 90 ? 1 : 0;
            }
        return amber > 50;
    }

    QTemporaryDir m_Home;
    QProcess m_Program;
    QString m_Output;
    QPoint m_Origin;
    QString m_WindowId;
};

// Each tab button shows its own page, the top bar marks it, and going back shows the same page again.
TEST_F(GuiE2ETest, EveryTabButtonShowsItsPage)
{
    const std::pair<Tab, const char*> order[] = {{eMixer1, "MIXER1"}, {eMixer2, "MIXER2"}, {eShow, "SHOW"},
                                                 {ePatch, "PATCH"},   {eSetup, "SETUP"},   {eChannel, "CHANNEL"}};
    std::map<int, QImage> pages;
    // The status line and the strips' names and colours of an overview page: no meter reaches up there.
    constexpr int kAboveMeters = 56;
    auto pageOf = [&](int tab) {
        return tab == eMixer1 || tab == eMixer2 ? ClickAndWaitForPage(TabButton(tab), kAboveMeters)
                                                : ClickAndWaitForPage(TabButton(tab));
    };
    for (const auto& [tab, name] : order)
    {
        const QImage page = pageOf(tab);
        ASSERT_FALSE(page.isNull()) << "clicking " << name << " did not change the page";
        // The tab bar is repainted apart from the page: its mark may follow the settled page.
        const int shown = tab;  // a structured binding cannot be captured in C++17
        EXPECT_TRUE(QTest::qWaitFor([&] { return TabLooksChecked(Screen(), shown); }, kPageBoundMs))
            << name << " is not marked as the shown tab";
        for (const auto& [other, seen] : pages)
            EXPECT_NE(page, seen) << name << " shows the page of tab " << other;
        pages[tab] = page;
    }
    for (int tab = eMixer1; tab <= eSetup; ++tab)
    {
        if (tab == eChannel)
            continue;
        EXPECT_FALSE(TabLooksChecked(Screen(), tab)) << "tab " << tab << " still marked";
    }
    // Going back shows the same page again. The first visit's picture can be caught while the
    // console's strips are still arriving (a sanitizer build answers slowly), so two later visits are
    // compared, each waited for until it holds still.
    const QImage again = pageOf(eMixer1);
    ASSERT_FALSE(again.isNull()) << "clicking MIXER1 again did not change the page";
    ASSERT_FALSE(pageOf(eMixer2).isNull()) << "clicking MIXER2 again did not change the page";
    const QImage third = pageOf(eMixer1);
    ASSERT_FALSE(third.isNull()) << "clicking MIXER1 a third time did not change the page";
    EXPECT_EQ(third, again) << "MIXER1 looks different when shown again";
}

// The SETUP and SHOW pages' selectors switch their child pages; the first one brings its page back.
TEST_F(GuiE2ETest, EverySetupAndShowSelectorShowsItsPage)
{
    struct Host
    {
        Tab tab;
        int top;
        std::vector<const char*> pages;  // top to bottom; the first one is shown when the tab opens
        QVector<QRect> live;             // what changes by itself on the pages
    };
    // MIXER SETTINGS' tempo lamp blinks with the tempo: on a loaded machine the pictures taken
    // between two blinks may never be two alike in a row.
    const QRect tempoLamp(905, 341, 25, 25);
    const Host hosts[] = {{eSetup,
                           kSetupSelectorTop,
                           {"SYSTEM INVENTORY", "MIXER SETTINGS", "U/I SETTINGS"},
                           InventoryLiveReadOuts() << tempoLamp},
                          {eShow, kShowSelectorTop, {"SCENES", "RECALL SAFE", "SESSIONS"}, {}}};
    for (const Host& host : hosts)
    {
        const QImage first = ClickAndWaitForPage(TabButton(host.tab), kPageHeight, host.live);
        ASSERT_FALSE(first.isNull()) << "tab " << host.tab << " did not open";
        std::vector<QImage> seen{first};
        for (size_t i = 1; i < host.pages.size(); ++i)
        {
            const QImage page = ClickAndWaitForPage(SelectorButton(host.top, int(i)), kPageHeight, host.live);
            ASSERT_FALSE(page.isNull()) << "clicking " << host.pages[i] << " did not change the page";
            for (size_t j = 0; j < seen.size(); ++j)
                EXPECT_NE(page, seen[j]) << host.pages[i] << " shows " << host.pages[j];
            seen.push_back(page);
        }
        const QImage back = ClickAndWaitForPage(SelectorButton(host.top, 0), kPageHeight, host.live);
        ASSERT_FALSE(back.isNull()) << host.pages[0] << " did not come back";
        EXPECT_EQ(Masked(back, host.live), Masked(first, host.live)) << host.pages[0] << " did not come back";
    }
}

// The console's scenes from the top bar: a scene picked from the menu is recalled and its name
// shown; "Store" stores into the recalled scene; picking the first scene again shows its name as
// at start-up.
TEST_F(GuiE2ETest, TheSceneMenuRecallsAndStoresAndTheTopBarShowsTheRecalledScene)
{
    // The console starts on its first scene: its name, once the window is painted.
    const QImage startName = Settled(kSceneLabel);
    ASSERT_FALSE(startName.isNull()) << "no scene name on the top bar";
    const auto recall = [&](int row) {
        EXPECT_FALSE(ClickAndWaitForChange(kSceneMenuButton, kSceneMenuArea).isNull()) << "the scene menu did not open";
        EXPECT_FALSE(ClickAndWaitForChange(kFirstPageRow, kScenePageArea).isNull()) << "the scene page did not open";
        return ClickAndWaitForChange(kSceneRows[row], kSceneLabel);
    };
    const QImage second = recall(1);
    ASSERT_FALSE(second.isNull()) << "recalling the second scene left the scene name as it was";

    ASSERT_FALSE(ClickAndWaitForChange(kSceneMenuButton, kSceneMenuArea).isNull()) << "the scene menu did not open";
    Click(kStoreRow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProgramLog().contains("Store snapshot 1 \"Opener\""); }, kPageBoundMs))
        << "no store into the recalled scene in the log";
    EXPECT_EQ(Area(kSceneLabel), second) << "storing changed the scene name";

    const QImage first = recall(0);
    EXPECT_EQ(first, startName) << "the first scene's name does not look as at start-up";
}

// The SHOW tab's scenes page (its buttons in the row at the top of the page, its scene rows below
// them, 30 px each) and the MUTE button of input 6 on MIXER1 (strips 79 px apart from 8 px in).
const QPoint kSceneNewButton(211, 94);
const QPoint kSceneRecallButton(288, 94);
const QPoint kSceneListRow2(249, 237);
const QRect kInput6Mute(412, 369, 60, 16);
// The MIXER pages are compared above their meters, which move all the time.
constexpr int kMixerAboveMeters = 56;

// A scene holds the whole console: stored while input 6 is unmuted (never touched), then input 6
// muted, the scene's recall unmutes it again, and the top bar shows the scene without the changed
// mark, as after the store. The console's last state, written at the end, holds no mute of it.
TEST_F(GuiE2ETest, ARecallOfANewSceneUnmutesTheChannelMutedSinceAndShowsTheSceneUnchanged)
{
    // A MUTE button lights red; an unlit one shows its light caption on grey (a strip still being
    // laid out shows neither).
    const auto count = [](const QImage& image, const std::function<bool(const QColor&)>& which) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += which(QColor(image.pixel(x, y))) ? 1 : 0;
        return n;
    };
    const auto lit = [&count](const QImage& image) {
        return count(image, [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }) > 100;
    };
    const auto unlit = [&count, &lit](const QImage& image) {
        return !lit(image) &&
               count(image, [](const QColor& c) { return c.red() > 170 && c.green() > 170 && c.blue() > 170; }) > 10;
    };
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eMixer1), kMixerAboveMeters).isNull()) << "MIXER1 did not open";
    ASSERT_FALSE(Settled(kInput6Mute, unlit).isNull()) << "input 6 is not shown unmuted at the start";
    // From MIXER1 the page is compared above its meters, which never hold still for the click.
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eShow), kMixerAboveMeters).isNull()) << "the SHOW tab did not open";
    const QImage startLabel = Settled(kSceneLabel);
    ASSERT_FALSE(startLabel.isNull()) << "no scene name on the top bar";
    // NEW, "T1" typed into the name dialog's field and taken with Return: the top bar names the
    // new scene.
    Click(kSceneNewButton);
    QString dialog;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Scene name:$"}, &dialog) &&
                   !dialog.trimmed().isEmpty();
        },
        kPageBoundMs))
        << "no scene name dialog";
    const QRect dialogPlace = WindowGeometry(dialog.split('\n').first());
    ASSERT_TRUE(dialogPlace.isValid());
    // The name field: 300 px in, 79 px down the dialog.
    const QPoint field = dialogPlace.topLeft() + QPoint(300, 79);
    ASSERT_TRUE(RunTool("xdotool", {"mousemove", "--sync", QString::number(field.x()), QString::number(field.y()),
                                    "click", "1", "type", "--delay", "20", "T1"}));
    ASSERT_TRUE(RunTool("xdotool", {"key", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ProgramLog().contains(QRegularExpression(QStringLiteral("new \\d+ T1"))); }, kPageBoundMs))
        << "no new scene in the log";
    const QImage stored = Settled(kSceneLabel, [&](const QImage& now) { return now != startLabel; });
    ASSERT_FALSE(stored.isNull()) << "the new scene is not named on the top bar";

    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eMixer1), kMixerAboveMeters).isNull()) << "MIXER1 did not open";
    Click(kInput6Mute.center());
    ASSERT_FALSE(Settled(kInput6Mute, lit).isNull()) << "input 6's MUTE did not light";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Area(kSceneLabel) != stored; }, kPageBoundMs))
        << "the top bar does not mark the scene changed";

    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eShow), kMixerAboveMeters).isNull()) << "the SHOW tab did not open";
    Click(kSceneListRow2);
    Click(kSceneRecallButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramLog().contains("recall snapshot 2 \"T1\""); }, kPageBoundMs))
        << "no recall of T1 in the log";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Area(kSceneLabel) == stored; }, kPageBoundMs))
        << "the top bar does not show T1 as stored";

    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eMixer1), kMixerAboveMeters).isNull()) << "MIXER1 did not open";
    EXPECT_FALSE(Settled(kInput6Mute, unlit).isNull()) << "input 6 is still muted after the recall";
    EXPECT_EQ(Area(kSceneLabel), stored) << "showing MIXER1 marked the scene changed";

    ASSERT_EQ(StopProgram(), 0);
    QFile state(m_Home.path() + "/PUBLIC/Tarno Audio/Quorvel/Sessions/CurrentKQ4.dat");
    ASSERT_TRUE(state.open(QIODevice::ReadOnly)) << "no last state written";
    const QString text = QString::fromUtf8(state.readAll());
    const QRegularExpressionMatch mute =
        QRegularExpression(QStringLiteral("\\[0, 5, 7, -1, -1, 11, ([^,]+),")).match(text);
    EXPECT_TRUE(!mute.hasMatch() || mute.captured(1).toDouble() == 0.0) << text.toStdString();
}

// A session that a run opens is the previous session of the next run, whose title names it; SAVE
// on the sessions page writes the session again and keeps the note typed for it.
class GuiSessionE2ETest : public GuiE2ETest
{
protected:
    void SetUp() override
    {
        PrepareHome();
        if (HasFatalFailure())
            return;
        const QString sessions = m_Home.path() + "/PUBLIC/Tarno Audio/Quorvel/Sessions";
        ASSERT_TRUE(QDir().mkpath(sessions));
        m_Session = sessions + "/PrevTest.qrv";
        QFile file(m_Session);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("qrv: 2\nproduct: KQ4\nnote: \"rehearsal\"\nconfig: {inputs: 32}\n"
                   "controls: [[0, 0, 0, 0, 0, 0, 0.5, \"\"]]\n");
        file.close();
        StartProgram({m_Session});  // a session file named on the command line opens at start
    }

    QString SessionText() const
    {
        QFile file(m_Session);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString m_Session;
};

// The sessions page's SAVE button, on the SHOW tab's sessions page (which stands at 80, 60).
const QPoint kSessionSaveButton(80 + 15 + 77 / 2, 60 + 55 + 28 / 2);

TEST_F(GuiSessionE2ETest, SaveKeepsTheNoteAndThePreviousSessionComesBackAtTheNextStart)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest"); }, kPageBoundMs))
        << WindowTitle().toStdString();

    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eShow)).isNull()) << "the SHOW tab did not open";
    ASSERT_FALSE(ClickAndWaitForPage(SelectorButton(kShowSelectorTop, 2)).isNull()) << "SESSIONS did not open";
    Click(kSessionSaveButton);
    // The console writes the session whole: its routing now goes with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SessionText().contains("routing:"); }, kPageBoundMs))
        << "SAVE did not write the session: " << SessionText().toStdString();
    EXPECT_TRUE(SessionText().contains("note: \"rehearsal\"")) << SessionText().toStdString();

    ASSERT_EQ(StopProgram(), 0);
    StartProgram({QStringLiteral("--NoSplashScreen")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest"); }, kPageBoundMs))
        << "the previous session did not come back: " << WindowTitle().toStdString();
}

// The top bar's channel name, which a double click opens for typing (the name field stands at
// 7, 6 in the window, 151 x 19).
const QPoint kChannelName(7 + 151 / 2, 6 + 19 / 2);

// A channel renamed on the top bar is a change of the session like a fader moved: the title marks
// it at once, and SAVE writes the new name.
TEST_F(GuiSessionE2ETest, ARenameOnTheTopBarMarksTheSessionChangedAndSaveWritesIt)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest"); }, kPageBoundMs))
        << WindowTitle().toStdString();
    Click(kChannelName, 2);
    ASSERT_TRUE(RunTool("xdotool", {"type", "--delay", "20", "Lead Vox"}));
    ASSERT_TRUE(RunTool("xdotool", {"key", "Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest*"); }, kPageBoundMs))
        << "the rename did not mark the session: " << WindowTitle().toStdString();

    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eShow)).isNull()) << "the SHOW tab did not open";
    ASSERT_FALSE(ClickAndWaitForPage(SelectorButton(kShowSelectorTop, 2)).isNull()) << "SESSIONS did not open";
    Click(kSessionSaveButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SessionText().contains("\"Lead Vox\""); }, kPageBoundMs))
        << SessionText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest"); }, kPageBoundMs))
        << WindowTitle().toStdString();
}

// LAST STATE brings back the last run as it ended, an unsaved change and its mark with it: the
// title shows the mark (and closing asks) until the session is saved.
class GuiLastStateE2ETest : public GuiE2ETest
{
protected:
    void SetUp() override
    {
        PrepareHome();
        if (HasFatalFailure())
            return;
        const QString sessions = m_Home.path() + "/PUBLIC/Tarno Audio/Quorvel/Sessions";
        ASSERT_TRUE(QDir().mkpath(sessions));
        const QString session = sessions + "/PrevTest.qrv";
        const QByteArray head = "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\n";
        QFile file(session);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head + "controls: [[0, 0, 8, -1, -1, -1, 0, \"Kick\"]]\n");
        file.close();
        // The last run ended with the first channel renamed and not saved, LAST STATE chosen.
        QFile state(sessions + "/CurrentKQ4.dat");
        ASSERT_TRUE(state.open(QIODevice::WriteOnly));
        state.write(head + "controls: [[0, 0, 8, -1, -1, -1, 0, \"Lead Vox\"]]\n" + "state: {session: \"" +
                    session.toUtf8() + "\", dirty: " + (Dirty() ? "true" : "false") + ", load_option: 3}\n");
        state.close();
        StartProgram({QStringLiteral("--NoSplashScreen")});
    }
    virtual bool Dirty() const { return true; }
};

class GuiLastStateCleanE2ETest : public GuiLastStateE2ETest
{
protected:
    bool Dirty() const override { return false; }
};

TEST_F(GuiLastStateE2ETest, TheUnsavedMarkComesBackWithTheUnsavedChange)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest*"); }, kPageBoundMs))
        << "the title lost the unsaved mark: " << WindowTitle().toStdString();
}

// The mark comes back as it was: a last state that was saved starts unmarked.
TEST_F(GuiLastStateCleanE2ETest, ASavedLastStateStartsUnmarked)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : PrevTest"); }, kPageBoundMs))
        << WindowTitle().toStdString();
    // Shown once more after the start has settled: nothing the start does marks it.
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eSetup)).isNull()) << "the SETUP tab did not open";
    EXPECT_TRUE(WindowTitle().endsWith(" : PrevTest")) << WindowTitle().toStdString();
}

// The top bar's channel name field, its preset label and what changes them: the next-channel button
// beside the name, the LAST STATE box of the MIXER SETTINGS page's MIXER STARTUP group, and the MUTE
// button of input 2 on MIXER1 (strips 79 px apart from 8 px in, as input 6's above).
const QRect kChannelNameField(7, 6, 151, 19);
const QRect kPresetLabel(169, 5, 108, 29);
const QPoint kNextChannelButton(146, 39);
const QPoint kLastStateBox(555, 206);
const QPoint kInput2Mute(96 + 30, 369 + 8);

// With LAST STATE the top bar after a restart shows what it showed before: the channel the user
// went to, that channel's preset label with the changed mark a mute gave it, and the recalled scene
// with the changed mark, as well as the title's. The restart follows a termination signal that
// asked nobody about the unsaved change: the start tells that LAST STATE brought it back, once.
TEST_F(GuiE2ETest, WithLastStateTheTopBarShowsAfterARestartWhatItShowedBefore)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled"); }, kPageBoundMs))
        << WindowTitle().toStdString();
    const QImage startPreset = Settled(kPresetLabel);
    const QImage startScene = Settled(kSceneLabel);
    ASSERT_FALSE(startPreset.isNull()) << "no preset label on the top bar";
    ASSERT_FALSE(startScene.isNull()) << "no scene name on the top bar";

    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eSetup)).isNull()) << "the SETUP tab did not open";
    ASSERT_FALSE(ClickAndWaitForPage(SelectorButton(kSetupSelectorTop, 1)).isNull()) << "MIXER SETTINGS did not open";
    ASSERT_FALSE(ClickAndWaitForChange(kLastStateBox, QRect(kLastStateBox - QPoint(10, 10), QSize(21, 21))).isNull())
        << "the LAST STATE box was not ticked";
    ASSERT_FALSE(ClickAndWaitForChange(kNextChannelButton, kChannelNameField).isNull())
        << "the next channel was not shown";
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eMixer1), kMixerAboveMeters).isNull()) << "MIXER1 did not open";
    Click(kInput2Mute);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Area(kPresetLabel) != startPreset && Area(kSceneLabel) != startScene; },
                                kPageBoundMs))
        << "the mute of the current channel marked neither its preset nor the scene changed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled*"); }, kPageBoundMs))
        << WindowTitle().toStdString();
    const struct
    {
        const char* m_What;
        QRect m_Area;
        QImage m_Shown;
    } shown[] = {
        {"the channel name", kChannelNameField, Settled(kChannelNameField)},
        {"the preset label", kPresetLabel, Settled(kPresetLabel)},
        {"the scene name", kSceneLabel, Settled(kSceneLabel)},
    };

    ASSERT_EQ(StopProgram(), 0);
    EXPECT_TRUE(UnsavedNote().contains("without asking to save the untitled session")) << UnsavedNote().toStdString();
    EXPECT_TRUE(UnsavedNote().contains("LAST STATE brought them back")) << UnsavedNote().toStdString();
    StartProgram({QStringLiteral("--NoSplashScreen")});
    ASSERT_TRUE(AnswerInformationBox()) << "the start did not tell what became of the unsaved change";
    EXPECT_TRUE(UnsavedNote().isEmpty()) << "told, and still to tell: " << UnsavedNote().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled*"); }, kPageBoundMs))
        << "the title lost the unsaved mark: " << WindowTitle().toStdString();
    for (const auto& area : shown)
    {
        ASSERT_FALSE(area.m_Shown.isNull()) << area.m_What << " did not hold still before the restart";
        EXPECT_TRUE(QTest::qWaitFor([&] { return Area(area.m_Area) == area.m_Shown; }, kPageBoundMs))
            << area.m_What << " does not show after the restart what it showed before";
    }
}

// A channel's routing menu, opened with its IN button on MIXER1: a menu and each sub-menu it opens
// are windows of their own. Rows are 29 px high, the first one's middle 15 px below the menu's top;
// the width rows (Mono, Stereo, 5.0, 5.1, 7.1) are the last five, the last one's middle 16 px
// above the menu's bottom, and a ticked row's tick stands 9 px in from the menu's left.
const QPoint kInput1InButton(8 + 20, 402);  // channel 1's strip stands 8 px in
constexpr int kMenuRow = 29;
const char* const kWidthRows[] = {"Mono", "Stereo", "5.0", "5.1", "7.1"};

class GuiRoutingMenuE2ETest : public GuiE2ETest
{
protected:
    // The program's open menus in window coordinates: its visible windows narrower than the main
    // window and the pages inside it.
    QVector<QRect> Menus() const
    {
        QVector<QRect> menus;
        for (const auto& [id, geometry] : ProgramWindows())
            if (geometry.width() < 1280)
                menus.append(geometry.translated(-m_Origin));
        return menus;
    }

    // Clicks and waits until a menu that was not open before opens and holds still; where it is, or
    // an empty rectangle when none opened.
    QRect ClickAndWaitForMenu(const QPoint& windowPoint)
    {
        const QVector<QRect> before = Menus();
        Click(windowPoint);
        QRect opened;
        const bool open = QTest::qWaitFor(
            [&] {
                for (const QRect& menu : Menus())
                    if (!before.contains(menu))
                    {
                        opened = menu;
                        return true;
                    }
                return false;
            },
            kPageBoundMs);
        return open && !Settled(opened).isNull() ? opened : QRect();
    }

    static QPoint FirstRow(const QRect& menu) { return menu.topLeft() + QPoint(50, 15); }
    static QPoint WidthRow(const QRect& menu, int index)
    {
        const int rowsBelow = int(std::size(kWidthRows)) - 1 - index;
        return QPoint(menu.left() + 50, menu.top() + menu.height() - 16 - rowsBelow * kMenuRow);
    }

    // The width rows that carry a tick (light pixels where a row's tick stands), named and joined.
    std::string TickedWidths(const QRect& menu) const
    {
        QStringList ticked;
        for (int i = 0; i < int(std::size(kWidthRows)); ++i)
        {
            const QImage mark = Area(QRect(menu.left() + 3, WidthRow(menu, i).y() - 6, 13, 13));
            int light = 0;
            for (int y = 0; y < mark.height(); ++y)
                for (int x = 0; x < mark.width(); ++x)
                    light += qGray(mark.pixel(x, y)) > 160 ? 1 : 0;
            if (light >= 5)
                ticked << QString::fromLatin1(kWidthRows[i]);
        }
        return ticked.join(", ").toStdString();
    }

    bool CloseMenus()
    {
        return RunTool("xdotool", {"key", "Escape"}) &&
               QTest::qWaitFor([&] { return Menus().isEmpty(); }, kPageBoundMs);
    }
};

// A channel made stereo from its IN menu stays stereo over a restart: the menu names the route it
// named before (a width above the device and its channels) with Stereo ticked, rather than a mono
// channel on the first of the two.
TEST_F(GuiRoutingMenuE2ETest, AChannelMadeStereoFromItsInMenuIsStereoAfterARestart)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled"); }, kPageBoundMs))
        << WindowTitle().toStdString();
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eMixer1), kMixerAboveMeters).isNull()) << "MIXER1 did not open";
    // Channel 1 starts unrouted: no route named, no width ticked.
    const QRect unrouted = ClickAndWaitForMenu(kInput1InButton);
    ASSERT_FALSE(unrouted.isEmpty()) << "channel 1's IN menu did not open";
    EXPECT_EQ(TickedWidths(unrouted), "");
    // Stereo › Stage A (the first device) › Analog Line In 1 - In 2 (its first pair).
    const QRect devices = ClickAndWaitForMenu(WidthRow(unrouted, 1));
    ASSERT_FALSE(devices.isEmpty()) << "Stereo did not open its devices";
    const QRect channels = ClickAndWaitForMenu(FirstRow(devices));
    ASSERT_FALSE(channels.isEmpty()) << "Stage A did not open its channels";
    Click(FirstRow(channels));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menus().isEmpty(); }, kPageBoundMs)) << "the choice left a menu open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled*"); }, kPageBoundMs))
        << "the route did not mark the session: " << WindowTitle().toStdString();

    const QRect routed = ClickAndWaitForMenu(kInput1InButton);
    ASSERT_FALSE(routed.isEmpty()) << "channel 1's IN menu did not open again";
    EXPECT_EQ(routed.height(), unrouted.height() + kMenuRow) << "the menu names no route";
    EXPECT_EQ(TickedWidths(routed), "Stereo");
    const QImage named = Settled(routed);
    ASSERT_FALSE(named.isNull()) << "the menu did not hold still";
    ASSERT_TRUE(CloseMenus()) << "Escape left a menu open";

    ASSERT_EQ(StopProgram(), 0);
    StartProgram({QStringLiteral("--NoSplashScreen")});
    // The start tells that it brought back the unsaved change the termination signal left.
    ASSERT_TRUE(AnswerInformationBox()) << "the start did not tell what became of the unsaved change";
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eMixer1), kMixerAboveMeters).isNull()) << "MIXER1 did not open";
    const QRect restarted = ClickAndWaitForMenu(kInput1InButton);
    ASSERT_FALSE(restarted.isEmpty()) << "channel 1's IN menu did not open after the restart";
    Screen().save(QDir(QStringLiteral(KQ4_BUILD_DIR)).filePath(QStringLiteral("inmenu_e2e.png")));
    EXPECT_EQ(TickedWidths(restarted), "Stereo") << "the channel is no longer stereo";
    EXPECT_TRUE(restarted.size() == routed.size() && Area(restarted) == named)
        << "the menu does not name after the restart the route it named before: " << restarted.width() << " x "
        << restarted.height() << " px after, " << routed.width() << " x " << routed.height() << " px before";
}

// The console lock with its ROUTING option holds the patch: a click on a grid cell while locked
// makes no connection and leaves the session unmarked; once unlocked the same click connects.
// Places in the window: the LOCK group's ROUTING box on the MIXER SETTINGS page, the top bar's
// lock button, the PATCH page's Input A and Input B buttons and the grid cell of the third input
// channel and the third input of the first device.
const QPoint kRoutingLockBox(495, 532);
const QRect kLockButton(1160, 29, 36, 23);
const QPoint kPatchInputA(46, 227);
const QPoint kPatchInputB(46, 312);
const QPoint kPatchCell(364, 266);

class GuiRoutingLockE2ETest : public GuiE2ETest
{
protected:
    // Pixels of the grid's accent colour, which its connection dots are drawn in, in a square around
    // the cell's middle: a dot fills it, the pointer's cell outline stays outside it.
    int DotPixels() const
    {
        const QImage cell = Area(QRect(kPatchCell - QPoint(5, 5), QSize(11, 11)));
        int accent = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
            {
                const QColor c(cell.pixel(x, y));
                accent += c.red() > 200 && c.green() > 130 && c.green() < 190 && c.blue() < 90 ? 1 : 0;
            }
        return accent;
    }
    static constexpr int kDot = 20;
};

TEST_F(GuiRoutingLockE2ETest, ALockedGridCellClickConnectsNothingAndLeavesTheSessionUnmarked)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled"); }, kPageBoundMs))
        << WindowTitle().toStdString();
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(eSetup)).isNull()) << "the SETUP tab did not open";
    ASSERT_FALSE(ClickAndWaitForPage(SelectorButton(kSetupSelectorTop, 1)).isNull()) << "MIXER SETTINGS did not open";
    ASSERT_FALSE(
        ClickAndWaitForChange(kRoutingLockBox, QRect(kRoutingLockBox - QPoint(10, 10), QSize(21, 21))).isNull())
        << "the ROUTING box was not ticked";
    ASSERT_FALSE(ClickAndWaitForChange(kLockButton.center(), kLockButton).isNull()) << "the console did not lock";
    ASSERT_FALSE(ClickAndWaitForPage(TabButton(ePatch)).isNull()) << "the PATCH tab did not open";
    ASSERT_EQ(DotPixels(), 0) << "the cell is connected before any click";

    Click(kPatchCell);
    // Input B and back to Input A: each is answered by the console after whatever the click sent
    // it, and the grid shows Input A again from what the console reports.
    ASSERT_FALSE(ClickAndWaitForPage(kPatchInputB).isNull()) << "Input B did not open";
    EXPECT_TRUE(WindowTitle().endsWith(" : Untitled"))
        << "a locked click marked the session: " << WindowTitle().toStdString();
    ASSERT_FALSE(ClickAndWaitForPage(kPatchInputA).isNull()) << "Input A did not open";
    EXPECT_EQ(DotPixels(), 0) << "a locked click connected the cell";

    // Unlocked, the same click connects: the place clicked is the cell looked at.
    ASSERT_FALSE(ClickAndWaitForChange(kLockButton.center(), kLockButton).isNull()) << "the console did not unlock";
    Click(kPatchCell);
    EXPECT_TRUE(QTest::qWaitFor([&] { return DotPixels() >= kDot; }, kPageBoundMs))
        << "the unlocked click connected nothing (" << DotPixels() << " dot pixels)";
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle().endsWith(" : Untitled*"); }, kPageBoundMs))
        << WindowTitle().toStdString();
}

}  // namespace

int main(int argc, char** argv)
{
    return kq4e2e::RunXDisplayTests(argc, argv);
}
