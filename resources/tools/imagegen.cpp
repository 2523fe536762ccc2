// Build-time image generator: draws every PNG that the resource list names, so the program carries
// images of its own. Each image is drawn as what its name says it is (a button face in its state, a
// lamp, a meter, a panel, an arrow, a message-box icon, ...) in the program's dark console palette.
// No image carries a caption or its own name: captions come from the widgets' text.
//
// Usage: imagegen <resources.qrc> <size table> <output folder>
//        imagegen --contact-sheet <image folder> <sheet.png>
// The size table gives "<path or wildcard> <width> <height>" per line; the first match wins; a
// pattern without a '/' is matched against the file name alone. The contact sheet shows every PNG
// below the folder on one page, each with its path underneath, for a reviewer.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QTextStream>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The console palette: neutral dark greys for the page, panels, raised faces and bevel lines (never
// pure black, so a dark room still reads the edges); three text greys (primary, secondary, disabled),
// each at least 4.5:1 against the panels; one warm amber accent for what is selected, checked or
// active; and the usual status colours (ok green, warning amber, error red, information blue).
namespace Pal {
const QColor kPage(0x1b, 0x1d, 0x1f);
const QColor kPanel(0x24, 0x27, 0x2a);
const QColor kRaised(0x2f, 0x32, 0x36);
const QColor kLine(0x3c, 0x40, 0x45);
const QColor kFaceTop(0x34, 0x37, 0x3b);
const QColor kFaceBottom(0x2b, 0x2e, 0x31);
const QColor kText(0xe8, 0xe8, 0xe8);
const QColor kTextDim(0xa2, 0xa7, 0xad);
const QColor kTextDisabled(0x62, 0x67, 0x6d);
const QColor kAccent(0xf0, 0xa0, 0x30);
const QColor kOk(0x3c, 0xba, 0x6e);
const QColor kWarning(0xf0, 0xa0, 0x30);
const QColor kError(0xe0, 0x48, 0x3f);
const QColor kInfo(0x4a, 0x90, 0xd9);
}  // namespace Pal

// The state a file-name suffix stands for.
enum class State
{
    Normal,
    On,
    OnRc,
    Down,
    Disabled
};

struct Name
{
    QString folder;  // below Resources/Images/, empty at its top
    QString base;    // the file name without ".png" and without its state suffix
    State state = State::Normal;
    bool hadSuffix = false;
};

Name Parse(const QString& resourcePath)
{
    Name n;
    const QFileInfo info(resourcePath);
    n.folder = info.path().section(QStringLiteral("Resources/Images"), 1).remove(0, 1);
    QString stem = info.completeBaseName();
    // The patch tab's arrows name their direction where other names put a state.
    static const QRegularExpression arrow(QStringLiteral("^(errow_(?:up|down|left|right))(_dis|_pressed)?$"));
    const QRegularExpressionMatch a = arrow.match(stem);
    if (a.hasMatch())
    {
        n.base = a.captured(1);
        n.hadSuffix = !a.captured(2).isEmpty();
        n.state = a.captured(2) == QLatin1String("_dis") ? State::Disabled : n.hadSuffix ? State::Down : State::Normal;
        return n;
    }
    static const struct
    {
        const char* suffix;
        State state;
    } kSuffixes[] = {
        {"_on_rc", State::OnRc},  {"_unselected", State::Normal}, {"_selected", State::On}, {"_pressed", State::Down},
        {"_pushed", State::Down}, {"_push", State::Down},         {"_down", State::Down},   {"_idle", State::Normal},
        {"_up", State::Normal},   {"_off", State::Normal},        {"_on", State::On},       {"_dis", State::Disabled},
    };
    for (const auto& s : kSuffixes)
    {
        if (stem.endsWith(QLatin1String(s.suffix)))
        {
            n.base = stem.left(stem.size() - int(qstrlen(s.suffix)));
            n.state = s.state;
            n.hadSuffix = true;
            // Push buttons of the dialogs name their pressed picture "_on": pressed, not checked.
            const bool dialogButton =
                n.folder == QLatin1String("custom_controls") || n.folder == QLatin1String("AppWizard") ||
                n.folder == QLatin1String("custom_controls_YJ") || n.folder == QLatin1String("AboutDialog_KQ") ||
                (n.folder.isEmpty() &&
                 (n.base == QLatin1String("cancel") || n.base == QLatin1String("lock_options_ok")));
            if (dialogButton && n.state == State::On && n.base != QLatin1String("button"))
                n.state = State::Down;
            // The SHOW page's MIDI switch wears its "down" picture for as long as it is on, under a
            // dark caption: a checked face, lit, not a pressed one.
            if (n.folder == QLatin1String("ShowTab_KQ") && n.base == QLatin1String("midi") && n.state == State::Down)
                n.state = State::On;
            // The on-screen user keys wear their "on" picture while held down: a pressed face.
            if (n.folder == QLatin1String("setuptab_kq/ui_settings") && n.base.startsWith(QLatin1String("user_")) &&
                n.state == State::On)
                n.state = State::Down;
            return n;
        }
    }
    n.base = stem;
    return n;
}

QRectF Inner(const QImage& image, qreal margin = 0.5)
{
    return QRectF(image.rect()).adjusted(margin, margin, -margin, -margin);
}

// ---- Faces --------------------------------------------------------------------------------------------

// A push button's face: rounded, a faint vertical gradient and a 1 px bevel. Checked is the accent
// fill, pressed a darker face, disabled flat.
void DrawFace(QPainter& p, const QRectF& r, State state, qreal radius = 4)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor edge = Pal::kLine;
    switch (state)
    {
    case State::Normal:
        g.setColorAt(0, Pal::kFaceTop);
        g.setColorAt(1, Pal::kFaceBottom);
        break;
    case State::On:
        g.setColorAt(0, Pal::kAccent.lighter(108));
        g.setColorAt(1, Pal::kAccent.darker(108));
        edge = Pal::kAccent.darker(130);
        break;
    case State::OnRc:
        // On while the scope or recall-safe selection is shown: the accent face with a blue ring.
        g.setColorAt(0, Pal::kAccent.lighter(108));
        g.setColorAt(1, Pal::kAccent.darker(108));
        edge = Pal::kInfo;
        break;
    case State::Down:
        g.setColorAt(0, QColor(0x1f, 0x21, 0x24));
        g.setColorAt(1, QColor(0x26, 0x29, 0x2c));
        edge = QColor(0x33, 0x36, 0x3a);
        break;
    case State::Disabled:
        // Flat, but its edge still shows where the control is (3:1 on the panels).
        g.setColorAt(0, QColor(0x26, 0x28, 0x2b));
        g.setColorAt(1, QColor(0x26, 0x28, 0x2b));
        edge = QColor(0x73, 0x78, 0x7e);
        break;
    }
    p.setPen(QPen(edge, state == State::OnRc ? 2 : 1));
    p.setBrush(g);
    const QRectF face = state == State::OnRc ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r;
    p.drawRoundedRect(face, radius, radius);
    if (state == State::Normal)
    {
        // Light catches the upper bevel.
        p.setPen(QPen(QColor(255, 255, 255, 22), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    }
    else if (state == State::Down)
    {
        // Pressed in: the shadow sits along the top.
        p.setPen(QPen(QColor(0, 0, 0, 90), 2));
        p.drawLine(QPointF(r.left() + radius, r.top() + 2), QPointF(r.right() - radius, r.top() + 2));
    }
}

// A tab button's face: flat; the checked tab carries an accent bar along its bottom edge.
void DrawTabFace(QPainter& p, const QRectF& r, State state)
{
    const bool checked = state == State::On || state == State::Down;
    p.setPen(Qt::NoPen);
    p.setBrush(state == State::Disabled ? QColor(0x22, 0x24, 0x27) : checked ? QColor(0x33, 0x36, 0x3b) : Pal::kRaised);
    p.drawRect(r);
    // Separators between neighbouring tabs.
    p.setPen(QPen(Pal::kLine, 1));
    p.drawLine(QPointF(r.right() - 0.5, r.top() + 8), QPointF(r.right() - 0.5, r.bottom() - 8));
    p.setPen(QPen(QColor(0, 0, 0, 80), 1));
    p.drawLine(QPointF(r.left() + 0.5, r.top() + 8), QPointF(r.left() + 0.5, r.bottom() - 8));
    if (checked)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::kAccent);
        p.drawRect(QRectF(r.left() + 3, r.bottom() - 4, r.width() - 6, 4));
    }
}

// One segment of a segmented tab row (left, middle, right): only the row's outer ends are rounded.
void DrawSegmentFace(QPainter& p, const QRectF& r, State state, const QString& segment)
{
    const qreal rad = 5;
    const qreal growLeft = segment == QLatin1String("left") ? 0 : rad;
    const qreal growRight = segment == QLatin1String("right") ? 0 : rad;
    p.save();
    p.setClipRect(r);
    DrawFace(p, r.adjusted(-growLeft, 0, growRight, 0), state, rad);
    p.restore();
}

// ---- Panels ------------------------------------------------------------------------------------------

// A background: a subtle vertical gradient on the panel grey with 1 px separator lines. Bars and
// strips carry fine lines, never text.
void DrawPanel(QPainter& p, const QRectF& r, const QColor& base, bool framed, bool finelines)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(106));
    g.setColorAt(1, base.darker(104));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(r);
    if (finelines)
    {
        p.setPen(QPen(QColor(255, 255, 255, 6), 1));
        for (qreal y = r.top() + 24; y < r.bottom() - 4; y += 24)
            p.drawLine(QPointF(r.left() + 1, y + 0.5), QPointF(r.right() - 1, y + 0.5));
    }
    if (framed)
    {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Pal::kLine, 1));
        p.drawRect(r.adjusted(0, 0, -0.5, -0.5));
    }
}

// ---- Glyphs -------------------------------------------------------------------------------------------

QColor GlyphColour(State state)
{
    switch (state)
    {
    case State::On:
    case State::OnRc:
        return QColor(0x1b, 0x1d, 0x1f);
    case State::Disabled:
        return Pal::kTextDisabled;
    default:
        return Pal::kText;
    }
}

QRectF GlyphBox(const QRectF& r, qreal share = 0.6)
{
    const qreal s = std::min(r.width(), r.height()) * share;
    return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
}

enum class Dir
{
    Up,
    Down,
    Left,
    Right
};

void DrawArrow(QPainter& p, const QRectF& box, Dir dir, const QColor& c)
{
    QPolygonF tri;
    const qreal l = box.left(), t = box.top(), rr = box.right(), b = box.bottom();
    const QPointF m = box.center();
    switch (dir)
    {
    case Dir::Up:
        tri << QPointF(l, b - box.height() * 0.2) << QPointF(rr, b - box.height() * 0.2)
            << QPointF(m.x(), t + box.height() * 0.15);
        break;
    case Dir::Down:
        tri << QPointF(l, t + box.height() * 0.2) << QPointF(rr, t + box.height() * 0.2)
            << QPointF(m.x(), b - box.height() * 0.15);
        break;
    case Dir::Left:
        tri << QPointF(rr - box.width() * 0.2, t) << QPointF(rr - box.width() * 0.2, b)
            << QPointF(l + box.width() * 0.15, m.y());
        break;
    case Dir::Right:
        tri << QPointF(l + box.width() * 0.2, t) << QPointF(l + box.width() * 0.2, b)
            << QPointF(rr - box.width() * 0.15, m.y());
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(tri);
}

// A field that opens a menu: a panel with a down arrow of the given size at its right end, where
// the field's text never reaches.
void DrawMenuField(QPainter& p, const QRectF& r, bool pressed, qreal arrow)
{
    p.setPen(QPen(Pal::kLine, 1));
    p.setBrush(pressed ? QColor(0x1f, 0x21, 0x24) : Pal::kPanel);
    p.drawRoundedRect(r, 3, 3);
    const QRectF box(r.right() - arrow - 5, r.center().y() - arrow / 2, arrow, arrow);
    DrawArrow(p, box.translated(pressed ? 1 : 0, pressed ? 1 : 0), Dir::Down, Pal::kText);
}

void DrawSkip(QPainter& p, const QRectF& box, bool forward, const QColor& c)
{
    const QRectF tri = box.adjusted(forward ? 0 : box.width() * 0.25, 0, forward ? -box.width() * 0.25 : 0, 0);
    DrawArrow(p, tri, forward ? Dir::Right : Dir::Left, c);
    const qreal x = forward ? box.right() - box.width() * 0.22 : box.left() + box.width() * 0.08;
    p.setBrush(c);
    p.drawRect(QRectF(x, box.top() + box.height() * 0.05, box.width() * 0.14, box.height() * 0.9));
}

void DrawCross(QPainter& p, const QRectF& box, const QColor& c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

void DrawCheckMark(QPainter& p, const QRectF& box, const QColor& c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    tick << QPointF(box.left() + box.width() * 0.1, box.top() + box.height() * 0.55)
         << QPointF(box.left() + box.width() * 0.4, box.top() + box.height() * 0.82)
         << QPointF(box.right() - box.width() * 0.05, box.top() + box.height() * 0.18);
    p.drawPolyline(tick);
}

void DrawGear(QPainter& p, const QRectF& box, const QColor& c)
{
    const QPointF m = box.center();
    const qreal ro = box.width() / 2, ri = ro * 0.74;
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i)
    {
        const qreal a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const qreal rad = (i % 2 == 0) ? ro : ri;
        const QPointF p0(m.x() + rad * std::cos(a0), m.y() + rad * std::sin(a0));
        const QPointF p1(m.x() + rad * std::cos(a1), m.y() + rad * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(m, ro * 0.32, ro * 0.32);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(gear);
}

void DrawPadlock(QPainter& p, const QRectF& box, bool locked, const QColor& c)
{
    const QRectF body(box.left() + box.width() * 0.15, box.top() + box.height() * 0.45, box.width() * 0.7,
                      box.height() * 0.5);
    p.setPen(QPen(c, std::max<qreal>(1.5, box.width() * 0.1), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal sw = body.width() * 0.6;
    QRectF shackle(body.center().x() - sw / 2, box.top() + box.height() * 0.08, sw, box.height() * 0.6);
    if (!locked)
        shackle.translate(sw * 0.55, -box.height() * 0.06);
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
    if (locked)
        p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(body, 2, 2);
}

void DrawPower(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal w = std::max<qreal>(1.5, box.width() * 0.11);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box.adjusted(w, w, -w, -w), 120 * 16, 300 * 16);
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.center().y()));
}

void DrawLines(QPainter& p, const QRectF& box, const QColor& c, int lines)
{
    p.setPen(QPen(c, std::max<qreal>(1.5, box.height() * 0.12), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < lines; ++i)
    {
        const qreal y = box.top() + box.height() * (0.2 + 0.6 * i / std::max(1, lines - 1));
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
}

void DrawInfoDot(QPainter& p, const QRectF& box, const QColor& ring, const QColor& mark)
{
    p.setPen(QPen(ring, std::max<qreal>(1.5, box.width() * 0.09)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    const qreal w = box.width() * 0.13;
    p.drawEllipse(QPointF(box.center().x(), box.top() + box.height() * 0.28), w * 0.7, w * 0.7);
    p.drawRoundedRect(QRectF(box.center().x() - w / 2, box.top() + box.height() * 0.42, w, box.height() * 0.36), 1, 1);
}

void DrawFullScreen(QPainter& p, const QRectF& box, const QColor& c)
{
    p.setPen(QPen(c, std::max<qreal>(1.5, box.width() * 0.1), Qt::SolidLine, Qt::SquareCap));
    const qreal k = box.width() * 0.32;
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    const QPointF dx[] = {{k, 0}, {-k, 0}, {-k, 0}, {k, 0}};
    const QPointF dy[] = {{0, k}, {0, k}, {0, -k}, {0, -k}};
    for (int i = 0; i < 4; ++i)
    {
        p.drawLine(corners[i], corners[i] + dx[i]);
        p.drawLine(corners[i], corners[i] + dy[i]);
    }
}

void DrawMicrophone(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal w = box.width();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(box.center().x() - w * 0.17, box.top(), w * 0.34, box.height() * 0.6), w * 0.17, w * 0.17);
    p.setPen(QPen(c, std::max<qreal>(1.5, w * 0.08), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(box.center().x() - w * 0.3, box.top() + box.height() * 0.2, w * 0.6, box.height() * 0.56),
              180 * 16, 180 * 16);
    p.drawLine(QPointF(box.center().x(), box.top() + box.height() * 0.76), QPointF(box.center().x(), box.bottom()));
    p.drawLine(QPointF(box.center().x() - w * 0.2, box.bottom()), QPointF(box.center().x() + w * 0.2, box.bottom()));
}

// A tap: a dot with two rings spreading from it.
void DrawTap(QPainter& p, const QRectF& box, const QColor& c)
{
    const QPointF m = box.center();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(m, box.width() * 0.12, box.width() * 0.12);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i)
    {
        QColor ring = c;
        ring.setAlpha(200 - 70 * i);
        p.setPen(QPen(ring, std::max<qreal>(1.2, box.width() * 0.06)));
        p.drawEllipse(m, box.width() * (0.12 + 0.17 * i), box.width() * (0.12 + 0.17 * i));
    }
}

void DrawShield(QPainter& p, const QRectF& box, const QColor& c)
{
    QPainterPath path;
    path.moveTo(box.center().x(), box.top());
    path.lineTo(box.right(), box.top() + box.height() * 0.2);
    path.cubicTo(box.right(), box.top() + box.height() * 0.7, box.center().x() + box.width() * 0.2, box.bottom() - 2,
                 box.center().x(), box.bottom());
    path.cubicTo(box.center().x() - box.width() * 0.2, box.bottom() - 2, box.left(), box.top() + box.height() * 0.7,
                 box.left(), box.top() + box.height() * 0.2);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void DrawWindowGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    p.setPen(QPen(c, std::max<qreal>(1.2, box.width() * 0.08)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, box.height() * 0.1, 0, -box.height() * 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(box.left(), box.top() + box.height() * 0.1, box.width(), box.height() * 0.2));
}

void DrawPin(QPainter& p, const QRectF& box, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.12));
    DrawArrow(p,
              QRectF(box.left() + box.width() * 0.15, box.top() + box.height() * 0.15, box.width() * 0.7,
                     box.height() * 0.55),
              Dir::Up, c);
    p.drawRect(QRectF(box.center().x() - box.width() * 0.07, box.top() + box.height() * 0.55, box.width() * 0.14,
                      box.height() * 0.45));
}

void DrawKeyboard(QPainter& p, const QRectF& box, const QColor& c)
{
    const QRectF body = box.adjusted(0, box.height() * 0.2, 0, -box.height() * 0.2);
    p.setPen(QPen(c, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal kw = body.width() / 7;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(body.left() + kw * (i + 1) - kw * 0.3, body.top() + body.height() * (0.2 + 0.3 * row),
                              kw * 0.6, body.height() * 0.18));
    p.drawRect(QRectF(body.left() + kw * 1.5, body.top() + body.height() * 0.78, kw * 4, body.height() * 0.12));
}

void DrawClipboard(QPainter& p, const QRectF& box, const QColor& c)
{
    p.setPen(QPen(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(box.width() * 0.12, box.height() * 0.1, -box.width() * 0.12, 0), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(box.center().x() - box.width() * 0.18, box.top(), box.width() * 0.36, box.height() * 0.2));
    DrawLines(p, box.adjusted(box.width() * 0.3, box.height() * 0.35, -box.width() * 0.3, -box.height() * 0.15), c, 3);
}

void DrawClock(QPainter& p, const QRectF& box, const QColor& c)
{
    p.setPen(QPen(c, std::max<qreal>(1.5, box.width() * 0.09), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    p.drawLine(box.center(), QPointF(box.center().x(), box.top() + box.height() * 0.22));
    p.drawLine(box.center(), QPointF(box.center().x() + box.width() * 0.24, box.center().y()));
}

// An input or output: a port with an arrow going in or out.
// Sharing: three linked nodes, the usual mark of something shared with others.
void DrawShare(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal d = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    const QPointF a(b.right() - d * 0.18, b.top() + d * 0.2);
    const QPointF m(b.left() + d * 0.2, b.center().y());
    const QPointF z(b.right() - d * 0.18, b.bottom() - d * 0.2);
    p.setPen(QPen(c, std::max<qreal>(1.2, d * 0.09)));
    p.drawLine(m, a);
    p.drawLine(m, z);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (const QPointF& n : {a, m, z})
        p.drawEllipse(n, d * 0.15, d * 0.15);
}

// A firmware update: an arrow down into a tray.
void DrawFirmware(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal d = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    const qreal w = std::max<qreal>(1.4, d * 0.1);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(b.center().x(), b.top() + d * 0.05), QPointF(b.center().x(), b.top() + d * 0.6));
    p.drawPolyline(QPolygonF() << QPointF(b.center().x() - d * 0.25, b.top() + d * 0.37)
                               << QPointF(b.center().x(), b.top() + d * 0.62)
                               << QPointF(b.center().x() + d * 0.25, b.top() + d * 0.37));
    p.drawPolyline(QPolygonF() << QPointF(b.left() + d * 0.1, b.top() + d * 0.65)
                               << QPointF(b.left() + d * 0.1, b.bottom() - d * 0.08)
                               << QPointF(b.right() - d * 0.1, b.bottom() - d * 0.08)
                               << QPointF(b.right() - d * 0.1, b.top() + d * 0.65));
}

void DrawPortArrow(QPainter& p, const QRectF& box, bool in, const QColor& c)
{
    p.setPen(QPen(c, std::max<qreal>(1.5, box.width() * 0.08)));
    p.setBrush(Qt::NoBrush);
    const QRectF port(in ? box.right() - box.width() * 0.4 : box.left(), box.top() + box.height() * 0.2,
                      box.width() * 0.4, box.height() * 0.6);
    p.drawRoundedRect(port, 2, 2);
    const QRectF arrow(in ? box.left() : box.left() + box.width() * 0.45, box.top() + box.height() * 0.25,
                       box.width() * 0.55, box.height() * 0.5);
    DrawArrow(p, arrow, Dir::Right, c);
}

void DrawLoop(QPainter& p, const QRectF& box, const QColor& c)
{
    p.setPen(QPen(c, std::max<qreal>(1.5, box.width() * 0.09), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box.adjusted(2, 2, -2, -2), 30 * 16, 300 * 16);
    DrawArrow(
        p,
        QRectF(box.right() - box.width() * 0.4, box.top() - box.height() * 0.05, box.width() * 0.4, box.height() * 0.4),
        Dir::Up, c);
}

// ---- Lamps, meters, bars, indicators ----------------------------------------------------------------------

// A small round lamp: off is its colour at 25% on the face, on the full colour with a soft glow ring.
void DrawLed(QPainter& p, const QRectF& r, const QColor& colour, bool on, qreal glow = 1.0)
{
    const QPointF m = r.center();
    const qreal rad = std::min(r.width(), r.height()) / 2;
    const qreal lamp = rad * 0.62;
    if (on)
    {
        QRadialGradient g(m, rad);
        QColor halo = colour;
        halo.setAlphaF(0.45 * glow);
        g.setColorAt(0.55, halo);
        halo.setAlpha(0);
        g.setColorAt(1.0, halo);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(m, rad, rad);
    }
    QColor fill = colour;
    if (!on)
        fill = QColor::fromRgbF(colour.redF() * 0.25 + Pal::kRaised.redF() * 0.75,
                                colour.greenF() * 0.25 + Pal::kRaised.greenF() * 0.75,
                                colour.blueF() * 0.25 + Pal::kRaised.blueF() * 0.75);
    QRadialGradient body(m - QPointF(lamp * 0.3, lamp * 0.3), lamp * 1.3);
    body.setColorAt(0, on ? fill.lighter(150) : fill.lighter(115));
    body.setColorAt(1, fill);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(body);
    p.drawEllipse(m, lamp, lamp);
}

// A segmented meter bar: green to the nominal level, amber above, red at the top; "empty" is the
// unlit segments.
void DrawMeter(QPainter& p, const QRectF& r, const QString& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Pal::kPage);
    p.drawRect(r);
    const int segments = std::max(4, int(r.width() / 6));
    const qreal w = r.width() / segments;
    for (int i = 0; i < segments; ++i)
    {
        const qreal f = qreal(i) / segments;
        QColor c = f < 0.7 ? Pal::kOk : f < 0.9 ? Pal::kWarning : Pal::kError;
        if (colour == QLatin1String("empty"))
            c = QColor::fromRgbF(c.redF() * 0.2 + 0.1, c.greenF() * 0.2 + 0.1, c.blueF() * 0.2 + 0.1);
        else if (colour == QLatin1String("green"))
            c = Pal::kOk;
        else if (colour == QLatin1String("orange"))
            c = Pal::kWarning;
        else if (colour == QLatin1String("red"))
            c = Pal::kError;
        p.setBrush(c);
        p.drawRect(QRectF(r.left() + i * w + 0.5, r.top() + 1, w - 1.5, r.height() - 2));
    }
}

void DrawBar(QPainter& p, const QRectF& r, bool full)
{
    const qreal rad = std::min<qreal>(3, r.height() / 2);
    p.setPen(QPen(Pal::kLine, 1));
    p.setBrush(Pal::kPage);
    p.drawRoundedRect(r, rad, rad);
    if (full)
    {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Pal::kInfo.lighter(120));
        g.setColorAt(1, Pal::kInfo.darker(110));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), rad, rad);
    }
}

void DrawRadio(QPainter& p, const QRectF& r, bool on)
{
    const QRectF c = GlyphBox(r, 0.9);
    p.setPen(QPen(on ? Pal::kAccent : Pal::kTextDim, 1.5));
    p.setBrush(Pal::kPage);
    p.drawEllipse(c);
    if (on)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::kAccent);
        p.drawEllipse(c.center(), c.width() * 0.24, c.width() * 0.24);
    }
}

void DrawCheckBox(QPainter& p, const QRectF& r, bool on)
{
    const QRectF c = GlyphBox(r, 0.9);
    p.setPen(QPen(on ? Pal::kAccent : Pal::kTextDim, 1.5));
    p.setBrush(on ? Pal::kAccent : Pal::kPage);
    p.drawRoundedRect(c, 2, 2);
    if (on)
        DrawCheckMark(p, c.adjusted(c.width() * 0.18, c.height() * 0.18, -c.width() * 0.18, -c.height() * 0.18),
                      Pal::kPage, 2);
}

void DrawScrollHandle(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Pal::kLine, 1));
    p.setBrush(QColor(0x4a, 0x4e, 0x54));
    const qreal rad = std::min(r.width(), r.height()) / 2 - 1;
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), rad, rad);
}

// ---- Pictures of devices ---------------------------------------------------------------------------------

void DrawRackUnit(QPainter& p, const QRectF& r, int leds, const QColor& lit)
{
    p.setPen(QPen(Pal::kLine, 1));
    p.setBrush(QColor(0x2a, 0x2d, 0x31));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x59, 0x5f));
    p.drawEllipse(QPointF(r.left() + 4, r.center().y()), 1.5, 1.5);
    p.drawEllipse(QPointF(r.right() - 4, r.center().y()), 1.5, 1.5);
    for (int i = 0; i < leds; ++i)
    {
        const qreal x = r.left() + 10 + i * (r.width() - 20) / std::max(1, leds);
        p.setBrush(i % 3 == 0 ? lit : QColor(0x44, 0x48, 0x4d));
        p.drawRect(QRectF(x, r.center().y() - 1.5, 3, 3));
    }
}

void DrawDevicePicture(QPainter& p, const QImage& image, const QString& base)
{
    const QRectF r = Inner(image, 2);
    if (base.endsWith(QLatin1String("empty")))
    {
        // An empty slot: a dashed outline.
        p.setPen(QPen(Pal::kLine, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(4, r.height() * 0.25, -4, -r.height() * 0.25), 3, 3);
        return;
    }
    if (base.endsWith(QLatin1String("daw")))
    {
        // A computer running an audio workstation: a screen with waveform lanes on a stand.
        const QRectF screen(r.left() + r.width() * 0.15, r.top() + r.height() * 0.1, r.width() * 0.7, r.height() * 0.6);
        p.setPen(QPen(Pal::kLine, 1.5));
        p.setBrush(Pal::kPage);
        p.drawRoundedRect(screen, 2, 2);
        p.setPen(QPen(Pal::kInfo, 1.2));
        for (int lane = 0; lane < 3; ++lane)
        {
            const qreal y = screen.top() + screen.height() * (0.25 + 0.25 * lane);
            QPainterPath wave;
            wave.moveTo(screen.left() + 4, y);
            for (qreal x = screen.left() + 4; x < screen.right() - 4; x += 3)
                wave.lineTo(x, y + std::sin(x * (0.5 + lane * 0.3)) * 2.5);
            p.drawPath(wave);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::kLine);
        p.drawRect(QRectF(r.center().x() - 3, screen.bottom(), 6, r.height() * 0.12));
        p.drawRect(QRectF(r.center().x() - r.width() * 0.18, screen.bottom() + r.height() * 0.12, r.width() * 0.36, 3));
        return;
    }
    if (base.contains(QLatin1String("control_device")) || base.endsWith(QLatin1String("controls")))
    {
        // A control surface: a sloped desk with faders; the two surface kinds differ in fader count.
        const int faders = base.startsWith(QLatin1String("vedud"))    ? 8
                           : base.endsWith(QLatin1String("controls")) ? 4
                                                                      : 6;
        QPolygonF desk;
        desk << QPointF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.2)
             << QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.2) << QPointF(r.right(), r.bottom() - 4)
             << QPointF(r.left(), r.bottom() - 4);
        p.setPen(QPen(Pal::kLine, 1));
        p.setBrush(QColor(0x2a, 0x2d, 0x31));
        p.drawPolygon(desk);
        for (int i = 0; i < faders; ++i)
        {
            const qreal x = r.left() + r.width() * (0.18 + 0.64 * i / std::max(1, faders - 1));
            p.setPen(QPen(Pal::kPage, 2));
            p.drawLine(QPointF(x, r.top() + r.height() * 0.3), QPointF(x, r.bottom() - 10));
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 ? Pal::kTextDim : Pal::kText);
            p.drawRect(QRectF(x - 3, r.top() + r.height() * (0.4 + 0.08 * (i % 4)), 6, 4));
        }
        return;
    }
    // Racks: one unit (I/O, rack A/B) or a full stack of servers.
    int units = 1;
    QColor lit = Pal::kOk;
    if (base.endsWith(QLatin1String("full_tvn")) || base.endsWith(QLatin1String("servers")))
    {
        units = 3;
        lit = Pal::kInfo;
    }
    else if (base.endsWith(QLatin1String("rack_b")))
    {
        units = 2;
        lit = Pal::kWarning;
    }
    else if (base.endsWith(QLatin1String("rack_a")))
    {
        units = 2;
    }
    const qreal h = std::min<qreal>(r.height() / (units + 1), 18);
    const qreal top = r.center().y() - h * units / 2 - (units - 1);
    for (int u = 0; u < units; ++u)
        DrawRackUnit(p, QRectF(r.left() + 4, top + u * (h + 2), r.width() - 8, h), units == 1 ? 8 : 5, lit);
}

// ---- Message-box backgrounds with their icons -----------------------------------------------------------

enum class Icon
{
    None,
    Information,
    Question,
    Warning,
    Error
};

void DrawMessageIcon(QPainter& p, const QPointF& m, qreal radius, Icon icon)
{
    if (icon == Icon::None)
        return;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(int(radius * 1.3));
    if (icon == Icon::Warning)
    {
        // Amber triangle with a dark "!".
        QPainterPath tri;
        const qreal h = radius * 1.9;
        tri.moveTo(m.x(), m.y() - h * 0.55);
        tri.lineTo(m.x() + h * 0.62, m.y() + h * 0.45);
        tri.lineTo(m.x() - h * 0.62, m.y() + h * 0.45);
        tri.closeSubpath();
        p.setPen(QPen(Pal::kWarning, radius * 0.18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Pal::kWarning);
        p.drawPath(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::kPage);
        const qreal w = radius * 0.2;
        p.drawRoundedRect(QRectF(m.x() - w / 2, m.y() - h * 0.25, w, h * 0.42), w / 2, w / 2);
        p.drawEllipse(QPointF(m.x(), m.y() + h * 0.3), w * 0.62, w * 0.62);
        return;
    }
    const QColor ring = icon == Icon::Error ? Pal::kError : Pal::kInfo;
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(m, radius, radius);
    if (icon == Icon::Error)
    {
        const qreal k = radius * 0.42;
        DrawCross(p, QRectF(m.x() - k, m.y() - k, 2 * k, 2 * k), Qt::white, radius * 0.22);
        return;
    }
    if (icon == Icon::Information)
    {
        DrawInfoDot(p, QRectF(m.x() - radius * 0.9, m.y() - radius * 0.9, radius * 1.8, radius * 1.8), ring, Qt::white);
        return;
    }
    // The question mark as a glyph outline, centred on its ink.
    QPainterPath q;
    q.addText(0, 0, font, QStringLiteral("?"));
    const QRectF ink = q.boundingRect();
    q.translate(m - ink.center());
    p.setBrush(Qt::white);
    p.drawPath(q);
}

void DrawMessageBackground(QPainter& p, const QImage& image, Icon icon)
{
    // A flat panel: a box that grows past the image's size continues in the same colour.
    p.fillRect(image.rect(), Pal::kPanel);
    // The icon sits in the column left of the text, level with its first lines.
    DrawMessageIcon(p, QPointF(78, 72), 30, icon);
}

// ---- Names to drawings -------------------------------------------------------------------------------------

bool Is(const Name& n, const char* pattern)
{
    return QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(pattern))).match(n.base).hasMatch();
}

QColor NameBandColour(const QString& base)
{
    // Name plates of the top bar: a band in the kind's colour.
    if (base.startsWith(QLatin1String("aux")))
        return QColor(0x3c, 0xba, 0x6e);
    if (base.startsWith(QLatin1String("dca")))
        return QColor(0xc0, 0x6a, 0xd0);
    if (base.startsWith(QLatin1String("grp")))
        return QColor(0x2a, 0xb0, 0xb8);
    if (base.startsWith(QLatin1String("main")))
        return QColor(0xe0, 0x48, 0x3f);
    if (base.startsWith(QLatin1String("monitor")))
        return QColor(0xd8, 0xc0, 0x40);
    if (base.startsWith(QLatin1String("mtx")))
        return QColor(0x8a, 0x70, 0xe0);
    if (base.startsWith(QLatin1String("session")))
        return Pal::kTextDim;
    return Pal::kInfo;
}

void DrawOne(QPainter& p, const QImage& image, const QString& resourcePath)
{
    const Name n = Parse(resourcePath);
    const QRectF r = Inner(image);
    const QRectF glyph = GlyphBox(r, 0.56);
    const QColor ink = GlyphColour(n.state);
    const bool pressed = n.state == State::Down;
    // Glyphs on a pressed face shift by a pixel, as a pressed caption does.
    const QRectF glyphBox = pressed ? glyph.translated(1, 1) : glyph;

    // Message boxes' backgrounds with their icons.
    if (n.folder == QLatin1String("custom_controls"))
    {
        static const struct
        {
            const char* base;
            Icon icon;
        } kBoxes[] = {{"qwes_bg", Icon::Question},      {"information_bg", Icon::Information},
                      {"error_bg", Icon::Error},        {"warning_bg", Icon::Warning},
                      {"warning_xl_bg", Icon::Warning}, {"noicon_xl_bg", Icon::None}};
        const QString stem = QFileInfo(resourcePath).completeBaseName();
        for (const auto& b : kBoxes)
        {
            if (stem == QLatin1String(b.base))
            {
                DrawMessageBackground(p, image, b.icon);
                return;
            }
        }
    }

    // Tabs and selectors.
    if (Is(n, "KQ_tab_btn|selected_custom_tab_btn|unselected_custom_tab_btn"))
    {
        State s = n.state;
        if (n.base.startsWith(QLatin1String("selected")))
            s = State::On;
        DrawTabFace(p, r, s);
        return;
    }
    if (n.base.startsWith(QLatin1String("lite_tab_")))
    {
        DrawSegmentFace(p, r, n.state, n.base.mid(9));
        return;
    }
    if (Is(n, "left_tab|show_tab_view_selector_btn"))
    {
        // Selector faces: the chosen page's button is the accent face (its caption dark on it).
        DrawFace(p, r.adjusted(1, 1, -1, -1), n.state == State::On ? State::On : State::Normal, 4);
        return;
    }

    // Lamps.
    if (Is(n, "tempo_led"))
    {
        DrawLed(p, r, Pal::kAccent, n.state == State::On);
        return;
    }
    if (n.base.startsWith(QLatin1String("cue_on")))
    {
        // The cue lamp's blink, frame by frame.
        const int frame = n.base.mid(6).toInt();
        DrawLed(p, r, Pal::kAccent, true, 0.2 + 0.15 * frame);
        return;
    }
    if (Is(n, "tvn"))
    {  // the network lamp, disabled
        DrawLed(p, r, Pal::kTextDisabled, false);
        return;
    }
    if (n.base.startsWith(QLatin1String("tvn_")))
    {
        const QColor c = n.base.contains(QLatin1String("green")) ? Pal::kOk : Pal::kError;
        DrawLed(p, r, c, true);
        if (n.base.endsWith(QLatin1String("_KQ")))
        {
            // The KQ4's lamp carries a network mark: a thin ring around it.
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(GlyphBox(r, 0.95));
        }
        return;
    }
    if (n.base.startsWith(QLatin1String("vn_connected")) || n.base.startsWith(QLatin1String("vn_disconnected")))
    {
        const bool up = n.base.startsWith(QLatin1String("vn_connected"));
        DrawLed(p, r, up ? Pal::kOk : Pal::kError, true);
        if (n.base.endsWith(QLatin1String("_mac")))
        {
            p.setPen(QPen(up ? Pal::kOk : Pal::kError, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(GlyphBox(r, 0.95));
        }
        return;
    }
    if (Is(n, "bpm"))
    {
        DrawLed(p, r, Pal::kAccent, n.state == State::On);
        return;
    }
    if (Is(n, "fw_error"))
    {
        DrawLed(p, r, Pal::kError, true);
        DrawCross(p, GlyphBox(r, 0.22), Qt::white, 1.5);
        return;
    }

    // Meters and bars.
    if (n.base.startsWith(QLatin1String("dsp_meter_")))
    {
        DrawMeter(p, r, n.base.section(QLatin1Char('_'), 2, 2));
        return;
    }
    if (Is(n, "progress_empty|progres_bar_empty|progress_full|progres_bar_full"))
    {
        DrawBar(p, r, n.base.endsWith(QLatin1String("full")));
        return;
    }
    if (Is(n, "radio_button|preset_selector_radio"))
    {
        DrawRadio(p, r, n.state == State::On);
        return;
    }
    if (Is(n, "button"))
    {  // check-box indicators
        DrawCheckBox(p, r, n.state == State::On);
        return;
    }
    if (Is(n, "preset_selector_scroll_handle"))
    {
        DrawScrollHandle(p, r);
        return;
    }
    if (Is(n, "preset_selector_scroll_bg|scroll_bg"))
    {
        p.setPen(QPen(Pal::kLine, 1));
        p.setBrush(Pal::kPage);
        p.drawRoundedRect(r, 3, 3);
        return;
    }

    // A device tile's header: a plain raised strip under the tile's number and name, the kind's
    // colour as a band along its bottom edge; nothing is drawn where the name goes.
    if (n.base.startsWith(QLatin1String("device_menu_")))
    {
        const QString kind = n.base.mid(12);
        if (kind == QLatin1String("empty"))
        {
            p.setPen(QPen(Pal::kLine, 1));
            p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
            return;
        }
        DrawPanel(p, r, Pal::kRaised, true, false);
        QColor band = Pal::kOk;
        if (kind == QLatin1String("rack_b"))
            band = QColor(0x2a, 0xb0, 0xb8);
        else if (kind == QLatin1String("servers"))
            band = Pal::kInfo;
        else if (kind == QLatin1String("controls"))
            band = QColor(0x8a, 0x70, 0xe0);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRect(QRectF(r.left(), r.bottom() - 3, r.width(), 3));
        return;
    }

    // Pictures.
    if (n.base.startsWith(QLatin1String("vn_device_image_")) || n.base.contains(QLatin1String("control_device")))
    {
        DrawDevicePicture(p, image, n.base);
        return;
    }
    if (n.base.startsWith(QLatin1String("patch_corner_")))
    {
        // The corner of the patch grid, where the row and the column headers meet: the sub view's own
        // picture (the main selector's glyph; A or B for the two input banks) in the kind's colour,
        // which also runs along the edges that touch the headers.
        DrawPanel(p, r, Pal::kPanel, true, false);
        const QString kind = n.base.mid(13);
        QColor band = Pal::kOk;
        if (kind == QLatin1String("inputB"))
            band = QColor(0x2a, 0xb0, 0xb8);
        else if (kind == QLatin1String("output"))
            band = Pal::kInfo;
        else if (kind == QLatin1String("internal"))
            band = Pal::kAccent;
        else if (kind == QLatin1String("device"))
            band = QColor(0x8a, 0x70, 0xe0);
        else if (kind == QLatin1String("delay"))
            band = QColor(0xc0, 0x6a, 0xd0);
        const QRectF glyph = GlyphBox(r, 0.5).translated(0, -r.height() * 0.06);
        if (kind.startsWith(QLatin1String("input")))
            DrawPortArrow(p, glyph, true, band);
        else if (kind == QLatin1String("output"))
            DrawPortArrow(p, glyph, false, band);
        else if (kind == QLatin1String("internal"))
            DrawLoop(p, glyph, band);
        else if (kind == QLatin1String("device"))
            DrawRackUnit(p, glyph.adjusted(-4, glyph.height() * 0.3, 4, -glyph.height() * 0.3), 4, band);
        else if (kind == QLatin1String("delay"))
            DrawClock(p, glyph, band);
        if (kind.startsWith(QLatin1String("input")))
        {
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(int(r.height() * 0.2));
            p.setFont(f);
            p.setPen(band);
            p.drawText(QRectF(r.left(), glyph.bottom(), r.width(), r.bottom() - 4 - glyph.bottom()), Qt::AlignCenter,
                       kind.right(1));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRect(QRectF(r.left(), r.bottom() - 3, r.width(), 3));
        p.drawRect(QRectF(r.right() - 3, r.top(), 3, r.height()));
        return;
    }
    if (Is(n, "cell_paste_mode_image"))
    {
        DrawClipboard(p, GlyphBox(r, 0.9), Pal::kAccent);
        return;
    }
    if (Is(n, "gloss_topbar"))
    {
        // A sheen laid over the top bar: white fading out downwards.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(255, 255, 255, 28));
        g.setColorAt(0.5, QColor(255, 255, 255, 6));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(r, g);
        return;
    }
    if (n.base.startsWith(QLatin1String("SplashScreen")))
    {
        // The splash: the page colour with a row of fader strips; the network edition adds links.
        DrawPanel(p, r, Pal::kPage, true, false);
        const int strips = 12;
        for (int i = 0; i < strips; ++i)
        {
            const qreal x = r.left() + r.width() * (0.12 + 0.76 * i / (strips - 1));
            p.setPen(QPen(Pal::kLine, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, r.height() * 0.3), QPointF(x, r.height() * 0.75));
            p.setPen(Qt::NoPen);
            p.setBrush(i == 5 ? Pal::kAccent : Pal::kTextDim);
            p.drawRoundedRect(QRectF(x - 7, r.height() * (0.4 + 0.2 * std::fabs(std::sin(i * 0.9))), 14, 8), 2, 2);
        }
        if (n.base.endsWith(QLatin1String("VN")))
        {
            p.setPen(QPen(Pal::kInfo, 2));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(r.width() * (0.3 + 0.2 * i), r.height() * 0.86),
                           QPointF(r.width() * (0.4 + 0.2 * i), r.height() * 0.86));
        }
        return;
    }

    // Backgrounds of pages, bars, strips, name plates and dialogs.
    const bool background = n.base.startsWith(QLatin1String("bg_")) || n.base.endsWith(QLatin1String("_bg")) ||
                            n.base.endsWith(QLatin1String("_panel")) ||
                            Is(n, "left-side_bg|device_bg|preset_selector|bg_palette");
    if (background)
    {
        if (n.base.endsWith(QLatin1String("_name_bg")) && n.folder == QLatin1String("TopBar"))
        {
            // The top bar's channel frame behind the name and its navigation buttons: one raised
            // panel with the kind's colour band along its foot.
            p.setPen(QPen(Pal::kLine, 1));
            p.setBrush(Pal::kPanel);
            p.drawRoundedRect(r, 3, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(NameBandColour(n.base));
            p.drawRect(QRectF(r.left() + 3, r.bottom() - 2, r.width() - 6, 2));
            return;
        }
        if (n.base.endsWith(QLatin1String("_name_bg")))
        {
            // A name plate: an inset display with the kind's colour band at its left.
            p.setPen(QPen(Pal::kLine, 1));
            p.setBrush(Pal::kPage);
            p.drawRoundedRect(r, 3, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(NameBandColour(n.base));
            p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 2, 4, r.height() - 4), 1, 1);
            return;
        }
        if (n.base.startsWith(QLatin1String("bg_top")))
        {
            // The top bar: slightly raised over the page, a separator line at its bottom edge.
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, QColor(0x2c, 0x2f, 0x33));
            g.setColorAt(1, QColor(0x22, 0x24, 0x27));
            p.fillRect(r, g);
            p.setPen(QPen(Pal::kLine, 1));
            p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
            if (n.base.contains(QLatin1String("topLeft")))
                p.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom()));
            return;
        }
        // Side strips of the setup and show pages and the selector panels.
        const bool strip = n.base.contains(QLatin1String("left")) || n.base.contains(QLatin1String("right")) ||
                           n.base.contains(QLatin1String("side")) || n.base.contains(QLatin1String("selector"));
        const bool dialog = n.folder == QLatin1String("custom_controls") ||
                            n.folder == QLatin1String("AboutDialog_KQ") || n.folder == QLatin1String("AppWizard") ||
                            n.folder == QLatin1String("custom_controls_YJ");
        DrawPanel(p, r, strip ? Pal::kPanel : dialog ? Pal::kPanel : Pal::kPage, strip || dialog, !strip && !dialog);
        if (n.state == State::On)
        {
            p.setPen(Qt::NoPen);
            p.setBrush(Pal::kAccent);
            p.drawRect(QRectF(r.left(), r.top(), 3, r.height()));
        }
        return;
    }

    // The U/I settings page: the user key's text plate (an inset display under the key's short
    // text), the PRE and POST boxes (checked boxes like the page's others) and the function box (a
    // field with its menu arrow at the right end, where no function name runs into it).
    if (n.folder == QLatin1String("setuptab_kq/ui_settings"))
    {
        if (Is(n, "window_on_user"))
        {
            p.setPen(QPen(Pal::kLine, 1));
            p.setBrush(Pal::kPage);
            p.drawRoundedRect(r, 2, 2);
            return;
        }
        if (Is(n, "pre|post"))
        {
            DrawCheckBox(p, r, true);
            return;
        }
        if (Is(n, "down_arrow"))
        {
            DrawMenuField(p, r, pressed, r.height() * 0.7);
            return;
        }
    }
    // The set-up wizard's network list: the same kind of field, stretched over the whole list, so
    // its arrow sits in the list's drop-down part at the right end, clear of the chosen text.
    if (n.folder == QLatin1String("AppWizard") && Is(n, "selest_io_combo"))
    {
        DrawMenuField(p, r, pressed, r.height() * 0.4);
        return;
    }

    // The SHOW page's scope and recall-safe tiles: most of them are on most of the time, so on is
    // the face with an accent bar along its bottom edge (the caption turns bright), not an accent
    // fill that would light up the whole page; recall safe adds the blue ring.
    if (n.folder == QLatin1String("ShowTab_KQ") && (n.state == State::On || n.state == State::OnRc) &&
        Is(n, "channel_scope|channel_recall_safe|name|preamp|input|mtx_input|plugin_[1-8]|aux_efx|aux_mon|pan|route"
              "|mute|fader|mutegrp|output|windows|tavik|filters|eq|dyn"))
    {
        DrawFace(p, r, State::Normal);
        if (n.state == State::OnRc)
        {
            p.setPen(QPen(Pal::kInfo, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Pal::kAccent);
        p.drawRoundedRect(QRectF(r.left() + 4, r.bottom() - 5, r.width() - 8, 3), 1, 1);
        return;
    }

    if (n.folder == QLatin1String("TopBar"))
    {
        if (Is(n, "tap_bpm"))
        {
            // The display the tempo figure is written on: an inset field, no glyph under the digits.
            p.setPen(QPen(Pal::kLine, 1));
            p.setBrush(Pal::kPage);
            p.drawRoundedRect(r.adjusted(2, 2, -2, -1), 3, 3);
            return;
        }
        if (Is(n, "tap"))
        {
            // The tap button lies under the tempo display (its top 20 px): its glyph stands below.
            DrawFace(p, r, n.state);
            const QRectF below(r.left(), r.top() + 20, r.width(), r.height() - 20);
            DrawTap(p, GlyphBox(below, 0.62).translated(pressed ? 1 : 0, pressed ? 1 : 0), ink);
            return;
        }
        if (Is(n, "channel_menu_arrow"))
        {
            // The middle of the three navigation buttons: its widget runs 7 px under the previous
            // button and 4 px under the next one, so its face keeps to the room between them.
            const QRectF face = r.adjusted(7, 0, -4, 0);
            DrawFace(p, face, n.state);
            DrawArrow(p, GlyphBox(face, 0.5).translated(pressed ? 1 : 0, pressed ? 1 : 0), Dir::Down, ink);
            return;
        }
        if (Is(n, "channel_safe"))
        {
            // A small lamp-like mark over the navigation: the shield alone, the label's full height.
            DrawShield(p, GlyphBox(r, 1.0), Pal::kAccent);
            return;
        }
    }

    // The step buttons' arrows of a number field: the arrow alone, the face is the field's.
    if (Is(n, "stepper_raise|stepper_lower"))
    {
        DrawArrow(p, r, n.base == QLatin1String("stepper_raise") ? Dir::Up : Dir::Down, ink);
        return;
    }

    // Everything else is a button face in its state, with the glyph its name calls for.
    DrawFace(p, r, n.state == State::Normal && !n.hadSuffix ? State::Normal : n.state);
    const std::vector<std::pair<const char*, std::function<void()>>> glyphs = {
        {"errow_up|preset_selector_up", [&] { DrawArrow(p, glyphBox, Dir::Up, ink); }},
        {"errow_down|preset_selector_down|cb_down_arrow|down_arrow|channel_menu_arrow|preset_arrow|selest_io_combo",
         [&] { DrawArrow(p, glyphBox, Dir::Down, ink); }},
        {"errow_left|prev", [&] { DrawArrow(p, glyphBox, Dir::Left, ink); }},
        {"errow_right|arrow", [&] { DrawArrow(p, glyphBox, Dir::Right, ink); }},
        {"next",
         [&] {
             if (n.folder == QLatin1String("TopBar") || n.folder == QLatin1String("ShowTab_KQ"))
                 DrawArrow(p, glyphBox, Dir::Right, ink);
         }},
        {"next_track", [&] { DrawSkip(p, glyphBox, true, ink); }},
        {"prev_track", [&] { DrawSkip(p, glyphBox, false, ink); }},
        {"cogwheel|settings", [&] { DrawGear(p, glyphBox, ink); }},
        {"sharing", [&] { DrawShare(p, glyphBox, ink); }},
        // The device tile's firmware button: lit (an update waits) it is the accent face.
        {"fw", [&] { DrawFirmware(p, glyphBox, ink); }},
        {"about", [&] { DrawInfoDot(p, glyphBox, ink, ink); }},
        {"full_screen", [&] { DrawFullScreen(p, glyphBox, ink); }},
        {"talk", [&] { DrawMicrophone(p, glyphBox, ink); }},
        {"tap|tap_bpm", [&] { DrawTap(p, glyphBox, n.base == QLatin1String("tap_bpm") ? Pal::kAccent : ink); }},
        {"locked", [&] { DrawPadlock(p, glyphBox, true, ink); }},
        {"unlocked|unlock", [&] { DrawPadlock(p, glyphBox, false, ink); }},
        {"channel_safe", [&] { DrawShield(p, glyphBox, ink); }},
        {"scene_menu|scenes_menu", [&] { DrawLines(p, glyphBox, ink, 3); }},
        {"close",
         [&] {
             if (n.folder == QLatin1String("FloatingWindows") || n.folder == QLatin1String("ShowTab_KQ"))
                 DrawCross(p, GlyphBox(glyphBox, 0.7), ink, 2);
         }},
        {"close_all",
         [&] {
             DrawCross(p, GlyphBox(glyphBox, 0.6).translated(-2, -2), ink, 2);
             DrawCross(p, GlyphBox(glyphBox, 0.6).translated(3, 3), ink, 2);
         }},
        {"always_on_top", [&] { DrawPin(p, glyphBox, ink); }},
        {"plugin_bypass|quit", [&] { DrawPower(p, glyphBox, ink); }},
        {"clear_solo", [&] { DrawLed(p, glyphBox, Pal::kAccent, n.state == State::On); }},
        {"id|vn_dev_id", [&] { DrawLed(p, glyphBox, Pal::kInfo, n.state == State::On); }},
        // The tick stands at the face's left end; the button's caption takes the rest.
        {"fw_done",
         [&] {
             const QRectF left = glyphBox.translated(r.left() + r.height() / 2 - glyphBox.center().x(), 0);
             DrawCheckMark(p, left, n.state == State::On ? ink : Pal::kOk, 2.5);
         }},
        {"fw_force_enable", [&] { DrawMessageIcon(p, glyphBox.center(), glyphBox.width() * 0.45, Icon::Warning); }},
        {"key_board", [&] { DrawKeyboard(p, GlyphBox(r, 0.8).translated(pressed ? 1 : 0, pressed ? 1 : 0), ink); }},
        {"window_on_user|windows",
         [&] {
             // The SHOW tab's Windows section tile says its name in words instead.
             if (n.folder != QLatin1String("ShowTab_KQ"))
                 DrawWindowGlyph(p, glyphBox, ink);
         }},
        {"main_panel_input", [&] { DrawPortArrow(p, glyphBox, true, ink); }},
        {"main_panel_output", [&] { DrawPortArrow(p, glyphBox, false, ink); }},
        {"main_panel_int", [&] { DrawLoop(p, glyphBox, ink); }},
        {"main_panel_device",
         [&] {
             DrawRackUnit(p, glyphBox.adjusted(-4, glyphBox.height() * 0.3, 4, -glyphBox.height() * 0.3), 4, Pal::kOk);
         }},
        {"main_panel_delay", [&] { DrawClock(p, glyphBox, ink); }},
        // The confirmation dialogs' captionless OK and Cancel buttons.
        {"ok",
         [&] {
             if (n.folder == QLatin1String("custom_controls_YJ"))
                 DrawCheckMark(p, GlyphBox(glyphBox, 0.8), Pal::kOk, 2.5);
         }},
        {"cancel",
         [&] {
             if (n.folder == QLatin1String("custom_controls_YJ"))
                 DrawCross(p, GlyphBox(glyphBox, 0.6), ink, 2);
         }},
    };
    for (const auto& g : glyphs)
    {
        if (Is(n, g.first))
        {
            g.second();
            break;
        }
    }
}

// Writes the image as an 8-bit PNG chosen for the program's start-up, which decodes dozens of these
// before its window first paints: rows unfiltered (the drawings are flat fills and gradients, for
// which the row filters gain little and cost the reader a pass over every byte) and a fast
// compression level, whose greedy matches leave the reader fewer long overlapping copies. The
// pixels are those Qt's own writer would store: straight alpha, and no alpha channel at all for an
// image without a transparent pixel.
bool IsOpaque(const QImage& rgba)
{
    for (int y = 0; y < rgba.height(); ++y)
    {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
        {
            if (line[4 * x + 3] != 0xff)
                return false;
        }
    }
    return true;
}

bool WritePng(const QImage& drawn, const QString& outFile)
{
    const QImage image = drawn.convertToFormat(QImage::Format_RGBA8888);
    // Read after libpng's error jump lands at setjmp below: volatile, so no register copy of it is lost.
    const volatile bool opaque = IsOpaque(image);
    FILE* file = std::fopen(QFile::encodeName(outFile).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // the fourth byte of each pixel is not written
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void DrawImage(const QString& resourcePath, const QSize& size, const QString& outFile)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawOne(p, image, resourcePath);
    p.end();

    QDir().mkpath(QFileInfo(outFile).path());
    if (!WritePng(image, outFile))
    {
        std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(outFile));
        std::exit(1);
    }
}

// One page with every PNG below the folder, each scaled into a cell with its path underneath.
int WriteContactSheet(const QString& folder, const QString& outFile)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    if (files.isEmpty())
    {
        std::fprintf(stderr, "imagegen: no images below %s\n", qPrintable(folder));
        return 1;
    }
    const int columns = 12, cellW = 150, imageH = 80, labelH = 28, pad = 6;
    const int rows = (int(files.size()) + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * (imageH + labelH), QImage::Format_RGB32);
    sheet.fill(QColor(0x12, 0x13, 0x15));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    const QDir root(folder);
    for (int i = 0; i < files.size(); ++i)
    {
        const QImage image(files[i]);
        const QRect cell((i % columns) * cellW, (i / columns) * (imageH + labelH), cellW, imageH + labelH);
        const QRect area = cell.adjusted(pad, pad, -pad, -labelH);
        // A checker shows where an image is transparent.
        p.fillRect(area, QColor(0x1b, 0x1d, 0x1f));
        const QSize shown = image.size().boundedTo(area.size()) == image.size()
                                ? image.size()
                                : image.size().scaled(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2, shown.width(),
                           shown.height());
        p.drawImage(target, image);
        p.setPen(QColor(0xa2, 0xa7, 0xad));
        const QString label = root.relativeFilePath(files[i]).section(QStringLiteral("Images/"), -1);
        p.drawText(QRect(cell.left() + 2, area.bottom() + 2, cellW - 4, labelH - 2),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
                   QStringLiteral("%1 (%2x%3)").arg(label).arg(image.width()).arg(image.height()));
    }
    p.end();
    if (!sheet.save(outFile, "PNG"))
    {
        std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(outFile));
        return 1;
    }
    std::printf("imagegen: contact sheet of %d images written to %s\n", int(files.size()), qPrintable(outFile));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--contact-sheet"))
        return WriteContactSheet(args[2], args[3]);
    if (args.size() != 4)
    {
        std::fprintf(stderr, "usage: imagegen <resources.qrc> <size table> <output folder>\n"
                             "       imagegen --contact-sheet <image folder> <sheet.png>\n");
        return 2;
    }

    std::vector<std::pair<QRegularExpression, std::pair<bool, QSize>>> rules;
    QFile table(args[2]);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        std::fprintf(stderr, "imagegen: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    QTextStream tableIn(&table);
    while (!tableIn.atEnd())
    {
        const QString line = tableIn.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (f.size() != 3)
        {
            std::fprintf(stderr, "imagegen: bad size line: %s\n", qPrintable(line));
            return 1;
        }
        // A pattern with a '/' matches the whole path, otherwise the file name.
        rules.push_back({QRegularExpression(QRegularExpression::wildcardToRegularExpression(f[0])),
                         {f[0].contains(QLatin1Char('/')), QSize(f[1].toInt(), f[2].toInt())}});
    }

    QFile qrc(args[1]);
    if (!qrc.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        std::fprintf(stderr, "imagegen: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QRegularExpression fileEntry(QStringLiteral("<file>([^<]+\\.png)</file>"));
    int count = 0;
    auto it = fileEntry.globalMatch(QString::fromUtf8(qrc.readAll()));
    while (it.hasNext())
    {
        const QString path = it.next().captured(1);
        QSize size(64, 32);
        for (const auto& rule : rules)
        {
            if (rule.first.match(rule.second.first ? path : QFileInfo(path).fileName()).hasMatch())
            {
                size = rule.second.second;
                break;
            }
        }
        DrawImage(path, size, QDir(args[3]).filePath(path));
        ++count;
    }
    if (count == 0)
    {
        std::fprintf(stderr, "imagegen: no images listed in %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
