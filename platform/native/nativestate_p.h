// Internal state shared by the parts of the native layer: one process-wide recursive lock, the
// handle table and the object tables by kind. Never include this outside platform/native.
#pragma once

#include "nativegdi.h"
#include "nativemenu.h"
#include "nativesystem.h"
#include "nativewindow.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tqNative::detail {

struct MenuObject {
  std::uint32_t style = 0;
  std::uintptr_t data = 0;
  std::vector<MenuItem> items;
};

struct PenObject {
  PenInfo info;
};

struct BitmapObject {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // BGRA, row by row
};

struct DcObject {
  Handle font = kNoHandle;
  Handle pen = kNoHandle;
  Handle bitmap = kNoHandle;
  ColourRef textColour = 0;
  ColourRef backColour = MakeColour(255, 255, 255);
  std::vector<DcOp> ops;
};

struct WindowObject {
  WindowProc procedure;
  Rect screenRect;
  Handle parent = kNoHandle;
};

struct State {
  std::recursive_mutex mutex;
  Handle nextHandle = 0x10000;
  std::unordered_map<Handle, Kind> handles;
  std::size_t counts[kKindCount] = {};
  std::unordered_map<Handle, MenuObject> menus;
  std::unordered_map<Handle, LogFontRecord> fonts;
  std::unordered_map<Handle, PenObject> pens;
  std::unordered_map<Handle, BitmapObject> bitmaps;
  std::unordered_map<Handle, DcObject> dcs;
  std::unordered_map<Handle, WindowObject> windows;
  PopupChooser chooser;
};

State& GlobalState();

// Both need the state's lock held by the caller.
Handle AllocateHandle(State& state, Kind kind);
void FreeHandle(State& state, Handle handle);

}  // namespace tqNative::detail
