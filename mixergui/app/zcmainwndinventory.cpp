// The main window's inventory, device, LAN-port, buffer and firmware operations (see the header).
#include "zcmainwndinventory.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <QMessageBox>

#include "commonutils_msgbox.h"
#include "idevicecontrol.h"
#include "isysteminventorytab.h"
#include "utils/zlog.h"
#include "zcdeviceownership.h"
#include "zcfwupdatedlg.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsstoragedeviceforreflash.h"
#include "zsvndevicefields.h"

using namespace tqMixerNS;
namespace Field = tqMixerNS::VNDeviceField;

namespace {

constexpr int kSharedState = 2;
constexpr int kSharedInUseState = 5;
constexpr int kWarningIcon = 3;
constexpr int kQuestionIcon = 4;
// The box whose picture carries the warning triangle (icon type 3 carries the error glyph).
constexpr int kWarningGlyphIcon = 5;
constexpr int kDeviceTextChars = 1023;
// The length of a MAC text written as six two-digit pairs with five separators: 12 + 5 = 17.
// Characters after that do not take part in the comparison.
constexpr std::size_t kMACCompareChars = 17;

using ZTInventoryPtr = ZSMixerParamRecordPtr<ZSMixerParamVeldranetInventory>;

// The inventory is far too large for a stack: one heap record per read.
int ReadInventory(ZCMainWndInterface& wnd, int type, ZTInventoryPtr& inventory)
{
    // The record is made before the read, so the pointer can be dereferenced after a failed read
    // too. UpdateNetworkStatus and ConfirmDawSharingChange rely on this: they bind a reference to
    // a list first and test the result in the loop condition.
    inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(type);
    return wnd.GetMixerParam(inventory.get());
}

// The MAC text of a device, read within its field.
std::string MACOf(const ZSVNDevice& d)
{
    return Field::GetMAC(d);
}

// Both shared states count alike; ConfirmDawSharingChange applies this to the primary and the
// secondary state of a host.
bool IsShared(int32_t state)
{
    return state == kSharedState || state == kSharedInUseState;
}

// The text cut to a key's room, as the engine's key fields take it.
std::string KeyText(const std::string& text)
{
    return Utf8Cut(text, kDeviceTextChars);
}

}  // namespace

namespace {

// The replacement lives in a function-local static, built on first use, so it can be set at any
// point of the program's start. It is handed out by reference because the setter assigns through
// it.
ZCMainWndInventory::ZTInformationBox& InformationBox()
{
    static ZCMainWndInventory::ZTInformationBox box;
    return box;
}

ZCMainWndInventory::ZTFWUpdateDlgFactory& FWUpdateDlgFactory()
{
    static ZCMainWndInventory::ZTFWUpdateDlgFactory factory;
    return factory;
}

}  // namespace

// An empty function brings the real message box back, since ShowInformation tests the stored
// function on every call.
void ZCMainWndInventory::SetInformationBox(ZTInformationBox box)
{
    InformationBox() = std::move(box);
}

void ZCMainWndInventory::ShowInformation(const QString& title, const QString& text)
{
    if (InformationBox())
    {
        InformationBox()(title, text);
        return;
    }
    // Without a parent, as a fixed-size dialog window.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // exec() runs its own event loop and returns when the box is closed, so the caller's next step
    // waits for the user while other events go on being handled.
    box.exec();
}

void ZCMainWndInventory::SetFWUpdateDlgFactory(ZTFWUpdateDlgFactory factory)
{
    FWUpdateDlgFactory() = std::move(factory);
}

// The factory is looked up on each call, so a replacement set later affects the next dialog and
// not one already made.
ZCFWUpdateDlgBase* ZCMainWndInventory::MakeFWUpdateDlg(ZCMainWndInterface* wnd, ZCMainWndEvents* signalSource,
                                                       QWidget* parent)
{
    if (FWUpdateDlgFactory())
        return FWUpdateDlgFactory()(wnd, signalSource, parent);
    return new ZCFWUpdateDlg(wnd, signalSource, parent);
}

// Both arguments are kept as references, so the window and its operations object must outlive this
// object.
ZCMainWndInventory::ZCMainWndInventory(ZCMainWndInterface& wnd, ZIMainWndOperations& window)
    : m_Wnd(wnd),
      m_Window(window)
{}

// The result can be null; callers in this class test it before use.
ISystemInventoryTab* ZCMainWndInventory::InventoryPage() const
{
    return m_Window.InventoryPage();
}

// ---- inventory reads ---------------------------------------------------------------------------

int ZCMainWndInventory::GetVNInventory(std::vector<ZSVNDevice>& devices)
{
    // Cleared before the read, so a failed read leaves the caller with an empty list and not with
    // the devices of an earlier call.
    devices.clear();
    ZTInventoryPtr inventory;
    const int result = ReadInventory(m_Wnd, eMixerParamType_AssignedInventory, inventory);
    if (result != 0)
        return result;
    // Bank A's slots, then bank B's; an I/O device wins over a host in the same slot, and a later
    // device in the same slot replaces an earlier one of its kind.
    std::map<int, const ZSVNDevice*> io[2], hosts[2];
    // The maps hold pointers into the inventory record and are valid only while that record lives.
    // The devices are copied into the output list before the method returns.
    const auto sort = [](const ZSVNInventory& list, std::map<int, const ZSVNDevice*>* maps) {
        for (uint32_t i = 0; i < list.GetValidCount(); ++i)
        {
            const ZSVNDevice& d = list.m_Devices[i];
            // The bank index selects one of two maps, so a device with another bank value must be
            // dropped here; it would index past the array.
            if (d.m_BankIndex == 0 || d.m_BankIndex == 1)
                maps[d.m_BankIndex][d.m_SlotIndex] = &d;
        }
    };
    sort(inventory->m_IODevices, io);
    sort(inventory->m_Hosts, hosts);
    // The output is ordered by bank, then slot, and empty slots leave no gap. With a host in A0,
    // an I/O device and a host in A2 and an I/O device in B1, the list is: host A0, I/O A2, I/O
    // B1. A slot number outside 0 to kSlotsPerBank - 1 is stored in a map but not visited here.
    for (int bank = 0; bank < 2; ++bank)
        for (int slot = 0; slot < kSlotsPerBank; ++slot)
        {
            auto it = io[bank].find(slot);
            if (it != io[bank].end())
                devices.push_back(*it->second);
            else if ((it = hosts[bank].find(slot)) != hosts[bank].end())
                devices.push_back(*it->second);
        }
    return 0;
}

int ZCMainWndInventory::GetAssignedVNDevicesTrackTypeList(QList<int>& list)
{
    list.clear();
    std::vector<ZSVNDevice> devices;
    // The engine's own error code is replaced by -1 here, and the list stays empty.
    if (GetVNInventory(devices) != 0)
        return -1;
    int result = 0;
    for (const ZSVNDevice& d : devices)
    {
        ZSMixerParamDeviceAbsAssignIndex index(d.m_BankIndex, d.m_SlotIndex);
        result = m_Wnd.GetMixerParam(&index);
        // A failed read does not end the loop: -1 is stored as the device's index, so the later
        // entries keep their place in the order of GetVNInventory.
        if (result != 0)
        {
            ZLOG(4, "GetMixerParam failed for eMixerParamType_AbsoluteAssignmentIndex");
            index.m_Value = -1;
        }
        if (d.m_Kind == kDeviceKindIO || d.m_Kind == kDeviceKindHost)
            list.append(index.m_Value);
    }
    return result;
}

// Returns 0 both for a failed read and for a bank outside the configured ones, so a caller cannot
// tell the two from an empty bank.
int ZCMainWndInventory::GetIOBankConfig(int bank)
{
    ZSMixerParamIOBankConfig config;
    if (m_Wnd.GetMixerParam(&config) != 0)
        return 0;
    // The record holds eight sizes whatever count the engine reports.
    const int count = std::min(config.m_NumBanks, ZSMixerParamIOBankConfig::kMaxBanks);
    // The bank is tested against the clamped count, which also covers a count of zero or less: no
    // bank number passes the test then and the array is not read.
    return bank >= 0 && bank < count ? config.m_BankSizes[bank] : 0;
}

// The handle is the index within the bank plus the sizes of the banks before it. With sizes 16, 32
// and 8, bank 2 and index 3 give 3 + 16 + 32 = 51. The index is not compared with the size of its
// own bank.
int ZCMainWndInventory::GetIOTrackHandleByBankAndIndex(int bank, int index)
{
    ZSMixerParamIOBankConfig config;
    if (m_Wnd.GetMixerParam(&config) != 0)
    {
        ZLOG(6, "GetMixerParam failed while getting IOBank config");
        return -1;
    }
    if (bank < 0 || bank > kMaxIOBanks)
        return -1;
    // Clamped on both sides, because the count comes from the engine and limits the reads from a
    // fixed array. A bank beyond the count adds just the sizes that exist.
    const int count = std::max(0, std::min(config.m_NumBanks, ZSMixerParamIOBankConfig::kMaxBanks));
    int handle = index;
    for (int i = 0; i < std::min(bank, count); ++i)
        handle += config.m_BankSizes[i];
    return handle;
}

bool ZCMainWndInventory::IsIOTrackAssignedByBankAndIndex(int bank, int index)
{
    // A negative handle covers the failed configuration read and the refused bank number; both are
    // answered as not assigned.
    const int track = GetIOTrackHandleByBankAndIndex(bank, index);
    if (track < 0)
        return false;
    // Any assignment whose source is that I/O input track.
    ZSMixerAssignmentsBatch batch(0);
    batch.m_Query.source.track = ZSTrackID(10, track);
    batch.m_Query.source.word8 = 4;
    // A failed query gives the same answer as a query without a match, so false does not prove
    // that the track is free.
    if (m_Wnd.GetMixerAssignments(&batch) != 0)
        return false;
    return batch.m_NumAssignments > 0;
}

int ZCMainWndInventory::GetStorageDevicesForReflash(const std::string& mac,
                                                    std::vector<ZSStorageDeviceForReflash>& list)
{
    ZSMixerParamStorageDevicesList storage;
    storage.m_DeviceID = KeyText(mac).c_str();
    const int result = m_Wnd.GetMixerParam(&storage);
    if (result != 0)
        return result;
    // Cleared after the read has succeeded, unlike in GetVNInventory: on failure the caller's list
    // keeps its old content.
    list.clear();
    for (uint32_t i = 0; i < storage.GetValidCount(); ++i)
    {
        const ZSStorageDeviceEntry& e = storage.m_StorageDevices[i];
        ZSStorageDeviceForReflash entry;
        entry.m_Name = e.m_Name.c_str();
        entry.m_Type = e.m_Type.c_str();
        entry.m_Description = e.m_Description.c_str();
        // The engine's index travels with the entry, so it need not equal the entry's position in
        // the list.
        entry.m_Index = e.m_Index;
        list.push_back(entry);
    }
    return 0;
}

int ZCMainWndInventory::GetSystemSampleRates(int& rate)
{
    // Stays -1 when the read fails and also when it succeeds with an index outside the table. A
    // return of 0 is therefore not enough; the caller has to look at the rate as well.
    rate = -1;
    ZSMixerParamSystemSampleRates rates;
    const int result = m_Wnd.GetMixerParam(&rates);
    // An index outside the table gives no rate.
    if (result == 0 && rates.m_CurrentIndex >= 0 && rates.m_CurrentIndex < ZSMixerParamSystemSampleRates::kMaxRates)
        rate = rates.m_Rates[rates.m_CurrentIndex];
    return result;
}

int ZCMainWndInventory::GetUserSampleRate(int& rate)
{
    ZSMixerParamUserSampleRate user;
    const int result = m_Wnd.GetMixerParam(&user);
    // Copied whatever the result was, so the value counts only when the method returns 0.
    rate = user.m_Value;
    return result;
}

// ---- devices -----------------------------------------------------------------------------------

bool ZCMainWndInventory::IsDeviceIdentifiable(int kind, const std::string& mac)
{
    ZSMixerParamIdentifyDevice identify(kind);
    identify.m_Extra = mac.substr(0, 31).c_str();
    if (m_Wnd.GetMixerParam(&identify) != 0)
        ZLOG(6, "failed to get param");
    // Bit 0 is a negative answer and the other bits are ignored: a value of 2 gives true, a value
    // of 3 gives false.
    return (identify.m_Extra1 & 1) == 0;
}

int ZCMainWndInventory::SetDeviceIdentifyState(const std::string& mac, int kind, bool on)
{
    ZSMixerParamIdentifyDevice identify(kind);
    identify.m_DeviceID = KeyText(mac).c_str();
    identify.m_Value = on ? 1 : 0;
    return m_Wnd.SetMixerParam(&identify);
}

int ZCMainWndInventory::ShowIODeviceSettings(const std::string& mac, int bank)
{
    // Q_ASSERT_X compiles to nothing in a build with QT_NO_DEBUG, so the test after it is what
    // turns an empty text away there.
    Q_ASSERT_X(!mac.empty(), "ShowIODeviceSettings", "!macAddress.isEmpty()");
    if (mac.empty())
        return -1;
    ZSMixerCommand command(eMixerCommandType_ShowIODeviceSettings);
    command.SetText(mac.c_str());
    command.m_Arg2 = bank;
    return m_Wnd.SendMixerCommand(&command);
}

int ZCMainWndInventory::SendMainWindowHandle()
{
    ZSMixerCommandWithValue command(eMixerCommandType_MainWindowHandle);
    // The handle goes out as a 64-bit integer, wide enough for a pointer-sized native handle.
    command.m_Value = static_cast<int64_t>(m_Window.NativeHandle());
    return m_Wnd.SendMixerCommand(&command);
}

int ZCMainWndInventory::ShowReconfigureDialog()
{
    // With the wizard disabled nothing is asked and 0 is returned, the same result as after
    // Cancel.
    if (!m_Wnd.IsVNConfigWizardEnabled())
        return 0;
    using namespace tqMixerAppUtils;
    const int answer = AskMsgBox(
        m_Window.DialogParent(),
        QString::fromUtf8(
            "The Auto Config utility will assist setting up your system.\n\u2018Re-configure All\u2019 will scan "
            "for Veldranet networks and assign and patch all available devices.\n\u2018Add Devices\u2019 "
            "will scan the current network and add new available devices to your existing setup."),
        {QStringLiteral("Cancel"), QStringLiteral("Re-configure All"), QStringLiteral("Add Devices")}, 1, 0,
        kQuestionIcon);
    // Zero means that nothing is sent. Cancel in either box, or an answer that matches none of the
    // tested buttons, leaves it so.
    int mode = 0;
    if (answer == eMsgBoxBtnReconfigureAll)
    {
        // Re-configuring everything discards existing patching, so it takes a second confirmation.
        // Adding devices goes ahead on the first answer.
        const int next = AskMsgBox(m_Window.DialogParent(),
                                   QStringLiteral("Pressing Next will re-assign all devices, clean all device patching "
                                                  "and change session strips.\nAre you sure you want to continue?"),
                                   {QStringLiteral("Cancel"), QStringLiteral("Next")}, 1, 0, kWarningGlyphIcon);
        if (next == eMsgBoxBtnNext)
            mode = ZSMixerCommandReconfigure::eModeReconfigureAll;
    }
    else if (answer == eMsgBoxBtnAddDevices)
    {
        mode = ZSMixerCommandReconfigure::eModeAddDevices;
    }
    if (mode != 0)
    {
        ZSMixerCommandReconfigure command(mode);
        const int result = m_Wnd.SendMixerCommand(&command);
        // A failed request is logged and not returned: the method ends with 0 on every path.
        if (result != 0)
            ZLOG(6, "reconfigure request failed " << result);
    }
    return 0;
}

// Searches the assigned I/O devices for the MAC and sends one assignment for the first match. The
// flag is passed on unchanged in m_Assign: OnDeviceChannelConfigurationChanged uses 1,
// OnIOBoxIOModeChanged uses 0.
int ZCMainWndInventory::AssignDeviceToCalvermint(const std::string& mac, int flag)
{
    if (mac.empty())
        return -1;
    ZTInventoryPtr inventory;
    const int result = ReadInventory(m_Wnd, eMixerParamType_AssignedInventory, inventory);
    if (result != 0)
        return result;
    const ZSVNInventory& io = inventory->m_IODevices;
    for (uint32_t i = 0; i < io.GetValidCount(); ++i)
    {
        const ZSVNDevice& d = io.m_Devices[i];
        // compare() limits both sides to their first 17 characters, so text after the MAC does not
        // prevent a match. A device whose network mode reads -1 is passed over even when its MAC
        // matches.
        if (MACOf(d).compare(0, kMACCompareChars, mac, 0, kMACCompareChars) != 0 ||
            Field::GetInt(d, Field::kNetworkMode) == -1)
            continue;
        ZSMixerParamAssignToCalvermint assign;
        assign.m_DeviceID = KeyText(mac).c_str();
        assign.m_AssignValue = 0;
        assign.m_Assign = static_cast<uint8_t>(flag);
        const int32_t channels = d.m_RackChannels;
        // A count of zero or less is replaced by the default: 16 stays 16, while 0 or -1 becomes
        // kDefaultRackChannels.
        assign.m_NumChannels = channels > 0 ? channels : kDefaultRackChannels;
        return m_Wnd.SetMixerParam(&assign);
    }
    // A device that is not in the list is no error: nothing is sent and the callers log nothing.
    return 0;
}

void ZCMainWndInventory::OnDeviceChannelConfigurationChanged(const QString& mac)
{
    if (AssignDeviceToCalvermint(mac.toStdString(), 1) != 0)
        ZLOG(6, "Remove assignment failed.");
}

void ZCMainWndInventory::OnIOBoxIOModeChanged(const QString& mac, bool ioMode)
{
    // Just the switch out of I/O mode leads to an assignment; switching into it needs nothing
    // here.
    if (ioMode)
        return;
    if (AssignDeviceToCalvermint(mac.toStdString(), 0) != 0)
        ZLOG(6, "Remove assignment failed.");
}

void ZCMainWndInventory::OnRMTKnKOwnershipChanged(unsigned int ownership)
{
    // Values 0 and 1 both set the flag and 2 clears it. A value above 2 leaves the last known
    // state in place.
    if (ownership == 0 || ownership == 1)
        m_bRemoteOwnership = true;
    else if (ownership == 2)
        m_bRemoteOwnership = false;
}

// ---- network status ----------------------------------------------------------------------------

int ZCMainWndInventory::UpdateNetworkStatus()
{
    // Sends the same state through both signals, once as a bool and once as 1 or 0. Each path
    // through the method calls it exactly once, so listeners also hear about a failed read, as
    // false.
    const auto report = [this](bool status) {
        emit m_Window.GetEvents().TVNNetworkStatusChanged(status);
        emit m_Window.GetEvents().veldranetStatus(status ? 1 : 0);
    };
    ZTInventoryPtr assigned;
    int result = ReadInventory(m_Wnd, eMixerParamType_AssignedInventory, assigned);
    if (result != 0)
    {
        report(false);
        return result;
    }
    bool serverOwned = false;
    const ZSVNInventory& servers = assigned->m_Servers;
    // Looks for one server owned by this host and stops at the first. A failed ownership read ends
    // the loop too and, through the result, skips the second half of the method.
    for (uint32_t i = 0; i < servers.GetValidCount() && result == 0; ++i)
    {
        const ZSVNDevice& d = servers.m_Devices[i];
        // A server that is not connected, or whose held byte is set, is passed over before its
        // ownership is asked for.
        if (Field::GetByte(d, Field::kConnected) == 0 || Field::GetByte(d, Field::kStatusHeld) != 0)
            continue;
        ZSMixerParamOwnershipInfo ownership;
        ownership.m_DeviceID = MACOf(d).c_str();
        result = m_Wnd.GetMixerParam(&ownership);
        if (result == 0 && tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership.m_Ownership))
        {
            serverOwned = true;
            break;
        }
    }
    bool status = false;
    // A chain of reads, each needing the one before: this host's UUID gives the sharing record,
    // that record names a device, and the device is looked up in the full inventory. A break
    // anywhere leaves the status false.
    if (result == 0)
    {
        ZSMixerParamStr host(eMixerParamType_ThisHostsUUID);
        result = m_Wnd.GetMixerParam(&host);
        if (result == 0)
        {
            ZSMixerParamIOSharingInfo sharing;
            sharing.m_HostID = host.m_Str.c_str();
            result = m_Wnd.GetMixerParam(&sharing);
            const std::string device = sharing.m_DeviceID.c_str();
            // An empty device text means there is nothing to look up: the status stays false while
            // the method still returns 0.
            if (result == 0 && !device.empty())
            {
                ZTInventoryPtr full;
                result = ReadInventory(m_Wnd, eMixerParamType_FullInventory, full);
                const ZSVNInventory& io = full->m_IODevices;
                for (uint32_t i = 0; result == 0 && i < io.GetValidCount(); ++i)
                    if (MACOf(io.m_Devices[i]) == device && Field::GetByte(io.m_Devices[i], Field::kConnected) != 0)
                    {
                        // Finding the connected device is not enough; the status becomes true only
                        // if the first loop also found an owned server.
                        status = serverOwned;
                        break;
                    }
            }
        }
    }
    report(status);
    return result;
}

// ---- LAN port and buffers ----------------------------------------------------------------------

int ZCMainWndInventory::SetLanPort(const QString& interfaceText)
{
    QString selected;
    int result = 0;
    // A text with the form of a MAC text names the interface whose name holds it; any other text
    // names only an interface of exactly that name, as the inventory page's choices ("None" among
    // them) are the engine's own names.
    const bool macForm = interfaceText.size() >= 17;
    // An empty text skips the read. Nothing is selected then, and the method returns 0 after
    // logging.
    if (!interfaceText.isEmpty())
    {
        ZSMixerParamNetworkInterfaces interfaces;
        result = m_Wnd.GetMixerParam(&interfaces);
        if (result == 0)
        {
            // Here m_Reserved carries the number of names. It is brought into the range 0 to
            // kMaxInterfaces before it limits the loop: -1 becomes 0, and a value that is too
            // large becomes the maximum.
            const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, interfaces.m_Reserved)),
                                                      ZSMixerParamNetworkInterfaces::kMaxInterfaces);
            const QString lower = interfaceText.toLower();
            // The last matching name in list order wins.
            for (uint32_t i = count; i-- > 0;)
            {
                const char* raw = interfaces.m_Interfaces[i];
                // The length is bounded by the field size, because a name that fills its field has
                // no terminating zero.
                const QString name =
                    QString::fromUtf8(raw, static_cast<int>(strnlen(raw, ZSMixerParamNetworkInterfaces::kNameSize)));
                // The text is tried as given and in lower case, so a MAC in capitals also finds a
                // name that holds it in lower case. The name itself is not converted. A short text
                // such as "None" has to match exactly and cannot hit a longer name that contains
                // it.
                if (name == interfaceText || (macForm && (name.contains(interfaceText) || name.contains(lower))))
                {
                    selected = name;
                    break;
                }
            }
        }
    }
    // Reached for an empty text, a failed read or a text without a match. Nothing is set, the page
    // is not refreshed, and the return value is that of the read.
    if (selected.isEmpty())
    {
        ZLOG(4, "invalid selected Interface");
        return result;
    }
    // The request reuses the list record as a list of one: one name, at index 0, which is also the
    // selected one.
    ZSMixerParamNetworkInterfaces chosen;
    chosen.m_Selected = 0;
    chosen.m_Reserved = 1;
    // Limited to one byte less than the field, so the copy below cannot overrun it and the last
    // byte is left free.
    const QByteArray name = Utf8Within(selected, ZSMixerParamNetworkInterfaces::kNameSize - 1);
    std::memcpy(chosen.m_Interfaces[0], name.constData(), static_cast<std::size_t>(name.size()));
    result = m_Wnd.SetMixerParam(&chosen);
    // The page is refreshed after a failed set as well; the method still returns the set's result.
    if (ISystemInventoryTab* page = InventoryPage())
        page->RefreshLanPortChoice();
    return result;
}

int ZCMainWndInventory::ConfirmDawSharingChange(bool* proceed)
{
    *proceed = true;
    // The answer is preset to true, so a failed read or a system without a shared host does not
    // hold up the change. Only the user's refusal turns it to false, and the return value reports
    // the reads, not the user's choice.
    ZTInventoryPtr inventory;
    int result = ReadInventory(m_Wnd, eMixerParamType_AssignedInventory, inventory);
    const ZSVNInventory& hosts = inventory->m_Hosts;
    for (uint32_t i = 0; result == 0 && i < hosts.GetValidCount(); ++i)
    {
        const ZSVNDevice& d = hosts.m_Devices[i];
        if (Field::GetByte(d, Field::kConnected) == 0)
            continue;
        ZSMixerParamOwnershipInfo ownership;
        ownership.m_DeviceID = MACOf(d).c_str();
        result = m_Wnd.GetMixerParam(&ownership);
        const ZSOwnershipInfoHB& o = ownership.m_Ownership;
        // After a failed ownership read the continue leads to the loop condition, which ends the
        // loop on the result.
        if (result != 0 || !(IsShared(o.m_PrimaryState) || IsShared(o.m_SecondaryState)))
            continue;
        QString question;
        // Ownership by another host is tested first, since the wording depends on who would lose
        // the sound. A shared host owned by neither side is skipped without a question.
        if (tqMixerAppUtils::IsDeviceOwnedByOtherHost(o))
            question = QStringLiteral("This change might mute the sound coming out of the shared DAW you're using. "
                                      "Do you want to proceed?");
        else if (tqMixerAppUtils::IsDeviceOwnedByThisHost(o))
            question = QStringLiteral("This change might mute sound for hosts sharing your DAW in the network. "
                                      "Do you want to proceed?");
        else
            continue;
        *proceed = tqMixerAppUtils::ShowOkCancelMessageWithIcon(m_Window.DialogParent(), question, kWarningIcon);
        // One question is enough: the hosts after the first that qualifies are not examined.
        break;
    }
    return result;
}

int ZCMainWndInventory::SetNativeBufferSize(int bufferSize)
{
    bool proceed = true;
    const int check = ConfirmDawSharingChange(&proceed);
    // A refusal alone stops the change; an error from the check does not. On refusal the check's
    // result is returned, which is 0 when its reads went well, so 0 does not prove that the size
    // was set.
    if (!proceed)
        return check;
    ZSMixerParamAudioParams audio;
    // Just this field is filled in; the others go out as the record's constructor left them.
    audio.m_NativeBufferSize = bufferSize;
    const int result = m_Wnd.SetMixerParam(&audio);
    if (result != 0)
        ZLOG(6, "Error setting VN Server Network Buffer Size");
    return result;
}

int ZCMainWndInventory::SetVNSSBufferMode(int bufferMode)
{
    bool proceed = true;
    const int check = ConfirmDawSharingChange(&proceed);
    // The same gate as in SetNativeBufferSize: the user's refusal stops the change, a failed check
    // does not.
    if (!proceed)
        return check;
    ZSMixerParamAudioParams audio;
    audio.m_ServerBufferMode = bufferMode;
    const int result = m_Wnd.SetMixerParam(&audio);
    if (result != 0)
        ZLOG(6, "Error setting VN Server Network Buffer mode");
    return result;
}

// ---- firmware ----------------------------------------------------------------------------------

QString ZCMainWndInventory::ReadNewFirmwareVersion(const QString& mac, int kind)
{
    ZSMixerParamStr version(eMixerParamType_SysInvNewFirmwareVersion);
    // The text field works in both directions: it goes in with the device's MAC and comes back
    // with the version. After a failed read it must not be taken for a version, hence the null
    // string.
    version.m_Str = KeyText(mac.toStdString()).c_str();
    version.m_Value = kind;
    if (m_Wnd.GetMixerParam(&version) != 0)
        return QString();
    return QString::fromUtf8(version.m_Str.c_str());
}

bool ZCMainWndInventory::CheckDriversBeforeFirmwareDialog(const QString& mac, int kind, bool flag1)
{
    // The driver check concerns I/O devices; other kinds pass without an inventory read.
    if (kind != kDeviceKindIO)
        return true;
    ZTInventoryPtr inventory;
    if (ReadInventory(m_Wnd, eMixerParamType_FullInventory, inventory) != 0)
        return true;  // no check without the inventory
    QString names;
    bool chosen = false;
    const std::string wanted = mac.toStdString();
    const ZSVNInventory& io = inventory->m_IODevices;
    for (uint32_t i = 0; i < io.GetValidCount(); ++i)
    {
        const ZSVNDevice& d = io.m_Devices[i];
        if (Field::GetByte(d, Field::kDriverPresent) != 0)
            continue;
        // Collects every I/O device without a driver, not just the chosen one, so that the notice
        // can name them all at once.
        names += QString::fromStdString(Field::GetName(d)) + QStringLiteral("\n");
        if (MACOf(d) == wanted)
            chosen = true;
    }
    // Missing drivers of other devices alone raise no notice; the chosen device has to be among
    // them.
    if (!chosen)
        return true;
    ShowInformation(QString::fromLatin1(kIncompatibilityTitle),
                    QStringLiteral("The software driver files for the following devices are missing:\n "
                                   "%1Please install the compatible software drivers.")
                        .arg(names));
    // Once the notice has been closed, the caller's flag decides the answer.
    return flag1;
}

ZTErr ZCMainWndInventory::StartFirmwareUpdate(const std::string& mac, uint8_t kind, int storageIndex, bool flag)
{
    // Made on the heap with its own address in its pointer field. The engine copies what it needs
    // during the send and keeps no pointer, so the record is the sender's to free right after.
    auto command = std::make_unique<ZSMixerCommandFirmwareUpdate>();
    command->m_Reserved2 = static_cast<int64_t>(reinterpret_cast<intptr_t>(command.get()));
    command->SetMAC(mac.c_str());
    command->m_DeviceKind = kind;
    command->m_StorageIndex = storageIndex;
    command->m_Progress = 0;
    command->m_Flag = flag ? 1 : 0;
    int answer = m_Wnd.SendMixerCommand(command.get());
    // Two answers are involved: the send's own and, when that is 0, the one the engine wrote into
    // the record. The record must therefore stay alive until this point.
    if (answer == 0)
        answer = command->m_Result;
    // The value 1 is turned into 0 for the caller: a send of 0 with m_Result 1 gives 0, and with
    // m_Result -5 it gives -5.
    return static_cast<ZTErr>(answer == 1 ? 0 : answer);
}

int ZCMainWndInventory::SendPutBack(const QString& mac, int kind, int position1, int position2)
{
    ZSMixerCommandPutBackDevice command;
    // The temporary byte array lives until the end of this statement, so its pointer is valid
    // throughout the call.
    command.SetMAC(mac.toUtf8().constData());
    command.m_DeviceKind = kind;
    command.m_Position1 = position1;
    command.m_Position2 = position2;
    return m_Wnd.SendMixerCommand(&command);
}

void ZCMainWndInventory::OnFWUpdateSuccessful(const QString& mac, uint32_t kind, bool multi)
{
    ISystemInventoryTab* page = InventoryPage();
    // In a list run the device's tile is just marked, if there is one; the put-back below belongs
    // to the single update.
    if (multi)
    {
        if (kind == kDeviceKindIO && page)
            if (IDeviceControl* tile = page->FindDeviceTile(mac))
                tile->SetMarkerFlag(true);
        return;
    }
    if (kind == kDeviceKindIO && page)
        page->SetCurrentTileFlag(true);
    // A device that still has its tile needs no put-back.
    if (page && page->FindDeviceTile(mac))
        return;
    // Without a page both positions go out as -1.
    int first = -1, second = -1;
    if (page)
        page->GetCurrentTilePosition(first, second);
    const int result = SendPutBack(mac, static_cast<int>(kind), first, second);
    if (result != 0)
        ZLOG(6, "putting back the updated device failed " << result);
}

void ZCMainWndInventory::DisplayIncompatibilityDialog()
{
    ZTInventoryPtr inventory;
    if (ReadInventory(m_Wnd, eMixerParamType_AssignedInventory, inventory) != 0)
    {
        ZLOG_CAT(6, "MxCOMMON", "Unable to get assigned inventory.");
        return;
    }
    QString names;
    const ZSVNInventory& io = inventory->m_IODevices;
    for (uint32_t i = 0; i < io.GetValidCount(); ++i)
    {
        const ZSVNDevice& d = io.m_Devices[i];
        // A device is named when it is incompatible and no update is available for it; one with an
        // available update is left out.
        if (Field::GetByte(d, Field::kCompatible) == 0 && Field::GetByte(d, Field::kUpdateAvailable) == 0)
            names += QString::fromStdString(Field::GetName(d)) + QStringLiteral("\n");
    }
    if (names.isEmpty())
        return;
    ZSMixerParamVersions versions;
    if (m_Wnd.GetMixerParam(&versions) != 0)
    {
        ZLOG_CAT(6, "MxCOMMON", "Unable to get application version.");
        return;
    }
    // Both arguments go into a single arg() call, which replaces the markers in one pass. With two
    // chained calls, a "%2" inside a device name would be taken for the version's place.
    ShowInformation(QString::fromLatin1(kIncompatibilityTitle),
                    QStringLiteral("One or more of your devices is incompatible.\n\nIncompatible devices "
                                   "were found:\n%1Please install the device modules compatible with "
                                   "version %2 and update the device(s) firmware.")
                        .arg(names, QString::fromUtf8(versions.m_AppVersion.c_str())));
}

int ZCMainWndInventory::ReadFirmwareStatus(const ZSMixerBasicStruct& record, int& progress, QString& text)
{
    // The cast reads nothing. The condition below runs from left to right, so the command type is
    // read only after the kind and the size have been accepted. A refused record leaves progress
    // and text untouched.
    const auto& command = static_cast<const ZSMixerCommand&>(record);
    if (record.m_Kind != eMixerStructKind_Command || record.m_Size < ZSMixerCommandFirmwareUpdate::kSize ||
        command.m_CommandType != eMixerCommandType_StartFirmwareUpdate)
        return -25;
    const auto& status = static_cast<const ZSMixerCommandFirmwareUpdate&>(command);
    progress = status.m_Progress;
    // The length is bounded by the array, so a status text that fills it without a terminating
    // zero is still read within its limits.
    text = QString::fromUtf8(status.m_StatusText,
                             static_cast<int>(strnlen(status.m_StatusText, sizeof status.m_StatusText)));
    // A result other than 1 with no progress is reported as a failure with its own text, in place
    // of the engine's. Result 0 with progress 0 gives -1; result 1 with progress 0 stays 0; result
    // 0 with progress 40 stays 40.
    if (status.m_Result != 1 && progress == 0)
    {
        text = QStringLiteral("No new FW update available");
        progress = -1;
    }
    return 0;
}
