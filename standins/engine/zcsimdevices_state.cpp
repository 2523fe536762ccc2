// The network's state file (zcsimdevices.h): the choices of the system inventory page that the
// devices and the drivers keep, read at the start over the fixture's and written at each change.
// Only what the user chose is written, with what an earlier file gave that this network could not
// take; every other value follows the fixture. One reader and one writer of one form
// (ZSSimNetworkFile): the reader holds a file to what the writer would write of it.
#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "zcsimdevices.h"
#include "zcsimkepttext.h"
#include "zcsimstatefile.h"
#include "zyamlbound.h"

namespace {

constexpr int kNetworkStateVersion = 1;
constexpr const char* kNone = "none";

// The keys of the file, in the order the writer writes them.
constexpr const char* kKeys[] = {
    "simnetwork", "interface", "rate",   "clock_preference", "clock_master", "midi_device", "main_daw",
    "buffers",    "names",     "places", "driver_channels",  "rack",         "fw"};

std::string KeyList()
{
    std::string list;
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        list += (i == 0 ? "" : i + 1 == std::size(kKeys) ? " and " : ", ") + std::string(kKeys[i]);
    return list;
}

// A whole number as a file may write it: what the parser decodes (decimal, 0x hexadecimal, 0o
// octal) or any run of decimal digits with a sign, however long. One past the range of a long long
// is that range's end, which no field takes: it is refused as a number past its field's range, not
// as no number at all.
bool WholeOf(const YAML::Node& node, long long& out)
{
    if (YamlBound_Decode(node, out))
        return true;
    const std::string& text = node.Scalar();
    std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (at == text.size() || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    const bool negative = text[0] == '-';
    while (at + 1 < text.size() && text[at] == '0')
        ++at;
    const std::string digits = text.substr(at);
    if (digits.size() > 18)
        out = negative ? LLONG_MIN : LLONG_MAX;
    else
        out = (negative ? -1 : 1) * std::stoll(digits);
    return true;
}

// Refusals of one file: each names its field, says what it must hold, and stands where the fault
// is (a value given nothing at its key, on its own line).
class ZCReader
{
public:
    explicit ZCReader(const std::string& file, std::string& error) : m_File(file), m_Error(error) {}

    bool Refuse(const YAML::Mark& at, const std::string& why)
    {
        m_Error = YamlBound_Error(m_File, at, why);
        return false;
    }
    bool Refuse(const YAML::Node& at, const std::string& why) { return Refuse(at.Mark(), why); }

    // The value of a key given: neither nothing ("key:", "~") nor an empty text.
    bool Given(const YAML::Node& key, const YAML::Node& value, const std::string& path, const std::string& what)
    {
        if (value.IsNull())
            return Refuse(key, path + ": empty; " + what);
        if (value.IsScalar() && value.Scalar().empty())
            return Refuse(value, path + ": empty; " + what);
        return true;
    }

    // A text the console keeps (the one rule of every kept text: the next save writes it back
    // unchanged and the records carry it whole).
    bool Text(const YAML::Node& key, const YAML::Node& value, const std::string& path, const std::string& what,
              std::string& out)
    {
        if (!Given(key, value, path, what))
            return false;
        if (!value.IsScalar())
            return Refuse(value, path + ": not a text");
        out = value.Scalar();
        const std::string why = SimText_WhyNotKept(out);
        return why.empty() || Refuse(value, path + ": " + why);
    }

    // A text the rule of its field takes, which words what it must be (a name, a firmware version).
    bool Kept(const YAML::Node& key, const YAML::Node& value, const std::string& path, const std::string& what,
              std::string (*rule)(const std::string&), std::string& out)
    {
        if (!Text(key, value, path, what, out))
            return false;
        const std::string why = rule(out);
        return why.empty() || Refuse(value, path + ": " + why);
    }

    // A whole number, of any size: false for anything else.
    bool Number(const YAML::Node& key, const YAML::Node& value, const std::string& path, const std::string& what,
                long long& out)
    {
        if (!Given(key, value, path, what + " (a whole number)"))
            return false;
        return (value.IsScalar() && WholeOf(value, out)) || Refuse(value, path + ": not " + what + " (a whole number)");
    }

    // A whole number the field's rule takes, told as the file wrote it where it does not.
    bool Whole(const YAML::Node& key, const YAML::Node& value, const std::string& path, const std::string& what,
               std::string (*rule)(long long), int& out)
    {
        long long number = 0;
        if (!Number(key, value, path, what, number))
            return false;
        const std::string why = rule(number);
        if (!why.empty())
            return Refuse(value, path + ": " + value.Scalar() + " " + why);
        out = static_cast<int>(number);
        return true;
    }

    // A MAC in any case, in the network's own (lower case); or none, where the field may be none.
    bool MAC(const YAML::Node& key, const YAML::Node& value, const std::string& path, bool none, std::string& out)
    {
        const std::string what = none ? "a MAC (six hexadecimal pairs) or none" : "a MAC (six hexadecimal pairs)";
        std::string text;
        if (!Text(key, value, path, what, text))
            return false;
        const bool isNone = none && SimDevices_Word(text) == kNone;
        out = isNone ? std::string() : SimDevices_MAC(text);
        return isNone || !out.empty() || Refuse(value, path + ": " + text + " is not " + what);
    }

    // A map of MAC to what fn reads; the same MAC given twice, in any case, is refused.
    template <class Fn>
    bool ByMAC(const YAML::Node& key, const YAML::Node& map, const std::string& path, const std::string& what, Fn fn)
    {
        if (!Given(key, map, path, "a map of MAC to " + what))
            return false;
        if (!map.IsMap())
            return Refuse(map, path + ": not a map of MAC to " + what);
        ZCYamlGivenOnce<std::string> given;
        for (const auto& kv : map)
        {
            const std::string text = kv.first.IsScalar() ? kv.first.Scalar() : std::string("?");
            const std::string mac = SimDevices_MAC(text);
            if (mac.empty())
                return Refuse(kv.first, path + ": " + text + " is not a MAC (six hexadecimal pairs)");
            const std::string at = path + "." + text;
            if (const ZSYamlFirstGiven* first = given.Add(mac, at, kv.first.Mark()))
                return Refuse(kv.first, at + ": " + ZCYamlGivenOnce<std::string>::Refusal(mac, *first));
            if (!fn(mac, at, kv.first, kv.second))
                return false;
        }
        return true;
    }

private:
    const std::string& m_File;
    std::string& m_Error;
};

std::string WhyNotVersion(long long version)
{
    return version == kNetworkStateVersion ? std::string() : "is not version 1, the one the console reads";
}

// A place as the file writes it: {bank: <bank>, slot: <slot>} in bank A or B, {slot: <slot>} for a
// DSP server's place, or none.
bool ReadPlace(ZCReader& r, const YAML::Node& key, const YAML::Node& value, const std::string& path,
               std::pair<int, int>& out)
{
    const std::string what = "a place: {bank: <bank>, slot: <slot>}, a DSP server's {slot: <slot>}, or none";
    if (!r.Given(key, value, path, what))
        return false;
    if (value.IsScalar() && SimDevices_Word(value.Scalar()) == kNone)
    {
        out = {-1, -1};
        return true;
    }
    const bool banked = value.IsMap() && value["bank"];
    if (!value.IsMap() || value.size() != (banked ? 2u : 1u) || !value["slot"])
        return r.Refuse(value, path + ": not " + what);
    long long bank = -1, slot = -1;
    for (const auto& kv : value)
    {
        const bool isBank = kv.first.Scalar() == "bank";
        if (!r.Number(kv.first, kv.second, path + "." + kv.first.Scalar(), isBank ? "a bank number" : "a slot number",
                      isBank ? bank : slot))
            return false;
    }
    // The form says which devices the place takes; the device's own kind is asked as it is taken.
    const std::string why = SimDevices_WhyNotPlace(banked ? ZSSimDevice::eIO : ZSSimDevice::eServer, bank, slot);
    if (!why.empty())
        return r.Refuse(value, path + ": " + why);
    out = {static_cast<int>(bank), static_cast<int>(slot)};
    return true;
}

bool ReadBuffers(ZCReader& r, const YAML::Node& key, const YAML::Node& map, ZSSimNetworkFile& read)
{
    const std::string what = "a map of size, native, server_mode and driver_mode";
    if (!r.Given(key, map, "buffers", what))
        return false;
    if (!map.IsMap())
        return r.Refuse(map, "buffers: not " + what);
    for (const auto& kv : map)
    {
        const std::string name = kv.first.IsScalar() ? kv.first.Scalar() : std::string("?");
        const auto field = std::find_if(std::begin(kSimBuffers), std::end(kSimBuffers),
                                        [&name](const ZSSimBufferField& f) { return name == f.m_Key; });
        if (field == std::end(kSimBuffers))
            return r.Refuse(kv.first, "buffers." + name + ": not a buffer (size, native, server_mode, driver_mode)");
        const auto i = static_cast<std::size_t>(field - std::begin(kSimBuffers));
        long long value = 0;
        const std::string path = "buffers." + name;
        if (!r.Number(kv.first, kv.second, path, field->m_What, value))
            return false;
        const std::string why = SimDevices_WhyNotBuffer(*field, value);
        if (!why.empty())
            return r.Refuse(kv.second, path + ": " + kv.second.Scalar() + " " + why);
        read.m_Buffers[i] = static_cast<int>(value);
        read.m_bBuffers[i] = true;
    }
    return true;
}

// One choice of the file, by its key.
bool ReadChoice(ZCReader& r, const std::string& name, const YAML::Node& key, const YAML::Node& value,
                ZSSimNetworkFile& read)
{
    if (name == "interface")
        return r.Text(key, value, name, "an interface's name", read.m_Interface);
    if (name == "rate")
        return r.Whole(key, value, name, "a rate in Hz", SimDevices_WhyNotRate, read.m_Rate);
    if (name == "clock_preference")
    {
        std::string text;
        if (!r.Text(key, value, name, "slave or master", text))
            return false;
        read.m_SRMode = SimDevices_ClockPreference(text);
        return read.m_SRMode != -1 || r.Refuse(value, name + ": " + text + " is not slave or master");
    }
    if (name == "clock_master")
        return r.MAC(key, value, name, false, read.m_ClockMaster);
    if (name == "midi_device" || name == "main_daw")
    {
        const bool midi = name == "midi_device";
        if (!r.MAC(key, value, name, true, midi ? read.m_MidiDevice : read.m_MainDaw))
            return false;
        (midi ? read.m_bMidiDevice : read.m_bMainDaw) = true;
        return true;
    }
    if (name == "buffers")
        return ReadBuffers(r, key, value, read);
    if (name == "names")
        return r.ByMAC(key, value, name, "name",
                       [&](const std::string& mac, const std::string& path, const YAML::Node& k, const YAML::Node& at) {
                           return r.Kept(k, at, path,
                                         "a name of 1 to " + std::to_string(kSimDeviceNameBytes) + " bytes",
                                         SimDevices_WhyNotName, read.m_Names[mac]);
                       });
    if (name == "places")
        return r.ByMAC(key, value, name, "place",
                       [&](const std::string& mac, const std::string& path, const YAML::Node& k, const YAML::Node& at) {
                           return ReadPlace(r, k, at, path, read.m_Places[mac]);
                       });
    if (name == "driver_channels" || name == "rack")
    {
        const bool driver = name == "driver_channels";
        const std::string what = driver ? "a driver channel count" : "a rack channel count";
        return r.ByMAC(key, value, name, what,
                       [&](const std::string& mac, const std::string& path, const YAML::Node& k, const YAML::Node& at) {
                           return r.Whole(k, at, path, what,
                                          driver ? SimDevices_WhyNotDriverChannels : SimDevices_WhyNotRackChannels,
                                          (driver ? read.m_DriverChannels : read.m_Rack)[mac]);
                       });
    }
    // "fw", the device's firmware version, as the fixture names it.
    return r.ByMAC(key, value, name, "firmware version",
                   [&](const std::string& mac, const std::string& path, const YAML::Node& k, const YAML::Node& at) {
                       return r.Kept(k, at, path, "a version of 1 to " + std::to_string(kSimFirmwareBytes) + " bytes",
                                     SimDevices_WhyNotFirmware, read.m_Firmware[mac]);
                   });
}

// The file's choices, all or none: false with why (at its place, naming the field) for the first
// that is damaged, in the order the file gives them, its version first.
bool ReadChoices(const YAML::Node& root, ZCReader& r, ZSSimNetworkFile& read)
{
    if (root.IsNull())
        return r.Refuse(YAML::Mark(), "empty; a network state names its version first: simnetwork: 1");
    if (!root.IsMap())
        return r.Refuse(root, "not a network state: a map of " + KeyList());
    bool versioned = false;
    YAML::Node versionKey, version;
    for (const auto& kv : root)
    {
        const std::string name = kv.first.IsScalar() ? kv.first.Scalar() : std::string("?");
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&name](const char* k) { return name == k; }))
            return r.Refuse(kv.first, name + ": not a choice the network keeps");
        if (name == kKeys[0])
        {
            versioned = true;
            versionKey = kv.first;
            version = kv.second;
        }
    }
    if (!versioned)
        return r.Refuse(root, "simnetwork: missing; a network state names its version, 1");
    int number = 0;
    if (!r.Whole(versionKey, version, "simnetwork", "a version number", WhyNotVersion, number))
        return false;
    for (const auto& kv : root)
        if (kv.first.Scalar() != kKeys[0] && !ReadChoice(r, kv.first.Scalar(), kv.first, kv.second, read))
            return false;
    return true;
}

// The file as the network writes it.
std::string Render(const ZSSimNetworkFile& file)
{
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "simnetwork" << YAML::Value << kNetworkStateVersion;
    if (!file.m_Interface.empty())
        out << YAML::Key << "interface" << YAML::Value << file.m_Interface;
    if (file.m_Rate != 0)
        out << YAML::Key << "rate" << YAML::Value << file.m_Rate;
    if (file.m_SRMode != -1)
        out << YAML::Key << "clock_preference" << YAML::Value << SimDevices_ClockPreferenceText(file.m_SRMode);
    if (!file.m_ClockMaster.empty())
        out << YAML::Key << "clock_master" << YAML::Value << file.m_ClockMaster;
    if (file.m_bMidiDevice)
        out << YAML::Key << "midi_device" << YAML::Value
            << (file.m_MidiDevice.empty() ? kNone : file.m_MidiDevice.c_str());
    if (file.m_bMainDaw)
        out << YAML::Key << "main_daw" << YAML::Value << (file.m_MainDaw.empty() ? kNone : file.m_MainDaw.c_str());
    if (std::any_of(std::begin(file.m_bBuffers), std::end(file.m_bBuffers), [](bool b) { return b; }))
    {
        out << YAML::Key << "buffers" << YAML::Value << YAML::Flow << YAML::BeginMap;
        for (std::size_t i = 0; i < kSimBufferFields; ++i)
            if (file.m_bBuffers[i])
                out << YAML::Key << kSimBuffers[i].m_Key << YAML::Value << file.m_Buffers[i];
        out << YAML::EndMap;
    }
    if (!file.m_Names.empty())
    {
        out << YAML::Key << "names" << YAML::Value << YAML::BeginMap;
        for (const auto& kv : file.m_Names)
            out << YAML::Key << kv.first << YAML::Value << kv.second;
        out << YAML::EndMap;
    }
    if (!file.m_Places.empty())
    {
        out << YAML::Key << "places" << YAML::Value << YAML::BeginMap;
        for (const auto& kv : file.m_Places)
        {
            out << YAML::Key << kv.first << YAML::Value;
            if (kv.second.second == -1)
                out << kNone;
            else
            {
                out << YAML::Flow << YAML::BeginMap;
                if (kv.second.first != -1)
                    out << YAML::Key << "bank" << YAML::Value << kv.second.first;
                out << YAML::Key << "slot" << YAML::Value << kv.second.second << YAML::EndMap;
            }
        }
        out << YAML::EndMap;
    }
    for (const auto& counts :
         {std::make_pair("driver_channels", &file.m_DriverChannels), std::make_pair("rack", &file.m_Rack)})
        if (!counts.second->empty())
        {
            out << YAML::Key << counts.first << YAML::Value << YAML::BeginMap;
            for (const auto& kv : *counts.second)
                out << YAML::Key << kv.first << YAML::Value << kv.second;
            out << YAML::EndMap;
        }
    if (!file.m_Firmware.empty())
    {
        out << YAML::Key << "fw" << YAML::Value << YAML::BeginMap;
        for (const auto& kv : file.m_Firmware)
            out << YAML::Key << kv.first << YAML::Value << kv.second;
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

// How many bytes the writer gives a text: the longest of several is the widest it can write.
std::size_t RenderedSize(const std::string& text)
{
    YAML::Emitter out;
    out << text;
    return out.size();
}

// The devices a file names, each once.
std::set<std::string> DevicesOf(const ZSSimNetworkFile& file)
{
    std::set<std::string> macs;
    for (const std::string* mac : {&file.m_ClockMaster, &file.m_MidiDevice, &file.m_MainDaw})
        if (!mac->empty())
            macs.insert(*mac);
    const auto add = [&macs](const auto& map) {
        for (const auto& kv : map)
            macs.insert(kv.first);
    };
    add(file.m_Names);
    add(file.m_Places);
    add(file.m_DriverChannels);
    add(file.m_Rack);
    add(file.m_Firmware);
    return macs;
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
    if (!SimState_Read(m_StateFile, text, error, kSimNetworkStateMaxBytes))
        return;  // nowhere to keep them, or a first run; or refused (error says why)
    ZSSimNetworkFile read;
    try
    {
        YAML::Node root;
        YamlBound_Load(text, YamlBound_ForFile(kSimNetworkStateMaxBytes), "network state", root);
        ZCReader reader(m_StateFile, error);
        if (!ReadChoices(root, reader, read))
            return;
        // What is taken can always be written back: the file as the writer would write it once
        // every choice this network offers is made at its longest, beside what the file keeps of
        // other networks, within the bound the writer and the reader hold it to.
        ZSSimNetworkFile widest = read;
        std::size_t interface = RenderedSize(widest.m_Interface);
        for (const std::string& name : m_Network.m_Interfaces)
            if (RenderedSize(name) > interface)
            {
                widest.m_Interface = name;
                interface = RenderedSize(name);
            }
        widest.m_Rate = INT_MAX;
        widest.m_SRMode = 1;  // "master", the longer word
        const std::string anyMAC = "00:00:00:00:00:00";
        for (std::string* mac : {&widest.m_ClockMaster, &widest.m_MidiDevice, &widest.m_MainDaw})
            *mac = mac->empty() ? anyMAC : *mac;
        widest.m_bMidiDevice = widest.m_bMainDaw = true;
        for (std::size_t i = 0; i < kSimBufferFields; ++i)
        {
            widest.m_Buffers[i] = kSimBuffers[i].m_Max;
            widest.m_bBuffers[i] = true;
        }
        // The escape of a control character is the longest a byte is written.
        for (const ZSSimDevice& d : m_Network.m_Devices)
        {
            widest.m_Names[d.m_MAC] = std::string(kSimDeviceNameBytes, '\x01');
            widest.m_Places[d.m_MAC] = d.m_Kind == ZSSimDevice::eServer ? std::make_pair(-1, kSimServerPlaces - 1)
                                                                        : std::make_pair(1, kSimSlotsPerBank - 1);
            widest.m_DriverChannels[d.m_MAC] = widest.m_Rack[d.m_MAC] = kSimRackChannelsMax;
            widest.m_Firmware[d.m_MAC] = std::string(kSimFirmwareBytes, '\x01');
        }
        const std::size_t size = Render(widest).size();
        if (size > kSimNetworkStateMaxBytes)
        {
            std::size_t others = 0;
            for (const std::string& mac : DevicesOf(read))
                others += Find(mac) == nullptr ? 1 : 0;
            error = YamlBound_Error(
                m_StateFile, YAML::Mark::null_mark(),
                "written as the console writes it, with every choice of this network made at its longest, it "
                "could take " +
                    std::to_string(size) + " bytes, more than the " + std::to_string(kSimNetworkStateMaxBytes) +
                    " a network state may hold, and a choice made now might not be kept. It keeps choices of " +
                    std::to_string(others) +
                    " devices this network does not have: remove those of devices no longer used (or the whole "
                    "file, to start from the fixture's values)");
            return;
        }
    }
    catch (const std::exception& e)
    {
        // Whatever failed, memory included, refuses the file; the program goes on.
        error = YamlBound_Error(m_StateFile, e);
        return;
    }
    // What this network can take is taken; the rest leaves the fixture's value and is kept as the
    // file gave it. Each is taken through the road a write of it takes, so that it does at the
    // start what it did when it was chosen.
    ZSSimNetworkFile& untaken = m_Chosen.m_Untaken;
    const auto& interfaces = m_Network.m_Interfaces;
    const auto named = std::find(interfaces.begin(), interfaces.end(), read.m_Interface);
    if (!read.m_Interface.empty() && named != interfaces.end())
    {
        UseInterfaceLocked(static_cast<int>(named - interfaces.begin()));
        m_Chosen.m_bInterface = true;
    }
    else
        untaken.m_Interface = read.m_Interface;
    if (std::find(m_Network.m_Rates.begin(), m_Network.m_Rates.end(), read.m_Rate) != m_Network.m_Rates.end())
    {
        m_Network.m_Rate = read.m_Rate;
        m_Chosen.m_bRate = true;
    }
    else
        untaken.m_Rate = read.m_Rate;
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
            untaken.m_Names.insert(kv);
    }
    // Every device the file places or takes out leaves its place first, so that one the user moved
    // into a place another left, or two that changed places, take them whatever the order of their
    // MACs; one whose place a device the file does not move holds goes back to where it stood.
    struct ZSStood
    {
        ZSSimDevice* m_pDevice;
        bool m_bAssigned;
        int m_Bank;
        int m_Slot;
    };
    std::vector<ZSStood> stood;
    for (const auto& kv : read.m_Places)
        if (ZSSimDevice* d = Find(kv.first))
        {
            stood.push_back({d, d->m_bAssigned, d->m_Bank, d->m_Slot});
            PlaceLocked(*d, -1, -1);
        }
        else
            untaken.m_Places.insert(kv);
    for (const ZSStood& was : stood)
    {
        const auto& place = read.m_Places.at(was.m_pDevice->m_MAC);
        if (PlaceLocked(*was.m_pDevice, place.first, place.second) == 0)
            was.m_pDevice->m_bPlaced = true;
        else
            untaken.m_Places.emplace(was.m_pDevice->m_MAC, place);
    }
    for (const ZSStood& was : stood)
        if (!was.m_pDevice->m_bPlaced)
        {
            // Its place, unless a device the file moved took it; or in the system without one.
            if (!was.m_bAssigned || was.m_Slot < 0 || PlaceLocked(*was.m_pDevice, was.m_Bank, was.m_Slot) != 0)
                was.m_pDevice->m_bAssigned = was.m_bAssigned && was.m_Slot < 0;
        }
    // One of this network's I/O devices, connected or not: with the interface None none is.
    if (Find(read.m_ClockMaster, ZSSimDevice::eIO) != nullptr)
    {
        m_Network.m_ClockMaster = read.m_ClockMaster;
        m_Chosen.m_bClockMaster = true;
    }
    else
        untaken.m_ClockMaster = read.m_ClockMaster;
    // The MIDI driver's device and the main DAW: none, or a device of their kind this network has.
    if (read.m_bMidiDevice && (read.m_MidiDevice.empty() || Find(read.m_MidiDevice, ZSSimDevice::eIO) != nullptr))
    {
        m_Network.m_MidiDevice = read.m_MidiDevice;
        m_Chosen.m_bMidiDevice = true;
    }
    else if (read.m_bMidiDevice)
    {
        untaken.m_MidiDevice = read.m_MidiDevice;
        untaken.m_bMidiDevice = true;
    }
    if (read.m_bMainDaw && (read.m_MainDaw.empty() || Find(read.m_MainDaw, ZSSimDevice::eHost) != nullptr))
    {
        m_Network.m_MainDaw = read.m_MainDaw;
        m_Chosen.m_bMainDaw = true;
    }
    else if (read.m_bMainDaw)
    {
        untaken.m_MainDaw = read.m_MainDaw;
        untaken.m_bMainDaw = true;
    }
    // A host's driver, and the rack assignment of a device with a slot in the rack.
    for (const auto& kv : read.m_DriverChannels)
    {
        ZSSimDevice* d = Find(kv.first, ZSSimDevice::eHost);
        if (d != nullptr)
        {
            d->m_DriverChannels = kv.second;
            d->m_bDriverChannelsChosen = true;
        }
        else
            untaken.m_DriverChannels.insert(kv);
    }
    for (const auto& kv : read.m_Rack)
    {
        ZSSimDevice* d = Find(kv.first, ZSSimDevice::eIO);
        if (d != nullptr && d->m_NetworkMode != -1)
        {
            d->m_RackAssignValue = kv.second;
            d->m_bRackChosen = true;
        }
        else
            untaken.m_Rack.insert(kv);
    }
    // A version an update left: an update is offered again only for a newer one.
    for (const auto& kv : read.m_Firmware)
    {
        if (ZSSimDevice* d = Find(kv.first))
        {
            d->m_Firmware = kv.second;
            d->m_bFirmwareUpdated = true;
            const std::string offered = OfferedFor(*d);
            d->m_bUpdateAvailable = !offered.empty() && CompareVersions(offered, d->m_Firmware) > 0;
        }
        else
            untaken.m_Firmware.insert(kv);
    }
}

ZSSimNetworkFile ZCSimDevices::KeptLocked() const
{
    // What an earlier file gave that this network could not take, as it gave it; each choice made
    // here in its place.
    ZSSimNetworkFile kept = m_Chosen.m_Untaken;
    const auto at = static_cast<std::size_t>(m_Network.m_Interface);
    if (m_Chosen.m_bInterface && at < m_Network.m_Interfaces.size())
        kept.m_Interface = m_Network.m_Interfaces[at];
    if (m_Chosen.m_bRate)
        kept.m_Rate = m_Network.m_Rate;
    if (m_Chosen.m_bSRMode)
        kept.m_SRMode = m_Network.m_SRMode;
    if (m_Chosen.m_bClockMaster)
        kept.m_ClockMaster = m_Network.m_ClockMaster;
    if (m_Chosen.m_bMidiDevice)
    {
        kept.m_bMidiDevice = true;
        kept.m_MidiDevice = m_Network.m_MidiDevice;
    }
    if (m_Chosen.m_bMainDaw)
    {
        kept.m_bMainDaw = true;
        kept.m_MainDaw = m_Network.m_MainDaw;
    }
    for (std::size_t i = 0; i < kSimBufferFields; ++i)
        if (m_Chosen.m_bBuffers[i])
        {
            kept.m_Buffers[i] = m_Network.*kSimBuffers[i].m_Field;
            kept.m_bBuffers[i] = true;
        }
    for (const ZSSimDevice& d : m_Network.m_Devices)
    {
        if (d.m_bNamed)
            kept.m_Names[d.m_MAC] = d.m_Name;
        if (d.m_bPlaced)
            kept.m_Places[d.m_MAC] =
                d.m_bAssigned && d.m_Slot >= 0 ? std::make_pair(d.m_Bank, d.m_Slot) : std::make_pair(-1, -1);
        if (d.m_bDriverChannelsChosen)
            kept.m_DriverChannels[d.m_MAC] = d.m_DriverChannels;
        if (d.m_bRackChosen)
            kept.m_Rack[d.m_MAC] = d.m_RackAssignValue;
        if (d.m_bFirmwareUpdated)
            kept.m_Firmware[d.m_MAC] = d.m_Firmware;
    }
    return kept;
}

void ZCSimDevices::SaveLocked()
{
    if (m_StateFile.empty())
        return;
    const std::string text = Render(KeptLocked());
    // The failure is the state writer's to tell and to try again.
    if (m_Write)
        m_Write(m_StateFile, text);
    else
        SimState_Write(m_StateFile, text, kSimNetworkStateMaxBytes);
}
