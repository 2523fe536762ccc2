// The type record of a registered parameter type and the traits interface's out-of-line anchor.
#include "zcapiparamtraits.h"

namespace tqMixerNS {

ZSMixerParamTypeInfo::ZSMixerParamTypeInfo(int32_t type, const std::string& enumName, const std::string& structName)
    : m_Type(type),
      m_Type2(type),
      m_EnumName(enumName),
      m_StructName(structName),
      m_Attr1(9),
      m_Attr2(6),
      m_Flags{}
{}

ZCApiParamTraits::~ZCApiParamTraits() = default;

}  // namespace tqMixerNS
