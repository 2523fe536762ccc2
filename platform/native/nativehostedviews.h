// How a module that draws plug-in views shows them in a window of the program it does not own: the
// view's native window names the program's window (its platform id) and the drawing context that
// holds its picture in two window properties; the program's side paints every view that names it.
#pragma once

namespace tqNative {

// The platform id of the program's window the view is shown in (an unsigned 64-bit number).
constexpr const char* kHostedViewHostProp = "tqNative.HostedView.Host";
// The drawing context (a handle) whose recorded drawing is the view's picture.
constexpr const char* kHostedViewPictureProp = "tqNative.HostedView.Picture";

}  // namespace tqNative
