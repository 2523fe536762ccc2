// The length limit of the program's line edits in whole characters as the user sees them: what
// would cross the limit is left out whole, never half an emoji, half a flag or a letter without
// its accent.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <cstddef>
#include <limits>

// Holds a line edit to at most maxUnits UTF-16 units (as QLineEdit counts its length) and maxBytes
// bytes of UTF-8, in whole characters. What is typed or pasted past the limit is left out from its
// end, as the line edit's own length limit does, and a text set longer is shown cut; but a
// character is never halved: the line edit's own limit keeps the first half of an emoji that
// crosses it, which reaches the console as a '?'. Install it with LimitToWholeCharacters.
class ZCWholeCharacterLimit : public QValidator
{
public:
    ZCWholeCharacterLimit(int maxUnits, std::size_t maxBytes, QObject* parent);
    int MaxUnits() const { return m_MaxUnits; }
    std::size_t MaxBytes() const { return m_MaxBytes; }
    bool Fits(const QString& text) const;

    // Takes whole characters out before the cursor (the end of what was just typed or pasted) until
    // the text fits, then from its end (a text set whole). Never refuses: the line edit keeps what fits.
    State validate(QString& input, int& pos) const override;

private:
    int m_MaxUnits;
    std::size_t m_MaxBytes;
};

// QLineEdit's own length limit when none is set.
constexpr int kLineEditMaxLength = 32767;

// Limits the line edit in whole characters (see ZCWholeCharacterLimit), in place of its own length
// limit; maxBytes counts the text's UTF-8 where the field it fills counts bytes.
void LimitToWholeCharacters(QLineEdit* edit, int maxUnits,
                            std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The limit a line edit has through LimitToWholeCharacters, or null.
const ZCWholeCharacterLimit* WholeCharacterLimitOf(const QLineEdit* edit);
