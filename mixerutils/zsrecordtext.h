// Texts of engine records read within their fields: a fixed string whose buffer the engine filled
// to the last byte without a terminator is read up to its capacity and no further.
#pragma once

#include <string>

#include "zcfixedstring.h"
#include "zsmixerparam.h"

namespace tqMixerAppUtils {

inline std::string ReadFixedText(const ZCFixedStringBase& text)
{
    const char* chars = text.c_str();
    return std::string(chars, tqMixerNS::TextFieldLength(chars, text.capacity()));
}

}  // namespace tqMixerAppUtils
