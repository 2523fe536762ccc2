#include "zce2edriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ichildtabpage.h"
#include "zcthreaddump.h"

namespace e2e {

namespace {

int g_Failures = 0;

// Two grabs agree when no more than a small part of the screen differs: the top bar's tempo LED
// blinks every half beat and the console's channel strip moves its meter, either of which can come
// between any two grabs under load, while a window that moves or is drawn changes far more.
constexpr double kMovingShare = 0.015;

bool SameScreen(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size() || a.format() != b.format())
        return false;
    if (a == b)
        return true;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    const long long allowed = static_cast<long long>(kMovingShare * x.width() * x.height());
    long long differing = 0;
    for (int row = 0; row < x.height(); ++row)
    {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            if (p[column] != q[column] && ++differing > allowed)
                return false;
    }
    return true;
}

// Where two grabs differ: the bounding box of the differing pixels and their count, for the log
// of a step whose screen never held still.
QString ScreenDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return QStringLiteral("no earlier grab of the same size");
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    QRect box;
    long long differing = 0;
    for (int row = 0; row < x.height(); ++row)
    {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            if (p[column] != q[column])
            {
                ++differing;
                box |= QRect(column, row, 1, 1);
            }
    }
    return QStringLiteral("%1 pixels differ within %2,%3 %4x%5")
        .arg(differing)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// The driver's own connection to the X server, which answers where a window stands there now.
xcb_connection_t* XServer()
{
    static const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                         &xcb_disconnect);
    return connection && !xcb_connection_has_error(connection.get()) ? connection.get() : nullptr;
}

// Where a window stands on the X server now: false when the server cannot tell or does not show
// it (unmapped, or inside a parent that is not mapped).
bool WindowOnTheServer(QWidget* window, QPoint& origin)
{
    xcb_connection_t* x = XServer();
    if (!x || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_generic_error_t* error = nullptr;
    const auto attributes = Take(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, id), &error));
    std::free(error);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const auto at = Take(xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, id, root, 0, 0), &error));
    std::free(error);
    if (!at)
        return false;
    origin = QPoint(at->dst_x, at->dst_y);
    return true;
}

// The part of a window that the window manager's frames around it leave out, as "WxH of the
// window's WxH"; empty when every frame holds all of it (or the server cannot tell).
QString ClippedByItsFrame(QWidget* window)
{
    xcb_connection_t* x = XServer();
    if (!x)
        return QString();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_generic_error_t* error = nullptr;
    auto id = static_cast<xcb_window_t>(window->winId());
    // The geometry of the window reached so far; each level's is asked for once.
    auto geometry = Take(xcb_get_geometry_reply(x, xcb_get_geometry(x, id), &error));
    std::free(error);
    if (!geometry)
        return QString();
    const QSize own(geometry->width, geometry->height);
    // The window's rectangle in the coordinates of the ancestor reached so far; the root's bounds
    // do not count (a window may reach past the screen's edge).
    QRect rect(QPoint(0, 0), own);
    for (;;)
    {
        const auto tree = Take(xcb_query_tree_reply(x, xcb_query_tree(x, id), &error));
        std::free(error);
        if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            return QString();
        auto parent = Take(xcb_get_geometry_reply(x, xcb_get_geometry(x, tree->parent), &error));
        std::free(error);
        if (!parent)
            return QString();
        rect.translate(geometry->x + geometry->border_width, geometry->y + geometry->border_width);
        const QRect shown = rect & QRect(0, 0, parent->width, parent->height);
        if (shown != rect)
            return QStringLiteral("%1x%2 of its %3x%4")
                .arg(shown.width())
                .arg(shown.height())
                .arg(own.width())
                .arg(own.height());
        id = tree->parent;
        geometry = std::move(parent);
    }
}

// Where the pointer stands on the screen; false when the server cannot tell.
bool PointerOnTheServer(QPoint& at)
{
    xcb_connection_t* x = XServer();
    if (!x || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_generic_error_t* error = nullptr;
    const auto pointer = Take(xcb_query_pointer_reply(x, xcb_query_pointer(x, root), &error));
    std::free(error);
    if (!pointer)
        return false;
    at = QPoint(pointer->root_x, pointer->root_y);
    return true;
}

// A shown window that the X server does not yet show whole: the window manager is still mapping
// it, or bringing it in. Openbox brings a window back from minimised (as the program starts) by
// moving a frame of only its title bar up from the bottom of the screen for a moment; a click then
// lands on that title bar or on nothing, while the screen's grabs can agree all along.
// nullptr when every shown window is shown whole; why then says what the server shows.
QWidget* WindowNotInPlace(QString* why)
{
    // Off the X display (offscreen) there is no window manager, and no server to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !XServer())
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        // A minimised window is not shown by the X server, and no step clicks it.
        if (!window->isVisible() || window->isMinimized())
            continue;
        QPoint onServer;
        const bool shown = WindowOnTheServer(window, onServer);
        const QString clipped = shown ? ClippedByItsFrame(window) : QString();
        if (shown && clipped.isEmpty())
            continue;
        if (why)
            *why = QStringLiteral("the window %1 \"%2\" is %3")
                       .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(),
                            shown ? QStringLiteral("at %1,%2 with its frame showing only %3")
                                        .arg(onServer.x())
                                        .arg(onServer.y())
                                        .arg(clipped)
                                  : QStringLiteral("not shown by the X server"));
        return window;
    }
    return nullptr;
}

// An instrumented build runs several times slower; a step's bound only decides when a step that is
// not coming has failed, so it grows rather than fail a slow but sound run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kBoundFactor = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kBoundFactor = 2;
#else
constexpr int kBoundFactor = 1;
#endif
#else
constexpr int kBoundFactor = 1;
#endif

// The open menu or other popup, with a menu's entries ("Network Devices>" for a sub-menu), so that
// a step that waited for an entry says whether the menu was missing or lacked it.
QString PopupText()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return QStringLiteral("none");
    QString text = QLatin1String(popup->metaObject()->className());
    if (auto* menu = qobject_cast<QMenu*>(popup))
    {
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("|")
                        : action->menu()      ? action->menu()->title() + QLatin1Char('>')
                                              : action->text());
        text += QStringLiteral(" [%1]").arg(entries.join(QStringLiteral(", ")));
    }
    return text;
}

}  // namespace

Driver::Driver(QString folder, QString prefix, std::vector<Step> steps, int stepBoundMs, int firstBoundFactor)
    : m_Folder(std::move(folder)),
      m_Prefix(std::move(prefix)),
      m_Steps(std::move(steps)),
      m_StepBoundMs(stepBoundMs * kBoundFactor),
      m_FirstBoundFactor(firstBoundFactor)
{
    connect(&m_Timer, &QTimer::timeout, this, [this] { Tick(); });
    m_Timer.start(50);
    m_Clock.start();
    m_Watch = std::thread([this] { WatchForAHang(); });
}

Driver::~Driver()
{
    StopTicks();
    m_Watch.join();
}

void Driver::StopTicks()
{
    m_Timer.stop();
    {
        std::lock_guard<std::mutex> lock(m_WatchMutex);
        m_bStopWatch = true;
    }
    m_WatchCondition.notify_all();
}

void Driver::WatchForAHang()
{
    std::unique_lock<std::mutex> lock(m_WatchMutex);
    // The first tick comes once the start-up lets the event loop run, which the first step's bound allows for.
    std::chrono::milliseconds bound(static_cast<long long>(m_StepBoundMs) * m_FirstBoundFactor);
    while (!m_bStopWatch)
    {
        const unsigned long long seen = m_Ticks;
        if (m_WatchCondition.wait_for(lock, bound, [&] { return m_bStopWatch || m_Ticks != seen; }))
        {
            bound = std::chrono::milliseconds(m_StepBoundMs);
            continue;
        }
        std::fprintf(stderr, "%s: the GUI thread has not come back to its event loop for %lld ms\n%s",
                     qPrintable(m_Prefix), static_cast<long long>(bound.count()),
                     qPrintable(ThreadDump(QCoreApplication::applicationPid())));
        std::fflush(stderr);
        std::_Exit(1);
    }
}

int Driver::Failures()
{
    return g_Failures;
}

void Driver::Fail(const char* why)
{
    QWidget* wnd = MainWindow();
    QWidget* modal = QApplication::activeModalWidget();
    std::fprintf(stderr, "%s: %s: %s (title \"%s\", modal %s, popup %s)\n", qPrintable(m_Prefix),
                 qPrintable(m_Steps[m_Index].what), why, wnd ? qPrintable(wnd->windowTitle()) : "no window",
                 modal ? modal->metaObject()->className() : "none", qPrintable(PopupText()));
    std::fprintf(stderr, "%s", qPrintable(ThreadDump(QCoreApplication::applicationPid())));
    std::fflush(stderr);
    ++g_Failures;
    StopTicks();
    Screen().save(m_Folder + QLatin1Char('/') + m_Prefix + QStringLiteral("_failure.png"), "PNG");
    // The program ends as a terminated one would: no menu or question may hold the end up.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* open = QApplication::activeModalWidget(); open; open = QApplication::activeModalWidget())
    {
        open->hide();
        if (QApplication::activeModalWidget() == open)
            break;
    }
    QCoreApplication::exit(1);
}

void Driver::Tick()
{
    {
        std::lock_guard<std::mutex> lock(m_WatchMutex);
        ++m_Ticks;
    }
    m_WatchCondition.notify_all();
    if (m_Index >= m_Steps.size())
        return;
    const Step& step = m_Steps[m_Index];
    if (m_Clock.elapsed() > (m_Index == 0 ? m_FirstBoundFactor : 1) * m_StepBoundMs)
    {
        if (step.until && !step.until())
            return Fail("not reached in time");
        QString misplaced;
        if (WindowNotInPlace(&misplaced))
            return Fail(qPrintable(misplaced));
        const QString moving = ScreenDifference(m_LastGrab, Screen());
        return Fail(qPrintable(QStringLiteral("the screen did not hold still for %1 ms: ")
                                   .arg(m_ReachedMs < 0 ? 0 : m_Clock.elapsed() - m_ReachedMs) +
                               moving));
    }
    if (step.until && !step.until())
        return;
    if (m_ReachedMs < 0)
        m_ReachedMs = m_Clock.elapsed();
    // No action before the X server shows every shown window whole, and the screen then holds
    // still: grabs taken while a window manager still brings a window in can agree.
    QString misplaced;
    if (WindowNotInPlace(&misplaced))
    {
        if (qEnvironmentVariableIsSet("KQ4_E2E_DEBUG"))
            std::fprintf(stderr, "%s: %s: waiting, %s\n", qPrintable(m_Prefix), qPrintable(step.what),
                         qPrintable(misplaced));
        m_Stable = 0;
        m_LastGrab = QImage();
        return;
    }
    if (step.settle || !step.shot.isEmpty())
    {
        const QImage grab = Screen();
        m_Stable = SameScreen(grab, m_LastGrab) ? m_Stable + 1 : 0;
        m_LastGrab = grab;
        if (m_Stable < 2)
            return;
    }
    if (!step.shot.isEmpty())
    {
        const QString file = m_Folder + QLatin1Char('/') + m_Prefix + QLatin1Char('_') + step.shot;
        if (!m_LastGrab.save(file, "PNG"))
            return Fail("the PNG could not be written");
        std::printf("%s\n", qPrintable(file));
    }
    std::printf("%s: %s\n", qPrintable(m_Prefix), qPrintable(step.what));
    std::fflush(stdout);
    m_Stable = 0;
    m_ReachedMs = -1;
    m_LastGrab = QImage();
    // The action may open a modal dialog and come back only when it closes: the driver goes on
    // from the dialog's event loop meanwhile, so the step counts as passed before it acts.
    const size_t index = m_Index++;
    m_Clock.restart();
    if (m_Steps[index].then && !m_Steps[index].then())
    {
        m_Index = index;
        return Fail("the action could not be done");
    }
    if (m_Index >= m_Steps.size())
    {
        StopTicks();
        QCoreApplication::exit(g_Failures == 0 ? 0 : 1);
    }
}

QWidget* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("ZCMixerAppMainWnd") && w->isVisible())
            return w;
    return nullptr;
}

QImage Screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

bool Xdotool(const QStringList& args)
{
    // "mousemove --sync" waits until the pointer has moved: to the point where it stands already it
    // waits some 15 s for a motion that never comes, with the program's GUI thread held meanwhile.
    // The move is then made without the wait, as there is nothing to wait for.
    QStringList sent = args;
    QPoint pointer;
    if (sent.size() >= 4 && sent[0] == QLatin1String("mousemove") && sent[1] == QLatin1String("--sync") &&
        PointerOnTheServer(pointer) && sent[2] == QString::number(pointer.x()) &&
        sent[3] == QString::number(pointer.y()))
        sent.removeAt(1);
    return QProcess::execute(QStringLiteral("xdotool"), sent) == 0;
}

bool ClickAt(QPoint global)
{
    return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool DragTo(QWidget* widget, QPoint to)
{
    if (!widget)
        return false;
    const QPoint from = widget->mapToGlobal(widget->rect().center());
    QStringList args{QStringLiteral("mousemove"), QStringLiteral("--sync"),    QString::number(from.x()),
                     QString::number(from.y()),   QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 4; ++step)
    {
        const QPoint at = from + (to - from) * step / 4;
        args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(at.x())
             << QString::number(at.y());
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return Xdotool(args);
}

bool DragDown(QWidget* widget)
{
    return widget && DragTo(widget, widget->mapToGlobal(widget->rect().center()) + QPoint(0, 200));
}

namespace {

// What a tool printed, or nothing when it failed.
QString ToolOutput(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace

QMargins FrameExtents(QWidget* window)
{
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(ToolOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                                        QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!extents.hasMatch())
        return QMargins();
    return QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(), extents.captured(2).toInt(),
                    extents.captured(4).toInt());
}

QRect FramedOnServer(QWidget* window, bool framed)
{
    const QString info =
        ToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    if (!info.contains(QLatin1String("IsViewable")))
        return QRect();
    const auto value = [&](const char* key) {
        return QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(key)))
            .match(info)
            .captured(1)
            .toInt();
    };
    const QRect rect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    const QMargins frame = FrameExtents(window);
    if (framed && frame.top() == 0)
        return QRect();
    return rect.marginsAdded(frame);
}

bool Click(QWidget* widget, QPoint at)
{
    if (!widget)
        return false;
    const QPoint inWidget = at.x() < 0 ? widget->rect().center() : at;
    QPoint windowAt;
    if (!WindowOnTheServer(widget->window(), windowAt))
        return false;
    const QPoint global = windowAt + widget->mapTo(widget->window(), inWidget);
    if (qEnvironmentVariableIsSet("KQ4_E2E_DEBUG"))
    {
        QWidget* there = QApplication::widgetAt(global);
        std::fprintf(stderr, "click %d,%d on %s (%s) active %s grabber %s; window at %d,%d, placed at %d,%d\n",
                     global.x(), global.y(), there ? there->metaObject()->className() : "nothing",
                     there ? qPrintable(there->objectName()) : "",
                     QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none",
                     QWidget::mouseGrabber() ? QWidget::mouseGrabber()->metaObject()->className() : "none",
                     windowAt.x(), windowAt.y(), widget->window()->geometry().x(), widget->window()->geometry().y());
    }
    return ClickAt(global);
}

bool Keys(const QString& keys)
{
    if (QWidget* wnd = QApplication::activeWindow() ? QApplication::activeWindow() : MainWindow())
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(wnd->winId())});
    return Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool Type(const QString& text)
{
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool CloseWithTheTitleBarButton()
{
    QWidget* wnd = MainWindow();
    if (!wnd)
        return false;
    const QRect frame = wnd->frameGeometry();
    if (frame.top() == wnd->geometry().top())
        return false;
    const int barHeight = wnd->geometry().top() - frame.top();
    return ClickAt(QPoint(frame.right() - barHeight / 2, frame.top() + barHeight / 2));
}

QAbstractButton* FindButton(QWidget* root, const QString& caption, const QString& parentName)
{
    if (!root)
        return nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    {
        QString text = b->property("Caption").isValid() ? b->property("Caption").toString() : b->text();
        if (text.replace(QLatin1Char('\n'), QLatin1Char(' ')) != caption || !b->isVisible())
            continue;
        QWidget* parent = b->parentWidget();
        if (parentName.isEmpty() ||
            (parent && (parent->objectName() == parentName ||
                        (parent->parentWidget() && parent->parentWidget()->objectName() == parentName))))
            return b;
    }
    return nullptr;
}

bool PageShown(QWidget* wnd, const QString& name)
{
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

QAction* MenuEntry(QMenu* menu, const QString& text, bool prefix)
{
    if (!menu || !menu->isVisible())
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text || (action->menu() && action->menu()->title() == text) ||
            (prefix && action->text().startsWith(text)))
            return action;
    return nullptr;
}

QPoint EntryCentre(QMenu* menu, QAction* action)
{
    return menu->mapToGlobal(menu->actionGeometry(action).center());
}

}  // namespace e2e
