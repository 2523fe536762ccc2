// The bottom of the wire records shared with the engine and the surface drivers: the layout checks
// every packed record states, the sizes of inline fixed strings, and the common head of every mixer
// struct. Surface records and parameter records both stand on it, so neither includes the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "zcfixedstring.h"

// Offset check for packed records. Records that extend the header are not standard layout for
// the language (members in base and derived class), but GCC and clang lay them out as plain C
// structs; the check states the wire offset where the record is defined.
#define ZS_ASSERT_OFFSET(T, member, off)                                                                               \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") static_assert(             \
        offsetof(T, member) == (off), #T "::" #member " is not at " #off);                                             \
    _Pragma("GCC diagnostic pop")

#define ZS_ASSERT_SIZE(T, n) static_assert(sizeof(T) == (n), #T " is not " #n " bytes")

// A fixed string lying inline in a record takes its capacity + 25 bytes.
static_assert(sizeof(ZCFixedString<1023>) == 1048, "ZCFixedString<1023> is 1048 bytes");
static_assert(sizeof(ZCFixedString<127>) == 152, "ZCFixedString<127> is 152 bytes");
static_assert(sizeof(ZCFixedString<63>) == 88, "ZCFixedString<63> is 88 bytes");
static_assert(sizeof(ZCFixedString<31>) == 56, "ZCFixedString<31> is 56 bytes");

// A record that begins with its own byte size (m_Size), stamped here once for the most derived
// record on construction, copy and assignment instead of in each of its constructors. Derive as
//   struct ZSMyCommand : ZTSizeStamped<ZSMyCommand, ZSSurfaceCommand> { ... };
// The stamp adds no bytes, so the record's wire layout stays as its size checks state.
template <class Derived, class Base>
struct ZTSizeStamped : Base
{
    template <class... Args>
    explicit ZTSizeStamped(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        Stamp();
    }
    ZTSizeStamped(const ZTSizeStamped& other) : Base(other) { Stamp(); }
    ZTSizeStamped& operator=(const ZTSizeStamped& other)
    {
        Base::operator=(other);
        Stamp();
        return *this;
    }

private:
    void Stamp() { this->m_Size = sizeof(Derived); }
};

namespace tqMixerNS {

// Kinds of the mixer structs that pass through the engine link (the int32 after the size).
enum ZEMixerStructKind : int32_t
{
    eMixerStructKind_Control = 0,
    eMixerStructKind_AssignmentsBatch = 1,
    eMixerStructKind_Param = 2,
    eMixerStructKind_Command = 3,
    eMixerStructKind_Message = 4,
};

#pragma pack(push, 1)

// Common head of every mixer struct: byte size, kind, and two values carried for the engine.
struct ZSMixerBasicStruct
{
    int32_t m_Size;
    int32_t m_Kind;
    int32_t m_Extra1;
    int64_t m_Extra2;

    ZSMixerBasicStruct(int32_t size = 0, int32_t kind = 0) : m_Size(size), m_Kind(kind), m_Extra1(0), m_Extra2(0) {}
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerBasicStruct, 20);
ZS_ASSERT_OFFSET(ZSMixerBasicStruct, m_Extra2, 12)

}  // namespace tqMixerNS
