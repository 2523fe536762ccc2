// The KQ4's function tables and key menu (zcuserkeyhandler_kq4.h).
#include "zcuserkeyhandler_kq4.h"

#include <QMenu>

#include "uiconstants.h"
#include "utils/zlog.h"

namespace {

// Fills the base class's tables from constant rows and builds the key menu from them. The
// constructor runs each table builder once, and after that the base class can compose texts and
// look up descriptions. Each menu request throws the old menu away, fills the channel sub-menus
// and then walks the function numbers in ascending order. A function becomes a plain entry, a
// sub-menu filled on the spot or one of the channel sub-menus, and a number without a long
// description is passed over.
struct ZSRow
{
    int32_t m_Index;
    const char* m_Text;
};

// Function index, long description, short label.
struct ZSFunctionRow
{
    int32_t m_Index;
    const char* m_Long;  // nullptr: no long description
    const char* m_Short;
};

// The index is the function number stored in key records and switched on in ComposeTexts, so
// renumbering a row changes what existing keys mean. The %1 to %3 marks in a short label have to
// match the arguments that ComposeTexts supplies for that function.
const ZSFunctionRow kFunctions[] = {
    {0, nullptr, "None"},
    {1, "Save Session", "SavSes"},
    {2, "Load Session", "LdSes"},
    {3, "Save Channel Preset", "SavCh"},
    {4, "Copy Channel Preset", "CpyCh"},
    {5, "Paste Channel Preset", "PasCh"},
    {6, "Copy Plugin Preset", "CpyPlg"},
    {7, "Paste Plugin Preset", "PasPlg"},
    {8, "Scene Undo", "ScnUnd"},
    {9, "Recall Hot Scene", "ScnHt%1"},
    {10, "Recall Scene", "Scn%1"},
    {11, "Show Scene Menu", "ScnMnu"},
    {12, "View Channel", "%1"},
    {13, "ViewPlugin", "%1%2P%3"},
    {14, "Previous Channel", "PrevCh"},
    {15, "Next Channel", "NextCh"},
    {16, "Toggle View", "%1"},
    {17, "Last Track", "Last"},
    {18, "Show Preset menu", "PstMnu"},
    {19, "SurfaceLock", "Lock"},
    {20, "TapTempo", "Tempo"},
    {21, "MuteChannel", "%1%2Mut"},
    {22, "Plugin Bypass", "%1%2-%3 IN"},
    {23, "FlipAB Input channel", "FlipAB"},
    {24, "TALK", "TALK"},
    {25, "TB Preset", "TB %1"},
    {26, "MuteALL", "MuteAL"},
    {27, "AuxFlip Mixer1", "%1"},
    {28, "CopyMainMixToAux", "MxToA%1"},
    {29, "Store Scene", "StrScene"},
    {30, "Store New Scene", "StrNwScn"},
    {31, "Next Scene", "NextScn"},
    {32, "Previous Scene", "PrevScn"},
    {33, "Custom Layer", "Cstm%1"},
    {34, "Spill", "Spill"},
    {44, "Clear Solo", "ClrSolo"},
    {45, "Alt", "Alt"},
    {46, "Ctrl", "Ctrl"},
    {47, "KeyBoard", "KeyBoard"},
    {48, "Next Mode", "NextMode"},
    {49, "Toggle All VGain", "All VGn"},
};

// The index is a record's parameter for functions 13 and 22. Row 0 serves the "All" choice of
// function 25.
const ZSRow kSlotTexts[] = {{0, "All"},    {1, "EQ"},     {2, "Dynamic"}, {3, "Filter"},
                            {4, "Slot 1"}, {5, "Slot 2"}, {6, "Slot 3"},  {7, "Slot 4"},
                            {8, "Slot 5"}, {9, "Slot 6"}, {10, "Slot 7"}, {11, "Slot 8"}};
// Has to keep the same indexes as the table above: slot 5 is "Slot 2" in the long text and "2" in
// the short one.
const ZSRow kSlotShortTexts[] = {{0, "All"}, {1, "E"}, {2, "D"}, {3, "F"}, {4, "1"},  {5, "2"},
                                 {6, "3"},   {7, "4"}, {8, "5"}, {9, "6"}, {10, "7"}, {11, "8"}};
// Indexed by track type. A record without a track has type -1, finds no row here and gets an empty
// prefix.
const ZSRow kTrackPrefixes[] = {{0, "C"},  {1, "G"}, {2, "A"}, {3, "Mn"}, {4, "CT"},
                                {5, "MO"}, {6, "M"}, {7, "Q"}, {8, "T"}};
// The position is the view number stored in key records, so new titles belong at the end.
// FillFunctionMenu offers all six for function 16, but just the first two for 33, 34 and 48.
const char* const kViewTitles[] = {"MIXER1", "MIXER2", "CHANNEL", "SHOW", "PATCH", "SETUP"};

}  // namespace

ZCUserKeyHandler_KQ4::ZCUserKeyHandler_KQ4(ZIUserKeyHandlerHelperIntf* helper, QWidget* mainWindow)
    : ZCUserKeyHandler(helper, UIConst::kStyleLightMenu, mainWindow)
{
    // Called here because the base part is complete by now and virtual calls reach this class's
    // overrides. No builder reads another's table, so their order is free.
    buildMenuInfo_tabNames_Self();
    buildMenuInfo_trackPrefix_Self();
    buildMenuInfo_slotText_Self();
    buildMenuInfo_slotShortText_Self();
    buildMenuInfo_shortDesc_Self();
    buildMenuInfo_longDesc_Self();
}

int ZCUserKeyHandler_KQ4::buildMenuInfo_slotText_Self()
{
    // The base check only logs; its result is dropped and the rows are written over what is there.
    ZCUserKeyHandler::buildMenuInfo_slotText_Self();
    for (const ZSRow& row : kSlotTexts)
        fillIndexDescriptionTextMap(m_slotText, row.m_Index, row.m_Text);
    return 0;
}

int ZCUserKeyHandler_KQ4::buildMenuInfo_trackPrefix_Self()
{
    int result = 0;
    if (!m_trackPrefix.empty())
    {
        ZLOG(6, "m_trackPrefix all ready init");
        // Unlike the other builders, this one reports a table that was already filled, yet still
        // writes its rows.
        result = kDuplicate;
    }
    for (const ZSRow& row : kTrackPrefixes)
        fillIndexDescriptionTextMap(m_trackPrefix, row.m_Index, row.m_Text);
    return result;
}

int ZCUserKeyHandler_KQ4::buildMenuInfo_slotShortText_Self()
{
    ZCUserKeyHandler::buildMenuInfo_slotShortText_Self();
    for (const ZSRow& row : kSlotShortTexts)
        fillIndexDescriptionTextMap(m_slotShortText, row.m_Index, row.m_Text);
    return 0;
}

int ZCUserKeyHandler_KQ4::buildMenuInfo_tabNames_Self()
{
    ZCUserKeyHandler::buildMenuInfo_tabNames_Self();
    int32_t index = 0;
    for (const char* title : kViewTitles)
    {
        // "MIXER1" -> "Mixer1": lower case, then the first character upper case.
        QString text = QString::fromLatin1(title).toLower();
        // Needs a title of at least one character.
        text[0] = text[0].toUpper();
        fillIndexDescriptionTextMap(m_table, index++, text.toStdString());
    }
    return 0;
}

int ZCUserKeyHandler_KQ4::buildMenuInfo_shortDesc_Self()
{
    ZCUserKeyHandler::buildMenuInfo_shortDesc_Self();
    for (const ZSFunctionRow& row : kFunctions)
        fillIndexDescriptionTextMap(m_shortDesc, row.m_Index, row.m_Short);
    return 0;
}

int ZCUserKeyHandler_KQ4::buildMenuInfo_longDesc_Self()
{
    ZCUserKeyHandler::buildMenuInfo_longDesc_Self();
    // Function 0 has no long text and gets no row, so GetIndexDescriptionText falls back to the
    // "None" constant. The test also keeps a null pointer out of std::string.
    for (const ZSFunctionRow& row : kFunctions)
        if (row.m_Long != nullptr)
            fillIndexDescriptionTextMap(m_longDesc, row.m_Index, row.m_Long);
    return 0;
}

void ZCUserKeyHandler_KQ4::PrepareKeyMenu(const ZTUserKey&)
{
    // Has to come first: the channel sub-menus filled next are children of the old key menu and
    // are replaced along with it.
    RecreateMenus();
    PrepareChannelMenus(true, {});
    for (int32_t i = 0; i <= kMaxFunction; ++i)
    {
        // Function 0 has no row but still gets its "None" entry. Numbers 35 to 43 have none and
        // are skipped.
        if (i != 0 && m_longDesc.count(i) == 0)
            continue;
        const QString title = QString::fromStdString(GetIndexDescriptionText(i));
        QMenu* prebuilt = nullptr;
        switch (i)
        {
        case 0:
            // Carries the default record, so picking it clears the key's function.
            AddKeyMenuAction(m_pKeyMenu, UIConst::kStrNone, ZSUserKeyData());
            continue;
        case 12:
            prebuilt = m_pViewChannelMenu;
            break;
        case 13:
            prebuilt = m_pViewPluginMenu;
            break;
        case 21:
            prebuilt = m_pMuteChannelMenu;
            break;
        case 22:
            prebuilt = m_pPluginBypassMenu;
            break;
        case 27:
            prebuilt = m_pAuxFlipMenu;
            break;
        case 28:
            prebuilt = m_pCopyMixToAuxMenu;
            break;
        case 35:
        case 36:
        case 37:
        case 38:
            // Keeps 35 to 38 out by number, even if they were given a long description.
            continue;
        case 9:
        case 10:
        case 16:
        case 25:
        case 33:
        case 34:
        case 48:
        {
            // Parented to the key menu because addMenu does not take ownership; the next
            // RecreateMenus then deletes it too.
            auto* sub = new QMenu(title, m_pKeyMenu);
            FillFunctionMenu(sub, i);
            m_pKeyMenu->addMenu(sub);
            continue;
        }
        default:
            // A parameter of -1 marks a function that needs no further choice.
            AddKeyMenuAction(m_pKeyMenu, title, ZSUserKeyData(i, -1));
            continue;
        }
        // Only the six channel cases get here, since the others continue the loop. A new case that
        // breaks out of the switch must set prebuilt, or this dereferences null.
        prebuilt->setTitle(title);
        m_pKeyMenu->addMenu(prebuilt);
    }
}
