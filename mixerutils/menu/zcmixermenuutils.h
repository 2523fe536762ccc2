// Menu descriptors: a popup menu described as a tree independent of any toolkit (actions, levels,
// separators, each with an action id and a callback), its conversion into a native popup of
// the plug-in view manager, and the execution of a chosen item's callbacks up to the root. Also
// the entry through which a view asks for a channel's routing menu.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zsmenu.h"
#include "zssurfaceids.h"

namespace tqMixerMenuUtilsNS {

class ZCMixerMenuProvider;

namespace tqMenuDescriptors {

struct ZSMenuLevel;

struct ZSMenuAction
{
    // Runs with the chosen descriptor when it or a descendant is chosen; false ends the chain.
    using ZTCallback = std::function<bool(ZSMenuAction&)>;
    using ZTColor = std::array<uint8_t, 3>;  // red, green, blue

    ZSMenuAction(int32_t actionID, ZTCallback callback);
    ZSMenuAction(const ZSMenuAction&) = default;
    ZSMenuAction& operator=(const ZSMenuAction&) = default;
    virtual ~ZSMenuAction() = default;

    void SetTextColor(uint8_t red, uint8_t green, uint8_t blue);
    bool HasTextColor() const { return m_TextColor.has_value(); }
    // Black (0, 0, 0) with a log line when no colour was set.
    ZTColor GetTextColor() const;

    void SetChecked(bool checked) { m_Checked = checked; }
    bool IsCheckable() const { return m_Checked.has_value(); }
    // False with a log line when the item is not checkable.
    bool IsChecked() const;

    std::string m_Text;
    bool m_bEnabled = true;
    bool m_bBold = false;
    bool m_bItalic = false;
    int32_t m_ActionID;  // -1: none; carried whole in the native item's user data
    std::optional<ZTColor> m_TextColor;
    ZSMenuLevel* m_pParent = nullptr;  // the level this was added to; not owned
    ZTCallback m_Callback;
    std::optional<bool> m_Checked;
};

// A sub-menu, and the root of a tree. Owns its children; each points back to it.
struct ZSMenuLevel : ZSMenuAction
{
    ZSMenuLevel(int32_t actionID, ZTCallback callback) : ZSMenuAction(actionID, std::move(callback)) {}

    // Appends the child and makes this level its parent; a given id other than -1 and a given
    // callback that is not empty replace the child's own.
    ZSMenuAction* AddChild(std::shared_ptr<ZSMenuAction> child, int32_t actionID, ZTCallback callback);
    ZSMenuLevel* AddSubLevel(int32_t actionID);
    ZSMenuAction* AddSeparator();
    ZSMenuAction* AddAction(int32_t actionID, ZTCallback callback);

    std::vector<std::shared_ptr<ZSMenuAction>> m_Children;
};

struct ZSMenuSeparator : ZSMenuAction
{
    ZSMenuSeparator();
};

}  // namespace tqMenuDescriptors

// Told every descriptor converted into a native item, so that the menu owner can map a chosen id
// back to its descriptor.
class ZCMixerGeneratorProvider
{
public:
    // 0, or a negative code when the owner refuses the descriptor.
    virtual int CreateConnect(std::shared_ptr<tqMenuDescriptors::ZSMenuAction> descriptor) = 0;
    virtual ~ZCMixerGeneratorProvider() = default;
};

// Runs the callbacks from the chosen descriptor up to the root, each given the chosen descriptor;
// false as soon as one answers false. True for no descriptor.
bool ExecuteActionChain(tqMenuDescriptors::ZSMenuAction* chosen);

// Fills an already created popup from the children of the root.
void BuildMenuFromDescriptors(ZCMixerGeneratorProvider* registry, tqTarnoV12_3_0_112::PluginViewManager::ZSMenu* menu,
                              const std::shared_ptr<tqMenuDescriptors::ZSMenuLevel>& root);
void AppendDescriptorsToMenu(ZCMixerGeneratorProvider* registry, tqTarnoV12_3_0_112::PluginViewManager::ZSMenu* menu,
                             const tqMenuDescriptors::ZSMenuLevel& level);
// One item description from one descriptor; the descriptor is registered.
void ConvertDescriptorToMenuItem(ZCMixerGeneratorProvider* registry,
                                 tqTarnoV12_3_0_112::PluginViewManager::ZCMenuItemInfo& item,
                                 const std::shared_ptr<tqMenuDescriptors::ZSMenuAction>& descriptor);

// The routing menus of a channel, built over the menu owner's provider.
class ZCMixerMenuUtils
{
public:
    enum : int
    {
        eMenuInputs = 3,
        eMenuOutputs = 4,
    };

    explicit ZCMixerMenuUtils(ZCMixerMenuProvider* provider) : m_pProvider(provider) {}
    virtual ~ZCMixerMenuUtils() = default;

    // The inputs menu (kind 3) or the outputs menu (any other kind) of the channel; empty when the
    // channel's menu parameters cannot be read.
    std::shared_ptr<tqMenuDescriptors::ZSMenuLevel> BuildIOMenu(const tqMixerNS::ZSTrackID& track, int menuKind);

private:
    ZCMixerMenuProvider* m_pProvider;  // not owned
};

}  // namespace tqMixerMenuUtilsNS
