// Identifiers of strips, surface views, surface controls and mixer tracks. They sit inside every
// record exchanged with the surface-driver library, so their layouts and empty values are fixed.
#pragma once

#include <cstdint>

// Strip on a layer: (layer, strip), 0xFFFF each when empty. No table pointer, 4 bytes.
struct ZSStripID
{
    uint16_t m_Layer;
    uint16_t m_Strip;

    ZSStripID();
    ZSStripID(uint16_t layer, uint16_t strip);
    ZSStripID(const ZSStripID& other);
    ZSStripID& operator=(const ZSStripID& other);

    bool IsEmpty() const;
    bool operator==(const ZSStripID& other) const;
    bool operator!=(const ZSStripID& other) const;
    bool operator<(const ZSStripID& other) const;
    bool operator<=(const ZSStripID& other) const;
    bool operator>(const ZSStripID& other) const;
    bool operator>=(const ZSStripID& other) const;
};
static_assert(sizeof(ZSStripID) == 4, "ZSStripID is 4 bytes");

// The surface views that the program shows as pages (ZSSurfaceViewID::m_View); a view that no page
// shows is named by its number where it is used.
enum ZESurfaceView : uint16_t
{
    eSurfaceView_Mixer1 = 0,  // the overview
    eSurfaceView_Mixer2 = 1,  // the second overview
    eSurfaceView_Channel = 2,
    eSurfaceView_Show = 3,
    eSurfaceView_Patch = 4,  // the I/O view
    eSurfaceView_Setup = 5,
    eSurfaceView_None = 0xFFFF,
};

// The surface-driver library lays the next two out with 4-byte packing: a table pointer followed
// directly by 16-bit fields.
#pragma pack(push, 4)

// A view of a surface and its sub view; 0xFFFF each when empty. 12 bytes with the table pointer.
class ZSSurfaceViewID
{
public:
    ZSSurfaceViewID();
    ZSSurfaceViewID(uint16_t view, uint16_t subView);
    ZSSurfaceViewID(const ZSSurfaceViewID& other);
    ZSSurfaceViewID& operator=(const ZSSurfaceViewID& other);
    virtual ~ZSSurfaceViewID();

    bool IsEmpty() const;
    bool operator==(const ZSSurfaceViewID& other) const;
    bool operator!=(const ZSSurfaceViewID& other) const { return !(*this == other); }
    bool operator<(const ZSSurfaceViewID& other) const;

    uint16_t m_View;
    uint16_t m_SubView;
};

// One control inside a view: the view id and five path coordinates, most significant first.
// 32 bytes: table pointer, the view id (its own table pointer at 8), the path at 20, 2 bytes pad.
class ZSSurfaceControlID
{
public:
    static constexpr int kPathLength = 5;

    ZSSurfaceControlID();
    ZSSurfaceControlID(const ZSSurfaceControlID& other);
    ZSSurfaceControlID& operator=(const ZSSurfaceControlID& other);
    virtual ~ZSSurfaceControlID();

    bool IsEmpty() const;
    bool operator==(const ZSSurfaceControlID& other) const;
    bool operator!=(const ZSSurfaceControlID& other) const { return !(*this == other); }
    bool operator<(const ZSSurfaceControlID& other) const;

    ZSSurfaceViewID m_ViewID;
    uint16_t m_Path[kPathLength];
};

#pragma pack(pop)

static_assert(sizeof(ZSSurfaceViewID) == 12, "ZSSurfaceViewID is 12 bytes");
static_assert(alignof(ZSSurfaceViewID) == 4, "ZSSurfaceViewID is packed by 4");
static_assert(sizeof(ZSSurfaceControlID) == 32, "ZSSurfaceControlID is 32 bytes");
static_assert(alignof(ZSSurfaceControlID) == 4, "ZSSurfaceControlID is packed by 4");

namespace tqMixerNS {

// A mixer track: (track type, index within the type); empty when both are -1.
struct ZSTrackID
{
    int32_t m_TrackType;
    int32_t m_Index;

    ZSTrackID() : m_TrackType(-1), m_Index(-1) {}
    ZSTrackID(int32_t trackType, int32_t index) : m_TrackType(trackType), m_Index(index) {}

    bool IsEmpty() const { return m_TrackType == -1 && m_Index == -1; }
    bool operator==(const ZSTrackID& other) const
    {
        return m_TrackType == other.m_TrackType && m_Index == other.m_Index;
    }
    bool operator!=(const ZSTrackID& other) const { return !(*this == other); }
    bool operator<(const ZSTrackID& other) const
    {
        return m_TrackType != other.m_TrackType ? m_TrackType < other.m_TrackType : m_Index < other.m_Index;
    }
};
static_assert(sizeof(ZSTrackID) == 8, "ZSTrackID is 8 bytes");

}  // namespace tqMixerNS
