// Who owns a network device, as the views ask it: is the device mine, free, shared, ready; whose
// label names it in a sharing request; which state a device tile shows. All pure reads of the
// ownership the engine reported; owner texts are read within their fields.
#pragma once

#include <string>

#include "zsmixerparamownershipinfo.h"

namespace tqMixerAppUtils {

using ZSOwnershipInfo = tqMixerNS::ZSOwnershipInfoHB;

// The identifier that stands for nobody.
const std::string& GetZeroDeviceID();

// The primary owner's text when the primary state holds the device (2..4, 7..9), else empty.
std::string GetDevicePrimaryOwnerName(const ZSOwnershipInfo& ownership);
// The holding owner's text (primary first), else the zero identifier.
std::string GetDeviceOwnerID(const ZSOwnershipInfo& ownership);
bool IsDeviceOwnedByThisHost(const ZSOwnershipInfo& ownership);
bool IsDeviceOwnedByOtherHost(const ZSOwnershipInfo& ownership);
bool IsDeviceUnowned(const ZSOwnershipInfo& ownership);
// The primary text when the primary state is a sharing state (5, 6), else empty.
std::string GetDeviceSharingHostName(const ZSOwnershipInfo& ownership);
// The sharing host's text (primary first), else the zero identifier.
std::string GetDeviceUserName(const ZSOwnershipInfo& ownership);
// The user in shared use, else the owner.
std::string GetDeviceOwnerLabel(const ZSOwnershipInfo& ownership);
// Primary 5 or 6 with secondary 0, or both states in 4..6.
bool IsDeviceInSharedUse(const ZSOwnershipInfo& ownership);
// Only for a device owned by this host (anything else is logged and answers false): a slot in
// state 2, 3 or 7, or either slot in state 5.
bool IsOwnedDeviceReadyForUse(const ZSOwnershipInfo& ownership);
// 4 unowned; owned here: 1 ready, else 0; owned by another host: 3.
int GetDeviceOwnershipState(const ZSOwnershipInfo& ownership);
// Either slot in state 2 or 5.
bool HasSharedOwnerState(const ZSOwnershipInfo& ownership);

}  // namespace tqMixerAppUtils
