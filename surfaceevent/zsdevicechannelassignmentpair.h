// One assignment of the console's routing: a source end and a destination end of nine words each,
// then a tail. The same 97-byte packed record travels inside the engine's assignment batches, the
// patch matrix's pair lists and the channel-assignment surface record, so its layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zssurfaceids.h"

#pragma pack(push, 1)

// One end of an assignment. In a query a field of -1 means "any"; a track whose index is -1 and
// whose type is set means "any track of that type".
struct ZSAssignmentEnd
{
    int32_t word0 = 32;          // always 32 in records this program builds
    int32_t word1 = 0;           // always 0 in records this program builds
    tqMixerNS::ZSTrackID track;  // -1, -1
    int32_t tap = -1;            // where on the track the end attaches
    int32_t bank = -1;
    int32_t channel = -1;  // 0-based channel of the track
    int32_t word7 = -1;
    int32_t word8 = -1;
};

// The default record is what a fresh record holds and where every query starts.
struct ZSDeviceChannelAssignmentPair
{
    ZSAssignmentEnd source;
    ZSAssignmentEnd destination;  // tap 0 and word8 0 by default
    int32_t tail0 = 0;
    uint8_t state = 0;  // 1 make this assignment, 0 remove it
    int32_t tail1 = -1;
    int32_t tail2 = -1;
    int32_t tail3 = 0;  // 1 in assignments made from the routing menus
    int32_t tail4 = 0;
    int32_t tail5 = 0;

    ZSDeviceChannelAssignmentPair()
    {
        destination.tap = 0;
        destination.word8 = 0;
    }
};

#pragma pack(pop)

static_assert(sizeof(ZSAssignmentEnd) == 36, "an assignment end is 36 bytes");
static_assert(offsetof(ZSAssignmentEnd, track) == 8, "assignment end layout");
static_assert(offsetof(ZSAssignmentEnd, tap) == 16, "assignment end layout");
static_assert(offsetof(ZSAssignmentEnd, bank) == 20, "assignment end layout");
static_assert(offsetof(ZSAssignmentEnd, channel) == 24, "assignment end layout");
static_assert(offsetof(ZSAssignmentEnd, word7) == 28, "assignment end layout");
static_assert(offsetof(ZSAssignmentEnd, word8) == 32, "assignment end layout");
static_assert(sizeof(ZSDeviceChannelAssignmentPair) == 97, "an assignment pair is 97 bytes");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, destination) == 36, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, tail0) == 72, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, state) == 76, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, tail1) == 77, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, tail2) == 81, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, tail3) == 85, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, tail4) == 89, "assignment pair layout");
static_assert(offsetof(ZSDeviceChannelAssignmentPair, tail5) == 93, "assignment pair layout");
