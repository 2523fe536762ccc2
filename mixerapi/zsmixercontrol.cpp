// The mixer-control record's defaults.
#include "zsmixercontrol.h"

#include <cstring>

namespace tqMixerNS {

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

} // namespace tqMixerNS
