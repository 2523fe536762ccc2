// The mixer command record: a request to the engine that is not a parameter write (load a session,
// paste a preset, run a wizard step, ...). Senders build it on their stack and pass it through the
// engine link; the engine reads it in place and may write its outcome into m_Result.
#pragma once

#include <cstdint>

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 1,085 bytes, a mixer struct of kind 3.
struct ZSMixerCommand : ZSMixerBasicStruct
{
    static constexpr int32_t kSize = 1085;
    static constexpr int kTextSize = 1025;  // at most 1,024 bytes of UTF-8 and a NUL

    int32_t m_CommandType;
    int64_t m_Reserved1;
    int64_t m_Reserved2;
    int32_t m_Result;  // written by the engine for commands that report an outcome
    uint16_t m_Arg1Tag;
    int32_t m_Arg1;
    uint16_t m_Arg2Tag;
    int32_t m_Arg2;
    int32_t m_Arg3;
    char m_Text[kTextSize];

    // Every field at the value every sender writes: size 1085 (or the size of a longer form),
    // kind 3, zero extras and reserved fields, result 1, tags 256, arguments -1, -1 and 0, text
    // all zero.
    explicit ZSMixerCommand(int32_t commandType = 0, int32_t size = kSize);

    // Stores at most 1,024 bytes of the text and always ends it with a NUL; the rest of the
    // field is zeroed. A null text empties it.
    void SetText(const char* text);
};

// The longer form that carries one 8-byte value after the text (an object reference for
// command type 4024).
struct ZSMixerCommandWithValue : ZSMixerCommand
{
    static constexpr int32_t kSize = 1093;

    int64_t m_Value;

    explicit ZSMixerCommandWithValue(int32_t commandType = 0) : ZSMixerCommand(commandType, kSize), m_Value(0) {}
};

// The load form (1,390 bytes, command type 2004): the short header with an empty text, then the
// path of the session or template and the nine section selectors; selector 3 is the I/O choice
// (-1 the session's I/O configuration, 0 the current one).
struct ZSMixerLoadSessionCommand : ZSMixerCommand
{
    // A bare number after a field is the value the field always carries.
    static constexpr int32_t kSize = 1390;
    static constexpr int kPathSize = 256;  // at most 255 bytes of UTF-8 and a NUL
    static constexpr int kSelectors = 9;
    static constexpr int kIOSelector = 3;

    int32_t m_Count;  // 9
    int32_t m_Index;  // -1
    char m_Path[kPathSize];
    uint16_t m_PathTag;  // 0
    int32_t m_Selectors[kSelectors];
    uint8_t m_TemplateMark;
    uint8_t m_Reserved3;
    uint8_t m_LastByte;

    // Selectors all -1 when allSections is set, else all 0; the rest as every sender writes it.
    ZSMixerLoadSessionCommand(int32_t commandType, bool allSections);
    // Stores at most 255 bytes of the path, always NUL-ended; the rest of the field is zeroed.
    void SetPath(const char* path);
};

// The copy of the main mix to an aux (1,101 bytes, command type 3020): every input's main fader
// becomes its send level to the aux. The source track (the main L-R mix) and the aux track follow
// the text.
struct ZSMixerCopyMixCommand : ZSMixerCommand
{
    static constexpr int32_t kSize = 1101;

    ZSTrackID m_Source;
    ZSTrackID m_Destination;

    ZSMixerCopyMixCommand();
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerCommand, 1085);
ZS_ASSERT_OFFSET(ZSMixerCommand, m_CommandType, 20)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Reserved1, 24)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Reserved2, 32)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Result, 40)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Arg1Tag, 44)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Arg1, 46)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Arg2Tag, 50)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Arg2, 52)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Arg3, 56)
ZS_ASSERT_OFFSET(ZSMixerCommand, m_Text, 60)
ZS_ASSERT_SIZE(ZSMixerCommandWithValue, 1093);
ZS_ASSERT_OFFSET(ZSMixerCommandWithValue, m_Value, 1085)
ZS_ASSERT_SIZE(ZSMixerLoadSessionCommand, 1390);
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_Count, 1085)
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_Index, 1089)
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_Path, 1093)
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_PathTag, 1349)
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_Selectors, 1351)
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_TemplateMark, 1387)
ZS_ASSERT_OFFSET(ZSMixerLoadSessionCommand, m_LastByte, 1389)
ZS_ASSERT_SIZE(ZSMixerCopyMixCommand, 1101);
ZS_ASSERT_OFFSET(ZSMixerCopyMixCommand, m_Source, 1085)
ZS_ASSERT_OFFSET(ZSMixerCopyMixCommand, m_Destination, 1093)

}  // namespace tqMixerNS
