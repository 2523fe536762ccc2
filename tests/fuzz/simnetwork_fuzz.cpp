// Fuzz target: arbitrary bytes as the simulated console's network state file, read over a small
// network. The reader must answer without crashing or leaking an exception; a refused file leaves
// every value as the network's own; what it takes is a state the network can hold (an offered
// interface and rate, buffers in their ranges, names the console keeps, no two devices of a kind in
// one place, an I/O device as clock master); and what the network then writes it reads back the same.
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
#include "zsmixerparamvnmonitoring.h"

namespace {

const char* const kMACs[] = {"00:1d:c1:00:00:01", "00:1d:c1:00:00:02", "00:1d:c1:00:00:03"};

ZSSimDeviceNetwork Network()
{
    ZSSimDeviceNetwork network;
    network.m_bPresent = true;
    network.m_Interfaces = {"eth0", "eth1", "None"};
    network.m_Rates = {44100, 48000, 96000};
    for (int i = 0; i < 3; ++i)
    {
        ZSSimDevice d;
        d.m_Kind = i == 2 ? ZSSimDevice::eServer : ZSSimDevice::eIO;
        d.m_MAC = kMACs[i];
        d.m_Name = "Device " + std::to_string(i);
        d.m_Bank = i == 0 ? 0 : -1;
        d.m_Slot = i == 0 ? 0 : -1;
        d.m_bAssigned = i != 1;
        network.m_Devices.push_back(d);
    }
    return network;
}

// Everything the file may set, as the network answers it.
using ZTHeld = std::tuple<std::string, int, int, int, int, int, int, std::string, std::string, std::string>;

ZTHeld Held(ZCSimDevices& devices)
{
    tqMixerNS::ZSMixerParam rate(tqMixerNS::eMixerParamType_SysInvUserSelectedSampleRate);
    tqMixerNS::ZSMixerParam mode(tqMixerNS::eMixerParamType_SysInvSRMode);
    tqMixerNS::ZSMixerParamAudioParams audio;
    if (devices.Get(rate) != 0 || devices.Get(mode) != 0 || devices.Get(audio) != 0)
        std::abort();
    std::string names, places;
    std::set<std::tuple<int, int, int>> taken;
    for (const char* mac : kMACs)
    {
        tqMixerNS::ZSMixerParamVNDeviceName name;
        name.m_DeviceID = mac;
        if (devices.Get(name) != 0 || !SimDevices_WhyNotName(name.m_DeviceName.c_str()).empty())
            std::abort();
        names += std::string(name.m_DeviceName.c_str()) + "\n";
        int bank = -1, slot = -1;
        if (!devices.DevicePlace(mac, bank, slot))
            std::abort();
        if (bank >= 0 && slot >= 0 &&
            (!SimDevices_WhyNotPlace(bank, slot).empty() ||
             !taken.emplace(SimDevices_PlaceGroup(devices.DeviceKind(mac)), bank, slot).second))
            std::abort();
        places += std::to_string(bank) + "/" + std::to_string(slot) + "\n";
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
                  buffers[3], master, names, places);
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
    ZCSimDevices devices;
    devices.Seed(network, "foh");
    std::string error;
    devices.Reset(path, error);
    const ZTHeld held = Held(devices);
    if (!error.empty())
    {
        if (held != own)
            std::abort();
        return 0;
    }
    // A change writes the choices; a network that reads what it wrote holds the same.
    std::string written;
    devices.SetWrite([&written](const std::string&, const std::string& text) {
        written = text;
        return std::string();
    });
    tqMixerNS::ZSMixerParamNetworkInterfaces same;
    for (std::size_t i = 0; i < network.m_Interfaces.size(); ++i)
        if (network.m_Interfaces[i] == std::get<0>(held))
            same.m_Selected = static_cast<uint32_t>(i);
    int result = 0;
    if (!devices.Set(same, result) || result != 0 || written.empty())
        std::abort();
    static const std::string again = FuzzScratchPath("simnetwork_again");
    WriteFuzzFile(again, written.data(), written.size());
    ZCSimDevices reread;
    reread.Seed(network, "foh");
    reread.Reset(again, error);
    if (!error.empty() || Held(reread) != held)
        std::abort();
    return 0;
}
