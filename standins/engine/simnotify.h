// Notifications of any kind on demand from the simulated console's own thread: the console builds
// a heap copy of the record the test hands it, delivers it to the registered client as the engine
// does, and right after the call returns lets the test scribble over it and frees it. With Flush,
// tests see every delivery finished before they look.
#pragma once

#include <functional>
#include <memory>

#include "simconsoleapi.h"
#include "zctx_app_interface.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

// Runs on the console's thread once the client's call has returned, before the copy is freed.
template <class T>
using ZTSimScribble = std::function<void(T& delivered)>;

// A parameter record of any registered type (copied through the type registry).
void SimNotify_PostParam(ZCSimTestApi& api, const tqMixerNS::ZSMixerParam& record,
                         ZTSimScribble<tqMixerNS::ZSMixerParam> scribble = nullptr);
// A mixer control (any size form: copied by its size field).
void SimNotify_PostControl(ZCSimTestApi& api, const tqMixerNS::ZSMixerControl& control,
                           ZTSimScribble<tqMixerNS::ZSMixerControl> scribble = nullptr);
// A mixer message (copied by its message kind).
void SimNotify_PostMessage(ZCSimTestApi& api, const ZSMixerMsg& message, ZTSimScribble<ZSMixerMsg> scribble = nullptr);
// Surface information of any record type, with the extra value that goes with it.
template <class T>
void SimNotify_PostSurfaceInfo(ZCSimTestApi& api, const T& info, int extra = 0, ZTSimScribble<T> scribble = nullptr)
{
    std::shared_ptr<T> copy = std::make_shared<T>(info);
    api.RunOnEngineThread([copy, extra, scribble](ZCTx_App_Interface* client) {
        ZSNotificationWrapper wrapper;
        wrapper.m_pPayload = copy.get();
        wrapper.m_Family = ZSNotificationWrapper::eFamilySurfaceControlInfo;
        wrapper.m_Extra = extra;
        client->NotifySurface(&wrapper);
        if (scribble)
            scribble(*copy);
    });
}
