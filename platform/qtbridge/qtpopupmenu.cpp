// Turns the native popup-menu model into a QMenu and back into a chosen id.
#include "qtpopupmenu.h"

#include "nativegdi.h"
#include "nativesystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace tqNative {
namespace QtBridge {

// Mirrors a native popup menu as a tree of QMenus and returns the id of the item the user picks.
// ShowPopup has BuildQtMenu create the tree through the recursive Fill, runs it, and reads the id
// back with ChosenId. Item ids and owner-drawn colours travel as dynamic properties on the
// actions: Fill writes them, ChosenId and paintEvent read them. InstallPopupChooser registers
// ShowPopup with the native layer and has the monitor table refreshed when screens change.
const char* const ZCQtPopupMenu::kTextColourProperty = "kq4NativeTextColour";
const char* const ZCQtPopupMenu::kBackColourProperty = "kq4NativeBackColour";

namespace {

const char* const kIdProperty = "kq4NativeItemId";
// Bounds the recursion of Fill, which a menu that contains itself would otherwise never end. At
// this depth an item with a sub-menu becomes a plain action.
constexpr int kMaxDepth = 64;

QColor MenuColour(ColourRef c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Gives an empty icon when the size or pixels cannot be read, or when the buffer is shorter than
// width x height x 4 bytes; a 16 x 16 bitmap needs 1024.
QIcon IconFromBitmap(Handle bitmap)
{
    Size size;
    std::vector<std::uint8_t> pixels;
    if (!BitmapGetSize(bitmap, size) || !BitmapGetPixels(bitmap, pixels) ||
        pixels.size() < static_cast<std::size_t>(size.cx) * size.cy * 4)
        return QIcon();
    // BGRA bytes are QImage's 32-bit ARGB on a little-endian host.
    const QImage image(pixels.data(), size.cx, size.cy, size.cx * 4, QImage::Format_ARGB32);
    // The QImage only borrows the local pixel vector; copy() gives the icon data of its own that
    // outlives this function.
    return QIcon(QPixmap::fromImage(image.copy()));
}

// The text an owner drew for its item (the first text that is not only blanks).
const DcOp* DrawnText(const OwnerDrawLook* look)
{
    // The result points into the look's own list of operations, so it is valid only as long as
    // that look is.
    if (!look)
        return nullptr;
    for (const DcOp& op : look->ops)
        if (op.type == DcOp::Type::Text && op.text.find_first_not_of(' ') != std::string::npos)
            return &op;
    return nullptr;
}

// Appends the native items to the menu in order and calls itself for sub-menus. Items that cannot
// be read are skipped.
void Fill(QMenu* menu, Handle nativeMenu, const PopupRequest& request, int depth)
{
    const int count = MenuCount(nativeMenu);
    for (int i = 0; i < count; ++i)
    {
        MenuItem item;
        if (!MenuGetItem(nativeMenu, static_cast<std::uint32_t>(i), true, item))
            continue;
        if (item.type & kMenuTypeSeparator)
        {
            menu->addSeparator();
            continue;
        }
        const OwnerDrawLook* look =
            (item.type & kMenuTypeOwnerDraw) ? request.Look(nativeMenu, static_cast<std::uint32_t>(i)) : nullptr;
        const DcOp* drawn = DrawnText(look);
        QString text = QString::fromUtf8(item.text.c_str()).trimmed();
        // Qt shows a doubled ampersand as one, so a drawn "Cut & Paste" is stored as "Cut &&
        // Paste" and gets no shortcut letter. Drawn text replaces the model's text entirely.
        if (drawn)  // owner-drawn text is plain: a '&' in it is a character, not a mnemonic
            text = QString::fromUtf8(drawn->text.c_str()).replace(QLatin1Char('&'), QLatin1String("&&"));

        QAction* action = nullptr;
        if (item.subMenu != kNoHandle && MenuIsMenu(item.subMenu) && depth < kMaxDepth)
        {
            // The parent menu owns the sub-menu, because addMenu does not take ownership. It is of
            // this class too, so that owner-drawn colours also work in nested menus.
            auto* sub = new ZCQtPopupMenu(menu);
            sub->setTitle(text);
            Fill(sub, item.subMenu, request, depth + 1);
            action = menu->addMenu(sub);
        }
        else
        {
            action = menu->addAction(text);
        }
        action->setProperty(kIdProperty, QVariant::fromValue<uint>(item.id));
        action->setData(QVariant::fromValue<uint>(item.id));
        action->setEnabled(!(item.state & (kMenuStateDisabled | kMenuStateGrayed)));
        // A radio item is checkable even while unchecked, whereas an ordinary item becomes
        // checkable only when it is checked.
        if ((item.state & kMenuStateChecked) || (item.type & kMenuTypeRadioCheck))
        {
            action->setCheckable(true);
            action->setChecked((item.state & kMenuStateChecked) != 0);
        }
        if (item.bitmap != kNoHandle)
            action->setIcon(IconFromBitmap(item.bitmap));
        if (drawn)
        {
            QFont font = action->font();
            font.setBold(drawn->fontRecord.weight >= kFontWeightBold);
            font.setItalic(drawn->fontRecord.italic != 0);
            action->setFont(font);
            // The text colour is recorded for each item with drawn text, the back colour only when
            // that text was drawn opaque; paintEvent treats a missing property as "keep the
            // style's colour".
            action->setProperty(ZCQtPopupMenu::kTextColourProperty, MenuColour(drawn->textColour));
            if (drawn->opaque)
                action->setProperty(ZCQtPopupMenu::kBackColourProperty, MenuColour(drawn->backColour));
        }
    }
}

}  // namespace

// Lets QMenu paint the whole menu first, then draws the coloured rows once more on top.
void ZCQtPopupMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    // Items their owner drew in colours of its own are painted again over the style's look,
    // unless selected or disabled, which keep the style's highlight and greyed colours.
    QPainter painter(this);
    for (QAction* action : actions())
    {
        const QVariant text = action->property(kTextColourProperty);
        const QVariant back = action->property(kBackColourProperty);
        if ((!text.isValid() && !back.isValid()) || action->isSeparator())
            continue;
        const QRect rect = actionGeometry(action);
        if (!event->rect().intersects(rect))
            continue;
        // The style's own option supplies text, icon, check mark and state, so the second drawing
        // differs from the first only in font-independent palette colours.
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = rect;
        if ((option.state & QStyle::State_Selected) || !action->isEnabled())
            continue;
        if (back.isValid())
        {
            const QColor colour = back.value<QColor>();
            painter.fillRect(rect, colour);
            // The colour goes into several palette roles because styles differ in which one they
            // read for a menu row.
            option.palette.setColor(QPalette::Window, colour);
            option.palette.setColor(QPalette::Base, colour);
            option.palette.setColor(QPalette::Button, colour);
        }
        if (text.isValid())
        {
            const QColor colour = text.value<QColor>();
            option.palette.setColor(QPalette::Text, colour);
            option.palette.setColor(QPalette::WindowText, colour);
            option.palette.setColor(QPalette::ButtonText, colour);
        }
        // Keeps the style from drawing over neighbouring rows; each pass replaces the clip of the
        // row before.
        painter.setClipRect(rect);
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
}

// The caller owns the returned menu, and its sub-menus are deleted with it.
std::unique_ptr<ZCQtPopupMenu> BuildQtMenu(const PopupRequest& request, QWidget* parent)
{
    auto menu = std::make_unique<ZCQtPopupMenu>(parent);
    Fill(menu.get(), request.menu, request, 0);
    return menu;
}

// An item whose own id is 0 gives the same result as no choice.
std::uint32_t ChosenId(const QAction* action)
{
    if (!action)
        return 0;
    const QVariant id = action->property(kIdProperty);
    return id.isValid() ? id.toUInt() : 0;
}

std::uint32_t ShowPopup(const PopupRequest& request)
{
    std::unique_ptr<ZCQtPopupMenu> menu = BuildQtMenu(request);
    // exec() blocks in a nested event loop and returns null on dismissal. The action belongs to
    // the menu, so its id must be read before the menu is destroyed on return.
    const QAction* chosen = menu->exec(QPoint(request.position.x, request.position.y));
    return ChosenId(chosen);
}

void SyncMonitorsFromScreens()
{
    std::vector<Monitor> monitors;
    for (QScreen* screen : QGuiApplication::screens())
    {
        const QRect g = screen->geometry();
        const QRect a = screen->availableGeometry();
        Monitor monitor;
        // Native edges are exclusive, so they are built from left plus width: a screen at 0 that
        // is 1920 wide ends at 1920, where QRect::right() would give 1919.
        monitor.bounds = Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
        monitor.workArea = Rect{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
        // The primary screen goes to the front of the list, wherever Qt reports it; the others
        // keep their order.
        if (screen == QGuiApplication::primaryScreen())
            monitors.insert(monitors.begin(), monitor);
        else
            monitors.push_back(monitor);
    }
    // With no screens reported, the monitor table stays as it was.
    if (!monitors.empty())
        SetMonitors(monitors);
}

void InstallPopupChooser()
{
    SyncMonitorsFromScreens();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app)
    {
        // The flag keeps repeated calls from connecting the signals again, which would run the
        // refresh several times per change.
        static bool connected = false;
        if (!connected)
        {
            connected = true;
            QObject::connect(app, &QGuiApplication::screenAdded, app, [] { SyncMonitorsFromScreens(); });
            QObject::connect(app, &QGuiApplication::screenRemoved, app, [] { SyncMonitorsFromScreens(); });
            QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [] { SyncMonitorsFromScreens(); });
        }
    }
    // The chooser is set even when there is no application object; only the screen connections
    // depend on one.
    SetPopupChooser(&ShowPopup);
}

}  // namespace QtBridge
}  // namespace tqNative
