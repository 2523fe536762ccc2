// Control-information records: what a control on a surface currently shows, sent by the
// surface-driver library and routed by the main window to the views. Polymorphic (virtual
// destructor only), each carrying its own size right after the table pointer so that a packed
// list of them can be walked and a record copied by size.
#pragma once

#include <cstdint>
#include <memory>

#include "utils/zcstmemobj.h"
#include "zslayers.h"
#include "zssurfaceids.h"

// Base record, 200 bytes.
class ZSSurfaceControlInfo
{
public:
    static constexpr int kTextSize = 128;

    ZSSurfaceControlInfo();
    // Copies the value fields, the first 127 text bytes and the B flags; the copy's A flags are
    // reset (0 and 0xFF).
    ZSSurfaceControlInfo(const ZSSurfaceControlInfo& other);
    // Copies the value fields and every byte from the A flags to the B mark.
    ZSSurfaceControlInfo& operator=(const ZSSurfaceControlInfo& other);
    virtual ~ZSSurfaceControlInfo();

    bool operator==(const ZSSurfaceControlInfo& other) const;
    bool operator!=(const ZSSurfaceControlInfo& other) const { return !(*this == other); }
    // By control id, then by information kind.
    bool operator<(const ZSSurfaceControlInfo& other) const;

    // The next record of a packed list: m_Size bytes after this one.
    ZSSurfaceControlInfo* nextPtr() const;

    uint32_t m_Size;
    ZSSurfaceControlID m_ControlID;
    uint16_t m_InfoType;
    double m_Value;
    uint16_t m_ShortValue;
    uint8_t m_FlagsA[4];
    uint8_t m_MarkA;
    char m_Text[kTextSize];
    uint8_t m_FlagsB[4];
    uint8_t m_MarkB;
    // Explicit tail padding: derived records' own fields begin at 200, never inside the base.
    uint8_t m_Padding[4] = {0, 0, 0, 0};
};

class ZSMeterSurfaceControlInfo : public ZSSurfaceControlInfo
{
public:
    ZSMeterSurfaceControlInfo();
    // Takes the base part of any control info, then the meter defaults.
    explicit ZSMeterSurfaceControlInfo(const ZSSurfaceControlInfo& base);
    ZSMeterSurfaceControlInfo(const ZSMeterSurfaceControlInfo&) = default;
    ZSMeterSurfaceControlInfo& operator=(const ZSMeterSurfaceControlInfo&) = default;

    int32_t m_Meter = 0;
    uint8_t m_MeterA = 0;
    uint8_t m_MeterB = 0;
};

class ZSMirrorSurfaceStatusControlInfo : public ZSSurfaceControlInfo
{
public:
    ZSMirrorSurfaceStatusControlInfo();
    ZSMirrorSurfaceStatusControlInfo(int32_t status, int32_t error);
    ZSMirrorSurfaceStatusControlInfo(const ZSMirrorSurfaceStatusControlInfo&) = default;
    ZSMirrorSurfaceStatusControlInfo& operator=(const ZSMirrorSurfaceStatusControlInfo&) = default;

    int32_t m_Status = -1;  // ZEMirrorSurfaceStatus
    int32_t m_Error = -1;   // ZEMirrorSurfaceError
};

class ZSSurfaceControlInfoConfigureData : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlInfoConfigureData();
    ZSSurfaceControlInfoConfigureData(const ZSSurfaceControlInfoConfigureData&) = default;
    ZSSurfaceControlInfoConfigureData& operator=(const ZSSurfaceControlInfoConfigureData&) = default;

    int32_t m_Data[4] = {0, 0, 0, 0};  // filled by the sender
};

#pragma pack(push, 1)
// Packed: exactly 209 bytes.
class ZSSurfaceControlInfoMenu : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlInfoMenu();
    ZSSurfaceControlInfoMenu(const ZSSurfaceControlInfoMenu&) = default;
    ZSSurfaceControlInfoMenu& operator=(const ZSSurfaceControlInfoMenu&) = default;

    int32_t m_MenuA = -1;
    int32_t m_MenuB = -1;
    uint8_t m_MenuFlag = 0;
};
#pragma pack(pop)

// The menu-structure data belongs to the surface drivers; records only share it.
struct ZSMenuStructData;

class ZSSurfaceControlInfoMenuStructData : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlInfoMenuStructData();
    ZSSurfaceControlInfoMenuStructData(const ZSSurfaceControlInfoMenuStructData&) = default;
    ZSSurfaceControlInfoMenuStructData& operator=(const ZSSurfaceControlInfoMenuStructData&) = default;

    std::shared_ptr<ZSMenuStructData> m_pMenuStructData;
};

class ZSSurfaceControlInfoProperties : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlInfoProperties();
    ZSSurfaceControlInfoProperties(const ZSSurfaceControlInfoProperties&) = default;
    ZSSurfaceControlInfoProperties& operator=(const ZSSurfaceControlInfoProperties&) = default;

    uint64_t m_PropertyA = 0;
    uint64_t m_PropertyB = 0;
    uint64_t m_PropertyC = 0;
    double m_PropertyValue = -1.0;
};

// m_Size stays 200 although the record is 216 bytes: the surface drivers read it so.
class ZSSurfaceControlScopeRecallSafe : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlScopeRecallSafe();
    ZSSurfaceControlScopeRecallSafe(int32_t subView, int32_t description, bool flag);
    ZSSurfaceControlScopeRecallSafe(const ZSSurfaceControlScopeRecallSafe&) = default;
    ZSSurfaceControlScopeRecallSafe& operator=(const ZSSurfaceControlScopeRecallSafe&) = default;

    int32_t m_SubView = 0;      // ZESurfaceSubview
    int32_t m_Description = 0;  // ZEScopeRecallSafeDescription
    uint8_t m_Flag = 0;
};

#pragma pack(push, 2)
// The window identity (uint16 at 236, int32 at 238 and 242) lies on 2-byte boundaries.
class ZSFloatingWindowsSurfaceControlInfo : public ZSSurfaceControlInfo
{
public:
    ZSFloatingWindowsSurfaceControlInfo();
    ZSFloatingWindowsSurfaceControlInfo(const ZSFloatingWindowsSurfaceControlInfo&) = default;
    ZSFloatingWindowsSurfaceControlInfo& operator=(const ZSFloatingWindowsSurfaceControlInfo&) = default;

    int32_t m_FieldA = 0;
    int32_t m_FieldB = 0;
    int32_t m_FieldC[4] = {-1, -1, -1, -1};
    uint64_t m_Reference = 0;
    uint8_t m_FlagA = 1;
    uint8_t m_Pressed = 0;
    uint8_t m_AlwaysOnTop = 0;
    uint8_t m_Pad0 = 0;
    uint16_t m_WindowKind = 0xFFFF;
    int32_t m_WindowA = -1;
    int32_t m_WindowB = -1;
    uint8_t m_Pad1[2] = {0, 0};
};
#pragma pack(pop)

class ZSGraphsPtrSurfaceControlInfo : public ZSSurfaceControlInfo
{
public:
    ZSGraphsPtrSurfaceControlInfo();
    ZSGraphsPtrSurfaceControlInfo(const ZSGraphsPtrSurfaceControlInfo&) = default;
    ZSGraphsPtrSurfaceControlInfo& operator=(const ZSGraphsPtrSurfaceControlInfo&) = default;

    int32_t m_NumGraphs = 0;
    ZSRemoteGraphPoints m_Graphs[4];
};

class ZSSurfaceControlInfoSession : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlInfoSession();
    ZSSurfaceControlInfoSession(const ZSSurfaceControlInfoSession&) = default;
    ZSSurfaceControlInfoSession& operator=(const ZSSurfaceControlInfoSession&) = default;

    ZSLoadFlags m_LoadFlags;
    char m_TextA[kTextSize];
    char m_TextB[kTextSize];
};

class ZSSettingsForRemoteConsoleSurfaceControlInfo : public ZSSurfaceControlInfo
{
public:
    static constexpr int kNumOptions = 11;

    ZSSettingsForRemoteConsoleSurfaceControlInfo();
    // Takes only the eleven options and the two trailing bytes; both 8-byte fields and both
    // texts of the copy are zero.
    ZSSettingsForRemoteConsoleSurfaceControlInfo(const ZSSettingsForRemoteConsoleSurfaceControlInfo& other);
    ZSSettingsForRemoteConsoleSurfaceControlInfo&
    operator=(const ZSSettingsForRemoteConsoleSurfaceControlInfo&) = default;

    uint64_t m_FieldA;
    char m_TextA[kTextSize];
    uint8_t m_Options[kNumOptions];
    uint64_t m_FieldB;
    char m_TextB[kTextSize];
    uint8_t m_ByteA;
    uint8_t m_ByteB;
};

// A list of up to 256 base records embedded by value.
class ZSSurfaceCCInfoList : public ZSSurfaceControlInfo
{
public:
    static constexpr uint32_t kMaxEntries = 256;

    ZSSurfaceCCInfoList();
    ZSSurfaceCCInfoList(const ZSSurfaceCCInfoList&) = default;
    ZSSurfaceCCInfoList& operator=(const ZSSurfaceCCInfoList&) = default;

    ZSSurfaceControlInfo m_Entries[kMaxEntries];
    uint32_t m_Count;
};

class ZSSurfaceControlInfoLayers : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceControlInfoLayers();
    ZSSurfaceControlInfoLayers(const ZSSurfaceControlInfoLayers&) = default;
    ZSSurfaceControlInfoLayers& operator=(const ZSSurfaceControlInfoLayers&) = default;

    ZSLayers m_Layers;
};

// A memory object carried to the views; copies take its bytes deep.
class ZSSurfaceCInfo_MemObj : public ZSSurfaceControlInfo
{
public:
    ZSSurfaceCInfo_MemObj();
    ZSSurfaceCInfo_MemObj(const ZSSurfaceCInfo_MemObj&) = default;
    ZSSurfaceCInfo_MemObj& operator=(const ZSSurfaceCInfo_MemObj&) = default;

    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_MemObj;
};

static_assert(sizeof(ZSSurfaceControlInfo) == 200, "ZSSurfaceControlInfo is 200 bytes");
static_assert(sizeof(ZSMeterSurfaceControlInfo) == 208, "ZSMeterSurfaceControlInfo is 208 bytes");
static_assert(sizeof(ZSMirrorSurfaceStatusControlInfo) == 208, "ZSMirrorSurfaceStatusControlInfo is 208 bytes");
static_assert(sizeof(ZSSurfaceControlInfoConfigureData) == 216, "ZSSurfaceControlInfoConfigureData is 216 bytes");
static_assert(sizeof(ZSSurfaceControlInfoMenu) == 209, "ZSSurfaceControlInfoMenu is 209 bytes");
static_assert(sizeof(ZSSurfaceControlInfoMenuStructData) == 216, "ZSSurfaceControlInfoMenuStructData is 216 bytes");
static_assert(sizeof(ZSSurfaceControlInfoProperties) == 232, "ZSSurfaceControlInfoProperties is 232 bytes");
static_assert(sizeof(ZSSurfaceControlScopeRecallSafe) == 216, "ZSSurfaceControlScopeRecallSafe is 216 bytes");
static_assert(sizeof(ZSFloatingWindowsSurfaceControlInfo) == 248, "ZSFloatingWindowsSurfaceControlInfo is 248 bytes");
static_assert(sizeof(ZSGraphsPtrSurfaceControlInfo) == 272, "ZSGraphsPtrSurfaceControlInfo is 272 bytes");
static_assert(sizeof(ZSSurfaceControlInfoSession) == 464, "ZSSurfaceControlInfoSession is 464 bytes");
static_assert(sizeof(ZSSettingsForRemoteConsoleSurfaceControlInfo) == 496,
              "ZSSettingsForRemoteConsoleSurfaceControlInfo is 496 bytes");
static_assert(sizeof(ZSSurfaceCCInfoList) == 51408, "ZSSurfaceCCInfoList is 51408 bytes");
static_assert(sizeof(ZSSurfaceControlInfoLayers) == 12624, "ZSSurfaceControlInfoLayers is 12624 bytes");
static_assert(sizeof(ZSSurfaceCInfo_MemObj) == 224, "ZSSurfaceCInfo_MemObj is 224 bytes");
