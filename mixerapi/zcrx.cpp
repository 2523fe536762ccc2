// The engine link's receiver: gets and sets forwarded to the communicator, surface events copied
// into allocator memory and queued for the surface-driver library's consumer.
#include "zcrx.h"

#include <cstring>
#include <new>

#include "utils/zlog.h"
#include "zsmixerparam.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"

namespace mixer_command {

// Builds the operation table for a queued send. The lambdas capture nothing, so each reads its
// state from the functor passed as self. The first operation sends and then frees, the second only
// frees. Both end the event's life, so only one of them may run for a given command.
const command_pattern::command_ops& functor_SendEventFromSurfaceToSurfaceDriver::ops()
{
    static const command_pattern::command_ops table = {
        kKind,
        [](void* self) {
            auto* f = static_cast<functor_SendEventFromSurfaceToSurfaceDriver*>(self);
            if (f->m_bConstructed)
            {
                ZCCommunicator* communicator = f->m_pRx->m_pCommunicator;
                if (communicator != nullptr)
                    communicator->SendSurfaceEvent(f->m_pEvent);
                // Runs even without a communicator, so an unsent event is still destroyed and its
                // block returned.
                f->m_pRx->FreeQueuedEvent(f->m_pEvent, true);
            }
            else
            {
                // A byte copy needs no cleanup here, because this call frees the event itself
                // after sending.
                f->m_pRx->SendEventFromSurfaceToSurfaceDriver(f->m_pEvent);
            }
        },
        [](void* self) {
            auto* f = static_cast<functor_SendEventFromSurfaceToSurfaceDriver*>(self);
            f->m_pRx->FreeQueuedEvent(f->m_pEvent, f->m_bConstructed);
        },
        nullptr,
        nullptr,
    };
    return table;
}

}  // namespace mixer_command

ZCRx::ZCRx() : m_pAllocator(nullptr), m_pCommunicator(nullptr), m_pPusher(nullptr), m_RefCount(1) {}

ZCRx::ZCRx(const ZCRx& other)
    : m_pAllocator(other.m_pAllocator),
      m_pCommunicator(other.m_pCommunicator),
      m_pPusher(other.m_pPusher),
      m_RefCount(other.m_RefCount.load())
{}

ZCRx& ZCRx::operator=(const ZCRx& other)
{
    m_pAllocator = other.m_pAllocator;
    m_pCommunicator = other.m_pCommunicator;
    m_pPusher = other.m_pPusher;
    m_RefCount.store(other.m_RefCount.load());
    return *this;
}

ZCRx::~ZCRx()
{
    m_pCommunicator = nullptr;
}

// A null pusher makes later queued events get dropped and freed, while a null allocator stops
// events before they are copied.
int ZCRx::Initialize(ZCCommunicator* communicator, push_wraper* pusher, ZCAllocator* allocator)
{
    m_pPusher = pusher;
    m_pAllocator = allocator;
    if (communicator == nullptr)
        return -1;
    m_pCommunicator = communicator;
    return 0;
}

void ZCRx::AddRef()
{
    m_RefCount.fetch_add(1);
}

void ZCRx::Release()
{
    // fetch_sub gives the count before the subtraction: at 2 it returns 2 and the object stays, at
    // 1 it returns 1 and the object goes. A caller must not touch the object after its own
    // Release.
    if (m_RefCount.fetch_sub(1) == 1)
        delete this;
}

// ---- events ----

void ZCRx::RunAllocateAndSendEventFromSurfaceToSurfaceDriver(const ZSSurfaceEvent* event)
{
    if (event == nullptr)
        return;
    if (m_pAllocator == nullptr)
    {
        ZLOG(6, "no engine link: surface event of " << event->m_Size << " bytes dropped");
        return;
    }
    void* copy = m_pAllocator->Allocate(event->m_Size);
    if (copy == nullptr)
    {
        ZLOG(6, "allocator refused " << event->m_Size << " bytes: surface event dropped");
        return;
    }
    // Copies raw bytes without running a constructor, so the copy is later freed without a
    // destructor. An event that owns members must not take this path. All m_Size bytes behind the
    // pointer must be readable.
    std::memcpy(copy, static_cast<const void*>(event), event->m_Size);
    RunSendEventFromSurfaceToSurfaceDriver(static_cast<ZSSurfaceEvent*>(copy));
}

void ZCRx::RunSendEventFromSurfaceToSurfaceDriver(ZSSurfaceEvent* event)
{
    QueueEventForSurfaceDriver(event, false);
}

void ZCRx::QueueEventForSurfaceDriver(ZSSurfaceEvent* event, bool constructedInPlace)
{
    if (event == nullptr)
        return;
    if (m_pPusher == nullptr)
    {
        // Nobody consumes: the event is ours now, so it is released rather than lost.
        ZLOG(6, "no command queue: surface event dropped");
        FreeQueuedEvent(event, constructedInPlace);
        return;
    }
    // The command holds a plain pointer to this receiver and adds no reference, so the receiver
    // must outlive every command still in the queue.
    mixer_command::functor_SendEventFromSurfaceToSurfaceDriver send{this, event, constructedInPlace};
    m_pPusher->push(command_pattern::command::make(send));
}

void ZCRx::FreeQueuedEvent(ZSSurfaceEvent* event, bool constructedInPlace)
{
    if (event == nullptr)
        return;
    // Must come before Free, which gives back the block but knows nothing of members the event
    // owns.
    if (constructedInPlace)
        event->~ZSSurfaceEvent();
    if (m_pAllocator != nullptr)
    {
        void* block = event;
        // The block has to return to the allocator it came from, so the bound allocator must not
        // be exchanged while events are queued.
        m_pAllocator->Free(block);
    }
}

int ZCRx::SendEventFromSurfaceToSurfaceDriver(ZSSurfaceEvent* event)
{
    // Stays the answer when no communicator is bound; the event is freed in that case too, so the
    // caller loses it either way.
    int result = kErrNoEngineLink;
    if (m_pCommunicator != nullptr)
        result = m_pCommunicator->SendSurfaceEvent(event);
    FreeQueuedEvent(event, false);
    return result;
}

void ZCRx::RunASynchronousSendEventFromSurfaceToSurfaceDriver(ZSSurfaceEvent* event)
{
    if (event == nullptr || m_pAllocator == nullptr || m_pCommunicator == nullptr)
        return;
    void* copy = m_pAllocator->Allocate(event->m_Size);
    if (copy == nullptr)
        return;
    std::memcpy(copy, static_cast<const void*>(event), event->m_Size);
    m_pCommunicator->SendSurfaceEvent(static_cast<ZSSurfaceEvent*>(copy));
    // The send has returned by now and the copy never entered the queue, so this function has to
    // free it. The communicator's result is not passed on.
    m_pAllocator->Free(copy);
}

int ZCRx::SendInterMapSurfaceCommand(const ZSSurfaceCommand* command)
{
    if (m_pCommunicator == nullptr)
        return kErrNoEngineLink;
    return m_pCommunicator->SendInterMapSurfaceCommand(command);
}

// ---- gets and sets ----

int ZCRx::Get(tqMixerNS::ZSMixerBasicStruct* record) const
{
    // The one check behind all the get calls, which therefore answer -7 before the link is bound
    // instead of failing on a null pointer.
    if (m_pCommunicator == nullptr)
        return kErrNoEngineLink;
    return m_pCommunicator->GetMixerStruct(record);
}

int ZCRx::Set(tqMixerNS::ZSMixerBasicStruct* record)
{
    if (m_pCommunicator == nullptr)
        return kErrNoEngineLink;
    return m_pCommunicator->SetMixerStruct(record);
}

int ZCRx::GetMixerControl(tqMixerNS::ZSMixerControl* control) const
{
    // The cast keeps the address as it is, so the record must begin with the layout of
    // ZSMixerBasicStruct.
    return Get(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(control));
}

int ZCRx::SetMixerControl(tqMixerNS::ZSMixerControl* control)
{
    return Set(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(control));
}

int ZCRx::SendMixerCommand(tqMixerNS::ZSMixerCommand* command)
{
    // Commands have no operation of their own here; they travel through the communicator's set
    // like any other record.
    return Set(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(command));
}

int ZCRx::GetMixerParam(tqMixerNS::ZSMixerParam* param)
{
    return Get(param);
}

int ZCRx::SetMixerParam(const tqMixerNS::ZSMixerParam* param)
{
    // The communicator's set takes a mutable struct but only reads a parameter record.
    return Set(const_cast<tqMixerNS::ZSMixerParam*>(param));
}

int ZCRx::GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) const
{
    return Get(record);
}

int ZCRx::GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) const
{
    return Get(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(batch));
}

int ZCRx::SetMixerAssignments(const tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    // The const is removed only to fit Set's signature; the communicator receives the caller's own
    // batch, not a copy.
    return Set(
        reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(const_cast<tqMixerNS::ZSMixerAssignmentsBatch*>(batch)));
}

int ZCRx::SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    return Set(record);
}
