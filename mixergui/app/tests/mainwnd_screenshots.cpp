// Writes a PNG of the running program for each tab and for each page of the SETUP and SHOW
// selectors. The program is the real one: its own main road builds the window with its GUI builder
// against the simulated console, as scripts/run does. A driver that starts with the application
// waits for the window, clicks each button with a real pointer event (xdotool) at the button's
// place on the screen, waits until the button's page shows and grabs the screen.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" mainwnd_screenshots <folder>
#include "ichildtabpage.h"
#include "zcmixerappmain.h"
#include "zcscreenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace
{

QString g_Folder;
int g_Failures = 0;
constexpr int kStepBoundMs = 15000;

QWidget* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("ZCMixerAppMainWnd") && w->isVisible())
            return w;
    return nullptr;
}

// A button of the window by its caption (line breaks as spaces), inside the named parent when given.
QAbstractButton* FindButton(const QString& caption, const QString& parentName = QString())
{
    QWidget* wnd = MainWindow();
    if (!wnd)
        return nullptr;
    for (QAbstractButton* b : wnd->findChildren<QAbstractButton*>())
    {
        if (b->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) != caption || !b->isVisible())
            continue;
        if (parentName.isEmpty() || (b->parentWidget() && b->parentWidget()->objectName() == parentName)
            || (b->parentWidget() && b->parentWidget()->parentWidget()
                && b->parentWidget()->parentWidget()->objectName() == parentName))
            return b;
    }
    return nullptr;
}

// The tab page of that name, or the child page with that title, is what the window shows.
bool PageShown(const QString& name)
{
    QWidget* wnd = MainWindow();
    if (!wnd)
        return false;
    for (QWidget* w : wnd->findChildren<QWidget*>())
    {
        if (!w->isVisible())
            continue;
        if (w->objectName() == name && w->inherits("ZCGeneralTabPage"))
            return true;
        if (auto* child = dynamic_cast<IChildTabPage*>(w))
            if (child->GetTabTitle().replace(QLatin1Char('\n'), QLatin1Char(' ')) == name)
                return true;
    }
    return false;
}

QImage GrabWindow()
{
    QWidget* wnd = MainWindow();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!wnd || !screen)
        return QImage();
    const QRect r = wnd->frameGeometry();
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

struct Step
{
    QString caption;    // the button to click; empty for the page shown at start
    QString parent;     // the button's selector column, empty for the top bar
    QString page;       // what must show afterwards
    QString file;       // the PNG's name
};

// Runs the steps one after the other from the event loop, then ends the program.
class Driver : public QObject
{
public:
    explicit Driver(std::vector<Step> steps) : m_Steps(std::move(steps))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] { Tick(); });
        m_Timer.start(50);
        m_Clock.start();
    }

private:
    void Fail(const char* what)
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_Steps[m_Index].file), what);
        ++g_Failures;
        Next();
    }
    void Next()
    {
        ++m_Index;
        m_Clicked = false;
        m_LastGrab = QImage();
        m_Stable = 0;
        m_Clock.restart();
        if (m_Index >= m_Steps.size())
        {
            m_Timer.stop();
            QCoreApplication::exit(g_Failures == 0 ? 0 : 1);
        }
    }
    void Tick()
    {
        if (m_Index >= m_Steps.size())
            return;
        const Step& step = m_Steps[m_Index];
        if (m_Clock.elapsed() > (m_Index == 0 ? 4 : 1) * kStepBoundMs)
            return Fail(m_Clicked ? "the page did not show" : "the button was not found");
        if (!m_Clicked)
        {
            if (!step.caption.isEmpty())
            {
                QAbstractButton* button = FindButton(step.caption, step.parent);
                if (!button)
                    return;
                const QPoint at = button->mapToGlobal(button->rect().center());
                // A real click of the pointer: the X server hands it to whatever is at that spot.
                if (QProcess::execute(QStringLiteral("xdotool"),
                                      {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")})
                    != 0)
                    return Fail("xdotool failed");
            }
            m_Clicked = true;
            return;
        }
        if (!PageShown(step.page))
            return;
        // Grabbed once two grabs in a row agree: the window has painted the page.
        const QImage grab = GrabWindow();
        m_Stable = !grab.isNull() && grab == m_LastGrab ? m_Stable + 1 : 0;
        m_LastGrab = grab;
        if (m_Stable < 2)
            return;
        const QString file = g_Folder + QLatin1Char('/') + step.file;
        if (grab.save(file, "PNG"))
            std::printf("%s\n", qPrintable(file));
        else
            return Fail("the PNG could not be written");
        Next();
    }

    std::vector<Step> m_Steps;
    size_t m_Index = 0;
    bool m_Clicked = false;
    QImage m_LastGrab;
    int m_Stable = 0;
    QTimer m_Timer;
    QElapsedTimer m_Clock;
};

void StartDriver()
{
    const QString top;
    const QString setup = QStringLiteral("ViewSelectorPanel_KQ4");
    const QString show = QStringLiteral("ShowTabViewSelectorFrame");
    // The window starts on CHANNEL; every other tab and selector page is reached by a click.
    std::vector<Step> steps = {
        {QString(), top, QStringLiteral("CHANNEL"), QStringLiteral("mainwnd_CHANNEL.png")},
        {QStringLiteral("MIXER1"), top, QStringLiteral("MIXER1"), QStringLiteral("mainwnd_MIXER1.png")},
        {QStringLiteral("MIXER2"), top, QStringLiteral("MIXER2"), QStringLiteral("mainwnd_MIXER2.png")},
        {QStringLiteral("SHOW"), top, QStringLiteral("SCENES"), QStringLiteral("mainwnd_SHOW.png")},
        {QStringLiteral("RECALL SAFE"), show, QStringLiteral("RECALL SAFE"), QStringLiteral("mainwnd_SHOW_recall_safe.png")},
        {QStringLiteral("SESSIONS"), show, QStringLiteral("SESSIONS"), QStringLiteral("mainwnd_SHOW_sessions.png")},
        {QStringLiteral("SCENES"), show, QStringLiteral("SCENES"), QStringLiteral("mainwnd_SHOW_scenes.png")},
        {QStringLiteral("PATCH"), top, QStringLiteral("PatchTabFrame"), QStringLiteral("mainwnd_PATCH.png")},
        {QStringLiteral("SETUP"), top, QStringLiteral("SYSTEM INVENTORY"), QStringLiteral("mainwnd_SETUP.png")},
        {QStringLiteral("MIXER SETTINGS"), setup, QStringLiteral("MIXER SETTINGS"), QStringLiteral("mainwnd_SETUP_mixer_settings.png")},
        {QStringLiteral("U/I SETTINGS"), setup, QStringLiteral("U/I SETTINGS"), QStringLiteral("mainwnd_SETUP_ui_settings.png")},
        {QStringLiteral("SYSTEM INVENTORY"), setup, QStringLiteral("SYSTEM INVENTORY"), QStringLiteral("mainwnd_SETUP_inventory.png")},
    };
    new Driver(std::move(steps));
}

// Starts with the application object that the program's main road makes.
void InstallDriver()
{
    QTimer::singleShot(0, &StartDriver);
}
Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

}  // namespace

int main(int argc, char** argv)
{
    if (const int code = ScreenshotFolderFromArgs(argc, argv, &g_Folder))
        return code;
    // The program's own command line, without a splash screen.
    char noSplash[] = "--NoSplashScreen";
    char* programArgs[] = {argv[0], noSplash, nullptr};
    const int code = ZCMixerAppMain(2, programArgs);
    return g_Failures == 0 ? code : 1;
}
