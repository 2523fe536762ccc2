// The floating plug-in window (see zcfloatingwindow.h).
#include "zcfloatingwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shows a plug-in's drawing area under a row of three buttons and turns what the user does into
// signals, most of them carrying the window's native handle. Calls from outside set the size,
// position, title and button states, while clicks, keys, finished drags and close requests go out.
// The area's size leads, and the window's size and position are derived from it through the button
// row's height. A close is only reported until MainWindowClose has been called; after that the
// window closes by itself.
const char* const kBypassStyle =
    "QPushButton:checked{border:0px;background-image: url(:/Resources/Images/FloatingWindows/plugin_bypass_on.png);}\n"
    "QPushButton{border:0px;background-image: url(:/Resources/Images/FloatingWindows/plugin_bypass_off.png);}";
const char* const kAlwaysOnTopStyle =
    "QPushButton:checked{border:0px;background-image: url(:/Resources/Images/FloatingWindows/always_on_top_on.png);}\n"
    "QPushButton{border:0px;background-image: url(:/Resources/Images/FloatingWindows/always_on_top_off.png);}";
// Both states name the same picture, so the button looks alike whether checked or not.
const char* const kCloseAllStyle =
    "QPushButton:checked{border:0px;background-image: url(:/Resources/Images/FloatingWindows/close_all.png);}\n"
    "QPushButton{border:0px;background-image: url(:/Resources/Images/FloatingWindows/close_all.png);}";
const char* const kBlack = "background-color: black;";
// The button row's layout margin above and below the buttons.
constexpr int kRowMargins = 4;
}  // namespace

ZCFloatingWindow::ZCFloatingWindow(const int owner[2], const int16_t& slot, const int& width, const int& height,
                                   QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      m_Owner{owner[0], owner[1]},
      m_Slot(slot)
{
    struct ZSButtonRow
    {
        // The address of the member that receives the button, so that one loop can create all
        // three and fill in their fields.
        QPushButton** button;
        const char* name;
        const char* style;
        void (ZCFloatingWindow::*slot)();
    };
    // The order here is that of creation only; the row layout below decides where each button
    // stands.
    const ZSButtonRow buttons[] = {
        {&m_pBypassButton, "InButton", kBypassStyle, &ZCFloatingWindow::BypassedClicked},
        {&m_pAlwaysOnTopButton, "AlwaysOnTopButton", kAlwaysOnTopStyle, &ZCFloatingWindow::AlwaysOnTopClicked},
        {&m_pCloseAllButton, "CloseAllButton", kCloseAllStyle, &ZCFloatingWindow::CloseAllButtonClicked},
    };
    for (const ZSButtonRow& row : buttons)
    {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(row.name));
        button->setStyleSheet(QLatin1String(row.style));
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // A click has already flipped the checked state when the slot runs; the Set...Checked
        // methods can set it again afterwards without a click.
        button->setCheckable(true);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, row.slot);
        *row.button = button;
    }

    m_pPluginArea = new QFrame(this);
    m_pPluginArea->setObjectName(QStringLiteral("PluginArea"));
    m_pPluginArea->setStyleSheet(QLatin1String(kBlack));
    m_pPluginArea->resize(width, height);
    m_pPluginArea->setFixedSize(width, height);

    m_pMoveFinishedTimer = new QTimer(this);
    m_pMoveFinishedTimer->setInterval(kMoveFinishedMs);
    // Single shot, so one rest gives one report; moveEvent starts it anew.
    m_pMoveFinishedTimer->setSingleShot(true);
    connect(m_pMoveFinishedTimer, &QTimer::timeout, this, &ZCFloatingWindow::OnMoveFinishedTimeOut);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(m_pBypassButton);
    // The stretch takes the spare width, keeping bypass at the left edge and the other two at the
    // right.
    row->addStretch();
    row->addWidget(m_pCloseAllButton);
    row->addWidget(m_pAlwaysOnTopButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row);
    layout->addWidget(m_pPluginArea);
    setStyleSheet(QLatin1String(kBlack));
    // With the buttons 18 high this adds 18 - 1 + 5 = 22, the same as ButtonRowHeight gives (18 +
    // 4), so a later SetPluginSize with the same size leaves the window unchanged.
    setFixedSize(width, height + m_pBypassButton->height() - 1 + 5);
}

int ZCFloatingWindow::ButtonRowHeight() const
{
    // The added margins must match the row layout's top and bottom contents margins, 2 each; if
    // they differ, the area no longer fits the window and MoveTo places it off its target.
    return m_pBypassButton->height() + kRowMargins;
}

void ZCFloatingWindow::SetPluginSize(int width, int height)
{
    m_pPluginArea->resize(width, height);
    m_pPluginArea->setFixedSize(width, height);
    // A plug-in of 400 x 300 makes a window of 400 x 322.
    setFixedSize(width, height + ButtonRowHeight());
}

void ZCFloatingWindow::MoveTo(int x, int y)
{
    // The window starts one button row higher than the area: for y = 100 it is placed at 78.
    // setGeometry leaves out the system's window frame, so a title bar does not shift the area.
    setGeometry(x, y - ButtonRowHeight(), width(), height());
}

void ZCFloatingWindow::SetChannelName(const QString& name)
{
    m_ChannelName = name;
    UpdateTitle();
}

void ZCFloatingWindow::SetPluginName(const QString& name)
{
    m_PluginName = name;
    UpdateTitle();
}

void ZCFloatingWindow::UpdateTitle()
{
    // Built from both stored names each time, so they may be set in either order.
    m_Title = m_ChannelName + QStringLiteral(": ") + m_PluginName;
    setWindowTitle(m_Title);
    update();
}

void ZCFloatingWindow::SetBypassChecked(bool checked)
{
    // setChecked does not emit clicked, the one signal connected here, so a state set from outside
    // is not reported back as a user's action.
    m_pBypassButton->setChecked(checked);
    update();
}

void ZCFloatingWindow::SetAlwaysOnTopChecked(bool checked)
{
    m_pAlwaysOnTopButton->setChecked(checked);
    update();
}

void ZCFloatingWindow::ActivateAndRaise()
{
    activateWindow();
    raise();
}

void ZCFloatingWindow::BypassedClicked()
{
    emit FloatingWindowBypassClicked(winId());
}

void ZCFloatingWindow::AlwaysOnTopClicked()
{
    update();
    emit FloatingWindowAlwaysOnTopClicked(winId());
}

void ZCFloatingWindow::CloseAllButtonClicked()
{
    emit FloatingWindowCloseAllButtonClicked();
}

void ZCFloatingWindow::MainWindowClose()
{
    // Has to be called before the window is closed, as closeEvent reads the flag; nothing here
    // clears it again.
    m_bMainWindowClosing = true;
}

void ZCFloatingWindow::OnMoveFinishedTimeOut()
{
    // Also reached when the user holds the window still for 250 ms in mid-drag, so one drag can be
    // reported more than once.
    emit FloatingWindowMoved(winId());
}

void ZCFloatingWindow::closeEvent(QCloseEvent* event)
{
    if (m_bMainWindowClosing)
    {
        QFrame::closeEvent(event);
        return;
    }
    // The engine owns the plug-in's window: a close only asks, and the engine's answer closes it.
    emit NotifyFloatingWindowClosed(winId());
    // An ignored close event keeps the window open and shown.
    event->ignore();
}

// Each move with the left button down restarts the timer: moves at 0, 100 and 200 ms give one
// report at about 450 ms. A MoveTo made with the button up starts nothing.
void ZCFloatingWindow::moveEvent(QMoveEvent* event)
{
    // Only a drag by the user is reported, once it has come to rest.
    if (QApplication::mouseButtons() & Qt::LeftButton)
        m_pMoveFinishedTimer->start(kMoveFinishedMs);
    QFrame::moveEvent(event);
}

void ZCFloatingWindow::keyPressEvent(QKeyEvent* event)
{
    // Sends Qt's key code and the platform's own one, before the base class handles the key.
    // Auto-repeat is not filtered out, so a held key is signalled repeatedly.
    emit KeyDownSignal(static_cast<uint32_t>(event->key()), event->nativeVirtualKey());
    QFrame::keyPressEvent(event);
}

void ZCFloatingWindow::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyUpSignal(static_cast<uint32_t>(event->key()), event->nativeVirtualKey());
    QFrame::keyReleaseEvent(event);
}
