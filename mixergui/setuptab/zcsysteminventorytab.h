// The SYSTEM INVENTORY page of the SETUP tab: the audio network's devices as tiles by bank (bank A,
// bank B, the DSP servers and the control surfaces), the LAN port the engine uses, the link labels,
// the sample-rate boxes and the rescan and quit buttons. It refreshes its tiles from the engine's
// assigned inventory when the main window reports a change and whenever it is shown.
#pragma once

#include <QPixmap>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "zcdevicemenuentry.h"  // the device record as a menu value
#include "zclazyform.h"
#include "zcsysteminventoryui_base.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidgetAction;
class ZCDeviceActions;
class ZCDeviceControl;
class ZCInventoryMenuImplementer;
class ZCMainWndEvents;

namespace tqMixerNS {
struct ZSMixerParamSurfaceTypes;
struct ZSMixerParamSystemSampleRates;
}  // namespace tqMixerNS

class ZCSystemInventoryTab : public ZCSystemInventoryUI_Base
{
    Q_OBJECT

public:
    static constexpr int kBankTiles = 8;
    static constexpr int kControlTiles = 4;
    static constexpr int kLinkPollMs = 1000;
    // The centred white style of the link labels while the link is up; the alert style is the same
    // in red.
    static const char* const kLinkUpStyle;
    static QString LinkAlertStyle();

    ZCSystemInventoryTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, const QString& text, int width,
                         int height, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCSystemInventoryTab() override;

    // IChildTabPage: the whole refresh, only while the page is visible.
    int RefreshPage() override;

    // ISystemInventoryTab
    void RefreshLanPortChoice() override { RefreshLanPorts(); }
    void SetCurrentTileFlag(bool flag) override;
    void HandleOpenIOModules() override;
    IDeviceControl* FindDeviceTile(const QString& key) override;
    int RefreshSystemGUI() override;
    void SetDeviceTileText(const QString& key, const QString& name) override;

    int RefreshVNDevicesGUI();
    // Adds key -> (class, MAC) to the slot map; -1 when the key is there already.
    int AddDeviceToSlotMap(int key, int deviceClass, const QString& mac);
    void RefreshLanPorts();
    void UpdateDevicesGUI() { RefreshVNDevicesGUI(); }
    void RefreshDevicesGUIByBank(tqMixerNS::ZSMixerParamVeldranetInventory& inventory, const std::string& localMac,
                                 int count, int bank);
    QStringList GetSurfaceDriverNames() const;
    QString GetSelectedNetworkInterfaceText() const;
    void SetServerTileText(int index, const QString& name);
    IDeviceControl* GetDeviceControlByKey(const QString& key) { return FindDeviceTile(key); }
    // Copies the record of the device with this MAC; -16001 when the list has none.
    static int GetDeviceByMacAddress(const QString& mac, const tqMixerNS::ZSVNInventory& list,
                                     tqMixerNS::ZSVNDevice& out);
    static int CountDevicesWithOtherMAC(const QString& mac, const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);
    // The larger of the I/O devices' input and output totals, within 6 .. 128.
    static unsigned CalculateNumOfIOs(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);
    void ShowSampleRatePreference(bool shown);
    // The link labels from the engine's link speed, then the server tiles' read-outs.
    void UpdateLinkSpeedAndStatus();
    // ---- sample rate and clock preference (zcsysteminventorytab_rates.cpp) ----
    // The rate list from the engine, the user's rate selected and coloured.
    void RefreshSampleRates();
    void FillSampleRateCombo(const tqMixerNS::ZSMixerParamSystemSampleRates& rates);
    // White, or red when the clock master runs at another rate.
    void SetSampleRateComboColours(uint32_t rate);
    // Selects the SLAVE or MASTER preference; the rate list is usable only as MASTER.
    void SetSRModeOnUI(int mode);
    QTimer* LinkTimer() const { return m_pLinkTimer; }
    QLabel* LinkStatusLabel() const { return m_Form->m_pLinkStatusLabel; }
    QLabel* LinkSpeedLabel() const { return m_Form->m_pLinkSpeedLabel; }

    int EnableAllFWButtonsByType(int enable) override;
    bool IsTileNameEditor(QWidget* widget) override;

    // ---- device menus (zcsysteminventorytab_menus.cpp) ----
    // Builds the tile's device menu as a new context menu and selects the tile; false without a
    // tile. ShowDeviceMenu runs what this built.
    bool BuildDeviceMenu(IDeviceControl* tile);
    QFont GetMenuFont() const;
    QFont GetMenuItalicsFont() const;
    void CreateBankDeviceSelectionMenu();
    void AddDawDevicesMenu(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory, const QFont& font,
                           const QFont& italics, QMenu* menu);
    void AddAssignToMIDIMenuItem(const QString& mac, const QFont& font);
    void CreateOfflineDeviceMenu();
    QMenu* GetOfflineDeviceMenu() const { return m_pOfflineDevicesMenu; }
    void BuildSurfaceDriverMenu();
    QWidgetAction* BuildSurfaceDriverMenu_Item(const QString& name);
    static QWidget* BuildMenuItemWidget(const QString& text, bool highlighted = false);
    void BuildAddSurfaceDriverMenuItemData(QAction* action);
    QAction* BuildRemoveSurfaceDriverMenuItem();
    QStringList GetAssignedSurfaceDriverNames() const;
    bool IsSurfaceDriverAssigned(const QString& name) const;
    ZCInventoryMenuImplementer* GetMenuImplementer() const { return m_pMenuImplementer; }

    // A tile asked for is made with all the others if the page has not shown yet.
    ZCDeviceControl* BankTile(int bank, int index) const;
    ZCDeviceControl* ServerTile(int index) const;
    ZCDeviceControl* ControlTile(int index) const;
    // The form's widgets; one asked for makes the form if the page has not shown yet.
    QComboBox* LanCombo() const { return m_Form->m_pCbLan; }
    QComboBox* SampleRateCombo() const { return m_Form->m_pCbSampleRate; }
    QComboBox* SampleRatePrefCombo() const { return m_Form->m_pCbSampleRatePref; }
    QPushButton* RescanButton() const { return m_Form->m_pRescanBtn; }
    QPushButton* QuitButton() const { return m_Form->m_pQuitBtn; }
    // The form (the LAN and rate boxes, the link labels, the buttons and the device menu) is made
    // when the page first shows, or when anything needs one of its widgets first: a start that never
    // opens the page builds and styles none of it. What the engine reports before is kept for it.
    void EnsureForm() { m_Form.Make(); }
    bool FormMade() const { return m_Form.IsMade(); }

signals:
    void exclusivenessNotification(QString, bool);
    void interfaceSelectionChanged(QString);
    void quitApplication();

public slots:
    // A tile's context-menu request: the tile's device menu, run at the pointer.
    void ShowDeviceMenu(const QPoint& point);
    // Every entry of the device context menu.
    void OnDeviceMenuItemSelected(QAction* action);
    // The user's LAN port: asks before disturbing a running audio workstation, else puts the
    // engine's port back.
    void OnLANPortSelectionChanged(int index);
    void SetCurrentNetworkInterface(QString name);
    void OnSampleRateSelectionChanged(const QString& text);
    void OnSampleRatePreferenceChanged(int index);
    void HandleSRModeChanged(int mode) { SetSRModeOnUI(mode); }
    void OnEnableSRPrefCB(bool enabled);
    void OnAudioParamsChanged();
    void SetCurrentSampleRateOnUI(const uint32_t rate);
    void OnMainWindowGoingDown();
    void OnLinkSpeedTimeOut();
    void on_m_pRescanBtn_clicked();
    void on_m_pQuitBtn_clicked();
    void OnInventoryChanged() { RefreshVNDevices(); }
    void OnSoEMasterChanged() { RefreshVNDevices(); }
    void RefreshSurfaceGUI();
    void OnSurfaceDriverStatusChanged(QString name, QString status, long color, QString image);
    // A tile's firmware button: the update dialog for its I/O device or server.
    void OnFWUpdateButtonClicked();
    // A tile's settings button and a double click on its device image: the device's panel.
    void OnSettingsBtnClicked();
    void OnDeviceImageDBClicked();
    // The control panel of every I/O device in a bank slot, slot by slot with bank A's first, each
    // as its tile's settings button opens it; reached by name only.
    void OpenAllIOWindows();
    // The entries of the device menus other than sharing: a device row, "Remove", "Manage Device",
    // the main and backup DAW, MIDI, redundancy test, "Own" and the surface-driver rows.
    void OnDeviceActionChosen(QAction* action);
    // The sub-menus' entries.
    void OnOfflineDeviceMenuItemSelected(QAction* action);
    void OnDriverChannelCountMenuItemSelected(QAction* action);
    void OnDriverNetworkBufferMenuItemSelected(QAction* action);
    void OnTVNBufferMenuItemSelected(QAction* action);
    void OnHDAssignmentsMenuItemSelected(QAction* action);
    // The HD channel groups of an I/O device as a sub-menu of the context menu, each checked while
    // the engine routes it; reached by name only (zcsysteminventorytab_hd.cpp).
    void AddAssignToHDSubMenu(const QString& title, const tqMixerNS::ZSVNDevice& device, const QFont& font);
    // The engine changed a device's HD assignment: its tile's status suffix follows.
    void OnIOBoxHDAssignmentChanged(const QString& mac);
    // The redundancy test of the DSP servers, modal.
    void ShowRedundancyTest();

public:
    // What the device menus and the tile buttons do, made on first use.
    ZCDeviceActions& DeviceActions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct ZSForm
    {
        QComboBox* m_pCbLan = nullptr;
        QLabel* m_pLinkStatusLabel = nullptr;
        QLabel* m_pLinkSpeedLabel = nullptr;
        QLabel* m_pVNHostName = nullptr;
        QLabel* m_pVNHostCaption = nullptr;
        QComboBox* m_pCbSampleRate = nullptr;
        QComboBox* m_pCbSampleRatePref = nullptr;
        QPushButton* m_pRescanBtn = nullptr;
        QPushButton* m_pQuitBtn = nullptr;
    };

    void MakeForm();
    void BuildForm();
    // The link labels from the LAN box's interface and the engine's link speed.
    void ShowLinkState();
    void EnsureTiles();
    bool TilesMade() const { return m_BankA[0] != nullptr; }
    // The main window's network signals; the LAN-port and sample-rate boxes to their handlers.
    void ConnectNetworkSignals(ZCMainWndEvents* signalSource);
    void ConnectNetworkControls();
    void ConnectTile(ZCDeviceControl* tile, bool settings, bool sharing, bool pageSignals);
    void RefreshIODevice(ZCDeviceControl* tile, tqMixerNS::ZSVNDevice& device, const std::string& localMac, int bank,
                         int index, int userSampleRate, bool haveIODevices);
    // The absolute I/O track of a bank slot from the engine's bank configuration; -1 without one.
    int AbsoluteIOTrack(int bank, int slot) const;
    void RefreshHostDevice(ZCDeviceControl* tile, const tqMixerNS::ZSVNDevice& device, int bank, int index);
    // The user's sample rate as the tiles compare with it; within a refresh read once for both banks.
    int ReadUserSampleRate(int& rate);
    // The hosts' clock text; within a refresh read once for every host tile.
    QString HostClockText();
    // Within a full refresh, the assigned inventory the tiles were filled from; null otherwise.
    const tqMixerNS::ZSMixerParamVeldranetInventory* RefreshInventory() const;

    // What one refresh reads once for every tile and box that shows it; set only while RefreshPage
    // runs (a refresh of one part alone reads for itself).
    struct ZSRefreshReads;
    ZSRefreshReads* m_pRefreshReads = nullptr;

    QString m_PageText;
    ZCMainWndInterface* m_pMainWnd2;
    std::array<ZCDeviceControl*, kBankTiles> m_BankA{};
    std::array<ZCDeviceControl*, kBankTiles> m_BankB{};
    std::array<ZCDeviceControl*, kServerTiles> m_Servers{};
    std::array<ZCDeviceControl*, kControlTiles> m_Controls{};
    std::unique_ptr<tqMixerNS::ZSMixerParamSurfaceTypes> m_pSurfaceDrivers;
    std::unique_ptr<ZCDeviceActions> m_pDeviceActions;
    QTimer* m_pLinkTimer = nullptr;
    QMenu* m_pOfflineDevicesMenu = nullptr;
    ZCInventoryMenuImplementer* m_pMenuImplementer = nullptr;
    int m_FixedWidth;
    int m_FixedHeight;
    // What reached the page before its form was made, for the form when it is.
    std::optional<int> m_PendingSRMode;
    std::optional<bool> m_PendingSRPrefEnabled;
    // The link poll has run: its labels are due on the form.
    bool m_bLinkPolled = false;
    ZCLazyForm<ZSForm> m_Form;
};
