// The command kinds of the surface-driver queue that may replace an equal waiting command, the
// comparator that decides equality, and the release of a replaced command's payload. A newer
// display update, meter batch, control value or note replaces the waiting one instead of
// queueing behind it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "commandpattern.h"
#include "utils/zcstmemobj.h"
#include "zsmixerparam.h"
#include "zssurfaceevent.h"

namespace mixer_command {

enum ZECommandKind : int
{
    eKindOther = 0,
    eKindSurfaceDisplayUpdate = 1,
    eKindSendEventFromSurfaceToMixerCore = 2,
    eKindMIDIPlusMidiEvent = 3,
    eKindSurfaceMixerParamUpdateMetersBatch = 4,
    eKindSurfaceUpdateByMixerMessage = 5,
    eKindSendEventFromSurfaceToSurfaceDriver = 6,
};

// Whoever runs the payload of a coalescing command (a surface driver). It copies what it needs:
// the payload is released when the call returns.
class ZIRunTarget
{
public:
    virtual void RunMixerCommand(int kind, void* payload) = 0;

protected:
    ~ZIRunTarget() = default;
};

// Byte-level readers of payloads whose layout belongs to the surface-driver side.
inline int32_t ReadInt32(const void* base, std::size_t offset)
{
    int32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
    return v;
}

// Destroys a memory object lying (possibly unaligned) at `offset` of a block.
inline void ReleaseMemObjAt(void* base, std::size_t offset)
{
    using tqTarnoV12_3_0_112::Utils::ZCStMemObj;
    alignas(ZCStMemObj) unsigned char aligned[sizeof(ZCStMemObj)];
    unsigned char* at = static_cast<unsigned char*>(base) + offset;
    std::memcpy(aligned, at, sizeof aligned);
    reinterpret_cast<ZCStMemObj*>(aligned)->~ZCStMemObj();
    std::memset(at, 0, sizeof aligned);
}

// The display-update payload: a process-heap block of at least kMinSize bytes. Kind at 20, the
// compared words at 32 to 56 (and 460 for kind 2); kinds 9 and 11 own a memory object at 460,
// kind 11 also a process-heap block referenced at 616.
struct ZSDisplayUpdatePayload
{
    static constexpr std::size_t kMinSize = 624;
    static constexpr std::size_t kKindOffset = 20;
    static constexpr std::size_t kMemObjOffset = 460;
    static constexpr std::size_t kBlockOffset = 616;
};

// A MIDI event as the MIDI surface driver keeps it: two ids at 12 and 16, then the three bytes
// of the message (status, note, velocity) at 20. The queue only refers to it.
#pragma pack(push, 1)
struct ZSMidiEvent
{
    uint8_t m_Head[12] = {};
    int32_t m_Id1 = 0;
    int32_t m_Id2 = 0;
    uint8_t m_Message[3] = {};
};
#pragma pack(pop)
static_assert(sizeof(ZSMidiEvent) == 23, "MIDI event is 23 bytes");

template <class Derived, int Kind>
struct functor_base
{
    static constexpr int kKind = Kind;

    static const command_pattern::command_ops& ops()
    {
        static const command_pattern::command_ops table = {
            Kind,
            [](void* self) {
                Derived* d = static_cast<Derived*>(self);
                if (d->m_pTarget != nullptr)
                    d->m_pTarget->RunMixerCommand(Kind, d->m_pPayload);
                Derived::Release(d->m_pPayload);
            },
            [](void* self) { Derived::Release(static_cast<Derived*>(self)->m_pPayload); },
            [](const void* self) { return Derived::MayReplace(*static_cast<const Derived*>(self)); },
            [](const void* a, const void* b) {
                return Derived::Equal(*static_cast<const Derived*>(a), *static_cast<const Derived*>(b));
            },
        };
        return table;
    }
};

struct functor_SurfaceDisplayUpdate : functor_base<functor_SurfaceDisplayUpdate, eKindSurfaceDisplayUpdate>
{
    unsigned char* m_pPayload;  // process heap, ZSDisplayUpdatePayload::kMinSize bytes or more
    ZIRunTarget* m_pTarget;

    static bool MayReplace(const functor_SurfaceDisplayUpdate&) { return true; }
    static bool Equal(const functor_SurfaceDisplayUpdate& a, const functor_SurfaceDisplayUpdate& b)
    {
        const int32_t kind = ReadInt32(a.m_pPayload, 20);
        if (kind != ReadInt32(b.m_pPayload, 20))
            return false;
        for (std::size_t off = 32; off <= 56; off += 4)
            if (ReadInt32(a.m_pPayload, off) != ReadInt32(b.m_pPayload, off))
                return false;
        return kind != 2 || ReadInt32(a.m_pPayload, 460) == ReadInt32(b.m_pPayload, 460);
    }
    static void Release(unsigned char* payload)
    {
        if (payload == nullptr)
            return;
        const int32_t kind = ReadInt32(payload, 20);
        if (kind == 9 || kind == 11)
            ReleaseMemObjAt(payload, ZSDisplayUpdatePayload::kMemObjOffset);
        if (kind == 11)
        {
            void* block;
            std::memcpy(&block, payload + ZSDisplayUpdatePayload::kBlockOffset, sizeof block);
            std::free(block);
        }
        std::free(payload);
    }
};

struct functor_SendEventFromSurfaceToMixerCore
    : functor_base<functor_SendEventFromSurfaceToMixerCore, eKindSendEventFromSurfaceToMixerCore>
{
    ZSSurfaceEvent* m_pPayload;  // built with placement new in a process-heap block
    ZIRunTarget* m_pTarget;

    static bool MayReplace(const functor_SendEventFromSurfaceToMixerCore&) { return true; }
    static bool Equal(const functor_SendEventFromSurfaceToMixerCore& a,
                      const functor_SendEventFromSurfaceToMixerCore& b)
    {
        return a.m_pPayload->m_ControlID == b.m_pPayload->m_ControlID &&
               a.m_pPayload->m_ValueType == b.m_pPayload->m_ValueType &&
               a.m_pPayload->m_IntValue == b.m_pPayload->m_IntValue;
    }
    static void Release(ZSSurfaceEvent* payload)
    {
        if (payload == nullptr)
            return;
        payload->~ZSSurfaceEvent();
        std::free(payload);
    }
};

struct functor_MIDIPlus_MidiEvent : functor_base<functor_MIDIPlus_MidiEvent, eKindMIDIPlusMidiEvent>
{
    ZSMidiEvent* m_pPayload;  // not owned
    ZIRunTarget* m_pTarget;

    static bool MayReplace(const functor_MIDIPlus_MidiEvent&) { return true; }
    static bool IsReplaceableNote(const ZSMidiEvent& e)
    {
        return e.m_Message[0] == 0x90 && e.m_Message[1] >= 64 && e.m_Message[1] <= 71;
    }
    static bool Equal(const functor_MIDIPlus_MidiEvent& a, const functor_MIDIPlus_MidiEvent& b)
    {
        const ZSMidiEvent& x = *a.m_pPayload;
        const ZSMidiEvent& y = *b.m_pPayload;
        return x.m_Id1 == y.m_Id1 && x.m_Id2 == y.m_Id2 && IsReplaceableNote(x) && IsReplaceableNote(y) &&
               x.m_Message[2] == y.m_Message[2];
    }
    // The event is only referred to: dropping the command drops the reference.
    static void Release(ZSMidiEvent*) {}
};

struct functor_SurfaceMixerParamUpdate_MetersBatch
    : functor_base<functor_SurfaceMixerParamUpdate_MetersBatch, eKindSurfaceMixerParamUpdateMetersBatch>
{
    tqMixerNS::ZSMixerParam* m_pPayload;  // a heap record
    ZIRunTarget* m_pTarget;

    static bool MayReplace(const functor_SurfaceMixerParamUpdate_MetersBatch& f)
    {
        return f.m_pPayload->m_Type == tqMixerNS::eMixerParamType_MetersBatch;
    }
    static bool Equal(const functor_SurfaceMixerParamUpdate_MetersBatch& a,
                      const functor_SurfaceMixerParamUpdate_MetersBatch& b)
    {
        return a.m_pPayload->m_Type == tqMixerNS::eMixerParamType_MetersBatch &&
               b.m_pPayload->m_Type == tqMixerNS::eMixerParamType_MetersBatch;
    }
    static void Release(tqMixerNS::ZSMixerParam* payload) { tqMixerNS::DeleteMixerParam(payload); }
};

struct functor_SurfaceUpdateByMixerMessage
    : functor_base<functor_SurfaceUpdateByMixerMessage, eKindSurfaceUpdateByMixerMessage>
{
    static constexpr std::size_t kComparedBytes = 157;

    ZSMixerMsg* m_pPayload;  // built with placement new in a process-heap block
    ZIRunTarget* m_pTarget;

    static const tqTarnoV12_3_0_112::Utils::ZCStMemObj* MemObj(const ZSMixerMsg* msg)
    {
        if (msg->m_MsgKind != ZSMixerMsgMemObj::kMsgKind || msg->m_MsgType != ZSMixerMsgMemObj::kMsgType)
            return nullptr;
        return &static_cast<const ZSMixerMsgMemObj*>(msg)->m_MemObj;
    }
    static bool MayReplace(const functor_SurfaceUpdateByMixerMessage& f)
    {
        const auto* mem = MemObj(f.m_pPayload);
        if (mem == nullptr || mem->GetPtrSize() < 8)
            return false;
        const int32_t what = ReadInt32(mem->GetPtr(), 4);
        return what == 0 || what == 13;
    }
    static bool Equal(const functor_SurfaceUpdateByMixerMessage& a, const functor_SurfaceUpdateByMixerMessage& b)
    {
        const auto* x = MemObj(a.m_pPayload);
        const auto* y = MemObj(b.m_pPayload);
        // Data too short to hold the compared fields is never equal.
        if (x == nullptr || y == nullptr || x->GetPtrSize() < kComparedBytes || y->GetPtrSize() < kComparedBytes)
            return false;
        for (std::size_t off = 4; off <= 16; off += 4)
            if (ReadInt32(x->GetPtr(), off) != ReadInt32(y->GetPtr(), off))
                return false;
        return static_cast<const unsigned char*>(x->GetPtr())[156] ==
               static_cast<const unsigned char*>(y->GetPtr())[156];
    }
    static void Release(ZSMixerMsg* payload)
    {
        if (payload == nullptr)
            return;
        if (MemObj(payload) != nullptr)
            static_cast<ZSMixerMsgMemObj*>(payload)->~ZSMixerMsgMemObj();
        else
            payload->~ZSMixerMsg();
        std::free(payload);
    }
};

// Equality for the queue: two commands are equal only when both are of the same coalescing kind
// and that kind's rule says so.
struct comparator
{
    static bool may_replace(const command_pattern::command& c)
    {
        const command_pattern::command_ops* ops = c.ops();
        return ops != nullptr && ops->may_replace != nullptr && ops->may_replace(c.storage());
    }
    bool operator()(const command_pattern::command& a, const command_pattern::command& b) const
    {
        const command_pattern::command_ops* ops = a.ops();
        return ops != nullptr && b.ops() != nullptr && ops->kind != eKindOther && ops->kind == b.ops()->kind &&
               ops->equal != nullptr && ops->equal(a.storage(), b.storage());
    }
    static void release(command_pattern::command& c) { c.release_payload(); }
};

}  // namespace mixer_command

namespace command_pattern {
// The queue of the engine link.
using mixer_framework = framework<mixer_command::comparator>;
}  // namespace command_pattern
