// One button of a patch selector panel: a sub-view button or a device button, as the panels show
// it and the patch tab gives it meaning.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ZSSelectorBtn
{
    QString strCaption;
    QStringList lstStatus;  // device buttons: [0] status style sheet, [1] status text
    QString strImagePath;   // empty for sub-view buttons
    int32_t iColorIndex = -1;
    QString strStyleSheet;
    int32_t bEnabled = 0;
    int32_t iBtnId = -1;        // -1: the button is not in the panel's group
    int32_t iTrackHandle = -1;  // the device's track handle; -1 for sub-view buttons

    ZSSelectorBtn() = default;
    ZSSelectorBtn(const QString& caption, const QString& imagePath, const QString& styleSheet, bool enabled, int32_t id,
                  int32_t trackHandle)
        : strCaption(caption),
          strImagePath(imagePath),
          strStyleSheet(styleSheet),
          bEnabled(enabled ? 1 : 0),
          iBtnId(id),
          iTrackHandle(trackHandle)
    {}
};

// Carried by the page's colour signals.
Q_DECLARE_METATYPE(ZSSelectorBtn)
