// Tests of the parameter header (defaults by type id, copy rules, and the release protocol that
// runs a free callback exactly once) and of the mixer-control record's layout.
#include "zsmixerparam.h"

#include "recordtesthelpers.h"
#include "zsmixercontrol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace tqMixerNS;

namespace {

// Shared by both callbacks and reset by the fixture before each test, so a count always starts
// from 0.
int g_Calls = 0;
const ZSMixerParam* g_LastRecord = nullptr;

// Adds 1 while OtherFree adds 100, so the total tells which callback ran and how often: 1 is this
// one once, 100 the other once, 101 both.
int CountingFree(ZSMixerParam* record)
{
    ++g_Calls;
    g_LastRecord = record;
    return 0;
}

int OtherFree(ZSMixerParam*)
{
    g_Calls += 100;
    return 0;
}

// The callbacks are plain function pointers with no room for context, so they report through
// globals that have to be cleared here.
class MixerParamHeader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Calls = 0;
        g_LastRecord = nullptr;
    }
};

// The header is packed, with a pointer at 20 and a 64-bit value at 12, so fields are copied out
// instead of read through a cast pointer.
template <typename T>
T ReadAt(const void* record, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(T));
    return value;
}

}  // namespace

// The header takes 41 bytes, the last being the single byte at 40. Records derived from it put
// their own fields from 41 on.
TEST_F(MixerParamHeader, TypeIdConstructorWritesTheWireDefaults)
{
    ZSMixerParam p(4019);
    EXPECT_EQ(ReadAt<int32_t>(&p, 0), 0);
    EXPECT_EQ(ReadAt<int32_t>(&p, 4), 2);
    EXPECT_EQ(ReadAt<int32_t>(&p, 8), 0);
    EXPECT_EQ(ReadAt<int64_t>(&p, 12), 0);
    EXPECT_EQ(ReadAt<void*>(&p, 20), nullptr);
    EXPECT_EQ(ReadAt<int32_t>(&p, 28), 4019);
    EXPECT_EQ(ReadAt<int32_t>(&p, 32), -1);
    EXPECT_EQ(ReadAt<int32_t>(&p, 36), 0);
    EXPECT_EQ(ReadAt<uint8_t>(&p, 40), 1);
}

// The callback belongs to the source. If the copy took it along, destroying both records would run
// it twice for one resource.
TEST_F(MixerParamHeader, CopyConstructionDropsExtra2AndTheCallback)
{
    ZSMixerParam src(7);
    src.m_Size = 5;
    src.m_Extra1 = 6;
    src.m_Extra2 = 0x1122334455667788LL;
    src.m_Value = 9;
    src.m_Extra3 = 10;
    src.m_Extra4 = 11;
    src.m_pfnFree = &CountingFree;
    {
        // The copy lives in an inner scope, so its destructor has already run when the call count
        // is checked.
        ZSMixerParam copy(src);
        EXPECT_EQ(copy.m_Size, 5);
        EXPECT_EQ(copy.m_Kind, 2);
        EXPECT_EQ(copy.m_Extra1, 6);
        EXPECT_EQ(copy.m_Extra2, 0);
        EXPECT_EQ(copy.m_pfnFree, nullptr);
        EXPECT_EQ(copy.m_Type, 7);
        EXPECT_EQ(copy.m_Value, 9);
        EXPECT_EQ(copy.m_Extra3, 10);
        EXPECT_EQ(copy.m_Extra4, 11);
    }
    EXPECT_EQ(g_Calls, 0) << "the copy must not run the source's callback";
    // Cleared so that the source's destructor does not run the callback at the end of the test.
    src.m_pfnFree = nullptr;
}

// Unlike copy construction, assignment does take m_Extra2. The type and the callback stay because
// the destination goes on being the same kind of record with its own resource to release.
TEST_F(MixerParamHeader, AssignmentKeepsTypeAndCallbackOfTheDestination)
{
    ZSMixerParam src(7);
    src.m_Extra2 = 42;
    src.m_Value = 3;
    src.m_pfnFree = &OtherFree;
    {
        ZSMixerParam dst(8);
        dst.m_pfnFree = &CountingFree;
        dst = src;
        EXPECT_EQ(dst.m_Type, 8);
        EXPECT_EQ(dst.m_pfnFree, &CountingFree);
        EXPECT_EQ(dst.m_Extra2, 42);
        EXPECT_EQ(dst.m_Value, 3);
    }
    // The destination ran its own callback once; had it taken over the source's, the total would
    // be 100.
    EXPECT_EQ(g_Calls, 1);
    src.m_pfnFree = nullptr;
}

TEST_F(MixerParamHeader, DestructorRunsTheCallbackOnceWithTheRecord)
{
    const ZSMixerParam* address = nullptr;
    {
        ZSMixerParam p(1);
        address = &p;
        p.m_pfnFree = &CountingFree;
    }
    EXPECT_EQ(g_Calls, 1);
    // By now the record is gone, so the address is only compared, never dereferenced.
    EXPECT_EQ(g_LastRecord, address);

    {
        ZSMixerParam p(1);
    }
    EXPECT_EQ(g_Calls, 1) << "a null callback does nothing";
}

// Covers both ways a heap record dies: the delete function, which accepts null, and a plain delete
// through unique_ptr. Each adds one call.
TEST_F(MixerParamHeader, DeleteMixerParamRunsTheCallbackAndFreesTheHeapBlock)
{
    ZSMixerParam* p = new ZSMixerParam(2);
    p->m_pfnFree = &CountingFree;
    DeleteMixerParam(p);
    EXPECT_EQ(g_Calls, 1);
    DeleteMixerParam(nullptr);
    EXPECT_EQ(g_Calls, 1);

    std::unique_ptr<ZSMixerParamStr> s(new ZSMixerParamStr(2000));
    s->m_pfnFree = &CountingFree;
    s.reset();
    EXPECT_EQ(g_Calls, 2);
}

TEST_F(MixerParamHeader, RawByteCopyKeepsTheDestinationCallback)
{
    ZSMixerParamStr src(2003);
    src.m_pfnFree = &OtherFree;
    src.m_Value = 77;
    {
        ZSMixerParamStr dst(2003);
        dst.m_pfnFree = &CountingFree;
        // Only the header's bytes are copied, although both are text records. The text member
        // holds a pointer into its own record, so copying it raw would leave the destination
        // pointing into the source.
        CopyMixerParamBytes(&dst, &src, sizeof(ZSMixerParam));
        EXPECT_EQ(dst.m_Value, 77);
        EXPECT_EQ(dst.m_pfnFree, &CountingFree);
    }
    EXPECT_EQ(g_Calls, 1);
    src.m_pfnFree = nullptr;
}

// A release function passes itself to FinishRelease. If the stored callback is that same function
// it is only cleared, as running it would release again; a different one is run once. The pointer
// is null afterwards in both cases, so the destructor does nothing more.
TEST_F(MixerParamHeader, FinishReleaseClearsOwnAndRunsForeignOnce)
{
    ZSMixerParam p(1);
    p.m_pfnFree = &CountingFree;
    p.FinishRelease(&CountingFree);
    EXPECT_EQ(p.m_pfnFree, nullptr);
    EXPECT_EQ(g_Calls, 0);

    p.m_pfnFree = &CountingFree;
    p.FinishRelease(&OtherFree);
    EXPECT_EQ(p.m_pfnFree, nullptr);
    EXPECT_EQ(g_Calls, 1);
}

// The text member is a start pointer at 41, the capacity at 49, an end pointer at 57 and the
// characters from 65. With 1023 characters and a terminator the record ends at 65 + 1024 = 1089.
TEST_F(MixerParamHeader, TextRecordStartsEmptyAndCopiesByText)
{
    ZSMixerParamStr s(2000);
    EXPECT_EQ(sizeof(s), 1089u);
    EXPECT_EQ(s.m_Type, 2000);
    EXPECT_TRUE(s.m_Str.empty());
    EXPECT_EQ(s.m_Str.capacity(), 1023u);
    EXPECT_EQ(ReadAt<const char*>(&s, 41), ReadAt<const char*>(&s, 57)) << "begin == end";
    EXPECT_EQ(ReadAt<uint64_t>(&s, 49), 1023u);
    EXPECT_EQ(ReadAt<const char*>(&s, 41), reinterpret_cast<const char*>(&s) + 65)
        << "the text lies in the record's own buffer";

    s.m_Str = "/home/user/session.qrv";
    ZSMixerParamStr copy(s);
    EXPECT_STREQ(copy.m_Str.c_str(), "/home/user/session.qrv");
    // The copy's start pointer must lead into the copy; a bytewise copy would keep the source's
    // address and dangle once the source is gone.
    EXPECT_EQ(ReadAt<const char*>(&copy, 41), reinterpret_cast<const char*>(&copy) + 65);

    ZSMixerParamStr other(2003);
    other = s;
    EXPECT_EQ(other.m_Type, 2003);
    EXPECT_STREQ(other.m_Str.c_str(), "/home/user/session.qrv");
}

TEST_F(MixerParamHeader, ControlIdNamesNothingWhenAllFieldsAreMinusOne)
{
    ZSControlID id;
    EXPECT_EQ(id.m_Size, 32u);
    EXPECT_TRUE(id.IsEmpty());
    ZSControlID other;
    EXPECT_EQ(id, other);
    // One field other than -1 is enough to make the id name something, and 0 counts as a real
    // value.
    other.m_Param = 0;
    EXPECT_FALSE(other.IsEmpty());
    EXPECT_NE(id, other);
    other = id;
    other.m_Size = 99;
    EXPECT_EQ(id, other) << "the size takes no part in equality";
}

// A field of 5 bytes holds 4 characters and the terminator. The unused rest is filled with zeros,
// so no bytes of an earlier text remain in the record.
TEST_F(MixerParamHeader, TextFieldIsCutAtItsWidthAndAlwaysTerminated)
{
    char field[5];
    std::memset(field, 'x', sizeof field);
    CopyTextField(field, sizeof field, "abcdefgh");
    EXPECT_STREQ(field, "abcd");
    CopyTextField(field, sizeof field, "a");
    EXPECT_EQ(std::memcmp(field, "a\0\0\0\0", 5), 0);
    CopyTextField(field, sizeof field, nullptr);
    EXPECT_EQ(field[0], '\0');
    char full[3] = {'a', 'b', 'c'};
    // A field filled to the end without a terminator has its full width as length, so the search
    // never reads beyond it.
    EXPECT_EQ(TextFieldLength(full, 3), 3u);
    // A UTF-8 text too long for the field loses whole characters, never the tail of one: the field
    // keeps what the console can read as text.
    const struct
    {
        const char* text;
        const char* kept;
    } cuts[] = {
        {"abc\xc3\xa9", "abc"},                     // a two-byte letter across the end
        {"ab\xc3\xa9x", "ab\xc3\xa9"},              // a two-byte letter that ends at the end
        {"a\xe2\x82\xac", "a\xe2\x82\xac"},         // a three-byte symbol that ends at the end
        {"ab\xe2\x82\xac", "ab"},                   // a three-byte symbol across the end
        {"\xf0\x9f\x8e\xb8x", "\xf0\x9f\x8e\xb8"},  // a four-byte symbol that fills the field
        {u8"\U0001F1E9\U0001F1EA", ""},             // a flag whose second half starts at the end
        {u8"abce\u0301z", "abc"},                   // an accent that starts at the end
        {u8"\U0001F44D\U0001F3FD", ""},             // a skin tone that starts at the end
    };
    // Room is 4 bytes. In the first row the two-byte letter would need bytes 4 and 5, so it goes
    // whole and 3 bytes remain. In the flag row the first half alone would fit exactly, yet both
    // halves make one visible character, so nothing is kept.
    for (const auto& c : cuts)
    {
        CopyTextField(field, sizeof field, c.text);
        EXPECT_STREQ(field, c.kept) << c.text;
    }
}

// The text fills 384 bytes from 68 up to m_Scope at 452. The extended form adds two 4-byte fields
// after byte 460, and its size field says 468.
TEST(MixerControl, DefaultsAndTheExtendedForm)
{
    ZSMixerControl control;
    ZSMixerControlExt assignment(2);
    recordtest::CheckRows({
        RECORD_FIELD(control, m_Size, 0, int32_t, 460),
        RECORD_FIELD(control, m_Kind, 4, int32_t, 0),
        RECORD_FIELD(control, m_Extra1, 8, int32_t, 0),
        RECORD_FIELD(control, m_Extra2, 12, int64_t, 0),
        RECORD_FIELD(control, m_ControlType, 20, int32_t, 0),
        RECORD_FIELD(control, m_ControlRef.m_Size, 24, uint64_t, 32),
        RECORD_FIELD(control, m_ControlRef.m_TrackType, 32, int32_t, -1),
        RECORD_FIELD(control, m_ControlRef.m_TrackIndex, 36, int32_t, -1),
        RECORD_FIELD(control, m_ControlRef.m_Section, 40, int32_t, -1),
        RECORD_FIELD(control, m_ControlRef.m_Param, 52, int32_t, -1),
        RECORD_FIELD(control, m_ValueSelector, 56, int32_t, 0),
        RECORD_FIELD(control, m_Value, 60, double, 0.0),
        RECORD_OFFSET(control, m_Text, 68),
        RECORD_FIELD(control, m_Scope, 452, int32_t, -1),
        RECORD_FIELD(control, m_ScopeExtra, 456, int32_t, -1),
        RECORD_FIELD(assignment, m_Size, 0, int32_t, 468),
        RECORD_FIELD(assignment, m_ControlType, 20, int32_t, 2),
        RECORD_FIELD(assignment, m_ExtA, 460, int32_t, 0),
        RECORD_FIELD(assignment, m_ExtB, 464, int32_t, 0),
    });
    EXPECT_TRUE(recordtest::AllBytes(&control, 68, 384, 0));

    control.SetTrackID(ZSTrackID(11, 3));
    EXPECT_EQ(control.GetTrackID(), ZSTrackID(11, 3));
    assignment.SetPayloadTrackID(ZSTrackID(0, 7));
    // The payload holds the track type in the low 32 bits and the index in the high 32. Type 0
    // with index 7 becomes 7 << 32; the other way, 0xFFFFFFFF00000001 reads as type 1, index -1.
    EXPECT_EQ(assignment.GetPayload(), (uint64_t(7) << 32) | 0u);
    assignment.SetPayload(0xFFFFFFFF00000001ULL);
    EXPECT_EQ(assignment.GetPayloadTrackID(), ZSTrackID(1, -1));
}
