// The firmware-update dialog of this build (see the header).
#include "zcfwupdatedlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zsmixercommand.h"
#include "zsreflashvndevicesmessage.h"
#include "zsstoragedeviceforreflash.h"

namespace {

constexpr int kServerKind = 3;
constexpr int kNewerFirmware = -2;
constexpr int kChooseStorage = -3;
constexpr int32_t kFirmwareDone = 4010;
const char* const kDefaultNotice = "Do not switch off the device or unplug its network cable while it is updated.";

} // namespace

ZCFWUpdateDlg::ZCFWUpdateDlg(ZCMainWndInterface* wnd, QObject* signalSource, QWidget* parent)
    : ZCFWUpdateDlgBase(parent), m_pWnd(wnd)
{
    setObjectName(QStringLiteral("FWUpdateDlg"));
    setWindowTitle(QStringLiteral("Firmware Update"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pDevice = new QLabel(this);
    m_pNotice = new QLabel(QString::fromLatin1(kDefaultNotice), this);
    m_pNotice->setWordWrap(true);
    m_pStorage = new QComboBox(this);
    m_pStorage->setVisible(false);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("statusLabel"));
    m_pStatus->setWordWrap(true);
    m_pUpdate = new QPushButton(QStringLiteral("Update"), this);
    m_pUpdate->setObjectName(QStringLiteral("updateButton"));
    m_pClose = new QPushButton(QStringLiteral("Close"), this);
    m_pClose->setObjectName(QStringLiteral("closeButton"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_pUpdate);
    buttons->addWidget(m_pClose);
    for (QWidget* w : {static_cast<QWidget*>(m_pDevice), static_cast<QWidget*>(m_pNotice),
                       static_cast<QWidget*>(m_pStorage), static_cast<QWidget*>(m_pProgress),
                       static_cast<QWidget*>(m_pStatus)})
        layout->addWidget(w);
    layout->addLayout(buttons);
    resize(420, 220);
    connect(m_pUpdate, &QPushButton::clicked, this, &ZCFWUpdateDlg::OnUpdateClicked);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    if (signalSource)
        connect(signalSource, SIGNAL(FWUpgradeStatus(int, QString)), this, SLOT(OnFWUpgradeStatus(int, QString)));
}

void ZCFWUpdateDlg::SetDevice(const QString& mac, uint32_t kind, bool, bool, const QString& newVersion)
{
    m_MAC = mac;
    m_Kind = kind;
    m_pReflash.reset();
    m_pProgress->setValue(0);
    m_pStatus->clear();
    m_pDevice->setText(newVersion.isEmpty() ? QStringLiteral("Device %1: no new firmware offered.").arg(mac)
                                            : QStringLiteral("Device %1: firmware %2 is offered.").arg(mac, newVersion));
    // A DSP server with several storage devices asks which one to write to.
    m_pStorage->clear();
    std::vector<ZSStorageDeviceForReflash> storage;
    if (kind == kServerKind && m_pWnd && m_pWnd->GetStorageDevicesForReflash(mac.toStdString(), storage) == 0 &&
        storage.size() >= 2)
        for (const ZSStorageDeviceForReflash& s : storage)
            m_pStorage->addItem(QString::fromStdString(s.m_Name + " (" + s.m_Type + ") " + s.m_Description), s.m_Index);
    m_pStorage->setVisible(m_pStorage->count() > 0);
    m_pUpdate->setText(QStringLiteral("Update"));
    m_pUpdate->setVisible(true);
    m_pUpdate->setEnabled(true);
    m_pClose->setText(QStringLiteral("Close"));
}

void ZCFWUpdateDlg::ReflashDevices(std::shared_ptr<ZSReflashVNDevicesMessage> message)
{
    // The device block's layout is the SETUP tab's dialog's; this one shows the request only.
    m_pReflash = std::move(message);
    const int count = m_pReflash ? m_pReflash->m_DeviceCount : 0;
    m_pDevice->setText(QStringLiteral("%1 devices wait for a firmware update.").arg(count));
    m_pStatus->setText(QStringLiteral("Updating a list of devices is not implemented in this dialog."));
    m_pUpdate->setEnabled(false);
    ZLOG(4, "firmware update of a device list is not implemented");
}

void ZCFWUpdateDlg::SetNotice(const QString& notice)
{
    m_pNotice->setText(notice.isEmpty() ? QString::fromLatin1(kDefaultNotice) : notice);
}

QString ZCFWUpdateDlg::GetStatusText() const { return m_pStatus->text(); }
int ZCFWUpdateDlg::GetProgress() const { return m_pProgress->value(); }

void ZCFWUpdateDlg::SetBusy(bool busy)
{
    m_bInProgress = busy;
    m_pUpdate->setEnabled(!busy);
    m_pClose->setEnabled(!busy);
    m_pStorage->setEnabled(!busy);
}

void ZCFWUpdateDlg::OnUpdateClicked()
{
    if (!m_pWnd || m_MAC.isEmpty() || m_bInProgress)
        return;
    const int storage = m_pStorage->count() > 0 ? m_pStorage->currentData().toInt() : -1;
    m_pProgress->setValue(0);
    SetBusy(true);
    m_pStatus->setText(QStringLiteral("Starting the update..."));
    const int result =
        m_pWnd->StartFirmwareUpdate(m_MAC.toStdString(), static_cast<uint8_t>(m_Kind), storage, false);
    if (result == 0)
        return;
    SetBusy(false);
    if (result == kNewerFirmware)
        m_pStatus->setText(QStringLiteral("The device's firmware is newer than the offered one. Press Update again "
                                          "to install the offered version."));
    else if (result == kChooseStorage)
        m_pStatus->setText(QStringLiteral("Choose the storage device to update."));
    else
        m_pStatus->setText(QStringLiteral("The update could not start (error %1).").arg(result));
}

QString ZCFWUpdateDlg::FirstLine(const QString& text)
{
    // A text that starts with a line break is shown whole.
    const int end = text.indexOf(QLatin1Char('\n'));
    return end > 0 ? text.left(end) : text;
}

void ZCFWUpdateDlg::OnFWUpgradeStatus(int progress, QString statusText)
{
    // Reports for an update nobody follows (the dialog closed) change nothing.
    if (!isVisible())
        return;
    if (progress >= 0 && progress <= 100)
        m_pProgress->setValue(progress);
    if (progress == 100)
    {
        UpdateDone(statusText);
        return;
    }
    if (progress < 0)
    {
        // The engine's failure, or nothing newer to install: the update is over and may be tried
        // again.
        SetBusy(false);
        m_pUpdate->setText(QStringLiteral("Retry"));
        m_pStatus->setText(statusText.isEmpty() ? QStringLiteral("The update failed (error %1).").arg(progress)
                                                : FirstLine(statusText));
        return;
    }
    m_pStatus->setText(FirstLine(statusText));
}

void ZCFWUpdateDlg::UpdateDone(const QString& text)
{
    m_pStatus->setText(text);
    SetBusy(false);
    m_pUpdate->setVisible(false);
    m_pClose->setText(QStringLiteral("Done"));
    // Tells the engine the update is over, so it looks at its firmware folder again.
    if (m_pWnd)
    {
        tqMixerNS::ZSMixerCommand done(kFirmwareDone);
        const int result = m_pWnd->SendMixerCommand(&done);
        if (result != 0)
            ZLOG(6, "firmware-done command failed " << result);
    }
    emit FWUpdateSuccessful(m_MAC, m_Kind, false);
}

void ZCFWUpdateDlg::hideEvent(QHideEvent* event)
{
    ZCFWUpdateDlgBase::hideEvent(event);
    emit fwDialogHiding();
}
