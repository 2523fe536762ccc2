// The available and created surface types: a count and an array of 392-byte entries that the
// engine allocates with the C allocator. Every copy owns its own array.
#pragma once

#include <string>

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// One surface type (392 bytes). It begins with the surface driver's NUL-terminated name; the
// rest belongs to the engine and is copied whole.
struct ZSSurfaceTypeEntry
{
    char m_Name[392];

    // The name, read within the entry even when the engine left no terminator.
    std::string GetName() const;
};

// 7009 AvailableSurfaceTypesInfo and 7010 CreatedSurfaceTypesInfo (53 bytes).
struct ZSMixerParamSurfaceTypes : ZSMixerParam
{
    uint32_t m_Count;
    ZSSurfaceTypeEntry* m_pEntries;  // malloc'd, owned; null after a failed get

    // Count 0 and no array. The record's release function frees whatever array the engine or a
    // copy put in m_pEntries, so the array goes once whichever way the record is destroyed.
    explicit ZSMixerParamSurfaceTypes(int type);
    // Deep: the copy holds its own array of the source's entries.
    ZSMixerParamSurfaceTypes(const ZSMixerParamSurfaceTypes& other);
    // Frees the destination's array, then copies the source's into a fresh one.
    ZSMixerParamSurfaceTypes& operator=(const ZSMixerParamSurfaceTypes& other);
    ~ZSMixerParamSurfaceTypes();

    static int Release(ZSMixerParam* record);

    // Entry i, or null when i is not below the count or there is no array.
    const ZSSurfaceTypeEntry* GetEntry(uint32_t i) const;
    // True when one of the entries carries this driver name.
    bool ContainsName(const char* name) const;

private:
    void FreeEntries() noexcept;
    void CopyEntriesFrom(const ZSMixerParamSurfaceTypes& other);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSSurfaceTypeEntry, 392);
ZS_ASSERT_SIZE(ZSMixerParamSurfaceTypes, 53);
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceTypes, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceTypes, m_pEntries, 45)

}  // namespace tqMixerNS
