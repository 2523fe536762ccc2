// The simulated console's user keys: the records of the application's eight keys (set 5, keys 0
// to 7) as the user-key surface command (37, sub-kind 6) or the settings page's key event last set
// them, kept across restarts of the console in a state file of their own (written atomically), and
// the default values of the controls the key functions act on, so a key's effect can be read
// back. Touched only under the console's engine lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zcsimfilewriter.h"
#include "zcsimstores.h"

struct ZSSurfaceCommand;
class ZSSurfaceEvent;
namespace tqMixerNS {
struct ZSMixerParamTrackTypes;
}

class ZCSimUserKeys
{
public:
    static constexpr int32_t kKeySet = 5;
    static constexpr int kNumKeys = 8;
    static constexpr std::size_t kRecordSize = 146;
    static constexpr std::size_t kTextSize = 65;
    static constexpr std::size_t kRecordOffset = 157;
    static constexpr uint32_t kCommandSize = 303;
    // The settings page's key event: value kind 11 on view 5, sub view 2, id5 15 to 22 for keys
    // 0 to 7, the record from byte 72.
    static constexpr uint32_t kEventSize = 224;
    static constexpr std::size_t kEventRecordOffset = 72;
    static constexpr uint16_t kEventValueKind = 11;
    static constexpr uint16_t kKeysView = 5;
    static constexpr uint16_t kKeysSubView = 2;
    static constexpr uint16_t kFirstKeyId = 15;

    // No key stored; then the state file's keys when one is named and readable ("" keeps
    // nothing). A damaged file is reported in `error` and ignored whole.
    void Reset(const std::string& stateFile, std::string& error);

    // Stores the key of a user-key command. True when the command set a key of the set and changed
    // its record; key then names it. Any other command is left alone.
    bool OnCommand(const ZSSurfaceCommand& command, uint16_t& key);
    // The same for the settings page's key event.
    bool OnEvent(const ZSSurfaceEvent& event, uint16_t& key);
    // Why the last command or event that set a key was refused, "" when none was since the last
    // call: a text the state file would not give back as it is (SimText_WhyNotKept). The key keeps
    // what it held.
    std::string TakeRefusal() { return std::exchange(m_Refusal, std::string()); }
    // The stored record of a key (146 bytes); empty for a key outside the set or never set.
    std::vector<uint8_t> Record(uint16_t key) const;
    // The keys that hold a record, in key order.
    std::vector<uint16_t> StoredKeys() const;
    // The last failure to write the state file, "" after a good write.
    const std::string& GetSaveError() const { return m_SaveError; }
    // How the state file is written at each change (SimState_Write when none is given).
    void SetWrite(ZTSimStateWrite write) { m_Write = std::move(write); }

    // Whether a control the key functions read exists before anything wrote it (value 0.0): the
    // mute of any track, the talkback talk and preset controls, mute all outputs, the input bank
    // flip, the virtual gain and a channel's rack layer.
    static bool IsKeyControl(const ZCSimControlStore::ZTKey& key);
    // The track types of a category of the console (7: the channels the key menus list, 10: those
    // with plug-in windows); none for any other category.
    static void FillTrackTypes(tqMixerNS::ZSMixerParamTrackTypes& record);

private:
    struct ZSSlot
    {
        bool m_bSet = false;
        std::array<uint8_t, kRecordSize> m_Bytes{};
    };
    // Stores a key's record; true when it changed (and then the state file is written).
    bool Store(uint16_t key, const uint8_t* bytes);
    void Save();

    std::array<ZSSlot, kNumKeys> m_Records{};
    std::string m_StateFile;
    std::string m_SaveError;
    ZTSimStateWrite m_Write;
    std::string m_Refusal;
};
