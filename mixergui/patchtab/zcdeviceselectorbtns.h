// The device buttons of the patch tab's selector panels, built from the network inventory
// (captions by track handle, bank colours, images, status lines), and the upkeep of the tab's two
// device selections against the devices assigned to the system.
#pragma once

#include <QString>

#include <vector>

#include "zsselectorbtn.h"
#include "zsvndevice.h"

class ZCMainWndInterface;

class ZCDeviceSelectorBtns
{
public:
    explicit ZCDeviceSelectorBtns(ZCMainWndInterface* mainWnd) : m_pMainWndInterface(mainWnd) {}
    virtual ~ZCDeviceSelectorBtns() = default;

    // One button per I/O device and host of the inventory that has a track handle, in inventory
    // order; the button id is the device's position among the I/O devices and hosts. 0, also when
    // the inventory cannot be read (the list is then empty).
    int BuildDeviceSelectorBtns(std::vector<ZSSelectorBtn>& buttons);
    // The button's style sheet by the device's bank; empty for a bank other than 0 and 1. 0.
    virtual int GetDeviceBtnStyleSheet(const tqMixerNS::ZSVNDevice& device, QString& styleSheet);
    // Removes the track handles of devices no longer assigned; the assigned list's read result.
    int PruneDeviceSelection(std::vector<int>& selection);
    // Prunes both selections, then gives an empty one the first assigned device. 0.
    int ValidateDeviceSelections(std::vector<int>& rowSelection, std::vector<int>& colSelection);

private:
    ZCMainWndInterface* m_pMainWndInterface;
};
