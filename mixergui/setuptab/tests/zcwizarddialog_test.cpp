// The set-up wizard dialog: the page, text and buttons of each kind of message, what each button
// reports, the choice list with its prompt, button toggles, refused message types, and the window
// system's close request.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "zcwizarddialog.h"
#include "zlogcapture.h"

namespace {

// All bits set, so a report without a picked choice cannot be mistaken for selection 0, which
// stands for the first choice.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Arguments fill the placeholders of the message text in order, and choices become the rows of the
// list. Both may stay empty, as for a progress message.
ZSWizardMessage Message(int type, QStringList arguments = {}, QStringList choices = {})
{
    ZSWizardMessage message;
    message.m_Type = type;
    message.m_Arguments = std::move(arguments);
    message.m_Choices = std::move(choices);
    return message;
}

// The button reports of the dialog, each as (button, selection, request id).
std::vector<std::array<uint32_t, 3>> Reports(const QSignalSpy& spy)
{
    std::vector<std::array<uint32_t, 3>> reports;
    // The spy keeps one argument list for each emission, oldest first, so back() on the result is
    // the report of the latest click.
    for (const QList<QVariant>& args : spy)
        reports.push_back({args.at(0).value<uint32_t>(), args.at(1).value<uint32_t>(), args.at(2).value<uint32_t>()});
    return reports;
}

void Click(QWidget* button)
{
    // Press and release go through Qt's normal event handling, so a disabled button does not
    // react. The progress test relies on that.
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

TEST(WizardDialog, EachQuestionButtonReportsItsIdWithTheRequest)
{
    const struct
    {
        const char* what;
        int type;
        QStringList arguments;
        QString text;
        uint32_t left, right;  // the ids the two buttons report
    } cases[] = {
        {"auto patch",
         6,
         {QStringLiteral("Stage A")},
         QStringLiteral("Stage A is assigned to the VN Inventory but is not patched.\nWould you like to AutoPatch?"),
         3,
         2},
        {"firmware, one argument: %2 stays",
         9,
         {QStringLiteral("FOH")},
         QStringLiteral("A firmware update is required to use the following devices in FOH\n %2\nWould you like to "
                        "update the firmware?"),
         5,
         6},
        {"firmware, one argument too many changes nothing",
         9,
         {QStringLiteral("FOH"), QStringLiteral("IO 1"), QStringLiteral("extra")},
         QStringLiteral("A firmware update is required to use the following devices in FOH\n IO 1\nWould you like to "
                        "update the firmware?"),
         5,
         6},
    };
    for (const auto& c : cases)
    {
        // A fresh dialog for each case takes the text through the constructor and gives the spy an
        // empty start, so the exact comparison below sees just these two clicks.
        ZCWizardDialog dialog(nullptr, Message(c.type, c.arguments), 21);
        dialog.show();
        QSignalSpy spy(&dialog, &ZCWizardDialog::buttonClicked);
        EXPECT_EQ(dialog.GetCurrentPage(), ZCWizardDialog::ePageQuestion) << c.what;
        EXPECT_EQ(dialog.GetMessageText(), c.text) << c.what;
        const QList<ZCWizardPushButton*> buttons = dialog.GetPageButtons();
        // Stops the test here on a wrong count, because the next lines index both buttons.
        ASSERT_EQ(buttons.size(), 2) << c.what;
        // The positions are compared after show(), once the layout has placed the buttons, to
        // prove that the list runs from left to right.
        EXPECT_LT(buttons[0]->x(), buttons[1]->x()) << c.what;
        Click(buttons[0]);
        Click(buttons[1]);
        // Both clicks carry request 21: answering once neither closes the dialog nor disables the
        // other button.
        EXPECT_EQ(Reports(spy), (std::vector<std::array<uint32_t, 3>>{{c.left, kNone, 21}, {c.right, kNone, 21}}))
            << c.what;
    }
}

TEST(WizardDialog, AProgressPagesCancelWaitsForTheEngineToEnableIt)
{
    ZCWizardDialog dialog(nullptr, Message(3), 5);
    dialog.show();
    QSignalSpy spy(&dialog, &ZCWizardDialog::buttonClicked);
    EXPECT_EQ(dialog.GetCurrentPage(), ZCWizardDialog::ePageProgress);
    EXPECT_EQ(dialog.GetMessageText(), QString::fromUtf8("Assigning Devices\u2026"));
    ZCWizardPushButton* cancel = dialog.GetPageButtons().at(0);
    EXPECT_FALSE(cancel->isEnabled());
    Click(cancel);
    EXPECT_EQ(spy.count(), 0);
    // A toggle for an id the page does not carry changes nothing.
    EXPECT_FALSE(dialog.EnableButton(4, true));
    EXPECT_FALSE(cancel->isEnabled());
    // The return value tells whether the page has a button with that id: 4 was refused above,
    // while 1 is this page's Cancel.
    EXPECT_TRUE(dialog.EnableButton(1, true));
    EXPECT_TRUE(cancel->isEnabled());
    Click(cancel);
    EXPECT_EQ(Reports(spy), (std::vector<std::array<uint32_t, 3>>{{1, kNone, 5}}));
    // The next progress message disables it again.
    EXPECT_TRUE(dialog.AlterDialog(Message(4), 6));
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(dialog.GetMessageText(), QString::fromUtf8("Patching Devices\u2026"));
}

// The list holds one row more than the message has choices, since the prompt takes row 0. Here row
// 1 is "Control Room" and row 2 is "None", so picking row 2 is reported as selection 1.
TEST(WizardDialog, AChoiceIsReportedByItsPlaceAmongTheMessagesChoicesAndThePromptCannotBePicked)
{
    ZCWizardDialog dialog(nullptr, Message(7, {}, {QStringLiteral("Control Room"), QStringLiteral("None")}), 9);
    dialog.show();
    QSignalSpy spy(&dialog, &ZCWizardDialog::buttonClicked);
    QComboBox* list = dialog.GetComboBox();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Select output"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("None"));
    EXPECT_EQ(list->currentIndex(), 0);
    // A combo box uses a standard item model unless given another one. The cast is needed to reach
    // the flags of single rows.
    const auto* model = qobject_cast<QStandardItemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(model->item(1)->flags() & Qt::ItemIsSelectable);
    ZCWizardPushButton* next = dialog.GetPageButtons().at(0);
    EXPECT_FALSE(next->isEnabled());
    list->setCurrentIndex(2);
    EXPECT_TRUE(next->isEnabled());
    // Code can still move to the prompt row although the user cannot pick it, and going back there
    // has to disable the button again.
    list->setCurrentIndex(0);
    EXPECT_FALSE(next->isEnabled());
    list->setCurrentIndex(2);
    Click(next);
    EXPECT_EQ(Reports(spy), (std::vector<std::array<uint32_t, 3>>{{4, 1, 9}}));

    // No I/O found and nothing to choose: only the prompt, until the engine enables Continue.
    ASSERT_TRUE(dialog.AlterDialog(Message(8), 10));
    // The pointers taken for the first message are used again, so this also checks that the dialog
    // keeps the same list and button when its message is altered.
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Select I/O"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(dialog.EnableButton(4, true));
    Click(next);
    // With the prompt as the current row there is no choice to name, so the selection is kNone
    // even though the button was enabled by its id.
    EXPECT_EQ(Reports(spy).back(), (std::array<uint32_t, 3>{4, kNone, 10}));
    // The networks' choice reports Next.
    ASSERT_TRUE(dialog.AlterDialog(Message(0, {}, {QStringLiteral("eth0")}), 11));
    EXPECT_EQ(list->itemText(0), QStringLiteral("Select network"));
    list->setCurrentIndex(1);
    Click(next);
    // Row 1 is the first choice and is reported as 0. The same button now reports id 6 where the
    // two messages before reported 4.
    EXPECT_EQ(Reports(spy).back(), (std::array<uint32_t, 3>{6, 0, 11}));
}

TEST(WizardDialog, NoticesFillTheirPlaceholdersAndReportTheirOneButton)
{
    const struct
    {
        int type;
        QStringList arguments;
        QString text;
        uint32_t button;
    } cases[] = {
        {13,
         {QStringLiteral("Stage A")},
         QStringLiteral("The Stage A cannot be configured because it is disconnected."),
         0},
        {10,
         {QStringLiteral("IO 1")},
         QStringLiteral("Firmware update succeeded for\n IO 1\nPlease restart device(s) and then press continue."),
         4},
        {14, {QStringLiteral("FOH")}, QStringLiteral("FOH is configured and ready for use. %2"), 7},
    };
    // One dialog goes through all the cases, so each pass also proves that text, button id and
    // request id of the message before it are replaced.
    ZCWizardDialog dialog(nullptr, Message(1), 1);
    dialog.show();
    QSignalSpy spy(&dialog, &ZCWizardDialog::buttonClicked);
    // Counts up from 30, so a report with the request id of the pass before would fail the
    // comparison.
    uint32_t request = 30;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(dialog.AlterDialog(Message(c.type, c.arguments), request)) << c.type;
        EXPECT_EQ(dialog.GetCurrentPage(), ZCWizardDialog::ePageNotice) << c.type;
        EXPECT_EQ(dialog.GetMessageText(), c.text) << c.type;
        Click(dialog.GetPageButtons().at(0));
        EXPECT_EQ(Reports(spy).back(), (std::array<uint32_t, 3>{c.button, kNone, request})) << c.type;
        ++request;
    }
}

TEST(WizardDialog, AnUnknownTypeChangesNothingAndTheOldRequestStays)
{
    ZCWizardDialog dialog(nullptr, Message(6, {QStringLiteral("Stage A")}), 7);
    dialog.show();
    QSignalSpy spy(&dialog, &ZCWizardDialog::buttonClicked);
    const QString text = dialog.GetMessageText();
    // One number above the highest type used with success in these tests, and one below zero.
    for (int type : {15, -1})
    {
        // Made anew in each pass, so the log line of the first refusal cannot satisfy the check of
        // the second.
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
        EXPECT_FALSE(dialog.AlterDialog(Message(type), 8)) << type;
        EXPECT_TRUE(log.Contains("Wizard dialog is already being displayed")) << type;
        EXPECT_EQ(dialog.GetCurrentPage(), ZCWizardDialog::ePageQuestion) << type;
        EXPECT_EQ(dialog.GetMessageText(), text) << type;
    }
    // The click must report request 7 of the message still on show and not 8, the id that came
    // with the refused ones.
    Click(dialog.GetPageButtons().at(1));
    EXPECT_EQ(Reports(spy), (std::vector<std::array<uint32_t, 3>>{{2, kNone, 7}}));
    // A dialog made for an unknown type shows the empty progress page.
    ZCWizardDialog refused(nullptr, Message(99), 3);
    EXPECT_EQ(refused.GetCurrentPage(), ZCWizardDialog::ePageProgress);
    // The id 3 given to the constructor is not taken over when its message is refused.
    EXPECT_EQ(refused.GetRequestId(), 0u);
}

TEST(WizardDialog, TheWindowSystemCannotCloseItAndAButtonWithoutAnIdReportsNothing)
{
    ZCWizardDialog dialog(nullptr, Message(13, {QStringLiteral("IO 2")}), 4);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.size(), QSize(393, 357));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // Sends the same close event as the window system would. The dialog has to ignore it and stay
    // visible.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    ZCWizardPushButton bare;
    // The button adds its own clicked with an id to the clicked(bool) it inherits, so the overload
    // must be named.
    QSignalSpy clicks(&bare, QOverload<uint32_t>::of(&ZCWizardPushButton::clicked));
    Click(&bare);
    // A property that is set but does not convert to a number counts as no id, just like the
    // missing property in the click before.
    bare.setProperty("buttonId", QStringLiteral("seven"));
    Click(&bare);
    EXPECT_EQ(clicks.count(), 0);
    bare.setProperty("buttonId", 5u);
    Click(&bare);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<uint32_t>(), 5u);
}

// The network list's arrow lies in its drop-down part at the right end (at least 40 px wide), so the
// chosen text never runs under it: with no text, nothing bright shows left of that part.
TEST(WizardDialog, TheListsArrowStaysInItsDropDownPartClearOfTheText)
{
    ZCWizardDialog dialog(nullptr, Message(0, {}, {QStringLiteral("eth0 - Simulated NIC 00:1d:c1:0a:ff:05")}), 1);
    dialog.show();
    QComboBox* list = dialog.GetComboBox();
    ASSERT_GE(list->count(), 2);
    // Blanks the row on show, so that the bright pixels left inside the face come from the arrow
    // and not from letters.
    list->setItemText(list->currentIndex(), QString());
    const QImage image = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    // First column of the drop-down part. In an image 200 pixels wide it is 160, so columns 3 to
    // 159 must stay dark and 160 to 196 must hold the arrow.
    const int dropDown = image.width() - 40;
    int brightLeft = 0, brightRight = 0;
    // Inside the rounded face: its corners show whatever lies behind the list.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (qGray(image.pixel(x, y)) > 150)
                ++(x < dropDown ? brightLeft : brightRight);
    EXPECT_EQ(brightLeft, 0);
    EXPECT_GT(brightRight, 0) << "the arrow";
}
