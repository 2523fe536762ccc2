// The base of the SYSTEM INVENTORY page: the interfaces through which the GUI builder, the SETUP
// tab and the main window drive the page, and the page behaviour that does not depend on its form:
// the DSP-server tiles' refresh and read-outs, identify, friendly names, ownership requests and
// the firmware-button overrides held on the keyboard. The concrete page owns the form and the
// other tiles.
#pragma once

#include <QFont>
#include <QMap>
#include <QMouseEvent>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "ichildtabpage.h"
#include "isysteminventorytab.h"
#include "zcdeviceownership.h"
#include "zclanport.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;

class ZCMainWndInterface;

namespace tqMixerNS {
struct ZSMixerParamVeldranetInventory;
struct ZSSOEMasterEntry;
struct ZSVNDevice;
struct ZSVNInventory;
}  // namespace tqMixerNS

class ZCSystemInventoryUI_Base : public IChildTabPage, public ISystemInventoryTab, public ZCLanPortInterface
{
    Q_OBJECT

public:
    static constexpr int kServerTiles = 4;
    static const QString& kDeviceMenuStyle;

    ZCSystemInventoryUI_Base(ZCMainWndInterface* mainWnd, QObject* mixerLink, QString title, QWidget* parent,
                             Qt::WindowFlags flags, int temperatureUnits);
    ~ZCSystemInventoryUI_Base() override;

    // IChildTabPage
    int GetPageId() override { return m_PageId; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override { m_Title = title; }

    // ISystemInventoryTab as the main window and the builder reach it.
    QWidget* GetPageWidget() override { return this; }
    // The text, the page's current sheet and the device-menu style.
    void SetPageStyleSheet(const QString& style) override;
    void SetPageObjectName(const QString&) override {}
    int GetInventoryPageId() override { return m_PageId; }
    void SetInventoryTitle(const QString& title) override { m_Title = title; }
    // The selected tile's bank and slot; both left as they were without a selected tile.
    void GetCurrentTilePosition(int& bank, int& index) override;
    void StoreValue(int temperatureUnits) override { m_TemperatureUnits = temperatureUnits; }
    bool IsPageVisible() override { return isVisible(); }

    // The page's own sheet: held until the page first shows when it waits for its first show.
    void SetOwnStyleSheet(const QString& sheet);

    // ZCLanPortInterface: the engine's interface list (at most 32) and the current index.
    int GetNetworkInterfaces(QStringList& interfaces, int& current) override;

    // The four server tiles from the inventory's server list.
    virtual void RefreshVNSDevicesGUI(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);
    // Temperature and per-core load of the server tiles; the last read's result.
    virtual int RefreshServerExtras();
    virtual void IdentifyDevice(IDeviceControl* tile);
    // Opens the firmware dialog with the held key flags, then clears them.
    void OpenFirmwareUpdate(const QString& mac, uint32_t deviceKind);
    bool IsOwnedHereAndFree(const tqMixerAppUtils::ZSOwnershipInfo& ownership, uint8_t flag);
    static bool IsOwnedHereAndResponding(const tqMixerAppUtils::ZSOwnershipInfo& ownership);
    static bool IsOwnerNotResponding(const tqMixerAppUtils::ZSOwnershipInfo& ownership);
    // Enables or disables the firmware buttons of the page's device tiles; the OR of the groups.
    virtual int EnableAllFWButtonsByType(int enable) = 0;
    virtual bool IsTileNameEditor(QWidget* widget) = 0;
    // -1 when a tile of an unknown kind was met, else 0.
    int EnableAssignedDevicesFWBtnByType(IDeviceControl* const* tiles, int count, int enable);
    int RequestOwnership(const QString& mac, bool exclusive, uint8_t flag);
    int RequestOwnershipTakeOver(const QString& mac, bool exclusive) { return RequestOwnership(mac, exclusive, 1); }

    IDeviceControl* GetServerTile(int index) const;
    IDeviceControl* GetSelectedTile() const { return m_pSelectedSysInvDevice; }
    bool IsForceFirmwareKeyHeld() const { return m_bForceFirmwareKey; }
    bool IsBootUpdateKeyHeld() const { return m_bBootUpdateKey; }
    int GetTemperatureUnits() const { return m_TemperatureUnits; }
    const QMap<int, std::pair<int, QString>>& GetSlotMap() const { return m_SlotMap; }

    // A MAC text of 17 characters and its NUL.
    static constexpr size_t kMacTextSize = 18;
    // The clock-master MAC of the system with this identifier; the output is zeroed first and
    // never written beyond its 18 bytes.
    int GetMACOfDevicesSoEMaster(const char* identifier, char (&out)[kMacTextSize]);
    // Writes the preamp-sharing flag for the device; the write's result.
    int SharePreamp(QString mac, bool share);

    // ---- device menu pieces (zcdevicemenus.cpp) ----
    // The user id that stands for a device user that is no system.
    static const QString& PlaceholderUserId();
    static QString DawLabel(const QString& text) { return QStringLiteral("DAW / ") + text; }
    // " / Free" for a free device, else " / " and the owner system's friendly name (nothing for
    // an empty owner id).
    QString AppendOwnerText(bool unowned, const std::string& ownerId, const QString& text);
    // The system's friendly name (the id itself when the engine has none); false when unreadable.
    bool GetSystemName(const std::string& id, QString& name);
    virtual bool IsSharePreampSupported() { return true; }
    QMenu* GetDeviceContextMenu() const { return m_pDeviceContextMenu; }
    QMenu* GetClockMasterMenu() const { return m_pClockMasterMenu; }
    const QMap<QLabel*, QString>& GetMenuIdentifyLabels() const { return m_MenuIdentifyLabels; }
    // A checkable entry of the context menu (not added), or null without a context menu.
    QAction* MakeMenuEntry(const QString& text, const QFont& font, const QVariant& data, bool disabled, bool checked);
    // The same, added to the context menu.
    QAction* AddMenuEntry(const QString& text, const QFont& font, const QVariant& data, bool disabled, bool checked);
    // The rows of one device list: the local interface's device into local, the others into
    // network, sorted (local first, then unowned, other hosts by owner, owned here; by name).
    void AddDevicesToMenus(const tqMixerNS::ZSVNInventory& list, const QFont& font, const QFont& italics, QMenu* local,
                           QMenu* network);
    // "Server Network Buffer" (class 3) or "Driver Network Buffer" (class 2) in the context menu.
    void AddBufferSubMenu(int deviceClass, const tqMixerAppUtils::ZSOwnershipInfo& ownership);
    // "Manage Device", "Share" and "Share Preamp Control"; 0.
    int AddDeviceOptionEntries(const QFont& font, const QString& mac, int tileOwnershipState,
                               const tqMixerAppUtils::ZSOwnershipInfo& ownership);
    // Walks the identify icons of the menu rows and sets each device's identify off.
    void StopIdentifyingAllUnAssignedIOBoxes();

    // ---- clock master (zcdevicemenus_clock.cpp) ----
    // Rebuilds "Set Master" from the candidates and adds it to parent (nothing when none).
    void BuildClockMasterMenu(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory, QMenu* parent);
    // One candidate: its device's name (or "IOBox") and its owner system (none for the placeholder);
    // checked when it is the current master.
    void AddClockMasterEntry(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                             const tqMixerNS::ZSSOEMasterEntry& candidate, const QString& owner, QMenu* menu,
                             const QString& currentMaster);
    // The MAC of the current clock master (empty when unreadable).
    QString GetCurrentClockMaster();
    // Writes the clock-master choice; the write's result.
    int SetClockMaster(const QString& mac);
    // Whether this system and the device's owner system use different clock masters; 0 or the
    // failing read's error.
    int CheckSharedDeviceClockMaster(int assignedIOs, const tqMixerAppUtils::ZSOwnershipInfo& ownership, bool& differs,
                                     QString& ownerMasterMac);

signals:
    void deviceIdentifyStateChanged(QString, unsigned int, bool);

public slots:
    // The inventory refresh when the page is visible.
    void RefreshVNDevices();
    void OnDeviceFriendlyNameChanged();
    void OnIdentifyButtonClicked();
    // Shared or exclusive use of a device; exclusive is refused with a message while other
    // systems still use it.
    void SetDeviceExclusiveness(const QString mac, const bool exclusive);
    int SetDeviceAsExclusive(const char* mac);
    int SetDeviceAsSharable(const char* mac);
    // The driver-channel count sub-menu of a host owned here; 0 or the failing read's error.
    int AddDriverChannelCountSubMenu(QString title, QFont font, QString mac,
                                     tqMixerAppUtils::ZSOwnershipInfo ownership);
    void OnSoEMasterMenuItemSelected(QAction* action);
    // The selected tile's device: shared or exclusive as the "Share" entry asks.
    void OnShareMenuItemSelected(QAction* action);
    void OnSharePreampMenuItemSelected(QAction* action);
    // A device row's identify icon: the row's device starts identifying, or stops when its icon
    // shows it identifying; the icons of the other rows show off.
    void OnMenuItemIDBtnClicked(QMouseEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void SetServerTile(int index, IDeviceControl* tile) { m_ServerTiles[static_cast<size_t>(index)] = tile; }
    void SetSelectedTile(IDeviceControl* tile) { m_pSelectedSysInvDevice = tile; }
    // Writes the device-name parameter for a tile, and the friendly name unless the record says no.
    void WriteDeviceName(IDeviceControl* tile, int kind, const tqMixerNS::ZSVNDevice& record);
    // The tile behind a signal's sender, or null.
    IDeviceControl* SenderTile() const;
    // Connects a menu's triggered(QAction*) to the page's handler of that signature when the page
    // has one.
    void ConnectMenuHandler(QMenu* menu, const char* handler);
    // A device row of the slot menus: identify icon and text.
    QWidget* BuildDeviceRowWidget(const tqMixerNS::ZSVNDevice& device,
                                  const tqMixerAppUtils::ZSOwnershipInfo& ownership, bool local);

    int m_TemperatureUnits;
    ZCMainWndInterface* m_pMainWndInterface;
    QMap<int, std::pair<int, QString>> m_SlotMap;  // slot key -> (device class, MAC)
    std::array<IDeviceControl*, kServerTiles> m_ServerTiles{};
    int m_PageId = 0;
    QString m_Title;
    IDeviceControl* m_pSelectedSysInvDevice = nullptr;
    bool m_bBootUpdateKey = false;
    bool m_bForceFirmwareKey = false;
    ZCLanPort m_LanPort;
    QMenu* m_pDeviceContextMenu = nullptr;
    QMenu* m_pClockMasterMenu = nullptr;
    QMap<QLabel*, QString> m_MenuIdentifyLabels;  // identify icons of the device-menu rows -> MAC

private:
    // The page's own sheet as last set, while it may still be held.
    QString m_OwnStyleSheet;
};
