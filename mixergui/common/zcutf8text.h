// The UTF-8 of a text for a field of fixed room: cut to the room on a character boundary.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

#include "zutf8cut.h"

// The text's UTF-8, at most limit bytes, never ending inside a character.
inline QByteArray Utf8Within(const QString& text, std::size_t limit)
{
    QByteArray bytes = text.toUtf8();
    bytes.truncate(static_cast<int>(Utf8CutLength(bytes.constData(), static_cast<std::size_t>(bytes.size()), limit)));
    return bytes;
}
