/*
 * Finds visual faults in a window by setting Qt's geometry and text metrics against the pixels the
 * window paints. Check grabs the window into m_Image, then CheckDialog judges the window as a
 * whole and CheckWidget walks its visible widget tree, running the text, outline and child layout
 * checks on the way. These checks read m_pWindow and m_Image, so they work only while Check runs,
 * and they map positions to window coordinates before reading a pixel. Faults go through Add,
 * which drops allowed and repeated ones, and Report turns what is left into text.
 */
#include "zclookcheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <map>

namespace look {

namespace {

// Below this contrast text is hard to read; large text may go lower.
constexpr double kNormalContrast = 4.5;
// Holds for text that CheckText measures at kLargeTextPx or more; menu entries and item view cells
// are held to kNormalContrast at any size.
constexpr double kLargeContrast = 3.0;
// Compared with the pixel size of the font Qt resolved, so a size set in points is judged by the
// pixels it comes to.
constexpr int kLargeTextPx = 18;
// A disabled control's edge against what lies around it: enough to see where the control is.
constexpr double kOutlineContrast = 3.0;
// A dialog whose commonest colour is lighter than this relative luminance is a light dialog.
constexpr double kDarkestLight = 0.18;
// At most this many cells of one item view are looked at.
constexpr int kMaxCells = 400;

// Turns one 0 to 255 sRGB channel into linear light from 0 to 1, as the weights in
// RelativeLuminance need. 128 gives about 0.216, not 0.5.
double Channel(int v)
{
    const double c = v / 255.0;
    // The straight piece near black serves the values 0 to 10 (10 / 255 = 0.0392); from 11 up the
    // power curve applies.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Luminances in steps of about 8 % contrast: a faint gradient falls into one or two steps, a text's
// colour into a step of its own.
int Step(double luminance)
{
    // The 0.05 is the same offset as in ContrastRatio, so equal steps are equal contrast ratios.
    // Black falls into step -39 and white into step 0. Nearly all steps are negative, so floor is
    // needed: a plain cast rounds towards zero and would make step 0 twice as wide.
    return static_cast<int>(std::floor(std::log(luminance + 0.05) / std::log(1.08)));
}

// What CommonestOf found in a set of pixels. With m_Count at 0 there was no pixel, and m_Commonest
// is then a mere default that reads as black, so a caller whose region may be empty has to look at
// m_Count first.
struct ZSRegionColours
{
    QRgb m_Commonest = 0;  // a pixel of the commonest luminance step
    double m_Share = 0.0;  // that step's share of the pixels
    int m_Count = 0;
};

// The commonest luminance step of the pixels that `take` offers one by one.
template <typename ZTVisit>
ZSRegionColours CommonestOf(ZTVisit visit)
{
    // Per luminance step, the number of pixels and the last pixel seen in it. Hues of like
    // luminance share a step, so the colour handed back is one real pixel of the step, not an
    // average.
    std::map<int, std::pair<int, QRgb>> steps;
    ZSRegionColours result;
    visit([&](QRgb p) {
        auto& entry = steps[Step(RelativeLuminance(QColor(p)))];
        ++entry.first;
        entry.second = p;
        ++result.m_Count;
    });
    // The map runs from dark to light and only a larger count replaces the best, so on a tie the
    // darker step wins: 50 black and 50 white pixels give black.
    int best = -1;
    for (const auto& step : steps)
        if (step.second.first > best)
        {
            best = step.second.first;
            result.m_Commonest = step.second.second;
        }
    // Without pixels best is still -1 and the division would be by zero, so the share stays 0.
    if (result.m_Count > 0)
        result.m_Share = double(best) / result.m_Count;
    return result;
}

// Reads each pixel of rect without a bounds check, so the caller must have clipped rect to the
// image.
ZSRegionColours Commonest(const QImage& image, const QRect& rect)
{
    return CommonestOf([&](const auto& take) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                take(image.pixel(x, y));
    });
}

// The commonest colour of the one-pixel ring along the inside of `rect`, within `bounds`.
ZSRegionColours RingColour(const QImage& image, const QRect& rect, const QRect& bounds)
{
    // Pixels outside bounds or the image are passed over, not replaced, so a ring that is wholly
    // cut off gives m_Count 0.
    return CommonestOf([&](const auto& take) {
        const auto at = [&](int x, int y) {
            if (bounds.contains(x, y) && image.rect().contains(x, y))
                take(image.pixel(x, y));
        };
        // The rows take the corners and the columns below start one pixel further in, so no corner
        // counts twice. A 4 x 3 rectangle gives 4 + 4 + 2 = 10 pixels.
        for (int x = rect.left(); x <= rect.right(); ++x)
        {
            at(x, rect.top());
            // A rectangle one pixel high has the same row as top and bottom; without this test its
            // pixels would count double.
            if (rect.bottom() != rect.top())
                at(x, rect.bottom());
        }
        for (int y = rect.top() + 1; y < rect.bottom(); ++y)
        {
            at(rect.left(), y);
            if (rect.right() != rect.left())
                at(rect.right(), y);
        }
    });
}

QString Hex(QRgb c)
{
    return QColor(c).name();
}

QString Plain(QString text)
{
    // A mnemonic's ampersand is not drawn; "&&" is one drawn ampersand.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Must come after the doubled ampersands are parked as \x01, else they would be removed too.
    // "R&&D &Save" becomes "R&D Save".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

bool IsElided(const QString& text)
{
    // U+2026 is the single ellipsis character, which Qt puts in when it shortens a text; the three
    // dots catch texts typed by hand.
    return text.endsWith(QChar(0x2026)) || text.endsWith(QLatin1String("...")) || text.startsWith(QChar(0x2026));
}

// The rectangle `w` shows of itself, in its own coordinates: clipped by every ancestor up to the
// window.
QRect VisiblePart(const QWidget* w)
{
    // Ancestors are the only thing that clips here; a sibling lying on top is not taken off. The
    // result may be empty, which callers must test for.
    QRect r = w->rect();
    const QWidget* child = w;
    QPoint offset(0, 0);
    while (!child->isWindow() && child->parentWidget())
    {
        // offset is the position of `w` in the coordinates of the ancestor being looked at, so
        // moving that ancestor's rectangle by -offset brings it into the coordinates of `w`. A 20
        // x 10 widget at (90, 0) in a parent 100 wide: the parent spans x -90 to 9, and 10 x 10
        // pixels are left.
        offset += child->pos();
        const QWidget* parent = child->parentWidget();
        r &= parent->rect().translated(-offset);
        child = parent;
    }
    return r;
}

// Whether the widget draws a text of its own.
bool ShowsText(const QWidget* w)
{
    // Labels, buttons and group boxes count by their present text. Line edits, combo boxes and
    // item views count even when empty, since their content may come at any time; CheckChildren
    // then never takes them for a mere backdrop.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return !button->text().isEmpty();
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        return !group->title().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// What a widget paints, in its parent's coordinates, as a person sees it: a radio button or check
// box without a text or icon paints its indicator only (the rest of its rectangle is room to click);
// a bare holder of a layout (a plain widget with a layout and no style or background of its own)
// paints only its children; anything else its whole rectangle. Empty when nothing of it shows.
QRect PaintedRect(const QWidget* w)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
    {
        const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
        if ((radio || qobject_cast<const QCheckBox*>(w)) && button->text().isEmpty() && button->icon().isNull())
        {
            // The style knows where it draws the indicator. It answers in the widget's own
            // coordinates, hence the move by pos() into the parent's, and the clip to the geometry
            // in case the indicator is larger than the widget.
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect indicator = w->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, w);
            return indicator.translated(w->pos()) & w->geometry();
        }
    }
    // Compares the exact class, not a cast: a subclass may have a paintEvent of its own, so it
    // counts with its whole rectangle.
    if (w->metaObject() == &QWidget::staticMetaObject && w->layout() && w->styleSheet().isEmpty() &&
        !w->autoFillBackground() && !w->testAttribute(Qt::WA_StyledBackground))
    {
        // The children's rectangles come back in the coordinates of `w`, and the sum is moved on
        // into its parent's. A holder at (10, 10) with one 20 x 20 child at (5, 5) paints (15, 15)
        // 20 x 20. The union is a bounding rectangle, so gaps between children count as painted.
        QRect painted;
        for (QObject* o : w->children())
        {
            auto* child = qobject_cast<QWidget*>(o);
            if (child && !child->isWindow() && child->isVisible())
                painted |= PaintedRect(child);
        }
        return painted.translated(w->pos()) & w->geometry();
    }
    return w->geometry();
}

// Size of a caption as drawn line by line without wrapping: the widest line by the line height
// times the number of lines.
QSize TextSize(const QFontMetrics& fm, const QString& text)
{
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return QSize(width, fm.height() * lines.size());
}

}  // namespace

double RelativeLuminance(const QColor& c)
{
    // The weights add up to 1, so black gives 0, white gives 1, and a grey gives the value of its
    // single channel.
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

// The order of the two colours does not matter. The result runs from 1 for equal luminance to 21
// for black on white (1.05 / 0.05); the 0.05 also keeps black from dividing by zero.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Estimates the contrast of a drawn text from pixels alone: finds the background and the text
// colour in the whole rectangle, then returns the worst contrast of that text colour against the
// background of any slice judged. An area of one colour gives 1, and a rectangle with no pixel in
// the image gives 0, below any real ratio.
double MeasuredTextContrast(const QImage& image, const QRect& rect, int sliceWidth)
{
    const QRect r = rect & image.rect();
    if (r.isEmpty())
        return 0.0;
    // Rests on the background covering more pixels than the strokes do, which holds for ordinary
    // text in its own rectangle.
    const ZSRegionColours all = Commonest(image, r);
    // The text's colour: the pixel furthest from the commonest colour.
    QColor text(all.m_Commonest);
    // Smoothed glyph edges are blends of text and background, so the furthest pixel is one from
    // the solid part of a stroke. Starting at 1 leaves the text colour equal to the background
    // when nothing differs from it.
    double furthest = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
        {
            const double c = ContrastRatio(QColor(image.pixel(x, y)), QColor(all.m_Commonest));
            if (c > furthest)
            {
                furthest = c;
                text = QColor(image.pixel(x, y));
            }
        }
    // The background slice by slice: where an image lies behind part of the text, that part counts.
    sliceWidth = std::max(4, sliceWidth);
    // Slices can only lower this. White text mostly on black has 21 here; with a patch of #c0c0c0
    // behind its last letters, the slice there gives 1.05 / 0.577, about 1.8, and that is
    // returned.
    double worst = furthest;
    for (int x = r.left(); x <= r.right(); x += sliceWidth)
    {
        const QRect slice(x, r.top(), std::min(sliceWidth, r.right() - x + 1), r.height());
        // A narrow rest at the right end may hold nothing but a stroke, so it is left out. A width
        // of 50 in slices of 12 leaves 2 px at the end, less than 6. The first slice is kept
        // however narrow, so that a tiny rectangle is still measured.
        if (slice.width() < sliceWidth / 2 && x != r.left())
            break;
        const ZSRegionColours part = Commonest(image, slice);
        const double c = ContrastRatio(text, QColor(part.m_Commonest));
        // A slice most of whose pixels are the text's own (a heavy glyph) tells nothing of the
        // background; one whose background is the text's colour (text over a bar of its colour)
        // is mostly that colour.
        if (c < 1.1 && part.m_Share < 0.5)
            continue;
        worst = std::min(worst, c);
    }
    return worst;
}

// The family CheckFont wants Qt to have resolved for widgets that show text.
QString ExpectedFamily()
{
    return QStringLiteral("Liberation Sans");
}

// The name under which faults are reported and which the allowed cases match letter by letter, so
// changing the format breaks entries there. An object name wins, except Qt's internal "qt_" ones.
// Without one the class and caption serve: a push button reading OK becomes QPushButton "OK".
QString ZCLookCheck::WidgetName(const QWidget* w)
{
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* box = qobject_cast<const QGroupBox*>(w))
        text = box->title();
    else if (auto* menu = qobject_cast<const QMenu*>(w))
        text = menu->title();
    // Line breaks and runs of spaces shrink to single spaces, which keeps a fault on one line of
    // the report; 24 characters are enough to find the widget.
    text = text.simplified().left(24);
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text + QLatin1Char('"');
    return name;
}

// The single way a fault gets into the list. A null `w` is accepted and gives an empty widget
// name.
void ZCLookCheck::Add(const QWidget* w, const QString& what, const QString& value)
{
    const QString name = w ? WidgetName(w) : QString();
    // Comes before the search for repeats, so an allowed fault is never stored. The page takes
    // part here but not in the comparison below, where the window's serial stands in its place.
    if (Allowed(m_Page, name, what))
        return;
    // What every page of one window shares (the top bar) is told once, on the first page it is
    // seen on.
    for (size_t i = 0; i < m_Faults.size(); ++i)
        if (m_FaultWindows[i] == m_WindowSerial && m_Faults[i].m_Widget == name && m_Faults[i].m_What == what &&
            m_Faults[i].m_Value == value)
            return;
    // The two lists run in parallel: entry i of m_FaultWindows is the window serial of fault i.
    // They have to grow together, as the loop above indexes both.
    m_Faults.push_back({m_Page, name, what, value});
    m_FaultWindows.push_back(m_WindowSerial);
}

// One line per fault, in the order found: page, widget, fault and value, parted by " | ". An empty
// string means that no fault was recorded.
QString ZCLookCheck::Report() const
{
    QString out;
    for (const ZSLookFault& f : m_Faults)
        out += f.m_Page + QStringLiteral(" | ") + f.m_Widget + QStringLiteral(" | ") + f.m_What +
               QStringLiteral(" | ") + f.m_Value + QLatin1Char('\n');
    return out;
}

// Runs all checks on one window under the given page name. Faults add up over calls, so a caller
// can check many pages and then ask for one report.
void ZCLookCheck::Check(QWidget* window, const QString& page)
{
    m_Page = page;
    // Pages of one window in a row share their faults; any other window is a new one, even at the
    // address of one closed before.
    if (m_pLastWindow.isNull() || window != m_pLastWindow.data())
        ++m_WindowSerial;
    // Set after the comparison above, which needs the window of the call before.
    m_pLastWindow = window;
    m_pWindow = window;
    // The grab includes the child widgets, and RGB32 leaves no transparency to reckon with. The
    // checks use window coordinates as pixel indices, so one image pixel has to match one widget
    // unit, that is, a device pixel ratio of 1.
    m_Image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    CheckDialog(window);
    CheckWidget(window);
    m_pWindow = nullptr;
}

// Checks on the window as a whole; for anything but a QDialog it does nothing.
void ZCLookCheck::CheckDialog(QWidget* window)
{
    const bool dialog = qobject_cast<QDialog*>(window) != nullptr;
    if (!dialog)
        return;
    if (window->windowTitle().trimmed().isEmpty())
        Add(window, QStringLiteral("dialog without a title"), QStringLiteral("\"\""));
    // A frameless dialog has no title bar: it shows its title in its own face.
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) && !window->windowTitle().trimmed().isEmpty())
    {
        // Some visible label must carry the whole title; case and surrounding spaces do not count,
        // but a title that is just part of a longer label does.
        bool shown = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            shown = shown || (label->isVisible() && label->text().trimmed().compare(window->windowTitle().trimmed(),
                                                                                    Qt::CaseInsensitive) == 0);
        if (!shown)
            Add(window, QStringLiteral("frameless dialog that does not show its title"), window->windowTitle());
    }
    // The commonest colour of the full image stands for the dialog's background. Grey #707070 has
    // luminance 0.16 and passes, #808080 has 0.22 and is reported as light.
    const ZSRegionColours all = Commonest(m_Image, m_Image.rect());
    const double luminance = RelativeLuminance(QColor(all.m_Commonest));
    if (luminance > kDarkestLight)
        Add(window, QStringLiteral("light dialog"),
            QStringLiteral("commonest colour %1 (luminance %2)").arg(Hex(all.m_Commonest)).arg(luminance, 0, 'f', 2));
}

// Checks one widget and then its children, depth first. The window passed to Check is looked at
// whatever its visible state; a child that is a window of its own is skipped, since it is not part
// of this window's image.
void ZCLookCheck::CheckWidget(QWidget* w)
{
    if (w != m_pWindow && (!w->isVisible() || w->isWindow()))
        return;
    // Ends the walk for the whole branch: children are clipped by the same ancestors, so nothing
    // of them can show either.
    if (VisiblePart(w).isEmpty())
        return;
    CheckTexts(w);
    CheckOutline(w);
    CheckChildren(w);
    for (QObject* o : w->children())
        if (auto* child = qobject_cast<QWidget*>(o))
            CheckWidget(child);
}

// Reports a disabled control that hardly stands out from its surroundings. It compares three
// one-pixel rings in the image: just outside the control, its outermost pixels, and the pixels one
// further in.
void ZCLookCheck::CheckOutline(QWidget* w)
{
    if (w->isEnabled() || w == m_pWindow || w->testAttribute(Qt::WA_TransparentForMouseEvents))
        return;
    // The controls a user reads as controls: buttons with a caption, fields and choosers. A
    // captionless button is a picture (a lamp, a plate) whose image is its whole face.
    bool control = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
    // For these classes the tests replace the value set above. The line edit inside a spin box or
    // combo box is left out because the outer control, which draws the frame, is checked itself.
    if (auto* push = qobject_cast<QPushButton*>(w))
        control = !push->isFlat() && !Plain(push->text()).trimmed().isEmpty();
    else if (auto* tool = qobject_cast<QToolButton*>(w))
        control = tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !Plain(tool->text()).trimmed().isEmpty();
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        control = edit->hasFrame() && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                  !qobject_cast<QComboBox*>(w->parentWidget());
    if (!control || !w->parentWidget())
        return;
    // From here on rectangles are in window coordinates, as RingColour reads m_Image.
    const QPoint origin = w->mapTo(m_pWindow, QPoint(0, 0));
    const QRect box(origin, w->size());
    const QRect shown = VisiblePart(w).translated(origin);
    const QWidget* parent = w->parentWidget();
    const QRect around = VisiblePart(parent).translated(parent->mapTo(m_pWindow, QPoint(0, 0)));
    // A box at (10, 10) of 50 x 20 has its outside ring at x 9 and 60 and y 9 and 30. Clipping to
    // the parent's visible part keeps out pixels that belong to something beyond the parent.
    const ZSRegionColours outside = RingColour(m_Image, box.adjusted(-1, -1, 1, 1), around);
    // A control that fills its parent has no surroundings inside it, so there is nothing to
    // compare.
    if (outside.m_Count == 0 || shown.isEmpty())
        return;
    // The edge is its border where it has one, else its face.
    const ZSRegionColours edge = RingColour(m_Image, box, shown);
    const ZSRegionColours face = RingColour(m_Image, box.adjusted(1, 1, -1, -1), shown);
    // One of the two is enough to make the control visible: a thin border at 3.4:1 passes even
    // where the face has the colour of the surroundings, and so does a plain face without a
    // border.
    const double contrast = std::max(ContrastRatio(QColor(edge.m_Commonest), QColor(outside.m_Commonest)),
                                     ContrastRatio(QColor(face.m_Commonest), QColor(outside.m_Commonest)));
    if (contrast < kOutlineContrast)
        Add(w, QStringLiteral("disabled control's outline contrast below 3:1"),
            QStringLiteral("%1:1 (edge %2 on %3)")
                .arg(contrast, 0, 'f', 2)
                .arg(Hex(edge.m_Commonest), Hex(outside.m_Commonest)));
}

// CheckTexts calls this for widgets that show text, so a wrong font on a widget without text is
// not reported.
void ZCLookCheck::CheckFont(QWidget* w)
{
    // QFontInfo tells the font Qt really uses, not the one asked for, so a missing family shows up
    // here as its substitute.
    const QFontInfo info(w->font());
    if (info.family() != ExpectedFamily())
        Add(w, QStringLiteral("font family"), info.family());
    if (info.fixedPitch())
        Add(w, QStringLiteral("fixed-width font"), info.family());
    QFontDatabase fonts;
    if (fonts.isBitmapScalable(info.family(), info.styleName()) ||
        !fonts.isSmoothlyScalable(info.family(), info.styleName()))
        Add(w, QStringLiteral("bitmap font"), info.family());
}

// Checks one text for fit, then for contrast. `box` is the room the text may use and `textRect`
// the part it takes up, both in the coordinates of `w`; `flags` are the alignment and wrapping it
// is drawn with. `elidesOnPurpose` says the widget may cut its text, which passes if the tooltip
// holds all of it.
void ZCLookCheck::CheckText(QWidget* w, const QString& text, const QRect& box, const QRect& textRect, int flags,
                            bool elidesOnPurpose)
{
    if (text.trimmed().isEmpty())
        return;
    const QFontMetrics fm(w->font());
    // With Qt::TextWordWrap in the flags the text is broken at the box's width, so a long text
    // then fails by its height rather than its width.
    const QRect needed = fm.boundingRect(box, flags, text);
    if (needed.width() > box.width() || needed.height() > box.height())
    {
        // Both conditions are needed: a text of 120 px in a box of 100 passes if the widget may
        // cut it and its tooltip contains the full text; with either one missing it is reported.
        if (!elidesOnPurpose || !w->toolTip().contains(text))
            Add(w, QStringLiteral("text does not fit"),
                QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
                    .arg(text.simplified().left(40))
                    .arg(needed.width())
                    .arg(needed.height())
                    .arg(box.width())
                    .arg(box.height()));
    }
    else if (IsElided(text) && w->toolTip().trimmed().isEmpty())
        Add(w, QStringLiteral("elided text without its full text in a tooltip"), text.simplified().left(40));
    if (!w->isEnabled())
        return;  // disabled text needs no contrast
    // Contrast is measured where the text lies, not over the whole box, since in a wide box with a
    // short text a slice without any text would count as well.
    const QRect visible = textRect & VisiblePart(w);
    if (visible.isEmpty())
        return;
    const QRect inWindow = visible.translated(w->mapTo(m_pWindow, QPoint(0, 0)));
    // Slices of two average characters usually hold a glyph and some background around it, so the
    // commonest colour of a slice is its background.
    const double contrast = MeasuredTextContrast(m_Image, inWindow, 2 * fm.averageCharWidth());
    const bool large = QFontInfo(w->font()).pixelSize() >= kLargeTextPx;
    const double least = large ? kLargeContrast : kNormalContrast;
    if (contrast < least)
        Add(w, QStringLiteral("text contrast below %1:1").arg(least, 0, 'f', 1),
            QStringLiteral("%1:1 (\"%2\")").arg(contrast, 0, 'f', 2).arg(text.simplified().left(40)));
}

// Works out, by kind of widget, the text it draws, the room for it and where it lies, and hands
// these to CheckText. The first matching class decides. The text of a spin box is checked when
// CheckWidget comes to the line edit inside it. Branches that return early had no text to judge,
// so the font check at the end is skipped too.
void ZCLookCheck::CheckTexts(QWidget* w)
{
    const QFontMetrics fm(w->font());
    bool shows = false;
    if (auto* label = qobject_cast<QLabel*>(w))
    {
        // A label with a pixmap shows the picture, not a text.
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return;
        QString text = label->text();
        if (text.isEmpty())
            return;
        shows = true;
        const int margin = label->margin();
        // QLabel keeps its margin free inside the contents rectangle, so it is taken off on all
        // four sides.
        const QRect cr = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const bool rich =
            label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich)
        {
            // What a rich text label draws is its plain text in the label's font.
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        // Alignment and wrapping share one int, as QFontMetrics::boundingRect expects.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = fm.boundingRect(cr, flags, text);
        CheckText(w, text, cr, need & cr, flags, false);
    }
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
    {
        QString text = button->text();
        // A button with an empty text may carry its caption in a "Caption" property; this lets
        // that caption be checked like any other.
        if (text.isEmpty() && button->property("Caption").isValid())
            text = button->property("Caption").toString();
        text = Plain(text);
        if (text.isEmpty())
            return;
        shows = true;
        QRect contents;
        int align = Qt::AlignCenter;
        int iconWidth = 0;
        if (auto* tool = qobject_cast<QToolButton*>(button))
        {
            // An icon-only button draws its text nowhere, but without an icon Qt falls back to the
            // text, so that case goes on.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            // 3 px a side are kept for the frame: a button of 80 x 24 leaves 74 x 18.
            contents = tool->rect().adjusted(3, 3, -3, -3);
            if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
                iconWidth = tool->iconSize().width() + 4;
        }
        else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        {
            // The style works out the room beside the indicator, so the text is measured against
            // what the style really leaves it.
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            contents = button->style()->subElementRect(
                qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt,
                button);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        }
        else
        {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
            // A picture takes its width and 4 px of gap from the caption: with a 16 px icon and
            // contents 100 wide, 80 are left for the text.
            if (!button->icon().isNull())
                iconWidth = button->iconSize().width() + 4;
        }
        const QSize need = TextSize(fm, text) + QSize(iconWidth, 0);
        // boundedTo keeps a caption that is too long inside the contents, so its contrast is read
        // from the button's own pixels; the fit test works on the uncut text.
        const QRect textRect = QStyle::alignedRect(button->layoutDirection(), Qt::Alignment(align),
                                                   need.boundedTo(contents.size()), contents);
        CheckText(w, text, contents.adjusted(iconWidth, 0, 0, 0), textRect, align, false);
    }
    else if (auto* combo = qobject_cast<QComboBox*>(w))
    {
        const QString text = combo->currentText();
        if (text.isEmpty())
            return;
        shows = true;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.currentText = text;
        // The edit field is the combo box without its frame and arrow, so a text running under the
        // arrow counts as not fitting.
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const QRect need = fm.boundingRect(field, Qt::AlignLeft | Qt::AlignVCenter, text);
        CheckText(w, text, field, need & field, Qt::AlignLeft | Qt::AlignVCenter, false);
    }
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
    {
        const QString text = edit->displayText();
        if (text.isEmpty())
            return;
        shows = true;
        // A line edit scrolls its text sideways, so only its height must hold the line: a field lower
        // than its font's line cuts the descenders off every name it shows.
        const QRect cr = edit->contentsRect().adjusted(2, 1, -2, -1);
        const QRect need = fm.boundingRect(cr, int(edit->alignment()), text);
        // Widening the box to the text takes the width out of the test: a field 100 wide with a
        // text of 180 gets a box of 180, and the height alone decides. The contrast is still read
        // from `need & cr`, the part inside the field.
        CheckText(w, text, QRect(cr.topLeft(), QSize(std::max(cr.width(), need.width()), cr.height())), need & cr,
                  int(edit->alignment()), true);
    }
    else if (auto* group = qobject_cast<QGroupBox*>(w))
    {
        if (group->title().isEmpty())
            return;
        shows = true;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = group->alignment();
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        // The style sizes the label to its text; what matters is whether the box cuts it.
        const QRect room(label.left(), label.top(), group->width() - label.left(),
                         std::max(label.height(), fm.height()));
        CheckText(w, Plain(group->title()), room, label & group->rect(), Qt::AlignLeft | Qt::AlignVCenter, false);
    }
    else if (auto* tabs = qobject_cast<QTabBar*>(w))
    {
        for (int i = 0; i < tabs->count(); ++i)
        {
            // Tabs without a text, such as those with just an icon, are passed over.
            const QString text = Plain(tabs->tabText(i));
            if (text.isEmpty())
                continue;
            shows = true;
            const QRect tab = tabs->tabRect(i);
            const QRect need = fm.boundingRect(tab, Qt::AlignCenter, text);
            // A tab bar with an elide mode shortens long texts itself, so those are judged as cut
            // on purpose.
            CheckText(w, text, tab, need & tab, Qt::AlignCenter, tabs->elideMode() != Qt::ElideNone);
        }
    }
    else if (auto* header = qobject_cast<QHeaderView*>(w))
    {
        // A header is an item view as well, so this branch has to stand before the one for
        // QAbstractItemView. Without a model there are no section texts to ask for.
        if (!header->model())
            return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool across = header->orientation() == Qt::Horizontal;
        for (int i = 0; i < header->count(); ++i)
        {
            if (header->isSectionHidden(i))
                continue;
            const QString text = header->model()->headerData(i, header->orientation()).toString();
            if (text.isEmpty())
                continue;
            shows = true;
            // The viewport position includes scrolling, so sections scrolled out of sight fail the
            // intersects test below.
            const int at = header->sectionViewportPosition(i);
            const QRect section = across ? QRect(at, 0, header->sectionSize(i), header->height())
                                         : QRect(0, at, header->width(), header->sectionSize(i));
            if (!section.intersects(header->rect()))
                continue;
            const QRect box = section.adjusted(margin, 0, -margin, 0);
            const int align = int(header->defaultAlignment());
            const QRect need = fm.boundingRect(box, align, text);
            // The tooltip of a section comes from the model, while CheckText asks the widget's, so
            // the width is judged here. With a margin of 4, a section of 80 leaves 72 px: a text
            // of 75 is reported unless the section's tooltip contains it.
            const QString tip = header->model()->headerData(i, header->orientation(), Qt::ToolTipRole).toString();
            if (fm.horizontalAdvance(text) > box.width() && !tip.contains(text))
            {
                Add(w, QStringLiteral("header text does not fit"),
                    QStringLiteral("section %1 \"%2\" needs %3 px, has %4")
                        .arg(i)
                        .arg(text)
                        .arg(fm.horizontalAdvance(text))
                        .arg(box.width()));
                // One fault is enough for a section; going on could report the same text again
                // through CheckText.
                continue;
            }
            CheckText(w, text, section, need & section, align, true);
        }
    }
    else if (auto* menu = qobject_cast<QMenu*>(w))
    {
        for (QAction* action : menu->actions())
        {
            if (action->isSeparator() || !action->isVisible())
                continue;
            // What follows the tab in an action's text is its shortcut, drawn in a column of its
            // own: "&Open\tCtrl+O" is checked as "Open".
            const QString text = Plain(action->text().section(QLatin1Char('\t'), 0, 0));
            if (text.isEmpty())
                continue;
            shows = true;
            const QRect item = menu->actionGeometry(action);
            // An action's font may set just some properties, such as bold; resolve() takes the
            // others from the menu's font.
            const QFontMetrics itemFm(action->font().resolve(menu->font()));
            if (itemFm.horizontalAdvance(text) > item.width())
                Add(w, QStringLiteral("menu item text does not fit"),
                    QStringLiteral("\"%1\" needs %2 px, has %3")
                        .arg(text)
                        .arg(itemFm.horizontalAdvance(text))
                        .arg(item.width()));
            // Disabled entries are tested for width but need no contrast, as in CheckText.
            if (!action->isEnabled())
                continue;
            const QRect visible = item & VisiblePart(w);
            const double contrast = MeasuredTextContrast(m_Image, visible.translated(w->mapTo(m_pWindow, QPoint(0, 0))),
                                                         2 * itemFm.averageCharWidth());
            if (contrast < kNormalContrast)
                Add(w, QStringLiteral("menu item contrast below 4.5:1"),
                    QStringLiteral("%1:1 (\"%2\")").arg(contrast, 0, 'f', 2).arg(text));
        }
        // A menu ends with its last entry: made taller than its entries, it shows an empty band.
        const int band = menu->height() - menu->sizeHint().height();
        // The size hint is the height the entries need: a menu 130 high with a hint of 110 is
        // reported with 20 px empty.
        if (band > 0)
            Add(w, QStringLiteral("menu taller than its entries"),
                QStringLiteral("%1 px empty below the last entry").arg(band));
    }
    else if (auto* view = qobject_cast<QAbstractItemView*>(w))
    {
        // Looks at the cells directly under the view's root index; deeper levels of a tree are not
        // entered.
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QRect port = view->viewport()->rect();
        int cells = 0;
        // The limit counts cells that show, not cells of the model, so a view scrolled far down
        // still has its visible cells checked.
        for (int row = 0; row < model->rowCount(view->rootIndex()) && cells < kMaxCells; ++row)
            for (int column = 0; column < model->columnCount(view->rootIndex()) && cells < kMaxCells; ++column)
            {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                if (!cell.intersects(port))
                    continue;
                ++cells;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                QWidget* port = view->viewport();
                // The model may give a cell its own font, and the width has to be measured with
                // the one the cell is drawn in.
                const QFontMetrics cellFm(index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>()
                                                                             : view->font());
                const QRect box = cell.adjusted(3, 0, -3, 0);
                // A cell with a decoration is not judged by width, since the picture may stand for
                // the text; otherwise a text that is too wide needs a tooltip containing all of
                // it.
                if (cellFm.horizontalAdvance(text) > box.width() && !index.data(Qt::DecorationRole).isValid() &&
                    !index.data(Qt::ToolTipRole).toString().contains(text))
                    Add(view, QStringLiteral("cell text does not fit"),
                        QStringLiteral("row %1 column %2 \"%3\" needs %4 px, has %5")
                            .arg(row)
                            .arg(column)
                            .arg(text.left(40))
                            .arg(cellFm.horizontalAdvance(text))
                            .arg(box.width()));
                // The cell's rectangle is in viewport coordinates, so it is clipped by the
                // viewport and mapped to the window from there.
                const QRect visible = cell & VisiblePart(port);
                if (visible.isEmpty() || !(index.flags() & Qt::ItemIsEnabled) || !view->isEnabled())
                    continue;
                const double contrast = MeasuredTextContrast(
                    m_Image, visible.translated(port->mapTo(m_pWindow, QPoint(0, 0))), 2 * cellFm.averageCharWidth());
                if (contrast < kNormalContrast)
                    Add(view, QStringLiteral("cell text contrast below 4.5:1"),
                        QStringLiteral("%1:1 (row %2 column %3 \"%4\")")
                            .arg(contrast, 0, 'f', 2)
                            .arg(row)
                            .arg(column)
                            .arg(text.left(40)));
            }
        // Without a cell in sight there is no text drawn, so the view's font is not judged.
        shows = cells > 0;
    }
    // Once per widget, however many tabs, sections or cells it has.
    if (shows)
        CheckFont(w);
}

// Checks how the visible children of `w` lie: whether one paints beyond `w`, and whether two of
// them paint over each other. Both tests use PaintedRect, so room that is merely clickable or an
// empty holder does no harm.
void ZCLookCheck::CheckChildren(QWidget* w)
{
    // A scroll area's contents are larger than what shows of them on purpose.
    const auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    const bool viewport = area && area->viewport() == w;
    std::vector<QWidget*> shown;
    for (QObject* o : w->children())
    {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisible() || child->size().isEmpty())
            continue;
        // Qt's own parts, and a size grip, which floats over its window's corner.
        if (child->objectName().startsWith(QLatin1String("qt_")) || child->inherits("QSizeGrip"))
            continue;
        const QRect painted = PaintedRect(child);
        if (painted.isEmpty())
            continue;
        shown.push_back(child);
        if (!viewport && !w->rect().contains(painted))
        {
            // The test uses the painted part, but the value reports the child's full geometry,
            // which is the figure to look for in a form.
            const QRect out = child->geometry();
            Add(child, QStringLiteral("sticks out of its parent ") + WidgetName(w),
                QStringLiteral("%1,%2 %3x%4 in %5x%6")
                    .arg(out.x())
                    .arg(out.y())
                    .arg(out.width())
                    .arg(out.height())
                    .arg(w->width())
                    .arg(w->height()));
        }
    }
    // Items laid out in a scrolled area are tested neither for sticking out nor for overlapping.
    if (viewport)
        return;
    // Each pair is met once. Qt keeps children in stacking order, so shown[i] lies beneath
    // shown[j] and a fault names the lower widget first; the allowed cases are written in that
    // order.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            const QRect first = PaintedRect(shown[i]);
            const QRect second = PaintedRect(shown[j]);
            const QRect both = first & second;
            if (both.isEmpty())
                continue;
            // A widget lying wholly on a sibling beneath it that shows no text of its own sits on
            // that sibling as on a backdrop (a background picture, a panel drawn behind a group).
            if (first.contains(second) && !ShowsText(shown[i]))
                continue;
            Add(shown[i], QStringLiteral("overlaps ") + WidgetName(shown[j]),
                QStringLiteral("%1x%2 px at %3,%4").arg(both.width()).arg(both.height()).arg(both.x()).arg(both.y()));
        }
}

}  // namespace look
