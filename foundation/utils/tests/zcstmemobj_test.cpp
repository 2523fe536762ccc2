// Memory objects: growth policy, failed growth, ownership hand-over and the typed vector.
#include "zcstmemobj.h"
#include "zcstmemobjstream.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace tqTarnoV12_3_0_112::Utils;

namespace {

// More than any heap can give: malloc and realloc refuse it without touching anything.
const size_t kRefusedSize = static_cast<size_t>(PTRDIFF_MAX) - 4096;

ZCStMemObj MakeObj(const char* text)
{
    return ZCStMemObj(text, std::strlen(text));
}

std::string Text(const ZCStConstMemObj& obj)
{
    return std::string(static_cast<const char*>(obj.GetPtr()), obj.GetPtrSize());
}

}  // namespace

TEST(ZTPtr, RawBlocks)
{
    void* p = nullptr;
    EXPECT_EQ(ResizeZTPtr(p, 0), eNoErr);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(NewZTPtr(0), nullptr);

    ASSERT_EQ(ResizeZTPtr(p, 16), eNoErr);
    ASSERT_NE(p, nullptr);
    // A live block resized to 0 stays a block that can be grown again.
    EXPECT_EQ(ResizeZTPtr(p, 0), eNoErr);
    EXPECT_NE(p, nullptr);
    ASSERT_EQ(ResizeZTPtr(p, 8), eNoErr);
    std::memcpy(p, "abcdefgh", 8);

    // A failed resize keeps the old block and reports the heap's memory code.
    void* before = p;
    EXPECT_EQ(ResizeZTPtr(p, kRefusedSize), eMemOutOfMemory);
    EXPECT_EQ(p, before);
    EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);

    void* copy = reinterpret_cast<void*>(1);
    EXPECT_EQ(DuplicateZTPtr(p, 8, copy), eNoErr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, "abcdefgh", 8), 0);
    DisposeZTPtr(copy);
    copy = reinterpret_cast<void*>(1);
    EXPECT_EQ(DuplicateZTPtr(nullptr, 8, copy), eNoErr);
    EXPECT_EQ(copy, nullptr);

    DisposeZTPtr(p);
    EXPECT_EQ(p, nullptr);
    DisposeZTPtr(p);  // a second dispose of a null pointer does nothing
}

TEST(ZCStMemObj, GrowthPolicy)
{
    ZCStMemObj obj;
    EXPECT_TRUE(obj.Empty());

    // AppendAndReserve doubles the need; a later append within the capacity does not reallocate.
    ASSERT_EQ(obj.AppendAndReserve("0123456789", 10), eNoErr);
    EXPECT_EQ(obj.GetPtrSize(), 10u);
    EXPECT_EQ(obj.GetAllocatedPtrSize(), 20u);
    void* block = obj.GetPtr();
    ASSERT_EQ(obj.AppendAndReserve("abcde", 5), eNoErr);
    EXPECT_EQ(obj.GetPtr(), block);
    EXPECT_EQ(Text(obj), "0123456789abcde");

    // The exact operations grow to exactly what is needed.
    ASSERT_EQ(obj.Append("ABCDEFGHIJ", 10), eNoErr);
    EXPECT_EQ(obj.GetAllocatedPtrSize(), 25u);
    ASSERT_EQ(obj.ReserveHeadroom(5), eNoErr);
    EXPECT_EQ(obj.GetAllocatedPtrSize(), 30u);
    ASSERT_EQ(obj.ReservePtr(10), eNoErr);
    EXPECT_EQ(obj.GetAllocatedPtrSize(), 30u);
    EXPECT_EQ(obj.GetPtrSize(), 25u);

    // Shrinking only lowers the size.
    ZCStMemObj eight("abcdefgh", 8);
    ASSERT_EQ(eight.ResizePtr(3), eNoErr);
    EXPECT_EQ(eight.GetPtrSize(), 3u);
    EXPECT_EQ(eight.GetAllocatedPtrSize(), 8u);
    block = eight.GetPtr();
    ASSERT_EQ(eight.ResizePtr(8), eNoErr);
    EXPECT_EQ(eight.GetPtr(), block);

    // Assign of nothing empties the object and keeps its block.
    EXPECT_EQ(eight.Assign(nullptr, 10), eNoErr);
    EXPECT_EQ(eight.GetPtrSize(), 0u);
    EXPECT_EQ(eight.GetAllocatedPtrSize(), 8u);
    EXPECT_EQ(eight.GetPtr(), block);
    ASSERT_EQ(eight.Assign("0123456789", 10), eNoErr);
    EXPECT_EQ(eight.GetAllocatedPtrSize(), 10u);
    EXPECT_EQ(Text(eight), "0123456789");
}

TEST(ZCStMemObj, ResizePtrAlign)
{
    ZCStMemObj obj("abcde", 5);
    ASSERT_EQ(obj.ResizePtrAlign(4, 0), eNoErr);
    ASSERT_EQ(obj.GetPtrSize(), 8u);
    EXPECT_EQ(std::memcmp(obj.GetPtr(), "abcde\0\0\0", 8), 0);
    void* block = obj.GetPtr();
    ASSERT_EQ(obj.ResizePtrAlign(4, 'x'), eNoErr);
    EXPECT_EQ(obj.GetPtrSize(), 8u);
    EXPECT_EQ(obj.GetPtr(), block);
    EXPECT_EQ(obj.ResizePtrAlign(0, 'x'), eNoErr);  // no alignment: nothing to do, no division by 0
    EXPECT_EQ(obj.GetPtrSize(), 8u);
}

TEST(ZCStMemObj, FailedGrowthChangesNothing)
{
    ZCStMemObj obj("abc", 3);
    const void* block = obj.GetPtr();
    const char* tail = "xyz";

    struct Case
    {
        const char* name;
        int (*grow)(ZCStMemObj&, const char*);
    };
    const Case cases[] = {
        {"Append", [](ZCStMemObj& o, const char* d) { return o.Append(d, kRefusedSize); }},
        {"AppendAndReserve", [](ZCStMemObj& o, const char* d) { return o.AppendAndReserve(d, kRefusedSize); }},
        // size + n wraps around: must be refused, not turned into a tiny block.
        {"AppendAndReserveWrap", [](ZCStMemObj& o, const char* d) { return o.AppendAndReserve(d, SIZE_MAX - 1); }},
        {"AppendWrap", [](ZCStMemObj& o, const char* d) { return o.Append(d, SIZE_MAX - 1); }},
        {"Assign", [](ZCStMemObj& o, const char* d) { return o.Assign(d, kRefusedSize); }},
        {"ReservePtr", [](ZCStMemObj& o, const char*) { return o.ReservePtr(kRefusedSize); }},
        {"ReserveHeadroom", [](ZCStMemObj& o, const char*) { return o.ReserveHeadroom(kRefusedSize); }},
        {"ResizePtr", [](ZCStMemObj& o, const char*) { return o.ResizePtr(kRefusedSize); }},
        {"ResizePtrDelta", [](ZCStMemObj& o, const char*) { return o.ResizePtrDelta(SIZE_MAX - 1); }},
        {"ResizePtrAlign", [](ZCStMemObj& o, const char*) { return o.ResizePtrAlign(kRefusedSize, 'x'); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.grow(obj, tail), eMemOutOfMemory);
        EXPECT_EQ(obj.GetPtr(), block);
        EXPECT_EQ(obj.GetPtrSize(), 3u);
        EXPECT_EQ(obj.GetAllocatedPtrSize(), 3u);
        EXPECT_EQ(Text(obj), "abc");
    }
    EXPECT_EQ(obj.InPlaceAppendAndReserve(kRefusedSize), nullptr);
    EXPECT_EQ(obj.GetPtrSize(), 3u);

    ZCStConstMemObj huge(kRefusedSize);
    EXPECT_EQ(huge.GetPtr(), nullptr);  // a failed constructor leaves nothing, not a lying size
    EXPECT_EQ(huge.GetPtrSize(), 0u);
}

TEST(ZCStMemObj, SelfAppendSurvivesReallocation)
{
    ZCStMemObj obj("abcd", 4);
    ASSERT_EQ(obj.Append(obj), eNoErr);
    EXPECT_EQ(Text(obj), "abcdabcd");
    ASSERT_EQ(obj.AppendAndReserve(static_cast<const char*>(obj.GetPtr()) + 6, 2), eNoErr);
    EXPECT_EQ(Text(obj), "abcdabcdcd");
    ASSERT_EQ(obj.Assign(static_cast<const char*>(obj.GetPtr()) + 2, 4), eNoErr);
    EXPECT_EQ(Text(obj), "cdab");
}

// The small case above may grow in place, so it cannot see a source left behind in the old block.
// Doubling by self-append until the allocator has moved the block (at the latest when the block
// crosses the mmap threshold) proves the source is re-pointed: reading the freed block instead
// would copy the allocator's free-list words or fault.
TEST(ZCStMemObj, SelfAppendFollowsTheBlockWhenItMoves)
{
    ZCStMemObj obj("0123456789abcdef", 16);
    std::string expected = "0123456789abcdef";
    int moves = 0;
    while (obj.GetPtrSize() < (4u << 20) && moves < 3)
    {
        const void* before = obj.GetPtr();
        ASSERT_EQ(obj.Append(obj), eNoErr);
        expected += expected;
        if (obj.GetPtr() != before)
            ++moves;
        ASSERT_EQ(obj.GetPtrSize(), expected.size());
        ASSERT_EQ(0, std::memcmp(obj.GetPtr(), expected.data(), expected.size())) << "at size " << expected.size();
    }
    EXPECT_GT(moves, 0) << "the block never moved, so the self-append was not exercised";
}

TEST(ZCStMemObj, InPlaceAppend)
{
    ZCStMemObj obj("ab", 2);
    char* where = static_cast<char*>(obj.InPlaceAppendAndReserve(3));
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where, static_cast<char*>(obj.GetPtr()) + 2);
    std::memcpy(where, "cde", 3);
    EXPECT_EQ(Text(obj), "abcde");
    EXPECT_EQ(obj.GetAllocatedPtrSize(), 10u);
}

TEST(ZCStMemObj, CopyMoveAndHandOver)
{
    ZCStMemObj a = MakeObj("hello");
    ZCStMemObj b(a);
    EXPECT_NE(a.GetPtr(), b.GetPtr());
    EXPECT_TRUE(a == b);

    // Copy assignment into a larger block reuses it; into a smaller one reallocates exactly.
    ZCStMemObj big(64);
    void* bigBlock = big.GetPtr();
    big = a;
    EXPECT_EQ(big.GetPtr(), bigBlock);
    EXPECT_EQ(big.GetPtrSize(), 5u);
    EXPECT_EQ(big.GetAllocatedPtrSize(), 64u);
    ZCStMemObj small("x", 1);
    small = a;
    EXPECT_EQ(small.GetAllocatedPtrSize(), 5u);
    EXPECT_EQ(Text(small), "hello");

    ZCStMemObj moved(std::move(b));
    EXPECT_EQ(b.GetPtr(), nullptr);
    EXPECT_EQ(b.GetAllocatedPtrSize(), 0u);
    EXPECT_EQ(Text(moved), "hello");
    ZCStMemObj& alias = moved;  // through a reference, so compilers do not object
    moved = std::move(alias);   // self move keeps the block
    EXPECT_EQ(Text(moved), "hello");

    void* given = nullptr;
    size_t givenSize = 0;
    moved.GiveAway(given, givenSize);
    EXPECT_EQ(givenSize, 5u);
    EXPECT_TRUE(moved.Empty());
    DisposeZTPtr(given);  // the only free of the block; moved's destructor frees nothing

    ZCStMemObj x = MakeObj("xx"), y = MakeObj("yyy");
    ZCStMemObj::Swap(x, y);
    EXPECT_EQ(Text(x), "yyy");
    EXPECT_EQ(Text(y), "xx");
    x.TakeOver(y);
    EXPECT_EQ(Text(x), "xx");
    EXPECT_TRUE(y.Empty());
}

TEST(ZCStMemObj, Compare)
{
    ZCStMemObj three = MakeObj("zzz"), five = MakeObj("aaaaa");
    EXPECT_EQ(ZCStConstMemObj::Compare(three, five), -2);
    EXPECT_EQ(ZCStConstMemObj::Compare(five, three), 2);
    ZCStMemObj abc = MakeObj("abc"), abd = MakeObj("abd");
    EXPECT_LT(ZCStConstMemObj::Compare(abc, abd), 0);
    EXPECT_GT(ZCStConstMemObj::Compare(abd, abc), 0);
    EXPECT_EQ(ZCStConstMemObj::Compare(abc, MakeObj("abc")), 0);
    EXPECT_TRUE(abc != abd);
}

TEST(ZCStMemObjVec, FixedStringsSurviveGrowth)
{
    ZCStMemObj storage;
    ZCStMemObjVec<ZCFixedString<15>> vec(storage);
    for (int i = 0; i < 40; ++i)
    {
        ZCFixedString<15> name("name ");
        name << i;
        vec.push_back(name);
    }
    ASSERT_EQ(vec.size(), 40u);
    EXPECT_GE(vec.capacity(), 40u);
    int i = 0;
    for (ZCFixedString<15>* it = vec.begin(); it != vec.end(); ++it, ++i)
    {
        ZCFixedString<15> expected("name ");
        expected << i;
        EXPECT_STREQ(it->c_str(), expected.c_str());
        // Each element's pointers point into its own slot.
        EXPECT_GE(it->c_str(), reinterpret_cast<const char*>(it));
        EXPECT_LT(it->c_str(), reinterpret_cast<const char*>(it + 1));
        EXPECT_EQ(it->end(), it->c_str() + it->size());
    }

    // Growth doubles the capacity.
    ZCStMemObj small;
    ZCStMemObjVec<ZCFixedString<15>> growing(small);
    growing.reserve(3);
    EXPECT_EQ(growing.capacity(), 3u);
    for (int k = 0; k < 4; ++k)
        growing.push_back(ZCFixedString<15>("x"));
    EXPECT_EQ(growing.capacity(), 6u);

    const size_t capacity = vec.capacity();
    vec.clear();
    EXPECT_EQ(vec.size(), 0u);
    EXPECT_EQ(vec.capacity(), capacity);

    ZCStMemObjVecConst<ZCFixedString<15>> view(storage);
    EXPECT_EQ(view.begin(), view.end());
}

TEST(ZCStMemObjStream, ReadsInPlace)
{
    ZCStMemObj obj = MakeObj("menu:\n  - one\n");
    ZCStMemObjStream stream(obj);
    EXPECT_EQ(stream.rdbuf()->in_avail(), 14);
    std::string line;
    ASSERT_TRUE(std::getline(stream, line));
    EXPECT_EQ(line, "menu:");
    EXPECT_EQ(stream.rdbuf()->in_avail(), 8);
    ASSERT_TRUE(std::getline(stream, line));
    EXPECT_EQ(line, "  - one");
    EXPECT_FALSE(std::getline(stream, line));

    stream.clear();
    stream.seekg(2);
    EXPECT_EQ(stream.get(), 'n');

    ZCStMemObj empty;
    ZCStMemObjStream none(empty);
    EXPECT_EQ(none.get(), std::char_traits<char>::eof());
}

// The channel context menu parses the engine's preset-menu YAML straight out of the memory object.
TEST(ZCStMemObjStream, FeedsAYamlParser)
{
    ZCStMemObj obj = MakeObj("Presets:\n  - name: Vocal\n    id: 3\n  - name: Kick\n    id: 7\n");
    ZCStMemObjStream stream(obj);
    const YAML::Node root = YAML::Load(stream);
    ASSERT_TRUE(root["Presets"].IsSequence());
    ASSERT_EQ(root["Presets"].size(), 2u);
    EXPECT_EQ(root["Presets"][1]["name"].as<std::string>(), "Kick");
    EXPECT_EQ(root["Presets"][0]["id"].as<int>(), 3);
}
