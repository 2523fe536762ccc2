// The named user-interface values the views share: labels, status words, style sheets, image paths
// in the compiled-in resources and colours. Each is defined here once and every view that shows it
// reads it from here, so that an edit here changes every place it is shown; a value that no view
// shows has no place here. Start-up and driver messages are in uimessages.h.
#pragma once

#include <QColor>
#include <QString>
#include <Qt>

#include <string>

namespace UIConst {

// The window of the presets' own dialogs: a dialog drawn without the system's frame.
inline const Qt::WindowFlags kFramelessDialogFlags = Qt::Dialog | Qt::FramelessWindowHint;

// ---- Progress titles and tab-button labels (a "\n" is a line break on a button) ----------------
inline const QString kStrLoadingConfiguration = QStringLiteral("Loading Configuration");
inline const QString kStrLoadingSession = QStringLiteral("Loading Session: ");
inline const QString kStrLoadingTemplate = QStringLiteral("Loading Template: ");
inline const QString kStrMixerSettings = QStringLiteral("MIXER\nSETTINGS");
inline const QString kStrUISettings = QStringLiteral("U/I\nSETTINGS");
inline const QString kStrSystemInventory = QStringLiteral("SYSTEM\nINVENTORY");
inline const QString kStrRecallSafe = QStringLiteral("RECALL\nSAFE");
inline const QString kStrScenes = QStringLiteral("SCENES");
inline const QString kStrSessions = QStringLiteral("SESSIONS");
inline const QString kStrNone = QStringLiteral("None");
inline const QString kStrLockPassword = QStringLiteral("Lock Password");
// The progress dialog's title until it is told what it waits for, and while a session is saved.
inline const QString kStrPleaseWait = QStringLiteral("Please Wait...");
// The preset label of the top bar when no preset is loaded.
inline const QString kStrPreset = QStringLiteral("PRESET");
// The broadcast message of a server overload: the top bar sends it, the message road shows it.
inline const char* const kStrServerOverloaded = "Server is overloaded.";

// ---- Session history and recent files ----------------------------------------------------------
inline const QString kStrMixerHistoryFile = QStringLiteral("Mixer History File");
inline const QString kStrRecentFileList = QStringLiteral("recentFileList");
inline const QString kStrYjdbExtension = QStringLiteral("yjdb");

// ---- Device modes, units, clock sources and states (leading blanks: appended to a value) ------
inline const QString kStrVNPMode = QStringLiteral(" VNP MODE");
inline const QString kStrIOMode = QStringLiteral(" I/O MODE");
inline const QString kStrSRHD = QStringLiteral(" SR HD");
inline const QString kStrHz = QStringLiteral(" Hz");
inline const QString kStrClockInternal = QStringLiteral("INT");
inline const QString kStrClockDigital = QStringLiteral("DIG");
inline const QString kStrClockSoe = QStringLiteral("SOE");
inline const QString kStrClockWordClock = QStringLiteral("WC");
inline const QString kStrFree = QStringLiteral("FREE");
inline const QString kStrIOSharing = QStringLiteral("IO SHARING");
inline const QString kStrLocal = QStringLiteral("LOCAL");
inline const QString kStrShared = QStringLiteral("SHARED");
inline const QString kStrOffline = QStringLiteral("OFFLINE");
inline const QString kStrOn = QStringLiteral("ON");
inline const QString kStrNotAvailable = QStringLiteral("N/A");
inline const QString kStrMasterClock = QStringLiteral("MASTER CLOCK");
inline const QString kStrNetwork = QStringLiteral("Network");
inline const QString kStrRedundantServer = QStringLiteral("RVNS");
inline const QString kStrUpdating = QStringLiteral("Updating");
inline const QString kStrPleaseRestartDevice = QStringLiteral("Please restart\nthis device");
inline const QString kStrStatusSeparator = QStringLiteral(" - ");
inline const QString kStrStatusGap = QStringLiteral("  ");

// ---- Image paths --------------------------------------------------------------------------------
inline const QString kImgDeviceDaw = QStringLiteral(":/Resources/Images/vn_device_image_daw.png");
inline const QString kImgDeviceIO = QStringLiteral(":/Resources/Images/vn_device_image_io.png");
inline const QString kImgDeviceEmpty = QStringLiteral(":/Resources/Images/vn_device_image_empty.png");
inline const QString kImgDeviceFullTvn = QStringLiteral(":/Resources/Images/vn_device_image_full_tvn.png");
inline const QString kImgGenericControlDevice = QStringLiteral(":/Resources/Images/generic_control_device.png");
inline const QString kImgPatchCornerDelay = QStringLiteral(":/Resources/Images/PatchTab/patch_corner_delay.png");
inline const QString kImgPatchCornerDevice = QStringLiteral(":/Resources/Images/PatchTab/patch_corner_device.png");
inline const QString kImgPatchCornerInputA = QStringLiteral(":/Resources/Images/PatchTab/patch_corner_inputA.png");
inline const QString kImgPatchCornerInputB = QStringLiteral(":/Resources/Images/PatchTab/patch_corner_inputB.png");
inline const QString kImgPatchCornerInternal = QStringLiteral(":/Resources/Images/PatchTab/patch_corner_internal.png");
inline const QString kImgPatchCornerOutput = QStringLiteral(":/Resources/Images/PatchTab/patch_corner_output.png");
inline const QString kImgVNDevIdOff = QStringLiteral(":/Resources/Images/vn_dev_id_off.png");
inline const QString kImgVNDevIdOn = QStringLiteral(":/Resources/Images/vn_dev_id_on.png");
inline const QString kFolderAboutDialog = QStringLiteral("/Resources/Images/AboutDialog_KQ");
inline const QString kImgCellPasteMode = QStringLiteral(":/Resources/Images/ShowTab_KQ/cell_paste_mode_image.png");
// The colour-menu image folder of the device menus; not among the compiled-in resources.
inline const QString kFolderColorsMenu = QStringLiteral(":/Resources/Images/SetupTab_YJ/VN/colors_menu/");

// ---- Style sheets of the helpers, the widget kit and the main window ----------------------------
inline const QString kStyleLockSurfaceFrame =
    QStringLiteral("QFrame#LockSurfaceFrame { border-image: url(:/Resources/Images/bg_lock_surface.png); }");
inline const QString kStylePatchTabFrame =
    QStringLiteral("#PatchTabFrame { background-image: url(:/Resources/Images/PatchTab/patch_bg.png); "
                   "background-repeat: no-repeat; }");

// A checkable tool button of the patch button panel; name is delay, device, input, int or output.
inline QString MakePatchPanelButtonStyle(const QString& name)
{
    return QStringLiteral("QToolButton:checked { border: none; background-image: "
                          "url(:/Resources/Images/PatchTab/main_panel_%1_on.png); }\n"
                          "QToolButton { border: none; background-image: "
                          "url(:/Resources/Images/PatchTab/main_panel_%1_off.png); }")
        .arg(name);
}
inline const QString kStylePatchPanelDelay = MakePatchPanelButtonStyle(QStringLiteral("delay"));
inline const QString kStylePatchPanelDevice = MakePatchPanelButtonStyle(QStringLiteral("device"));
inline const QString kStylePatchPanelInput = MakePatchPanelButtonStyle(QStringLiteral("input"));
inline const QString kStylePatchPanelInternal = MakePatchPanelButtonStyle(QStringLiteral("int"));
inline const QString kStylePatchPanelOutput = MakePatchPanelButtonStyle(QStringLiteral("output"));

// A panel header label with tool buttons, on the given background, in white text unless told
// otherwise.
inline QString MakePanelHeaderStyle(const QString& background,
                                    const QString& text = QStringLiteral("rgb(255, 255, 255)"))
{
    return QStringLiteral("QLabel { border: 1px solid black; font: 12px \"Arial\"; color: %2; "
                          "background-color: %1; }\n"
                          "QToolButton:checked { border: none; background-color: rgb(20,206,253); }\n"
                          "QToolButton { border: none; background-color: transparent; }")
        .arg(background, text);
}
// White on this light teal reads at 3.1:1 only; the page's darkest grey reads at 5.5:1.
inline const QString kStylePanelHeaderTeal =
    MakePanelHeaderStyle(QStringLiteral("rgb(15,160,170)"), QStringLiteral("rgb(27, 29, 31)"));
inline const QString kStylePanelHeaderBlue = MakePanelHeaderStyle(QStringLiteral("rgb(50,100,160)"));
inline const QString kStylePanelHeaderGreen = MakePanelHeaderStyle(QStringLiteral("rgb(40,100,25)"));

// A level meter drawn from two images of the given folder.
inline QString MakeLevelMeterStyle(const QString& folder, const QString& colour)
{
    return QStringLiteral("QProgressBar { border: none; border-radius: 0px; background-image: "
                          "url(:/Resources/Images/%1/dsp_meter_empty_KQ.png); }\n"
                          "QProgressBar::chunk { border: none; border-radius: 0px; margin: 0px; background-image: "
                          "url(:/Resources/Images/%1/dsp_meter_%2_KQ.png); }")
        .arg(folder, colour);
}
inline const QString kStyleTopBarMeterGreen = MakeLevelMeterStyle(QStringLiteral("TopBar"), QStringLiteral("green"));
inline const QString kStyleTopBarMeterOrange = MakeLevelMeterStyle(QStringLiteral("TopBar"), QStringLiteral("orange"));
inline const QString kStyleTopBarMeterRed = MakeLevelMeterStyle(QStringLiteral("TopBar"), QStringLiteral("red"));
inline const QString kStyleMeterGreen = MakeLevelMeterStyle(QStringLiteral("Meter"), QStringLiteral("green"));
inline const QString kStyleMeterOrange = MakeLevelMeterStyle(QStringLiteral("Meter"), QStringLiteral("orange"));
inline const QString kStyleMeterRed = MakeLevelMeterStyle(QStringLiteral("Meter"), QStringLiteral("red"));

inline QString MakeSliderStyle(const QString& orientation, const QString& handleColour, int height, int width)
{
    return QStringLiteral("QSlider::groove:%1 { margin: 2px 0; background: transparent; }\n"
                          "QSlider::handle:%1 { background: %2; height: %3px; width: %4px; margin: -4px 0; "
                          "border-radius: 0px; }")
        .arg(orientation, handleColour)
        .arg(height)
        .arg(width);
}
inline const QString kStyleHSliderAmber =
    MakeSliderStyle(QStringLiteral("horizontal"), QStringLiteral("rgba(255, 188, 0, 255)"), 6, 1);
inline const QString kStyleHSliderRed =
    MakeSliderStyle(QStringLiteral("horizontal"), QStringLiteral("rgba(255, 0, 0, 255)"), 6, 1);
inline const QString kStyleVSliderAmber =
    MakeSliderStyle(QStringLiteral("vertical"), QStringLiteral("rgba(255, 188, 0, 255)"), 1, 4);
inline const QString kStyleVSliderRed =
    MakeSliderStyle(QStringLiteral("vertical"), QStringLiteral("rgba(255, 0, 0, 255)"), 1, 4);
inline const QString kStylePlainProgressBar =
    QStringLiteral("QProgressBar { border: 1px; border-radius: 0px; background-color: gray; }");

// Device status colours live with the device status rules (mixerutils, zcdevicestatus.h).

// Items of the device menus drawn as widgets (`#CustomMenuWidget`, its text a `QLabel#ItemText`):
// enabled, disabled (an assigned driver too) and faulty devices. Each has the widget's own sheet and
// the label's sheets while the pointer is over the item and while it is not.
inline const QString kStyleMenuItemFocusGray = QStringLiteral(
    "#CustomMenuWidget:focus{ background:#3399ff; color: gray; }QLabel#ItemText {padding: 9px 20px 8px 2px;}");
inline const QString kStyleMenuItemFocusRed = QStringLiteral(
    "#CustomMenuWidget:focus{ background:#3399ff; color: red; }QLabel#ItemText {padding: 9px 20px 8px 2px;}");
inline const QString kStyleMenuItemEnabled =
    QStringLiteral("#CustomMenuWidget:focus{ background:#3399ff; color: green; }QLabel#ItemText {padding: 9px 20px 8px "
                   "2px;}QLabel{color: rgb(190, 190, 190);}QLabel:hover {background-color: rgb(152,202,255);color: "
                   "rgb(56, 56, 56);}");
inline const QString kStyleMenuItemEnabledHover =
    kStyleMenuItemFocusGray +
    QStringLiteral("QLabel#ItemText {background-color: rgb(152,202,255);color: rgb(56, 56, 56);}");
inline const QString kStyleMenuItemEnabledNonHover =
    kStyleMenuItemFocusGray + QStringLiteral("QLabel#ItemText {color: rgb(190, 190, 190);}");
inline const QString kStyleMenuItemDisabled =
    kStyleMenuItemFocusGray +
    QStringLiteral("QWidget{color: rgb(128,128,128);}QWidget:hover {background-color: rgb(152,202,255);}");
inline const QString kStyleMenuItemDisabledHover =
    kStyleMenuItemFocusGray + QStringLiteral("QLabel#ItemText {background-color: rgb(152,202,255);}");
inline const QString kStyleMenuItemDisabledNonHover =
    kStyleMenuItemFocusGray + QStringLiteral("QLabel#ItemText {color: rgb(128,128,128);}");
inline const QString kStyleMenuItemFault =
    kStyleMenuItemFocusRed + QStringLiteral("QLabel{color: red;}QLabel:hover{background-color: rgb(152,202,255);}");
inline const QString kStyleMenuItemFaultHover =
    kStyleMenuItemFocusRed + QStringLiteral("QLabel#ItemText { color: red; background-color: rgb(152,202,255);}");
inline const QString kStyleMenuItemFaultNonHover =
    kStyleMenuItemFocusRed + QStringLiteral("QLabel#ItemText { color: red; }");

// The light drop-down menus of the device tiles and the user keys.
inline const QString kStyleLightMenu =
    QStringLiteral("QMenu {background-color: rgb(56, 56, 56);font: 500 15px 'Arial';border: 2px solid white;}"
                   "QMenu::item{background-color: transparent;color: rgb(190, 190, 190);padding: 6px 20px 5px 20px}"
                   "QMenu::item::selected{background-color: rgb(152,202,255);color: rgb(56, 56, 56);}"
                   "QMenu::item::disabled{color: rgb(128,128,128);}"
                   "QMenu::item::selected::disabled{color: rgb(128,128,128);background-color: transparent;}");

// ---- Values of the tab pages and their views ---------------------------------------------------
inline const QString kStrBankABussOut = QStringLiteral("BANK A\nBUSS OUT");
inline const QString kStrBankADirectOut = QStringLiteral("BANK A\nDIRECT OUT");
inline const QString kStrMixOutputs = QStringLiteral("MIX\nOUTPUTS");
inline const QString kStrDelayGroups = QStringLiteral("DELAY\nGROUPS");
inline const QString kStrDeviceToDevice = QStringLiteral("DEVICE\nTO DEVICE");
inline const QString kStrChannelsDirectOutputs = QStringLiteral("CHANNELS\nDIRECT\nOUTPUTS");
inline const QString kStrPxInputA = QStringLiteral("Quorvel PX\nINPUT A");
inline const QString kStrChannelsInputA = QStringLiteral("CHANNELS\nINPUT A");
inline const QString kStrPxInputB = QStringLiteral("Quorvel PX\nINPUT B");
inline const QString kStrChannelsInputB = QStringLiteral("CHANNELS\nINPUT B");
inline const QString kStrInternalRoutings = QStringLiteral("INTERNAL\nROUTINGS");
inline const QString kStrInternalRouting = QStringLiteral("INTERNAL\nROUTING");
inline const QString kStrLatencyGroups = QStringLiteral("LATENCY\nGROUPS");
inline const QString kStrLinkGroups = QStringLiteral("LINK\nGROUPS");
inline const QString kStrPxOutput = QStringLiteral("Quorvel PX\nOUTPUT");
inline const QString kStrIOBox = QStringLiteral("IOBox");
inline const QString kStrLocalDevices = QStringLiteral("Local Devices");
inline const QString kStrAssignToMidiDriver = QStringLiteral("Assign to Veldranet MIDI Driver");
inline const QString kStrSetBackup = QStringLiteral("Set Backup");
inline const QString kStrColors = QStringLiteral("Colors");
inline const QString kStrDevices = QStringLiteral("Devices");
inline const QString kStrDriverChannels = QStringLiteral("Driver Channels");
inline const QString kStrInformation = QStringLiteral("Information");
inline const QString kStrSetMain = QStringLiteral("Set Main");
inline const QString kStrManageDevice = QStringLiteral("Manage Device");
inline const QString kStrNotActive = QStringLiteral("Not Active");
inline const QString kStrNoDevicesFound = QStringLiteral("No devices found");
inline const QString kStrNoProtocolsInstalled = QStringLiteral("No Protocols Installed");
inline const QString kStrDriverNetworkBuffer = QStringLiteral("Driver Network Buffer");
inline const QString kStrOfflineDevices = QStringLiteral("Offline Devices");
inline const QString kStrOwn = QStringLiteral("Own");
inline const QString kStrRemove = QStringLiteral("Remove");
inline const QString kStrSharePreampControl = QStringLiteral("Share Preamp Control");
inline const QString kStrShare = QStringLiteral("Share");
inline const QString kStrSlave = QStringLiteral("SLAVE");
inline const QString kStrMaster = QStringLiteral("MASTER");
inline const QString kStrTestRedundancy = QStringLiteral("Test Redundancy");
inline const QString kStrServerNetworkBuffer = QStringLiteral("Server Network Buffer");
inline const QString kStrNetworkDevices = QStringLiteral("Network Devices");
inline const QString kStrSetMaster = QStringLiteral("Set Master");
inline const QString kStrDocumentsFolder = QStringLiteral("./Documents");
inline const QString kStrQuickStartGuide = QStringLiteral("Quorvel KQ4 Quick Start Guide.pdf");
inline const QString kStrUserGuide = QStringLiteral("Quorvel KQ4 User Guide.pdf");

inline const QColor kColorSceneTransparent = QColor(255, 255, 255, 0);
inline const QColor kColorSceneCurrentRow = QColor(255, 242, 0, 127);
inline const QColor kColorSceneSelectedRow = QColor(20, 147, 179, 255);

// An arrow tool button of the patch page's selector panels; direction is down, left, right or up.
// The button is wider (or taller) than its arrow, so the arrow is drawn once, in the middle, rather
// than tiled.
inline QString MakePatchArrowStyle(const QString& direction)
{
    return QStringLiteral(
               "QToolButton{border:0px; background-repeat: no-repeat; background-position: center; "
               "background-image: url(:/Resources/Images/PatchTab/errow_%1.png);} "
               "QToolButton:pressed{border:0px; background-image: "
               "url(:/Resources/Images/PatchTab/errow_%1_pressed.png);} "
               "QToolButton:disabled{border:0px; background-image: url(:/Resources/Images/PatchTab/errow_%1_dis.png);}")
        .arg(direction);
}
inline const QString kStylePatchArrowDown = MakePatchArrowStyle(QStringLiteral("down"));
inline const QString kStylePatchArrowLeft = MakePatchArrowStyle(QStringLiteral("left"));
inline const QString kStylePatchArrowRight = MakePatchArrowStyle(QStringLiteral("right"));
inline const QString kStylePatchArrowUp = MakePatchArrowStyle(QStringLiteral("up"));

}  // namespace UIConst
