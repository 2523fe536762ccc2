// What the matrix manager asks the patch tab about the state the tab owns: valid ids, the current
// sub view, the device selections, the geometry of the current zoom level and a few fixed choices
// of the console model. The operations keep their slot order.
#pragma once

#include <QString>

#include <unordered_map>

class IPatchTabClient
{
public:
    virtual ~IPatchTabClient() = default;
    virtual bool IsValidMainSelectorBtn(const int& id) = 0;
    virtual bool IsValidSubView(const int& subView) = 0;
    virtual bool IsActiveWindow() = 0;
    virtual int GetCurrentSubView() = 0;
    virtual bool IsTrackHandleInRowSelection(int trackHandle) = 0;
    virtual bool IsTrackHandleInColSelection(int trackHandle) = 0;
    virtual int GetMinRowLines() = 0;
    virtual int GetMinColLines() = 0;
    virtual int GetCellWidth() = 0;
    virtual int GetCellHeight() = 0;
    virtual int GetTextXPos() = 0;
    virtual int GetTextYPos() = 0;
    virtual int GetRowHeaderFontSize() = 0;
    virtual int GetColHeaderFontSize() = 0;
    virtual int UpdateZoomLevel(const bool* zoomIn) = 0;
    virtual bool IsMaxZoomLevel() = 0;
    virtual bool IsMinZoomLevel() = 0;
    virtual QString GetTagText() = 0;
    virtual int GetIOTrackHandleByBankAndIndex(int bank, int slotIndex) = 0;
    virtual bool IsColumnNodeUpdateEnabled() = 0;
    virtual bool UseConfirmPatchChange() = 0;
    virtual bool ShowCueInMixOutputs() = 0;
    virtual std::unordered_map<int, int> GetColorTableOverrides() = 0;
    virtual std::unordered_map<int, int> GetColorOverrides() = 0;
    virtual int GetChannelNumberingBase() = 0;
};
