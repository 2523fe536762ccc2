// The line edits' limit in whole characters: what is typed, pasted or set past the limit is left
// out whole, as the user sees a character.
#include "zcwholecharacterlimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <limits>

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
// leaves the rest out whole: never half an emoji, never more bytes than its field holds. Of a paste
// that does not fit its longest start is taken, the user's text around it stays, and the cursor
// stands after what was taken; a change of which nothing fits (a keystroke at the limit, an accent
// joining the letter before it, one character longer than the field) leaves the text as it was.
TEST(WholeCharacterLimit, TakesWholeCharactersUpToTheLimitWhateverWayTheTextComes)
{
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");  // four units, eight bytes
    const QString accented = QStringLiteral("e\u0301");               // a letter and its accent
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString e(QChar(0xE9));
    // One character longer than any field: a letter with 10,000 accents, a family of 10,001 people.
    const QString accents = "a" + QString(10000, QChar(0x0301));
    QString people = QString::fromUcs4(U"\U0001F468");
    for (int i = 0; i < 10000; ++i)
        people += QString::fromUcs4(U"\u200D\U0001F469");
    // Flags' halves, one short of 8,192 whole flags: pairs from the start.
    QString halves;
    for (int i = 0; i < 16383; ++i)
        halves += QString::fromUcs4(U"\U0001F1E9");
    QString accentedLetters;
    for (int i = 0; i < 10000; ++i)
        accentedLetters += accented;
    const auto noBytes = std::numeric_limits<std::size_t>::max();
    enum Way
    {
        eTyped,
        ePasted,
        ePastedOverAll,  // the whole text selected first, as a double click on a name field does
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
        int cursor;  // after the change
    } cases[] = {
        {"an emoji typed into the last unit", 4, noBytes, QString(), 0, eTyped, "abc" + guitar, "abc", 3},
        {"an emoji typed into the last two units", 4, noBytes, QString(), 0, eTyped, "ab" + guitar + "c", "ab" + guitar,
         4},
        {"a letter typed past the limit", 4, noBytes, QString(), 0, eTyped, "abcde", "abcd", 4},
        {"a two-byte letter past the bytes", 20, 5, QString(), 0, eTyped, e + e + e, e + e, 2},
        {"an emoji past the bytes", 20, 5, QString(), 0, eTyped, "a" + guitar + guitar, "a" + guitar, 3},
        {"a letter typed in the middle of a full field", 4, noBytes, "ab" + guitar, 1, eTyped, "x", "ab" + guitar, 1},
        {"a paste cut inside an emoji", 4, noBytes, QString(), 0, ePasted, "abc" + guitar + "d", "abc", 3},
        {"a paste cut after an emoji", 4, noBytes, QString(), 0, ePasted, "ab" + guitar + "cd", "ab" + guitar, 4},
        {"a paste in the middle keeps the end", 5, noBytes, "ab", 1, ePasted, guitar + guitar, "a" + guitar + "b", 3},
        {"a paste in the middle one past the room", 3, noBytes, "ab", 1, ePasted, "xy", "axb", 2},
        {"a paste in the middle two past the room", 3, noBytes, "ab", 1, ePasted, "xyz", "axb", 2},
        {"a paste at the start two past the room", 4, noBytes, "ab", 0, ePasted, "xyz", "xyab", 2},
        {"a paste in the middle past the bytes", 20, 5, "ab", 1, ePasted, e + e + e, "a" + e + "b", 2},
        {"a text set past the limit", 4, noBytes, QString(), 0, eSet, "abc" + guitar + "e", "abc", 3},
        {"a text that fits", 4, noBytes, QString(), 0, eSet, "a" + guitar + "b", "a" + guitar + "b", 4},
        {"a flag set across the limit", 6, noBytes, QString(), 0, eSet, "abcd" + flag + "xy", "abcd", 4},
        {"a flag pasted across the bytes", 20, 10, QString(), 0, ePasted, "abc" + flag, "abc", 3},
        {"a flag typed into the room", 6, noBytes, QString(), 0, eTyped, "ab" + flag + "c", "ab" + flag, 6},
        {"flags' halves pasted", 6, noBytes, "ab", 2, ePasted, halves, "ab" + halves.left(4), 6},
        {"accented letters pasted", 24, noBytes, QString(), 0, ePasted, accentedLetters, accentedLetters.left(24), 24},
        {"an accent typed at the limit leaves its letter", 4, noBytes, "abc", 3, eTyped, accented + "Z", "abce", 4},
        {"an accent typed into the room", 5, noBytes, "abc", 3, eTyped, accented, "abc" + accented, 5},
        {"a joined family pasted across the limit", 9, noBytes, QString(), 0, ePasted, "ab" + family, "ab", 2},
        {"a joined family that fits", 10, noBytes, QString(), 0, ePasted, "a" + family, "a" + family, 9},
        {"one long character pasted at the end", 24, noBytes, "Ch 1", 4, ePasted, accents, "Ch 1", 4},
        {"one long character pasted over the name", 24, noBytes, "Ch 1", 4, ePastedOverAll, accents, "Ch 1", 4},
        {"a family of 10,001 pasted over the name", 24, 23, "Ch 1", 4, ePastedOverAll, people, "Ch 1", 4},
        {"one long character set", 24, noBytes, "Ch 1", 4, eSet, accents, QString(), 0},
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
        else if (c.way == eSet)
            edit.setText(c.text);
        else
        {
            if (c.way == ePastedOverAll)
                edit.selectAll();
            QApplication::clipboard()->setText(c.text);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_EQ(edit.cursorPosition(), c.cursor);
        EXPECT_TRUE(edit.hasAcceptableInput());
        // What the user typed or pasted counts as their change, cut or not; a change refused whole
        // is none, and Return on the field then stores nothing.
        if (c.way != eSet)
        {
            EXPECT_EQ(edit.isModified(), c.expected != c.before);
        }
    }
}
