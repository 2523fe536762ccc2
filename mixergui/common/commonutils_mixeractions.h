// Mixer actions of tqMixerAppUtils that user keys run.
//
// Not in the build yet: it reaches the engine through ZCMainWndInterface, which the main window's
// work provides; CMakeLists.txt lists it once that interface exists.
#pragma once

class ZCMainWndInterface;

namespace tqMixerAppUtils
{

// Copies the main L-R mix onto the aux bus with the given index (mixer command 3020); the send's
// result, or the configuration read's result when that fails.
int CopyMainMixToAux(ZCMainWndInterface* mainWnd, int auxIndex);

}  // namespace tqMixerAppUtils
