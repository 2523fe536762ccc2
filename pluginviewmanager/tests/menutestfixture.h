// A fixture for menu tests: builds menus the way the mixing views do and checks, after each test,
// that every menu, item record and shared handle it made is gone again.
#pragma once

#include "nativehandles.h"
#include "nativemenu.h"
#include "nativesystem.h"
#include "zcmenuitembuilder.h"
#include "zcmenuitemrecord.h"
#include "zsmenu.h"

#include <gtest/gtest.h>

#include <vector>

class MenuFixture : public ::testing::Test
{
protected:
    using ZSMenu = tqTarnoV12_3_0_112::PluginViewManager::ZSMenu;
    using ZCMenuItemInfo = tqTarnoV12_3_0_112::PluginViewManager::ZCMenuItemInfo;

    void SetUp() override
    {
        tqNative::ResetSystemDefaults();
        tqNative::SetPopupChooser(nullptr);
        m_Records = tqTarnoV12_3_0_112::PluginViewManager::LiveMenuItemRecordCount();
        for (int k = 1; k < tqNative::kKindCount; ++k)
            m_Live[k] = tqNative::LiveCount(static_cast<tqNative::Kind>(k));
    }

    void TearDown() override
    {
        for (ZSMenu*& menu : m_Owned)
            tqTarnoV12_3_0_112::PluginViewManager::DisposeMenu(menu);
        tqNative::SetPopupChooser(nullptr);
        tqNative::ResetSystemDefaults();
        EXPECT_EQ(tqTarnoV12_3_0_112::PluginViewManager::LiveMenuItemRecordCount(), m_Records) << "item records leaked";
        static const char* const names[] = {"", "menus", "fonts", "pens", "bitmaps", "windows", "contexts"};
        for (int k = 1; k < tqNative::kKindCount; ++k)
            EXPECT_EQ(tqNative::LiveCount(static_cast<tqNative::Kind>(k)), m_Live[k]) << names[k] << " leaked";
    }

    // A new menu made as the mixing views make theirs; disposed after the test unless Dispose'd.
    ZSMenu* NewMenu(short fontSize = 14)
    {
        ZSMenu* menu = nullptr;
        EXPECT_EQ(tqTarnoV12_3_0_112::PluginViewManager::CreatePopupMenu(
                      tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions(fontSize), menu),
                  0);
        m_Owned.push_back(menu);
        return menu;
    }

    void Dispose(ZSMenu* menu)
    {
        for (ZSMenu*& owned : m_Owned)
        {
            if (owned == menu)
            {
                EXPECT_EQ(tqTarnoV12_3_0_112::PluginViewManager::DisposeMenu(owned), 0);
            }
        }
    }

    // An action: its text, command = id, user data = id, and the flags.
    static ZCMenuItemInfo Action(short id, const char* text, int flags = 0) { return MenuAction(id, text, flags); }

    static ZCMenuItemInfo Separator(const char* text = "eMENU_SEPARATOR")
    {
        ZCMenuItemInfo item;
        item.m_Text = text;
        item.m_Flags = ZCMenuItemInfo::eFlagSeparator;
        item.SetUserData(reinterpret_cast<void*>(0xFFFFFFFF));
        return item;
    }

    static int Add(ZSMenu* menu, ZCMenuItemInfo item)
    {
        return tqTarnoV12_3_0_112::PluginViewManager::AddMenuItem(menu, item);
    }

    std::vector<ZSMenu*> m_Owned;
    std::size_t m_Records = 0;
    std::size_t m_Live[tqNative::kKindCount] = {};
};
