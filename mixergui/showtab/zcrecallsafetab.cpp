#include "zcrecallsafetab.h"

#include <QShowEvent>

#include "zcscoperecallsafecommon.h"

ZCRecallSafeTab::ZCRecallSafeTab(ZCMainWndInterface* mainWnd, QObject* signalSource, QWidget* parent,
                                 Qt::WindowFlags flags)
    : IChildTabPage(parent, flags), m_pMainWnd(mainWnd), m_pSignalSource(signalSource)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RecallSafeUIFrame"));
    setFixedSize(1281, 693);
    setStyleSheet(QStringLiteral("#RecallSafeUIFrame\n{\n\tbackground:transparent;\n}\n\n\n"));
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setWindowTitle(QStringLiteral("Frame"));
}

ZCScopeRecallSafeCommon* ZCRecallSafeTab::GetSelector()
{
    if (!m_pSelector)
    {
        m_pSelector = new ZCScopeRecallSafeCommon(this, m_pSignalSource, m_pMainWnd, true);
        m_pSelector->setGeometry(353, 17, 921, 489);
        // Made inside the page as it shows: it shows with it, and reads the lists as it does.
        if (isVisible())
            m_pSelector->show();
    }
    return m_pSelector;
}

void ZCRecallSafeTab::showEvent(QShowEvent* event)
{
    GetSelector();
    IChildTabPage::showEvent(event);
}
