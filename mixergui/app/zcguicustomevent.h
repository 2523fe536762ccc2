// The event that carries an engine or surface-driver notification to the GUI thread. The notifying
// thread stores deep copies of the payload in it and posts it; from then on the event alone owns
// the copies, so the engine may free or reuse its own buffers as soon as its call returns.
#pragma once

#include <QEvent>
#include <QMetaType>

#include <cstdint>

#include "zssurfacecontrolinfo.h"


class ZSSurfaceDeviceChannelAssignmentPairsInfo;
class ZSSurfaceCInfoPatchView;
class ZSSurfaceCInfoDevicesOutConnData;
namespace tqMixerNS
{
struct ZSMixerBasicStruct;
}

// Under ThreadSanitizer the hand-over through the event loop (inside Qt, which is not instrumented)
// is made visible: the filled event is released on the notifying thread and acquired where it is
// read. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
#define KQ4_TSAN_ANNOTATE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KQ4_TSAN_ANNOTATE 1
#endif
#endif
#ifdef KQ4_TSAN_ANNOTATE
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

class ZCGUICustomEvent : public QEvent
{
public:
    static constexpr int kEventType = 1001;

    // What the receiver is to do.
    enum ZEEventKind : int32_t
    {
        eKindViewNotification = -1,   // a mixer or surface notification for a view
        eKindSurfaceControlInfo = 1,  // surface information for the page of its view
        eKindPatchView = 2,
        eKindDeviceChannelAssignmentPairs = 5,
        eKindDeviceName = 6,
        eKindPresetName = 9,
        eKindDevicesOutConnData = 11,
        eKindOpenFloatingWindow = 12,
        eKindCloseFloatingWindow = 13,
        eKindResizeFloatingWindow = 14,
        eKindFocusFloatingWindow = 15,
        eKindFloatingWindowChannelTitle = 16,
        eKindFloatingWindowPluginTitle = 17,
        eKindShowFloatingWindow = 18,
        eKindWizardStep = 19,
        eKindDismissWizard = 20,
        eKindToggleWizardButton = 21,
        eKindPoseToast = 22,
        eKindDismissToast = 23,
        // Floating-window notices that act on the windows: carried to the GUI thread like the
        // others instead of touching the windows on the engine's thread.
        eKindFloatingWindowBypass = 24,
        eKindFloatingWindowSlotID = 25,
        // A top-bar update (rack counts) that reads and writes the top bar's widgets.
        eKindTopBarRackCount = 26,
        eKindTopBarVoices = 27,
        // The incompatibility notice, which asks whether the firmware dialog is showing.
        eKindIOMIncompatible = 28,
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
#ifdef KQ4_TSAN_ANNOTATE
        __tsan_acquire(const_cast<QEvent*>(event));
#endif
        return event && event->type() == static_cast<QEvent::Type>(kEventType) ? static_cast<const ZCGUICustomEvent*>(event)
                                                                                : nullptr;
    }

    ZCGUICustomEvent(const ZCGUICustomEvent&) = delete;
    ZCGUICustomEvent& operator=(const ZCGUICustomEvent&) = delete;

    // Each stores a copy of its own record type; called at most once on a new event.
    void SetSurfaceControlInfo(const ZSSurfaceControlInfo& info);
    void SetSurfaceControlInfo(const ZSSurfaceControlInfoMenu& info);
    void SetSurfaceControlInfo(const ZSSurfaceDeviceChannelAssignmentPairsInfo& info);
    void SetSurfaceControlInfo(const ZSSurfaceCInfoPatchView& info);
    void SetSurfaceControlInfo(const ZSFloatingWindowsSurfaceControlInfo& info);
    void SetSurfaceControlInfo(const ZSSurfaceCInfoDevicesOutConnData& info);
    void SetSurfaceControlInfo(const ZSSurfaceControlInfoSession& info);
    // A copy by the struct's kind: parameter records through the type registry, mixer messages by
    // their message kind, assignments batches with a record array of their own, controls and
    // commands by their size field. Returns 0, or -1 when the struct cannot be copied (an unknown
    // parameter type, a size field smaller than the common head or larger than any record); the
    // slot stays empty then.
    int SetMixerBasicStruct(const tqMixerNS::ZSMixerBasicStruct& record);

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
    void Filled()
    {
#ifdef KQ4_TSAN_ANNOTATE
        __tsan_release(this);
#endif
    }
    void Received() const
    {
#ifdef KQ4_TSAN_ANNOTATE
        __tsan_acquire(const_cast<ZCGUICustomEvent*>(this));
#endif
    }

    int32_t m_EventKind;
    int32_t m_NotificationType;
    ZSSurfaceControlInfo* m_pSurfaceControlInfo = nullptr;
    tqMixerNS::ZSMixerBasicStruct* m_pMixerBasicStruct = nullptr;
    int32_t m_ViewIndex;
    // How the stored struct was copied, so that it is freed the same way.
    int32_t m_StoredKind = -1;
};

// Surface records that travel by value in queued signals of the main window.
Q_DECLARE_METATYPE(ZSSurfaceControlInfoSession)
Q_DECLARE_METATYPE(ZSSettingsForRemoteConsoleSurfaceControlInfo)
