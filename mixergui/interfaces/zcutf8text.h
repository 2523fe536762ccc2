// The texts of the console's records and of its files are UTF-8, as the user typed them: every road
// that turns such a text into what the user sees, or what the user typed into a field of fixed
// room, goes through here, so a name comes back as it was typed however often it crosses.
#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QVector>

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include "zcfixedstring.h"
#include "zssurfaceevent.h"
#include "zutf8cut.h"

// The text of a record's field of `room` bytes, read up to its terminator and never past the field.
inline QString Utf8Field(const char* field, std::size_t room)
{
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, room)));
}

// A text the console or a file holds, whole.
inline QString Utf8Text(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// A record's text of fixed room, whole.
inline QString Utf8Text(const ZCFixedStringBase& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

// The text's UTF-8, at most limit bytes, never ending inside a character.
inline QByteArray Utf8Within(const QString& text, std::size_t limit)
{
    QByteArray bytes = text.toUtf8();
    bytes.truncate(static_cast<int>(Utf8CutLength(bytes.constData(), static_cast<std::size_t>(bytes.size()), limit)));
    return bytes;
}

// The text's first units UTF-16 units at most, never ending inside a surrogate pair.
inline QString LeftWholeCharacters(const QString& text, int units)
{
    if (text.size() <= units)
        return text;
    int end = qMax(units, 0);
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

// Why a text cannot go into a field that keeps at most maxBytes bytes of UTF-8, told so the user can
// check it: the field counts bytes, not the characters the user sees, and says how much of this
// text would fit. Empty when it fits. `what` starts the sentence ("A scene's name").
inline QString Utf8TooLongText(const QString& what, const QString& text, std::size_t maxBytes)
{
    const QByteArray bytes = text.toUtf8();
    const auto size = static_cast<std::size_t>(bytes.size());
    if (size <= maxBytes)
        return QString();
    const std::size_t fit = Utf8CutLength(bytes.constData(), size, maxBytes);
    // Characters as the user counts them: a letter beyond the first plane is one, not two halves.
    const int characters = text.toUcs4().size();
    const int fitting = QString::fromUtf8(bytes.constData(), static_cast<int>(fit)).toUcs4().size();
    return QStringLiteral("%1 can hold at most %2 bytes: a plain letter, digit or space takes one, an accented "
                          "letter two or three, other symbols up to four. This one has %3 characters in %4 bytes; its "
                          "first %5 characters fit.")
        .arg(what)
        .arg(maxBytes)
        .arg(characters)
        .arg(size)
        .arg(fitting);
}

// The most bytes of a channel's name a rename carries: its event keeps its capacity less one, and its
// capacity is its text field less one. The top bar's field holds fewer (24 characters); the patch
// grid's cell editor may hold more, and the grid refuses such a name.
constexpr std::size_t kRenameMaxBytes = ZSSurfaceEvent_String::kTextSize - 2;

// Holds a line edit to at most maxUnits UTF-16 units (as QLineEdit counts its length) and maxBytes
// bytes of UTF-8, in whole characters. What is typed or pasted past the limit is left out from its
// end, as the line edit's own length limit does, and a text set longer is shown cut; but a
// character is never halved: the line edit's own limit keeps the first half of an emoji that
// crosses it, which reaches the console as a '?'. Install it with LimitToWholeCharacters.
class ZCWholeCharacterLimit : public QValidator
{
public:
    ZCWholeCharacterLimit(int maxUnits, std::size_t maxBytes, QObject* parent)
        : QValidator(parent),
          m_MaxUnits(maxUnits),
          m_MaxBytes(maxBytes)
    {}
    int MaxUnits() const { return m_MaxUnits; }
    std::size_t MaxBytes() const { return m_MaxBytes; }
    bool Fits(const QString& text) const
    {
        return text.size() <= m_MaxUnits && (m_MaxBytes == std::numeric_limits<std::size_t>::max() ||
                                             static_cast<std::size_t>(text.toUtf8().size()) <= m_MaxBytes);
    }

    // Takes whole characters out before the cursor (the end of what was just typed or pasted) until
    // the text fits, then from its end (a text set whole). Never refuses: the line edit keeps what fits.
    State validate(QString& input, int& pos) const override
    {
        int end = qBound(0, pos, input.size());
        while (!Fits(input) && !input.isEmpty())
        {
            int at = end > 0 ? end : input.size();
            int start = at - 1;
            if (start > 0 && input.at(start).isLowSurrogate() && input.at(start - 1).isHighSurrogate())
                --start;
            input.remove(start, at - start);
            if (end > 0)
                end = start;
        }
        pos = qMin(end, input.size());
        return Acceptable;
    }

private:
    int m_MaxUnits;
    std::size_t m_MaxBytes;
};

// QLineEdit's own length limit when none is set.
constexpr int kLineEditMaxLength = 32767;

// Limits the line edit in whole characters (see ZCWholeCharacterLimit), in place of its own length
// limit; maxBytes counts the text's UTF-8 where the field it fills counts bytes.
inline void LimitToWholeCharacters(QLineEdit* edit, int maxUnits,
                                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max())
{
    edit->setMaxLength(kLineEditMaxLength);
    edit->setValidator(new ZCWholeCharacterLimit(maxUnits, maxBytes, edit));
    // A text the limit cut is set again whole, which the line edit takes for a fresh text and
    // forgets that the user changed it; the user did, and Return must still commit it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

// The limit a line edit has through LimitToWholeCharacters, or null.
inline const ZCWholeCharacterLimit* WholeCharacterLimitOf(const QLineEdit* edit)
{
    return dynamic_cast<const ZCWholeCharacterLimit*>(edit->validator());
}
