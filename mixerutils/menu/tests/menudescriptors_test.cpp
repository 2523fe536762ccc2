// Tests of the menu descriptors: tree building, the chain of callbacks a chosen item runs, and the
// conversion of a tree into a native popup of the plug-in view manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakeprovider.h"
#include "zcmixermenuutils.h"
#include "zlogcapture.h"

using namespace tqMixerMenuUtilsNS;
using namespace tqMixerMenuUtilsNS::tqMenuDescriptors;
namespace pvm = tqTarnoV12_3_0_112::PluginViewManager;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// The callback answers true, so the root adds no refusal of its own to a chain that reaches it.
std::shared_ptr<ZSMenuLevel> NewRoot()
{
    return std::make_shared<ZSMenuLevel>(-1, [](ZSMenuAction&) { return true; });
}

// Keeps every descriptor it is told, in order.
class RecordingRegistry : public ZCMixerGeneratorProvider
{
public:
    int CreateConnect(std::shared_ptr<ZSMenuAction> descriptor) override
    {
        m_Seen.push_back(descriptor.get());
        return 0;
    }
    // Plain pointers that keep nothing alive: a test must hold its tree for as long as it looks at
    // these.
    std::vector<ZSMenuAction*> m_Seen;
};

// Ties the native popup to a scope, so it is disposed of even when a failed ASSERT leaves the test
// early.
struct MenuOwner
{
    MenuOwner() { pvm::CreatePopupMenu(pvm::ZCMenuCreationOptions(14), m_pMenu); }
    ~MenuOwner() { pvm::DisposeMenu(m_pMenu); }
    pvm::ZSMenu* m_pMenu = nullptr;
};

pvm::ZCMenuItemInfo ItemAt(pvm::ZSMenu* menu, unsigned short position)
{
    pvm::ZCMenuItemInfo item;
    // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
    // returning void. After a failure the test goes on with whatever the item holds.
    EXPECT_EQ(pvm::GetMenuItemByIndex(menu, position, item, true), 0);
    return item;
}

unsigned short CountOf(pvm::ZSMenu* menu)
{
    unsigned short count = 0;
    EXPECT_EQ(pvm::GetMenuItemCount(menu, count), 0);
    return count;
}

}  // namespace

TEST(MenuDescriptors, AddChildAdoptsTheChildAndReplacesOnlyWhatIsGiven)
{
    auto root = NewRoot();
    int calls = 0;
    auto own = [&calls](ZSMenuAction&) {
        ++calls;
        return true;
    };
    auto child = std::make_shared<ZSMenuAction>(5, own);
    // An id of -1 and an empty callback both mean "not given", so the child keeps its own 5 and
    // its own callback.
    ZSMenuAction* kept = root->AddChild(child, -1, nullptr);
    EXPECT_EQ(kept, child.get());
    EXPECT_EQ(kept->m_pParent, root.get());
    EXPECT_EQ(kept->m_ActionID, 5);
    kept->m_Callback(*kept);
    EXPECT_EQ(calls, 1) << "an empty callback leaves the child's own";

    bool replaced = false;
    // Here both are given: 9 takes the place of 6 and the new callback the place of the old one,
    // which is why calls stays at 1 below.
    ZSMenuAction* other = root->AddChild(std::make_shared<ZSMenuAction>(6, own), 9, [&replaced](ZSMenuAction&) {
        replaced = true;
        return true;
    });
    EXPECT_EQ(other->m_ActionID, 9);
    other->m_Callback(*other);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(calls, 1);

    ZSMenuLevel* level = root->AddSubLevel(12);
    ZSMenuAction* separator = level->AddSeparator();
    ZSMenuAction* action = level->AddAction(13, own);
    // Three children: the two actions and the level. The separator and action 13 belong to the
    // level.
    ASSERT_EQ(root->m_Children.size(), 3u);
    EXPECT_EQ(level->m_ActionID, 12);
    // A level made by AddSubLevel already has a callback that answers true, so a chain passes
    // through it without further setup.
    EXPECT_TRUE(level->m_Callback(*level));
    EXPECT_EQ(separator->m_Text, "eMENU_SEPARATOR");
    EXPECT_EQ(separator->m_ActionID, -1);
    EXPECT_NE(dynamic_cast<ZSMenuSeparator*>(separator), nullptr);
    EXPECT_EQ(action->m_pParent, level);
    EXPECT_EQ(level->m_pParent, root.get());
}

// An item three levels deep runs its own callback, its two sub-menus' and the root's, each given
// the chosen item; the first false ends the walk.
TEST(MenuDescriptors, ActionChainRunsFromTheItemToTheRootAndStopsAtFalse)
{
    struct Row
    {
        const char* falseAt;  // name of the descriptor whose callback answers false, or ""
        std::vector<std::string> expectedOrder;
        bool expectedResult;
    };
    const Row rows[] = {
        {"", {"item", "inner", "outer", "root"}, true},
        {"item", {"item"}, false},
        {"inner", {"item", "inner"}, false},
        {"root", {"item", "inner", "outer", "root"}, false},
    };
    for (const Row& row : rows)
    {
        std::vector<std::string> order;
        ZSMenuAction* chosen = nullptr;
        bool allGotTheItem = true;
        // Makes a callback that notes its name. The name is captured by value because this
        // parameter is gone by the time the callback runs; the rest is captured by reference and
        // lives until the end of the row.
        auto cb = [&](const char* name) {
            return [&, name](ZSMenuAction& argument) {
                order.push_back(name);
                allGotTheItem = allGotTheItem && &argument == chosen;
                // Making a std::string compares the text rather than two pointers. An empty
                // falseAt matches no name, so each callback then answers true.
                return std::string(row.falseAt) != name;
            };
        };
        auto root = std::make_shared<ZSMenuLevel>(-1, cb("root"));
        ZSMenuLevel* outer = root->AddSubLevel(1);
        outer->m_Callback = cb("outer");
        ZSMenuLevel* inner = outer->AddSubLevel(2);
        inner->m_Callback = cb("inner");
        // The callbacks see this assignment because they hold chosen by reference and read it when
        // they run, not when they are made.
        chosen = inner->AddAction(3, cb("item"));
        // For the row "inner", the item answers true, inner answers false and the walk ends: the
        // order is item, inner, the result is false, and outer and root are not called.
        EXPECT_EQ(ExecuteActionChain(chosen), row.expectedResult) << row.falseAt;
        EXPECT_EQ(order, row.expectedOrder) << row.falseAt;
        EXPECT_TRUE(allGotTheItem) << row.falseAt;
    }
    // With no item there is nothing to refuse, so the result is true.
    EXPECT_TRUE(ExecuteActionChain(nullptr));
}

TEST(MenuDescriptors, UnsetColourAndCheckStateAreBlackAndFalseWithALogLine)
{
    ZCLogCapture log;
    ZSMenuAction action(1, nullptr);
    EXPECT_FALSE(action.HasTextColor());
    EXPECT_EQ(action.GetTextColor(), (ZSMenuAction::ZTColor{0, 0, 0}));
    EXPECT_FALSE(action.IsCheckable());
    EXPECT_FALSE(action.IsChecked());
    const auto records = log.Records();
    // Two lines from four questions: HasTextColor and IsCheckable ask without logging, while the
    // two getters log when the value was not set.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_Text, "menu color is not defined");
    EXPECT_EQ(records[0].m_Level, 4);
    EXPECT_NE(records[0].m_Function.find("ZSMenuAction::GetTextColor"), std::string::npos);
    EXPECT_EQ(records[1].m_Text, "menu action is not checkable");
    EXPECT_NE(records[1].m_Function.find("ZSMenuAction::IsChecked"), std::string::npos);

    action.SetTextColor(1, 2, 3);
    // Setting false still makes the item checkable: whether a check state exists and what it is
    // are separate facts.
    action.SetChecked(false);
    EXPECT_EQ(action.GetTextColor(), (ZSMenuAction::ZTColor{1, 2, 3}));
    EXPECT_TRUE(action.IsCheckable());
    EXPECT_FALSE(action.IsChecked());
}

TEST(MenuDescriptors, ConversionSetsFlagsStyleUserDataAndRegisters)
{
    using Style = pvm::ZCMenuUICustomization;
    RecordingRegistry registry;
    // A negative id shows that the sign survives the widening to a pointer-sized user data value.
    auto rich = std::make_shared<ZSMenuAction>(-7, nullptr);
    // Longer than an item's text may be: of the 300 characters, 255 are expected to arrive.
    rich->m_Text = std::string(300, 'x');
    rich->m_bEnabled = false;
    rich->SetChecked(true);
    rich->m_bBold = true;
    rich->SetTextColor(0x10, 0x20, 0x30);
    pvm::ZCMenuItemInfo item;
    item.m_Flags = 0xFF;  // whatever was there before goes
    ConvertDescriptorToMenuItem(&registry, item, rich);
    // Compared for equality rather than bit by bit, so a leftover from the 0xFF above would fail
    // the test.
    EXPECT_EQ(item.m_Flags, pvm::ZCMenuItemInfo::eFlagDisabled | pvm::ZCMenuItemInfo::eFlagChecked);
    EXPECT_EQ(item.m_Command, -7);
    EXPECT_EQ(item.GetUserData(), reinterpret_cast<void*>(static_cast<intptr_t>(-7)));
    EXPECT_TRUE(item.IsUserDataSet());
    EXPECT_EQ(item.m_Text.size(), 255u);
    EXPECT_EQ(item.m_Style.m_Options, static_cast<uint32_t>(Style::eOptionBold));
    // The options hold the values, while this mask says which parts of the style were given: bold
    // and the text colours, but not italic.
    EXPECT_EQ(item.m_Style.m_SetFields, static_cast<uint32_t>(Style::eSetOptionBold | Style::eSetTextColours));
    const pvm::ZSMenuColour text = item.m_Style.m_TextColours[Style::eTextNormal];
    EXPECT_EQ(text.r, 0x10);
    EXPECT_EQ(text.g, 0x20);
    EXPECT_EQ(text.b, 0x30);
    EXPECT_EQ(text.a, 255);
    // The descriptor names no font, so the name and size come from the conversion itself.
    EXPECT_STREQ(item.m_Style.m_FontName.c_str(), "Geneva");
    EXPECT_EQ(item.m_Style.m_FontSize, 14);
    ASSERT_EQ(registry.m_Seen.size(), 1u);
    EXPECT_EQ(registry.m_Seen[0], rich.get());

    auto plain = std::make_shared<ZSMenuAction>(4, nullptr);
    plain->m_bItalic = true;
    plain->SetChecked(false);
    // The same item is used again on purpose: the disabled and checked flags, the bold option and
    // the colour of the first conversion must all be gone.
    ConvertDescriptorToMenuItem(&registry, item, plain);
    EXPECT_EQ(item.m_Flags, 0);
    EXPECT_EQ(item.m_Style.m_Options, static_cast<uint32_t>(Style::eOptionItalic));
    EXPECT_EQ(item.m_Style.m_SetFields, static_cast<uint32_t>(Style::eSetOptionItalic));
    const pvm::ZSMenuColour black = item.m_Style.m_TextColours[Style::eTextNormal];
    // The colour is filled in as opaque black although the mask above does not list text colours
    // as set.
    EXPECT_EQ(black.r + black.g + black.b, 0);
    EXPECT_EQ(black.a, 255);
}

// A tree becomes nested popups in menu order; separators are items of their own that never reach
// the registry; an empty level is an empty sub-menu.
TEST(MenuDescriptors, TreeBecomesNestedPopupsAndSeparatorsStayUnregistered)
{
    RecordingRegistry registry;
    auto root = NewRoot();
    ZSMenuAction* first = root->AddAction(1, nullptr);
    first->m_Text = "First";
    root->AddSeparator();
    ZSMenuLevel* sub = root->AddSubLevel(2);
    sub->m_Text = "Sub";
    sub->AddAction(3, nullptr)->m_Text = "Nested";
    root->AddSubLevel(4)->m_Text = "Empty";

    MenuOwner owner;
    BuildMenuFromDescriptors(&registry, owner.m_pMenu, root);
    ASSERT_EQ(CountOf(owner.m_pMenu), 4);
    EXPECT_EQ(std::string(ItemAt(owner.m_pMenu, 0).m_Text.c_str()), "First");
    const pvm::ZCMenuItemInfo separator = ItemAt(owner.m_pMenu, 1);
    EXPECT_TRUE(separator.m_Flags & pvm::ZCMenuItemInfo::eFlagSeparator);
    // Cutting the value to its low 32 bits makes the check hold whether -1 was widened to pointer
    // size with or without its sign.
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<uintptr_t>(separator.GetUserData())), -1);
    const pvm::ZCMenuItemInfo subItem = ItemAt(owner.m_pMenu, 2);
    // ASSERT, because the sub-menu pointer is used on the next line.
    ASSERT_NE(subItem.m_pSubMenu, nullptr);
    ASSERT_EQ(CountOf(subItem.m_pSubMenu), 1);
    const pvm::ZCMenuItemInfo nested = ItemAt(subItem.m_pSubMenu, 0);
    EXPECT_EQ(std::string(nested.m_Text.c_str()), "Nested");
    EXPECT_EQ(nested.GetUserData(), reinterpret_cast<void*>(static_cast<intptr_t>(3)));
    const pvm::ZCMenuItemInfo empty = ItemAt(owner.m_pMenu, 3);
    ASSERT_NE(empty.m_pSubMenu, nullptr);
    EXPECT_EQ(CountOf(empty.m_pSubMenu), 0);

    std::vector<int> seen;
    for (ZSMenuAction* d : registry.m_Seen)
        seen.push_back(d->m_ActionID);
    // Registration follows the tree depth first: the sub-menu's own item 2 comes before its child
    // 3, and 4 follows. The separator's -1 is absent.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MenuDescriptors, EmptyRootGivesAnEmptyPopup)
{
    RecordingRegistry registry;
    MenuOwner owner;
    BuildMenuFromDescriptors(&registry, owner.m_pMenu, NewRoot());
    EXPECT_EQ(CountOf(owner.m_pMenu), 0);
    // The root stands for the popup itself, so it is not registered as an item either.
    EXPECT_TRUE(registry.m_Seen.empty());
}

// Without readable menu parameters no menu is built and nothing further is asked; the routing
// menus themselves are not part of this program yet and say so.
TEST(MixerMenuUtils, BuildIOMenuOffersNoMenuWithoutParametersAndTheBuildersMenuWithThem)
{
    ZCLogCapture log;
    ZCFakeMenuProvider silent;
    ZCMixerMenuUtils utils(&silent);
    EXPECT_EQ(utils.BuildIOMenu(tqMixerNS::ZSTrackID(0, 1), ZCMixerMenuUtils::eMenuInputs), nullptr);
    EXPECT_EQ(silent.m_Calls.size(), 6u) << "the six parameter reads only";
    EXPECT_TRUE(log.Contains("Error initializing parameters for the menu"));

    ZCFakeMenuProvider answering;
    // With these four section and number pairs answered, the parameters can be read and a menu is
    // built. ZCIOMenuConsole::SetStrip writes the same four addresses for widths and banks.
    for (auto address : {std::make_pair(0, 8), std::make_pair(7, 0), std::make_pair(7, 20), std::make_pair(0, 5)})
        answering.m_Controls[address] = {0, 1.0, 0};
    ZCMixerMenuUtils ready(&answering);
    // Nothing else answers: no inventory, so the menu holds "None" alone.
    const auto root = ready.BuildIOMenu(tqMixerNS::ZSTrackID(0, 1), ZCMixerMenuUtils::eMenuOutputs);
    // ASSERT, because the root and its first child are dereferenced below.
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->m_Children.size(), 1u);
    EXPECT_EQ(root->m_Children[0]->m_Text, "None");
}
