// The grid's colour table and the small look-ups the matrix operations share: text to value of
// the tap and delay-unit cells, the column line of an orange mark, a device by MAC text, a strip's
// track type, a line's cell by kind, and a per-sub-view list of the settings record.
#include "zcmatrixmanager.h"

#include <cstring>

#include "ipatchtabclient.h"
#include "zlog.h"

namespace {

// Colour id -> 0xRRGGBB as the manager is built; id 24 is set when the matrix is initialised.
struct ZSColorEntry
{
    int id;
    int color;
};

constexpr ZSColorEntry kConstructionColors[] = {
    {0, 0x000000},  {1, 0x4B4B4B},  {2, 0x575757},  {3, 0x282828},  {4, 0x575757},  {5, 0x282828},  {6, 0xFFFFFF},
    {7, 0xFFFFFF},  {8, 0x196E7D},  {9, 0x00B4C8},  {10, 0x000000}, {11, 0x26A644}, {12, 0xA064E6}, {13, 0xC05814},
    {14, 0x14A0A6}, {15, 0x575757}, {16, 0x575757}, {17, 0x575757}, {18, 0x575757}, {19, 0x575757}, {20, 0x575757},
    {21, 0x282828}, {22, 0x00BEF0}, {23, 0x808080}, {25, 0x14708C}, {26, 0x558287}, {27, 0x239DCB},
};

// A text matches a constant when it begins with it.
int FirstPrefixMatch(const char* text, const char* const* constants, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strncmp(text, constants[i], std::strlen(constants[i])) == 0)
            return i;
    return -1;
}

// Strip type -> track type of the mixer; -2 marks the strip type whose track depends on its index.
struct ZSStripTrackRow
{
    unsigned short stripType;
    int32_t trackType;
};

constexpr ZSStripTrackRow kStripTrackTypes[] = {
    {2, 0},  {3, 1},   {4, 2},   {5, 2},   {6, 6},   {7, -2},  {9, 8},   {10, 12},
    {11, 7}, {12, 10}, {13, 11}, {14, 14}, {15, 15}, {16, 17}, {17, 13}, {18, 21},
};

// The main strips (type 7) by index.
constexpr int32_t kMainTrackTypes[] = {3, 4, 5};

}  // namespace

void ZCMatrixManager::FillColorTable()
{
    for (const ZSColorEntry& entry : kConstructionColors)
        m_ColorTable[entry.id] = entry.color;
}

int ZCMatrixManager::ColorOf(int id) const
{
    auto found = m_ColorTable.find(id);
    return found != m_ColorTable.end() ? found->second : 0;
}

int32_t ZCMatrixManager::GetColor(int32_t colorId)
{
    // The library may ask for any id; one the table does not hold is black and is not added.
    return ColorOf(colorId);
}

std::unordered_map<int, int> ZCMatrixManager::GetColorOverrides()
{
    return m_pPatchTabClient ? m_pPatchTabClient->GetColorOverrides() : std::unordered_map<int, int>();
}

void ZCMatrixManager::SetMatrixDeviceColor(const std::string& deviceName, int color)
{
    m_DeviceNameToColor[deviceName] = color;
}

int32_t ZCMatrixManager::GetMixMatrixPositionFromDirectOutputText(const char* text)
{
    Q_ASSERT_X(text != nullptr, "GetMixMatrixPositionFromDirectOutputText", "ipfText != 0");
    static const char* const kTaps[] = {"INP", "PRE", "PST", "PSP"};
    const int position = text ? FirstPrefixMatch(text, kTaps, 4) : -1;
    if (position < 0)
        ZLOG(6, "Illegal or onknown color value");
    return position;
}

int32_t ZCMatrixManager::GetSampleUnitsFromText(const char* text)
{
    Q_ASSERT_X(text != nullptr, "GetSampleUnitsFromText", "ipfText != 0");
    static const char* const kUnits[] = {"Samples", "Milliseconds", "Feet", "Meters"};
    return text ? FirstPrefixMatch(text, kUnits, 4) : -1;
}

int32_t ZCMatrixManager::CreateMatrixEventDataForOrangeMarkup(uint32_t trackIndex, uint32_t channel, int32_t columnSlot,
                                                              ZSMatrixEventData* out)
{
    // Only output-track columns carry a mark.
    ZSMatrixTrackChannel key;
    key.track = tqMixerNS::ZSTrackID(11, static_cast<int32_t>(trackIndex));
    key.iChannel = static_cast<int32_t>(channel);
    auto found = m_ColTracks.find(key);
    if (found == m_ColTracks.end())
    {
        ZLOG(6, "Should have found the chainpos in map");
        return -29;
    }
    if (found->second.matrixLine.uiSlotID != static_cast<uint32_t>(columnSlot))
    {
        ZLOG(6, "Header's slot ID solved from mac address should be the same as the one solved from matrix "
                "assignments");
        return -32;
    }
    out->matrixLine = found->second.matrixLine;
    out->bFlag = 1;
    return 0;
}

int32_t ZCMatrixManager::GetDeviceWrapper(const char* mac, int32_t kind, const std::vector<tqMixerNS::ZSVNDevice>& list,
                                          tqMixerNS::ZSVNDevice* out)
{
    for (const tqMixerNS::ZSVNDevice& device : list)
    {
        if (device.m_Kind == kind && device.HasMAC(mac))
        {
            if (out)
                std::memcpy(static_cast<void*>(out), &device, sizeof device);
            return 0;
        }
    }
    ZLOG(6, "Device not found in inventory");
    return -16002;
}

tqMixerNS::ZSTrackID ZCMatrixManager::GetTrackEnumByStripID(const ZSStripID& strip)
{
    for (const ZSStripTrackRow& row : kStripTrackTypes)
    {
        if (row.stripType != strip.m_Layer)
            continue;
        if (row.trackType != -2)
            return tqMixerNS::ZSTrackID(row.trackType, strip.m_Strip);
        const int32_t type = strip.m_Strip < 3 ? kMainTrackTypes[strip.m_Strip] : -1;
        return tqMixerNS::ZSTrackID(type, 0);
    }
    ZLOG(6, "Unknown track type: " << strip.m_Layer);
    return tqMixerNS::ZSTrackID(-1, -1);
}

ZSMatrixHeaderNode* ZCMatrixManager::GetTrackNodeByType(int32_t nodeType, const ZSMatrixLineNodes& lineNodes) const
{
    switch (nodeType)
    {
    case eTrackNode_Name:
        return lineNodes.m_pNameHeader;
    case eTrackNode_InPrePost:
        return lineNodes.m_pDirectOutHeader;
    case eTrackNode_Channel:
        return lineNodes.m_pChannelHeader;
    case eTrackNode_DelayValue:
        return m_CurrentSubView == 8 ? lineNodes.m_pLatencyDelayHeader : lineNodes.m_pDelayHeader;
    case eTrackNode_AutoManual:
        return lineNodes.m_pAutoManualHeader;
    case eTrackNode_DelayUnits:
        return lineNodes.m_pDelayUnitsHeader;
    case eTrackNode_OnOff:
        return lineNodes.m_pOnOffHeader;
    default:
        ZLOG(6, "Unknown Track Node type");
        return nullptr;
    }
}

const std::vector<int32_t>* ZCMatrixManager::GetVectorFromMap(const std::map<int, std::vector<int32_t>>& map,
                                                              int32_t subView)
{
    auto found = map.find(subView);
    if (found == map.end())
    {
        ZLOG(6, "value of surfaceSubview not exist");
        return nullptr;
    }
    return &found->second;
}
