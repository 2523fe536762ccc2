// The texts of the console's records and of its files are UTF-8, as the user typed them: every road
// that turns such a text into what the user sees, or what the user typed into a field of fixed
// room, goes through here, so a name comes back as it was typed however often it crosses.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstring>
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
