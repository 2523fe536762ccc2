// The pop-up window of a detached tab (see zcpopupdlg.h).
#include "zcpopupdlg.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "commonutils_system.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zctabifierinterface.h"
#include "zcworkarea.h"

ZCPopupDlg::ZCPopupDlg(QString title, int viewId, ZCTabifierInterface* tabifier, ITopBar* topBar,
                       ZCMainWndEvents* mainWindow)
    : QFrame(nullptr),
      m_pTopBar(topBar),
      m_pTabifier(tabifier),
      m_Title(std::move(title)),
      m_ViewId(viewId)
{
    setAutoFillBackground(true);
    m_pOuterLayout = new QVBoxLayout(this);
    m_pOuterLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuterLayout->setSpacing(0);
    // The content keeps its own size. The window takes that size, within the room the work area
    // leaves it, and cannot be resized by hand; what does not fit scrolls.
    m_pContent = new QWidget();
    m_pInnerLayout = new QVBoxLayout(m_pContent);
    m_pInnerLayout->setContentsMargins(0, 0, 0, 0);
    m_pInnerLayout->setSpacing(0);
    m_pInnerLayout->setAlignment(Qt::AlignCenter);
    m_pInnerLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setWidgetResizable(false);
    m_pScroll->setWidget(m_pContent);
    m_pOuterLayout->addWidget(m_pScroll);
    if (m_pTopBar && m_pTopBar->GetWidget())
        m_pInnerLayout->addWidget(m_pTopBar->GetWidget());
    m_pContent->installEventFilter(this);
    m_pInnerLayout->activate();
    ApplySize();
    setWindowTitle(m_Title);

    if (!mainWindow)
        return;
    connect(mainWindow, &ZCMainWndEvents::tabInserted, this, &ZCPopupDlg::ForceCloseDlg);
    connect(mainWindow, &ZCMainWndEvents::showTabPageRequested, this, &ZCPopupDlg::BringDlgFront);
    connect(mainWindow, &ZCMainWndEvents::toggleFullScreenRequested, this, &ZCPopupDlg::ToggleFullScreenWindow);
    connect(mainWindow, &ZCMainWndEvents::showNormalWindowRequested, this, &ZCPopupDlg::ShowNormalWindow);
    connect(mainWindow, &ZCMainWndEvents::surfaceLockStatus, this, &ZCPopupDlg::HandleParentLockStatusChanged);
    connect(mainWindow, &ZCMainWndEvents::resizePopUp, this, &ZCPopupDlg::ResizePopUp);
    connect(mainWindow, &ZCMainWndEvents::presetDirty, this, &ZCPopupDlg::OnSetPresetNameDirty);
}

int ZCPopupDlg::OnUpdateTopBar(ZSTopBarUpdate update)
{
    if (!m_pTopBar)
        return 0;
    switch (update.m_UpdateType)
    {
    case 0:
        m_pTopBar->SetSessionControlText(update.m_Text, static_cast<uint16_t>(update.m_Index), update.m_Value);
        break;
    case 1:
        m_pTopBar->SetSessionControlTextAlt(update.m_Text, static_cast<uint16_t>(update.m_Index), update.m_Value);
        break;
    case 2:
        m_pTopBar->SetUpdateValue(update.m_Value);
        break;
    case 3:
        m_pTopBar->EnableSnapshotMenu(update.m_Value != 0);
        break;
    case 4:
        m_pTopBar->ApplyIndicatorUpdate(update.m_Index, update.m_Value);
        break;
    case 5:
        m_pTopBar->SetPresetLabel(update.m_Text);
        break;
    default:
        ZLOG(6, "update.updateType Value not exist");
        return kUnknownUpdateType;
    }
    return 0;
}

void ZCPopupDlg::CloseByProgram()
{
    m_bClosingByProgram = true;
    close();
    m_bClosingByProgram = false;
}

void ZCPopupDlg::ForceCloseDlg(int tabPageId)
{
    if (tabPageId != m_ViewId)
        return;
    // The main window has the page back already.
    m_ViewId = -1;
    CloseByProgram();
}

void ZCPopupDlg::closeSelf()
{
    CloseByProgram();
}

void ZCPopupDlg::BringDlgFront(int32_t tabPageId)
{
    if (tabPageId == m_ViewId)
        tqMixerAppUtils::ShowWindowInFront(this);
}

void ZCPopupDlg::ToggleFullScreenWindow()
{
    if (isActiveWindow())
        ToggleFullScreen();
}

void ZCPopupDlg::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    if (m_pTopBar)
        m_pTopBar->SetFullScreenChecked(isFullScreen());
}

void ZCPopupDlg::ShowNormalWindow()
{
    if (!isActiveWindow() || !isFullScreen())
        return;
    showNormal();
    if (m_pTopBar)
        m_pTopBar->SetFullScreenChecked(false);
}

void ZCPopupDlg::HandleParentLockStatusChanged(bool locked)
{
    if (!m_pTopBar)
        return;
    if (locked)
        m_pTopBar->ShowLockPage();
    else
        m_pTopBar->HideLockPage(static_cast<uint16_t>(m_ViewId));
}

void ZCPopupDlg::CloseDialog()
{
    // The mixer tab is going away: the page goes back to the main window, as on the user's close,
    // so that it is never left in a hidden window.
    close();
}

void ZCPopupDlg::ResizePopUp(uint uiWidth, uint uiHeight)
{
    if (m_ViewId != kResizableView)
        return;
    m_bSizeAsked = true;
    setFixedSize(static_cast<int>(uiWidth), static_cast<int>(uiHeight));
}

void ZCPopupDlg::FitIntoWorkArea(const QRect& workArea)
{
    if (!workArea.isValid() || isFullScreen())
        return;
    m_WorkArea = workArea;
    // The window takes as much of its content as the whole area shows, frame and all, and stands
    // where all of it shows: moved in from where it stands rather than cut at the area's edge.
    const QMargins frame = ZCWorkArea::FrameMargins(this);
    m_Room = workArea.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    ApplySize();
    ZCWorkArea::KeepInsideOnceFramed(this, workArea);
}

void ZCPopupDlg::OpenAt(const QPoint& at, const QRect& workArea)
{
    // The client's place, which means the same before and after the manager frames the window.
    const QMargins frame = ZCWorkArea::FrameMargins(this);
    setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size()));
    FitIntoWorkArea(workArea);
}

QSize ZCPopupDlg::SizeWithin(const QSize& room) const
{
    const QSize content = m_pContent->size();
    QSize wanted = content;
    // A scroll bar takes room of its own from the other direction.
    if (content.width() > room.width())
        wanted.rheight() += m_pScroll->horizontalScrollBar()->sizeHint().height();
    if (content.height() > room.height())
        wanted.rwidth() += m_pScroll->verticalScrollBar()->sizeHint().width();
    return wanted.boundedTo(room);
}

void ZCPopupDlg::ApplySize()
{
    if (m_bSizeAsked || !m_pContent)
        return;
    setFixedSize(SizeWithin(m_Room));
}

bool ZCPopupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pContent && event->type() == QEvent::Resize)
    {
        ApplySize();
        // A content that grew keeps the whole window inside its area.
        if (m_WorkArea.isValid() && isVisible())
            ZCWorkArea::KeepInside(this, m_WorkArea);
    }
    return QFrame::eventFilter(watched, event);
}

void ZCPopupDlg::OnSetPresetNameDirty()
{
    if (m_pTopBar)
        m_pTopBar->RefreshPresetLabel();
}

void ZCPopupDlg::MainWindowClose()
{
    m_bMainWindowClosing = true;
}

void ZCPopupDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing with the application, the page stays where it is: the positions saved last still
    // name this window for the next start.
    if (m_bClosingByProgram || m_bMainWindowClosing)
        return;
    if (m_ViewId != -1 && m_pTabifier)
        m_pTabifier->AttachTab(m_ViewId);
    emit IWillBeDeleted(this);
    deleteLater();
}

void ZCPopupDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
    {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (windowState().testFlag(Qt::WindowMaximized))
        {
            // A maximised pop-up is always full screen.
            if (m_pTopBar)
                m_pTopBar->SetFullScreenChecked(true);
            showFullScreen();
            return;
        }
        if (m_pTabifier && change->oldState().testFlag(Qt::WindowMinimized) && isVisible())
            m_pTabifier->SetDetachedTabShown(m_ViewId, true);
        else if (m_pTabifier && windowState().testFlag(Qt::WindowMinimized))
            m_pTabifier->SetDetachedTabShown(m_ViewId, false);
    }
    QFrame::changeEvent(event);
}

void ZCPopupDlg::moveEvent(QMoveEvent* event)
{
    emit windowMoved();
    QFrame::moveEvent(event);
}

void ZCPopupDlg::keyPressEvent(QKeyEvent* event)
{
    emit KeyDownSignal(static_cast<uint32_t>(event->key()), event->nativeVirtualKey());
    QFrame::keyPressEvent(event);
}

void ZCPopupDlg::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyUpSignal(static_cast<uint32_t>(event->key()), event->nativeVirtualKey());
    QFrame::keyReleaseEvent(event);
}
