// The input dialog: the length limit of names (in whole characters), OK and Cancel, the keyboard button, the password
// mode with its 16-byte limit refused with a message, and dragging with the left button only.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "inputdlgdriver.h"
#include "zcinputdlg.h"
#include "zcinputdlginterface.h"
#include "zcscripteddialogs.h"
#include "zcwholecharacterlimit.h"
#include "zutf8cut.h"

namespace {

class ZCKeyboardOwner : public ZCInputDlgInterface
{
public:
    void ShowOnScreenKeyboard() override { ++m_Calls; }
    int m_Calls = 0;
};

QLineEdit* Edit(ZCInputDlg& dialog)
{
    return ZCInputDlgDriver::Edit(dialog);
}
void TypeAndClick(ZCInputDlg& dialog, const QString& text, const char* button)
{
    ZCInputDlgDriver::TypeAndClick(dialog, text, button);
}

}  // namespace

TEST(ZCInputDlg, TextRespectsTheMaximumAndOkOrCancelAnswer)
{
    const struct
    {
        const char* what;
        int maxLength;
        QString typed;
        const char* button;
        bool answer;
        QString result;
    } cases[] = {
        {"scene name, 130 typed", 128, QString(130, 'x'), "m_pOkBtn", true, QString(128, 'x')},
        {"an emoji that would cross the limit is left out whole", 4,
         QStringLiteral("abc") + QString::fromUcs4(U"\U0001F3B8"), "m_pOkBtn", true, QStringLiteral("abc")},
        {"an emoji that fits", 4, QStringLiteral("ab") + QString::fromUcs4(U"\U0001F3B8") + QStringLiteral("c"),
         "m_pOkBtn", true, QStringLiteral("ab") + QString::fromUcs4(U"\U0001F3B8")},
        {"no limit given", 0, QString(300, 'y'), "m_pOkBtn", true, QString(300, 'y')},
        {"empty text", 128, QString(), "m_pOkBtn", true, QString()},
        {"cancelled", 128, QStringLiteral("Encore"), "m_pCancelBtn", false, QStringLiteral("untouched")},
    };
    for (const auto& c : cases)
    {
        ZCInputDlg dialog(nullptr);
        ZCInputDlgDriver driver;
        QString prompt;
        int limit = -1;
        driver.Then([&](ZCInputDlg& shown) {
            prompt = shown.findChild<QLabel*>(QStringLiteral("label"))->text();
            const ZCWholeCharacterLimit* whole = WholeCharacterLimitOf(Edit(shown));
            limit = whole != nullptr ? whole->MaxUnits() : Edit(shown)->maxLength();
            TypeAndClick(shown, c.typed, c.button);
        });
        QString result = QStringLiteral("untouched");
        EXPECT_EQ(dialog.GetText(result, QStringLiteral("Scene name:"), c.maxLength), c.answer) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(prompt, QStringLiteral("Scene name:")) << c.what;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scene name:")) << c.what;
        EXPECT_EQ(limit, c.maxLength == 0 ? QLineEdit().maxLength() : c.maxLength) << c.what;
        EXPECT_EQ(Edit(dialog)->echoMode(), QLineEdit::Normal) << c.what;
    }
}

// A user finds OK and Cancel by their words: the button saying each word does what it says, and no
// other button says it.
TEST(ZCInputDlg, ButtonsAreFoundByTheirWords)
{
    const struct
    {
        const char* word;
        bool answer;
    } cases[] = {{"OK", true}, {"Cancel", false}};
    for (const auto& c : cases)
    {
        ZCInputDlg dialog(nullptr, nullptr, true);
        ZCInputDlgDriver driver;
        int saying = 0;
        driver.Then([&](ZCInputDlg& shown) {
            QPushButton* target = nullptr;
            for (QPushButton* button : shown.findChildren<QPushButton*>())
                if (button->text() == QLatin1String(c.word))
                    ++saying, target = button;
            QTest::keyClicks(Edit(shown), QStringLiteral("abc"));
            if (target != nullptr)
                QTest::mouseClick(target, Qt::LeftButton);
            else
                shown.reject();
        });
        QString result;
        EXPECT_EQ(dialog.GetPassword(result), c.answer) << c.word;
        EXPECT_EQ(saying, 1) << c.word;
        EXPECT_EQ(result, c.answer ? QStringLiteral("abc") : QString()) << c.word;
    }
}

TEST(ZCInputDlg, KeyboardButtonCallsTheOwnerOncePerPressAndKeepsTheDialogOpen)
{
    ZCKeyboardOwner owner;
    ZCInputDlg dialog(&owner);
    ZCInputDlgDriver driver;
    bool openAfterPresses = false;
    driver.Then([&](ZCInputDlg& shown) {
        auto* keyboard = shown.findChild<QPushButton*>(QStringLiteral("m_pKeyBoardBtn"));
        QTest::mouseClick(keyboard, Qt::LeftButton);
        QTest::mouseClick(keyboard, Qt::LeftButton);
        openAfterPresses = shown.isVisible();
        TypeAndClick(shown, QStringLiteral("Verse"), "m_pOkBtn");
    });
    QString result;
    EXPECT_TRUE(dialog.GetText(result, QStringLiteral("Preset name:"), 128));
    EXPECT_EQ(owner.m_Calls, 2);
    EXPECT_TRUE(openAfterPresses);
    EXPECT_EQ(result, QStringLiteral("Verse"));
}

// The lock keeps 16 bytes of a password, not 16 characters: a password past them is refused with a
// message that says so in bytes, with the one sentence of how many bytes a character takes, and
// counts what was typed; one of 16 bytes goes through. The field stays masked.
TEST(ZCInputDlg, PasswordLongerThanTheFieldIsRefusedInBytesWithAMessageAndMasked)
{
    const QString accented(QChar(0x00E4));
    const struct
    {
        const char* what;
        QString typed;
        int characters, bytes;
    } refused[] = {
        {"17 plain characters", QStringLiteral("0123456789abcdefg"), 17, 17},
        {"9 accented letters", accented.repeated(9), 9, 18},
        {"8 accented letters and one plain", accented.repeated(8) + "x", 9, 17},
        {"an emoji past 13 plain", QStringLiteral("0123456789abc") + QString::fromUcs4(U"\U0001F3B8"), 14, 17},
    };
    const QString accepted = accented.repeated(8);  // 16 bytes
    ZCScriptedDialogs dialogs;
    for (std::size_t i = 0; i < std::size(refused); ++i)
        dialogs.AnswerMsgBox(4);
    ZCInputDlg dialog(nullptr, nullptr, true);
    ZCInputDlgDriver driver;
    std::vector<bool> openAfter;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    driver.Then([&](ZCInputDlg& shown) {
        echo = Edit(shown)->echoMode();
        auto* ok = shown.findChild<QPushButton*>(QStringLiteral("m_pOkBtn"));
        for (const auto& row : refused)
        {
            // Put in whole: the test's keys are plain ASCII.
            Edit(shown)->setText(row.typed);
            QTest::mouseClick(ok, Qt::LeftButton);
            openAfter.push_back(shown.isVisible());
        }
        Edit(shown)->setText(accepted);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QString result;
    EXPECT_TRUE(dialog.GetPassword(result));
    EXPECT_EQ(result, accepted);
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(openAfter, std::vector<bool>(std::size(refused), true));
    ASSERT_EQ(dialogs.MsgBoxes().size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(dialogs.MsgBoxes()[i].text,
                  QStringLiteral("The password can hold at most 16 bytes: ") +
                      QString::fromUtf8(kUtf8BytesPerCharacter) +
                      QStringLiteral(". This one has %1 characters in %2 bytes. Please type it again.")
                          .arg(QString::number(refused[i].characters), QString::number(refused[i].bytes)))
            << refused[i].what;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PASSWORD "));
    EXPECT_TRUE(Edit(dialog)->text().isEmpty() || !dialog.isVisible());
}

// A name the owner refuses (too long for its list) comes back to be mended with the cursor at its
// end and nothing selected, wherever the user had left the cursor or a selection before OK: a
// Backspace takes the last character, not the whole name or one in its middle, and OK then gives the
// mended name.
TEST(ZCInputDlg, ARefusedNameComesBackWithTheCursorAtItsEndAndNothingSelected)
{
    const struct
    {
        const char* what;
        int cursor;    // where the cursor is put in "Verses" before OK
        int selected;  // the characters selected from there
    } cases[] = {
        {"the cursor at the end", 6, 0},
        {"the cursor at the start", 0, 0},
        {"the middle selected", 2, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBox(4);
        ZCInputDlg dialog(nullptr);
        dialog.SetTextCheck([](const QString& text) {
            return text.size() > 5 ? QStringLiteral("A preset's name is too long.") : QString();
        });
        ZCInputDlgDriver driver;
        bool selected = true;
        int cursor = -1;
        driver.Then([&](ZCInputDlg& shown) {
            QTest::keyClicks(Edit(shown), QStringLiteral("Verses"));
            Edit(shown)->setCursorPosition(c.cursor);
            Edit(shown)->cursorForward(true, c.selected);
            QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("m_pOkBtn")), Qt::LeftButton);
            selected = Edit(shown)->hasSelectedText();
            cursor = Edit(shown)->cursorPosition();
            QTest::keyClick(Edit(shown), Qt::Key_Backspace);
            QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("m_pOkBtn")), Qt::LeftButton);
        });
        QString result;
        EXPECT_TRUE(dialog.GetText(result, QStringLiteral("Preset name:"), 128));
        EXPECT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_FALSE(selected);
        EXPECT_EQ(cursor, 6);
        EXPECT_EQ(result, QStringLiteral("Verse"));
    }
}

TEST(ZCInputDlg, DragsWithTheLeftButtonAloneAndSharesOneStyleSheet)
{
    ZCInputDlg dialog(nullptr);
    ZCInputDlg other(nullptr);
    EXPECT_FALSE(dialog.styleSheet().isEmpty());
    EXPECT_EQ(dialog.styleSheet(), other.styleSheet());
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.frameGeometry().topLeft();
    const QPoint grab = start + QPoint(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), grab, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    QMouseEvent both(QEvent::MouseMove, QPointF(60, 60), grab + QPoint(40, 40), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &both);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), start);
    QMouseEvent left(QEvent::MouseMove, QPointF(60, 60), grab + QPoint(40, 40), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &left);
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 40));
}
