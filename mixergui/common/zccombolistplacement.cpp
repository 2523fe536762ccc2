// The lists of the choice boxes (see zccombolistplacement.h).
#include "zccombolistplacement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace ZCComboListPlacement {

namespace {

// Sees the application's show events before their receivers do and picks out a combo box's popup
// list. Place then works out a rectangle inside the box's window from screen coordinates, and the
// list is moved only if that differs. Install sets up a single watch.
class ZCWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A choice box's list is a popup window of its own whose parent is the box.
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* list = static_cast<QWidget*>(o);
        auto* box = qobject_cast<QComboBox*>(list->parentWidget());
        if (!box || !list->isWindow() || !list->windowFlags().testFlag(Qt::Popup))
            return false;
        const QWidget* window = box->window();
        const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect placed = Place(list->geometry(), boxOnScreen, window->geometry());
        if (placed != list->geometry())
            list->setGeometry(placed);
        return false;
    }
};

// Turns null when the application, the watch's parent, deletes it, so Install can then run afresh.
QPointer<ZCWatch>& Installed()
{
    static QPointer<ZCWatch> watch;
    return watch;
}

}  // namespace

QRect Place(const QRect& list, const QRect& box, const QRect& window)
{
    QRect placed = list;
    if (placed.bottom() > window.bottom())
    {
        // With the box's top at 500 and a list spanning 530 to 729, the shift is -230: the list
        // spans 300 to 499, ending just above the box.
        const QRect above = list.translated(0, box.top() - 1 - list.bottom());
        if (above.top() >= window.top())
            placed = above;
        else
            placed.moveBottom(window.bottom());
        // A list taller than the window keeps its top visible and overruns the bottom.
        placed.moveTop(std::max(placed.top(), window.top()));
    }
    if (placed.right() > window.right())
        placed.moveRight(window.right());
    // Checked after the right side, so a list too wide keeps its left edge in view.
    if (placed.left() < window.left())
        placed.moveLeft(window.left());
    return placed;
}

void Install(QCoreApplication* app)
{
    if (!app || Installed())
        return;
    Installed() = new ZCWatch(app);
    app->installEventFilter(Installed());
}

}  // namespace ZCComboListPlacement
