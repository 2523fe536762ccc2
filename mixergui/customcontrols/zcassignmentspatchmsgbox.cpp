// Message box with a "don't show this again" check box.
#include "zcassignmentspatchmsgbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Arranges the widgets that the base constructor built, with the text on top and, below it, a row
// holding the check box on the left and the buttons on the right. The layouts are nested first and
// then set on the background label, which makes that label the parent of the widgets in them.
ZCAssignmentsPatchMSGBox::ZCAssignmentsPatchMSGBox(QWidget* parent, const QString& text, const QStringList& captions,
                                                   int defaultIndex, int escapeIndex, bool escapeAllowed, int iconType)
    : ZCBaseCustomMsgBox(parent, text, captions, defaultIndex, escapeIndex, escapeAllowed, iconType)
{
    // An invalid box got no layouts from the base, so going on would dereference null pointers.
    if (!IsValid())
        return;
    // The row below has its own margins, and the base's 18 and 10 would add to them.
    m_pBtnsHLayout->setContentsMargins(0, 0, 0, 0);
    m_pMessageTextHLayout->addWidget(m_pMessageText);
    m_pMainVerticalLayout->addLayout(m_pMessageTextHLayout);

    m_pSelectionLayout = new QVBoxLayout();
    m_pSelectionLayout->setObjectName(QStringLiteral("m_pSelectionLayout"));
    m_pSelectionLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dontShowAgain = new QCheckBox(QStringLiteral("don't show this again"));
    m_dontShowAgain->setObjectName(QStringLiteral("m_dontShowAgain"));
    m_pSelectionLayout->addWidget(m_dontShowAgain);

    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("layout"));
    row->addLayout(m_pSelectionLayout);
    row->addLayout(m_pBtnsHLayout);
    row->setContentsMargins(45, 25, 37, 36);
    m_pMainVerticalLayout->addLayout(row);

    m_pLabelBackground->setLayout(m_pMainVerticalLayout);
    ApplyStyleSheet();
    ConnectButtons();
}

bool ZCAssignmentsPatchMSGBox::IsDontShowAgainChecked() const
{
    return m_dontShowAgain && m_dontShowAgain->isChecked();
}
