// The shared native handle registry: sharing by description, counting, deletion at zero. The
// registry is process-wide; each test uses descriptions of its own so the tests stay independent.
#include "nativegdi.h"
#include "nativehandles.h"
#include "zcnativehandleregistry.h"
#include "zmurmurhash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace tqTarnoV12_3_0_112::PluginViewManager;

namespace {

// Equal arguments have to give equal descriptions, because the tests rely on two such calls
// leading AcquireFont to one shared font. The bold flag changes nothing but the weight.
tqNative::LogFontRecord Font(const char* face, int height, bool bold = false)
{
    tqNative::LogFontRecord record;
    // At most size - 1 bytes are copied, so a longer face name is cut and the last byte keeps the
    // value the record was initialised with.
    std::strncpy(record.faceName, face, sizeof record.faceName - 1);
    record.height = height;
    record.weight = bold ? tqNative::kFontWeightBold : tqNative::kFontWeightNormal;
    return record;
}

}  // namespace

TEST(MurmurHash64A, KnownVectors)
{
    // Published results of the algorithm.
    EXPECT_EQ(MurmurHash64A("fransisco", 9, 1), 0x083FDAF4A6D0D3D9ULL);
    EXPECT_EQ(MurmurHash64A("aaaa", 4, 0x9747B28C), 0x41DA53FDABAF04C8ULL);
    // With length and seed both zero the state starts at 0, and the final shifts and
    // multiplications keep it there.
    EXPECT_EQ(MurmurHash64A("", 0, 0), 0u);
    // Every tail length changes the result.
    const char text[] = "0123456789abcdef";
    // Each n is compared with n + 1, so the loop covers lengths 8 to 16: one full 8-byte block,
    // that block with tails of 1 to 7 bytes, and at the end two full blocks (15 against 16).
    for (std::size_t n = 8; n < 16; ++n)
        EXPECT_NE(MurmurHash64A(text, n, 0), MurmurHash64A(text, n + 1, 0)) << n;
}

TEST(NativeHandleRegistry, EqualFontDescriptionsShareOneFontUntilTheLastHolderGoes)
{
    auto& registry = ZCNativeHandleRegistry::Instance();
    // Live objects are counted for the whole process, so the checks compare with this starting
    // value and not with zero.
    const std::size_t fontsBefore = tqNative::LiveCount(tqNative::Kind::Font);
    tqNative::Handle handle;
    {
        ZCSharedFont a = registry.AcquireFont(Font("Registry Share", 13));
        ZCSharedFont b = registry.AcquireFont(Font("Registry Share", 13));
        ASSERT_FALSE(a.IsNull());
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_EQ(registry.ReferenceCount(eRegistryFontPool, a.Get()), 2);
        EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Font), fontsBefore + 1);
        // A plain copy of the handle takes no reference. It stays usable as a number after the
        // holders are gone, which the checks behind the block need.
        handle = a.Get();

        // Same face and height, other weight: the weight has to be part of what tells descriptions
        // apart, or the bold request would get the normal font.
        ZCSharedFont bold = registry.AcquireFont(Font("Registry Share", 13, true));
        EXPECT_NE(bold.Get(), a.Get());
        tqNative::LogFontRecord read;
        ASSERT_TRUE(tqNative::FontGetRecord(bold.Get(), read));
        EXPECT_EQ(read.weight, tqNative::kFontWeightBold);

        // Resetting one of two holders takes the count from 2 to 1, so the font must survive
        // through a.
        b.Reset();
        EXPECT_TRUE(tqNative::IsLive(handle));
        EXPECT_EQ(registry.ReferenceCount(eRegistryFontPool, handle), 1);
    }
    // The end of the block destroyed a and bold, the last holders of their fonts, and a count of
    // zero deletes the native object at once.
    EXPECT_FALSE(tqNative::IsLive(handle));
    // -1 says that the pool has no entry for the handle; the entry goes together with the font.
    EXPECT_EQ(registry.ReferenceCount(eRegistryFontPool, handle), -1);
    EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Font), fontsBefore);
}

TEST(NativeHandleRegistry, PensDifferByColourAndHoldersCountCopies)
{
    auto& registry = ZCNativeHandleRegistry::Instance();
    const std::size_t pensBefore = tqNative::LiveCount(tqNative::Kind::Pen);
    {
        ZCSharedPen red = registry.AcquirePen(tqNative::kPenSolid, 1, tqNative::MakeColour(250, 1, 2));
        ZCSharedPen blue = registry.AcquirePen(tqNative::kPenSolid, 1, tqNative::MakeColour(2, 1, 250));
        EXPECT_NE(red.Get(), blue.Get());
        tqNative::PenInfo info;
        ASSERT_TRUE(tqNative::PenGetInfo(blue.Get(), info));
        EXPECT_EQ(info.colour, tqNative::MakeColour(2, 1, 250));
        EXPECT_EQ(info.width, 1);

        // Copying a holder adds a reference to the same pen and creates no second one.
        ZCSharedPen copy(red);
        EXPECT_EQ(registry.ReferenceCount(eRegistryPenPool, red.Get()), 2);
        ZCSharedPen assigned;
        assigned = blue;
        EXPECT_EQ(registry.ReferenceCount(eRegistryPenPool, blue.Get()), 2);
        assigned = red;  // blue loses one holder, red gains one
        EXPECT_EQ(registry.ReferenceCount(eRegistryPenPool, blue.Get()), 1);
        // The three holders of red are now red, copy and assigned.
        EXPECT_EQ(registry.ReferenceCount(eRegistryPenPool, red.Get()), 3);
        // Moving hands the reference over: the source becomes null and the count stays at 3.
        // Counting the move as a copy would give 4 here.
        ZCSharedPen moved(std::move(copy));
        EXPECT_TRUE(copy.IsNull());
        EXPECT_EQ(registry.ReferenceCount(eRegistryPenPool, red.Get()), 3);
        // Five holders were made by now, but they refer to just two pens.
        EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Pen), pensBefore + 2);
    }
    EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Pen), pensBefore);
    // The colour sits from bit 32 up, the first argument from bit 16 and the second in the low
    // bits, so this key is 0x0001020300020003. Fields that overlapped would let different pens
    // share an entry.
    EXPECT_EQ(ZCNativeHandleRegistry::PenKey(2, 3, 0x00010203), (0x00010203ULL << 32) + (2ULL << 16) + 3ULL);
}

TEST(NativeHandleRegistry, SelfAssignmentKeepsTheHandleAlive)
{
    auto& registry = ZCNativeHandleRegistry::Instance();
    ZCSharedFont font = registry.AcquireFont(Font("Registry Self", 11));
    const tqNative::Handle handle = font.Get();
    // The font has a single holder here. An assignment that released the old handle before taking
    // the new reference would reach zero and delete the font it is about to keep.
    ZCSharedFont& alias = font;
    font = alias;
    EXPECT_EQ(font.Get(), handle);
    EXPECT_TRUE(tqNative::IsLive(handle));
    EXPECT_EQ(registry.ReferenceCount(eRegistryFontPool, handle), 1);
}

TEST(NativeHandleRegistry, ReleasingAnUnknownHandleDoesNothing)
{
    auto& registry = ZCNativeHandleRegistry::Instance();
    ZCSharedPen pen = registry.AcquirePen(tqNative::kPenSolid, 3, tqNative::MakeColour(9, 9, 9));
    // Made directly and not through the registry, with the same description as pen. Only the
    // handle value distinguishes the two, so the registry must look up by handle and not by
    // description.
    const tqNative::Handle foreign = tqNative::PenCreate(tqNative::kPenSolid, 3, tqNative::MakeColour(9, 9, 9));
    const std::size_t entries = registry.EntryCount(eRegistryPenPool);
    registry.Release(eRegistryPenPool, foreign);
    registry.Release(eRegistryFontPool, pen.Get());  // known, but to another pool
    // Adding a reference to an unknown handle must not create an entry; the unchanged entry count
    // below shows that.
    registry.AddReference(eRegistryPenPool, foreign);
    EXPECT_TRUE(tqNative::IsLive(foreign));
    EXPECT_TRUE(tqNative::IsLive(pen.Get()));
    EXPECT_EQ(registry.EntryCount(eRegistryPenPool), entries);
    EXPECT_EQ(registry.ReferenceCount(eRegistryPenPool, pen.Get()), 1);
    // The registry never owned this pen, so the test deletes it itself.
    EXPECT_TRUE(tqNative::ObjectDelete(foreign));
}

TEST(NativeHandleRegistry, SystemBitmapsByNumberAndFailedNamesCachedAsNull)
{
    auto& registry = ZCNativeHandleRegistry::Instance();
    const std::size_t bitmapsBefore = tqNative::LiveCount(tqNative::Kind::Bitmap);
    {
        ZCSharedBitmap check = registry.AcquireBitmap(tqNative::kSystemBitmapCheckMark);
        // The argument is a system bitmap's number, not a text, and the second request must find
        // the entry of the first.
        ZCSharedBitmap same = registry.AcquireBitmap(tqNative::kSystemBitmapCheckMark);
        ASSERT_FALSE(check.IsNull());
        EXPECT_EQ(check.Get(), same.Get());
        tqNative::Size size;
        ASSERT_TRUE(tqNative::BitmapGetSize(check.Get(), size));
        EXPECT_GT(size.cx, 0);
        EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Bitmap), bitmapsBefore + 1);
    }
    EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Bitmap), bitmapsBefore);

    // A name the system does not have: null, and the failure is remembered under its key. The
    // remembered failure outlives the test, so every run (--gtest_repeat) asks for a name of its own.
    static int run = 0;
    const std::string name = "no such bitmap here " + std::to_string(++run);
    const std::size_t entries = registry.EntryCount(eRegistryBitmapPool);
    ZCSharedBitmap missing = registry.AcquireBitmap(name.c_str());
    EXPECT_TRUE(missing.IsNull());
    // The failed load itself takes one entry, although there is no handle to count.
    EXPECT_EQ(registry.EntryCount(eRegistryBitmapPool), entries + 1);
    // The second request meets the remembered failure: still null, and the count stays at entries
    // + 1.
    ZCSharedBitmap again = registry.AcquireBitmap(name.c_str());
    EXPECT_TRUE(again.IsNull());
    EXPECT_EQ(registry.EntryCount(eRegistryBitmapPool), entries + 1);
    // A real name is keyed by its hash with seed 0, whereas a pointer that merely carries a small
    // number, such as 32760, is its own key and is never read as text.
    EXPECT_EQ(ZCNativeHandleRegistry::BitmapKey("abc"), MurmurHash64A("abc", 3, 0));
    EXPECT_EQ(ZCNativeHandleRegistry::BitmapKey(reinterpret_cast<const char*>(32760)), 32760u);
}

TEST(NativeHandleRegistry, ConcurrentHoldersLeaveNothingBehind)
{
    auto& registry = ZCNativeHandleRegistry::Instance();
    const std::size_t fontsBefore = tqNative::LiveCount(tqNative::Kind::Font);
    const std::size_t pensBefore = tqNative::LiveCount(tqNative::Kind::Pen);
    std::vector<std::thread> threads;
    // Four threads run 500 rounds each and use the same descriptions, so they compete for the same
    // registry entries.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < 500; ++i)
            {
                // i % 3 gives the heights 10, 11 and 12, and i % 5 below gives five pen colours.
                // With so few descriptions, one thread can drop a last reference just as another
                // asks for the same object.
                ZCSharedFont font = registry.AcquireFont(Font("Registry Threads", 10 + i % 3));
                ZCSharedPen pen = registry.AcquirePen(tqNative::kPenSolid, 1, static_cast<tqNative::ColourRef>(i % 5));
                ZCSharedFont copy = font;
                (void)t;
            }
        });
    // All threads have to be joined before counting, since a running one could still hold a font
    // or pen.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Font), fontsBefore);
    EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Pen), pensBefore);
}
