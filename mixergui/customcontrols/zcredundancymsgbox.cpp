// The redundancy test of the two DSP servers, run inside a message box.
#include "zcredundancymsgbox.h"

#include "zcmainwndinterface.h"
#include "zcqcustompushbutton.h"

#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zlog.h"
#include "zsmixercommand.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"

#include <QLabel>
#include <QTimer>

#include <cstring>

namespace {

using tqMixerNS::ZSVNDevice;

namespace Field = tqMixerNS::VNDeviceField;

// The text made here keys the server table, so LoadServers and RefreshServerTable must both use it
// to match a device. The length is bounded because a MAC that fills its array has no terminating
// zero.
QString DeviceMAC(const ZSVNDevice& device)
{
    return QString::fromLatin1(device.m_MAC, static_cast<int>(strnlen(device.m_MAC, ZSVNDevice::kMACSize)));
}

QString DeviceName(const ZSVNDevice& device)
{
    return QString::fromUtf8(device.m_Name, static_cast<int>(strnlen(device.m_Name, sizeof(device.m_Name))));
}

// The assigned inventory is close to half a megabyte: it lives on the heap.
using InventoryPtr = tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamVeldranetInventory>;

// Replaces the caller's record with a new one and asks the engine to fill it; only a result of 0
// makes the contents usable. A null main window gives -7 without a read, and failures are logged
// here.
int ReadAssignedInventory(ZCMainWndInterface* mainWnd, InventoryPtr& inventory)
{
    inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    const int result = mainWnd ? mainWnd->GetMixerParam(inventory.get()) : -7;
    if (result != 0)
        ZLOG(6, "Redundancy test: reading the assigned inventory failed " << result);
    return result;
}

}  // namespace

// Two timers take turns driving the test: OnTimeUpdate counts down on the active server, then
// hands over to OnSwapTimeUpdate, which restarts the first timer once the swap is confirmed. The
// second countdown ends in the results. The first button stays disabled until the results or a
// failure are shown. An invalid box, or one whose servers can't be loaded, returns before the
// timers exist.
ZCRedundancyMSGBox::ZCRedundancyMSGBox(QWidget* parent, ZCMainWndInterface* mainWnd, const QStringList& captions)
    : ZCCustomMsgBox(parent, QStringLiteral("Redundancy Test will start imminently"), captions, 0, 0, false, 2),
      m_pMainWndInterface(mainWnd)
{
    if (!IsValid())
        return;
    if (LoadServers() != 0)
    {
        Fail(QStringLiteral("One of the servers is disconnected"));
        return;
    }
    m_pButtons[0]->setEnabled(false);
    m_pTestTimer = new QTimer(this);
    connect(m_pTestTimer, &QTimer::timeout, this, &ZCRedundancyMSGBox::OnTimeUpdate);
    m_pTestTimer->start(kTickMs);
    m_pSwapTimer = new QTimer(this);
    connect(m_pSwapTimer, &QTimer::timeout, this, &ZCRedundancyMSGBox::OnSwapTimeUpdate);
}

// Rebuilds the table from the assigned inventory. A server that isn't connected gives -7 and
// leaves the entries before it in place. An empty server list still returns 0; the first test tick
// then finds no active server and fails.
int ZCRedundancyMSGBox::LoadServers()
{
    InventoryPtr inventory;
    const int result = ReadAssignedInventory(m_pMainWndInterface, inventory);
    m_servers.clear();
    if (result != 0)
        return result;
    const tqMixerNS::ZSVNInventory& servers = inventory->m_Servers;
    for (uint32_t i = 0; i < servers.GetValidCount(); ++i)
    {
        const ZSVNDevice& device = servers.m_Devices[i];
        if (!Field::IsConnected(device))
            return -7;
        ZSServerEntry entry;
        entry.m_nPosition = static_cast<int32_t>(i);
        entry.m_strName = DeviceName(device);
        entry.m_bActive = Field::IsActiveServer(device);
        m_servers.insert(DeviceMAC(device), entry);
    }
    return 0;
}

// Updates only the active flags, so the recorded peaks and the positions from LoadServers survive
// the swap. An unknown MAC or a disconnected server gives -1, with the flags of earlier servers
// already updated.
int ZCRedundancyMSGBox::RefreshServerTable()
{
    InventoryPtr inventory;
    const int result = ReadAssignedInventory(m_pMainWndInterface, inventory);
    if (result != 0)
        return result;
    const tqMixerNS::ZSVNInventory& servers = inventory->m_Servers;
    for (uint32_t i = 0; i < servers.GetValidCount(); ++i)
    {
        const ZSVNDevice& device = servers.m_Devices[i];
        auto it = m_servers.find(DeviceMAC(device));
        if (it == m_servers.end() || !Field::IsConnected(device))
            return -1;
        it->m_bActive = Field::IsActiveServer(device);
    }
    return 0;
}

// With n seconds left it shows n and then decrements, so a run shows 15 down to 1 and the
// sixteenth tick moves on. That tick requests the swap the first time and shows the results the
// second time.
void ZCRedundancyMSGBox::OnTimeUpdate()
{
    const ZSServerEntry* active = nullptr;
    // The roles are read again on each tick, so after RefreshServerTable the same code measures
    // the other server. The standby MAC stays empty if no entry is inactive, and the swap can then
    // never be confirmed.
    for (auto it = m_servers.cbegin(); it != m_servers.cend(); ++it)
    {
        if (it->m_bActive)
        {
            m_strActiveMAC = it.key();
            active = &it.value();
        }
        else
        {
            m_strStandbyMAC = it.key();
        }
    }
    if (!active)
    {
        Fail(QStringLiteral("One of the servers is disconnected"));
        return;
    }

    if (m_nTestSecondsLeft > 0)
    {
        ShowText(QStringLiteral("Redundancy Test\n") +
                 QStringLiteral("Testing %1\n%2 Second remaining...")
                     .arg(active->m_strName, QStringLiteral("%1").arg(m_nTestSecondsLeft, -2)));
        // Only the last five ticks, 5 down to 1, sample the load, and the highest reading is kept
        // for the server active now.
        if (m_nTestSecondsLeft <= 5)
        {
            tqMixerNS::ZSMixerParamCPUUsage cpu;
            const int result = m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(&cpu) : -7;
            // A failed read leaves the record's "no reading" value, which is not a load.
            if (result == 0 && cpu.m_CPUUsage >= 0 &&
                static_cast<uint32_t>(cpu.m_CPUUsage) > m_servers[m_strActiveMAC].m_nPeakCPU)
                m_servers[m_strActiveMAC].m_nPeakCPU = static_cast<uint32_t>(cpu.m_CPUUsage);
            else if (result != 0)
                ZLOG(6, "Redundancy test: reading the processor load failed " << result);
        }
        --m_nTestSecondsLeft;
        return;
    }

    m_pTestTimer->stop();
    if (!m_bSwapRequested)
    {
        // The swap timer starts before the command goes out, so a command that fails is only
        // logged and the test ends through the swap countdown.
        m_pSwapTimer->start(kTickMs);
        m_bSwapRequested = true;
        tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_SwapServers);
        const int result = m_pMainWndInterface ? m_pMainWndInterface->SendMixerCommand(&command) : -7;
        if (result != 0)
            ZLOG(6, "Redundancy test: the swap command failed " << result);
        return;
    }
    ShowResults();
    m_pButtons[0]->setEnabled(true);
}

// Each tick reads the inventory before looking at the countdown, so a swap seen on the tick that
// shows 0 still counts.
void ZCRedundancyMSGBox::OnSwapTimeUpdate()
{
    ShowText(QStringLiteral("Swapping servers\n%1 Seconds remaining...").arg(m_nSwapSecondsLeft, -2));

    InventoryPtr inventory;
    if (ReadAssignedInventory(m_pMainWndInterface, inventory) == 0)
    {
        const tqMixerNS::ZSVNInventory& servers = inventory->m_Servers;
        // A position past the servers the engine now reports counts as not active.
        auto isActiveAt = [&servers](const QString& mac, const QMap<QString, ZSServerEntry>& table) {
            const auto it = table.constFind(mac);
            if (it == table.cend() || it->m_nPosition < 0 ||
                static_cast<uint32_t>(it->m_nPosition) >= servers.GetValidCount())
                return false;
            return Field::IsActiveServer(servers.m_Devices[it->m_nPosition]);
        };
        // Both halves must hold: the old active server has given up its role and the old standby
        // has taken it. If the table can't be refreshed, the next tick tries again.
        const bool swapped = !isActiveAt(m_strActiveMAC, m_servers) && isActiveAt(m_strStandbyMAC, m_servers);
        if (swapped && RefreshServerTable() == 0)
        {
            m_pSwapTimer->stop();
            // Any nonzero value makes the check below return instead of reporting a failure, even
            // when the swap was confirmed with 0 seconds left.
            m_nSwapSecondsLeft = -1;
            m_nTestSecondsLeft = kTestSeconds;
            m_pTestTimer->start(kTickMs);
        }
    }

    if (m_nSwapSecondsLeft != 0)
    {
        --m_nSwapSecondsLeft;
        return;
    }
    Fail(QStringLiteral("Swap servers failed"));
    m_nSwapSecondsLeft = -1;
}

void ZCRedundancyMSGBox::ShowText(const QString& text)
{
    if (m_pMessageText)
        m_pMessageText->setText(text);
    // A results list longer than the box grows it.
    if (isVisible())
        FitToContents();
}

// Servers are listed in MAC order, not in the order tested; a peak of 0 can also mean that no load
// was read.
void ZCRedundancyMSGBox::ShowResults()
{
    QString text = QStringLiteral("Redundancy Test Done\n");
    for (const ZSServerEntry& entry : qAsConst(m_servers))
        text += QStringLiteral("%1 CPU loaded %2%\n").arg(entry.m_strName, QString::number(entry.m_nPeakCPU));
    ShowText(text);
}

void ZCRedundancyMSGBox::Fail(const QString& reason)
{
    ShowText(QStringLiteral("Redundancy Test Fail\n") + reason);
    m_pButtons[0]->setEnabled(true);
    // Both timers are still null when the constructor fails while loading the servers.
    if (m_pTestTimer)
        m_pTestTimer->stop();
    if (m_pSwapTimer)
        m_pSwapTimer->stop();
}
