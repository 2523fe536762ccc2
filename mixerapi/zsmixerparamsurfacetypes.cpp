// Surface-type records: the engine's malloc'd entry array, copied deeply and freed once.
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamrelease_p.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tqMixerNS {

std::string ZSSurfaceTypeEntry::GetName() const
{
    return std::string(m_Name, TextFieldLength(m_Name, sizeof m_Name));
}

ZSMixerParamSurfaceTypes::ZSMixerParamSurfaceTypes(int type) : ZSMixerParam(type), m_Count(0), m_pEntries(nullptr)
{
    m_pfnFree = &Release;
}

ZSMixerParamSurfaceTypes::ZSMixerParamSurfaceTypes(const ZSMixerParamSurfaceTypes& other)
    : ZSMixerParam(other),
      m_Count(0),
      m_pEntries(nullptr)
{
    CopyEntriesFrom(other);
    m_pfnFree = &Release;
}

ZSMixerParamSurfaceTypes& ZSMixerParamSurfaceTypes::operator=(const ZSMixerParamSurfaceTypes& other)
{
    // Assigning a record to itself would otherwise free the array that is about to be copied.
    if (this == &other)
        return *this;
    ZSMixerParam::operator=(other);
    // This has to come first, because CopyEntriesFrom overwrites m_pEntries without freeing it and
    // leaves it as it is when the source has no array. If the copy then throws, the record is left
    // empty and its old entries are gone.
    FreeEntries();
    CopyEntriesFrom(other);
    return *this;
}

void ZSMixerParamSurfaceTypes::CopyEntriesFrom(const ZSMixerParamSurfaceTypes& other)
{
    m_Count = other.m_Count;
    if (other.m_Count == 0 || other.m_pEntries == nullptr)
        return;  // nothing to own; the count still equals the source's
    const size_t bytes = static_cast<size_t>(other.m_Count) * sizeof(ZSSurfaceTypeEntry);
    // The block comes from malloc because FreeEntries hands it to free, just as it does an array
    // from the engine.
    void* block = std::malloc(bytes);
    if (block == nullptr)
    {
        // The count was already taken from the source; zero keeps it from announcing entries that
        // don't exist.
        m_Count = 0;
        throw std::bad_alloc();
    }
    std::memcpy(block, other.m_pEntries, bytes);
    m_pEntries = static_cast<ZSSurfaceTypeEntry*>(block);
}

void ZSMixerParamSurfaceTypes::FreeEntries() noexcept
{
    std::free(m_pEntries);
    // Clearing the pointer makes a repeated call harmless, since free ignores null. m_Count keeps
    // its value, so readers must test the pointer as well.
    m_pEntries = nullptr;
}

int ZSMixerParamSurfaceTypes::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParamSurfaceTypes::FreeEntries);
}

ZSMixerParamSurfaceTypes::~ZSMixerParamSurfaceTypes()
{
    FreeEntries();
    FinishRelease(&Release);
}

const ZSSurfaceTypeEntry* ZSMixerParamSurfaceTypes::GetEntry(uint32_t i) const
{
    if (m_pEntries == nullptr || i >= m_Count)
        return nullptr;
    return &m_pEntries[i];
}

bool ZSMixerParamSurfaceTypes::ContainsName(const char* name) const
{
    if (name == nullptr || m_pEntries == nullptr)
        return false;
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_pEntries[i].GetName() == name)
            return true;
    }
    return false;
}

}  // namespace tqMixerNS
