// What the foundation library sets up before main and releases at exit: the long-path prefixes,
// the resource manager's global lock, the default resource converter and the bundle-load key
// prefix, with the library's initialization flags and platform answers.
#pragma once

#include "thread/tqthread.h"
#include "zcfixedstring.h"

namespace tqTarnoV12_3_0_112 {

namespace FM {
// The extended-length prefix in its two forms: backslash, backslash, "?", backslash and the same
// with slashes.
extern const ZCFixedString<4> g_LongPathPrefix;
extern const ZCFixedString<4> g_LongPathPrefixSlash;
}  // namespace FM

namespace RM {
// The lock held by the resource manager's start and end; initialised before main.
tqThread::ThreadMutexInited& GetResourceManagerGlobalMutex();
}  // namespace RM

namespace Utils {
// Begins the key under which a loaded bundle is shared in the inner-process dictionary.
extern const ZCFixedString<15> g_LoadBundleKeyPrefix;

// The initialization flags of the library, 0 until Init stores them. For the libraries that share
// the process; the program itself does not call them.
int Init(unsigned long long flags);
unsigned long long GetInitFlags();

// The platform the library answers for: the library keeps its Windows identity everywhere.
bool IsWindows();
bool IsMac();
bool IsIOS();
}  // namespace Utils

}  // namespace tqTarnoV12_3_0_112
