// The user keys' model and menu: which function (with its parameters) each key holds, the menu the
// user picks a key's function from, the texts a key shows, and the history of current channels
// that the Last Track function walks back. Every assignment goes to the engine side with its
// freshly composed texts as a user-key surface command. GUI thread only; nothing is locked.
//
// The base class owns the function tables and everything that reads them; a product class fills
// the tables (its builders) and builds its key menu (PrepareKeyMenu).
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "isceneactionadder.h"
#include "zctx_app_interface.h"
#include "zcuserkeyselection.h"
#include "ziuserkeyhandlerhelperintf.h"
#include "zssurfaceids.h"
#include "zsuserkeydata.h"

class QAction;
class QMenu;
class QWidget;

// Who assigned a key: the key menu (0) or the engine side reporting a key's record (1).
enum ZEUserKeyDataSource : int32_t
{
    eUserKeyDataSource_Menu = 0,
    eUserKeyDataSource_Engine = 1,
};

// The application's own sixteen keys; F1 to F8 are its keys 0 to 7.
constexpr int32_t kUserKeySetApplication = 5;

class ZCUserKeyHandler : public QObject,
                         public tqMixerAppUtils::ZIAllChannelInformationForUserKeyMenuInterface,
                         public ISceneActionAdder
{
    Q_OBJECT
public:
    typedef std::map<int32_t, std::string> ZTTextTable;

    static constexpr int kDuplicate = -17;
    static constexpr int kMaxFunction = 49;

    ZCUserKeyHandler(ZIUserKeyHandlerHelperIntf* helper, const QString& styleSheet, QWidget* parentWidget);
    ~ZCUserKeyHandler() override;

    // The stored record, or the default record (function 0, -1, "None") for a key never assigned.
    const ZSUserKeyData& GetUserKeyData(const ZTUserKey& key) const;
    // Stores the record, emits userKeyItemSelected and sends the key with its composed texts.
    void AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, ZEUserKeyDataSource source);
    // Writes the composed texts of every assigned key into texts.
    void UpdateUserKeyTexts(ZTUserKeyTexts& texts);
    // The long description of a function index; "None" without one.
    std::string GetIndexDescriptionText(int32_t function);

    // Channel history: the current channel is recorded on each change; Last Track walks back.
    void OnCurrentChannelChanged();
    tqMixerNS::ZSTrackID PopPreviousChannel();
    std::size_t ChannelHistorySize() const { return m_ChannelHistory.size(); }

    // Builds the key menu from scratch (the menu is the same for every key).
    virtual void PrepareKeyMenu(const ZTUserKey& key) = 0;
    QMenu* KeyMenu() const { return m_pKeyMenu; }
    // Runs the key menu at a point for the key last set by a button (the menu re-parented while shown).
    void ExecKeyMenuAt(const QPoint& globalPos, QWidget* parent);
    // Runs the key menu at a settings-page key button; the key number comes from the button's name.
    void ShowKeyMenuForButton(QWidget* button, int32_t keySet);
    void SetMenuKey(const ZTUserKey& key) { m_ButtonKey = key; }
    const ZTUserKey& MenuKey() const { return m_ButtonKey; }
    // The key number of a button named "..._<n>": n - 1; 0xFFFF without a number.
    static uint16_t KeyNumberFromButtonName(const QString& objectName);

    // Inserts or replaces a row; kDuplicate when the index or an all-letter text was already there.
    int fillIndexDescriptionTextMap(ZTTextTable& table, int32_t index, const std::string& text);

    // The tables, read-only for tests and the product class.
    const ZTTextTable& LongDescriptions() const { return m_longDesc; }
    const ZTTextTable& ShortDescriptions() const { return m_shortDesc; }
    const ZTTextTable& SlotTexts() const { return m_slotText; }
    const ZTTextTable& SlotShortTexts() const { return m_slotShortText; }
    const ZTTextTable& ViewNames() const { return m_table; }
    const ZTTextTable& TrackPrefixes() const { return m_trackPrefix; }

    // ZIAllChannelInformationForUserKeyMenuInterface: through the helper's GetMixerStruct.
    int GetParamForUserKeyMenu(tqMixerNS::ZSMixerParam& record) override;
    int GetControlForUserKeyMenu(tqMixerNS::ZSMixerControl& record) override;
    // ISceneActionAdder: the Recall Scene entry of one scene.
    void AddSceneAction(QMenu* menu, const QString& text, int sceneIndex) override;

signals:
    void userKeyItemSelected(const ZTUserKey& key, int source);

public slots:
    void OnMenuItemClicked(QAction* action);

protected:
    virtual int buildMenuInfo_slotText_Self();
    virtual int buildMenuInfo_trackPrefix_Self();
    virtual int buildMenuInfo_slotShortText_Self();
    virtual int buildMenuInfo_tabNames_Self();
    virtual int buildMenuInfo_shortDesc_Self();
    virtual int buildMenuInfo_longDesc_Self();

    void FillFunctionMenu(QMenu* menu, int32_t function);
    void PrepareChannelMenus(bool channelWording, const std::set<int32_t>& excludedTrackTypes);
    void RecreateMenus();
    // An entry of the key menu carrying a copy of the record.
    void AddKeyMenuAction(QMenu* menu, const QString& text, const ZSUserKeyData& data);
    // A table's text for an index; a missing row reads as empty (and is added).
    QString Text(ZTTextTable& table, int32_t index) { return QString::fromStdString(table[index]); }

    ZIUserKeyHandlerHelperIntf* m_pHelper;
    QWidget* m_pParentWidget;
    QString m_StyleSheet;
    QMenu* m_pKeyMenu = nullptr;
    QMenu* m_pMuteChannelMenu = nullptr;
    QMenu* m_pViewChannelMenu = nullptr;
    QMenu* m_pPluginBypassMenu = nullptr;
    QMenu* m_pViewPluginMenu = nullptr;
    QMenu* m_pAuxFlipMenu = nullptr;
    QMenu* m_pCopyMixToAuxMenu = nullptr;

    ZTTextTable m_longDesc;
    ZTTextTable m_shortDesc;
    ZTTextTable m_slotText;
    ZTTextTable m_slotShortText;
    ZTTextTable m_table;
    ZTTextTable m_trackPrefix;
    ZTTextTable m_customLayerLabel;

private:
    int CheckEmpty(const ZTTextTable& table, const char* message);
    void CreateMenus();
    void DeleteMenus();
    // The long and short texts of one record, with the channel names of the list.
    void ComposeTexts(const ZSUserKeyData& record, const tqMixerAppUtils::ZTChannelInformationList& channels,
                      QString& longText, QString& shortText);

    ZTUserKey m_ButtonKey{-1, 0xFFFF};
    std::map<ZTUserKey, ZSUserKeyData> m_UserKeys;
    std::vector<tqMixerNS::ZSTrackID> m_ChannelHistory;
};

// Text into a user key's text field: its UTF-8 form cut at a character boundary to at most
// maxBytes bytes, then the terminator.
void CopyUserKeyText(char* field, std::size_t fieldSize, const QString& text);
