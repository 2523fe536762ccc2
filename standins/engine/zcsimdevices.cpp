// The simulated console's device network: the fixture sections, the inventory and device
// parameters, the device commands and the firmware updates in timed steps.
#include "zcsimdevices.h"
#include "zcsimfixturesection.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <type_traits>

#include <yaml-cpp/yaml.h>

#include "zcsimfixture.h"
#include "zcsimkepttext.h"
#include "zcsimrecords.h"
#include "zcsimstatefile.h"
#include "zcsimwords.h"
#include "zctx_app_interface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"
#include "zutf8cut.h"
#include "zyamlbound.h"

using namespace tqMixerNS;

namespace {

constexpr int kNotReady = -7;  // offline or locked
constexpr int kSlotTaken = -17;
constexpr int kOutOfRange = -19;
constexpr int kUnknownKey = -29;    // unknown MAC
constexpr int kNewerFirmware = -2;  // the device's firmware is newer than the offered one
constexpr int kChooseStorage = -3;  // a server with several storage devices and none chosen
// Positive, so it cannot be mistaken for 0 (done) or for one of the negative refusals above. Set
// turns it into false, and the driver-choice helpers answer it to pass a record on to the
// ownership helpers.
constexpr int kNotMine = 1;         // a write the network does not take

// The fixture refuses more devices of one kind than this, because FillInventory has one list of
// this size per kind and leaves out what does not fit.
constexpr std::size_t kMaxDevicesPerKind = ZSVNInventory::kMaxDevices;
constexpr std::size_t kMaxInterfaces = ZSMixerParamNetworkInterfaces::kMaxInterfaces;
// Entry 0 of the rate table is unused.
constexpr std::size_t kMaxRates = ZSMixerParamSystemSampleRates::kMaxRates - 1;
constexpr std::size_t kMaxStorage = ZSMixerParamStorageDevicesList::kMaxStorageDevices;
constexpr int kMaxBanks = ZSMixerParamIOBankConfig::kMaxBanks;
static_assert(kSimPlaceBanks <= kMaxBanks, "the page's banks are banks the bank configuration holds");
static_assert(kSimFirmwareBytes + 1 == sizeof(ZSVNDevice::m_FirmwareVersion),
              "a device keeps the firmware version its record holds whole");
static_assert(kSimRackChannelsMax == static_cast<int>(ZSMixerParamDeviceChannelsInfo::kNumChannels),
              "a device brings at most the channels of its table into the rack");
static_assert(std::is_same<decltype(ZSMixerParamVNDeviceName::m_ShortName), ZCFixedString<kSimDeviceNameBytes>>::value,
              "a device keeps the name a rename's short name holds");

// Copies a text into a fixed array, cut to fit and always NUL-terminated.
template <std::size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    // The whole field is cleared first, so the bytes after the text are zero and the last one
    // stays the terminator. With N = 8, "abcdefghij" is kept as "abcdefg".
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Reads a text from a fixed field of a command or record. The length is bounded by the field's
// size, so a field filled to its last byte without a terminator is not read past its end.
std::string Bounded(const char* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}

// Six pairs of hexadecimal digits with colons between them: 17 characters, where the places 2, 5,
// 8, 11 and 14 (those with i % 3 == 2) hold the colons. Both letter cases pass; callers lower the
// text afterwards.
bool IsMAC(const std::string& text)
{
    if (text.size() != 17)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool colon = i % 3 == 2;
        // The cast to unsigned char is needed because isxdigit is undefined for negative values,
        // which a plain char holds for bytes above 127.
        if (colon ? text[i] != ':' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Works byte by byte, which is enough for MAC texts and the fixture's key words. It is the one
// form in which MACs are stored and compared here.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// One table serves the fixture parser, which finds a field by its key, and the write of the audio
// parameters, which goes by position. The order must therefore stay that of the values SetLocked
// collects: size, native size, server mode, driver mode.
const ZSSimBufferField kSimBuffers[kSimBufferFields] = {
    {"size", &ZSSimDeviceNetwork::m_BufferSize, 16, 8192, "a buffer size in samples"},
    {"native", &ZSSimDeviceNetwork::m_NativeBufferSize, 16, 8192, "a buffer size in samples"},
    // A mode is one the buffer menus offer.
    {"server_mode", &ZSSimDeviceNetwork::m_ServerBufferMode, 0, kSimBufferModeCount - 1, "a buffer mode"},
    {"driver_mode", &ZSSimDeviceNetwork::m_DriverBufferMode, 0, kSimBufferModeCount - 1, "a buffer mode"},
};

// Like the other WhyNot functions, answers an empty text for a value that fits and otherwise a
// reason. This one is the end of a sentence the caller begins with the value: 8 for "size" gives
// "is not a buffer size in samples of 16 to 8192".
std::string SimDevices_WhyNotBuffer(const ZSSimBufferField& field, long long value)
{
    if (value >= field.m_Min && value <= field.m_Max)
        return std::string();
    return "is not " + std::string(field.m_What) + " of " + std::to_string(field.m_Min) + " to " +
           std::to_string(field.m_Max);
}

// The argument is wider than the 32-bit field a rate is kept in, so a number past that range is
// refused here and not wrapped into it by a cast.
std::string SimDevices_WhyNotRate(long long rate)
{
    if (rate >= 1 && rate <= std::numeric_limits<int32_t>::max())
        return std::string();
    return "is not a rate in Hz of 1 to " + std::to_string(std::numeric_limits<int32_t>::max());
}

// The limit counts bytes, not characters, so a name with accented letters reaches it sooner. The
// length is checked first, then whether the text can be kept. The fixture and the rename command
// share the limit but only the rename calls this here.
std::string SimDevices_WhyNotName(const std::string& name)
{
    if (name.empty() || name.size() > kSimDeviceNameBytes)
        return "a name of 1 to " + std::to_string(kSimDeviceNameBytes) + " bytes (it has " +
               std::to_string(name.size()) + ")";
    return SimText_WhyNotKept(name);
}

// Shared by the fixture's "fw", its offered versions and the files of the firmware folder, so that
// a version which is offered can also be stored in the device after an update.
std::string SimDevices_WhyNotFirmware(const std::string& version)
{
    if (version.empty() || version.size() > kSimFirmwareBytes)
        return "a version of 1 to " + std::to_string(kSimFirmwareBytes) + " bytes (it has " +
               std::to_string(version.size()) + ")";
    return SimText_WhyNotKept(version);
}

// The counts are a fixed list, not a range, and the refusal names the whole list so that the
// writer of a fixture can pick from it.
std::string SimDevices_WhyNotDriverChannels(long long count)
{
    const auto& counts = ZSMixerParamDAWChannelCount::kChannelCounts;
    if (std::find(std::begin(counts), std::end(counts), count) != std::end(counts))
        return std::string();
    std::vector<std::string> offered;
    for (const auto offer : counts)
        offered.push_back(std::to_string(offer));
    return "is not a driver channel count (" + SimWords_OneOf(offered) + ")";
}

// A host with a driver channel count has that many channels in both directions, whatever its own
// inputs and outputs say: driver channels 64 with inputs 32 gives 64 in and 64 out. With a count
// of 0, and for other kinds, the device's own numbers count.
int SimDevices_Channels(const ZSSimDevice& device, bool outputs)
{
    if (device.m_Kind == ZSSimDevice::eHost && device.m_DriverChannels > 0)
        return device.m_DriverChannels;
    return outputs ? device.m_Outputs : device.m_Inputs;
}

std::string SimDevices_WhyNotRackChannels(long long count)
{
    if (count >= 0 && count <= kSimRackChannelsMax)
        return std::string();
    return "is not a rack channel count of 0 to " + std::to_string(kSimRackChannelsMax);
}

// Numbers a place with a fixed bank length, independent of the bank sizes in the fixture: slot 2
// of bank 1 is kSimSlotsPerBank + 2. A server's bank of -1 gives slot - kSimSlotsPerBank, still
// one number per slot. Compare places only within one place group.
int SimDevices_AssignIndex(int bank, int slot)
{
    return bank * kSimSlotsPerBank + slot;
}

// The rule depends on the kind: a server needs bank -1 and a server slot, while I/O devices and
// hosts need bank 0 or 1 and a slot of that bank. The fixture parser, PlaceLocked and the
// absolute-index read all use it, so they accept the same places.
std::string SimDevices_WhyNotPlace(int kind, long long bank, long long slot)
{
    const std::string place = "bank " + std::to_string(bank) + ", slot " + std::to_string(slot);
    if (kind == ZSSimDevice::eServer)
    {
        if (bank == -1 && slot >= 0 && slot < kSimServerPlaces)
            return std::string();
        // With bank -1 the slot alone is wrong, so the text names just the slot; with another bank
        // it names both.
        return (bank == -1 ? "slot " + std::to_string(slot) : place) + " is not a DSP server's place: slot 0 to " +
               std::to_string(kSimServerPlaces - 1) + ", in no bank";
    }
    if (bank >= 0 && bank < kSimPlaceBanks && slot >= 0 && slot < kSimSlotsPerBank)
        return std::string();
    return place + " is not a place of bank A or B: bank 0 or 1, slot 0 to " + std::to_string(kSimSlotsPerBank - 1);
}

// Gives the stored form of a MAC, or an empty text when it is not one, so callers can check and
// normalise in one call.
std::string SimDevices_MAC(const std::string& text)
{
    return IsMAC(text) ? Lower(text) : std::string();
}

std::string SimDevices_Word(const std::string& text)
{
    return Lower(text);
}

// Answers 1 for master, 0 for slave and -1 for another word. It compares with the texts of the
// function below, so the words are spelled in one place and reading and writing cannot drift
// apart.
int SimDevices_ClockPreference(const std::string& text)
{
    const std::string word = SimDevices_Word(text);
    return word == SimDevices_ClockPreferenceText(1) ? 1 : word == SimDevices_ClockPreferenceText(0) ? 0 : -1;
}

const char* SimDevices_ClockPreferenceText(int preference)
{
    return preference != 0 ? "master" : "slave";
}

// Hosts and I/O devices share the places of the banks, so a host in bank 0, slot 1 keeps an I/O
// device out of it. Servers form a group of their own, and their slot 1 does not collide with that
// one.
int SimDevices_PlaceGroup(int kind)
{
    return kind == ZSSimDevice::eHost ? ZSSimDevice::eIO : kind;
}

namespace {

// ---- fixture -------------------------------------------------------------------------------------

using ZCSection = ZCSimFixtureSection;

// A device kind as the fixture names it.
std::string DeviceKindName(int kind)
{
    return kind == ZSSimDevice::eIO ? "io" : kind == ZSSimDevice::eHost ? "host" : "server";
}

// The devices whose places a refusal names: those that cannot share one.
std::string PlaceGroupName(int kind)
{
    return SimDevices_PlaceGroup(kind) == ZSSimDevice::eIO ? "io and host" : DeviceKindName(kind);
}

// Reads one device and goes on after a bad value, so one load can report several errors; a field
// that cannot be read keeps its default. Just a node that is no map, or has a key outside the
// list, ends the reading at once. The kind comes first because the place rule and the default
// assignment depend on it.
void ParseDevice(ZCSection& s, const YAML::Node& node, const std::string& path, ZSSimDevice& d)
{
    if (!s.Map(node, path, {"kind",           "mac",
                            "name",           "vendor",
                            "model",          "fw",
                            "boot",           "bank",
                            "slot",           "assigned",
                            "connected",      "this_computer",
                            "inputs",         "outputs",
                            "compatible",     "driver",
                            "update_blocked", "identify",
                            "mode",           "rack_channels",
                            "owner",          "storage",
                            "role",           "temperature",
                            "cores",          "driver_channels",
                            "rack",           "rack_assigned"}))
        return;
    std::string kind;
    if (!node["kind"])
        s.Error(node, path + ".kind", "missing (io, host or server)");
    else if (s.Read(node["kind"], path + ".kind", kind, "a device kind"))
    {
        const std::string word = SimDevices_Word(kind);
        if (word == "io")
            d.m_Kind = ZSSimDevice::eIO;
        else if (word == "host")
            d.m_Kind = ZSSimDevice::eHost;
        else if (word == "server")
            d.m_Kind = ZSSimDevice::eServer;
        else
            s.Error(node["kind"], path + ".kind", kind + " is not io, host or server");
    }
    if (!node["mac"])
        s.Error(node, path + ".mac", "missing");
    else if (s.Read(node["mac"], path + ".mac", d.m_MAC, "a MAC text"))
    {
        if (!IsMAC(d.m_MAC))
            s.Error(node["mac"], path + ".mac", d.m_MAC + " is not six hexadecimal pairs");
        // Lowered after the check, so the message shows the MAC as written while the search for
        // duplicates and Find see the lower-case form.
        d.m_MAC = Lower(d.m_MAC);
    }
    s.Opt(node, path, "name", d.m_Name, "a text");
    s.Opt(node, path, "vendor", d.m_Vendor, "a text");
    s.Opt(node, path, "model", d.m_Model, "a text");
    if (const YAML::Node at = node["fw"])
        if (s.Read(at, path + ".fw", d.m_Firmware, "a version text"))
        {
            const std::string why = SimDevices_WhyNotFirmware(d.m_Firmware);
            if (!why.empty())
                s.Error(at, path + ".fw", why);
        }
    s.Opt(node, path, "boot", d.m_Boot, "a version text");
    // A place the inventory page offers the device's kind, as a move there would ask.
    const bool bankRead = !node["bank"] || s.Read(node["bank"], path + ".bank", d.m_Bank, "a bank number");
    const bool slotRead = !node["slot"] || s.Read(node["slot"], path + ".slot", d.m_Slot, "a slot number");
    // The place is checked when at least one half was given and what was given could be read. A
    // bank that is no number has already been reported, and a second error about the place it
    // would form adds nothing.
    if ((node["bank"] || node["slot"]) && bankRead && slotRead)
    {
        // The error points at the slot when there is one, else at the bank, so that it lands on a
        // line that exists in the fixture.
        const char* const key = node["slot"] ? "slot" : "bank";
        const std::string why = SimDevices_WhyNotPlace(d.m_Kind, d.m_Bank, d.m_Slot);
        if (!why.empty())
            s.Error(node[key], path + "." + key, why);
    }
    // Servers are part of the system unless told; I/O devices and hosts when they have a place.
    d.m_bAssigned = d.m_Kind == ZSSimDevice::eServer || (d.m_Bank >= 0 && d.m_Slot >= 0);
    // Read after the default is set, so the key overrides it. An I/O device with bank 0, slot 2
    // and "assigned: false" keeps these numbers, yet takes no place from another device and is
    // reported with bank and slot -1.
    s.Opt(node, path, "assigned", d.m_bAssigned, "true or false");
    s.Opt(node, path, "connected", d.m_bConnected, "true or false");
    s.Opt(node, path, "this_computer", d.m_bThisComputer, "true or false");
    s.Opt(node, path, "inputs", d.m_Inputs, "a channel count");
    s.Opt(node, path, "outputs", d.m_Outputs, "a channel count");
    s.Opt(node, path, "compatible", d.m_bCompatible, "true or false");
    s.Opt(node, path, "driver", d.m_bDriverPresent, "true or false");
    s.Opt(node, path, "update_blocked", d.m_bUpdateBlocked, "true or false");
    s.Opt(node, path, "identify", d.m_bIdentifiable, "true or false");
    std::string mode;
    if (node["mode"] && s.Read(node["mode"], path + ".mode", mode, "a network mode"))
    {
        if (SimDevices_Word(mode) == "vnp")
            d.m_NetworkMode = 0;
        else if (SimDevices_Word(mode) == "io")
            d.m_NetworkMode = 1;
        else
            s.Error(node["mode"], path + ".mode", mode + " is not vnp or io");
    }
    s.Opt(node, path, "rack_channels", d.m_RackChannels, "a channel count");
    if (const YAML::Node at = node["driver_channels"])
        if (s.Read(at, path + ".driver_channels", d.m_DriverChannels, "a driver channel count"))
        {
            const std::string why = SimDevices_WhyNotDriverChannels(d.m_DriverChannels);
            if (!why.empty())
                s.Error(at, path + ".driver_channels", std::to_string(d.m_DriverChannels) + " " + why);
        }
    // "rack", as the state file names it; "rack_assigned", as fixtures named it before, is read
    // the same, and one device given both is refused (the second would be dropped).
    const YAML::Node rack = node["rack"], rackAssigned = node["rack_assigned"];
    // Both keys fill the same field. The +1 is there because the YAML parser counts lines from 0
    // while the messages count from 1.
    if (rack && rackAssigned)
        s.Error(rackAssigned, path + ".rack_assigned",
                YamlBound_GivenTwice("the rack assignment", path + ".rack", rack.Mark().line + 1));
    else if (rack || rackAssigned)
    {
        const std::string at = path + (rack ? ".rack" : ".rack_assigned");
        const YAML::Node value = rack ? rack : rackAssigned;
        if (s.Read(value, at, d.m_RackAssignValue, "a rack channel count"))
        {
            const std::string why = SimDevices_WhyNotRackChannels(d.m_RackAssignValue);
            if (!why.empty())
                s.Error(value, at, std::to_string(d.m_RackAssignValue) + " " + why);
        }
    }
    if (const YAML::Node owner = node["owner"])
        if (s.Map(owner, path + ".owner", {"primary", "state", "secondary", "secondary_state"}))
        {
            s.Opt(owner, path + ".owner", "primary", d.m_Owner, "a host id");
            s.Opt(owner, path + ".owner", "state", d.m_OwnerState, "an ownership state");
            s.Opt(owner, path + ".owner", "secondary", d.m_Secondary, "a host id");
            s.Opt(owner, path + ".owner", "secondary_state", d.m_SecondaryState, "an ownership state");
        }
    s.Opt(node, path, "temperature", d.m_Temperature, "whole degrees Celsius");
    if (const YAML::Node cores = node["cores"])
        if (s.Sequence(cores, path + ".cores", 32))
            for (std::size_t i = 0; i < cores.size(); ++i)
            {
                const std::string p = path + ".cores[" + std::to_string(i) + "]";
                int load = 0, peak = 0;
                // A pair such as [40, 75] is a load of 40 with a peak of 75. The checks are
                // chained, so a core is added when both numbers can be read and lie in 0 to 100;
                // after the first failure the later checks are skipped and give no further error.
                if (!cores[i].IsSequence() || cores[i].size() != 2)
                    s.Error(cores[i], p, "is not a pair of load and peak");
                else if (s.Read(cores[i][0], p, load, "a load") && s.Read(cores[i][1], p, peak, "a peak") &&
                         s.Range(cores[i][0], p, load, 0, 100) && s.Range(cores[i][1], p, peak, 0, 100))
                    d.m_Cores.emplace_back(load, peak);
            }
    if (const YAML::Node storage = node["storage"])
        if (s.Sequence(storage, path + ".storage", kMaxStorage))
            for (std::size_t i = 0; i < storage.size(); ++i)
            {
                const std::string p = path + ".storage[" + std::to_string(i) + "]";
                ZSSimStorage entry;
                if (s.Map(storage[i], p, {"name", "type", "description"}))
                {
                    s.Opt(storage[i], p, "name", entry.m_Name, "a text");
                    s.Opt(storage[i], p, "type", entry.m_Type, "a text");
                    s.Opt(storage[i], p, "description", entry.m_Description, "a text");
                }
                // The entry is added even when its map was refused, so the entries after it keep
                // their position; that position is the index a firmware update chooses a storage
                // device by.
                d.m_Storage.push_back(entry);
            }
}

// The order of reading matters in two places: the interface index is checked against the
// interfaces read before it, and the rate against the rates. An error in one part does not stop
// the others.
void ParseNetwork(ZCSection& s, const YAML::Node& n, ZSSimDeviceNetwork& out)
{
    if (!s.Map(n, "network",
               {"interfaces", "interface", "link_mbps", "rates", "rate", "banks", "buffers", "sharing_device",
                "identify_s", "devices", "clock_master", "clock_preference", "state_file", "midi_device", "main_daw"}))
        return;
    // From here on the network counts as present. Without it, HandlesParam declines the network's
    // parameters and Command declines its commands, which leaves them to the caller.
    out.m_bPresent = true;
    if (const YAML::Node list = n["interfaces"])
        if (s.Sequence(list, "network.interfaces", kMaxInterfaces))
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                std::string name;
                if (s.Read(list[i], "network.interfaces[" + std::to_string(i) + "]", name, "a text"))
                    out.m_Interfaces.push_back(name);
            }
    // The upper limit is the last interface's index but at least 0, so index 0 is still accepted
    // with an empty list. With three interfaces the range is 0 to 2.
    if (const YAML::Node at = n["interface"])
        if (s.Read(at, "network.interface", out.m_Interface, "an interface index"))
            s.Range(at, "network.interface", out.m_Interface, 0,
                    std::max<long long>(0, static_cast<long long>(out.m_Interfaces.size()) - 1));
    s.Opt(n, "network", "link_mbps", out.m_LinkMbps, "a number");
    if (const YAML::Node list = n["rates"])
        if (s.Sequence(list, "network.rates", kMaxRates))
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                int rate = 0;
                if (s.Read(list[i], "network.rates[" + std::to_string(i) + "]", rate, "a rate in Hz"))
                    out.m_Rates.push_back(rate);
            }
    if (const YAML::Node rate = n["rate"])
        if (s.Read(rate, "network.rate", out.m_Rate, "a rate in Hz") &&
            std::find(out.m_Rates.begin(), out.m_Rates.end(), out.m_Rate) == out.m_Rates.end())
            s.Error(rate, "network.rate", std::to_string(out.m_Rate) + " is not among the rates");
    if (const YAML::Node banks = n["banks"])
        if (s.Sequence(banks, "network.banks", kMaxBanks))
            for (std::size_t i = 0; i < banks.size(); ++i)
            {
                int size = 0;
                const std::string p = "network.banks[" + std::to_string(i) + "]";
                if (s.Read(banks[i], p, size, "a bank size") && s.Range(banks[i], p, size, 0, 512))
                    out.m_Banks.push_back(size);
            }
    // The table supplies key, target field and range together. The member pointer m_Field selects
    // the field of out to fill, so a new buffer setting needs a row in the table and its key in
    // the list here.
    if (const YAML::Node b = n["buffers"])
        if (s.Map(b, "network.buffers", {"size", "native", "server_mode", "driver_mode"}))
            for (const ZSSimBufferField& buffer : kSimBuffers)
                if (const YAML::Node at = b[buffer.m_Key])
                {
                    const std::string p = std::string("network.buffers.") + buffer.m_Key;
                    if (s.Read(at, p, out.*buffer.m_Field, buffer.m_What))
                        s.Range(at, p, out.*buffer.m_Field, buffer.m_Min, buffer.m_Max);
                }
    if (const YAML::Node preference = n["clock_preference"])
    {
        std::string text;
        if (s.Read(preference, "network.clock_preference", text, "slave or master"))
        {
            // The answer -1 is a third state beside slave (0) and master (1), so it must be tested
            // before the value is stored.
            const int read = SimDevices_ClockPreference(text);
            if (read != -1)
                out.m_SRMode = read;
            else
                s.Error(preference, "network.clock_preference", text + " is not slave or master");
        }
    }
    // Starts from the value already set, in seconds, so that the text is read into a number of the
    // same unit. An entry of 0.25 is stored as 250 ms.
    double identify = out.m_IdentifyMs / 1000.0;
    if (const YAML::Node at = n["identify_s"])
        // Checked as the real number it is: a cast first would be undefined past the integer range
        // and would round -0.9 into it.
        if (s.Read(at, "network.identify_s", identify, "seconds") &&
            s.RangeReal(at, "network.identify_s", identify, 0, 3600))
            out.m_IdentifyMs = static_cast<int>(identify * 1000.0);
    // A device named by its MAC, read in any case as the devices' own MACs are; where the network
    // may name none, the word none (in any case, as the state file reads it).
    const auto readMac = [&](const char* key, const std::string& path, std::string& mac, bool none) {
        if (const YAML::Node at = n[key])
            if (s.Read(at, path, mac, "a MAC text"))
                mac = none && SimDevices_Word(mac) == "none" ? std::string() : Lower(mac);
    };
    // An empty MAC stands for no device chosen. The word none gives that for the MIDI device and
    // the main DAW; for the sharing device and the clock master it is not a special word and is
    // kept as text.
    readMac("sharing_device", "network.sharing_device", out.m_SharingDevice, false);
    readMac("clock_master", "network.clock_master", out.m_ClockMaster, false);
    readMac("midi_device", "network.midi_device", out.m_MidiDevice, true);
    readMac("main_daw", "network.main_daw", out.m_MainDaw, true);
    if (const YAML::Node list = n["devices"])
        if (s.Sequence(list, "network.devices", 3 * kMaxDevicesPerKind))
        {
            // The device each MAC and each place was first given to: the console finds a device by
            // its MAC and the program a device's tracks by its place, so a second would never be found
            // (and the console itself refuses to move a device into a place another holds).
            std::map<std::string, std::size_t> macs;
            // The key holds the place group beside the number, so a host and an I/O device in one
            // slot collide while a server is compared with servers alone.
            std::map<std::pair<int, int>, std::size_t> places;  // by place group and number
            std::map<int, std::size_t> perKind;
            // Finds the line of the first use for the message. A device without the key, such as
            // one that has a bank but no slot, is pointed at by its own first line.
            const auto firstAt = [&list](std::size_t index, const char* key) {
                const YAML::Node at = list[index][key];
                return (at ? at : list[index]).Mark().line + 1;
            };
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                const std::string p = "network.devices[" + std::to_string(i) + "]";
                ZSSimDevice d;
                ParseDevice(s, list[i], p, d);
                if (!d.m_MAC.empty())
                {
                    // emplace keeps the first entry and reports failure for a repeat, so the
                    // message can name the first device. An empty MAC is left out above, as its
                    // absence has been reported already.
                    const auto mac = macs.emplace(d.m_MAC, i);
                    if (!mac.second)
                        s.Error(list[i]["mac"], p + ".mac",
                                YamlBound_GivenTwice(d.m_MAC,
                                                     "network.devices[" + std::to_string(mac.first->second) + "].mac",
                                                     firstAt(mac.first->second, "mac")));
                }
                // Two places are one where the console numbers them alike.
                if (d.m_bAssigned && d.m_Slot >= 0 && SimDevices_WhyNotPlace(d.m_Kind, d.m_Bank, d.m_Slot).empty())
                {
                    // Places outside the rules have been reported by ParseDevice and are skipped
                    // by the condition above, and devices that are not assigned hold no place. Two
                    // I/O devices both in bank 1, slot 3 get the same key, and the second is
                    // refused.
                    const auto place = places.emplace(
                        std::make_pair(SimDevices_PlaceGroup(d.m_Kind), SimDevices_AssignIndex(d.m_Bank, d.m_Slot)), i);
                    if (!place.second)
                        s.Error(list[i]["slot"], p + ".slot",
                                YamlBound_GivenTwice(
                                    (d.m_Bank >= 0 ? "bank " + std::to_string(d.m_Bank) + ", " : std::string()) +
                                        "slot " + std::to_string(d.m_Slot) + " of the " + PlaceGroupName(d.m_Kind) +
                                        " devices",
                                    "network.devices[" + std::to_string(place.first->second) + "].slot",
                                    firstAt(place.first->second, "slot")));
                }
                if (++perKind[d.m_Kind] > kMaxDevicesPerKind)
                    s.Error(list[i], p, "more than 64 devices of one kind");
                out.m_Devices.push_back(d);
            }
        }
}

// Reads what the updates work with: the folder, the version offered to a model, the progress steps
// with their delays, and the scripts that make the update of a chosen device fail or fall silent.
void ParseFirmware(ZCSection& s, const YAML::Node& f, const std::string& folder, ZSSimDeviceNetwork& out)
{
    if (!s.Map(f, "firmware", {"folder", "offered", "steps", "step_ms", "restart_ms", "scripts"}))
        return;
    if (const YAML::Node path = f["folder"])
    {
        std::string text, unknown;
        // The folder may contain placeholders. They are expanded now, so that Seed and Rescan work
        // with a finished path.
        if (s.Read(path, "firmware.folder", text, "a folder path") &&
            !ZCSimFixture::ExpandPlaceholders(text, folder, out.m_FirmwareFolder, &unknown))
            s.Error(path, "firmware.folder", "unknown placeholder " + unknown);
    }
    if (const YAML::Node offered = f["offered"])
    {
        if (!offered.IsMap())
            s.Error(offered, "firmware.offered", "expected a map of model to version");
        else
            for (const auto& kv : offered)
            {
                std::string version;
                const std::string p = "firmware.offered." + kv.first.Scalar();
                if (s.Read(kv.second, p, version, "a version text"))
                {
                    const std::string why = SimDevices_WhyNotFirmware(version);
                    if (why.empty())
                        out.m_Offered[kv.first.Scalar()] = version;
                    else
                        s.Error(kv.second, p, why);
                }
            }
    }
    if (const YAML::Node steps = f["steps"])
        if (s.Sequence(steps, "firmware.steps", 100))
        {
            // A list in the fixture replaces the default steps and is not added to them.
            out.m_Steps.clear();
            int last = -1;
            for (std::size_t i = 0; i < steps.size(); ++i)
            {
                int step = 0;
                const std::string p = "firmware.steps[" + std::to_string(i) + "]";
                // The lower limit follows the last accepted step, so the values must rise. In 0,
                // 50, 50, 100 the third is checked against 51 to 100 and refused; it is not
                // stored, and 100 is then accepted.
                if (s.Read(steps[i], p, step, "a progress value") && s.Range(steps[i], p, step, last + 1, 100))
                {
                    out.m_Steps.push_back(step);
                    last = step;
                }
            }
            // RunStep finishes an update when a step reaches 100. With a list ending at 90 the
            // version would not change and the device would stay marked as updating.
            if (out.m_Steps.empty() || out.m_Steps.back() != 100)
                s.Error(steps, "firmware.steps", "the last step is 100");
        }
    if (const YAML::Node ms = f["step_ms"])
        if (s.Read(ms, "firmware.step_ms", out.m_StepMs, "milliseconds"))
            s.Range(ms, "firmware.step_ms", out.m_StepMs, 0, 60000);
    if (const YAML::Node ms = f["restart_ms"])
        if (s.Read(ms, "firmware.restart_ms", out.m_RestartMs, "milliseconds"))
            s.Range(ms, "firmware.restart_ms", out.m_RestartMs, 0, 60000);
    if (const YAML::Node scripts = f["scripts"])
    {
        if (!scripts.IsMap())
            s.Error(scripts, "firmware.scripts", "expected a map of MAC to script");
        else
        {
            // A MAC is one in any case ("00:1D:..." and "00:1d:...").
            ZCYamlGivenOnce<std::string> given;
            for (const auto& kv : scripts)
            {
                const std::string p = "firmware.scripts." + kv.first.Scalar();
                // Lowered because RunStep looks a script up by the device's stored MAC, which is
                // in lower case.
                const std::string mac = Lower(kv.first.Scalar());
                // The same text again is the load's refusal of a key given twice already.
                const ZSYamlFirstGiven* first = given.Add(mac, p, kv.first.Mark());
                if (first != nullptr && first->m_Path != p)
                    s.Error(kv.first, p, ZCYamlGivenOnce<std::string>::Refusal(mac, *first));
                ZSSimFirmwareScript script;
                if (!s.Map(kv.second, p, {"fail_at", "code", "text", "stop_at"}))
                    continue;
                s.Opt(kv.second, p, "fail_at", script.m_FailAt, "a progress value");
                s.Opt(kv.second, p, "code", script.m_Code, "a code");
                s.Opt(kv.second, p, "text", script.m_Text, "a text");
                s.Opt(kv.second, p, "stop_at", script.m_StopAt, "a progress value");
                // RunStep sends the code in the field that otherwise carries the progress, so it
                // has to be negative to be told from a percentage.
                if (script.m_FailAt >= 0 && script.m_Code >= 0)
                    s.Error(kv.second, p + ".code", "a failure code is negative");
                out.m_Scripts[mac] = script;
            }
        }
    }
}

}  // namespace

// Reads the two sections independently; one that the fixture does not have leaves its part of out
// untouched. Errors go to the given function, so the return carries no success or failure.
void SimDevices_ParseFixture(const YAML::Node& network, const YAML::Node& firmware, const std::string& folder,
                             ZSSimDeviceNetwork& out, const ZTSimDevicesFixtureError& error)
{
    ZCSection s(error);
    if (network)
        ParseNetwork(s, network, out);
    if (firmware)
        ParseFirmware(s, firmware, folder, out);
}

// ---- the console's side ----------------------------------------------------------------------------

ZCSimDevices::~ZCSimDevices()
{
    // The timer's functions use this object through its pointer, so the timer is stopped before
    // the members go away.
    Stop();
}

// The sinks are called with m_Mutex held, and that mutex is not recursive: a sink must not call
// back into a method of this class that locks. Without a sink the state still changes and no
// message goes out.
void ZCSimDevices::SetSinks(ZTParamSink params, ZTDeliverySink deliveries)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ParamSink = std::move(params);
    m_DeliverySink = std::move(deliveries);
}

// Starts the network afresh from a copy of the fixture's and then derives what the fixture may
// leave open: owners, ownership states, offered updates and the clock master. Updates still under
// way from an earlier seed are dropped.
void ZCSimDevices::Seed(const ZSSimDeviceNetwork& network, const std::string& thisHost)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Network = network;
    m_ThisHost = thisHost;
    m_DowngradeAsked.clear();
    m_Updating.clear();
    // The running updates were just cleared, so a thread in WaitForUpdates has to wake and see the
    // empty set before its time is up.
    m_UpdateEnded.notify_all();
    m_Rescans = 0;
    // Update steps and restarts already on the timer carry the old number and do nothing when they
    // run. Without it, a step of the previous network could change a device of the new one with
    // the same MAC.
    ++m_Generation;
    for (ZSSimDevice& d : m_Network.m_Devices)
    {
        // An assigned device without an owner belongs to this host. The state is filled in after
        // the owner, because its default depends on whether there is one: 3 with an owner, 0
        // without; a state the fixture gave stays.
        if (d.m_Owner.empty() && d.m_bAssigned)
            d.m_Owner = thisHost;
        if (d.m_OwnerState < 0)
            d.m_OwnerState = d.m_Owner.empty() ? 0 : 3;
        const std::string offered = OfferedFor(d);
        d.m_bUpdateAvailable = !offered.empty() && CompareVersions(offered, d.m_Firmware) > 0;
    }
    SeedClockMaster();
    // The program watches the folder only when it exists.
    if (!m_Network.m_FirmwareFolder.empty())
    {
        std::string path;
        // Creates the folder with its parents, one level at a time. For "/a/b" the slash at 0 is
        // skipped, then "/a" and "/a/b" are made. A level that exists is fine; another failure
        // ends the loop, since the levels below could not be made either.
        for (std::size_t i = 0; i <= m_Network.m_FirmwareFolder.size(); ++i)
            if (i == m_Network.m_FirmwareFolder.size() || (m_Network.m_FirmwareFolder[i] == '/' && i > 0))
            {
                path = m_Network.m_FirmwareFolder.substr(0, i);
                if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
                    break;
            }
    }
}

// Called without m_Mutex. The timer's functions take that lock, so holding it here while one of
// them has to finish could leave both waiting.
void ZCSimDevices::Stop()
{
    m_Timer.Stop();
}

// Tells the console which parameters belong to the network. Being listed does not promise success:
// a write to a read-only one is still declined by Set. A new parameter needs an entry here as well
// as a case in Get.
bool ZCSimDevices::HandlesParam(int type)
{
    switch (type)
    {
    case eMixerParamType_FullInventory:
    case eMixerParamType_AssignedInventory:
    case eMixerParamType_OwnershipInfo:
    case eMixerParamType_IOSharingInfo:
    case eMixerParamType_SysInvNetworkInterfaces:
    case eMixerParamType_SysInvSystemSampleRates:
    case eMixerParamType_SysInvSampleRate:
    case eMixerParamType_SysInvUserSelectedSampleRate:
    case eMixerParamType_SysInvSRMode:
    case eMixerParamType_SysInvAudioParams:
    case eMixerParamType_SysInvVNSBufferAvailModes:
    case eMixerParamType_SysInvDriverBufferAvailModes:
    case eMixerParamType_SysInvIOBankConfig:
    case eMixerParamType_DeviceAbsAssignIndex:
    case eMixerParamType_StorageDevicesForReflash:
    case eMixerParamType_SysInvNewFirmwareVersion:
    case eMixerParamType_SysInvIsVirtualIOBox:
    case eMixerParamType_IdentifyDevice:
    case eMixerParamType_SysInvAssignToProxy:
    case eMixerParamType_SysInvVNDeviceName:
    case eMixerParamType_SysInvLinkSpeed:
    case eMixerParamType_VNTemperature:
    case eMixerParamType_SysInvCPUUsageByCore:
    case eMixerParamType_AllVaildSOEMasters:
    case eMixerParamType_SysInvClockSourceDevice:
    case eMixerParamType_ListOfDeviceUsers:
    case eMixerParamType_SharePreamp:
    case eMixerParamType_RequestedOwnership:
    case eMixerParamType_SysInvDAWChannelCount:
    case eMixerParamType_SysInvSetMIDIDeviceForDriver:
    case eMixerParamType_MainDAWAssignment:
        break;
    // The folder comes from the firmware section, which can be given without a network section, so
    // this one depends on the path and not on the presence of a network.
    case eMixerParamType_SysInvFWFolderPath:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return !m_Network.m_FirmwareFolder.empty();
    }
    default:
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Network.m_bPresent;
}

// Must be called with m_Mutex held; the pointer goes into the device list and is good until that
// list is replaced. The comparison is exact while the fixture's MACs are in lower case, so text
// from outside is lowered first, as WithDevice does.
ZSSimDevice* ZCSimDevices::Find(const std::string& mac)
{
    for (ZSSimDevice& d : m_Network.m_Devices)
        if (d.m_MAC == mac)
            return &d;
    return nullptr;
}

// Also refuses a device of another kind, for requests that name both: a server's MAC sent with the
// kind of an I/O device is answered like an unknown one.
ZSSimDevice* ZCSimDevices::Find(const std::string& mac, int kind)
{
    ZSSimDevice* d = Find(mac);
    return d != nullptr && d->m_Kind == kind ? d : nullptr;
}

// Offers go by model, so one entry serves all devices of that model. An empty text means there is
// no offer.
std::string ZCSimDevices::OfferedFor(const ZSSimDevice& device) const
{
    auto it = m_Network.m_Offered.find(device.m_Model);
    return it != m_Network.m_Offered.end() ? it->second : std::string();
}

// Compares the parts between the dots as numbers, with a missing part counting as 0. So "1.10" is
// newer than "1.9" because 10 > 9, and "1.2" equals "1.2.0". The answer is -1, 0 or 1 for a older,
// equal or newer.
int ZCSimDevices::CompareVersions(const std::string& a, const std::string& b)
{
    std::istringstream sa(a), sb(b);
    std::string pa, pb;
    while (true)
    {
        const bool ha = static_cast<bool>(std::getline(sa, pa, '.'));
        const bool hb = static_cast<bool>(std::getline(sb, pb, '.'));
        if (!ha && !hb)
            return 0;
        // strtol reads the leading digits of a part and gives 0 for a part without them, so "3b"
        // counts as 3 and "beta" as 0. Two different texts can therefore compare as equal.
        const long va = ha ? std::strtol(pa.c_str(), nullptr, 10) : 0;
        const long vb = hb ? std::strtol(pb.c_str(), nullptr, 10) : 0;
        if (va != vb)
            return va < vb ? -1 : 1;
    }
}

// Turns a device into the record the program reads. Values that belong to the network, such as the
// sample rate, the clock master and the MIDI device, are taken from m_Network, so changing one of
// them changes the records of the devices and calls for a new inventory.
void ZCSimDevices::FillDevice(const ZSSimDevice& d, ZSVNDevice& r) const
{
    r.Reset();
    // The ranges a reset leaves alone hold bytes the program reads.
    std::memset(r.m_Pad, 0, sizeof r.m_Pad);
    r.m_Kind = d.m_Kind;
    // A device that is not assigned is shown in no place, even when it still holds the numbers its
    // fixture gave it.
    r.m_SlotIndex = d.m_bAssigned ? d.m_Slot : -1;
    r.m_BankIndex = d.m_bAssigned ? d.m_Bank : -1;
    PutText(r.m_Name, d.m_Name);
    PutText(r.m_Vendor, d.m_Vendor);
    PutText(r.m_Model, d.m_Model);
    PutText(r.m_MAC, d.m_MAC);
    PutText(r.m_FirmwareVersion, d.m_Firmware);
    PutText(r.m_BootVersion, d.m_Boot);
    r.m_NumInputs = SimDevices_Channels(d, false);
    r.m_NumOutputs = SimDevices_Channels(d, true);
    namespace F = VNDeviceField;
    F::SetByte(r, F::kConnected, d.m_bConnected ? 1 : 0);
    // This computer is marked 1 even when it is the clock master too; 2 marks another device that
    // is the master, and 0 the rest.
    F::SetInt(r, F::kRole, d.m_bThisComputer ? 1 : (d.m_MAC == m_Network.m_ClockMaster ? 2 : 0));
    F::SetByte(r, F::kFault, 0);
    F::SetByte(r, F::kOffline, d.m_bConnected ? 0 : 1);
    F::SetByte(r, F::kActiveServer, d.m_Kind == ZSSimDevice::eServer && d.m_bConnected ? 1 : 0);
    F::SetByte(r, F::kStatusHeld, d.m_bUpdateBlocked ? 1 : 0);
    F::SetByte(r, F::kUpdateAvailable, d.m_bUpdateAvailable ? 1 : 0);
    F::SetInt(r, F::kSampleRate, m_Network.m_Rate);
    F::SetInt(r, F::kNetworkMode, d.m_NetworkMode);
    F::SetByte(r, F::kRestartNeeded, 0);
    F::SetByte(r, F::kDriverPresent, d.m_bDriverPresent ? 1 : 0);
    // The MAC must not be empty: with no MIDI device chosen the network's text is empty as well,
    // and a device without a MAC would otherwise match it.
    F::SetByte(r, F::kMidiAssigned, !d.m_MAC.empty() && d.m_MAC == m_Network.m_MidiDevice ? 1 : 0);
    F::SetByte(r, F::kCompatible, d.m_bCompatible ? 1 : 0);
    F::SetByte(r, F::kRateRule, 1);
    r.m_HDChannels = d.m_Inputs;
    r.m_RackChannels = d.m_RackChannels;
}

// Sorts the devices into the record's three lists by kind, in the order of the network. The
// assigned inventory leaves out devices that are not assigned; a placed or unplaced server is
// normally in both.
void ZCSimDevices::FillInventory(ZSMixerParamVeldranetInventory& record, bool assignedOnly) const
{
    ZSVNInventory* lists[] = {&record.m_IODevices, &record.m_Hosts, &record.m_Servers};
    for (ZSVNInventory* list : lists)
        ZSMixerParamVeldranetInventory::ResetList(list);
    for (const ZSSimDevice& d : m_Network.m_Devices)
    {
        if (assignedOnly && !d.m_bAssigned)
            continue;
        ZSVNInventory* list = record.GetList(d.m_Kind);
        // A kind without a list, or a list that is full, drops the device; the count must not pass
        // the array's size.
        if (list == nullptr || list->m_Count >= ZSVNInventory::kMaxDevices)
            continue;
        FillDevice(d, list->m_Devices[list->m_Count++]);
    }
}

// Sends the complete inventory to the parameter sink, not just the changed device. Call it with
// m_Mutex held and after the change is made, since the record is filled from the present state.
void ZCSimDevices::NotifyInventory()
{
    if (!m_ParamSink)
        return;
    ZCSimRecords::ZTRecord record = ZCSimRecords::Make(eMixerParamType_FullInventory);
    if (!record)
        return;
    FillInventory(static_cast<ZSMixerParamVeldranetInventory&>(*record), false);
    m_ParamSink(*record);
}

// For callers that hold m_Mutex already. NotifyIncompatible is the same for callers from outside,
// and Rescan uses this one because locking a second time would block for good.
void ZCSimDevices::NotifyIncompatibleLocked(const std::string& mac)
{
    if (!m_ParamSink)
        return;
    ZSMixerParamStr record(eMixerParamType_SysInvIOMIncompatible);
    record.m_Str = mac.c_str();
    record.m_Value = 0;
    m_ParamSink(record);
}

// Answers a read by filling the caller's record and returns 0, or a negative code for a key or
// place it does not know. The type of the record decides the class it is cast to, so a case must
// match the record made for that type.
int ZCSimDevices::Get(ZSMixerParam& record)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    switch (record.m_Type)
    {
    case eMixerParamType_FullInventory:
    case eMixerParamType_AssignedInventory:
        FillInventory(static_cast<ZSMixerParamVeldranetInventory&>(record),
                      record.m_Type == eMixerParamType_AssignedInventory);
        return 0;
    case eMixerParamType_OwnershipInfo:
    {
        auto& r = static_cast<ZSMixerParamOwnershipInfo&>(record);
        const ZSSimDevice* d = Find(r.m_DeviceID.c_str());
        if (d == nullptr)
            return kUnknownKey;
        // No owner is told by a fixed id and not by an empty text, for the primary and the
        // secondary owner alike.
        r.m_Ownership.m_PrimaryOwner = d->m_Owner.empty() ? ZSOwnershipInfoHB::kNoOwnerID : d->m_Owner.c_str();
        r.m_Ownership.m_PrimaryState = d->m_OwnerState;
        r.m_Ownership.m_SecondaryOwner =
            d->m_Secondary.empty() ? ZSOwnershipInfoHB::kNoOwnerID : d->m_Secondary.c_str();
        r.m_Ownership.m_SecondaryState = d->m_SecondaryState;
        r.m_Ownership.m_LocalHost = m_ThisHost.c_str();
        return 0;
    }
    case eMixerParamType_IOSharingInfo:
    {
        auto& r = static_cast<ZSMixerParamIOSharingInfo&>(record);
        switch (r.m_RequestType)
        {
        case ZSMixerParamIOSharingInfo::eRequestStatus:
        case ZSMixerParamIOSharingInfo::eRequestIsSharing:
        case ZSMixerParamIOSharingInfo::eRequestAffectedBySR:
        {
            // A status request without a device asks about the system's clock master and is
            // answered elsewhere. The other two requests need a device and are refused for an
            // empty id, unless a device has none.
            if (r.m_RequestType == ZSMixerParamIOSharingInfo::eRequestStatus && r.m_DeviceID.empty())
                return SystemClockMaster(r);
            const ZSSimDevice* d = Find(r.m_DeviceID.c_str());
            if (d == nullptr)
                return kUnknownKey;
            r.m_SharingStatus = d->m_bConnected ? "Connected" : "Offline";
            // Sharing counts when the primary or the secondary state is 2 or 5. A primary state of
            // 3 with a secondary of 2 gives 1; with a secondary of 0 it gives 0.
            r.m_Value =
                d->m_OwnerState == 2 || d->m_OwnerState == 5 || d->m_SecondaryState == 2 || d->m_SecondaryState == 5
                    ? 1
                    : 0;
            return 0;
        }
        default:
        {
            // Keyed by a host: the I/O device whose inputs and outputs that host uses.
            if (std::string(r.m_HostID.c_str()) != m_ThisHost)
                return kUnknownKey;
            // A sharing device named by the fixture wins. Otherwise the first assigned I/O device
            // that this host owns is taken, in the order of the network; if there is none, the id
            // stays empty and the read still succeeds.
            std::string mac = m_Network.m_SharingDevice;
            if (mac.empty())
                for (const ZSSimDevice& d : m_Network.m_Devices)
                    if (d.m_Kind == ZSSimDevice::eIO && d.m_bAssigned && d.m_Owner == m_ThisHost)
                    {
                        mac = d.m_MAC;
                        break;
                    }
            r.m_DeviceID = mac.c_str();
            return 0;
        }
        }
    }
    case eMixerParamType_SysInvNetworkInterfaces:
    {
        auto& r = static_cast<ZSMixerParamNetworkInterfaces&>(record);
        std::memset(r.m_Interfaces, 0, sizeof r.m_Interfaces);
        const std::size_t count = std::min(m_Network.m_Interfaces.size(), kMaxInterfaces);
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(r.m_Interfaces[i], m_Network.m_Interfaces[i].data(),
                        std::min(m_Network.m_Interfaces[i].size(), ZSMixerParamNetworkInterfaces::kNameSize - 1));
        // An index with all bits set says that no interface is selected, which keeps an empty list
        // apart from index 0. The number of names goes out in m_Reserved, the field that a write
        // uses to say it names one interface.
        r.m_Selected = count == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(m_Network.m_Interface);
        r.m_Reserved = static_cast<int32_t>(count);
        return 0;
    }
    case eMixerParamType_SysInvSystemSampleRates:
    {
        auto& r = static_cast<ZSMixerParamSystemSampleRates&>(record);
        std::memset(r.m_Rates, 0, sizeof r.m_Rates);
        // Stays -1 when the current rate is not in the list. The indices count from 1: with 44100
        // and 48000 at a current rate of 48000, entries 1 and 2 are filled, the index is 2 and
        // m_Count becomes 3.
        r.m_CurrentIndex = -1;
        const std::size_t count = std::min(m_Network.m_Rates.size(), kMaxRates);
        for (std::size_t i = 0; i < count; ++i)
        {
            r.m_Rates[i + 1] = m_Network.m_Rates[i];
            if (m_Network.m_Rates[i] == m_Network.m_Rate)
                r.m_CurrentIndex = static_cast<int32_t>(i + 1);
        }
        // The count includes the unused entry 0, except that an empty list is told as 0 and not as
        // 1.
        r.m_Count = count == 0 ? 0 : static_cast<int32_t>(count + 1);
        return 0;
    }
    case eMixerParamType_SysInvSampleRate:
    case eMixerParamType_SysInvUserSelectedSampleRate:
        // The network runs at the rate the user chose: the system's rate is that one.
        record.m_Value = m_Network.m_Rate;
        return 0;
    case eMixerParamType_SysInvSRMode:
        record.m_Value = m_Network.m_SRMode;
        return 0;
    case eMixerParamType_SysInvAudioParams:
    {
        auto& r = static_cast<ZSMixerParamAudioParams&>(record);
        r.m_BufferSize = m_Network.m_BufferSize;
        r.m_NativeBufferSize = m_Network.m_NativeBufferSize;
        r.m_ServerBufferMode = m_Network.m_ServerBufferMode;
        r.m_DriverBufferMode = m_Network.m_DriverBufferMode;
        return 0;
    }
    case eMixerParamType_SysInvVNSBufferAvailModes:
    case eMixerParamType_SysInvDriverBufferAvailModes:
    {
        // Every mode the console offers, at the network's rate, the kept one current: the servers'
        // for the server menu, this host driver's for the driver menu.
        auto& r = static_cast<ZSMixerParamBufferAvailModes&>(record);
        const int current = record.m_Type == eMixerParamType_SysInvVNSBufferAvailModes ? m_Network.m_ServerBufferMode
                                                                                       : m_Network.m_DriverBufferMode;
        static_assert(kSimBufferModeCount <= static_cast<int>(ZSMixerParamBufferAvailModes::kMaxModes),
                      "a buffer menu lists every mode");
        r.m_Count = static_cast<uint32_t>(kSimBufferModeCount);
        r.m_CurrentIndex = current;
        for (int i = 0; i < kSimBufferModeCount; ++i)
        {
            ZSBufferModeEntry& mode = r.m_Modes[i];
            mode.m_ModeID = static_cast<uint32_t>(i);
            mode.m_SampleRate = m_Network.m_Rate;
            mode.m_Factor = kSimBufferModeBlock;
            mode.m_Blocks = kSimBufferModes[i].m_Blocks;
            mode.m_Extra = 0;
            PutText(mode.m_Name, kSimBufferModes[i].m_Name);
        }
        return 0;
    }
    case eMixerParamType_SysInvIOBankConfig:
    {
        auto& r = static_cast<ZSMixerParamIOBankConfig&>(record);
        std::memset(r.m_BankSizes, 0, sizeof r.m_BankSizes);
        // The sizes are copied without a further limit, as the fixture parser takes no more banks
        // than the record holds.
        r.m_NumBanks = static_cast<int32_t>(m_Network.m_Banks.size());
        for (std::size_t i = 0; i < m_Network.m_Banks.size(); ++i)
            r.m_BankSizes[i] = m_Network.m_Banks[i];
        return 0;
    }
    case eMixerParamType_DeviceAbsAssignIndex:
    {
        auto& r = static_cast<ZSMixerParamDeviceAbsAssignIndex&>(record);
        // The record carries the bank in m_TrackType and the slot in m_Index. The I/O kind is used
        // for the check, so a server's place in no bank is out of range here.
        if (!SimDevices_WhyNotPlace(ZSSimDevice::eIO, r.m_TrackType, r.m_Index).empty())
            return kOutOfRange;
        r.m_Value = SimDevices_AssignIndex(r.m_TrackType, r.m_Index);
        return 0;
    }
    case eMixerParamType_StorageDevicesForReflash:
    {
        auto& r = static_cast<ZSMixerParamStorageDevicesList&>(record);
        const ZSSimDevice* d = Find(r.m_DeviceID.c_str(), ZSSimDevice::eServer);
        if (d == nullptr)
            return kUnknownKey;
        // The index stored with an entry is its position in the device's list, the value
        // StartUpdate expects back as the storage index.
        r.m_Count = static_cast<uint32_t>(std::min(d->m_Storage.size(), kMaxStorage));
        for (uint32_t i = 0; i < r.m_Count; ++i)
        {
            r.m_StorageDevices[i].m_Name = d->m_Storage[i].m_Name.c_str();
            r.m_StorageDevices[i].m_Type = d->m_Storage[i].m_Type.c_str();
            r.m_StorageDevices[i].m_Description = d->m_Storage[i].m_Description.c_str();
            r.m_StorageDevices[i].m_Index = static_cast<int32_t>(i);
        }
        return 0;
    }
    case eMixerParamType_SysInvNewFirmwareVersion:
    {
        auto& r = static_cast<ZSMixerParamStr&>(record);
        // The text field is both question and answer: it arrives with the MAC and leaves with the
        // offered version, so the device must be found before the field is overwritten. A device
        // without an offer answers an empty text.
        const ZSSimDevice* d = Find(r.m_Str.c_str(), r.m_Value);
        if (d == nullptr)
            return kUnknownKey;
        r.m_Str = OfferedFor(*d).c_str();
        return 0;
    }
    case eMixerParamType_SysInvFWFolderPath:
        static_cast<ZSMixerParamStr&>(record).m_Str = m_Network.m_FirmwareFolder.c_str();
        return 0;
    case eMixerParamType_SysInvIsVirtualIOBox:
    {
        // A computer's own I/O on the network is a virtual box: no firmware, no identify light.
        const ZSSimDevice* d = Find(static_cast<ZSMixerParamStr&>(record).m_Str.c_str());
        if (d == nullptr)
            return kUnknownKey;
        record.m_Value = d->m_Kind == ZSSimDevice::eHost ? 1 : 0;
        return 0;
    }
    case eMixerParamType_VNTemperature:
    {
        auto& r = static_cast<ZSMixerParamVNTemperature&>(record);
        const ZSSimDevice* d = Find(r.m_DeviceID.c_str(), ZSSimDevice::eServer);
        if (d == nullptr)
            return kUnknownKey;
        // The low 32 bits carry the reading; all bits set when the server has none.
        r.m_Reading = static_cast<uint32_t>(d->m_bConnected ? d->m_Temperature : -1);
        return 0;
    }
    case eMixerParamType_SysInvCPUUsageByCore:
    {
        // The record names no server: the first connected server that reports its cores answers.
        auto& r = static_cast<ZSMixerParamCPUUsageByCore&>(record);
        // Tells that no server reported cores, unless the loop finds one. The fixture allows at
        // most 32 cores to a server, and the arrays are filled without another check, so that
        // limit and the record's size belong together.
        r.m_NumCores = -1;
        for (const ZSSimDevice& d : m_Network.m_Devices)
            if (d.m_Kind == ZSSimDevice::eServer && d.m_bConnected && !d.m_Cores.empty())
            {
                r.m_NumCores = static_cast<int32_t>(d.m_Cores.size());
                for (std::size_t i = 0; i < d.m_Cores.size(); ++i)
                {
                    r.m_CoreUsage[i] = d.m_Cores[i].first;
                    r.m_CoreUsage2[i] = d.m_Cores[i].second;
                }
                break;
            }
        return 0;
    }
    case eMixerParamType_SysInvLinkSpeed:
    {
        // -1 without an interface (or "None"), 0 when its link is down, else its speed in Mbit/s.
        const auto i = static_cast<std::size_t>(m_Network.m_Interface);
        const bool none = i >= m_Network.m_Interfaces.size() || m_Network.m_Interfaces[i] == "None";
        record.m_Value = none ? -1 : m_Network.m_LinkMbps;
        // A link of 1000 gives "1000 Mbps" and one of 0 gives "down". The text is built in a
        // temporary that lives to the end of this statement, so its characters are still there
        // while the field is assigned.
        static_cast<ZSMixerParamStr&>(record).m_Str =
            none ? "" : (record.m_Value == 0 ? std::string("down") : std::to_string(record.m_Value) + " Mbps").c_str();
        return 0;
    }
    case eMixerParamType_SysInvVNDeviceName:
    {
        auto& r = static_cast<ZSMixerParamVNDeviceName&>(record);
        const ZSSimDevice* d = Find(r.m_DeviceID.c_str());
        if (d == nullptr)
            return kUnknownKey;
        r.m_DeviceKind = d->m_Kind;
        r.m_DeviceName = d->m_Name.c_str();
        // The short name is cut to the length a rename may have, so a client can send it back as
        // it is. The long name above is handed over uncut.
        r.m_ShortName = Utf8Cut(d->m_Name, kSimDeviceNameBytes).c_str();
        return 0;
    }
    case eMixerParamType_IdentifyDevice:
    {
        auto& r = static_cast<ZSMixerParamIdentifyDevice&>(record);
        // The MAC is taken from the device id, or from m_Extra when that is empty. The write in
        // SetLocked reads it the same way.
        const std::string mac = !r.m_DeviceID.empty() ? r.m_DeviceID.c_str() : r.m_Extra.c_str();
        const ZSSimDevice* d = Find(mac);
        if (d == nullptr)
            return kUnknownKey;
        r.m_Value = d->m_bIdentifying ? 1 : 0;
        // Bit 0 marks a device that cannot identify now.
        r.m_Extra1 = (d->m_bIdentifiable && d->m_bConnected) ? (r.m_Extra1 & ~1) : (r.m_Extra1 | 1);
        return 0;
    }
    default:
    {
        // The driver choices are tried first, and what they do not know goes to the ownership
        // parameters. Both run with the lock of this method, as the ending of their names says.
        const int driver = GetDriverChoiceLocked(record);
        return driver != kNotMine ? driver : GetOwnershipLocked(record);
    }
    }
}

// False means that the network does not take this write, and result is then left as it was. True
// means it was dealt with, which includes a refusal: result holds 0 or the negative code.
bool ZCSimDevices::Set(ZSMixerParam& record, int& result)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const int answer = SetLocked(record);
    if (answer == kNotMine)
        return false;
    result = answer;
    return true;
}

// A write goes through the same order in its cases: check, change the state, save, then notify. A
// refused value returns before the state is touched, and a listener that reacts to the notice sees
// a state that is already stored.
int ZCSimDevices::SetLocked(ZSMixerParam& record)
{
    switch (record.m_Type)
    {
    case eMixerParamType_SysInvNetworkInterfaces:
    {
        auto& r = static_cast<ZSMixerParamNetworkInterfaces&>(record);
        int chosen = -1;
        if (r.m_Reserved == 1)
        {
            // One named entry: the interface of that name.
            const std::string name = Bounded(r.m_Interfaces[0], ZSMixerParamNetworkInterfaces::kNameSize);
            for (std::size_t i = 0; i < m_Network.m_Interfaces.size(); ++i)
                if (m_Network.m_Interfaces[i] == name)
                    chosen = static_cast<int>(i);
            // An unknown name is refused before UseInterfaceLocked, which uses the index without
            // checking it. If a name occurs twice, the last one is chosen.
            if (chosen < 0)
                return kUnknownKey;
        }
        else
        {
            // The field is unsigned, and its value for no selection becomes -1 in the cast, so the
            // check for negative numbers refuses it.
            chosen = static_cast<int>(r.m_Selected);
            if (chosen < 0 || chosen >= static_cast<int>(m_Network.m_Interfaces.size()))
                return kOutOfRange;
        }
        UseInterfaceLocked(chosen);
        // Marks the setting as chosen by a write and not just taken from the fixture. The mark is
        // set before SaveLocked so that the save sees it; the other settings below do the same.
        m_Chosen.m_bInterface = true;
        SaveLocked();
        // The record goes back out to tell listeners of the new choice; the inventory follows
        // because the change of interface can connect or disconnect the devices.
        if (m_ParamSink)
            m_ParamSink(record);
        NotifyInventory();
        return 0;
    }
    case eMixerParamType_SysInvUserSelectedSampleRate:
    {
        // Only a rate of the network's list is accepted, the same rule as the fixture's, so a read
        // of the rates can point at the current one.
        if (std::find(m_Network.m_Rates.begin(), m_Network.m_Rates.end(), record.m_Value) == m_Network.m_Rates.end())
            return kOutOfRange;
        // The network alone holds the rate: a read answers it, and the state file keeps it.
        m_Network.m_Rate = record.m_Value;
        m_Chosen.m_bRate = true;
        SaveLocked();
        if (m_ParamSink)
            m_ParamSink(record);
        NotifyInventory();  // every device record carries the rate: the tiles show it at once
        return 0;
    }
    case eMixerParamType_SysInvSRMode:
    {
        if (record.m_Value != 0 && record.m_Value != 1)
            return kOutOfRange;
        m_Network.m_SRMode = record.m_Value;
        m_Chosen.m_bSRMode = true;
        SaveLocked();
        if (m_ParamSink)
            m_ParamSink(record);
        return 0;
    }
    case eMixerParamType_SysInvAudioParams:
    {
        auto& r = static_cast<ZSMixerParamAudioParams&>(record);
        // Fields at -1 stay as they are; one outside its values refuses the whole write.
        const int32_t given[kSimBufferFields] = {r.m_BufferSize, r.m_NativeBufferSize, r.m_ServerBufferMode,
                                                 r.m_DriverBufferMode};
        // Two passes are needed: the first checks, the second stores. With one pass, a good buffer
        // size followed by a bad mode would be half applied. A write of 256, -1, -1, -1 changes
        // the size alone.
        for (std::size_t i = 0; i < kSimBufferFields; ++i)
            if (given[i] != -1 && !SimDevices_WhyNotBuffer(kSimBuffers[i], given[i]).empty())
                return kOutOfRange;
        for (std::size_t i = 0; i < kSimBufferFields; ++i)
            if (given[i] != -1)
            {
                m_Network.*kSimBuffers[i].m_Field = given[i];
                // Marked per field, so a setting left at -1 in this write does not count as
                // chosen.
                m_Chosen.m_bBuffers[i] = true;
            }
        SaveLocked();
        if (m_ParamSink)
        {
            // Listeners get a new record with all four present values. The caller's record may
            // hold -1 for fields it left alone, which would tell them nothing about those.
            ZSMixerParamAudioParams now;
            now.m_BufferSize = m_Network.m_BufferSize;
            now.m_NativeBufferSize = m_Network.m_NativeBufferSize;
            now.m_ServerBufferMode = m_Network.m_ServerBufferMode;
            now.m_DriverBufferMode = m_Network.m_DriverBufferMode;
            m_ParamSink(now);
        }
        return 0;
    }
    case eMixerParamType_IdentifyDevice:
    {
        auto& r = static_cast<ZSMixerParamIdentifyDevice&>(record);
        const std::string mac = !r.m_DeviceID.empty() ? r.m_DeviceID.c_str() : r.m_Extra.c_str();
        ZSSimDevice* d = Find(mac);
        if (d == nullptr)
            return kUnknownKey;
        // Switching off is refused too while the device is offline or cannot identify.
        if (!d->m_bIdentifiable || !d->m_bConnected)
            return kNotReady;
        d->m_bIdentifying = r.m_Value != 0;
        if (m_ParamSink)
            m_ParamSink(record);
        if (d->m_bIdentifying)
        {
            // The number tells one identify from the next. If the light is switched on as number 1
            // and again as number 2, the timer of the first finds 2 in the device and leaves it
            // on; the second timer switches it off.
            const uint64_t identify = d->m_Identify = ++m_Identifies;
            After(m_Network.m_IdentifyMs, [this, mac, identify] { StopIdentify(mac, identify); });
        }
        return 0;
    }
    case eMixerParamType_SysInvVNDeviceName:
    {
        // A rename: the short name, a name the state file keeps (whole UTF-8 characters).
        auto& r = static_cast<ZSMixerParamVNDeviceName&>(record);
        ZSSimDevice* d = Find(r.m_DeviceID.c_str());
        if (d == nullptr)
            return kUnknownKey;
        const std::string name = r.m_ShortName.c_str();
        if (!SimDevices_WhyNotName(name).empty())
            return kOutOfRange;
        d->m_Name = name;
        // Records that the name was given by a rename. It is set before the save, as the marks of
        // the network settings are.
        d->m_bNamed = true;
        SaveLocked();
        if (m_ParamSink)
            m_ParamSink(record);
        NotifyInventory();
        return 0;
    }
    default:
    {
        // The other network parameters are read-only.
        const int driver = SetDriverChoiceLocked(record);
        // The driver choices come before the ownership parameters here as in Get. If neither takes
        // the record, kNotMine reaches Set, which then answers false.
        return driver != kNotMine ? driver : SetOwnershipLocked(record);
    }
    }
}

// Needs an index inside the list; SetLocked checks it first. Choosing "None" takes the other
// devices off the network and choosing a real interface connects them again, while this computer
// is left as it is.
void ZCSimDevices::UseInterfaceLocked(int index)
{
    m_Network.m_Interface = index;
    const bool none = m_Network.m_Interfaces[static_cast<std::size_t>(index)] == "None";
    for (ZSSimDevice& d : m_Network.m_Devices)
        if (!d.m_bThisComputer)
            d.m_bConnected = !none;
}

// Answers false for a command that is not the network's, without touching it. For the others it
// returns true even when they are refused, with the code in result and in the command.
bool ZCSimDevices::Command(ZSMixerCommand& command, int& result)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Network.m_bPresent)
        return false;
    switch (command.m_CommandType)
    {
    case eMixerCommandType_StartFirmwareUpdate:
        // The size is checked before the command is read as the larger type; a shorter command
        // does not have those fields, and reading them would run past its end.
        result = command.m_Size < ZSMixerCommandFirmwareUpdate::kSize ? kOutOfRange : StartUpdate(command);
        break;
    case eMixerCommandType_PutBackUpdatedDevice:
        result = command.m_Size < ZSMixerCommandPutBackDevice::kSize ? kOutOfRange : PutBack(command);
        break;
    case eMixerCommandType_RescanFirmwareFolder:
        Rescan();
        result = 0;
        break;
    case eMixerCommandType_MixerReadyAnswer:
    {
        // Only the reconfigure request; the mixer-ready answer stays the console's.
        if (command.m_Size < ZSMixerCommandReconfigure::kSize)
            return false;
        const auto& r = static_cast<const ZSMixerCommandReconfigure&>(command);
        if (r.m_Mode != ZSMixerCommandReconfigure::eModeReconfigureAll &&
            r.m_Mode != ZSMixerCommandReconfigure::eModeAddDevices)
            return false;
        // A request to reconfigure changes nothing in the network: its devices are simply
        // announced again.
        NotifyInventory();
        result = 0;
        break;
    }
    default:
        return false;
    }
    // An accepted firmware update is told as 1 in the command, while result stays 0. Other
    // commands, and refusals, carry the same value in both: a busy device gives -7 twice.
    command.m_Result = result == 0 && command.m_CommandType == eMixerCommandType_StartFirmwareUpdate ? 1 : result;
    return true;
}

// Reads the offers again, works out which devices have an update and then announces incompatible
// devices and the inventory. The offers are merged into the present ones: deleting a file from the
// folder does not withdraw its version.
void ZCSimDevices::Rescan()
{
    ++m_Rescans;
    // A file "<model>-<version>.fw" offers that version to every device of the model, when it is a
    // version a device keeps (one the device record could not show whole, or the next start read
    // back, is no offer). Of several versions of one model (two files, or a file and the fixture's
    // offer) the newest is offered, whatever order the folder lists its files in.
    if (!m_Network.m_FirmwareFolder.empty())
        if (DIR* dir = opendir(m_Network.m_FirmwareFolder.c_str()))
        {
            while (dirent* e = readdir(dir))
            {
                const std::string name = e->d_name;
                // The last dash divides model and version, so a model may contain dashes and a
                // version may not: "rack-8-1.2.fw" offers 1.2 to the model "rack-8". A name that
                // begins with its one dash has no model and is skipped.
                const std::size_t dash = name.rfind('-');
                if (name.size() < 4 || name.compare(name.size() - 3, 3, ".fw") != 0 || dash == std::string::npos ||
                    dash == 0)
                    continue;
                const std::string version = name.substr(dash + 1, name.size() - 3 - dash - 1);
                if (!SimDevices_WhyNotFirmware(version).empty())
                    continue;
                // emplace leaves an offer that is there already alone and returns it for the
                // comparison; a model seen for the first time takes the version straight away.
                const auto offered = m_Network.m_Offered.emplace(name.substr(0, dash), version);
                // Two texts of one version ("1.2", "1.2.0") by their text, so that the folder's order
                // never decides.
                const int newer = offered.second ? 0 : CompareVersions(version, offered.first->second);
                // If "1.2" and "1.2.0" are both there, they compare as equal numbers and the
                // greater text, "1.2.0", is kept.
                if (newer > 0 || (newer == 0 && version > offered.first->second))
                    offered.first->second = version;
            }
            closedir(dir);
        }
    // Done for the whole list after the folder is read, since a newer file can change the offer of
    // devices that were up to date. An offer of the same or an older version counts as no update,
    // though StartUpdate can still install the older one.
    for (ZSSimDevice& d : m_Network.m_Devices)
    {
        const std::string offered = OfferedFor(d);
        d.m_bUpdateAvailable = !offered.empty() && CompareVersions(offered, d.m_Firmware) > 0;
    }
    SeedClockMaster();
    // The notices concern assigned I/O devices; hosts, servers and devices outside the system are
    // passed over.
    for (const ZSSimDevice& d : m_Network.m_Devices)
        if (d.m_Kind == ZSSimDevice::eIO && d.m_bAssigned && !d.m_bCompatible)
            NotifyIncompatibleLocked(d.m_MAC);
    NotifyInventory();
}

int ZCSimDevices::PutBack(ZSMixerCommand& command)
{
    const auto& r = static_cast<const ZSMixerCommandPutBackDevice&>(command);
    // The device must match in MAC and kind. The MAC is used as it stands in the command, without
    // lowering it.
    ZSSimDevice* d = Find(Bounded(r.m_MAC, sizeof r.m_MAC), r.m_DeviceKind);
    if (d == nullptr)
        return kUnknownKey;
    // A slot of -1 takes the device out of its place; a server's place is in no bank (-1).
    const int result = PlaceLocked(*d, r.m_Position2 == -1 ? -1 : r.m_Position1, r.m_Position2);
    if (result != 0)
        return result;
    // Set once the place was accepted. A refused move returns before this and leaves the saved
    // state alone.
    d->m_bPlaced = true;
    SaveLocked();
    NotifyInventory();
    return 0;
}

// Puts a device in a place or, with slot -1, takes it out of one. It checks before it changes, so
// a refusal leaves the device where it was. The caller saves and notifies.
int ZCSimDevices::PlaceLocked(ZSSimDevice& d, int bank, int slot)
{
    if (slot == -1)
    {
        // A server stays part of the system, in no place.
        d.m_bAssigned = d.m_Kind == ZSSimDevice::eServer;
        d.m_Bank = d.m_Slot = -1;
        return 0;
    }
    if (!SimDevices_WhyNotPlace(d.m_Kind, bank, slot).empty())
        return kOutOfRange;
    // One device to a place, as the console numbers it.
    const int number = SimDevices_AssignIndex(bank, slot);
    // The device itself is skipped, so putting it back where it stands succeeds. Servers in no
    // place are assigned with slot -1 and have to be passed over, or they would seem to hold one.
    for (const ZSSimDevice& other : m_Network.m_Devices)
        if (&other != &d && other.m_bAssigned && other.m_Slot >= 0 &&
            SimDevices_PlaceGroup(other.m_Kind) == SimDevices_PlaceGroup(d.m_Kind) &&
            SimDevices_AssignIndex(other.m_Bank, other.m_Slot) == number)
            return kSlotTaken;
    d.m_bAssigned = true;
    d.m_Bank = bank;
    d.m_Slot = slot;
    // A device that joins the system without an owner becomes this host's, with the same state 3
    // that Seed gives. An existing owner is kept, also when the device is moved.
    if (d.m_Owner.empty())
    {
        d.m_Owner = m_ThisHost;
        d.m_OwnerState = 3;
    }
    return 0;
}

// Checks a request and hands the work to the timer; the update itself happens in RunStep. The
// checks go from device to version to storage, so the caller learns one reason at a time and can
// answer it by asking again.
int ZCSimDevices::StartUpdate(ZSMixerCommand& command)
{
    // Copies of what the update needs: the record is the caller's and is not kept.
    const auto& r = static_cast<const ZSMixerCommandFirmwareUpdate&>(command);
    const std::string mac = Bounded(r.m_MAC, sizeof r.m_MAC);
    const int kind = r.m_DeviceKind;
    const int storage = r.m_StorageIndex;
    ZSSimDevice* d = Find(mac, kind);
    if (d == nullptr)
        return kUnknownKey;
    // A device whose update is running is in m_Updating, and a second start would set off a second
    // chain of steps for it.
    if (!d->m_bConnected || d->m_bUpdateBlocked || m_Updating.count(mac) != 0)
        return kNotReady;
    const std::string offered = OfferedFor(*d);
    if (offered.empty() || CompareVersions(offered, d->m_Firmware) == 0)
    {
        // Nothing newer: a reply that is no acceptance, with no progress.
        SendStatus(0, 0, "", mac, kind);
        // Command reports this as 1, the same as a started update. The status sent just above,
        // with its reply flag at 0, is what tells the two apart.
        return 0;
    }
    // Going back to an older version takes two requests. The first enters the MAC and is refused;
    // the second finds it entered and goes on. The comparison stands first so that an ordinary
    // update enters nothing.
    if (CompareVersions(d->m_Firmware, offered) > 0 && m_DowngradeAsked.insert(mac).second)
        return kNewerFirmware;
    // Just a server with two or more storage devices needs a choice. With two of them, indices 0
    // and 1 pass and -1 is answered with the request to choose; with one or none the index is
    // ignored.
    if (d->m_Kind == ZSSimDevice::eServer && d->m_Storage.size() > 1 &&
        (storage < 0 || storage >= static_cast<int>(d->m_Storage.size())))
        return kChooseStorage;
    // The consent to an older version is used up once the update starts, so a later downgrade asks
    // again. It is kept when the storage choice is refused, which spares the user the same
    // question twice.
    m_DowngradeAsked.erase(mac);
    m_Updating.insert(mac);
    const uint64_t generation = m_Generation;
    // Even the first step goes through the timer. RunStep takes m_Mutex, which this method holds,
    // so calling it directly would block for good.
    After(0, [this, mac, generation] { RunStep(mac, 0, generation); });
    return 0;
}

// Carries out one step of an update and plans the next, so that the lock is free between steps.
// The MAC is passed along and not a pointer, because the device list may have been replaced by the
// time the step runs.
void ZCSimDevices::RunStep(const std::string& mac, std::size_t step, uint64_t generation)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Ends the chain quietly if the network was seeded again, the update is no longer listed or
    // the steps are used up.
    if (generation != m_Generation || m_Updating.count(mac) == 0 || step >= m_Network.m_Steps.size())
        return;
    ZSSimDevice* d = Find(mac);
    if (d == nullptr)
        return;
    const int progress = m_Network.m_Steps[step];
    // Looked up at each step, so a script set while an update is running takes effect from its
    // next step.
    const auto script = m_Network.m_Scripts.find(mac);
    if (script != m_Network.m_Scripts.end())
    {
        const ZSSimFirmwareScript& s = script->second;
        // The first step at or past the limit fails. With steps 0, 25, 50, 100 and fail_at 30, the
        // statuses for 0 and 25 go out and the step at 50 sends the code in place of a progress.
        if (s.m_FailAt >= 0 && progress >= s.m_FailAt)
        {
            m_Updating.erase(mac);
            m_UpdateEnded.notify_all();
            SendStatus(1, s.m_Code, s.m_Text, mac, d->m_Kind);
            return;
        }
        // A step equal to the limit is still reported and the next one is not: stop_at 50 shows 50
        // and then nothing. The MAC stays in m_Updating, so a further update of this device is
        // refused until the network is seeded again.
        if (s.m_StopAt >= 0 && progress > s.m_StopAt)
        {
            // The device went silent: no more status, the update never ends.
            return;
        }
    }
    if (progress >= 100)
    {
        // The device restarts with its new firmware: off the network for a while, then back. Its
        // version is the device's own from now on, kept over the fixture's.
        d->m_Firmware = OfferedFor(*d);
        d->m_bFirmwareUpdated = true;
        d->m_bUpdateAvailable = false;
        d->m_bConnected = false;
        // Saved at once, so the new version is stored even if the restart is not waited for.
        SaveLocked();
        m_Updating.erase(mac);
        m_UpdateEnded.notify_all();
        SendStatus(1, 100, "Firmware update complete.", mac, d->m_Kind);
        NotifyInventory();
        // The status and an inventory with the device offline go out first; this brings it back
        // later. The function runs from the timer without the lock above, so it locks, searches
        // for the device and checks the generation anew.
        After(m_Network.m_RestartMs, [this, mac, generation] {
            std::lock_guard<std::mutex> relock(m_Mutex);
            ZSSimDevice* back = Find(mac);
            if (generation != m_Generation || back == nullptr)
                return;
            back->m_bConnected = true;
            NotifyInventory();
        });
        return;
    }
    SendStatus(1, progress, "Updating firmware " + std::to_string(progress) + "%", mac, d->m_Kind);
    // The delay is read at this moment, so a change by SetFirmwareStepMs counts from the next wait
    // on.
    After(m_Network.m_StepMs, [this, mac, step, generation] { RunStep(mac, step + 1, generation); });
}

void ZCSimDevices::StopIdentify(const std::string& mac, uint64_t identify)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ZSSimDevice* d = Find(mac);
    // Nothing is done if the light is already off or if it was switched on again since: the number
    // in the device is then a newer one, and its own timer ends it.
    if (d == nullptr || !d->m_bIdentifying || d->m_Identify != identify)
        return;
    d->m_bIdentifying = false;
    if (!m_ParamSink)
        return;
    ZSMixerParamIdentifyDevice stopped(d->m_Kind);
    stopped.m_DeviceID = mac.c_str();
    stopped.m_Value = 0;
    m_ParamSink(stopped);
}

// The value in progress is a percentage or, for a failure, the script's negative code. replyFlag
// is 1 for the statuses of a running update and 0 for the answer that nothing is to be done.
void ZCSimDevices::SendStatus(int replyFlag, int progress, const std::string& text, const std::string& mac, int kind)
{
    if (!m_DeliverySink)
        return;
    // The texts are captured by value, since the function may run after this one has returned. The
    // status record is built inside it and lives for the length of the client's call.
    m_DeliverySink([replyFlag, progress, text, mac, kind](ZCTx_App_Interface* client) {
        // The field at 32 stays zero: the record is the console's and freed after the call.
        ZSMixerCommandFirmwareUpdate status;
        status.m_Result = replyFlag;
        status.m_Progress = progress;
        status.m_DeviceKind = kind;
        status.SetMAC(mac.c_str());
        status.SetStatusText(text.c_str());
        ZSNotificationWrapper wrapper{&status, ZSNotificationWrapper::eFamilyEngineStruct, 0};
        client->NotifySurface(&wrapper);
    });
}

// Runs fn later from the timer. The callers hold m_Mutex and their functions take it, so fn must
// not be run from within this call.
void ZCSimDevices::After(int ms, std::function<void()> fn)
{
    m_Timer.After(ms, std::move(fn));
}

// ---- test interface ---------------------------------------------------------------------------------

void ZCSimDevices::ScriptFirmware(const std::string& mac, int failAt, int code, const std::string& text, int stopAt)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Creates the script if the device has none and replaces all its parts otherwise. A negative
    // failAt or stopAt switches that part off.
    ZSSimFirmwareScript& s = m_Network.m_Scripts[Lower(mac)];
    s.m_FailAt = failAt;
    s.m_Code = code;
    s.m_Text = text;
    s.m_StopAt = stopAt;
}

// A negative delay is taken as 0. A wait that has begun keeps its length.
void ZCSimDevices::SetFirmwareStepMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Network.m_StepMs = std::max(0, ms);
}

// The common path of the test interface: it locks, finds the device by its MAC in either letter
// case and runs fn on it. fn runs with the lock held, so it may use the methods that expect this
// but none that lock. False means no such device, and fn was not run.
bool ZCSimDevices::WithDevice(const std::string& mac, const std::function<void(ZSSimDevice&)>& fn)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ZSSimDevice* d = Find(Lower(mac));
    if (d == nullptr)
        return false;
    fn(*d);
    return true;
}

bool ZCSimDevices::SetDeviceConnected(const std::string& mac, bool connected)
{
    // The inventory is sent even if the state was the same before. NotifyInventory fits here
    // because it expects the lock that WithDevice holds.
    return WithDevice(mac, [this, connected](ZSSimDevice& d) {
        d.m_bConnected = connected;
        NotifyInventory();
    });
}

bool ZCSimDevices::SetDeviceCompatible(const std::string& mac, bool compatible)
{
    // No notice goes out with the change. The program hears of it at the next rescan or through
    // NotifyIncompatible.
    return WithDevice(mac, [compatible](ZSSimDevice& d) { d.m_bCompatible = compatible; });
}

void ZCSimDevices::NotifyIncompatible(const std::string& mac)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Sends the notice for the MAC as given, without looking for the device or its compatibility,
    // so a test can also announce one the network does not have.
    NotifyIncompatibleLocked(Lower(mac));
}

bool ZCSimDevices::DeviceFirmware(const std::string& mac, std::string& version)
{
    return WithDevice(mac, [&version](ZSSimDevice& d) { version = d.m_Firmware; });
}

bool ZCSimDevices::DevicePlace(const std::string& mac, int& bank, int& slot)
{
    return WithDevice(mac, [&bank, &slot](ZSSimDevice& d) {
        // Reported as -1 when the device is not assigned, the same view the inventory record
        // gives.
        bank = d.m_bAssigned ? d.m_Bank : -1;
        slot = d.m_bAssigned ? d.m_Slot : -1;
    });
}

bool ZCSimDevices::DevicePanel(const std::string& mac, std::string& title, std::string& text)
{
    // Two short lines, as a notice shows them: where the device stands, and what it is.
    return WithDevice(mac, [&title, &text](ZSSimDevice& d) {
        title = (d.m_Name.empty() ? d.m_Model : d.m_Name) +
                (d.m_bAssigned ? ": bank " + std::string(1, static_cast<char>('A' + d.m_Bank)) + ", slot " +
                                     std::to_string(d.m_Slot + 1)
                               : std::string(": not assigned"));
        text = d.m_Model;
        // The channel counts are those of the inventory, with a host's driver channels taking
        // precedence. The part is left out when both are 0, so a device without channels shows
        // model and firmware alone.
        const int inputs = SimDevices_Channels(d, false);
        const int outputs = SimDevices_Channels(d, true);
        if (inputs > 0 || outputs > 0)
            text += ", " + std::to_string(inputs) + " in, " + std::to_string(outputs) + " out";
        text += ", firmware " + d.m_Firmware;
    });
}

int ZCSimDevices::DeviceKind(const std::string& mac)
{
    // Stays -1 for an unknown MAC, since fn is then not run and WithDevice's answer is not looked
    // at.
    int kind = -1;
    WithDevice(mac, [&kind](ZSSimDevice& d) { kind = d.m_Kind; });
    return kind;
}

// Counts the slots before the device by the bank sizes of the fixture, unlike
// SimDevices_AssignIndex with its fixed bank length. With banks of 64 and 32, slot 3 of bank 1 is
// 64 + 3 = 67. A device in no bank, such as a server, gives -1.
int ZCSimDevices::AbsoluteTrackLocked(const ZSSimDevice& d) const
{
    if (!d.m_bAssigned || d.m_Bank < 0 || d.m_Slot < 0)
        return -1;
    int absolute = d.m_Slot;
    // A bank missing from the fixture's list adds nothing, so the loop ends with the list even if
    // the device's bank is a later one.
    for (int b = 0; b < d.m_Bank && b < static_cast<int>(m_Network.m_Banks.size()); ++b)
        absolute += m_Network.m_Banks[static_cast<std::size_t>(b)];
    return absolute;
}

bool ZCSimDevices::HostTrack(const std::string& mac, int& absolute)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const ZSSimDevice* d = Find(mac, ZSSimDevice::eHost);
    // The position is written to absolute before it is tested, so a host without a place leaves -1
    // there and answers false. For an unknown host absolute is not changed.
    return d != nullptr && (absolute = AbsoluteTrackLocked(*d)) >= 0;
}

// An empty text can mean an unknown device as well as one without a name; DeviceKind tells them
// apart.
std::string ZCSimDevices::DeviceName(const std::string& mac)
{
    std::string name;
    WithDevice(mac, [&name](ZSSimDevice& d) { name = d.m_Name; });
    return name;
}

std::string ZCSimDevices::AssignedName(int absoluteIndex)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Takes the number made by SimDevices_AssignIndex, not the one HostTrack gives. Devices that
    // are not assigned or have no slot are skipped, and an unused place answers an empty text.
    for (const ZSSimDevice& d : m_Network.m_Devices)
        if (d.m_bAssigned && d.m_Slot >= 0 && SimDevices_AssignIndex(d.m_Bank, d.m_Slot) == absoluteIndex)
            return d.m_Name;
    return std::string();
}

bool ZCSimDevices::DeviceIdentifying(const std::string& mac, bool& on)
{
    return WithDevice(mac, [&on](ZSSimDevice& d) { on = d.m_bIdentifying; });
}

std::string ZCSimDevices::SelectedInterface()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A negative index becomes a very large number in the cast, so the one comparison below covers
    // both ends of the range and an empty list too.
    const auto i = static_cast<std::size_t>(m_Network.m_Interface);
    return i < m_Network.m_Interfaces.size() ? m_Network.m_Interfaces[i] : std::string();
}

void ZCSimDevices::AudioParams(int& bufferSize, int& nativeBufferSize, int& serverBufferMode)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    bufferSize = m_Network.m_BufferSize;
    nativeBufferSize = m_Network.m_NativeBufferSize;
    serverBufferMode = m_Network.m_ServerBufferMode;
}

int ZCSimDevices::RescanCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Rescans;
}

// Waits until no update is running; true at once if there is none, false when the time is up
// first. A device that a script silenced stays listed, so waiting for it runs out. True does not
// mean the device is back online, as its restart comes after the update has ended.
bool ZCSimDevices::WaitForUpdates(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The wait gives m_Mutex up while it sleeps, which lets RunStep take it and finish. The set is
    // tested again after a wake-up, so the end of one of several updates does not end the wait.
    return m_UpdateEnded.wait_for(lock, bound, [this] { return m_Updating.empty(); });
}
