// A plug-in view's popup menu in the running program: the application object installs the Qt
// bridge, so the popup opens as a real QMenu with the model's items and the item a person picks
// comes back to the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "nativehandles.h"
#include "nativewindow.h"
#include "zcmenuitembuilder.h"
#include "zcmenuitemrecord.h"
#include "zcmixerapp.h"
#include "zsmenu.h"
#include "zspluginview.h"

using namespace tqTarnoV12_3_0_112::PluginViewManager;

namespace {

// Each test gets a fresh native window, a plug-in view bound to it and a two-level menu. The popup
// runs its own event loop inside Activate, so a test arms its simulated user with WhenOpen first,
// then calls Activate and checks what came back in the chosen item.
class PluginPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // main() sets gpMixerApp before the tests run. A fatal failure in SetUp makes googletest
        // skip the test body, but TearDown still runs.
        ASSERT_NE(gpMixerApp, nullptr);
        // The window's callback hands every message to HandleMenuItemMessage and answers 1 when
        // that took it, else 0.
        m_Window = tqNative::WindowCreate(
            [](tqNative::Handle window, std::uint32_t message, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
                return HandleMenuItemMessage(window, message, w, l) ? 1 : 0;
            },
            tqNative::Rect{40, 30, 400, 300});
        // The popup is given only the view, so the view has to carry the window's handle before
        // Activate runs.
        m_View.m_pNativeWindow = tqNative::HandleToPointer<void>(m_Window);
        // Mute | Solo (disabled) | Routing > { Bus A | Bus B }
        ASSERT_EQ(CreatePopupMenu(ZCMenuCreationOptions(14), m_Top), 0);
        ASSERT_EQ(CreatePopupMenu(ZCMenuCreationOptions(14), m_Sub), 0);
        ZCMenuItemInfo mute = Item(1, "Mute");
        ZCMenuItemInfo solo = Item(2, "Solo", ZCMenuItemInfo::eFlagDisabled);
        ZCMenuItemInfo routing = Item(3, "Routing");
        ZCMenuItemInfo busA = Item(4, "Bus A");
        ZCMenuItemInfo busB = Item(5, "Bus B");
        ASSERT_EQ(AddMenuItem(m_Top, mute), 0);
        ASSERT_EQ(AddMenuItem(m_Top, solo), 0);
        ASSERT_EQ(AddSubMenu(m_Top, routing, m_Sub), 0);
        // The two buses go into m_Sub after it was attached to m_Top; the first test picks Bus B,
        // so items added this late must show up too.
        ASSERT_EQ(AddMenuItem(m_Sub, busA), 0);
        ASSERT_EQ(AddMenuItem(m_Sub, busB), 0);
    }

    void TearDown() override
    {
        DisposeMenu(m_Top);
        tqNative::WindowDestroy(m_Window);
    }

    static ZCMenuItemInfo Item(short id, const char* text, int flags = 0) { return MenuAction(id, text, flags); }

    // Blocks until the menu is closed. Returns 0 with the picked item in chosen, or eMenuDismissed
    // when nothing was picked.
    int Activate(ZCMenuItemInfo& chosen)
    {
        ZCPopupActivateInfo info;
        info.m_pMenu = m_Top;
        info.m_pView = &m_View;
        info.m_Position = ZCPoint2D<short>(20, 20);
        return ActivatePopup(info, chosen);
    }

    // Runs step() from the event loop that the open popup runs, every 10 ms until it answers true
    // or 3 s have passed, so the test acts on the menu once it is really open.
    static void WhenOpen(std::function<bool()> step)
    {
        // The timer has no parent and outlives this call, so it deletes itself once the step is
        // done or the time is up. The 3 s count from here, not from the opening of the menu.
        auto* timer = new QTimer;
        auto deadline = std::make_shared<QDeadlineTimer>(3000);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, step, deadline] {
            if (step() || deadline->hasExpired())
            {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }

    static QAction* ActionWithText(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    tqNative::Handle m_Window = tqNative::kNoHandle;
    ZSPluginView m_View;
    ZSMenu* m_Top = nullptr;
    ZSMenu* m_Sub = nullptr;
};

TEST_F(PluginPopupTest, OpensAsAQMenuAndReturnsThePickedItem)
{
    QStringList shown;
    // Starts as true so that a missing Solo item fails the check below just as an enabled one
    // does.
    bool soloEnabled = true;
    QPointer<QMenu> top;
    WhenOpen([&]() -> bool {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        // Done on the first tick that sees the menu only: top is set here, so later ticks skip the
        // block and Right is pressed once. Answering false keeps the timer running for the
        // sub-menu.
        if (!top)
        {
            top = menu;
            for (QAction* action : menu->actions())
                shown << action->text();
            if (QAction* solo = ActionWithText(menu, "Solo"))
                soloEnabled = solo->isEnabled();
            // Keys act on the active item, so Routing is made active before Right opens its
            // sub-menu.
            menu->setActiveAction(ActionWithText(menu, "Routing"));
            QTest::keyClick(menu, Qt::Key_Right);
            return false;
        }
        // While the active popup is still the top menu there is nothing to pick; once the sub-menu
        // opens it becomes the active popup, and Bus B is looked up there.
        QAction* busB = menu == top ? nullptr : ActionWithText(menu, "Bus B");
        if (!busB)
            return false;  // the sub-menu is not open yet
        menu->setActiveAction(busB);
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    });
    ZCMenuItemInfo chosen;
    ASSERT_EQ(Activate(chosen), 0);
    // Only the top level is listed: Bus A and Bus B are actions of the sub-menu.
    EXPECT_EQ(shown, (QStringList{"Mute", "Solo", "Routing"}));
    EXPECT_FALSE(soloEnabled);
    EXPECT_STREQ(chosen.m_Text.c_str(), "Bus B");
    // 5 is the id SetUp gave Bus B; it comes back both as the command and as the user data.
    EXPECT_EQ(chosen.m_Command, 5);
    EXPECT_EQ(chosen.GetUserData(), reinterpret_cast<void*>(5));
}

TEST_F(PluginPopupTest, ClosingTheMenuChoosesNothing)
{
    // Proves that the dismissal came from Escape on an open menu, not from a popup that never
    // showed.
    bool opened = false;
    WhenOpen([&]() -> bool {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        opened = true;
        QTest::keyClick(menu, Qt::Key_Escape);
        return true;
    });
    ZCMenuItemInfo chosen;
    EXPECT_EQ(Activate(chosen), eMenuDismissed);
    EXPECT_TRUE(opened);
}

}  // namespace
