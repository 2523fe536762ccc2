// Mixer actions of tqMixerAppUtils that user keys run.
#pragma once

class ZCMainWndInterface;

namespace tqMixerAppUtils {

// Copies the main L-R mix onto the aux bus with the given index (mixer command 3020); the send's
// result, or the configuration read's result when that fails.
int CopyMainMixToAux(ZCMainWndInterface* mainWnd, int auxIndex);

}  // namespace tqMixerAppUtils
