// The firmware-update dialog (see the header).
#include "zcfwupdatedlg.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>

#include <algorithm>
#include <cstring>

#include "commonutils_msgbox.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcscrollareastyle.h"
#include "zcvndriverlink.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsreflashvndevicesmessage.h"
#include "zsstoragedeviceforreflash.h"
#include "zsvndevicefields.h"

using namespace tqMixerNS;
namespace Field = tqMixerNS::VNDeviceField;

// These three texts go to the progress message. The first appears when a start is refused because
// m_bOnline is false. The other two stand in for the console's own wording when it answers -2 or
// -3, see HandleFailure.
const char* const ZCFWUpdateDlg::kNotOnlineText = "Device is not online.";
const char* const ZCFWUpdateDlg::kNewerFirmwareText = "Failed. Device FW version is higher";
const char* const ZCFWUpdateDlg::kMultipleDrivesText = "Failed. Device has multiple drives";

namespace {

constexpr int kIOKind = ZSVNDevice::eKindIODevice;
constexpr int kServerKind = ZSVNDevice::eKindDSPServer;
// These two codes reach the dialog by two roads: as the direct answer of StartUpdate and as the
// value of a status report. Both roads end in HandleFailure, so a changed number has to suit both.
constexpr int kNewerFirmware = -2;
constexpr int kMultipleDrives = -3;
// A report of 100 ends the update. It equals the upper end of the progress bar's range, so the
// last report also fills the bar.
constexpr int kDone = 100;
constexpr int kUpdateWarningIcon = 3;
// The row numbers are shared knowledge: the labels in RetranslateUi, the values in FillDeviceInfo,
// the new version in SetDevice (row 5), the current version read back by StartUpdate (row 4) and
// the MAC copied on a double click (kMacRow). Moving a row means changing all of them together.
constexpr int kTableRows = 6;
constexpr int kMacRow = 3;

const char* const kDefaultNotice =
    "<html><body><p>Legal information about the software of this product, with the licences of the "
    "open-source components it includes, is published on the maker's web site: "
    "<a style=\"color: #6fa8e6;\" href=\"https://www.tarno.example/legal/server-open-source\">server open-source "
    "code</a>."
    "</p></body></html>";

const char* const kFormStyle =
    "#FWUpdateDlg\n{\n\tfont: 10pt \"Arial\";\n\tbackground-image: url(:/Resources/Images/update_panel_bg.png);\n}\n"
    "#m_pFWUpdateDlg\n{\n\tfont: 10pt \"Arial\";\n\tbackground-image: "
    "url(:/Resources/Images/update_panel_bg.png);\n}\n\n";
// Secondary text: readable on the panel.
const char* const kMessageStyle = "border:none;\nbackground-image: none;\ncolor: rgb(162, 167, 173);\n";
const char* const kProgressStyle =
    "\n QProgressBar {\n     border-radius: 5px;\n\t border-image: url(:/Resources/Images/progress_empty.png);\n }\n\n"
    " QProgressBar::chunk {\n\tbackground-color: rgb(87, 149, 86);\n }";
const char* const kTableStyle = "background-color: rgba(85, 255, 255,0);\ncolor: rgb(230, 230, 230);\n";

// A button drawn by its three images: normal, disabled and pressed (and checked, when checkable).
QString ButtonStyle(const char* base, bool checkable = false)
{
    // The inner pattern is filled first and the results are put into the style. For example, base
    // "update" gives url(:/Resources/Images/update_off.png) for the normal face, and _dis and _on
    // for the disabled and pressed ones.
    const QString img = QStringLiteral("url(:/Resources/Images/%1_%2.png)");
    QString style = QStringLiteral("QPushButton { border-image: %1; color: rgb(230, 230, 230); }\n"
                                   "QPushButton:disabled { border-image: %2; color: rgb(127, 127, 127); }\n"
                                   "QPushButton:pressed { border-image: %3; }\n")
                        .arg(img.arg(QLatin1String(base), QStringLiteral("off")),
                             img.arg(QLatin1String(base), QStringLiteral("dis")),
                             img.arg(QLatin1String(base), QStringLiteral("on")));
    // The checked rule comes last, because among rules of equal weight the later one wins: a
    // button that is checked and disabled at once keeps its lit image and takes only the text
    // colour from the disabled rule.
    if (checkable)
        style += QStringLiteral("QPushButton:checked { border-image: %1; }\n")
                     .arg(img.arg(QLatin1String(base), QStringLiteral("on")));
    return style;
}

// Reads a text field of fixed width. strnlen stops at the width, so a field filled to its last
// byte, with no terminating zero, is still read within its bounds.
QString TextOf(const char* text, std::size_t width)
{
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, width)));
}

// One question for the whole process, held in a function's static so that it exists from its first
// use, whoever asks first. While it is unset, AskStorage shows its own list box.
ZCFWUpdateDlg::ZTStorageQuestion& StorageQuestion()
{
    static ZCFWUpdateDlg::ZTStorageQuestion question;
    return question;
}

bool AskStorage(QWidget* parent, const QStringList& lines, QString& chosen)
{
    if (StorageQuestion())
        return StorageQuestion()(parent, lines, chosen);
    // The flag decides, not the returned text: the input box gives back an item's text even when
    // the user cancels, so an answer without the flag would look like a choice of the first line.
    bool accepted = false;
    chosen = QInputDialog::getItem(parent, QStringLiteral("Choose firmware storage"),
                                   QStringLiteral("there are multiple storage devices attached.\nChoose storage device "
                                                  "to update"),
                                   lines, 0, false, &accepted);
    return accepted;
}

using ZTInventoryPtr = ZSMixerParamRecordPtr<ZSMixerParamVeldranetInventory>;

// Makes a new record of the given type and has the console fill it. The answer is the console's
// code, 0 for success. The record exists after a failure too, so callers must test the code, not
// the pointer.
int ReadInventory(ZCMainWndInterface* wnd, int type, ZTInventoryPtr& inventory)
{
    inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(type);
    return wnd->GetMixerParam(inventory.get());
}

// The device of that kind with exactly this MAC text in its list, or null.
const ZSVNDevice* FindDevice(const ZSMixerParamVeldranetInventory& inventory, int kind, const QString& mac)
{
    // A kind other than these two has no list here, and the device then counts as not found.
    // Callers use the found device only while the inventory record they passed is still in scope.
    if (kind != kIOKind && kind != kServerKind)
        return nullptr;
    const ZSVNInventory* list = inventory.GetList(kind);
    return list ? list->FindDeviceByMAC(mac.toLatin1().constData()) : nullptr;
}

}  // namespace

// The dialog follows one device at a time. SetDevice loads it, the Update button starts it through
// StartUpdate, and the console's reports arrive in HandleFWUpgradeStatus, which leads to
// UpdateDone or HandleFailure. A list run drives the same path: OnReflashNextVNDevice loads and
// starts a device, RecordResult notes its outcome and asks for the next step, until the list ends
// and the dialog closes. Without a signal source no reports arrive, and the dialog only shows and
// starts.
ZCFWUpdateDlg::ZCFWUpdateDlg(ZCMainWndInterface* wnd, ZCMainWndEvents* signalSource, QWidget* parent)
    : ZCFWUpdateDlgBase(parent),
      m_pWnd(wnd),
      m_pProgressRecord(std::make_unique<ZSMixerCommandReflashProgress>())
{
    BuildForm();
    m_IdentifyTimer.setInterval(kIdentifyBlinkMs);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (signalSource)
    {
        connect(signalSource, &ZCMainWndEvents::FWUpgradeStatus, this, &ZCFWUpdateDlg::HandleFWUpgradeStatus);
        connect(signalSource, &ZCMainWndEvents::inventoryChanged, this, &ZCFWUpdateDlg::HandleVNInventoryChanged);
        connect(signalSource, &ZCMainWndEvents::deviceIdentifyStateChanged, this,
                &ZCFWUpdateDlg::OnIdentifyStateChanged);
    }
    connect(&m_IdentifyTimer, &QTimer::timeout, this, &ZCFWUpdateDlg::OnIdentifyTimerTimeOut);
    // Deferred on purpose: each step of a list run starts from the event loop, never inside the step
    // before it (a list of skipped devices would nest a step per device), and the first one only once
    // the dialog runs (a list that ends at once would close the dialog before it shows).
    connect(this, &ZCFWUpdateDlg::SignalReflashNextVNDevice, this, &ZCFWUpdateDlg::OnReflashNextVNDevice,
            Qt::QueuedConnection);
}

ZCFWUpdateDlg::~ZCFWUpdateDlg() = default;

// Builds the widgets by hand with fixed geometry. Done and Update share one place (314, 314), so
// the code shows one and hides the other: Update while there is something to start, Done after a
// finished update.
void ZCFWUpdateDlg::BuildForm()
{
    setObjectName(QStringLiteral("FWUpdateDlg"));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QString::fromLatin1(kFormStyle));
    // Made bottom to top: the later widget lies over the earlier one where they meet.
    auto button = [this](const char* name, const char* images, QRect geometry, bool checkable = false) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(ButtonStyle(images, checkable));
        return b;
    };
    m_pDoneBtn = button("m_pDoneBtn", "fw_done", QRect(314, 314, 82, 32));
    // The face carries a tick at its left end: the caption is centred in the room right of it.
    m_pDoneBtn->setStyleSheet(m_pDoneBtn->styleSheet() +
                              QStringLiteral("QPushButton { padding-left: 30px; padding-right: 4px; }\n"));
    m_pUpdateBtn = button("m_pUpdateBtn", "update", QRect(314, 314, 82, 32));
    m_pProgressMsgBox = new QLabel(this);
    m_pProgressMsgBox->setObjectName(QStringLiteral("m_pProgressMsgBox"));
    m_pProgressMsgBox->setGeometry(150, 236, 251, 41);
    m_pProgressMsgBox->setStyleSheet(QString::fromLatin1(kMessageStyle));
    m_pProgressMsgBox->setTextFormat(Qt::PlainText);
    m_pProgressMsgBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pProgressMsgBox->setLineWidth(0);
    QFont messageFont(QStringLiteral("Arial"));
    messageFont.setPixelSize(10);
    m_pProgressMsgBox->setFont(messageFont);
    m_pCancelBtn = button("m_pCancelBtn", "cancel", QRect(227, 314, 82, 32));
    // The dialog has no title bar: its title stands in its face, above the device's name.
    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->setObjectName(QStringLiteral("m_pTitleLabel"));
    m_pTitleLabel->setGeometry(18, 2, 280, 18);
    m_pTitleLabel->setStyleSheet(QStringLiteral("color: rgb(162, 167, 173); font: bold 12px \"Arial\";"));
    m_pDeviceName = new QLabel(this);
    m_pDeviceName->setObjectName(QStringLiteral("m_pDeviceName"));
    m_pDeviceName->setGeometry(18, 21, 280, 21);
    m_pDeviceName->setStyleSheet(QStringLiteral("color: rgb(162, 167, 173);"));
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setBold(true);
    nameFont.setPixelSize(12);
    m_pDeviceName->setFont(nameFont);
    m_pUpdateProgressBar = new QProgressBar(this);
    m_pUpdateProgressBar->setObjectName(QStringLiteral("m_pUpdateProgressBar"));
    m_pUpdateProgressBar->setGeometry(9, 278, 385, 7);
    m_pUpdateProgressBar->setRange(0, 100);
    m_pUpdateProgressBar->setValue(0);
    m_pUpdateProgressBar->setTextVisible(false);
    m_pUpdateProgressBar->setStyleSheet(QString::fromLatin1(kProgressStyle));
    m_pIDButton = button("m_pIDButton", "id", QRect(316, 14, 82, 32), true);
    m_pDeviceInfoTabel = new QTableWidget(kTableRows, 2, this);
    m_pDeviceInfoTabel->setObjectName(QStringLiteral("m_pDeviceInfoTabel"));
    m_pDeviceInfoTabel->setGeometry(14, 80, 361, 111);
    m_pDeviceInfoTabel->setEnabled(false);
    QFont tableFont(QStringLiteral("Arial"));
    tableFont.setPixelSize(12);
    m_pDeviceInfoTabel->setFont(tableFont);
    ZCScrollAreaStyle::SetStyleSheet(m_pDeviceInfoTabel, QString::fromLatin1(kTableStyle));
    m_pDeviceInfoTabel->setFrameShape(QFrame::NoFrame);
    m_pDeviceInfoTabel->setShowGrid(false);
    m_pDeviceInfoTabel->setWordWrap(false);
    m_pDeviceInfoTabel->setCornerButtonEnabled(false);
    m_pDeviceInfoTabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDeviceInfoTabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDeviceInfoTabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pDeviceInfoTabel->setAutoScroll(false);
    m_pDeviceInfoTabel->setTabKeyNavigation(false);
    m_pDeviceInfoTabel->setDropIndicatorShown(false);
    m_pDeviceInfoTabel->horizontalHeader()->setVisible(false);
    m_pDeviceInfoTabel->verticalHeader()->setVisible(false);
    m_pDeviceInfoTabel->horizontalHeader()->setDefaultSectionSize(150);
    m_pDeviceInfoTabel->verticalHeader()->setDefaultSectionSize(18);
    m_pDeviceInfoTabel->horizontalHeader()->setHighlightSections(false);
    m_pDeviceInfoTabel->verticalHeader()->setHighlightSections(false);
    m_pDeviceInfoTabel->setColumnWidth(1, 250);
    // Every cell gets an item here, because the rest of the dialog calls item(row,
    // column)->setText without testing for null.
    for (int row = 0; row < kTableRows; ++row)
        for (int column = 0; column < 2; ++column)
            m_pDeviceInfoTabel->setItem(row, column, new QTableWidgetItem());
    m_pCopyRightNotice = new QLabel(this);
    m_pCopyRightNotice->setObjectName(QStringLiteral("m_pCopyRightNotice"));
    // Ends where the progress message begins.
    m_pCopyRightNotice->setGeometry(17, 195, 371, 41);
    // Legal text a user can read: the window's family at 11 px, and a link in the information
    // blue that stands out on the dark panel.
    QFont noticeFont(QStringLiteral("Arial"));
    noticeFont.setPixelSize(11);
    m_pCopyRightNotice->setFont(noticeFont);
    m_pCopyRightNotice->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    QPalette noticePalette = m_pCopyRightNotice->palette();
    noticePalette.setColor(QPalette::Link, QColor(0x6f, 0xa8, 0xe6));
    noticePalette.setColor(QPalette::LinkVisited, QColor(0x6f, 0xa8, 0xe6));
    m_pCopyRightNotice->setPalette(noticePalette);
    m_pCopyRightNotice->setWordWrap(true);
    m_pCopyRightNotice->setOpenExternalLinks(true);
    m_pMultiProgressLabel = new QLabel(this);
    m_pMultiProgressLabel->setObjectName(QStringLiteral("m_pMultiProgressLabel"));
    m_pMultiProgressLabel->setGeometry(13, 284, 251, 16);
    m_pMultiProgressLabel->setStyleSheet(QString::fromLatin1(kMessageStyle));
    m_pMultiProgressLabel->setTextFormat(Qt::PlainText);
    m_pMultiProgressLabel->setVisible(false);
    // Must follow the last widget: it writes to the buttons, labels and table items made above.
    RetranslateUi();
    m_pDoneBtn->setVisible(false);

    connect(m_pDoneBtn, &QPushButton::clicked, this, &ZCFWUpdateDlg::on_m_pDoneBtn_clicked);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &ZCFWUpdateDlg::on_m_pCancelBtn_clicked);
    connect(m_pUpdateBtn, &QPushButton::clicked, this, &ZCFWUpdateDlg::on_m_pUpdateBtn_clicked);
    connect(m_pIDButton, &QPushButton::clicked, this, &ZCFWUpdateDlg::on_m_pIDButton_clicked);
}

// Runs once while the form is built and again at each language change, perhaps in the middle of an
// update. It therefore keeps what is on show: the Retry face stays if it was set, the device name
// and the notice are filled only when empty, and the list progress text is left alone during a
// list run.
void ZCFWUpdateDlg::RetranslateUi()
{
    setWindowTitle(QStringLiteral("Firmware Update"));
    m_pTitleLabel->setText(windowTitle());
    // The button images carry no words of their own.
    m_pDoneBtn->setText(QStringLiteral("Done"));
    m_pCancelBtn->setText(QStringLiteral("Cancel"));
    m_pIDButton->setText(QStringLiteral("ID"));
    SetUpdateStyle(m_bRetry);
    if (m_pDeviceName->text().isEmpty())
        m_pDeviceName->setText(QStringLiteral("MY DEVICE"));
    static const char* const labels[kTableRows] = {
        "", "Manufacturer:", "Model:", "Mac address:", "Firmware version:", "New Firmware version:"};
    for (int row = 0; row < kTableRows; ++row)
        m_pDeviceInfoTabel->item(row, 0)->setText(QString::fromLatin1(labels[row]));
    if (m_pCopyRightNotice->text().isEmpty())
        m_pCopyRightNotice->setText(QString::fromLatin1(kDefaultNotice));
    if (!m_bMultiDeviceMode)
        m_pMultiProgressLabel->setText(QStringLiteral("Updating firmware on [X] out of [Y] devices"));
}

void ZCFWUpdateDlg::SetCopyrightNotice(const QString& text)
{
    // An empty text brings the default notice back, so the label is not left blank.
    m_pCopyRightNotice->setText(text.isNull() || text.isEmpty() ? QString::fromLatin1(kDefaultNotice) : text);
}

// Replaces the question for all dialogs of the process. Passing an empty one restores the built-in
// list box.
void ZCFWUpdateDlg::SetStorageQuestion(ZTStorageQuestion question)
{
    StorageQuestion() = std::move(question);
}

QString ZCFWUpdateDlg::GetStatusText() const
{
    return m_pProgressMsgBox->text();
}
int ZCFWUpdateDlg::GetProgress() const
{
    return m_pUpdateProgressBar->value();
}

// Loads a device into the dialog and resets what the device before it left behind: the Retry face,
// the chosen storage device and the Done button. The MAC is kept as given, since the inventory is
// searched for exactly this text. Used for a single device and for each started step of a list
// run.
void ZCFWUpdateDlg::SetDevice(const QString& mac, uint32_t kind, bool force, bool option, const QString& newVersion)
{
    m_MAC = mac;
    m_Kind = static_cast<int>(kind);
    m_bForce = force;
    m_bOption = option;
    m_NewVersion = newVersion;
    m_pMultiProgressLabel->setVisible(m_bMultiDeviceMode);
    m_pDeviceInfoTabel->item(5, 1)->setText(newVersion);

    ZTInventoryPtr inventory;
    if (!m_pWnd || ReadInventory(m_pWnd, eMixerParamType_FullInventory, inventory) != 0)
    {
        // Without an inventory there is nothing to weigh the update against, so the button that
        // would start it is hidden.
        m_pUpdateBtn->setVisible(false);
        m_bIdentifying = false;
    }
    else
    {
        const ZSVNDevice* record = FindDevice(*inventory, m_Kind, mac);
        if (record)
        {
            FillDeviceInfo(*record);
            m_pIDButton->setVisible(m_Kind == kIOKind);
        }
        // A device missing from the inventory counts as offline. Update stays visible for it, but
        // a click then ends with the text that the device is not online.
        m_bOnline = record && Field::IsConnected(*record);
        m_pUpdateBtn->setVisible(true);
        // The device's identify state is asked of the console, since it may have been switched on
        // elsewhere. A failed query counts as off.
        ZSMixerParamIdentifyDevice identify(m_Kind);
        identify.m_DeviceID = mac.toUtf8().constData();
        m_bIdentifying = m_pWnd->GetMixerParam(&identify) == 0 && identify.m_Value != 0;
    }
    SetUpdateStyle(false);
    ApplyIdentifyState(m_bIdentifying);
    // -1 means that no storage device was chosen; it is sent to the console as it stands.
    m_ChosenStorageIndex = -1;
    m_pDoneBtn->setVisible(false);
    m_pCancelBtn->setEnabled(true);
    m_pCancelBtn->setVisible(true);
}

// Clears the bar and the message along with the texts, so in a list run a device does not start
// with the progress of the one before it.
void ZCFWUpdateDlg::FillDeviceInfo(const ZSVNDevice& record)
{
    m_pDeviceName->setText(TextOf(record.m_Name, sizeof record.m_Name));
    m_pUpdateProgressBar->setValue(0);
    m_pProgressMsgBox->clear();
    m_pDeviceInfoTabel->item(0, 1)->setText(QString());
    // A text the console does not know is said to be unknown: a blank field reads as a fault.
    const auto known = [](const QString& text) { return text.isEmpty() ? UIConst::kStrNotAvailable : text; };
    m_pDeviceInfoTabel->item(1, 1)->setText(known(TextOf(record.m_Vendor, sizeof record.m_Vendor)));
    m_pDeviceInfoTabel->item(2, 1)->setText(known(TextOf(record.m_Model, sizeof record.m_Model)));
    // Upper case is for display and the clipboard only; look-ups and commands go on using m_MAC.
    m_pDeviceInfoTabel->item(kMacRow, 1)->setText(QString::fromStdString(Field::GetMAC(record)).toUpper());
    m_pDeviceInfoTabel->item(4, 1)->setText(known(TextOf(record.m_FirmwareVersion, sizeof record.m_FirmwareVersion)));
    m_pCopyRightNotice->setVisible(true);
}

void ZCFWUpdateDlg::SetUpdateStyle(bool retry)
{
    m_bRetry = retry;
    m_pUpdateBtn->setStyleSheet(ButtonStyle(retry ? "fw_retry" : "update"));
    m_pUpdateBtn->setText(retry ? QStringLiteral("Retry") : QStringLiteral("Update"));
}

// While busy, the three buttons are disabled, Escape is swallowed by keyPressEvent, a further
// start is refused and RefreshGui leaves the online state as it was. Each path that ends or fails
// an update must therefore come back here with false.
void ZCFWUpdateDlg::SetBusy(bool busy)
{
    m_bBusy = busy;
    m_pIDButton->setEnabled(!busy);
    m_pCancelBtn->setEnabled(!busy);
    m_pUpdateBtn->setEnabled(!busy);
}

// Sends the wish to the console and returns its code, or -7 when there is no main window. The
// dialog's own state changes later, when the console reports it to OnIdentifyStateChanged.
int ZCFWUpdateDlg::SetIdentify(bool on)
{
    if (!m_pWnd)
        return -7;
    return m_pWnd->SetDeviceIdentifyState(m_MAC.toStdString(), m_Kind, on);
}

void ZCFWUpdateDlg::ApplyIdentifyState(bool on)
{
    m_bIdentifying = on;
    if (on)
        m_IdentifyTimer.start();
    else
        m_IdentifyTimer.stop();
    // Set after the timer is started or stopped: a blink may have left the button in either phase,
    // and this brings it back to the real state.
    m_pIDButton->setChecked(on);
}

void ZCFWUpdateDlg::on_m_pIDButton_clicked()
{
    // The button shows the device's state, which only the console's answer changes.
    m_pIDButton->setChecked(m_bIdentifying);
    // Asks for the opposite of the known state, not of what the button shows. If the device
    // identifies and the blink is in its dark phase, a click still asks for off.
    SetIdentify(!m_bIdentifying);
}

void ZCFWUpdateDlg::OnIdentifyStateChanged(QString deviceMac, unsigned int deviceKind, bool identifyState)
{
    // The signal carries the state of whichever device changed; only the one on show, matched by
    // both MAC and kind, moves the button.
    if (deviceMac != m_MAC || static_cast<int>(deviceKind) != m_Kind)
        return;
    ApplyIdentifyState(identifyState);
}

// Blinks by flipping the button's check mark alone. m_bIdentifying is left untouched, so the blink
// cannot be mistaken for a change of state.
void ZCFWUpdateDlg::OnIdentifyTimerTimeOut()
{
    m_pIDButton->setChecked(!m_pIDButton->isChecked());
}

// Brings the online state up to date from the assigned inventory. During an update the state is
// frozen, and a failed read leaves it as it was.
void ZCFWUpdateDlg::RefreshGui()
{
    ZTInventoryPtr inventory;
    if (!m_pWnd || ReadInventory(m_pWnd, eMixerParamType_AssignedInventory, inventory) != 0 || m_bBusy)
        return;
    // A device that left the list keeps its last state.
    if (const ZSVNDevice* record = FindDevice(*inventory, m_Kind, m_MAC))
        m_bOnline = Field::IsConnected(*record);
}

void ZCFWUpdateDlg::UpdateDeviceOnlineStatus()
{
    if (!m_bOnline)
        m_pProgressMsgBox->setText(QString::fromLatin1(kNotOnlineText));
}

// Starts the update of the loaded device, from a click or from a step of a list run. It shows no
// result to its caller: m_bBusy is true afterwards if the update started, and
// OnReflashNextVNDevice relies on that.
void ZCFWUpdateDlg::on_m_pUpdateBtn_clicked()
{
    if (QThread::currentThread() != qApp->thread())
    {
        ZLOG(6, "must be in main thread to call SendIdentifyEvent()");
        return;
    }
    // Identifying is switched off first, and a start goes on only if the console accepted that.
    // Without a main window SetIdentify answers -7, so the condition ends there and the window is
    // not touched.
    if (SetIdentify(false) != 0 || !m_pWnd || m_bBusy || !m_bOnline)
    {
        UpdateDeviceOnlineStatus();
        return;
    }
    // Forgets the choice of an earlier attempt, so that an old index is not sent with this start.
    m_ChosenStorageIndex = -1;
    std::vector<ZSStorageDeviceForReflash> storage;
    // Only a server is asked for its storage devices; for an I/O device the list stays empty. With
    // none or one listed no question is put and -1 is sent. With two or more the user must choose,
    // and cancelling means no start.
    if (m_Kind == kServerKind && m_pWnd->GetStorageDevicesForReflash(m_MAC.toStdString(), storage) != 0)
        return;
    if (storage.size() > 1 && !ChooseStorageDevice(storage))
        return;
    const int answer = StartUpdate();
    if (answer == 0)
    {
        // Busy is set only after the console has accepted the start; from here on the reports
        // decide how it ends.
        SetBusy(true);
        return;
    }
    // The console may refuse at once what it would otherwise report: a newer firmware on the
    // device, or a server whose storage device must be chosen. Both are handled as their reports.
    if (answer == kNewerFirmware || answer == kMultipleDrives)
    {
        HandleFailure(answer, QString());
        return;
    }
    ZLOG(6, "the firmware update of " << m_MAC.toUtf8().constData() << " could not start: " << answer);
    m_pProgressMsgBox->setText(QStringLiteral("The update could not start (error %1).").arg(answer));
}

int ZCFWUpdateDlg::StartUpdate()
{
    // The version in the log line is the one the table shows. The line is written before the
    // command goes out, so a start that fails is in the log as well.
    const QString firmware = m_pDeviceInfoTabel->item(4, 1)->text();
    QString line = QStringLiteral("Setup > Inventory: Update firmware %1 %2 %3 to %4")
                       .arg(m_pDeviceName->text(), m_MAC, firmware, m_NewVersion);
    if (m_ChosenStorageIndex >= 0)
        line += QStringLiteral(" on storage device %1").arg(m_ChosenStorageIndex);
    // The index counts from 0 and the log from 1: with m_NextIndex 0 and three devices the line
    // ends in "(list run, device 1 of 3)".
    if (m_bMultiDeviceMode)
        line += QStringLiteral(" (list run, device %1 of %2)")
                    .arg(m_pProgressRecord->m_NextIndex + 1)
                    .arg(m_pProgressRecord->m_DeviceCount);
    ZLOG(4, line.toUtf8().constData());
    return m_pWnd->StartFirmwareUpdate(m_MAC.toStdString(), static_cast<uint8_t>(m_Kind), m_ChosenStorageIndex,
                                       m_bOption);
}

// Makes one line per storage device in the order of the list, which lets ChooseStorageDevice turn
// a line's position back into its entry. A type "USB Storage", description "Flash" and name "sdb"
// give "[USB Storage] Flash (sdb)". An unknown type is logged and leaves the brackets empty, but
// the device can still be chosen.
QStringList ZCFWUpdateDlg::StorageLines(const std::vector<ZSStorageDeviceForReflash>& list)
{
    static const char* const known[] = {"ATA", "USB Storage", "SCSI"};
    QStringList lines;
    for (const ZSStorageDeviceForReflash& entry : list)
    {
        QString type;
        for (const char* k : known)
            if (entry.m_Type == k)
                type = QString::fromLatin1(k);
        if (type.isEmpty())
            ZLOG(6, "Unknown storage type");
        lines << QStringLiteral("[%1] %2 (%3)")
                     .arg(type, QString::fromStdString(entry.m_Description), QString::fromStdString(entry.m_Name));
    }
    return lines;
}

bool ZCFWUpdateDlg::ChooseStorageDevice(const std::vector<ZSStorageDeviceForReflash>& list)
{
    const QStringList lines = StorageLines(list);
    QString chosen;
    if (!AskStorage(this, lines, chosen))
        return false;
    // The answer comes back as text and is looked up among the lines. A text that is none of them,
    // as a replaced question could return, counts as no choice.
    const int position = lines.indexOf(chosen);
    if (position < 0)
        return false;
    // The console knows its storage devices by their own index.
    m_ChosenStorageIndex = list[static_cast<std::size_t>(position)].m_Index;
    return true;
}

QString ZCFWUpdateDlg::FirstLine(const QString& text)
{
    // "Writing\nblock 4" gives "Writing". A text without a line break, or one that starts with it,
    // is returned whole, so a text that is not empty does not turn into an empty message.
    const int end = text.indexOf(QLatin1Char('\n'));
    return end > 0 ? text.left(end) : text;
}

void ZCFWUpdateDlg::HandleFWUpgradeStatus(int value, QString text)
{
    // Reports for an update nobody follows (the dialog closed) change nothing.
    if (!isVisible())
        return;
    const QString first = FirstLine(text);
    // Values from 0 to 100 move the bar, and 100 also ends the update. Negative values are
    // failures and leave the bar where it stood.
    if (value >= 0 && value <= kDone)
        m_pUpdateProgressBar->setValue(value);
    m_pProgressMsgBox->setText(first);
    if (value == kDone)
        UpdateDone(text);
    else if (value < 0)
        HandleFailure(value, text);
}

// Takes a failure from a report or from a refused start. The dialog first goes back to idle with a
// Retry button, and a branch that manages a new start sets busy again. In a list run a failure
// that is not followed by a new start is recorded, or the run would stop here; for a single device
// the user decides whether to retry.
void ZCFWUpdateDlg::HandleFailure(int value, const QString& text)
{
    // Must come before the branches: ChooseStorageDevice below stores a new index, which the
    // following start needs.
    m_ChosenStorageIndex = -1;
    SetUpdateStyle(true);
    SetBusy(false);
    if (value == kMultipleDrives)
    {
        std::vector<ZSStorageDeviceForReflash> storage;
        // For a device that is not a server no request is made. It passes as a success with an
        // empty list and so takes the branch with nothing to choose from.
        const int request =
            m_Kind == kServerKind ? m_pWnd->GetStorageDevicesForReflash(m_MAC.toStdString(), storage) : 0;
        if (request == 0 && storage.empty())
        {
            // Nothing to choose from: asking would only lead to the same answer again.
            ZLOG(6, "Didn't find multiple flash drives");
        }
        else if (request == 0)
        {
            m_pProgressMsgBox->setText(QString::fromLatin1(kMultipleDrivesText));
            if (ChooseStorageDevice(storage) && StartUpdate() == 0)
            {
                SetBusy(true);
                return;
            }
        }
        if (m_bMultiDeviceMode)
            RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
        return;
    }
    if (value == kNewerFirmware)
    {
        m_pProgressMsgBox->setText(QString::fromLatin1(kNewerFirmwareText));
        // A forced update (the force key, or the console's own list run) asks nothing: the start
        // command carries no force, so the dialog gives the console the confirming second start.
        if (!m_bMultiDeviceMode && !m_bForce)
        {
            const QString question = text.isEmpty() ? QString::fromLatin1(kNewerFirmwareText) : text;
            const int answer = tqMixerAppUtils::AskMsgBox(this, question, {QStringLiteral("Yes"), QStringLiteral("No")},
                                                          0, 1, kUpdateWarningIcon);
            // Any answer but Yes leaves the dialog idle with its Retry button.
            if (answer != tqMixerAppUtils::eMsgBoxBtnYes)
                return;
        }
        // The console takes a second start of the same device as the confirmed downgrade.
        if (StartUpdate() == 0)
            SetBusy(true);
        else if (m_bMultiDeviceMode)
            RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
        return;
    }
    // The user sees the console's text in a box; the log keeps it beside the start it ends.
    ZLOG(6, "the firmware update of " << m_MAC.toUtf8().constData() << " failed (" << value
                                      << "): " << text.simplified().toUtf8().constData());
    if (m_bMultiDeviceMode)
        RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
    else
        tqMixerAppUtils::ShowErrorMessage(
            this, text.isEmpty() ? QStringLiteral("Firmware update failed (%1).").arg(value) : text);
}

// Ends a successful update. The message now takes the console's whole text, where the report had
// shown just its first line.
void ZCFWUpdateDlg::UpdateDone(const QString& text)
{
    m_pProgressMsgBox->setText(text);
    // The device now runs what was written: the version shown is the one the console reports now,
    // not the one the dialog opened with.
    ZTInventoryPtr inventory;
    if (m_pWnd && ReadInventory(m_pWnd, eMixerParamType_FullInventory, inventory) == 0)
        if (const ZSVNDevice* record = FindDevice(*inventory, m_Kind, m_MAC))
            m_pDeviceInfoTabel->item(4, 1)->setText(
                TextOf(record->m_FirmwareVersion, sizeof record->m_FirmwareVersion));
    SetBusy(false);
    m_pDoneBtn->setVisible(true);
    m_pUpdateBtn->setVisible(false);
    m_pCancelBtn->setVisible(false);
    // The end of an update is told to the engine as a rescan of its firmware folder (the command
    // the folder watch sends), so that what it offers is weighed against the firmware just written.
    ZSMixerCommand rescan(eMixerCommandType_RescanFirmwareFolder);
    // A failed rescan is only logged; the update itself still counts as done.
    if (const int result = m_pWnd ? m_pWnd->SendMixerCommand(&rescan) : -7)
        ZLOG(6, "rescan of the firmware folder after an update failed " << result);
    m_ChosenStorageIndex = -1;
    // Sent before the result is recorded. The list flag still holds then even for the last device,
    // since the step that clears it comes later from the event loop.
    emit FWUpdateSuccessful(m_MAC, static_cast<uint32_t>(m_Kind), m_bMultiDeviceMode);
    if (m_bMultiDeviceMode)
        RecordResult(ZSMixerCommandReflashProgress::eResultUpdated);
}

// Sends the whole record, with devices, results and position, rather than a single result. A
// failure is logged and does not stop the list.
void ZCFWUpdateDlg::SendProgressRecord()
{
    if (!m_pWnd)
        return;
    if (const int result = m_pWnd->SendMixerCommand(m_pProgressRecord.get()))
        ZLOG(6, "firmware list progress command failed " << result);
}

void ZCFWUpdateDlg::RecordResult(int result)
{
    ZSMixerCommandReflashProgress& p = *m_pProgressRecord;
    // Keeps the write inside the results. The position moves on before the record is sent, so the
    // console gets it pointing at the next device: if the second of three fails, the result goes
    // to m_Results[1] and the record leaves with m_NextIndex 2.
    if (p.m_NextIndex < p.m_DeviceCount)
    {
        p.m_Results[p.m_NextIndex] = result;
        ++p.m_NextIndex;
        SendProgressRecord();
    }
    emit SignalReflashNextVNDevice();
}

// Starts a list run. An absent or empty list is ignored. The message is kept for the whole run,
// because each step reads its force and option values from it.
void ZCFWUpdateDlg::ReflashDevices(std::shared_ptr<ZSReflashVNDevicesMessage> message)
{
    if (!message || message->m_DeviceCount <= 0)
        return;
    m_pDeviceList = std::move(message);
    m_pProgressRecord = std::make_unique<ZSMixerCommandReflashProgress>();
    ZSMixerCommandReflashProgress& p = *m_pProgressRecord;
    static_assert(sizeof p.m_Devices == ZSReflashVNDevicesMessage::kDeviceBlockBytes, "one device block");
    std::memcpy(p.m_Devices, m_pDeviceList->m_Devices, sizeof p.m_Devices);
    // The count is cut to what the record can hold, because it later bounds the indexes into the
    // device and result arrays.
    p.m_DeviceCount = std::min<int32_t>(m_pDeviceList->m_DeviceCount, ZSMixerCommandReflashProgress::kMaxDevices);
    p.m_NextIndex = 0;
    m_bMultiDeviceMode = true;
    emit SignalReflashNextVNDevice();
}

void ZCFWUpdateDlg::OnReflashNextVNDevice()
{
    // A step may still be queued when the dialog is closed; CloseDialog has cleared the flag by
    // then, and the step does nothing.
    if (!m_bMultiDeviceMode)
        return;
    ZSMixerCommandReflashProgress& p = *m_pProgressRecord;
    if (p.m_NextIndex >= p.m_DeviceCount)
    {
        m_bMultiDeviceMode = false;
        CloseDialog();
        return;
    }
    // Kept as a copy, since the start below may record a failure and move m_NextIndex on.
    const int index = p.m_NextIndex;
    m_pMultiProgressLabel->setText(
        QStringLiteral("Updating firmware on %1 out of %2 devices").arg(index + 1).arg(p.m_DeviceCount));
    const ZSMixerCommandReflashProgress::ZSEntry& entry = p.m_Devices[index];
    const QString mac = QString::fromStdString(FormatMacAddress(entry.m_MAC));
    const int kind = entry.m_DeviceKind;
    if (!m_pWnd)
        return RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
    // An I/O device must be listed and ready for a list update; one that is not is skipped.
    if (kind == kIOKind)
    {
        ZTInventoryPtr inventory;
        if (ReadInventory(m_pWnd, eMixerParamType_FullInventory, inventory) != 0)
            return RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
        const ZSVNDevice* record = FindDevice(*inventory, kIOKind, mac);
        if (!record || Field::GetByte(*record, Field::kDriverPresent) == 0)
            return RecordResult(ZSMixerCommandReflashProgress::eResultSkipped);
    }
    // The same string carries the question and the answer: the MAC goes in, and the firmware
    // version on offer comes back in its place.
    ZSMixerParamStr version(eMixerParamType_SysInvNewFirmwareVersion);
    version.m_Str = mac.toUtf8().constData();
    version.m_Value = kind;
    if (m_pWnd->GetMixerParam(&version) != 0)
        return RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
    SetDevice(mac, static_cast<uint32_t>(kind), m_pDeviceList->m_Value != 0, m_pDeviceList->m_Flag != 0,
              QString::fromUtf8(version.m_Str.c_str()));
    // Takes the same way as a click, with three outcomes. If busy, the reports will finish this
    // device. If idle with m_NextIndex moved on, HandleFailure has recorded it. If idle with
    // m_NextIndex still at index, nothing has been counted yet, and the failure is recorded below
    // so that the list goes on.
    on_m_pUpdateBtn_clicked();
    // A start that did not happen, unless its failure was already counted.
    if (!m_bBusy && p.m_NextIndex == index)
        RecordResult(ZSMixerCommandReflashProgress::eResultFailed);
}

// The common way out for Done, Cancel, reject and the end of a list. Identifying is switched off
// so that the device does not go on signalling with no dialog to stop it, and the buttons are made
// usable for the next opening. The signal goes out last, when the dialog is already hidden.
void ZCFWUpdateDlg::CloseDialog()
{
    if (m_bIdentifying)
        SetIdentify(false);
    SetBusy(false);
    // Reports are not followed while the dialog is hidden, so a list run cannot go on after it.
    m_bMultiDeviceMode = false;
    hide();
    emit fwDialogHiding();
}

void ZCFWUpdateDlg::on_m_pDoneBtn_clicked()
{
    CloseDialog();
}
void ZCFWUpdateDlg::on_m_pCancelBtn_clicked()
{
    CloseDialog();
}

void ZCFWUpdateDlg::reject()
{
    // Closing does not stop an update that runs in the engine.
    setResult(QDialog::Rejected);
    CloseDialog();
}

void ZCFWUpdateDlg::keyPressEvent(QKeyEvent* event)
{
    // Matches the disabled Cancel button. The event is accepted so that the key goes no further;
    // when the dialog is idle, Escape takes the base class's usual way.
    if (event->key() == Qt::Key_Escape && m_bBusy)
    {
        event->accept();
        return;
    }
    ZCFWUpdateDlgBase::keyPressEvent(event);
}

// Copies the MAC as the table shows it, in upper case, wherever in the dialog's own area the
// double click lands.
void ZCFWUpdateDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QApplication::clipboard()->setText(m_pDeviceInfoTabel->item(kMacRow, 1)->text());
    ZCFWUpdateDlgBase::mouseDoubleClickEvent(event);
}

void ZCFWUpdateDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    ZCFWUpdateDlgBase::changeEvent(event);
}
