// Operating-system utilities that need windows: the system beep, the main window of a process, the
// screens, the clipboard, and periodic timers carried by hidden windows. They live beside the
// plug-in view manager because they stand on its native window layer.
#pragma once

#include "zurect.h"

#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

void DefaultSystemBeep();
// The first visible top-level window without an owner that belongs to the process, front to back.
void* FindMainWindow(unsigned long processId);
// Appends the rectangle of every monitor (out is not cleared first).
void GetAllScreensRectsInPixels(std::vector<ZURect<short>>& out);
// top 0, left 0, bottom = height, right = width of the primary screen.
void GetScreenRectInPixels(ZURect<short>& out);
// Puts a copy of the text on the clipboard as plain text; a null or empty text, or a clipboard that
// cannot be opened or emptied, changes nothing. Always 0.
int CopyStringToClipboard(const char* text);

// A repeating timer that calls callback(value) on the starting thread's message loop every seconds;
// timerId receives its identifier. -7 when no hidden window can be made.
int StartTimer(double seconds, void (*callback)(long long), long long value, long long& timerId);
// Stops it and sets timerId to 0; a zero identifier does nothing. Always 0.
int StopTimer(long long& timerId);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
