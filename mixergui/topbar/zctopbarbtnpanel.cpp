// The top bar's tab-button strip (see zctopbarbtnpanel.h).
#include "zctopbarbtnpanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>

#include "zcqcustompushbutton.h"

// Keeps the tab buttons in a button group, which finds them by id and keeps one checked at a time,
// and in a nested layout, which places them. AddButton enters a button in both, and the other
// calls look it up by id. A user's click comes from the group through OnPanelButtonClicked and
// leaves as panelButtonClicked; checking a button from code does not take that path.
ZCTopbarBtnPanel::ZCTopbarBtnPanel(ZCMainWndInterface*, ZCMainWndEvents*, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    m_pBtnGrp = new QButtonGroup(this);
    m_pBtnGrp->setExclusive(true);
    connect(m_pBtnGrp, &QButtonGroup::idClicked, this, &ZCTopbarBtnPanel::OnPanelButtonClicked);

    m_pBtnFrame = new QFrame(this);
    m_pBtnFrame->setFrameStyle(QFrame::NoFrame);
    // The inner frame fills the panel, so the fixed-size buttons get the whole strip side by side.
    auto* panelLayout = new QHBoxLayout(this);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_pBtnFrame);

    m_pOuterLayout = new QHBoxLayout(m_pBtnFrame);
    m_pOuterLayout->setSpacing(0);
    m_pOuterLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuterLayout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    m_pBtnLayout = new QHBoxLayout();
    m_pBtnLayout->setSpacing(0);
    m_pBtnLayout->setContentsMargins(0, 0, 0, 0);
    m_pBtnLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pOuterLayout->addLayout(m_pBtnLayout);
}

// Buttons stand left to right in the order they are added. The id must not be -1, which
// QButtonGroup takes as a request to choose one itself.
void ZCTopbarBtnPanel::AddButton(QAbstractButton* button, int32_t id)
{
    if (!button)
        return;
    m_pBtnGrp->addButton(button, id);
    m_pBtnLayout->addWidget(button);
}

// Checking one button unchecks the previous one; an unknown id returns false and leaves the
// selection as it was.
bool ZCTopbarBtnPanel::SetCheckedButton(int32_t id)
{
    QAbstractButton* button = m_pBtnGrp->button(id);
    if (!button)
        return false;
    button->setChecked(true);
    return true;
}

int32_t ZCTopbarBtnPanel::GetCheckedButtonId() const
{
    // Gives -1 while no button is checked.
    return m_pBtnGrp->checkedId();
}

void ZCTopbarBtnPanel::SetButtonEnabled(int32_t id, bool enabled)
{
    if (QAbstractButton* button = m_pBtnGrp->button(id))
        button->setEnabled(enabled);
}

bool ZCTopbarBtnPanel::IsButtonEnabled(int32_t id) const
{
    QAbstractButton* button = m_pBtnGrp->button(id);
    // Also false while the panel or another parent is disabled, as Qt passes that state down.
    return button && button->isEnabled();
}

bool ZCTopbarBtnPanel::IsButtonVisible(int32_t id) const
{
    // Whether the panel shows it, not whether the panel itself is on screen.
    QAbstractButton* button = m_pBtnGrp->button(id);
    return button && !button->isHidden();
}

void ZCTopbarBtnPanel::ShowButton(int32_t id)
{
    if (QAbstractButton* button = m_pBtnGrp->button(id))
        button->show();
}

void ZCTopbarBtnPanel::HideButton(int32_t id)
{
    // The hidden button stays in the group, so its id still works and ShowButton can bring it
    // back.
    if (QAbstractButton* button = m_pBtnGrp->button(id))
        button->hide();
}

void ZCTopbarBtnPanel::SetButtonDragEnabled(int32_t id, bool enabled)
{
    // The cast gives null for an unknown id or another kind of button, and the call then does
    // nothing.
    if (auto* button = qobject_cast<ZCQCustomPushButton*>(m_pBtnGrp->button(id)))
        button->SetDragEnabled(enabled);
}

void ZCTopbarBtnPanel::SetTopMargin(int32_t margin)
{
    m_TopMargin = margin;
    m_pBtnLayout->setContentsMargins(0, margin, 0, 0);
}

QAbstractButton* ZCTopbarBtnPanel::Button(int32_t id) const
{
    return m_pBtnGrp->button(id);
}

void ZCTopbarBtnPanel::OnPanelButtonClicked(int id)
{
    emit panelButtonClicked(id);
}
