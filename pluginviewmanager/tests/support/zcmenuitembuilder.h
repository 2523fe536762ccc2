// Menu items as the tests build them: an action whose command and user data are its id.
#pragma once

#include <cstdint>

#include "zcmenuiteminfo.h"

// An action: its text, command = id, user data = id, and the flags.
inline tqTarnoV12_3_0_112::PluginViewManager::ZCMenuItemInfo MenuAction(short id, const char* text, int flags = 0)
{
    tqTarnoV12_3_0_112::PluginViewManager::ZCMenuItemInfo item;
    item.m_Text = text;
    item.m_Command = id;
    item.SetUserData(reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
    item.m_Flags = flags;
    return item;
}
