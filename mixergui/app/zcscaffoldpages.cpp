// SCAFFOLDING for the pages and helpers of the views that are not built yet (see the
// header); each page's own work replaces its part here.
#include "zcscaffoldpages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "zccustomtab.h"
#include "zcguimask.h"
#include "zcmainwndinterface.h"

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

// ---- Preset menu ------------------------------------------------------------------------------------

ZCScaffoldChannelPresetMenu::ZCScaffoldChannelPresetMenu(ZCMainWndInterface*) : QWidget(nullptr)
{
}
