// Records that own heap memory: surface types (the engine's malloc'd entries), routing memory,
// assignment rules and surface data. Copies must own their own blocks and every block must go
// exactly once, whether a record is destroyed as its own type or through the header alone.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamroutinginformation.h"
#include "zsmixerparamsurfacetypes.h"
#include "zssurfacedata.h"

using namespace tqMixerNS;
using tqTarnoV12_3_0_112::Utils::ZCStMemObj;
using tqTarnoV12_3_0_112::Utils::ZCStMemObjVec;

namespace {

// Builds filled records, clones or assigns them, destroys the source and then reads the copy back,
// so a copy that shares a block with its source shows up. One suite runs the same checks over a
// table of type-erased operations, one row per owning record type; the other tests look at
// entries, capacities and nested lists of particular types. Leaks are measured as growth of the C
// heap. A foreign callback that only counts its calls shows how often a release chain ran; its
// counter is shared, so both fixtures zero it before each test.
int g_ForeignCalls = 0;

// Frees nothing and never touches the record, so a test can put it in m_pfnFree and see the call
// count as its only effect.
int ForeignFree(ZSMixerParam*)
{
    ++g_ForeignCalls;
    return 0;
}

// Owning pointer through the header alone, as generic holders of records keep them.
struct HeaderDeleter
{
    // Only the header type is known here, so the knowledge of what else to release has to come
    // from the record itself, which carries its release function in m_pfnFree.
    void operator()(ZSMixerParam* record) const { DeleteMixerParam(record); }
};
using HeaderPtr = std::unique_ptr<ZSMixerParam, HeaderDeleter>;

// Bytes the C heap has handed out and not taken back.
size_t HeapInUse()
{
    // The figure covers the whole process, not one record, so anything else allocated between two
    // readings is counted too.
    return mallinfo2().uordblks;
}

// Runs an action many times and answers how much the heap grew: a leak of one block per run
// shows as at least runs x block size.
size_t HeapGrowthOver(int runs, const std::function<void()>& action)
{
    action();  // let any one-time allocation happen first
    const size_t before = HeapInUse();
    for (int i = 0; i < runs; ++i)
        action();
    const size_t after = HeapInUse();
    // Both values are unsigned: if the heap shrank, a plain subtraction would wrap to a huge
    // number, so shrinking is reported as zero growth.
    return after > before ? after - before : 0;
}

// Fills a surface-types record the way the engine answers a get: a malloc'd array of entries.
void FillSurfaceTypes(ZSMixerParamSurfaceTypes& record, const std::vector<std::string>& names)
{
    // calloc pairs with the std::free below, which must be able to take this array back on the
    // next fill. Its zeroed bytes also terminate any name that strncpy cuts short.
    auto* entries = static_cast<ZSSurfaceTypeEntry*>(std::calloc(names.size(), sizeof(ZSSurfaceTypeEntry)));
    // A fatal assertion leaves only this helper; the calling test goes on with the record
    // unfilled. calloc may answer null for zero elements, so callers pass at least one name.
    ASSERT_NE(entries, nullptr);
    for (size_t i = 0; i < names.size(); ++i)
    {
        std::strncpy(entries[i].m_Name, names[i].c_str(), sizeof entries[i].m_Name - 1);
        // Entry 0 gets 0x40, entry 1 gets 0x41, entry 2 gets 0x42. The byte lies far behind these
        // short names, so a copy that took only the text would lose it.
        entries[i].m_Name[391] = static_cast<char>(0x40 + i);  // engine bytes after the name travel too
    }
    // free accepts null, so a fresh record without an array and one that was filled before take
    // the same path.
    std::free(record.m_pEntries);
    record.m_pEntries = entries;
    record.m_Count = static_cast<uint32_t>(names.size());
}

// Dereferences every entry up to m_Count without a null check, so it suits only records whose
// count is backed by an array, not the broken answer with a count of 4 and no entries.
std::vector<std::string> Names(const ZSMixerParamSurfaceTypes& record)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < record.m_Count; ++i)
        names.push_back(record.GetEntry(i)->GetName());
    return names;
}

// Three names fix the indexes the tests use: 2 is the last valid entry and 3 the first one
// outside.
const std::vector<std::string> kSurfaceNames = {"MIDI", "Desk Wing", "Fader Pack"};

// The vector object is only a typed view over the list it is given: the elements stay in the list
// when the view goes, and items already there are kept, so a test can preload stale ones.
void AppendItems(ZCStMemObj& list, const std::vector<std::string>& texts)
{
    ZCStMemObjVec<ZCFixedString<15>> items(list);
    for (const std::string& text : texts)
        items.push_back(ZCFixedString<15>(text.c_str()));
}

std::vector<std::string> ItemTexts(ZCStMemObj& list)
{
    std::vector<std::string> texts;
    ZCStMemObjVec<ZCFixedString<15>> items(list);
    for (const ZCFixedString<15>& item : items)
    {
        // Each element's text lives in the element itself, never in another block.
        EXPECT_EQ(item.c_str(), reinterpret_cast<const char*>(&item) + 24);
        texts.push_back(item.c_str());
    }
    return texts;
}

ZSSurfaceData MakeSurface(const char* name, const std::vector<std::string>& items)
{
    ZSSurfaceData surface;
    surface.m_Name = name;
    surface.m_DriverName = "driver";
    surface.m_Info = "info";
    AppendItems(surface.m_Items, items);
    return surface;
}

void FillSurfacesData(ZSMixerParamSurfacesData& record)
{
    ZCStMemObjVec<ZSSurfaceData> list(record.m_Surfaces);
    // The surface is built elsewhere and put into the list by value, so its nested item list has
    // to survive at least that transfer before any record is copied.
    list.push_back(MakeSurface("Wing L", {"fader", "mute", "solo"}));
    list.push_back(MakeSurface("Wing R", {"pan"}));
}

class OwnedMemory : public ::testing::Test
{
protected:
    void SetUp() override { g_ForeignCalls = 0; }
};

}  // namespace

// ---- surface types: the copy owns its entries ----

TEST_F(OwnedMemory, SurfaceTypesCloneStaysValidAfterItsSourceIsFreed)
{
    // Created with new so its life can end in the middle of the test; a local would still be alive
    // while the clone is checked.
    auto* source = new ZSMixerParamSurfaceTypes(7010);
    FillSurfaceTypes(*source, kSurfaceNames);
    source->m_Value = 12;

    // As a notification clone is kept: copy-constructed on the heap, held through the header.
    HeaderPtr clone(new ZSMixerParamSurfaceTypes(*source));
    // Read while both arrays exist, so unequal addresses mean two separate blocks and not one that
    // was freed and handed out again. The address is only compared later, never followed.
    const ZSSurfaceTypeEntry* sourceEntries = source->m_pEntries;
    delete source;

    auto& copy = static_cast<ZSMixerParamSurfaceTypes&>(*clone);
    EXPECT_NE(copy.m_pEntries, sourceEntries);
    EXPECT_EQ(copy.m_Type, 7010);
    EXPECT_EQ(copy.m_Value, 12);
    EXPECT_EQ(copy.m_pfnFree, &ZSMixerParamSurfaceTypes::Release);
    EXPECT_EQ(Names(copy), kSurfaceNames);
    EXPECT_EQ(copy.GetEntry(2)->m_Name[391], 0x42);
    EXPECT_EQ(copy.GetEntry(3), nullptr);
}

TEST_F(OwnedMemory, SurfaceTypesCopyIntoReplacesTheDestinationArray)
{
    // The two ids differ so that the checks can tell a kept type from a copied one.
    ZSMixerParamSurfaceTypes source(7009);
    FillSurfaceTypes(source, kSurfaceNames);
    ZSMixerParamSurfaceTypes destination(7010);
    FillSurfaceTypes(destination, {"Old A", "Old B"});

    destination = source;
    EXPECT_NE(destination.m_pEntries, source.m_pEntries);
    // Assignment brings over the payload, while the id and the release function stay those of the
    // destination.
    EXPECT_EQ(destination.m_Type, 7010);
    EXPECT_EQ(destination.m_pfnFree, &ZSMixerParamSurfaceTypes::Release);
    EXPECT_EQ(Names(destination), kSurfaceNames);
    // Compares whole entries, including the marker bytes behind the names, which Names cannot see.
    EXPECT_EQ(0, std::memcmp(destination.m_pEntries, source.m_pEntries, 3 * sizeof(ZSSurfaceTypeEntry)));

    // Going through a reference keeps compilers from warning about a plain self-assignment. An
    // assignment that freed its array before reading the source would lose the names here.
    const ZSMixerParamSurfaceTypes& itself = destination;
    destination = itself;  // unchanged
    EXPECT_EQ(Names(destination), kSurfaceNames);

    ZSMixerParamSurfaceTypes failedGet(7010);  // the engine answered nothing: no array
    // An empty source must clear the destination too; otherwise the three old names would pass for
    // the engine's answer.
    destination = failedGet;
    EXPECT_EQ(destination.m_Count, 0u);
    EXPECT_EQ(destination.m_pEntries, nullptr);
}

TEST_F(OwnedMemory, SurfaceTypesCopiesOfEmptyAndBrokenAnswers)
{
    ZSMixerParamSurfaceTypes empty(7010);
    ZSMixerParamSurfaceTypes copy(empty);
    EXPECT_EQ(copy.m_Count, 0u);
    EXPECT_EQ(copy.m_pEntries, nullptr);

    // A count without an array keeps the count and owns nothing.
    ZSMixerParamSurfaceTypes broken(7010);
    // With the pointer still null, a copy that relied on the count alone would read four entries
    // from address zero.
    broken.m_Count = 4;
    ZSMixerParamSurfaceTypes copyOfBroken(broken);
    EXPECT_EQ(copyOfBroken.m_Count, 4u);
    EXPECT_EQ(copyOfBroken.m_pEntries, nullptr);
    // Index 0 is below the count of 4, so a check of the index alone would let it through; the
    // missing array has to be noticed as well.
    EXPECT_EQ(copyOfBroken.GetEntry(0), nullptr);
}

// ---- every owning record: release once, copies own their blocks ----

namespace {

// Operations on one record type behind header pointers, so one test body serves every row. The
// caller owns what makeFilled and clone return. Records passed to the other functions must be of
// the same kind, because the casts inside are unchecked.
struct OwningRecordKind
{
    const char* name;
    std::function<ZSMixerParam*()> makeFilled;
    std::function<ZSMixerParam*(const ZSMixerParam&)> clone;
    std::function<void(ZSMixerParam&, const ZSMixerParam&)> copyInto;
    // Runs the destructor of the real type, the counterpart to DeleteMixerParam, which starts from
    // the header.
    std::function<void(ZSMixerParam*)> deleteTyped;
    ZTMixerParamFreeFunc ownRelease;
};

// T is named at each call, which lets a plain lambda convert to the std::function parameter; T
// could not be deduced from a lambda.
template <class T>
OwningRecordKind Kind(const char* name, std::function<T*()> makeFilled)
{
    return {name,
            [makeFilled]() -> ZSMixerParam* { return makeFilled(); },
            [](const ZSMixerParam& source) -> ZSMixerParam* { return new T(static_cast<const T&>(source)); },
            [](ZSMixerParam& destination, const ZSMixerParam& source) {
                // Both casts are needed to select T's own assignment; assigning through the header
                // references would use the header's operator instead.
                static_cast<T&>(destination) = static_cast<const T&>(source);
            },
            [](ZSMixerParam* record) { delete static_cast<T*>(record); },
            &T::Release};
}

// The table is built on the first call, so it is ready whether the suite instantiation or a
// running test asks first. A new owning record type needs just one more row, since the suite takes
// its range from size().
const std::vector<OwningRecordKind>& OwningKinds()
{
    static const std::vector<OwningRecordKind> kinds = {
        Kind<ZSMixerParamSurfaceTypes>("SurfaceTypes",
                                       []() {
                                           auto* r = new ZSMixerParamSurfaceTypes(7009);
                                           // An entry has at least 392 bytes, as index 391 of its
                                           // name is used, so losing these eight costs at least
                                           // 3136 bytes per run.
                                           FillSurfaceTypes(*r, {"A", "B", "C", "D", "E", "F", "G", "H"});
                                           return r;
                                       }),
        Kind<ZSMixerParamRoutingInformation>("RoutingInformation",
                                             []() { return new ZSMixerParamRoutingInformation(20); }),
        Kind<ZSMixerParamAssignmentRulesBatch>("AssignmentRulesBatch",
                                               []() { return new ZSMixerParamAssignmentRulesBatch(100); }),
        Kind<ZSMixerParamSurfacesData>("SurfacesData",
                                       []() {
                                           auto* r = new ZSMixerParamSurfacesData();
                                           FillSurfacesData(*r);
                                           return r;
                                       }),
    };
    return kinds;
}

class OwningRecords : public ::testing::TestWithParam<size_t>
{
protected:
    void SetUp() override { g_ForeignCalls = 0; }
    // Needs no bounds check, because the instantiation ends its range at the size of this same
    // table.
    const OwningRecordKind& kind() const { return OwningKinds()[GetParam()]; }
};

}  // namespace

TEST_P(OwningRecords, FreshRecordsAndClonesInstallTheirOwnRelease)
{
    HeaderPtr record(kind().makeFilled());
    EXPECT_EQ(record->m_pfnFree, kind().ownRelease);
    HeaderPtr clone(kind().clone(*record));
    EXPECT_EQ(clone->m_pfnFree, kind().ownRelease);
}

TEST_P(OwningRecords, NothingLeaksWhicheverWayTheRecordGoes)
{
    const int runs = 200;
    // 16384 bytes over 200 runs allow about 82 bytes per run. A lost surface-types array of 3136
    // bytes would add 627200 bytes and fail clearly.
    const size_t allowance = 16 * 1024;  // far below one leaked block per run
    EXPECT_LT(HeapGrowthOver(runs, [&]() { DeleteMixerParam(kind().makeFilled()); }), allowance)
        << "destroyed through the header";
    EXPECT_LT(HeapGrowthOver(runs, [&]() { kind().deleteTyped(kind().makeFilled()); }), allowance)
        << "destroyed as its own type";

    // Made outside the measured action, so only the clone's own blocks count towards the growth.
    HeaderPtr source(kind().makeFilled());
    EXPECT_LT(HeapGrowthOver(runs, [&]() { DeleteMixerParam(kind().clone(*source)); }), allowance)
        << "clone destroyed through the header";
    // Reused by all runs and never empty, so an assignment that allocates a new block without
    // freeing the old one leaks once per run.
    HeaderPtr destination(kind().makeFilled());
    EXPECT_LT(HeapGrowthOver(runs, [&]() { kind().copyInto(*destination, *source); }), allowance)
        << "copy into a record that owns a block";
}

TEST_P(OwningRecords, ForeignCallbackRunsOnceAfterTheRecordReleasedItsOwnMemory)
{
    // Through the record's own destructor: its memory goes, then the foreign callback, once.
    ZSMixerParam* record = kind().makeFilled();
    // This overwrites the record's own release function, so the destructor has to free the payload
    // without finding that function in the field.
    record->m_pfnFree = &ForeignFree;
    kind().deleteTyped(record);
    EXPECT_EQ(g_ForeignCalls, 1);

    // Through the release function run by the header: the same, and never twice.
    g_ForeignCalls = 0;
    record = kind().makeFilled();
    // Saved before the field is overwritten; afterwards m_pfnFree names only the foreign callback.
    ZTMixerParamFreeFunc own = record->m_pfnFree;
    record->m_pfnFree = &ForeignFree;
    own(record);  // as a holder would run the record's release function itself
    EXPECT_EQ(g_ForeignCalls, 1);
    // The cleared field is what keeps the deletion below from running the foreign callback a
    // second time.
    EXPECT_EQ(record->m_pfnFree, nullptr);
    // The release function took only what the record owned; the record object itself still exists
    // and is deleted here.
    DeleteMixerParam(record);
    EXPECT_EQ(g_ForeignCalls, 1);
}

TEST_P(OwningRecords, CloneOutlivesItsSourceAndCopyIntoKeepsTheDestinationCallback)
{
    ZSMixerParam* source = kind().makeFilled();
    source->m_Value = 3;
    HeaderPtr clone(kind().clone(*source));
    HeaderPtr destination(kind().makeFilled());
    // Set by hand so the check after the copy can tell the destination's id from the source's.
    destination->m_Type = 4242;
    kind().copyInto(*destination, *source);
    DeleteMixerParam(source);

    EXPECT_EQ(clone->m_Value, 3);
    EXPECT_EQ(destination->m_Value, 3);
    EXPECT_EQ(destination->m_Type, 4242);
    EXPECT_EQ(destination->m_pfnFree, kind().ownRelease);
    // Reading the copies after the source is gone must find their own data (checked for
    // content by the record-specific tests; here the copies must still copy cleanly).
    HeaderPtr second(kind().clone(*clone));
    // second came from clone and is now overwritten from destination, so both survivors are read
    // in full after their source is gone.
    kind().copyInto(*second, *destination);
    EXPECT_EQ(second->m_Value, 3);
}

// The range excludes its end, so four kinds give the indexes 0 to 3. The kind's name becomes part
// of the test name, so it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Records2, OwningRecords, ::testing::Range<size_t>(0, OwningKinds().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return OwningKinds()[info.param].name; });

// ---- routing memory and assignment rules ----

TEST_F(OwnedMemory, RoutingRecordsStartEqualToTheDefaultRecord)
{
    ZSMixerParamRoutingInformation none(0);
    EXPECT_EQ(none.m_pEntries, nullptr);
    EXPECT_EQ(none.m_Type, 6032);

    ZSMixerParamRoutingInformation three(3);
    ASSERT_NE(three.m_pEntries, nullptr);
    EXPECT_EQ(three.m_Capacity, 3u);
    EXPECT_EQ(three.m_Count, 3u);
    unsigned char expected[144] = {};
    // The default entry is all zero except bytes 128 to 131, which read as -1 when taken as a
    // signed 32-bit number.
    std::memset(expected + 128, 0xFF, 4);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(&three.m_pEntries[i], expected, sizeof expected)) << "record " << i;
}

TEST_F(OwnedMemory, RoutingCopyRulesForCapacityAndCount)
{
    struct
    {
        unsigned destinationCount;
        unsigned sourceCount;
        bool arrayKept;
        uint32_t capacity;
        uint32_t count;
    } const cases[] = {
        {5, 0, true, 5, 0},                        // nothing to copy: the array stays for later
        {5, 3, true, 5, 3},                        // fits: copied in place
        {5, 5, true, 5, 5},  {2, 6, false, 6, 6},  // too small: replaced by exactly the source's count
        {0, 4, false, 4, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sourceCount) + " into " + std::to_string(c.destinationCount));
        ZSMixerParamRoutingInformation source(c.sourceCount);
        // Marks start at 1 because a default entry has 0 in this byte; an entry that was not
        // copied would otherwise look right at index 0.
        for (uint32_t i = 0; i < source.m_Count; ++i)
            source.m_pEntries[i].m_Data[0] = static_cast<uint8_t>(i + 1);
        ZSMixerParamRoutingInformation destination(c.destinationCount);
        const ZSRoutingInformationEntry* before = destination.m_pEntries;

        destination = source;
        // A destination that began without an array counts as not kept, so two null pointers
        // cannot pass for a reused block.
        EXPECT_EQ(destination.m_pEntries == before && before != nullptr, c.arrayKept);
        EXPECT_EQ(destination.m_Capacity, c.capacity);
        EXPECT_EQ(destination.m_Count, c.count);
        for (uint32_t i = 0; i < destination.m_Count; ++i)
            EXPECT_EQ(destination.m_pEntries[i].m_Data[0], i + 1);

        // A clone allocates exactly the source's count.
        ZSMixerParamRoutingInformation clone(destination);
        // After copying 3 into 5 the destination has capacity 5 and count 3, but its clone has
        // capacity 3: spare room is not cloned.
        EXPECT_EQ(clone.m_Capacity, clone.m_Count);
        EXPECT_EQ(clone.m_Count, c.count);
        // After copying 0 into 5 the destination still holds its array, yet the clone must have
        // none, as the count decides.
        EXPECT_EQ(clone.m_pEntries == nullptr, c.count == 0);
        if (clone.m_pEntries != nullptr)
        {
            EXPECT_NE(clone.m_pEntries, destination.m_pEntries);
        }
    }
}

TEST_F(OwnedMemory, RulesBatchCopyOfThreeIntoFiveLeavesAFreshArrayOfThree)
{
    ZSMixerParamAssignmentRulesBatch empty(0);
    EXPECT_EQ(empty.m_pEntries, nullptr);

    ZSMixerParamAssignmentRulesBatch three(3);
    // Only the last entry is marked, so entry 0 can show below that default values are copied as
    // well.
    three.m_pEntries[2].m_Value3 = 7;
    ZSMixerParamAssignmentRulesBatch five(5);
    five = three;
    EXPECT_EQ(five.m_Count, 3u);
    // Routing memory would reuse the longer array here; a rules batch ends up with one of exactly
    // the source's length, and it must not be the source's own.
    EXPECT_NE(five.m_pEntries, three.m_pEntries);
    EXPECT_NE(five.m_pEntries, nullptr);
    EXPECT_EQ(five.m_pEntries[2].m_Value3, 7);
    EXPECT_EQ(five.m_pEntries[0].m_Value1, -1);
    EXPECT_EQ(five.m_pEntries[0].m_Value4, 0);
}

// ---- surface data and the list payloads ----

TEST_F(OwnedMemory, CopiedSurfaceDataOwnsItsListsAndOutlivesTheSource)
{
    auto* source = new ZSMixerParamSurfacesData();
    FillSurfacesData(*source);
    // One flag is cleared while flag 1 keeps its starting value of 1, so a clone that merely reset
    // its flags would fail.
    source->m_Flags[2] = 0;
    HeaderPtr clone(new ZSMixerParamSurfacesData(*source));
    delete source;

    auto& copy = static_cast<ZSMixerParamSurfacesData&>(*clone);
    EXPECT_EQ(copy.m_Flags[2], 0);
    EXPECT_EQ(copy.m_Flags[1], 1);
    ZCStMemObjVec<ZSSurfaceData> surfaces(copy.m_Surfaces);
    ASSERT_EQ(surfaces.size(), 2u);
    ZSSurfaceData& first = surfaces.begin()[0];
    EXPECT_STREQ(first.m_Name.c_str(), "Wing L");
    EXPECT_EQ(first.m_Name.c_str(), reinterpret_cast<const char*>(&first) + 24);
    EXPECT_STREQ(first.m_DriverName.c_str(), "driver");
    EXPECT_STREQ(first.m_Info.c_str(), "info");
    // The parentheses around the expected vector are required: the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(ItemTexts(first.m_Items), (std::vector<std::string>{"fader", "mute", "solo"}));
    EXPECT_EQ(ItemTexts(surfaces.begin()[1].m_Items), (std::vector<std::string>{"pan"}));
}

TEST_F(OwnedMemory, ListPayloadCopiesAreIndependent)
{
    std::vector<std::string> sourceItems;
    auto* surfaceSource = new ZSSurfaceDataPayload();
    surfaceSource->m_Name = "Toast";
    surfaceSource->m_DriverName = "Message";
    surfaceSource->m_Value = 41;
    AppendItems(surfaceSource->m_Items, {"OK", "Cancel"});
    ZSSurfaceDataPayload surfaceCopy(*surfaceSource);
    ZSSurfaceDataPayload surfaceAssigned;
    // Three stale items against two in the source: an assignment that only overwrote from the
    // front would leave the third behind.
    AppendItems(surfaceAssigned.m_Items, {"stale", "stale", "stale"});
    surfaceAssigned = *surfaceSource;
    delete surfaceSource;
    for (ZSSurfaceDataPayload* copy : {&surfaceCopy, &surfaceAssigned})
    {
        EXPECT_STREQ(copy->m_Name.c_str(), "Toast");
        EXPECT_STREQ(copy->m_DriverName.c_str(), "Message");
        EXPECT_EQ(copy->m_Value, 41);
        EXPECT_EQ(ItemTexts(copy->m_Items), (std::vector<std::string>{"OK", "Cancel"}));
    }

    auto* listsSource = new ZSStringListsPayload();
    listsSource->m_Value1 = 5;
    listsSource->m_Value2 = 6;
    // The view is a temporary; the pushed string stays in m_List1 after it is gone.
    ZCStMemObjVec<ZCFixedString<1023>>(listsSource->m_List1).push_back(ZCFixedString<1023>("first"));
    ZCStMemObjVec<ZCFixedString<1023>>(listsSource->m_List2).push_back(ZCFixedString<1023>("second"));
    ZCStMemObjVec<ZCFixedString<1023>>(listsSource->m_List2).push_back(ZCFixedString<1023>("third"));
    ZSStringListsPayload listsCopy(*listsSource);
    delete listsSource;
    EXPECT_EQ(listsCopy.m_Value1, 5);
    EXPECT_EQ(listsCopy.m_Value2, 6);
    ZCStMemObjVec<ZCFixedString<1023>> list1(listsCopy.m_List1);
    ZCStMemObjVec<ZCFixedString<1023>> list2(listsCopy.m_List2);
    // Fatal checks, because the lines below index into both lists.
    ASSERT_EQ(list1.size(), 1u);
    ASSERT_EQ(list2.size(), 2u);
    EXPECT_STREQ(list1.begin()[0].c_str(), "first");
    EXPECT_STREQ(list2.begin()[1].c_str(), "third");
    // The text offset is again 24, although this string type holds 1023 characters instead of 15.
    EXPECT_EQ(list2.begin()[1].c_str(), reinterpret_cast<const char*>(&list2.begin()[1]) + 24);
}
