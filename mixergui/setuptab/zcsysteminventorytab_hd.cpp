// The HD assignment of an I/O device's channel groups on the inventory page: the sub-menu that
// offers the device's groups of 16 channels, each checked while the engine routes it, and the tile's
// status suffix that follows the engine's report of a changed assignment.
#include "zcsysteminventorytab.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <vector>

#include "idevicecontrol.h"
#include "zcmainwndinterface.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsvndevicefields.h"

namespace {

constexpr int kChannelsPerGroup = 16;

// The groups by their first channel, in the order the sub-menu lists them.
struct ZSHDGroup
{
    int m_FirstChannel;
    const char* m_Label;
};
const ZSHDGroup kHDGroups[] = {
    {0, "1: 1-16"},
    {16, "2: 1-16"},
    {32, "3: 1-16"},
    {48, "4: 1-16"},
};

}  // namespace

int ZCSystemInventoryTab::AbsoluteIOTrack(int bank, int slot) const
{
    // A place outside the banks has no track of its own; asking with it would name every track.
    if (!m_pMainWndInterface || bank < 0 || slot < 0)
        return -1;
    tqMixerNS::ZSMixerParamIOBankConfig config;
    if (m_pMainWndInterface->GetMixerParam(&config) != 0)
        return -1;
    return static_cast<int>(config.GetAbsoluteIndex(static_cast<uint32_t>(bank), slot));
}

void ZCSystemInventoryTab::AddAssignToHDSubMenu(const QString& title, const tqMixerNS::ZSVNDevice& device,
                                                const QFont& font)
{
    if (!m_pDeviceContextMenu || !m_pMainWndInterface)
        return;
    auto* menu = new QMenu(title, m_pDeviceContextMenu);
    menu->setFont(font);
    auto channels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    channels->m_DeviceID = tqMixerNS::VNDeviceField::GetMAC(device).c_str();
    if (m_pMainWndInterface->GetMixerParam(channels.get()) != 0)
    {
        delete menu;
        return;
    }
    // Without the bank configuration no group can be known as assigned: all stay unchecked.
    std::vector<int32_t> assigned;
    const int track = AbsoluteIOTrack(device.m_BankIndex, device.m_SlotIndex);
    if (track >= 0)
        m_pMainWndInterface->GetTrackAssignmentList(tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, track),
                                                    assigned);
    const uint32_t hdChannels = static_cast<uint32_t>(device.m_HDChannels);
    const uint32_t groups = std::min<uint32_t>(hdChannels / kChannelsPerGroup, std::size(kHDGroups));
    for (uint32_t g = 0; g < groups; ++g)
    {
        const int first = kHDGroups[g].m_FirstChannel;
        // A group can be chosen while its first channel is available.
        const bool available = channels->m_Channels[first].m_Enabled != 0;
        const bool checked = std::find(assigned.begin(), assigned.end(), first) != assigned.end();
        if (QAction* entry = MakeMenuEntry(QString::fromLatin1(kHDGroups[g].m_Label), font, first, !available, checked))
            menu->addAction(entry);
    }
    ConnectMenuHandler(menu, "OnHDAssignmentsMenuItemSelected(QAction*)");
    m_pDeviceContextMenu->addMenu(menu);
}

void ZCSystemInventoryTab::OnIOBoxHDAssignmentChanged(const QString& mac)
{
    IDeviceControl* tile = FindDeviceTile(mac);
    if (!tile)
        return;
    const int track = AbsoluteIOTrack(tile->GetBank(), tile->GetSlotIndex());
    if (track < 0)
        return;
    std::vector<int32_t> inputs;
    std::vector<int32_t> outputs;
    m_pMainWndInterface->GetTrackAssignmentList(tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceInput, track), inputs);
    m_pMainWndInterface->GetTrackAssignmentList(tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, track),
                                                outputs);
    if (inputs.empty() && outputs.empty())
        tile->ShowModeSuffix();
    else
        tile->ShowSrHdSuffix();
}
