// The CHANNEL page (see zcchanneltab.h).
#include "zcchanneltab.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "itopbar.h"
#include "zcguicustomevent.h"
#include "zcguimask.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparamscenes.h"

using namespace tqMixerNS;

QWidget* ZCChannelTab::GetMaskWidget() const
{
    return m_pMask;
}

ZCChannelTab::ZCChannelTab(ZCMainWndInterface* mainWnd, QWidget* parent)
    : ZCGeneralTabPage(QStringLiteral("CHANNEL"), kPageId, parent),
      m_pMainWndInterface(mainWnd)
{
    setObjectName(QStringLiteral("CHANNEL"));
    setMouseTracking(true);
    m_pMask = new ZCGUIMask(mainWnd, this);
    m_pMask->hide();
    m_pChannelFrameWidget = new QWidget(GetPageFrame());
    m_pChannelFrameWidget->setObjectName(QStringLiteral("m_pChannelFrameWidget"));
    m_pChannelFrameWidget->setFixedSize(kPageFrameWidth, kPageFrameHeight);
    m_pChannelFrameWidget->setMinimumSize(kPageFrameWidth, kPageFrameHeight);
    // The engine paints the frame itself: Qt leaves its pixels alone. Only the frame gets a window
    // of the system's own; the widgets around it stay Qt's, which spares a native window, and its
    // paint, for each of them (the page's is as large as the frame).
    m_pChannelFrameWidget->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_pChannelFrameWidget->setAttribute(Qt::WA_NativeWindow);
    m_pChannelFrameWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pChannelFrameWidget->setAttribute(Qt::WA_NoSystemBackground);
    m_pChannelFrameWidget->setUpdatesEnabled(false);
    m_pPageVLayout->addWidget(m_pChannelFrameWidget);
}

int ZCChannelTab::ActivateView()
{
    if (!m_pMainWndInterface)
        return -1;
    KeepFrameInThePagesWindow();
    return m_pMainWndInterface->SetAppViewWindow(1, static_cast<quint64>(m_pChannelFrameWidget->winId()));
}

int ZCChannelTab::DeactivateView()
{
    if (!m_pMainWndInterface)
        return -1;
    return m_pMainWndInterface->SetAppViewWindow(0, 0);
}

int ZCChannelTab::NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo*, int)
{
    return 0;
}

void ZCChannelTab::NotifyView_MixerStruct(const ZSMixerBasicStruct* record, int)
{
    if (!record || record->m_Kind != eMixerStructKind_Param || !m_pMainWndInterface)
        return;
    ITopBar* topBar = m_pMainWndInterface->GetTopBar();
    if (!topBar)
        return;
    const auto* param = static_cast<const ZSMixerParam*>(record);
    switch (param->m_Type)
    {
    case eMixerParamType_PresetsName:
        topBar->SetPresetLabel(
            QString::fromUtf8(static_cast<const ZSMixerParamRenamePreset*>(param)->m_NewName.c_str()));
        break;
    case eMixerParamType_PresetsDirty:
        topBar->RefreshPresetLabel();
        break;
    case eMixerParamType_PresetsCurrentChannelName:
        topBar->SetPresetLabel(QString::fromUtf8(static_cast<const ZSMixerParamPresetName*>(param)->m_Name.c_str()));
        break;
    default:
        break;
    }
}

void ZCChannelTab::customEvent(QEvent* event)
{
    if (const ZCGUICustomEvent* posted = ZCGUICustomEvent::FromEvent(event))
    {
        if (!isVisible() && !IsShown())
            return;
        if (const ZSMixerBasicStruct* record = posted->GetMixerBasicStruct())
            NotifyView_MixerStruct(record, posted->GetNotificationType());
        else if (const ZSSurfaceControlInfo* info = posted->GetSurfaceControlInfo())
            NotifyView_SurfaceCInfo(info, posted->GetNotificationType());
        return;
    }
    ZCGeneralTabPage::customEvent(event);
}

void ZCChannelTab::KeepFrameInThePagesWindow()
{
    // Qt moves a native window along with its nearest native ancestor; the frame has none below
    // the top-level window, so a page moved into a pop-up window, or back, would leave the frame's
    // window behind. Taken out and put back, the frame's window (the same one: its id stays what
    // the engine was given) goes to the window the page now lies in.
    // A window not made yet is left to the page's show, which makes it.
    QWindow* frameWindow = m_pChannelFrameWidget->windowHandle();
    if (!frameWindow)
        return;
    QWidget* host = m_pChannelFrameWidget->parentWidget()->nativeParentWidget();
    if (!host || frameWindow->parent() == host->windowHandle())
        return;
    const bool hidden = m_pChannelFrameWidget->isHidden();
    m_pChannelFrameWidget->setParent(nullptr);
    m_pChannelFrameWidget->setParent(GetPageFrame());
    m_pPageVLayout->addWidget(m_pChannelFrameWidget);
    if (!hidden)
        m_pChannelFrameWidget->show();
}

bool ZCChannelTab::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        KeepFrameInThePagesWindow();
    // Tab never moves the focus out of the page.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab)
        {
            if (event->type() == QEvent::KeyPress)
                keyPressEvent(key);
            else
                keyReleaseEvent(key);
            // Handled here: an ignored key would travel on to the window, which moves the focus.
            key->accept();
            return true;
        }
    }
    return ZCGeneralTabPage::event(event);
}

void ZCChannelTab::showEvent(QShowEvent* event)
{
    KeepFrameInThePagesWindow();
    if (m_pMainWndInterface)
        m_pMainWndInterface->UpdateCurrentChannelName(QString());
    ZCGeneralTabPage::showEvent(event);
}
