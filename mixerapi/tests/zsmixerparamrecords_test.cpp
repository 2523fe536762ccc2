// Tests of the basic, scene/session/preset, scope and configuration parameter records: a table of
// (record, field, offset, default) per record, then the behaviours the records carry (track
// look-ups both ways, scene and hot-scene bounds, texts cut at capacity, owned memory released
// once whatever the copies and callbacks).
#include <gtest/gtest.h>

#include <QVariant>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "recordtesthelpers.h"
#include "zlogcapture.h"
#include "zsmixerapimetatypes.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"

using namespace tqMixerNS;
using recordtest::AllBytes;
using recordtest::CheckRows;

namespace {

// Checks the header that every record begins with: the defaults of a record built by type id.
void CheckHeader(const ZSMixerParam& p, int type, bool ownsMemory)
{
    // Names the type in each failure, since one test calls this for many records.
    SCOPED_TRACE(::testing::Message() << "type " << type);
    EXPECT_EQ(p.m_Size, 0);
    EXPECT_EQ(p.m_Kind, 2);
    EXPECT_EQ(p.m_Type, type);
    EXPECT_EQ(p.m_Value, -1);
    EXPECT_EQ(p.m_Extra4, 1);
    // A record that can own memory carries its release callback from construction on, even while
    // it holds nothing yet; the others start with null.
    EXPECT_EQ(p.m_pfnFree != nullptr, ownsMemory);
}

// Puts a record on the heap, meant for the big ones: a scene list alone has 1,000 entries of 168
// bytes, too much to place freely on a stack.
template <typename T, typename... Args>
std::unique_ptr<T> Make(Args&&... args)
{
    return std::unique_ptr<T>(new T(std::forward<Args>(args)...));
}

// Stands for a callback installed by someone other than the record's own class, so that its runs
// can be told from the record's own release.
int g_ForeignFrees = 0;
int CountedForeignFree(ZSMixerParam*)
{
    ++g_ForeignFrees;
    return 0;
}

}  // namespace

// Each record's own fields begin at 41, directly after the header. A text of capacity n takes 24
// bytes of bookkeeping and n + 1 characters: 41 + 24 + 1024 = 1089 for the message, and 41 + 24 +
// 64 = 129 for the first version text.
TEST(ParamRecordLayout, BasicRecords)
{
    ZSMixerParamDouble dbl(4019);
    ZSMixerParamTrack track(7002);
    // The argument is the track type being counted, not a type id; the record's type is always
    // 7017, as the header check below shows.
    ZSMixerParamNumTracksOfType count(6);
    ZSMixerParamVoices voices;
    ZSMixerParamMemObj mem(3001);
    ZSMixerParamMessageEvent msg(7023);
    ZSMixerParamVersions versions;
    ZSMixerParamBroadcastInterface bcast;
    // Here the argument is the number of entries, which the constructor allocates at once.
    ZSMixerParam_PreviewMode preview(3);
    CheckHeader(dbl, 4019, false);
    CheckHeader(track, 7002, false);
    CheckHeader(count, 7017, false);
    CheckHeader(voices, 7020, false);
    // The memory object's control id does not start blank: its track type is 9 and its track index
    // 0, while the other fields stay -1.
    CheckHeader(mem, 3001, true);
    CheckHeader(msg, 7023, false);
    CheckHeader(versions, 7026, false);
    CheckHeader(bcast, 7029, false);
    CheckHeader(preview, 7013, true);
    CheckRows({
        RECORD_OFFSET(dbl, m_DoubleValue, 41),
        RECORD_FIELD(track, m_TrackID.m_TrackType, 41, int32_t, -1),
        RECORD_FIELD(track, m_TrackID.m_Index, 45, int32_t, -1),
        RECORD_FIELD(count, m_TrackType, 41, int32_t, 6),
        RECORD_FIELD(voices, m_UsedVoices, 41, uint32_t, 0xFFFFFFFF),
        RECORD_FIELD(voices, m_TotalVoices, 45, uint32_t, 0xFFFFFFFF),
        RECORD_FIELD(mem, m_ControlID.m_Size, 41, uint64_t, 32),
        RECORD_FIELD(mem, m_ControlID.m_TrackType, 49, int32_t, 9),
        RECORD_FIELD(mem, m_ControlID.m_TrackIndex, 53, int32_t, 0),
        RECORD_FIELD(mem, m_ControlID.m_Section, 57, int32_t, -1),
        RECORD_FIELD(mem, m_ControlID.m_Param, 69, int32_t, -1),
        RECORD_OFFSET(mem, m_Data, 73),
        RECORD_TEXT(msg, m_Message, 41, 1023),
        RECORD_FIELD(msg, m_Severity, 1089, int32_t, -1),
        RECORD_TEXT(versions, m_AppVersion, 41, 63),
        RECORD_TEXT(versions, m_DriverVersion, 129, 63),
        RECORD_TEXT(versions, m_ThirdVersion, 217, 63),
        RECORD_TEXT(bcast, m_Name, 41, 1023),
        RECORD_OFFSET(bcast, m_Data, 1089),
        RECORD_FIELD(preview, m_Reserved, 41, int64_t, -1),
        RECORD_FIELD(preview, m_Mode, 49, int32_t, 0),
        RECORD_FIELD(preview, m_Count, 53, uint32_t, 3),
        RECORD_OFFSET(preview, m_pEntries, 57),
    });
    EXPECT_TRUE(mem.m_Data.Empty());
    ASSERT_NE(preview.m_pEntries, nullptr);
    // Each entry states its own size, 36, and has 28 value bytes that are all 0xFF, so they read
    // as -1 and not as 0.
    for (uint32_t i = 0; i < preview.m_Count; ++i)
    {
        EXPECT_EQ(preview.m_pEntries[i].m_Size, 36u);
        EXPECT_EQ(preview.m_pEntries[i].m_Kind, 2u);
        EXPECT_TRUE(AllBytes(preview.m_pEntries[i].m_Values, 0, 28, 0xFF));
    }
}

// A scene takes 168 bytes: 152 for the name, with its 24 bytes of bookkeeping, and four 4-byte
// fields that start at -1. The last entry is checked as well as the first, so a wrong stride
// shows: 45 + 1000 * 168 = 168045, where m_ListInfo must lie.
TEST(ParamRecordLayout, SceneSessionAndPresetRecords)
{
    auto scenes = Make<ZSMixerParamScenesList>(0);
    ZSMixerParamSceneName sceneName;
    ZSMixerParamSceneRemoteID remote(12);
    ZSMixerParamHotScene hot;
    ZSMixerParamSessionConfig config;
    ZSMixerParamSessionFileInfo fileInfo;
    ZSMixerParamSessionNote note;
    ZSMixerParamRenameSession rename;
    ZSMixerParamSessionVersion version;
    ZSMixerParamHistorySessionList history;
    ZSMixerParamSessionTemplateList templates;
    auto selected = Make<ZSMixerParamSessionTemplates>(2016);
    ZSMixerParamHistoryFiles historyFiles;
    auto factory = Make<ZSMixerParamFactoryPreset>();
    auto presets = Make<ZSMixerParamPresetName>(3002);
    ZSMixerParamRenamePreset renamePreset;
    // References let the rows below name heap records in the same way as the local ones.
    const ZSMixerParamScenesList& sl = *scenes;
    const ZSMixerParamSessionTemplates& st = *selected;
    const ZSMixerParamPresetName& pn = *presets;
    CheckHeader(sl, 0, false);
    CheckHeader(sceneName, 3, false);
    CheckHeader(hot, 10, false);
    CheckHeader(config, 2006, false);
    CheckHeader(fileInfo, 2021, false);
    CheckHeader(note, 2004, false);
    CheckHeader(rename, 2001, false);
    CheckHeader(version, 2020, false);
    // The two list records own heap memory and so carry a callback, although their pointers are
    // still null and their counts 0.
    CheckHeader(history, 2014, true);
    CheckHeader(templates, 2015, true);
    CheckHeader(st, 2016, false);
    CheckHeader(historyFiles, 4020, false);
    CheckHeader(*factory, 3009, false);
    // The preset count starts at 256, the full table, and not at 0 as in the other lists.
    CheckHeader(pn, 3002, false);
    CheckHeader(renamePreset, 3005, false);
    CheckRows({
        RECORD_FIELD(sl, m_Count, 41, uint32_t, 0),
        RECORD_TEXT(sl, m_Scenes[0].m_Name, 45, 127),
        RECORD_FIELD(sl, m_Scenes[0].m_SceneInfo, 45 + 152, int32_t, -1),
        RECORD_FIELD(sl, m_Scenes[0].m_SceneValue, 45 + 156, int32_t, -1),
        RECORD_FIELD(sl, m_Scenes[0].m_SceneInfo2, 45 + 160, int32_t, -1),
        RECORD_FIELD(sl, m_Scenes[999].m_SceneInfo3, 45 + 999 * 168 + 164, int32_t, -1),
        RECORD_FIELD(sl, m_ListInfo, 168045, int32_t, -1),
        RECORD_FIELD(sceneName, m_Flag, 1089, uint8_t, 0),
        RECORD_FIELD(remote, m_RemoteID, 41, int32_t, -1),
        RECORD_FIELD(hot, m_Reserved, 41, int32_t, 0),
        RECORD_FIELD(hot, m_HotScenes[0], 45, int32_t, -1),
        RECORD_FIELD(hot, m_HotScenes[7], 73, int32_t, -1),
        RECORD_FIELD(config, m_NumInputs, 1089, int32_t, 0),
        RECORD_OFFSET(config, m_ConfigData, 1093),
        RECORD_FIELD(config, m_HasIOConfig, 1185, uint8_t, 0),
        RECORD_OFFSET(config, m_ConfigTail, 1186),
        RECORD_FIELD(fileInfo, m_Exists, 1089, uint8_t, 0),
        RECORD_FIELD(fileInfo, m_IsLoadable, 1090, uint8_t, 0),
        RECORD_FIELD(fileInfo, m_UseFullLoad, 1091, uint8_t, 0),
        RECORD_TEXT(note, m_SessionPath, 1089, 127),
        RECORD_TEXT(note, m_Note, 1241, 127),
        RECORD_TEXT(rename, m_OldPath, 1089, 127),
        RECORD_TEXT(rename, m_NewPath, 1241, 127),
        RECORD_FIELD(version, m_Version, 41, int64_t, -1),
        RECORD_FIELD(history, m_pData, 41, uint64_t, 0),
        RECORD_FIELD(history, m_DataSize, 49, uint32_t, 0),
        RECORD_FIELD(templates, m_Count, 41, uint32_t, 0),
        RECORD_FIELD(templates, m_pEntries, 45, uint64_t, 0),
        RECORD_FIELD(st, m_Inventory.m_Count, 41, uint32_t, 0),
        RECORD_TEXT(st, m_Path, 154349, 1023),
        RECORD_TEXT(historyFiles, m_Path, 41, 255),
        RECORD_OFFSET((*factory), m_Data, 41),
        RECORD_FIELD(pn, m_Count, 1089, int32_t, 256),
        RECORD_TEXT(pn, m_Names[0], 1093, 127),
        RECORD_TEXT(pn, m_Names[255], 1093 + 255 * 152, 127),
        RECORD_TEXT(renamePreset, m_OldName, 41, 127),
        RECORD_TEXT(renamePreset, m_NewName, 193, 127),
    });
    // The 92 data bytes run from 1093 up to the flag at 1185, and the 23 tail bytes follow it.
    // Checking them as raw bytes covers the parts that have no named field.
    EXPECT_TRUE(AllBytes(&config, 1093, 92, 0) && AllBytes(&config, 1186, 23, 0));
    EXPECT_TRUE(AllBytes(factory.get(), 41, ZSMixerParamFactoryPreset::kDataSize, 0));
    EXPECT_TRUE(scenes->m_Scenes[500].m_Name.empty());

    // Template entries start from zero where the device reset writes nothing,
    // whatever the block held before.
    alignas(8) static unsigned char dirty[sizeof(ZSSessionTemplateEntry)];
    std::memset(dirty, 0xAB, sizeof dirty);
    // Built in place over the 0xAB bytes, so a member that the constructor forgets shows up as
    // 0xAB; fresh memory could be zero by chance and hide it.
    auto* entry = new (dirty) ZSSessionTemplateEntry();
    EXPECT_TRUE(AllBytes(entry->m_Devices[15].m_CPU, 0, sizeof entry->m_Devices[15].m_CPU, 0));
    EXPECT_TRUE(entry->m_Name.empty());
    EXPECT_EQ(entry->m_Info, 0);
    // Placement new has no matching delete, so the destructor is called by hand; the static buffer
    // itself is never freed.
    entry->~ZSSessionTemplateEntry();
}

// All three scope lists hold 2048 entries, with strides of 32, 76 and 5 bytes. In the first two a
// single m_Recalled byte at 49 precedes the list at 50. The parameter list starts at 49, because
// there each entry has its own m_Recalled byte followed by an unaligned 4-byte type.
TEST(ParamRecordLayout, ScopeRecords)
{
    auto cids = Make<ZSMixerParamCIDsScope>(1000);
    auto asgs = Make<ZSMixerParamAsgsScope>(7);
    auto pars = Make<ZSMixerParamParsScope>(8);
    ZSMixerParamDoByGroup group;
    const ZSMixerParamCIDsScope& c = *cids;
    // Assignments differ from control ids in their defaults: m_Recalled starts at 1, and the
    // destination's section and index start at 0 while the source's are -1.
    const ZSMixerParamAsgsScope& a = *asgs;
    const ZSMixerParamParsScope& p = *pars;
    CheckHeader(c, 1000, false);
    CheckHeader(a, 7, false);
    CheckHeader(p, 8, false);
    CheckHeader(group, 7043, false);
    CheckRows({
        RECORD_FIELD(c, m_Operation, 41, int32_t, 0),
        RECORD_FIELD(c, m_Count, 45, uint32_t, 0),
        RECORD_FIELD(c, m_Recalled, 49, uint8_t, 0),
        RECORD_FIELD(c, m_ControlIDs[0].m_Size, 50, uint64_t, 32),
        RECORD_FIELD(c, m_ControlIDs[2047].m_Param, 50 + 2047 * 32 + 28, int32_t, -1),
        RECORD_FIELD(a, m_Operation, 41, int32_t, 0),
        RECORD_FIELD(a, m_Recalled, 49, uint8_t, 1),
        RECORD_FIELD(a, m_Assignments[0].m_Source.m_Size, 50, uint64_t, 32),
        RECORD_FIELD(a, m_Assignments[0].m_Source.m_Section, 50 + 16, int32_t, -1),
        RECORD_FIELD(a, m_Assignments[0].m_SourceIndex, 50 + 32, int32_t, -1),
        RECORD_FIELD(a, m_Assignments[0].m_Destination.m_Section, 50 + 36 + 16, int32_t, 0),
        RECORD_FIELD(a, m_Assignments[0].m_Destination.m_TrackType, 50 + 36 + 8, int32_t, -1),
        RECORD_FIELD(a, m_Assignments[0].m_DestinationIndex, 50 + 68, int32_t, 0),
        RECORD_FIELD(a, m_Assignments[2047].m_Flags, 50 + 2047 * 76 + 72, int32_t, 0),
        RECORD_FIELD(p, m_Count, 45, uint32_t, 0),
        RECORD_FIELD(p, m_Params[0].m_Recalled, 49, uint8_t, 0),
        RECORD_FIELD(p, m_Params[0].m_ParamType, 50, int32_t, -1),
        RECORD_FIELD(p, m_Params[2047].m_ParamType, 49 + 2047 * 5 + 1, int32_t, -1),
        RECORD_FIELD(group, m_ControlID.m_Size, 41, uint64_t, 32),
        RECORD_FIELD(group, m_ControlID.m_TrackType, 49, int32_t, -1),
    });
    // The rows above look only at the ends of the list, so this walks the whole of it. ASSERT
    // stops at the first bad entry instead of reporting up to 2048.
    for (const ZSScopeParamEntry& e : pars->m_Params)
        ASSERT_TRUE(e.m_Recalled == 0 && e.m_ParamType == -1);
    cids->m_Count = 5000;
    EXPECT_EQ(cids->GetNumEntries(), 2048u) << "a count past the list is never trusted";
}

// The offsets follow from packed arrays: eight bank sizes from 45 put the last at 73, 30 track
// types from 49 put the last at 165, and 128 colours of 155 bytes from 45 end at 19885. The two
// table pointers lie unaligned at 182 and 190.
TEST(ParamRecordLayout, ConfigurationRecords)
{
    ZSMixerParamMixerConfig config;
    ZSMixerParamIOBankConfig banks;
    ZSMixerParamTrackTypes types(7);
    auto palette = Make<ZSMixerParamColorPalette>();
    ZSMixerParamLockOptions lock;
    const ZSMixerParamColorPalette& pal = *palette;
    // The configuration owns its tables but does not allocate them in the constructor; both
    // pointers start null until someone attaches a table.
    CheckHeader(config, 7003, true);
    CheckHeader(banks, 6015, false);
    CheckHeader(types, 7024, false);
    CheckHeader(pal, 7045, false);
    CheckHeader(lock, 4009, false);
    CheckRows({
        RECORD_FIELD(config, m_Reserved, 41, int64_t, -1),
        RECORD_OFFSET(config, m_ConfigData, 49),
        RECORD_OFFSET(config, m_ConfigFlags, 177),
        RECORD_FIELD(config, m_pTrackTable, 182, uint64_t, 0),
        RECORD_FIELD(config, m_pSecondTable, 190, uint64_t, 0),
        RECORD_FIELD(banks, m_NumBanks, 41, int32_t, 0),
        RECORD_FIELD(banks, m_BankSizes[7], 73, int32_t, 0),
        RECORD_FIELD(types, m_Count, 41, uint32_t, 0),
        RECORD_FIELD(types, m_Category, 45, int32_t, 7),
        RECORD_FIELD(types, m_TrackTypes[29], 165, int32_t, 0),
        RECORD_FIELD(pal, m_Count, 41, uint32_t, 0),
        RECORD_TEXT(pal, m_Colors[0].m_Name, 45, 127),
        RECORD_FIELD(pal, m_Colors[0].m_Red, 45 + 152, uint8_t, 0),
        RECORD_FIELD(pal, m_Colors[127].m_Blue, 45 + 127 * 155 + 154, uint8_t, 0),
        RECORD_FIELD(pal, m_Reserved, 19885, int64_t, -1),
        RECORD_FIELD(lock, m_IsLocked, 41, uint8_t, 0),
        RECORD_OFFSET(lock, m_Password, 42),
        RECORD_FIELD(lock, m_LockPlugins, 59, uint8_t, 0),
        RECORD_FIELD(lock, m_LockRouting, 60, uint8_t, 0),
        RECORD_FIELD(lock, m_LockSurface, 61, uint8_t, 0),
        RECORD_FIELD(lock, m_PasswordEnabled, 62, uint8_t, 0),
        RECORD_OFFSET(lock, m_MoreLockOptions, 63),
    });
    // Covers the 128 data bytes and the 5 flag bytes, which end at the first table pointer, 182.
    EXPECT_TRUE(AllBytes(&config, 49, 133, 0));
    EXPECT_TRUE(AllBytes(&banks, 41, 36, 0));
    EXPECT_TRUE(AllBytes(&types, 49, 120, 0));
    // From the lock flag at 41 to the last further option at 65, with the 17 password bytes in
    // between, everything starts as zero.
    EXPECT_TRUE(AllBytes(&lock, 41, 25, 0));
}

// The track table holds 24 first indexes from 197, 24 counts from 293 and 512 tracks of 744 bytes
// from 389. A track index of -1 marks an entry as unused, while first indexes and counts start at
// 0, so a new table has no tracks of any type.
TEST(ParamRecordLayout, EngineTablesStartAtTheirDefaults)
{
    // The table has to go back through std::free and not delete, so the pointer needs its own
    // deleter.
    std::unique_ptr<ZSMixerConfigTrackTable, void (*)(ZSMixerConfigTrackTable*)> table(
        ZSMixerParamMixerConfig::NewTrackTable(), [](ZSMixerConfigTrackTable* t) {
            // The destructor comes first, as free only returns the block and runs no destructor.
            t->~ZSMixerConfigTrackTable();
            std::free(t);
        });
    const ZSMixerConfigTrackTable& t = *table;
    const ZSMixerConfigTrack& tr = t.m_Tracks[0];
    // The description block states its size, 720. Its 32 pairs start at 464 and end exactly there;
    // the first half of a pair defaults to -1 and the second to 0.
    const ZSTrackDescriptionBlock& b = tr.m_TrackData;
    CheckRows({
        RECORD_FIELD(t, m_TableVersion, 193, int32_t, 2),
        RECORD_FIELD(t, m_FirstIndex[0], 197, int32_t, 0),
        RECORD_FIELD(t, m_NumTracks[23], 293 + 23 * 4, int32_t, 0),
        RECORD_FIELD(t, m_Tracks[0].m_TrackIndex, 389, int32_t, -1),
        RECORD_FIELD(t, m_Tracks[511].m_TrackIndex, 389 + 511 * 744, int32_t, -1),
        RECORD_FIELD(t, m_TrackMap[0].m_TrackType, 381325, int32_t, -1),
        RECORD_FIELD(t, m_TrackMap[1023].m_Index, 381325 + 1023 * 8 + 4, int32_t, -1),
        RECORD_FIELD(tr, m_TrackInfo, 4, int32_t, 0),
        RECORD_FIELD(tr, m_TrackInfo2, 8, int32_t, -1),
        RECORD_FIELD(tr, m_TrackInfo3, 12, int64_t, -1),
        RECORD_FIELD(b, m_Size, 0, uint64_t, 720),
        RECORD_FIELD(b, m_Value1, 8, int32_t, 0),
        RECORD_FIELD(b, m_Value2, 12, int64_t, 0),
        RECORD_FIELD(b, m_Kind, 20, int32_t, 3),
        RECORD_FIELD(b, m_ControlID.m_Size, 24, uint64_t, 32),
        RECORD_FIELD(b, m_ControlID.m_Param, 52, int32_t, -1),
        RECORD_FIELD(b, m_Value3, 56, int32_t, 0),
        RECORD_FIELD(b, m_Value4, 60, int64_t, 0),
        RECORD_FIELD(b, m_Value5, 452, int64_t, -1),
        RECORD_FIELD(b, m_Value6, 460, int32_t, 0),
        RECORD_FIELD(b, m_Pairs[0][0], 464, int32_t, -1),
        RECORD_FIELD(b, m_Pairs[31][1], 716, int32_t, 0),
    });
    EXPECT_TRUE(AllBytes(&t, 0, 192, 0));
    EXPECT_TRUE(AllBytes(&b, 68, 384, 0));

    std::unique_ptr<ZSMixerConfigSecondTable, void (*)(ZSMixerConfigSecondTable*)> second(
        ZSMixerParamMixerConfig::NewSecondTable(), [](ZSMixerConfigSecondTable* s) {
            s->~ZSMixerConfigSecondTable();
            std::free(s);
        });
    // The last of the 512 entries is checked, so an initialisation that stops early is noticed.
    const ZSMixerConfigSecondEntry& e = second->m_Entries[511];
    CheckRows({
        RECORD_FIELD(e, m_Value, 0, int64_t, -1),
        RECORD_FIELD(e, m_Value2, 136, int32_t, -1),
    });
    EXPECT_TRUE(AllBytes(&e, 8, 128, 0));
}

// ---- track look-ups ----

namespace {

// A configuration: 4 inputs (type 0) in order at 0..3, 2 tracks of type 3 at 4..5, 3 tracks of
// type 6 stored out of order (indexes 2, 0, 1) at 6..8, and type 11 claiming more tracks than
// the table holds.
class MixerConfigLookups : public ::testing::Test
{
protected:
    // The record becomes the owner of the table here and releases it in its destructor, so the
    // fixture needs no TearDown.
    void SetUp() override
    {
        m_Config.m_pTrackTable = ZSMixerParamMixerConfig::NewTrackTable();
        ZSMixerConfigTrackTable& t = *m_Config.m_pTrackTable;
        Fill(t, 0, 0, {0, 1, 2, 3});
        Fill(t, 3, 4, {0, 1});
        // The order matters: position 6 holds index 2, so the n-th track of this type is not the
        // track with index n.
        Fill(t, 6, 6, {2, 0, 1});
        // Claims positions 510 to 514 while the table ends at 511, so just the first two tracks
        // exist.
        t.m_FirstIndex[11] = 510;
        t.m_NumTracks[11] = 5;
        t.m_Tracks[510].m_TrackIndex = 0;
        t.m_Tracks[511].m_TrackIndex = 1;
    }

    // Writes the three things a look-up relies on together: where the type starts, how many tracks
    // it has and the index stored at each position.
    static void Fill(ZSMixerConfigTrackTable& t, int type, int first, std::initializer_list<int> indexes)
    {
        t.m_FirstIndex[type] = first;
        t.m_NumTracks[type] = static_cast<int32_t>(indexes.size());
        int position = first;
        for (int index : indexes)
            t.m_Tracks[position++].m_TrackIndex = index;
    }

    ZSMixerParamMixerConfig m_Config;
};

}  // namespace

// Type 6 starts at position 6, so its track 0 is the index stored there, 2, and its track 2 is the
// index at position 8, which is 1. A position past the type's count keeps the type and gives index
// -1, whereas a type outside the 24 known ones gives -1 for both.
TEST_F(MixerConfigLookups, TrackIdOfTheNthTrack)
{
    struct Case
    {
        uint32_t type, n;
        ZSTrackID expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},   {0, 3, {0, 3}},    {0, 4, {0, -1}},   {3, 1, {3, 1}},     {3, 2, {3, -1}},
        {6, 0, {6, 2}},   {6, 2, {6, 1}},    {24, 0, {-1, -1}}, {100, 0, {-1, -1}}, {5, 0, {5, -1}},
        {11, 1, {11, 1}}, {11, 2, {11, -1}},  // positions past the table's 512 tracks are missing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " n " << c.n);
        EXPECT_EQ(m_Config.GetTrackID(c.type, c.n), c.expected);
    }
    EXPECT_EQ(m_Config.GetNumTracksOfType(0u), 4u);
    EXPECT_EQ(m_Config.GetNumTracksOfType(6u), 3u);
    // 24 is the first value past the last type, 23, and must not read beyond the count array.
    EXPECT_EQ(m_Config.GetNumTracksOfType(24u), 0u);
}

// The reverse of GetTrackID: it gives the track's place within its type, not its place in the
// table. For {6, 1} the entry at 6 + 1 holds index 0, so that position does not match; the index
// is found at position 8, and 8 - 6 gives 2.
TEST_F(MixerConfigLookups, OrdinalOfATrack)
{
    struct Case
    {
        ZSTrackID track;
        int expected;
    };
    const Case cases[] = {
        {{0, 2}, 2},  // at the position of its own index
        {{6, 2}, 0},  // out of order: found by the scan
        {{6, 1}, 2},   {{6, 0}, 1},    {{0, 9}, -1}, {{3, -1}, -1},
        {{24, 0}, -1}, {{-1, -1}, -1}, {{11, 1}, 1}, {{11, 4}, -1},
    };
    // {11, 4} lies within the claimed count of 5 but past the end of the table, so it is reported
    // missing. {3, -1} must not match either, even though -1 is what unused entries store.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "track " << c.track.m_TrackType << "," << c.track.m_Index);
        EXPECT_EQ(m_Config.GetTrackOrdinal(c.track), c.expected);
    }
    // Both ways agree on every track in the table.
    for (uint32_t type : {0u, 3u, 6u})
        for (uint32_t n = 0; n < m_Config.GetNumTracksOfType(type); ++n)
            EXPECT_EQ(m_Config.GetTrackOrdinal(m_Config.GetTrackID(type, n)), static_cast<int>(n));
}

// With both table pointers null each look-up must answer as for a type that has no tracks, and not
// follow the pointer.
TEST_F(MixerConfigLookups, RecordWithoutTablesHasNoTracks)
{
    ZSMixerParamMixerConfig failed;
    EXPECT_EQ(failed.GetNumTracksOfType(0u), 0u);
    EXPECT_EQ(failed.GetTrackID(3, 0), ZSTrackID(3, -1));
    EXPECT_EQ(failed.GetTrackOrdinal(ZSTrackID(0, 0)), -1);
}

// Each record releases its tables in its destructor, so a shared table would be freed twice. The
// second table is copied only when the first configuration flag is set; otherwise the copy gets
// null although the source has one.
TEST_F(MixerConfigLookups, CopiesNeverShareTables)
{
    m_Config.m_pSecondTable = ZSMixerParamMixerConfig::NewSecondTable();
    m_Config.m_pSecondTable->m_Tail = 42;

    ZSMixerParamMixerConfig withoutFlag(m_Config);
    ASSERT_NE(withoutFlag.m_pTrackTable, nullptr);
    EXPECT_NE(withoutFlag.m_pTrackTable, m_Config.m_pTrackTable);
    // The addresses differ but the whole contents match, the out-of-order positions included.
    EXPECT_EQ(std::memcmp(withoutFlag.m_pTrackTable, m_Config.m_pTrackTable, sizeof(ZSMixerConfigTrackTable)), 0);
    EXPECT_EQ(withoutFlag.m_pSecondTable, nullptr) << "the first configuration flag is clear";
    EXPECT_EQ(withoutFlag.GetTrackID(6, 0), ZSTrackID(6, 2));

    // With the flag set the same source now gives a copy that has the second table too, this time
    // through assignment.
    m_Config.m_ConfigFlags[0] = 1;
    ZSMixerParamMixerConfig assigned;
    assigned = m_Config;
    ASSERT_NE(assigned.m_pSecondTable, nullptr);
    EXPECT_NE(assigned.m_pSecondTable, m_Config.m_pSecondTable);
    EXPECT_EQ(assigned.m_pSecondTable->m_Tail, 42);
    // Assignment leaves the destination with its own class's release function, which it needs in
    // order to free the tables it has just received.
    EXPECT_EQ(assigned.m_pfnFree, &ZSMixerParamMixerConfig::Release);
}

// ---- owned memory: released once whatever the path ----

namespace {

// Takes a builder and a predicate, so one body serves every owning record. T needs a static
// Release, and build must return a record that already owns something, or the checks would pass
// without testing anything.
template <typename T>
void CheckReleasedOnceThroughEveryPath(const std::function<std::unique_ptr<T>()>& build,
                                       const std::function<bool(const T&)>& ownsSomething)
{
    // A copy owns its own memory under its own callback; a foreign callback stays with the
    // original and runs once, after the record's own memory was released.
    g_ForeignFrees = 0;
    std::unique_ptr<T> original = build();
    ASSERT_TRUE(ownsSomething(*original));
    // Replaces the record's own release function. From here on the destructor has to free the
    // owned memory without help from the callback.
    original->m_pfnFree = &CountedForeignFree;
    {
        // Copied while the foreign callback is installed: the copy must start with T::Release, or
        // the foreign function would run for memory it knows nothing about.
        T copy(*original);
        EXPECT_EQ(copy.m_pfnFree, &T::Release);
        EXPECT_TRUE(ownsSomething(copy));
        T moved(std::move(copy));
        // Only the new record is asked, since the moved-from one may or may not still hold memory.
        // Both are destroyed at the end of this scope, so a pointer left in both would be freed
        // twice.
        EXPECT_TRUE(ownsSomething(moved));
    }
    EXPECT_EQ(g_ForeignFrees, 0);
    // The foreign callback runs here and not earlier: the count was still 0 after the copies had
    // gone.
    original.reset();
    EXPECT_EQ(g_ForeignFrees, 1);

    // Through the header alone (a delete by header pointer): the own release runs once.
    std::unique_ptr<T> viaHeader = build();
    // The unique_ptr gives up ownership first, because DeleteMixerParam frees the heap block as
    // well. The callback is all that links the plain header to the derived record's memory.
    DeleteMixerParam(viaHeader.release());

    // The release function run first, then the destructor: nothing is released twice.
    std::unique_ptr<T> released = build();
    // Release must leave the record empty and its callback null, so that the destructor run by the
    // reset finds nothing to do. The foreign count stays at 1, as neither of these two records had
    // a foreign callback.
    T::Release(released.get());
    EXPECT_FALSE(ownsSomething(*released));
    EXPECT_EQ(released->m_pfnFree, nullptr);
    released.reset();
    EXPECT_EQ(g_ForeignFrees, 1);
}

}  // namespace

// Each block names a way to make the record own memory and a way to see that it does. The preview
// record allocates in its constructor; the others need data, a count or a table first.
TEST(ParamRecordOwnership, EachOwningRecordReleasesOnce)
{
    CheckReleasedOnceThroughEveryPath<ZSMixerParamMemObj>(
        [] {
            auto r = Make<ZSMixerParamMemObj>(8000);
            // 8 is the length of the text without its terminator, as the object stores raw bytes.
            EXPECT_EQ(r->m_Data.Assign("menu: []", 8), 0);
            return r;
        },
        [](const ZSMixerParamMemObj& r) { return !r.m_Data.Empty(); });
    CheckReleasedOnceThroughEveryPath<ZSMixerParam_PreviewMode>(
        [] { return Make<ZSMixerParam_PreviewMode>(4u); },
        [](const ZSMixerParam_PreviewMode& r) { return r.m_pEntries != nullptr && r.m_Count == 4; });
    CheckReleasedOnceThroughEveryPath<ZSMixerParamHistorySessionList>(
        [] {
            auto r = Make<ZSMixerParamHistorySessionList>();
            EXPECT_EQ(r->SetData("0123456789", 10), 0);
            return r;
        },
        [](const ZSMixerParamHistorySessionList& r) { return r.m_pData != nullptr && r.m_DataSize == 10; });
    CheckReleasedOnceThroughEveryPath<ZSMixerParamSessionTemplateList>(
        [] {
            auto r = Make<ZSMixerParamSessionTemplateList>();
            EXPECT_EQ(r->SetCount(2), 0);
            return r;
        },
        [](const ZSMixerParamSessionTemplateList& r) { return r.m_pEntries != nullptr && r.m_Count == 2; });
    CheckReleasedOnceThroughEveryPath<ZSMixerParamMixerConfig>(
        [] {
            auto r = Make<ZSMixerParamMixerConfig>();
            // Attached by hand, because a new configuration has no table and the ownership check
            // would fail at once.
            r->m_pTrackTable = ZSMixerParamMixerConfig::NewTrackTable();
            return r;
        },
        [](const ZSMixerParamMixerConfig& r) { return r.m_pTrackTable != nullptr; });
}

// A different address shows that the memory is separate, and equal contents show that it was
// really copied; each record is checked for both.
TEST(ParamRecordOwnership, CopiesAreDeep)
{
    ZSMixerParamMemObj mem(3001);
    ASSERT_EQ(mem.m_Data.Assign("abc", 3), 0);
    mem.m_ControlID.m_Section = 4;
    ZSMixerParamMemObj memCopy(mem);
    EXPECT_NE(memCopy.m_Data.GetPtr(), mem.m_Data.GetPtr());
    EXPECT_TRUE(memCopy.m_Data == mem.m_Data);
    EXPECT_EQ(memCopy.m_ControlID.m_Section, 4);

    ZSMixerParamSessionTemplateList list;
    ASSERT_EQ(list.SetCount(2), 0);
    list.m_pEntries[1].m_Name = "Live Band";
    // Set in a field deep inside the second entry, so that a copy which takes only the first
    // entry, or only the names, is caught.
    list.m_pEntries[1].m_Devices[15].m_Kind = 3;
    ZSMixerParamSessionTemplateList listCopy(list);
    ASSERT_EQ(listCopy.m_Count, 2u);
    EXPECT_NE(listCopy.m_pEntries, list.m_pEntries);
    EXPECT_STREQ(listCopy.m_pEntries[1].m_Name.c_str(), "Live Band");
    // Each name points into its own buffer, so copying the entries as raw bytes would leave the
    // copy's names pointing at the source.
    EXPECT_NE(listCopy.m_pEntries[1].m_Name.c_str(), list.m_pEntries[1].m_Name.c_str());
    EXPECT_EQ(listCopy.m_pEntries[1].m_Devices[15].m_Kind, 3);
    EXPECT_EQ(sizeof(listCopy.m_pEntries[0]), 38948u);

    ZSMixerParamHistorySessionList history;
    ASSERT_EQ(history.SetData("xyz", 3), 0);
    ZSMixerParamHistorySessionList historyAssigned;
    historyAssigned = history;
    ASSERT_EQ(historyAssigned.m_DataSize, 3u);
    EXPECT_NE(historyAssigned.m_pData, history.m_pData);
    EXPECT_EQ(std::memcmp(historyAssigned.m_pData, "xyz", 3), 0);

    ZSMixerParam_PreviewMode preview(2);
    preview.m_pEntries[1].m_Values[6] = 9;
    // Starts with no entries, so the assignment has to allocate for the new count and not just
    // copy into what is there.
    ZSMixerParam_PreviewMode previewCopy(0);
    previewCopy = preview;
    ASSERT_EQ(previewCopy.m_Count, 2u);
    EXPECT_NE(previewCopy.m_pEntries, preview.m_pEntries);
    EXPECT_EQ(previewCopy.m_pEntries[1].m_Values[6], 9);
}

// ---- scenes, hot scenes, presets ----

TEST(SceneRecords, SceneListOnlyTrustsValidEntries)
{
    // A name is written while the count is still 0, to show that the count alone decides which
    // entries exist.
    auto list = Make<ZSMixerParamScenesList>(0);
    list->m_Scenes[0].m_Name = "Intro";
    EXPECT_EQ(list->GetNumScenes(), 0u);
    EXPECT_EQ(list->GetScene(0), nullptr) << "entries past the count are ignored, even with names";

    struct Case
    {
        uint32_t count, expected;
    };
    // The count comes from the record and may be anything: it is used as it stands up to 1000 and
    // held at 1000 beyond that, even for the largest 32-bit value.
    for (const Case& c : {Case{1, 1}, Case{999, 999}, Case{1000, 1000}, Case{1001, 1000}, Case{0xFFFFFFFF, 1000}})
    {
        list->m_Count = c.count;
        EXPECT_EQ(list->GetNumScenes(), c.expected) << c.count;
    }
    list->m_Count = 1000;
    ASSERT_NE(list->GetScene(999), nullptr);
    EXPECT_EQ(list->GetScene(999), &list->m_Scenes[999]);
    EXPECT_EQ(list->GetScene(1000), nullptr);
}

// Assigning scene 5 to slot 4 empties slot 2, where it was before, and leaves scene 999 in slot 7
// alone. A scene of -1 clears the slot.
TEST(SceneRecords, HotScenesKeepEightSlotsAndOneSlotPerScene)
{
    ZSMixerParamHotScene hot;
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(hot.GetHotScene(slot), -1);

    EXPECT_EQ(hot.SetHotScene(2, 5), 0);
    EXPECT_EQ(hot.SetHotScene(7, 999), 0);
    EXPECT_EQ(hot.SetHotScene(4, 5), 0);
    EXPECT_EQ(hot.GetHotScene(4), 5);
    EXPECT_EQ(hot.GetHotScene(2), -1) << "a scene occupies at most one slot";
    EXPECT_EQ(hot.SetHotScene(4, -1), 0);
    EXPECT_EQ(hot.GetHotScene(4), -1);
    EXPECT_EQ(hot.GetHotScene(7), 999);

    struct Case
    {
        int slot;
        int32_t scene;
    };
    const ZSMixerParamHotScene before = hot;
    // One step outside each limit: slots run from 0 to 7 and scenes from 0 to 999, with -1 the one
    // negative scene allowed.
    for (const Case& c : {Case{8, 1}, Case{-1, 1}, Case{0, 1000}, Case{0, -2}})
    {
        EXPECT_EQ(hot.SetHotScene(c.slot, c.scene), -19) << c.slot << " " << c.scene;
        // A refused call must change nothing, so the check of the arguments has to come before the
        // old slot of the scene is cleared.
        EXPECT_EQ(std::memcmp(&hot.m_HotScenes, &before.m_HotScenes, sizeof hot.m_HotScenes), 0);
    }
    // Reading a slot out of range gives the same -1 as an empty one, so callers need no separate
    // check.
    EXPECT_EQ(hot.GetHotScene(8), -1);
    EXPECT_EQ(hot.GetHotScene(-1), -1);
}

TEST(SceneRecords, TextFieldsAreCutAtTheirCapacity)
{
    // 11 + 300 + 4 = 315 characters: longer than the 127- and 255-character fields, yet within the
    // 1023 of m_Str, which therefore keeps it whole.
    const std::string longPath = "/home/user/" + std::string(300, 's') + ".qrv";
    ZSMixerParamSessionNote note;
    note.m_SessionPath = longPath.c_str();
    EXPECT_EQ(note.m_SessionPath.size(), 127u);
    // The beginning of the text is kept and its end is lost, here with the extension.
    EXPECT_EQ(std::string(note.m_SessionPath.c_str()), longPath.substr(0, 127));

    ZSMixerParamRenameSession rename;
    rename.m_OldPath = longPath.c_str();
    rename.m_NewPath = longPath.c_str();
    rename.m_Str = longPath.c_str();
    EXPECT_EQ(rename.m_OldPath.size(), 127u);
    EXPECT_EQ(rename.m_NewPath.size(), 127u);
    EXPECT_EQ(rename.m_Str.size(), longPath.size());

    ZSMixerParamVersions versions;
    versions.m_AppVersion = std::string(100, '1').c_str();
    EXPECT_EQ(versions.m_AppVersion.size(), 63u);

    auto presets = Make<ZSMixerParamPresetName>(3003);
    presets->m_Names[0] = longPath.c_str();
    EXPECT_EQ(presets->m_Names[0].size(), 127u);
    ZSMixerParamPresetName copy(*presets);
    EXPECT_STREQ(copy.m_Names[0].c_str(), presets->m_Names[0].c_str());
    // The first name starts at 1093 and its characters follow 24 bytes of bookkeeping.
    EXPECT_EQ(copy.m_Names[0].c_str(), reinterpret_cast<const char*>(&copy) + 1093 + 24)
        << "copied texts point into the copy";

    ZSMixerParamHistoryFiles files;
    files.m_Path = longPath.c_str();
    EXPECT_EQ(files.m_Path.size(), 255u);
}

// The count is signed and is limited on both sides: 300 gives 256 and -5 gives 0. GetName then
// accepts only positions below that number.
TEST(SceneRecords, PresetNamesAreBoundedBy256)
{
    auto presets = Make<ZSMixerParamPresetName>(3002);
    presets->m_Names[255] = "Vocal";
    struct Case
    {
        int32_t count, expected;
    };
    for (const Case& c : {Case{256, 256}, Case{0, 0}, Case{1, 1}, Case{300, 256}, Case{-5, 0}})
    {
        presets->m_Count = c.count;
        EXPECT_EQ(presets->GetNumNames(), c.expected) << c.count;
    }
    presets->m_Count = 256;
    ASSERT_NE(presets->GetName(255), nullptr);
    EXPECT_STREQ(presets->GetName(255)->c_str(), "Vocal");
    EXPECT_EQ(presets->GetName(256), nullptr);
    EXPECT_EQ(presets->GetName(-1), nullptr);
}

// ---- banks, palette, lock ----

TEST(ConfigRecords, AbsoluteIndexAndBankSizes)
{
    ZSMixerParamIOBankConfig banks;
    banks.m_NumBanks = 3;
    banks.m_BankSizes[0] = 16;
    banks.m_BankSizes[1] = 16;
    banks.m_BankSizes[2] = 8;
    struct Case
    {
        uint32_t bank;
        int32_t index;
        uint32_t expected;
    };
    // The sizes of the banks before the given one are added to the index: bank 2, index 3 is 16 +
    // 16 + 3 = 35. Bank 3 is just past the last one and gets all three sizes, 40 + 1 = 41.
    // 0xFFFFFFFF, which is -1 as unsigned, adds nothing, so the index comes back as it is.
    const Case cases[] = {{0, 5, 5}, {2, 3, 35}, {1, 0, 16}, {0xFFFFFFFF, 7, 7}, {3, 1, 41}};
    for (const Case& c : cases)
        EXPECT_EQ(banks.GetAbsoluteIndex(c.bank, c.index), c.expected) << c.bank << "/" << c.index;

    // Unlike the absolute index, the size look-up answers 0 for a bank that is not in use, even
    // where the array has an entry for it.
    EXPECT_EQ(banks.GetBankSize(2), 8);
    EXPECT_EQ(banks.GetBankSize(3), 0) << "not below the banks in use";
    banks.m_NumBanks = 0;
    EXPECT_EQ(banks.GetBankSize(0), 0);
    // A count of 99 must not open up the array: bank 8 is below the count but past the last size.
    banks.m_NumBanks = 99;
    EXPECT_EQ(banks.GetBankSize(8), 0) << "never past the eight entries";
}

TEST(ConfigRecords, PaletteColoursAreOneBased)
{
    auto palette = Make<ZSMixerParamColorPalette>();
    palette->m_Count = 2;
    palette->m_Colors[0].m_Name = "Red";
    // The bytes are in the order red, green, blue, and GetColor puts red highest: FF, 10, 01
    // become 0xFF1001.
    uint8_t* rgb = palette->m_Colors[0].GetColorBytes();
    rgb[0] = 0xFF;
    rgb[1] = 0x10;
    rgb[2] = 0x01;
    palette->m_Colors[1].m_Blue = 0x80;
    palette->m_Colors[2].m_Red = 0x77;  // past the count

    EXPECT_EQ(palette->GetColor(0), 0u) << "index 0 means no colour";
    EXPECT_EQ(palette->GetColor(1), 0xFF1001u);
    EXPECT_EQ(palette->GetColor(2), 0x000080u);
    EXPECT_EQ(palette->GetColor(3), 0u);
    // With a count far too large the third colour becomes visible, but 129 still gives 0, because
    // the table ends at 128.
    palette->m_Count = 100000;
    EXPECT_EQ(palette->GetColor(3), 0x770000u);
    EXPECT_EQ(palette->GetColor(129), 0u);
}

TEST(ConfigRecords, LockPasswordIsBoundedComparedAndNeverLogged)
{
    // Opened before the first password is set, so that everything logged during the test is looked
    // at in the end.
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    const char* secret = "Open-Sesame-1234-overflow";

    ZSMixerParamLockOptions lock;
    lock.SetPassword(secret);
    // The field has 17 bytes: 16 characters and the terminator. What was longer is cut when
    // stored, so afterwards only the cut form matches; the full text and a shorter beginning of it
    // are both refused.
    EXPECT_EQ(std::strlen(lock.m_Password), 16u);
    EXPECT_EQ(lock.m_Password[16], '\0');
    EXPECT_TRUE(lock.CheckPassword("Open-Sesame-1234"));
    EXPECT_FALSE(lock.CheckPassword(secret));
    EXPECT_FALSE(lock.CheckPassword("Open-Sesame-123"));
    EXPECT_FALSE(lock.CheckPassword(nullptr));

    // The engine may fill all 17 bytes without a terminator.
    std::memset(lock.m_Password, 'k', sizeof lock.m_Password);
    // All 17 bytes count when there is no terminator, and the comparison must stop at the end of
    // the field: 17 equal characters match, 18 do not.
    EXPECT_TRUE(lock.CheckPassword(std::string(17, 'k').c_str()));
    EXPECT_FALSE(lock.CheckPassword(std::string(18, 'k').c_str()));

    EXPECT_FALSE(lock.HasLockOptions());
    lock.m_PasswordEnabled = 1;
    lock.m_IsLocked = 1;
    EXPECT_FALSE(lock.HasLockOptions()) << "password and lock state are not lock-what options";
    // The last of the three further options, so a loop that ends too early would miss it.
    lock.m_MoreLockOptions[2] = 1;
    EXPECT_TRUE(lock.HasLockOptions());

    ZSMixerParamLockOptions copy(lock);
    // The password still has no terminator here, so the copy must take all 17 bytes and not treat
    // them as a C string. The 25 bytes cover every lock field.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&copy) + 41, reinterpret_cast<const char*>(&lock) + 41, 25), 0);
    lock.SetPassword(secret);
    ZSMixerParamLockOptions assigned;
    assigned = lock;
    EXPECT_TRUE(assigned.CheckPassword("Open-Sesame-1234"));

    // A destroyed record leaves no password behind in its storage.
    alignas(8) unsigned char storage[sizeof(ZSMixerParamLockOptions)];
    // Built in a local buffer, because the bytes of a record destroyed in the usual way could no
    // longer be read afterwards.
    auto* placed = new (storage) ZSMixerParamLockOptions();
    placed->SetPassword("Sesame");
    placed->~ZSMixerParamLockOptions();
    // The destructor has to clear all 17 password bytes, from 42 to 58, and do so in a way that is
    // not dropped as a write to a dying object.
    EXPECT_TRUE(AllBytes(storage, 42, 17, 0));

    // Searches for a part of each password used above, so a cut or a partly logged one is found
    // too.
    for (const auto& record : log.Records())
    {
        EXPECT_EQ(record.m_Text.find("Sesame"), std::string::npos) << record.m_Text;
        EXPECT_EQ(record.m_Text.find("kkkk"), std::string::npos) << record.m_Text;
    }
}

// Qt must know the type by this name to carry it in a QVariant or to look it up by text.
// Registering again returns the same id, so several callers may each do it without agreeing on who
// goes first.
TEST(ControlIdMetaType, RegisteredWithQtUnderItsName)
{
    const int id = RegisterControlIDMetaType();
    EXPECT_EQ(QMetaType::type("ZSControlID"), id);
    EXPECT_EQ(QMetaType::sizeOf(id), 32);
    ZSControlID cid;
    cid.m_Section = 5;
    // Sent through a QVariant and back, with one field changed from its default, so that a
    // default-built result would not compare equal.
    const QVariant v = QVariant::fromValue(cid);
    EXPECT_TRUE(v.value<ZSControlID>() == cid);
    EXPECT_EQ(RegisterControlIDMetaType(), id);
}
