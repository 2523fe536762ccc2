// The texts of the console's records and of its files are UTF-8, as the user typed them: every road
// that turns such a text into what the user sees, or what the user typed into a field of fixed
// room, goes through here, so a name comes back as it was typed however often it crosses. The
// conversions are the codec's (zutfcodec.h) and the cuts keep whole characters as the user sees
// them (zgraphemes.h). The line edits' limit in whole characters is the widget kit's
// (zcwholecharacterlimit.h).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>
#include <string>

#include "zcfixedstring.h"
#include "zgraphemes.h"
#include "zssurfaceevent.h"
#include "zutf8cut.h"
#include "zutfcodec.h"

// size bytes of UTF-8 as the user sees them: a malformed part (a field an older writer cut inside a
// character, bytes from outside) shows as one U+FFFD, and what is around it stays.
inline QString Utf8ToQString(const char* text, std::size_t size)
{
    std::u16string units;
    Utf8ToUtf16(text, size, ZEBadText::eReplace, units);
    return QString::fromUtf16(units.data(), static_cast<int>(units.size()));
}

// The text's UTF-8; a lone surrogate (no key or input method makes one) becomes U+FFFD, not a '?'.
inline QByteArray QStringToUtf8(const QString& text)
{
    std::string bytes;
    Utf16ToUtf8(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()),
                ZEBadText::eReplace, bytes);
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

// The text of a record's field of `room` bytes, read up to its terminator and never past the field.
inline QString Utf8Field(const char* field, std::size_t room)
{
    return Utf8ToQString(field, strnlen(field, room));
}

// A text the console or a file holds, whole.
inline QString Utf8Text(const std::string& text)
{
    return Utf8ToQString(text.data(), text.size());
}

// A record's text of fixed room, whole.
inline QString Utf8Text(const ZCFixedStringBase& text)
{
    return Utf8ToQString(text.c_str(), text.size());
}

// The text's UTF-8, at most limit bytes, in whole characters as the user sees them.
inline QByteArray Utf8Within(const QString& text, std::size_t limit)
{
    QByteArray bytes = QStringToUtf8(text);
    bytes.truncate(static_cast<int>(Utf8CutLength(bytes.constData(), static_cast<std::size_t>(bytes.size()), limit)));
    return bytes;
}

// The length of the text's longest start of at most units UTF-16 units in whole characters as the
// user sees them: an emoji's two units, a flag's four, a letter and its accents.
inline int WholeCharactersWithin(const QString& text, int units)
{
    return static_cast<int>(Utf16CutLength(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size()),
                                           static_cast<std::size_t>(qMax(units, 0))));
}

// The text's start of at most units UTF-16 units, in whole characters as the user sees them.
inline QString LeftWholeCharacters(const QString& text, int units)
{
    return text.left(WholeCharactersWithin(text, units));
}

// Where the character (as the user sees it) that holds unit at ends.
inline int CharacterEnd(const QString& text, int at)
{
    return static_cast<int>(Utf16CharacterEnd(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size()),
                                              static_cast<std::size_t>(qMax(at, 0))));
}

// Where the character (as the user sees it) that ends at or runs across position at starts.
inline int CharacterStart(const QString& text, int at)
{
    return static_cast<int>(Utf16CharacterStart(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size()),
                                                static_cast<std::size_t>(qMax(at, 0))));
}

// The number of characters in the text as the user counts them.
inline int CharacterCount(const QString& text)
{
    return static_cast<int>(
        Utf16CharacterCount(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

// Why a text cannot go into a field that keeps at most maxBytes bytes of UTF-8, told so the user can
// check it: the field counts bytes, not the characters the user sees, and says how much of this
// text would fit. Empty when it fits. `what` starts the sentence ("A scene's name").
inline QString Utf8TooLongText(const QString& what, const QString& text, std::size_t maxBytes)
{
    const QByteArray bytes = QStringToUtf8(text);
    const auto size = static_cast<std::size_t>(bytes.size());
    if (size <= maxBytes)
        return QString();
    const std::size_t fit = Utf8CutLength(bytes.constData(), size, maxBytes);
    // Characters as the user counts them: an emoji or a flag is one, not two or four halves.
    const int characters = CharacterCount(text);
    const int fitting = CharacterCount(Utf8ToQString(bytes.constData(), fit));
    // In one pass: no part is read again for markers.
    return QStringLiteral("%1 can hold at most %2 bytes: %3. This one has %4 characters in %5 bytes; its first %6 "
                          "characters fit.")
        .arg(what, QString::number(maxBytes), QString::fromUtf8(kUtf8BytesPerCharacter), QString::number(characters),
             QString::number(size), QString::number(fitting));
}

// The most bytes of a channel's name a rename carries: its event keeps its capacity less one, and its
// capacity is its text field less one. The top bar's field holds fewer (24 characters); the patch
// grid's cell editor may hold more, and the grid refuses such a name.
constexpr std::size_t kRenameMaxBytes = ZSSurfaceEvent_String::kTextSize - 2;
