// SCAFFOLDING for the pages, top bar and helpers of the views that are not built yet (see the
// header); each page's own work replaces its part here.
#include "zcscaffoldpages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "utils/zlog.h"
#include "zcaboutdialog.h"
#include "zccustomtab.h"
#include "zcguimask.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"

namespace
{
const QString kShowSelectorStyle = QStringLiteral(
    "#ShowTabViewSelectorFrame{border-image: url(:/Resources/Images/ShowTab_KQ/view_selector_panel_bg.png);}\n"
    "QPushButton:on{font: bold 10px \"Arial\"; color:rgb(0,0,0); border:0px; "
    "background-image: url(:/Resources/Images/ShowTab_KQ/show_tab_view_selector_btn_on.png);}\n"
    "QPushButton{font: bold 10px \"Arial\"; color:rgb(190,190,190); border:0px; "
    "background-image: url(:/Resources/Images/ShowTab_KQ/show_tab_view_selector_btn_off.png);}");

QLabel* MakeNameLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #acacac; font: 20px \"Arial\";"));
    return label;
}
}  // namespace

// ---- Tab-button strip ------------------------------------------------------------------------------

ZCScaffoldTabButtonPanel::ZCScaffoldTabButtonPanel(QWidget* parent) : QFrame(parent)
{
    m_pBtnGrp = new QButtonGroup(this);
    m_pBtnGrp->setExclusive(true);
    connect(m_pBtnGrp, &QButtonGroup::idClicked, this, &ZCScaffoldTabButtonPanel::panelButtonClicked);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(0);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_pBtnLayout = new QHBoxLayout();
    m_pBtnLayout->setSpacing(0);
    m_pBtnLayout->setContentsMargins(0, 0, 0, 0);
    m_pBtnLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frameLayout->addLayout(m_pBtnLayout);
}

void ZCScaffoldTabButtonPanel::AddButton(QAbstractButton* button, int32_t id)
{
    m_pBtnGrp->addButton(button, id);
    m_pBtnLayout->addWidget(button);
}

bool ZCScaffoldTabButtonPanel::SetCheckedButton(int32_t id)
{
    QAbstractButton* button = m_pBtnGrp->button(id);
    if (!button)
        return false;
    button->setChecked(true);
    return true;
}

int32_t ZCScaffoldTabButtonPanel::GetCheckedButtonId() const
{
    return m_pBtnGrp->checkedId();
}

QAbstractButton* ZCScaffoldTabButtonPanel::Button(int32_t id) const
{
    return m_pBtnGrp->button(id);
}

void ZCScaffoldTabButtonPanel::SetTopMargin(int margin)
{
    m_pBtnLayout->setContentsMargins(0, margin, 0, 0);
}

int ZCScaffoldTabButtonPanel::ButtonCount() const
{
    return m_pBtnGrp->buttons().size();
}

// ---- Pages -----------------------------------------------------------------------------------------

ZCScaffoldTabPage::ZCScaffoldTabPage(const QString& name, uint16_t tabId, QWidget* parent)
    : ZCGeneralTabPage(name, tabId, parent)
{
    setObjectName(name);
    GetPageFrame()->setFixedSize(1280, 693);
    m_pContentLayout = new QHBoxLayout();
    m_pContentLayout->setContentsMargins(0, 0, 0, 0);
    m_pContentLayout->setSpacing(0);
    m_pPageVLayout->addLayout(m_pContentLayout);
    auto* label = MakeNameLabel(name + QStringLiteral("\n(page not built yet)"), GetPageFrame());
    label->setObjectName(QStringLiteral("ScaffoldPageName"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pContentLayout->addWidget(label);
}

void ZCScaffoldTabPage::AddPage(QWidget* page)
{
    auto* child = dynamic_cast<IChildTabPage*>(page);
    if (!child)
        return;
    // The child pages fill the page beside its selectors: the page's own name would crowd them out.
    if (auto* name = GetPageFrame()->findChild<QLabel*>(QStringLiteral("ScaffoldPageName"), Qt::FindDirectChildrenOnly))
        name->hide();
    page->setParent(GetPageFrame());
    m_pContentLayout->insertWidget(m_pContentLayout->count() - 1, page);
    RegisterChildPage(child->GetPageId(), child);
}

ZCScaffoldPatchTab::ZCScaffoldPatchTab(QWidget* parent) : ZCScaffoldTabPage(QStringLiteral("PATCH"), eSurfaceView_Patch, parent)
{
}

void ZCScaffoldPatchTab::SetMainSelectorPanel(QWidget* panel)
{
    // The builder makes the panel on the main window; it belongs at the top of this page, not over
    // the window's top bar.
    m_pMainSelector = panel;
    if (panel)
        m_pPageVLayout->insertWidget(0, panel);
}

void ZCScaffoldPatchTab::SetRowSelectorPanel(QWidget* panel)
{
    m_pRowSelector = panel;
    if (panel)
        panel->hide();
}

void ZCScaffoldPatchTab::SetColSelectorPanel(ZCSubViewPanel* panel)
{
    m_pColSelector = panel;
    if (panel)
        panel->hide();
}

void ZCScaffoldPatchTab::SetMatrixControlFrame(QWidget* frame)
{
    m_pMatrixFrame = frame;
    if (frame)
        frame->setParent(this);
    if (frame)
        frame->hide();
}

ZCScaffoldChildPage::ZCScaffoldChildPage(int pageId, const QString& title, QWidget* parent)
    : IChildTabPage(parent), m_PageId(pageId), m_Title(title)
{
    auto* layout = new QVBoxLayout(this);
    m_pLabel = MakeNameLabel(title, this);
    layout->addWidget(m_pLabel);
}

void ZCScaffoldChildPage::SetTabTitle(QString title)
{
    m_Title = title;
    m_pLabel->setText(title);
}

ZCScaffoldInventoryPage::ZCScaffoldInventoryPage(QWidget* parent)
    : ZCScaffoldChildPage(kPageId, QStringLiteral("SYSTEM\nINVENTORY"), parent)
{
}

ZCScaffoldHostTab::ZCScaffoldHostTab(const QString& name, uint16_t tabId, QWidget* parent)
    : ZCScaffoldTabPage(name, tabId, parent)
{
}

void ZCScaffoldHostTab::SetSubViewSelector(QWidget* selector)
{
    if (!selector)
        return;
    selector->setParent(GetPageFrame());
    m_pContentLayout->insertWidget(0, selector);
    if (auto* tab = qobject_cast<ZCCustomTab*>(selector))
        connect(tab, &ZCCustomTab::selectorBtnClicked, this, &ZCScaffoldHostTab::OnSubViewChanged);
}

void ZCScaffoldHostTab::AddPage(QWidget* page)
{
    // A tab that was given no selector (the show tab) keeps one of its own: a button per page,
    // the first page's checked.
    auto* child = dynamic_cast<IChildTabPage*>(page);
    if (child && !m_pOwnSelector && !GetPageFrame()->findChild<ZCCustomTab*>())
    {
        m_pOwnSelector = new ZCCustomTab(80, 693, 19, this);
        m_pOwnSelector->setObjectName(QStringLiteral("ShowTabViewSelectorFrame"));
        m_pOwnSelector->setStyleSheet(kShowSelectorStyle);
        m_pOwnSelector->SetButtonMargins(6, 19, 3, 0);
        m_pOwnSelector->SetButtonSpacing(0);
        SetSubViewSelector(m_pOwnSelector);
    }
    ZCScaffoldTabPage::AddPage(page);
    if (child && m_pOwnSelector)
    {
        auto* button = new QPushButton(child->GetTabTitle());
        button->setFixedSize(71, 65);
        button->setCheckable(true);
        button->setFlat(true);
        button->setChecked(m_pOwnSelector->ButtonCount() == 0);
        m_pOwnSelector->AddButton(button, child->GetPageId(), 0);
    }
}

void ZCScaffoldHostTab::OnSubViewChanged(int32_t id)
{
    for (QObject* object : GetPageFrame()->children())
        if (auto* page = dynamic_cast<IChildTabPage*>(object))
            page->setVisible(page->GetPageId() == id);
}

void ZCScaffoldHostTab::SetRightPanelSelector(QWidget* selector)
{
    if (!selector)
        return;
    selector->setParent(GetPageFrame());
    m_pContentLayout->addWidget(selector);
}

void ZCScaffoldHostTab::ShowSystemInventory()
{
}

// ---- Top bar ----------------------------------------------------------------------------------------

ZCScaffoldTopBar::ZCScaffoldTopBar(ZCMainWndInterface* intf, QObject* emitter, QWidget* parent)
    : QFrame(parent), m_pMainWndInt(intf)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pToolBar = new QFrame(this);
    m_pToolBar->setFixedHeight(60);
    m_pToolBarLayout = new QHBoxLayout(m_pToolBar);
    m_pToolBarLayout->setContentsMargins(0, 0, 12, 0);
    m_pToolBarLayout->setSpacing(0);
    auto* label = MakeNameLabel(QStringLiteral("TOP BAR (not built yet)"), m_pToolBar);
    label->setObjectName(QStringLiteral("ScaffoldTopBarName"));
    m_pToolBarLayout->addWidget(label);
    // The scene name and menu button sit at fixed places right of the stretch.
    m_pToolBarLayout->addStretch(1);
    auto* about = new QPushButton(QStringLiteral("ABOUT"), m_pToolBar);
    about->setObjectName(QStringLiteral("AboutButton"));
    m_pToolBarLayout->addWidget(about);
    connect(about, &QPushButton::clicked, this, [this] { ZCAboutDialog::RunFromTopBar(this, m_pMainWndInt); });
    m_pSceneMenu = new ZCScaffoldSceneMenu(intf, emitter, m_pToolBar);
    m_pLayout->addWidget(m_pToolBar);
    m_pPageArea = new QFrame(this);
    m_pPageArea->setFixedSize(1280, 693);
    m_pPageLayout = new QVBoxLayout(m_pPageArea);
    m_pPageLayout->setContentsMargins(0, 0, 0, 0);
    m_pPageLayout->setSpacing(0);
    m_pLayout->addWidget(m_pPageArea);
}

void ZCScaffoldTopBar::SetTabButtonPanel(QWidget* panel)
{
    m_pPanel = qobject_cast<ZCScaffoldTabButtonPanel*>(panel);
    if (!panel)
        return;
    m_pToolBarLayout->insertWidget(0, panel, 0, Qt::AlignLeft | Qt::AlignBottom);
    if (m_pPanel)
        connect(m_pPanel, &ZCScaffoldTabButtonPanel::panelButtonClicked, this, &ZCScaffoldTopBar::OnPanelButtonClicked);
}

void ZCScaffoldTopBar::AddTabPage(ZCGeneralTabPage* page, QWidget* tabButton)
{
    if (!page)
        return;
    const uint16_t key = page->GetTabId();
    m_Pages[key] = page;
    auto* button = qobject_cast<QAbstractButton*>(tabButton);
    if (button)
    {
        if (page->IsCaptionEnabled() && !page->GetTabName().isEmpty())
            button->setText(page->GetTabName());
        button->setProperty("buttonId", static_cast<int>(key));
        if (m_pPanel)
            m_pPanel->AddButton(button, key);
    }
    page->setParent(m_pPageArea);
    m_pPageLayout->addWidget(page);
    page->hide();
}

int ZCScaffoldTopBar::CreateLockPage(uint32_t width, uint32_t height, const QString& style)
{
    m_LockWidth = width;
    m_LockHeight = height;
    m_LockStyle = style;
    m_pLockPage = new ZCLockTab(m_pPageArea);
    m_pLockPage->setFixedSize(static_cast<int>(width), static_cast<int>(height));
    m_pLockPage->setStyleSheet(style);
    m_pPageLayout->addWidget(m_pLockPage);
    m_pLockPage->hide();
    return 0;
}

int ZCScaffoldTopBar::ShowLockPage()
{
    if (!m_pLockPage)
        return 0;
    for (ZCGeneralTabPage* page : m_Pages)
        page->HidePage();
    m_pLockPage->show();
    return 0;
}

int ZCScaffoldTopBar::HideLockPage(uint16_t view)
{
    ZCGeneralTabPage* page = m_Pages.value(view, nullptr);
    if (!page)
        return -1;
    page->ShowPage();
    if (m_pLockPage)
        m_pLockPage->hide();
    return 0;
}

bool ZCScaffoldTopBar::SelectTabPage(uint16_t view)
{
    bool found = false;
    ZCGeneralTabPage* selected = m_Pages.value(view, nullptr);
    if (selected)
    {
        for (auto it = m_Pages.begin(); it != m_Pages.end(); ++it)
            if (it.value() != selected)
                it.value()->HidePage();
        SetCurrentTabId(view);
        tqMixerNS::ZSMixerParamLockOptions lock;
        if (m_pMainWndInt)
            m_pMainWndInt->GetMixerParam(&lock);
        if (IsLocked() && lock.m_LockSurface != 0 && m_pLockPage)
            m_pLockPage->show();
        else
        {
            if (m_pLockPage)
                m_pLockPage->hide();
            selected->ShowPage();
        }
        ZLOG(4, "Top Bar: select " << selected->GetTabName().toUtf8().constData());
        found = true;
    }
    if (m_pPanel)
        m_pPanel->SetCheckedButton(view);
    return found;
}

void ZCScaffoldTopBar::RemoveTabPage(uint16_t view)
{
    if (ZCGeneralTabPage* page = m_Pages.take(view))
        m_pPageLayout->removeWidget(page);
}

void ZCScaffoldTopBar::InsertTabPage(ZCGeneralTabPage* page)
{
    if (!page)
        return;
    page->hide();
    page->setParent(m_pPageArea);
    m_pPageLayout->addWidget(page);
    m_Pages[page->GetTabId()] = page;
    OnPanelButtonClicked(page->GetTabId());
}

int ZCScaffoldTopBar::GetCheckedTabId()
{
    return m_pPanel ? m_pPanel->GetCheckedButtonId() : -1;
}

void ZCScaffoldTopBar::HideToolBar()
{
    m_pToolBar->hide();
}

void ZCScaffoldTopBar::OnPanelButtonClicked(int32_t id)
{
    // A click on the shown tab changes nothing; the panel keeps the current tab checked until the
    // engine has answered the change.
    ZCGeneralTabPage* page = m_Pages.value(static_cast<uint16_t>(id), nullptr);
    if (m_pPanel && m_CurrentTabId != 0xFFFF)
        m_pPanel->SetCheckedButton(m_CurrentTabId);
    if (page && !page->IsShown())
        emit tabChangeRequested(id);
}

// ---- Selector panels, preset menu --------------------------------------------------------------------

ZCSubViewPanel::ZCSubViewPanel(bool vertical, int buttonCount, QWidget* parent)
    : QFrame(parent), m_bVertical(vertical), m_ButtonCount(buttonCount)
{
}

ZCScaffoldMainPanel::ZCScaffoldMainPanel(QWidget* parent) : QFrame(parent)
{
    m_pGroup = new QButtonGroup(this);
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(10, 27, 0, 0);
    m_pLayout->setSpacing(2);
}

void ZCScaffoldMainPanel::AddPanelButton(QAbstractButton* button, int id)
{
    button->setParent(this);
    m_pGroup->addButton(button, id);
    m_pLayout->addWidget(button);
}

void ZCScaffoldMainPanel::SetCheckedButton(int id)
{
    if (QAbstractButton* button = m_pGroup->button(id))
        button->setChecked(true);
}

int ZCScaffoldMainPanel::CheckedId() const
{
    return m_pGroup->checkedId();
}

int ZCScaffoldMainPanel::ButtonCount() const
{
    return m_pGroup->buttons().size();
}

ZCScaffoldChannelPresetMenu::ZCScaffoldChannelPresetMenu(ZCMainWndInterface*) : QWidget(nullptr)
{
}
