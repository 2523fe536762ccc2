// The popup-menu item description and the item-id packing.
#include "zcmenuiteminfo.h"

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

ZCMenuItemInfo::ZCMenuItemInfo()
    : m_Command(-1),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_Flags(0),
      m_pImage(nullptr),
      m_pCheckMarkBitmap(nullptr),
      m_Index(-1),
      m_pUserData(nullptr),
      m_UserDataSet(false)
{}

// Also clears m_UserDataSet, so SetIndex supplies the user data again.
void ZCMenuItemInfo::Reset()
{
    *this = ZCMenuItemInfo();
}

void ZCMenuItemInfo::SetIndex(short index)
{
    m_Index = index;
    if (!m_UserDataSet)
        m_pUserData = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
}

void ZCMenuItemInfo::SetUserData(void* userData)
{
    m_pUserData = userData;
    m_UserDataSet = true;
}

void Pack(unsigned short command, unsigned short index, unsigned int& id)
{
    // The cast comes before the shift because an unsigned short would be promoted to signed int,
    // and a command from 0x8000 up would reach its sign bit. Command 3 and index 7 give
    // 0x00030007.
    id = (static_cast<unsigned int>(command) << 16) | index;
}

void UnPack(unsigned int id, unsigned short& command, unsigned short& index)
{
    // The exact inverse of Pack: 0x00030007 gives 3 and 7.
    command = static_cast<unsigned short>(id >> 16);
    index = static_cast<unsigned short>(id & 0xFFFF);
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
