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
    // Made without a parent; addLayout below hands it to the page's vertical layout, which then
    // owns it.
    m_pContentLayout = new QHBoxLayout();
    m_pContentLayout->setContentsMargins(0, 0, 0, 0);
    m_pContentLayout->setSpacing(0);
    m_pPageVLayout->addLayout(m_pContentLayout);
    auto* label = MakeNameLabel(name + QStringLiteral("\n(page not built yet)"), GetPageFrame());
    // AddPage looks the label up by this name among the frame's direct children, so the two
    // strings must stay the same.
    label->setObjectName(QStringLiteral("ScaffoldPageName"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pContentLayout->addWidget(label);
}

void ZCScaffoldTabPage::AddPage(QWidget* page)
{
    // A null pointer or a widget that is no IChildTabPage fails the cast and is ignored, its
    // parent unchanged.
    auto* child = dynamic_cast<IChildTabPage*>(page);
    if (!child)
        return;
    // The child pages fill the page beside its selectors: the page's own name would crowd them out.
    if (auto* name = GetPageFrame()->findChild<QLabel*>(QStringLiteral("ScaffoldPageName"), Qt::FindDirectChildrenOnly))
        name->hide();
    page->setParent(GetPageFrame());
    // Inserts before the layout's last item, the name label, so pages keep the order they were
    // added: with the label alone count() is 1 and the first page goes to index 0, the next to
    // index 1.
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

// The title is held twice, in m_Title for GetTabTitle and in the label for display, so both change
// together.
void ZCScaffoldChildPage::SetTabTitle(QString title)
{
    m_Title = title;
    m_pLabel->setText(title);
}

// GetPageId and GetInventoryPageId both answer kPageId, 0; the title's line break also reaches
// callers of GetTabTitle.
ZCScaffoldInventoryPage::ZCScaffoldInventoryPage(QWidget* parent)
    : ZCScaffoldChildPage(kPageId, QStringLiteral("SYSTEM\nINVENTORY"), parent)
{
}
