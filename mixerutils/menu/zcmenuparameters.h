// What the routing menus need to know about a channel strip before they are built: its input and
// output stems, its numbers of input and output channels and its banks, read from the engine.
#pragma once

#include <cstdint>

#include "zssurfaceids.h"

class ZCMixerStructGetter;

namespace tqMenuUtilsNS {

struct ZCMenuParameters
{
    enum : int32_t
    {
        eErrorReading = -7,  // one of the reads failed: the values may not be used
    };

    int32_t m_TrackType = -1;
    int32_t m_TrackIndex = -1;
    int32_t m_InputStem = 0;  // stem format id of the strip's inputs
    int32_t m_OutputStem = 0;
    int32_t m_NumInputs = 0;
    int32_t m_NumOutputs = 0;
    int32_t m_OutputBank = 0;
    int32_t m_InputBank = 0;
    ZCMixerStructGetter* m_pProvider = nullptr;  // not owned
    int32_t m_Error = 0;

    // Six control reads through the provider; a failed one is logged and the others still run.
    static ZCMenuParameters Create(const tqMixerNS::ZSTrackID& track, ZCMixerStructGetter* provider);

    tqMixerNS::ZSTrackID GetTrackID() const { return tqMixerNS::ZSTrackID(m_TrackType, m_TrackIndex); }

private:
    // Each answers whether its read succeeded.
    bool InitInputStem();
    bool InitOutputStem();
    bool InitNumInputs();
    bool InitNumOutputs();
    bool InitOutputBank();
    bool InitInputBank();
};

}  // namespace tqMenuUtilsNS
