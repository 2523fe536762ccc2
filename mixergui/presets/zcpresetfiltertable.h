// The parameter groups of a channel preset that the filter dialog lets the user leave out of a
// load: 243 rows, each a group number and the control selector it stands for, and which check box
// of the dialog decides each group.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zsmixerpresetcommand.h"

#pragma pack(push, 1)
// One row: the group, then the control part of a mixer-control record (offsets 24 to 55).
struct ZSPresetFilterRow
{
    // A bare number after a field is the value the field always carries.
    int32_t m_Group;
    int32_t m_IdSize;  // 32
    int32_t m_Zero;
    int32_t m_TrackType;   // -1 but in two rows
    int32_t m_TrackIndex;  // -1
    tqMixerNS::ZSControlSelector m_Selector;
};
#pragma pack(pop)
static_assert(sizeof(ZSPresetFilterRow) == 36, "a filter row is 36 bytes");
static_assert(offsetof(ZSPresetFilterRow, m_Selector) == 20, "the selector is the row's last 16 bytes");

class ZCPresetFilterTable
{
public:
    static constexpr std::size_t kRows = 243;
    // The group every load leaves out.
    static constexpr int32_t kAlwaysExcludedGroup = 27;

    // The rows, in table order.
    static const ZSPresetFilterRow* Rows();
};
