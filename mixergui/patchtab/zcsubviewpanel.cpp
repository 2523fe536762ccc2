// A selector panel of the patch tab (see zcsubviewpanel.h).
#include "zcsubviewpanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "uiconstants.h"
#include "zcmainwndinterface.h"
#include "zcscrollablebtnpanel.h"

// Places two arrow buttons around a ZCScrollableBtnPanel and keeps the scroll position, the index
// of the first button in view. Init makes the child widgets, so it has to run before lists, checks
// or scroll positions can take effect. Arrow clicks and wheel moves both go through Step, which
// holds the limits, moves the strip and emits scrollPosChanged; SetScrollPos moves the strip
// without that signal. Step does nothing until scrolling is switched on with SetScrollEnabled.
ZCSubViewPanel::ZCSubViewPanel(bool vertical, int spacing, ZCMainWndInterface* mainWnd, ZCMainWndEvents*,
                               QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      m_pMainWndInterface(mainWnd),
      m_bVertical(vertical),
      m_Spacing(spacing)
{}

void ZCSubViewPanel::Init()
{
    m_pOuterLayout = new QHBoxLayout(this);
    m_pOuterLayout->setSpacing(0);
    m_pOuterLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuterLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pUpBtn = new QToolButton(this);
    connect(m_pUpBtn, &QToolButton::clicked, this, &ZCSubViewPanel::OnScrollUpButtonClicked);
    m_pScrollableBtnPanel = new ZCScrollableBtnPanel(m_bVertical, m_Spacing, this);
    m_pScrollableBtnPanel->Init();
    m_pDownBtn = new QToolButton(this);
    connect(m_pDownBtn, &QToolButton::clicked, this, &ZCSubViewPanel::OnScrollDownButtonClicked);
    const int visible = m_pScrollableBtnPanel->GetVisibleBtnCount();
    // There is one gap fewer than there are visible buttons: a vertical panel with a spacing of 4
    // gets 6 * 79 + 5 * 4 = 494 pixels.
    const int length = visible * ZCScrollableBtnPanel::kButtonSize + (visible - 1) * m_Spacing;
    if (m_bVertical)
    {
        m_pUpBtn->setFixedSize(75, 24);
        m_pDownBtn->setFixedSize(75, 24);
        m_pInnerLayout = new QVBoxLayout();
        m_pInnerLayout->setContentsMargins(0, 9, 0, 0);
        m_pUpBtn->setStyleSheet(UIConst::kStylePatchArrowUp);
        m_pDownBtn->setStyleSheet(UIConst::kStylePatchArrowDown);
        m_pScrollableBtnPanel->setFixedSize(ZCScrollableBtnPanel::kButtonSize, length);
    }
    else
    {
        m_pUpBtn->setFixedSize(24, 75);
        m_pDownBtn->setFixedSize(24, 75);
        m_pInnerLayout = new QHBoxLayout();
        m_pInnerLayout->setContentsMargins(8, 0, 0, 0);
        m_pUpBtn->setStyleSheet(UIConst::kStylePatchArrowLeft);
        m_pDownBtn->setStyleSheet(UIConst::kStylePatchArrowRight);
        m_pScrollableBtnPanel->setFixedSize(length, ZCScrollableBtnPanel::kButtonSize);
    }
    m_pInnerLayout->setSpacing(0);
    m_pInnerLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The inner layout was made without a parent; the outer layout takes ownership of it here.
    m_pOuterLayout->addLayout(m_pInnerLayout);
    m_pInnerLayout->addWidget(m_pUpBtn, 0, Qt::AlignCenter);
    m_pInnerLayout->addSpacing(6);
    m_pInnerLayout->addWidget(m_pScrollableBtnPanel, 0, Qt::AlignCenter);
    m_pInnerLayout->addSpacing(m_bVertical ? 16 : 3);
    m_pInnerLayout->addWidget(m_pDownBtn, 0, Qt::AlignCenter);
}

void ZCSubViewPanel::SetButtons(const std::vector<ZSSelectorBtn>& list)
{
    if (!m_pScrollableBtnPanel)
        return;
    m_pScrollableBtnPanel->RefreshBtns(list);
    const int visible = m_pScrollableBtnPanel->GetVisibleBtnCount();
    const int count = static_cast<int>(list.size());
    // The up arrow also stays enabled for a short list when the panel is already scrolled, so the
    // user can get back. With 4 buttons in a vertical panel at position 2, up is enabled and down
    // is not.
    m_pUpBtn->setEnabled(visible < count || m_ScrollPos > 0);
    m_pDownBtn->setEnabled(visible < count);
    if (list.empty())
        m_pScrollableBtnPanel->ScrollToPos(0);
}

int ZCSubViewPanel::CheckBtn(int id)
{
    // Debug builds stop here when Init has not run; with asserts compiled out the result is -1,
    // the same as for an id the group lacks.
    Q_ASSERT_X(m_pScrollableBtnPanel != nullptr, "ZCSubViewPanel::CheckBtn", "m_pScrollableBtnPanel");
    return m_pScrollableBtnPanel ? m_pScrollableBtnPanel->CheckBtn(id) : -1;
}

void ZCSubViewPanel::SetMultiSelect(bool multi)
{
    Q_ASSERT_X(m_pScrollableBtnPanel != nullptr, "ZCSubViewPanel::SetMultiSelect", "m_pScrollableBtnPanel != 0");
    if (m_pScrollableBtnPanel)
        m_pScrollableBtnPanel->SetMultiSelect(multi);
}

void ZCSubViewPanel::SetMainViewId(int id)
{
    m_MainViewId = id;
    if (m_pScrollableBtnPanel)
        m_pScrollableBtnPanel->SetMainViewId(id);
}

void ZCSubViewPanel::SetScrollPos(int pos)
{
    Q_ASSERT_X(m_pScrollableBtnPanel != nullptr, "ZCSubViewPanel::SetScrollPos", "m_pScrollableBtnPanel != NULL");
    if (!m_pScrollableBtnPanel)
        return;
    // The limit comes from the strip's room, not from the number of buttons in the group: a
    // vertical panel accepts 40 - 6 = 34 for a list of 40, and still accepts 10 for a list of 4.
    const int last = m_pScrollableBtnPanel->ButtonRoom() - m_pScrollableBtnPanel->GetVisibleBtnCount();
    if (pos < 0 || pos > last)
        return;
    m_ScrollPos = pos;
    m_pScrollableBtnPanel->ScrollToPos(pos);
}

int ZCSubViewPanel::GetParam(tqMixerNS::ZSMixerParam* param)
{
    return m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(param) : -1;
}

void ZCSubViewPanel::OnPanelButtonClicked(int btnId)
{
    emit panelButtonClicked(btnId);
}

void ZCSubViewPanel::Step(int delta)
{
    if (!m_bScrollEnabled || !m_pScrollableBtnPanel)
        return;
    // Only the buttons of the group count; placeholders and buttons without an id do not.
    const int buttons = m_pScrollableBtnPanel->GroupButtonCount();
    // A comparison with >= is needed because SetScrollPos can leave the position beyond the last
    // group button. With 8 buttons in a vertical panel, Step goes from 0 to 1 to 2 and then stops,
    // as 6 + 2 reaches 8.
    if (delta > 0 && m_pScrollableBtnPanel->GetVisibleBtnCount() + m_ScrollPos >= buttons)
        return;
    if (delta < 0 && m_ScrollPos <= 0)
        return;
    m_ScrollPos += delta;
    m_pScrollableBtnPanel->ScrollToPos(m_ScrollPos);
    // Sent only after a real move, with the new position; a step refused at either end stays
    // silent.
    emit scrollPosChanged(m_ScrollPos);
}

void ZCSubViewPanel::OnScrollUpButtonClicked()
{
    Step(-1);
}

void ZCSubViewPanel::OnScrollDownButtonClicked()
{
    Step(1);
}

void ZCSubViewPanel::HandleMouseWheelEvent(bool forward)
{
    // A forward wheel move raises the position like the down arrow, one button per call.
    Step(forward ? 1 : -1);
}
