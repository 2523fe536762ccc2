// The one reading and writing of the console's UTF-8 texts: a field is read within its room, a
// refusal counts the characters the user sees and the bytes the field counts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <limits>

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

namespace {

// Types the text into the line edit by keys, a key a character (an emoji's two units in one key's
// text, as a keyboard or an input method sends it).
void TypeKeys(QLineEdit& edit, const QString& text)
{
    for (const uint code : text.toUcs4())
    {
        const QString character = QString::fromUcs4(&code, 1);
        if (code < 0x80)
            QTest::keyClicks(&edit, character);
        else
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

}  // namespace

// A line edit limited in whole characters takes what fits of what is typed, pasted or set, and
// leaves the rest out whole: never half an emoji, never more bytes than its field holds. Text
// typed past the limit in the middle is what is left out, not the end of what was there.
TEST(WholeCharacterLimit, TakesWholeCharactersUpToTheLimitWhateverWayTheTextComes)
{
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");
    const QString e(QChar(0xE9));
    const auto noBytes = std::numeric_limits<std::size_t>::max();
    enum Way
    {
        eTyped,
        ePasted,
        eSet,
    };
    const struct
    {
        const char* what;
        int units;
        std::size_t bytes;
        QString before;  // set first, the cursor then placed at `at`
        int at;
        Way way;
        QString text;
        QString expected;
    } cases[] = {
        {"an emoji typed into the last unit", 4, noBytes, QString(), 0, eTyped, "abc" + guitar, "abc"},
        {"an emoji typed into the last two units", 4, noBytes, QString(), 0, eTyped, "ab" + guitar + "c",
         "ab" + guitar},
        {"a letter typed past the limit", 4, noBytes, QString(), 0, eTyped, "abcde", "abcd"},
        {"a two-byte letter past the bytes", 20, 5, QString(), 0, eTyped, e + e + e, e + e},
        {"an emoji past the bytes", 20, 5, QString(), 0, eTyped, "a" + guitar + guitar, "a" + guitar},
        {"a letter typed in the middle of a full field", 4, noBytes, "ab" + guitar, 1, eTyped, "x", "ab" + guitar},
        {"a paste cut inside an emoji", 4, noBytes, QString(), 0, ePasted, "abc" + guitar + "d", "abc"},
        {"a paste cut after an emoji", 4, noBytes, QString(), 0, ePasted, "ab" + guitar + "cd", "ab" + guitar},
        {"a paste in the middle keeps the end", 5, noBytes, "ab", 1, ePasted, guitar + guitar, "a" + guitar + "b"},
        {"a text set past the limit", 4, noBytes, QString(), 0, eSet, "abc" + guitar + "e", "abc"},
        {"a text that fits", 4, noBytes, QString(), 0, eSet, "a" + guitar + "b", "a" + guitar + "b"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QLineEdit edit;
        LimitToWholeCharacters(&edit, c.units, c.bytes);
        edit.setText(c.before);
        edit.setCursorPosition(c.at);
        edit.setModified(false);
        if (c.way == eTyped)
            TypeKeys(edit, c.text);
        else if (c.way == ePasted)
        {
            QApplication::clipboard()->setText(c.text);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }
        else
            edit.setText(c.text);
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_TRUE(edit.hasAcceptableInput());
        // What the user typed or pasted still counts as their change, cut or not.
        if (c.way != eSet)
        {
            EXPECT_TRUE(edit.isModified());
        }
    }
}
