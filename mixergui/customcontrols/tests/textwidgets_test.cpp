// The name, number and notes widgets and the hover-aware container: single against double clicks,
// editing and when it is reported, shortened names, dragging a number, the notes' length limit and
// the hover styles. Mouse events are sent the way the window system delivers them.
#include "noteschangetable.h"
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zccustommultilinetextedit.h"
#include "zchoverawarewidget.h"
#include "zcinlinetextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint globalPos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, w->mapFromGlobal(globalPos), globalPos, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint local = QPoint(5, 5))
{
    SendMouse(w, QEvent::MouseButtonPress, w->mapToGlobal(local), button, button);
}

void Release(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint local = QPoint(5, 5))
{
    SendMouse(w, QEvent::MouseButtonRelease, w->mapToGlobal(local), button, Qt::NoButton);
}

// What the window system sends for a double click: the second press arrives as the double click.
void DoubleClick(QWidget* w)
{
    Press(w);
    Release(w);
    SendMouse(w, QEvent::MouseButtonDblClick, w->mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::LeftButton);
    Release(w);
}

void SendFocus(QWidget* w, QEvent::Type type)
{
    QFocusEvent e(type, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &e);
}

const QString kLongName = QStringLiteral("Lead Vocal Microphone Left Stage");

// A top-level holder, shown, so widgets have their real size and font.
class TextWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_holder = std::make_unique<QWidget>();
        m_holder->resize(400, 300);
        m_holder->move(100, 100);
    }
    void Show()
    {
        m_holder->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_holder.get()));
    }

    std::unique_ptr<QWidget> m_holder;
};

}  // namespace

// ---- In-line field ----------------------------------------------------------------------------

TEST_F(TextWidgetTest, SingleClickReportsAfterTheDoubleClickIntervalAndDoubleClickOnlyItself)
{
    auto* field = new ZCInLineTextEdit(m_holder.get());
    Show();
    auto* timer = field->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer, nullptr);
    QSignalSpy single(field, &ZCInLineTextEdit::mouseLeftBtnClicked);
    QSignalSpy dbl(field, &ZCInLineTextEdit::mouseLeftBtnDClicked);

    Press(field);
    Release(field);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), QApplication::doubleClickInterval());
    EXPECT_EQ(single.count(), 0);  // not before the interval has passed
    ASSERT_TRUE(single.wait(QApplication::doubleClickInterval() + 5000));
    EXPECT_EQ(single.count(), 1);
    EXPECT_TRUE(field->isReadOnly());

    single.clear();
    DoubleClick(field);
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_FALSE(field->isReadOnly());
    // The timer the first press started runs out: it reports nothing.
    field->OnMouseSingleClickTimeOut();
    EXPECT_EQ(single.count(), 0);
}

TEST_F(TextWidgetTest, ReturnAfterAnEditReportsOnceAndLocksTheField)
{
    auto* field = new ZCInLineTextEdit(m_holder.get());
    field->SetFullText(QStringLiteral("Kick"));
    Show();
    QSignalSpy completed(field, &ZCInLineTextEdit::textEditCompleted);

    // Return on the read-only field, and Return after a double click without a change: nothing.
    QTest::keyClick(field, Qt::Key_Return);
    DoubleClick(field);
    EXPECT_EQ(field->selectedText(), QStringLiteral("Kick"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(completed.count(), 0);
    EXPECT_TRUE(field->isReadOnly());

    DoubleClick(field);
    QTest::keyClicks(field, QStringLiteral("Kick In"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(field->GetFullText(), QStringLiteral("Kick In"));
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(field->isModified());
    EXPECT_FALSE(field->hasSelectedText());

    // Typing into the locked field changes nothing and reports nothing.
    QTest::keyClicks(field, QStringLiteral("x"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("Kick In"));
}

TEST_F(TextWidgetTest, LeavingAnEditedFieldReportsTheNameButKeepsItEditable)
{
    auto* field = new ZCInLineTextEdit(m_holder.get());
    field->SetFullText(QStringLiteral("Snare"));
    Show();
    QSignalSpy completed(field, &ZCInLineTextEdit::textEditCompleted);
    QSignalSpy focusOut(field, &ZCInLineTextEdit::customFocusOutEvent);

    SendFocus(field, QEvent::FocusOut);
    EXPECT_EQ(focusOut.count(), 1);
    EXPECT_EQ(completed.count(), 0);

    DoubleClick(field);
    QTest::keyClicks(field, QStringLiteral("Snare Top"));
    SendFocus(field, QEvent::FocusOut);
    EXPECT_EQ(focusOut.count(), 2);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(field->GetFullText(), QStringLiteral("Snare Top"));
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_FALSE(field->hasSelectedText());
}

TEST_F(TextWidgetTest, RightPressFillsAndRunsTheOwnersMenuInsteadOfACountedClick)
{
    auto* field = new ZCInLineTextEdit(m_holder.get());
    Show();
    QSignalSpy populate(field, &ZCInLineTextEdit::populateContextMenu);
    QSignalSpy single(field, &ZCInLineTextEdit::mouseLeftBtnClicked);

    Press(field, Qt::RightButton);  // no menu set: only the request
    Release(field, Qt::RightButton);
    EXPECT_EQ(populate.count(), 1);
    field->OnMouseSingleClickTimeOut();
    EXPECT_EQ(single.count(), 0);

    QMenu menu;
    menu.addAction(QStringLiteral("Rename"));
    field->SetContextMenu(&menu);
    bool shown = false;
    // The menu runs modally; it is closed from inside its own loop once it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (menu.isVisible())
        {
            shown = true;
            menu.close();
        }
    });
    closer.start(10);
    Press(field, Qt::RightButton);
    closer.stop();
    EXPECT_TRUE(shown);
    EXPECT_EQ(populate.count(), 2);
}

TEST_F(TextWidgetTest, ANameThatDoesNotFitIsShortenedByTheNamingRuleAndShownWholeForEditing)
{
    auto* field = new ZCInLineTextEdit(m_holder.get());
    field->setGeometry(0, 0, 70, 24);
    field->SetShorteningEnabled(true);
    Show();

    field->SetFullText(kLongName);
    const QString shown = field->text();
    EXPECT_LT(shown.length(), kLongName.length());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QChar(0x2026)));  // the naming rule, not an ellipsis
    EXPECT_LE(shown.length(), field->fontMetrics().elidedText(kLongName, Qt::ElideMiddle, field->width()).length());
    EXPECT_EQ(field->GetFullText(), kLongName);

    DoubleClick(field);
    EXPECT_EQ(field->text(), kLongName);
    QTest::keyClick(field, Qt::Key_Return);  // no change: shortened again
    EXPECT_EQ(field->text(), shown);

    SendFocus(field, QEvent::FocusIn);
    EXPECT_EQ(field->text(), kLongName);
    SendFocus(field, QEvent::FocusOut);
    EXPECT_EQ(field->text(), shown);

    // A name that fits, and one with non-ASCII letters (the rule counts bytes), stay whole.
    field->SetFullText(QStringLiteral("Kick"));
    EXPECT_EQ(field->text(), QStringLiteral("Kick"));
    const QString accented = QStringLiteral("Chœur Soprano Gauche Arrière");
    field->SetFullText(accented);
    EXPECT_EQ(field->text(), accented);

    field->SetShorteningEnabled(false);
    field->SetFullText(kLongName);
    EXPECT_EQ(field->text(), kLongName);
}

// ---- Continuous control -----------------------------------------------------------------------

namespace {

class ContinousControlTest : public TextWidgetTest
{
protected:
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        m_control = new ZCContinousControl(m_holder.get());
        m_control->setGeometry(20, 20, 60, 24);
        Show();
        m_origin = m_control->mapToGlobal(QPoint(10, 10));
    }
    void DragTo(QPoint delta)
    {
        SendMouse(m_control, QEvent::MouseMove, m_origin + delta, Qt::NoButton, Qt::LeftButton);
    }

    ZCContinousControl* m_control = nullptr;
    QPoint m_origin;
};

}  // namespace

TEST_F(ContinousControlTest, DraggingStepsByWholePixelStepsAndDropsTheRest)
{
    m_control->SetRange(0, 10, 1, 0);
    EXPECT_EQ(m_control->GetValue(), 0);
    m_control->SetValue(5);
    QSignalSpy changed(m_control, &ZCContinousControl::SelectionChanged);
    QSignalSpy made(m_control, &ZCContinousControl::SelectionMade);
    int pressed = 0;
    QObject::connect(m_control, &ZCContinousControl::mousePressed, [&](QMouseEvent* e) {
        ++pressed;
        EXPECT_EQ(e->button(), Qt::LeftButton);
    });

    SendMouse(m_control, QEvent::MouseButtonPress, m_origin, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    const struct
    {
        int dy;  // from the press point; negative is up
        double value;
        int reports;
    } kSteps[] = {
        {-9, 5, 0},                             // short of a step
        {-25, 7, 1},                            // two steps at once, reported once; the 5 pixels beyond are dropped
        {-30, 7, 1},                            // the dropped 5 do not count towards the next step
        {-35, 8, 2}, {-36, 8, 2}, {-20, 7, 3},  // 15 pixels down from the last step: one step down
    };
    for (const auto& s : kSteps)
    {
        DragTo(QPoint(0, s.dy));
        EXPECT_EQ(m_control->GetValue(), s.value) << s.dy;
        EXPECT_EQ(changed.count(), s.reports) << s.dy;
        if (!changed.isEmpty())
        {
            EXPECT_EQ(changed.last().at(0).toDouble(), m_control->GetValue()) << s.dy;
        }
    }
    EXPECT_EQ(m_control->text(), QStringLiteral("7"));

    // The pointer travelled with the drag; the release puts it back where it was pressed.
    QCursor::setPos(m_origin + QPoint(0, -20));
    SendMouse(m_control, QEvent::MouseButtonRelease, m_origin + QPoint(0, -20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(QCursor::pos(), m_origin);
    ASSERT_EQ(made.count(), 1);
    EXPECT_EQ(made.at(0).at(0).toDouble(), 7);
}

TEST_F(ContinousControlTest, ValuesBeyondTheRangeAreDroppedAndTheLastAcceptedStays)
{
    m_control->SetRange(-2, 3, 0.5, 1);
    m_control->SetValue(2.5);
    EXPECT_EQ(m_control->text(), QStringLiteral("2.5"));
    QSignalSpy changed(m_control, &ZCContinousControl::SelectionChanged);

    SendMouse(m_control, QEvent::MouseButtonPress, m_origin, Qt::LeftButton, Qt::LeftButton);
    DragTo(QPoint(0, -10));  // 3.0: the maximum itself is taken
    DragTo(QPoint(0, -20));  // 3.5: beyond
    DragTo(QPoint(0, -40));  // 4.0 from 3.0 (the failed step still moved the mark)
    EXPECT_EQ(m_control->GetValue(), 3.0);
    EXPECT_EQ(m_control->text(), QStringLiteral("3.0"));
    DragTo(QPoint(0, 60));  // ten steps down: -2.0, the minimum
    EXPECT_EQ(m_control->GetValue(), -2.0);
    DragTo(QPoint(0, 70));
    EXPECT_EQ(m_control->GetValue(), -2.0);
    EXPECT_EQ(changed.count(), 2);

    // Moving without the left button held changes nothing.
    SendMouse(m_control, QEvent::MouseMove, m_origin + QPoint(0, -100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_control->GetValue(), -2.0);

    // SetValue takes only what the range allows.
    m_control->SetValue(7);
    m_control->SetValue(3.5);
    m_control->SetValue(-2.5);
    EXPECT_EQ(m_control->GetValue(), -2.0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ContinousControlTest, AHorizontalControlRisesToTheLeftAndShowsTheMatchingCursor)
{
    m_control->SetRange(0, 100, 1, 0);
    m_control->SetOrientation(Qt::Horizontal);
    SendMouse(m_control, QEvent::MouseButtonPress, m_origin, Qt::LeftButton, Qt::LeftButton);
    DragTo(QPoint(-30, 50));  // the vertical part does not count
    EXPECT_EQ(m_control->GetValue(), 3);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_control, &enter);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_control, &leave);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    m_control->SetOrientation(Qt::Vertical);
    QApplication::sendEvent(m_control, &enter);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
    // A control that goes away under the pointer takes its cursor with it.
    delete m_control;
    m_control = nullptr;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ContinousControlTest, ATypedValueIsTakenOnlyWhenAcceptable)
{
    m_control->SetRange(0, 10, 1, 0);
    m_control->SetValue(4);
    QSignalSpy changed(m_control, &ZCContinousControl::SelectionChanged);
    const struct
    {
        const char* typed;
        const char* shown;
        double value;
        int reports;
    } kCases[] = {
        {"7", "7", 7, 1},   {"12", "7", 7, 1},  // beyond the maximum: the text before editing comes back
        {"3.5", "7", 7, 1},                     // more decimals than allowed
        {"abc", "7", 7, 1}, {"0", "0", 0, 2},
    };
    for (const auto& c : kCases)
    {
        DoubleClick(m_control);
        QTest::keyClicks(m_control, QString::fromLatin1(c.typed));
        QTest::keyClick(m_control, Qt::Key_Return);
        EXPECT_EQ(m_control->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(m_control->GetValue(), c.value) << c.typed;
        EXPECT_EQ(m_control->GetFullText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(changed.count(), c.reports) << c.typed;
        EXPECT_TRUE(m_control->isReadOnly());
    }

    // Leaving the field with a bad text also brings the old text back.
    DoubleClick(m_control);
    QTest::keyClicks(m_control, QStringLiteral("99"));
    SendFocus(m_control, QEvent::FocusOut);
    EXPECT_EQ(m_control->text(), QStringLiteral("0"));
    EXPECT_EQ(m_control->GetValue(), 0);
}

// An owner that checks typed values itself reads what was typed, acceptable to the drag's range and
// decimals or not; the control neither takes it nor puts the old text back. Dragging still steps.
TEST_F(ContinousControlTest, AnOwnerThatChecksTypedTextReadsItAsTyped)
{
    m_control->SetRange(250, 450, 1, 1);
    m_control->SetValue(300);
    m_control->SetTypedTextCheckedByOwner(true);
    QSignalSpy changed(m_control, &ZCContinousControl::SelectionChanged);
    QStringList read;
    const QMetaObject::Connection reading =
        QObject::connect(m_control, &QLineEdit::editingFinished, [&] { read.append(m_control->text()); });
    const char* const kTyped[] = {"300.04", "500", "331.5"};
    for (const char* typed : kTyped)
    {
        DoubleClick(m_control);
        QTest::keyClicks(m_control, QString::fromLatin1(typed));
        QTest::keyClick(m_control, Qt::Key_Return);
        EXPECT_EQ(m_control->text(), QString::fromLatin1(typed));
        EXPECT_TRUE(m_control->isReadOnly());
    }
    DoubleClick(m_control);
    QTest::keyClicks(m_control, QStringLiteral("260.25"));
    SendFocus(m_control, QEvent::FocusOut);
    QObject::disconnect(reading);  // the control outlives this test's list
    EXPECT_EQ(read, (QStringList{"300.04", "500", "331.5", "260.25"}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_control->GetValue(), 300);

    m_control->SetPixelsPerStep(5);
    SendMouse(m_control, QEvent::MouseButtonPress, m_origin, Qt::LeftButton, Qt::LeftButton);
    DragTo(QPoint(0, -10));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 302.0);
    SendMouse(m_control, QEvent::MouseButtonRelease, m_origin, Qt::LeftButton, Qt::NoButton);
}

// ---- Label ------------------------------------------------------------------------------------

TEST_F(TextWidgetTest, LabelReportsALeftClickOnReleaseAndShowsTheWholeNameWhilePressed)
{
    auto* label = new ZCCustomLabel(m_holder.get());
    label->setGeometry(0, 0, 60, 20);
    label->SetShorteningEnabled(true);
    Show();
    int clicks = 0;
    QObject::connect(label, &ZCCustomLabel::clicked, [&](QMouseEvent* e) {
        ++clicks;
        EXPECT_EQ(e->type(), QEvent::MouseButtonRelease);
    });

    label->SetFullText(kLongName);
    const QString shown = label->text();
    EXPECT_LT(shown.length(), kLongName.length());

    Press(label);
    EXPECT_EQ(label->text(), kLongName);
    EXPECT_EQ(clicks, 0);
    Release(label);
    EXPECT_EQ(clicks, 1);
    SendFocus(label, QEvent::FocusOut);
    EXPECT_EQ(label->text(), shown);

    Press(label, Qt::RightButton);
    Release(label, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label->text(), shown);
}

TEST_F(TextWidgetTest, LabelShowsANameWithNonAsciiCharactersWhole)
{
    auto* label = new ZCCustomLabel(QStringLiteral("x"), m_holder.get());
    label->setGeometry(0, 0, 40, 20);
    label->SetShorteningEnabled(true);
    Show();
    const QString name = QStringLiteral("Überkopf Mikrofon Links");
    label->SetFullText(name);
    EXPECT_EQ(label->text(), name);
    label->SetFullText(QStringLiteral("Overhead Microphone Left"));
    EXPECT_NE(label->text(), QStringLiteral("Overhead Microphone Left"));
}

// ---- Notes field ------------------------------------------------------------------------------

// A note set from the program (read from the console) is kept whole up to the limit and cut from
// its end past it; without a limit nothing is cut. What the user types or pastes is held otherwise
// (the table below).
TEST_F(TextWidgetTest, NotesCutATextSetPastTheLimitFromItsEnd)
{
    auto* notes = new ZCCustomMultiLineTextEdit(m_holder.get());
    EXPECT_EQ(notes->GetMaxLength(), -1);
    notes->SetMaxLength(ZCCustomMultiLineTextEdit::kNotesMaxLength);
    Show();

    notes->setPlainText(QString(1024, QLatin1Char('a')));
    EXPECT_EQ(notes->toPlainText(), QString(1024, QLatin1Char('a')));

    notes->setPlainText(QString(5000, QLatin1Char('c')) + QStringLiteral("end"));
    EXPECT_EQ(notes->toPlainText(), QString(1024, QLatin1Char('c')));
    EXPECT_EQ(notes->textCursor().position(), 1024);

    // Without a limit nothing is cut.
    notes->SetMaxLength(0);
    notes->setPlainText(QString(5000, QLatin1Char('c')));
    EXPECT_EQ(notes->toPlainText().length(), 5000);
}

// A cut, for either limit, keeps whole characters as the user sees them: never one half of a letter
// beyond the first plane (an emoji, two UTF-16 units, four bytes of UTF-8), never a letter without
// the accent that was typed on it, never part of a letter's UTF-8.
TEST_F(TextWidgetTest, NotesCutNeverSplitsACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    const QString accented = QStringLiteral("e") + QChar(0x0301);
    const struct
    {
        const char* name;
        int maxLength;
        int maxBytes;
        QString pasted;
        QString kept;
    } cases[] = {
        {"an emoji across the cut of 24 units", 24, 0, QString(23, QLatin1Char('a')) + emoji + QStringLiteral("x"),
         QString(23, QLatin1Char('a'))},
        {"an emoji right before the cut", 24, 0, QString(22, QLatin1Char('a')) + emoji + QStringLiteral("xy"),
         QString(22, QLatin1Char('a')) + emoji},
        {"a letter and its accent across the cut", 24, 0,
         QString(23, QLatin1Char('a')) + accented + QStringLiteral("x"), QString(23, QLatin1Char('a'))},
        {"an emoji across a byte limit", 0, 10, QStringLiteral("abcdefg") + emoji, QStringLiteral("abcdefg")},
        {"two-byte letters past a byte limit", 0, 10, QString(7, QChar(0xE9)), QString(5, QChar(0xE9))},
        {"three-byte symbols past a byte limit", 0, 10, QString(4, QChar(0x20AC)), QString(3, QChar(0x20AC))},
        {"a byte limit inside the unit limit", 24, 10, QString(20, QChar(0xE9)), QString(5, QChar(0xE9))},
        {"within both limits", 24, 10, QStringLiteral("abc") + emoji, QStringLiteral("abc") + emoji},
    };
    auto* notes = new ZCCustomMultiLineTextEdit(m_holder.get());
    Show();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        notes->SetMaxLength(0);
        notes->SetMaxUtf8Bytes(0);
        notes->clear();
        notes->SetMaxLength(c.maxLength);
        notes->SetMaxUtf8Bytes(c.maxBytes);
        notes->insertPlainText(c.pasted);
        EXPECT_EQ(notes->toPlainText(), c.kept);
        EXPECT_EQ(notes->textCursor().position(), c.kept.size());
    }
}

// What the user types or pastes into a note past its room (noteschangetable.h): each paste on
// Ctrl+V, the context menu's Paste and a drop, over a selection on the first two; the middle-click's
// paste of the selection, which the offscreen platform does not keep, is the X display's
// (notes_x11_test.cpp).
TEST_F(TextWidgetTest, NotesTakeWhatFitsOfWhatIsTypedOrPastedAndKeepTheNoteAroundIt)
{
    const ZENotesPasteRoad roads[] = {ZENotesPasteRoad::eCtrlV, ZENotesPasteRoad::eContextMenu,
                                      ZENotesPasteRoad::eDrop};
    for (const ZSNotesChangeCase& c : NotesChangeCases())
    {
        if (c.way != ZENotesWay::ePasted)
        {
            CheckNotesChange(c, ZENotesPasteRoad::eCtrlV);
            continue;
        }
        for (ZENotesPasteRoad road : roads)
            if (c.anchor == c.at || PastesOverTheSelection(road))
                CheckNotesChange(c, road);
    }
}

TEST_F(TextWidgetTest, NotesReportReturnAndLeavingAfterTyping)
{
    auto* notes = new ZCCustomMultiLineTextEdit(m_holder.get());
    Show();
    QSignalSpy done(notes, &ZCCustomMultiLineTextEdit::returnPressed);

    SendFocus(notes, QEvent::FocusOut);  // nothing typed
    EXPECT_EQ(done.count(), 0);

    QTest::keyClicks(notes, QStringLiteral("Band"));
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(done.count(), 1);
    QTest::keyClick(notes, Qt::Key_Enter);
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Band\n\n"));  // Return still breaks the line

    SendFocus(notes, QEvent::FocusOut);  // typed since the last report, so once more
    EXPECT_EQ(done.count(), 3);
    SendFocus(notes, QEvent::FocusOut);
    EXPECT_EQ(done.count(), 3);
}

TEST_F(TextWidgetTest, WhenReturnCommitsItEndsTheEditWithoutABreakAndShiftReturnBreaksTheLine)
{
    auto* notes = new ZCCustomMultiLineTextEdit(m_holder.get());
    notes->SetReturnCommits(true);
    Show();
    QSignalSpy done(notes, &ZCCustomMultiLineTextEdit::returnPressed);

    QTest::keyClicks(notes, QStringLiteral("Band"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClick(notes, Qt::Key_Enter);
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Band"));
    // The edit was reported: leaving the field reports nothing more.
    SendFocus(notes, QEvent::FocusOut);
    EXPECT_EQ(done.count(), 2);

    // Shift+Return is a line break inside the edit, reported when the edit ends.
    QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(notes, QStringLiteral("on stage"));
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Band\non stage"));
    SendFocus(notes, QEvent::FocusOut);
    EXPECT_EQ(done.count(), 3);

    // Keys that change nothing (the Ctrl of a Ctrl+S, an arrow, a copy) begin no edit.
    QTest::keyClick(notes, Qt::Key_Control);
    QTest::keyClick(notes, Qt::Key_Left);
    QTest::keyClick(notes, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);
    SendFocus(notes, QEvent::FocusOut);
    EXPECT_EQ(done.count(), 3);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Band\non stage"));
}

// ---- Hover-aware container --------------------------------------------------------------------

TEST_F(TextWidgetTest, HoverTakesFocusAndSwitchesStyles)
{
    auto* entry = new ZCHoverAwareWidget(m_holder.get());
    entry->setGeometry(10, 10, 100, 30);
    auto* other = new QLineEdit(m_holder.get());
    other->setGeometry(10, 100, 100, 30);
    EXPECT_TRUE(entry->property("hover_aware").toBool());
    EXPECT_TRUE(entry->hasMouseTracking());
    EXPECT_TRUE(entry->testAttribute(Qt::WA_Hover));
    EXPECT_EQ(entry->focusPolicy(), Qt::StrongFocus);
    const QString hover = QStringLiteral("QWidget {background-color: rgb(152,202,255);}");
    const QString plain = QStringLiteral("QWidget {color: rgb(128,128,128);}");
    entry->setProperty("hover_style", hover);
    entry->setProperty("nonhover_style", plain);
    Show();
    QApplication::setActiveWindow(m_holder.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_holder.get()));
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());

    SendMouse(entry, QEvent::MouseMove, entry->mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(entry->hasFocus());
    EXPECT_EQ(entry->styleSheet(), hover);

    // A leave with the pointer still inside (onto a child) keeps the focus.
    QCursor::setPos(entry->mapToGlobal(QPoint(50, 15)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(entry, &leave);
    EXPECT_TRUE(entry->hasFocus());
    EXPECT_EQ(entry->styleSheet(), hover);

    QCursor::setPos(entry->mapToGlobal(QPoint(50, 200)));
    QApplication::sendEvent(entry, &leave);
    EXPECT_FALSE(entry->hasFocus());
    EXPECT_EQ(entry->styleSheet(), plain);

    // The keyboard brings the hover style too; hiding takes it away.
    entry->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entry->styleSheet(), hover);
    entry->hide();
    EXPECT_EQ(entry->styleSheet(), plain);

    // Empty style properties leave the style sheet alone.
    entry->setProperty("hover_style", QString());
    entry->show();
    entry->setFocus();
    EXPECT_EQ(entry->styleSheet(), plain);
}
