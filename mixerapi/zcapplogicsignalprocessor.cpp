// The signal relay between the main window and the application logic.
#include "zcapplogicsignalprocessor.h"

#include "utils/zlog.h"
#include "zcrx_app.h"

// Forwards two signals of the source object, and direct calls, to the engine link, whose result
// each slot returns. The relay has no Qt parent, so its creator must manage its lifetime.
ZCAppLogicSignalProcessor::ZCAppLogicSignalProcessor(ZCRx_App* rx, QObject* source) : QObject(nullptr), m_pRx(rx)
{
    // Without a source the relay stays unconnected, but its slots can still be called directly.
    if (source == nullptr)
        return;
    // SIGNAL and SLOT are matched as text at run time, so a renamed signal still compiles and
    // shows up only as this log entry.
    if (!connect(source, SIGNAL(inventoryChanged()), this, SLOT(HandleVNInventoryChanged())))
        ZLOG(6, "signal relay: the source has no inventoryChanged()");
    if (!connect(source, SIGNAL(srModeChanged(int)), this, SLOT(HandleSRModeChange(int))))
        ZLOG(6, "signal relay: the source has no srModeChanged(int)");
}

int ZCAppLogicSignalProcessor::HandleVNInventoryChanged()
{
    return m_pRx != nullptr ? m_pRx->HandleVNInventoryChangedInAppLogic() : ZCRx::kErrNoEngineLink;
}

int ZCAppLogicSignalProcessor::HandleSRModeChange(int mode)
{
    return m_pRx != nullptr ? m_pRx->HandleSRModeChange(mode) : ZCRx::kErrNoEngineLink;
}

// The constructor connects no signal to this slot, so it has to be called directly or connected
// elsewhere.
int ZCAppLogicSignalProcessor::OnLoadSessionStatus(int status)
{
    return m_pRx != nullptr ? m_pRx->OnLoadSessionStatus(status) : ZCRx::kErrNoEngineLink;
}
