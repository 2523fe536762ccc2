// The Qt bridge of hosted plug-in views: the native views that a module drew for a window of the
// program (see nativehostedviews.h) are painted into that window's widget, from their recorded
// drawing: texts in their fonts and colours, lines in their pens, bitmaps by their pixels.
#pragma once

#include <QtGlobal>

class QPainter;

namespace tqNative {
namespace QtBridge {

// Paints the visible views hosted by the window with that platform id, each at its place in the
// window; the number of views painted.
int PaintHostedViews(QPainter& painter, quint64 hostWindow);

}  // namespace QtBridge
}  // namespace tqNative
