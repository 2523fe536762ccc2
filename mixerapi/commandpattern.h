// The command queue shared with the surface-driver library: a type-erased command (a small
// callable with its bound payload and its concrete kind) and the framework that queues commands
// under one mutex, coalesces a newer command into an equal waiting one, and hands them to the
// library's consumer thread.
//
// Everything here is a header template: the engine link pushes and the surface-driver library
// consumes, and neither needs the other's code for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <type_traits>

namespace command_pattern {

// What a command's concrete kind can do with its stored callable. `kind` identifies the concrete
// type across modules (0: a kind that never replaces another).
struct command_ops
{
    int kind;
    // Runs the command; afterwards it owns nothing.
    void (*run)(void* callable);
    // Releases the payload of a command that will not run.
    void (*release)(void* callable);
    // Null when the kind never replaces a waiting command; otherwise whether this one may.
    bool (*may_replace)(const void* callable);
    // Whether two callables of this kind are equal for the queue.
    bool (*equal)(const void* a, const void* b);
};

// A queued command: the concrete kind's operations and the callable with its bound payload,
// 40 bytes. Copying copies the reference to the payload; exactly one copy runs or is released.
class command
{
public:
    static constexpr std::size_t kStorageSize = 32;

    command() : m_pOps(nullptr), m_Storage{} {}

    // F: trivially copyable, at most 32 bytes, with `static const command_ops& ops()`.
    template <class F>
    static command make(const F& callable)
    {
        static_assert(sizeof(F) <= kStorageSize, "a command's callable fits in 32 bytes");
        static_assert(std::is_trivially_copyable<F>::value, "a command's callable is copied as bytes");
        command c;
        c.m_pOps = &F::ops();
        std::memcpy(c.m_Storage, &callable, sizeof callable);
        return c;
    }

    bool empty() const { return m_pOps == nullptr; }
    int kind() const { return m_pOps != nullptr ? m_pOps->kind : -1; }
    const command_ops* ops() const { return m_pOps; }
    const void* storage() const { return m_Storage; }

    // The callable when the command is of kind F, else null.
    template <class F>
    const F* target() const
    {
        return m_pOps != nullptr && m_pOps->kind == F::kKind ? reinterpret_cast<const F*>(m_Storage) : nullptr;
    }

    // Runs the command once; the command is empty afterwards.
    void operator()()
    {
        const command_ops* ops = m_pOps;
        m_pOps = nullptr;
        if (ops != nullptr && ops->run != nullptr)
            ops->run(m_Storage);
    }

    // Releases the payload without running; the command is empty afterwards.
    void release_payload()
    {
        const command_ops* ops = m_pOps;
        m_pOps = nullptr;
        if (ops != nullptr && ops->release != nullptr)
            ops->release(m_Storage);
    }

private:
    const command_ops* m_pOps;
    alignas(8) unsigned char m_Storage[kStorageSize];
};

static_assert(sizeof(command) == 40, "a command is 40 bytes");

// The queue with its consumer side. Comparator C gives `static bool may_replace(const command&)`,
// `bool operator()(const command&, const command&) const` and `static void release(command&)`.
template <class C>
class framework
{
public:
    // What the engine link holds to push onto this queue.
    class push_wraper
    {
    public:
        explicit push_wraper(framework* owner) : m_pFramework(owner) {}
        void push(const command& c) { m_pFramework->push(c); }
        framework* get_framework() const { return m_pFramework; }

    private:
        framework* m_pFramework;
    };

    framework() : m_Pusher(this) {}
    framework(const framework&) = delete;
    framework& operator=(const framework&) = delete;
    ~framework() { drain(); }

    push_wraper* pusher() { return &m_Pusher; }

    // Pushes under the lock: a command that may replace takes the place of the oldest equal
    // waiting one (whose payload is released), otherwise it is appended; then one waiting
    // consumer is woken. A stopped queue has no consumer: the command is released at once.
    void push(command c)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_State.m_bStopped)
        {
            lock.unlock();
            C::release(c);
            return;
        }
        bool replaced = false;
        if (C::may_replace(c))
        {
            for (command& waiting : m_Queue)
            {
                if (m_Comparator(waiting, c))
                {
                    C::release(waiting);
                    waiting = c;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            m_Queue.push_back(c);
        lock.unlock();
        m_Cond.notify_one();
    }

    // Consumer: waits for a command while the queue runs and is not held; false once stopped.
    // The caller runs the command and then calls finished().
    bool pop_wait(command& out)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_State.m_bStopped || (!m_State.m_bHeld && !m_Queue.empty()); });
        if (m_State.m_bStopped)
            return false;
        out = m_Queue.front();
        m_Queue.pop_front();
        ++m_State.m_Running;
        return true;
    }

    void finished()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            --m_State.m_Running;
        }
        m_IdleCond.notify_all();
    }

    // Runs commands on the calling thread until stop().
    void consume_until_stopped()
    {
        command c;
        while (pop_wait(c))
        {
            c();
            finished();
        }
    }

    // While held, no consumer takes a command: pushes stay in the queue (and coalesce there).
    void hold(bool held)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_State.m_bHeld = held;
        }
        m_Cond.notify_all();
        m_IdleCond.notify_all();
    }

    // Ends every pop_wait; later pushes are released at once. Waiting commands stay until drain().
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_State.m_bStopped = true;
        }
        m_Cond.notify_all();
        m_IdleCond.notify_all();
    }

    // Accepts commands again after stop().
    void restart()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_State.m_bStopped = false;
        m_State.m_bHeld = false;
    }

    // Releases the payload of every waiting command; answers how many there were.
    std::size_t drain()
    {
        std::deque<command> waiting;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            waiting.swap(m_Queue);
        }
        for (command& c : waiting)
            C::release(c);
        m_IdleCond.notify_all();
        return waiting.size();
    }

    // True once nothing waits (or the queue is held or stopped) and no command is running;
    // false when the time-out passed first.
    bool wait_idle(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_IdleCond.wait_for(lock, timeout, [this] {
            return m_State.m_Running == 0 && (m_Queue.empty() || m_State.m_bHeld || m_State.m_bStopped);
        });
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Queue.size();
    }

    // Calls fn(const command&) for each waiting command, oldest first, under the lock.
    template <class Fn>
    void inspect(Fn fn) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const command& c : m_Queue)
            fn(c);
    }

private:
    struct consumer_state
    {
        bool m_bStopped = false;
        bool m_bHeld = false;
        int m_Running = 0;
    };

    consumer_state m_State;
    std::deque<command> m_Queue;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::condition_variable m_IdleCond;
    push_wraper m_Pusher;
    C m_Comparator;
};

}  // namespace command_pattern
