// Mixer configuration records: the channel layout with its two engine-filled heap tables and the
// look-ups between the n-th track of a type and its track identifier, the I/O bank sizes, track-
// type lists, the colour palette and the console lock options. Packed wire records shared with
// the engine.
#pragma once

#include <cstdint>

#include "zcfixedstring.h"
#include "zsmixerparam.h"
#include "zssurfaceids.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// The description block inside a track record, a size-prefixed sub-record of 720 bytes.
struct ZSTrackDescriptionBlock
{
    uint64_t m_Size;
    int32_t m_Value1;
    int64_t m_Value2;
    int32_t m_Kind;
    ZSControlID m_ControlID;
    int32_t m_Value3;
    int64_t m_Value4;
    uint8_t m_Text[384];
    int64_t m_Value5;
    int32_t m_Value6;
    int32_t m_Pairs[32][2];

    ZSTrackDescriptionBlock();
};

// One track of the track table; the application reads only m_TrackIndex.
struct ZSMixerConfigTrack
{
    int32_t m_TrackIndex = -1;
    int32_t m_TrackInfo = 0;
    int32_t m_TrackInfo2 = -1;
    int64_t m_TrackInfo3 = -1;
    uint8_t m_TrackInfo4[4] = {};
    ZSTrackDescriptionBlock m_TrackData;
};

// The track table the engine fills: per track type the position of its first track and its
// number of tracks, then at most 512 tracks grouped by type.
struct ZSMixerConfigTrackTable
{
    static constexpr uint32_t kNumTrackTypes = 24;
    static constexpr uint32_t kMaxTracks = 512;

    uint8_t m_TypeData[kNumTrackTypes][8] = {};
    uint8_t m_TableFlag = 0;
    int32_t m_TableVersion = 2;
    int32_t m_FirstIndex[kNumTrackTypes] = {};
    int32_t m_NumTracks[kNumTrackTypes] = {};
    ZSMixerConfigTrack m_Tracks[kMaxTracks];
    int32_t m_TableInfo1 = 0;
    int32_t m_TableInfo2 = 0;
    ZSTrackID m_TrackMap[2 * kMaxTracks];
};

struct ZSMixerConfigSecondEntry
{
    int64_t m_Value = -1;
    uint8_t m_Data[128] = {};
    int32_t m_Value2 = -1;
};

// The second table the engine fills; the application only carries it.
struct ZSMixerConfigSecondTable
{
    ZSMixerConfigSecondEntry m_Entries[512];
    int32_t m_Tail = 0;
};

struct ZSMixerParamMixerConfig : ZSMixerParam
{
    int64_t m_Reserved = -1;
    uint8_t m_ConfigData[128] = {};
    uint8_t m_ConfigFlags[5] = {};
    ZSMixerConfigTrackTable* m_pTrackTable = nullptr;    // process heap, owned
    ZSMixerConfigSecondTable* m_pSecondTable = nullptr;  // process heap, owned

    ZSMixerParamMixerConfig();
    // Never shares a table: the track table is copied whenever the source has one, the second
    // table only when the source has one and the first configuration flag is set.
    ZSMixerParamMixerConfig(const ZSMixerParamMixerConfig& other);
    ZSMixerParamMixerConfig& operator=(const ZSMixerParamMixerConfig& other);
    ~ZSMixerParamMixerConfig();

    static int Release(ZSMixerParam* record);

    // Tables for the record, from the allocator its release uses (the engine side fills them).
    static ZSMixerConfigTrackTable* NewTrackTable();
    static ZSMixerConfigSecondTable* NewSecondTable();

    // Look-ups on a track table. A type of 24 or more has no tracks; positions outside the
    // table's 512 tracks are treated as missing.
    static uint32_t GetNumTracksOfType(const ZSMixerConfigTrackTable& table, uint32_t trackType);
    // The track id of the n-th track of a type: (-1, -1) for a type of 24 or more, (type, -1)
    // when the type has no n-th track.
    static ZSTrackID GetTrackID(const ZSMixerConfigTrackTable& table, uint32_t trackType, uint32_t n);
    // The position of a track within its type, or -1.
    static int GetTrackOrdinal(const ZSMixerConfigTrackTable& table, const ZSTrackID& track);

    // The same on this record's table; a record without a table has no tracks.
    uint32_t GetNumTracksOfType(uint32_t trackType) const;
    ZSTrackID GetTrackID(uint32_t trackType, uint32_t n) const;
    int GetTrackOrdinal(const ZSTrackID& track) const;

private:
    void ReleaseTables() noexcept;
    void CopyTables(const ZSMixerParamMixerConfig& other);
};

struct ZSMixerParamIOBankConfig : ZSMixerParam
{
    static constexpr int32_t kMaxBanks = 8;

    int32_t m_NumBanks = 0;
    int32_t m_BankSizes[kMaxBanks] = {};

    ZSMixerParamIOBankConfig();

    // The absolute I/O track index of an index within a bank: the index plus the sizes of the
    // banks before it; a bank of 0xFFFFFFFF (no bank) leaves the index as it is.
    uint32_t GetAbsoluteIndex(uint32_t bank, int32_t indexInBank) const;
    // A bank's size, 0 for a bank not in use.
    int32_t GetBankSize(uint32_t bank) const;
};

struct ZSMixerParamTrackTypes : ZSMixerParam
{
    static constexpr uint32_t kMaxTypes = 30;

    uint32_t m_Count = 0;
    int32_t m_Category;
    int32_t m_TrackTypes[kMaxTypes] = {};

    explicit ZSMixerParamTrackTypes(int category);

    // The valid entries: m_Count, never more than the list holds.
    uint32_t GetNumTrackTypes() const { return m_Count < kMaxTypes ? m_Count : kMaxTypes; }
};

// One palette colour: a name and its red, green and blue bytes.
struct ZSColorPaletteEntry
{
    ZCFixedString<127> m_Name;
    uint8_t m_Red = 0;
    uint8_t m_Green = 0;
    uint8_t m_Blue = 0;

    // The three colour bytes, red first.
    uint8_t* GetColorBytes() { return &m_Red; }
    const uint8_t* GetColorBytes() const { return &m_Red; }
};

struct ZSMixerParamColorPalette : ZSMixerParam
{
    static constexpr uint32_t kMaxColors = 128;

    uint32_t m_Count = 0;
    ZSColorPaletteEntry m_Colors[kMaxColors];
    int64_t m_Reserved = -1;

    ZSMixerParamColorPalette();

    uint32_t GetNumColors() const { return m_Count < kMaxColors ? m_Count : kMaxColors; }
    // The colour of a 1-based palette index as (red << 16) | (green << 8) | blue; 0 for index 0
    // (no colour) or an index past the valid entries.
    uint32_t GetColor(uint32_t paletteIndex) const;
};

// The console lock options. The password travels in clear because the engine's format says so;
// nothing here ever writes it to a log.
struct ZSMixerParamLockOptions : ZSMixerParam
{
    static constexpr int kPasswordSize = 17;

    uint8_t m_IsLocked = 0;
    char m_Password[kPasswordSize] = {};
    uint8_t m_LockPlugins = 0;
    uint8_t m_LockRouting = 0;
    uint8_t m_LockSurface = 0;
    uint8_t m_PasswordEnabled = 0;
    uint8_t m_MoreLockOptions[3] = {};

    ZSMixerParamLockOptions();
    ZSMixerParamLockOptions(const ZSMixerParamLockOptions&) = default;
    ZSMixerParamLockOptions& operator=(const ZSMixerParamLockOptions&) = default;
    // Wipes the password so that it does not linger in freed memory.
    ~ZSMixerParamLockOptions();

    // Stores at most 16 characters and the terminator; the rest of the field is zeroed.
    void SetPassword(const char* password);
    // True when the entry equals the stored password (read within its 17 bytes). The time taken
    // does not depend on where the two first differ.
    bool CheckPassword(const char* entry) const;
    // False when the lock-what bytes (plug-ins, routing, surface and the three further options)
    // are all zero.
    bool HasLockOptions() const;
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSTrackDescriptionBlock, 720);
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Value2, 12)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Kind, 20)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_ControlID, 24)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Value3, 56)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Value4, 60)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Text, 68)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Value5, 452)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Value6, 460)
ZS_ASSERT_OFFSET(ZSTrackDescriptionBlock, m_Pairs, 464)
ZS_ASSERT_SIZE(ZSMixerConfigTrack, 744);
ZS_ASSERT_OFFSET(ZSMixerConfigTrack, m_TrackInfo3, 12)
ZS_ASSERT_OFFSET(ZSMixerConfigTrack, m_TrackInfo4, 20)
ZS_ASSERT_OFFSET(ZSMixerConfigTrack, m_TrackData, 24)
ZS_ASSERT_SIZE(ZSMixerConfigTrackTable, 389517);
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_TableFlag, 192)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_TableVersion, 193)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_FirstIndex, 197)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_NumTracks, 293)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_Tracks, 389)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_TableInfo1, 381317)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_TableInfo2, 381321)
ZS_ASSERT_OFFSET(ZSMixerConfigTrackTable, m_TrackMap, 381325)
ZS_ASSERT_SIZE(ZSMixerConfigSecondEntry, 140);
ZS_ASSERT_OFFSET(ZSMixerConfigSecondEntry, m_Value2, 136)
ZS_ASSERT_SIZE(ZSMixerConfigSecondTable, 71684);
ZS_ASSERT_SIZE(ZSMixerParamMixerConfig, 198);
ZS_ASSERT_OFFSET(ZSMixerParamMixerConfig, m_Reserved, 41)
ZS_ASSERT_OFFSET(ZSMixerParamMixerConfig, m_ConfigData, 49)
ZS_ASSERT_OFFSET(ZSMixerParamMixerConfig, m_ConfigFlags, 177)
ZS_ASSERT_OFFSET(ZSMixerParamMixerConfig, m_pTrackTable, 182)
ZS_ASSERT_OFFSET(ZSMixerParamMixerConfig, m_pSecondTable, 190)
ZS_ASSERT_SIZE(ZSMixerParamIOBankConfig, 77);
ZS_ASSERT_OFFSET(ZSMixerParamIOBankConfig, m_NumBanks, 41)
ZS_ASSERT_OFFSET(ZSMixerParamIOBankConfig, m_BankSizes, 45)
ZS_ASSERT_SIZE(ZSMixerParamTrackTypes, 169);
ZS_ASSERT_OFFSET(ZSMixerParamTrackTypes, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamTrackTypes, m_Category, 45)
ZS_ASSERT_OFFSET(ZSMixerParamTrackTypes, m_TrackTypes, 49)
ZS_ASSERT_SIZE(ZSColorPaletteEntry, 155);
ZS_ASSERT_OFFSET(ZSColorPaletteEntry, m_Red, 152)
ZS_ASSERT_OFFSET(ZSColorPaletteEntry, m_Blue, 154)
ZS_ASSERT_SIZE(ZSMixerParamColorPalette, 19893);
ZS_ASSERT_OFFSET(ZSMixerParamColorPalette, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamColorPalette, m_Colors, 45)
ZS_ASSERT_OFFSET(ZSMixerParamColorPalette, m_Reserved, 19885)
ZS_ASSERT_SIZE(ZSMixerParamLockOptions, 66);
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_IsLocked, 41)
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_Password, 42)
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_LockPlugins, 59)
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_LockRouting, 60)
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_LockSurface, 61)
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_PasswordEnabled, 62)
ZS_ASSERT_OFFSET(ZSMixerParamLockOptions, m_MoreLockOptions, 63)

}  // namespace tqMixerNS
