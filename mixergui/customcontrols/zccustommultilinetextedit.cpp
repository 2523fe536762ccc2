// The notes field; see the header.
#include "zccustommultilinetextedit.h"

#include "zcwholeclick.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// A pasted text as the note's document gives it back: its line ends (CR LF, CR, the paragraph and
// line separators) one line break each, a no-break space a space. Counted as the page will read
// and write it, the limit holds the note the console keeps.
QString AsNoteText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QChar* changed = nullptr;
    for (int i = 0; i < text.size(); ++i)
    {
        const char16_t c = text.at(i).unicode();
        // U+FDD0 and U+FDD1 mark the document's frames, which it reads back as line breaks too.
        const bool lineEnd =
            c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0xFDD0 || c == 0xFDD1;
        if (!lineEnd && c != QChar::Nbsp)
            continue;
        if (changed == nullptr)
            changed = text.data();
        changed[i] = lineEnd ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

// Sets the field's cursor to a selection from anchor to position.
void SetSelection(QTextEdit* edit, int anchor, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

}  // namespace

ZCCustomMultiLineTextEdit::ZCCustomMultiLineTextEdit(QWidget* parent) : QTextEdit(parent)
{
    // A note is plain text: a paste of formatted text (a web page's, a document's) would keep
    // formats the note never holds and lay out otherwise than its plain text, which the limit counts.
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &ZCCustomMultiLineTextEdit::OnTextChanged);
}

ZCCustomMultiLineTextEdit::~ZCCustomMultiLineTextEdit() = default;

void ZCCustomMultiLineTextEdit::SetMaxLength(int maxLength)
{
    m_nMaxLength = maxLength;
    SetRoom();
}

void ZCCustomMultiLineTextEdit::SetMaxUtf8Bytes(int maxBytes)
{
    m_nMaxUtf8Bytes = maxBytes;
    SetRoom();
}

void ZCCustomMultiLineTextEdit::SetRoom()
{
    m_Room = ZCWholeCharacterRoom(m_nMaxLength > 0 ? m_nMaxLength : ZCWholeCharacterRoom::kNoUnits,
                                  m_nMaxUtf8Bytes > 0 ? static_cast<std::size_t>(m_nMaxUtf8Bytes)
                                                      : ZCWholeCharacterRoom::kNoBytes);
}

template <typename Change>
bool ZCCustomMultiLineTextEdit::TakeUsersChange(bool undoable, Change change)
{
    const QString held = toPlainText();
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    m_bUsersChange = true;
    change();
    const QString text = toPlainText();
    if (text == held)
    {
        m_bUsersChange = false;
        return false;
    }
    // The document's positions are the plain text's: one unit a character, one a line break.
    QString taken = text;
    int cut = textCursor().position();
    const bool refused = m_Room.Take(held, taken, cut, true) == QValidator::Invalid;
    if (refused || taken.size() != text.size())
    {
        // Taken back by its own undo step first (with the keys typed before it that the step holds),
        // so that an undo never brings back what the limit left out; then what is kept put in again.
        QString now = text;
        if (undoable && document()->isUndoAvailable())
        {
            document()->undo();
            now = toPlainText();
        }
        const QString& want = refused ? held : taken;
        const int shorter = qMin(now.size(), want.size());
        int same = 0;
        while (same < shorter && now.at(same) == want.at(same))
            ++same;
        int tail = 0;
        while (tail < shorter - same && now.at(now.size() - 1 - tail) == want.at(want.size() - 1 - tail))
            ++tail;
        if (same + tail < now.size() || same + tail < want.size())
        {
            QTextCursor edit(document());
            edit.setPosition(same);
            edit.setPosition(now.size() - tail, QTextCursor::KeepAnchor);
            const QString put = want.mid(same, want.size() - tail - same);
            if (put.isEmpty())
                edit.removeSelectedText();
            else
                edit.insertText(put);
        }
        // A refused change leaves the selection it was made on; a cut one the cursor after it.
        SetSelection(this, refused ? anchor : cut, refused ? position : cut);
    }
    m_bUsersChange = false;
    return !refused;
}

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
    // Only a key that changes the text begins an edit: the Ctrl of a Ctrl+S, an arrow or a copy
    // leaves nothing to report, and a save started with the keyboard in the field writes no note;
    // nor does a key the limit refuses.
    // An undo or a redo leaves no undo step of its own to take it back by.
    const bool undoable = !e->matches(QKeySequence::Undo) && !e->matches(QKeySequence::Redo);
    if (TakeUsersChange(undoable, [this, e] { QTextEdit::keyPressEvent(e); }))
        m_bEdited = true;
}

void ZCCustomMultiLineTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // What an input method commits is typed as a key's text is.
    if (TakeUsersChange(true, [this, e] { QTextEdit::inputMethodEvent(e); }))
        m_bEdited = true;
}

void ZCCustomMultiLineTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || isReadOnly() || !source->hasText())
        return;
    // The note the paste would make, worked out from the text alone: what the limit takes of the
    // paste is all that reaches the document.
    const QString held = toPlainText();
    const int from = textCursor().selectionStart();
    const int to = textCursor().selectionEnd();
    const QString pasted = AsNoteText(source->text());
    QString note;
    note.reserve(held.size() - (to - from) + pasted.size());
    note.append(held.constData(), from);
    note.append(pasted);
    note.append(held.constData() + to, held.size() - to);
    int end = from + pasted.size();
    if (m_Room.Take(held, note, end, true) == QValidator::Invalid)
        return;  // the note and its selection stay as they were
    QMimeData taken;
    taken.setText(pasted.left(end - from));
    QTextEdit::insertFromMimeData(&taken);
    // A drop or a paste from the menu is the user's edit as a key's is.
    if (toPlainText() != held)
        m_bEdited = true;
}

void ZCCustomMultiLineTextEdit::focusOutEvent(QFocusEvent* e)
{
    // Left by a click elsewhere, from within the click's press: the write may wait or ask, and the
    // click stays whole for what was clicked.
    const ZCWholeClick click;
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
    // The user's change is held to the limit where it is made.
    if (m_bUsersChange)
        return;
    const QString text = toPlainText();
    if (m_Room.Fits(text))
        return;
    // Set from the program (a note read from the console): cut from its end in whole characters, as
    // a line field cuts a text set into it; there is no note of the user's to keep around it.
    setPlainText(m_Room.WholeWithin(text));
    moveCursor(QTextCursor::End);
}
