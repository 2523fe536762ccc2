// Control-information records: defaults, the base copy rules, and each derived record's size.
#include "zssurfacecontrolinfo.h"

#include <cstring>

namespace {

// Bytes from the A flags (offset 58) to the B mark (offset 195), copied as one block by the
// base assignment.
constexpr std::size_t kFlagsFirst = 58;
// Inclusive, hence the + 1 in the copy length: 195 - 58 + 1 = 138 bytes, which is 4 + 1 flags, 128
// text and 4 + 1 flags. Both offsets are plain numbers and must be changed by hand when a field in
// or before this range moves.
constexpr std::size_t kFlagsLast = 195;

}  // namespace

// Runs before each derived constructor's body, which then replaces the 200 in m_Size with its own
// value.
ZSSurfaceControlInfo::ZSSurfaceControlInfo()
    : m_Size(sizeof(ZSSurfaceControlInfo)),
      m_InfoType(255),
      m_Value(0.0),
      m_ShortValue(0xFFFF),
      m_FlagsA{0, 0, 0, 0},
      m_MarkA(0xFF),
      m_FlagsB{0, 0, 0, 0},
      m_MarkB(0xFF)
{
    std::memset(m_Text, 0, sizeof m_Text);
}

// Keeps the source's m_Size, even when the source is a larger derived record seen through its
// base. Derived records with defaulted copies depend on this to keep their size.
ZSSurfaceControlInfo::ZSSurfaceControlInfo(const ZSSurfaceControlInfo& other)
    : m_Size(other.m_Size),
      m_ControlID(other.m_ControlID),
      m_InfoType(other.m_InfoType),
      m_Value(other.m_Value),
      m_ShortValue(other.m_ShortValue),
      m_FlagsA{0, 0, 0, 0},
      m_MarkA(0xFF),
      m_MarkB(other.m_MarkB)
{
    std::memcpy(m_Text, other.m_Text, kTextSize - 1);
    m_Text[kTextSize - 1] = '\0';
    std::memcpy(m_FlagsB, other.m_FlagsB, sizeof m_FlagsB);
}

// Unlike the copy constructor, this also carries over the A flags and the last text byte. The
// table pointer and the tail padding of the target are not touched.
ZSSurfaceControlInfo& ZSSurfaceControlInfo::operator=(const ZSSurfaceControlInfo& other)
{
    if (this == &other)
        return *this;
    m_Size = other.m_Size;
    m_ControlID = other.m_ControlID;
    m_InfoType = other.m_InfoType;
    m_Value = other.m_Value;
    m_ShortValue = other.m_ShortValue;
    std::memcpy(reinterpret_cast<char*>(this) + kFlagsFirst, reinterpret_cast<const char*>(&other) + kFlagsFirst,
                kFlagsLast - kFlagsFirst + 1);
    return *this;
}

ZSSurfaceControlInfo::~ZSSurfaceControlInfo() = default;

// The text, flags and marks take no part, so two records that differ only in m_Text are equal; do
// not use this to detect a changed text.
bool ZSSurfaceControlInfo::operator==(const ZSSurfaceControlInfo& other) const
{
    return m_Size == other.m_Size && m_InfoType == other.m_InfoType && m_Value == other.m_Value &&
           m_ControlID == other.m_ControlID && m_ShortValue == other.m_ShortValue;
}

// Records that tie here can still be unequal by operator==: the same control and kind with values
// 0.5 and 0.7 are neither less nor equal. An ordered set would keep just one of them.
bool ZSSurfaceControlInfo::operator<(const ZSSurfaceControlInfo& other) const
{
    if (m_ControlID < other.m_ControlID)
        return true;
    if (other.m_ControlID < m_ControlID)
        return false;
    return m_InfoType < other.m_InfoType;
}

// Has no end check, so the caller must know where the list stops. The step is m_Size rather than
// sizeof: a record of 208 at offset 200 leads to offset 408. An m_Size of 0 would return the same
// record again.
ZSSurfaceControlInfo* ZSSurfaceControlInfo::nextPtr() const
{
    const char* next = reinterpret_cast<const char*>(this) + m_Size;
    return reinterpret_cast<ZSSurfaceControlInfo*>(const_cast<char*>(next));
}

// ---- derived records ----

ZSMeterSurfaceControlInfo::ZSMeterSurfaceControlInfo()
{
    m_Size = 208;
}

ZSMeterSurfaceControlInfo::ZSMeterSurfaceControlInfo(const ZSSurfaceControlInfo& base) : ZSSurfaceControlInfo(base)
{
    // The base copy brought the source's size along, for example 209 from a menu record, so it has
    // to be set again.
    m_Size = 208;
}

ZSMirrorSurfaceStatusControlInfo::ZSMirrorSurfaceStatusControlInfo()
{
    // The same number as the command kind of ZSMirrorSurfaceStatusCommand.
    m_InfoType = 22;
    m_Size = 208;
}

ZSMirrorSurfaceStatusControlInfo::ZSMirrorSurfaceStatusControlInfo(int32_t status, int32_t error)
    : m_Status(status),
      m_Error(error)
{
    m_InfoType = 22;
    m_Size = 208;
}

ZSSurfaceControlInfoConfigureData::ZSSurfaceControlInfoConfigureData()
{
    m_Size = 216;
}

ZSSurfaceControlInfoMenu::ZSSurfaceControlInfoMenu()
{
    m_Size = 209;
}

ZSSurfaceControlInfoMenuStructData::ZSSurfaceControlInfoMenuStructData()
{
    m_Size = 216;
}

ZSSurfaceControlInfoProperties::ZSSurfaceControlInfoProperties()
{
    m_Size = 232;
}

ZSSurfaceControlScopeRecallSafe::ZSSurfaceControlScopeRecallSafe()
{
    // Equal to the base size, so a copy by m_Size takes none of this record's own fields, which
    // begin at offset 200.
    m_Size = 200;
}

ZSSurfaceControlScopeRecallSafe::ZSSurfaceControlScopeRecallSafe(int32_t subView, int32_t description, bool flag)
    : m_SubView(subView),
      m_Description(description),
      m_Flag(flag ? 1 : 0)
{
    m_Size = 200;
}

ZSFloatingWindowsSurfaceControlInfo::ZSFloatingWindowsSurfaceControlInfo()
{
    m_Size = 248;
}

ZSGraphsPtrSurfaceControlInfo::ZSGraphsPtrSurfaceControlInfo()
{
    m_Size = 272;
}

ZSSurfaceControlInfoSession::ZSSurfaceControlInfoSession()
{
    std::memset(m_TextA, 0, sizeof m_TextA);
    std::memset(m_TextB, 0, sizeof m_TextB);
    m_Size = 464;
}

ZSSettingsForRemoteConsoleSurfaceControlInfo::ZSSettingsForRemoteConsoleSurfaceControlInfo()
    : m_FieldA(0),
      m_FieldB(0),
      m_ByteA(1),
      m_ByteB(0)
{
    std::memset(m_TextA, 0, sizeof m_TextA);
    std::memset(m_TextB, 0, sizeof m_TextB);
    // Sets each of the eleven one-byte options to 1; this works only while an option is a single
    // byte.
    std::memset(m_Options, 1, sizeof m_Options);
    m_Size = 496;
}

// m_Size needs no line here because the base copy brings it. Assignment is defaulted and, unlike
// this constructor, copies both fields and both texts.
ZSSettingsForRemoteConsoleSurfaceControlInfo::ZSSettingsForRemoteConsoleSurfaceControlInfo(
    const ZSSettingsForRemoteConsoleSurfaceControlInfo& other)
    : ZSSurfaceControlInfo(other),
      m_FieldA(0),
      m_FieldB(0),
      m_ByteA(other.m_ByteA),
      m_ByteB(other.m_ByteB)
{
    std::memset(m_TextA, 0, sizeof m_TextA);
    std::memset(m_TextB, 0, sizeof m_TextB);
    std::memcpy(m_Options, other.m_Options, sizeof m_Options);
}

// All 256 entries are constructed, whatever the count. Assigning a derived record to an entry
// keeps only its base part but brings its m_Size, so walk the entries by index, not with nextPtr.
ZSSurfaceCCInfoList::ZSSurfaceCCInfoList() : m_Count(0)
{
    m_Size = 51408;
}

ZSSurfaceControlInfoLayers::ZSSurfaceControlInfoLayers()
{
    m_Size = 12624;
}

ZSSurfaceCInfo_MemObj::ZSSurfaceCInfo_MemObj()
{
    m_Size = sizeof(ZSSurfaceCInfo_MemObj);
}
