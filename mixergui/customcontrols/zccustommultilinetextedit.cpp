// The notes field; see the header.
#include "zccustommultilinetextedit.h"

#include <QKeyEvent>
#include <QTextCursor>

#include "zcutf8text.h"
#include "zutf8cut.h"

ZCCustomMultiLineTextEdit::ZCCustomMultiLineTextEdit(QWidget* parent) : QTextEdit(parent)
{
    connect(this, &QTextEdit::textChanged, this, &ZCCustomMultiLineTextEdit::OnTextChanged);
}

ZCCustomMultiLineTextEdit::~ZCCustomMultiLineTextEdit() = default;

void ZCCustomMultiLineTextEdit::keyPressEvent(QKeyEvent* e)
{
    const bool isReturn = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (isReturn && m_bReturnCommits && !(e->modifiers() & Qt::ShiftModifier))
    {
        // The edit is over: reported now, so leaving the field has nothing more to report.
        m_bEdited = false;
        emit returnPressed();
        e->accept();
        return;
    }
    if (isReturn && !m_bReturnCommits)
        emit returnPressed();
    // Return still breaks the line: notes may span several.
    const QString before = toPlainText();
    QTextEdit::keyPressEvent(e);
    // Only a key that changes the text begins an edit: the Ctrl of a Ctrl+S, an arrow or a copy
    // leaves nothing to report, and a save started with the keyboard in the field writes no note.
    if (toPlainText() != before)
        m_bEdited = true;
}

void ZCCustomMultiLineTextEdit::focusOutEvent(QFocusEvent* e)
{
    CommitEdit();
    QTextEdit::focusOutEvent(e);
}

void ZCCustomMultiLineTextEdit::CommitEdit()
{
    if (!m_bEdited)
        return;
    // Cleared first: what the report starts (a wait) may take the focus, which must not report again.
    m_bEdited = false;
    emit returnPressed();
}

void ZCCustomMultiLineTextEdit::OnTextChanged()
{
    const QString text = toPlainText();
    int keep = text.size();
    // Cut to one below the limit, so the next character typed does not cut again at once.
    if (m_nMaxLength > 0 && text.size() > m_nMaxLength)
        keep = m_nMaxLength - 1;
    if (m_nMaxUtf8Bytes > 0)
    {
        const QByteArray bytes = QStringToUtf8(text.left(keep));
        const auto fit = Utf8CutLength(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                       static_cast<std::size_t>(m_nMaxUtf8Bytes));
        if (fit < static_cast<std::size_t>(bytes.size()))
            keep = Utf8ToQString(bytes.constData(), fit).size();
    }
    if (keep >= text.size())
        return;
    // Never inside a character: not between the halves of a letter beyond the first plane (an
    // emoji), nor between a letter and the marks or joined parts that make one character of it.
    setPlainText(text.left(WholeCharactersWithin(text, keep)));
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}
