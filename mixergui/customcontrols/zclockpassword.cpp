// The console lock's requests (zclockpassword.h).
#include "zclockpassword.h"

#include <QByteArray>
#include <QWidget>

#include <algorithm>

#include "zccustommsgbox.h"
#include "zcinputdlg.h"
#include "zcinputdlginterface.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamconfig.h"

namespace tqMixerAppUtils {

namespace {

constexpr int kRefused = -1;
constexpr int kMaxRequestBytes = 1023;
constexpr int kWarningIcon = 3;

// Asks for the password and sends the unlock request with it; a password the engine refuses is
// told to the user with what stays as it was, over the keyboard owner's window when it has one.
int AskAndSendUnlock(ZCMainWndInterface& mainWnd, ZCInputDlgInterface* keyboardOwner, const QString& keptText)
{
    QString typed;
    {
        ZCInputDlg dialog(keyboardOwner, nullptr, true);
        if (!dialog.GetPassword(typed))
            return kRefused;
    }
    const int result = SendLockRequest(mainWnd, false, typed);
    ZCInputDlg::Wipe(typed);
    if (result == kRefused)
    {
        ZCCustomMsgBox box(dynamic_cast<QWidget*>(keyboardOwner), QStringLiteral("Wrong password. ") + keptText,
                           {QStringLiteral("Ok")}, 0, 0, true, kWarningIcon);
        box.exec();
    }
    return result;
}

}  // namespace

int SendLockRequest(ZCMainWndInterface& mainWnd, bool lock, const QString& password)
{
    tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
    request.m_Value = lock ? 1 : 0;
    QByteArray bytes = password.toUtf8();
    request.m_Str.assign(bytes.constData(), static_cast<std::size_t>(std::min(bytes.size(), kMaxRequestBytes)));
    bytes.fill('\0');
    const int result = mainWnd.SetMixerParam(&request);
    for (std::size_t i = 0; i < request.m_Str.capacity(); ++i)
        request.m_Str[i] = '\0';
    return result;
}

int UnlockWithPassword(ZCMainWndInterface& mainWnd, ZCInputDlgInterface* keyboardOwner)
{
    return AskAndSendUnlock(mainWnd, keyboardOwner, QStringLiteral("The console stays locked."));
}

bool VerifyLockPassword(ZCMainWndInterface& mainWnd, ZCInputDlgInterface* keyboardOwner)
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (mainWnd.GetMixerParam(&options) != 0 || options.m_IsLocked != 0)
        return false;
    if (options.m_PasswordEnabled == 0)
        return true;
    // An unlock of the unlocked console changes nothing; the engine answers whether the text is right.
    return AskAndSendUnlock(mainWnd, keyboardOwner, QStringLiteral("The lock settings stay as they were.")) == 0;
}

}  // namespace tqMixerAppUtils
