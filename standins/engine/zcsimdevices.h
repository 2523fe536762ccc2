// The simulated console's device network: I/O devices, hosts and DSP servers with their banks and
// slots, ownership and sharing, names, identify, network interfaces, sample rates, buffers, link,
// storage devices and firmware, seeded from the fixture's "network" and "firmware" sections. It
// answers the inventory parameters and the device commands, and runs firmware updates in timed
// steps on a thread of its own whose status records go out through the console's notifier. What
// the user chooses on the system inventory page and the devices and the driver keep (the network
// interface, the sample rate, the clock preference, the buffers, the clock master, the devices'
// names and places, the MIDI driver's device, the main DAW, each host driver's channel count, each
// I/O device's rack assignment and each device's firmware once updated) survives a restart of the
// console in a state file of its own (written atomically). Sharing and preamp sharing are not kept:
// the other systems that use a device have their say in them, so they follow the fixture.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zcsimdevicesapi.h"
#include "zcsimfilewriter.h"
#include "zcsimfixturesection.h"
#include "zcsimnotifier.h"
#include "zcsimtimer.h"

namespace YAML {
class Node;
}
namespace tqMixerNS {
struct ZSMixerParam;
struct ZSMixerParamIOSharingInfo;
struct ZSMixerCommand;
struct ZSVNDevice;
struct ZSMixerParamVeldranetInventory;
}  // namespace tqMixerNS

struct ZSSimStorage
{
    std::string m_Name;
    std::string m_Type;  // "ATA", "USB Storage", "SCSI"
    std::string m_Description;
};

struct ZSSimDevice
{
    enum : int
    {
        eIO = 0,
        eHost = 1,
        eServer = 3,
    };

    int m_Kind = eIO;
    std::string m_MAC;  // lower case, unique
    std::string m_Name;
    std::string m_Vendor;
    std::string m_Model;
    std::string m_Firmware;
    std::string m_Boot;
    bool m_bAssigned = false;
    int m_Bank = -1;
    int m_Slot = -1;
    bool m_bConnected = true;
    bool m_bThisComputer = false;
    int m_Inputs = 0;
    int m_Outputs = 0;
    bool m_bCompatible = true;
    bool m_bDriverPresent = true;
    bool m_bUpdateBlocked = false;
    bool m_bIdentifiable = true;
    // The engine writes the mode where the record also says whether the device has a slot in the
    // plug-in rack: -1 none (no mode, no slot), 0 VNP, 1 I/O; the fixture's "mode: vnp" or "io".
    int m_NetworkMode = -1;
    int m_RackChannels = 0;
    std::string m_Owner;    // empty: this host when assigned, else nobody
    int m_OwnerState = -1;  // -1: 3 when owned, else 0
    std::string m_Secondary;
    int m_SecondaryState = 0;
    std::vector<ZSSimStorage> m_Storage;
    // A DSP server's read-outs: whole degrees Celsius (-1 none) and each core's load and peak.
    int m_Temperature = -1;
    std::vector<std::pair<int, int>> m_Cores;
    // Changed by the running console.
    bool m_bIdentifying = false;
    bool m_bPreampShared = false;  // its preamps are shared with the systems that share it
    uint64_t m_Identify = 0;       // the start whose time-out may stop it
    bool m_bUpdateAvailable = false;
    // The channels the I/O device brings into the plug-in rack while assigned to it; 0 not assigned.
    int m_RackAssignValue = 0;
    // A host's driver channel count; 0: as many as its outputs, as no count was given.
    int m_DriverChannels = 0;
    // The user renamed it, put it in its place or took it out of one, gave its driver a channel
    // count, assigned it to the rack or took it out, or updated its firmware: kept in the state file.
    bool m_bNamed = false;
    bool m_bPlaced = false;
    bool m_bDriverChannelsChosen = false;
    bool m_bRackChosen = false;
    bool m_bFirmwareUpdated = false;
};

struct ZSSimFirmwareScript
{
    int m_FailAt = -1;  // progress at which the update fails; -1 never
    int m_Code = -1;
    std::string m_Text;
    int m_StopAt = -1;  // progress after which no status is sent; -1 never
};

struct ZSSimDeviceNetwork
{
    bool m_bPresent = false;  // the fixture has a network section
    std::vector<std::string> m_Interfaces;
    int m_Interface = 0;
    int m_LinkMbps = 1000;
    std::vector<int> m_Rates;  // in Hz
    int m_Rate = 48000;
    std::vector<int> m_Banks;  // I/O bank sizes
    int m_SRMode = 0;          // the clock preference: 0 SLAVE, 1 MASTER
    int m_BufferSize = 256;
    int m_NativeBufferSize = 128;
    int m_ServerBufferMode = 1;
    int m_DriverBufferMode = 0;
    std::string m_SharingDevice;  // the I/O device this host's sharing names; "" the first in use
    std::string m_ClockMaster;    // MAC of the device that clocks this system; "" the first owned I/O device
    std::string m_MidiDevice;     // MAC of the I/O device the MIDI driver uses; "" none
    std::string m_MainDaw;        // MAC of the host that is the main DAW; "" none
    int m_IdentifyMs = 30000;     // an identify stops by itself after this long
    std::vector<ZSSimDevice> m_Devices;
    // firmware
    std::string m_FirmwareFolder;
    std::map<std::string, std::string> m_Offered;  // model -> version
    std::vector<int> m_Steps{0, 10, 25, 50, 75, 90, 100};
    int m_StepMs = 300;
    int m_RestartMs = 1000;                                // a device is off the network this long after its update
    std::map<std::string, ZSSimFirmwareScript> m_Scripts;  // by MAC
};

// The rules of the values the network keeps. Each is the one rule of its value wherever the value
// comes from (the fixture, the state file, a write of the program), so that what the console takes
// it can hold, show and write back. A rule answers "" when the value is one; else why not, in words
// that follow the value as the file wrote it ("2147483648 is not a rate in Hz of 1 to 2147483647").

// The buffer fields of the audio parameters, as the fixture and the state file name them: the
// network's field and the values it can take (a write or a file outside them is refused).
struct ZSSimBufferField
{
    const char* m_Key;
    int ZSSimDeviceNetwork::*m_Field;
    int m_Min;
    int m_Max;
    const char* m_What;  // what a value is, for a refusal
};
// The network buffer modes the console offers, the DSP servers' and this host's driver's alike: a
// mode's id is its place in the table (the id a buffer field keeps), and it buffers as many blocks
// of kSimBufferModeBlock samples. The buffer menus show each with its latency at the network's rate.
struct ZSSimBufferMode
{
    const char* m_Name;
    int m_Blocks;
};
constexpr int kSimBufferModeBlock = 64;
constexpr ZSSimBufferMode kSimBufferModes[] = {
    {"Minimum", 1}, {"Low", 2}, {"Medium", 4}, {"High", 8}, {"Maximum", 16},
};
constexpr int kSimBufferModeCount = static_cast<int>(sizeof kSimBufferModes / sizeof kSimBufferModes[0]);
constexpr std::size_t kSimBufferFields = 4;
extern const ZSSimBufferField kSimBuffers[kSimBufferFields];
std::string SimDevices_WhyNotBuffer(const ZSSimBufferField& field, long long value);
// A sample rate in Hz: a whole number the rate records carry (1 to 2147483647).
std::string SimDevices_WhyNotRate(long long rate);

// The longest name a device keeps, in bytes: what a rename's short name holds.
constexpr std::size_t kSimDeviceNameBytes = 31;
// Why a text cannot be a device's name ("" when it can), in words of their own ("a name of 1 to 31
// bytes (it has 32)"): the one rule of a rename and of the state file, so that a name the console
// takes is one the next start reads back.
std::string SimDevices_WhyNotName(const std::string& name);
// The longest firmware version a device keeps, in bytes: what the device record's field holds.
constexpr std::size_t kSimFirmwareBytes = 32;
// Why a text cannot be a device's firmware version ("" when it can), in words of their own: the
// one rule of the fixture's versions, the firmware folder's and the state file's, so that the
// version an update leaves is one the device record shows whole and the next start reads back.
std::string SimDevices_WhyNotFirmware(const std::string& version);
// A host driver's channel count: one of those the device menu offers.
std::string SimDevices_WhyNotDriverChannels(long long count);
// A device's channels on the network, its inputs or its outputs: a host's driver gives the network
// as many channels each way as its driver channel count, once it has one (the fixture's or the
// user's); otherwise, and for every other device, the fixture's counts. The device record (from
// which PATCH's channel tables and the routing menus' device map are built), the driver channel
// menu's answer and the device panel all read it here.
int SimDevices_Channels(const ZSSimDevice& device, bool outputs);
// The most channels a device brings into the plug-in rack: a device's channel table.
constexpr int kSimRackChannelsMax = 256;
// A device's rack assignment: 0 (not assigned) to the most.
std::string SimDevices_WhyNotRackChannels(long long count);

// The places the inventory page offers, the only places a device of the network stands in: an I/O
// device or a host in bank A or B (0 or 1), slot 0 to 7 of the eight the page lays out, which the
// console numbers bank * 8 + slot (SimDevices_AssignIndex); a DSP server in one of the page's four
// server places, slot 0 to 3, in no bank (-1).
constexpr int kSimPlaceBanks = 2;
constexpr int kSimSlotsPerBank = 8;
constexpr int kSimServerPlaces = 4;
// The absolute assignment index of a bank and slot, as the network answers it: a place's number.
int SimDevices_AssignIndex(int bank, int slot);
// Why a bank and a slot are no place the page offers a device of this kind ("" when they are), in
// words of their own ("bank 0, slot 8 is not a place of bank A or B: bank 0 or 1, slot 0 to 7"). The
// fixture, the state file and the assignment command all ask it.
std::string SimDevices_WhyNotPlace(int kind, long long bank, long long slot);
// Which devices a place holds one of: I/O devices and hosts share the I/O banks, as the program
// numbers their tracks by bank and slot alone (two in one place would hide each other's tracks, and
// the program then maps no device at all); DSP servers have places of their own.
int SimDevices_PlaceGroup(int kind);

// A MAC as the network keeps it (lower case); "" when the text is not six hexadecimal pairs.
std::string SimDevices_MAC(const std::string& text);
// A word of the fixture's network or of the state file ("slave", "none", "io") as the network
// compares it: in any case, as the page shows SLAVE and MASTER. The one rule of a word's case.
std::string SimDevices_Word(const std::string& text);
// The clock preference a text names: 0 slave, 1 master, -1 neither. The fixture and the state file
// read it so, and the state file writes it back as SimDevices_ClockPreferenceText says.
int SimDevices_ClockPreference(const std::string& text);
const char* SimDevices_ClockPreferenceText(int preference);

// What the network state file holds: the choices as written, each present or not. The state file's
// reader fills one from a file and its writer writes one; the network makes one of what it keeps.
struct ZSSimNetworkFile
{
    std::string m_Interface;  // "" none
    int m_Rate = 0;           // 0 none
    int m_SRMode = -1;        // -1 none, else as SimDevices_ClockPreference
    int m_Buffers[kSimBufferFields] = {};
    bool m_bBuffers[kSimBufferFields] = {};
    std::string m_ClockMaster;  // "" none
    bool m_bMidiDevice = false;
    std::string m_MidiDevice;  // "" none (the MIDI driver on no device)
    bool m_bMainDaw = false;
    std::string m_MainDaw;  // "" none (no main DAW)
    std::map<std::string, std::string> m_Names;
    std::map<std::string, std::pair<int, int>> m_Places;  // bank, slot; -1, -1 taken out
    std::map<std::string, int> m_DriverChannels;
    std::map<std::string, int> m_Rack;
    std::map<std::string, std::string> m_Firmware;
};

// Which of the network's values the user chose (or the state file gave); each of the others
// follows the fixture, and only the chosen ones are written. The values themselves live in the
// network and its devices. What the state file gave that this network cannot take (a device it
// lacks, or one of its devices that cannot take the choice; an interface or a rate it does not
// offer) is kept as the file gave it and written back, for a network that can take it, until the
// user makes that choice here: a user who starts with another fixture loses nothing of theirs.
struct ZSSimNetworkChoices
{
    bool m_bInterface = false;
    bool m_bRate = false;
    bool m_bSRMode = false;
    bool m_bClockMaster = false;
    bool m_bMidiDevice = false;
    bool m_bMainDaw = false;
    bool m_bBuffers[kSimBufferFields] = {};
    ZSSimNetworkFile m_Untaken;
};

// The most bytes of the network state file, which its reader holds a file to and its writer what it
// writes: the choices of a full network (64 devices of each kind), each at its longest as written
// (about 70 kB), with room for those of the devices other fixtures hold.
constexpr unsigned long long kSimNetworkStateMaxBytes = 256 * 1024;

using ZTSimDevicesFixtureError = ZTSimFixtureError;

// The fixture's "network" and "firmware" sections (either may be absent) into the network.
void SimDevices_ParseFixture(const YAML::Node& network, const YAML::Node& firmware, const std::string& folder,
                             ZSSimDeviceNetwork& out, const ZTSimDevicesFixtureError& error);

class ZCSimDevices final : public ZCSimDevicesTestApi
{
public:
    using ZTParamSink = std::function<void(const tqMixerNS::ZSMixerParam&)>;
    using ZTDeliverySink = std::function<void(ZCSimNotifier::ZTDelivery)>;

    ZCSimDevices() = default;
    ~ZCSimDevices();
    ZCSimDevices(const ZCSimDevices&) = delete;
    ZCSimDevices& operator=(const ZCSimDevices&) = delete;

    // Where notifications go: parameter records (cloned by the sink) and other deliveries.
    void SetSinks(ZTParamSink params, ZTDeliverySink deliveries);
    // A new network; running updates are dropped.
    void Seed(const ZSSimDeviceNetwork& network, const std::string& thisHost);
    // After the seed: the choices the state file keeps, where one is named and readable ("" keeps
    // nothing), over the fixture's. A damaged file is reported in `error` (naming the field) and
    // nothing of it is taken, as is one that, written as the network writes it with every choice
    // of this network at its longest, would not fit within kSimNetworkStateMaxBytes (what is taken
    // can always be written back). A choice this network cannot take (a device it lacks or one of
    // its devices cannot take, an interface or a rate it does not offer, a place another device
    // holds) leaves the fixture's value and is kept in the file for a network that can take it.
    void Reset(const std::string& stateFile, std::string& error);
    // How the state file is written at each change of a kept choice (SimState_Write when none is
    // given).
    void SetWrite(ZTSimStateWrite write);
    // Stops the step thread (pending steps are dropped).
    void Stop();

    // True when the network answers this parameter (only with a network in the fixture).
    bool HandlesParam(int type);
    // 0 or a failure code; the record is filled in place.
    int Get(tqMixerNS::ZSMixerParam& record);
    // True when the network takes the write (result: 0 or a failure code); the read-only records
    // are left to the console's store, so a test can put its own there.
    bool Set(tqMixerNS::ZSMixerParam& record, int& result);
    // True when the network handles the command; result is the send's answer, m_Result is set.
    bool Command(tqMixerNS::ZSMixerCommand& command, int& result);

    // ZCSimDevicesTestApi
    void ScriptFirmware(const std::string& mac, int failAt, int code, const std::string& text, int stopAt) override;
    void SetFirmwareStepMs(int ms) override;
    bool SetDeviceConnected(const std::string& mac, bool connected) override;
    bool SetDeviceCompatible(const std::string& mac, bool compatible) override;
    void NotifyIncompatible(const std::string& mac) override;
    bool DeviceFirmware(const std::string& mac, std::string& version) override;
    bool DevicePlace(const std::string& mac, int& bank, int& slot) override;
    bool DeviceIdentifying(const std::string& mac, bool& on) override;
    std::string SelectedInterface() override;
    bool DeviceOwnership(const std::string& mac, std::string& owner, int& state) override;
    std::string ClockMaster() override;
    void AudioParams(int& bufferSize, int& nativeBufferSize, int& serverBufferMode) override;
    int RescanCount() override;
    bool WaitForUpdates(std::chrono::milliseconds bound) override;

    // An I/O device in a slot: its absolute I/O track index (the slot after the sizes of the banks
    // before its own) and its HD channel count; false for any other device (zcsimhdassign.cpp).
    bool IOTrack(const std::string& mac, int& absolute, int& hdChannels);
    // A host in a place: its absolute track index, numbered as an I/O device's; false for any other
    // device.
    bool HostTrack(const std::string& mac, int& absolute);
    // The name of the device assigned at an absolute assignment index (bank * 8 + slot); "" for none.
    std::string AssignedName(int absoluteIndex);
    // The kind of the device with this MAC text; -1 for none.
    int DeviceKind(const std::string& mac);
    // The name of the device with this MAC text; "" for none.
    std::string DeviceName(const std::string& mac);
    // What the device's control panel shows: its name and place as the title, and its model,
    // channels and firmware; false for an unknown MAC.
    bool DevicePanel(const std::string& mac, std::string& title, std::string& text);
    // -1, 0 or 1 as version a is older, the same or newer than b (dotted numbers).
    static int CompareVersions(const std::string& a, const std::string& b);

private:
    // Runs fn on the device under the lock; false for an unknown MAC.
    bool WithDevice(const std::string& mac, const std::function<void(ZSSimDevice&)>& fn);
    // Under m_Mutex.
    int SetLocked(tqMixerNS::ZSMixerParam& record);
    // The SETUP choices of the devices' drivers and the plug-in rack (6021, 6024, 6025, 7019), under
    // m_Mutex: kNotMine for any other record.
    int GetDriverChoiceLocked(tqMixerNS::ZSMixerParam& record);
    int SetDriverChoiceLocked(tqMixerNS::ZSMixerParam& record);
    // The interface at that index in use: "None" takes every other device off the network.
    void UseInterfaceLocked(int index);
    // The device into a place the page offers its kind (bank, slot), or out of its place with
    // slot -1: 0 or why not (no place the page offers it, or one another device holds).
    int PlaceLocked(ZSSimDevice& device, int bank, int slot);
    // The kept choices to the state file, under m_Mutex (zcsimdevices_state.cpp).
    void SaveLocked();
    // What the state file would hold now: every choice the user made here, and what an earlier
    // file gave that this network could not take (zcsimdevices_state.cpp).
    ZSSimNetworkFile KeptLocked() const;
    // Clock master and ownership (zcsimdevices_ownership.cpp), under m_Mutex: the candidates, the
    // current master, a system's master, a device's other users and the ownership requests;
    // kUnknownKey / kNotMine for any other record.
    void SeedClockMaster();
    int GetOwnershipLocked(tqMixerNS::ZSMixerParam& record);
    int SetOwnershipLocked(tqMixerNS::ZSMixerParam& record);
    int SystemClockMaster(tqMixerNS::ZSMixerParamIOSharingInfo& record) const;
    ZSSimDevice* Find(const std::string& mac);
    ZSSimDevice* Find(const std::string& mac, int kind);
    // The absolute track index of a device in a place of the I/O banks (the slot after the sizes of
    // the banks before its own); -1 for a device in none.
    int AbsoluteTrackLocked(const ZSSimDevice& device) const;
    void FillDevice(const ZSSimDevice& device, tqMixerNS::ZSVNDevice& record) const;
    void FillInventory(tqMixerNS::ZSMixerParamVeldranetInventory& record, bool assignedOnly) const;
    void NotifyInventory();
    void NotifyIncompatibleLocked(const std::string& mac);
    std::string OfferedFor(const ZSSimDevice& device) const;
    void Rescan();
    int StartUpdate(tqMixerNS::ZSMixerCommand& command);
    int PutBack(tqMixerNS::ZSMixerCommand& command);
    void SendStatus(int replyFlag, int progress, const std::string& text, const std::string& mac, int kind);
    // Runs fn after ms on the step thread (started on first use).
    void After(int ms, std::function<void()> fn);
    void RunStep(const std::string& mac, std::size_t step, uint64_t generation);
    void StopIdentify(const std::string& mac, uint64_t identify);

    std::mutex m_Mutex;
    ZSSimDeviceNetwork m_Network;
    std::string m_ThisHost;
    std::set<std::string> m_DowngradeAsked;  // MACs answered -2 once: the next start goes ahead
    std::set<std::string> m_Updating;
    std::condition_variable m_UpdateEnded;  // an update left m_Updating
    int m_Rescans = 0;
    uint64_t m_Generation = 0;  // a new seed drops the running updates
    uint64_t m_Identifies = 0;  // each identify start, so that only the newest one's time-out stops it
    ZTParamSink m_ParamSink;
    ZTDeliverySink m_DeliverySink;
    // The state file of the kept choices and how it is written; which of the network's values the
    // user chose.
    std::string m_StateFile;
    ZTSimStateWrite m_Write;
    ZSSimNetworkChoices m_Chosen;

    // The step thread and its due tasks.
    ZCSimTimer m_Timer;
};
