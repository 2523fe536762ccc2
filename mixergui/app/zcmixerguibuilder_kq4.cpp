// The KQ4 product's GUI builder: the main window's top bar, pages, selectors and menus.
#include "zcmixerguibuilder_kq4.h"

#include "kq4assert.h"
#include "zcchannelpresetmenu_kq.h"
#include "zcchanneltab.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QPixmap>
#include <QPushButton>
#include <QSplashScreen>
#include <QSysInfo>

#include <functional>
#include <vector>

#include "isysteminventorytab.h"
#include "itopbar.h"
#include "uiconstants.h"
#include "zccustomtab.h"
#include "zcdeferredpolish.h"
#include "zcguimask.h"
#include "zcmainpanel.h"
#include "zcmixerapp.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilderentry.h"
#include "zcoverviewpage.h"
#include "zcpatchtab_kq4.h"
#include "zcqcustompushbutton.h"
#include "zcrecallsafetab.h"
#include "zcscenestab.h"
#include "zcsessiontab.h"
#include "zcsettingstab_kq4lookandfeel.h"
#include "zcsetuptab.h"
#include "zcshowtab.h"
#include "zcsubviewpanel.h"
#include "zcsysteminventorytab.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zcuisettingstab.h"
#include "zcuserkeyhandler_kq4.h"
#include "zsstartupoptions.h"

using namespace UIConst;

const std::string g_ProductDisplayName = "Quorvel KQ4";

namespace {
IMixerGUIBuilder* g_pGUIBuilder = nullptr;

const std::string kChannelWord = "channel";
const std::string kSceneWord = "Scene";

const QString& MixerLabel()
{
    static const QString text = QStringLiteral("Mixer");
    return text;
}

const QString& DisplayName()
{
    static const QString text = QString::fromStdString(g_ProductDisplayName);
    return text;
}

const QString& SessionExtension()
{
    static const QString text = QStringLiteral("qrv");
    return text;
}

// The product name for display widths of 3 to 11 characters, shortest first.
const QString& NameVariants()
{
    static const QString text =
        QStringLiteral("qKQ\nqKQ4\nqrKQ4\nqrvKQ4\nQuorKQ4\nQuorvKQ4\nQuorveKQ4\nQuorvelKQ4\nQuorvel KQ4");
    return text;
}

const QString kTopBarStyle = QStringLiteral(
    "#TopBar_KQ { background-image: url(:/Resources/Images/TopBar/bg_top_bar_KQ.png); background-color: black; "
    "background-repeat: no-repeat; }\n"
    "#TopBarButton_KQ:on { font: bold 12px \"Arial\"; color: #ffffff; border: none; background-image: "
    "url(:/Resources/Images/TopBar/KQ_tab_btn_down.png); }\n"
    "#TopBarButton_KQ { font: 12px \"Arial\"; color: #a2a7ad; border: none; background-image: "
    "url(:/Resources/Images/TopBar/KQ_tab_btn_up.png); }");

// The page sits in parent; the console lock it passes on to its module comes from the window.
ZCOverviewPage* MakeOverviewPage(ZCMainWndInterface* intf, const char* name, uint16_t view, QWidget* parent,
                                 ZCMixerAppMainWnd* window)
{
    static const int kFrameWidth = ZCGeneralTabPage::kPageFrameWidth;
    static const int kFrameHeight = ZCGeneralTabPage::kPageFrameHeight;
    auto* page = new ZCOverviewPage(intf, &kFrameWidth, &kFrameHeight, parent);
    QObject::connect(&window->GetEvents(), &ZCMainWndEvents::consoleLockStatus, page,
                     &ZCOverviewTab::OnConsoleLockStatusChanged);
    page->SetTabId(view);
    page->SetTabName(QString::fromLatin1(name));
    page->setLineWidth(0);
    page->setObjectName(QString::fromLatin1(name));
    page->resize(kFrameWidth, kFrameHeight);
    page->setMinimumSize(kFrameWidth, kFrameHeight);
    page->SetMenuOptionsSource([] {
        auto* app = qobject_cast<ZCMixerApp*>(QCoreApplication::instance());
        return app ? app->GetMenuCreationOptions() : tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions(14);
    });
    return page;
}
// The settings pages of the SETUP tab, in selector order: each row makes its page, which the tab
// then sizes, hides and hosts under the row's id.
struct ZSSetupSettingsPage
{
    int m_Id;
    const QString& m_Title;
    const char* m_ObjectName;
    std::function<QFrame*(ZCMainWndInterface*, ZCMainWndEvents*, QWidget*)> m_Make;
};

const std::vector<ZSSetupSettingsPage>& SetupSettingsPages()
{
    static const std::vector<ZSSetupSettingsPage> pages = {
        {ZCSetupTab::ePageMixerSettings, UIConst::kStrMixerSettings, "MixerSettingsTab_KQ4",
         [](ZCMainWndInterface* intf, ZCMainWndEvents* mainWnd, QWidget* parent) -> QFrame* {
             return new ZCSettingsTab_KQ4VN(intf, mainWnd, parent);
         }},
        {ZCSetupTab::ePageUISettings, UIConst::kStrUISettings, "UISettingsTab",
         [](ZCMainWndInterface* intf, ZCMainWndEvents* mainWnd, QWidget* parent) -> QFrame* {
             return new ZCUISettingsTab(intf, mainWnd, parent);
         }},
    };
    return pages;
}
}  // namespace

IMixerGUIBuilder* CreateMixerGUIBuilder()
{
    if (!g_pGUIBuilder)
        g_pGUIBuilder = new ZCMixerGUIBuilder_KQ4();
    return g_pGUIBuilder;
}

void ReleaseMixerGUIBuilder()
{
    delete g_pGUIBuilder;
    g_pGUIBuilder = nullptr;
}

ZCMixerGUIBuilder_KQ4::ZCMixerGUIBuilder_KQ4() = default;

ZCMixerAppMainWnd* ZCMixerGUIBuilder_KQ4::CreateMainWindow(const ZSStartupOptions& options)
{
    auto* pMainWnd = new ZCMixerAppMainWnd(1280, 753, options, nullptr, Qt::WindowFlags());
    KQ4_ASSERT(pMainWnd != 0);
    BuildMainWindow(pMainWnd);
    // Until the console names its session (its start-up notices may come first) the window is
    // titled with the product's name, not with the program file's.
    pMainWnd->setWindowTitle(GetProductDisplayName());
    return pMainWnd;
}

ZCMixerAppMainWnd* ZCMixerGUIBuilder_KQ4::BuildMainWindow(ZCMixerAppMainWnd* pMainWnd)
{
    // The pages, menus and top bar are handed the window's services object as their main-window
    // interface, never the window.
    ZCMainWndInterface* intf = &pMainWnd->Services();

    ITopBar* topBar =
        CreateTopBar(intf, &pMainWnd->GetEvents(), pMainWnd->centralWidget() ? pMainWnd->centralWidget() : pMainWnd);
    pMainWnd->SetTopBar(topBar);
    QWidget* pageParent = topBar->GetWidget();
    m_pPageParent = pageParent;

    auto addPage = [&](ZCGeneralTabPage* page) {
        pMainWnd->AddTabPage(page);
        topBar->AddTabPage(page, CreateTopBarButton(pMainWnd, 0xFFFF));
    };

    ZCOverviewPage* mixer1 = MakeOverviewPage(intf, "MIXER1", eSurfaceView_Mixer1, pageParent, pMainWnd);
    pMainWnd->SetMixer1Tab(mixer1);
    addPage(mixer1);

    ZCOverviewPage* mixer2 = MakeOverviewPage(intf, "MIXER2", eSurfaceView_Mixer2, pageParent, pMainWnd);
    ZCDeferredPolish::Instance().Defer(mixer2);
    mixer2->hide();
    pMainWnd->SetMixer2Tab(mixer2);
    addPage(mixer2);

    auto* channel = new ZCChannelTab(intf, pageParent);
    ZCDeferredPolish::Instance().Defer(channel);
    // Inside the page and hidden while the console is online: styled (its large picture read) only
    // when it first covers the page.
    ZCDeferredPolish::Instance().Defer(channel->GetMaskWidget());
    channel->setLineWidth(0);
    channel->setMinimumSize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    channel->resize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    pMainWnd->SetChannelTab(channel);
    addPage(channel);
    channel->hide();

    auto* show = static_cast<ZCGeneralTabPage*>(CreateShowTab(intf, &pMainWnd->GetEvents(), pageParent));
    pMainWnd->SetShowTab(show);
    addPage(show);
    show->hide();

    auto* patch = static_cast<ZCGeneralTabPage*>(CreatePatchTab(intf, &pMainWnd->GetEvents()));
    // The page's signal source is not a widget: the window holds it until the top bar takes it.
    if (!patch->parentWidget())
        patch->setParent(pMainWnd);
    pMainWnd->SetPatchTab(patch);
    addPage(patch);
    patch->hide();

    auto* setup = static_cast<ZCGeneralTabPage*>(CreateSetupTab(intf, &pMainWnd->GetEvents(), pageParent));
    pMainWnd->SetSetupTab(setup);
    setup->setMinimumSize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    setup->resize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    addPage(setup);
    setup->hide();

    // The top bar hides every page it takes; the first page stays visible until a view is chosen.
    mixer1->show();

    topBar->CreateLockPage(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight,
                           kStyleLockSurfaceFrame);
    // Shown only while the console is locked: styled then.
    if (auto* base = dynamic_cast<ZCTopBar_Base*>(topBar))
        ZCDeferredPolish::Instance().Defer(base->GetLockPage());
    pMainWnd->SetChannelPresetMenu(CreateChannelPresetMenu(intf));
    pMainWnd->SetUserKeyHandler(new ZCUserKeyHandler_KQ4(&pMainWnd->Services(), pMainWnd));
    pMainWnd->CreateTapTempoShortcut();
    pMainWnd->CreateSaveShortcut();
    pMainWnd->ConnectSignals();
    return pMainWnd;
}

QSplashScreen* ZCMixerGUIBuilder_KQ4::CreateSplashScreen()
{
    return new QSplashScreen(QPixmap(QStringLiteral(":/Resources/Images/SplashScreen.png")),
                             Qt::SplashScreen | Qt::FramelessWindowHint | Qt::SubWindow);
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateTopBarButtonPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                                        QWidget* parent)
{
    auto* panel = new ZCTopbarBtnPanel(intf, emitter, parent);
    panel->resize(396, 60);
    panel->setFixedSize(396, 60);
    panel->SetTopMargin(0);
    return panel;
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateTopBarButton(QWidget* parent, uint16_t)
{
    auto* button = new ZCQCustomPushButton(parent);
    button->setFixedSize(66, 60);
    button->setCheckable(true);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("TopBarButton_KQ"));
    button->SetDragEnabled(true);
    QFont font = button->font();
    font.setPixelSize(11);
    font.setFamily(QStringLiteral("Arial"));
    button->setFont(font);
    return button;
}

ITopBar* ZCMixerGUIBuilder_KQ4::CreateTopBar(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent)
{
    auto* topBar = new ZCTopBar_KQ(intf, emitter, parent);
    topBar->resize(1280, 753);
    topBar->setMinimumSize(1280, 753);
    topBar->setObjectName(QStringLiteral("TopBar_KQ"));
    topBar->setStyleSheet(kTopBarStyle);
    topBar->SetTabButtonPanel(CreateTopBarButtonPanel(intf, emitter, parent));
    return topBar;
}

QFrame* ZCMixerGUIBuilder_KQ4::CreatePatchTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter)
{
    // Each step relies on the ones before it: the layouts take the panels, the grid frame's
    // manager needs the zoom table, and the last step picks the first sub view.
    auto* tab = new ZCPatchTab_KQ4(intf, emitter, 0);
    if (m_pPageParent)
        tab->setParent(m_pPageParent);
    ZCDeferredPolish::Instance().Defer(tab);
    tab->CreateLayouts();
    tab->setLineWidth(0);
    tab->resize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    tab->setFixedSize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    tab->setStyleSheet(kStylePatchTabFrame);
    tab->BuildZoomLevelTable();

    QWidget* pViewSelectorPanel = CreateMainSelectorPanel(intf, emitter, tab->GetPageFrame());
    KQ4_ASSERT(pViewSelectorPanel != 0);
    tab->SetMainSelectorPanel(pViewSelectorPanel);
    AddSelectorButtonLists(tab);
    // Made in the frame the tab puts them in: moving a styled panel restyles all its buttons.
    tab->SetRowSelectorPanel(CreateRowSelectorPanel(intf, emitter, tab->GetPageFrame()));
    auto* columns = static_cast<ZCSubViewPanel*>(CreateColumnSelectorPanel(intf, emitter, tab->GetPageFrame()));
    if (columns)
    {
        columns->SetScrollEnabled(true);
        columns->SetMultiSelect(true);
    }
    tab->SetColSelectorPanel(columns);
    // Made in the page too: the grid control is built inside it, and moving the frame into the page
    // afterwards would carry every widget of the control into the window once more.
    auto* grid = new QFrame(tab->GetPageFrame());
    grid->resize(1106, 589);
    grid->setFixedSize(1106, 589);
    tab->SetMatrixControlFrame(grid);
    tab->CompleteInitialization();
    return tab;
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateMainSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                                        QWidget* parent)
{
    m_MainSelectorButtons = {{0, kStylePatchPanelInput},
                             {1, kStylePatchPanelOutput},
                             {2, kStylePatchPanelInternal},
                             {3, kStylePatchPanelDevice},
                             {4, kStylePatchPanelDelay}};
    QWidget* pBtnPanel = CreateMainPanel(intf, emitter, parent);
    KQ4_ASSERT(pBtnPanel != 0);
    if (auto* panel = qobject_cast<ZCMainPanel*>(pBtnPanel))
        panel->CheckButton(0);
    return pBtnPanel;
}

void ZCMixerGUIBuilder_KQ4::AddSelectorButtonLists(IPatchTab* tab)
{
    auto make = [](const char* caption, bool enabled, int subView) {
        return ZSSelectorBtn(QString::fromLatin1(caption), QString(), kStylePanelHeaderTeal, enabled, subView, -1);
    };
    tab->AddMainViewToRowSelectorBtnsMapEntry(0, {make("Input\nA", true, 0), make("Input\nB", true, 1)});
    tab->AddMainViewToRowSelectorBtnsMapEntry(1, {make("Direct", true, 3), make("Mix\nBusses", true, 4)});
    tab->AddMainViewToRowSelectorBtnsMapEntry(2, {make("ALL", false, 5)});
    tab->AddMainViewToColSelectorBtnsMapEntry(2, {make("ALL", false, 5)});
    tab->AddMainViewToRowSelectorBtnsMapEntry(4, {make("Delay\nGroups", false, 7)});
}

QFrame* ZCMixerGUIBuilder_KQ4::CreateSetupTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent)
{
    auto* setup = new ZCSetupTab(intf, emitter, parent);
    ZCDeferredPolish::Instance().Defer(setup);
    setup->setLineWidth(0);
    setup->setObjectName(QStringLiteral("SETUP"));
    setup->resize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    setup->setMinimumSize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    // The selectors and pages are made where the tab's layout keeps them, so adding them moves none.
    QWidget* pageFrame = setup->GetPageFrame();

    auto* left = new ZCCustomTab(80, 693, 25, pageFrame);
    left->setObjectName(QStringLiteral("ViewSelectorPanel_KQ4"));
    left->setStyleSheet(
        QStringLiteral("#ViewSelectorPanel_KQ4{border-image: url(:/Resources/Images/setuptab_kq/bg_left_panel.png);}"));
    left->SetButtonMargins(6, 25, 0, 0);
    left->SetButtonSpacing(0);
    setup->SetSubViewSelector(left);

    if (ISystemInventoryTab* inventory = CreateSystemInventoryTab(intf, emitter, pageFrame))
    {
        setup->AddPage(inventory->GetPageWidget());
        setup->SetSystemInventoryTab(inventory);
        AddSetupSelectorButton(left, UIConst::kStrSystemInventory, inventory->GetInventoryPageId())->setChecked(true);
    }
    for (const ZSSetupSettingsPage& row : SetupSettingsPages())
    {
        QFrame* page = row.m_Make(intf, emitter, pageFrame);
        page->setLineWidth(0);
        page->setObjectName(QString::fromLatin1(row.m_ObjectName));
        if (auto* child = dynamic_cast<IChildTabPage*>(page))
            child->SetTabTitle(row.m_Title);
        page->hide();
        // Styled when the user first opens it, not with the tab: each page's picture fills the
        // page, and reading it would go to the tab's first visit.
        ZCDeferredPolish::Instance().Defer(page);
        page->resize(1120, 693);
        page->setFixedSize(1120, 693);
        setup->AddPage(page);
        AddSetupSelectorButton(left, row.m_Title, row.m_Id);
    }
    auto* right = new ZCCustomTab(80, 693, 25, pageFrame);
    right->setObjectName(QStringLiteral("ViewSelectorRightPanel_KQ4"));
    right->setStyleSheet(QStringLiteral(
        "#ViewSelectorRightPanel_KQ4{border-image: url(:/Resources/Images/setuptab_kq/bg_right_panel.png);}"));
    right->SetButtonSpacing(0);
    right->SetExclusive(false);
    setup->SetRightPanelSelector(right);
    // Once the tab stands: the settings pages bind their widgets to the setup view's controls.
    setup->BuildSettingsControlMaps();
    return setup;
}

ISystemInventoryTab* ZCMixerGUIBuilder_KQ4::CreateSystemInventoryTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                                                     QWidget* parent)
{
    ISystemInventoryTab* inventory =
        new ZCSystemInventoryTab(intf, emitter, QSysInfo::machineHostName(), 1120, 693, parent);
    inventory->SetInventoryTitle(UIConst::kStrSystemInventory);
    inventory->SetPageObjectName(QStringLiteral("UISystemInventoryTab"));
    inventory->SetPageStyleSheet(
        QStringLiteral("#UISystemInventoryTab\n{\n\tfont: 12pt \"Arial\";\n\tcolor:#acacac;\n\tborder-image: "
                       "url(:/Resources/Images/setuptab_kq/inventory/bg_inventory.png);\n}\n"));
    inventory->StoreValue(2);
    return inventory;
}

QFrame* ZCMixerGUIBuilder_KQ4::CreateShowTab(ZCMainWndInterface* intf, ZCMainWndEvents* mainWnd, QWidget* parent)
{
    auto* show = new ZCShowTab(intf, mainWnd, parent);
    ZCDeferredPolish::Instance().Defer(show);
    show->CreateViewSelector();
    show->setLineWidth(0);
    show->setObjectName(QStringLiteral("SHOW"));
    show->setFixedSize(ZCGeneralTabPage::kPageFrameWidth, ZCGeneralTabPage::kPageFrameHeight);
    auto* scenes = new ZCScenesTab(intf, mainWnd, show->GetPageFrame());
    scenes->SetTabTitle(UIConst::kStrScenes);
    show->AddPage(scenes);
    IChildTabPage* recallSafe = new ZCRecallSafeTab(intf, mainWnd, show->GetPageFrame());
    recallSafe->SetTabTitle(UIConst::kStrRecallSafe);
    recallSafe->hide();
    show->AddPage(recallSafe);
    IChildTabPage* sessions = new ZCSessionTab(intf, mainWnd, show->GetPageFrame());
    sessions->SetTabTitle(UIConst::kStrSessions);
    sessions->hide();
    show->AddPage(sessions);
    return show;
}

QAbstractButton* ZCMixerGUIBuilder_KQ4::AddSetupSelectorButton(ZCCustomTab* selector, const QString& text, int id)
{
    auto* button = static_cast<QPushButton*>(CreateSelectorButton());
    button->setText(text);
    selector->AddButton(button, id, 0);
    // Styled in place: in the SETUP tab waiting for its first show, the sheet waits with it.
    ZCDeferredPolish::Instance().SetStyleSheet(
        button, QStringLiteral("QPushButton:on{font: \"Arial\"; color:rgb(0,0,0); border:0px; background-image: "
                               "url(:/Resources/Images/setuptab_kq/left_tab_on.png);}  "
                               "QPushButton{font: \"Arial\"; color:rgb(233,233,233); border:0px; background-image: "
                               "url(:/Resources/Images/setuptab_kq/left_tab_idle.png);}"));
    return button;
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateSelectorButton()
{
    // Its style sheet is set once it is placed (AddSetupSelectorButton).
    auto* button = new QPushButton();
    button->setFixedSize(71, 65);
    button->setObjectName(QStringLiteral("ViewSelectorBtn_KQ4"));
    button->setFlat(true);
    button->setCheckable(true);
    QFont font = button->font();
    font.setPixelSize(10);
    // "Arial bold": the family and its bold weight (no family of that name exists).
    font.setFamily(QStringLiteral("Arial"));
    font.setBold(true);
    button->setFont(font);
    return button;
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateChannelPresetMenu(ZCMainWndInterface* intf)
{
    // Its dialogs are made when a preset command first needs them.
    return new ZCChannelPresetMenu_KQ(intf);
}

const std::string& ZCMixerGUIBuilder_KQ4::GetChannelWord()
{
    return kChannelWord;
}

const std::string& ZCMixerGUIBuilder_KQ4::GetSceneWord()
{
    return kSceneWord;
}

const QString& ZCMixerGUIBuilder_KQ4::GetMixerLabel()
{
    return MixerLabel();
}

const QString& ZCMixerGUIBuilder_KQ4::GetProductDisplayName()
{
    return DisplayName();
}

const QString& ZCMixerGUIBuilder_KQ4::GetProductNameVariants()
{
    return NameVariants();
}

const QString& ZCMixerGUIBuilder_KQ4::GetSessionFileExtension()
{
    return SessionExtension();
}

QStringList ZCMixerGUIBuilder_KQ4::GetSessionFileExtensions()
{
    return QStringList{SessionExtension()};
}

const char* ZCMixerGUIBuilder_KQ4::GetEmptyText()
{
    return "";
}
