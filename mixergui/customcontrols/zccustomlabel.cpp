// The clickable label; see the header.
#include "zccustomlabel.h"

#include "zcshortdisplaytext_p.h"

#include <QMouseEvent>

// Shows the stored full text or a shortened form of it, and turns a left press and its release
// into clicked(). With shortening on, a press brings up the full text, which stays until focus
// leaves or SetFullText runs.
ZCCustomLabel::ZCCustomLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags) : QLabel(text, parent, flags)
{}

ZCCustomLabel::ZCCustomLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}

ZCCustomLabel::~ZCCustomLabel() = default;

void ZCCustomLabel::SetFullText(const QString& text)
{
    m_strFullText = text;
    ShowFullOrShortened();
}

void ZCCustomLabel::ShowFullOrShortened()
{
    setText(m_bShorteningEnabled ? ZCShortDisplayText(*this, m_strFullText) : m_strFullText);
}

void ZCCustomLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
    {
        m_bPressed = true;
        if (m_bShorteningEnabled)
            setText(m_strFullText);
    }
    e->accept();
}

void ZCCustomLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Position is not checked, so a release outside the label still counts as a click.
    if (m_bPressed)
    {
        emit clicked(e);
        m_bPressed = false;
    }
    e->accept();
}

void ZCCustomLabel::focusOutEvent(QFocusEvent* e)
{
    if (m_bShorteningEnabled)
        ShowFullOrShortened();
    QLabel::focusOutEvent(e);
}
