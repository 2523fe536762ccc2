// The simulated console's answers to the main window's view road: after the program reports a tab
// view as shown, the console answers from its notification thread that it has finished its side
// of the view change; a request for the application view (7021 written as -1) is answered with the
// view currently shown. The console calls these from its surface-event and parameter-set entries,
// outside its engine lock, e.g.
//   SimViews_OnSurfaceEvent(*event, *this);   // in ZCSimConsole::SurfaceEvent
//   SimViews_OnParamSet(*record, *this);      // in ZCSimConsole::SetParam, after the store
#pragma once

#include <cstdint>
#include <functional>

#include "simconsoleapi.h"

class ZSSurfaceEvent;
namespace tqMixerNS {
struct ZSMixerParam;
}

// Runs a delivery on the console's notification thread.
using ZTSimRunOnEngineThread = std::function<void(std::function<void(ZCTx_App_Interface*)>)>;
// Notifies a parameter with a value.
using ZTSimNotifyParam = std::function<void(int typeId, int value)>;

// True when the event was a view-display event (its answer, if any, is queued).
bool SimViews_OnSurfaceEvent(const ZSSurfaceEvent& event, const ZTSimRunOnEngineThread& runOnEngineThread);
// True when the record asked for the application view (the answer is queued).
bool SimViews_OnParamSet(const tqMixerNS::ZSMixerParam& record, const ZTSimNotifyParam& notifyParam);
// The view last reported as shown; 0xFFFF before any.
uint16_t SimViews_CurrentView();
// Forgets the view shown (a new console run).
void SimViews_Reset();

inline bool SimViews_OnSurfaceEvent(const ZSSurfaceEvent& event, ZCSimTestApi& api)
{
    return SimViews_OnSurfaceEvent(
        event, [&api](std::function<void(ZCTx_App_Interface*)> fn) { api.RunOnEngineThread(std::move(fn)); });
}

inline bool SimViews_OnParamSet(const tqMixerNS::ZSMixerParam& record, ZCSimTestApi& api)
{
    return SimViews_OnParamSet(record, [&api](int typeId, int value) { api.NotifyParam(typeId, value); });
}
