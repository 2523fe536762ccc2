// The patch tab's device buttons and device selections (see zcdeviceselectorbtns.h).
#include "zcdeviceselectorbtns.h"

#include <algorithm>

#include "uiconstants.h"
#include "zcdevicestatus.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zsmixerparamownershipinfo.h"
#include "zsvndevicefields.h"

// Turns the network inventory into selector button records and keeps lists of selected track
// handles in step with the assigned devices. Building reads the inventory once, then looks up a
// track handle, ownership and status lines for each I/O device or host, and takes the colour from
// the virtual style method, which a subclass can replace. Validation prunes both lists first and
// only then fills the empty ones. Nothing is cached between calls, and a null main window is
// tolerated by building, pruning and validating alike.
int ZCDeviceSelectorBtns::GetDeviceBtnStyleSheet(const tqMixerNS::ZSVNDevice& device, QString& styleSheet)
{
    // Each bank's colour is the panel header's of that bank.
    styleSheet.clear();
    // The caller's string was cleared first, so a bank other than 0 or 1 cannot keep the colour of
    // an earlier device.
    if (device.m_BankIndex == 0)
        styleSheet = UIConst::kStylePanelHeaderBlue;
    else if (device.m_BankIndex == 1)
        styleSheet = UIConst::kStylePanelHeaderGreen;
    return 0;
}

int ZCDeviceSelectorBtns::BuildDeviceSelectorBtns(std::vector<ZSSelectorBtn>& buttons)
{
    namespace Field = tqMixerNS::VNDeviceField;
    // Cleared before the inventory is read, so a failed read leaves no buttons of an earlier call
    // behind.
    buttons.clear();
    std::vector<tqMixerNS::ZSVNDevice> devices;
    if (!m_pMainWndInterface || m_pMainWndInterface->GetVNInventory(devices) != 0)
        return 0;
    // Counted ahead of the loop because the sharing test of each button depends on the total, not
    // on the devices seen so far.
    const auto ioDevices = std::count_if(devices.begin(), devices.end(), [](const tqMixerNS::ZSVNDevice& d) {
        return d.m_Kind == tqMixerNS::ZSVNDevice::eKindIODevice;
    });
    int position = 0;
    for (const tqMixerNS::ZSVNDevice& device : devices)
    {
        const bool host = device.m_Kind == tqMixerNS::ZSVNDevice::eKindHost;
        if (!host && device.m_Kind != tqMixerNS::ZSVNDevice::eKindIODevice)
            continue;
        const int handle = m_pMainWndInterface->GetIOTrackHandleByBankAndIndex(device.m_BankIndex, device.m_SlotIndex);
        ZSSelectorBtn button;
        // Handles count from 0 and captions from 1: handle 0 gives "1. " before the name.
        button.strCaption = QStringLiteral("%1. ").arg(handle + 1) + QString::fromUtf8(Field::GetName(device).c_str());
        GetDeviceBtnStyleSheet(device, button.strStyleSheet);
        button.strImagePath =
            QString::fromUtf8(Field::GetText(device, Field::kImagePath, Field::kImagePathSize).c_str());
        tqMixerNS::ZSMixerParamOwnershipInfo ownership;
        ownership.m_DeviceID = Field::GetMAC(device).c_str();
        m_pMainWndInterface->GetMixerParam(&ownership);
        if (host)
        {
            uint32_t first = static_cast<uint32_t>(device.m_SlotIndex);
            uint32_t second = 0;
            const bool localDaw = m_pMainWndInterface->IsLocalDawFeatureSupported(first, second);
            // With no I/O device in the inventory a host counts as sharing without the ownership
            // being examined.
            const bool sharing =
                ioDevices == 0 || tqMixerAppUtils::IsDeviceSharingIO(m_pMainWndInterface, ownership.m_Ownership);
            button.lstStatus = tqMixerAppUtils::GetDeviceStatusTextAndStyle(m_pMainWndInterface, device, localDaw,
                                                                            ownership.m_Ownership, sharing);
            if (button.strImagePath.isEmpty())
                button.strImagePath = UIConst::kImgDeviceDaw;
        }
        else
        {
            int sampleRate = 0;
            m_pMainWndInterface->GetUserSampleRate(sampleRate);
            // The limit is 1 here, not 0 as for a host, because the count includes this device
            // itself.
            const bool sharing =
                ioDevices <= 1 || tqMixerAppUtils::IsDeviceSharingIO(m_pMainWndInterface, ownership.m_Ownership);
            tqMixerAppUtils::FillDeviceStatusLabels(device, sampleRate, button.lstStatus, true, ownership.m_Ownership,
                                                    sharing);
            if (button.strImagePath.isEmpty())
                button.strImagePath = UIConst::kImgDeviceIO;
        }
        button.bEnabled = 1;
        // The position advances even when the button is dropped below, so ids can have gaps:
        // handles 0, -1 and 2 give buttons with ids 0 and 2.
        button.iBtnId = position++;
        button.iTrackHandle = handle;
        if (handle != -1)
            buttons.push_back(button);
    }
    return 0;
}

int ZCDeviceSelectorBtns::PruneDeviceSelection(std::vector<int>& selection)
{
    QList<int> assigned;
    // A failed read, or -1 for a null main window, returns before the erase, so the selection is
    // kept rather than emptied.
    const int result = m_pMainWndInterface ? m_pMainWndInterface->GetAssignedVNDevicesTrackTypeList(assigned) : -1;
    if (result != 0)
        return result;
    // The remaining handles keep their order: 3, 5, 7 with 5 and 7 assigned becomes 5, 7.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&assigned](int handle) { return !assigned.contains(handle); }),
                    selection.end());
    return 0;
}

int ZCDeviceSelectorBtns::ValidateDeviceSelections(std::vector<int>& rowSelection, std::vector<int>& colSelection)
{
    // The results are ignored: after a failed read the lists are unchanged, and two filled lists
    // are still accepted.
    PruneDeviceSelection(rowSelection);
    PruneDeviceSelection(colSelection);
    if (!rowSelection.empty() && !colSelection.empty())
        return 0;
    QList<int> assigned;
    if (!m_pMainWndInterface || m_pMainWndInterface->GetAssignedVNDevicesTrackTypeList(assigned) != 0 ||
        assigned.isEmpty())
        return 0;
    // Each list is filled on its own: with 2 and 4 assigned, an empty row list becomes 2 while a
    // column list holding 4 stays as it is.
    if (rowSelection.empty())
        rowSelection.push_back(assigned.first());
    if (colSelection.empty())
        colSelection.push_back(assigned.first());
    return 0;
}
