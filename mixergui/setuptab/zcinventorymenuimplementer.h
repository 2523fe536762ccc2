// Fills the pop-up menus the inventory page shows for a device tile: a DSP-server tile's menu (the
// servers that can take the slot, the server network buffer, device facts, the redundancy test and
// remove), and the "Information" and "Colors" sub-menus. It builds only; the page opens the menus,
// owns them and handles the chosen entries.
#pragma once

#include <QFont>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class IDeviceControl;
class QAction;
class QMenu;
class ZCMainWndInterface;

namespace tqMixerNS {
struct ZSMixerParamVeldranetInventory;
struct ZSVNDevice;
}  // namespace tqMixerNS

class ZCInventoryMenuImplementer : public QObject
{
    Q_OBJECT

public:
    explicit ZCInventoryMenuImplementer(ZCMainWndInterface* mainWnd);

    void SetMenuFont(QFont font) { m_MenuFont = font; }
    void SetMenuItalicFont(QFont font) { m_MenuItalicFont = font; }
    const QFont& GetMenuFont() const { return m_MenuFont; }

    // 0, -1 for a null menu, or the main window's non-zero answer to the bank-limit question.
    int BuildVNServerMenu(IDeviceControl* tile, QObject* receiver, QMenu* menu, bool disabled, bool withColors);
    void AddInformationMenu(IDeviceControl* tile, QMenu* menu);
    void AddColorsMenu(QMenu* menu);
    void AddDeviceInfoItems(const tqMixerNS::ZSVNDevice& device, QMenu* menu);

    void AddServerBufferMenu(QObject* receiver, QMenu* menu);
    void AddTestRedundancyItem(QMenu* menu, bool disabled, const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);
    // A checkable entry with the menu as parent (not added).
    QAction* MakeMenuAction(const QString& text, QMenu* menu, const QVariant& data, bool disabled, bool checked,
                            bool italic);
    // The tile's device in the list of its tile type, or null.
    static const tqMixerNS::ZSVNDevice* FindDeviceRecord(IDeviceControl* tile,
                                                         const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);
    void RefreshColorMap();
    const QMap<QString, int>& GetColorMap() const { return m_ColorMap; }
    void AddInfoAction(QMenu* menu, const QString& value, const QString& label);

private:
    ZCMainWndInterface* m_pMainWnd;
    QFont m_MenuFont;
    QFont m_MenuItalicFont;
    QMap<QString, int> m_ColorMap;
};
