// Layer tables: bounds-checked sizing and track assignment. Out-of-range counts are clamped to
// the 32 x 32 grid, logged and answered with -19; nothing is ever written outside the grid.
#include "zslayers.h"

#include <cstring>

#include "utils/zlog.h"

namespace {
// Shared failure answer of SetNumStrips, SetSizes, SetTrack and CopyNames; success is 0.
constexpr int kErrIllegal = -19;
}

ZSLoadFlags::ZSLoadFlags()
{
    for (int i = 0; i < kCount - 1; ++i)
        m_Flags[i] = 1;
    m_Flags[kCount - 1] = 0;
}

// ---- ZSOneLayer ----

ZSOneLayer::ZSOneLayer() : m_NumStrips(0)
{
    // The whole field is zeroed, not just its first byte, because operator== compares every name
    // byte.
    std::memset(m_Name, 0, sizeof m_Name);
}

int ZSOneLayer::Reset()
{
    // All 32 slots are emptied, not only those in use, so raising the strip count later cannot
    // bring back an old track.
    for (tqMixerNS::ZSTrackID& t : m_Tracks)
        t = tqMixerNS::ZSTrackID();
    std::memset(m_Name, 0, sizeof m_Name);
    return 0;
}

int ZSOneLayer::SetNumStrips(uint32_t numStrips)
{
    if (numStrips <= kMaxStrips)
    {
        // Only the count changes. Tracks above a lowered count stay stored and are in use again
        // once the count is raised.
        m_NumStrips = numStrips;
        return 0;
    }
    ZLOG(6, "Illegal num strips");
    m_NumStrips = kMaxStrips;
    return kErrIllegal;
}

tqMixerNS::ZSTrackID& ZSOneLayer::operator[](uint32_t i)
{
    if (i >= m_NumStrips)
        ZLOG(4, "Illegal index, we will crash in next line");
    // With 8 strips in use, index 10 is logged and answers slot 10, while index 40 is logged and
    // answers slot 31, so a write through that reference changes the last strip.
    return m_Tracks[i < kMaxStrips ? i : kMaxStrips - 1];
}

const tqMixerNS::ZSTrackID& ZSOneLayer::operator[](uint32_t i) const
{
    if (i >= m_NumStrips)
        ZLOG(4, "Illegal index, we will crash in next line");
    return m_Tracks[i < kMaxStrips ? i : kMaxStrips - 1];
}

bool ZSOneLayer::operator==(const ZSOneLayer& other) const
{
    // The raw compare works because the fields leave no padding: 128 + 32 * 8 + 4 = 388 bytes.
    // Tracks above the strips in use count too.
    return std::memcmp(this, &other, sizeof(ZSOneLayer)) == 0;
}

// ---- ZSLayers ----

ZSLayers::ZSLayers() : m_NumLayers(0) {}

int ZSLayers::SetSizes(uint32_t numLayers, uint32_t numStrips)
{
    int result = 0;
    m_NumLayers = numLayers;
    if (m_NumLayers > kMaxLayers)
    {
        ZLOG(6, "Illegal number of layers");
        m_NumLayers = kMaxLayers;
        result = kErrIllegal;
    }
    // Layers above the new count keep their earlier strip count. SetSizes(40, 24) gives 32 layers
    // of 24 strips and -19; SetSizes(0, 40) never reaches the strip check and answers 0.
    for (uint32_t i = 0; i < m_NumLayers; ++i)
    {
        const int r = m_Layers[i].SetNumStrips(numStrips);
        if (r != 0)
            result = r;
    }
    return result;
}

int ZSLayers::SetTrack(ZSStripID strip, tqMixerNS::ZSTrackID track)
{
    // m_NumLayers is a public field that can be written directly, so the fixed maximum is tested
    // as well; the strip check below does the same.
    if (strip.m_Layer >= m_NumLayers || strip.m_Layer >= kMaxLayers)
    {
        ZLOG(6, "Illegal layers index: " << static_cast<unsigned>(strip.m_Layer));
        return kErrIllegal;
    }
    ZSOneLayer& layer = m_Layers[strip.m_Layer];
    if (strip.m_Strip >= layer.m_NumStrips || strip.m_Strip >= ZSOneLayer::kMaxStrips)
    {
        ZLOG(6, "Illegal strip index: " << static_cast<unsigned>(strip.m_Strip));
        return kErrIllegal;
    }
    layer.m_Tracks[strip.m_Strip] = track;
    return 0;
}

// The table comes by value, so the names are read from a snapshot. The other table's own layer
// count is not consulted.
int ZSLayers::CopyNames(ZSLayers other)
{
    int result = 0;
    if (m_NumLayers > kMaxLayers)
    {
        ZLOG(6, "Illegal number of layers");
        m_NumLayers = kMaxLayers;
        result = kErrIllegal;
    }
    for (uint32_t i = 0; i < m_NumLayers; ++i)
    {
        // A string copy up to the terminator, bounded by the name field: a source name that
        // fills all 128 bytes is cut to 127 characters rather than read past its layer.
        char* dst = m_Layers[i].m_Name;
        const char* src = other.m_Layers[i].m_Name;
        int n = 0;
        while (n < ZSOneLayer::kNameSize - 1 && src[n] != '\0')
        {
            dst[n] = src[n];
            ++n;
        }
        // Bytes after the terminator keep their old content, and operator== sees them.
        dst[n] = '\0';
    }
    return result;
}

int ZSLayers::ResetStrips()
{
    // The count is limited locally and m_NumLayers stays as it is, unlike in CopyNames.
    const uint32_t count = m_NumLayers < kMaxLayers ? m_NumLayers : kMaxLayers;
    for (uint32_t i = 0; i < count; ++i)
    {
        for (tqMixerNS::ZSTrackID& t : m_Layers[i].m_Tracks)
            t = tqMixerNS::ZSTrackID();
        std::memset(m_Layers[i].m_Name, 0, sizeof m_Layers[i].m_Name);
    }
    return 0;
}

bool ZSLayers::operator==(const ZSLayers& other) const
{
    return std::memcmp(this, &other, sizeof(ZSLayers)) == 0;
}
