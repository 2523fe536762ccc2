// One network device as an entry of an inventory menu: the data the entry carries to the page's
// handlers, and the look and the selectable state of the entry's widget.
#pragma once

#include <QFont>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

#include "zcdeviceownership.h"
#include "zsvndevice.h"

class QAction;
class QWidget;
class QWidgetAction;
class ZCMainWndInterface;

namespace tqMixerAppUtils {

// What a device entry (or a surface-driver command entry) of an inventory menu carries.
struct ZSInvDeviceMenuItemData
{
    enum : int32_t
    {
        eTileOther = 0,
        eTileIODevice = 1,
        eTileHost = 2,
        eTileServer = 3,
        eTileSurface = 4,
    };

    int32_t m_TileKind = eTileOther;
    int32_t m_Index = -1;  // the slot the menu was opened for
    std::string m_MAC;
    bool m_bFirmwareUpdate = false;  // the device's fault byte: choosing it opens the firmware update
    bool m_bStatusHeld = false;
    std::string m_Name;
    bool m_bFlag3 = false;
    int32_t m_CommandID = -1;  // the command a surface driver entry sends (ZEMixerCommandType)
};

// The tile kind of a device kind (0, 1, 3 as 1, 2, 3); 0 for any other.
int32_t TileKindOfDevice(int32_t deviceKind);

// The entry's look and data for an enabled device; the red set when the device reports a fault.
void ConfigureDeviceMenuItem(int32_t menuItemId, const tqMixerNS::ZSVNDevice& device, QWidget* widget, QAction* action);

// Styles a device entry of an inventory menu, decides whether it can be chosen, and stores the
// device's identity in the action (only for an entry that can be chosen).
void SetupDeviceMenuItemWidget(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device, QWidgetAction* action,
                               QWidget* widget, int32_t menuItemId, const ZSOwnershipInfo& ownership, const QFont& font,
                               const QFont& otherHostFont, bool forceDisabled);

// The styles of a disabled (greyed) entry widget, for entries that are never selectable.
void StyleDisabledMenuItem(QWidget* widget);
// The styles of an entry widget that can be chosen.
void StyleEnabledMenuItem(QWidget* widget);

}  // namespace tqMixerAppUtils

Q_DECLARE_METATYPE(tqMixerAppUtils::ZSInvDeviceMenuItemData)
// An offline device entry carries a copy of its record.
Q_DECLARE_METATYPE(tqMixerNS::ZSVNDevice)

class QLabel;
class QMenu;
namespace tqMixerNS {
struct ZSMixerParamBufferAvailModes;
}
namespace tqMixerAppUtils {
// The widget of a one-text menu row: a hover-aware widget holding the label "ItemText" that
// follows the pointer; a whole row takes keyboard focus and follows the pointer as well.
QWidget* MakeTextMenuRow(const QString& text, bool wholeRow, QLabel** label = nullptr);

// Fills a buffer sub-menu from the modes the engine gave (readResult its read's result): one
// checked "N/A" when the first mode has no sample rate, else each mode with its latency.
void FillBufferModesMenu(QMenu* menu, const tqMixerNS::ZSMixerParamBufferAvailModes& modes, int readResult);
}  // namespace tqMixerAppUtils
