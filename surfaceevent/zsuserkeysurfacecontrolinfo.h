// The control information the engine side sends about a user key: the key's assignment record as
// it now stands (so the settings views show what a key holds after a restart or a change made
// elsewhere), or a request to show the key menu for a key at a point. Both travel on the
// notification road like every other control information.
#pragma once

#include <cstdint>

#include "zsrecordlayout.h"
#include "zssurfacecontrolinfo.h"

class ZSUserKeySurfaceControlInfo : public ZSSurfaceControlInfo
{
public:
    static constexpr uint32_t kSize = 376;
    static constexpr int kKeyRecordSize = 146;

    ZSUserKeySurfaceControlInfo();
    ZSUserKeySurfaceControlInfo(const ZSUserKeySurfaceControlInfo&) = default;
    ZSUserKeySurfaceControlInfo& operator=(const ZSUserKeySurfaceControlInfo&) = default;
    ~ZSUserKeySurfaceControlInfo() override;

    // The bytes of the key's assignment record (function, parameter, track, long and short text).
    uint8_t m_KeyRecord[kKeyRecordSize];
    // The key: its row (the key set) and its column (the key's number in the set).
    uint16_t m_KeyColumn = 0xFFFF;
    // What the information is about within its control; 5 is never a key's own record.
    int32_t m_InfoKind = 0;
    int32_t m_KeyRow = -1;
    // Where a requested key menu opens, and the widget it opens over (none from the engine).
    int32_t m_X = 0;
    int32_t m_Y = 0;
    uint8_t m_Padding2[4] = {0, 0, 0, 0};
    void* m_pParentWidget = nullptr;
};

ZS_ASSERT_SIZE(ZSUserKeySurfaceControlInfo, 376);
ZS_ASSERT_OFFSET(ZSUserKeySurfaceControlInfo, m_KeyRecord, 200)
ZS_ASSERT_OFFSET(ZSUserKeySurfaceControlInfo, m_KeyColumn, 346)
ZS_ASSERT_OFFSET(ZSUserKeySurfaceControlInfo, m_InfoKind, 348)
ZS_ASSERT_OFFSET(ZSUserKeySurfaceControlInfo, m_KeyRow, 352)
ZS_ASSERT_OFFSET(ZSUserKeySurfaceControlInfo, m_X, 356)
ZS_ASSERT_OFFSET(ZSUserKeySurfaceControlInfo, m_pParentWidget, 368)
