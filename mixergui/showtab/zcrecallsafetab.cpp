/*
 * Sets up a fixed-size transparent frame at once and leaves its one child to a callback held by
 * the lazy form.
 */
#include "zcrecallsafetab.h"

#include "zcscoperecallsafecommon.h"

ZCRecallSafeTab::ZCRecallSafeTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent,
                                 Qt::WindowFlags flags)
    : IChildTabPage(parent, flags),
      m_pMainWnd(mainWnd),
      m_pSignalSource(signalSource),
      m_Form(this, [this] {
          // The true selects recall-safe mode; the scenes page passes false for the same class.
          m_Form->m_pSelector = new ZCScopeRecallSafeCommon(this, m_pSignalSource, m_pMainWnd, true);
          // Same rectangle as the scope frame on the scenes page.
          m_Form->m_pSelector->setGeometry(353, 17, 921, 489);
      })
{
    // The style sheet rule below matches only this object name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RecallSafeUIFrame"));
    setFixedSize(1281, 693);
    setStyleSheet(QStringLiteral("#RecallSafeUIFrame\n{\n\tbackground:transparent;\n}\n\n\n"));
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setWindowTitle(QStringLiteral("Frame"));
}
