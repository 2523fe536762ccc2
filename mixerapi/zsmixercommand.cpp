// The mixer command record's defaults and its text argument.
#include "zsmixercommand.h"

#include <cstring>

namespace tqMixerNS {

ZSMixerCommand::ZSMixerCommand(int32_t commandType, int32_t size)
    : ZSMixerBasicStruct(size, eMixerStructKind_Command),
      m_CommandType(commandType),
      m_Reserved1(0),
      m_Reserved2(0),
      m_Result(1),
      m_Arg1Tag(256),
      m_Arg1(-1),
      m_Arg2Tag(256),
      m_Arg2(-1),
      m_Arg3(0)
{
    std::memset(m_Text, 0, sizeof m_Text);
}

void ZSMixerCommand::SetText(const char* text)
{
    CopyTextField(m_Text, sizeof m_Text, text);
}

} // namespace tqMixerNS
