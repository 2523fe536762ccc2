/*
 * Builds a column of four checkable buttons beside a row of child pages and shows the page whose
 * button is checked. The button group holds the selection: its button ids are page ids, so clicks,
 * surface requests and refreshes all go from the checked id to the page map. CreateViewSelector
 * has to run before AddPage, which drops a page while there is no layout to put it in. A click and
 * a surface request both end in ShowCheckedPage, which hides the other pages and gives the tab the
 * checked page's background.
 */
#include "zcshowtab.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "ichildtabpage.h"
#include "zcdeferredpolish.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcscenestab.h"
#include "zssurfacecontrolinfo.h"

namespace {

// The :on rule wins for a checked button although the plain rule follows it, because the
// pseudo-state makes its selector more specific.
const char* const kSelectorStyle =
    "QPushButton:on{\nfont: \"Arial\"; \ncolor:rgb(0,0,0); \nfont-size: 10px;\nfont-weight: bold;\nborder:0px; "
    "\nbackground-image: url(:/Resources/Images/ShowTab_KQ/show_tab_view_selector_btn_on.png);\n}\n"
    "QPushButton{\nfont: \"Arial\"; \ncolor:rgb(190,190,190); \nfont-size: 10px;\nfont-weight: bold;\nborder:0px; "
    "\nbackground-image: url(:/Resources/Images/ShowTab_KQ/show_tab_view_selector_btn_off.png);\n}";

const char* const kButtonNames[4] = {"FirstBtn", "SecondBtn", "ThirdBtn", "FourthBtn"};

// The view selector column left of the pages.
constexpr int kSelectorWidth = 80;

// The #SHOW selector matches by object name; a bare declaration would put the image on the child
// widgets too.
QString PageBackground(const char* image)
{
    return QStringLiteral("#SHOW{background-image: url(:/Resources/Images/ShowTab_KQ/%1);background-repeat:no-repeat;}")
        .arg(QString::fromLatin1(image));
}

}  // namespace

ZCShowTab::ZCShowTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent, Qt::WindowFlags flags)
    : ZCGeneralTabPage(QStringLiteral("SHOW"), eSurfaceView_Show, parent, flags),
      m_pMainWndInterface(mainWnd),
      m_pSignalSource(signalSource)
{
    GetPageFrame()->setFixedSize(kPageFrameWidth, kPageFrameHeight);
    if (m_pSignalSource)
        connect(m_pSignalSource, &ZCMainWndEvents::refreshView, this, &ZCShowTab::RefreshView);
}

void ZCShowTab::CreateViewSelector()
{
    BuildViewSelector();
    ConnectViewSelector();
}

void ZCShowTab::BuildViewSelector()
{
    m_pHLayout = new QHBoxLayout();
    m_pHLayout->setObjectName(QStringLiteral("ShowTabHLayout"));
    m_pHLayout->setContentsMargins(0, 0, 0, 0);
    m_pHLayout->setSpacing(0);
    m_pHLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pSelectorFrame = new QFrame(this);
    m_pSelectorFrame->setFixedSize(kSelectorWidth, kPageFrameHeight);
    m_pSelectorFrame->show();
    m_pHLayout->addWidget(m_pSelectorFrame);
    // The generated form of the selector frame.
    m_pSelectorFrame->setObjectName(QStringLiteral("ShowTabViewSelectorFrame"));
    m_pSelectorFrame->resize(kSelectorWidth, 700);
    m_pSelectorFrame->setMinimumSize(kSelectorWidth, 700);
    // The minimum and maximum replace the fixed size set above: the column may be 80 to 94 wide,
    // and 700 high or more, since 16777215 is Qt's largest widget size.
    m_pSelectorFrame->setMaximumSize(94, 16777215);
    QFont font(QStringLiteral("Arial"));
    font.setWeight(75);
    m_pSelectorFrame->setFont(font);
    m_pSelectorFrame->setFrameShape(QFrame::NoFrame);
    m_pSelectorFrame->setFrameShadow(QFrame::Plain);
    m_pSelectorFrame->setWindowTitle(QStringLiteral("Frame"));
    // Held until the tab first shows while it waits for its polish: set now, the sheet would read
    // the selector's two images at start for a tab nobody has opened yet.
    ZCDeferredPolish::Instance().SetStyleSheet(m_pSelectorFrame, QString::fromLatin1(kSelectorStyle));
    for (int i = 0; i < 4; ++i)
    {
        auto* button = new QPushButton(m_pSelectorFrame);
        button->setObjectName(QString::fromLatin1(kButtonNames[i]));
        // The buttons stack without gaps: their tops are 19, 84, 149 and 214, so the last one ends
        // at 279.
        button->setGeometry(6, 19 + 65 * i, 71, 65);
        button->setCheckable(true);
        button->setFlat(true);
        button->hide();
        m_Buttons[i] = button;
    }
    m_pButtonGroup = new QButtonGroup(this);
    m_pPageVLayout->addLayout(m_pHLayout);
}

void ZCShowTab::ConnectViewSelector()
{
    // The group emits buttonClicked for clicks and not for setChecked, so code that checks a
    // button has to call OnSubViewChanged itself, as SwitchToPage does.
    connect(m_pButtonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &ZCShowTab::OnSubViewChanged);
}

// Pages take the buttons in the order they are added, so the second page gets m_Buttons[1]. A
// fifth page is still laid out and registered but gets no button, so the group cannot select it.
void ZCShowTab::AddPage(QWidget* page)
{
    auto* child = dynamic_cast<IChildTabPage*>(page);
    Q_ASSERT_X(child != nullptr, "ZCShowTab::AddPage", "pTabPage != 0");
    if (!child || !m_pHLayout)
        return;
    m_pHLayout->addWidget(page);
    const int id = child->GetPageId();
    m_Pages[id] = page;
    RegisterChildPage(id, child);
    const int n = m_Pages.size();
    if (n > 4)
        return;
    QPushButton* button = m_Buttons[n - 1];
    button->setText(child->GetTabTitle());
    // The button is checked before it joins the group, which takes over an already checked button
    // as its selection; this makes the scenes page the starting one.
    button->setChecked(id == eChildPageScenes);
    // The checked page's background goes on with the tab's first styling, not after it.
    if (id == eChildPageScenes)
        ApplyPageStyleSheet(id);
    button->show();
    m_pButtonGroup->addButton(button, id);
}

void ZCShowTab::ShowCheckedPage()
{
    // With no button checked the id is -1, which matches no page id, so the loop hides every page
    // and none is shown.
    const int checked = m_pButtonGroup ? m_pButtonGroup->checkedId() : -1;
    for (auto it = m_Pages.cbegin(); it != m_Pages.cend(); ++it)
    {
        if (it.key() != checked)
            it.value()->hide();
    }
    if (QWidget* page = m_Pages.value(checked))
    {
        page->show();
        ApplyPageStyleSheet(checked);
    }
}

void ZCShowTab::ApplyPageStyleSheet(int pageId)
{
    // A sheet set on the tab restyles everything in it, every button of every page, even when it
    // is the sheet the tab has: set only a changed one, or each visit of the tab pays for it. Before
    // the tab's first show it is held for the tab's first styling, which it would otherwise redo.
    const QString sheet = GetPageStyleSheet(pageId);
    if (styleSheet() != sheet)
        ZCDeferredPolish::Instance().SetStyleSheet(this, sheet);
}

void ZCShowTab::OnSubViewChanged(QAbstractButton*)
{
    ShowCheckedPage();
}

void ZCShowTab::RefreshView()
{
    QWidget* page = m_pButtonGroup ? m_Pages.value(m_pButtonGroup->checkedId()) : nullptr;
    if (!page || !page->isVisible() || !m_pMainWndInterface)
        return;
    m_pMainWndInterface->UpdateCurrentChannelName(QString());
    // The cast needs no test because AddPage admits only widgets that are an IChildTabPage. A
    // result of 0 sends the empty channel name again, this time after the page's refresh.
    if (dynamic_cast<IChildTabPage*>(page)->RefreshPage() == 0)
        m_pMainWndInterface->UpdateCurrentChannelName(QString());
}

void ZCShowTab::showEvent(QShowEvent* event)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCShowTab::showEvent", "m_pMainWndInterface != 0");
    if (m_pButtonGroup && m_Pages.contains(m_pButtonGroup->checkedId()))
        ApplyPageStyleSheet(m_pButtonGroup->checkedId());
    if (m_pMainWndInterface)
        m_pMainWndInterface->UpdateCurrentChannelName(QString());
    ZCGeneralTabPage::showEvent(event);
}

QString ZCShowTab::GetPageStyleSheet(int pageId) const
{
    switch (pageId)
    {
    case eChildPageScenes:
        return PageBackground("scene_scope_bg.png");
    case eChildPageRecallSafe:
        return PageBackground("recall_safe_bg.png");
    case eChildPageSessions:
        return PageBackground("session_tab_bg.png");
    default:
        return QString();
    }
}

// The position is the order in which pages were added, not a page id; outside 0 to 3 the result is
// nullptr.
QPushButton* ZCShowTab::GetSelectorButton(int position) const
{
    return position >= 0 && position < 4 ? m_Buttons[position] : nullptr;
}

QWidget* ZCShowTab::GetPage(int pageId) const
{
    return m_Pages.value(pageId);
}

// The 0 says only that a scenes page was there to ask, not that a scene was made; -1 means no such
// page was added.
int ZCShowTab::CreateNewScene()
{
    auto* scenes = dynamic_cast<ZCScenesTab*>(m_Pages.value(eChildPageScenes));
    if (!scenes)
        return -1;
    scenes->CreateNewScene();
    return 0;
}

int ZCShowTab::GetSelectedSceneIndex()
{
    auto* scenes = dynamic_cast<ZCScenesTab*>(m_Pages.value(eChildPageScenes));
    return scenes ? scenes->GetSelectedScene() : -1;
}

// Kind 1 is honoured even while the tab is hidden, so the requested page is already selected when
// the tab next shows. Other kinds are ignored, and the result is 0 whether or not the page
// changed.
int ZCShowTab::NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int kind)
{
    if (!info)
        return 0;
    // The road's delivery (kind 0) is honoured only while the tab is shown.
    if ((kind == 0 && IsShown()) || kind == 1)
        HandleSubViewRequest(info);
    return 0;
}

void ZCShowTab::HandleSubViewRequest(const ZSSurfaceControlInfo* info)
{
    // The limit of 2 matches the three entries of the table in SelectSubViewBySurface, which
    // indexes it without a check of its own; change both together.
    if (info->m_ControlID.m_ViewID.m_SubView <= 2)
        SelectSubViewBySurface(info);
}

void ZCShowTab::SelectSubViewBySurface(const ZSSurfaceControlInfo* info)
{
    if (info->m_InfoType != kInfoKindShowPage)
        return;
    // The surface's order differs from the page ids, hence the table: sub view 0 is sessions, 1 is
    // scenes and 2 is recall safe.
    static const int pageOfSubView[3] = {eChildPageSessions, eChildPageScenes, eChildPageRecallSafe};
    const int id = pageOfSubView[info->m_ControlID.m_ViewID.m_SubView];
    SwitchToPage(id, id);
}

void ZCShowTab::SwitchToPage(int pageId, int)
{
    QAbstractButton* button = m_pButtonGroup ? m_pButtonGroup->button(pageId) : nullptr;
    if (!button || !m_Pages.contains(pageId))
        return;
    // The button must be checked before OnSubViewChanged runs, since that slot ignores its
    // argument and reads the group's checked id.
    button->setChecked(true);
    // Every selector button is its own: uncheck the others as a click on this one would.
    for (QAbstractButton* other : m_pButtonGroup->buttons())
    {
        if (other != button)
            other->setChecked(false);
    }
    OnSubViewChanged(button);
}
