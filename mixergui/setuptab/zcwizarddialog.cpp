// The set-up wizard dialog and its buttons (zcwizarddialog.h).
#include "zcwizarddialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMetaType>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>

#include "utils/zcstmemobj.h"
#include "utils/zlog.h"
#include "zcfixedstring.h"
#include "zssurfaceevent.h"

namespace {

// The page and the texts of each message type; types 0 to 14.
struct ZSTypeRow
{
    // Doubles as the index of the page in the stacked widget, so the page constants must follow
    // the order in which BuildForm adds the pages: notice, progress, choice, question.
    int m_Page;
    // May hold %1 and %2, which are filled from the message's arguments on the notice and question
    // pages only; the progress and choice pages show the text as it stands.
    const char* m_Text;       // UTF-8
    uint32_t m_FirstButton;   // the notice, progress or choice button; the question's right-hand one
    // 0 on the rows of the other pages, where AlterDialog does not read it.
    uint32_t m_SecondButton;  // the question's left-hand one
    const char* m_Prompt;     // the choice pages' prompt
};

// The message type is the index into this table, so the order of the rows is part of the protocol:
// type 0 is the network choice, 1 to 5 are progress, 6 and 9 are questions, 7 and 8 are choices
// and 10 to 14 are notices.
const ZSTypeRow kTypes[] = {
    {ZCWizardDialog::ePageChoice,
     "Multiple Veldranet Networks were found.\nChoose the network you would like to configure.",
     ZCWizardDialog::eButtonNext, 0, "Select network"},
    {ZCWizardDialog::ePageProgress, "Scanning Network\u2026", ZCWizardDialog::eButtonCancel, 0, nullptr},
    {ZCWizardDialog::ePageProgress, "Setting Network Port\u2026", ZCWizardDialog::eButtonCancel, 0, nullptr},
    {ZCWizardDialog::ePageProgress, "Assigning Devices\u2026", ZCWizardDialog::eButtonCancel, 0, nullptr},
    {ZCWizardDialog::ePageProgress, "Patching Devices\u2026", ZCWizardDialog::eButtonCancel, 0, nullptr},
    {ZCWizardDialog::ePageProgress, "Cleaning current setup\u2026", ZCWizardDialog::eButtonCancel, 0, nullptr},
    {ZCWizardDialog::ePageQuestion,
     "%1 is assigned to the VN Inventory but is not patched.\nWould you like to AutoPatch?", ZCWizardDialog::eButtonYes,
     ZCWizardDialog::eButtonNo, nullptr},
    {ZCWizardDialog::ePageChoice,
     "Select outputs to monitor\nvia the Quorvel PX Control Room,\nor \u2018None\u2019 to monitor directly via IO.",
     ZCWizardDialog::eButtonContinue, 0, "Select output"},
    {ZCWizardDialog::ePageChoice,
     "No Veldranet I/O was found on the network.\nReconnect a Veldranet I/O and re-run the Auto Configuration or "
     "select a local Audio driver to use Veldranet Connect.",
     ZCWizardDialog::eButtonContinue, 0, "Select I/O"},
    {ZCWizardDialog::ePageQuestion,
     "A firmware update is required to use the following devices in %1\n %2\nWould you like to update the firmware?",
     ZCWizardDialog::eButtonNext, ZCWizardDialog::eButtonSkip, nullptr},
    {ZCWizardDialog::ePageNotice,
     "Firmware update succeeded for\n %1\nPlease restart device(s) and then press continue.",
     ZCWizardDialog::eButtonContinue, 0, nullptr},
    {ZCWizardDialog::ePageNotice, "The %1 cannot be configured because it is already assigned.",
     ZCWizardDialog::eButtonOk, 0, nullptr},
    {ZCWizardDialog::ePageNotice, "The %1 cannot be configured because it is in use by another system.",
     ZCWizardDialog::eButtonOk, 0, nullptr},
    {ZCWizardDialog::ePageNotice, "The %1 cannot be configured because it is disconnected.", ZCWizardDialog::eButtonOk,
     0, nullptr},
    {ZCWizardDialog::ePageNotice, "%1 is configured and ready for use. %2", ZCWizardDialog::eButtonDone, 0, nullptr},
};
// Catches a row added or dropped without moving kLastType, which bounds the index in AlterDialog
// and TypeText. Two rows swapped would still pass.
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == ZCWizardDialog::kLastType + 1, "one row per message type");

// Each button id's pictures. Yes and No have no pictures of the wizard's own: the common dialogs'
// Yes and No are used.
const char* const kStyle =
    "QPushButton[buttonId=\"0\"]{border-image: url(:/Resources/Images/custom_controls/ok_off.png);}"
    "QPushButton[buttonId=\"0\"]:pressed{border-image: url(:/Resources/Images/custom_controls/ok_on.png);}"
    "QPushButton[buttonId=\"0\"]:disabled{border-image: url(:/Resources/Images/custom_controls/ok_dis.png);}"
    "QPushButton[buttonId=\"1\"]{border-image: url(:/Resources/Images/AppWizard/cancel_off.png);}"
    "QPushButton[buttonId=\"1\"]:pressed{border-image: url(:/Resources/Images/AppWizard/cancel_on.png);}"
    "QPushButton[buttonId=\"1\"]:disabled{border-image: url(:/Resources/Images/AppWizard/cancel_dis.png);}"
    "QPushButton[buttonId=\"2\"]{border-image: url(:/Resources/Images/custom_controls/yes_off.png);}"
    "QPushButton[buttonId=\"2\"]:pressed{border-image: url(:/Resources/Images/custom_controls/yes_on.png);}"
    "QPushButton[buttonId=\"3\"]{border-image: url(:/Resources/Images/custom_controls/no_off.png);}"
    "QPushButton[buttonId=\"3\"]:pressed{border-image: url(:/Resources/Images/custom_controls/no_on.png);}"
    "QPushButton[buttonId=\"4\"]{border-image: url(:/Resources/Images/AppWizard/continue_off.png);}"
    "QPushButton[buttonId=\"4\"]:pressed{border-image: url(:/Resources/Images/AppWizard/continue_on.png);}"
    "QPushButton[buttonId=\"4\"]:disabled{border-image: url(:/Resources/Images/AppWizard/continue_dis.png);}"
    "QPushButton[buttonId=\"5\"]{border-image: url(:/Resources/Images/AppWizard/skip_off.png);}"
    "QPushButton[buttonId=\"5\"]:pressed{border-image: url(:/Resources/Images/AppWizard/skip_on.png);}"
    "QPushButton[buttonId=\"5\"]:disabled{border-image: url(:/Resources/Images/AppWizard/skip_dis.png);}"
    "QPushButton[buttonId=\"6\"]{border-image: url(:/Resources/Images/AppWizard/next_off.png);}"
    "QPushButton[buttonId=\"6\"]:pressed{border-image: url(:/Resources/Images/AppWizard/next_on.png);}"
    "QPushButton[buttonId=\"6\"]:disabled{border-image: url(:/Resources/Images/AppWizard/next_dis.png);}"
    "QPushButton[buttonId=\"7\"]{border-image: url(:/Resources/Images/AppWizard/done_off.png);}"
    "QPushButton[buttonId=\"7\"]:pressed{border-image: url(:/Resources/Images/AppWizard/done_on.png);}"
    "QPushButton[buttonId=\"7\"]:disabled{border-image: url(:/Resources/Images/AppWizard/done_dis.png);}"
    // The pictures are dark faces: the captions are the primary text colour on them.
    "QPushButton{min-height: 23px; min-width: 71px; border: 0px; color: rgb(232,232,232); font-size: 15px;}"
    "QPushButton:disabled{color: rgb(98,103,109);}"
    "QLabel{color: rgb(160,160,160); font-size: 15px;}"
    "QProgressBar{border-image: url(:/Resources/Images/AppWizard/progres_bar_empty.png); color: transparent;}"
    "QProgressBar::chunk{background-color: rgba(50, 100, 121, 255); border-radius: 3px; color: transparent;}"
    "QComboBox{border-image: url(:/Resources/Images/AppWizard/selest_io_combo_idle.png); color: rgba(214, 215, "
    "217, 255); border: none; padding-left: 10px;}"
    "QComboBox:on{border-image: url(:/Resources/Images/AppWizard/selest_io_combo_pushed.png);}"
    "QComboBox::drop-down{subcontrol-origin: padding; subcontrol-position: center right; min-width: 40px; color: "
    "transparent; background: transparent;}"
    "QComboBox QAbstractItemView{border: none; background-color: rgba(69, 69, 69, 255); color: rgba(214, 215, "
    "217, 255);}";

// The captions belong to the buttons' pictures, which the generated pictures do not carry: each
// id's caption goes on the button as its text too, so the user can read it.
const char* const kCaptions[] = {"OK", "CANCEL", "YES", "NO", "CONTINUE", "SKIP", "NEXT", "DONE"};

// Puts the prompt in row 0 of an emptied list, where the user cannot pick it.
void setComboBoxPropmt(QComboBox* box, const QString& prompt)
{
    // A list with rows in it is logged and then used all the same: the prompt would land at its
    // end while row 0 lost its selectable flag. The caller therefore clears the list first.
    if (box->count() != 0)
        ZLOG(4, "Trying to set prompt on ComboBox that is not empty!");
    box->addItem(prompt);
    // A combo box has a QStandardItemModel unless it is given another model; with another one the
    // prompt would stay selectable. Without the flag the user cannot pick the row from the list,
    // but setCurrentIndex(0) can still show it.
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model()))
        if (QStandardItem* item = model->item(0, box->modelColumn()))
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
}

// The type's text with the arguments in the lowest placeholders in turn; placeholders left over
// stay as they are.
QString Format(const QString& text, const QStringList& arguments)
{
    QString out = text;
    for (const QString& argument : arguments)
    {
        // The number found only tells that a placeholder is left. arg() finds the lowest one by
        // itself, but it prints a warning when there is none, so surplus arguments end the loop
        // instead.
        int lowest = -1;
        // QString::arg knows the placeholders %1 to %99, hence the range.
        for (int n = 1; n <= 99 && lowest < 0; ++n)
            if (out.contains(QStringLiteral("%") + QString::number(n)))
                lowest = n;
        if (lowest < 0)
            break;
        // Fills each occurrence of the lowest number. For "%1 is configured and ready for use. %2"
        // the first argument replaces %1, which makes %2 the lowest for the second; with a single
        // argument %2 stays in the text.
        out = out.arg(argument, 0, QLatin1Char(' '));
    }
    return out;
}

// The label is a child of its page and goes with it. Word wrap is on because device names put into
// the text can make a line longer than the label.
QLabel* MakePageLabel(QWidget* page, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The button has neither id, caption nor picture yet: SetButtonId gives it all three once a
// message is known. All the wizard's buttons share one row and one size, so only x varies.
ZCWizardPushButton* MakeButton(QWidget* page, const char* name, int x)
{
    auto* button = new ZCWizardPushButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 292, 95, 42);
    button->setMinimumSize(71, 23);
    button->setMaximumSize(95, 42);
    return button;
}

}  // namespace

// ---- ZCWizardPushButton -----------------------------------------------------------------------

ZCWizardPushButton::ZCWizardPushButton(QWidget* parent) : QPushButton(parent)
{
    // Lets the id travel through queued connections, which need the type registered by name.
    // Registering it again for each button does no harm.
    qRegisterMetaType<uint32_t>("uint32_t");
    // The id is read at the click and not when the connection is made, because AlterDialog gives
    // the same button a different id from one message to the next.
    connect(this, &QAbstractButton::clicked, this, [this] {
        bool isNumber = false;
        const uint id = property("buttonId").toUInt(&isNumber);
        // A button that has not been given an id yet stays silent; without this test its click
        // would be reported as id 0, which is a real button.
        if (isNumber)
            emit clicked(static_cast<uint32_t>(id));
    });
}

// ---- ZSWizardMessage --------------------------------------------------------------------------

ZSWizardMessage ZSWizardMessage::FromMixerMsg(const ZSMixerMsgStringLists& record, uint32_t& requestId)
{
    using ZTList = tqTarnoV12_3_0_112::Utils::ZCStMemObjVecConst<ZCFixedString<1023>>;
    // The strings are converted into QStrings of the message's own, so the message can outlive the
    // record.
    ZSWizardMessage message;
    // Taken over unchecked; AlterDialog refuses a type outside the table.
    message.m_Type = record.m_Payload.m_Value1;
    for (const ZCFixedString<1023>& text : ZTList(record.m_Payload.m_List1))
        message.m_Arguments.append(QString::fromUtf8(text.c_str()));
    for (const ZCFixedString<1023>& text : ZTList(record.m_Payload.m_List2))
        message.m_Choices.append(QString::fromUtf8(text.c_str()));
    // The request id is handed back apart from the message because the dialog must return it with
    // the user's answer.
    requestId = static_cast<uint32_t>(record.m_Payload.m_Value2);
    return message;
}

// ---- ZCWizardDialog ---------------------------------------------------------------------------

ZCWizardDialog::ZCWizardDialog(QWidget* parent, const ZSWizardMessage& message, uint32_t requestId)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    qRegisterMetaType<uint32_t>("uint32_t");
    // Has to come first: the connections below use the widgets it makes.
    BuildForm();
    // The selector names the stack by its object name, so the picture is not repeated on the
    // widgets inside it. It must match the name set in BuildForm.
    m_pStack->setStyleSheet(QStringLiteral(
        "QStackedWidget#stackedWidget  { background-image: url(:/Resources/Images/AppWizard/bg_wizard_kq4.png); }"));
    // Row 0 is the prompt, so Continue is enabled only once a real choice is current. An emptied
    // list reports index -1, which enables the button too; AlterDialog therefore disables it again
    // after filling the list.
    connect(m_pComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_pChoiceContinue->setEnabled(index != 0); });
    // These buttons have no list beside them and report kNoSelection. The request id is read at
    // the click, so the answer belongs to the message accepted last.
    for (ZCWizardPushButton* button : {m_pNoticeButton, m_pProgressCancel, m_pQuestionNo, m_pQuestionYes})
        connect(button, QOverload<uint32_t>::of(&ZCWizardPushButton::clicked), this,
                [this](uint32_t id) { emit buttonClicked(id, kNoSelection, m_RequestId); });
    // The selection is the 0-based index of the message's choice: row 0 is the prompt.
    connect(m_pChoiceContinue, QOverload<uint32_t>::of(&ZCWizardPushButton::clicked), this, [this](uint32_t id) {
        // Row 1 is sent as 0 and row 3 as 2. The prompt's row would wrap round to 4294967295,
        // which is why the button has to be disabled while row 0 is current.
        emit buttonClicked(id, static_cast<uint32_t>(m_pComboBox->currentIndex() - 1), m_RequestId);
    });
    // The result is dropped: a type outside the table leaves the dialog on the empty progress page
    // that BuildForm selected.
    AlterDialog(message, requestId);
}

// Each widget is owned through its Qt parent. The pages are made without one and get it from
// addWidget, so nothing has to be deleted here.
ZCWizardDialog::~ZCWizardDialog() = default;

void ZCWizardDialog::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WizardDialog"));
    // The window manager's title bar names what the dialog is for.
    setWindowTitle(QStringLiteral("Auto Config"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(393, 357);
    setStyleSheet(QString::fromLatin1(kStyle));

    // The stack covers the whole dialog, and the pages' coordinates below count from its top left
    // corner.
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stackedWidget"));
    m_pStack->setGeometry(0, 0, 393, 357);
    m_pStack->setFixedSize(393, 357);

    m_pNoticePage = new QWidget();
    m_pNoticePage->setObjectName(QStringLiteral("btn1Page"));
    m_pNoticeMessage = MakePageLabel(m_pNoticePage, "btn1Page_message", QRect(20, 90, 353, 177));
    m_pNoticeMessage->setFixedSize(353, 177);
    m_pNoticeButton = MakeButton(m_pNoticePage, "btn1Page_btnContinue", 150);
    m_pStack->addWidget(m_pNoticePage);

    m_pProgressPage = new QWidget();
    m_pProgressPage->setObjectName(QStringLiteral("prPage"));
    m_pProgressMessage = MakePageLabel(m_pProgressPage, "prPage_message", QRect(20, 110, 353, 50));
    m_pProgressMessage->setFixedSize(353, 50);
    m_pProgressBar = new QProgressBar(m_pProgressPage);
    m_pProgressBar->setObjectName(QStringLiteral("prPage_progressBar"));
    m_pProgressBar->setGeometry(28, 188, 342, 17);
    m_pProgressBar->setFixedSize(342, 17);
    m_pProgressBar->setRange(0, 0);  // busy: the engine gives no percentage
    m_pProgressBar->setValue(-1);
    m_pProgressCancel = MakeButton(m_pProgressPage, "prPage_btnCancel", 150);
    m_pStack->addWidget(m_pProgressPage);

    m_pChoicePage = new QWidget();
    m_pChoicePage->setObjectName(QStringLiteral("cbPage"));
    m_pChoiceMessage = MakePageLabel(m_pChoicePage, "cbPage_message", QRect(20, 90, 353, 120));
    m_pChoiceMessage->setMinimumSize(353, 120);
    m_pComboBox = new QComboBox(m_pChoicePage);
    m_pComboBox->setObjectName(QStringLiteral("cbPage_comboBox"));
    m_pComboBox->setGeometry(30, 229, 332, 40);
    m_pComboBox->setFixedSize(332, 40);
    m_pChoiceContinue = MakeButton(m_pChoicePage, "cbPage_btnContinue", 150);
    m_pStack->addWidget(m_pChoicePage);

    m_pQuestionPage = new QWidget();
    m_pQuestionPage->setObjectName(QStringLiteral("btn2Page"));
    // NO and YES side by side, centred, with a gap between them.
    m_pQuestionYes = MakeButton(m_pQuestionPage, "btn2Page_btnYes", 201);
    m_pQuestionMessage = MakePageLabel(m_pQuestionPage, "btn2Page_message", QRect(20, 90, 353, 177));
    m_pQuestionMessage->setFixedSize(353, 177);
    // NO spans 97 to 192 and YES 201 to 296, which leaves 9 pixels between them and 97 on either
    // side of the 393 pixel wide dialog.
    m_pQuestionNo = MakeButton(m_pQuestionPage, "btn2Page_btnNo", 97);
    m_pStack->addWidget(m_pQuestionPage);

    // Only a starting page, until AlterDialog has accepted a message.
    m_pStack->setCurrentIndex(ePageProgress);
}

void ZCWizardDialog::SetButtonId(ZCWizardPushButton* button, uint32_t id)
{
    // The id selects both the picture and the caption: 4 matches the continue pictures in kStyle
    // and "CONTINUE" in kCaptions. The button constants, the style rules and the captions must
    // keep the same numbering.
    button->setProperty("buttonId", id);
    button->setText(id < sizeof(kCaptions) / sizeof(kCaptions[0]) ? QString::fromLatin1(kCaptions[id]) : QString());
    // The style sheet's rules select by the property: the button is polished again to follow it.
    button->style()->unpolish(button);
    // Qt does not evaluate property selectors again when a dynamic property changes, so without
    // this pair the button would keep the picture of its former id.
    button->style()->polish(button);
}

// Turns the dialog to another message, also while it is open, by refilling one of its four pages.
// The type is checked before anything is touched, so a refused message leaves the page, its text
// and the request id as they were.
bool ZCWizardDialog::AlterDialog(const ZSWizardMessage& message, uint32_t requestId)
{
    if (message.m_Type < 0 || message.m_Type > kLastType)
    {
        ZLOG(6, "Wizard dialog is already being displayed");
        return false;
    }
    const ZSTypeRow& row = kTypes[message.m_Type];
    const QString text = QString::fromUtf8(row.m_Text);
    switch (row.m_Page)
    {
    case ePageChoice:
        SetButtonId(m_pChoiceContinue, row.m_FirstButton);
        // Nothing is chosen yet; the handler of the list's index enables the button when the user
        // picks a row below the prompt.
        m_pChoiceContinue->setEnabled(false);
        m_pComboBox->clear();
        // The prompt must go in before the choices: it takes row 0 and moves choice n to row n +
        // 1, which the click handler counts on when it subtracts 1.
        setComboBoxPropmt(m_pComboBox, QString::fromUtf8(row.m_Prompt));
        m_pComboBox->addItems(message.m_Choices);
        // Filling the list may have enabled the button through its current-index change.
        m_pComboBox->setCurrentIndex(0);
        // Needed although row 0 has just been set: setCurrentIndex reports no change when that row
        // is current already, so the handler may not run.
        m_pChoiceContinue->setEnabled(false);
        m_pChoiceMessage->setText(text);
        break;
    case ePageProgress:
        SetButtonId(m_pProgressCancel, row.m_FirstButton);
        // Each progress message starts with Cancel disabled, even if it was enabled for the step
        // before. EnableButton has to be called after this method, not ahead of it.
        m_pProgressCancel->setEnabled(false);
        m_pProgressMessage->setText(text);
        break;
    case ePageQuestion:
        SetButtonId(m_pQuestionYes, row.m_FirstButton);
        SetButtonId(m_pQuestionNo, row.m_SecondButton);
        // Arguments go in by position: in type 9 the first fills the place after "devices in" and
        // the second the line below it.
        m_pQuestionMessage->setText(Format(text, message.m_Arguments));
        break;
    // The notice page. As with questions, the button keeps whatever enabled state it had.
    default:
        SetButtonId(m_pNoticeButton, row.m_FirstButton);
        m_pNoticeMessage->setText(Format(text, message.m_Arguments));
        break;
    }
    m_pStack->setCurrentIndex(row.m_Page);
    // From here on a click answers the new request; the id of the replaced one is forgotten.
    m_RequestId = requestId;
    return true;
}

// Looks on the visible page only, since one id can be in use on several pages, as Continue is on
// both choices and notices. Returns false when the page has no such button. Enabling the choice
// page's button while the prompt is current would let the prompt be sent as a choice.
bool ZCWizardDialog::EnableButton(uint32_t buttonId, bool enable)
{
    QWidget* page = m_pStack->currentWidget();
    if (page == nullptr)
        return false;
    // The page's children also include its label and perhaps a list or progress bar; the cast
    // passes over those.
    for (QObject* child : page->children())
    {
        auto* button = qobject_cast<ZCWizardPushButton*>(child);
        bool isNumber = false;
        // toUInt gives 0 for a button without an id, so isNumber is tested after the comparison
        // has set it; otherwise such a button would match id 0.
        if (button != nullptr && button->property("buttonId").toUInt(&isNumber) == buttonId && isNumber)
        {
            button->setEnabled(enable);
            return true;
        }
    }
    return false;
}

int ZCWizardDialog::GetCurrentPage() const
{
    return m_pStack->currentIndex();
}

// Gives the text as the user sees it, with the arguments already filled in, whereas TypeText gives
// the bare template.
QString ZCWizardDialog::GetMessageText() const
{
    switch (GetCurrentPage())
    {
    case ePageNotice:
        return m_pNoticeMessage->text();
    case ePageProgress:
        return m_pProgressMessage->text();
    case ePageChoice:
        return m_pChoiceMessage->text();
    default:
        return m_pQuestionMessage->text();
    }
}

QList<ZCWizardPushButton*> ZCWizardDialog::GetPageButtons() const
{
    switch (GetCurrentPage())
    {
    case ePageNotice:
        return {m_pNoticeButton};
    case ePageProgress:
        return {m_pProgressCancel};
    case ePageChoice:
        return {m_pChoiceContinue};
    default:
        // In the order they stand on the page, left to right.
        return {m_pQuestionNo, m_pQuestionYes};
    }
}

QString ZCWizardDialog::TypeText(int type)
{
    // The placeholders are still in the text; a type outside the table gives an empty string.
    return type >= 0 && type <= kLastType ? QString::fromUtf8(kTypes[type].m_Text) : QString();
}

// Lets the user drag the dialog by its own surface. Labels pass the press on to the dialog, so the
// message area works as a handle too, while buttons keep theirs.
void ZCWizardDialog::mousePressEvent(QMouseEvent* event)
{
    // Measured from the frame and not the client area, because move() places the frame. With the
    // frame at (100, 80) and a press at (150, 95) the offset is (50, 15); a pointer at (160, 100)
    // then puts the frame at (110, 85).
    m_DragOffset = event->globalPos() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ZCWizardDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The comparison is exact: the dialog does not follow while a second button is held as well.
    if (event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_DragOffset);
    QDialog::mouseMoveEvent(event);
}

// close() called from code ends up here too and returns false, so the owner has to hide or delete
// the dialog to get rid of it.
void ZCWizardDialog::closeEvent(QCloseEvent* event)
{
    // Only the engine ends the wizard: a close from the window system leaves it open.
    event->ignore();
}
