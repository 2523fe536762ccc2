// Device questions that need the engine (sharing, virtual I/O boxes, this host's interface and
// assignment, friendly names, the mixer's version) and the small look-ups over device lists that
// the inventory page and its menus share. Engine reads go through the main window's parameter
// road; a failed read is logged and answered with the negative outcome.
#pragma once

#include <QString>

#include <string>

#include "zcdeviceownership.h"
#include "zsvndevice.h"

class ZCMainWndInterface;

namespace tqMixerAppUtils {

// --- engine queries ---
// Whether the device's owner shares its I/Os (the engine's sharing answer is not 0).
bool IsDeviceSharingIO(ZCMainWndInterface* mainWnd, const ZSOwnershipInfo& ownership);
// The same for a device named by its record: its ownership is read first; false when that fails.
bool IsDeviceSharingIOByMac(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device);
// Whether the device with this MAC text is a virtual I/O box.
bool IsThisVirtualIOBox(ZCMainWndInterface* mainWnd, const std::string& mac);
// The MAC text (17 characters) of the network interface the engine uses; out stays as it was when
// no interface is selected. Returns the read's result.
int GetLocalInterfaceMac(ZCMainWndInterface* mainWnd, std::string& out);
// Whether this host's interface is among the assigned I/O devices. Returns 0.
int IsThisHostAssigned(ZCMainWndInterface* mainWnd, bool& out);
// The friendly name of a device or host id; the id itself when the engine has none. Returns the
// read's result.
int GetDeviceFriendlyName(ZCMainWndInterface* mainWnd, const std::string& id, std::string& name);
// The mixer version's first number ("12" of "12.3"), empty when it has none.
std::string GetMixerMajorVersion(ZCMainWndInterface* mainWnd);

// Fills an I/O-sharing request (9012) about the device's owner: the request type, the owner label
// and a copy of the ownership.
void PrepareSharingRequest(tqMixerNS::ZSMixerParamIOSharingInfo& param, int32_t requestType,
                           const ZSOwnershipInfo& ownership);
// Reads the ownership of the device with this MAC text into out (9011); the engine's result.
int ReadDeviceOwnership(ZCMainWndInterface* mainWnd, const std::string& mac, ZSOwnershipInfo& out);

// --- look-ups and small helpers ---
// The 17-character MAC text equals the device's MAC field.
bool EqualsDeviceID(const char* macText, const tqMixerNS::ZSVNDevice& device);
// The name of the list's last device whose MAC matches (any case); name unchanged when none does.
void FindDeviceNameByMac(const tqMixerNS::ZSVNInventory& list, const std::string& mac, std::string& name);
// A copy of the list's first device whose MAC matches (any case); false when none does.
bool FindDeviceRecordByMac(const tqMixerNS::ZSVNInventory& list, const std::string& mac, tqMixerNS::ZSVNDevice& device);
// 0 "DIG", 1 "WC", 3 "SOE", anything else "INT".
QString GetClockSourceShortName(int source);
// "(48k Hz)", "(44.1k Hz)", "(1000 Hz)".
QString FormatSampleRate(int rate);
// The path when that file exists, else the default image of the tile type.
QString ImageOrDefault(const QString& path, int deviceType);
// Role 1: "Network" for a device owned by another host; role 2: "MASTER CLOCK"; else empty.
QString GetDeviceRoleNote(int role, const ZSOwnershipInfo& ownership);
// Offline, or connected with the lock rule set and owned here but not in shared use.
bool IsDeviceControlLocked(const tqMixerNS::ZSVNDevice& device, const ZSOwnershipInfo& ownership);

}  // namespace tqMixerAppUtils
