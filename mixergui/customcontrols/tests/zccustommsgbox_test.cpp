// The styled message boxes: argument checks, the caption-to-id table, Escape and Return, sizes by
// icon type, dragging, links and the check-box and scene-list variants.
#include "zcassignmentspatchmsgbox.h"
#include "zccustommsgbox.h"
#include "zcmodaldriver.h"
#include "zcqcustompushbutton.h"
#include "zcsnapshotselectionmsgbox.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One short line, for cases where the wording doesn't matter. Tests rely on its length too: it
// leaves a box at its least size and keeps the icon's lower half free of text in the pixel counts.
const QString kText = QStringLiteral("Something happened.");

// Keeps the order given, since the default and escape arguments are indexes into this list. An
// empty literal stays in as an empty entry, which the rejected-caption cases need.
QStringList Captions(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list)
        out << QString::fromLatin1(c);
    return out;
}

}  // namespace

// Records what the desktop handler was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // In order of arrival. The link test clears it before each link, so its size tells what that
    // one link did.
    QList<QUrl> opened;
public slots:
    // The desktop service calls this by the name given as a string at registration. It must stay a
    // slot taking one QUrl, and a rename has to be made in those strings too, which the compiler
    // does not check.
    void Open(const QUrl& url) { opened.append(url); }
};

// The constructor reports bad arguments through GetStatus() and leaves the box empty. Where
// several are wrong, the first check decides: the last row has every checked argument wrong and
// still gives 1001, the status for the text. A sixth caption is checked although it would get no
// button.
TEST(CustomMsgBox, InvalidArgumentsBuildNothing)
{
    const struct
    {
        const char* name;
        QString text;
        QStringList captions;
        int def;
        int esc;
        int icon;
        int status;
    } kCases[] = {
        {"valid", kText, Captions({"Ok", "Cancel"}), 0, 1, 1, 1000},
        {"empty text", QString(), Captions({"Ok"}), 0, 0, 1, 1001},
        {"empty caption list", kText, QStringList(), 0, 0, 1, 1003},
        {"default below 0", kText, Captions({"Ok"}), -1, 0, 1, 1003},
        {"default past the end", kText, Captions({"Ok"}), 1, 0, 1, 1003},
        {"escape below 0", kText, Captions({"Ok"}), 0, -1, 1, 1004},
        {"escape past the end", kText, Captions({"Ok", "No"}), 0, 2, 1, 1004},
        {"icon type 6", kText, Captions({"Ok"}), 0, 0, 6, 1005},
        {"negative icon type", kText, Captions({"Ok"}), 0, 0, -1, 1005},
        {"empty caption", kText, Captions({"Ok", ""}), 0, 0, 1, 1006},
        {"empty sixth caption", kText, Captions({"Ok", "No", "Yes", "Next", "Session", ""}), 0, 0, 1, 1006},
        {"text checked first", QString(), QStringList(), -1, -1, 9, 1001},
    };
    for (const auto& c : kCases)
    {
        ZCCustomMsgBox box(nullptr, c.text, c.captions, c.def, c.esc, true, c.icon);
        EXPECT_EQ(box.GetStatus(), c.status) << c.name;
        // An accepted box has children, a layout and indexes, so the checks for emptiness below
        // are for the refused ones.
        if (c.status == 1000)
            continue;
        EXPECT_TRUE(box.findChildren<QWidget*>().isEmpty()) << c.name;
        EXPECT_EQ(box.layout(), nullptr) << c.name;
        EXPECT_TRUE(box.styleSheet().isEmpty()) << c.name;
        EXPECT_EQ(box.GetButtonCount(), 0) << c.name;
        // Most rows pass 0 as the default, so -1 here shows that a refused box does not keep even
        // the arguments that were in range.
        EXPECT_EQ(box.GetDefaultIndex(), -1) << c.name;
        EXPECT_EQ(box.GetEscapeIndex(), -1) << c.name;
    }
}

TEST(CustomMsgBox, SixCaptionsMakeFiveButtonsInCaptionOrder)
{
    // Escape index 5 is within six captions, so the box is valid, yet the buttons end at index 4.
    const QStringList six = Captions({"Current", "Selected", "Yes", "No", "Ok", "Cancel"});
    ZCCustomMsgBox box(nullptr, kText, six, 0, 5, true, 1);
    ASSERT_TRUE(box.IsValid());
    EXPECT_EQ(box.GetButtonCount(), 5);
    EXPECT_EQ(box.findChildren<ZCQCustomPushButton*>().size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(box.GetButton(i)->property("Caption").toString(), six[i]);
    // The escape index names the sixth caption, which has no button: Escape falls to the dialog.
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    // The dialog's own rejection is 0. The "Cancel" caption would have given -1, so the two ways
    // out can be told apart.
    EXPECT_EQ(box.result(), 0);
}

// The result depends on the caption's text, not on the button's position. A caption outside the
// table gives -1, the same as "Cancel", so a caller can't tell those two apart.
TEST(CustomMsgBox, ClickingAButtonReturnsTheIdOfItsCaption)
{
    const struct
    {
        const char* caption;
        int id;
    } kCases[] = {{"Current", 0},
                  {"Selected", 1},
                  {"Yes", 2},
                  {"No", 3},
                  {"Ok", 4},
                  {"Session", 5},
                  {"Save As", 6},
                  {"Open Logs Folder", 7},
                  {"Re-configure All", 8},
                  {"Add Devices", 9},
                  {"Next", 10},
                  {"Cancel", -1},
                  {"Not In The Sheet", -1}};
    for (const auto& c : kCases)
    {
        // The asked button sits second, so a wrong index shows.
        ZCCustomMsgBox box(nullptr, kText, {QStringLiteral("Next"), QString::fromLatin1(c.caption)}, 0, 0, true, 2);
        box.show();
        // A result that no caption gives. Without it, a click that set nothing could pass for
        // "Current", whose id 0 is also a dialog's initial result.
        box.setResult(12345);
        box.GetButton(1)->click();
        EXPECT_EQ(box.result(), c.id) << c.caption;
        EXPECT_FALSE(box.isVisible()) << c.caption;
    }
}

// The style sheet alone gives a "Yes" button its id and its pressed picture.
TEST(CustomMsgBox, PressedYesButtonShowsItsPressedImage)
{
    ZCCustomMsgBox box(nullptr, kText, Captions({"Yes"}), 0, 0, true, 1);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ZCQCustomPushButton* yes = box.GetButton(0);
    EXPECT_EQ(yes->buttonId(), 2);
    // The caption is the button's text, drawn over the face.
    EXPECT_EQ(yes->text(), QStringLiteral("Yes"));
    // The face must have the picture's exact size, because the comparison below reads both at the
    // same coordinates without scaling.
    ASSERT_EQ(yes->size(), QSize(71, 23));
    const QImage off(QStringLiteral(":/Resources/Images/custom_controls/yes_off.png"));
    const QImage on(QStringLiteral(":/Resources/Images/custom_controls/yes_on.png"));
    ASSERT_EQ(off.size(), yes->size());
    // Compared where the image is opaque (what shows through its transparent corners depends on
    // the state's background) and away from the caption: along the face's top and bottom rows.
    auto looksLike = [](const QImage& shot, const QImage& image) {
        // Both go to one pixel format first, so that equal colours compare as equal numbers.
        const QImage a = shot.convertToFormat(QImage::Format_ARGB32);
        const QImage b = image.convertToFormat(QImage::Format_ARGB32);
        int same = 0;
        int opaque = 0;
        // For the 23-pixel face these are rows 0, 1, 2, 20, 21 and 22.
        for (int y : {0, 1, 2, b.height() - 3, b.height() - 2, b.height() - 1})
        {
            for (int x = 0; x < b.width(); ++x)
            {
                if (qAlpha(b.pixel(x, y)) != 255)
                    continue;
                ++opaque;
                same += a.pixel(x, y) == b.pixel(x, y) ? 1 : 0;
            }
        }
        // Whole-number arithmetic: of 400 opaque pixels at least 360 must match. A picture that
        // failed to load has no opaque pixels and would pass as 0 >= 0, hence the first condition.
        return opaque > 0 && same * 10 >= opaque * 9;  // nine pixels in ten
    };
    const QImage released = yes->grab().toImage();
    // Each state is compared with both pictures. A match with the right one alone would prove
    // nothing if the two were nearly alike in these rows.
    EXPECT_TRUE(looksLike(released, off));
    EXPECT_FALSE(looksLike(released, on));
    // Setting the down state emits no clicked signal, so the box stays open and the pressed face
    // can be grabbed.
    yes->setDown(true);
    const QImage pressed = yes->grab().toImage();
    EXPECT_TRUE(looksLike(pressed, on));
    EXPECT_FALSE(looksLike(pressed, off));
}

// The default and escape indexes both name "No", whose id is 3, so the expected 2 can come only
// from the "Yes" button.
TEST(CustomMsgBox, ExecReturnsTheClickedButtonsId)
{
    ZCCustomMsgBox box(nullptr, kText, Captions({"No", "Yes"}), 0, 0, true, 5);
    box.setModal(true);
    ZCModalDriver driver;
    // This has to be arranged before exec(), which does not return until the box is closed.
    driver.ClickWhenShown(QStringLiteral("Yes"));
    EXPECT_EQ(box.exec(), 2);
    EXPECT_TRUE(driver.Done());
}

// The key leads to an index, the index to a caption and the caption to the result. With "Ok" at
// escape index 0, Escape therefore gives 4 and not 0. Where Escape is not allowed the box still
// closes, but with the dialog's plain 0 instead of the escape button's id.
TEST(CustomMsgBox, EscapeAndReturnRules)
{
    const struct
    {
        const char* name;
        QStringList captions;
        int def;
        int esc;
        bool escAllowed;
        // Return and the keypad's Enter are separate key codes. QDialog alone handles them alike,
        // so the box has to treat Enter differently for its row to hold.
        int key;
        bool closes;
        int result;
    } kCases[] = {
        {"Escape gives the escape button", Captions({"Ok", "Cancel"}), 0, 1, true, Qt::Key_Escape, true, -1},
        {"Escape index 0", Captions({"Ok", "Open Logs Folder"}), 0, 0, true, Qt::Key_Escape, true, 4},
        {"Escape not allowed rejects", Captions({"Ok", "Cancel"}), 0, 1, false, Qt::Key_Escape, true, 0},
        {"Return gives the default button", Captions({"Ok", "Cancel"}), 0, 1, true, Qt::Key_Return, true, 4},
        {"Return with No first", Captions({"No", "Yes"}), 0, 0, true, Qt::Key_Return, true, 3},
        {"Return also when Escape is off", Captions({"Cancel", "Yes"}), 1, 0, false, Qt::Key_Return, true, 2},
        {"keypad Enter does nothing", Captions({"Ok", "Cancel"}), 0, 1, true, Qt::Key_Enter, false, 777},
        {"other keys do nothing", Captions({"Ok", "Cancel"}), 0, 1, true, Qt::Key_Y, false, 777},
    };
    for (const auto& c : kCases)
    {
        ZCCustomMsgBox box(nullptr, kText, c.captions, c.def, c.esc, c.escAllowed, 3);
        box.show();
        // Survives only if the key sets no result, which is what the rows that leave the box open
        // expect.
        box.setResult(777);
        // Sent to the box itself, so the outcome does not depend on which button has the focus.
        QTest::keyClick(&box, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(!box.isVisible(), c.closes) << c.name;
        EXPECT_EQ(box.result(), c.result) << c.name;
    }
}

// A box closed by the window (Alt+F4, the window manager) answers as Escape does when Escape is
// allowed: "Current" (id 0) first must not be taken for the answer of a dismissed question.
TEST(CustomMsgBox, AWindowCloseAnswersWithTheEscapeButtonWhereEscapeIsAllowed)
{
    const struct
    {
        const char* name;
        QStringList captions;
        int esc;
        bool escAllowed;
        // "Cancel" gives -1 and "No" gives 3, the same ids a click on them gives. The last row
        // gives 0, the dialog's rejection.
        int result;
    } kCases[] = {
        {"Cancel, Current, Session", Captions({"Cancel", "Current", "Session"}), 0, true, -1},
        {"Yes, No with No for Escape", Captions({"Yes", "No"}), 1, true, 3},
        {"Escape not allowed rejects", Captions({"Yes", "No"}), 1, false, 0},
    };
    for (const auto& c : kCases)
    {
        ZCCustomMsgBox box(nullptr, kText, c.captions, 0, c.esc, c.escAllowed, 1);
        box.show();
        box.setResult(777);
        // close() returns true only if the close event was accepted, so this also shows that the
        // box does not refuse the window's request.
        EXPECT_TRUE(box.close()) << c.name;
        EXPECT_FALSE(box.isVisible()) << c.name;
        EXPECT_EQ(box.result(), c.result) << c.name;
    }
}

// Qt ignores click() on a disabled button, so Return must take the id from the default caption
// without going through the button. Disabling the default button therefore does not stop Return
// from answering with it.
TEST(CustomMsgBox, ReturnGivesTheDefaultIdEvenWhileItsButtonIsDisabled)
{
    ZCCustomMsgBox box(nullptr, kText, Captions({"Ok", "Cancel"}), 0, 1, true, 1);
    box.show();
    box.GetButton(0)->setEnabled(false);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.result(), 4);
}

// Types 1 to 5 give up width at the left for the icon: the margin goes from 10 to 156 and the text
// from 436 to 288. Type 4 is 101 pixels taller than the others (284 against 183), and all of that
// goes to the text (211 against 110).
TEST(CustomMsgBox, SizeAndMarginsFollowTheIconType)
{
    const struct
    {
        int icon;
        QSize box;
        QSize text;
        int leftMargin;
    } kCases[] = {
        {0, {464, 183}, {436, 110}, 10},  {1, {464, 183}, {288, 110}, 156}, {2, {464, 183}, {288, 110}, 156},
        {3, {464, 183}, {288, 110}, 156}, {5, {464, 183}, {288, 110}, 156}, {4, {464, 284}, {288, 211}, 156},
    };
    for (const auto& c : kCases)
    {
        // A short text leaves the box at its least size.
        ZCCustomMsgBox box(nullptr, kText, Captions({"Ok"}), 0, 0, true, c.icon);
        box.show();
        EXPECT_EQ(box.size(), c.box) << c.icon;
        // The background label must cover the whole box, at the tall size as well.
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("m_pLabelBackground"))->size(), c.box) << c.icon;
        EXPECT_EQ(box.GetMessageLabel()->size(), c.text) << c.icon;
        EXPECT_EQ(box.findChild<QLayout*>(QStringLiteral("m_pMessageTextHLayout"))->contentsMargins().left(),
                  c.leftMargin)
            << c.icon;
        EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

// A text longer than the box's least size grows the box: the whole text and the buttons stay inside.
TEST(CustomMsgBox, LongTextGrowsTheBoxToShowAllOfIt)
{
    const QString longText = QStringLiteral(
        "Your current I/O configuration is different from the one saved in the session you are loading.\n"
        "Choose \"Session\" to load the saved I/O configuration (Note that some routes may be unavailable).\n"
        "Choose \"Current\" to load the session into the current I/O configuration.\nChoose \"Cancel\" to abort.");
    // One type with the narrow margin, one with the icon's margin and the tall one: the three
    // different layouts.
    for (int icon : {0, 1, 4})
    {
        ZCCustomMsgBox box(nullptr, longText, Captions({"Cancel", "Current", "Session"}), 2, 0, true, icon);
        box.show();
        QLabel* text = box.GetMessageLabel();
        // heightForWidth() is the height the wrapped text needs at the label's present width. A
        // smaller label would cut off the last lines.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << icon;
        const QRect inside = box.rect();
        EXPECT_TRUE(inside.contains(text->geometry())) << icon;
        for (int i = 0; i < 3; ++i)
        {
            // Mapped into the box's coordinates, so that the rectangle can be compared with the
            // box and the text wherever the button sits in the widget tree.
            const QRect b(box.GetButton(i)->mapTo(&box, QPoint(0, 0)), box.GetButton(i)->size());
            EXPECT_TRUE(inside.contains(b)) << icon << " button " << i;
            EXPECT_FALSE(b.intersects(text->geometry())) << icon << " button " << i;
            // Wide captions widen their buttons rather than being cut.
            EXPECT_GE(b.width(), box.GetButton(i)->fontMetrics().horizontalAdvance(box.GetButton(i)->text()))
                << icon << " button " << i;
        }
        // The tall warning box holds this text at its least size; the others grow.
        if (icon != 4)
        {
            EXPECT_GT(box.height(), 183) << icon;
        }
    }
}

// However long the text, its last line ends clear of the buttons: the rows of the rendered box
// between the text's lowest ink and the buttons' top hold no text. The texts are a notice with a
// long path, as the console's start-up notices have, and one that just fills the least size.
TEST(CustomMsgBox, TheTextEndsClearOfTheButtons)
{
    const QString notice =
        QStringLiteral("The scene state could not be read whole: /home/engineer/.local/share/Tarno Audio/SimConsole/"
                       "scenes.yaml:1:15: end of map flow not found.\nThe file was kept as /home/engineer/.local/share/"
                       "Tarno Audio/SimConsole/scenes (damaged 2026-12-16 09-14-27).yaml.\nThe console starts with the "
                       "scenes of its fixture.");
    const QString fiveLines = QStringLiteral("One\nTwo\nThree\nFour\nFive");
    // In pixel rows, counted between the last row of text and the first row of the buttons.
    constexpr int kLeastGap = 8;
    for (const QString& text : {notice, fiveLines})
        for (int icon : {0, 1, 2, 3, 4, 5})
        {
            ZCCustomMsgBox box(nullptr, text, Captions({"Ok"}), 0, 0, true, icon);
            box.show();
            QImage image(box.size(), QImage::Format_ARGB32);
            // A new QImage holds undefined pixels. Black makes sure that nothing left unpainted
            // counts as bright text.
            image.fill(Qt::black);
            box.render(&image);
            const QLabel* label = box.GetMessageLabel();
            const QRect textArea(label->mapTo(&box, QPoint(0, 0)), label->size());
            const int buttonsTop = box.GetButton(0)->mapTo(&box, QPoint(0, 0)).y();
            // The text is near white on the dark panel: its lowest row with a bright pixel.
            int lowestInk = -1;
            // Stops at the buttons' top, so that their captions are not taken for text, and at the
            // image's end, so that no pixel outside it is read.
            for (int y = textArea.top(); y < std::min(buttonsTop, image.height()); ++y)
                for (int x = textArea.left(); x <= textArea.right() && x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) > 160)
                    {
                        lowestInk = y;
                        // Leaves the row only. The scan goes on downwards, and the last row found
                        // is the lowest.
                        break;
                    }
            // If no text were drawn, -1 would make the gap below look large and the check would
            // pass.
            ASSERT_GE(lowestInk, 0) << "icon " << icon << ": no text drawn";
            // Rows strictly between the two: with ink down to row 140 and buttons from row 150,
            // rows 141 to 149 make 9.
            EXPECT_GE(buttonsTop - lowestInk - 1, kLeastGap)
                << "icon " << icon << ": the text ends " << buttonsTop - lowestInk - 1 << " px above the buttons";
        }
}

// Every box has an opaque panel behind it; types 1 to 5 show their icon at the left, type 0 none.
TEST(CustomMsgBox, EveryIconTypeHasABackgroundAndAnIconWhereItHasOne)
{
    for (int icon = 0; icon <= 5; ++icon)
    {
        ZCCustomMsgBox box(nullptr, kText, Captions({"Ok"}), 0, 0, true, icon);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // A point near the lower left corner, clear of text and icon, gives the panel's colour as
        // the reference for the count below.
        const QRgb panel = shot.pixel(20, box.height() - 20);
        EXPECT_EQ(qAlpha(panel), 255) << icon;
        EXPECT_LT(qGray(panel), 60) << icon;  // the dark panel
        int ink = 0;
        // Below the one line of text, where the icon's lower half is.
        for (int y = 60; y < 105; ++y)
            for (int x = 48; x < 108; ++x)
                ink += qAbs(qGray(shot.pixel(x, y)) - qGray(panel)) > 40 ? 1 : 0;
        if (icon == 0)
        {
            // Exactly none: without an icon the text starts further left and runs above this area,
            // so a text that wrapped to more lines would show here.
            EXPECT_EQ(ink, 0);
        }
        else
        {
            EXPECT_GT(ink, 300) << icon;
        }
    }
}

TEST(CustomMsgBox, DraggingWithTheLeftButtonMovesTheBox)
{
    ZCCustomMsgBox box(nullptr, kText, Captions({"Ok"}), 0, 0, true, 1);
    box.move(100, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Read back rather than assumed to be (100, 100), because a window manager may place the
    // window elsewhere.
    const QPoint origin = box.frameGeometry().topLeft();
    const QPoint grab = origin + QPoint(30, 20);
    // The event carries the point both within the box and on the screen. It is sent straight to
    // the box, so the real pointer plays no part.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 20), grab, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    // A move event names no button of its own; the held ones are in the second set. The pointer
    // goes from (30, 20) to (70, 45), so the box must shift by (40, 25).
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 45), grab + QPoint(40, 25), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    EXPECT_EQ(box.pos(), origin + QPoint(40, 25));
    // With two buttons held it stays.
    QMouseEvent move2(QEvent::MouseMove, QPointF(10, 10), grab + QPoint(90, 90), Qt::NoButton,
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move2);
    EXPECT_EQ(box.pos(), origin + QPoint(40, 25));
}

TEST(CustomMsgBox, LinksOpenOnlyWhatTheBoxKnows)
{
    UrlRecorder recorder;
    // URL handlers hold for the whole process. They are taken off again at the end of the test,
    // since the recorder is a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    QTemporaryDir utilities;
    ASSERT_TRUE(utilities.isValid());
    // The canonical path has its symbolic links resolved, so that the opened address can be
    // compared as text.
    const QByteArray folder = QDir(utilities.path()).canonicalPath().toLocal8Bit();
    qputenv("KQ4_VN_DRIVER_UTILITIES", folder);
    // Kept in a variable because the table below stores a pointer into it. The path starts with a
    // slash, so the address gets three.
    const std::string folderUrl = "file://" + folder.toStdString();

    const struct
    {
        const char* link;
        const char* opened;  // empty: nothing opens
    } kCases[] = {
        {"https://www.tarnoaudio.example/veldranet-systems/driver",
         "https://www.tarnoaudio.example/veldranet-systems/driver"},
        {"custom://vndrivers", folderUrl.c_str()},
        {"custom://prefpane", ""},  // a place of another operating system: declined here
        {"file:///etc/passwd", ""},
        {"http://www.tarnoaudio.example", ""},
        {"HTTPS://www.tarnoaudio.example", ""},
        {"javascript:alert(1)", ""},
        {"custom://other", ""},
    };
    ZCCustomMsgBox box(nullptr, QStringLiteral("<a href=\"custom://vndrivers\">x</a>"), Captions({"Ok"}), 0, 0, true,
                       4);
    box.EnableLinks();
    EXPECT_TRUE(box.AreLinksEnabled());
    EXPECT_EQ(box.GetMessageLabel()->textFormat(), Qt::RichText);
    EXPECT_EQ(box.GetMessageLabel()->textInteractionFlags(), Qt::TextBrowserInteraction);
    for (const auto& c : kCases)
    {
        recorder.opened.clear();
        // Emitting the label's signal stands for a click on the link, and lets one box be tried
        // with links its text does not contain.
        emit box.GetMessageLabel()->linkActivated(QString::fromLatin1(c.link));
        if (*c.opened)
        {
            ASSERT_EQ(recorder.opened.size(), 1) << c.link;
            EXPECT_EQ(recorder.opened.first().toString(), QString::fromLatin1(c.opened)) << c.link;
        }
        else
        {
            EXPECT_TRUE(recorder.opened.isEmpty()) << c.link;
        }
    }

    // Without EnableLinks a link does nothing.
    ZCCustomMsgBox plain(nullptr, kText, Captions({"Ok"}), 0, 0, true, 4);
    recorder.opened.clear();
    emit plain.GetMessageLabel()->linkActivated(QStringLiteral("https://www.tarnoaudio.example"));
    EXPECT_TRUE(recorder.opened.isEmpty());

    // The utilities folder opens only when the variable names an existing folder by a full path.
    for (const QByteArray& value : {QByteArray(), folder + "/missing", QByteArray("relative/folder")})
    {
        // The same box is used again, so the variable has to be read at each activation and not
        // once at construction.
        qputenv("KQ4_VN_DRIVER_UTILITIES", value);
        recorder.opened.clear();
        emit box.GetMessageLabel()->linkActivated(QStringLiteral("custom://vndrivers"));
        EXPECT_TRUE(recorder.opened.isEmpty()) << value.toStdString();
    }
    // The environment is shared by all tests of the process, so the variable is not left behind
    // for the next one.
    qunsetenv("KQ4_VN_DRIVER_UTILITIES");
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST(CustomMsgBox, CheckBoxVariant)
{
    ZCAssignmentsPatchMSGBox box(nullptr, kText, Captions({"Ok", "Cancel"}), 0, 1, true, 1);
    ASSERT_TRUE(box.IsValid());
    ASSERT_NE(box.GetDontShowAgainCheckBox(), nullptr);
    EXPECT_EQ(box.GetDontShowAgainCheckBox()->text(), QStringLiteral("don't show this again"));
    // Unchecked at the start, so the box stays wanted unless the user says otherwise.
    EXPECT_FALSE(box.IsDontShowAgainChecked());
    box.show();
    box.GetDontShowAgainCheckBox()->click();
    box.GetButton(0)->click();
    EXPECT_EQ(box.result(), 4);
    // The choice can still be read after the box has closed, which is when a caller asks for it.
    EXPECT_TRUE(box.IsDontShowAgainChecked());
    // It has the ordinary box's panel and least size, and its check box reads light on the dark panel.
    EXPECT_EQ(box.size(), QSize(464, 183));
    EXPECT_GT(box.GetDontShowAgainCheckBox()->palette().color(QPalette::WindowText).lightness(), 200);
    EXPECT_TRUE(box.rect().contains(
        QRect(box.GetDontShowAgainCheckBox()->mapTo(&box, QPoint(0, 0)), box.GetDontShowAgainCheckBox()->size())));

    ZCAssignmentsPatchMSGBox invalid(nullptr, QString(), Captions({"Ok"}), 0, 0, true, 1);
    // A refused box has no check box either, so the pointer may be used only after IsValid().
    EXPECT_EQ(invalid.GetDontShowAgainCheckBox(), nullptr);
}

TEST(CustomMsgBox, SceneListEnablesOkOnlyWhileASceneIsChecked)
{
    // Declared before the box, which gets its address, so that it outlives the box.
    std::vector<SceneListEntry> scenes(3);
    for (int i = 0; i < 3; ++i)
    {
        scenes[i].m_nSceneIndex = i;
        scenes[i].m_strName = QStringLiteral("Scene %1").arg(i + 1);
        // Values that differ from the index, to show that the entry comes back with its own
        // fields.
        scenes[i].m_nField = 100 + i;
    }
    ZCSnapshotSelectionMSGBox box(nullptr, &scenes, QStringLiteral("Select Scenes for updating state"),
                                  Captions({"Ok", "Cancel"}), 0, 1, true, 0);
    ASSERT_TRUE(box.IsValid());
    box.show();
    // The list variant has the tall size, although its icon type 0 gives an ordinary box a height
    // of 183.
    EXPECT_EQ(box.size(), QSize(464, 284));
    QListWidget* list = box.GetListWidget();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Scene 3"));
    ZCQCustomPushButton* ok = box.GetButton(0);
    EXPECT_FALSE(ok->isEnabled());

    // setCheckState() does not emit itemClicked, which a user's click would, so both steps are
    // made here.
    auto toggle = [&](int row, Qt::CheckState state) {
        list->item(row)->setCheckState(state);
        emit list->itemClicked(list->item(row));
    };
    toggle(2, Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
    toggle(0, Qt::Checked);
    // Scene 1 is still checked, so OK must stay enabled: what counts is whether any scene is
    // checked, not the last change.
    toggle(2, Qt::Unchecked);
    EXPECT_TRUE(ok->isEnabled());
    toggle(0, Qt::Unchecked);
    EXPECT_FALSE(ok->isEnabled());

    toggle(1, Qt::Checked);
    toggle(2, Qt::Checked);
    // It starts with one entry. Scenes 2 and 3 are checked, so the size becomes 3, with the
    // checked scenes at 1 and 2 in list order.
    std::vector<SceneListEntry> checked(1);  // appended to, not replaced
    box.GetCheckedSnapshots(checked);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[1].m_nSceneIndex, 1);
    EXPECT_EQ(checked[1].m_nField, 101);
    EXPECT_EQ(checked[2].m_strName, QStringLiteral("Scene 3"));
}

#include "zccustommsgbox_test.moc"
