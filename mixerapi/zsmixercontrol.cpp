// The mixer-control record's defaults.
#include "zsmixercontrol.h"

#include <cstring>

namespace tqMixerNS {

// Builds the record that addresses one mixer control: the constructor sets neutral defaults, and
// At writes an address over them.
ZSMixerControl::ZSMixerControl(int32_t size, int32_t controlType)
    : ZSMixerBasicStruct(size, eMixerStructKind_Control),
      m_ControlType(controlType),
      m_ValueSelector(0),
      m_Value(0.0),
      m_Scope(-1),
      m_ScopeExtra(-1)
{
    std::memset(m_Text, 0, sizeof m_Text);
}

ZSMixerControl ZSMixerControl::At(int32_t trackType, int32_t trackIndex, int32_t section, int32_t a, int32_t b,
                                  int32_t control)
{
    // Selector 0 and value 0.0 stay as constructed, so the result refers to the current value; a
    // caller after the default value sets m_ValueSelector to 2.
    ZSMixerControl c;
    c.m_ControlRef.m_TrackType = trackType;
    c.m_ControlRef.m_TrackIndex = trackIndex;
    c.m_ControlRef.m_Section = section;
    c.m_ControlRef.m_Element = a;
    c.m_ControlRef.m_SubElement = b;
    c.m_ControlRef.m_Param = control;
    return c;
}

}  // namespace tqMixerNS
