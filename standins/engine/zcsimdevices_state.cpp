// The network's state file (zcsimdevices.h): the choices of the system inventory page that the
// devices and the drivers keep, read at the start over the fixture's and written at each change.
// Only what the user chose is written; every other value follows the fixture.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include <yaml-cpp/yaml.h>

#include "zcsimdevices.h"
#include "zcsimkepttext.h"
#include "zcsimstatefile.h"
#include "zyamlbound.h"

namespace {

constexpr int kNetworkStateVersion = 1;
constexpr const char* kNoPlace = "none";

// The file's choices as read, before the network takes what it offers.
struct ZSReadChoices
{
    std::string m_Interface;
    int m_Rate = 0;
    int m_SRMode = -1;
    int m_Buffers[kSimBufferFields] = {-1, -1, -1, -1};
    bool m_bBuffers[kSimBufferFields] = {};
    std::string m_ClockMaster;
    bool m_bMidiDevice = false;
    std::string m_MidiDevice;  // "" none
    bool m_bMainDaw = false;
    std::string m_MainDaw;  // "" none
    std::map<std::string, std::string> m_Names;
    std::map<std::string, std::pair<int, int>> m_Places;
    std::map<std::string, int> m_DriverChannels;
    std::map<std::string, int> m_Rack;
};

// Refusals of one file: each names its field and says what it must hold.
class ZCReader
{
public:
    explicit ZCReader(const std::string& file, std::string& error) : m_File(file), m_Error(error) {}

    bool Refuse(const YAML::Node& at, const std::string& why)
    {
        m_Error = YamlBound_Error(m_File, at.Mark(), why);
        return false;
    }

    // A text the console keeps (the one rule of every kept text: the next save writes it back
    // unchanged and the records carry it whole).
    bool Text(const YAML::Node& node, const std::string& path, std::string& out)
    {
        if (!node.IsScalar())
            return Refuse(node, path + ": not a text");
        out = node.Scalar();
        const std::string why = SimText_WhyNotKept(out);
        return why.empty() || Refuse(node, path + ": " + why);
    }

    bool Whole(const YAML::Node& node, const std::string& path, const std::string& what, int& out)
    {
        return (node.IsScalar() && YamlBound_Decode(node, out)) || Refuse(node, path + ": not " + what);
    }

    // A MAC in any case, in the network's own (lower case).
    bool MAC(const YAML::Node& node, const std::string& path, std::string& out)
    {
        std::string text;
        if (!Text(node, path, text))
            return false;
        out = SimDevices_MAC(text);
        return !out.empty() || Refuse(node, path + ": " + text + " is not a MAC (six hexadecimal pairs)");
    }

    // A MAC, or none.
    bool MACOrNone(const YAML::Node& node, const std::string& path, std::string& out)
    {
        std::string text;
        if (!Text(node, path, text))
            return false;
        out = text == kNoPlace ? std::string() : SimDevices_MAC(text);
        return text == kNoPlace || !out.empty() ||
               Refuse(node, path + ": " + text + " is not a MAC (six hexadecimal pairs) or none");
    }

    // A map of MAC to a whole number that why (of the number) lets through.
    bool Counts(const YAML::Node& map, const std::string& path, const std::string& what, std::string (*why)(long long),
                std::map<std::string, int>& out)
    {
        return ByMAC(map, path, what, [&](const std::string& mac, const std::string& at, const YAML::Node& value) {
            int count = 0;
            if (!Whole(value, at, what + " (a whole number)", count))
                return false;
            const std::string outside = why(count);
            if (!outside.empty())
                return Refuse(value, at + ": " + outside);
            out[mac] = count;
            return true;
        });
    }

    // A map of MAC to what fn reads; the same MAC given twice, in any case, is refused.
    template <class Fn>
    bool ByMAC(const YAML::Node& map, const std::string& path, const std::string& what, Fn fn)
    {
        if (!map.IsMap())
            return Refuse(map, path + ": not a map of MAC to " + what);
        ZCYamlGivenOnce<std::string> given;
        for (const auto& kv : map)
        {
            std::string mac;
            if (!MAC(kv.first, path, mac))
                return false;
            const std::string at = path + "." + kv.first.Scalar();
            if (const ZSYamlFirstGiven* first = given.Add(mac, at, kv.first.Mark()))
                return Refuse(kv.first, at + ": " + ZCYamlGivenOnce<std::string>::Refusal(mac, *first));
            if (!fn(mac, at, kv.second))
                return false;
        }
        return true;
    }

private:
    const std::string& m_File;
    std::string& m_Error;
};

// The file's choices, all or none: false with why (at its place, naming the field) for the first
// that is damaged.
bool ReadChoices(const YAML::Node& root, ZCReader& r, ZSReadChoices& read)
{
    static const char* const kKeys[] = {"simnetwork",      "interface", "rate",   "clock_preference", "clock_master",
                                        "buffers",         "names",     "places", "midi_device",      "main_daw",
                                        "driver_channels", "rack"};
    if (!root.IsMap())
        return r.Refuse(root, "not a network state: a map of simnetwork, interface, rate, clock_preference, "
                              "clock_master, buffers, names, places, midi_device, main_daw, driver_channels "
                              "and rack");
    for (const auto& kv : root)
        if (std::none_of(std::begin(kKeys), std::end(kKeys),
                         [&kv](const char* key) { return kv.first.IsScalar() && kv.first.Scalar() == key; }))
            return r.Refuse(kv.first, (kv.first.IsScalar() ? kv.first.Scalar() : std::string("?")) +
                                          ": not a choice the network keeps");
    int version = 0;
    if (!root["simnetwork"])
        return r.Refuse(root, "simnetwork: missing; a network state names its version, 1");
    if (!r.Whole(root["simnetwork"], "simnetwork", "a version number", version))
        return false;
    if (version != kNetworkStateVersion)
        return r.Refuse(root["simnetwork"], "simnetwork: not version 1, the one the console reads");
    if (const YAML::Node at = root["interface"])
        if (!r.Text(at, "interface", read.m_Interface))
            return false;
    if (const YAML::Node at = root["rate"])
    {
        if (!r.Whole(at, "rate", "a rate in Hz (a whole number)", read.m_Rate))
            return false;
        if (read.m_Rate <= 0)
            return r.Refuse(at, "rate: " + std::to_string(read.m_Rate) + " is not a rate in Hz");
    }
    if (const YAML::Node at = root["clock_preference"])
    {
        std::string text;
        if (!r.Text(at, "clock_preference", text))
            return false;
        read.m_SRMode = SimDevices_ClockPreference(text);
        if (read.m_SRMode == -1)
            return r.Refuse(at, "clock_preference: " + text + " is not slave or master");
    }
    if (const YAML::Node at = root["clock_master"])
        if (!r.MAC(at, "clock_master", read.m_ClockMaster))
            return false;
    if (const YAML::Node at = root["midi_device"])
    {
        if (!r.MACOrNone(at, "midi_device", read.m_MidiDevice))
            return false;
        read.m_bMidiDevice = true;
    }
    if (const YAML::Node at = root["main_daw"])
    {
        if (!r.MACOrNone(at, "main_daw", read.m_MainDaw))
            return false;
        read.m_bMainDaw = true;
    }
    if (const YAML::Node at = root["driver_channels"])
        if (!r.Counts(at, "driver_channels", "a driver channel count", SimDevices_WhyNotDriverChannels,
                      read.m_DriverChannels))
            return false;
    if (const YAML::Node at = root["rack"])
        if (!r.Counts(at, "rack", "a rack channel count", SimDevices_WhyNotRackChannels, read.m_Rack))
            return false;
    if (const YAML::Node buffers = root["buffers"])
    {
        if (!buffers.IsMap())
            return r.Refuse(buffers, "buffers: not a map of size, native, server_mode and driver_mode");
        for (const auto& kv : buffers)
        {
            const std::string key = kv.first.IsScalar() ? kv.first.Scalar() : std::string("?");
            const auto field = std::find_if(std::begin(kSimBuffers), std::end(kSimBuffers),
                                            [&key](const ZSSimBufferField& f) { return key == f.m_Key; });
            if (field == std::end(kSimBuffers))
                return r.Refuse(kv.first, "buffers." + key + ": not a buffer (size, native, server_mode, driver_mode)");
            const auto i = static_cast<std::size_t>(field - std::begin(kSimBuffers));
            const std::string path = "buffers." + key;
            if (!r.Whole(kv.second, path, std::string(field->m_What) + " (a whole number)", read.m_Buffers[i]))
                return false;
            const std::string why = SimDevices_WhyNotBuffer(*field, read.m_Buffers[i]);
            if (!why.empty())
                return r.Refuse(kv.second, path + ": " + why);
            read.m_bBuffers[i] = true;
        }
    }
    if (const YAML::Node names = root["names"])
        if (!r.ByMAC(names, "names", "name",
                     [&](const std::string& mac, const std::string& path, const YAML::Node& at) {
                         std::string name;
                         if (!r.Text(at, path, name))
                             return false;
                         const std::string why = SimDevices_WhyNotName(name);
                         if (!why.empty())
                             return r.Refuse(at, path + ": " + why);
                         read.m_Names[mac] = name;
                         return true;
                     }))
            return false;
    if (const YAML::Node places = root["places"])
        if (!r.ByMAC(places, "places", "place",
                     [&](const std::string& mac, const std::string& path, const YAML::Node& at) {
                         const std::string what = "not a place: {bank: <bank>, slot: <slot>}, or none";
                         if (at.IsScalar() && at.Scalar() == kNoPlace)
                         {
                             read.m_Places[mac] = {-1, -1};
                             return true;
                         }
                         if (!at.IsMap() || at.size() != 2 || !at["bank"] || !at["slot"])
                             return r.Refuse(at, path + ": " + what);
                         int bank = 0, slot = 0;
                         if (!r.Whole(at["bank"], path + ".bank", "a bank number", bank) ||
                             !r.Whole(at["slot"], path + ".slot", "a slot number", slot))
                             return false;
                         const std::string why = SimDevices_WhyNotPlace(bank, slot);
                         if (!why.empty())
                             return r.Refuse(at, path + ": " + why);
                         read.m_Places[mac] = {bank, slot};
                         return true;
                     }))
            return false;
    return true;
}

}  // namespace

void ZCSimDevices::SetWrite(ZTSimStateWrite write)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Write = std::move(write);
}

void ZCSimDevices::Reset(const std::string& stateFile, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_StateFile = stateFile;
    m_Chosen = ZSSimNetworkChoices();
    error.clear();
    std::string text;
    if (!SimState_Read(m_StateFile, text, error))
        return;  // nowhere to keep them, or a first run; or refused (error says why)
    ZSReadChoices read;
    try
    {
        YAML::Node root;
        YamlBound_Load(text, YamlBound_ForFile(kSimStateMaxBytes), "network state", root);
        ZCReader reader(m_StateFile, error);
        if (!ReadChoices(root, reader, read))
            return;
    }
    catch (const std::exception& e)
    {
        // Whatever failed, memory included, refuses the file; the program goes on.
        error = YamlBound_Error(m_StateFile, e);
        return;
    }
    // What this network offers is taken; the rest leaves the fixture's value. Each is taken through
    // the road a write of it takes, so that it does at the start what it did when it was chosen.
    const auto& interfaces = m_Network.m_Interfaces;
    const auto named = std::find(interfaces.begin(), interfaces.end(), read.m_Interface);
    if (!read.m_Interface.empty() && named != interfaces.end())
    {
        UseInterfaceLocked(static_cast<int>(named - interfaces.begin()));
        m_Chosen.m_bInterface = true;
    }
    if (std::find(m_Network.m_Rates.begin(), m_Network.m_Rates.end(), read.m_Rate) != m_Network.m_Rates.end())
    {
        m_Network.m_Rate = read.m_Rate;
        m_Chosen.m_bRate = true;
    }
    if (read.m_SRMode != -1)
    {
        m_Network.m_SRMode = read.m_SRMode;
        m_Chosen.m_bSRMode = true;
    }
    for (std::size_t i = 0; i < kSimBufferFields; ++i)
        if (read.m_bBuffers[i])
        {
            m_Network.*kSimBuffers[i].m_Field = read.m_Buffers[i];
            m_Chosen.m_bBuffers[i] = true;
        }
    for (const auto& kv : read.m_Names)
    {
        if (ZSSimDevice* d = Find(kv.first))
        {
            d->m_Name = kv.second;
            d->m_bNamed = true;
        }
        else
            m_Chosen.m_OtherNames.insert(kv);
    }
    // Out of their places first, so that a device the user moved into a place another left takes it.
    for (const bool out : {true, false})
        for (const auto& kv : read.m_Places)
        {
            if ((kv.second.first == -1) != out)
                continue;
            ZSSimDevice* d = Find(kv.first);
            if (d == nullptr)
                m_Chosen.m_OtherPlaces.insert(kv);
            else if (PlaceLocked(*d, kv.second.first, kv.second.second) == 0)
                d->m_bPlaced = true;
        }
    // One of this network's I/O devices, connected or not: with the interface None none is.
    if (Find(read.m_ClockMaster, ZSSimDevice::eIO) != nullptr)
    {
        m_Network.m_ClockMaster = read.m_ClockMaster;
        m_Chosen.m_bClockMaster = true;
    }
    // The MIDI driver's device and the main DAW: none, or a device of their kind this network has.
    if (read.m_bMidiDevice && (read.m_MidiDevice.empty() || Find(read.m_MidiDevice, ZSSimDevice::eIO) != nullptr))
    {
        m_Network.m_MidiDevice = read.m_MidiDevice;
        m_Chosen.m_bMidiDevice = true;
    }
    if (read.m_bMainDaw && (read.m_MainDaw.empty() || Find(read.m_MainDaw, ZSSimDevice::eHost) != nullptr))
    {
        m_Network.m_MainDaw = read.m_MainDaw;
        m_Chosen.m_bMainDaw = true;
    }
    // A host's driver and a device's rack assignment; kept for the network that has a device this
    // one lacks, passed over for a device of another kind or without a slot in the rack.
    for (const auto& kv : read.m_DriverChannels)
    {
        if (ZSSimDevice* d = Find(kv.first))
        {
            if (d->m_Kind == ZSSimDevice::eHost)
            {
                d->m_DriverChannels = kv.second;
                d->m_bDriverChannelsChosen = true;
            }
        }
        else
            m_Chosen.m_OtherDriverChannels.insert(kv);
    }
    for (const auto& kv : read.m_Rack)
    {
        if (ZSSimDevice* d = Find(kv.first))
        {
            if (d->m_Kind == ZSSimDevice::eIO && d->m_NetworkMode != -1)
            {
                d->m_RackAssignValue = kv.second;
                d->m_bRackChosen = true;
            }
        }
        else
            m_Chosen.m_OtherRack.insert(kv);
    }
}

void ZCSimDevices::SaveLocked()
{
    if (m_StateFile.empty())
        return;
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "simnetwork" << YAML::Value << kNetworkStateVersion;
    const auto at = static_cast<std::size_t>(m_Network.m_Interface);
    if (m_Chosen.m_bInterface && at < m_Network.m_Interfaces.size())
        out << YAML::Key << "interface" << YAML::Value << m_Network.m_Interfaces[at];
    if (m_Chosen.m_bRate)
        out << YAML::Key << "rate" << YAML::Value << m_Network.m_Rate;
    if (m_Chosen.m_bSRMode)
        out << YAML::Key << "clock_preference" << YAML::Value << SimDevices_ClockPreferenceText(m_Network.m_SRMode);
    if (m_Chosen.m_bClockMaster)
        out << YAML::Key << "clock_master" << YAML::Value << m_Network.m_ClockMaster;
    if (m_Chosen.m_bMidiDevice)
        out << YAML::Key << "midi_device" << YAML::Value
            << (m_Network.m_MidiDevice.empty() ? kNoPlace : m_Network.m_MidiDevice.c_str());
    if (m_Chosen.m_bMainDaw)
        out << YAML::Key << "main_daw" << YAML::Value
            << (m_Network.m_MainDaw.empty() ? kNoPlace : m_Network.m_MainDaw.c_str());
    if (std::any_of(std::begin(m_Chosen.m_bBuffers), std::end(m_Chosen.m_bBuffers), [](bool b) { return b; }))
    {
        out << YAML::Key << "buffers" << YAML::Value << YAML::Flow << YAML::BeginMap;
        for (std::size_t i = 0; i < kSimBufferFields; ++i)
            if (m_Chosen.m_bBuffers[i])
                out << YAML::Key << kSimBuffers[i].m_Key << YAML::Value << m_Network.*kSimBuffers[i].m_Field;
        out << YAML::EndMap;
    }
    std::map<std::string, std::string> names = m_Chosen.m_OtherNames;
    std::map<std::string, std::pair<int, int>> places = m_Chosen.m_OtherPlaces;
    std::map<std::string, int> driverChannels = m_Chosen.m_OtherDriverChannels;
    std::map<std::string, int> rack = m_Chosen.m_OtherRack;
    for (const ZSSimDevice& d : m_Network.m_Devices)
    {
        if (d.m_bNamed)
            names[d.m_MAC] = d.m_Name;
        if (d.m_bDriverChannelsChosen)
            driverChannels[d.m_MAC] = d.m_DriverChannels;
        if (d.m_bRackChosen)
            rack[d.m_MAC] = d.m_RackAssignValue;
        if (d.m_bPlaced)
            places[d.m_MAC] =
                d.m_Bank >= 0 && d.m_Slot >= 0 ? std::make_pair(d.m_Bank, d.m_Slot) : std::make_pair(-1, -1);
    }
    if (!names.empty())
    {
        out << YAML::Key << "names" << YAML::Value << YAML::BeginMap;
        for (const auto& kv : names)
            out << YAML::Key << kv.first << YAML::Value << kv.second;
        out << YAML::EndMap;
    }
    if (!places.empty())
    {
        out << YAML::Key << "places" << YAML::Value << YAML::BeginMap;
        for (const auto& kv : places)
        {
            out << YAML::Key << kv.first << YAML::Value;
            if (kv.second.first == -1)
                out << kNoPlace;
            else
                out << YAML::Flow << YAML::BeginMap << YAML::Key << "bank" << YAML::Value << kv.second.first
                    << YAML::Key << "slot" << YAML::Value << kv.second.second << YAML::EndMap;
        }
        out << YAML::EndMap;
    }
    for (const auto& counts : {std::make_pair("driver_channels", &driverChannels), std::make_pair("rack", &rack)})
        if (!counts.second->empty())
        {
            out << YAML::Key << counts.first << YAML::Value << YAML::BeginMap;
            for (const auto& kv : *counts.second)
                out << YAML::Key << kv.first << YAML::Value << kv.second;
            out << YAML::EndMap;
        }
    out << YAML::EndMap;
    const std::string text = std::string(out.c_str()) + "\n";
    // The failure is the state writer's to tell and to try again.
    if (m_Write)
        m_Write(m_StateFile, text);
    else
        SimState_Write(m_StateFile, text);
}
