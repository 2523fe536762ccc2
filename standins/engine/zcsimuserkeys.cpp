// The simulated console's user keys (zcsimuserkeys.h).
#include "zcsimuserkeys.h"

#include <cmath>
#include <cstring>

#include "zsmixerparamconfig.h"
#include "zssurfacecommand.h"

namespace {

constexpr int32_t kCommandUserKey = 37;
constexpr int32_t kSubKindUserKey = 6;

constexpr int32_t kSectionInput = 0;
constexpr int32_t kSectionOutput = 7;
constexpr int32_t kSectionTalkback = 14;
constexpr int32_t kControlMute = 11;
constexpr int32_t kControlInputFlip = 5;
constexpr int32_t kControlVirtualGain = 18;
constexpr int32_t kTrackTypeTalkback = 8;
constexpr int32_t kTrackTypeInput = 0;

}  // namespace

bool ZCSimUserKeys::OnCommand(const ZSSurfaceCommand& command, uint16_t& key)
{
    if (command.m_Command != kCommandUserKey || command.m_Param1 != kSubKindUserKey || command.m_Size < kCommandSize ||
        command.m_Param2 != kKeySet)
        return false;
    const double number = command.m_Value;
    if (!(number >= 0.0 && number < kNumKeys) || std::floor(number) != number)
        return false;
    key = static_cast<uint16_t>(number);
    ZSSlot& slot = m_Records[key];
    const auto* bytes = reinterpret_cast<const uint8_t*>(&command) + kRecordOffset;
    const bool changed = !slot.m_bSet || std::memcmp(slot.m_Bytes.data(), bytes, kRecordSize) != 0;
    slot.m_bSet = true;
    std::memcpy(slot.m_Bytes.data(), bytes, kRecordSize);
    return changed;
}

std::vector<uint8_t> ZCSimUserKeys::Record(uint16_t key) const
{
    if (key >= kNumKeys || !m_Records[key].m_bSet)
        return {};
    return std::vector<uint8_t>(m_Records[key].m_Bytes.begin(), m_Records[key].m_Bytes.end());
}

bool ZCSimUserKeys::IsKeyControl(const ZCSimControlStore::ZTKey& k)
{
    const int32_t type = k[0], index = k[1], section = k[2], a = k[3], b = k[4], control = k[5];
    if (type < 0 || index < 0)
        return false;
    if (section == kSectionOutput && a == -1 && b == -1 && control == kControlMute)
        return true;
    if (type == kTrackTypeTalkback && index == 0 && section == kSectionTalkback && a == -1 && b == -1 && control >= 0 &&
        control <= 2)
        return true;
    return section == kSectionInput && (control == kControlInputFlip || control == kControlVirtualGain);
}

void ZCSimUserKeys::FillTrackTypes(tqMixerNS::ZSMixerParamTrackTypes& record)
{
    record.m_Count = 1;
    record.m_TrackTypes[0] = kTrackTypeInput;
}
