// Surface records that only the desktop application exchanges with the surface-driver library:
// patch-matrix assignment pairs, the patch view's track descriptions, device output connections,
// the control bar, buffer sizes, surface types, channel events, window requests and user keys.
// Records that hold a growable list hold a standard vector (24 bytes) at a fixed offset.
#pragma once

#include <cstdint>
#include <vector>

#include "zcfixedstring.h"
#include "zsdevicechannelassignmentpair.h"
#include "zsrecordlayout.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"
#include "zssurfaceids.h"

#pragma pack(push, 1)

// One element of the patch matrix's pair lists: the 97-byte assignment, three bytes of padding and
// the connection state, which the engine receives byte for byte with the list.
struct ZSMatrixConnectionPair : ZSDeviceChannelAssignmentPair
{
    uint8_t m_Padding[3] = {0, 0, 0};
    int32_t iConnectionState = 0;  // 1 make the assignment, 0 remove it

    ZSMatrixConnectionPair() = default;
    ZSMatrixConnectionPair(const ZSDeviceChannelAssignmentPair& pair, int32_t connectionState)
        : ZSDeviceChannelAssignmentPair(pair),
          iConnectionState(connectionState)
    {}
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMatrixConnectionPair, 104);
ZS_ASSERT_OFFSET(ZSMatrixConnectionPair, m_Padding, 97)
ZS_ASSERT_OFFSET(ZSMatrixConnectionPair, iConnectionState, 100)

typedef std::vector<ZSMatrixConnectionPair> ZTAssignmentPairs;

class ZSSurfaceDeviceChannelAssignmentPairsInfo : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceDeviceChannelAssignmentPairsInfo();
    ZSSurfaceDeviceChannelAssignmentPairsInfo(const ZSSurfaceDeviceChannelAssignmentPairsInfo&) = default;
    ZSSurfaceDeviceChannelAssignmentPairsInfo& operator=(const ZSSurfaceDeviceChannelAssignmentPairsInfo&) = default;

    ZTAssignmentPairs m_Pairs;
};

// The assignment event that the engine link builds from the patch matrix's pairs.
class ZSSurfaceAssignmentEvent_App : public ZSSurfaceEvent
{
public:
    ZSSurfaceAssignmentEvent_App();
    ZSSurfaceAssignmentEvent_App(const ZSSurfaceAssignmentEvent_App&) = default;
    ZSSurfaceAssignmentEvent_App& operator=(const ZSSurfaceAssignmentEvent_App&) = default;
    // Takes the source's list and leaves it empty; the base fields are copied.
    ZSSurfaceAssignmentEvent_App(ZSSurfaceAssignmentEvent_App&& other) noexcept;
    ZSSurfaceAssignmentEvent_App& operator=(ZSSurfaceAssignmentEvent_App&& other) noexcept;

    ZTAssignmentPairs m_Pairs;
};

#pragma pack(push, 1)

// One assignment with a text and three values; 237 bytes, the pair at 140.
struct ZSSurfaceChannelAssignmentInfo
{
    char m_Text[128];
    int32_t m_ValueA;
    int32_t m_ValueB;
    int32_t m_ValueC;
    ZSDeviceChannelAssignmentPair m_Pair;

    ZSSurfaceChannelAssignmentInfo();
};

#pragma pack(pop)

class ZSShowWindowEvent_App : public ZSSurfaceEvent
{
public:
    ZSShowWindowEvent_App();
    ZSShowWindowEvent_App(const ZSShowWindowEvent_App&) = default;
    ZSShowWindowEvent_App& operator=(const ZSShowWindowEvent_App&) = default;

    uint64_t m_WindowData;
};

class ZSSurfaceChannelEvent_App : public ZSSurfaceEvent
{
public:
    ZSSurfaceChannelEvent_App();
    ZSSurfaceChannelEvent_App(const ZSSurfaceChannelEvent_App&) = default;
    ZSSurfaceChannelEvent_App& operator=(const ZSSurfaceChannelEvent_App&) = default;

    ZSStripID m_StripID;
};

// One channel strip of the patch view. 306 bytes of fields, 308 per list element.
struct ZSPatchViewTrackDescription
{
    static constexpr int kTextSize = 128;

    ZSStripID m_StripID;  // the patch tab groups descriptions by its layer
    char m_Name[kTextSize];
    uint8_t m_Reserved[16];
    int32_t m_FirstValue;
    int32_t m_Values[6];
    uint8_t m_ByteA;
    uint8_t m_ByteB;
    char m_DisplayText[kTextSize];

    ZSPatchViewTrackDescription();
    ZSPatchViewTrackDescription(const ZSPatchViewTrackDescription&) = default;
    // Copies every field; the name with at most 127 characters.
    ZSPatchViewTrackDescription& operator=(const ZSPatchViewTrackDescription& other);
};

class ZSSurfaceChannelAttributeEvent_App : public ZSSurfaceEvent
{
public:
    ZSSurfaceChannelAttributeEvent_App();
    ZSSurfaceChannelAttributeEvent_App(const ZSSurfaceChannelAttributeEvent_App&) = default;
    ZSSurfaceChannelAttributeEvent_App& operator=(const ZSSurfaceChannelAttributeEvent_App&) = default;

    ZSPatchViewTrackDescription m_Description;
};

class ZSSurfaceCInfoPatchView : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceCInfoPatchView();
    // A default base with the source's control id, the source's list and value.
    ZSSurfaceCInfoPatchView(const ZSSurfaceCInfoPatchView& other);
    // The list and the value only; the base stays.
    ZSSurfaceCInfoPatchView& operator=(const ZSSurfaceCInfoPatchView& other);

    std::vector<ZSPatchViewTrackDescription> m_Tracks;
    int32_t m_PatchValue;
};

// Output connections of one device: its name and one connection per output channel.
struct ZSDeviceOutConnections
{
    static constexpr int kMaxOutputs = 128;

    ZCFixedString<31> m_Name;
    int32_t m_Connections[kMaxOutputs];
    int32_t m_ValueA;
    int32_t m_ValueB;

    ZSDeviceOutConnections();
};

class ZSSurfaceCInfoDevicesOutConnData : public ZSSurfaceControlInfo
{
public:
    static constexpr int kMaxDevices = 16;

    ZSSurfaceCInfoDevicesOutConnData();
    // A default base with the source's sixteen entries and value.
    ZSSurfaceCInfoDevicesOutConnData(const ZSSurfaceCInfoDevicesOutConnData& other);
    // The entries and the value only; the base stays.
    ZSSurfaceCInfoDevicesOutConnData& operator=(const ZSSurfaceCInfoDevicesOutConnData& other);

    ZSDeviceOutConnections m_Devices[kMaxDevices];
    int32_t m_DevicesValue;
};

struct ZSControlBarControlInfo
{
    int32_t m_Control;
    char m_Text[50];
    uint8_t m_Padding[2];
    uint64_t m_Data;

    ZSControlBarControlInfo();
};

class ZSSurfaceControlBarInfo_App : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlBarInfo_App();
    ZSSurfaceControlBarInfo_App(const ZSSurfaceControlBarInfo_App&) = default;
    ZSSurfaceControlBarInfo_App& operator=(const ZSSurfaceControlBarInfo_App&) = default;

    ZSControlBarControlInfo m_ControlBar;
};

class ZSSurfaceBufferSizeInfo_App : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceBufferSizeInfo_App();
    ZSSurfaceBufferSizeInfo_App(const ZSSurfaceBufferSizeInfo_App&) = default;
    ZSSurfaceBufferSizeInfo_App& operator=(const ZSSurfaceBufferSizeInfo_App&) = default;

    int32_t m_SelectedBufferSize;  // 0xFFFF when none
    std::vector<int32_t> m_BufferSizes;
};

// A surface type: three texts and a value.
class ZSSurfaceSurfaceTypeInfo
{
public:
    static constexpr int kTextSize = 128;

    ZSSurfaceSurfaceTypeInfo();
    // Each text with at most 127 characters and a forced terminator, and the value. A null
    // source gives the defaults.
    explicit ZSSurfaceSurfaceTypeInfo(const ZSSurfaceSurfaceTypeInfo* other);
    ZSSurfaceSurfaceTypeInfo(const ZSSurfaceSurfaceTypeInfo& other);
    ZSSurfaceSurfaceTypeInfo& operator=(const ZSSurfaceSurfaceTypeInfo& other);
    virtual ~ZSSurfaceSurfaceTypeInfo();

    char m_TextA[kTextSize];
    char m_TextB[kTextSize];
    char m_TextC[kTextSize];
    int32_t m_Value;
};

// Equal when the first and the second texts are.
bool operator==(const ZSSurfaceSurfaceTypeInfo& a, const ZSSurfaceSurfaceTypeInfo& b);
inline bool operator!=(const ZSSurfaceSurfaceTypeInfo& a, const ZSSurfaceSurfaceTypeInfo& b)
{
    return !(a == b);
}

// The user-interface settings page's event for a user key: value kind 11, the key's function
// index, three values and its long and short names.
class ZSSurfaceEvent_App_UserKeyData : public ZSSurfaceEvent
{
public:
    static constexpr int kNameSize = 65;

    ZSSurfaceEvent_App_UserKeyData();
    ZSSurfaceEvent_App_UserKeyData(const ZSSurfaceEvent_App_UserKeyData&) = default;
    ZSSurfaceEvent_App_UserKeyData& operator=(const ZSSurfaceEvent_App_UserKeyData&) = default;

    int32_t m_FunctionIndex;
    int32_t m_KeyValues[3];
    char m_LongName[kNameSize];
    char m_ShortName[kNameSize];
};

static_assert(sizeof(ZSSurfaceDeviceChannelAssignmentPairsInfo) == 224, "pairs info is 224 bytes");
static_assert(sizeof(ZSSurfaceAssignmentEvent_App) == 96, "assignment event is 96 bytes");
static_assert(sizeof(ZSSurfaceChannelAssignmentInfo) == 237, "channel assignment info is 237 bytes");
static_assert(offsetof(ZSSurfaceChannelAssignmentInfo, m_ValueC) == 136, "channel assignment info layout");
static_assert(offsetof(ZSSurfaceChannelAssignmentInfo, m_Pair) == 140, "channel assignment info layout");
static_assert(sizeof(ZSShowWindowEvent_App) == 80, "show-window event is 80 bytes");
static_assert(sizeof(ZSSurfaceChannelEvent_App) == 80, "channel event is 80 bytes");
static_assert(sizeof(ZSPatchViewTrackDescription) == 308, "track description is 308 bytes per element");
static_assert(offsetof(ZSPatchViewTrackDescription, m_Reserved) == 132, "track description layout");
static_assert(offsetof(ZSPatchViewTrackDescription, m_FirstValue) == 148, "track description layout");
static_assert(offsetof(ZSPatchViewTrackDescription, m_ByteA) == 176, "track description layout");
static_assert(offsetof(ZSPatchViewTrackDescription, m_DisplayText) == 178, "track description layout");
static_assert(sizeof(ZSSurfaceChannelAttributeEvent_App) == 384, "channel attribute event is 384 bytes");
static_assert(sizeof(ZSSurfaceCInfoPatchView) == 232, "patch view info is 232 bytes");
static_assert(sizeof(ZSDeviceOutConnections) == 576, "device entry is 576 bytes");
static_assert(sizeof(ZSSurfaceCInfoDevicesOutConnData) == 9424, "devices out info is 9424 bytes");
static_assert(sizeof(ZSControlBarControlInfo) == 64, "control bar info is 64 bytes");
static_assert(sizeof(ZSSurfaceControlBarInfo_App) == 264, "control bar record is 264 bytes");
static_assert(sizeof(ZSSurfaceBufferSizeInfo_App) == 232, "buffer size info is 232 bytes");
static_assert(sizeof(ZSSurfaceSurfaceTypeInfo) == 400, "surface type is 400 bytes");
static_assert(sizeof(ZSSurfaceEvent_App_UserKeyData) == 224, "user-key event is 224 bytes");
