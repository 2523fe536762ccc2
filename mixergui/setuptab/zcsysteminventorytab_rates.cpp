// The network side of the inventory page's top row: the LAN port the engine uses, the system
// sample rate and the clock preference (SLAVE or MASTER). The boxes follow the engine's
// notifications; the user's picks are written back, with a question where a change disturbs a
// running audio workstation or other systems.
#include "zcsysteminventorytab.h"

#include <QComboBox>
#include <QMenu>
#include <QPalette>

#include "commonutils_msgbox.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdeviceutils.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcscopedsignalblock.h"
#include "zcvninventoryutils.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;

namespace {

constexpr int32_t kClockMasterRole = 2;

const char* const kAffectedSystemsText =
    "Changing Sample Rate will affect all the devices in the network connected to this system and will "
    "consequently change their clock as well.\n\nThe following systems will be affected:\n";

QString RateText(uint32_t rate)
{
    return QString::number(rate) + UIConst::kStrHz;
}

}  // namespace

void ZCSystemInventoryTab::ConnectNetworkControls()
{
    connect(m_Form->m_pCbLan, QOverload<int>::of(&QComboBox::activated), this,
            &ZCSystemInventoryTab::OnLANPortSelectionChanged);
    connect(m_Form->m_pCbSampleRate, &QComboBox::textActivated, this,
            &ZCSystemInventoryTab::OnSampleRateSelectionChanged);
    connect(m_Form->m_pCbSampleRatePref, QOverload<int>::of(&QComboBox::activated), this,
            &ZCSystemInventoryTab::OnSampleRatePreferenceChanged);
}

void ZCSystemInventoryTab::ConnectNetworkSignals(ZCMainWndEvents* signalSource)
{
    if (!signalSource)
        return;
    connect(signalSource, &ZCMainWndEvents::srModeChanged, this, &ZCSystemInventoryTab::HandleSRModeChanged);
    connect(signalSource, &ZCMainWndEvents::enableSRPrefCB, this, &ZCSystemInventoryTab::OnEnableSRPrefCB);
    connect(signalSource, &ZCMainWndEvents::AudioParamsChanged, this, &ZCSystemInventoryTab::OnAudioParamsChanged);
    connect(signalSource, &ZCMainWndEvents::userSRChanged, this, &ZCSystemInventoryTab::SetCurrentSampleRateOnUI);
    connect(signalSource, &ZCMainWndEvents::networkInterfaceChanged, this,
            &ZCSystemInventoryTab::SetCurrentNetworkInterface);
    connect(signalSource, &ZCMainWndEvents::deviceHDAssignmentChanged, this,
            &ZCSystemInventoryTab::OnIOBoxHDAssignmentChanged);
}

// ---- LAN port -------------------------------------------------------------------------------------------

void ZCSystemInventoryTab::OnLANPortSelectionChanged(int index)
{
    bool inUse = true;
    if (m_pMainWndInterface)
    {
        tqMixerNS::ZSMixerCommand ask(tqMixerNS::eMixerCommandType_DriverInUse);
        // A question the engine cannot answer counts as a driver in use.
        inUse = m_pMainWndInterface->SetMixerStruct(&ask) != 0 || ask.m_Arg2 != 0;
    }
    if (!inUse || tqMixerAppUtils::ConfirmDriverChannelsChange(m_pMainWndInterface, this))
    {
        UpdateLinkSpeedAndStatus();
        const QString name = m_Form->m_pCbLan->itemData(index, Qt::UserRole).toString();
        if (name.contains(UIConst::kStrNone))
            UpdateDevicesGUI();
        emit interfaceSelectionChanged(name);
        return;
    }
    // Declined: the engine's port again, without reporting a second change.
    QStringList interfaces;
    int current = -1;
    QString engine;
    if (GetNetworkInterfaces(interfaces, current) == 0 && current >= 0 && current < interfaces.size())
        engine = interfaces[current];
    if (engine != m_Form->m_pCbLan->currentData(Qt::UserRole).toString())
    {
        ZCScopedSignalBlock block(m_Form->m_pCbLan);
        m_Form->m_pCbLan->setCurrentIndex(
            m_Form->m_pCbLan->findData(engine, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void ZCSystemInventoryTab::SetCurrentNetworkInterface(QString name)
{
    // Before the form there is no list to pick from: the first show fills it with the engine's
    // port selected.
    if (!m_Form.IsMade())
        return;
    if (m_Form->m_pCbLan->currentData(Qt::UserRole).toString() == name)
        return;
    const int index = m_Form->m_pCbLan->findData(name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    ZCScopedSignalBlock block(m_Form->m_pCbLan);
    m_Form->m_pCbLan->setCurrentIndex(index);
}

// ---- sample rate ----------------------------------------------------------------------------------------

void ZCSystemInventoryTab::RefreshSampleRates()
{
    if (!m_pMainWndInterface)
        return;
    tqMixerNS::ZSMixerParamSystemSampleRates rates;
    if (m_pMainWndInterface->GetMixerParam(&rates) != 0)
        return;
    FillSampleRateCombo(rates);
    tqMixerNS::ZSMixerParamUserSampleRate user;
    if (m_pMainWndInterface->GetMixerParam(&user) != 0)
        return;
    SetCurrentSampleRateOnUI(static_cast<uint32_t>(user.m_Value));
    SetSampleRateComboColours(static_cast<uint32_t>(user.m_Value));
}

void ZCSystemInventoryTab::FillSampleRateCombo(const tqMixerNS::ZSMixerParamSystemSampleRates& rates)
{
    ZCScopedSignalBlock block(m_Form->m_pCbSampleRate);
    m_Form->m_pCbSampleRate->clear();
    if (rates.m_Count == -1)
        return;
    // Entry 0 of the table is not offered; a count beyond the table offers the table's entries.
    const QFont font = m_pDeviceContextMenu ? m_pDeviceContextMenu->font() : QFont();
    for (int32_t i = 1; i < rates.GetValidCount(); ++i)
    {
        m_Form->m_pCbSampleRate->addItem(RateText(static_cast<uint32_t>(rates.m_Rates[i])));
        m_Form->m_pCbSampleRate->setItemData(m_Form->m_pCbSampleRate->count() - 1, font, Qt::FontRole);
    }
    m_Form->m_pCbSampleRate->setCurrentIndex(
        rates.m_CurrentIndex - 1 < m_Form->m_pCbSampleRate->count() ? rates.m_CurrentIndex - 1 : -1);
}

void ZCSystemInventoryTab::SetCurrentSampleRateOnUI(const uint32_t rate)
{
    // Before the form there is no list to pick from: the first show fills it with the user's rate
    // selected.
    if (!m_Form.IsMade())
        return;
    ZCScopedSignalBlock block(m_Form->m_pCbSampleRate);
    m_Form->m_pCbSampleRate->setCurrentIndex(
        m_Form->m_pCbSampleRate->findText(RateText(rate), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ZCSystemInventoryTab::SetSampleRateComboColours(uint32_t rate)
{
    QColor colour(Qt::white);
    if (m_pMainWndInterface)
    {
        // Within a full refresh the tiles' inventory is the one to follow; otherwise it is read.
        const tqMixerNS::ZSMixerParamVeldranetInventory* inventory = RefreshInventory();
        tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamVeldranetInventory> assigned;
        if (!inventory)
        {
            assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
                tqMixerNS::eMixerParamType_AssignedInventory);
            if (m_pMainWndInterface->GetMixerParam(assigned.get()) == 0)
                inventory = assigned.get();
        }
        if (inventory)
        {
            const tqMixerNS::ZSVNInventory& ios = inventory->m_IODevices;
            for (uint32_t i = 0; i < ios.GetValidCount(); ++i)
                if (F::GetRole(ios.m_Devices[i]) == kClockMasterRole &&
                    static_cast<uint32_t>(F::GetSampleRate(ios.m_Devices[i])) != rate)
                    colour = QColor(0xff, 0, 0);
        }
    }
    QPalette palette = m_Form->m_pCbSampleRate->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::WindowText, colour);
    }
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x5a, 0x5a, 0x5a));
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::black);
    m_Form->m_pCbSampleRate->setPalette(palette);
}

void ZCSystemInventoryTab::OnSampleRateSelectionChanged(const QString& text)
{
    if (!m_pMainWndInterface)
        return;
    tqMixerNS::ZSMixerParamIOSharingInfo affected;
    affected.m_RequestType = tqMixerNS::ZSMixerParamIOSharingInfo::eRequestAffectedBySR;
    if (m_pMainWndInterface->GetMixerParam(&affected) == 0 && !affected.m_DeviceID.empty() &&
        !tqMixerAppUtils::ShowOkCancelMessageWithIcon(
            this, QString::fromLatin1(kAffectedSystemsText) + QString::fromUtf8(affected.m_DeviceID.c_str()), 4))
    {
        tqMixerNS::ZSMixerParamSystemSampleRates rates;
        if (m_pMainWndInterface->GetMixerParam(&rates) == 0)
        {
            ZCScopedSignalBlock block(m_Form->m_pCbSampleRate);
            m_Form->m_pCbSampleRate->setCurrentIndex(rates.m_CurrentIndex - 1);
        }
        return;
    }
    bool ok = false;
    const uint32_t rate = text.left(text.size() - 3).toUInt(&ok);
    if (!ok)
        return;
    ZCVNInventoryUtils utils;
    utils.SetMainWndInterface(m_pMainWndInterface);
    utils.SetSampleRateInCore(static_cast<int>(rate), false);
}

void ZCSystemInventoryTab::OnSampleRatePreferenceChanged(int index)
{
    const int value = m_Form->m_pCbSampleRatePref->itemData(index).toInt();
    if (m_pMainWndInterface)
    {
        tqMixerNS::ZSMixerParam mode(tqMixerNS::eMixerParamType_SysInvSRMode);
        mode.m_Value = value;
        m_pMainWndInterface->SetMixerParam(&mode);
    }
    m_Form->m_pCbSampleRate->setEnabled(value != 0);
}

void ZCSystemInventoryTab::SetSRModeOnUI(int mode)
{
    if (!m_Form.IsMade())
    {
        m_PendingSRMode = mode;
        return;
    }
    ZCScopedSignalBlock block(m_Form->m_pCbSampleRatePref);
    m_Form->m_pCbSampleRatePref->setCurrentIndex(m_Form->m_pCbSampleRatePref->findData(mode));
    m_Form->m_pCbSampleRate->setEnabled(mode != 0);
}

void ZCSystemInventoryTab::OnEnableSRPrefCB(bool enabled)
{
    if (!m_Form.IsMade())
    {
        m_PendingSRPrefEnabled = enabled;
        return;
    }
    m_Form->m_pCbSampleRatePref->setEnabled(enabled);
}

void ZCSystemInventoryTab::OnAudioParamsChanged()
{
    // The engine's audio parameters carry the buffer value; the current rate is the rate table's.
    // Before the form there is no list: the first show reads the rates and colours the list (a
    // colour set before the first show would give way to the page's style there anyway).
    if (!m_pMainWndInterface || !m_Form.IsMade())
        return;
    tqMixerNS::ZSMixerParamSystemSampleRates rates;
    int32_t rate = 0;
    if (m_pMainWndInterface->GetMixerParam(&rates) != 0 || !rates.GetCurrentRate(rate))
        return;
    SetCurrentSampleRateOnUI(static_cast<uint32_t>(rate));
    SetSampleRateComboColours(static_cast<uint32_t>(rate));
}
