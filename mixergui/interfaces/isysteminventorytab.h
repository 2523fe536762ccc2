// The system-inventory page of the setup tab as the main window and the GUI builder drive it.
#pragma once

#include <QString>

#include <cstdint>

class IDeviceControl;
class QWidget;

class ISystemInventoryTab
{
public:
    virtual ~ISystemInventoryTab() = default;
    virtual QWidget* GetPageWidget() = 0;
    virtual void SetPageStyleSheet(const QString& style) = 0;
    virtual void SetPageObjectName(const QString& name) = 0;  // does nothing in this product
    virtual int GetInventoryPageId() = 0;
    virtual void SetInventoryTitle(const QString& title) = 0;
    // The current tile's two position values; -1 each without a current tile.
    virtual void GetCurrentTilePosition(int& first, int& second) = 0;
    virtual void RefreshLanPortChoice() = 0;
    virtual void SetCurrentTileFlag(bool flag) = 0;
    virtual void StoreValue(int value) = 0;
    // Asks the engine to show the control panel of every I/O device.
    virtual void HandleOpenIOModules() = 0;
    // The tile that shows the device of this name or MAC text, or null (a page without tiles).
    virtual IDeviceControl* FindDeviceTile(const QString& /*nameOrMac*/) { return nullptr; }
    // Refreshes every tile, the sample-rate mode and the sample-rate list from the engine.
    virtual int RefreshSystemGUI() = 0;
    // Shows a new name on the tile found by its name key or MAC text.
    virtual void SetDeviceTileText(const QString& key, const QString& name) = 0;
    virtual bool IsPageVisible() = 0;
};
