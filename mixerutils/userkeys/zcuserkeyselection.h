// The channel lists and selection menus of the user-key menus: every channel of the current mixer
// configuration with its name, and a menu that sorts them into sub-menus by track type (input
// channels 32 to a rack menu). Each entry's action carries the user-key record the user picks.
// GUI thread only.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "zemixercontrolids.h"
#include "zssurfaceids.h"
#include "zsuserkeydata.h"

class QAction;
class QMenu;
class QWidget;
namespace tqMixerNS {
struct ZSMixerParam;
struct ZSMixerControl;
}  // namespace tqMixerNS

namespace tqMixerAppUtils {

// Where the channel list is read from (the top bar and the user-key handler implement it).
class ZIAllChannelInformationForUserKeyMenuInterface
{
public:
    virtual ~ZIAllChannelInformationForUserKeyMenuInterface() = default;
    // Fills a parameter record; 0 when read.
    virtual int GetParamForUserKeyMenu(tqMixerNS::ZSMixerParam& record) = 0;
    // Fills a control record; 0 when read.
    virtual int GetControlForUserKeyMenu(tqMixerNS::ZSMixerControl& record) = 0;
};

struct ZSChannelInformation
{
    tqMixerNS::ZSTrackID m_Track;
    QString m_Name;  // empty when the name could not be read
};
typedef std::vector<ZSChannelInformation> ZTChannelInformationList;

// A function of a channel offered under the channel's entry: its id goes into the record's param.
struct ZSUserKeySubItem
{
    int32_t m_Id;
    std::string m_Text;
};

constexpr int32_t kSelectorUserKeyTrackTypes = tqMixerNS::eTrackTypeList_UserKeyChannels;
constexpr int kChannelsPerRack = 32;

// Every track of the configuration, by the console's track-type order, with its name. The result
// of the last read (the configuration's when that fails, with an empty list).
int GetAllChannelInformationForUserKeyMenu(ZIAllChannelInformationForUserKeyMenuInterface& source,
                                           ZTChannelInformationList& channels);

// Fills menu with the named channels, sorted by track type; each entry carries a copy of data
// with the channel's track (and, with sub-items, one entry per sub-item whose id is the param).
void PopulateUserSelectionMenu(QMenu* menu, const ZTChannelInformationList& channels, ZSUserKeyData& data,
                               const std::vector<ZSUserKeySubItem>& subItems, std::set<int32_t> excludedTrackTypes,
                               bool channelWording);

// An entry: a sub-menu titled text (returned), or an action carrying data (the menu is returned).
QMenu* AddUserKeyMenuEntry(QMenu* menu, const QString& text, const ZSUserKeyData& data, bool asSubMenu);

// Starts a new rack menu when placed is a multiple of 32.
void AddRackMenu(const QFont& font, int placed, QWidget* parent, std::vector<QMenu*>& racks, bool channelWording);

// The record an action carries; a fresh record (function 0) when it carries none.
ZSUserKeyData UserKeyDataOf(const QAction* action);

}  // namespace tqMixerAppUtils
