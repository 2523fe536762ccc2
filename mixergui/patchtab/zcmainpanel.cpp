// The patch tab's main selector (see zcmainpanel.h).
#include "zcmainpanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QShowEvent>

#include <utility>

#include "zcformtaborder.h"

// Lays out an exclusive row of buttons and puts off making them until they are needed. A stored
// maker means the buttons are still to be made; EnsureButtons uses it up, whether reached from the
// show event, from ButtonGroup or from setting a maker on a visible panel. A check requested
// earlier waits in m_PendingCheck. Clicks travel from the group's idClicked through the slot to
// panelButtonClicked.
ZCMainPanel::ZCMainPanel(ZCMainWndInterface*, ZCMainWndEvents*, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    m_pBtnGrp = new QButtonGroup(this);
    m_pBtnGrp->setExclusive(true);
    m_pInnerFrame = new QFrame(this);
    m_pInnerFrame->setFrameShape(QFrame::NoFrame);
    // The inner frame fills the panel.
    auto* panelLayout = new QHBoxLayout(this);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_pInnerFrame);
    m_pOuterLayout = new QHBoxLayout(m_pInnerFrame);
    m_pOuterLayout->setSpacing(0);
    m_pOuterLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuterLayout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_pInnerLayout = new QHBoxLayout();
    m_pInnerLayout->setContentsMargins(0, 0, 0, 0);
    m_pInnerLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pOuterLayout->addLayout(m_pInnerLayout);
    connect(m_pBtnGrp, &QButtonGroup::idClicked, this, &ZCMainPanel::OnPanelButtonClicked);
}

void ZCMainPanel::AddPanelButton(QAbstractButton* button, int id)
{
    Q_ASSERT_X(m_pBtnGrp != nullptr, "ZCMainPanel::AddPanelButton", "m_pBtnGrp != 0");
    if (!m_pBtnGrp || !button)
        return;
    m_pBtnGrp->addButton(button, id);
    m_pInnerLayout->addWidget(button);
}

void ZCMainPanel::SetButtonMaker(std::function<void(ZCMainPanel&)> maker)
{
    m_ButtonMaker = std::move(maker);
    // A panel already on screen may get no further show event, so its buttons are made at once.
    if (isVisible())
        EnsureButtons();
}

void ZCMainPanel::EnsureButtons()
{
    if (!m_ButtonMaker)
        return;
    // The member is emptied before the call, so a maker that calls ButtonGroup does not start
    // itself again. The explicit null is needed because a moved-from std::function has an
    // unspecified value.
    const std::function<void(ZCMainPanel&)> maker = std::move(m_ButtonMaker);
    m_ButtonMaker = nullptr;
    maker(*this);
    tqMixerAppUtils::PlaceFormInTabOrder(this);
    // With nothing pending the id is -1, which matches no button, so none is checked.
    if (QAbstractButton* button = m_pBtnGrp->button(m_PendingCheck))
        button->setChecked(true);
    m_PendingCheck = -1;
    // This also holds during showEvent: Qt has by then marked the panel visible and shown its
    // existing children, so buttons made now need their own show.
    if (isVisible())
    {
        // Shown and placed before the panel first paints.
        for (QAbstractButton* button : m_pBtnGrp->buttons())
            button->show();
        if (layout())
            layout()->activate();
    }
}

void ZCMainPanel::CheckButton(int id)
{
    if (m_ButtonMaker)
    {
        // Only the last id requested before the buttons exist is kept.
        m_PendingCheck = id;
        return;
    }
    // Checking from code does not emit idClicked, so panelButtonClicked is not raised. An unknown
    // id changes nothing.
    if (QAbstractButton* button = m_pBtnGrp->button(id))
        button->setChecked(true);
}

QButtonGroup* ZCMainPanel::ButtonGroup()
{
    EnsureButtons();
    return m_pBtnGrp;
}

void ZCMainPanel::showEvent(QShowEvent* event)
{
    EnsureButtons();
    QFrame::showEvent(event);
}

void ZCMainPanel::SetSpacing(int spacing)
{
    if (m_pInnerLayout)
        m_pInnerLayout->setSpacing(spacing);
}

void ZCMainPanel::SetLeftMargin(int left)
{
    m_LeftMargin = left;
    // The call sets all four margins, so the stored top is passed again: top 8, then left 12,
    // gives 12, 8, 0, 0.
    if (m_pInnerLayout)
        m_pInnerLayout->setContentsMargins(m_LeftMargin, m_TopMargin, 0, 0);
}

void ZCMainPanel::SetTopMargin(int top)
{
    m_TopMargin = top;
    if (m_pInnerLayout)
        m_pInnerLayout->setContentsMargins(m_LeftMargin, m_TopMargin, 0, 0);
}

void ZCMainPanel::OnPanelButtonClicked(int btnId)
{
    emit panelButtonClicked(btnId);
}
