// The lazy-form holder: the form is made once, at the page's first show or the first reach for a
// widget of it, never before; widgets made for a page that already shows show with it (but for
// those the making hid), and they take the page's place in the window's tab order.
#include "zcformcomparison.h"
#include "zcformtaborder.h"
#include "zclazyform.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A page whose form is two buttons, one of them hidden by the making.
class ZCLazyPage : public QWidget
{
public:
    struct ZSForm
    {
        QPushButton* m_pShown = nullptr;
        QPushButton* m_pHidden = nullptr;
        // What the form held of itself while it was being made: the holder's answer then.
        QPushButton* m_pSeenWhileMaking = nullptr;
    };

    explicit ZCLazyPage(QWidget* parent = nullptr) : QWidget(parent) { resize(200, 100); }

    int m_Makes = 0;
    ZCLazyForm<ZSForm> m_Form{this, [this] { MakeForm(); }};

private:
    void MakeForm()
    {
        ++m_Makes;
        m_Form->m_pShown = new QPushButton(QStringLiteral("shown"), this);
        m_Form->m_pShown->setObjectName(QStringLiteral("shown"));
        m_Form->m_pHidden = new QPushButton(QStringLiteral("hidden"), this);
        m_Form->m_pHidden->setObjectName(QStringLiteral("hidden"));
        m_Form->m_pHidden->hide();
        m_Form->m_pSeenWhileMaking = m_Form->m_pShown;
    }
};

// A window with a button before the page and one after it.
struct ZSWindow
{
    QWidget m_Window;
    QPushButton* m_pBefore = new QPushButton(QStringLiteral("before"), &m_Window);
    ZCLazyPage* m_pPage = new ZCLazyPage(&m_Window);
    QPushButton* m_pAfter = new QPushButton(QStringLiteral("after"), &m_Window);

    ZSWindow()
    {
        m_pBefore->setObjectName(QStringLiteral("before"));
        m_pAfter->setObjectName(QStringLiteral("after"));
    }
};

TEST(ZCLazyForm, NothingIsMadeBeforeTheFirstShowOrReach)
{
    ZSWindow w;
    w.m_pPage->hide();
    w.m_pPage->move(10, 10);
    w.m_pPage->resize(300, 120);
    w.m_Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.m_Window));
    w.m_pPage->setVisible(false);
    EXPECT_EQ(w.m_pPage->m_Makes, 0);
    EXPECT_FALSE(w.m_pPage->m_Form.IsMade());
    EXPECT_EQ(w.m_pPage->m_Form.IfMade(), nullptr);
    EXPECT_TRUE(w.m_pPage->findChildren<QWidget*>().isEmpty());
}

// However the form is first reached, it is made once, its widgets show when the page does (the one
// the making hid stays hidden), and the page's form sits where the page stands in the tab order.
TEST(ZCLazyForm, MadeOnceAtTheFirstShowOrReachAndShownWithThePage)
{
    struct Case
    {
        const char* name;
        std::function<void(ZSWindow&)> firstReach;
    };
    const Case cases[] = {
        {"the page shows in a window that shows",
         [](ZSWindow& w) {
             w.m_pPage->hide();
             w.m_Window.show();
             EXPECT_EQ(w.m_pPage->m_Makes, 0);
             w.m_pPage->show();
         }},
        {"the window shows with the page in it", [](ZSWindow& w) { w.m_Window.show(); }},
        {"the page is shown while its window is hidden",
         [](ZSWindow& w) {
             w.m_pPage->hide();
             w.m_pPage->show();
             EXPECT_EQ(w.m_pPage->m_Makes, 1);
             w.m_Window.show();
         }},
        {"a widget is reached before any show",
         [](ZSWindow& w) {
             EXPECT_NE(w.m_pPage->m_Form->m_pShown, nullptr);
             EXPECT_EQ(w.m_pPage->m_Makes, 1);
             w.m_Window.show();
         }},
        {"a widget is reached through a const page while the window shows and the page is hidden",
         [](ZSWindow& w) {
             w.m_pPage->hide();
             w.m_Window.show();
             const ZCLazyPage& page = *w.m_pPage;
             EXPECT_NE(page.m_Form->m_pShown, nullptr);
             EXPECT_FALSE(page.m_Form->m_pShown->isVisible());
             w.m_pPage->show();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZSWindow w;
        c.firstReach(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.m_Window));
        ZCLazyPage* page = w.m_pPage;
        ASSERT_TRUE(page->m_Form.IsMade());
        EXPECT_EQ(page->m_Form.IfMade(), page->m_Form.operator->());
        EXPECT_EQ(page->m_Form->m_pSeenWhileMaking, page->m_Form->m_pShown);
        EXPECT_TRUE(page->m_Form->m_pShown->isVisible());
        EXPECT_FALSE(page->m_Form->m_pHidden->isVisible());
        EXPECT_EQ(TabOrder(w.m_pBefore), (std::vector<std::string>{"before", "shown", "hidden", "after"}));

        page->hide();
        page->show();
        (void)page->m_Form->m_pShown;
        EXPECT_EQ(page->m_Makes, 1);
        EXPECT_EQ(page->findChildren<QPushButton*>(QStringLiteral("shown")).size(), 1);
    }
}

// A frame inside a page whose own form came first: the frame's form goes before the widget named,
// the page form's first one, as with both forms made at once.
TEST(ZCLazyForm, AFormMadeLaterGoesBeforeTheSuccessorNamed)
{
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    before->setObjectName(QStringLiteral("before"));
    auto* page = new QWidget(&window);
    auto* frame = new ZCLazyPage(page);
    (new QPushButton(QStringLiteral("after"), &window))->setObjectName(QStringLiteral("after"));
    page->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* own = new QPushButton(QStringLiteral("page's own"), page);
    own->setObjectName(QStringLiteral("own"));
    tqMixerAppUtils::PlaceFormInTabOrder(page);
    frame->m_Form.SetTabOrderSuccessor(own);
    page->show();
    ASSERT_EQ(frame->m_Makes, 1);
    EXPECT_TRUE(frame->m_Form->m_pShown->isVisible());
    EXPECT_EQ(TabOrder(before), (std::vector<std::string>{"before", "shown", "hidden", "own", "after"}));
}

}  // namespace
