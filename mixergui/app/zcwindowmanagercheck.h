// Whether a window manager runs on the X display the program's windows go to. Without one nothing
// can minimise a window nor restore it: a window shown minimised is mapped as it is, and Qt keeps it
// counted as minimised for good, so it is never shown nor painted as a shown window.
#pragma once

// True when a window manager runs, when the windows go to no X display (the offscreen and other
// platforms keep the minimised state themselves), and when the display cannot be asked. Asked once
// per process.
bool IsWindowManagerRunning();
