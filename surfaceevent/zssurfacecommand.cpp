// Surface commands: defaults, copies that keep each record's own size, comparison, and the
// bounded mirror message.
#include "zssurfacecommand.h"

#include <cstring>

#include "utils/zlog.h"

namespace {
constexpr int kErrIllegalCommand = -19;

// Compares as C strings bounded by width: bytes after the first shared terminator are ignored, so
// "ab\0x" equals "ab\0y". The bound matters because a command text may fill all 128 bytes without
// a terminator.
bool TextsEqual(const char* a, const char* b, int width)
{
    for (int i = 0; i < width; ++i)
    {
        if (a[i] != b[i])
            return false;
        if (a[i] == '\0')
            return true;
    }
    // Reached only when all width characters match and none is a terminator, which counts as
    // equal.
    return true;
}
}  // namespace

ZSSurfaceCommand::ZSSurfaceCommand()
    : m_Size(157),
      m_Command(-1),
      m_Param1(-1),
      m_Param2(-1),
      m_Param3(0),
      m_Value(0.0),
      m_Flag(0)
{
    std::memset(m_Text, 0, sizeof m_Text);
}

ZSSurfaceCommand::ZSSurfaceCommand(const ZSSurfaceCommand& other)
{
    // CopyFrom writes only the first 127 text bytes, so the last one must be zeroed here. A
    // 128-character source text thus arrives as 127 characters and a terminator.
    std::memset(m_Text, 0, sizeof m_Text);
    CopyFrom(other);
}

ZSSurfaceCommand& ZSSurfaceCommand::operator=(const ZSSurfaceCommand& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// m_Size is copied too, so a base copy taken from a larger record still reports that record's
// size, not 157.
void ZSSurfaceCommand::CopyFrom(const ZSSurfaceCommand& other)
{
    m_Size = other.m_Size;
    m_Command = other.m_Command;
    m_Param1 = other.m_Param1;
    m_Param2 = other.m_Param2;
    m_Param3 = other.m_Param3;
    m_Value = other.m_Value;
    std::memcpy(m_Text, other.m_Text, kTextSize - 1);
    m_Flag = other.m_Flag;
}

// Looks at base fields only: two scope-recall commands that differ just in m_SubView compare equal
// here.
bool ZSSurfaceCommand::operator==(const ZSSurfaceCommand& other) const
{
    return m_Size == other.m_Size && m_Command == other.m_Command && m_Value == other.m_Value &&
           m_Param2 == other.m_Param2 && m_Param1 == other.m_Param1 && m_Param3 == other.m_Param3 &&
           m_Flag == other.m_Flag && TextsEqual(m_Text, other.m_Text, kTextSize);
}

ZSScopeRecallSafeSurfaceCommand::ZSScopeRecallSafeSurfaceCommand(int32_t subView, int32_t description, bool flag)
    : m_SubView(subView),
      m_Description(description),
      m_RecallFlag(flag ? 1 : 0)
{}

ZSMirrorSetupProcedureFinishedSurfaceCommand::ZSMirrorSetupProcedureFinishedSurfaceCommand()
{
    m_Command = 29;
}

ZSMirrorSetupProcedureFinishedSurfaceCommand::ZSMirrorSetupProcedureFinishedSurfaceCommand(int32_t procedure,
                                                                                           const char* text)
    : m_Procedure(procedure)
{
    m_Command = 29;
    // Writes no terminator itself but relies on the base constructor having zeroed m_Text: "abc"
    // fills bytes 0 to 2 and byte 3 is already 0. A null text leaves the field empty.
    if (text != nullptr)
        for (int i = 0; i < kTextSize && text[i] != '\0'; ++i)
            m_Text[i] = text[i];
}

ZSMirrorSurfaceStatusCommand::ZSMirrorSurfaceStatusCommand()
{
    m_Command = 22;
}

ZSMirrorSurfaceStatusCommand::ZSMirrorSurfaceStatusCommand(int32_t status, int32_t error)
    : m_Status(status),
      m_Error(error)
{
    m_Command = 22;
}

ZSurfaceShowUserKeyMenuCommand::ZSurfaceShowUserKeyMenuCommand(int32_t message)
{
    m_Command = message;
}

ZSSurfaceCommandOutputMeterPrePost::ZSSurfaceCommandOutputMeterPrePost()
{
    std::memset(m_Meters, 0, sizeof m_Meters);
}

ZTUserStringsByLength::ZTUserStringsByLength()
{
    std::memset(m_Strings, 0, sizeof m_Strings);
}

ZSSurfaceUserKeyCommand::ZSSurfaceUserKeyCommand()
{
    // The ZTUserStringsByLength constructor has already zeroed all 130 bytes, so the rest of each
    // name stays zero. The second name starts at byte 65.
    std::strcpy(m_Names[0], "None");
    std::strcpy(m_Names[1], "None");
}

ZSSurfaceCommandLoadSession::ZSSurfaceCommandLoadSession()
{
    m_Command = 30;
    std::memset(m_TextA, 0, sizeof m_TextA);
    std::memset(m_TextB, 0, sizeof m_TextB);
}

ZSMirrorSurfaceCommand::ZSMirrorSurfaceCommand()
{
    m_Command = 16;
    std::memset(m_Message, 0, sizeof m_Message);
}

// Delegates first so that the command kind and a zeroed buffer are in place. The result code is
// dropped here; a refused message shows only as m_MessageLength 0.
ZSMirrorSurfaceCommand::ZSMirrorSurfaceCommand(const uint8_t* bytes, uint32_t length) : ZSMirrorSurfaceCommand()
{
    SetMirrorCommand(bytes, length);
}

int ZSMirrorSurfaceCommand::SetMirrorCommand(const uint8_t* bytes, uint32_t length)
{
    // Checked before the copy to keep it inside the buffer: 512 bytes are accepted, 513 are
    // refused.
    if (length > kMaxMessage)
    {
        m_MessageLength = 0;
        ZLOG(6, "Illegal mirror command size");
        return kErrIllegalCommand;
    }
    // Readers must go by this length, since a shorter message does not clear the tail: 10 bytes
    // stored after 20 leave bytes 10 to 19 from the earlier one.
    m_MessageLength = length;
    if (length != 0 && bytes != nullptr)
        std::memcpy(m_Message, bytes, length);
    return 0;
}

ZSSurfaceCommandLayers::ZSSurfaceCommandLayers() = default;

ZSSurfaceCommandLayers::ZSSurfaceCommandLayers(const ZSSurfaceCommandLayers& other)
    : ZTSizeStamped(other),
      m_LayersFlag(other.m_LayersFlag)
{
    std::memcpy(static_cast<void*>(&m_Layers), &other.m_Layers, sizeof(ZSLayers));
}

ZSSurfaceCommandLayers& ZSSurfaceCommandLayers::operator=(const ZSSurfaceCommandLayers& other)
{
    ZTSizeStamped::operator=(other);
    // This operator has no self-assignment check, so the copy must tolerate identical source and
    // destination; memmove does, memcpy does not.
    std::memmove(static_cast<void*>(&m_Layers), &other.m_Layers, sizeof(ZSLayers));
    m_LayersFlag = other.m_LayersFlag;
    return *this;
}
