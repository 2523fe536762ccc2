// The simulated console's on-demand notifications: heap copies delivered and freed on its thread.
#include "simnotify.h"

#include <cstdlib>
#include <cstring>

namespace {
void Deliver(ZCTx_App_Interface* client, const tqMixerNS::ZSMixerBasicStruct* record)
{
    // The wrapper lives on this stack frame, so the client may use it only during the call.
    ZSNotificationWrapper wrapper;
    wrapper.m_pPayload = const_cast<tqMixerNS::ZSMixerBasicStruct*>(record);
    wrapper.m_Family = ZSNotificationWrapper::eFamilyEngineStruct;
    wrapper.m_Extra = 0;
    client->NotifySurface(&wrapper);
}
}  // namespace

void SimNotify_PostParam(ZCSimTestApi& api, const tqMixerNS::ZSMixerParam& record,
                         ZTSimScribble<tqMixerNS::ZSMixerParam> scribble)
{
    // Shared ownership because std::function needs a copyable callable; the deleter runs when the
    // last copy of the queued closure goes. A record that cannot be cloned posts nothing.
    std::shared_ptr<tqMixerNS::ZSMixerParam> copy(record.Clone(), &tqMixerNS::DeleteMixerParam);
    if (!copy)
        return;
    api.RunOnEngineThread([copy, scribble](ZCTx_App_Interface* client) {
        Deliver(client, copy.get());
        if (scribble)
            scribble(*copy);
    });
}

void SimNotify_PostControl(ZCSimTestApi& api, const tqMixerNS::ZSMixerControl& control,
                           ZTSimScribble<tqMixerNS::ZSMixerControl> scribble)
{
    // A size field below the struct's own size, such as 0, copies the plain struct. A larger one
    // copies that many bytes, so the caller's object must really be that long.
    const std::size_t size = control.m_Size < static_cast<int32_t>(sizeof control)
                                 ? sizeof control
                                 : static_cast<std::size_t>(control.m_Size);
    std::shared_ptr<tqMixerNS::ZSMixerControl> copy(static_cast<tqMixerNS::ZSMixerControl*>(std::malloc(size)),
                                                    &std::free);
    std::memcpy(copy.get(), &control, size);
    // The closure keeps the copy alive through delivery and scribble, whatever happens to the
    // caller's control in the meantime.
    api.RunOnEngineThread([copy, scribble](ZCTx_App_Interface* client) {
        Deliver(client, copy.get());
        if (scribble)
            scribble(*copy);
    });
}

void SimNotify_PostMessage(ZCSimTestApi& api, const ZSMixerMsg& message, ZTSimScribble<ZSMixerMsg> scribble)
{
    // Same road as a parameter, with the message's own clone and delete pair; a null clone is
    // dropped silently.
    std::shared_ptr<ZSMixerMsg> copy(CloneMixerMsg(message), &DeleteMixerMsg);
    if (!copy)
        return;
    api.RunOnEngineThread([copy, scribble](ZCTx_App_Interface* client) {
        Deliver(client, copy.get());
        if (scribble)
            scribble(*copy);
    });
}
