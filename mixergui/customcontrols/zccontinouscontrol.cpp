// The drag-to-change numeric field; see the header.
#include "zccontinouscontrol.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

// Turns drags and typed text into one number, m_dValue, and reports it through SelectionChanged.
// Both ways go through text: a drag formats its new value first, and the validator must accept the
// text before the value changes. A press sets the reference coordinate, moves count whole steps
// from it, and the release reports the result with SelectionMade. SetRange has to come first,
// because the step starts at 0 and a drag could not change the value.
ZCContinousControl::ZCContinousControl(QWidget* parent) : ZCInLineTextEdit(parent), m_validator(this)
{
    // Values are formatted with QString::number, so they are read back in the same notation.
    m_validator.setLocale(QLocale::c());
    m_validator.setNotation(QDoubleValidator::StandardNotation);
    connect(this, &ZCInLineTextEdit::textEditCompleted, this, &ZCContinousControl::OnEditingFinished);
}

ZCContinousControl::~ZCContinousControl()
{
    RestoreCursor();
}

void ZCContinousControl::SetRange(double minimum, double maximum, double step, int decimals)
{
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    m_dStep = step;
    m_nDecimals = decimals;
    m_dValue = minimum;
    m_validator.setRange(minimum, maximum, decimals);
}

QString ZCContinousControl::Format(double x) const
{
    return QString::number(x, 'f', m_nDecimals);
}

bool ZCContinousControl::IsAcceptable(const QString& text) const
{
    QString copy = text;
    int pos = 0;
    // Only Acceptable counts: with a range of 10 to 20, a typed 5 is merely Intermediate and is
    // refused.
    return m_validator.validate(copy, pos) == QValidator::Acceptable;
}

void ZCContinousControl::SetValue(double x)
{
    const QString text = Format(x);
    if (!IsAcceptable(text))
        return;
    SetFullText(text);
    // The value keeps x unrounded: with one decimal, 2.34 is shown as 2.3 but stored as 2.34.
    m_dValue = x;
    emit SelectionChanged(x);
}

void ZCContinousControl::TakeTypedText()
{
    if (m_bTypedTextCheckedByOwner)
        return;
    if (IsAcceptable(text()))
    {
        m_dValue = QLocale::c().toDouble(text());
        emit SelectionChanged(m_dValue);
    }
    else
    {
        // m_dValue was not touched, so no signal is needed here.
        SetFullText(m_strTextBeforeEditing);
    }
}

void ZCContinousControl::OnEditingFinished()
{
    TakeTypedText();
}

void ZCContinousControl::focusOutEvent(QFocusEvent* e)
{
    TakeTypedText();
    ZCInLineTextEdit::focusOutEvent(e);
}

void ZCContinousControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Saved before the base class handles the event, since TakeTypedText falls back to this text.
    m_strTextBeforeEditing = text();
    ZCInLineTextEdit::mouseDoubleClickEvent(e);
}

void ZCContinousControl::enterEvent(QEvent* e)
{
    // Override cursors stack, so a second enter without a leave would otherwise leave one behind.
    RestoreCursor();
    QApplication::setOverrideCursor(m_orientation == Qt::Vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    m_bOverrideCursorSet = true;
    ZCInLineTextEdit::enterEvent(e);
}

void ZCContinousControl::leaveEvent(QEvent* e)
{
    RestoreCursor();
    ZCInLineTextEdit::leaveEvent(e);
}

void ZCContinousControl::RestoreCursor()
{
    if (m_bOverrideCursorSet)
    {
        QApplication::restoreOverrideCursor();
        m_bOverrideCursorSet = false;
    }
}

int ZCContinousControl::DragCoordinate(const QPoint& globalPos) const
{
    return m_orientation == Qt::Vertical ? globalPos.y() : globalPos.x();
}

void ZCContinousControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
    {
        m_nLastDragCoordinate = DragCoordinate(e->globalPos());
        m_pressPos = e->globalPos();
        m_bLeftPressed = true;
    }
    ZCInLineTextEdit::mousePressEvent(e);
    emit mousePressed(e);
}

void ZCContinousControl::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton)
    {
        const int current = DragCoordinate(e->globalPos());
        // Up (or left) raises the value; what is short of a whole step keeps adding up until it
        // makes one, and the rest of a step is dropped once the value moved.
        const int steps = (m_nLastDragCoordinate - current) / m_nPixelsPerStep;
        // With 10 pixels per step, a move from 300 to 285 gives 15 / 10 = 1 step, and counting
        // restarts at 285.
        if (steps != 0)
        {
            // Moved even if the candidate is refused, so turning back at a limit responds after
            // one step's distance.
            m_nLastDragCoordinate = current;
            const QString candidate = Format(steps * m_dStep + m_dValue);
            // A jump past the limit is refused whole, not clamped: at 9 with maximum 10 and step
            // 1, three steps give 12 and the value stays 9.
            if (IsAcceptable(candidate))
            {
                // Reading the rounded text back keeps floating-point errors from adding up over
                // many steps.
                m_dValue = QLocale::c().toDouble(candidate);
                SetFullText(candidate);
                emit SelectionChanged(m_dValue);
            }
        }
    }
    ZCInLineTextEdit::mouseMoveEvent(e);
}

void ZCContinousControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_bLeftPressed)
    {
        m_bLeftPressed = false;
        // The pointer travelled with the drag; it goes back to where the user took hold.
        QCursor::setPos(m_pressPos);
        // A click without a drag is reported too, with the value unchanged.
        emit SelectionMade(m_dValue);
    }
    ZCInLineTextEdit::mouseReleaseEvent(e);
}
