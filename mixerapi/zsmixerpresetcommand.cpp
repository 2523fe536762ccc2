// The preset commands' defaults: every field zero but the command head and the name form's 9.
#include "zsmixerpresetcommand.h"

#include <cstring>

namespace tqMixerNS {

ZSMixerPresetPasteCommand::ZSMixerPresetPasteCommand(int32_t commandType, int32_t size)
    : ZSMixerCommand(commandType, size),
      m_KeepRouting(0),
      m_Count(0)
{}

ZSMixerPresetLoadCommand::ZSMixerPresetLoadCommand(int32_t commandType, int32_t size)
    : ZSMixerCommand(commandType, size),
      m_KeepRouting(0),
      m_Count(0)
{
    std::memset(m_Path, 0, sizeof m_Path);
    std::memset(m_Name, 0, sizeof m_Name);
}

ZSMixerPresetNameCommand::ZSMixerPresetNameCommand(int32_t commandType)
    : ZSMixerCommand(commandType, kSize),
      m_Form(9),
      m_Zero1(0),
      m_Zero2(0),
      m_Extra(0)
{
    std::memset(m_Name, 0, sizeof m_Name);
    std::memset(m_Text2, 0, sizeof m_Text2);
}

}  // namespace tqMixerNS
