// Device entries of the inventory menus; see the header.
#include "zcdevicemenuentry.h"

#include <QAction>
#include <QVariant>
#include <QWidget>
#include <QWidgetAction>

#include "uiconstants.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsvndevice.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;

namespace tqMixerAppUtils {

namespace {

// Device record bytes an entry follows.
constexpr std::size_t kStatusFlag = 702;

// Always sets the base sheet, but stores the two hover variants as properties only on a widget
// whose hover_aware property is true; other widgets keep the base look.
void ApplyStyles(QWidget* widget, const QString& style, const QString& hover, const QString& nonHover)
{
    widget->setStyleSheet(style);
    if (widget->property("hover_aware").toBool())
    {
        widget->setProperty("hover_style", hover);
        widget->setProperty("nonhover_style", nonHover);
    }
}

const int kRegistered = qRegisterMetaType<ZSInvDeviceMenuItemData>("ZSInvDeviceMenuItemData");

}  // namespace

// A device kind outside the three cases falls to eTileOther, so the result is a valid tile kind
// for any input.
int32_t TileKindOfDevice(int32_t deviceKind)
{
    switch (deviceKind)
    {
    case tqMixerNS::ZSVNDevice::eKindIODevice:
        return ZSInvDeviceMenuItemData::eTileIODevice;
    case tqMixerNS::ZSVNDevice::eKindHost:
        return ZSInvDeviceMenuItemData::eTileHost;
    case tqMixerNS::ZSVNDevice::eKindDSPServer:
        return ZSInvDeviceMenuItemData::eTileServer;
    default:
        return ZSInvDeviceMenuItemData::eTileOther;
    }
}

void StyleDisabledMenuItem(QWidget* widget)
{
    ApplyStyles(widget, UIConst::kStyleMenuItemDisabled, UIConst::kStyleMenuItemDisabledHover,
                UIConst::kStyleMenuItemDisabledNonHover);
}

void StyleEnabledMenuItem(QWidget* widget)
{
    ApplyStyles(widget, UIConst::kStyleMenuItemEnabled, UIConst::kStyleMenuItemEnabledHover,
                UIConst::kStyleMenuItemEnabledNonHover);
}

// Both pointers are used unchecked, so callers must pass non-null ones, as
// SetupDeviceMenuItemWidget does after its own test.
void ConfigureDeviceMenuItem(int32_t menuItemId, const tqMixerNS::ZSVNDevice& device, QWidget* widget, QAction* action)
{
    (void)kRegistered;
    ZSInvDeviceMenuItemData data;
    data.m_TileKind = TileKindOfDevice(device.m_Kind);
    data.m_Index = menuItemId;
    data.m_MAC = F::GetMAC(device);
    data.m_bFirmwareUpdate = F::HasFault(device);
    data.m_bStatusHeld = F::GetByte(device, F::kStatusHeld) != 0;
    data.m_Name = F::GetName(device);
    data.m_bFlag3 = F::GetByte(device, kStatusFlag) != 0;
    widget->setObjectName(QStringLiteral("CustomMenuWidget"));
    widget->setEnabled(true);
    action->setEnabled(true);
    // The fault look needs a fault and a zero byte at kStatusFlag; with a fault and that byte at 1
    // the entry still gets the enabled look.
    if (!F::HasFault(device) || data.m_bFlag3)
        StyleEnabledMenuItem(widget);
    else
        ApplyStyles(widget, UIConst::kStyleMenuItemFault, UIConst::kStyleMenuItemFaultHover,
                    UIConst::kStyleMenuItemFaultNonHover);
    // The variant holds its own copy of the data, so the action does not depend on the device
    // record staying alive.
    action->setData(QVariant::fromValue(data));
}

void SetupDeviceMenuItemWidget(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device, QWidgetAction* action,
                               QWidget* widget, int32_t menuItemId, const ZSOwnershipInfo& ownership, const QFont& font,
                               const QFont& otherHostFont, bool forceDisabled)
{
    if (!action || !widget)
        return;
    const bool connected = F::IsConnected(device);
    // Ownership by another host counts only while the device is connected; a disconnected one
    // skips the second round of disabling tests below.
    const bool otherHost = connected && IsDeviceOwnedByOtherHost(ownership);
    const bool sharedUse = IsDeviceInSharedUse(ownership);
    widget->setFont(otherHost && !sharedUse ? otherHostFont : font);
    widget->setObjectName(QStringLiteral("CustomMenuWidget"));
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setFont(otherHost ? otherHostFont : font);

    tqMixerNS::ZSMixerParam privateNetwork(tqMixerNS::eMixerParamType_PrivateVNNetwork);
    // Zero is the fallback: without a main window the network counts as not private.
    privateNetwork.m_Value = 0;
    if (mainWnd)
        mainWnd->GetMixerParam(&privateNetwork);
    const int32_t primary = ownership.m_PrimaryState;
    const int32_t secondary = ownership.m_SecondaryState;
    // These conditions disable the entry whoever owns the device. Primary 8 with secondary 0
    // disables it, while primary 8 with secondary 2 goes on to the next test.
    bool disabled = forceDisabled || device.m_SlotIndex != -1 || (primary == 8 && secondary == 0);
    if (!disabled && otherHost)
    {
        const bool sharedState = primary == 2 || primary == 5 || secondary == 2 || secondary == 5;
        // For another host's device a private network disables every kind. Otherwise a DSP server
        // needs shared use, while I/O devices and hosts also pass with state 2 or 5 on either
        // side: primary 1, secondary 5 without shared use leaves an I/O device enabled but
        // disables a server.
        disabled = privateNetwork.m_Value != 0 ||
                   (device.m_Kind == tqMixerNS::ZSVNDevice::eKindDSPServer && !sharedUse) ||
                   ((device.m_Kind == tqMixerNS::ZSVNDevice::eKindIODevice ||
                     device.m_Kind == tqMixerNS::ZSVNDevice::eKindHost) &&
                    !sharedState && !sharedUse);
    }
    if (disabled)
    {
        widget->setEnabled(false);
        action->setEnabled(false);
        StyleDisabledMenuItem(widget);
        // Leaving here matters, because ConfigureDeviceMenuItem would enable the widget and action
        // again. The action's data stays as it was.
        return;
    }
    ConfigureDeviceMenuItem(menuItemId, device, widget, action);
}

}  // namespace tqMixerAppUtils

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include "zchoverawarewidget.h"
#include "zsmixerparamaudio.h"

// The row is returned without a parent, so the caller must take ownership; the label belongs to
// the row and dies with it.
QWidget* tqMixerAppUtils::MakeTextMenuRow(const QString& text, bool wholeRow, QLabel** labelOut)
{
    auto* widget = new ZCHoverAwareWidget();
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* label = new QLabel(text, widget);
    label->setObjectName(QStringLiteral("ItemText"));
    label->setMargin(3);
    layout->addWidget(label);
    // Mouse moves over the label go to the label first, so it needs its own tracking whatever
    // wholeRow says.
    label->setMouseTracking(true);
    label->setAttribute(Qt::WA_Hover);
    if (wholeRow)
    {
        widget->setFocusPolicy(Qt::StrongFocus);
        widget->setMouseTracking(true);
        widget->setAttribute(Qt::WA_Hover);
    }
    if (labelOut)
        *labelOut = label;
    return widget;
}

// Entries are appended without clearing the menu; a nonzero readResult leaves it untouched, font
// included.
void tqMixerAppUtils::FillBufferModesMenu(QMenu* menu, const tqMixerNS::ZSMixerParamBufferAvailModes& modes,
                                          int readResult)
{
    if (!menu || readResult != 0)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    menu->setFont(font);
    // The first entry's rate serves all modes. Testing it for zero also protects the division in
    // the loop.
    const int32_t rate = modes.m_Modes[0].m_SampleRate;
    if (rate == 0)
    {
        QAction* none = menu->addAction(UIConst::kStrNotAvailable);
        none->setData(0);
        none->setCheckable(true);
        none->setChecked(true);
        return;
    }
    for (uint32_t i = 0; i < modes.GetValidCount(); ++i)
    {
        const tqMixerNS::ZSBufferModeEntry& mode = modes.m_Modes[i];
        // Latency in milliseconds: 2 blocks with factor 64 and 16 extra give 144 samples, which at
        // 48000 is 3.0. The cast precedes the multiplication so that the product is formed in 64
        // bits.
        const float latency = static_cast<float>(static_cast<int64_t>(mode.m_Blocks) * mode.m_Factor + mode.m_Extra) *
                              1000.0f / static_cast<float>(rate);
        // The length is capped at kNameSize, so a name that fills its array without a terminator
        // is not read past the end.
        const QString name = QString::fromUtf8(
            mode.m_Name, static_cast<int>(strnlen(mode.m_Name, tqMixerNS::ZSBufferModeEntry::kNameSize)));
        QAction* entry = menu->addAction(name + QStringLiteral(" / ") + QString::number(latency, 'f', 1));
        entry->setData(mode.m_ModeID);
        entry->setCheckable(true);
        // m_CurrentIndex is compared with the list position, not the mode ID; a value such as -1
        // leaves no entry checked.
        entry->setChecked(static_cast<int32_t>(i) == modes.m_CurrentIndex);
    }
}
