// The patch tab's model of the routing grid and its bridge to the matrix-control library: per sub
// view the header trees the library draws, the maps from grid lines to mixer tracks, the colour
// table and cell vocabularies, the current assignments, and the library's control object.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "zcmatrixcontrollib.h"
#include "zssurfaceapprecords.h"
#include "zssurfaceids.h"
#include "zcvninventoryutils.h"
#include "zsvndevice.h"
#include "zsmatrixrecords.h"

class QWidget;
class ZCMainWndInterface;
class IPatchTabClient;

// The library's two entry points, held so that a test can put a recording library in their place.
struct ZSMatrixControlEntries
{
    ZCMatrixControl* (*pInitialize)(QWidget*, ZCMatrixControlClientInterface*, int32_t, int32_t,
                                    const ZSMatrixControlSettings*) = nullptr;
    void (*pUnInitialize)(ZCMatrixControl*) = nullptr;

    // The matrix-control library linked into the program.
    static ZSMatrixControlEntries Library();
};

// Sends one event: sets the record's type and payload, hands it to the control, and sets it back
// to "none" (17, null) after the call whatever the control answered.
int32_t SendMatrixControlEvent(ZCMatrixControl* control, ZSMatrixControlEvent& event, int32_t type,
                               void* payload);

class ZCMatrixManager : public ZCMatrixControlClientInterface
{
public:
    explicit ZCMatrixManager(const char* name);
    ZCMatrixManager(const char* name, const ZSMatrixControlEntries& entries);
    ZCMatrixManager(const ZCMatrixManager&) = delete;
    ZCMatrixManager& operator=(const ZCMatrixManager&) = delete;
    ~ZCMatrixManager() override;

    // ZCMatrixControlClientInterface
    int32_t OnMatrixControlEvent(const ZSMatrixHeaderActionData* action) override;
    int32_t SetConnectionsInfoForView(const ZSMatrixConnectionsInfo* info) override;
    int32_t GetColor(int32_t colorId) override;
    std::unordered_map<int, int> GetColorOverrides() override;

    // The view data of a sub view, created when absent.
    ZSMatrixViewData* GetViewData(int subView);

    // Starts the library in the frame that hosts the grid, with a copy of the settings record that
    // lives only during the call. A library that does not start is logged and answered with
    // eSomeThingNotInitailzed; the manager then sends nothing. A second start is refused.
    int32_t StartMatrixControl(QWidget* frame, int32_t width, int32_t height);
    bool IsMatrixControlStarted() const { return m_pMatrixControl != nullptr; }
    ZCMatrixControl* GetMatrixControl() const { return m_pMatrixControl; }

    void SetCurrentSubView(int subView) { m_CurrentSubView = subView; }
    int GetCurrentSubView() const { return m_CurrentSubView; }

    // The current sub view's row (type 1) or column (type 2) tree as the view holds it, null when
    // never built.
    int32_t SendRowHeaders();
    int32_t SendColumnHeaders();
    // An event without payload (clear all, plus, minus); answers the library's result.
    int32_t SendMatrixEvent(int32_t type);

    const ZSMatrixControlSettings& GetMatrixSettings() const { return m_MatrixSettings; }
    ZSMatrixControlSettings& MatrixSettings() { return m_MatrixSettings; }

private:
    int32_t SendHeaderTree(int32_t type, ZSMatrixHeaderTree* tree);
    int32_t Send(int32_t type, void* payload);
    void FillColorTable();

    ZSMatrixControlEntries m_Entries;

    std::map<ZSMatrixLine, ZSMatrixLineInfo> m_RowLines;
    std::map<ZSMatrixLine, ZSMatrixLineInfo> m_ColLines;
    std::map<ZSMatrixTrackChannel, ZSMatrixTrackLine> m_RowTracks;
    std::map<ZSMatrixTrackChannel, ZSMatrixTrackLine> m_ColTracks;
    std::map<ZSMatrixLine, ZSStripID> m_RowLineToStripID;
    std::map<int, ZSMatrixSlotDevice> m_RowSlotDevices;
    std::map<int, ZSMatrixSlotDevice> m_ColSlotDevices;
    std::map<std::string, int> m_DeviceNameToColor;
    ZSMatrixControlSettings m_MatrixSettings;
    ZCMainWndInterface* m_pMainWndInterface = nullptr;
    IPatchTabClient* m_pPatchTabClient = nullptr;
    QWidget* m_pControlFrame = nullptr;
    int32_t m_CurrentSubView = 0;
    ZCMatrixControl* m_pMatrixControl = nullptr;
    ZSMatrixData* m_pMatrixData = nullptr;
    tqMixerNS::ZSTrackID m_CurrentTrack;
    ZSSurfaceDeviceChannelAssignmentPairsInfo m_CurrentAssignments;
    ZCVNInventoryUtils m_InventoryUtils;
    std::unordered_map<int, int> m_ColorTable;
    std::map<int, std::string> m_SubViewCaptions;
    std::map<unsigned short, int> m_ChannelTypeColors;
    std::map<int, int> m_MixMatrixSubToColorMap;
    std::map<int, QString> m_MixMatrixSubToTextMap;
    std::map<unsigned short, std::string> m_ChannelTypeCaptions;
    std::map<ZSStripID, bool> m_StripIsMultiChannel;
    std::map<int, QString> m_AutoManualToTextMap;
    std::map<int, int> m_AutoManualToColorMap;
    std::map<int, QString> m_DelayUnitsToTextMap;
    std::map<int, int> m_DelayUnitsToColorMap;
    std::map<int, QString> m_OnOffToTextMap;
    std::map<int, int> m_OnOffToColorMap;
    std::map<tqMixerNS::ZSTrackID, int> m_TrackValues;
    std::vector<tqMixerNS::ZSVNDevice> m_InventoryDevices;
    std::string m_Name;
};
