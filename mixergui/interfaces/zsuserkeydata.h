// The record a user key carries: its function, the slot or sub-item it acts on, the channel and the
// function's parameters. 146 packed bytes; it travels in queued signals and in menu actions.
#pragma once

#include <QMetaType>

#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
struct ZSUserKeyData
{
    int32_t m_KeyFunction = 0;   // 0: no function
    int32_t m_SubItemId = -1;    // slot parameter: 1 EQ, 2 dynamics, 3 filter, 4-11 plug-in slots
    int32_t m_TrackType = -1;
    int32_t m_TrackIndex = -1;
    uint8_t m_Params[128];       // eight 16-byte blocks
    uint16_t m_Extra = 0;

    ZSUserKeyData() { std::memset(m_Params, 0, sizeof(m_Params)); }
};
#pragma pack(pop)
static_assert(sizeof(ZSUserKeyData) == 146, "ZSUserKeyData is 146 bytes");

Q_DECLARE_METATYPE(ZSUserKeyData)
