// The LAN-port combo box refill.
#include "zclanport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QStyle>

#include "zcscopedsignalblock.h"

namespace {
// Refills the LAN-port combo box from the interface's list. Each item shows the rotated text but
// keeps the original as its data, by which the current entry is found again.
const char* const kSeparator = " - ";
}

QString ZCLanPort::DisplayText(const QString& interfaceText)
{
    const QString separator = tr(kSeparator);
    const QStringList parts = interfaceText.split(separator, Qt::KeepEmptyParts);
    // A text without the separator has nothing to rotate and is shown as it is.
    if (parts.size() < 2)
        return interfaceText;
    QString text;
    for (int i = 1; i < parts.size(); ++i)
        text += parts[i] + separator;
    return text + parts[0];
}

int ZCLanPort::FillLanPortCombo(QComboBox* combo)
{
    if (!combo)
        return 0;
    QStringList interfaces;
    int current = -1;
    const int result = m_pInterface ? m_pInterface->GetNetworkInterfaces(interfaces, current) : -1;
    // Covers the clearing, the adding and the selection, each of which can raise a change signal.
    ZCScopedSignalBlock block(combo);
    combo->clear();
    int widest = 0;
    const QFontMetrics metrics(combo->font());
    for (const QString& text : interfaces)
    {
        combo->addItem(QIcon(), DisplayText(text), text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    if (current != -1 && current >= 0 && current < interfaces.size())
    {
        // Searches the item data, as the shown text differs from the interface text.
        const int index = combo->findData(interfaces[current], Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
    // Widens the drop-down list alone; the box keeps its own width.
    const int wanted = widest + combo->iconSize().width();
    if (combo->width() < wanted && combo->view())
        combo->view()->setFixedWidth(wanted);
    return result;
}
