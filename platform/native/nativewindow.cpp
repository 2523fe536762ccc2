// The window registry of the native layer.
#include "nativewindow.h"
#include "nativestate_p.h"

namespace tqNative {

using detail::GlobalState;
using Lock = std::lock_guard<std::recursive_mutex>;

Handle WindowCreate(WindowProc procedure, const Rect& screenRect, Handle parent) {
  auto& state = GlobalState();
  Lock lock(state.mutex);
  if (parent != kNoHandle && !state.windows.count(parent)) {
    SetLastError(kErrInvalidWindow);
    return kNoHandle;
  }
  const Handle window = detail::AllocateHandle(state, Kind::Window);
  state.windows.emplace(window, detail::WindowObject{std::move(procedure), screenRect, parent});
  return window;
}

bool WindowDestroy(Handle window) {
  auto& state = GlobalState();
  Lock lock(state.mutex);
  if (state.windows.erase(window) == 0) {
    SetLastError(kErrInvalidWindow);
    return false;
  }
  detail::FreeHandle(state, window);
  return true;
}

bool IsWindow(Handle window) {
  auto& state = GlobalState();
  Lock lock(state.mutex);
  return state.windows.count(window) > 0;
}

bool WindowGetRect(Handle window, Rect& screenRect) {
  auto& state = GlobalState();
  Lock lock(state.mutex);
  auto it = state.windows.find(window);
  if (it == state.windows.end()) {
    SetLastError(kErrInvalidWindow);
    return false;
  }
  screenRect = it->second.screenRect;
  return true;
}

bool WindowSetRect(Handle window, const Rect& screenRect) {
  auto& state = GlobalState();
  Lock lock(state.mutex);
  auto it = state.windows.find(window);
  if (it == state.windows.end()) {
    SetLastError(kErrInvalidWindow);
    return false;
  }
  it->second.screenRect = screenRect;
  return true;
}

bool WindowClientToScreen(Handle window, Point& point) {
  Rect rect;
  if (!WindowGetRect(window, rect))
    return false;
  point.x += rect.left;
  point.y += rect.top;
  return true;
}

std::intptr_t WindowSend(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  WindowProc procedure;
  {
    auto& state = GlobalState();
    Lock lock(state.mutex);
    auto it = state.windows.find(window);
    if (it == state.windows.end()) {
      SetLastError(kErrInvalidWindow);
      return 0;
    }
    procedure = it->second.procedure;
  }
  // Called without the lock: the procedure calls back into the layer, maybe from another thread.
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

}  // namespace tqNative
