// The user-key handler's tables, records, texts, history and menus (zcuserkeyhandler.h).
#include "zcuserkeyhandler.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcutf8text.h"
#include "zemixercontrolids.h"
#include "zshortname.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"
#include "zssurfacecommand.h"
#include "zutf8cut.h"

namespace {

// Keeps one record per user key and turns each record into the texts its key shows. A pick in the
// key menu yields the record that its entry carries; it is stored under the key last set in
// m_ButtonKey, announced by signal, turned into texts and sent to the surface through the helper.
// Texts and menus both draw on the function tables, which start empty and have to be filled by the
// derived class before either is used. Channel names are read anew each time through the helper,
// so a text follows the names as they are at that moment. The channel history stands apart from
// the keys and shares only the helper.
constexpr int32_t kShortNameLength = 6;
constexpr int32_t kFirstSlot = 1;
constexpr int32_t kLastSlot = 11;

// An empty text counts as all letters; one digit, space or percent sign is enough to fail. So
// "Alt" passes, while "Slot 1" and "%1" do not.
bool AllLetters(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A channel name cut down for a short label. The shortening rules work on single-byte
// characters, so a name beyond ASCII keeps its first characters whole instead: an emoji or a flag
// is kept or left out whole, never half of it, which would reach the key's face as a '?'.
QString ShortName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // The sizes count UTF-8 bytes against UTF-16 units and agree only for pure ASCII: "é" is 2
    // bytes to 1 unit, an emoji 4 to 2.
    if (utf8.size() != name.size())
        return LeftWholeCharacters(name, kShortNameLength);
    std::string text = utf8.toStdString();
    tqTarnoV12_3_0_112::FormatShortName(kShortNameLength, text);
    return QString::fromStdString(text);
}

}  // namespace

void CopyUserKeyText(char* field, std::size_t fieldSize, const QString& text)
{
    std::memset(field, 0, fieldSize);
    if (fieldSize == 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    // One byte is held back, so the zero fill above always leaves a terminator, even when the text
    // is cut. It also clears what a longer earlier text left behind.
    const std::size_t length = Utf8CutLength(utf8.constData(), static_cast<std::size_t>(utf8.size()), fieldSize - 1);
    std::memcpy(field, utf8.constData(), length);
}

ZCUserKeyHandler::ZCUserKeyHandler(ZIUserKeyHandlerHelperIntf* helper, const QString& styleSheet, QWidget* parentWidget)
    : QObject(parentWidget),
      m_pHelper(helper),
      m_pParentWidget(parentWidget),
      m_StyleSheet(styleSheet)
{
    setObjectName(QStringLiteral("ZCUserKeyHandler"));
    // Keys travel in queued signals and signal spies.
    qRegisterMetaType<ZTUserKey>("ZTUserKey");
    // Only the empty menus are made here. The table builders are virtual and would not reach a
    // derived class's overrides from this constructor, so the derived constructor has to call
    // them.
    CreateMenus();
    m_pKeyMenu->setObjectName(QStringLiteral("UserKeyMenu"));
}

ZCUserKeyHandler::~ZCUserKeyHandler()
{
    // The key menu is a child of the parent widget, not of this object, so it would otherwise
    // outlive the handler.
    DeleteMenus();
}

// ---- tables ----

int ZCUserKeyHandler::fillIndexDescriptionTextMap(ZTTextTable& table, int32_t index, const std::string& text)
{
    int result = 0;
    if (table.count(index) != 0)
    {
        ZLOG(6, "Key already exists: " << index);
        result = kDuplicate;
    }
    // Only plain words have to be unique. Format strings may repeat: "%1" is the short label of
    // functions 12, 16 and 27 alike.
    if (AllLetters(text))
    {
        for (const auto& row : table)
        {
            if (row.second == text)
            {
                ZLOG(6, "Value already exists: " << text);
                result = kDuplicate;
            }
        }
    }
    // The row is written even when a duplicate was found; the result only reports it.
    table[index] = text;
    return result;
}

// Only reports: a table that already has rows is logged and left as it is, and the caller decides
// whether to go on.
int ZCUserKeyHandler::CheckEmpty(const ZTTextTable& table, const char* message)
{
    if (table.empty())
        return 0;
    ZLOG(6, message);
    return kDuplicate;
}

// This builder and the five after it add no rows. They are the shared check that an override runs
// before it fills its own table.
int ZCUserKeyHandler::buildMenuInfo_slotText_Self()
{
    return CheckEmpty(m_slotText, "m_slotText all ready init");
}
int ZCUserKeyHandler::buildMenuInfo_trackPrefix_Self()
{
    return CheckEmpty(m_trackPrefix, "m_trackPrefix all ready init");
}
int ZCUserKeyHandler::buildMenuInfo_slotShortText_Self()
{
    return CheckEmpty(m_slotShortText, "m_slotShortText all ready init");
}
int ZCUserKeyHandler::buildMenuInfo_tabNames_Self()
{
    return CheckEmpty(m_table, "m_table all ready init");
}
int ZCUserKeyHandler::buildMenuInfo_shortDesc_Self()
{
    return CheckEmpty(m_shortDesc, "m_shortDesc all ready init");
}
int ZCUserKeyHandler::buildMenuInfo_longDesc_Self()
{
    return CheckEmpty(m_longDesc, "m_longDesc all ready init");
}

std::string ZCUserKeyHandler::GetIndexDescriptionText(int32_t function)
{
    // Looks up with find, not operator[], so that asking for an unknown function adds no row. The
    // KQ4 menu takes a row in this table as the sign that a function gets an entry.
    auto it = m_longDesc.find(function);
    return it != m_longDesc.end() ? it->second : UIConst::kStrNone.toStdString();
}

// ---- records and texts ----

const ZSUserKeyData& ZCUserKeyHandler::GetUserKeyData(const ZTUserKey& key) const
{
    // Static, because the result is a reference and must outlive the call.
    static const ZSUserKeyData kDefault;
    auto it = m_UserKeys.find(key);
    return it != m_UserKeys.end() ? it->second : kDefault;
}

void ZCUserKeyHandler::AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, ZEUserKeyDataSource source)
{
    // Stored first, since the texts below are composed from m_UserKeys and a directly connected
    // slot may read the record back. The source goes out only with the signal; the command is sent
    // for either source.
    m_UserKeys[key] = data;
    emit userKeyItemSelected(key, source);
    ZTUserKeyTexts texts;
    // The texts are requested through the helper, which is expected to call back into
    // UpdateUserKeyTexts. Without a helper the record is still stored and announced, but nothing
    // is sent.
    if (m_pHelper)
        m_pHelper->HelperUpdateUserKeyTexts(texts);

    ZSSurfaceUserKeyCommand command;
    command.m_Command = 37;
    command.m_Param1 = 6;
    // The key is split over two fields: its set goes here and its number travels as a double in
    // m_Value.
    command.m_Param2 = key.first;
    command.m_Param3 = 0;
    command.m_Value = static_cast<double>(key.second);
    std::memset(command.m_Text, 0, sizeof command.m_Text);
    command.m_Flag = 0;
    command.m_KeyFunction = data.m_Function;
    command.m_KeyA = data.m_Param;
    command.m_KeyB = data.m_TrackType;
    command.m_KeyC = data.m_TrackIndex;
    auto it = texts.find(key);
    // A key the helper supplied no texts for is sent with default-constructed names.
    command.m_Names = it != texts.end() ? it->second : ZTUserStringsByLength();
    if (m_pHelper)
        m_pHelper->HelperSendInterMapSurfaceCommand(&command);
}

void ZCUserKeyHandler::ComposeTexts(const ZSUserKeyData& r, const tqMixerAppUtils::ZTChannelInformationList& channels,
                                    QString& longText, QString& shortText)
{
    QString name;
    // The name stays empty for a record without a track, and also when the track is not in the
    // list.
    if (r.m_TrackType != -1)
    {
        for (const auto& channel : channels)
            if (channel.m_Track.m_TrackType == r.m_TrackType && channel.m_Track.m_Index == r.m_TrackIndex)
                name = channel.m_Name;
    }
    const QString desc = QString::fromStdString(GetIndexDescriptionText(r.m_Function));
    const QString fmt = Text(m_shortDesc, r.m_Function);
    const QString prefix = Text(m_trackPrefix, r.m_TrackType);
    // Track indexes count from 0 and are shown from 1, so index 4 reads "5".
    const QString number = QString::number(r.m_TrackIndex + 1);
    switch (r.m_Function)
    {
    case 9:
    case 10:
        // Hot scenes and scenes are stored from 0: parameter 0 with "ScnHt%1" gives "ScnHt1" and
        // "Recall Hot Scene 1".
        shortText = fmt.arg(r.m_Param + 1);
        longText = QStringLiteral("%1 %2").arg(desc).arg(r.m_Param + 1);
        break;
    case 12:
    case 27:
        shortText = fmt.arg(ShortName(name));
        longText = QStringLiteral("%1: %2").arg(desc, name);
        break;
    case 13:
    case 22:
        // With the KQ4 tables, prefix "C", track index 4 and slot 5 give "C5P2" for function 13
        // and "C5-2 IN" for 22. The long text for a channel named Vox is "Vox Plugin Slot 2", with
        // "Bypass " put in front for 22.
        shortText = fmt.arg(prefix, number, Text(m_slotShortText, r.m_Param));
        longText = QStringLiteral("%1 Plugin %2").arg(name, Text(m_slotText, r.m_Param));
        if (r.m_Function == 22)
            longText = QStringLiteral("Bypass ") + longText;
        break;
    case 16:
        shortText = fmt.arg(Text(m_table, r.m_Param));
        longText = QStringLiteral("%1: %2").arg(desc, shortText);
        break;
    case 21:
        shortText = fmt.arg(prefix, number);
        longText = QStringLiteral("%1: %2").arg(desc, name);
        break;
    case 25:
    {
        // Presets are stored as shown, with 0 standing for the "All" row of the slot table: 3
        // gives "TB P3", 0 gives "TB All".
        const QString x =
            r.m_Param == 0 ? Text(m_slotText, 0) : QStringLiteral("%1%2").arg(QStringLiteral("P")).arg(r.m_Param);
        shortText = fmt.arg(x);
        longText = QStringLiteral("%1: %2").arg(desc, x);
        break;
    }
    case 28:
        // Uses the track number rather than the channel's name: index 2 gives "MxToA3".
        shortText = fmt.arg(number);
        longText = QStringLiteral("%1 %2").arg(desc, number);
        break;
    case 33:
        shortText = fmt.arg(Text(m_customLayerLabel, r.m_Param));
        longText = QStringLiteral("%1: %2").arg(desc, Text(m_table, r.m_Param));
        break;
    default:
        shortText = fmt;
        longText = desc;
        break;
    }
}

void ZCUserKeyHandler::UpdateUserKeyTexts(ZTUserKeyTexts& texts)
{
    tqMixerAppUtils::ZTChannelInformationList channels;
    // The list is read once for all keys. The result is not checked, so texts are still composed
    // from whatever the list holds, with empty names for tracks it lacks.
    tqMixerAppUtils::GetAllChannelInformationForUserKeyMenu(*this, channels);
    for (const auto& entry : m_UserKeys)
    {
        QString longText;
        QString shortText;
        ComposeTexts(entry.second, channels, longText, shortText);
        // Entry 0 is the long text and entry 1 the short one. Entries of keys that were never
        // assigned are left untouched.
        ZTUserStringsByLength& out = texts[entry.first];
        CopyUserKeyText(out[0], ZTUserStringsByLength::kLength, longText);
        CopyUserKeyText(out[1], ZTUserStringsByLength::kLength, shortText);
    }
}

// ---- channel history ----

void ZCUserKeyHandler::OnCurrentChannelChanged()
{
    tqMixerNS::ZSTrackID current;
    if (m_pHelper == nullptr || m_pHelper->HelperGetCurrentChannelTrackID(current) != 0)
        return;
    // Skips repeats in a row only, so A, B, A is kept whole. It also keeps a walk back from
    // growing the history: the channel PopPreviousChannel returned is already the last entry when
    // it becomes current.
    if (!m_ChannelHistory.empty() && m_ChannelHistory.back() == current)
        return;
    m_ChannelHistory.push_back(current);
}

tqMixerNS::ZSTrackID ZCUserKeyHandler::PopPreviousChannel()
{
    // The last entry stands for the current channel, so a step back needs two. From 1, 2, 3 the
    // calls return 2, then 1, then the (-1, -1) track, and 1 stays in the history.
    if (m_ChannelHistory.size() < 2)
        return tqMixerNS::ZSTrackID(-1, -1);
    m_ChannelHistory.pop_back();
    return m_ChannelHistory.back();
}

// ---- engine reads ----

int ZCUserKeyHandler::GetParamForUserKeyMenu(tqMixerNS::ZSMixerParam& record)
{
    return m_pHelper ? m_pHelper->HelperGetMixerStruct(&record) : -7;
}

int ZCUserKeyHandler::GetControlForUserKeyMenu(tqMixerNS::ZSMixerControl& record)
{
    return m_pHelper ? m_pHelper->HelperGetMixerStruct(&record) : -7;
}

// ---- menus ----

void ZCUserKeyHandler::CreateMenus()
{
    m_pKeyMenu = new QMenu(m_pParentWidget);
    m_pKeyMenu->setStyleSheet(m_StyleSheet);
    for (QMenu** sub : {&m_pMuteChannelMenu, &m_pViewChannelMenu, &m_pPluginBypassMenu, &m_pViewPluginMenu,
                        &m_pAuxFlipMenu, &m_pCopyMixToAuxMenu})
        *sub = new QMenu(m_pKeyMenu);
}

void ZCUserKeyHandler::DeleteMenus()
{
    // The sub-menus and every action are the key menu's children.
    delete m_pKeyMenu;
    // The sub-menu pointers are not reset, so CreateMenus has to run before any of them is used
    // again.
    m_pKeyMenu = nullptr;
}

void ZCUserKeyHandler::RecreateMenus()
{
    // Replaces the menus instead of clearing them, which also drops old actions and connections. A
    // pointer taken earlier from KeyMenu() is invalid after this.
    DeleteMenus();
    CreateMenus();
}

void ZCUserKeyHandler::AddKeyMenuAction(QMenu* menu, const QString& text, const ZSUserKeyData& data)
{
    tqMixerAppUtils::AddUserKeyMenuEntry(menu, text, data, false);
}

void ZCUserKeyHandler::PrepareChannelMenus(bool channelWording, const std::set<int32_t>& excludedTrackTypes)
{
    tqMixerAppUtils::ZTChannelInformationList channels;
    // A failed read leaves all six sub-menus empty.
    if (tqMixerAppUtils::GetAllChannelInformationForUserKeyMenu(*this, channels) != 0)
        return;
    ZSUserKeyData mute(21, -1);
    tqMixerAppUtils::PopulateUserSelectionMenu(m_pMuteChannelMenu, channels, mute, {}, excludedTrackTypes,
                                               channelWording);
    ZSUserKeyData view(12, -1);
    tqMixerAppUtils::PopulateUserSelectionMenu(m_pViewChannelMenu, channels, view, {}, excludedTrackTypes,
                                               channelWording);
    std::vector<tqMixerAppUtils::ZSUserKeySubItem> slotList;
    // Starts at 1, so the "All" row at index 0 is not offered as a plugin slot.
    for (int32_t slot = kFirstSlot; slot <= kLastSlot; ++slot)
    {
        const std::string& text = m_slotText[slot];
        if (!text.empty())
            slotList.push_back({slot, text});
    }
    // Link tracks are left out of the two plugin menus only; muting and viewing them depends on
    // the caller's set.
    std::set<int32_t> pluginExcluded = excludedTrackTypes;
    pluginExcluded.insert(tqMixerNS::eTrackType_Link);
    ZSUserKeyData bypass(22, -1);
    tqMixerAppUtils::PopulateUserSelectionMenu(m_pPluginBypassMenu, channels, bypass, slotList, pluginExcluded,
                                               channelWording);
    ZSUserKeyData viewPlugin(13, -1);
    tqMixerAppUtils::PopulateUserSelectionMenu(m_pViewPluginMenu, channels, viewPlugin, slotList, pluginExcluded,
                                               channelWording);
    for (const auto& channel : channels)
    {
        // The two aux menus take named aux channels only and do not consult excludedTrackTypes.
        if (channel.m_Name.isEmpty() || channel.m_Track.m_TrackType != tqMixerNS::eTrackType_Aux)
            continue;
        AddKeyMenuAction(m_pAuxFlipMenu, channel.m_Name,
                         ZSUserKeyData(27, -1, tqMixerNS::eTrackType_Aux, channel.m_Track.m_Index));
        AddKeyMenuAction(m_pCopyMixToAuxMenu, channel.m_Name,
                         ZSUserKeyData(28, -1, tqMixerNS::eTrackType_Aux, channel.m_Track.m_Index));
    }
}

void ZCUserKeyHandler::FillFunctionMenu(QMenu* menu, int32_t function)
{
    switch (function)
    {
    case 9:
        // Shown as 1 to 8, stored as 0 to 7; ComposeTexts adds the 1 back.
        for (int32_t i = 0; i < 8; ++i)
            AddKeyMenuAction(menu, QString::number(i + 1), ZSUserKeyData(9, i));
        break;
    case 10:
        if (m_pHelper)
            m_pHelper->HelperPrepareScenesAllPagesMenus(menu, this, true, QString());
        break;
    case 16:
        for (int32_t view = 0; view <= 5; ++view)
            AddKeyMenuAction(menu, Text(m_table, view), ZSUserKeyData(16, view));
        break;
    case 25:
        for (int32_t preset = 1; preset <= 8; ++preset)
            AddKeyMenuAction(menu, QStringLiteral("%1%2").arg(QStringLiteral("Preset ")).arg(preset),
                             ZSUserKeyData(25, preset));
        AddKeyMenuAction(menu, Text(m_slotText, 0), ZSUserKeyData(25, 0));
        break;
    case 33:
    case 34:
    case 48:
        // Offers a view only if its tab page exists. The function is passed on because three
        // functions share this branch.
        for (int32_t view = 0; view <= 1; ++view)
            if (m_pHelper && m_pHelper->HelperHasTabPage(view))
                AddKeyMenuAction(menu, Text(m_table, view), ZSUserKeyData(function, view));
        break;
    default:
        break;
    }
}

void ZCUserKeyHandler::AddSceneAction(QMenu* menu, const QString& text, int sceneIndex)
{
    AddKeyMenuAction(menu, text, ZSUserKeyData(10, sceneIndex));
}

void ZCUserKeyHandler::OnMenuItemClicked(QAction* action)
{
    // The action holds only the record; which key it goes to is whatever m_ButtonKey holds, so
    // that must be set before the menu runs.
    AssignUserKey(m_ButtonKey, tqMixerAppUtils::UserKeyDataOf(action), eUserKeyDataSource_Menu);
}

uint16_t ZCUserKeyHandler::KeyNumberFromButtonName(const QString& objectName)
{
    // Only the part after the last underscore counts: "a_2_7" gives 6. "a_0" ends up as 0xFFFF,
    // the same as a name without a number.
    const int underscore = objectName.lastIndexOf(QLatin1Char('_'));
    bool ok = false;
    const int number = underscore < 0 ? 0 : objectName.mid(underscore + 1).toInt(&ok, 10);
    return ok ? static_cast<uint16_t>(number - 1) : static_cast<uint16_t>(0xFFFF);
}

void ZCUserKeyHandler::ShowKeyMenuForButton(QWidget* button, int32_t keySet)
{
    if (button == nullptr)
        return;
    m_ButtonKey = ZTUserKey(keySet, KeyNumberFromButtonName(button->objectName()));
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    PrepareKeyMenu(m_ButtonKey);
    // Must follow PrepareKeyMenu, which may replace the menu object. Dropping earlier connections
    // keeps one pick from assigning twice if the menu was kept. The one connection also covers the
    // sub-menus, whose picks are passed up to this menu.
    m_pKeyMenu->disconnect();
    connect(m_pKeyMenu, &QMenu::triggered, this, &ZCUserKeyHandler::OnMenuItemClicked);
    // Blocks until the menu closes, so a pick has been assigned by the time this returns.
    m_pKeyMenu->exec(at);
}

void ZCUserKeyHandler::ExecKeyMenuAt(const QPoint& globalPos, QWidget* parent)
{
    PrepareKeyMenu(m_ButtonKey);
    m_pKeyMenu->disconnect();
    connect(m_pKeyMenu, &QMenu::triggered, this, &ZCUserKeyHandler::OnMenuItemClicked);
    if (parent)
        m_pKeyMenu->setParent(parent, m_pKeyMenu->windowFlags());
    m_pKeyMenu->exec(globalPos);
    // Handed back so that the temporary parent does not delete the menu when it is destroyed
    // itself.
    if (parent)
        m_pKeyMenu->setParent(m_pParentWidget, m_pKeyMenu->windowFlags());
}
