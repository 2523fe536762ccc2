// Menu descriptors, their conversion into native popup items and the execution of a chosen item.
#include "zcmixermenuutils.h"

#include "zcmenuiobuilder.h"

#include <cstdint>
#include <utility>

#include "utils/zlog.h"
#include "zcmenuparameters.h"
#include "zcmixermenuprovider.h"

namespace tqMixerMenuUtilsNS {

using tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions;
using tqTarnoV12_3_0_112::PluginViewManager::ZCMenuItemInfo;
using tqTarnoV12_3_0_112::PluginViewManager::ZCMenuUICustomization;
using tqTarnoV12_3_0_112::PluginViewManager::ZSMenu;

namespace tqMenuDescriptors {

namespace {
bool AlwaysTrue(ZSMenuAction&)
{
    return true;
}
}  // namespace

ZSMenuAction::ZSMenuAction(int32_t actionID, ZTCallback callback)
    : m_ActionID(actionID),
      m_Callback(std::move(callback))
{}

void ZSMenuAction::SetTextColor(uint8_t red, uint8_t green, uint8_t blue)
{
    m_TextColor = ZTColor{red, green, blue};
}

ZSMenuAction::ZTColor ZSMenuAction::GetTextColor() const
{
    if (!m_TextColor)
    {
        ZLOG(4, "menu color is not defined");
        return ZTColor{0, 0, 0};
    }
    return *m_TextColor;
}

bool ZSMenuAction::IsChecked() const
{
    if (!m_Checked)
    {
        ZLOG(4, "menu action is not checkable");
        return false;
    }
    return *m_Checked;
}

ZSMenuAction* ZSMenuLevel::AddChild(std::shared_ptr<ZSMenuAction> child, int32_t actionID, ZTCallback callback)
{
    ZSMenuAction* added = child.get();
    m_Children.push_back(std::move(child));
    added->m_pParent = this;
    if (actionID != -1)
        added->m_ActionID = actionID;
    if (callback)
        added->m_Callback = std::move(callback);
    return added;
}

ZSMenuLevel* ZSMenuLevel::AddSubLevel(int32_t actionID)
{
    return static_cast<ZSMenuLevel*>(AddChild(std::make_shared<ZSMenuLevel>(actionID, &AlwaysTrue), -1, nullptr));
}

ZSMenuAction* ZSMenuLevel::AddSeparator()
{
    ZSMenuAction* separator = AddChild(std::make_shared<ZSMenuSeparator>(), -1, nullptr);
    separator->m_Text = "eMENU_SEPARATOR";
    return separator;
}

ZSMenuAction* ZSMenuLevel::AddAction(int32_t actionID, ZTCallback callback)
{
    return AddChild(std::make_shared<ZSMenuAction>(actionID, std::move(callback)), -1, nullptr);
}

ZSMenuSeparator::ZSMenuSeparator() : ZSMenuAction(-1, &AlwaysTrue) {}

}  // namespace tqMenuDescriptors

using tqMenuDescriptors::ZSMenuAction;
using tqMenuDescriptors::ZSMenuLevel;
using tqMenuDescriptors::ZSMenuSeparator;

bool ExecuteActionChain(ZSMenuAction* chosen)
{
    for (ZSMenuAction* descriptor = chosen; descriptor != nullptr; descriptor = descriptor->m_pParent)
    {
        // A descriptor made without a callback has nothing to veto.
        if (descriptor->m_Callback && !descriptor->m_Callback(*chosen))
            return false;
    }
    return true;
}

void ConvertDescriptorToMenuItem(ZCMixerGeneratorProvider* registry, ZCMenuItemInfo& item,
                                 const std::shared_ptr<ZSMenuAction>& descriptor)
{
    item.Reset();
    item.m_Text = descriptor->m_Text.c_str();  // cut at the field's 255 characters
    item.SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(descriptor->m_ActionID)));
    item.m_Command = static_cast<int16_t>(descriptor->m_ActionID);  // the native field holds 16 bits only
    if (!descriptor->m_bEnabled)
        item.m_Flags |= ZCMenuItemInfo::eFlagDisabled;
    if (descriptor->IsCheckable())
    {
        if (descriptor->IsChecked())
            item.m_Flags |= ZCMenuItemInfo::eFlagChecked;
        else
            item.m_Flags &= ~ZCMenuItemInfo::eFlagChecked;
    }
    // The popup model names its own option bits; each takes effect with its mask bit.
    if (descriptor->m_bBold)
    {
        item.m_Style.m_Options |= ZCMenuUICustomization::eOptionBold;
        item.m_Style.m_SetFields |= ZCMenuUICustomization::eSetOptionBold;
    }
    if (descriptor->m_bItalic)
    {
        item.m_Style.m_Options |= ZCMenuUICustomization::eOptionItalic;
        item.m_Style.m_SetFields |= ZCMenuUICustomization::eSetOptionItalic;
    }
    if (descriptor->HasTextColor())
    {
        const ZSMenuAction::ZTColor color = descriptor->GetTextColor();
        item.m_Style.m_SetFields |= ZCMenuUICustomization::eSetTextColours;
        item.m_Style.m_TextColours[ZCMenuUICustomization::eTextNormal] = {color[0], color[1], color[2], 255};
    }
    if (registry != nullptr)
        registry->CreateConnect(descriptor);
}

void AppendDescriptorsToMenu(ZCMixerGeneratorProvider* registry, ZSMenu* menu, const ZSMenuLevel& level)
{
    for (const std::shared_ptr<ZSMenuAction>& child : level.m_Children)
    {
        ZCMenuItemInfo item;
        if (const auto* childLevel = dynamic_cast<const ZSMenuLevel*>(child.get()))
        {
            ConvertDescriptorToMenuItem(registry, item, child);
            ZSMenu* subMenu = nullptr;
            tqTarnoV12_3_0_112::PluginViewManager::CreatePopupMenu(ZCMenuCreationOptions(14), subMenu);
            tqTarnoV12_3_0_112::PluginViewManager::AddSubMenu(menu, item, subMenu);
            AppendDescriptorsToMenu(registry, subMenu, *childLevel);
        }
        else if (dynamic_cast<const ZSMenuSeparator*>(child.get()) == nullptr)
        {
            ConvertDescriptorToMenuItem(registry, item, child);
            tqTarnoV12_3_0_112::PluginViewManager::AddMenuItem(menu, item);
        }
        else
        {
            // Separators are not registered: they come back, if ever, as -1.
            item.Reset();
            item.m_Text = "eMENU_SEPARATOR";
            item.m_Command = 0;
            item.SetUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(0xFFFFFFFFu)));
            item.m_Flags |= ZCMenuItemInfo::eFlagSeparator;
            tqTarnoV12_3_0_112::PluginViewManager::AddMenuItem(menu, item);
        }
    }
}

void BuildMenuFromDescriptors(ZCMixerGeneratorProvider* registry, ZSMenu* menu,
                              const std::shared_ptr<ZSMenuLevel>& root)
{
    if (root)
        AppendDescriptorsToMenu(registry, menu, *root);
}

std::shared_ptr<ZSMenuLevel> ZCMixerMenuUtils::BuildIOMenu(const tqMixerNS::ZSTrackID& track, int menuKind)
{
    const tqMenuUtilsNS::ZCMenuParameters parameters = tqMenuUtilsNS::ZCMenuParameters::Create(track, m_pProvider);
    if (parameters.m_Error != 0)
        return nullptr;
    tqMenuUtilsNS::ZCMenuIOBuilder builder(m_pProvider,
                                           std::make_shared<tqMixerAppUtils::ZCVNInventoryMap>(m_pProvider),
                                           std::make_shared<ZCAssignmentUtils>(m_pProvider), parameters);
    return menuKind == eMenuInputs ? builder.BuildInputsMenu() : builder.BuildOutputsMenu();
}

}  // namespace tqMixerMenuUtilsNS
