// The handle table and the process-wide state of the native layer.
#include "nativehandles.h"
#include "nativestate_p.h"

namespace tqNative {

namespace {
// Kept per thread, so a failing call on one thread never overwrites the error another thread is
// about to read.
thread_local std::uint32_t t_lastError = kErrNone;
}

std::uint32_t LastError()
{
    return t_lastError;
}
void SetLastError(std::uint32_t error)
{
    t_lastError = error;
}

namespace detail {

State& GlobalState()
{
    // Never destroyed: objects may still be released by other statics while the process exits.
    static State* state = new State;
    return *state;
}

// The caller must hold the state mutex. The handle joins the table and its kind's count goes up
// together, which FreeHandle undoes.
Handle AllocateHandle(State& state, Kind kind)
{
    const Handle handle = state.nextHandle;
    state.nextHandle += 4;
    state.handles.emplace(handle, kind);
    ++state.counts[static_cast<int>(kind)];
    return handle;
}

// Hands out a value without entering it in the table, so IsLive and LiveCount know nothing of it.
// Keyboard hooks and touch inputs use such values.
Handle NextHandleValue()
{
    auto& state = GlobalState();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    const Handle handle = state.nextHandle;
    state.nextHandle += 4;
    return handle;
}

// Removes only the table entry; the caller erases the object itself. An unknown handle changes
// nothing, so a count cannot drop twice.
void FreeHandle(State& state, Handle handle)
{
    auto it = state.handles.find(handle);
    if (it == state.handles.end())
        return;
    --state.counts[static_cast<int>(it->second)];
    state.handles.erase(it);
}

}  // namespace detail

bool IsLive(Handle handle)
{
    return HandleKind(handle) != Kind::None;
}

Kind HandleKind(Handle handle)
{
    auto& state = detail::GlobalState();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    auto it = state.handles.find(handle);
    return it == state.handles.end() ? Kind::None : it->second;
}

std::size_t LiveCount(Kind kind)
{
    auto& state = detail::GlobalState();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    const int index = static_cast<int>(kind);
    // An index outside the array gives 0.
    return index > 0 && index < kKindCount ? state.counts[index] : 0;
}

}  // namespace tqNative
