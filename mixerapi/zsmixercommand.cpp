// The mixer command record's defaults and its text argument.
#include "zsmixercommand.h"

#include "zemixercommandtype.h"

#include <cstring>

namespace tqMixerNS {

// Builds command records already holding their default field values, so a sender sets only what
// its command needs. A longer form passes its own size through this constructor, and the load form
// then fills in the tail that follows the text.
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

}  // namespace tqMixerNS

namespace tqMixerNS {

ZSMixerLoadSessionCommand::ZSMixerLoadSessionCommand(int32_t commandType, bool allSections)
    : ZSMixerCommand(commandType, kSize),
      m_Count(9),
      m_Index(-1),
      m_PathTag(0),
      m_TemplateMark(0),
      m_Reserved3(0),
      m_LastByte(0)
{
    std::memset(m_Path, 0, sizeof m_Path);
    // The I/O selector follows the flag too: with allSections set, selector 3 is -1 and takes the
    // session's I/O configuration, so a sender that wants the current one must set it to 0
    // afterwards.
    for (int32_t& selector : m_Selectors)
        selector = allSections ? -1 : 0;
}

void ZSMixerLoadSessionCommand::SetPath(const char* path)
{
    CopyTextField(m_Path, sizeof m_Path, path);
}

ZSMixerCopyMixCommand::ZSMixerCopyMixCommand() : ZSMixerCommand(eMixerCommandType_CopyMainMixToAux, kSize) {}

}  // namespace tqMixerNS
