// Surface commands: requests to the surface-driver side (recall scope, show a user-key menu,
// change a view, load a session, mirror messages, replace the layer tables). Plain packed
// records without a table pointer that begin with their size.
#pragma once

#include <cstdint>

#include "zslayers.h"
#include "zsrecordlayout.h"

#pragma pack(push, 1)

// Base command, 157 bytes.
struct ZSSurfaceCommand
{
    static constexpr int kTextSize = 128;

    uint32_t m_Size;
    int32_t m_Command;  // ZESurfaceMessage
    int32_t m_Param1;
    int32_t m_Param2;
    int32_t m_Param3;
    double m_Value;
    char m_Text[kTextSize];
    uint8_t m_Flag;

    ZSSurfaceCommand();
    // Copies the fields, the first 127 text bytes and the flag.
    ZSSurfaceCommand(const ZSSurfaceCommand& other);
    ZSSurfaceCommand& operator=(const ZSSurfaceCommand& other);

    // Size, command, value (unordered values are unequal), parameters, flag and the two texts
    // as terminated strings.
    bool operator==(const ZSSurfaceCommand& other) const;
    bool operator!=(const ZSSurfaceCommand& other) const { return !(*this == other); }
    // By command kind only, signed.
    bool operator<(const ZSSurfaceCommand& other) const { return m_Command < other.m_Command; }

protected:
    void CopyFrom(const ZSSurfaceCommand& other);
};

// m_Size stays 157 although the record is 166 bytes: the surface drivers read it so.
struct ZSScopeRecallSafeSurfaceCommand : ZSSurfaceCommand
{
    int32_t m_SubView = 0;      // ZESurfaceSubview
    int32_t m_Description = 0;  // ZEScopeRecallSafeDescription
    uint8_t m_RecallFlag = 0;

    ZSScopeRecallSafeSurfaceCommand() = default;
    ZSScopeRecallSafeSurfaceCommand(int32_t subView, int32_t description, bool flag);
};

// The four commands that carry one int32 besides the base.
struct ZSSurfaceOneValueCommand : ZTSizeStamped<ZSSurfaceOneValueCommand, ZSSurfaceCommand>
{
    int32_t m_OneValue = -1;
};
struct ZSSurfaceViewSubViewChangeCommand : ZSSurfaceOneValueCommand
{};
struct ZSSurfacePopupMenuItemSelectedCommand : ZSSurfaceOneValueCommand
{};
struct ZSSurfaceSetupSettingsChangeCommand : ZSSurfaceOneValueCommand
{};
struct ZSSurfaceUserColorCommand : ZSSurfaceOneValueCommand
{};

struct ZSMirrorSetupProcedureFinishedSurfaceCommand
    : ZTSizeStamped<ZSMirrorSetupProcedureFinishedSurfaceCommand, ZSSurfaceCommand>
{
    int32_t m_Procedure = -1;  // ZEMirrorSetupProcedure

    ZSMirrorSetupProcedureFinishedSurfaceCommand();
    // Copies up to 128 characters of the text, stopping at its terminator; a text of 128 or
    // more characters fills the field without one.
    ZSMirrorSetupProcedureFinishedSurfaceCommand(int32_t procedure, const char* text);
};

struct ZSMirrorSurfaceStatusCommand : ZTSizeStamped<ZSMirrorSurfaceStatusCommand, ZSSurfaceCommand>
{
    int32_t m_Status = -1;  // ZEMirrorSurfaceStatus
    int32_t m_Error = -1;   // ZEMirrorSurfaceError

    ZSMirrorSurfaceStatusCommand();
    ZSMirrorSurfaceStatusCommand(int32_t status, int32_t error);
};

struct ZSurfaceShowUserKeyMenuCommand : ZTSizeStamped<ZSurfaceShowUserKeyMenuCommand, ZSSurfaceCommand>
{
    int32_t m_KeyA = -1;
    int32_t m_KeyB = -1;
    int32_t m_KeyC = -1;
    uint64_t m_KeyData = 0;

    explicit ZSurfaceShowUserKeyMenuCommand(int32_t message = -1);
};

struct ZSSurfaceCommandOutputMeterPrePost : ZTSizeStamped<ZSSurfaceCommandOutputMeterPrePost, ZSSurfaceCommand>
{
    uint8_t m_Meters[128];  // filled by the sender

    ZSSurfaceCommandOutputMeterPrePost();
};

// Two 65-byte strings (64 characters and a terminator).
struct ZTUserStringsByLength
{
    static constexpr int kLength = 65;
    char m_Strings[2 * kLength];

    ZTUserStringsByLength();
    char* operator[](int i) { return m_Strings + kLength * i; }
    const char* operator[](int i) const { return m_Strings + kLength * i; }
};

struct ZSSurfaceUserKeyCommand : ZTSizeStamped<ZSSurfaceUserKeyCommand, ZSSurfaceCommand>
{
    int32_t m_KeyFunction = 0;
    int32_t m_KeyA = -1;
    int32_t m_KeyB = -1;
    int32_t m_KeyC = -1;
    ZTUserStringsByLength m_Names;

    ZSSurfaceUserKeyCommand();
};

struct ZSSurfaceCommandLoadSession : ZTSizeStamped<ZSSurfaceCommandLoadSession, ZSSurfaceCommand>
{
    char m_TextA[kTextSize];
    char m_TextB[kTextSize];
    ZSLoadFlags m_LoadFlags;

    ZSSurfaceCommandLoadSession();
};

struct ZSMirrorSurfaceCommand : ZTSizeStamped<ZSMirrorSurfaceCommand, ZSSurfaceCommand>
{
    static constexpr uint32_t kMaxMessage = 512;

    uint32_t m_MessageLength = 0;
    uint8_t m_Message[kMaxMessage];

    ZSMirrorSurfaceCommand();
    ZSMirrorSurfaceCommand(const uint8_t* bytes, uint32_t length);

    // Stores up to 512 message bytes; a longer length stores 0, is logged at level 6 and is
    // answered with -19, leaving the message bytes untouched.
    int SetMirrorCommand(const uint8_t* bytes, uint32_t length);
};

struct ZSSurfaceCommandLayers : ZTSizeStamped<ZSSurfaceCommandLayers, ZSSurfaceCommand>
{
    ZSLayers m_Layers;
    uint8_t m_LayersFlag = 0;

    ZSSurfaceCommandLayers();
    ZSSurfaceCommandLayers(const ZSSurfaceCommandLayers& other);
    ZSSurfaceCommandLayers& operator=(const ZSSurfaceCommandLayers& other);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSSurfaceCommand, 157);
ZS_ASSERT_OFFSET(ZSSurfaceCommand, m_Command, 4)
ZS_ASSERT_OFFSET(ZSSurfaceCommand, m_Param3, 16)
ZS_ASSERT_OFFSET(ZSSurfaceCommand, m_Value, 20)
ZS_ASSERT_OFFSET(ZSSurfaceCommand, m_Text, 28)
ZS_ASSERT_OFFSET(ZSSurfaceCommand, m_Flag, 156)
ZS_ASSERT_SIZE(ZSScopeRecallSafeSurfaceCommand, 166);
ZS_ASSERT_OFFSET(ZSScopeRecallSafeSurfaceCommand, m_SubView, 157)
ZS_ASSERT_OFFSET(ZSScopeRecallSafeSurfaceCommand, m_RecallFlag, 165)
ZS_ASSERT_SIZE(ZSSurfaceViewSubViewChangeCommand, 161);
ZS_ASSERT_SIZE(ZSSurfacePopupMenuItemSelectedCommand, 161);
ZS_ASSERT_SIZE(ZSSurfaceSetupSettingsChangeCommand, 161);
ZS_ASSERT_SIZE(ZSSurfaceUserColorCommand, 161);
ZS_ASSERT_SIZE(ZSMirrorSetupProcedureFinishedSurfaceCommand, 161);
ZS_ASSERT_SIZE(ZSMirrorSurfaceStatusCommand, 165);
ZS_ASSERT_OFFSET(ZSMirrorSurfaceStatusCommand, m_Error, 161)
ZS_ASSERT_SIZE(ZSurfaceShowUserKeyMenuCommand, 177);
ZS_ASSERT_OFFSET(ZSurfaceShowUserKeyMenuCommand, m_KeyData, 169)
ZS_ASSERT_SIZE(ZSSurfaceCommandOutputMeterPrePost, 285);
ZS_ASSERT_SIZE(ZTUserStringsByLength, 130);
ZS_ASSERT_SIZE(ZSSurfaceUserKeyCommand, 303);
ZS_ASSERT_OFFSET(ZSSurfaceUserKeyCommand, m_Names, 173)
ZS_ASSERT_SIZE(ZSSurfaceCommandLoadSession, 421);
ZS_ASSERT_OFFSET(ZSSurfaceCommandLoadSession, m_TextB, 285)
ZS_ASSERT_OFFSET(ZSSurfaceCommandLoadSession, m_LoadFlags, 413)
ZS_ASSERT_SIZE(ZSMirrorSurfaceCommand, 673);
ZS_ASSERT_OFFSET(ZSMirrorSurfaceCommand, m_Message, 161)
ZS_ASSERT_SIZE(ZSSurfaceCommandLayers, 12578);
ZS_ASSERT_OFFSET(ZSSurfaceCommandLayers, m_Layers, 157)
ZS_ASSERT_OFFSET(ZSSurfaceCommandLayers, m_LayersFlag, 12577)
