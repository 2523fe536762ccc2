// The one reading and writing of the console's UTF-8 texts: a field is read within its room, a
// refusal counts the characters the user sees and the bytes the field counts.
#include <gtest/gtest.h>

#include <cstring>

#include "zcutf8text.h"

TEST(Utf8Text, AFieldIsReadAsUtf8WithinItsRoom)
{
    const char full[4] = {'\xc3', '\xa9', 'a', 'b'};  // no terminator: the field is full
    EXPECT_EQ(Utf8Field(full, sizeof full), QString::fromUtf8("\303\251ab"));
    char field[8] = {};
    std::strcpy(field, "\303\251a");
    EXPECT_EQ(Utf8Field(field, sizeof field), QString(QChar(0xE9)) + QLatin1Char('a'));
    EXPECT_EQ(Utf8Text(std::string("B\xc3\xbchne")), QString::fromUtf8("B\xc3\xbchne"));
}

TEST(Utf8Text, ATooLongTextIsToldInCharactersAndBytes)
{
    const QString e(QChar(0xE9));
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");  // one character, four bytes
    const struct
    {
        const char* what;
        QString text;
        std::size_t maxBytes;
        const char* told;  // null: it fits
    } cases[] = {
        {"exactly the room", e.repeated(63), 126, nullptr},
        {"one byte over", QStringLiteral("a") + e.repeated(63), 126,
         "This one has 64 characters in 127 bytes; its first 63 characters fit."},
        {"ASCII", QString(200, QLatin1Char('x')), 127,
         "This one has 200 characters in 200 bytes; its first 127 characters fit."},
        {"four-byte symbols count once", guitar.repeated(40), 126,
         "This one has 40 characters in 160 bytes; its first 31 characters fit."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QString told = Utf8TooLongText(QStringLiteral("A name"), c.text, c.maxBytes);
        if (!c.told)
        {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            continue;
        }
        EXPECT_TRUE(told.startsWith(QStringLiteral("A name can hold at most %1 bytes: ").arg(c.maxBytes)))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QLatin1String(c.told))) << told.toStdString();
    }
}
