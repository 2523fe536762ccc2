// Scene, session and preset records: defaults, bounded look-ups, deep copies and the once-only
// release of the history block and the template list.
#include "zsmixerparamscenes.h"
#include "zsmixerparamrelease_p.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "zterr.h"

namespace tqMixerNS {

// ---- scenes ----

ZSMixerParamScenesList::ZSMixerParamScenesList(int type) : ZSMixerParam(type) {}

const ZSSceneEntry* ZSMixerParamScenesList::GetScene(uint32_t index) const
{
    // The bound is the clamped count, not m_Count. If a record arrives with m_Count 1200, index
    // 999 is still valid and index 1000 gives null.
    return index < GetNumScenes() ? &m_Scenes[index] : nullptr;
}

ZSMixerParamSceneName::ZSMixerParamSceneName() : ZSMixerParam(eMixerParamType_SceneName) {}

ZSMixerParamSceneRemoteID::ZSMixerParamSceneRemoteID(int type) : ZSMixerParam(type) {}

ZSMixerParamHotScene::ZSMixerParamHotScene() : ZSMixerParam(eMixerParamType_SceneHot) {}

int32_t ZSMixerParamHotScene::GetHotScene(int slot) const
{
    return (slot >= 0 && slot < kNumSlots) ? m_HotScenes[slot] : -1;
}

// Both range checks come before any change, so a refused call leaves the eight slots as they were.
int ZSMixerParamHotScene::SetHotScene(int slot, int32_t sceneIndex)
{
    if (slot < 0 || slot >= kNumSlots)
        return eOutOfRangeNumber;
    // The cast matters because kMaxScenes is unsigned. Without it, -1 would convert to 4294967295
    // in the comparison and emptying a slot would be refused.
    if (sceneIndex < -1 || sceneIndex >= static_cast<int32_t>(ZSMixerParamScenesList::kMaxScenes))
        return eOutOfRangeNumber;
    // If slot 2 holds scene 5, SetHotScene(6, 5) sets slot 2 to -1 and then slot 6 to 5. Putting a
    // scene into the slot it already has clears that slot briefly and the assignment below
    // restores it. Emptying a slot needs no search, since several slots may hold -1.
    if (sceneIndex != -1)
        for (int32_t& held : m_HotScenes)
            if (held == sceneIndex)
                held = -1;
    m_HotScenes[slot] = sceneIndex;
    return 0;
}

// ---- sessions ----

ZSMixerParamSessionConfig::ZSMixerParamSessionConfig() : ZSMixerParam(eMixerParamType_SessionConfig) {}

ZSMixerParamSessionFileInfo::ZSMixerParamSessionFileInfo() : ZSMixerParam(eMixerParamType_SessionFileInfo) {}

ZSMixerParamSessionNote::ZSMixerParamSessionNote() : ZSMixerParam(eMixerParamType_SessionNote) {}

ZSMixerParamRenameSession::ZSMixerParamRenameSession() : ZSMixerParam(eMixerParamType_SessionName) {}

ZSMixerParamSessionVersion::ZSMixerParamSessionVersion(int type) : ZSMixerParam(type) {}

// ---- history list ----

ZSMixerParamHistorySessionList::ZSMixerParamHistorySessionList(int type) : ZSMixerParam(type)
{
    m_pfnFree = &Release;
}

ZSMixerParamHistorySessionList::ZSMixerParamHistorySessionList(const ZSMixerParamHistorySessionList& other)
    : ZSMixerParam(other)
{
    m_pfnFree = &Release;
    // A source without a block passes size 0, which SetData accepts as an empty record. A
    // constructor has no return value, so a refused allocation is reported as an exception.
    if (SetData(other.m_pData, other.m_pData != nullptr ? other.m_DataSize : 0) != 0)
        throw std::bad_alloc();
}

ZSMixerParamHistorySessionList& ZSMixerParamHistorySessionList::operator=(const ZSMixerParamHistorySessionList& other)
{
    // SetData frees the old block before it reads the source, so assigning a record to itself
    // would read freed memory without this test.
    if (this != &other)
    {
        ZSMixerParam::operator=(other);
        // If this fails, the header fields already come from the source and the old block is gone.
        if (SetData(other.m_pData, other.m_pData != nullptr ? other.m_DataSize : 0) != 0)
            throw std::bad_alloc();
    }
    return *this;
}

ZSMixerParamHistorySessionList::~ZSMixerParamHistorySessionList()
{
    // The block is freed before FinishRelease settles the callback, the same order that Release
    // follows through ReleaseOwnedRecord.
    ReleaseData();
    FinishRelease(&Release);
}

int ZSMixerParamHistorySessionList::SetData(const void* data, uint32_t size)
{
    // The old block is dropped before the arguments are looked at, so null data or size 0 clears
    // the record and counts as success. For the same reason, data must not point into this
    // record's own block.
    ReleaseData();
    if (data == nullptr || size == 0)
        return 0;
    void* block = std::malloc(size);
    if (block == nullptr)
        return eMemOutOfMemory;
    std::memcpy(block, data, size);
    // Pointer and size are set together, only after the copy, so m_DataSize describes a block that
    // is really there.
    m_pData = static_cast<uint8_t*>(block);
    m_DataSize = size;
    return 0;
}

int ZSMixerParamHistorySessionList::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParamHistorySessionList::ReleaseData);
}

void ZSMixerParamHistorySessionList::ReleaseData() noexcept
{
    // The block comes from malloc, so it must go back through free. Clearing both fields
    // afterwards lets Release and the destructor each call this without freeing twice.
    std::free(m_pData);
    m_pData = nullptr;
    m_DataSize = 0;
}

// ---- templates ----

ZSSessionTemplateEntry::ZSSessionTemplateEntry()
{
    // The device reset leaves some engine ranges alone; start them from zero, never from
    // whatever the block held.
    std::memset(static_cast<void*>(m_Devices), 0, sizeof m_Devices);
    for (ZSVNDevice& device : m_Devices)
        device.Reset();
}

ZSSessionTemplateEntry::ZSSessionTemplateEntry(const ZSSessionTemplateEntry& other)
    : m_Path(other.m_Path),
      m_Name(other.m_Name),
      m_Info(other.m_Info)
{
    // The raw copy takes all 38,576 bytes of the 16 devices (2,411 each), including the ranges
    // that the device reset leaves alone.
    std::memcpy(static_cast<void*>(m_Devices), other.m_Devices, sizeof m_Devices);
}

ZSSessionTemplateEntry& ZSSessionTemplateEntry::operator=(const ZSSessionTemplateEntry& other)
{
    // Besides saving work, this keeps memcpy from being called with the same source and
    // destination, which it does not allow.
    if (this != &other)
    {
        m_Path = other.m_Path;
        m_Name = other.m_Name;
        m_Info = other.m_Info;
        std::memcpy(static_cast<void*>(m_Devices), other.m_Devices, sizeof m_Devices);
    }
    return *this;
}

ZSMixerParamSessionTemplateList::ZSMixerParamSessionTemplateList(int type) : ZSMixerParam(type)
{
    m_pfnFree = &Release;
}

ZSMixerParamSessionTemplateList::ZSMixerParamSessionTemplateList(const ZSMixerParamSessionTemplateList& other)
    : ZSMixerParam(other)
{
    m_pfnFree = &Release;
    if (CopyEntries(other) != 0)
        throw std::bad_alloc();
}

ZSMixerParamSessionTemplateList&
ZSMixerParamSessionTemplateList::operator=(const ZSMixerParamSessionTemplateList& other)
{
    if (this != &other)
    {
        ZSMixerParam::operator=(other);
        // This must come before CopyEntries, which overwrites m_pEntries without freeing it.
        ReleaseEntries();
        if (CopyEntries(other) != 0)
            throw std::bad_alloc();
    }
    return *this;
}

ZSMixerParamSessionTemplateList::~ZSMixerParamSessionTemplateList()
{
    ReleaseEntries();
    FinishRelease(&Release);
}

int ZSMixerParamSessionTemplateList::SetCount(uint32_t count)
{
    ReleaseEntries();
    if (count == 0)
        return 0;
    // calloc fails instead of wrapping when the product of count and entry size overflows. Three
    // entries take 116,844 bytes.
    void* block = std::calloc(count, sizeof(ZSSessionTemplateEntry));
    if (block == nullptr)
        return eMemOutOfMemory;
    m_pEntries = static_cast<ZSSessionTemplateEntry*>(block);
    // calloc runs no constructors, so each entry is built in place before it can be used or
    // destroyed.
    for (uint32_t i = 0; i < count; ++i)
        new (m_pEntries + i) ZSSessionTemplateEntry();
    // The count is published last, because ReleaseEntries runs a destructor for each entry it
    // covers.
    m_Count = count;
    return 0;
}

int ZSMixerParamSessionTemplateList::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParamSessionTemplateList::ReleaseEntries);
}

void ZSMixerParamSessionTemplateList::ReleaseEntries() noexcept
{
    if (m_pEntries != nullptr)
    {
        // Entries built with placement new in a C heap block need their destructors called by hand
        // before free. delete[] would not match how the block was obtained.
        for (uint32_t i = 0; i < m_Count; ++i)
            m_pEntries[i].~ZSSessionTemplateEntry();
        std::free(m_pEntries);
    }
    m_pEntries = nullptr;
    m_Count = 0;
}

// The caller must have released the old entries, or be a constructor that has none yet, because
// the pointer is simply reset here. On failure the record stays empty and the caller turns the
// code into an exception.
int ZSMixerParamSessionTemplateList::CopyEntries(const ZSMixerParamSessionTemplateList& other)
{
    m_pEntries = nullptr;
    m_Count = 0;
    if (other.m_pEntries == nullptr || other.m_Count == 0)
        return 0;
    // Plain malloc is enough here, unlike in SetCount, because the entry's copy constructor writes
    // the strings, the info value and every device byte.
    void* block = std::malloc(static_cast<size_t>(other.m_Count) * sizeof(ZSSessionTemplateEntry));
    if (block == nullptr)
        return eMemOutOfMemory;
    m_pEntries = static_cast<ZSSessionTemplateEntry*>(block);
    for (uint32_t i = 0; i < other.m_Count; ++i)
        new (m_pEntries + i) ZSSessionTemplateEntry(other.m_pEntries[i]);
    m_Count = other.m_Count;
    return 0;
}

ZSMixerParamSessionTemplates::ZSMixerParamSessionTemplates(int type) : ZSMixerParam(type)
{
    // Clearing the bytes before Reset means that anything Reset does not write is zero, as for the
    // devices of a template entry.
    std::memset(static_cast<void*>(&m_Inventory), 0, sizeof m_Inventory);
    m_Inventory.Reset();
}

ZSMixerParamHistoryFiles::ZSMixerParamHistoryFiles(int type) : ZSMixerParam(type) {}

// ---- presets ----

ZSMixerParamFactoryPreset::ZSMixerParamFactoryPreset(int type) : ZSMixerParam(type)
{
    // The array has no initializer in the class, so without this its 786,336 bytes would start
    // with whatever the memory held.
    std::memset(m_Data, 0, sizeof m_Data);
}

ZSMixerParamPresetName::ZSMixerParamPresetName(int type) : ZSMixerParam(type) {}

// The count is signed and comes with the record, so both ends are limited: -5 gives 0, 12 gives 12
// and 300 gives 256. A new record starts at 256, so it reports a full table before anything has
// filled it.
int32_t ZSMixerParamPresetName::GetNumNames() const
{
    if (m_Count < 0)
        return 0;
    return m_Count < kMaxNames ? m_Count : kMaxNames;
}

const ZCFixedString<127>* ZSMixerParamPresetName::GetName(int32_t index) const
{
    // The index is signed here, unlike in GetScene, so negative values need their own test.
    return (index >= 0 && index < GetNumNames()) ? &m_Names[index] : nullptr;
}

ZSMixerParamRenamePreset::ZSMixerParamRenamePreset() : ZSMixerParam(eMixerParamType_PresetsName) {}

}  // namespace tqMixerNS
