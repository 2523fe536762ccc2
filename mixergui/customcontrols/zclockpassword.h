// The console lock's requests. The engine keeps the lock password and checks it: the program sends
// the typed text with the unlock request and never compares, keeps or logs it.
#pragma once

#include <QString>

class ZCInputDlgInterface;
class ZCMainWndInterface;

namespace tqMixerAppUtils {

// Sends the lock request: lock (true) or unlock (false) with the typed text (cut to the request's
// 1,023 bytes). The request's copy is wiped after the send. The write's result.
int SendLockRequest(ZCMainWndInterface& mainWnd, bool lock, const QString& password);

// Asks for the lock password with the input dialog and sends the unlock request with it. 0 when
// the engine accepted it; -1 when the user cancelled or the engine refused the password (the user
// is then told the password was wrong); another code when the request could not be sent.
int UnlockWithPassword(ZCMainWndInterface& mainWnd, ZCInputDlgInterface* keyboardOwner);

// The settings pages' check before they change the lock options or the password: true when the
// password option is off (nothing to prove) or the engine accepts the typed password; false when
// the options cannot be read, the console is locked (the engine refuses changes then anyway), the
// user cancelled or the password was wrong (which the user is told).
bool VerifyLockPassword(ZCMainWndInterface& mainWnd, ZCInputDlgInterface* keyboardOwner);

}  // namespace tqMixerAppUtils
