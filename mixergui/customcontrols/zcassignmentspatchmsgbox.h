// Message box with a "don't show this again" check box beside the buttons; its caller reads the
// check box after exec().
#pragma once

#include "zccustommsgbox.h"

class QCheckBox;

class ZCAssignmentsPatchMSGBox : public ZCBaseCustomMsgBox
{
    Q_OBJECT

public:
    ZCAssignmentsPatchMSGBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex,
                             int escapeIndex, bool escapeAllowed, int iconType);

    // Null when the box is not valid.
    QCheckBox* GetDontShowAgainCheckBox() const { return m_dontShowAgain; }
    bool IsDontShowAgainChecked() const;

private:
    QCheckBox* m_dontShowAgain = nullptr;
};
