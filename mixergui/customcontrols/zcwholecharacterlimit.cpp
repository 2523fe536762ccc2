// The line edits' limit in whole characters, by the one rule of where a character ends.
#include "zcwholecharacterlimit.h"

#include "zcutf8text.h"
#include "zgraphemes.h"

ZCWholeCharacterLimit::ZCWholeCharacterLimit(int maxUnits, std::size_t maxBytes, QObject* parent)
    : QValidator(parent),
      m_MaxUnits(maxUnits),
      m_MaxBytes(maxBytes)
{}

bool ZCWholeCharacterLimit::Fits(const QString& text) const
{
    return text.size() <= m_MaxUnits && (m_MaxBytes == std::numeric_limits<std::size_t>::max() ||
                                         static_cast<std::size_t>(QStringToUtf8(text).size()) <= m_MaxBytes);
}

QValidator::State ZCWholeCharacterLimit::validate(QString& input, int& pos) const
{
    int end = qBound(0, pos, input.size());
    while (!Fits(input) && !input.isEmpty())
    {
        const int at = end > 0 ? end : input.size();
        const auto start =
            static_cast<int>(Utf16CharacterStart(reinterpret_cast<const char16_t*>(input.utf16()),
                                                 static_cast<std::size_t>(input.size()), static_cast<std::size_t>(at)));
        input.remove(start, at - start);
        if (end > 0)
            end = start;
    }
    pos = qMin(end, input.size());
    return Acceptable;
}

void LimitToWholeCharacters(QLineEdit* edit, int maxUnits, std::size_t maxBytes)
{
    edit->setMaxLength(kLineEditMaxLength);
    edit->setValidator(new ZCWholeCharacterLimit(maxUnits, maxBytes, edit));
    // A text the limit cut is set again whole, which the line edit takes for a fresh text and
    // forgets that the user changed it; the user did, and Return must still commit it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

const ZCWholeCharacterLimit* WholeCharacterLimitOf(const QLineEdit* edit)
{
    return dynamic_cast<const ZCWholeCharacterLimit*>(edit->validator());
}
