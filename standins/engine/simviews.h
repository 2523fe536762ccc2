// The simulated console's answers to the main window's view road: after the program reports a tab
// view as shown, the console answers from its notification thread that it has finished its side
// of the view change; a request for the application view (7021 written as -1) is answered with the
// view currently shown. The console calls these from its surface-event and parameter-set entries,
// outside its engine lock.
#pragma once

#include <cstdint>

class ZCSimTestApi;
class ZSSurfaceEvent;
namespace tqMixerNS
{
struct ZSMixerParam;
}

// True when the event was a view-display event (its answer, if any, is queued).
bool SimViews_OnSurfaceEvent(ZCSimTestApi& api, const ZSSurfaceEvent& event);
// True when the record asked for the application view (the answer is queued).
bool SimViews_OnParamSet(ZCSimTestApi& api, const tqMixerNS::ZSMixerParam& record);
// The view last reported as shown; 0xFFFF before any.
uint16_t SimViews_CurrentView();
