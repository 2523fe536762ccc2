// The handle table of the native layer: every object (menu, font, pen, bitmap, window, drawing
// context) is named by a handle from one counter, never reused, so liveness and leaks can be read.
#pragma once

#include "nativetypes.h"

namespace tqNative {

// True while the handle names an object that exists.
bool IsLive(Handle handle);
// The kind of a live handle; Kind::None for a dead or unknown one.
Kind HandleKind(Handle handle);
// How many objects of a kind exist now (for leak checks).
std::size_t LiveCount(Kind kind);

// Pointer forms, for interfaces that pass handles as opaque pointers.
template <typename T>
inline T* HandleToPointer(Handle handle)
{
    return reinterpret_cast<T*>(handle);
}
inline Handle PointerToHandle(const void* pointer)
{
    return reinterpret_cast<Handle>(pointer);
}

}  // namespace tqNative
