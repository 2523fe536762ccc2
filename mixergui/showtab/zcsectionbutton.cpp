#include "zcsectionbutton.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kTextDisabled(0x62, 0x67, 0x6d);
const QColor kTextSecondary(0xa2, 0xa7, 0xad);
const QColor kText(0xe8, 0xe8, 0xe8);

}  // namespace

ZCSectionButton::ZCSectionButton(const QString& caption, QWidget* parent) : QPushButton(parent), m_Caption(caption)
{
    setAccessibleName(caption);
}

QColor ZCSectionButton::CaptionColor() const
{
    // An on tile is the face with an accent bar: its caption turns bright, an off one stays in the
    // secondary grey, so the two tell apart at a glance. A plain push button is always bright.
    if (!isEnabled())
        return kTextDisabled;
    return isCheckable() && !isChecked() ? kTextSecondary : kText;
}

void ZCSectionButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    // A text the form or the selector gives the button wins over the caption.
    if (m_Caption.isEmpty() || !text().isEmpty())
        return;
    QPainter painter(this);
    // Never clipped: a caption wider than the face is drawn smaller.
    QFont captionFont = font();
    while (QFontMetrics(captionFont).horizontalAdvance(m_Caption) > width() - 6 && captionFont.pointSizeF() > 6.0)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    painter.setFont(captionFont);
    painter.setPen(CaptionColor());
    const QRect face = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(face, Qt::AlignCenter, m_Caption);
}
