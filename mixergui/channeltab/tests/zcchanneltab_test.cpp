// The CHANNEL page: its frame's native window handed to the engine on activation and taken back on
// deactivation, the preset notices reaching the top bar, and Tab never leaving the page.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include "zcchanneltab.h"
#include "zcfakemainwnd.h"
#include "zctopbar_kq.h"
#include "zemixerparamtype.h"
#include "zsmixerparamscenes.h"

namespace {

// Keeps what the page asks of the top bar: the label texts in the order they came and the number
// of refreshes. A notice sent the wrong way shows as an extra text or count.
class RecordingTopBar : public ZCTopBar_KQ
{
public:
    explicit RecordingTopBar(ZCMainWndInterface* wnd) : ZCTopBar_KQ(wnd, nullptr, nullptr) {}
    void SetPresetLabel(const QString& text) override { m_Labels << text; }
    void RefreshPresetLabel() override { ++m_Refreshes; }
    QStringList m_Labels;
    int m_Refreshes = 0;
};

class ChannelWnd : public ZCFakeMainWnd
{
public:
    // The 0 returned here comes back as the result of ActivateView and DeactivateView. The order
    // of the entries matters: mode 1 with a window shows the view, mode 0 with window 0 takes it
    // back.
    int SetAppViewWindow(uint8_t mode, quint64 window) override
    {
        m_Views.push_back({mode, window});
        return 0;
    }
    // Null until a test sets it; the page then drops its preset notices without touching a label.
    ITopBar* GetTopBar() override { return m_pTopBar; }
    void UpdateCurrentChannelName(const QString& name) override { m_NameUpdates << name; }
    std::vector<std::pair<uint8_t, quint64>> m_Views;
    ITopBar* m_pTopBar = nullptr;
    QStringList m_NameUpdates;
};

TEST(ChannelTab, ActivationHandsTheFramesWindowToTheEngineAndDeactivationTakesItBack)
{
    ChannelWnd wnd;
    ZCChannelTab tab(&wnd);
    QWidget* frame = tab.GetChannelFrameWidget();
    EXPECT_EQ(frame->objectName(), "m_pChannelFrameWidget");
    EXPECT_EQ(frame->size(), QSize(1280, 693));
    EXPECT_EQ(tab.GetTabId(), 2);
    EXPECT_EQ(tab.GetTabName(), "CHANNEL");
    EXPECT_EQ(tab.ActivateView(), 0);
    EXPECT_EQ(tab.DeactivateView(), 0);
    // The lines below index the list, so the test must stop here if a call is lacking.
    ASSERT_EQ(wnd.m_Views.size(), 2u);
    EXPECT_EQ(wnd.m_Views[0].first, 1);
    EXPECT_EQ(wnd.m_Views[0].second, static_cast<quint64>(frame->winId()));
    EXPECT_NE(wnd.m_Views[0].second, 0u);
    EXPECT_EQ(wnd.m_Views[1], (std::pair<uint8_t, quint64>{0, 0}));
    tab.show();
    // The single empty name comes from the page's showEvent; neither activation nor deactivation
    // sends one.
    EXPECT_EQ(wnd.m_NameUpdates, QStringList{QString()});
}

// The top-level window a native widget's window lies in.
QWindow* TopWindowOf(QWidget* widget)
{
    // A widget without a native window has no handle, so the result is null and the comparison
    // with a real window fails.
    QWindow* window = widget->windowHandle();
    while (window && window->parent())
        window = window->parent();
    return window;
}

// Only the frame the engine paints has a window of the system's own below the top-level window, and
// its window (the same one) goes along when the page moves into another window and back.
TEST(ChannelTab, OnlyTheFrameIsNativeAndItsWindowFollowsThePage)
{
    ChannelWnd wnd;
    QWidget window;
    // The page lies in a holder and not in the window itself, so there are widgets in between
    // whose lack of a native window can be checked.
    auto* holder = new QWidget(&window);
    auto* tab = new ZCChannelTab(&wnd, holder);
    QWidget* frame = tab->GetChannelFrameWidget();
    ASSERT_EQ(tab->ActivateView(), 0);
    // internalWinId() only reports a window, while winId() would make one and so spoil the check
    // of the ancestors below.
    const WId id = frame->internalWinId();
    EXPECT_NE(id, 0u);
    for (QWidget* w = frame->parentWidget(); w != &window; w = w->parentWidget())
        EXPECT_EQ(w->internalWinId(), 0u) << w->metaObject()->className();
    window.show();
    EXPECT_EQ(TopWindowOf(frame), window.windowHandle());

    QWidget popup;
    auto* popupHolder = new QWidget(&popup);
    popup.show();
    // Changing the parent hides the page and sends it a ParentChange event, in which the frame is
    // moved; the pop-up is shown already, so its window exists.
    tab->setParent(popupHolder);
    tab->show();
    EXPECT_EQ(TopWindowOf(frame), popup.windowHandle());
    EXPECT_EQ(frame->internalWinId(), id);
    EXPECT_TRUE(frame->isVisible());

    // Into a window not made yet: the frame follows as the window is shown.
    QWidget later;
    tab->setParent(new QWidget(&later));
    tab->show();
    // Only this makes the window, so the earlier ParentChange had no native host to move the frame
    // to. The page's showEvent does it now.
    later.show();
    EXPECT_EQ(TopWindowOf(frame), later.windowHandle());

    tab->setParent(holder);
    tab->show();
    ASSERT_EQ(tab->ActivateView(), 0);
    EXPECT_EQ(TopWindowOf(frame), window.windowHandle());
    // The engine is handed the same id as at first, although the frame has been through three
    // other places.
    EXPECT_EQ(wnd.m_Views.back().second, static_cast<quint64>(id));
    // Each move takes the frame out of the layout and adds it again, which must not shift or
    // resize it.
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), QSize(1280, 693)));
}

TEST(ChannelTab, PresetNoticesReachTheTopBar)
{
    ChannelWnd wnd;
    RecordingTopBar topBar(&wnd);
    wnd.m_pTopBar = &topBar;
    ZCChannelTab tab(&wnd);

    tqMixerNS::ZSMixerParamRenamePreset rename;
    rename.m_OldName = "Vox";
    // The two escaped bytes are one letter in UTF-8; read as Latin-1 they would give two, and the
    // label would differ.
    rename.m_NewName = "Stimme \xc3\xbc";
    tab.NotifyView_MixerStruct(&rename, 0);
    EXPECT_EQ(topBar.m_Labels, QStringList{QString::fromUtf8("Stimme \xc3\xbc")});
    EXPECT_EQ(topBar.m_Refreshes, 0);

    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_PresetsDirty);
    dirty.m_Value = 1;
    tab.NotifyView_MixerStruct(&dirty, 0);
    EXPECT_EQ(topBar.m_Refreshes, 1);
    // A changed preset refreshes the label but must not set a new text.
    EXPECT_EQ(topBar.m_Labels.size(), 1);

    auto current =
        std::make_unique<tqMixerNS::ZSMixerParamPresetName>(tqMixerNS::eMixerParamType_PresetsCurrentChannelName);
    current->m_Name = "Kick";
    tab.NotifyView_MixerStruct(current.get(), 0);
    EXPECT_EQ(topBar.m_Labels.last(), "Kick");

    // Other records are not the page's.
    tqMixerNS::ZSMixerParam other(tqMixerNS::eMixerParamType_PresetsListChanged);
    tab.NotifyView_MixerStruct(&other, 0);
    // A null record is dropped before its kind is read.
    tab.NotifyView_MixerStruct(nullptr, 0);
    EXPECT_EQ(topBar.m_Labels.size(), 2);
    EXPECT_EQ(topBar.m_Refreshes, 1);
}

TEST(ChannelTab, TabNeverMovesTheFocus)
{
    ChannelWnd wnd;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tab = new ZCChannelTab(&wnd);
    // One field inside the page and one beside it: the two places Tab could carry the focus to.
    auto* inside = new QLineEdit(tab);
    auto* outside = new QLineEdit(&window);
    layout->addWidget(tab);
    layout->addWidget(outside);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    tab->setFocusPolicy(Qt::StrongFocus);
    tab->setFocus();
    // The window system may grant activation later, so the focus is waited for; without it the
    // checks below would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hasFocus(); }, 2000));
    // A click is a press and a release, so both Tab branches of the page's event() run.
    QTest::keyClick(tab, Qt::Key_Tab);
    EXPECT_TRUE(tab->hasFocus());
    EXPECT_FALSE(outside->hasFocus());
    EXPECT_FALSE(inside->hasFocus());
}

}  // namespace
