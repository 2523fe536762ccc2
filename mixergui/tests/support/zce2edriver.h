// What every end-to-end program does alike. Such a program runs the real program's main road in its
// own process, and a driver that starts with the application acts as the user: it waits for what
// the screen must show, then clicks and types with real X events (xdotool), so the X server hands
// each event to whatever is at that spot, as it does for a user. Every wait is bounded.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;

namespace e2e {

// One thing the user waits for and then does.
struct Step
{
    QString what;                 // said as the step passes, and on failure
    std::function<bool()> until;  // waited for, bounded
    QString shot;                 // the screen's PNG once it holds still, when named
    std::function<bool()> then;   // the user's action; false when it could not be done
    // The action waits until the X server shows every shown window whole (a window manager may
    // still be mapping it or bringing it in), and then until three grabs of the screen in a row
    // agree but for a small moving part (a blinking LED, a meter). Off for screens that never hold
    // still (meters): the windows are still waited for.
    bool settle = true;
};

// Runs the steps one after the other from the event loop. After the last step's action the program
// ends with 0, or 1 when a step failed; a last step whose condition never holds leaves the end to
// the program itself (its action closes it). A failing step says why on stderr with the stacks of
// the program's threads, writes "<prefix>_failure.png", closes any menu or modal dialog and ends the
// program with 1. A GUI thread that does not come back to its event loop within a step's bound is
// hung: a thread of the driver's own then writes the stacks and ends the program with 1.
class Driver : public QObject
{
public:
    // PNGs go to folder as "<prefix>_<shot>"; the first step may take firstBoundFactor bounds (the
    // program starts meanwhile). A bound only decides when a step that is not coming has failed, so
    // it leaves room for a loaded machine.
    Driver(QString folder, QString prefix, std::vector<Step> steps, int stepBoundMs = 45000, int firstBoundFactor = 3);
    ~Driver() override;

    // How many steps failed in this process.
    static int Failures();

private:
    void Tick();
    void Fail(const char* why);

    QString m_Folder;
    QString m_Prefix;
    std::vector<Step> m_Steps;
    int m_StepBoundMs;
    int m_FirstBoundFactor;
    size_t m_Index = 0;
    QImage m_LastGrab;
    int m_Stable = 0;
    qint64 m_ReachedMs = -1;  // when the step's condition first held, on m_Clock
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    // The hang watch: the GUI thread counts its ticks, the watch waits for the next one.
    void WatchForAHang();
    // No more ticks: the timer and the watch stop.
    void StopTicks();
    std::mutex m_WatchMutex;
    std::condition_variable m_WatchCondition;
    unsigned long long m_Ticks = 0;
    bool m_bStopWatch = false;
    std::thread m_Watch;
};

// The program's main window, once it is shown.
QWidget* MainWindow();

// The first shown top-level window of that class (a dialog), or nullptr.
template <typename T>
T* VisibleTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(w))
            if (window->isVisible())
                return window;
    return nullptr;
}

// The whole screen as it is now.
QImage Screen();

// Runs xdotool with these arguments; true when it succeeded. A first "mousemove --sync" to where
// the pointer stands already is sent without "--sync", which would wait for a motion that never comes.
bool Xdotool(const QStringList& args);

// A real click of the pointer at a point of the screen.
bool ClickAt(QPoint global);

// A real click at the widget's centre, or at a point of it, where the X server shows its window now.
bool Click(QWidget* widget, QPoint at = QPoint(-1, -1));

// A real drag of the widget straight down, 200 px in four steps with the left button held, as a
// user tears a tab's button off its panel.
bool DragDown(QWidget* widget);
// A real drag from the widget's centre to a point of the screen, in four steps with the left button
// held, released there.
bool DragTo(QWidget* widget, QPoint to);

// The extents of the window manager's frame around the window as the X server has them; null
// while the manager has not framed it (or when it frames it not at all).
QMargins FrameExtents(QWidget* window);
// A window as the X server has it with the window manager's frame around it: the window's own
// place on the screen grown by the frame's extents. Empty while the window is not mapped, or, when
// framed is asked for, while the manager has not framed it yet.
QRect FramedOnServer(QWidget* window, bool framed);

// Keys typed into the active window (or the main window), e.g. "ctrl+s".
bool Keys(const QString& keys);

// Text typed as a user types it.
bool Type(const QString& text);

// A click on the close button of the window manager's title bar; false without a window manager.
bool CloseWithTheTitleBarButton();

// A visible button under root by its caption (its "Caption" property when it has one; line breaks
// read as spaces), inside a parent or grandparent of that object name when given.
QAbstractButton* FindButton(QWidget* root, const QString& caption, const QString& parentName = QString());

// Whether the main window shows the tab page of that object name, or the child page with that
// title (line breaks read as spaces).
bool PageShown(QWidget* wnd, const QString& name);

// A shown menu's entry by its text or its sub-menu's title (with prefix, the first whose text starts
// with it); nullptr while the menu is missing or hidden, so a step waits for the menu to show.
QAction* MenuEntry(QMenu* menu, const QString& text, bool prefix = false);

// The screen point in the middle of a menu's entry.
QPoint EntryCentre(QMenu* menu, QAction* action);

}  // namespace e2e
