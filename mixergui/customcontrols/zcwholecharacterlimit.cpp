// The text fields' limit in whole characters, by the one rule of where a character ends.
#include "zcwholecharacterlimit.h"

#include <QEvent>

#include "zcwholeclick.h"
#include "zgraphemes.h"
#include "zutfcodec.h"

namespace {

// The UTF-8 bytes of units [from, to) of the text (a lone surrogate as U+FFFD, as QStringToUtf8).
std::size_t Utf8Size(const char16_t* text, int from, int to)
{
    std::size_t bytes = 0;
    for (int at = from; at < to;)
    {
        const ZSUtfChar c = Utf16Next(text + at, static_cast<std::size_t>(to - at));
        bytes += Utf8Length(c.m_Char);
        at += static_cast<int>(c.m_Units);
    }
    return bytes;
}

// Where the longest part of units [start, end) of the text that the limit can take ends, read once
// from the text's start: an end of a whole character after start such that the text up to it, and
// afterUnits units of afterBytes bytes after it, fit. end itself when the whole text fits; -1 when
// not even the part's first character does.
int LongestFit(const char16_t* text, int size, int start, int end, int afterUnits, std::size_t afterBytes, int maxUnits,
               std::size_t maxBytes)
{
    const auto fits = [&](int at, std::size_t bytes) {
        return at + afterUnits <= maxUnits &&
               (maxBytes == ZCWholeCharacterRoom::kNoBytes || (bytes <= maxBytes && afterBytes <= maxBytes - bytes));
    };
    ZCGraphemeBoundaries boundaries;
    std::size_t bytes = 0;
    int cut = -1;
    int at = 0;
    while (at < end)
    {
        const ZSUtfChar c = Utf16Next(text + at, static_cast<std::size_t>(size - at));
        // Ends past the limit only grow: the first that does not fit ends the search.
        if (boundaries.StartsWith(c.m_Char, c.m_bValid) && at > start)
        {
            if (!fits(at, bytes))
                return cut;
            cut = at;
        }
        bytes += Utf8Length(c.m_Char);
        at += static_cast<int>(c.m_Units);
    }
    return fits(at, bytes) ? end : cut;
}

}  // namespace

bool ZCWholeCharacterRoom::Fits(const QString& text) const
{
    return text.size() <= m_MaxUnits &&
           (m_MaxBytes == kNoBytes ||
            Utf8Size(reinterpret_cast<const char16_t*>(text.utf16()), 0, text.size()) <= m_MaxBytes);
}

QValidator::State ZCWholeCharacterRoom::Take(const QString& held, QString& input, int& pos, bool refusable) const
{
    const auto* text = reinterpret_cast<const char16_t*>(input.utf16());
    const int size = input.size();
    // What was typed or pasted ends at the cursor; the user's text after it is the held text's end,
    // and the held text's start before it is the user's too.
    const int end = qBound(0, pos, size);
    const int afterUnits = size - end;
    int start = 0;
    if (afterUnits <= held.size() && QStringView(input).mid(end) == QStringView(held).right(afterUnits))
    {
        const int most = qMin(end, held.size() - afterUnits);
        const QChar* was = held.constData();
        while (start < most && text[start] == was[start].unicode())
            ++start;
    }
    const std::size_t afterBytes = m_MaxBytes == kNoBytes ? 0 : Utf8Size(text, end, size);
    const int cut = LongestFit(text, size, start, end, afterUnits, afterBytes, m_MaxUnits, m_MaxBytes);
    if (cut == end)
        return QValidator::Acceptable;
    if (cut > start)
    {
        input.remove(cut, end - cut);
        pos = cut;
        return QValidator::Acceptable;
    }
    if (refusable)
        return QValidator::Invalid;
    // Set from the program, and nothing of what is new fits: what it keeps of the old text, or,
    // where that does not fit either, the text's own start in whole characters.
    QString kept = input;
    kept.remove(start, end - start);
    const bool keeps = Fits(kept);
    input = keeps ? kept : WholeWithin(input);
    pos = keeps ? start : input.size();
    return QValidator::Acceptable;
}

QString ZCWholeCharacterRoom::WholeWithin(const QString& text) const
{
    const int whole = LongestFit(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), 0, text.size(), 0, 0,
                                 m_MaxUnits, m_MaxBytes);
    return text.left(qMax(whole, 0));
}

ZCWholeCharacterLimit::ZCWholeCharacterLimit(int maxUnits, std::size_t maxBytes, QObject* parent)
    : QValidator(parent),
      m_Room(maxUnits, maxBytes)
{}

QValidator::State ZCWholeCharacterLimit::validate(QString& input, int& pos) const
{
    // The line edit clears its undo steps when a text is set whole and takes back a refused change
    // by them: steps to take back are what tells the user's change from the program's.
    const auto* edit = qobject_cast<const QLineEdit*>(parent());
    const State state = m_Room.Take(m_Held, input, pos, edit != nullptr && edit->isUndoAvailable());
    if (state == Acceptable)
        m_Held = input;
    return state;
}

void LimitToWholeCharacters(QLineEdit* edit, int maxUnits, std::size_t maxBytes)
{
    edit->setMaxLength(kLineEditMaxLength);
    auto* limit = new ZCWholeCharacterLimit(maxUnits, maxBytes, edit);
    // A text the field had before the limit came is cut as one set now would be.
    const QString text = limit->WholeWithin(edit->text());
    limit->SetHeld(text);
    edit->setValidator(limit);
    if (text != edit->text())
        edit->setText(text);
    // A text the limit cut is set again whole, which the line edit takes for a fresh text and
    // forgets that the user changed it; the user did, and Return must still commit it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

const ZCWholeCharacterLimit* WholeCharacterLimitOf(const QLineEdit* edit)
{
    return dynamic_cast<const ZCWholeCharacterLimit*>(edit->validator());
}

QWidget* ZCWholeCharacterDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    const std::size_t bytes = m_Room ? m_Room(index) : ZCWholeCharacterRoom::kNoBytes;
    // Installed before the cell's text is put in: that text, set from the program, is held as the
    // text every change is told apart from.
    if (line != nullptr && bytes != ZCWholeCharacterRoom::kNoBytes)
        LimitToWholeCharacters(line, ZCWholeCharacterRoom::kNoUnits, bytes);
    return editor;
}

bool ZCWholeCharacterDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return QStyledItemDelegate::eventFilter(object, event);
    const ZCWholeClick click;
    return QStyledItemDelegate::eventFilter(object, event);
}
