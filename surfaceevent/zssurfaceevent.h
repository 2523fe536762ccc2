// Surface events (view actions sent towards the surface drivers) and the mixer message record
// (progress, notifications and state changes sent by the engine). Both are exchanged in memory
// with the closed libraries; a receiver copies exactly the number of bytes the size field gives.
#pragma once

#include <cstdint>

#include "utils/zcstmemobj.h"
#include "zcfixedstring.h"
#include "zsmixerparam.h"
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
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_MemObj;

    ZSMixerMsgMemObj();
    ZSMixerMsgMemObj(const ZSMixerMsgMemObj& other) = default;
    ZSMixerMsgMemObj& operator=(const ZSMixerMsgMemObj& other) = default;
};

#pragma pack(pop)

// Other subsystems name the mixer message record so.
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
