// The small generic parameter records: defaults, deep copies, and the once-only release of the
// memory-object and preview-mode records.
#include "zsmixerparambasic.h"
#include "zsmixerparamrelease_p.h"

#include <cstdlib>
#include <new>

namespace tqMixerNS {

// Builds the small generic records and manages the heap memory that two of them own. The
// memory-object and preview-mode records install their own Release as the header's free callback,
// so the memory is also freed when only the header's destructor runs. Their own destructors free
// the members first and then call FinishRelease, which clears that callback before the header's
// destructor could run it again. Copies own separate preview entries.
ZSMixerParamNumTracksOfType::ZSMixerParamNumTracksOfType(int trackType)
    : ZSMixerParam(eMixerParamType_NumTracksOfType),
      m_TrackType(trackType)
{}

ZSMixerParamVoices::ZSMixerParamVoices() : ZSMixerParam(eMixerParamType_CalvermintVoices) {}

// ---- memory object ----

ZSMixerParamMemObj::ZSMixerParamMemObj(int type) : ZSMixerParam(type)
{
    // The channel the data belongs to: track type 9, index 0.
    m_ControlID.m_TrackType = 9;
    m_ControlID.m_TrackIndex = 0;
    m_pfnFree = &Release;
}

ZSMixerParamMemObj::ZSMixerParamMemObj(const ZSMixerParamMemObj& other)
    : ZSMixerParam(other),
      m_ControlID(other.m_ControlID),
      m_Data(other.m_Data)
{
    // The header's copy constructor leaves the callback null, so each copy has to install its own.
    m_pfnFree = &Release;
}

ZSMixerParamMemObj& ZSMixerParamMemObj::operator=(const ZSMixerParamMemObj& other)
{
    if (this != &other)
    {
        ZSMixerParam::operator=(other);
        m_ControlID = other.m_ControlID;
        m_Data = other.m_Data;
    }
    return *this;
}

ZSMixerParamMemObj::~ZSMixerParamMemObj()
{
    m_Data.DisposePtr();
    // Without this the header's destructor would call Release after m_Data has been destroyed.
    FinishRelease(&Release);
}

int ZSMixerParamMemObj::Release(ZSMixerParam* record)
{
    auto* self = static_cast<ZSMixerParamMemObj*>(record);
    self->m_Data.DisposePtr();
    // When the header's destructor made the call, the callback is already null and this does
    // nothing; after a direct call it clears it.
    self->FinishRelease(&Release);
    return 0;
}

ZSMixerParamVersions::ZSMixerParamVersions() : ZSMixerParam(eMixerParamType_Versions) {}

ZSMixerParamBroadcastInterface::ZSMixerParamBroadcastInterface()
    : ZSMixerParam(eMixerParamType_BroadcastPrivateInterface)
{}

// ---- preview mode ----

ZSMixerParam_PreviewMode::ZSMixerParam_PreviewMode(unsigned count) : ZSMixerParam(eMixerParamType_PreviewMode)
{
    m_pfnFree = &Release;
    // A count of zero leaves a null array, which ReleaseEntries accepts.
    if (count == 0)
        return;
    void* block = std::calloc(count, sizeof(ZSPreviewModeEntry));
    if (block == nullptr)
        throw std::bad_alloc();
    m_pEntries = static_cast<ZSPreviewModeEntry*>(block);
    for (unsigned i = 0; i < count; ++i)
        new (m_pEntries + i) ZSPreviewModeEntry();
    m_Count = count;
}

ZSMixerParam_PreviewMode::ZSMixerParam_PreviewMode(const ZSMixerParam_PreviewMode& other)
    : ZSMixerParam(other),
      m_Reserved(other.m_Reserved),
      m_Mode(other.m_Mode)
{
    m_pfnFree = &Release;
    CopyEntries(other);
}

ZSMixerParam_PreviewMode& ZSMixerParam_PreviewMode::operator=(const ZSMixerParam_PreviewMode& other)
{
    // On self-assignment, ReleaseEntries would free the very entries that CopyEntries reads next.
    if (this != &other)
    {
        ZSMixerParam::operator=(other);
        m_Reserved = other.m_Reserved;
        m_Mode = other.m_Mode;
        // CopyEntries overwrites the pointer without freeing it, so the old array has to go first.
        ReleaseEntries();
        CopyEntries(other);
    }
    return *this;
}

ZSMixerParam_PreviewMode::~ZSMixerParam_PreviewMode()
{
    ReleaseEntries();
    FinishRelease(&Release);
}

int ZSMixerParam_PreviewMode::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParam_PreviewMode::ReleaseEntries);
}

void ZSMixerParam_PreviewMode::ReleaseEntries() noexcept
{
    std::free(m_pEntries);
    // Clearing the pointer makes a second call harmless, since free ignores null.
    m_pEntries = nullptr;
    m_Count = 0;
}

void ZSMixerParam_PreviewMode::CopyEntries(const ZSMixerParam_PreviewMode& other)
{
    // Emptied before allocating, so a failed allocation leaves no stale pointer or count behind.
    m_pEntries = nullptr;
    m_Count = 0;
    if (other.m_pEntries == nullptr || other.m_Count == 0)
        return;
    void* block = std::calloc(other.m_Count, sizeof(ZSPreviewModeEntry));
    if (block == nullptr)
        throw std::bad_alloc();
    m_pEntries = static_cast<ZSPreviewModeEntry*>(block);
    for (uint32_t i = 0; i < other.m_Count; ++i)
        new (m_pEntries + i) ZSPreviewModeEntry(other.m_pEntries[i]);
    m_Count = other.m_Count;
}

}  // namespace tqMixerNS
