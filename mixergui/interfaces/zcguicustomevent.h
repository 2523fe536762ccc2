// The event that carries an engine or surface-driver notification to the GUI thread. The notifying
// thread stores deep copies of the payload in it and posts it; from then on the event alone owns
// the copies, so the engine may free or reuse its own buffers as soon as its call returns.
#pragma once

#include <QEvent>
#include <QMetaType>

#include <array>
#include <cstdint>

#include "zcthreadhandover.h"
#include "zssurfacecontrolinfo.h"
#include "zsuserkeydata.h"

namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

class ZCGUICustomEvent : public QEvent
{
public:
    static constexpr int kEventType = 1001;

    // What the receiver is to do. The road receives the engine's copies (engine struct, surface
    // information, coalesced slot, surface request) and hands pages their own kinds on the GUI thread.
    enum ZEEventKind : int32_t
    {
        eKindViewNotification = -1,   // a mixer control for a page (the PATCH page)
        eKindSurfaceControlInfo = 1,  // surface information: for the road, then for its view's page
        eKindEngineStruct = 3,        // an engine struct (control, parameter, message) for the road
        eKindDeviceName = 6,          // a device name for a page
        eKindPresetName = 9,          // preset names for a page
        eKindOpenFloatingWindow = 12,
        eKindCloseFloatingWindow = 13,
        eKindResizeFloatingWindow = 14,
        eKindFocusFloatingWindow = 15,
        eKindFloatingWindowChannelTitle = 16,
        eKindFloatingWindowPluginTitle = 17,
        eKindShowFloatingWindow = 18,
        eKindWizardStep = 19,  // the engine's wizard and toast messages, for the main window
        eKindWizardDismiss = 20,
        eKindWizardButton = 21,
        eKindToast = 22,
        eKindToastWithdrawal = 23,
        eKindFloatingWindowBypass = 24,
        eKindFloatingWindowSlotID = 25,
        eKindCoalescedSlot = 29,   // the newest value of a coalesced slot (the view index) waits
        eKindSurfaceRequest = 30,  // a request from a surface (scene menu, lock, user keys)
    };

    // The payload family.
    enum ZENotificationType : int32_t
    {
        eTypeMixerStruct = 0,
        eTypeSurfaceInfoForView = 1,
        eTypeCommandForMainWindow = 2,
    };

    ZCGUICustomEvent(int eventKind, int viewIndex, int notificationType);
    ~ZCGUICustomEvent() override;

    // The event as a custom event of this kind, or null for any other event. Receivers look at an
    // event through this before anything else (it also takes the hand-over from the posting thread).
    static const ZCGUICustomEvent* FromEvent(const QEvent* event)
    {
        ZCHandOverAcquire(event);
        return event && event->type() == static_cast<QEvent::Type>(kEventType)
                   ? static_cast<const ZCGUICustomEvent*>(event)
                   : nullptr;
    }

    ZCGUICustomEvent(const ZCGUICustomEvent&) = delete;
    ZCGUICustomEvent& operator=(const ZCGUICustomEvent&) = delete;

    // Stores a copy of the record as what it is (the surface-information records of this program
    // by their own type, any other as the base record); called at most once on a new event.
    void SetSurfaceControlInfo(const ZSSurfaceControlInfo& info);
    // A copy by the struct's kind: parameter records through the type registry, mixer messages by
    // their message kind, assignments batches with a record array of their own, controls and
    // commands by their size field. Returns 0, or -1 when the struct cannot be copied (an unknown
    // parameter type, a size field smaller than the common head or larger than any record); the
    // slot stays empty then.
    int SetMixerBasicStruct(const tqMixerNS::ZSMixerBasicStruct& record);

    // On the GUI thread, before the event is handed on to a page: the page's kind and view index.
    void Retarget(int eventKind, int viewIndex)
    {
        m_EventKind = eventKind;
        m_ViewIndex = viewIndex;
    }

    // A surface request's number, arguments and user-key data.
    void SetRequest(int request, int first, int second, const ZSUserKeyData& data)
    {
        m_Request = {request, first, second};
        m_KeyData = data;
        Filled();
    }
    const std::array<int, 3>& GetRequest() const { return Received(), m_Request; }
    const ZSUserKeyData& GetKeyData() const { return Received(), m_KeyData; }

    int GetEventKind() const { return Received(), m_EventKind; }
    int GetNotificationType() const { return Received(), m_NotificationType; }
    int GetViewIndex() const { return Received(), m_ViewIndex; }
    const ZSSurfaceControlInfo* GetSurfaceControlInfo() const { return Received(), m_pSurfaceControlInfo; }
    const tqMixerNS::ZSMixerBasicStruct* GetMixerBasicStruct() const { return Received(), m_pMixerBasicStruct; }

    // Free a payload early; an empty slot is left alone.
    void ReleaseSurfaceControlInfo();
    void ReleaseMixerBasicStruct();

    // The largest struct copied by its size field.
    static constexpr int32_t kMaxByteCopySize = 1 << 20;

private:
    template <class T>
    void StoreInfo(const T& info);
    template <class T>
    bool StoreIf(const ZSSurfaceControlInfo& info);
    void Filled() { ZCHandOverRelease(this); }
    void Received() const { ZCHandOverAcquire(this); }

    int32_t m_EventKind;
    int32_t m_NotificationType;
    ZSSurfaceControlInfo* m_pSurfaceControlInfo = nullptr;
    tqMixerNS::ZSMixerBasicStruct* m_pMixerBasicStruct = nullptr;
    int32_t m_ViewIndex;
    std::array<int, 3> m_Request = {0, 0, 0};
    ZSUserKeyData m_KeyData;
    // How the stored struct was copied, so that it is freed the same way.
    int32_t m_StoredKind = -1;
};

// Surface records that travel by value in queued signals of the main window.
Q_DECLARE_METATYPE(ZSSurfaceControlInfoSession)
Q_DECLARE_METATYPE(ZSSettingsForRemoteConsoleSurfaceControlInfo)
