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

// Qt's own conversions stay only where they cannot differ from the codec's: on well-formed UTF-8
// and on a QString without a lone surrogate they agree, both ways. Where they could differ (bytes
// from outside, a lone surrogate) the record texts go through the codec.
TEST(Utf8Text, QtsConversionsAgreeWithTheCodecOnWellFormedText)
{
    const char* const texts[] = {
        "",
        "Kick In",
        "B\xC3\xBChne \xC3\xA9t\xC3\xA9",                // accents
        "\xE6\xBC\xA2\xE5\xAD\x97",                      // CJK
        "abcde\xF0\x9F\x8E\xB8xyz",                      // an emoji
        "abcd\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAxy",        // a flag
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",  // joined
        "e\xCC\x81",                                     // a combining accent
        "\xEF\xBF\xBD \xEF\xBF\xBF \xF4\x8F\xBF\xBF",    // U+FFFD, U+FFFF, U+10FFFF
    };
    for (const char* text : texts)
    {
        const QString qt = QString::fromUtf8(text);
        EXPECT_EQ(Utf8ToQString(text, std::strlen(text)), qt) << text;
        EXPECT_EQ(QStringToUtf8(qt), qt.toUtf8()) << text;
        EXPECT_EQ(QStringToUtf8(qt), QByteArray(text)) << text;
    }
    // Not so on what is not a character: one U+FFFD a maximal malformed part, and a lone surrogate
    // becomes U+FFFD, never a '?' that reads as a real character.
    const char cutField[] = "ab\xF0\x9F\x8E";  // a field an older writer cut inside an emoji
    EXPECT_EQ(Utf8Field(cutField, sizeof cutField), QStringLiteral("ab\uFFFD"));
    const QString lone = QStringLiteral("a") + QChar(0xD83D);
    EXPECT_EQ(QStringToUtf8(lone), QByteArray("a\xEF\xBF\xBD"));
}

// The GUI's cuts of a QString keep what the user sees as one character whole.
TEST(Utf8Text, CutsOfAQStringKeepWholeCharacters)
{
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");
    const struct
    {
        const char* what;
        QString text;
        int units;
        QString left;
        std::size_t bytes;
        QByteArray within;
    } cases[] = {
        {"an emoji", QString::fromUcs4(U"abcde\U0001F3B8xyz"), 6, QStringLiteral("abcde"), 8, "abcde"},
        {"a flag", QStringLiteral("abcd") + flag + QStringLiteral("xy"), 6, QStringLiteral("abcd"), 11, "abcd"},
        {"an accent", QStringLiteral("abcde\u0301"), 5, QStringLiteral("abcd"), 6, "abcd"},
        {"exactly at the limit", QString::fromUcs4(U"ab\U0001F3B8"), 4, QString::fromUcs4(U"ab\U0001F3B8"), 6,
         "ab\xF0\x9F\x8E\xB8"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LeftWholeCharacters(c.text, c.units), c.left) << c.what;
        EXPECT_EQ(Utf8Within(c.text, c.bytes), c.within) << c.what;
    }
    EXPECT_EQ(CharacterCount(QStringLiteral("abcd") + flag + QStringLiteral("e\u0301")), 6);
}
