// Routing memory and assignment rules: deep copies and the once-only release of their arrays.
#include "zsmixerparamroutinginformation.h"
#include "zsmixerparamrelease_p.h"

#include <algorithm>

namespace tqMixerNS {

// ---- ZSMixerParamRoutingInformation ----

ZSMixerParamRoutingInformation::ZSMixerParamRoutingInformation(unsigned count)
    : ZSMixerParam(eMixerParamType_VNRoutingMemory),
      m_Capacity(count),
      m_Count(count),
      m_pEntries(nullptr)
{
    // Every new record equals the default one: zero bytes with -1 at offset 128.
    if (count != 0)
        m_pEntries = new ZSRoutingInformationEntry[count];
    m_pfnFree = &Release;
}

// The copy starts empty and takes its counts only once its own array is filled. Spare room is not
// copied: a source with capacity 10 and count 3 gives capacity 3 and count 3. A source with a
// count but no array gives an empty copy.
ZSMixerParamRoutingInformation::ZSMixerParamRoutingInformation(const ZSMixerParamRoutingInformation& other)
    : ZSMixerParam(other),
      m_Capacity(0),
      m_Count(0),
      m_pEntries(nullptr)
{
    const uint32_t count = other.m_Count;
    if (count != 0 && other.m_pEntries != nullptr)
    {
        m_pEntries = new ZSRoutingInformationEntry[count];
        std::copy(other.m_pEntries, other.m_pEntries + count, m_pEntries);
        m_Capacity = count;
        m_Count = count;
    }
    // Set explicitly, so the copy's callback does not depend on what the header's copy constructor
    // left there.
    m_pfnFree = &Release;
}

ZSMixerParamRoutingInformation& ZSMixerParamRoutingInformation::operator=(const ZSMixerParamRoutingInformation& other)
{
    // Without this test, self-assignment would copy the array onto itself.
    if (this == &other)
        return *this;
    ZSMixerParam::operator=(other);
    // A source without an array counts as empty, whatever its m_Count says.
    const uint32_t count = other.m_pEntries != nullptr ? other.m_Count : 0;
    if (count == 0)
    {
        m_Count = 0;  // the array stays for later use
        return *this;
    }
    // With capacity 8, a source of 5 reuses the array and leaves the capacity at 8, while a source
    // of 9 needs a new one.
    if (count > m_Capacity || m_pEntries == nullptr)
    {
        // FreeEntries also resets the pointer and both counts, so if the allocation below throws,
        // the record is empty and holds no pointer to the deleted array.
        FreeEntries();
        m_pEntries = new ZSRoutingInformationEntry[count];
        m_Capacity = count;
    }
    std::copy(other.m_pEntries, other.m_pEntries + count, m_pEntries);
    m_Count = count;
    return *this;
}

void ZSMixerParamRoutingInformation::FreeEntries() noexcept
{
    delete[] m_pEntries;
    // The null pointer makes a second call harmless, because delete[] ignores null. That matters
    // when Release has run before the destructor.
    m_pEntries = nullptr;
    m_Capacity = 0;
    m_Count = 0;
}

int ZSMixerParamRoutingInformation::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParamRoutingInformation::FreeEntries);
}

ZSMixerParamRoutingInformation::~ZSMixerParamRoutingInformation()
{
    // The array goes first. FinishRelease then gets this type's own Release to compare with, so
    // that the callback is settled before the header's destructor runs on a record whose derived
    // part is gone.
    FreeEntries();
    FinishRelease(&Release);
}

// ---- ZSMixerParamAssignmentRulesBatch ----

ZSMixerParamAssignmentRulesBatch::ZSMixerParamAssignmentRulesBatch(unsigned count)
    : ZSMixerParam(eMixerParamType_AssignmentRulesBatch),
      m_Count(count),
      m_pEntries(nullptr)
{
    if (count != 0)
        m_pEntries = new ZSAssignmentRule[count];
    m_pfnFree = &Release;
}

// As with the routing memory, the count is set only after the rules are copied, so m_Count never
// exceeds what m_pEntries holds.
ZSMixerParamAssignmentRulesBatch::ZSMixerParamAssignmentRulesBatch(const ZSMixerParamAssignmentRulesBatch& other)
    : ZSMixerParam(other),
      m_Count(0),
      m_pEntries(nullptr)
{
    if (other.m_Count != 0 && other.m_pEntries != nullptr)
    {
        m_pEntries = new ZSAssignmentRule[other.m_Count];
        std::copy(other.m_pEntries, other.m_pEntries + other.m_Count, m_pEntries);
        m_Count = other.m_Count;
    }
    m_pfnFree = &Release;
}

ZSMixerParamAssignmentRulesBatch&
ZSMixerParamAssignmentRulesBatch::operator=(const ZSMixerParamAssignmentRulesBatch& other)
{
    if (this == &other)
        return *this;
    ZSMixerParam::operator=(other);
    // This record keeps no capacity, so every assignment replaces the array, even for an equal
    // count. Freeing first also leaves the record empty when the source has no rules or the
    // allocation throws.
    FreeEntries();
    if (other.m_Count != 0 && other.m_pEntries != nullptr)
    {
        m_pEntries = new ZSAssignmentRule[other.m_Count];
        std::copy(other.m_pEntries, other.m_pEntries + other.m_Count, m_pEntries);
        m_Count = other.m_Count;
    }
    return *this;
}

void ZSMixerParamAssignmentRulesBatch::FreeEntries() noexcept
{
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_Count = 0;
}

int ZSMixerParamAssignmentRulesBatch::Release(ZSMixerParam* record)
{
    // ReleaseOwnedRecord casts the header back to this type, so the function must only be given an
    // assignment-rules record.
    return ReleaseOwnedRecord(record, &ZSMixerParamAssignmentRulesBatch::FreeEntries);
}

ZSMixerParamAssignmentRulesBatch::~ZSMixerParamAssignmentRulesBatch()
{
    FreeEntries();
    FinishRelease(&Release);
}

}  // namespace tqMixerNS
