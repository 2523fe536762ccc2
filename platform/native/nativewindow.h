// A minimal window registry of the native layer: a window is a procedure with a place on the
// screen. It is what a popup menu needs of its owner: coordinates, and someone to answer the
// measure and draw requests of owner-drawn items.
#pragma once

#include "nativetypes.h"

#include <functional>

namespace tqNative {

using WindowProc =
    std::function<std::intptr_t(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)>;

// Messages the layer sends to a window. lParam points at the request record.
enum WindowMessage : std::uint32_t {
  kMsgMeasureItem = 0x2C,  // lParam: MeasureItemRequest*; the window fills width and height
  kMsgDrawItem = 0x2B,     // lParam: DrawItemRequest*
};

struct MeasureItemRequest {
  Handle menu = kNoHandle;
  std::uint32_t id = 0;
  std::uintptr_t itemData = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

enum DrawItemState : std::uint32_t {
  kDrawSelected = 0x1,
  kDrawGrayed = 0x2,
  kDrawDisabled = 0x4,
  kDrawChecked = 0x8,
};

struct DrawItemRequest {
  Handle menu = kNoHandle;
  std::uint32_t id = 0;
  std::uint32_t state = 0;  // DrawItemState bits
  Handle dc = kNoHandle;
  Rect rect;
  std::uintptr_t itemData = 0;
};

// screenRect is the window's client area in screen coordinates.
Handle WindowCreate(WindowProc procedure, const Rect& screenRect, Handle parent = kNoHandle);
bool WindowDestroy(Handle window);
bool IsWindow(Handle window);
bool WindowGetRect(Handle window, Rect& screenRect);
bool WindowSetRect(Handle window, const Rect& screenRect);
bool WindowClientToScreen(Handle window, Point& point);
// Calls the window's procedure on the calling thread; 0 (kErrInvalidWindow) for a dead window.
std::intptr_t WindowSend(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace tqNative
