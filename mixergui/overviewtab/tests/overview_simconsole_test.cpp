// The overview end to end in this process: the main window built by the product's builder against
// the simulated console, the overview module loaded from the Modules folder into MIXER1. A strip's
// output menu asked for in the module comes back from the console as a menu request, is built from
// the console's routing, shown by the module (a chooser stands in for the pointer), and the chosen
// item routes the console; the module took the console's informations on the GUI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "zcconsolesettle.h"
#include "zcenginelink.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcoverviewtab.h"
#include "zcwndonconsole.h"
#include "zsmenu.h"
#include "zsstartupoptions.h"

namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

namespace {

constexpr int kWaitMs = 10000;
using ZTChooser = std::function<int32_t(PVM::ZSMenu*)>;

// The user data of the item at the end of the text path, or -1.
int32_t FindByPath(PVM::ZSMenu* menu, const std::vector<std::string>& path, std::size_t depth = 0)
{
    unsigned short count = 0;
    if (menu == nullptr || depth >= path.size() || PVM::GetMenuItemCount(menu, count) != 0)
        return -1;
    for (unsigned short i = 0; i < count; ++i)
    {
        PVM::ZCMenuItemInfo item;
        if (PVM::GetMenuItemByIndex(menu, i, item, true) != 0 || path[depth] != item.m_Text.c_str())
            continue;
        if (depth + 1 == path.size())
            return static_cast<int32_t>(reinterpret_cast<intptr_t>(item.GetUserData()));
        return FindByPath(item.m_pSubMenu, path, depth + 1);
    }
    return -1;
}

std::string FirstItemText(PVM::ZSMenu* menu)
{
    PVM::ZCMenuItemInfo item;
    return PVM::GetMenuItemByIndex(menu, 0, item, true) == 0 ? item.m_Text.c_str() : std::string();
}

class OverviewOnConsole : public ZCSimConsoleTest
{
protected:
    // The module's own test hooks, found in the module the program loaded.
    template <typename T>
    T Hook(const char* name)
    {
        const std::string path = QCoreApplication::applicationDirPath().toStdString() +
                                 "/Modules/Overview.bundle/Contents/Linux64/Overview.so";
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            return nullptr;
        T hook = reinterpret_cast<T>(dlsym(module, name));
        dlclose(module);
        return hook;
    }
};

TEST_F(OverviewOnConsole, AStripsOutputMenuChosenInTheOverviewRoutesTheConsole)
{
    ASSERT_EQ(StartEngine(), 0);
    ZCMixerGUIBuilder_KQ4 builder;
    std::unique_ptr<ZCRxEngineLink> link;
    ZCMixerAppMainWnd* wnd = OpenMainWindowOnConsole(*m_pRx, builder, link);
    ASSERT_NE(wnd, nullptr);

    auto* mixer1 = dynamic_cast<ZCOverviewTab*>(wnd->FindTabPage(0));
    ASSERT_NE(mixer1, nullptr);
    ASSERT_TRUE(mixer1->IsPluginLoaded());
    ASSERT_TRUE(mixer1->HasController());
    QPushButton* out = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            out = mixer1->findChild<QPushButton*>(QStringLiteral("Out_0"));
            return out != nullptr && out->isVisible() && out->isEnabled();
        },
        kWaitMs));
    EXPECT_TRUE(mixer1->IsPluginShown());

    auto setChooser = Hook<void (*)(const ZTChooser*)>("OverviewModule_SetMenuChooser");
    auto calls = Hook<void (*)(uint16_t, std::vector<std::string>*)>("OverviewModule_Calls");
    ASSERT_NE(setChooser, nullptr);
    ASSERT_NE(calls, nullptr);

    int shown = 0;
    std::string current;
    const ZTChooser choose = [&](PVM::ZSMenu* menu) {
        ++shown;
        current = FirstItemText(menu);
        return FindByPath(menu, {"Mono", "Stage A", "Analog Line Out 3"});
    };
    setChooser(&choose);
    QTest::mouseClick(out, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, kWaitMs));
    EXPECT_EQ(current, "None") << "nothing routed yet";

    // The console's own answer: the next outputs menu of the strip starts with its routing.
    const ZTChooser look = [&](PVM::ZSMenu* menu) {
        ++shown;
        current = FirstItemText(menu);
        return -1;
    };
    setChooser(&look);
    QTest::mouseClick(out, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 2; }, kWaitMs));
    EXPECT_EQ(current, "Mono | Stage A | Analog Line Out 3");
    setChooser(nullptr);

    std::vector<std::string> made;
    calls(0, &made);
    auto has = [&](const std::string& call) { return std::find(made.begin(), made.end(), call) != made.end(); };
    // The road delivered the console's informations on the GUI thread; none reached the module on
    // the console's thread.
    EXPECT_TRUE(has("HandleControlInfoKind2@gui"));
    EXPECT_TRUE(has("HandleControlInfoKind4@gui"));
    EXPECT_FALSE(has("HandleControlInfoKind2@other"));
    EXPECT_FALSE(has("HandleControlInfoKind4@other"));
    EXPECT_TRUE(has("ShowPopupMenu@gui"));
    EXPECT_TRUE(has("Redraw@gui"));

    // Nothing the window gave the console may still be on its way to a question for the GUI
    // thread, which the Flush below holds.
    EXPECT_TRUE(SettleConsoleAndGUI(*m_pApi));
    ZCRx_App::SetNotificationClient(nullptr);
    EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    StopEngine();
    delete wnd;
}

}  // namespace
