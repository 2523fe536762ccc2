// Relays two main-window signals (inventory changed, sample-rate mode changed) to the application
// logic behind the engine link, on whichever thread the signal is delivered.
#pragma once

#include <QObject>

class ZCRx_App;

class ZCAppLogicSignalProcessor : public QObject
{
    Q_OBJECT

public:
    // Connects the source's inventoryChanged() and srModeChanged(int) to the first two slots.
    ZCAppLogicSignalProcessor(ZCRx_App* rx, QObject* source);

public slots:
    int HandleVNInventoryChanged();
    int HandleSRModeChange(int mode);
    int OnLoadSessionStatus(int status);

private:
    ZCRx_App* m_pRx;
};
