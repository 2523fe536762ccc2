// ZCMenuItemInfo: the description of one popup-menu item, used to add items and to read them back;
// and the packing of an item's command and index into the item id.
#pragma once

#include "zcfixedstring.h"
#include "zcmenuuicustomization.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

struct ZSMenu;  // opaque: a native popup-menu handle

class ZCMenuItemInfo
{
public:
    enum : std::int32_t
    {
        eFlagSeparator = 0x1,
        eFlagRead = 0x2,  // set by every read
        eFlagDisabled = 0x4,
        eFlagChecked = 0x8,
        eFlagRadioCheck = 0x20,
        eFlagReadCleared = 0x40  // cleared by every read
    };

    ZCMenuItemInfo();
    // Back to the values of construction.
    void Reset();

    short GetIndex() const { return m_Index; }
    // Stores the index and, while no user data was set explicitly, the index as the user data.
    void SetIndex(short index);
    void* GetUserData() const { return m_pUserData; }
    // Stores the value and marks it set, so later SetIndex calls leave it alone.
    void SetUserData(void* userData);
    bool IsUserDataSet() const { return m_UserDataSet; }

    ZCFixedString<255> m_Text;
    std::int16_t m_Command;  // high half of the item id
    ZSMenu* m_pMenu;         // the menu that holds the item (set by the library)
    ZSMenu* m_pSubMenu;
    std::int32_t m_Flags;
    // Adding: a ZCNativeImage* whose bitmap is shown beside the text. Read back: the item's bitmap.
    void* m_pImage;
    void* m_pCheckMarkBitmap;  // read back only
    ZCMenuUICustomization m_Style;

private:
    friend struct ZSMenuItemInfoAccess;  // the menu code reads user data back without marking it set

    std::int16_t m_Index;  // low half of the item id; -1 appends
    void* m_pUserData;
    bool m_UserDataSet;
};

// id = command << 16 | index.
void Pack(unsigned short command, unsigned short index, unsigned int& id);
void UnPack(unsigned int id, unsigned short& command, unsigned short& index);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
