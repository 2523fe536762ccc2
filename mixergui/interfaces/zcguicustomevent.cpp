// Deep copies of a notification's payload, kept by the event until it is released or destroyed.
#include "zcguicustomevent.h"

#include <type_traits>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

#include "utils/zlog.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparam.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"
#include "zsuserkeysurfacecontrolinfo.h"

// Carries a notification's payload as copies the event owns, so a receiver can read it after the
// sender's record has changed or gone. There are two independent places: one for a surface control
// record, copied by its exact type, and one for a mixer record, copied by its kind. Filled() ends
// the constructor and each successful store, and Received() starts each release. A mixer copy can
// come from new, a clone function or malloc, so the event remembers how to free it.
ZCGUICustomEvent::ZCGUICustomEvent(int eventKind, int viewIndex, int notificationType)
    : QEvent(static_cast<QEvent::Type>(kEventType)),
      m_EventKind(eventKind),
      m_NotificationType(notificationType),
      m_ViewIndex(viewIndex)
{
    Filled();
}

// Both releases leave a null pointer behind, so a payload released earlier is not freed twice.
ZCGUICustomEvent::~ZCGUICustomEvent()
{
    ReleaseSurfaceControlInfo();
    ReleaseMixerBasicStruct();
}

template <class T>
void ZCGUICustomEvent::StoreInfo(const T& info)
{
    assert(m_pSurfaceControlInfo == NULL && "m_pSurfaceControlInfo == NULL");
    // With asserts compiled out, a second store still frees the earlier copy instead of leaking
    // it.
    ReleaseSurfaceControlInfo();
    m_pSurfaceControlInfo = new T(info);
    // These two copy their own part onto a default base, but the PATCH page reads the
    // notification's address, value and text as well.
    if (std::is_same<T, ZSSurfaceCInfoPatchView>::value || std::is_same<T, ZSSurfaceCInfoDevicesOutConnData>::value)
        static_cast<ZSSurfaceControlInfo&>(*m_pSurfaceControlInfo) = info;
    Filled();
}

// Compares the exact type: a record of a class derived from T does not match, so it is never cut
// down to T here.
template <class T>
bool ZCGUICustomEvent::StoreIf(const ZSSurfaceControlInfo& info)
{
    if (typeid(info) != typeid(T))
        return false;
    StoreInfo(static_cast<const T&>(info));
    return true;
}

// The chain stops at the first match, so one copy is made at most.
void ZCGUICustomEvent::SetSurfaceControlInfo(const ZSSurfaceControlInfo& info)
{
    // A page reads the fields of the record it was sent, so the copy keeps the record's own type.
    const bool stored =
        StoreIf<ZSMeterSurfaceControlInfo>(info) || StoreIf<ZSMirrorSurfaceStatusControlInfo>(info) ||
        StoreIf<ZSSurfaceControlInfoConfigureData>(info) || StoreIf<ZSSurfaceControlInfoMenu>(info) ||
        StoreIf<ZSSurfaceControlInfoMenuStructData>(info) || StoreIf<ZSSurfaceControlInfoProperties>(info) ||
        StoreIf<ZSSurfaceControlScopeRecallSafe>(info) || StoreIf<ZSFloatingWindowsSurfaceControlInfo>(info) ||
        StoreIf<ZSGraphsPtrSurfaceControlInfo>(info) || StoreIf<ZSSurfaceControlInfoSession>(info) ||
        StoreIf<ZSSettingsForRemoteConsoleSurfaceControlInfo>(info) || StoreIf<ZSSurfaceCCInfoList>(info) ||
        StoreIf<ZSSurfaceControlInfoLayers>(info) || StoreIf<ZSSurfaceCInfo_MemObj>(info) ||
        StoreIf<ZSSurfaceDeviceChannelAssignmentPairsInfo>(info) || StoreIf<ZSSurfaceCInfoPatchView>(info) ||
        StoreIf<ZSSurfaceCInfoDevicesOutConnData>(info) || StoreIf<ZSSurfaceControlBarInfo_App>(info) ||
        StoreIf<ZSSurfaceBufferSizeInfo_App>(info) || StoreIf<ZSUserKeySurfaceControlInfo>(info);
    // A type not listed above is copied as a plain ZSSurfaceControlInfo and loses its derived
    // fields, so a new record type needs its own StoreIf entry.
    if (!stored)
        StoreInfo(info);
}

// Returns 0 once a copy is stored and -1 when the record is refused. The earlier copy is released
// first, so after -1 the event holds no mixer record.
int ZCGUICustomEvent::SetMixerBasicStruct(const tqMixerNS::ZSMixerBasicStruct& record)
{
    assert(m_pMixerBasicStruct == nullptr && "m_pMixerBasicStruct == nullptr");
    ReleaseMixerBasicStruct();
    switch (record.m_Kind)
    {
    case tqMixerNS::eMixerStructKind_AssignmentsBatch:
        // A copy of its own record array: a byte copy would share the engine's.
        m_pMixerBasicStruct =
            new tqMixerNS::ZSMixerAssignmentsBatch(static_cast<const tqMixerNS::ZSMixerAssignmentsBatch&>(record));
        m_StoredKind = tqMixerNS::eMixerStructKind_AssignmentsBatch;
        Filled();
        return 0;
    case tqMixerNS::eMixerStructKind_Param:
    {
        tqMixerNS::ZSMixerParam* copy = static_cast<const tqMixerNS::ZSMixerParam&>(record).Clone();
        // Tested before anything is stored, so the pointer and the stored kind stay in step.
        if (!copy)
        {
            ZLOG(6, "unknown parameter type " << static_cast<const tqMixerNS::ZSMixerParam&>(record).m_Type);
            return -1;
        }
        m_pMixerBasicStruct = copy;
        m_StoredKind = tqMixerNS::eMixerStructKind_Param;
        Filled();
        return 0;
    }
    case tqMixerNS::eMixerStructKind_Message:
        m_pMixerBasicStruct = CloneMixerMsg(static_cast<const ZSMixerMsg&>(record));
        // A null clone counts as lack of memory here and throws, unlike the refused parameter
        // above.
        if (!m_pMixerBasicStruct)
            throw std::bad_alloc();
        m_StoredKind = tqMixerNS::eMixerStructKind_Message;
        Filled();
        return 0;
    default:
    {
        // Controls and commands are plain bytes: copy exactly what the size field says.
        const int32_t size = record.m_Size;
        // Both sides are compared as signed numbers. Against an unsigned sizeof, a size of -1
        // would become huge and pass the lower limit.
        if (size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerBasicStruct)) || size > kMaxByteCopySize)
        {
            ZLOG(6, "bad size " << size << " of kind " << record.m_Kind);
            return -1;
        }
        void* block = std::malloc(static_cast<std::size_t>(size));
        if (!block)
            throw std::bad_alloc();
        // The record must really span that many bytes. Any pointer inside would still refer to the
        // sender's memory.
        std::memcpy(block, &record, static_cast<std::size_t>(size));
        m_pMixerBasicStruct = static_cast<tqMixerNS::ZSMixerBasicStruct*>(block);
        // Stands for every byte copy, commands included, whatever kind the record itself carries.
        m_StoredKind = tqMixerNS::eMixerStructKind_Control;
        Filled();
        return 0;
    }
    }
}

void ZCGUICustomEvent::ReleaseSurfaceControlInfo()
{
    Received();
    // Deleting null does nothing, so an empty event needs no test.
    delete m_pSurfaceControlInfo;
    m_pSurfaceControlInfo = nullptr;
}

void ZCGUICustomEvent::ReleaseMixerBasicStruct()
{
    Received();
    tqMixerNS::ZSMixerBasicStruct* record = m_pMixerBasicStruct;
    m_pMixerBasicStruct = nullptr;
    if (!record)
        return;
    // Goes by the stored kind, not the record's own, because it tells how the copy was allocated.
    switch (m_StoredKind)
    {
    case tqMixerNS::eMixerStructKind_Param:
        tqMixerNS::DeleteMixerParam(static_cast<tqMixerNS::ZSMixerParam*>(record));
        break;
    case tqMixerNS::eMixerStructKind_Message:
        DeleteMixerMsg(static_cast<ZSMixerMsg*>(record));
        break;
    case tqMixerNS::eMixerStructKind_AssignmentsBatch:
        delete static_cast<tqMixerNS::ZSMixerAssignmentsBatch*>(record);
        break;
    default:
        // Byte copies came from malloc, so delete must not be used on them.
        std::free(record);
        break;
    }
}
