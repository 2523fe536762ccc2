// The PC keys F1 to F8 as the console's first eight user keys. One application event filter on the
// GUI thread sees every key event, whichever window has the focus, and hands F1 to F8 pressed
// without Shift, Ctrl or Alt to the main window as user-key presses and releases. It never takes a
// key away from Qt. The main window owns the listener; the listener makes the one hook.
#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <bitset>

class ZCMainWndInterface;
class QEvent;

class IMixerKeyboardHookListener
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~IMixerKeyboardHookListener() = default;
    virtual void OnUserKey(int userKey, bool released) = 0;  // 1
};

class IMixerKeyboardHook
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~IMixerKeyboardHook() = default;
    virtual void OnKey(int key, bool released) = 0;  // 1
};

// Hands a user key to the main window as the key {5, userKey} of the application's own set.
class ZCMixerKeyboardHookListener : public IMixerKeyboardHookListener
{
public:
    // Makes the process's hook when there is none; an existing hook keeps its first listener.
    explicit ZCMixerKeyboardHookListener(ZCMainWndInterface* intf);
    ~ZCMixerKeyboardHookListener() override;
    ZCMixerKeyboardHookListener(const ZCMixerKeyboardHookListener&) = delete;
    ZCMixerKeyboardHookListener& operator=(const ZCMixerKeyboardHookListener&) = delete;

    void OnUserKey(int userKey, bool released) override;

private:
    ZCMainWndInterface* m_pMainWndInterface;
};

// The hook: an event filter of the application object.
class ZCMixerKeyboardHook_Qt : public QObject, public IMixerKeyboardHook
{
    Q_OBJECT
public:
    static constexpr int kNumKeys = 8;
    // How long a release waits for the press that would make it half of an auto-repeat.
    static constexpr int kReleaseSettleMs = 50;

    explicit ZCMixerKeyboardHook_Qt(IMixerKeyboardHookListener* listener);
    ~ZCMixerKeyboardHook_Qt() override;

    // A Qt key of the map (F1 to F8) becomes its user key; other keys are ignored.
    void OnKey(int key, bool released) override;
    // The user key of a Qt key: F1 is 0 ... F8 is 7; -1 for any other key.
    static int UserKeyOf(int key);
    IMixerKeyboardHookListener* Listener() const { return m_pListener; }

    // The process's hook, or null.
    static ZCMixerKeyboardHook_Qt* Instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DeliverRelease(int userKey);
    void DeliverPendingReleases();

    IMixerKeyboardHookListener* m_pListener;
    // Keys whose press went to the listener: only their release follows, so that a key never
    // ends up held (a talkback left on) or released without a press (a release action run alone)
    // when a modifier changes while the key is down.
    std::bitset<kNumKeys> m_Pressed;
    // A held key repeats as a release and a press with one time stamp, and Qt on X11 marks such a
    // pair as a repeat only when the press has already arrived. So a release waits a moment: a
    // press of the same key with the same time stamp makes both a repeat; else the release goes.
    struct ZSPendingRelease
    {
        bool m_bPending = false;
        unsigned long m_Timestamp = 0;
    };
    std::array<ZSPendingRelease, kNumKeys> m_PendingReleases{};
    QTimer m_ReleaseTimer;
};
