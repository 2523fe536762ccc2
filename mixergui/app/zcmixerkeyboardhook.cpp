// The keyboard hook and its listener (zcmixerkeyboardhook.h).
#include "zcmixerkeyboardhook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "zcmainwndinterface.h"

namespace {
// The application's own user-key set.
constexpr int32_t kUserKeySet = 5;

ZCMixerKeyboardHook_Qt* g_pHook = nullptr;
}  // namespace

ZCMixerKeyboardHookListener::ZCMixerKeyboardHookListener(ZCMainWndInterface* intf) : m_pMainWndInterface(intf)
{
    if (g_pHook == nullptr)
        g_pHook = new ZCMixerKeyboardHook_Qt(this);
}

ZCMixerKeyboardHookListener::~ZCMixerKeyboardHookListener()
{
    // Only the listener the hook reports to removes it; a later listener leaves it in place.
    if (g_pHook != nullptr && g_pHook->Listener() == this)
    {
        delete g_pHook;
        g_pHook = nullptr;
    }
}

void ZCMixerKeyboardHookListener::OnUserKey(int userKey, bool released)
{
    if (m_pMainWndInterface == nullptr)
        return;
    const ZTUserKey key(kUserKeySet, static_cast<uint16_t>(userKey));
    if (released)
        m_pMainWndInterface->NotifyUserKeyReleased(key);
    else
        m_pMainWndInterface->NotifyUserKeyPressed(key);
}

ZCMixerKeyboardHook_Qt::ZCMixerKeyboardHook_Qt(IMixerKeyboardHookListener* listener) : m_pListener(listener)
{
    m_ReleaseTimer.setSingleShot(true);
    m_ReleaseTimer.setInterval(kReleaseSettleMs);
    connect(&m_ReleaseTimer, &QTimer::timeout, this, &ZCMixerKeyboardHook_Qt::DeliverPendingReleases);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ZCMixerKeyboardHook_Qt::~ZCMixerKeyboardHook_Qt()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

ZCMixerKeyboardHook_Qt* ZCMixerKeyboardHook_Qt::Instance()
{
    return g_pHook;
}

int ZCMixerKeyboardHook_Qt::UserKeyOf(int key)
{
    return key >= Qt::Key_F1 && key < Qt::Key_F1 + kNumKeys ? key - Qt::Key_F1 : -1;
}

void ZCMixerKeyboardHook_Qt::OnKey(int key, bool released)
{
    const int userKey = UserKeyOf(key);
    if (userKey >= 0 && m_pListener != nullptr)
        m_pListener->OnUserKey(userKey, released);
}

bool ZCMixerKeyboardHook_Qt::eventFilter(QObject* watched, QEvent* event)
{
    // A key event reaches its window first and is then passed on to the focus widget and its
    // parents, each time through this filter: the window's copy is the one that counts. The
    // receiver is asked first, so that the events other threads post to the program's own
    // objects (whose hand-over happens inside Qt) are never read here.
    if (!watched->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const int userKey = UserKeyOf(keyEvent->key());
    if (userKey < 0 || keyEvent->isAutoRepeat())
        return false;
    const std::size_t k = static_cast<std::size_t>(userKey);
    ZSPendingRelease& pending = m_PendingReleases[k];
    const unsigned long timestamp = keyEvent->timestamp();
    if (type == QEvent::KeyRelease)
    {
        if (!m_Pressed.test(k))
            return false;
        pending.m_bPending = true;
        pending.m_Timestamp = timestamp;
        m_ReleaseTimer.start();
        return false;
    }
    if (pending.m_bPending)
    {
        // A time stamp of 0 is no time: such events are never taken for a repeat.
        if (timestamp != 0 && timestamp == pending.m_Timestamp)
        {
            pending.m_bPending = false;
            return false;
        }
        DeliverRelease(userKey);
    }
    // Still down: a repeat nobody marked.
    if (m_Pressed.test(k))
        return false;
    if ((keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    m_Pressed.set(k);
    OnKey(keyEvent->key(), false);
    return false;
}

void ZCMixerKeyboardHook_Qt::DeliverRelease(int userKey)
{
    const std::size_t k = static_cast<std::size_t>(userKey);
    m_PendingReleases[k].m_bPending = false;
    m_Pressed.reset(k);
    OnKey(Qt::Key_F1 + userKey, true);
}

void ZCMixerKeyboardHook_Qt::DeliverPendingReleases()
{
    for (int userKey = 0; userKey < kNumKeys; ++userKey)
        if (m_PendingReleases[static_cast<std::size_t>(userKey)].m_bPending)
            DeliverRelease(userKey);
}
