// What the end-to-end programs of the network devices read alike: the program's firmware dialog
// once it is made, and a device's firmware and bank slot as the simulated console holds them.
#pragma once

#include <QApplication>
#include <QWidget>

#include <string>
#include <utility>

#include "simenginemodule.h"
#include "zcfwupdatedlg.h"
#include "zcsimconsolewnd.h"

namespace e2e {

inline ZCFWUpdateDlg* FirmwareDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ZCFWUpdateDlg*>(w))
            return dialog;
    return nullptr;
}

// The device's firmware version; "?" for a MAC the console does not know.
inline std::string ConsoleFirmware(const char* mac)
{
    std::string version;
    ZCSimDevicesTestApi* devices = DevicesApi(ZCSimEngineModule::Get().Api());
    if (!devices || !devices->DeviceFirmware(mac, version))
        return "?";
    return version;
}

// The device's bank and slot; -1 each outside a slot, -9 each for a MAC the console does not know.
inline std::pair<int, int> ConsolePlace(const char* mac)
{
    int bank = -9, slot = -9;
    if (ZCSimDevicesTestApi* devices = DevicesApi(ZCSimEngineModule::Get().Api()))
        devices->DevicePlace(mac, bank, slot);
    return {bank, slot};
}

}  // namespace e2e
