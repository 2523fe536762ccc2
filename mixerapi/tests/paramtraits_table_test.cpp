// One pass over the whole type-id table: for every id its traits' names, creation, clone, copy and
// (for the serialising types) the round trip through the string form, each compared as record
// images. An image is the record's bytes with fixed strings made position-independent and the
// blocks a record owns appended in place of their addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "zcmixerapiparamtraitsimpl.h"
#include "zcmixerapiparamtraitsregistry.h"
#include "zemixerparamtype.h"
#include "zemixerparamtype_p.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamsurfacetypes.h"
#include "zssurfacedata.h"

using namespace tqMixerNS;
namespace Utils = tqTarnoV12_3_0_112::Utils;

namespace {

using Image = std::vector<uint8_t>;

// Copies through memcpy because the callers read at arbitrary byte offsets, where a plain uint64_t
// access could be misaligned.
uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void Store64(uint8_t* p, uint64_t v)
{
    std::memcpy(p, &v, 8);
}

// Visits every fixed string lying inside [base, base + size): a begin address that points 24
// bytes past itself, a capacity that fits, an end address inside the buffer.
template <class F>
void ForEachFixedString(const uint8_t* base, std::size_t size, F&& visit)
{
    // The scan moves one byte at a time because records are packed: the owned blocks below sit at
    // offsets such as 45 and 73, so a string may start on any byte. 25 is the smallest string
    // possible, a 24-byte head and the terminator of an empty buffer.
    std::size_t i = 0;
    while (i + 25 <= size)
    {
        const uint64_t begin = Load64(base + i);
        // This match needs the record at its real address. A copied string whose begin address
        // still points into its source is not recognised, so its raw address stays in the image
        // and shows up as a difference.
        if (begin == reinterpret_cast<uint64_t>(base + i + 24))
        {
            const uint64_t capacity = Load64(base + i + 8);
            const uint64_t end = Load64(base + i + 16);
            // A string takes 24 bytes of head, its capacity and one terminator: with capacity 15
            // that is 40 bytes, so 40 bytes left in the record pass and 39 do not.
            if (capacity + 25 <= size - i && end >= begin && end <= begin + capacity)
            {
                visit(i, static_cast<std::size_t>(capacity), static_cast<std::size_t>(end - begin));
                // Jumps over the whole string so that its text is not searched for further
                // strings.
                i += 25 + static_cast<std::size_t>(capacity);
                continue;
            }
        }
        ++i;
    }
}

// The bytes of [p, p + size) with every fixed string's addresses replaced by (0, length) and the
// buffer bytes past its terminator zeroed.
Image Bytes(const void* p, std::size_t size)
{
    const uint8_t* base = static_cast<const uint8_t*>(p);
    Image image(base, base + size);
    // The scan runs over the record itself and not over the copy, since the addresses copied into
    // the image still refer to the record. Offsets are the same in both. The capacity at +8 is
    // left in place and so takes part in the comparison.
    ForEachFixedString(base, size, [&](std::size_t at, std::size_t capacity, std::size_t length) {
        Store64(&image[at], 0);
        Store64(&image[at + 16], length);
        // For "abc" in a string of capacity 1023 this clears 1021 bytes from offset 27, the
        // terminator included, so leftovers of an earlier, longer text do not count as a
        // difference.
        std::memset(&image[at + 24 + length], 0, capacity + 1 - length);
    });
    return image;
}

void Zero(Image& image, std::size_t offset, std::size_t n)
{
    std::memset(&image[offset], 0, n);
}
void Append(Image& image, const Image& more)
{
    image.insert(image.end(), more.begin(), more.end());
}

// ---- what records own, appended to their image ----

template <class T>
void AddOwned(const T&, Image&)
{}
// Overload resolution prefers these functions to the empty template when the record is of exactly
// the named type. Each blanks the address fields at their byte offset in the record, then appends
// what they point to. The offsets are written out by hand and must follow any change of the
// record's layout; here 41 header bytes and a 32-byte control id precede the 24-byte memory
// object.
void AddOwned(const ZSMixerParamMemObj& r, Image& image)
{
    Zero(image, 73, 24);
    Append(image, Bytes(r.m_Data.GetPtr(), r.m_Data.GetPtrSize()));
}
// The count remains in the image, so two records with different numbers of entries differ there
// before the appended entries are reached.
void AddOwned(const ZSMixerParam_PreviewMode& r, Image& image)
{
    Zero(image, 57, 8);
    Append(image, Bytes(r.m_pEntries, r.m_Count * sizeof(ZSPreviewModeEntry)));
}
void AddOwned(const ZSMixerParamRoutingInformation& r, Image& image)
{
    Zero(image, 49, 8);
    Append(image, Bytes(r.m_pEntries, r.m_Count * sizeof(ZSRoutingInformationEntry)));
}
void AddOwned(const ZSMixerParamAssignmentRulesBatch& r, Image& image)
{
    Zero(image, 45, 8);
    Append(image, Bytes(r.m_pEntries, r.m_Count * sizeof(ZSAssignmentRule)));
}
// The block is untyped data, so its length comes from m_DataSize in bytes and not from a count of
// entries.
void AddOwned(const ZSMixerParamHistorySessionList& r, Image& image)
{
    Zero(image, 41, 8);
    Append(image, Bytes(r.m_pData, r.m_DataSize));
}
void AddOwned(const ZSMixerParamSessionTemplateList& r, Image& image)
{
    Zero(image, 45, 8);
    for (uint32_t i = 0; i < r.m_Count; ++i)
        Append(image, Bytes(&r.m_pEntries[i], sizeof(ZSSessionTemplateEntry)));
}
void AddOwned(const ZSMixerParamMixerConfig& r, Image& image)
{
    Zero(image, 182, 16);
    // Both tables are optional. The marker byte records whether each is there, so a missing first
    // table cannot be mistaken for a missing second one.
    image.push_back(r.m_pTrackTable != nullptr);
    if (r.m_pTrackTable != nullptr)
        Append(image, Bytes(r.m_pTrackTable, sizeof(ZSMixerConfigTrackTable)));
    image.push_back(r.m_pSecondTable != nullptr);
    if (r.m_pSecondTable != nullptr)
        Append(image, Bytes(r.m_pSecondTable, sizeof(ZSMixerConfigSecondTable)));
}
void AddOwned(const ZSMixerParamSurfaceTypes& r, Image& image)
{
    Zero(image, 45, 8);
    Append(image, Bytes(r.m_pEntries, r.m_Count * sizeof(ZSSurfaceTypeEntry)));
}
void AddOwned(const ZSMixerParamSurfacesData& r, Image& image)
{
    Zero(image, 46, 24);
    // Ownership is nested here: the record owns the surfaces and each surface owns its items. The
    // items' memory object, at offset 304 of a surface, is blanked in the element's image just as
    // the outer one is in the record's, and the item bytes follow their surface.
    for (const ZSSurfaceData& surface : Utils::ZCStMemObjVecConst<ZSSurfaceData>(r.m_Surfaces))
    {
        Image element = Bytes(&surface, sizeof(surface));
        Zero(element, 304, 24);
        Append(image, element);
        Append(image, Bytes(surface.m_Items.GetPtr(), surface.m_Items.GetPtrSize()));
    }
}

// The record's image; the free callback is compared on its own, m_Extra2 only when asked.
template <class T>
Image ImageOf(const ZSMixerParam& record, bool withExtra2)
{
    // The cast is unchecked, so T must be the record's real type. CheckRecord makes sure of the
    // traits' record type before it asks for an image.
    const T& r = static_cast<const T&>(record);
    Image image = Bytes(&r, sizeof(T));
    // Bytes 20 to 27 hold the free callback and bytes 12 to 19 m_Extra2. Clone resets m_Extra2 to
    // 0 while CopyInto and the string form carry it, hence the switch.
    Zero(image, 20, 8);
    if (!withExtra2)
        Zero(image, 12, 8);
    // Comes last because the owned blocks go on the end, which leaves the record's own offsets
    // valid for the blanking.
    AddOwned(r, image);
    return image;
}

// Equal images, or the first offset where they part.
::testing::AssertionResult SameImage(const Image& actual, const Image& expected)
{
    // The common part is compared before the sizes, so a difference inside it is reported by its
    // offset even when the lengths differ too.
    const std::size_t n = actual.size() < expected.size() ? actual.size() : expected.size();
    for (std::size_t i = 0; i < n; ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "images differ at byte " << i << ": " << int(actual[i]) << " instead of " << int(expected[i]);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "image of " << actual.size() << " bytes instead of " << expected.size();
    return ::testing::AssertionSuccess();
}

// ---- sample contents ----

// Header values a constructor never gives.
void FillHeader(ZSMixerParam& r)
{
    // Type, size, kind and free callback are left alone: the checks rely on the type and the
    // callback staying as they were made, and reading refuses a form of another kind.
    r.m_Value = 1234;
    r.m_Extra1 = 77;
    // Nonzero in all eight bytes, so a partial copy shows, and so does a clone that fails to reset
    // it to 0.
    r.m_Extra2 = 0x0102030405060708;
    r.m_Extra3 = 99;
    r.m_Extra4 = 5;
}

// Every payload byte a pattern, every fixed string a short text of its own.
void FillPayload(ZSMixerParam& record, std::size_t size)
{
    uint8_t* base = reinterpret_cast<uint8_t*>(&record);
    // The strings are located before anything is written, because the scan depends on their heads
    // being intact. They arrive in ascending order, so one index is enough to walk them along with
    // the bytes.
    std::vector<std::pair<std::size_t, std::size_t>> strings;
    ForEachFixedString(base, size,
                       [&](std::size_t at, std::size_t capacity, std::size_t) { strings.emplace_back(at, capacity); });
    std::size_t next = 0;
    for (std::size_t i = sizeof(ZSMixerParam); i < size; ++i)
    {
        if (next < strings.size() && i == strings[next].first)
        {
            auto* text = reinterpret_cast<ZCFixedStringBase*>(base + i);
            // Assigning through the string object keeps its addresses and capacity valid. The text
            // names the offset, "t41" for a string at byte 41, so strings that were swapped or
            // copied to the wrong place are noticed.
            text->assign(("t" + std::to_string(i)).c_str());
            // Adds 24 and the capacity; the loop's own increment steps over the terminator.
            i += 24 + strings[next].second;
            ++next;
            continue;
        }
        // Byte 41 becomes 12 and byte 42 becomes 143. As 131 is odd, 256 neighbouring bytes all
        // get different values, so a shifted copy does not match by chance.
        base[i] = static_cast<uint8_t>(i * 131 + 17);
    }
}

// Assigns a default-constructed entry instead of zeroing the bytes, since defaults need not be
// zero: an unused control id has m_Size 32.
template <class E, std::size_t N>
void ResetFrom(E (&entries)[N], std::size_t first)
{
    for (std::size_t i = first; i < N; ++i)
        entries[i] = E();
}

// Used for records without an overload of their own. The pattern overwrites raw pointers as well,
// so a record that owns a block needs its own Fill. For the bare header the payload is empty and
// nothing is written.
template <class T>
void Fill(T& r)
{
    FillPayload(r, sizeof(T));
}
// Lists whose copies and forms carry only the used entries: a few used, the rest at defaults.
void Fill(ZSMixerParamCIDsScope& r)
{
    // The pattern also lands in the count, so a valid count has to be set after it. Entries from
    // that count on go back to their defaults, because a copy or a form read back has defaults
    // there and would otherwise differ from the source.
    FillPayload(r, sizeof(r));
    r.m_Count = 3;
    ResetFrom(r.m_ControlIDs, 3);
}
void Fill(ZSMixerParamAsgsScope& r)
{
    FillPayload(r, sizeof(r));
    r.m_Count = 4;
    ResetFrom(r.m_Assignments, 4);
}
void Fill(ZSMixerParamParsScope& r)
{
    FillPayload(r, sizeof(r));
    r.m_Count = 2;
    ResetFrom(r.m_Params, 2);
}
void Fill(ZSMixerParamScenesList& r)
{
    FillPayload(r, sizeof(r));
    r.m_Count = 3;
    ResetFrom(r.m_Scenes, 3);
    // Covers the three used scenes too: reading a form gives -1 here, so a pattern value would
    // break the round trip.
    for (ZSSceneEntry& scene : r.m_Scenes)
        scene.m_SceneValue = -1;  // not carried by the string form
}
void Fill(ZSMixerParamPresetName& r)
{
    FillPayload(r, sizeof(r));
    r.m_Count = 5;
    // Clears the strings one by one, which keeps their heads valid; the five names in use keep
    // their texts.
    for (int i = 5; i < ZSMixerParamPresetName::kMaxNames; ++i)
        r.m_Names[i].clear();
}
void Fill(ZSMixerParamDAWChannelNames& r)
{
    FillPayload(r, sizeof(r));
    r.m_NumNames = 6;
    // One count governs both arrays, so input and output names are cleared from the same index.
    for (int i = 6; i < ZSMixerParamDAWChannelNames::kMaxNames; ++i)
    {
        r.m_InputNames[i].clear();
        r.m_OutputNames[i].clear();
    }
}
void Fill(ZSMixerParamAllVaildSOEMasters& r)
{
    FillPayload(r, sizeof(r));
    r.m_Count = 2;
    ResetFrom(r.m_Masters, 2);
}
// Character arrays that copies take as text, up to the first NUL.
void Fill(ZSMixerParamVNBuffering& r)
{
    FillPayload(r, sizeof(r));
    CopyTextField(r.m_Block1.m_Text, ZSVNBufferingBlock::kTextSize, "first block");
    CopyTextField(r.m_Block2.m_Text, ZSVNBufferingBlock::kTextSize, "second block");
}
void Fill(ZSMixerParamBufferAvailModes& r)
{
    FillPayload(r, sizeof(r));
    for (ZSBufferModeEntry& mode : r.m_Modes)
        CopyTextField(mode.m_Name, ZSBufferModeEntry::kNameSize, "mode");
}
// Records that own blocks: fields set one by one, blocks of a few entries.
void Fill(ZSMixerParamMemObj& r)
{
    r.m_ControlID.m_Section = 4;
    r.m_ControlID.m_Param = 8;
    // Holds 17 bytes: 11 up to the newline, a NUL, "tail" and the closing NUL. The NUL in the
    // middle shows whether the block is carried by its size or cut off like text.
    const char data[] = "key: value\n\0tail";
    ASSERT_EQ(r.m_Data.Assign(data, sizeof(data)), 0);
}
void Fill(ZSMixerParam_PreviewMode& r)
{
    // The entries are prepared in a local record and assigned. r is still read after source is
    // destroyed, so the assignment has to give r a block of its own.
    ZSMixerParam_PreviewMode source(3);
    source.m_Mode = 2;
    for (uint32_t i = 0; i < 3; ++i)
        source.m_pEntries[i].m_Values[i] = static_cast<int32_t>(10 + i);
    r = source;  // m_Reserved stays -1 on both sides
}
void Fill(ZSMixerParamRoutingInformation& r)
{
    ZSMixerParamRoutingInformation source(3);
    for (uint32_t i = 0; i < 3; ++i)
        source.m_pEntries[i].m_Data[i] = static_cast<uint8_t>(i + 1);
    r = source;
}
void Fill(ZSMixerParamAssignmentRulesBatch& r)
{
    ZSMixerParamAssignmentRulesBatch source(3);
    for (uint32_t i = 0; i < 3; ++i)
        source.m_pEntries[i].m_Value3 = static_cast<int32_t>(i);
    r = source;
}
void Fill(ZSMixerParamHistorySessionList& r)
{
    // Seven bytes with a zero at index 5, so a copy that stopped at a NUL would lose the last one.
    const uint8_t data[] = {1, 2, 3, 4, 5, 0, 7};
    ASSERT_EQ(r.SetData(data, sizeof(data)), 0);
}
void Fill(ZSMixerParamSessionTemplateList& r)
{
    // The count is set first because the entries written below exist only afterwards. A failed
    // ASSERT leaves just this function, and CheckRecord goes on with what was filled.
    ASSERT_EQ(r.SetCount(2), 0);
    r.m_pEntries[0].m_Path = "/shows/a.qrv";
    r.m_pEntries[1].m_Name = "Template B";
    r.m_pEntries[1].m_Info = 3;
}
void Fill(ZSMixerParamMixerConfig& r)
{
    r.m_ConfigFlags[0] = 1;  // the second table travels with copies
    r.m_ConfigData[3] = 9;
    r.m_pTrackTable = ZSMixerParamMixerConfig::NewTrackTable();
    r.m_pTrackTable->m_NumTracks[2] = 4;
    r.m_pSecondTable = ZSMixerParamMixerConfig::NewSecondTable();
    r.m_pSecondTable->m_Tail = 6;
}
void Fill(ZSMixerParamSurfaceTypes& r)
{
    r.m_Count = 2;
    // Cleared memory makes the bytes behind each name zero, so the images have no stray content.
    // The block must hold m_Count entries, since the image reads that many.
    r.m_pEntries = static_cast<ZSSurfaceTypeEntry*>(std::calloc(2, sizeof(ZSSurfaceTypeEntry)));
    std::strcpy(r.m_pEntries[0].m_Name, "Surface A");
    std::strcpy(r.m_pEntries[1].m_Name, "Surface B");
}
void Fill(ZSMixerParamSurfacesData& r)
{
    // The vector works directly on the record's memory object, so what is pushed here is what the
    // image later finds in r.m_Surfaces.
    Utils::ZCStMemObjVec<ZSSurfaceData> surfaces(r.m_Surfaces);
    ZSSurfaceData surface;
    surface.m_Name = "Desk";
    surface.m_DriverName = "Driver";
    Utils::ZCStMemObjVec<ZCFixedString<15>>(surface.m_Items).push_back(ZCFixedString<15>("Item"));
    surfaces.push_back(surface);
    // The same surface is pushed again with one more field set, so the second entry has the first
    // one's names and item plus its own m_Info. This shows whether pushed entries are independent
    // of each other and of the local surface.
    surface.m_Info = "second";
    surfaces.push_back(surface);
    ASSERT_EQ(surfaces.size(), 2u);
}

// ---- the records that cannot be created by id alone ----

template <class T>
ZTMixerParamPtr MakeByHand(int typeId)
{
    // The named types are tested before NewableFromInt because an int argument need not be a type
    // id: ZSMixerParamTrackTypes is built from 1 here. CheckRecord therefore sets m_Type
    // afterwards. A type that fits no branch gives an empty pointer, which CheckRecord reports.
    if constexpr (std::is_same<T, ZSMixerParamIdentifyDevice>::value)
        return ZTMixerParamPtr(MakeMixerParamRecord<T>(3).release());
    else if constexpr (std::is_same<T, ZSMixerParamDeviceAbsAssignIndex>::value)
        return ZTMixerParamPtr(MakeMixerParamRecord<T>(2, 5).release());
    else if constexpr (std::is_same<T, ZSMixerParamTrackTypes>::value)
        return ZTMixerParamPtr(MakeMixerParamRecord<T>(1).release());
    else if constexpr (std::is_same<T, ZSMixerParamSessionConfig>::value)
        return ZTMixerParamPtr(MakeMixerParamRecord<T>().release());
    else if constexpr (ParamTraitsDetail::NewableFromInt<T>::value)
        return ZTMixerParamPtr(MakeMixerParamRecord<T>(typeId).release());
    else
        return ZTMixerParamPtr();
}

// Listed by record name, so all ids that share a record share the expectation. A record added here
// also needs a branch in MakeByHand that can build it.
const std::set<std::string> kNotCreatable = {"ZSMixerParamControlsBatch",    "ZSMixerParamIdentifyDevice",
                                             "ZSMixerParamMeterInfoBatch",   "ZSMixerParamSessionConfig",
                                             "ZSMixerParamSessionTemplates", "ZSMixerParamDeviceAbsAssignIndex",
                                             "ZSMixerParamTrackTypes"};

// ZSMixerParamDeviceAbsAssignIndex and ZSMixerParamTrackTypes are in both sets: their forms are
// written but cannot be read back, because reading starts from a created record.
const std::set<std::string> kSerialising = {"ZSMixerParam",
                                            "ZSMixerParamAudioParams",
                                            "ZSMixerParamCIDsScope",
                                            "ZSMixerParamCPUUsage",
                                            "ZSMixerParamColorPalette",
                                            "ZSMixerParamDeviceAbsAssignIndex",
                                            "ZSMixerParamDoByGroup",
                                            "ZSMixerParamDouble",
                                            "ZSMixerParamDriverConfig",
                                            "ZSMixerParamHotPluginsList",
                                            "ZSMixerParamHotScene",
                                            "ZSMixerParamIdentifySurface",
                                            "ZSMixerParamLockOptions",
                                            "ZSMixerParamMIDITimeCode",
                                            "ZSMixerParamMemObj",
                                            "ZSMixerParamNumTracksOfType",
                                            "ZSMixerParamOfflineDevicesInfo",
                                            "ZSMixerParamParsScope",
                                            "ZSMixerParamSceneRemoteID",
                                            "ZSMixerParamScenesList",
                                            "ZSMixerParamSessionVersion",
                                            "ZSMixerParamStr",
                                            "ZSMixerParamTrack",
                                            "ZSMixerParamTrackTypes",
                                            "ZSMixerParamUserSampleRate",
                                            "ZSMixerParamVNAudioStatistics",
                                            "ZSMixerParamVNBuffering",
                                            "ZSMixerParamVoices"};

// A well-formed 57-byte form of a plain header with the given id.
std::string HeaderForm(int typeId)
{
    ZSMixerParam header(typeId);
    // The prefix is two 64-bit numbers, the first 0 and the second the record length. Setting byte
    // 8 alone stores 41 on a little-endian machine, and 16 + 41 gives the 57 bytes.
    std::string form(16, '\0');
    form[8] = 41;
    form.append(reinterpret_cast<const char*>(&header), sizeof(header));
    return form;
}

// What the check needs of one record type. Only these small functions are made per type: the
// check itself is one function for every row (made per type, it took minutes to compile).
struct ZSRecordOps
{
    const ZSMixerParamTypeInfo* (*m_InfoOf)(const ZCApiParamTraits&);  // null: traits of another type
    Image (*m_ImageOf)(const ZSMixerParam&, bool withExtra2);
    // The functions in this table take the base type and cast down themselves, which lets
    // CheckRecord remain an ordinary function.
    void (*m_Fill)(ZSMixerParam&);
    ZTMixerParamPtr (*m_MakeByHand)(int typeId);
};

template <class T>
const ZSMixerParamTypeInfo* InfoOf(const ZCApiParamTraits& traits)
{
    // The dynamic_cast reveals which record type the registry really bound to the id; a mismatch
    // gives null instead of a wrong reading.
    const auto* impl = dynamic_cast<const ZCMixerApiParamTraitsImpl<T>*>(&traits);
    return impl ? &impl->GetTypeInfo() : nullptr;
}

template <class T>
void FillAs(ZSMixerParam& record)
{
    Fill(static_cast<T&>(record));
}

// Takes one row through creation, cloning, copying and the string form, comparing each result with
// a filled source record. The order matters: the traits' record type is confirmed first, since
// every later image and fill casts the record to it.
void CheckRecord(const ZSMixerParamTypeRow& row, const ZSRecordOps& ops)
{
    SCOPED_TRACE(row.m_EnumName);
    const ZCApiParamTraits& traits = *ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(row.m_Type);
    EXPECT_EQ(traits.GetTypeId(), row.m_Type);
    EXPECT_EQ(traits.GetEnumName(), row.m_EnumName);
    EXPECT_EQ(traits.GetStructName(), row.m_StructName);
    const ZSMixerParamTypeInfo* pInfo = ops.m_InfoOf(traits);
    ASSERT_NE(pInfo, nullptr) << "traits of another record type";
    const ZSMixerParamTypeInfo& info = *pInfo;
    EXPECT_EQ(info.m_Type2, row.m_Type);
    EXPECT_EQ(info.m_Attr1, row.m_Attr1);
    EXPECT_EQ(info.m_Attr2, row.m_Attr2);
    EXPECT_EQ(0, std::memcmp(info.m_Flags, row.m_Flags, 5));

    // Create: the constructor's record under this id, or nothing for the seven that need more.
    const bool creatable = kNotCreatable.count(row.m_StructName) == 0;
    ZTMixerParamPtr source = traits.Create();
    ZTMixerParamSharedPtr shared = traits.CreateShared();
    EXPECT_EQ(source != nullptr, creatable);
    EXPECT_EQ(shared != nullptr, creatable);
    if (source)
    {
        EXPECT_EQ(source->m_Type, row.m_Type);
        EXPECT_EQ(source->m_Size, 0);
        EXPECT_EQ(source->m_Kind, 2);
        EXPECT_EQ(source->m_Extra2, 0);
        EXPECT_EQ(shared->m_Type, row.m_Type);
        EXPECT_TRUE(SameImage(ops.m_ImageOf(*source, true), ops.m_ImageOf(*shared, true)));
    }
    else
    {
        source = ops.m_MakeByHand(row.m_Type);
        ASSERT_NE(source, nullptr);
        // Records made by hand may carry another id from their constructor, so the row's id is put
        // in before anything is compared.
        source->m_Type = row.m_Type;
    }
    const ZTMixerParamFreeFunc ownRelease = source->m_pfnFree;
    FillHeader(*source);
    ops.m_Fill(*source);
    // Taken once before any operation runs, so the later comparisons are with the original
    // contents even if an operation were to alter the source.
    const Image expected = ops.m_ImageOf(*source, true);

    // Clone: the same image, m_Extra2 0, the type's own release.
    ZTMixerParamPtr clone = traits.Clone(*source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_Extra2, 0);
    EXPECT_EQ(clone->m_pfnFree, ownRelease);
    EXPECT_TRUE(SameImage(ops.m_ImageOf(*clone, false), ops.m_ImageOf(*source, false)));
    // The record's own Clone hands back a raw pointer, which this pointer owns and releases
    // through the header deleter. It must give the same image as cloning through the traits.
    std::unique_ptr<ZSMixerParam, ZSMixerParamHeaderDeleter> byHeader(source->Clone());
    EXPECT_TRUE(SameImage(ops.m_ImageOf(*byHeader, false), ops.m_ImageOf(*source, false)));

    // CopyInto a fresh record: the same image, the destination's own callback kept.
    ZTMixerParamPtr destination = creatable ? traits.Create() : ops.m_MakeByHand(row.m_Type);
    destination->m_Type = row.m_Type;
    const ZTMixerParamFreeFunc destinationRelease = destination->m_pfnFree;
    traits.CopyInto(*destination, *source);
    EXPECT_EQ(destination->m_pfnFree, destinationRelease);
    EXPECT_TRUE(SameImage(ops.m_ImageOf(*destination, true), expected));
    // Copying a record onto itself must change nothing. A copy that released the destination's
    // blocks before reading the source would lose them here.
    traits.CopyInto(*destination, *destination);
    EXPECT_TRUE(SameImage(ops.m_ImageOf(*destination, true), expected));

    // The string form: a round trip to the same image, or nothing at all.
    const std::string form = traits.Serialize(*source);
    if (kSerialising.count(row.m_StructName) != 0)
    {
        // 57 is the least a form can have: the 16-byte prefix and the 41-byte header.
        ASSERT_GE(form.size(), 57u);
        ZTMixerParamPtr back = traits.Deserialize(form);
        EXPECT_EQ(back != nullptr, creatable);
        if (back)
        {
            EXPECT_EQ(back->m_pfnFree, ownRelease);
            EXPECT_TRUE(SameImage(ops.m_ImageOf(*back, true), expected));
            // Equal palettes at different addresses give different bytes, so for them only the
            // images are compared. For the other records, writing the record read back must
            // reproduce the form exactly.
            if (row.m_StructName != std::string("ZSMixerParamColorPalette"))  // its form holds addresses
            {
                EXPECT_EQ(traits.Serialize(*back), form);
            }
        }
    }
    else
    {
        EXPECT_TRUE(form.empty());
        // The form is well formed and carries the right id, so a refusal here comes from the type
        // and not from a broken string.
        EXPECT_EQ(traits.Deserialize(HeaderForm(row.m_Type)), nullptr);
    }
}

template <class T>
void CheckRow(const ZSMixerParamTypeRow& row)
{
    // There is one table for each record type, shared by all ids that use that record.
    static const ZSRecordOps ops = {&InfoOf<T>, &ImageOf<T>, &FillAs<T>, &MakeByHand<T>};
    CheckRecord(row, ops);
}

using RowCheck = void (*)(const ZSMixerParamTypeRow&);

// Uses just the id and the record type of a row; the other columns are checked against the rows at
// run time. The trailing comma separates the map's entries.
#define KQ4_CHECK_ROW(id, name, record, a1, a2, f0, f1, f2, f3, f4) {id, &CheckRow<record>},
const std::map<int, RowCheck> kChecks = {KQ4_MIXER_PARAM_TYPES(KQ4_CHECK_ROW)};
#undef KQ4_CHECK_ROW

}  // namespace

// Drives the check from the rows and finds the record type for each in kChecks. The totals are
// fixed numbers, so adding or moving a type id means changing them here.
TEST(ParamTraitsTable, EveryTypeIdCreatesClonesCopiesAndRoundTrips)
{
    std::size_t count = 0;
    const ZSMixerParamTypeRow* rows = GetMixerParamTypeRows(count);
    ASSERT_EQ(count, 185u);
    std::map<std::string, int> perRecord;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Has to hold before at() below, which throws for an id it does not know.
        ASSERT_EQ(kChecks.count(rows[i].m_Type), 1u);
        kChecks.at(rows[i].m_Type)(rows[i]);
        ++perRecord[rows[i].m_StructName];
        if (i > 0)
        {
            // Strictly rising ids also rule out duplicates.
            EXPECT_LT(rows[i - 1].m_Type, rows[i].m_Type);
        }
    }
    // The size is checked before the lookups below, because operator[] adds an entry for a name
    // that is absent and would change it.
    EXPECT_EQ(perRecord.size(), 81u);  // the header alone and 80 record types
    EXPECT_EQ(perRecord["ZSMixerParam"], 56);
    EXPECT_EQ(perRecord["ZSMixerParamStr"], 35);
}
