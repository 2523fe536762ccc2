// The parameter rows of the notification road: for each parameter type the road reacts to, how its
// copy crosses to the GUI thread and what it reaches there. A type without a row does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "zcnotificationroad.h"

namespace tqMixerNS {
struct ZSMixerParam;
}

struct ZSParamRoadRow
{
    // Where the copy goes on the GUI thread.
    enum ZETarget : int32_t
    {
        eTargetSignal = 0,  // a signal of the main window, named by m_Signal
        eTargetTopBar = 1,  // the top bar's rack-count display
        eTargetPages = 2,   // each shown page among m_Pages, as an event of m_PageKind
        eTargetWindow = 3,  // the main window's own state
    };

    std::vector<int> m_Types;
    ZCNotificationRoad::ZEHandOver m_HandOver;
    ZETarget m_Target;
    // The signal's normalised signature (eTargetSignal), e.g. "sceneListChanged()".
    const char* m_Signal;
    // The pages, in delivery order, and the kind they receive (eTargetPages); a page's event
    // carries its own view index when m_PageViewIndex is set, -1 otherwise.
    std::vector<uint16_t> m_Pages;
    int m_PageKind;
    bool m_PageViewIndex;
    // What the copy does on the GUI thread (every target but the pages).
    void (*m_Act)(ZCNotificationRoad& road, const tqMixerNS::ZSMixerParam& copy);
};

// Every row, in the order of the parameter types.
const std::vector<ZSParamRoadRow>& ParamRoadRows();
// The row of a parameter type, or null.
const ZSParamRoadRow* FindParamRoadRow(int type);
// The text of an error event the engine reports, or null for an event without one.
const char* ErrorEventText(int event);
