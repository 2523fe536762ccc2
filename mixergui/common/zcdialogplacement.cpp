// Where the program's dialogs open (see zcdialogplacement.h).
#include "zcdialogplacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace ZCDialogPlacement {

namespace {

// A window a dialog can belong to: shown, and neither a popup (a menu closes as its entry is
// chosen) nor a tool tip or splash screen.
bool CanOwn(const QWidget* window)
{
    if (!window || !window->isVisible() || window->isMinimized())
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The first window up the parent chain from `w` that can own a dialog.
QWidget* OwningWindowFrom(QWidget* w)
{
    while (w)
    {
        QWidget* window = w->window();
        if (CanOwn(window))
            return window;
        w = window->parentWidget();
    }
    return nullptr;
}

QWidget* TopLevelOf(QObject* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// A window the window manager has not framed yet: placed on the screen, it is framed and moved
// soon after.
bool Unframed(const QWidget* window)
{
    return window && window->windowHandle() && window->windowHandle()->frameMargins().isNull();
}

class ZCWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Move && o->isWidgetType() && !m_Provisional.empty())
            OwnerMoved(static_cast<QWidget*>(o));
        // The native window's show comes after the dialog's own (where the dialog takes its size
        // and Qt centres it on its parent) and before it is on the screen: placed here, it opens in
        // its place. A dialog that placed itself is left where it is.
        if (e->type() != QEvent::Show || !o->isWindowType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(TopLevelOf(o));
        if (!dialog || dialog->testAttribute(Qt::WA_Moved))
            return false;
        Place(dialog);
        // Placed for this showing only: shown again, it is placed again, as Qt does.
        dialog->setAttribute(Qt::WA_Moved, false);
        // Placed over a window that is not framed yet (a notice at start-up, as the main window
        // first maps): once that window is framed and moved, the dialog is placed again.
        QWidget* owner = OwnerWindow(dialog);
        Forget(nullptr);
        if (Unframed(owner))
            m_Provisional.push_back({dialog, owner, dialog->pos()});
        return false;
    }

private:
    struct ZSProvisional
    {
        QPointer<QWidget> m_pDialog;
        QPointer<QWidget> m_pOwner;
        QPoint m_At;  // where it was placed; moved away from there (by the user), it stays
    };

    void OwnerMoved(QWidget* owner)
    {
        std::vector<QPointer<QWidget>> again;
        for (const ZSProvisional& p : m_Provisional)
            if (p.m_pOwner == owner && p.m_pDialog && p.m_pDialog->isVisible() && p.m_pDialog->pos() == p.m_At)
                again.push_back(p.m_pDialog);
        Forget(owner);
        for (const QPointer<QWidget>& dialog : again)
            if (dialog)
            {
                Place(dialog);
                dialog->setAttribute(Qt::WA_Moved, false);
            }
    }

    // Drops the entries of `owner`, and every entry whose dialog or owner has gone.
    void Forget(const QWidget* owner)
    {
        m_Provisional.erase(std::remove_if(m_Provisional.begin(), m_Provisional.end(),
                                           [owner](const ZSProvisional& p) {
                                               return !p.m_pDialog || !p.m_pOwner || p.m_pOwner == owner;
                                           }),
                            m_Provisional.end());
    }

    std::vector<ZSProvisional> m_Provisional;
};

QPointer<ZCWatch>& Installed()
{
    static QPointer<ZCWatch> watch;
    return watch;
}

}  // namespace

void Install(QCoreApplication* app)
{
    if (!app || Installed())
        return;
    Installed() = new ZCWatch(app);
    app->installEventFilter(Installed());
}

namespace {
// The window a dialog asked from `from` belongs to, never `except` (the dialog itself).
QWidget* WindowFrom(QWidget* from, const QWidget* except)
{
    if (QWidget* owner = OwningWindowFrom(from))
        return owner;
    QWidget* active = QApplication::activeWindow();
    if (active && active != except && CanOwn(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && qobject_cast<QMainWindow*>(w) && CanOwn(w))
            return w;
    return nullptr;
}
}  // namespace

QWidget* OwnerWindow(const QWidget* dialog)
{
    return dialog ? WindowFrom(dialog->parentWidget(), dialog) : nullptr;
}

QWidget* WindowFor(QWidget* from)
{
    return WindowFrom(from, nullptr);
}

QPoint CentredOn(const QRect& owner, const QSize& size, const QRect& workArea)
{
    int x = owner.x() + (owner.width() - size.width()) / 2;
    int y = owner.y() + (owner.height() - size.height()) / 2;
    if (workArea.isValid())
    {
        x = std::max(std::min(x, workArea.x() + workArea.width() - size.width()), workArea.x());
        y = std::max(std::min(y, workArea.y() + workArea.height() - size.height()), workArea.y());
    }
    return QPoint(x, y);
}

void Place(QWidget* dialog)
{
    if (!dialog || !dialog->isWindow())
        return;
    const QWidget* owner = OwnerWindow(dialog);
    const QWidget* near = owner ? owner : dialog->parentWidget();
    QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    // The owner where the window system has it now, with its frame: a window the window manager
    // placed may not have told Qt where it went yet.
    QMargins frame;
    if (owner && owner->windowHandle())
        frame = owner->windowHandle()->frameMargins();
    const QRect ownerRect =
        owner ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()).marginsAdded(frame) : workArea;
    // A dialog with a title bar gets it only once it is on the screen: its frame is taken to be as
    // thick as its owner's, and until then Qt places the dialog's inside where it is moved to.
    QSize size = dialog->frameGeometry().size();
    QPoint inside;
    if (size == dialog->size() && !dialog->windowFlags().testFlag(Qt::FramelessWindowHint))
    {
        size += QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        inside = QPoint(frame.left(), frame.top());
    }
    dialog->move(CentredOn(ownerRect, size, workArea) + inside);
}

}  // namespace ZCDialogPlacement
