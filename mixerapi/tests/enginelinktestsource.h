// A stand-in for the main window as a signal source: the two signals the signal relay connects to.
#pragma once

#include <QObject>

class ZCEngineLinkTestSource : public QObject
{
    Q_OBJECT

signals:
    void inventoryChanged();
    void srModeChanged(int mode);
};
