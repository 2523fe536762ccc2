// Full screen as a user meets it: the real program on a virtual X display larger than its window,
// under a window manager, its top bar's full-screen button clicked with real pointer events
// (xdotool). Full screen covers the whole screen with the window, the form in its middle; a second
// click brings the window back to its own size. Runs under `xvfb-run -a -s "-screen 0 1920x1080x24"`
// (see CMakeLists.txt); every wait is bounded.
#include <gtest/gtest.h>

#include "xdisplayhome.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kBoundMs = 30000;
const QSize kFormSize(1280, 753);
// The top bar's tab strip (six buttons of 66 x 60, centred in the 1280 px toolbar) and its
// full-screen button, relative to the form's top-left corner.
const QRect kTabStrip((1280 - 6 * 66) / 2, 0, 6 * 66, 60);
const QPoint kFullScreenButton(1199 + 18, 29 + 11);

// Runs the tool; false when it failed. Its standard output goes to out.
bool RunTool(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

class FullScreenE2ETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run -a";
        for (const char* tool : {"xdotool", "openbox", "xprop", "xwininfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is missing";
        ASSERT_TRUE(m_Home.isValid());
        // A window manager, as a desktop has: it is what places a full-screen window.
        m_WindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                QString root;
                return RunTool(QStringLiteral("xprop"),
                               {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &root) &&
                       root.contains(QLatin1String("window id"));
            },
            kBoundMs))
            << "the window manager did not start";

        const QProcessEnvironment env = kq4e2e::XDisplayProgramEnvironment(m_Home.path());
        m_Program.setProcessEnvironment(env);
        m_Program.setProcessChannelMode(QProcess::MergedChannels);
        m_Program.start(QStringLiteral(KQ4_MIXER_EXE), {QStringLiteral("--NoSplashScreen")});
        ASSERT_TRUE(QTest::qWaitFor(
                        [&] {
                            m_Program.waitForReadyRead(50);
                            m_Output += QString::fromLocal8Bit(m_Program.readAll());
                            return m_Output.contains(QLatin1String("Total Time taken")) ||
                                   m_Program.state() == QProcess::NotRunning;
                        },
                        kBoundMs) &&
                    m_Output.contains(QLatin1String("Total Time taken")))
            << m_Output.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return WindowOfSize(kFormSize); }, kBoundMs))
            << "no KQ4Mixer window of 1280 x 753 on the display";
    }

    void TearDown() override
    {
        const pid_t pid = static_cast<pid_t>(m_Program.processId());
        if (pid > 0)
            ::kill(pid, SIGTERM);
        if (!m_Program.waitForFinished(kBoundMs))
            m_Program.kill();
        m_Program.waitForFinished(kBoundMs);
        m_WindowManager.kill();
        m_WindowManager.waitForFinished(kBoundMs);
    }

    // The program's visible window of this size; m_Origin then is where it stands.
    bool WindowOfSize(const QSize& size)
    {
        QString ids;
        if (!RunTool(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--pid", QString::number(m_Program.processId())}, &ids))
            return false;
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
        {
            // The window's place on the screen as the server has it: under a window manager the
            // window lies in the manager's frame, whose offset xdotool's geometry counts twice.
            QString info;
            if (!RunTool(QStringLiteral("xwininfo"), {"-id", id}, &info))
                continue;
            const auto value = [&](const char* key) {
                return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(key)))
                    .match(info)
                    .captured(1)
                    .toInt();
            };
            if (value("Width") == size.width() && value("Height") == size.height() &&
                FrameHoldsWhole(id, QRect(value("Relative upper-left X"), value("Relative upper-left Y"), size.width(),
                                          size.height())))
            {
                m_Origin = QPoint(value("Absolute upper-left X"), value("Absolute upper-left Y"));
                return true;
            }
        }
        return false;
    }

    // Whether the window manager's frame around the window holds all of it (inFrame: the window's
    // rectangle in the frame). Openbox brings a window back from minimised, as the program starts,
    // with a frame of only its title bar moving up from the bottom of the screen: the window stands
    // at a place that can hold still for a moment under load while none of it is shown, and a click
    // there lands on that title bar.
    static bool FrameHoldsWhole(const QString& id, const QRect& inFrame)
    {
        QString tree;
        if (!RunTool(QStringLiteral("xwininfo"), {"-tree", "-id", id}, &tree))
            return false;
        const auto window = [&](const char* key) {
            return QRegularExpression(QStringLiteral("%1 window id: (0x[0-9a-fA-F]+)").arg(QLatin1String(key)))
                .match(tree)
                .captured(1);
        };
        const QString parent = window("Parent");
        // A window of the root itself has no frame to be cut by.
        if (parent.isEmpty() || parent == window("Root"))
            return !parent.isEmpty();
        QString frame;
        if (!RunTool(QStringLiteral("xwininfo"), {"-id", parent}, &frame))
            return false;
        const auto value = [&](const char* key) {
            return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(key)))
                .match(frame)
                .captured(1)
                .toInt();
        };
        return QRect(0, 0, value("Width"), value("Height")).contains(inFrame);
    }

    static QImage Screen()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }

    void Click(const QPoint& onScreen)
    {
        ASSERT_TRUE(RunTool(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(onScreen.x()),
                                                        QString::number(onScreen.y()), "click", "1"}));
    }

    QTemporaryDir m_Home;
    QProcess m_WindowManager;
    QProcess m_Program;
    QString m_Output;
    QPoint m_Origin;
};

TEST_F(FullScreenE2ETest, FullScreenCoversTheScreenWithTheFormInItsMiddleAndAClickBringsTheWindowBack)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_GT(screen.width(), kFormSize.width());
    ASSERT_GT(screen.height(), kFormSize.height());
    // The window manager gives the new window the focus: the top bar's button acts on the active window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QString active, info;
            return RunTool(QStringLiteral("xdotool"), {"getactivewindow"}, &active) &&
                   RunTool(QStringLiteral("xwininfo"), {"-id", active.trimmed()}, &info) &&
                   info.contains(QLatin1String("Width: 1280")) && info.contains(QLatin1String("Height: 753"));
        },
        kBoundMs))
        << "the window never became the active window";
    // Where the window manager placed it and its tab strip there, once both hold still: the manager
    // may still move the window after it gave it the focus.
    QImage tabs;
    QPoint origin(-1, -1);
    int still = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!WindowOfSize(kFormSize))
                return false;
            const QImage now = Screen().copy(kTabStrip.translated(m_Origin));
            still = now == tabs && m_Origin == origin ? still + 1 : 0;
            tabs = now;
            origin = m_Origin;
            return still >= 2;
        },
        kBoundMs))
        << "the window did not hold still";

    Click(m_Origin + kFullScreenButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowOfSize(screen); }, kBoundMs))
        << "full screen left the window smaller than the screen";
    EXPECT_EQ(m_Origin, QPoint(0, 0));
    // The form stands in the middle of the screen, whole; around it the window's own background.
    const QPoint form((screen.width() - kFormSize.width()) / 2, (screen.height() - kFormSize.height()) / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Screen().copy(kTabStrip.translated(form)) == tabs; }, kBoundMs))
        << "the tab strip is not in the middle of the screen";
    const QImage full = Screen();
    for (const QPoint& corner : {QPoint(2, 2), QPoint(screen.width() - 3, screen.height() - 3)})
        EXPECT_NE(QColor(full.pixel(corner)), QColor(Qt::black))
            << "nothing drawn at " << corner.x() << "," << corner.y();
    full.save(QDir(QStringLiteral(KQ4_BUILD_DIR)).filePath(QStringLiteral("fullscreen_e2e.png")));

    Click(form + kFullScreenButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowOfSize(kFormSize); }, kBoundMs))
        << "the window did not come back to its own size";
}

}  // namespace

int main(int argc, char** argv)
{
    return kq4e2e::RunXDisplayTests(argc, argv);
}
