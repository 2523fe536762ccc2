// The rules of the simulated console's channel widths (see zcsimrouting.h).
#include "zcsimrouting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "utils/zlog.h"
#include "zcsimlock.h"
#include "zcsimstatefile.h"
#include "zcsimwords.h"
#include "zemixercontrolids.h"
#include "zsstemformatrows.h"
#include "zutf8cut.h"

namespace {

constexpr int32_t kInputWidthControl = 8;
constexpr int32_t kOutputWidthControl = 0;

}  // namespace

bool ZCSimRouting::IsWidthControl(const tqMixerNS::ZSMixerControl& control, bool& input)
{
    const ZSControlID& id = control.m_ControlRef;
    if (id.m_Element != -1 || id.m_SubElement != -1)
        return false;
    if (id.m_Section == tqMixerNS::eSection_Input && id.m_Param == kInputWidthControl)
    {
        input = true;
        return true;
    }
    if (id.m_Section == tqMixerNS::eSection_Output && (id.m_Param == kOutputWidthControl || id.m_Param == -1))
    {
        input = false;
        return true;
    }
    return false;
}

ZCSimControlStore::ZTKey ZCSimRouting::WidthKey(int32_t trackType, int32_t trackIndex, bool input)
{
    return {trackType, trackIndex, input ? tqMixerNS::eSection_Input : tqMixerNS::eSection_Output,
            -1,        -1,         input ? kInputWidthControl : kOutputWidthControl};
}

ZCSimControlStore::ZTKey ZCSimRouting::TapKey(int32_t trackType, int32_t trackIndex)
{
    // Kept, and so notified, at the output's tap control, which the patch grid follows.
    return {trackType, trackIndex, tqMixerNS::eSection_Output, -1, -1, tqMixerNS::eOutputControl_Tap};
}

bool ZCSimRouting::IsRoutingKey(const ZCSimControlStore::ZTKey& key)
{
    return IsWidthKey(key) || key == TapKey(key[0], key[1]);
}

void ZCSimRouting::TakeOldTaps(std::vector<std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>>& controls)
{
    // The taps the file gives at their own place; gathered only when it holds an old one, as
    // nearly every file holds none.
    if (std::none_of(controls.begin(), controls.end(), [](const auto& control) { return IsOldTap(control.first); }))
        return;
    std::set<ZCSimControlStore::ZTKey> taps;
    for (const auto& control : controls)
        if (control.first == TapKey(control.first[0], control.first[1]))
            taps.insert(control.first);
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [&taps](const auto& control) {
                                      return IsOldTap(control.first) && taps.count(TapOf(control.first)) != 0;
                                  }),
                   controls.end());
    for (auto& control : controls)
        if (IsOldTap(control.first))
            control.first = TapOf(control.first);
}

bool ZCSimRouting::IsWidthKey(const ZCSimControlStore::ZTKey& key)
{
    return key == WidthKey(key[0], key[1], true) || key == WidthKey(key[0], key[1], false);
}

bool ZCSimRouting::IsFreshWidth(const ZCSimControlStore::ZTKey& key, const ZCSimControlStore::ZSEntry& entry)
{
    return key[0] == tqMixerNS::eTrackType_Input && IsWidthKey(key) && entry.m_Value == kFreshWidth &&
           entry.m_Stem == 0 && entry.m_Text.empty();
}

bool ZCSimRouting::TakesWidth(double channels)
{
    // As wide as the widest layout the system knows: a strip of more channels is none the routing
    // menus, the patch grid or a session's reader could give back.
    constexpr uint32_t kWidest = tqMixerNS::StemFormatWidest();
    return channels >= 1.0 && channels <= kWidest && std::floor(channels) == channels;
}

namespace {

// A width or a tap as a message names it: "2", "2.5", "1e+300", "nan".
std::string ValueText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string ZCSimRouting::WhyNotValue(const ZCSimControlStore::ZTKey& key, double value)
{
    if (IsWidthKey(key))
        return TakesWidth(value) ? std::string()
                                 : "the width " + ValueText(value) + " is not a whole number of channels from 1 to " +
                                       std::to_string(tqMixerNS::StemFormatWidest());
    if (key != TapKey(key[0], key[1]) && !IsOldTap(key))
        return std::string();
    if (value >= kFirstTap && value <= kLastTap && std::floor(value) == value)
        return std::string();
    return "the tap " + ValueText(value) + " is not one a strip has: 0 input, 1 pre, 2 post or 3 post-pan";
}

bool ZCSimRouting::PutRead(ZCSimControlStore& controls, const ZCSimControlStore::ZTKey& key,
                           const ZCSimControlStore::ZSEntry& entry, const char* road)
{
    if (controls.Put(key, entry))
        return true;
    const std::string why = WhyNotValue(key, entry.m_Value);
    ZLOG(6, "simulated console: " << road << ": " << SimFile_ControlText(key).c_str() << " not taken: "
                                  << (why.empty() ? std::string("a request, not a value") : why).c_str());
    return false;
}

// The store's rule for what it takes (declared in zcsimstores.h): it lives beside the routing's
// rules so that every road into the store, whatever it reads from, is held to them. Only a
// strip's width or tap has a reason to be refused: every other control is taken as it comes.
bool ZCSimControlStore::Takes(const ZTKey& key, const ZSEntry& entry)
{
    return Keeps(key) && ZCSimRouting::WhyNotValue(key, entry.m_Value).empty();
}

int32_t ZCSimRouting::OwnStem(double channels)
{
    return tqMixerNS::StemFormatOwnOf(channels);
}

int32_t ZCSimRouting::SentStem(const tqMixerNS::ZSMixerControl& control)
{
    bool input = false;
    if (!IsWidthControl(control, input) || control.m_Size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
        return 0;
    // Kept as 0 when it is the width's own, as a file written before layouts were kept reads.
    const int32_t stem = static_cast<const tqMixerNS::ZSMixerControlExt&>(control).m_ExtB;
    return tqMixerNS::StemFormatIsOf(stem, control.m_Value) && stem != OwnStem(control.m_Value) ? stem : 0;
}

std::string ZCSimRouting::WhyNotLayout(const ZCSimControlStore::ZTKey& key, double value, const std::string& layout,
                                       int32_t& kept)
{
    // The text as the file gives it, a long one by its start.
    constexpr std::size_t kShownBytes = 24;
    const std::string named =
        "the layout" + (layout.empty()
                            ? std::string()
                            : " " + (layout.size() <= kShownBytes ? layout : Utf8Cut(layout, kShownBytes) + "\u2026"));
    if (!IsWidthKey(key))
        return named + " is given on a control that is no strip's width";
    // Written as the writers write a number: decimal digits alone.
    int32_t format = 0;
    const char* end = layout.data() + layout.size();
    const std::from_chars_result read = std::from_chars(layout.data(), end, format);
    const bool number = !layout.empty() && read.ec == std::errc() && read.ptr == end;
    if (number && tqMixerNS::StemFormatIsOf(format, value))
    {
        kept = format == OwnStem(value) ? 0 : format;
        return std::string();
    }
    std::vector<std::string> can;
    for (const tqMixerNS::ZSStemFormatRow& row : tqMixerNS::kStemFormatRows)
        if (row.m_Channels == value)
            can.push_back(std::to_string(row.m_Format));
    const std::string width = "a width of " + ValueText(value) + (value == 1 ? " channel" : " channels");
    if (can.empty())
        return named + " is given on " + width + ", which has no layout";
    return named + " is not one " + width + " can have: " + SimWords_OneOf(can);
}

void ZCSimRouting::FillStem(tqMixerNS::ZSMixerControl& control, const ZCSimControlStore::ZSEntry& entry)
{
    bool input = false;
    if (!IsWidthControl(control, input) || control.m_Size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
        return;
    static_cast<tqMixerNS::ZSMixerControlExt&>(control).m_ExtB =
        entry.m_Stem != 0 ? entry.m_Stem : OwnStem(entry.m_Value);
}

bool ZCSimRouting::IsLocked() const
{
    return m_pLock != nullptr && m_pLock->Guards(ZCSimLock::ePartRouting);
}

bool ZCSimRouting::IsRefused(const tqMixerNS::ZSMixerControl& control) const
{
    if (!IsLocked())
        return false;
    bool input = false;
    const ZSControlID& id = control.m_ControlRef;
    return IsWidthControl(control, input) ||
           IsRoutingKey({id.m_TrackType, id.m_TrackIndex, id.m_Section, id.m_Element, id.m_SubElement, id.m_Param});
}
