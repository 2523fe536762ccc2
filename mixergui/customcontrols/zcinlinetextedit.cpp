// The in-line name field; see the header.
#include "zcinlinetextedit.h"

#include "zcshortdisplaytext_p.h"
#include "zcwholeclick.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

ZCInLineTextEdit::ZCInLineTextEdit(QWidget* parent) : QLineEdit(parent), m_singleClickTimer(this)
{
    setReadOnly(true);
    m_singleClickTimer.setSingleShot(true);
    connect(&m_singleClickTimer, &QTimer::timeout, this, &ZCInLineTextEdit::OnMouseSingleClickTimeOut);
    connect(this, &QLineEdit::returnPressed, this, &ZCInLineTextEdit::OnEditingFinished);
    // The owner's own menu replaces the line edit's cut-and-paste menu, which would not go to the
    // parent either.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

ZCInLineTextEdit::~ZCInLineTextEdit() = default;

void ZCInLineTextEdit::SetFullText(const QString& text)
{
    m_strFullText = text;
    ShowFullOrShortened();
}

void ZCInLineTextEdit::ShowFullOrShortened()
{
    setText(m_bShorteningEnabled ? ZCShortDisplayText(*this, m_strFullText) : m_strFullText);
}

void ZCInLineTextEdit::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
    {
        emit populateContextMenu();
        if (m_pContextMenu)
            m_pContextMenu->exec(e->globalPos());
    }
    else
    {
        // A double click within the interval cancels the mark, so it never also reads as a click.
        m_bSingleClickPending = true;
        m_singleClickTimer.start(QApplication::doubleClickInterval());
    }
    QLineEdit::mousePressEvent(e);
}

void ZCInLineTextEdit::OnMouseSingleClickTimeOut()
{
    if (m_bSingleClickPending)
    {
        emit mouseLeftBtnClicked();
        m_bSingleClickPending = false;
    }
}

void ZCInLineTextEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    m_bSingleClickPending = false;
    if (m_bShorteningEnabled)
        setText(m_strFullText);
    setReadOnly(false);
    selectAll();
    emit mouseLeftBtnDClicked();
    e->accept();
}

void ZCInLineTextEdit::CommitModifiedText()
{
    if (isModified() && !isReadOnly())
    {
        m_strFullText = text();
        emit textEditCompleted();
    }
}

void ZCInLineTextEdit::OnEditingFinished()
{
    deselect();
    CommitModifiedText();
    setReadOnly(true);
    setModified(false);
    if (m_bShorteningEnabled)
        ShowFullOrShortened();
}

void ZCInLineTextEdit::focusInEvent(QFocusEvent* e)
{
    if (m_bShorteningEnabled)
        setText(m_strFullText);
    QLineEdit::focusInEvent(e);
}

void ZCInLineTextEdit::focusOutEvent(QFocusEvent* e)
{
    // Left by a click elsewhere, from within the click's press: what the new text sets off stays
    // out of the click's way.
    const ZCWholeClick click;
    deselect();
    QLineEdit::focusOutEvent(e);
    emit customFocusOutEvent();
    // The field stays editable: only Return ends the editing.
    CommitModifiedText();
    if (m_bShorteningEnabled)
        ShowFullOrShortened();
}
