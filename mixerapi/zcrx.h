// The receiving end of the engine link: the program (and the surface-driver library) gets and sets
// mixer parameters, controls, assignments and structs, sends mixer and surface commands, and hands
// surface events to the surface-driver side through it. It owns nothing of the engine: it forwards
// to the communicator, allocator and queue pusher that the surface-driver library binds.
#pragma once

#include <atomic>
#include <cstdint>

#include "commandpattern.h"
#include "mixercommandfunctors.h"
#include "zccommunicator.h"

class ZSSurfaceEvent;
struct ZSSurfaceCommand;

namespace tqMixerNS {
struct ZSMixerBasicStruct;
struct ZSMixerControl;
struct ZSMixerParam;
struct ZSMixerCommand;
struct ZSMixerAssignmentsBatch;  // the mixing views' record; carried here without looking into it
}  // namespace tqMixerNS

namespace mixer_command {
struct functor_SendEventFromSurfaceToSurfaceDriver;
}

// Reference counted; created with count 1, deleted by the last Release.
class ZCRx
{
public:
    using push_wraper = command_pattern::mixer_framework::push_wraper;

    // Answer of every call that needs the engine link before it is bound.
    static constexpr int kErrNoEngineLink = -7;

    ZCRx();
    // Copies the three references and the reference count as they are.
    ZCRx(const ZCRx& other);
    ZCRx& operator=(const ZCRx& other);

    // Slot 0: stores the pusher and the allocator in every case, the communicator when it is
    // not null (0); a null communicator answers -1 and keeps the previous one.
    virtual int Initialize(ZCCommunicator* communicator, push_wraper* pusher, ZCAllocator* allocator);
    // Slot 1: copies m_Size bytes of the event into allocator memory and queues the copy.
    virtual void RunAllocateAndSendEventFromSurfaceToSurfaceDriver(const ZSSurfaceEvent* event);
    // Slot 2: takes ownership of an event in allocator memory and queues its sending.
    virtual void RunSendEventFromSurfaceToSurfaceDriver(ZSSurfaceEvent* event);
    // Slot 3: sends a copy at once on the caller's thread, bypassing the queue; the caller keeps
    // its event.
    virtual void RunASynchronousSendEventFromSurfaceToSurfaceDriver(ZSSurfaceEvent* event);
    virtual int GetMixerControl(tqMixerNS::ZSMixerControl* control) const;             // 4
    virtual int SetMixerControl(tqMixerNS::ZSMixerControl* control);                   // 5
    virtual int SendMixerCommand(tqMixerNS::ZSMixerCommand* command);                  // 6
    virtual int GetMixerParam(tqMixerNS::ZSMixerParam* param);                         // 7
    virtual int SetMixerParam(const tqMixerNS::ZSMixerParam* param);                   // 8
    virtual int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) const;           // 9
    virtual int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) const;  // 10
    virtual int SetMixerAssignments(const tqMixerNS::ZSMixerAssignmentsBatch* batch);  // 11
    virtual int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record);                 // 12

    void AddRef();
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(); }

    // Hands a surface command to the communicator's inter-map operation.
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command);

protected:
    // Slot 13; clears the communicator reference.
    virtual ~ZCRx();

    // Body of a queued send: the communicator's event operation, then the event is freed
    // through the allocator. Answers the communicator's result.
    int SendEventFromSurfaceToSurfaceDriver(ZSSurfaceEvent* event);

    // Queues the sending of an event in allocator memory. An event that was constructed in
    // that memory (and owns members) is destroyed in place before its block is freed; a byte
    // copy is only freed.
    void QueueEventForSurfaceDriver(ZSSurfaceEvent* event, bool constructedInPlace);
    // Releases a queued event without sending it.
    void FreeQueuedEvent(ZSSurfaceEvent* event, bool constructedInPlace);

    int Get(tqMixerNS::ZSMixerBasicStruct* record) const;
    int Set(tqMixerNS::ZSMixerBasicStruct* record);

    ZCAllocator* m_pAllocator;
    ZCCommunicator* m_pCommunicator;
    push_wraper* m_pPusher;
    std::atomic<int32_t> m_RefCount;

    friend struct mixer_command::functor_SendEventFromSurfaceToSurfaceDriver;
};

namespace mixer_command {

// The send command that ZCRx queues; it never replaces another command.
struct functor_SendEventFromSurfaceToSurfaceDriver
{
    static constexpr int kKind = eKindSendEventFromSurfaceToSurfaceDriver;

    ZCRx* m_pRx;
    ZSSurfaceEvent* m_pEvent;
    bool m_bConstructed;

    static const command_pattern::command_ops& ops();
};

}  // namespace mixer_command
