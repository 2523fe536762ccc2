// The user-key channel lists and selection menus of zcuserkeyselection.h.
#include "zcuserkeyselection.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include "fm/zcfeatureflagsscanner.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zemixercontrolids.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"

namespace tqMixerAppUtils {

namespace {

// The sub-menus after the racks, in the order they are added.
struct ZSCategory
{
    int32_t m_TrackType;
    const char* m_Title;
    bool m_ControlRoom;
};
// Row order is menu order. A track type without a row here, other than input, gets no entry.
constexpr ZSCategory kCategories[] = {
    {1, "Groups", false},    {2, "Aux", false},         {6, "Matrix", false},       {3, "L-R", false},
    {4, "Center", false},    {5, "Mono", false},        {7, "Cue", false},          {8, "TB", false},
    {12, "Link", false},     {14, "CALVERMINT", false}, {22, "Control Room", true}, {23, "Control Room Group", true},
    {19, "Auto Mix", false},
};

// Tracks of these types are dropped before the lookup that would log a missing title.
bool IsUntitledQuietly(int32_t trackType)
{
    return trackType == 13 || trackType == 16;
}

}  // namespace

int GetAllChannelInformationForUserKeyMenu(ZIAllChannelInformationForUserKeyMenuInterface& source,
                                           ZTChannelInformationList& channels)
{
    channels.clear();
    tqMixerNS::ZSMixerParamTrackTypes types(kSelectorUserKeyTrackTypes);
    // A failed type list is not fatal: the count becomes 0, the configuration is still read, and
    // its result is what the caller gets.
    if (source.GetParamForUserKeyMenu(types) != 0)
    {
        ZLOG(6, "GetMixerParam() failed");
        types.m_Count = 0;
    }
    tqMixerNS::ZSMixerParamMixerConfig config;
    int result = source.GetParamForUserKeyMenu(config);
    if (result != 0)
        return result;
    for (uint32_t t = 0; t < types.GetNumTrackTypes(); ++t)
    {
        const int32_t trackType = types.m_TrackTypes[t];
        // A negative type would turn into a huge unsigned number in the lookups below.
        if (trackType < 0)
            continue;
        const uint32_t count = config.GetNumTracksOfType(static_cast<uint32_t>(trackType));
        for (uint32_t n = 0; n < count; ++n)
        {
            tqMixerNS::ZSMixerControl name;
            name.SetTrackID(config.GetTrackID(static_cast<uint32_t>(trackType), n));
            name.m_ControlRef.m_Section = tqMixerNS::eSection_ChannelName;
            // With the text zeroed and its length bounded by strnlen, a name that fills the whole
            // buffer is still read within it.
            std::memset(name.m_Text, 0, sizeof name.m_Text);
            result = source.GetControlForUserKeyMenu(name);
            ZSChannelInformation info;
            info.m_Track = name.GetTrackID();
            if (result == 0)
                info.m_Name =
                    QString::fromUtf8(name.m_Text, static_cast<int>(strnlen(name.m_Text, sizeof name.m_Text)));
            // A track whose name could not be read is listed too, with an empty name. Since result
            // is overwritten per track, a return of 0 does not prove that every name was read.
            channels.push_back(info);
        }
    }
    return result;
}

QMenu* AddUserKeyMenuEntry(QMenu* menu, const QString& text, const ZSUserKeyData& data, bool asSubMenu)
{
    if (asSubMenu)
        return menu->addMenu(text);
    QAction* action = menu->addAction(text);
    action->setFont(menu->font());
    // The variant holds its own copy, so the caller may change data and reuse it for the next
    // entry.
    action->setData(QVariant::fromValue(data));
    return menu;
}

void AddRackMenu(const QFont& font, int placed, QWidget* parent, std::vector<QMenu*>& racks, bool channelWording)
{
    // Called before each input is placed: 0 starts the first rack, 1 to 31 add nothing, and 32
    // starts the second.
    if (placed % kChannelsPerRack != 0)
        return;
    static const char* const kRackTitles[] = {"Racks 1-32", "Racks 33-64", "Racks 65-96", "Racks 97-128"};
    static const char* const kChannelTitles[] = {"Channels 1-32", "Channels 33-64"};
    const int rack = placed / kChannelsPerRack;
    // Rack index 4 and above, from the 129th placed input on, keeps this title.
    QString title = UIConst::kStrNone;
    if (channelWording && rack < 2)
        title = QString::fromLatin1(kChannelTitles[rack]);
    else if (rack < 4)
        title = QString::fromLatin1(kRackTitles[rack]);
    auto* menu = new QMenu(parent);
    menu->setFont(font);
    menu->setTitle(title);
    racks.push_back(menu);
}

// Works in three steps: create all category menus, distribute the channels, then attach the menus
// to menu. The caller's data serves as the working record, so on return it holds the last placed
// channel's track and, with sub-items, the last item's id.
void PopulateUserSelectionMenu(QMenu* menu, const ZTChannelInformationList& channels, ZSUserKeyData& data,
                               const std::vector<ZSUserKeySubItem>& subItems, std::set<int32_t> excludedTrackTypes,
                               bool channelWording)
{
    tqTarnoV12_3_0_112::ZCFeatureFlagsScanner flags;
    const bool controlRoom = flags.IsFeatureFlagEnabled("ShowControlRoomCh", false);
    std::vector<std::pair<int32_t, QMenu*>> categories;
    for (const ZSCategory& c : kCategories)
    {
        if (c.m_ControlRoom && !controlRoom)
            continue;
        auto* sub = new QMenu(menu);
        sub->setFont(menu->font());
        sub->setTitle(QString::fromLatin1(c.m_Title));
        categories.emplace_back(c.m_TrackType, sub);
    }
    std::vector<QMenu*> racks;
    int placedInputs = 0;
    for (const ZSChannelInformation& channel : channels)
    {
        const int32_t type = channel.m_Track.m_TrackType;
        // Skipped channels do not count towards a rack. If one of the first 33 inputs has no name,
        // the 33rd input still lands in the first rack.
        if (channel.m_Name.isEmpty() || IsUntitledQuietly(type) || excludedTrackTypes.count(type) != 0)
            continue;
        QMenu* target = nullptr;
        if (type == tqMixerNS::eTrackType_Input)
        {
            // This must come before racks.back(): the first input finds the list empty, and this
            // call creates the rack it goes into.
            AddRackMenu(menu->font(), placedInputs, menu, racks, channelWording);
            target = racks.back();
            ++placedInputs;
        }
        else
        {
            for (auto& c : categories)
                if (c.first == type)
                    target = c.second;
        }
        // Reached by types without a category row, and by 22 and 23 while the control-room flag is
        // off.
        if (target == nullptr)
        {
            ZLOG(6, "This track has no title");
            continue;
        }
        data.m_TrackType = type;
        data.m_TrackIndex = channel.m_Track.m_Index;
        // With sub-items, entry is the channel's new sub-menu and the loop fills it. Without them
        // the channel's own action is complete and the loop does not run.
        QMenu* entry = AddUserKeyMenuEntry(target, channel.m_Name, data, !subItems.empty());
        for (const ZSUserKeySubItem& item : subItems)
        {
            data.m_Param = item.m_Id;
            AddUserKeyMenuEntry(entry, QString::fromStdString(item.m_Text), data, false);
        }
    }
    bool anyEmptyRack = false;
    for (QMenu* rack : racks)
        anyEmptyRack = anyEmptyRack || rack->isEmpty();
    // Racks are attached before the categories, so the input channels stand first.
    for (QMenu* rack : racks)
    {
        if (anyEmptyRack)
            delete rack;
        else
            menu->addMenu(rack);
    }
    for (auto& c : categories)
    {
        // Categories were created before it was known which would be used. The unused ones go
        // here, before they are attached, so no empty sub-menu shows.
        if (c.second->isEmpty())
            delete c.second;
        else
            menu->addMenu(c.second);
    }
}

// Reads back what AddUserKeyMenuEntry stored. A null action, or one without such a record, such as
// the action that opens a sub-menu, gives a default record.
ZSUserKeyData UserKeyDataOf(const QAction* action)
{
    if (action == nullptr)
        return ZSUserKeyData();
    const QVariant data = action->data();
    if (data.canConvert<ZSUserKeyData>())
        return data.value<ZSUserKeyData>();
    return ZSUserKeyData();
}

}  // namespace tqMixerAppUtils
