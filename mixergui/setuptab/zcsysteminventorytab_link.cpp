// The inventory page's link labels: the status and speed of the engine's current interface, polled
// once a second together with the server tiles' temperature and load read-outs.
#include "zcsysteminventorytab.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include "uiconstants.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"

namespace {
// Sets a label's text and style only when the text changes, so an unchanged poll restyles nothing.
void ShowLinkText(QLabel* label, const QString& text, const QString& style)
{
    if (label->text() == text)
        return;
    label->setText(text);
    label->setStyleSheet(style);
}
}  // namespace

QString ZCSystemInventoryTab::LinkAlertStyle()
{
    // The device tiles' alert red: pure red on the page's dark face is 4.0:1, below what reads.
    return QString::fromLatin1(kLinkUpStyle).replace(QStringLiteral("color: white"), QStringLiteral("color: #ff5a50"));
}

void ZCSystemInventoryTab::UpdateLinkSpeedAndStatus()
{
    ShowLinkState();
    RefreshServerExtras();
}

void ZCSystemInventoryTab::ShowLinkState()
{
    const QString up = QString::fromLatin1(kLinkUpStyle);
    const QString alert = LinkAlertStyle();
    QString status = QStringLiteral("Invalid");
    QString speed = UIConst::kStrNotAvailable;
    QString statusStyle = alert;
    QString speedStyle = alert;

    const QString interface = m_Form->m_pCbLan->currentData(Qt::UserRole).toString();
    if (!interface.isEmpty() && !interface.endsWith(UIConst::kStrNone) && m_pMainWndInterface)
    {
        tqMixerNS::ZSMixerParamStr link(tqMixerNS::eMixerParamType_SysInvLinkSpeed);
        m_pMainWndInterface->GetMixerParam(&link);
        const int v = link.m_Value;
        if (v == 0)
        {
            status = QStringLiteral("Down");
        }
        else if (v > 0)
        {
            status = QStringLiteral("Up");
            statusStyle = up;
            if (v >= 1000)
            {
                speed = QStringLiteral("%1Gbps").arg(v / 1000);
                speedStyle = up;
            }
            else
            {
                speed = QStringLiteral("%1Mbps").arg(v);
            }
        }
    }
    ShowLinkText(m_Form->m_pLinkStatusLabel, status, statusStyle);
    ShowLinkText(m_Form->m_pLinkSpeedLabel, speed, speedStyle);
}

void ZCSystemInventoryTab::OnLinkSpeedTimeOut()
{
    if (m_Form.IsMade())
    {
        UpdateLinkSpeedAndStatus();
    }
    else
    {
        // No labels yet: the form shows what this poll would have shown when it is made. Nor
        // server tiles, which come after the form: no read-outs to refresh.
        m_bLinkPolled = true;
    }
    m_pLinkTimer->start(kLinkPollMs);
}
