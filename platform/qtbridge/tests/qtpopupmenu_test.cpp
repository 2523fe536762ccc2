// The Qt bridge: a nested popup-menu model becomes a QMenu with the same items and states, owner-
// drawn fonts and colours carry over, and the id of the action a person triggers comes back.
#include "qtpopupmenu.h"

#include "nativehandles.h"
#include "nativesystem.h"
#include "nativewindow.h"
#include "zcmenuitembuilder.h"
#include "zcmenuitemrecord.h"
#include "zsmenu.h"

#include "qtbridgetestapp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tqTarnoV12_3_0_112::PluginViewManager;

namespace {

// Test fixture around one two-level menu. SetUp makes the owner window and the model, Activate
// opens the popup through whichever chooser the test has installed, and TearDown takes it all
// apart and checks that no native menu is left alive.
class QtBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QtBridgeTestApp();
        tqNative::ResetSystemDefaults();
        m_Window = tqNative::WindowCreate(
            [](tqNative::Handle window, std::uint32_t message, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
                return HandleMenuItemMessage(window, message, w, l) ? 1 : 0;
            },
            tqNative::Rect{40, 30, 400, 300});
        m_View.m_pNativeWindow = tqNative::HandleToPointer<void>(m_Window);
        // A failed ASSERT_ only leaves BuildModel, but googletest then skips the test body and
        // still runs TearDown.
        BuildModel();
    }

    void TearDown() override
    {
        // Goes first because a test's chooser may hold references to locals of a test body that
        // has already ended.
        tqNative::SetPopupChooser(nullptr);
        // Only the top menu is disposed of. The sub-menu was attached to it by AddSubMenu and must
        // go with it, or the live count below is not 0.
        DisposeMenu(m_Top);
        tqNative::WindowDestroy(m_Window);
        tqNative::ResetSystemDefaults();
        EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Menu), 0u);
    }

    static ZCMenuItemInfo Action(short id, const char* text, int flags = 0) { return MenuAction(id, text, flags); }

    // Open | Close (disabled, checked) | separator | More > { Inner (checked) | Bold red (owner-drawn) }
    void BuildModel()
    {
        ASSERT_EQ(CreatePopupMenu(ZCMenuCreationOptions(14), m_Top), 0);
        ASSERT_EQ(CreatePopupMenu(ZCMenuCreationOptions(14), m_Sub), 0);
        ZCMenuItemInfo open = Action(1, "Open");
        ZCMenuItemInfo close = Action(2, "Close", ZCMenuItemInfo::eFlagDisabled | ZCMenuItemInfo::eFlagChecked);
        ZCMenuItemInfo separator;
        separator.m_Text = "eMENU_SEPARATOR";
        separator.m_Flags = ZCMenuItemInfo::eFlagSeparator;
        separator.SetUserData(reinterpret_cast<void*>(0xFFFFFFFF));
        ZCMenuItemInfo more = Action(3, "More");
        ZCMenuItemInfo inner = Action(4, "Inner", ZCMenuItemInfo::eFlagChecked);
        ZCMenuItemInfo bold = Action(5, "Bold red");
        bold.m_Style.m_Options = ZCMenuUICustomization::eOptionBold;
        bold.m_Style.m_TextColours[ZCMenuUICustomization::eTextNormal] = ZSMenuColour{220, 0, 0, 255};
        bold.m_Style.m_Background = ZSMenuColour{10, 200, 10, 255};
        // Says which style fields are filled in. Italic is not among them, and the first test
        // checks that it stays off.
        bold.m_Style.m_SetFields = ZCMenuUICustomization::eSetOptionBold | ZCMenuUICustomization::eSetTextColours |
                                   ZCMenuUICustomization::eSetBackground;
        ASSERT_EQ(AddMenuItem(m_Top, open), 0);
        ASSERT_EQ(AddMenuItem(m_Top, close), 0);
        ASSERT_EQ(AddMenuItem(m_Top, separator), 0);
        // The sub-menu is attached while still empty. The two items added to it afterwards must
        // still show up under "More".
        ASSERT_EQ(AddSubMenu(m_Top, more, m_Sub), 0);
        ASSERT_EQ(AddMenuItem(m_Sub, inner), 0);
        ASSERT_EQ(AddMenuItem(m_Sub, bold), 0);
    }

    // Returns the code of ActivatePopup: 0 with the picked item in chosen, or eMenuDismissed when
    // nothing was picked.
    int Activate(ZCMenuItemInfo& chosen)
    {
        ZCPopupActivateInfo info;
        info.m_pMenu = m_Top;
        info.m_pView = &m_View;
        info.m_Position = ZCPoint2D<short>(20, 20);
        return ActivatePopup(info, chosen);
    }

    tqNative::Handle m_Window = tqNative::kNoHandle;
    ZSPluginView m_View;
    ZSMenu* m_Top = nullptr;
    ZSMenu* m_Sub = nullptr;
};

// Runs step() from the event loop every few milliseconds until it answers true, at most 'tries'
// times, so a test acts on a popup once it is really open, without sleeping.
void Poll(std::function<bool()> step, int tries = 300)
{
    // On the heap because Poll returns before the first tick; the timer deletes itself when
    // polling ends. With the default of 300 tries at 10 ms it gives up after about 3 seconds.
    auto* timer = new QTimer;
    // Held through a pointer because a lambda that is not mutable cannot change its own copy of a
    // count.
    auto left = std::make_shared<int>(tries);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step, left] {
        if (step() || --*left <= 0)
        {
            // Stopped at once, since deleteLater acts only when control is back in the event loop
            // and another tick could come before that.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Searches this one menu level for an exact text and gives null when there is none, so "Inner" is
// found only once the sub-menu itself is passed in.
QAction* ActionWithText(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

}  // namespace

// The chooser stands in for the person: it builds the Qt menu from the request, inspects it
// without opening it and answers 0, which Activate must report as a dismissal.
TEST_F(QtBridge, NestedModelBecomesAQMenuWithTheSameItemsAndStates)
{
    bool checked = false;
    tqNative::SetPopupChooser([&](const tqNative::PopupRequest& request) -> std::uint32_t {
        std::unique_ptr<tqNative::QtBridge::ZCQtPopupMenu> menu = tqNative::QtBridge::BuildQtMenu(request);
        const QList<QAction*> top = menu->actions();
        EXPECT_EQ(top.size(), 4);
        // ASSERT_ cannot be used in a lambda that returns a value, so a wrong count is recorded by
        // EXPECT_ and left by hand before the indexing below.
        if (top.size() != 4)
            return 0;
        EXPECT_EQ(top[0]->text(), "Open");
        EXPECT_TRUE(top[0]->isEnabled());
        EXPECT_FALSE(top[0]->isChecked());
        EXPECT_EQ(top[1]->text(), "Close");
        EXPECT_FALSE(top[1]->isEnabled());
        EXPECT_TRUE(top[1]->isChecked());
        EXPECT_TRUE(top[2]->isSeparator());
        EXPECT_EQ(top[3]->text(), "More");
        QMenu* sub = top[3]->menu();
        EXPECT_NE(sub, nullptr);
        if (!sub)
            return 0;
        EXPECT_EQ(tqNative::QtBridge::ChosenId(top[0]), 0x00010000u);

        const QList<QAction*> inner = sub->actions();
        EXPECT_EQ(inner.size(), 2);
        if (inner.size() != 2)
            return 0;
        EXPECT_EQ(inner[0]->text(), "Inner");
        EXPECT_TRUE(inner[0]->isChecked());
        EXPECT_EQ(inner[1]->text(), "Bold red");
        EXPECT_TRUE(inner[1]->font().bold());
        EXPECT_FALSE(inner[1]->font().italic());
        // QAction has no colour attributes of its own, so the owner's colours travel as dynamic
        // properties.
        EXPECT_EQ(inner[1]->property(tqNative::QtBridge::ZCQtPopupMenu::kTextColourProperty).value<QColor>(),
                  QColor(220, 0, 0));
        EXPECT_EQ(inner[1]->property(tqNative::QtBridge::ZCQtPopupMenu::kBackColourProperty).value<QColor>(),
                  QColor(10, 200, 10));
        // The upper half is the item's id, 5, and the lower half matches its position 1 in the
        // sub-menu; for "Open" above they are 1 and 0.
        EXPECT_EQ(tqNative::QtBridge::ChosenId(inner[1]), 0x00050001u);

        // The owner's background really is painted.
        sub->adjustSize();
        const QImage image = sub->grab().toImage();
        const QRect rect = sub->actionGeometry(inner[1]);
        // Sampled 3 pixels in from the right edge at mid-height, away from the text, so that the
        // pixel shows plain background.
        EXPECT_EQ(QColor(image.pixel(rect.right() - 3, rect.center().y())), QColor(10, 200, 10));
        checked = true;
        return 0;
    });
    ZCMenuItemInfo chosen;
    EXPECT_EQ(Activate(chosen), eMenuDismissed);
    // Fails if the chooser never ran or left early at one of its size checks.
    EXPECT_TRUE(checked);
    EXPECT_EQ(tqNative::QtBridge::ChosenId(nullptr), 0u);
}

// Drives a real popup by keyboard. Poll has to be set up before Activate, because Activate returns
// only after the popup has closed; the steps run from the event loop in between.
TEST_F(QtBridge, TriggeringANestedActionReturnsItsItem)
{
    tqNative::QtBridge::InstallPopupChooser();
    EXPECT_EQ(tqNative::Monitors().size(), static_cast<std::size_t>(QGuiApplication::screens().size()));

    // Remembers the first menu seen, which splits the polling into two phases. A QPointer turns
    // null if that menu is destroyed, so it cannot dangle.
    QPointer<QMenu> top;
    Poll([&]() -> bool {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        if (!top)
        {
            // The top menu is open: go into "More".
            top = menu;
            menu->setActiveAction(ActionWithText(menu, "More"));
            // The Right key opens the sub-menu of the active action. The step then answers false
            // so that polling goes on until the sub-menu is the active popup.
            QTest::keyClick(menu, Qt::Key_Right);
            return false;
        }
        if (menu == top)
            return false;  // the sub-menu is not open yet
        QAction* inner = ActionWithText(menu, "Inner");
        if (!inner)
            return false;
        menu->setActiveAction(inner);
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    });
    ZCMenuItemInfo chosen;
    ASSERT_EQ(Activate(chosen), 0);
    EXPECT_STREQ(chosen.m_Text.c_str(), "Inner");
    // The id given to MenuAction comes back both as user data and as the command.
    EXPECT_EQ(chosen.GetUserData(), reinterpret_cast<void*>(4));
    EXPECT_EQ(chosen.m_Command, 4);
    EXPECT_EQ(chosen.m_pMenu, m_Top) << "read back by id through the top menu";
}

// Closing the real popup without triggering anything must give the same result as the chooser that
// answers 0 in the first test.
TEST_F(QtBridge, EscapeDismissesThePopup)
{
    tqNative::QtBridge::InstallPopupChooser();
    Poll([]() -> bool {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QTest::keyClick(menu, Qt::Key_Escape);
        return true;
    });
    ZCMenuItemInfo chosen;
    EXPECT_EQ(Activate(chosen), eMenuDismissed);
}
