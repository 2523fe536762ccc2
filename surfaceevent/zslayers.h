// The layer tables (a grid of at most 32 layers of at most 32 strips, each strip mapped to a
// mixer track) and the small helper records that surface records embed. Fixed layouts shared
// with the surface-driver library.
#pragma once

#include <cstdint>

#include "zssurfaceids.h"

// Load options of a session: eight flags, the first seven set by default.
struct ZSLoadFlags
{
    static constexpr int kCount = 8;
    uint8_t m_Flags[kCount];

    ZSLoadFlags();
    uint8_t& operator[](int i) { return m_Flags[i]; }
    uint8_t operator[](int i) const { return m_Flags[i]; }
};
static_assert(sizeof(ZSLoadFlags) == 8, "ZSLoadFlags is 8 bytes");

// One point of a remote graph: two 8-byte fields, 0 by default.
struct ZSRemoteGraphPoints
{
    uint64_t m_First = 0;
    uint64_t m_Second = 0;
};
static_assert(sizeof(ZSRemoteGraphPoints) == 16, "ZSRemoteGraphPoints is 16 bytes");

// One layer: its name and the track of each strip, with the number of strips in use.
struct ZSOneLayer
{
    static constexpr uint32_t kMaxStrips = 32;
    static constexpr int kNameSize = 128;

    char m_Name[kNameSize];
    tqMixerNS::ZSTrackID m_Tracks[kMaxStrips];
    uint32_t m_NumStrips;

    ZSOneLayer();

    // Every track empty and the whole name zeroed; the strip count stays. Returns 0.
    int Reset();
    // Up to 32 strips; more are clamped to 32, logged at level 6 and answered with -19.
    int SetNumStrips(uint32_t numStrips);
    // The i-th strip's track. An index at or above the strips in use is logged at level 4; an
    // index at or above 32 is clamped to the last slot so that nothing outside the layer is read.
    tqMixerNS::ZSTrackID& operator[](uint32_t i);
    const tqMixerNS::ZSTrackID& operator[](uint32_t i) const;

    // All 388 bytes, name bytes after the terminator included.
    bool operator==(const ZSOneLayer& other) const;
    bool operator!=(const ZSOneLayer& other) const { return !(*this == other); }
};
static_assert(sizeof(ZSOneLayer) == 388, "ZSOneLayer is 388 bytes");

// The layer grid: 32 layers back to back and the number of layers in use.
struct ZSLayers
{
    static constexpr uint32_t kMaxLayers = 32;

    ZSOneLayer m_Layers[kMaxLayers];
    uint32_t m_NumLayers;

    ZSLayers();

    // The i-th layer, unchecked (callers keep i below 32).
    ZSOneLayer& operator[](uint32_t i) { return m_Layers[i]; }
    const ZSOneLayer& operator[](uint32_t i) const { return m_Layers[i]; }

    // Sets the number of layers (clamped to 32) and the strips of each layer in use (clamped to
    // 32). Answers -19 when either was clamped, 0 otherwise.
    int SetSizes(uint32_t numLayers, uint32_t numStrips);
    // Stores the track of a strip in use; -19 (and nothing stored) for a strip outside the grid.
    int SetTrack(ZSStripID strip, tqMixerNS::ZSTrackID track);
    // Copies the names of the layers in use from another table; tracks stay.
    int CopyNames(ZSLayers other);
    // Every layer in use loses its tracks and its name. Returns 0.
    int ResetStrips();

    bool operator==(const ZSLayers& other) const;
    bool operator!=(const ZSLayers& other) const { return !(*this == other); }
};
static_assert(sizeof(ZSLayers) == 12420, "ZSLayers is 12420 bytes");
