// The selector column of a top-level page.
#include "zccustomtab.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QSpacerItem>
#include <QVBoxLayout>

// Builds a fixed-size column of buttons and turns a choice in it into one signal carrying the
// button's id. AddButton puts each button both into the vertical layout, which places it, and into
// the button group, which holds the ids and the exclusive check. A click goes from the group
// through OnBtnClicked to selectorBtnClicked, and a parent that has the mirror signal enters at
// that same slot. SetCheckedId changes only the checked state and sends no selection signal.
ZCCustomTab::ZCCustomTab(int width, int height, int topMargin, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      m_pParent(parent)
{
    qRegisterMetaType<int32_t>("int32_t");
    setFocusPolicy(Qt::ClickFocus);
    setObjectName(QStringLiteral("ZCCustomTab"));
    setFixedSize(width, height);

    auto* central = new QFrame(this);
    central->setObjectName(QStringLiteral("CentralFrame"));
    central->setFrameStyle(0);
    central->setFixedSize(width, height);
    m_pCentralFrameLayout = new QVBoxLayout(central);
    m_pCentralFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_pCentralFrameLayout->setSpacing(0);
    m_pMainHorizontalLayout = new QHBoxLayout();
    m_pMainHorizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainHorizontalLayout->setSpacing(0);
    m_pCentralFrameLayout->addLayout(m_pMainHorizontalLayout);
    m_pButtonVLayout = new QVBoxLayout();
    m_pButtonVLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pButtonVLayout->setContentsMargins(0, topMargin, 0, 0);
    m_pButtonVLayout->setSpacing(1);
    m_pMainHorizontalLayout->addLayout(m_pButtonVLayout);

    m_pButtonGroup = new QButtonGroup(this);
    connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &ZCCustomTab::OnBtnClicked);

    // A parent that mirrors another window's sub-view selection drives the column too.
    if (parent && parent->metaObject()->indexOfSignal("handleChangeSubViewByMirror(int)") >= 0)
        connect(parent, SIGNAL(handleChangeSubViewByMirror(int)), this, SLOT(OnBtnClicked(int)));
}

bool ZCCustomTab::AddButton(QAbstractButton* button, int id, int spacerHeight)
{
    // The count is tested before the add, so the eighth button is taken and a ninth refused, with
    // neither layout nor group touched.
    if (!button || m_ButtonCount >= kMaxButtons)
        return false;
    // The gap goes in ahead of the button, so it separates this button from the one above it.
    if (spacerHeight != 0)
        m_pButtonVLayout->addItem(new QSpacerItem(0, spacerHeight, QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_pButtonVLayout->addWidget(button);
    m_pButtonGroup->addButton(button, id);
    ++m_ButtonCount;
    return true;
}

QAbstractButton* ZCCustomTab::Button(int id) const
{
    return m_pButtonGroup->button(id);
}

int ZCCustomTab::CheckedId() const
{
    // The group answers -1 when no button is checked.
    return m_pButtonGroup->checkedId();
}

// The old button is unchecked before the new one is looked up, so an id no button has leaves the
// column with nothing checked.
void ZCCustomTab::SetCheckedId(int id)
{
    if (QAbstractButton* checked = m_pButtonGroup->checkedButton())
    {
        // An exclusive group refuses to uncheck its last checked button directly.
        const bool exclusive = m_pButtonGroup->exclusive();
        m_pButtonGroup->setExclusive(false);
        checked->setChecked(false);
        // The mode the group had is put back, so a group set non-exclusive stays so.
        m_pButtonGroup->setExclusive(exclusive);
    }
    if (QAbstractButton* button = m_pButtonGroup->button(id))
        button->setChecked(true);
}

void ZCCustomTab::SetExclusive(bool exclusive)
{
    m_pButtonGroup->setExclusive(exclusive);
}

void ZCCustomTab::SetButtonMargins(int left, int top, int right, int bottom)
{
    // This replaces all four margins, the top margin given to the constructor included.
    m_pButtonVLayout->setContentsMargins(left, top, right, bottom);
}

void ZCCustomTab::SetButtonSpacing(int spacing)
{
    m_pButtonVLayout->setSpacing(spacing);
}

void ZCCustomTab::OnBtnClicked(int btnId)
{
    emit selectorBtnClicked(btnId);
}
