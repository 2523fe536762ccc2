// The start-up and driver messages the program shows (rich text; "%1" is filled with QString::arg).
#pragma once

#include <QString>

namespace UIConst {

// The driver page linked from the driver messages.
inline const QString kDriverPageHost = QStringLiteral("www.tarnoaudio.example");
// The path keeps its leading slash because the link text joins host and path with nothing between
// them.
inline const QString kDriverPagePath = QStringLiteral("/veldranet-systems/driver");

// The message constants below call this while they are being initialised, so the host and the path
// must stay defined above them. The result has both markers filled already, so a %1 left in a
// message that appends it still waits for that message's own value.
inline QString MakeDriverPageParagraph()
{
    // Both markers occur twice, in the address and in the visible text, and one call fills them
    // all, so the two cannot differ.
    return QStringLiteral("<br><br>For more information please visit:<br>"
                          "<a href=\"https://%1%2\" style=\"color: #bebebe;\">%1%2</a>")
        .arg(kDriverPageHost, kDriverPagePath);
}

// %1: the application's display name.
inline const QString kMsgRecoveredFromUncleanShutdown = QStringLiteral(
    "%1 has recovered from an unexpected shutdown and must resync with the processing engine. This will result "
    "in a brief audio mute. Press OK to continue.");
// %1: the application's display name.
inline const QString kMsgCachingPluginInfo =
    QStringLiteral("Please wait while %1 caches Tarno Plug-Ins information...");
// %1: the required driver version.
inline const QString kMsgDriverWrongVersion =
    QStringLiteral("This application requires\nVeldranet Driver V%1.<br><br>Please re-install from:\n"
                   "<a href=\"custom://vndrivers\" style=\"color: #bebebe;\">Tarno/Veldranet/Utilities</a>") +
    MakeDriverPageParagraph();
// This one takes no argument and carries no driver page paragraph. The ampersand is written as an
// entity because the text is rich text.
inline const QString kMsgDriverNoPermission = QStringLiteral(
    "The Tarno Veldranet Driver failed to initialize.<br><br>Permission is required by your operating system."
    "<br><br>Go to <a href=\"custom://prefpane\" style=\"color: #bebebe;\">System Preferences / Security &amp; "
    "Privacy</a><br><br>Choose to Allow \u201cSystem Software from Tarno, Inc.\u201d and press continue.");
// Any other failed start-up.
inline const QString kMsgApplicationFailedToInitialize =
    QStringLiteral("Application failed to initialize. Please refer to the logs for more information.");
// Nothing is left to fill here: the appended paragraph arrives complete, so the text can be shown
// as it stands.
inline const QString kMsgDriverFailedToOpen =
    QStringLiteral("The Tarno Veldranet Driver failed to initialize.<br><br>The driver might not be installed "
                   "properly or compatible with your system.<br><br>Please re-install from:\n"
                   "<a href=\"custom://vndrivers\" style=\"color: #bebebe;\">Tarno/Veldranet/Utilities</a>") +
    MakeDriverPageParagraph();

}  // namespace UIConst
