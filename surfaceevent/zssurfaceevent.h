// Surface events (view actions sent towards the surface drivers) and the mixer message record
// (progress, notifications and state changes sent by the engine). Both are exchanged in memory
// with the closed libraries; a receiver copies exactly the number of bytes the size field gives.
#pragma once

#include <cstdint>

#include "utils/zcstmemobj.h"
#include "zcfixedstring.h"
#include "zsmixermsgpayloads.h"
#include "zsrecordlayout.h"
#include "zssurfaceids.h"

// Base surface event, 72 bytes: table pointer, size, control id at 12, the value fields.
class ZSSurfaceEvent
{
public:
    ZSSurfaceEvent();
    ZSSurfaceEvent(const ZSSurfaceEvent& other);
    ZSSurfaceEvent& operator=(const ZSSurfaceEvent& other);
    virtual ~ZSSurfaceEvent();

    // Lexicographic over size, value type, control id, int value, value, extra value.
    bool operator<(const ZSSurfaceEvent& other) const;

    uint32_t m_Size;
    ZSSurfaceControlID m_ControlID;
    uint16_t m_ValueType;  // 2 scroll position, 5 button number, 0xFFFF none
    uint32_t m_IntValue;
    double m_Value;
    double m_ExtraValue;

protected:
    // Zeroes the padding bytes between the fields (bytes 42-43, 46-47, 52-55), as the subtypes
    // that start from zeroed memory expect.
    void ZeroPadding();
};

class ZSSurfaceEvent_Icon : public ZSSurfaceEvent
{
public:
    ZSSurfaceEvent_Icon();
    ZSSurfaceEvent_Icon(const ZSSurfaceEvent_Icon&) = default;
    ZSSurfaceEvent_Icon& operator=(const ZSSurfaceEvent_Icon&) = default;

    int32_t m_Icon;
};

class ZSSurfaceEvent_MenuData : public ZSSurfaceEvent
{
public:
    ZSSurfaceEvent_MenuData();
    ZSSurfaceEvent_MenuData(const ZSSurfaceEvent_MenuData&) = default;
    ZSSurfaceEvent_MenuData& operator=(const ZSSurfaceEvent_MenuData&) = default;

    int32_t m_MenuData[4];
    int32_t m_MenuDataLast;  // always set by the creator
};

class ZSSurfaceEvent_String : public ZSSurfaceEvent
{
public:
    static constexpr int kTextSize = 128;

    ZSSurfaceEvent_String();
    ZSSurfaceEvent_String(const ZSSurfaceEvent_String&) = default;
    ZSSurfaceEvent_String& operator=(const ZSSurfaceEvent_String&) = default;

    // Stores at most m_Capacity - 1 characters and the terminator.
    void SetText(const char* text);

    int32_t m_Capacity;
    char m_Text[kTextSize];
};

static_assert(sizeof(ZSSurfaceEvent) == 72, "ZSSurfaceEvent is 72 bytes");
static_assert(sizeof(ZSSurfaceEvent_Icon) == 80, "ZSSurfaceEvent_Icon is 80 bytes");
static_assert(sizeof(ZSSurfaceEvent_MenuData) == 96, "ZSSurfaceEvent_MenuData is 96 bytes");
static_assert(sizeof(ZSSurfaceEvent_String) == 208, "ZSSurfaceEvent_String is 208 bytes");

#pragma pack(push, 1)

// Mixer message, 1084 bytes before its payload: the common mixer-struct head (kind 4), the
// message kind, type and value, a text and a parameter. Copies take the base by text; the
// payload is copied by the message kind.
struct ZSMixerMsg : tqMixerNS::ZSMixerBasicStruct
{
    int32_t m_MsgKind;
    int32_t m_MsgType;
    int32_t m_MsgValue;
    ZCFixedString<1023> m_MsgText;
    int32_t m_MsgParam;

    ZSMixerMsg();
    ZSMixerMsg(const ZSMixerMsg& other);
    ZSMixerMsg& operator=(const ZSMixerMsg& other);
};

// Kind 2: progress, four values.
struct ZSMixerMsgProgress : ZSMixerMsg
{
    int32_t m_Progress[4];

    ZSMixerMsgProgress();
    ZSMixerMsgProgress(const ZSMixerMsgProgress& other) = default;
    ZSMixerMsgProgress& operator=(const ZSMixerMsgProgress& other) = default;
};

// Kind 1 with type 4030: a memory object owned by the record, copied deep.
struct ZSMixerMsgMemObj : ZSMixerMsg
{
    static constexpr int32_t kMsgKind = 1;
    static constexpr int32_t kMsgType = 4030;

    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_MemObj;

    ZSMixerMsgMemObj();
    ZSMixerMsgMemObj(const ZSMixerMsgMemObj& other) = default;
    ZSMixerMsgMemObj& operator=(const ZSMixerMsgMemObj& other) = default;
};

// Kind 9: two values.
struct ZSMixerMsgPair : ZSMixerMsg
{
    int32_t m_Values[2] = {0, 0};

    ZSMixerMsgPair();
};

// Kind 10: a message type with its argument and choice lists, and a request id.
struct ZSMixerMsgStringLists : ZSMixerMsg
{
    tqMixerNS::ZSStringListsPayload m_Payload;

    ZSMixerMsgStringLists();
};

// Kind 12: a button id and its enable byte.
struct ZSMixerMsgButton : ZSMixerMsg
{
    int32_t m_ButtonID = 0;
    uint8_t m_Enable = 0;

    ZSMixerMsgButton();
};

// Kind 13: a surface's data.
struct ZSMixerMsgSurfaceData : ZSMixerMsg
{
    tqMixerNS::ZSSurfaceDataPayload m_Payload;

    ZSMixerMsgSurfaceData();
};

// Kind 14: five 128-byte texts, two values and a flag.
struct ZSMixerMsgTexts : ZSMixerMsg
{
    static constexpr int kNumTexts = 5;
    static constexpr int kTextSize = 128;

    char m_Texts[kNumTexts][kTextSize];
    int32_t m_ValueA = 0;
    int32_t m_ValueB = 0;
    uint8_t m_Flag = 0;

    ZSMixerMsgTexts();
};

// Kind 16: one 8-byte reference.
struct ZSMixerMsgReference : ZSMixerMsg
{
    uint64_t m_Reference = 0;

    ZSMixerMsgReference();
};

#pragma pack(pop)

// The record size of a message of this kind (and type, for kind 1): 1084 for kinds without a
// payload.
int32_t MixerMsgRecordSize(int32_t msgKind, int32_t msgType);

// A heap copy of a mixer message by its kind: the base by text, then the payload (memory objects
// and lists deep, everything else by value). The copy's size field is the size of the copy. A
// source whose size field is too small for its kind's payload is copied as a base record only,
// so nothing past the source's own bytes is read. Free the copy with DeleteMixerMsg.
ZSMixerMsg* CloneMixerMsg(const ZSMixerMsg& source);

// Destroys a copy made by CloneMixerMsg, by its kind.
void DeleteMixerMsg(ZSMixerMsg* message) noexcept;

// Other layers name the mixer message record so.
using ZSMixerEventRecord = ZSMixerMsg;

ZS_ASSERT_SIZE(ZSMixerMsg, 1084);
ZS_ASSERT_OFFSET(ZSMixerMsg, m_MsgKind, 20)
ZS_ASSERT_OFFSET(ZSMixerMsg, m_MsgType, 24)
ZS_ASSERT_OFFSET(ZSMixerMsg, m_MsgValue, 28)
ZS_ASSERT_OFFSET(ZSMixerMsg, m_MsgText, 32)
ZS_ASSERT_OFFSET(ZSMixerMsg, m_MsgParam, 1080)
ZS_ASSERT_SIZE(ZSMixerMsgProgress, 1100);
ZS_ASSERT_OFFSET(ZSMixerMsgProgress, m_Progress, 1084)
ZS_ASSERT_SIZE(ZSMixerMsgMemObj, 1108);
ZS_ASSERT_OFFSET(ZSMixerMsgMemObj, m_MemObj, 1084)
ZS_ASSERT_SIZE(ZSMixerMsgPair, 1092);
ZS_ASSERT_SIZE(ZSMixerMsgStringLists, 1140);
ZS_ASSERT_OFFSET(ZSMixerMsgStringLists, m_Payload.m_Value2, 1136)
ZS_ASSERT_SIZE(ZSMixerMsgButton, 1089);
ZS_ASSERT_OFFSET(ZSMixerMsgButton, m_Enable, 1088)
ZS_ASSERT_SIZE(ZSMixerMsgSurfaceData, 1416);
ZS_ASSERT_OFFSET(ZSMixerMsgSurfaceData, m_Payload.m_Value, 1412)
ZS_ASSERT_SIZE(ZSMixerMsgTexts, 1733);
ZS_ASSERT_OFFSET(ZSMixerMsgTexts, m_ValueA, 1724)
ZS_ASSERT_OFFSET(ZSMixerMsgTexts, m_ValueB, 1728)
ZS_ASSERT_OFFSET(ZSMixerMsgTexts, m_Flag, 1732)
ZS_ASSERT_SIZE(ZSMixerMsgReference, 1092);
