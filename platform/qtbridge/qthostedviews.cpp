// Painting hosted plug-in views with Qt (see qthostedviews.h).
#include "qthostedviews.h"

#include <QFont>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QImage>
#include <QPainter>

#include "nativegdi.h"
#include "nativehostedviews.h"
#include "nativewindow.h"

namespace tqNative {
namespace QtBridge {

namespace {
// Replays the drawing recorded for native view windows through a QPainter. PaintHostedViews goes
// through the top-level windows, picks the visible ones whose host property equals the given id,
// and passes each recorded operation to Paint, which turns it into painter calls with the colour
// and font conversions. Nothing is kept between calls, so windows, properties and records are read
// afresh each time.
QColor ToQColor(ColourRef colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QFont ToQFont(const LogFontRecord& record)
{
    QFont font(QString::fromLatin1(record.faceName[0] ? record.faceName : "Arial"));
    // A negative height counts by its magnitude, so -12 gives 12 pixels; 0 becomes 1 because Qt
    // rejects pixel sizes below 1.
    font.setPixelSize(std::max(1, std::abs(record.height)));
    font.setBold(record.weight >= 600);
    font.setItalic(record.italic != 0);
    return font;
}

void Paint(QPainter& painter, const DcOp& op)
{
    switch (op.type)
    {
    case DcOp::Type::Text:
    {
        // The right and bottom edges are exclusive, while a QRect made from two points includes
        // both: left 0 and right 40 fill columns 0 to 39.
        if (op.opaque)
            painter.fillRect(QRect(QPoint(op.opaqueRect.left, op.opaqueRect.top),
                                   QPoint(op.opaqueRect.right - 1, op.opaqueRect.bottom - 1)),
                             ToQColor(op.backColour));
        // Set before the ascent is read below, since fontMetrics() measures the painter's current
        // font.
        painter.setFont(ToQFont(op.fontRecord));
        painter.setPen(ToQColor(op.textColour));
        // The native origin is the text's top-left corner.
        painter.drawText(QPoint(op.from.x, op.from.y + painter.fontMetrics().ascent()),
                         QString::fromUtf8(op.text.c_str()));
        return;
    }
    case DcOp::Type::Line:
    {
        if (op.penInfo.style == kPenNull)
            return;
        QPen pen(ToQColor(op.penInfo.colour), std::max(1, op.penInfo.width));
        pen.setStyle(op.penInfo.style == kPenDash  ? Qt::DashLine
                     : op.penInfo.style == kPenDot ? Qt::DotLine
                                                   : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(op.from.x, op.from.y, op.to.x, op.to.y);
        return;
    }
    case DcOp::Type::Blit:
    {
        Size size;
        std::vector<std::uint8_t> bgra;
        if (!BitmapGetSize(op.bitmap, size) || !BitmapGetPixels(op.bitmap, bgra) ||
            bgra.size() < static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 4u)
            return;  // the bitmap is gone: nothing to show
        // Blue, green, red, alpha in memory is Qt's 32-bit RGB on a little-endian machine.
        const QImage image(bgra.data(), size.cx, size.cy, size.cx * 4, QImage::Format_RGB32);
        // The image borrows the bytes of bgra without copying them, so it has to be drawn while
        // that vector is alive.
        painter.drawImage(QPoint(op.from.x, op.from.y), image);
        return;
    }
    }
}
}  // namespace

int PaintHostedViews(QPainter& painter, quint64 hostWindow)
{
    int painted = 0;
    for (Handle window : TopLevelWindows())
    {
        if (GetProp(window, kHostedViewHostProp) != hostWindow || !IsWindowVisible(window))
            continue;
        const auto dc = static_cast<Handle>(GetProp(window, kHostedViewPictureProp));
        if (dc == kNoHandle)
            continue;
        Rect place;
        GetClientRect(window, place);
        // Saving and restoring keeps one view's clip, font and pen from reaching the next view or
        // the caller.
        painter.save();
        painter.setClipRect(QRect(place.left, place.top, place.right - place.left, place.bottom - place.top));
        for (const DcOp& op : DcOps(dc))
            Paint(painter, op);
        painter.restore();
        ++painted;
    }
    return painted;
}

}  // namespace QtBridge
}  // namespace tqNative
