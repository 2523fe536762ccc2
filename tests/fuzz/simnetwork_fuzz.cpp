// Fuzz target: arbitrary bytes as the simulated console's network state file, read over a small
// network of every kind of device (I/O devices, one with a slot in the plug-in rack, a host and a
// DSP server). The reader must answer without crashing or leaking an exception; a refused file
// leaves every value as the network's own; what it takes is a state the network can hold (an offered
// interface and rate, buffers in their ranges, names and firmware versions the console keeps, each
// device in a place the page offers its kind and no two in one place, an I/O device as clock master
// and MIDI device, a host as main DAW, driver channel counts and rack assignments the menus offer);
// and what the network then writes, with what the file gave that this network could not take, it
// reads back the same and writes again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "fuzzinput.h"
#include "zcsimdevices.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamvnmonitoring.h"

namespace {

const char* const kMACs[] = {"00:1d:c1:00:00:01", "00:1d:c1:00:00:02", "00:1d:c1:00:00:03", "00:1d:c1:00:00:04"};
const char* const kHost = "00:1d:c1:00:00:04";

ZSSimDeviceNetwork Network()
{
    ZSSimDeviceNetwork network;
    network.m_bPresent = true;
    network.m_Interfaces = {"eth0", "eth1", "None"};
    network.m_Rates = {44100, 48000, 96000};
    network.m_Offered = {{"IO-8", "1.3.0"}};
    const int kinds[] = {ZSSimDevice::eIO, ZSSimDevice::eIO, ZSSimDevice::eServer, ZSSimDevice::eHost};
    const std::pair<int, int> places[] = {{0, 0}, {-1, -1}, {-1, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        ZSSimDevice d;
        d.m_Kind = kinds[i];
        d.m_MAC = kMACs[i];
        d.m_Name = "Device " + std::to_string(i);
        d.m_Model = i == 0 ? "IO-8" : "Other";
        d.m_Firmware = "1.2.0";
        d.m_Bank = places[i].first;
        d.m_Slot = places[i].second;
        d.m_bAssigned = d.m_Slot >= 0;
        d.m_NetworkMode = i == 0 ? 1 : -1;  // the first I/O device has a slot in the rack
        d.m_Outputs = 32;
        network.m_Devices.push_back(d);
    }
    return network;
}

// Everything the file may set, as the network answers it.
using ZTHeld = std::tuple<std::string, int, int, int, int, int, int, std::string, std::string, std::string, std::string,
                          std::string>;

ZTHeld Held(ZCSimDevices& devices)
{
    tqMixerNS::ZSMixerParam rate(tqMixerNS::eMixerParamType_SysInvUserSelectedSampleRate);
    tqMixerNS::ZSMixerParam mode(tqMixerNS::eMixerParamType_SysInvSRMode);
    tqMixerNS::ZSMixerParamAudioParams audio;
    tqMixerNS::ZSMixerParamStr midi(tqMixerNS::eMixerParamType_SysInvSetMIDIDeviceForDriver);
    tqMixerNS::ZSMixerParamLocalDAWAssignment mainDaw;
    mainDaw.m_Type = tqMixerNS::eMixerParamType_MainDAWAssignment;
    tqMixerNS::ZSMixerParamDAWChannelCount driver;
    driver.m_DeviceID = kHost;
    if (devices.Get(rate) != 0 || devices.Get(mode) != 0 || devices.Get(audio) != 0 || devices.Get(midi) != 0 ||
        devices.Get(mainDaw) != 0 || devices.Get(driver) != 0)
        std::abort();
    // The MIDI driver on none or an I/O device, the main DAW none or a host, a count the menu offers.
    if ((!midi.m_Str.empty() && devices.DeviceKind(midi.m_Str.c_str()) != ZSSimDevice::eIO) ||
        (!mainDaw.m_DeviceID.empty() && devices.DeviceKind(mainDaw.m_DeviceID.c_str()) != ZSSimDevice::eHost) ||
        !SimDevices_WhyNotDriverChannels(driver.m_Value).empty())
        std::abort();
    std::string names, places, racks, firmware;
    std::set<std::tuple<int, int>> taken;
    for (const char* mac : kMACs)
    {
        const int kind = devices.DeviceKind(mac);
        tqMixerNS::ZSMixerParamVNDeviceName name;
        name.m_DeviceID = mac;
        if (devices.Get(name) != 0 || !SimDevices_WhyNotName(name.m_DeviceName.c_str()).empty())
            std::abort();
        names += std::string(name.m_DeviceName.c_str()) + "\n";
        int bank = -1, slot = -1;
        if (!devices.DevicePlace(mac, bank, slot))
            std::abort();
        if (slot >= 0 && (!SimDevices_WhyNotPlace(kind, bank, slot).empty() ||
                          !taken.emplace(SimDevices_PlaceGroup(kind), SimDevices_AssignIndex(bank, slot)).second))
            std::abort();
        places += std::to_string(bank) + "/" + std::to_string(slot) + "\n";
        std::string version;
        if (!devices.DeviceFirmware(mac, version) || !SimDevices_WhyNotFirmware(version).empty())
            std::abort();
        firmware += version + "\n";
        if (kind == ZSSimDevice::eIO)
        {
            tqMixerNS::ZSMixerParamAssignToCalvermint rack;
            rack.m_DeviceID = mac;
            if (devices.Get(rack) != 0 || !SimDevices_WhyNotRackChannels(rack.m_NumChannels).empty())
                std::abort();
            racks += std::to_string(rack.m_NumChannels) + "\n";
        }
    }
    const int32_t buffers[kSimBufferFields] = {audio.m_BufferSize, audio.m_NativeBufferSize, audio.m_ServerBufferMode,
                                               audio.m_DriverBufferMode};
    for (std::size_t i = 0; i < kSimBufferFields; ++i)
        if (!SimDevices_WhyNotBuffer(kSimBuffers[i], buffers[i]).empty())
            std::abort();
    const std::string master = devices.ClockMaster();
    if (!master.empty() && devices.DeviceKind(master) != ZSSimDevice::eIO)
        std::abort();
    if (devices.SelectedInterface().empty() || (mode.m_Value != 0 && mode.m_Value != 1))
        std::abort();
    return ZTHeld(devices.SelectedInterface(), rate.m_Value, mode.m_Value, buffers[0], buffers[1], buffers[2],
                  buffers[3], master, names + places + firmware + racks, midi.m_Str.c_str(),
                  std::string(mainDaw.m_DeviceID.c_str()) + "@" + std::to_string(mainDaw.m_AssignValue),
                  std::to_string(driver.m_Value));
}

// The network over the file at path: what it holds, and what a change of the interface to the one
// it holds writes (every choice it keeps).
ZTHeld ReadAndWrite(const ZSSimDeviceNetwork& network, const std::string& path, std::string& error,
                    std::string& written)
{
    ZCSimDevices devices;
    devices.Seed(network, "foh");
    devices.Reset(path, error);
    const ZTHeld held = Held(devices);
    if (!error.empty())
        return held;
    devices.SetWrite([&written](const std::string&, const std::string& text) {
        written = text;
        return std::string();
    });
    tqMixerNS::ZSMixerParamNetworkInterfaces same;
    for (std::size_t i = 0; i < network.m_Interfaces.size(); ++i)
        if (network.m_Interfaces[i] == std::get<0>(held))
            same.m_Selected = static_cast<uint32_t>(i);
    int result = 0;
    if (!devices.Set(same, result) || result != 0 || written.empty() || written.size() > kSimNetworkStateMaxBytes)
        std::abort();
    return held;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ZSSimDeviceNetwork network = Network();
    static const ZTHeld own = [] {
        ZCSimDevices devices;
        devices.Seed(network, "foh");
        return Held(devices);
    }();
    const std::string& path = WriteFuzzInput("simnetwork", data, size);
    std::string error, written;
    const ZTHeld held = ReadAndWrite(network, path, error, written);
    if (!error.empty())
    {
        if (held != own)
            std::abort();
        return 0;
    }
    // A network that reads what it wrote holds the same, and writes the same again: nothing the
    // first file gave is lost on the way.
    static const std::string again = FuzzScratchPath("simnetwork_again");
    WriteFuzzFile(again, written.data(), written.size());
    std::string rewritten;
    if (ReadAndWrite(network, again, error, rewritten) != held || !error.empty() || rewritten != written)
        std::abort();
    return 0;
}
