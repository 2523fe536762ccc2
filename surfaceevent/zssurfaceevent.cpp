// Surface events and the mixer message record: defaults, field-by-field copies and ordering.
#include "zssurfaceevent.h"

#include <cstring>

#include "zutf8cut.h"

namespace {

// Orders two doubles; returns true when decided (result in `less`), false when equal or
// unordered, so the next field decides.
bool DecideDouble(double a, double b, bool& less)
{
    // A NaN on either side makes both comparisons false, so it falls through to the final return
    // just as equal values do, and less stays untouched.
    if (a < b)
    {
        less = true;
        return true;
    }
    if (b < a)
    {
        less = false;
        return true;
    }
    return false;
}

}  // namespace

ZSSurfaceEvent::ZSSurfaceEvent()
    : m_Size(sizeof(ZSSurfaceEvent)),
      m_ValueType(0xFFFF),
      m_IntValue(0),
      m_Value(0.0),
      m_ExtraValue(0.0)
{}

ZSSurfaceEvent::ZSSurfaceEvent(const ZSSurfaceEvent& other) = default;
ZSSurfaceEvent& ZSSurfaceEvent::operator=(const ZSSurfaceEvent& other) = default;
ZSSurfaceEvent::~ZSSurfaceEvent() = default;

// Size comes first, so records of different types, 72, 80, 96 or 208 bytes, sort into separate
// groups. Only the base fields take part: two icon events that differ only in m_Icon are
// equivalent here.
bool ZSSurfaceEvent::operator<(const ZSSurfaceEvent& other) const
{
    if (m_Size != other.m_Size)
        return m_Size < other.m_Size;
    if (m_ValueType != other.m_ValueType)
        return m_ValueType < other.m_ValueType;
    // The id is tried in both directions with its own operator<; neither being less means equal
    // ids, and the next field decides.
    if (m_ControlID < other.m_ControlID)
        return true;
    if (other.m_ControlID < m_ControlID)
        return false;
    if (m_IntValue != other.m_IntValue)
        return m_IntValue < other.m_IntValue;
    bool less = false;
    if (DecideDouble(m_Value, other.m_Value, less))
        return less;
    if (DecideDouble(m_ExtraValue, other.m_ExtraValue, less))
        return less;
    return false;
}

void ZSSurfaceEvent::ZeroPadding()
{
    // Offsets count from the table pointer at 0. The control id fills 12 to 43 but its path ends
    // at 42; m_ValueType ends at 46 and m_IntValue at 52, while the doubles start at 56. Moving a
    // field means changing these numbers.
    char* base = reinterpret_cast<char*>(this);
    std::memset(base + 42, 0, 2);  // the control id's own padding
    std::memset(base + 46, 0, 2);
    std::memset(base + 52, 0, 4);
}

ZSSurfaceEvent_Icon::ZSSurfaceEvent_Icon() : m_Icon(0xFFFF)
{
    ZeroPadding();
    // Replaces the 72 stored by the base constructor with 80, so that a receiver copying m_Size
    // bytes also gets the icon.
    m_Size = sizeof(ZSSurfaceEvent_Icon);
}

ZSSurfaceEvent_MenuData::ZSSurfaceEvent_MenuData() : m_MenuData{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, m_MenuDataLast(0)
{
    ZeroPadding();
    m_Size = sizeof(ZSSurfaceEvent_MenuData);
}

// The capacity starts at 127, which leaves SetText room for 126 bytes and the terminator.
ZSSurfaceEvent_String::ZSSurfaceEvent_String() : m_Capacity(kTextSize - 1)
{
    std::memset(m_Text, 0, sizeof m_Text);
    m_Size = sizeof(ZSSurfaceEvent_String);
}

void ZSSurfaceEvent_String::SetText(const char* text)
{
    // A capacity outside 1 to 128 falls back to the full buffer. The limit is therefore at least
    // 1, and the subtraction below cannot go negative before its cast to an unsigned type.
    const int limit = (m_Capacity > 0 && m_Capacity <= kTextSize) ? m_Capacity : kTextSize;
    // A UTF-8 text too long for the room is cut before the character that would not fit whole.
    const std::size_t room = static_cast<std::size_t>(limit - 1);
    // With room for 126 bytes, a two-byte character starting at offset 125 would end at 127, so
    // the text is cut to 125 bytes.
    const std::size_t n = Utf8TerminatedCutLength(text, room);
    if (n != 0)
        std::memcpy(m_Text, text, n);
    m_Text[n] = '\0';
}

// ---- mixer message ----

ZSMixerMsg::ZSMixerMsg()
    : tqMixerNS::ZSMixerBasicStruct(sizeof(ZSMixerMsg), tqMixerNS::eMixerStructKind_Message),
      m_MsgKind(0),
      m_MsgType(0),
      m_MsgValue(0),
      m_MsgParam(0)
{}

// Fields are listed by hand here and in operator=, so a new field must be added to both. The
// derived records' copies run through this for their base part.
ZSMixerMsg::ZSMixerMsg(const ZSMixerMsg& other)
    : tqMixerNS::ZSMixerBasicStruct(other),
      m_MsgKind(other.m_MsgKind),
      m_MsgType(other.m_MsgType),
      m_MsgValue(other.m_MsgValue),
      m_MsgText(other.m_MsgText),
      m_MsgParam(other.m_MsgParam)
{}

ZSMixerMsg& ZSMixerMsg::operator=(const ZSMixerMsg& other)
{
    tqMixerNS::ZSMixerBasicStruct::operator=(other);
    m_MsgKind = other.m_MsgKind;
    m_MsgType = other.m_MsgType;
    m_MsgValue = other.m_MsgValue;
    m_MsgText = other.m_MsgText;
    m_MsgParam = other.m_MsgParam;
    return *this;
}

ZSMixerMsgProgress::ZSMixerMsgProgress() : m_Progress{0, 0, 0, 0}
{
    m_Size = sizeof(ZSMixerMsgProgress);
    m_MsgKind = 2;
}

// Both kind and type must be set: kind 1 with a type other than 4030 is handled as a plain
// 1084-byte record when sized, cloned or deleted.
ZSMixerMsgMemObj::ZSMixerMsgMemObj()
{
    m_Size = sizeof(ZSMixerMsgMemObj);
    m_MsgKind = kMsgKind;
    m_MsgType = kMsgType;
}

// ---- message kinds ----

namespace {
// Called from the derived constructor's body, after the base has stored size 1084 and kind 0. T is
// deduced from *this, so a ZSMixerMsgPair gets 1092.
template <typename T>
void InitKind(T& message, int32_t kind)
{
    message.m_Size = sizeof(T);
    message.m_MsgKind = kind;
}

// The source must really hold a whole T, because the cast checks nothing; CloneMixerMsg compares
// sizes first. The caller owns the result.
template <typename T>
ZSMixerMsg* CopyAs(const ZSMixerMsg& source)
{
    T* copy = new T(static_cast<const T&>(source));
    // The copied size may differ from what was allocated. A kind 9 source claiming 1090 bytes is
    // copied as a base record and must say 1084, which DeleteMixerMsg relies on.
    copy->m_Size = sizeof(T);
    return copy;
}
}  // namespace

ZSMixerMsgPair::ZSMixerMsgPair()
{
    InitKind(*this, 9);
}
ZSMixerMsgStringLists::ZSMixerMsgStringLists()
{
    InitKind(*this, 10);
}
ZSMixerMsgButton::ZSMixerMsgButton()
{
    InitKind(*this, 12);
}
ZSMixerMsgSurfaceData::ZSMixerMsgSurfaceData()
{
    InitKind(*this, 13);
}
ZSMixerMsgTexts::ZSMixerMsgTexts()
{
    // The text array has no initializer in the class, unlike the two values and the flag.
    std::memset(m_Texts, 0, sizeof m_Texts);
    InitKind(*this, 14);
}
ZSMixerMsgReference::ZSMixerMsgReference()
{
    InitKind(*this, 16);
}

// The kind numbers must agree with the constructors and with the switches in CloneMixerMsg and
// DeleteMixerMsg; a new payload kind needs a case in each.
int32_t MixerMsgRecordSize(int32_t msgKind, int32_t msgType)
{
    switch (msgKind)
    {
    case 1:
        return msgType == ZSMixerMsgMemObj::kMsgType ? sizeof(ZSMixerMsgMemObj) : sizeof(ZSMixerMsg);
    case 2:
        return sizeof(ZSMixerMsgProgress);
    case 9:
        return sizeof(ZSMixerMsgPair);
    case 10:
        return sizeof(ZSMixerMsgStringLists);
    case 12:
        return sizeof(ZSMixerMsgButton);
    case 13:
        return sizeof(ZSMixerMsgSurfaceData);
    case 14:
        return sizeof(ZSMixerMsgTexts);
    case 16:
        return sizeof(ZSMixerMsgReference);
    default:
        return sizeof(ZSMixerMsg);
    }
}

ZSMixerMsg* CloneMixerMsg(const ZSMixerMsg& source)
{
    // A kind 14 message needs 1733 bytes; if its size field says 1084, only the base is copied,
    // though the copy still says kind 14.
    const int32_t recordSize = MixerMsgRecordSize(source.m_MsgKind, source.m_MsgType);
    if (source.m_Size < recordSize)
        return CopyAs<ZSMixerMsg>(source);
    switch (source.m_MsgKind)
    {
    case 1:
        return source.m_MsgType == ZSMixerMsgMemObj::kMsgType ? CopyAs<ZSMixerMsgMemObj>(source)
                                                              : CopyAs<ZSMixerMsg>(source);
    case 2:
        return CopyAs<ZSMixerMsgProgress>(source);
    case 9:
        return CopyAs<ZSMixerMsgPair>(source);
    case 10:
        return CopyAs<ZSMixerMsgStringLists>(source);
    case 12:
        return CopyAs<ZSMixerMsgButton>(source);
    case 13:
        return CopyAs<ZSMixerMsgSurfaceData>(source);
    case 14:
        return CopyAs<ZSMixerMsgTexts>(source);
    case 16:
        return CopyAs<ZSMixerMsgReference>(source);
    default:
        return CopyAs<ZSMixerMsg>(source);
    }
}

// Picks the type to destroy from the size, kind and type fields, so these must stay as
// CloneMixerMsg left them. Null is ignored.
void DeleteMixerMsg(ZSMixerMsg* message) noexcept
{
    if (message == nullptr)
        return;
    // A copy whose payload was left out carries the base size whatever its kind says.
    if (message->m_Size == static_cast<int32_t>(sizeof(ZSMixerMsg)))
    {
        // Going by kind here would, for a shortened kind 10 copy, destroy lists that were never
        // built.
        delete message;
        return;
    }
    switch (message->m_MsgKind)
    {
    case 1:
        // Same test as in CloneMixerMsg, so the cast names the type that was allocated and its
        // memory object is destroyed with it.
        if (message->m_MsgType == ZSMixerMsgMemObj::kMsgType)
            delete static_cast<ZSMixerMsgMemObj*>(message);
        else
            delete message;
        break;
    case 2:
        delete static_cast<ZSMixerMsgProgress*>(message);
        break;
    case 9:
        delete static_cast<ZSMixerMsgPair*>(message);
        break;
    case 10:
        delete static_cast<ZSMixerMsgStringLists*>(message);
        break;
    case 12:
        delete static_cast<ZSMixerMsgButton*>(message);
        break;
    case 13:
        delete static_cast<ZSMixerMsgSurfaceData*>(message);
        break;
    case 14:
        delete static_cast<ZSMixerMsgTexts*>(message);
        break;
    case 16:
        delete static_cast<ZSMixerMsgReference*>(message);
        break;
    default:
        delete message;
        break;
    }
}
