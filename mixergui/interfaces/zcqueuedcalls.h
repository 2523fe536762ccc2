// Calls handed from any thread to the thread an object lives on (the GUI thread), run there in the
// order they were queued.
//
// QMetaObject::invokeMethod with a functor would do the same, but the functor is then stored and
// read across threads inside Qt, whose lock the thread checker cannot see. Here the calls pass
// through a queue under a lock of our own, and Qt only carries a bare wake-up event, so the calls
// need no annotation; the wake-up event itself is handed over like the engine's events, since
// application-wide event filters read it too.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include "zcthreadhandover.h"

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

class ZCQueuedCalls final : public QObject
{
public:
    // The calls run on the thread of this object (of its parent, when it has one at construction).
    explicit ZCQueuedCalls(QObject* parent = nullptr) : QObject(parent) {}

    ZCQueuedCalls(const ZCQueuedCalls&) = delete;
    ZCQueuedCalls& operator=(const ZCQueuedCalls&) = delete;

    // Queues the call; it runs when the object's thread next returns to its event loop. Calls still
    // queued when the object is destroyed are dropped, unrun.
    void Post(std::function<void()> call)
    {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            wake = m_Calls.empty();
            m_Calls.push_back(std::move(call));
        }
        // One wake-up for a burst: the run takes every call queued by then.
        if (wake)
        {
            auto* wakeUp = new QEvent(WakeEvent());
            ZCHandOverRelease(wakeUp);
            QCoreApplication::postEvent(this, wakeUp);
        }
    }

    // Calls waiting to run (for tests).
    size_t Pending() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Calls.size();
    }

protected:
    bool event(QEvent* event) override
    {
        ZCHandOverAcquire(event);
        if (event->type() != WakeEvent())
            return QObject::event(event);
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            calls.swap(m_Calls);
        }
        // A call may queue another: that one waits for the next wake-up, which the empty queue above
        // has made sure is posted.
        // A call may also destroy this object (through its owner): the rest are dropped then, as
        // calls queued to a destroyed object are.
        QPointer<ZCQueuedCalls> alive(this);
        for (std::function<void()>& call : calls)
        {
            if (!alive)
                break;
            call();
        }
        return true;
    }

private:
    static QEvent::Type WakeEvent()
    {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    mutable std::mutex m_Lock;
    std::deque<std::function<void()>> m_Calls;
};
