// Resource keys (text form, equality, the table order), resource data moves and the default
// converter.
#include "rm/zcreskey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

using namespace tqTarnoV12_3_0_112;

namespace {

// The text form is type, slash, ID, and then an exclamation mark and the name when there is one.
TEST(ZCResKeyTest, TextFormOfNumericFourCCAndNamedKeys)
{
    ZCResKey icon("ICON", short(-5));
    EXPECT_STREQ(icon.str().c_str(), "ICON/-5");
    icon.m_Name = "x";
    EXPECT_STREQ(icon.str().c_str(), "ICON/-5!x");

    // The code's highest byte is the first character. Here that byte is zero, which ends the text
    // at once; 0x41424344 below gives A, B, C, D.
    EXPECT_STREQ(ZCResKey("T", ZCFourCC(0x00414243u)).m_ID.c_str(), "");
    EXPECT_STREQ(ZCResKey("T", ZCFourCC(0x41424344u)).m_ID.c_str(), "ABCD");

    const ZCResKey empty;
    EXPECT_STREQ(empty.m_Type.c_str(), "????");
    EXPECT_TRUE(empty.m_ID.empty());
    EXPECT_EQ(empty.m_Converter, RM::GetDefaultResConverter());
}

TEST(ZCResKeyTest, EqualityAndTableOrder)
{
    // When aLess and bLess are both false, the table takes the two keys for the same entry,
    // whatever == says.
    struct Case
    {
        ZCResKey a, b;
        bool equal, aLess, bLess;
    };
    ZCResKey named("PNG_", "128");
    named.m_Name = "small";
    // Text order puts "10" before "9" because '1' sorts before '9'. In the ABC and abd row the
    // type decides, case aside, before the IDs "1" and "0" are looked at.
    const Case cases[] = {
        // Types differ only in case: not equal, yet the same table slot.
        {ZCResKey("PNG_", "1"), ZCResKey("png_", "1"), false, false, false},
        // Names are not compared by ==, but they are ordered (the empty name first).
        {ZCResKey("PNG_", "128"), named, true, true, false},
        // Ids compare as text.
        {ZCResKey("PNG_", "10"), ZCResKey("PNG_", "9"), false, true, false},
        {ZCResKey("ABC", "1"), ZCResKey("abd", "0"), false, true, false},
        {ZCResKey("PNG_", "7"), ZCResKey("PNG_", "7"), true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a.str().c_str() + std::string(" vs ") + c.b.str().c_str());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a < c.b, c.aLess);
        EXPECT_EQ(c.b < c.a, c.bLess);
    }
}

// The use count shows who holds the converter: the local variable is one holder, and each key that
// shares it adds one.
TEST(ZCResKeyTest, CopiesShareTheConverterAndMovesTakeItOver)
{
    auto converter = std::make_shared<ZCDefaultResConvert>();
    ZCResKey key("PNG_", "1");
    key.m_Converter = converter;
    key.m_Name = "n";
    EXPECT_EQ(converter.use_count(), 2);
    {
        ZCResKey copy(key);
        EXPECT_EQ(converter.use_count(), 3);
        ZCResKey assigned;
        // The key gives up its default converter and joins the holders: local, key, copy and
        // assigned make four.
        assigned = key;
        EXPECT_EQ(converter.use_count(), 4);
        // Assigned to itself, through a reference so the compiler takes it as meant.
        const ZCResKey& self = assigned;
        assigned = self;
        EXPECT_EQ(converter.use_count(), 4);
        EXPECT_STREQ(assigned.str().c_str(), "PNG_/1!n");
    }
    // Both inner keys are gone and have given back their shares.
    EXPECT_EQ(converter.use_count(), 2);

    // The count stays at two because the share passes from key to moved. A copy would have made it
    // three.
    ZCResKey moved(std::move(key));
    EXPECT_EQ(converter.use_count(), 2);
    EXPECT_EQ(key.m_Converter, nullptr);
    EXPECT_STREQ(key.str().c_str(), "PNG_/1!n");  // the source keeps its texts
    EXPECT_EQ(moved.m_Converter, converter);
}

TEST(ZCResKeyTest, FourCharacterCodes)
{
    EXPECT_EQ(ZCFourCC("PNGN").GetCode(), 0x504E474Eu);
    EXPECT_EQ(ZCFourCC("nada").GetCode(), 0x6E616461u);
    EXPECT_EQ(ZCFourCC("abc").GetCode(), 0x3F3F3F3Fu);
    EXPECT_EQ(ZCFourCC("abcde").GetCode(), 0x3F3F3F3Fu);
}

// Follows one data object through the converter: from raw, back to raw in three situations, then
// release. Each step starts from the state the previous one left, so the order matters.
TEST(ZCDefaultResConvertTest, ConvertsInPlaceAndReleasesTheRawBytes)
{
    ZCDefaultResConvert converter;
    EXPECT_EQ(converter.GetCode().GetCode(), ZCFourCC("nada").GetCode());
    EXPECT_EQ(converter.GetSecondCode().GetCode(), 0x3F3F3F3Fu);
    EXPECT_EQ(converter.GetUserData(), nullptr);

    RM::ZCResData data;
    ASSERT_EQ(data.m_Raw.Assign("0123456789", 10), 0);
    ASSERT_EQ(converter.ConvertFromRaw(data), 0);
    // The converted pointer is the raw block itself, so it is valid just as long as that block is.
    EXPECT_EQ(data.ptr(), data.m_Raw.GetPtr());
    EXPECT_EQ(data.size(), 10u);
    EXPECT_STREQ(data.m_Kind.c_str(), "ZCStMemeObj");

    // Already in step: nothing is copied, the block stays the same.
    void* before = data.m_Raw.GetPtr();
    ASSERT_EQ(converter.ConvertToRaw(data), 0);
    EXPECT_EQ(data.m_Raw.GetPtr(), before);

    // A shorter view of the same block shortens the raw bytes.
    data.m_Size = 4;
    // The pointer still matches the raw block but the size does not, so the raw size drops from 10
    // to 4 and the first bytes stay.
    ASSERT_EQ(converter.ConvertToRaw(data), 0);
    EXPECT_EQ(data.m_Raw.GetPtrSize(), 4u);
    EXPECT_EQ(memcmp(data.m_Raw.GetPtr(), "0123", 4), 0);

    // Another block is copied in.
    const char other[] = "abcdef";
    // The cast is needed because m_Ptr is not const. The array is a local, so the converter has to
    // copy it and must not take it over.
    data.m_Ptr = const_cast<char*>(other);
    data.m_Size = 6;
    ASSERT_EQ(converter.ConvertToRaw(data), 0);
    EXPECT_NE(data.m_Raw.GetPtr(), static_cast<const void*>(other));
    EXPECT_EQ(memcmp(data.m_Raw.GetPtr(), "abcdef", 6), 0);

    ASSERT_EQ(converter.ReleaseConverted(data), 0);
    EXPECT_TRUE(data.m_Raw.Empty());
    EXPECT_EQ(data.ptr(), nullptr);
    EXPECT_EQ(data.size(), 0u);
    EXPECT_STREQ(data.m_Kind.c_str(), "ZCStMemeObj:Released");
}

TEST(ZCResDataTest, MoveTakesEverythingAndEmptiesTheSource)
{
    RM::ZCResData source;
    ASSERT_EQ(source.m_Raw.Assign("abc", 3), 0);
    // The pointer refers into the object's own raw block. A move must carry both together, or the
    // target would point into memory it does not own.
    source.m_Ptr = source.m_Raw.GetPtr();
    source.m_Size = 3;
    source.m_Kind = "ZCStMemeObj";
    RM::ZCResData target(std::move(source));
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(target.ptr(), target.m_Raw.GetPtr());
    EXPECT_STREQ(target.m_Kind.c_str(), "ZCStMemeObj");
    // The source must let go of the pointer as well, since the block now belongs to the target.
    EXPECT_EQ(source.ptr(), nullptr);
    EXPECT_EQ(source.size(), 0u);
    EXPECT_TRUE(source.m_Kind.empty());

    RM::ZCResData& self = target;
    // Moving an object onto itself must keep its contents. An assignment that emptied the target
    // first would lose the three bytes.
    target = std::move(self);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(memcmp(target.ptr(), "abc", 3), 0);
}

}  // namespace
