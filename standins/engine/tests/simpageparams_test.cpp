// Every parameter a page or a menu of the program reads or writes, asked of a fresh simulated
// console of each fixture the program ships, the record built as the page builds it: a read answers
// what the console keeps (the fixture's value, or the value a console nobody set holds), and a write
// the page makes is taken and read back. The fixture's own file says what each answer must be.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "simconsoletestsupport.h"
#include "zcmixerapiparamtraitsregistry.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsmixerpresetcommand.h"
#include "zsvndevicefields.h"

namespace {

using namespace tqMixerNS;

// ---- what a fixture holds, read from its file --------------------------------------------------

struct ZSFactDevice
{
    // ReadFacts turns the file's word into this number: "io" gives 0, "host" gives 1 and any other
    // word gives 3. The same numbers go to the console in the requests that name a kind of device,
    // so they can't be renumbered here alone.
    int m_Kind = 0;  // 0 I/O, 1 host, 3 server
    // Kept in lower case, since the rows compare it letter by letter with the ids the console
    // answers.
    std::string m_MAC;
    std::string m_Name;
    std::string m_Model;
    std::string m_Firmware;
    // Worked out rather than read: true when the file gives both a bank and a slot of 0 or more. A
    // device with just a slot, as a server may have, doesn't count as placed.
    bool m_bPlaced = false;
    int m_Bank = -1;
    int m_Slot = -1;
    int m_Inputs = 0;
    int m_Outputs = 0;
    // When above 0 on a host it takes the place of both its input and its output count in the
    // expected texts, so a host of 2x2 with 64 driver channels is expected as 64x64.
    int m_DriverChannels = 0;
    // A server whose entry has no temperature is expected to read as this -1 too.
    int m_Temperature = -1;
    // The length of the file's list, not a value in it. The same goes for m_Storage.
    std::size_t m_Cores = 0;
    std::size_t m_Storage = 0;
};

// The expected side of the table: what the console should answer, worked out from the fixture's
// file without asking the console. A member's starting value is the answer expected when the file
// leaves that key out, so a changed default in the console has to be changed here as well.
struct ZSFacts
{
    // The file's name without its folder, shown in the trace of a failure.
    std::string m_Name;
    std::string m_ThisHost;
    // Set when the file has a network section at all. Without one the members from m_Interfaces to
    // m_Rate, the banks, the buffers and the devices keep their starting values, and the rows that
    // need a network are left out.
    bool m_bNetwork = false;
    std::string m_SessionsRoot;  // "" without one
    std::string m_FirmwareFolder;
    std::vector<std::string> m_Interfaces;
    // A place in m_Interfaces. The rows check the list for being empty but not this number against
    // its length, so a fixture has to give one that lies inside its list.
    int m_Interface = 0;
    int m_LinkMbps = 1000;
    // In the file's order. The row that chooses a sample rate writes the first of them, so a
    // fixture with a network needs at least one.
    std::vector<int> m_Rates;
    int m_Rate = 48000;
    std::vector<int> m_Banks;
    // size, native, server mode, driver mode, as a console nobody set holds them
    int m_Buffers[4] = {256, 128, 1, 0};
    // Held in lower case. The clock row expects 1 for "master" and 0 for any other word.
    std::string m_ClockPreference = "slave";
    std::map<std::string, std::string> m_Offered;  // model -> version
    // In the file's order, which matters: First takes the earliest match, and the expected device
    // lists are compared with the console's as joined text, so another order would fail.
    std::vector<ZSFactDevice> m_Devices;
    // By parameter type number, the way the file's settings section writes them. The scenes
    // section's delete_warning is put in here too, under its own type.
    std::map<int, int> m_Settings;
    std::vector<std::string> m_Scenes;
    // The file's value as it stands. The row for it expects -1 when the fixture has no scenes,
    // whatever is given here.
    int m_Recalled = -1;
    // May be shorter than the number of slots; HeldHot fills the rest with -1.
    std::vector<int> m_Hot;
    int m_Inputs = 32;
    // Driver name to status text. A map, so the names come out sorted, and the rows expect the
    // console to list its drivers in that order.
    std::map<std::string, std::string> m_Surfaces;
    int m_BankDeviceLimit = 4;
    std::size_t m_SafeControls = 0;  // the recall-safe list's control ids
    bool m_bSafeRouting = false;
    std::size_t m_SafeParams = 0;

    // The first device of a kind, placed or not; null for none.
    const ZSFactDevice* First(int kind, bool placed = false) const
    {
        // The inner test lets any device of the kind through while placed is false and asks for
        // m_bPlaced when it is true. The pointer goes into m_Devices, so it holds only as long as
        // that vector isn't changed or destroyed.
        for (const ZSFactDevice& d : m_Devices)
            if (d.m_Kind == kind && (!placed || d.m_bPlaced))
                return &d;
        return nullptr;
    }
    std::string MACOf(int kind, bool placed = false) const
    {
        // A fixture without such a device gives an empty id here rather than a null pointer, so a
        // row that builds its request from this asks with an empty text.
        const ZSFactDevice* d = First(kind, placed);
        return d != nullptr ? d->m_MAC : std::string();
    }
    int Setting(int type, int otherwise) const
    {
        // The fallback covers a type the fixture doesn't mention. A setting the file gives as 0 is
        // found and answered as 0, not replaced by the fallback.
        const auto it = m_Settings.find(type);
        return it != m_Settings.end() ? it->second : otherwise;
    }
    // The absolute track index of a placed device: the slot after the sizes of the banks before.
    int TrackOf(const ZSFactDevice& d) const
    {
        int track = d.m_Slot;
        for (int b = 0; b < d.m_Bank && b < static_cast<int>(m_Banks.size()); ++b)
            track += m_Banks[static_cast<std::size_t>(b)];
        return track;
    }
};

std::string Lower(std::string text)
{
    // The cast to unsigned char comes first because std::tolower is undefined for a negative
    // value, which a char above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Puts real folders in place of a fixture path's placeholders. They must be the same folders the
// test sets in the environment for that fixture, since the rows compare the result with the paths
// the console answers.
std::string Expanded(std::string path, const std::string& home)
{
    const std::pair<const char*, std::string> placeholders[] = {
        {"{data}", home + "/data"}, {"{public}", home + "/public"}, {"{config}", home + "/config"}};
    // Each pass searches from the start again until the placeholder is gone, so a path may hold it
    // more than once. With the home /h/a.yaml, "{data}/Shows" becomes "/h/a.yaml/data/Shows". A
    // home that itself held a placeholder would keep the loop from ending.
    for (const auto& p : placeholders)
        for (std::size_t at = path.find(p.first); at != std::string::npos; at = path.find(p.first))
            path.replace(at, std::string(p.first).size(), p.second);
    return path;
}

// Falls back only when the key is absent. A value that is there but doesn't convert to T makes
// yaml-cpp throw, so a mistyped fixture fails the test instead of being read as the default.
template <typename T>
T Or(const YAML::Node& node, T otherwise)
{
    return node ? node.as<T>() : otherwise;
}

// A map's key inside another, or none: a missing map has no keys.
YAML::Node At(const YAML::Node& node, const char* map, const char* key)
{
    // Indexing a const node doesn't add the key, so a lookup of a section the file lacks leaves
    // the document as it was.
    const YAML::Node inner = node[map];
    // The test for a defined node has to come first, as yaml-cpp throws when asked for the type of
    // a node that isn't there. The undefined node returned otherwise counts as false, which lets
    // Or take its default.
    return inner && inner.IsMap() ? inner[key] : YAML::Node(YAML::NodeType::Undefined);
}

// Goes through the file section by section, each one optional. The network section comes last
// because its absence ends the reading, so whatever is needed by rows that run without a network
// has to be read ahead of that return.
ZSFacts ReadFacts(const std::string& file, const std::string& home)
{
    ZSFacts f;
    // Everything after the last slash. For a name without a slash rfind gives npos, and adding 1
    // wraps to 0, so the whole text is kept.
    f.m_Name = file.substr(file.rfind('/') + 1);
    // The node is const so that looking up a missing key gives an undefined node and adds nothing.
    // LoadFile throws when the file is missing or isn't valid YAML.
    const YAML::Node root = YAML::LoadFile(file);
    f.m_ThisHost = Or<std::string>(At(root, "console", "this_host"), "");
    // The input count is 16 doubled once for each step of the index: 0 gives 16, 1 gives 32 and 2
    // gives 64. A file without the index counts as 1, hence 32.
    f.m_Inputs = 16 << Or<int>(At(root, "mixer", "config_index"), 1);
    // The declaration inside the condition is false for an absent section, so the root stays empty
    // and the rows that need a sessions folder are left out.
    if (const YAML::Node sessions = root["sessions"])
        f.m_SessionsRoot = Expanded(Or<std::string>(sessions["root"], ""), home);
    if (const YAML::Node firmware = root["firmware"])
    {
        f.m_FirmwareFolder = Expanded(Or<std::string>(firmware["folder"], ""), home);
        // Model to version. A model not listed here is expected to be answered with an empty
        // version.
        if (firmware["offered"])
            for (const auto& kv : firmware["offered"])
                f.m_Offered[kv.first.as<std::string>()] = kv.second.as<std::string>();
    }
    // The keys are parameter type numbers, not names; a key that isn't a number throws.
    if (root["settings"])
        for (const auto& kv : root["settings"])
            f.m_Settings[kv.first.as<int>()] = kv.second.as<int>();
    if (const YAML::Node scenes = root["scenes"])
    {
        // Each scene has to have a name, as the conversion below throws without one. The notes,
        // locks and scopes of the scenes aren't read, which is why the rows for them have no
        // expected first answer or a fixed one.
        if (scenes["list"])
            for (const YAML::Node& scene : scenes["list"])
                f.m_Scenes.push_back(scene["name"].as<std::string>());
        f.m_Recalled = Or<int>(scenes["recalled"], -1);
        if (scenes["hot"])
            f.m_Hot = scenes["hot"].as<std::vector<int>>();
        // Filed under its parameter type so that the DELETE row, built by Setting like the plain
        // settings, finds it. It is read after the settings section, so it wins if a file gives
        // both.
        if (scenes["delete_warning"])
            f.m_Settings[eMixerParamType_DeleteScenesWarning] = scenes["delete_warning"].as<int>();
    }
    if (const YAML::Node safe = root["recall_safe"])
    {
        // The two lists are held to their length alone: the rows compare how many entries the
        // console holds, not which ones.
        f.m_SafeControls = safe["cids"] ? safe["cids"].size() : 0;
        f.m_bSafeRouting = Or<bool>(safe["routing"], false);
        f.m_SafeParams = safe["pars"] ? safe["pars"].size() : 0;
    }
    if (root["surfaces"])
        for (const auto& kv : root["surfaces"])
            f.m_Surfaces[kv.first.as<std::string>()] = kv.second.as<std::string>();
    // Read ahead of the network section because its row is asked on every fixture, with a network
    // or without.
    f.m_BankDeviceLimit = Or<int>(At(root, "app_logic", "bank_device_limit"), 4);
    const YAML::Node n = root["network"];
    // Leaves m_bNetwork false and the device list empty, which makes Meets turn down both the
    // network rows and the server rows.
    if (!n)
        return f;
    f.m_bNetwork = true;
    if (n["interfaces"])
        f.m_Interfaces = n["interfaces"].as<std::vector<std::string>>();
    f.m_Interface = Or<int>(n["interface"], 0);
    f.m_LinkMbps = Or<int>(n["link_mbps"], 1000);
    if (n["rates"])
        f.m_Rates = n["rates"].as<std::vector<int>>();
    f.m_Rate = Or<int>(n["rate"], 48000);
    if (n["banks"])
        f.m_Banks = n["banks"].as<std::vector<int>>();
    // The order has to be that of m_Buffers: the rows use index 2 as the server's mode and index 3
    // as the driver's.
    const char* const buffers[] = {"size", "native", "server_mode", "driver_mode"};
    // The current value is its own fallback, so a file that sets just the size, say 64, gives 64,
    // 128, 1, 0.
    for (int i = 0; i < 4; ++i)
        f.m_Buffers[i] = Or<int>(At(n, "buffers", buffers[i]), f.m_Buffers[i]);
    f.m_ClockPreference = Lower(Or<std::string>(n["clock_preference"], "slave"));
    if (n["devices"])
        for (const YAML::Node& node : n["devices"])
        {
            // Kind and mac are required, and their conversions throw without them. The rest may be
            // left out and then take the values a device starts with.
            ZSFactDevice d;
            const std::string kind = node["kind"].as<std::string>();
            d.m_Kind = kind == "io" ? 0 : kind == "host" ? 1 : 3;
            d.m_MAC = Lower(node["mac"].as<std::string>());
            d.m_Name = Or<std::string>(node["name"], "");
            d.m_Model = Or<std::string>(node["model"], "");
            d.m_Firmware = Or<std::string>(node["fw"], "");
            d.m_Bank = Or<int>(node["bank"], -1);
            d.m_Slot = Or<int>(node["slot"], -1);
            // Both are needed: a bank of 0 with no slot leaves the slot at -1 and the device
            // unplaced.
            d.m_bPlaced = d.m_Bank >= 0 && d.m_Slot >= 0;
            d.m_Inputs = Or<int>(node["inputs"], 0);
            d.m_Outputs = Or<int>(node["outputs"], 0);
            d.m_DriverChannels = Or<int>(node["driver_channels"], 0);
            d.m_Temperature = Or<int>(node["temperature"], -1);
            d.m_Cores = node["cores"] ? node["cores"].size() : 0;
            d.m_Storage = node["storage"] ? node["storage"].size() : 0;
            f.m_Devices.push_back(d);
        }
    return f;
}

// ---- the rows ------------------------------------------------------------------------------------

// What a row needs of the fixture for a page to ask it at all: the tiles of a network, a scene to
// select, a sessions or firmware folder.
enum ZENeed
{
    // These rows run on each shipped fixture, so what they expect has to hold for one without a
    // network, scenes or sessions folder too.
    eAlways,
    eNetwork,   // the network section
    eSessions,  // a sessions root
    eFirmware,  // a firmware folder
    eScenes,    // a scene in the list
    eServer,    // a DSP server's tile
};

using ZTRead = std::function<std::string(ZCRx_App&, const ZSFacts&)>;
using ZTHeld = std::function<std::string(const ZSFacts&)>;
using ZTWrite = std::function<int(ZCRx_App&, const ZSFacts&)>;

// One parameter as one page uses it. The reads and the expectations both come as text, so
// parameters with quite different records can sit in one table and be compared the same way. The
// functions that take the facts get them at each call, so one table serves all the fixtures.
struct ZSPageParam
{
    // Also the key under which the test counts the answers and the coverage test looks up the
    // names found in the sources.
    int m_Type;
    const char* m_Where;  // the page or menu that reads or writes it
    ZENeed m_Need;
    ZTRead m_Read;               // the page's read (or, of a parameter the page only writes, the read back)
    // Null when the fixture doesn't tell the answer: then the read just has to be taken, whatever
    // it says.
    ZTHeld m_Held;               // what the console keeps, from the fixture, in the read's words
    // Null for a parameter that is only read. The function returns 0 when the console took the
    // write, and any other number fails the row.
    ZTWrite m_Write = nullptr;   // the page's write
    // Null together with a write means that being taken is all that is checked, with no read back.
    ZTHeld m_Written = nullptr;  // what the read answers after it
};

// The read's answer as text, or "refused <code>".
template <typename R, typename Show>
std::string Ask(ZCRx_App& rx, R& record, Show show)
{
    // The record is shown only after a result of 0, so a refusal can't pass off the record's
    // starting values as an answer. The test and Written look for the leading "refused", so no
    // show function should give a text that starts with that word.
    const int result = rx.GetMixerParam(&record);
    return result != 0 ? "refused " + std::to_string(result) : show(record);
}

// The value goes in with the request, for parameters that are asked by an index: the scene lock's
// row sends 0 for the first scene. The same member brings the answer back.
std::string Value(ZCRx_App& rx, int type, int value = 0)
{
    ZSMixerParam record(type);
    record.m_Value = value;
    return Ask(rx, record, [](const ZSMixerParam& r) { return std::to_string(r.m_Value); });
}

// Hands back the console's own result, so a refused write shows up as such in the row.
int SetValue(ZCRx_App& rx, int type, int value)
{
    ZSMixerParam record(type);
    record.m_Value = value;
    return rx.SetMixerParam(&record);
}

// A text record's value, as a page reads a setting that carries a text too.
std::string TextValue(ZCRx_App& rx, int type)
{
    // Differs from Value in the record it sends. The text it carries is left empty and not looked
    // at; the answer is the number.
    ZSMixerParamStr record(type);
    return Ask(rx, record, [](const ZSMixerParamStr& r) { return std::to_string(r.m_Value); });
}

int SetTextValue(ZCRx_App& rx, int type, int value)
{
    ZSMixerParamStr record(type);
    record.m_Value = value;
    return rx.SetMixerParam(&record);
}

// The request's key and the answer share the record's text: a device's id goes in, and the name or
// version comes out of the same member. Parameters without a key are asked with an empty text and
// 0.
std::string Text(ZCRx_App& rx, int type, const std::string& key = "", int value = 0)
{
    ZSMixerParamStr record(type);
    record.m_Str = key.c_str();
    record.m_Value = value;
    return Ask(rx, record, [](const ZSMixerParamStr& r) { return std::string(r.m_Str.c_str()); });
}

// A plain setting a page reads and writes: the fixture's value, else the one a console nobody set
// holds; a write of another value reads back.
ZSPageParam Setting(int type, const char* where, int unset, int written)
{
    // The written value should differ from the one held before, or the read back would prove
    // nothing. For the save interval, a fixture without it expects 300000, the write sends 600000,
    // and the next read has to say 600000.
    return {type,
            where,
            eAlways,
            [type](ZCRx_App& rx, const ZSFacts&) { return Value(rx, type); },
            [type, unset](const ZSFacts& f) { return std::to_string(f.Setting(type, unset)); },
            [type, written](ZCRx_App& rx, const ZSFacts&) { return SetValue(rx, type, written); },
            [written](const ZSFacts&) { return std::to_string(written); }};
}

// A request or a flag a page only writes: taken, and kept as written.
ZSPageParam Written(int type, const char* where, int value)
{
    // Until the first write the console may refuse the read. That refusal is given a name of its
    // own on both sides, so the row passes before the write and still shows afterwards that the
    // value was kept.
    return {type,
            where,
            eAlways,
            [type](ZCRx_App& rx, const ZSFacts&) {
                // Asking rfind from position 0 can match at the start only, so it tests the prefix
                // without searching the rest of the text.
                const std::string read = Value(rx, type);
                return read.rfind("refused", 0) == 0 ? std::string("not written yet") : read;
            },
            [type](const ZSFacts& f) {
                // A fixture that sets the type in its settings section expects that value from the
                // start instead of a refusal.
                return f.m_Settings.count(type) != 0 ? std::to_string(f.m_Settings.at(type)) : "not written yet";
            },
            [type, value](ZCRx_App& rx, const ZSFacts&) { return SetValue(rx, type, value); },
            [value](const ZSFacts&) { return std::to_string(value); }};
}

// The separator goes ahead of each name but the first, so one name stands alone and an empty list
// gives an empty text. Order and repeats are kept, which makes the comparisons strict about both.
std::string Names(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& n : names)
        joined += (joined.empty() ? "" : ", ") + n;
    return joined;
}

// The result travels with the record so that the caller can look at it before it trusts the lists.
// The record is moved into the pair, and the caller owns it from then on.
auto Inventory(ZCRx_App& rx, int type)
{
    auto record = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(type);
    const int result = rx.GetMixerParam(record.get());
    return std::make_pair(result, std::move(record));
}

// A device list as the tiles show it: each device's name, place and channels.
std::string DeviceList(const ZSVNInventory& list)
{
    // The loop runs to the list's valid count, not to a raw count the record may carry. A device
    // at bank 0, slot 2 with 16 inputs and 8 outputs gives "Stage 0/2 16x8". HeldDevices has to
    // write the same words.
    std::vector<std::string> devices;
    for (uint32_t i = 0; i < list.GetValidCount(); ++i)
    {
        const ZSVNDevice& d = list.m_Devices[i];
        devices.push_back(VNDeviceField::GetName(d) + " " + std::to_string(d.m_BankIndex) + "/" +
                          std::to_string(d.m_SlotIndex) + " " + std::to_string(d.m_NumInputs) + "x" +
                          std::to_string(d.m_NumOutputs));
    }
    return Names(devices);
}

// Builds from the fixture the text DeviceList builds from the console's answer, for one kind of
// device at a time. The two have to stay alike to the last space, and what the console changes on
// the way, such as a host's channel counts, is worked out again here.
std::string HeldDevices(const ZSFacts& f, int kind, bool placedOnly)
{
    std::vector<std::string> devices;
    for (const ZSFactDevice& d : f.m_Devices)
    {
        // With placedOnly an unplaced I/O box or host is left out, but a server is kept whatever
        // its place, since it needn't have a bank.
        if (d.m_Kind != kind || (placedOnly && !d.m_bPlaced && kind != 3))
            continue;
        const bool placed = d.m_bPlaced || kind == 3;
        // A host's driver channels stand for both directions when the file gives them; the other
        // kinds, and a host without them, show their own counts.
        const int inputs = kind == 1 && d.m_DriverChannels > 0 ? d.m_DriverChannels : d.m_Inputs;
        const int outputs = kind == 1 && d.m_DriverChannels > 0 ? d.m_DriverChannels : d.m_Outputs;
        // An unplaced box or host is expected at -1/-1. A server is expected with -1 for its bank
        // and the slot from the file, so one at slot 0 shows as "-1/0".
        devices.push_back(d.m_Name + " " + std::to_string(placed && kind != 3 ? d.m_Bank : -1) + "/" +
                          std::to_string(placed ? d.m_Slot : -1) + " " + std::to_string(inputs) + "x" +
                          std::to_string(outputs));
    }
    return Names(devices);
}

std::string Inventories(ZCRx_App& rx, int type)
{
    // The result is checked before the lists are read. On success the three lists are joined into
    // one text, so one comparison covers all kinds of device, and a device that turned up under
    // the wrong kind would show.
    const auto read = Inventory(rx, type);
    if (read.first != 0)
        return "refused " + std::to_string(read.first);
    return "io: " + DeviceList(read.second->m_IODevices) + "; hosts: " + DeviceList(read.second->m_Hosts) +
           "; servers: " + DeviceList(read.second->m_Servers);
}

std::string BufferModes(ZCRx_App& rx, int type)
{
    ZSMixerParamBufferAvailModes modes(type);
    // An answer with no entries or with a current index outside them is put into words of its own,
    // so the entry below is never taken from outside the list.
    return Ask(rx, modes, [](const ZSMixerParamBufferAvailModes& m) {
        if (m.GetValidCount() == 0 || m.m_CurrentIndex < 0 ||
            m.m_CurrentIndex >= static_cast<int32_t>(m.GetValidCount()))
            return std::string("no current mode of ") + std::to_string(m.m_Count);
        // The menu: each mode's latency at the first mode's rate, the current one checked.
        const ZSBufferModeEntry& current = m.m_Modes[m.m_CurrentIndex];
        // The text gives the chosen entry's mode id, not its place in the list. With five entries
        // whose first is at 48000 and a chosen id of 3 it reads "5 modes at 48000 Hz, mode 3
        // checked".
        return std::to_string(m.GetValidCount()) + " modes at " + std::to_string(m.m_Modes[0].m_SampleRate) +
               " Hz, mode " + std::to_string(current.m_ModeID) + " checked";
    });
}

// The five is fixed: each fixture is expected to offer the same number of modes, and only the rate
// and the checked mode follow the file.
std::string HeldModes(const ZSFacts& f, int mode)
{
    return "5 modes at " + std::to_string(f.m_Rate) + " Hz, mode " + std::to_string(mode) + " checked";
}

// A -1 leaves that mode as it is, which lets each menu write its own without touching the other.
// Writing -1 and 3, then 4 and -1, leaves the driver at 3 and the server at 4. The other members
// go as a new record has them.
int WriteBuffers(ZCRx_App& rx, int serverMode, int driverMode)
{
    ZSMixerParamAudioParams audio;
    audio.m_ServerBufferMode = serverMode;
    audio.m_DriverBufferMode = driverMode;
    return rx.SetMixerParam(&audio);
}

// The device is named by its id in the record and its kind goes in the value. The answer's input
// count is one number, while the output count is the first entry of an array.
std::string Channels(ZCRx_App& rx, const std::string& mac, int kind)
{
    auto channels = MakeMixerParamRecord<ZSMixerParamDeviceChannelsInfo>();
    channels->m_DeviceID = mac.c_str();
    channels->m_Value = kind;
    return Ask(rx, *channels, [](const ZSMixerParamDeviceChannelsInfo& c) {
        return std::to_string(c.m_ChannelInfo) + " in, " + std::to_string(c.m_ChannelInfo2[0]) + " out";
    });
}

// Serves as the read before the write and as the read back after it, with the host's id as the
// key.
std::string DriverChannels(ZCRx_App& rx, const std::string& mac)
{
    ZSMixerParamDAWChannelCount count;
    count.m_DeviceID = mac.c_str();
    return Ask(rx, count, [](const ZSMixerParamDAWChannelCount& c) { return std::to_string(c.m_Value); });
}

// Answers 0 for a fixture without a host. Otherwise the driver channels win when above 0 and the
// outputs stand in: 64 driver channels and 2 outputs give 64, while 0 and 2 give 2.
int HostChannels(const ZSFactDevice* host)
{
    return host == nullptr ? 0 : host->m_DriverChannels > 0 ? host->m_DriverChannels : host->m_Outputs;
}

// Used for the drivers offered as well as for those running; the type alone tells the two requests
// apart.
std::string Surfaces(ZCRx_App& rx, int type)
{
    ZSMixerParamSurfaceTypes types(type);
    return Ask(rx, types, [](const ZSMixerParamSurfaceTypes& t) {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < t.m_Count; ++i)
            names.push_back(t.GetEntry(i)->GetName());
        return Names(names);
    });
}

// Joins two answers in one text, the local host and the primary owner. Both rows that use it
// expect this host in both places.
std::string Ownership(ZCRx_App& rx, const std::string& mac)
{
    ZSMixerParamOwnershipInfo ownership;
    ownership.m_DeviceID = mac.c_str();
    return Ask(rx, ownership, [](const ZSMixerParamOwnershipInfo& o) {
        return std::string(o.m_Ownership.m_LocalHost.c_str()) + " holds " + o.m_Ownership.m_PrimaryOwner.c_str() + "'s";
    });
}

// The key is the host's id and the answer is its name. Before a name has been written the refusal
// itself is what the row expects.
std::string Friendly(ZCRx_App& rx, const std::string& host)
{
    ZSMixerParamHBFriendlyName friendly;
    friendly.m_DeviceID = host.c_str();
    return Ask(rx, friendly, [](const ZSMixerParamHBFriendlyName& r) { return std::string(r.m_FriendlyName.c_str()); });
}

// The lowest bit of the extra number adds ", locked", so the expected "not shared" and "shared"
// also say that this bit is clear.
std::string Preamp(ZCRx_App& rx, const std::string& mac)
{
    ZSMixerParamStr preamp(eMixerParamType_SharePreamp);
    preamp.m_Str = mac.c_str();
    return Ask(rx, preamp, [](const ZSMixerParamStr& r) {
        return std::string(r.m_Value == 1 ? "shared" : "not shared") + ((r.m_Extra1 & 1) != 0 ? ", locked" : "");
    });
}

// The kind goes into the record when it is made and the device by its id. The lowest bit of the
// extra number adds ", cannot", and the expected texts have no such ending, so they check that bit
// as well.
std::string Identify(ZCRx_App& rx, const std::string& mac, int kind)
{
    ZSMixerParamIdentifyDevice identify(kind);
    identify.m_DeviceID = mac.c_str();
    return Ask(rx, identify, [](const ZSMixerParamIdentifyDevice& r) {
        return std::string(r.m_Value != 0 ? "identifying" : "not identifying") +
               ((r.m_Extra1 & 1) != 0 ? ", cannot" : "");
    });
}

// The record serves more than one parameter, so its type is set by hand here; the write in the row
// has to do the same. An empty device id means that no host has been chosen.
std::string MainDaw(ZCRx_App& rx)
{
    ZSMixerParamLocalDAWAssignment main;
    main.m_Type = eMixerParamType_MainDAWAssignment;
    return Ask(rx, main, [](const ZSMixerParamLocalDAWAssignment& r) {
        return r.m_DeviceID.empty() ? std::string("none")
                                    : std::string(r.m_DeviceID.c_str()) + " at " + std::to_string(r.m_PositionA) + "/" +
                                          std::to_string(r.m_PositionB);
    });
}

// The channel count is shown only for a device in the rack. The row expects the other text, so it
// doesn't depend on the count.
std::string Rack(ZCRx_App& rx, const std::string& mac)
{
    ZSMixerParamAssignToCalvermint rack;
    rack.m_DeviceID = mac.c_str();
    return Ask(rx, rack, [](const ZSMixerParamAssignToCalvermint& r) {
        return r.m_Assign != 0 ? std::to_string(r.m_NumChannels) + " in the rack" : std::string("not in the rack");
    });
}

// Each option that is set adds a word after the lock state, in a fixed order, so a text without
// them says that all three are off.
std::string Lock(ZCRx_App& rx)
{
    ZSMixerParamLockOptions lock;
    return Ask(rx, lock, [](const ZSMixerParamLockOptions& l) {
        return std::string(l.m_IsLocked != 0 ? "locked" : "unlocked") + (l.m_LockRouting != 0 ? ", routing" : "") +
               (l.m_LockSurface != 0 ? ", surface" : "") + (l.m_LockPlugins != 0 ? ", plug-ins" : "");
    });
}

// One function for the lists that need nothing and for the one that is read from a file, which
// differ in what the record carries in.
std::string PresetNames(ZCRx_App& rx, int type, const std::string& file = "")
{
    auto list = std::make_unique<ZSMixerParamPresetName>(type);
    // The file's path goes into the first name with a count of 1. The answer comes back in the
    // same names, so after the read that place holds the first preset of the file.
    if (!file.empty())
    {
        list->m_Names[0] = file.c_str();
        list->m_Count = 1;
    }
    return Ask(rx, *list, [](const ZSMixerParamPresetName& p) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < p.GetNumNames(); ++i)
            names.push_back(p.GetName(i)->c_str());
        return Names(names);
    });
}

// Used as the key of the note, config and load check rows. The test doesn't write this session
// itself, so those rows also show that the started console has put it there, with the fixture's
// own input count.
std::string TemplatePath(const ZSFacts& f)
{
    return f.m_SessionsRoot + "/Templates/Empty Session.qrv";
}

// Written by the test after the engine has started and read by the import row, so both take the
// path from here.
std::string PresetFile(const ZSFacts& f)
{
    return f.m_SessionsRoot + "/two presets.xps";
}

// The slots in order with a space between, -1 for an empty one, as HeldHot writes them.
std::string Hot(ZCRx_App& rx)
{
    ZSMixerParamHotScene hot;
    return Ask(rx, hot, [](const ZSMixerParamHotScene& h) {
        std::string slots;
        for (int i = 0; i < ZSAuiHotScens::kNumSlots; ++i)
            slots += (i == 0 ? "" : " ") + std::to_string(h.m_HotScenes[i]);
        return slots;
    });
}

// Pads a short list: a fixture with [2, 0] is expected as "2 0" followed by -1 for each slot left.
std::string HeldHot(const ZSFacts& f)
{
    std::string slots;
    for (int i = 0; i < ZSAuiHotScens::kNumSlots; ++i)
        slots += (i == 0 ? "" : " ") + std::to_string(i < static_cast<int>(f.m_Hot.size()) ? f.m_Hot[i] : -1);
    return slots;
}

// Answers the number of controls alone. The scene scope's row asks through it as well, with its
// own type.
std::string RecallSafeControls(ZCRx_App& rx, int type)
{
    auto scope = std::make_unique<ZSMixerParamCIDsScope>(type);
    return Ask(rx, *scope, [](const ZSMixerParamCIDsScope& s) { return std::to_string(s.m_Count) + " controls"; });
}

// Any count other than 0 reads as safe, so the text doesn't say how many routings are listed.
std::string Routings(ZCRx_App& rx, int type)
{
    auto scope = std::make_unique<ZSMixerParamAsgsScope>(type);
    return Ask(rx, *scope,
               [](const ZSMixerParamAsgsScope& s) { return std::string(s.m_Count != 0 ? "safe" : "not safe"); });
}

std::string ParamsScope(ZCRx_App& rx, int type)
{
    auto scope = std::make_unique<ZSMixerParamParsScope>(type);
    return Ask(rx, *scope, [](const ZSMixerParamParsScope& s) { return std::to_string(s.m_Count) + " settings"; });
}

// The table's order counts. The test does all the reads first and then goes down the table again,
// writing and reading back, so a write is seen by the writes and read backs of the rows below it.
// Several network rows use the first I/O device or the placed host without a null check, so a
// fixture with a network needs one placed device of each.
std::vector<ZSPageParam> Rows()
{
    // The same numbers as m_Kind. Being constexpr, they can be used inside the lambdas below,
    // which capture nothing and so stay free of this function's locals after it returns.
    constexpr int kIO = 0, kHost = 1, kServer = 3;
    return {
        // ---- SHOW › SCENES and the top bar's scene menu ----
        {eMixerParamType_ScenesList, "SHOW > SCENES: the table", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The names in the console's order, compared with the file's order, so the row checks
             // both the count and the sequence.
             auto list = std::make_unique<ZSMixerParamScenesList>(eMixerParamType_ScenesList);
             return Ask(rx, *list, [](const ZSMixerParamScenesList& l) {
                 std::vector<std::string> names;
                 for (uint32_t i = 0; i < l.GetNumScenes(); ++i)
                     names.push_back(l.m_Scenes[i].m_Name.c_str());
                 return Names(names);
             });
         },
         [](const ZSFacts& f) { return Names(f.m_Scenes); }},
        {eMixerParamType_SceneCount, "top bar: the scene menu's pages", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SceneCount); },
         [](const ZSFacts& f) { return std::to_string(f.m_Scenes.size()); }},
        {eMixerParamType_SceneRecalledIndex, "top bar: the recalled scene", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SceneRecalledIndex); },
         [](const ZSFacts& f) { return std::to_string(f.m_Scenes.empty() ? -1 : f.m_Recalled); }},
        {eMixerParamType_SceneName, "SHOW > SCENES: a scene's name, renamed", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The value picks the scene, here the first. The row needs a scene in the list, so
             // front() on the expected side has something to give.
             ZSMixerParamSceneName name;
             name.m_Value = 0;
             return Ask(rx, name, [](const ZSMixerParamSceneName& n) { return std::string(n.m_Name.c_str()); });
         },
         [](const ZSFacts& f) { return f.m_Scenes.front(); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // Renames the same scene the read asks for; with another index here the read back
             // would find the old name.
             ZSMixerParamSceneName name;
             name.m_Value = 0;
             name.m_Name = "Walk-in";
             return rx.SetMixerParam(&name);
         },
         [](const ZSFacts&) { return std::string("Walk-in"); }},
        {eMixerParamType_SceneNote, "SHOW > SCENES: a scene's note", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_SceneNote, "", 0); }, nullptr,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The expected first answer is left null because ReadFacts doesn't take the notes
             // from the file. Only the note written here is compared.
             ZSMixerParamStr note(eMixerParamType_SceneNote);
             note.m_Value = 0;
             note.m_Str = "house lights down";
             return rx.SetMixerParam(&note);
         },
         [](const ZSFacts&) { return std::string("house lights down"); }},
        {eMixerParamType_SceneLockStatus, "SHOW > SCENES: a scene's lock", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SceneLockStatus, 0); },
         [](const ZSFacts&) { return std::string("0"); }},
        {eMixerParamType_SceneDirty, "top bar: the recalled scene's changed mark", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SceneDirty); },
         [](const ZSFacts&) { return std::string("0"); }},
        {eMixerParamType_SceneHot, "SHOW > SCENES: the hot slots", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Hot(rx); }, HeldHot,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The record is filled from the console before it is changed, so members other than
             // the slots go back as they were read.
             ZSMixerParamHotScene hot;
             EXPECT_EQ(rx.GetMixerParam(&hot), 0);
             for (int i = 0; i < ZSAuiHotScens::kNumSlots; ++i)
                 hot.m_HotScenes[i] = -1;
             // The last of the eight slots gets the first scene, or -1 in a fixture without
             // scenes, so the write never points at a scene that isn't there. The expected text
             // after it is seven times -1 and then 0 or -1.
             hot.m_HotScenes[7] = f.m_Scenes.empty() ? -1 : 0;
             return rx.SetMixerParam(&hot);
         },
         [](const ZSFacts& f) { return std::string("-1 -1 -1 -1 -1 -1 -1 ") + (f.m_Scenes.empty() ? "-1" : "0"); }},
        {eMixerParamType_SceneOpUndoNum, "SHOW > SCENES: UNDO", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SceneOpUndoNum); },
         [](const ZSFacts&) { return std::string("0"); }},
        {eMixerParamType_SceneRID, "SHOW > SCENES: a scene's remote id", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) {
             // What the id is at first isn't in the facts, so this read just has to be taken; 42
             // is then checked after the write.
             ZSMixerParamSceneRemoteID rid(eMixerParamType_SceneRID);
             rid.m_Value = 0;
             return Ask(rx, rid, [](const ZSMixerParamSceneRemoteID& r) { return std::to_string(r.m_RemoteID); });
         },
         nullptr,
         [](ZCRx_App& rx, const ZSFacts&) {
             ZSMixerParamSceneRemoteID rid(eMixerParamType_SceneRID);
             rid.m_Value = 0;
             rid.m_RemoteID = 42;
             return rx.SetMixerParam(&rid);
         },
         [](const ZSFacts&) { return std::string("42"); }},
        {eMixerParamType_SceneScopeCIDs, "SHOW > SCENE SCOPE: the scene's channels", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) { return RecallSafeControls(rx, eMixerParamType_SceneScopeCIDs); }, nullptr},
        {eMixerParamType_SceneScopeAsgs, "SHOW > SCENE SCOPE: the scene's routing", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) { return Routings(rx, eMixerParamType_SceneScopeAsgs); }, nullptr},
        {eMixerParamType_SceneScopePars, "SHOW > SCENE SCOPE: the scene's settings", eScenes,
         [](ZCRx_App& rx, const ZSFacts&) { return ParamsScope(rx, eMixerParamType_SceneScopePars); }, nullptr},
        {eMixerParamType_RecallSafeControlIDs, "SHOW > RECALL SAFE: the safe channels", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return RecallSafeControls(rx, eMixerParamType_RecallSafeControlIDs); },
         [](const ZSFacts& f) { return std::to_string(f.m_SafeControls) + " controls"; },
         [](ZCRx_App& rx, const ZSFacts&) {
             // The page's channel button: one more channel made safe.
             auto safe = std::make_unique<ZSMixerParamCIDsScope>(eMixerParamType_RecallSafeControlIDs);
             // The row expects one control more than the fixture lists, so the operation has to
             // add to the list and not replace it. For the same reason the channel chosen here,
             // the fourth input, should be one the fixtures don't list already.
             safe->m_Operation = 1;
             safe->m_Count = 1;
             safe->m_Recalled = 0;
             safe->m_ControlIDs[0].m_TrackType = 0;
             safe->m_ControlIDs[0].m_TrackIndex = 3;
             return rx.SetMixerParam(safe.get());
         },
         [](const ZSFacts& f) { return std::to_string(f.m_SafeControls + 1) + " controls"; }},
        {eMixerParamType_RecallSafeRoutings, "SHOW > RECALL SAFE: ROUTING", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Routings(rx, eMixerParamType_RecallSafeRoutings); },
         [](const ZSFacts& f) { return std::string(f.m_bSafeRouting ? "safe" : "not safe"); }},
        {eMixerParamType_RecallSafeMixerParams, "SHOW > RECALL SAFE: the settings", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return ParamsScope(rx, eMixerParamType_RecallSafeMixerParams); },
         [](const ZSFacts& f) { return std::to_string(f.m_SafeParams) + " settings"; }},

        // ---- SHOW › SESSIONS ----
        {eMixerParamType_SessionFolder, "SHOW > SESSIONS: the folder", eSessions,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_SessionFolder); },
         [](const ZSFacts& f) { return f.m_SessionsRoot + "/Sessions"; }},
        {eMixerParamType_SessionHistoryFolder, "SHOW > SESSIONS: HISTORY", eSessions,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_SessionHistoryFolder); },
         [](const ZSFacts& f) { return f.m_SessionsRoot + "/History"; }},
        {eMixerParamType_SessionTemplateFolder, "SHOW > SESSIONS: TEMPLATES", eSessions,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_SessionTemplateFolder); },
         [](const ZSFacts& f) { return f.m_SessionsRoot + "/Templates"; }},
        {eMixerParamType_UntitledSessionName, "the window's title", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_UntitledSessionName); },
         [](const ZSFacts&) { return std::string("Untitled"); }},
        {eMixerParamType_SessionName, "SHOW > SESSIONS: the current session", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // An empty name is turned into a word, so a failure's message shows that the console
             // answered without a name.
             ZSMixerParamRenameSession current;
             return Ask(rx, current, [](const ZSMixerParamRenameSession& r) {
                 return r.m_Str.empty() ? std::string("untitled") : std::string(r.m_Str.c_str());
             });
         },
         [](const ZSFacts&) { return std::string("untitled"); }},
        {eMixerParamType_SessionDirty, "the window's title: the unsaved mark", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SessionDirty); },
         [](const ZSFacts&) { return std::string("0"); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // A change marks the session; a save clears the mark.
             ZSMixerControl gain;
             // A change of one input's control is used because the mark can't be tested on a fresh
             // console, which already reads 0.
             gain.m_ControlRef.m_TrackType = 0;
             gain.m_ControlRef.m_TrackIndex = 0;
             gain.m_ControlRef.m_Section = 0;
             gain.m_Value = 0.25;
             // The mark has to be seen at 1 before it is cleared. Without this step the last read
             // of 0 would pass even if no change had ever marked the session.
             if (rx.SetMixerControl(&gain) != 0 || Value(rx, eMixerParamType_SessionDirty) != "1")
                 return -1;
             // Clears the mark by writing 0, so rows further down start from a clean session
             // again.
             return SetValue(rx, eMixerParamType_SessionDirty, 0);
         },
         [](const ZSFacts&) { return std::string("0"); }},
        {eMixerParamType_SessionNote, "SHOW > SESSIONS: a session's note", eSessions,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The session's path is the key. The note is put in quotes so that an empty one can
             // be told from a missing answer in the output.
             ZSMixerParamSessionNote note;
             note.m_SessionPath = TemplatePath(f).c_str();
             return Ask(rx, note, [](const ZSMixerParamSessionNote& n) {
                 return "note \"" + std::string(n.m_Note.c_str()) + "\"";
             });
         },
         [](const ZSFacts&) { return std::string("note \"\""); }},
        {eMixerParamType_SessionConfig, "LOAD: a session's input count", eSessions,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Expects the template to have as many inputs as the fixture's console, worked out
             // from config_index, not a fixed number.
             ZSMixerParamSessionConfig session;
             session.m_Path = TemplatePath(f).c_str();
             return Ask(rx, session,
                        [](const ZSMixerParamSessionConfig& s) { return std::to_string(s.m_NumInputs) + " inputs"; });
         },
         [](const ZSFacts& f) { return std::to_string(f.m_Inputs) + " inputs"; }},
        {eMixerParamType_SessionFileInfo, "LOAD: the check before a load", eSessions,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Two flags in one text: a file that is there but can't be loaded would read
             // "exists", which differs from the expected "exists, loads".
             ZSMixerParamSessionFileInfo check;
             check.m_Path = TemplatePath(f).c_str();
             return Ask(rx, check, [](const ZSMixerParamSessionFileInfo& c) {
                 return std::string(c.m_Exists != 0 ? "exists" : "missing") + (c.m_IsLoadable != 0 ? ", loads" : "");
             });
         },
         [](const ZSFacts&) { return std::string("exists, loads"); }},

        // ---- CHANNEL › PRESET ----
        {eMixerParamType_PresetsFactoryPresetNames, "CHANNEL > PRESET: the factory tree", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Checks that the data isn't empty and nothing of what the tree holds.
             auto tree = std::make_unique<ZSMixerParamMemObj>(eMixerParamType_PresetsFactoryPresetNames);
             return Ask(rx, *tree,
                        [](const ZSMixerParamMemObj& t) { return std::string(t.m_Data.Empty() ? "empty" : "a tree"); });
         },
         [](const ZSFacts&) { return std::string("a tree"); }},
        {eMixerParamType_PresetsUser, "CHANNEL > PRESET: the user presets", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return PresetNames(rx, eMixerParamType_PresetsUser); },
         [](const ZSFacts&) { return std::string(); }},
        {eMixerParamType_PresetsFile, "CHANNEL > PRESET: Import from File", eSessions,
         [](ZCRx_App& rx, const ZSFacts& f) { return PresetNames(rx, eMixerParamType_PresetsFile, PresetFile(f)); },
         [](const ZSFacts&) { return std::string("Warm, Bright"); }},
        {eMixerParamType_PresetsName, "CHANNEL > PRESET: Rename", eSessions,
         [](ZCRx_App& rx, const ZSFacts&) { return PresetNames(rx, eMixerParamType_PresetsUser); },
         [](const ZSFacts&) { return std::string(); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // The channel saved as a user preset, then renamed as the menu renames it.
             auto save = std::make_unique<ZSMixerPresetNameCommand>(eMixerCommandType_PresetsSaveAsNew);
             // The preset has to exist before it can be renamed, so it is saved first. The reads
             // of the user presets expect an empty list and still get it, since all reads are done
             // before the first write.
             std::snprintf(save->m_Name, sizeof save->m_Name, "%s", "Warm");
             // Two things can fail: the sending of the command and the command itself, which
             // reports in m_Result. Going on to the rename needs both to be 0.
             if (rx.SendMixerCommand(save.get()) != 0 || save->m_Result != 0)
                 return -1;
             // The preset is found by its old name. The read back expects the new name alone, so a
             // rename that left the old entry beside it would fail.
             ZSMixerParamRenamePreset rename;
             rename.m_OldName = "Warm";
             rename.m_NewName = "Warm vocal";
             return rx.SetMixerParam(&rename);
         },
         [](const ZSFacts&) { return std::string("Warm vocal"); }},
        {eMixerParamType_PresetsCurrentPresetInfo, "top bar: the preset button", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The quotes make the expected empty answer visible as two quote marks.
             ZSMixerParamStr info(eMixerParamType_PresetsCurrentPresetInfo);
             return Ask(rx, info, [](const ZSMixerParamStr& r) { return "\"" + std::string(r.m_Str.c_str()) + "\""; });
         },
         [](const ZSFacts&) { return std::string("\"\""); }},
        {eMixerParamType_PresetsCurrentChannelName, "top bar: the preset label", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Reads the single name of the record, not its list of names, which PresetNames
             // shows.
             auto preset = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsCurrentChannelName);
             return Ask(rx, *preset,
                        [](const ZSMixerParamPresetName& p) { return "\"" + std::string(p.m_Name.c_str()) + "\""; });
         },
         [](const ZSFacts&) { return std::string("\"\""); }},

        // ---- SETUP › MIXER SETTINGS and U/I SETTINGS, and their readers elsewhere ----
        Setting(eMixerParamType_MixerSettingDelayGroupScheme, "the delay groups' scope", 0, 1),
        Setting(eMixerParamType_MixerSettingAutoSave, "MIXER SETTINGS: auto save", 1, 0),
        Setting(eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit, "MIXER SETTINGS: save at scene edits", 0, 1),
        Setting(eMixerParamType_MixerSettingAutoSaveInterval, "MIXER SETTINGS: the save interval", 300000, 600000),
        Setting(eMixerParamType_MixerSettingShowMessageInPatchTab, "MIXER SETTINGS: PATCH's messages", 1, 0),
        Setting(eMixerParamType_MixerSettingEnableAutoWizard, "MIXER SETTINGS: the wizard at start", 0, 1),
        Setting(eMixerParamType_DeleteScenesWarning, "SHOW > SCENES: DELETE asks", 1, 0),
        {eMixerParamType_MixerSettingVerboseLogging, "MIXER SETTINGS: verbose logging", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return TextValue(rx, eMixerParamType_MixerSettingVerboseLogging); },
         [](const ZSFacts& f) { return std::to_string(f.Setting(eMixerParamType_MixerSettingVerboseLogging, 0)); },
         [](ZCRx_App& rx, const ZSFacts&) { return SetTextValue(rx, eMixerParamType_MixerSettingVerboseLogging, 1); },
         [](const ZSFacts&) { return std::string("1"); }},
        {eMixerParamType_MixerSettingSessionLoadOption, "MIXER SETTINGS: MIXER STARTUP", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return TextValue(rx, eMixerParamType_MixerSettingSessionLoadOption); },
         [](const ZSFacts& f) { return std::to_string(f.Setting(eMixerParamType_MixerSettingSessionLoadOption, 1)); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // Goes through the record with a text, as the read does. The value 3 differs from the
             // 1 expected of a console nobody set.
             return SetTextValue(rx, eMixerParamType_MixerSettingSessionLoadOption, 3);
         },
         [](const ZSFacts&) { return std::string("3"); }},
        {eMixerParamType_MixerSettingTempo, "top bar: the tempo", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Both sides are turned into text by std::to_string, which prints six decimals, so
             // 120 is compared as "120.000000".
             ZSMixerParamDouble tempo(eMixerParamType_MixerSettingTempo);
             return Ask(rx, tempo, [](const ZSMixerParamDouble& t) { return std::to_string(t.m_DoubleValue); });
         },
         [](const ZSFacts&) { return std::to_string(120.0); },
         [](ZCRx_App& rx, const ZSFacts&) {
             ZSMixerParamDouble tempo(eMixerParamType_MixerSettingTempo);
             tempo.m_DoubleValue = 98.5;
             return rx.SetMixerParam(&tempo);
         },
         [](const ZSFacts&) { return std::to_string(98.5); }},
        {eMixerParamType_MixerSettingLockOptions, "MIXER SETTINGS: the lock options", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Lock(rx); }, [](const ZSFacts&) { return std::string("unlocked"); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // Setting an option must not lock the console, hence the expected "unlocked,
             // routing". The row stands ahead of the one that writes the lock status, and the
             // writes of the rows below that one are made with the status at 1.
             ZSMixerParamLockOptions options;
             options.m_LockRouting = 1;
             return rx.SetMixerParam(&options);
         },
         [](const ZSFacts&) { return std::string("unlocked, routing"); }},
        {eMixerParamType_MixerLockStatus, "SETUP: the firmware keys while locked", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return TextValue(rx, eMixerParamType_MixerLockStatus); },
         [](const ZSFacts&) { return std::string("0"); },
         [](ZCRx_App& rx, const ZSFacts&) { return SetTextValue(rx, eMixerParamType_MixerLockStatus, 1); },
         [](const ZSFacts&) { return std::string("1"); }},
        {eMixerParamType_YJApplicationRecovery, "the start: the recovery question", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_YJApplicationRecovery); },
         [](const ZSFacts&) { return std::string("1"); }},
        Written(eMixerParamType_MixerSettingAutoLaunchOnStartUp, "MIXER SETTINGS: start with the system", 1),
        Written(eMixerParamType_MixerSettingAutoAssignDaw, "MIXER SETTINGS: assign the DAW", 1),
        Written(eMixerParamType_MixerSettingInpPbSyncToDaw, "MIXER SETTINGS: follow the DAW", 1),

        // ---- SETUP › SYSTEM INVENTORY: the network and its devices ----
        {eMixerParamType_FullInventory, "SYSTEM INVENTORY: the tiles", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return Inventories(rx, eMixerParamType_FullInventory); },
         [](const ZSFacts& f) {
             // Unplaced devices are part of this list, expected at -1/-1; the row below asks for
             // the placed ones alone.
             return "io: " + HeldDevices(f, kIO, false) + "; hosts: " + HeldDevices(f, kHost, false) +
                    "; servers: " + HeldDevices(f, kServer, false);
         }},
        {eMixerParamType_AssignedInventory, "PATCH and the IN/OUT menus: the placed devices", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return Inventories(rx, eMixerParamType_AssignedInventory); },
         [](const ZSFacts& f) {
             // Same wording as the full list, with unplaced boxes and hosts left out. The servers
             // are the same in both, because HeldDevices doesn't filter them.
             return "io: " + HeldDevices(f, kIO, true) + "; hosts: " + HeldDevices(f, kHost, true) +
                    "; servers: " + HeldDevices(f, kServer, true);
         }},
        {eMixerParamType_SysInvNetworkInterfaces, "SYSTEM INVENTORY: LAN PORT", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             ZSMixerParamNetworkInterfaces interfaces;
             // The selected number is checked against the record's fixed size before it is used as
             // an index; one outside it reads as "none", which is also expected of a fixture
             // without interfaces.
             return Ask(rx, interfaces, [](const ZSMixerParamNetworkInterfaces& i) {
                 return i.m_Selected < ZSMixerParamNetworkInterfaces::kMaxInterfaces
                            ? std::string(i.m_Interfaces[i.m_Selected])
                            : std::string("none");
             });
         },
         [](const ZSFacts& f) { return f.m_Interfaces.empty() ? std::string("none") : f.m_Interfaces[f.m_Interface]; }},
        {eMixerParamType_SysInvLinkSpeed, "SYSTEM INVENTORY: the link read-out", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return TextValue(rx, eMixerParamType_SysInvLinkSpeed); },
         [](const ZSFacts& f) {
             // A port has no speed when the list is empty or when the chosen entry is itself
             // called "None"; both are expected as -1. The empty list is tested first, so the
             // index isn't used on it.
             const bool none = f.m_Interfaces.empty() || f.m_Interfaces[f.m_Interface] == "None";
             return std::to_string(none ? -1 : f.m_LinkMbps);
         }},
        {eMixerParamType_SysInvDriverBufferAvailModes, "a host tile: Driver Network Buffer", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return BufferModes(rx, eMixerParamType_SysInvDriverBufferAvailModes); },
         [](const ZSFacts& f) { return HeldModes(f, f.m_Buffers[3]); },
         [](ZCRx_App& rx, const ZSFacts& f) { return WriteBuffers(rx, -1, f.m_Buffers[3] == 4 ? 3 : 4); },
         [](const ZSFacts& f) { return HeldModes(f, f.m_Buffers[3] == 4 ? 3 : 4); }},
        {eMixerParamType_SysInvVNSBufferAvailModes, "a DSP server tile: Server Network Buffer", eServer,
         [](ZCRx_App& rx, const ZSFacts&) { return BufferModes(rx, eMixerParamType_SysInvVNSBufferAvailModes); },
         [](const ZSFacts& f) { return HeldModes(f, f.m_Buffers[2]); },
         [](ZCRx_App& rx, const ZSFacts& f) { return WriteBuffers(rx, f.m_Buffers[2] == 0 ? 2 : 0, -1); },
         [](const ZSFacts& f) { return HeldModes(f, f.m_Buffers[2] == 0 ? 2 : 0); }},
        {eMixerParamType_SysInvSampleRate, "SYSTEM INVENTORY: this host's clock", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SysInvSampleRate); },
         [](const ZSFacts& f) { return std::to_string(f.m_Rate); }},
        {eMixerParamType_SysInvSystemSampleRates, "SYSTEM INVENTORY: SAMPLE RATE", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The console's list has one entry more than the fixture's rates, so 1 is taken off
             // before the comparison: with two rates in the file the answer has to hold three
             // entries and reads "2 rates, 48000".
             ZSMixerParamSystemSampleRates rates;
             return Ask(rx, rates, [](const ZSMixerParamSystemSampleRates& r) {
                 int32_t rate = 0;
                 return r.GetCurrentRate(rate)
                            ? std::to_string(r.GetValidCount() - 1) + " rates, " + std::to_string(rate)
                            : std::string("no current rate");
             });
         },
         [](const ZSFacts& f) { return std::to_string(f.m_Rates.size()) + " rates, " + std::to_string(f.m_Rate); }},
        {eMixerParamType_SysInvUserSelectedSampleRate, "SYSTEM INVENTORY: SAMPLE RATE chosen", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SysInvUserSelectedSampleRate); },
         [](const ZSFacts& f) { return std::to_string(f.m_Rate); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The page writes the rate in its own record, a byte longer than the plain one.
             ZSMixerParamUserSampleRate record;
             // The first rate of the file may differ from the current one. The buffer menus' texts
             // contain the rate, so their rows stand above this one and are read back before it is
             // written.
             record.m_Value = f.m_Rates.front();
             return rx.SetMixerParam(&record);
         },
         [](const ZSFacts& f) { return std::to_string(f.m_Rates.front()); }},
        {eMixerParamType_SysInvSRMode, "SYSTEM INVENTORY: SLAVE / MASTER", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_SysInvSRMode); },
         [](const ZSFacts& f) { return std::string(f.m_ClockPreference == "master" ? "1" : "0"); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Writes the opposite of the fixture's preference, so the read back has to change
             // whichever way the file has it.
             return SetValue(rx, eMixerParamType_SysInvSRMode, f.m_ClockPreference == "master" ? 0 : 1);
         },
         [](const ZSFacts& f) { return std::string(f.m_ClockPreference == "master" ? "0" : "1"); }},
        {eMixerParamType_SysInvIOBankConfig, "PATCH, SYSTEM INVENTORY: the banks", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The sizes in bank order, compared as text, so two banks that changed places would
             // fail although their number and sum are the same.
             ZSMixerParamIOBankConfig banks;
             return Ask(rx, banks, [](const ZSMixerParamIOBankConfig& b) {
                 std::vector<std::string> sizes;
                 for (int32_t i = 0; i < b.m_NumBanks; ++i)
                     sizes.push_back(std::to_string(b.m_BankSizes[i]));
                 return Names(sizes);
             });
         },
         [](const ZSFacts& f) {
             std::vector<std::string> sizes;
             for (int size : f.m_Banks)
                 sizes.push_back(std::to_string(size));
             return Names(sizes);
         }},
        {eMixerParamType_SysInvAudioParams, "SYSTEM INVENTORY: the buffers", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Size, native size, server mode and driver mode in the order of m_Buffers; a fixture
             // that sets none of them expects "256/128/1/0".
             ZSMixerParamAudioParams audio;
             return Ask(rx, audio, [](const ZSMixerParamAudioParams& a) {
                 return std::to_string(a.m_BufferSize) + "/" + std::to_string(a.m_NativeBufferSize) + "/" +
                        std::to_string(a.m_ServerBufferMode) + "/" + std::to_string(a.m_DriverBufferMode);
             });
         },
         [](const ZSFacts& f) {
             return std::to_string(f.m_Buffers[0]) + "/" + std::to_string(f.m_Buffers[1]) + "/" +
                    std::to_string(f.m_Buffers[2]) + "/" + std::to_string(f.m_Buffers[3]);
         },
         [](ZCRx_App& rx, const ZSFacts&) {
             // Changes the native size and leaves the other members as a new record has them. The
             // row has no expected read back, so only the console's acceptance is checked here;
             // the two buffer menus above read their modes back.
             ZSMixerParamAudioParams audio;
             audio.m_NativeBufferSize = 512;
             return rx.SetMixerParam(&audio);
         },
         nullptr},
        {eMixerParamType_SysInvDAWChannelCount, "a host tile: Driver Channels", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) { return DriverChannels(rx, f.MACOf(kHost)); },
         [](const ZSFacts& f) { return std::to_string(HostChannels(f.First(kHost))); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Names the same host as the read does, the first in the file whether placed or not,
             // so the 96 is looked for where it was written.
             ZSMixerParamDAWChannelCount count;
             count.m_DeviceID = f.MACOf(kHost).c_str();
             count.m_Value = 96;
             return rx.SetMixerParam(&count);
         },
         [](const ZSFacts&) { return std::string("96"); }},
        {eMixerParamType_DeviceChannelsInfo, "PATCH: a device's channel table", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) { return Channels(rx, f.MACOf(kHost, true), kHost); },
         [](const ZSFacts& f) {
             // Needs a placed host in the fixture, since the pointer is used unchecked. Inputs and
             // outputs fall back separately when there are no driver channels: 2 inputs and 4
             // outputs read "2 in, 4 out", while 64 driver channels give 64 for both.
             const ZSFactDevice* host = f.First(kHost, true);
             const int inputs = host->m_DriverChannels > 0 ? host->m_DriverChannels : host->m_Inputs;
             const int outputs = host->m_DriverChannels > 0 ? host->m_DriverChannels : host->m_Outputs;
             return std::to_string(inputs) + " in, " + std::to_string(outputs) + " out";
         }},
        {eMixerParamType_DevicesOutConnMapReceived, "PATCH: the device outputs in use", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             auto map = MakeMixerParamRecord<ZSMixerParamDevicesOutConnUpdate>();
             return Ask(rx, *map, [](const ZSMixerParamDevicesOutConnUpdate& m) {
                 return std::to_string(m.m_Count) + " devices";
             });
         },
         [](const ZSFacts&) { return std::string("0 devices"); }},  // no routing yet
        {eMixerParamType_SysInvVNDeviceName, "SYSTEM INVENTORY: a tile's name, renamed", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The device is found by its id, so the rename further down doesn't disturb the other
             // rows, which use the id as well.
             ZSMixerParamVNDeviceName name;
             name.m_DeviceID = f.MACOf(kIO).c_str();
             return Ask(rx, name,
                        [](const ZSMixerParamVNDeviceName& n) { return std::string(n.m_DeviceName.c_str()); });
         },
         [](const ZSFacts& f) { return f.First(kIO)->m_Name; },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The new name goes into the short name, while the read looks at the device name, so
             // the row also checks that the console shows the one as the other.
             ZSMixerParamVNDeviceName name;
             name.m_DeviceID = f.MACOf(kIO).c_str();
             name.m_ShortName = "Drum riser";
             return rx.SetMixerParam(&name);
         },
         [](const ZSFacts&) { return std::string("Drum riser"); }},
        {eMixerParamType_SysInvIsVirtualIOBox, "a device menu: a computer's own I/O", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Asked of a host's id, not an I/O box's: the 1 says that the host counts as having
             // its own I/O.
             ZSMixerParamStr box(eMixerParamType_SysInvIsVirtualIOBox);
             box.m_Str = f.MACOf(kHost).c_str();
             return Ask(rx, box, [](const ZSMixerParamStr& b) { return std::to_string(b.m_Value); });
         },
         [](const ZSFacts&) { return std::string("1"); }},
        {eMixerParamType_SysInvNewFirmwareVersion, "the firmware dialog: the offered version", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The device's id goes in as the text and its kind as the value; the answer comes
             // back in the text.
             return Text(rx, eMixerParamType_SysInvNewFirmwareVersion, f.MACOf(kIO), kIO);
         },
         [](const ZSFacts& f) {
             // The offer is found by the device's model, not by its id. A model without an offer
             // is expected to be answered with an empty text, not refused.
             const auto offered = f.m_Offered.find(f.First(kIO)->m_Model);
             return offered != f.m_Offered.end() ? offered->second : std::string();
         }},
        {eMixerParamType_SysInvFWFolderPath, "the firmware folder's watch", eFirmware,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_SysInvFWFolderPath); },
         [](const ZSFacts& f) { return f.m_FirmwareFolder; }},
        {eMixerParamType_StorageDevicesForReflash, "the firmware dialog: a server's storage", eServer,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Compares the number of storage entries with the length of the server's list in the
             // file.
             ZSMixerParamStorageDevicesList storage;
             storage.m_DeviceID = f.MACOf(kServer).c_str();
             return Ask(rx, storage, [](const ZSMixerParamStorageDevicesList& s) { return std::to_string(s.m_Count); });
         },
         [](const ZSFacts& f) { return std::to_string(f.First(kServer)->m_Storage); }},
        {eMixerParamType_VNTemperature, "a DSP server tile: the temperature", eServer,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The reading is shown as a signed whole number, so that a server without a
             // temperature in the file can be compared with the -1 that ReadFacts gives it.
             ZSMixerParamVNTemperature temperature;
             temperature.m_DeviceID = f.MACOf(kServer).c_str();
             return Ask(rx, temperature, [](const ZSMixerParamVNTemperature& t) {
                 return std::to_string(static_cast<int32_t>(t.m_Reading));
             });
         },
         [](const ZSFacts& f) { return std::to_string(f.First(kServer)->m_Temperature); }},
        {eMixerParamType_SysInvCPUUsageByCore, "a DSP server tile: the core loads", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Asked without a device id, so the answer is expected to be that of the first server
             // in the file that lists its cores.
             ZSMixerParamCPUUsageByCore usage;
             return Ask(rx, usage, [](const ZSMixerParamCPUUsageByCore& u) { return std::to_string(u.m_NumCores); });
         },
         [](const ZSFacts& f) {
             // A server without cores is passed over. The row runs on any network, so a fixture
             // with no such server is expected to answer -1, not to be left out.
             for (const ZSFactDevice& d : f.m_Devices)
                 if (d.m_Kind == kServer && d.m_Cores > 0)
                     return std::to_string(d.m_Cores);
             return std::string("-1");
         }},
        {eMixerParamType_SysInvCPUUsage, "top bar: the DSP load", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The load isn't in the fixture, so just its range is checked: 1 to 99 reads as a
             // load, 0 and 100 don't.
             ZSMixerParamCPUUsage load;
             return Ask(rx, load, [](const ZSMixerParamCPUUsage& l) {
                 return std::string(l.m_CPUUsage > 0 && l.m_CPUUsage < 100 ? "a load" : "no load");
             });
         },
         [](const ZSFacts&) { return std::string("a load"); }},
        {eMixerParamType_OwnershipInfo, "a device menu: who holds it", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) { return Ownership(rx, f.MACOf(kIO, true)); },
         [](const ZSFacts& f) { return f.m_ThisHost + " holds " + f.m_ThisHost + "'s"; }},
        {eMixerParamType_IOSharingInfo, "a device menu: its sharing", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The record can ask for more than one thing, so the kind of request has to be set
             // along with the device.
             ZSMixerParamIOSharingInfo sharing;
             sharing.m_DeviceID = f.MACOf(kIO, true).c_str();
             sharing.m_RequestType = ZSMixerParamIOSharingInfo::eRequestStatus;
             return Ask(rx, sharing,
                        [](const ZSMixerParamIOSharingInfo& s) { return std::string(s.m_SharingStatus.c_str()); });
         },
         [](const ZSFacts&) { return std::string("Connected"); }},
        {eMixerParamType_ListOfDeviceUsers, "a device menu: its other users", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Quoted so that the expected answer, no other users, shows up as an empty pair of
             // quotes. A refusal would stand inside the quotes and fail the comparison.
             return "\"" + Text(rx, eMixerParamType_ListOfDeviceUsers, f.MACOf(kIO, true)) + "\"";
         },
         [](const ZSFacts&) { return std::string("\"\""); }},
        {eMixerParamType_SharePreamp, "an I/O tile: Share Preamp Control", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) { return Preamp(rx, f.MACOf(kIO, true)); },
         [](const ZSFacts&) { return std::string("not shared"); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The id goes in the text and the choice in the value. The read back has to say
             // "shared" with no ", locked" after it.
             ZSMixerParamStr preamp(eMixerParamType_SharePreamp);
             preamp.m_Str = f.MACOf(kIO, true).c_str();
             preamp.m_Value = 1;
             return rx.SetMixerParam(&preamp);
         },
         [](const ZSFacts&) { return std::string("shared"); }},
        {eMixerParamType_RequestedOwnership, "a device menu: Share / Own", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) { return Ownership(rx, f.MACOf(kIO, true)); },
         [](const ZSFacts& f) { return f.m_ThisHost + " holds " + f.m_ThisHost + "'s"; },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The request has to be taken, and the read back expects the same holder as before:
             // this host already has its own device.
             ZSMixerParamRequestedOwnership request;
             request.m_DeviceID = f.MACOf(kIO, true).c_str();
             request.m_RequestType = 2;
             return rx.SetMixerParam(&request);
         },
         [](const ZSFacts& f) { return f.m_ThisHost + " holds " + f.m_ThisHost + "'s"; }},
        {eMixerParamType_AllVaildSOEMasters, "SYSTEM INVENTORY: Set Master's candidates", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             ZSMixerParamAllVaildSOEMasters masters;
             return Ask(rx, masters, [](const ZSMixerParamAllVaildSOEMasters& m) { return std::to_string(m.m_Count); });
         },
         [](const ZSFacts& f) {
             // Counts the I/O devices whether placed or not, and caps the number at what the
             // record has room for.
             int io = 0;
             for (const ZSFactDevice& d : f.m_Devices)
                 io += d.m_Kind == kIO ? 1 : 0;
             return std::to_string(std::min(io, static_cast<int>(ZSMixerParamAllVaildSOEMasters::kMaxMasters)));
         }},
        {eMixerParamType_SysInvClockSourceDevice, "SYSTEM INVENTORY: the clock master", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // With nothing chosen the console is expected to name the first placed I/O device in
             // the file.
             ZSMixerParamSOEMaster master;
             return Ask(rx, master, [](const ZSMixerParamSOEMaster& m) { return std::string(m.m_DeviceID.c_str()); });
         },
         [](const ZSFacts& f) { return f.MACOf(kIO, true); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Chooses the device that is already the master, so the row shows that the write is
             // taken and leaves the right one in place, not that the master moves.
             ZSMixerParamSOEMaster master;
             master.m_DeviceID = f.MACOf(kIO, true).c_str();
             return rx.SetMixerParam(&master);
         },
         [](const ZSFacts& f) { return f.MACOf(kIO, true); }},
        {eMixerParamType_ThisHostsUUID, "the messages: this host", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Text(rx, eMixerParamType_ThisHostsUUID); },
         [](const ZSFacts& f) { return f.m_ThisHost; }},
        {eMixerParamType_HBFriendlyName, "the start, a host's rename: its friendly name", eAlways,
         [](ZCRx_App& rx, const ZSFacts& f) { return Friendly(rx, f.m_ThisHost); },
         [](const ZSFacts&) { return std::string("refused -1"); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The id is this host's own, the same as in the read. The read before this expects a
             // refusal, as no name has been given by then.
             ZSMixerParamHBFriendlyName friendly;
             friendly.m_DeviceID = f.m_ThisHost.c_str();
             friendly.m_FriendlyName = "Front of house";
             return rx.SetMixerParam(&friendly);
         },
         [](const ZSFacts&) { return std::string("Front of house"); }},
        {eMixerParamType_IdentifyDevice, "a tile's identify button", eServer,
         [](ZCRx_App& rx, const ZSFacts& f) { return Identify(rx, f.MACOf(kServer), kServer); },
         [](const ZSFacts&) { return std::string("not identifying"); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // The kind goes in as the record is made, exactly as the read does it; the value 1
             // switches the identifying on.
             ZSMixerParamIdentifyDevice identify(kServer);
             identify.m_DeviceID = f.MACOf(kServer).c_str();
             identify.m_Value = 1;
             return rx.SetMixerParam(&identify);
         },
         [](const ZSFacts&) { return std::string("identifying"); }},
        {eMixerParamType_DeviceAbsAssignIndex, "a host tile: Set Main", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The expected answer is the fixed number 11, not one worked out from the fixture's
             // banks, so a shipped fixture for which the console places this pair elsewhere would
             // need the row changed.
             ZSMixerParamDeviceAbsAssignIndex index(1, 3);
             return Ask(rx, index, [](const ZSMixerParamDeviceAbsAssignIndex& i) { return std::to_string(i.m_Value); });
         },
         [](const ZSFacts&) { return std::string("11"); }},
        {eMixerParamType_MainDAWAssignment, "a host tile: Set Main", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return MainDaw(rx); }, [](const ZSFacts&) { return std::string("none"); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Has to be a placed host, since its bank and slot are part of the write. The pointer
             // is used unchecked here and in the expected text below.
             const ZSFactDevice* host = f.First(kHost, true);
             ZSMixerParamLocalDAWAssignment main;
             // Without this the record would go out under the type it was made with instead of the
             // one this row reads back.
             main.m_Type = eMixerParamType_MainDAWAssignment;
             main.m_DeviceID = host->m_MAC.c_str();
             main.m_PositionA = host->m_Bank;
             main.m_PositionB = host->m_Slot;
             return rx.SetMixerParam(&main);
         },
         [](const ZSFacts& f) {
             // Worded like MainDaw: the id, then bank and slot, such as "at 1/0".
             const ZSFactDevice* host = f.First(kHost, true);
             return host->m_MAC + " at " + std::to_string(host->m_Bank) + "/" + std::to_string(host->m_Slot);
         }},
        {eMixerParamType_SysInvSetMIDIDeviceForDriver, "an I/O tile: Assign to MIDI Driver", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             return "\"" + Text(rx, eMixerParamType_SysInvSetMIDIDeviceForDriver) + "\"";
         },
         [](const ZSFacts&) { return std::string("\"\""); },
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Takes the first I/O device whether it is placed or not, and the expected text after
             // the write does the same.
             ZSMixerParamStr midi(eMixerParamType_SysInvSetMIDIDeviceForDriver);
             midi.m_Str = f.MACOf(kIO).c_str();
             return rx.SetMixerParam(&midi);
         },
         [](const ZSFacts& f) { return "\"" + f.MACOf(kIO) + "\""; }},
        {eMixerParamType_SysInvAssignToProxy, "an I/O tile: the rack and HD groups", eNetwork,
         [](ZCRx_App& rx, const ZSFacts& f) { return Rack(rx, f.MACOf(kIO, true)); },
         [](const ZSFacts&) { return std::string("not in the rack"); }},
        {eMixerParamType_MaxNumOfVNSSupported, "an empty DSP server tile's menu", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_MaxNumOfVNSSupported); },
         [](const ZSFacts& f) { return std::to_string(f.m_BankDeviceLimit); }},

        // ---- the control surfaces' tiles ----
        {eMixerParamType_AvailableSurfaceTypesInfo, "a control tile: the drivers offered", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Surfaces(rx, eMixerParamType_AvailableSurfaceTypesInfo); },
         [](const ZSFacts& f) {
             // The map gives the names sorted, so the console has to offer its drivers in that
             // order. A fixture without surfaces expects an empty text.
             std::vector<std::string> names;
             for (const auto& s : f.m_Surfaces)
                 names.push_back(s.first);
             return Names(names);
         }},
        {eMixerParamType_CreatedSurfaceTypesInfo, "the control tiles: the drivers running", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) { return Surfaces(rx, eMixerParamType_CreatedSurfaceTypesInfo); },
         [](const ZSFacts& f) {
             // The same list as for the drivers offered: each driver the fixture names is expected
             // to be running as well.
             std::vector<std::string> names;
             for (const auto& s : f.m_Surfaces)
                 names.push_back(s.first);
             return Names(names);
         }},
        {eMixerParamType_SurfaceStatus, "a control tile: its status", eAlways,
         [](ZCRx_App& rx, const ZSFacts& f) {
             // Asks about the first driver by name. A fixture without any asks with an empty name
             // and expects an empty status, not a refusal.
             ZSMixerParamSurfaceStatus status;
             status.m_Name = f.m_Surfaces.empty() ? "" : f.m_Surfaces.begin()->first.c_str();
             return Ask(rx, status, [](const ZSMixerParamSurfaceStatus& s) {
                 return "\"" + std::string(s.m_Status.c_str()) + "\"";
             });
         },
         [](const ZSFacts& f) {
             return "\"" + (f.m_Surfaces.empty() ? std::string() : f.m_Surfaces.begin()->second) + "\"";
         }},

        // ---- the engine's state the window and the views read ----
        {eMixerParamType_MixerConfig, "CHANNEL, the user keys: the configuration", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Type 0 is the inputs, so this answer and the channel count in the next row have to
             // agree with each other and with config_index.
             ZSMixerParamMixerConfig config;
             return Ask(rx, config, [](const ZSMixerParamMixerConfig& c) {
                 return std::to_string(c.GetNumTracksOfType(0)) + " inputs";
             });
         },
         [](const ZSFacts& f) { return std::to_string(f.m_Inputs) + " inputs"; }},
        {eMixerParamType_NumTracksOfType, "SHOW > RECALL SAFE: the channel count", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             ZSMixerParamNumTracksOfType count(0);
             return Ask(rx, count, [](const ZSMixerParamNumTracksOfType& c) { return std::to_string(c.m_Value); });
         },
         [](const ZSFacts& f) { return std::to_string(f.m_Inputs); }},
        {eMixerParamType_TrackTypes, "the user keys' channel menu", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // What the list holds isn't compared, just that the user keys' menu has at least one
             // type to offer.
             ZSMixerParamTrackTypes types(eTrackTypeList_UserKeyChannels);
             return Ask(rx, types, [](const ZSMixerParamTrackTypes& t) {
                 return std::string(t.GetNumTrackTypes() > 0 ? "some types" : "no type");
             });
         },
         [](const ZSFacts&) { return std::string("some types"); }},
        {eMixerParamType_Versions, "the about box: the versions", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The expected version is written out in the row, so it has to be changed here
             // whenever the program's version is.
             ZSMixerParamVersions versions;
             return Ask(rx, versions,
                        [](const ZSMixerParamVersions& v) { return std::string(v.m_AppVersion.c_str()); });
         },
         [](const ZSFacts&) { return std::string("12.3.0.112"); }},
        {eMixerParamType_ColorPalette, "CHANNEL: the colour picker", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Checks that the picker has something to show; the colours themselves aren't
             // compared.
             auto palette = std::make_unique<ZSMixerParamColorPalette>();
             return Ask(rx, *palette, [](const ZSMixerParamColorPalette& p) {
                 return std::string(p.GetNumColors() > 0 ? "colours" : "none");
             });
         },
         [](const ZSFacts&) { return std::string("colours"); }},
        {eMixerParamType_CuesOnOff, "the user keys: clear cues", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // Read in the track record and not through Value, because the write uses that record
             // too. A refusal before the first write is given a name here, as Written does for the
             // plain ones.
             ZSMixerParamTrack cues(eMixerParamType_CuesOnOff);
             const int result = rx.GetMixerParam(&cues);
             return result != 0 ? std::string("not written yet") : std::to_string(cues.m_Value);
         },
         [](const ZSFacts&) { return std::string("not written yet"); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // The value is 0 and the track's type and index are both -1, so the request names no
             // single track. Afterwards the console has to answer that 0 instead of refusing.
             ZSMixerParamTrack cues(eMixerParamType_CuesOnOff);
             cues.m_Value = 0;
             cues.m_TrackID = ZSTrackID(-1, -1);
             return rx.SetMixerParam(&cues);
         },
         [](const ZSFacts&) { return std::string("0"); }},
        Written(eMixerParamType_MIDIFollowProgramChange, "SHOW > SCENES: follow program changes", 1),
        Written(eMixerParamType_ModifierAlt, "the keyboard: Alt held", 1),
        Written(eMixerParamType_ModifierPrimary, "the keyboard: Ctrl held", 1),
        Written(eMixerParamType_OnScreen_Keyboard, "a text field's keyboard button", 1),
        Written(eMixerParamType_AppView, "the window's view", 2),
        {eMixerParamType_IdentifySurface, "a control tile's identify button", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The record has a surface id beside its value, so the row can't use Written; the
             // wording of the refusal is the same.
             ZSMixerParamIdentifySurface identify;
             const int result = rx.GetMixerParam(&identify);
             return result != 0 ? std::string("not written yet") : std::to_string(identify.m_Value);
         },
         [](const ZSFacts&) { return std::string("not written yet"); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // Sets both the value and the surface, while the read back looks at the value alone.
             ZSMixerParamIdentifySurface identify;
             identify.m_Value = 1;
             identify.m_SurfaceID = 1;
             return rx.SetMixerParam(&identify);
         },
         [](const ZSFacts&) { return std::string("1"); }},
        {eMixerParamType_BroadcastMessage, "the top bar's message line", eAlways,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The text of the last message is the answer. Until one has been sent the refusal is
             // expected, under the same name as in the rows above.
             ZSMixerParamMessageEvent message(eMixerParamType_BroadcastMessage);
             const int result = rx.GetMixerParam(&message);
             return result != 0 ? std::string("not written yet") : std::string(message.m_Message.c_str());
         },
         [](const ZSFacts&) { return std::string("not written yet"); },
         [](ZCRx_App& rx, const ZSFacts&) {
             // The read back compares the message and not its severity.
             ZSMixerParamMessageEvent message(eMixerParamType_BroadcastMessage);
             message.m_Message = "Failed to save session to file.";
             message.m_Severity = 2;
             return rx.SetMixerParam(&message);
         },
         [](const ZSFacts&) { return std::string("Failed to save session to file."); }},
        // What this console cannot answer, as the README says: no device is known to the network
        // without being on it, the network is never a private one, and no other system has named
        // its hosts.
        {eMixerParamType_SysInvOfflineDevicesInfo, "SYSTEM INVENTORY: Offline Devices (not modelled)", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) {
             // The refusal is what the row expects. If the console ever took this read, the word
             // "answered" would fail the row and point to where a real expectation has to be
             // written.
             auto offline = MakeMixerParamRecord<ZSMixerParamOfflineDevicesInfo>();
             return Ask(rx, *offline, [](const ZSMixerParamOfflineDevicesInfo&) { return std::string("answered"); });
         },
         [](const ZSFacts&) { return std::string("refused -1"); }},
        {eMixerParamType_PrivateVNNetwork, "a device menu's entries (not modelled)", eNetwork,
         [](ZCRx_App& rx, const ZSFacts&) { return Value(rx, eMixerParamType_PrivateVNNetwork); },
         [](const ZSFacts&) { return std::string("refused -1"); }},
    };
}

// The fixtures the program ships.
std::vector<std::string> ShippedFixtures()
{
    // The fixtures are looked for beside the engine's module, in the folder the module's own path
    // leads to, so the test reads what stands with the module it has loaded.
    const std::string module = ZCSimEngineModule::Get().Path();
    return FilesMatching(module.substr(0, module.rfind('/')) + "/SimConsole/fixtures", "*.yaml");
}

// Decides for a row and a fixture whether the page would ask at all. The test uses it before the
// reads and again before the writes, so both passes take the same rows.
bool Meets(const ZSFacts& f, ZENeed need)
{
    switch (need)
    {
    case eAlways:
        return true;
    case eNetwork:
        return f.m_bNetwork;
    case eSessions:
        return !f.m_SessionsRoot.empty();
    case eFirmware:
        return !f.m_FirmwareFolder.empty();
    case eScenes:
        return !f.m_Scenes.empty();
    case eServer:
        // Servers are read from the network section, so this also implies that the fixture has
        // one.
        return f.First(3) != nullptr;
    }
    // Reached only by a value that is none of the enumerators; a new enumerator needs a case
    // above, or its rows are skipped everywhere and fail the final count.
    return false;
}

using SimPageParams = ZCSimConsoleTest;

}  // namespace

// Each row on a fresh console of each shipped fixture: first every read against what the fixture
// holds, then every write the page makes, read back.
TEST_F(SimPageParams, EveryParameterAPageReadsOrWritesIsAnsweredFromTheConsolesState)
{
    const std::vector<std::string> fixtures = ShippedFixtures();
    // Stops right here when no fixture was found, since otherwise each row would be reported as
    // unanswered.
    ASSERT_FALSE(fixtures.empty());
    // Built once for all the fixtures: the rows keep nothing of a fixture, and each call gets the
    // facts of the one in hand.
    const std::vector<ZSPageParam> rows = Rows();
    std::map<int, int> answered;  // by type, the fixtures that answered it
    for (const std::string& file : fixtures)
    {
        // A home of its own: nothing the console kept of the fixture before stands in this one's.
        const std::string home = m_Home + "/" + file.substr(file.rfind('/') + 1);
        // The environment is set before the engine starts, with the same folders Expanded puts
        // into the paths. If the two differed, the folder rows would compare the console's paths
        // with the wrong ones.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("PUBLIC", (home + "/public").c_str(), 1);
        const ZSFacts facts = ReadFacts(file, home);
        SCOPED_TRACE(facts.m_Name);
        // Reset, then fixture, then start: each console begins from the file named here and not
        // from the one before it in the loop.
        m_pApi->ResetForTest();
        m_pApi->UseFixture(file);
        // Ends the whole test when a fixture doesn't start, and prints what the console found
        // wrong with it, since each row after that would fail for the same reason.
        ASSERT_EQ(StartEngineThroughStartup(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        // Two presets without controls, for the import row that expects "Warm, Bright". An output
        // stream makes no folders, so this waits until the engine has started and the sessions
        // folder is there.
        if (!facts.m_SessionsRoot.empty())
            std::ofstream(PresetFile(facts)) << "xps: 1\npresets:\n- {name: Warm, controls: []}\n"
                                                "- {name: Bright, controls: []}\n";
        // All the reads are done before the first write, so what they compare is the state the
        // fixture gave, untouched by another row.
        for (const ZSPageParam& row : rows)
        {
            SCOPED_TRACE(::testing::Message() << row.m_Type << " (" << row.m_Where << ")");
            // Without what it needs the page never asks: no tile, no scene, no folder to show.
            if (!Meets(facts, row.m_Need))
                continue;
            const std::string read = row.m_Read(*m_pRx, facts);
            // Without an expected text the row still has to be answered: a text that starts with
            // "refused" fails it.
            if (row.m_Held)
                EXPECT_EQ(read, row.m_Held(facts));
            else
                EXPECT_NE(read.rfind("refused", 0), 0u) << read;
            // Counts the fixtures on which the row was asked. One that is skipped on all of them
            // stays at 0 and fails at the end, so a need that no shipped fixture meets can't go
            // unnoticed.
            ++answered[row.m_Type];
        }
        // Here each write is read back at once, before the next row writes, so a later row can't
        // overwrite the value first.
        for (const ZSPageParam& row : rows)
        {
            if (!row.m_Write || !Meets(facts, row.m_Need))
                continue;
            SCOPED_TRACE(::testing::Message() << row.m_Type << " (" << row.m_Where << "), written");
            // A refused write is reported and the loop goes on to the read back and the other
            // rows, so one run shows all that fail.
            EXPECT_EQ(row.m_Write(*m_pRx, facts), 0);
            if (row.m_Written)
            {
                EXPECT_EQ(row.m_Read(*m_pRx, facts), row.m_Written(facts));
            }
        }
        // Whatever the writes left under way has to be finished before the engine stops and the
        // next fixture takes over.
        ASSERT_TRUE(m_pApi->Flush(kWait));
        StopEngine();
    }
    // Every row was answered on some fixture.
    for (const ZSPageParam& row : rows)
        EXPECT_GT(answered[row.m_Type], 0) << row.m_Type << " (" << row.m_Where << ")";
}

// The buffer menus' choice is the console's: the mode checked in each menu is the one chosen, and
// it comes back checked after a restart, kept in the network state file.
TEST_F(SimPageParams, ABufferModeChosenFromItsMenuComesBackCheckedAfterARestart)
{
    // Here the fixture is given by its name, while the test above passes a file's path; the
    // console takes both.
    m_pApi->UseFixture("default");
    ASSERT_EQ(StartEngineThroughStartup(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    // The starting modes are 0 and 1, so the 3 and 4 chosen below can't be mistaken for what the
    // fixture gives.
    EXPECT_EQ(BufferModes(*m_pRx, eMixerParamType_SysInvDriverBufferAvailModes), "5 modes at 48000 Hz, mode 0 checked");
    EXPECT_EQ(BufferModes(*m_pRx, eMixerParamType_SysInvVNSBufferAvailModes), "5 modes at 48000 Hz, mode 1 checked");
    // Each menu writes its own mode alone, as the pages do.
    ASSERT_EQ(WriteBuffers(*m_pRx, -1, 3), 0);
    // Sent after the driver's choice and with -1 for the driver, so finding the 3 again below
    // shows that the second write left it alone.
    ASSERT_EQ(WriteBuffers(*m_pRx, 4, -1), 0);
    // Sent after the 4 on purpose: a refused mode must not disturb the one already chosen, which
    // the file and the restarted console are checked for.
    EXPECT_NE(WriteBuffers(*m_pRx, 5, -1), 0);  // no such mode
    ASSERT_TRUE(m_pApi->Flush(kWait));
    StopEngine();
    // Opened after the engine has stopped, so it shows what was kept and not a state still being
    // written. If the file can't be opened, the text is empty and both searches below fail.
    std::ifstream state(m_Home + "/data/Tarno Audio/SimConsole/network.yaml");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file into a string.
    const std::string kept((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("driver_mode: 3"), std::string::npos) << kept;
    EXPECT_NE(kept.find("server_mode: 4"), std::string::npos) << kept;
    // Neither a reset nor a new choice of fixture comes before this start, so the modes of the
    // first run have to come from what was kept.
    ASSERT_EQ(StartEngineThroughStartup(), 0);
    EXPECT_EQ(BufferModes(*m_pRx, eMixerParamType_SysInvDriverBufferAvailModes), "5 modes at 48000 Hz, mode 3 checked");
    EXPECT_EQ(BufferModes(*m_pRx, eMixerParamType_SysInvVNSBufferAvailModes), "5 modes at 48000 Hz, mode 4 checked");
}

// Every parameter type the program's pages and menus name (mixergui/ and mixerutils/, their tests
// left out) is a row of the table, or one the console only notifies and no page asks for: a page
// that starts to read or write another is asked of the console here too.
TEST(SimPageParamsCoverage, EveryParameterTypeThePagesNameIsARowOrOnlyNotified)
{
    // Building the table runs none of its functions, so this test needs no engine and just
    // collects the types.
    std::set<int> rows;
    for (const ZSPageParam& row : Rows())
        rows.insert(row.m_Type);
    // A type listed here passes without ever being asked of the console. When a page starts to
    // read or write one, it belongs in the table and should leave this list.
    const std::set<int> notifiedOnly = {
        eMixerParamType_SessionChanged,
        eMixerParamType_PresetsDirty,
        eMixerParamType_MixerSettingMaxCalvermints,
        eMixerParamType_MixerSettingSyncTempo,
        eMixerParamType_SysInvIOModeChanged,
        eMixerParamType_SysInvIOMIncompatible,
        eMixerParamType_SysInvVNSDropCount,
        eMixerParamType_VeldranetStatus,
        eMixerParamType_MIDITimeCode,
        eMixerParamType_MIDITimeCodeSetting,
        eMixerParamType_CalvermintVoices,
        eMixerParamType_ErrorEvents,
        eMixerParamType_DeviceChannelInfoChanged,
        eMixerParamType_ConnConflictsMsg,
        eMixerParamType_NetworkCongenstion,
    };
    // The enumerators' names, as the registry knows them.
    std::map<std::string, int> byName;
    // The registry links the names found in the source text with the numbers the rows carry.
    const ZCMixerApiParamTraitsRegistry& registry = ZCMixerApiParamTraitsRegistry::GetInstance();
    // The range test comes before the traits are taken, and the type id has to match the number
    // asked for, so an id that has no traits of its own isn't entered under another's name. A type
    // numbered 10000 or above would be missed and its name passed over below.
    for (int id = 0; id < 10000; ++id)
        if (registry.IsInRange(id) && registry.GetTraits(id)->GetTypeId() == id)
            byName[registry.GetTraits(id)->GetEnumName()] = id;
    // The files are searched as plain text, so a name in a comment or a string counts as well. At
    // least one character has to follow the underscore, which leaves out the bare prefix.
    const std::regex named("eMixerParamType_[A-Za-z0-9_]+");
    // Holds the names already checked, so a missing row is reported once, with the first source
    // file that names it.
    std::set<std::string> seen;
    for (const char* folder : {"mixergui", "mixerutils"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(KQ4_SOURCE_ROOT) + "/" + folder))
        {
            // The path is searched for a tests folder as text, so anything below such a folder at
            // any depth is left out.
            const std::string path = entry.path().string();
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || path.find("/tests/") != std::string::npos)
                continue;
            std::ifstream in(path);
            // Kept in a named string because the regex iterators below point into it; a temporary
            // would be gone while they still walk over it.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
            {
                // The lookup comes first and the insert second, so a name the registry doesn't
                // know isn't put among the seen ones, and the count at the end is of real types.
                const auto id = byName.find(it->str());
                if (id == byName.end() || !seen.insert(it->str()).second)
                    continue;  // a name in a log text, or one already looked at
                // A failure gives the name, the number and the source file; the remedy is a row in
                // the table, or an entry in the list above if no page asks for it.
                EXPECT_TRUE(rows.count(id->second) != 0 || notifiedOnly.count(id->second) != 0)
                    << it->str() << " (" << id->second << "), named in " << path << ", is no row of the table";
            }
        }
    // Guards against a search that found next to nothing, for instance because the sources lie
    // elsewhere or the names have changed; the loop alone would then pass without having checked a
    // thing.
    EXPECT_GT(seen.size(), 50u);
}
