// The shortened display form of names; see the header.
#include "zcshortdisplaytext_p.h"

#include "commonutils_system.h"
#include "zshortname.h"

#include <QFontMetrics>
#include <QWidget>

#include <string>

QString ZCShortDisplayText(const QWidget& widget, const QString& fullText)
{
    const int fitting = widget.fontMetrics().elidedText(fullText, Qt::ElideMiddle, widget.width()).length();
    std::string name = tqMixerAppUtils::QStringToStdString(fullText);
    // UTF-8 needs more bytes than UTF-16 units for non-ASCII text: "Café" has 4 units but 5 bytes,
    // so it is returned whole. The fitting count includes the ellipsis character.
    if (name.size() != static_cast<size_t>(fullText.length()))
        return fullText;
    tqTarnoV12_3_0_112::FormatShortName(static_cast<size_t>(fitting), name);
    return QString::fromStdString(name);
}
