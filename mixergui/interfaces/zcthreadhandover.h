// Hand-overs between threads through Qt's event loop, made visible to ThreadSanitizer.
//
// An event posted from one thread is read on another under Qt's own lock, which the checker cannot
// see (Qt is not instrumented). The posting thread releases the filled event and every reader
// acquires it before it looks at it, so the checker sees the order Qt already guarantees. Nothing
// in other builds.
#pragma once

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

// On the posting thread, once the object is filled and before it is posted.
inline void ZCHandOverRelease(const void* object)
{
#ifdef KQ4_TSAN_ANNOTATE
    __tsan_release(const_cast<void*>(object));
#else
    (void)object;
#endif
}

// On the receiving thread, before the object is read.
inline void ZCHandOverAcquire(const void* object)
{
#ifdef KQ4_TSAN_ANNOTATE
    __tsan_acquire(const_cast<void*>(object));
#else
    (void)object;
#endif
}
