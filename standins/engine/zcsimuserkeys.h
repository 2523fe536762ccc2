// The simulated console's user keys: the records of the application's eight keys (set 5, keys 0
// to 7) as the user-key surface command (37, sub-kind 6) last set them, and the default values of
// the controls the key functions act on, so a key's effect can be read back. Touched only under
// the console's engine lock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zcsimstores.h"

struct ZSSurfaceCommand;
namespace tqMixerNS
{
struct ZSMixerParamTrackTypes;
}

class ZCSimUserKeys
{
public:
    static constexpr int32_t kKeySet = 5;
    static constexpr int kNumKeys = 8;
    static constexpr std::size_t kRecordSize = 146;
    static constexpr std::size_t kRecordOffset = 157;
    static constexpr uint32_t kCommandSize = 303;

    void Clear() { m_Records = {}; }

    // Stores the key of a user-key command. True when the command set a key of the set and changed
    // its record; key then names it. Any other command is left alone.
    bool OnCommand(const ZSSurfaceCommand& command, uint16_t& key);
    // The stored record of a key (146 bytes); empty for a key outside the set or never set.
    std::vector<uint8_t> Record(uint16_t key) const;

    // Whether a control the key functions read exists before anything wrote it (value 0.0): the
    // mute of any track, the talkback talk and preset controls, mute all outputs, the input bank
    // flip and the virtual gain.
    static bool IsKeyControl(const ZCSimControlStore::ZTKey& key);
    // The track types the key menus list their channels by: the inputs.
    static void FillTrackTypes(tqMixerNS::ZSMixerParamTrackTypes& record);

private:
    struct ZSSlot
    {
        bool m_bSet = false;
        std::array<uint8_t, kRecordSize> m_Bytes{};
    };
    std::array<ZSSlot, kNumKeys> m_Records{};
};
