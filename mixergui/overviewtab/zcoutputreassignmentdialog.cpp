// The output reassignment confirmation: its fixed form, its answer and its dragging.
#include "zcoutputreassignmentdialog.h"
#include "zcscrollareastyle.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Both sizes serve as the dialog's minimum and maximum and as the background label's extent, so
// the window cannot be resized. The other widgets sit at absolute positions inside this area: the
// OK button, for one, ends at x = 480 + 92 = 572 of 608. A change here means checking each
// setGeometry call below.
constexpr int kWidth = 608;
constexpr int kHeight = 283;

const char* const kTitleStyle = "color : rgb(230,230,230);  font-family: \"Arial\"; font-size: 18px;";
const char* const kBackgroundStyle =
    "background-image: url(:/Resources/Images/custom_controls_YJ/output_reassign_bg.png);";
const char* const kCancelStyle =
    "QPushButton { \n\tborder-image: url(:/Resources/Images/custom_controls_YJ/cancel_off.png);\n }\n"
    "QPushButton::pressed {\n\tborder-image: url(:/Resources/Images/custom_controls_YJ/cancel_on.png);\n }";
const char* const kOkStyle =
    "QPushButton { \n\tborder-image: url(:/Resources/Images/custom_controls_YJ/ok_off.png);\n }\n"
    "QPushButton::pressed {\n\tborder-image: url(:/Resources/Images/custom_controls_YJ/ok_on.png);\n }";
const char* const kListStyle =
    "background-color: transparent;\ncolor : rgb(230,230,230);\nfont-family: Arial;\nfont-size: 19px;\n"
    "QListWidget::item {\n    min-height: 45px;\n    max-height: 45px;\n\tbackground: transparent;\n}";
}  // namespace

// SetupUi has to come before the loop, because m_assgnList is null until it has run.
ZCOutputReassignmentDialog::ZCOutputReassignmentDialog(QWidget* parent, const std::vector<std::string>& racks)
    : QDialog(parent),
      m_pUi(new ZSForm)
{
    SetupUi();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The length is passed explicitly, so the text need not end at a null character. An empty name
    // still gets its own blank row.
    for (const std::string& rack : racks)
        m_pUi->m_assgnList->addItem(QString::fromUtf8(rack.data(), static_cast<int>(rack.size())));
}

// The unique_ptr frees just the struct of pointers. The widgets themselves are children of the
// dialog, and Qt deletes them with it.
ZCOutputReassignmentDialog::~ZCOutputReassignmentDialog() = default;

void ZCOutputReassignmentDialog::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZCOutputReassignmentDialog"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    setContextMenuPolicy(Qt::NoContextMenu);
    setStyleSheet(QString());

    ZSForm& ui = *m_pUi;
    ui.m_MessageTitle = new QLabel(this);
    ui.m_MessageTitle->setObjectName(QStringLiteral("m_MessageTitle"));
    ui.m_MessageTitle->setGeometry(140, 60, 411, 71);
    QFont titleFont;
    titleFont.setFamily(QStringLiteral("Arial"));
    ui.m_MessageTitle->setFont(titleFont);
    ui.m_MessageTitle->setStyleSheet(QString::fromLatin1(kTitleStyle));
    ui.m_MessageTitle->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);

    ui.m_bgLabel = new QLabel(this);
    ui.m_bgLabel->setObjectName(QStringLiteral("m_bgLabel"));
    ui.m_bgLabel->setGeometry(0, 0, kWidth, kHeight);
    ui.m_bgLabel->setMinimumSize(kWidth, kHeight);
    ui.m_bgLabel->setMaximumSize(kWidth, kHeight);
    ui.m_bgLabel->setStyleSheet(QString::fromLatin1(kBackgroundStyle));

    ui.m_pCancelBtn = new QPushButton(this);
    // This name is half of a connection: connectSlotsByName pairs it with on_m_pCancelBtn_clicked.
    // Renaming the widget or the slot alone leaves the button without effect. The same holds for
    // m_pOkBtn.
    ui.m_pCancelBtn->setObjectName(QStringLiteral("m_pCancelBtn"));
    ui.m_pCancelBtn->setGeometry(375, 215, 92, 28);
    ui.m_pCancelBtn->setStyleSheet(QString::fromLatin1(kCancelStyle));

    ui.m_pOkBtn = new QPushButton(this);
    ui.m_pOkBtn->setObjectName(QStringLiteral("m_pOkBtn"));
    ui.m_pOkBtn->setGeometry(480, 215, 92, 28);
    ui.m_pOkBtn->setStyleSheet(QString::fromLatin1(kOkStyle));
    ui.m_pOkBtn->setAutoDefault(true);
    // Enter answers OK unless another auto-default button has the keyboard focus.
    ui.m_pOkBtn->setDefault(true);

    ui.m_assgnList = new QListWidget(this);
    ui.m_assgnList->setObjectName(QStringLiteral("m_assgnList"));
    // With the 45-pixel rows of kListStyle, a height of 110 shows two whole rows and part of a
    // third; longer lists have to scroll.
    ui.m_assgnList->setGeometry(60, 146, 261, 110);
    ui.m_assgnList->setFocusPolicy(Qt::NoFocus);
    ui.m_assgnList->setContextMenuPolicy(Qt::NoContextMenu);
    // Set so that the bars wear it however the dialog is made and shown.
    ZCScrollAreaStyle::SetStyleSheet(ui.m_assgnList, QString::fromLatin1(kListStyle));
    ui.m_assgnList->setFrameShape(QFrame::NoFrame);
    ui.m_assgnList->setFrameShadow(QFrame::Sunken);
    ui.m_assgnList->setLineWidth(0);
    ui.m_assgnList->setSelectionMode(QAbstractItemView::NoSelection);
    // No focus rectangle around the current item.
    ui.m_assgnList->setAttribute(Qt::WA_MacShowFocusRect, false);

    // Background at the bottom, the list on top.
    ui.m_bgLabel->raise();
    // Each raise puts its widget above all siblings so far, so the sequence sets the stacking. The
    // title was created before the background label, which fills the dialog and would otherwise
    // cover it.
    ui.m_MessageTitle->raise();
    ui.m_pCancelBtn->raise();
    ui.m_pOkBtn->raise();
    ui.m_assgnList->raise();

    ui.m_MessageTitle->setText(QCoreApplication::translate(
        "ZCOutputReassignmentDialog",
        "You have selected output routes that are in current\nuse. Pressing OK will re-route these racks:"));
    // Runs last because it looks up child widgets by object name, so they must exist and be named
    // by now.
    QMetaObject::connectSlotsByName(this);
}

void ZCOutputReassignmentDialog::on_m_pOkBtn_clicked()
{
    // Closes the dialog with the Accepted result, the value that Confirm compares against.
    accept();
}

void ZCOutputReassignmentDialog::on_m_pCancelBtn_clicked()
{
    reject();
}

void ZCOutputReassignmentDialog::mousePressEvent(QMouseEvent* event)
{
    // Keeps the distance from the window's corner to the cursor. With the frame at (400, 250), a
    // press at (500, 300) stores (100, 50); moving to (520, 310) then puts the corner at (420,
    // 260).
    m_DragPosition = event->globalPos() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ZCOutputReassignmentDialog::mouseMoveEvent(QMouseEvent* event)
{
    // An equality, not a bit test: the window follows while the left button is the sole one held,
    // and stops as soon as a second is pressed too.
    if (event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_DragPosition);
    QDialog::mouseMoveEvent(event);
}

bool ZCOutputReassignmentDialog::Confirm(QWidget* parent, const std::vector<std::string>& racks)
{
    // Lives on the stack for one question. exec blocks in its own event loop until a slot or
    // Escape closes the dialog, and the widgets go when this function returns.
    ZCOutputReassignmentDialog dialog(parent, racks);
    return dialog.exec() == QDialog::Accepted;
}
