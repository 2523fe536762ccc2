// Mixer configuration records: table ownership and deep copies, the track look-ups both ways, the
// bank arithmetic, the palette colour and the lock password.
#include "zsmixerparamconfig.h"
#include "zsmixerparamrelease_p.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tqMixerNS {

namespace {
// Builds, copies and frees the mixer configuration records and answers look-ups on them. A
// configuration record owns up to two heap tables; the small templates here pair malloc and
// placement new with an explicit destructor call and free, and ReleaseTables and CopyTables use
// them for copying, assignment and destruction. Track look-ups pass through TrackPosition, which
// turns a type and an ordinal into a bounded table slot. The bank, palette and password code works
// on fixed arrays inside its own record and clamps counts or indices before reading them.
template <typename T>
T* NewOnProcessHeap()
{
    void* block = std::malloc(sizeof(T));
    if (block == nullptr)
        throw std::bad_alloc();
    return new (block) T();
}

template <typename T>
T* CopyOnProcessHeap(const T& source)
{
    void* block = std::malloc(sizeof(T));
    if (block == nullptr)
        throw std::bad_alloc();
    return new (block) T(source);
}

template <typename T>
void DeleteOnProcessHeap(T*& p) noexcept
{
    if (p == nullptr)
        return;
    p->~T();
    std::free(p);
    p = nullptr;
}

// The position in the table of the n-th track of a type, or -1 when the table has none there.
int TrackPosition(const ZSMixerConfigTrackTable& table, uint32_t trackType, uint32_t n)
{
    // The caller must have checked trackType against kNumTrackTypes, as it indexes both arrays
    // unchecked. The sum is taken in 64 bits so that a large n cannot wrap back into range. With a
    // first index of 510 and a count of 4, n = 1 gives 511, while n = 2 gives 512 and so -1.
    const int64_t first = table.m_FirstIndex[trackType];
    const uint32_t count = static_cast<uint32_t>(table.m_NumTracks[trackType]);
    if (n >= count || first < 0)
        return -1;
    const int64_t position = first + n;
    return position < ZSMixerConfigTrackTable::kMaxTracks ? static_cast<int>(position) : -1;
}
}  // namespace

ZSTrackDescriptionBlock::ZSTrackDescriptionBlock()
{
    // Clears the control id along with the rest, so its default and the -1 values have to be set
    // after this.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    m_Size = 720;
    m_Kind = 3;
    m_ControlID = ZSControlID();
    m_Value5 = -1;
    for (auto& pair : m_Pairs)
    {
        pair[0] = -1;
        pair[1] = 0;
    }
}

// ---- mixer configuration ----

ZSMixerParamMixerConfig::ZSMixerParamMixerConfig() : ZSMixerParam(eMixerParamType_MixerConfig)
{
    m_pfnFree = &Release;
}

ZSMixerParamMixerConfig::ZSMixerParamMixerConfig(const ZSMixerParamMixerConfig& other)
    : ZSMixerParam(other),
      m_Reserved(other.m_Reserved)
{
    std::memcpy(m_ConfigData, other.m_ConfigData, sizeof m_ConfigData);
    std::memcpy(m_ConfigFlags, other.m_ConfigFlags, sizeof m_ConfigFlags);
    m_pfnFree = &Release;
    CopyTables(other);
}

ZSMixerParamMixerConfig& ZSMixerParamMixerConfig::operator=(const ZSMixerParamMixerConfig& other)
{
    // Without this test, self-assignment would free the tables before CopyTables could read them.
    if (this != &other)
    {
        ZSMixerParam::operator=(other);
        m_Reserved = other.m_Reserved;
        std::memcpy(m_ConfigData, other.m_ConfigData, sizeof m_ConfigData);
        std::memcpy(m_ConfigFlags, other.m_ConfigFlags, sizeof m_ConfigFlags);
        // CopyTables overwrites both pointers without freeing them, so the old tables must go
        // first.
        ReleaseTables();
        CopyTables(other);
    }
    return *this;
}

ZSMixerParamMixerConfig::~ZSMixerParamMixerConfig()
{
    ReleaseTables();
    FinishRelease(&Release);
}

int ZSMixerParamMixerConfig::Release(ZSMixerParam* record)
{
    // Passes on the same ReleaseTables the destructor uses, so the tables are given up in one way
    // only.
    return ReleaseOwnedRecord(record, &ZSMixerParamMixerConfig::ReleaseTables);
}

// Throws std::bad_alloc rather than returning null. A table hung on a record must come from here
// or NewSecondTable, because ReleaseTables ends in std::free, which must not be given memory from
// new.
ZSMixerConfigTrackTable* ZSMixerParamMixerConfig::NewTrackTable()
{
    return NewOnProcessHeap<ZSMixerConfigTrackTable>();
}

ZSMixerConfigSecondTable* ZSMixerParamMixerConfig::NewSecondTable()
{
    return NewOnProcessHeap<ZSMixerConfigSecondTable>();
}

// Both pointers end up null, so a second call does nothing.
void ZSMixerParamMixerConfig::ReleaseTables() noexcept
{
    DeleteOnProcessHeap(m_pTrackTable);
    DeleteOnProcessHeap(m_pSecondTable);
}

void ZSMixerParamMixerConfig::CopyTables(const ZSMixerParamMixerConfig& other)
{
    // Nulling both pointers first means that a failed allocation below leaves null, not a stale
    // pointer that the destructor would free again.
    m_pTrackTable = nullptr;
    m_pSecondTable = nullptr;
    if (other.m_pTrackTable != nullptr)
        m_pTrackTable = CopyOnProcessHeap(*other.m_pTrackTable);
    if (other.m_pSecondTable != nullptr && other.m_ConfigFlags[0] != 0)
        m_pSecondTable = CopyOnProcessHeap(*other.m_pSecondTable);
}

uint32_t ZSMixerParamMixerConfig::GetNumTracksOfType(const ZSMixerConfigTrackTable& table, uint32_t trackType)
{
    if (trackType >= ZSMixerConfigTrackTable::kNumTrackTypes)
        return 0;
    // The count is returned as stored, not cut to the 512 slots, so GetTrackID can still report
    // index -1 for an n below it.
    return static_cast<uint32_t>(table.m_NumTracks[trackType]);
}

ZSTrackID ZSMixerParamMixerConfig::GetTrackID(const ZSMixerConfigTrackTable& table, uint32_t trackType, uint32_t n)
{
    ZSTrackID id;
    if (trackType >= ZSMixerConfigTrackTable::kNumTrackTypes)
        return id;
    id.m_TrackType = static_cast<int32_t>(trackType);
    const int position = TrackPosition(table, trackType, n);
    if (position >= 0)
        id.m_Index = table.m_Tracks[position].m_TrackIndex;
    return id;
}

int ZSMixerParamMixerConfig::GetTrackOrdinal(const ZSMixerConfigTrackTable& table, const ZSTrackID& track)
{
    // A negative type becomes a huge unsigned value, so the one comparison below rejects it too.
    const uint32_t trackType = static_cast<uint32_t>(track.m_TrackType);
    if (trackType >= ZSMixerConfigTrackTable::kNumTrackTypes)
        return -1;
    const int32_t index = track.m_Index;
    // Tracks usually sit at the position of their own index.
    if (index >= 0)
    {
        const int position = TrackPosition(table, trackType, static_cast<uint32_t>(index));
        if (position >= 0 && table.m_Tracks[position].m_TrackIndex == index)
            return index;
    }
    // Falls back to a linear search when the shortcut misses; if an index occurs twice, the lowest
    // ordinal found here is returned.
    const uint32_t count = static_cast<uint32_t>(table.m_NumTracks[trackType]);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int position = TrackPosition(table, trackType, i);
        // Positions rise with i, so after the first one outside the table no later one can be
        // valid. This also bounds the loop when the stored count is far too large.
        if (position < 0)
            break;
        if (table.m_Tracks[position].m_TrackIndex == index)
            return static_cast<int>(i);
    }
    return -1;
}

uint32_t ZSMixerParamMixerConfig::GetNumTracksOfType(uint32_t trackType) const
{
    return m_pTrackTable != nullptr ? GetNumTracksOfType(*m_pTrackTable, trackType) : 0;
}

ZSTrackID ZSMixerParamMixerConfig::GetTrackID(uint32_t trackType, uint32_t n) const
{
    if (m_pTrackTable != nullptr)
        return GetTrackID(*m_pTrackTable, trackType, n);
    ZSTrackID id;
    if (trackType < ZSMixerConfigTrackTable::kNumTrackTypes)
        id.m_TrackType = static_cast<int32_t>(trackType);
    return id;
}

int ZSMixerParamMixerConfig::GetTrackOrdinal(const ZSTrackID& track) const
{
    return m_pTrackTable != nullptr ? GetTrackOrdinal(*m_pTrackTable, track) : -1;
}

// ---- I/O banks ----

ZSMixerParamIOBankConfig::ZSMixerParamIOBankConfig() : ZSMixerParam(eMixerParamType_SysInvIOBankConfig) {}

uint32_t ZSMixerParamIOBankConfig::GetAbsoluteIndex(uint32_t bank, int32_t indexInBank) const
{
    // Sums in unsigned arithmetic and does not consult m_NumBanks. With bank sizes 64, 32 and 16,
    // index 5 in bank 2 gives 5 + 64 + 32 = 101. A bank number above 8 adds all eight sizes.
    uint32_t absolute = static_cast<uint32_t>(indexInBank);
    if (bank == 0xFFFFFFFF)
        return absolute;
    const uint32_t before = bank < static_cast<uint32_t>(kMaxBanks) ? bank : static_cast<uint32_t>(kMaxBanks);
    for (uint32_t b = 0; b < before; ++b)
        absolute += static_cast<uint32_t>(m_BankSizes[b]);
    return absolute;
}

int32_t ZSMixerParamIOBankConfig::GetBankSize(uint32_t bank) const
{
    // The count is limited at both ends: above 8 it would read past the array, and a negative one
    // would turn into a huge bound in the cast below.
    const int32_t inUse = m_NumBanks < kMaxBanks ? m_NumBanks : kMaxBanks;
    if (inUse <= 0 || bank >= static_cast<uint32_t>(inUse))
        return 0;
    return m_BankSizes[bank];
}

// ---- track types ----

ZSMixerParamTrackTypes::ZSMixerParamTrackTypes(int category)
    : ZSMixerParam(eMixerParamType_TrackTypes),
      m_Category(category)
{}

// ---- colour palette ----

ZSMixerParamColorPalette::ZSMixerParamColorPalette() : ZSMixerParam(eMixerParamType_ColorPalette) {}

uint32_t ZSMixerParamColorPalette::GetColor(uint32_t paletteIndex) const
{
    // Index 1 reads m_Colors[0]. An entry with red 255, green 128 and blue 0 gives 0xFF8000; a
    // black entry gives 0, which the caller cannot tell from no colour.
    if (paletteIndex == 0 || paletteIndex - 1 >= GetNumColors())
        return 0;
    const ZSColorPaletteEntry& entry = m_Colors[paletteIndex - 1];
    return (static_cast<uint32_t>(entry.m_Red) << 16) | (static_cast<uint32_t>(entry.m_Green) << 8) | entry.m_Blue;
}

// ---- lock options ----

ZSMixerParamLockOptions::ZSMixerParamLockOptions() : ZSMixerParam(eMixerParamType_MixerSettingLockOptions) {}

ZSMixerParamLockOptions::~ZSMixerParamLockOptions()
{
    // A plain memset just before the object's lifetime ends may be optimised away; explicit_bzero
    // is not.
    explicit_bzero(m_Password, sizeof m_Password);
}

void ZSMixerParamLockOptions::SetPassword(const char* password)
{
    CopyTextField(m_Password, sizeof m_Password, password);
}

bool ZSMixerParamLockOptions::CheckPassword(const char* entry) const
{
    if (entry == nullptr)
        return false;
    // Compare all 17 bytes plus the length, whatever the texts hold.
    const std::size_t stored = TextFieldLength(m_Password, sizeof m_Password);
    // Counting up to 18 lets an entry longer than the field differ in length from one that fills
    // all 17 bytes.
    const std::size_t given = strnlen(entry, sizeof m_Password + 1);
    unsigned difference = (given == stored) ? 0u : 1u;
    bool entryEnded = false;
    for (std::size_t i = 0; i < sizeof m_Password; ++i)
    {
        // Once the terminator is seen, entry is not read again, yet the loop still runs all 17
        // rounds with zeros in its place.
        const char e = entryEnded ? '\0' : entry[i];
        entryEnded = entryEnded || e == '\0';
        const char p = i < stored ? m_Password[i] : '\0';
        // Differing bits pile up and are never cleared: 'c' against 'd' leaves 0x07, and later
        // matches cannot undo it.
        difference |= static_cast<unsigned char>(e ^ p);
    }
    return difference == 0;
}

// m_IsLocked and m_PasswordEnabled do not count here, so a locked record can still return false.
bool ZSMixerParamLockOptions::HasLockOptions() const
{
    return m_LockPlugins != 0 || m_LockRouting != 0 || m_LockSurface != 0 || m_MoreLockOptions[0] != 0 ||
           m_MoreLockOptions[1] != 0 || m_MoreLockOptions[2] != 0;
}

}  // namespace tqMixerNS
