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
// leaves the rest out whole: never half an emoji, never more bytes than its field holds. Text
// typed past the limit in the middle is what is left out, not the end of what was there.
TEST(WholeCharacterLimit, TakesWholeCharactersUpToTheLimitWhateverWayTheTextComes)
{
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");  // four units, eight bytes
    const QString accented = QStringLiteral("e\u0301");               // a letter and its accent
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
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
        {"a flag set across the limit", 6, noBytes, QString(), 0, eSet, "abcd" + flag + "xy", "abcd"},
        {"a flag pasted across the bytes", 20, 10, QString(), 0, ePasted, "abc" + flag, "abc"},
        {"a flag typed into the room", 6, noBytes, QString(), 0, eTyped, "ab" + flag + "c", "ab" + flag},
        {"an accent typed past the limit takes its letter", 4, noBytes, QString(), 0, eTyped, "abc" + accented, "abc"},
        {"a joined family pasted across the limit", 9, noBytes, QString(), 0, ePasted, "ab" + family, "ab"},
        {"a joined family that fits", 10, noBytes, QString(), 0, ePasted, "a" + family, "a" + family},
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
