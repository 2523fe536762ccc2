// The top-level tab page: layout, show and hide, and the base answers of the view operations.
#include "zcgeneraltabpage.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ichildtabpage.h"

ZCGeneralTabPage::ZCGeneralTabPage(const QString& name, uint16_t tabId, QWidget* parent, Qt::WindowFlags flags)
    : ZCMixerView(parent, flags),
      m_TabName(name),
      m_ViewID(tabId, 0xFFFF)
{
    m_pPageFrame = new QFrame(this);
    m_pPageFrame->setFrameShape(QFrame::NoFrame);
    m_pPageFrame->setFrameShadow(QFrame::Plain);
    m_pPageFrame->setFrameStyle(0);
    m_pPageFrame->setObjectName(QStringLiteral("GeneralTabPage"));

    m_pPageVLayout = new QVBoxLayout(m_pPageFrame);
    m_pPageVLayout->setObjectName(QStringLiteral("m_pPageVLayout"));
    m_pPageVLayout->setSpacing(0);
    m_pPageVLayout->setContentsMargins(0, 0, 0, 0);
    m_pPageVLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* horizontal = new QHBoxLayout();
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(0);
    auto* vertical = new QVBoxLayout();
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    vertical->addLayout(horizontal);
    m_pPageVLayout->addLayout(vertical);
}

ZCGeneralTabPage::~ZCGeneralTabPage() = default;

int ZCGeneralTabPage::NotifyView_SurfaceCInfo_OnMainThread(const ZSSurfaceControlInfo*)
{
    return 0;
}

bool ZCGeneralTabPage::IsShown()
{
    // A page shown in a pop-up window is visible whatever the flag says. Asked on the engine's
    // threads too, so it reads the copies kept by the show and hide events, not the widget.
    return m_bVisible.load() || m_bShown.load();
}

// Spontaneous events (a window minimised or restored by the system) leave the widget's own
// visibility as it was, so they leave the copy alone too.
void ZCGeneralTabPage::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        m_bVisible = true;
    ZCMixerView::showEvent(event);
}

void ZCGeneralTabPage::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_bVisible = false;
    ZCMixerView::hideEvent(event);
}

int ZCGeneralTabPage::NotifyChildViews(const tqMixerNS::ZSMixerBasicStruct* record)
{
    if (!IsShown() && !AcceptsWhileHidden(record))
        return 0;
    int answer = 0;
    for (ZIChildView* view : m_ChildViews)
    {
        const int result = view->NotifyMixerStruct(record);
        if (result != 0)
            answer = result;
    }
    return answer;
}

void ZCGeneralTabPage::SetShown(const bool& shown)
{
    m_bShown = shown;
}

void ZCGeneralTabPage::AddPage(QWidget*) {}

bool ZCGeneralTabPage::AcceptsWhileHidden(const tqMixerNS::ZSMixerBasicStruct*)
{
    return false;
}

int ZCGeneralTabPage::ActivateView()
{
    return 0;
}

int ZCGeneralTabPage::DeactivateView()
{
    return 0;
}

int ZCGeneralTabPage::RedrawView()
{
    return 0;
}

int ZCGeneralTabPage::AddWidget(QWidget*)
{
    return 0;
}

IChildTabPage* ZCGeneralTabPage::FindChildPage(int pageId) const
{
    return m_PageMap.value(pageId, nullptr);
}

void ZCGeneralTabPage::ShowPage()
{
    if (isVisible())
        return;
    show();
    m_bShown = true;
    RedrawView();
}

void ZCGeneralTabPage::HidePage()
{
    hide();
    m_bShown = false;
}

int ZCGeneralTabPage::ForwardToChildViews(bool shown)
{
    for (ZIChildView* view : m_ChildViews)
        view->OnMainViewShown(shown);
    return 0;
}
