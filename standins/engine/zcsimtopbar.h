// What the simulated console answers to the top bar and takes from it: the DSP server's load, the
// lock options (flags only; the password never leaves the console), the current channel with its
// name and colour from the palette, and the tempo. Touched only under the console's
// engine lock; the console calls it where the parameter and control stores have no answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "zcsimstores.h"
#include "zemixercontrolids.h"
#include "zssurfaceids.h"

class ZCSimNotifier;
class ZSSurfaceEvent;
namespace tqMixerNS {
struct ZSMixerParam;
struct ZSMixerControl;
}  // namespace tqMixerNS

class ZCSimTopBar
{
public:
    static constexpr int32_t kNameSection = tqMixerNS::eSection_ChannelName;
    static constexpr int32_t kColourSection = tqMixerNS::eSection_Colour;
    static constexpr int kPaletteSize = 16;
    static constexpr double kDefaultTempo = 120.0;
    static constexpr double kMaxTempo = 999.0;
    // What a refused write answers: a tempo out of its range, a channel the configuration does not
    // hold.
    static constexpr int kOutOfRange = -19;
    // How many tracks of a type the console's configuration holds (the console's TracksOfType).
    using ZTTrackCount = std::function<int(int32_t trackType)>;

    // A new console run: the first input is current and the load readings start again.
    void Reset();

    // Reads the stores hold nothing for: the load (6014), lock options (4009), the palette (7045)
    // and the tempo (4019), each in the record its
    // type id names. False when the record is none of those; result is then left alone.
    bool GetParam(tqMixerNS::ZSMixerParam& record, int& result);
    // The code a write is refused with (a tempo that is not IsTempo), 0 otherwise.
    int CheckSet(const tqMixerNS::ZSMixerParam& record) const;
    // A tempo the console takes, wherever it comes from: above 0 and at most kMaxTempo.
    static constexpr bool IsTempo(double bpm) { return bpm > 0.0 && bpm <= kMaxTempo; }
    // Control reads nothing was stored for: a track's colour (section 18) and the current channel
    // (the application control with a track payload). False for any other.
    bool GetControl(tqMixerNS::ZSMixerControl& control) const;
    // The name (section 8) of a track whose name nothing stored: its default, "Ch 1" for the first
    // input, for the track types that have one and a track below the type's count. False for any
    // other control, which is then left alone.
    static bool GetDefaultName(tqMixerNS::ZSMixerControl& control, int tracksOfType);
    // The application control whose payload is the current channel.
    static bool IsCurrentChannelControl(const tqMixerNS::ZSMixerControl& control);
    // A track-colour write flagged as a preview (flag 8 at offset 8): shown, but nothing is dirty.
    static bool IsColourPreview(const tqMixerNS::ZSMixerControl& control);
    // A write of the application control with a track payload selects that channel: Select's answer
    // and changed. 0, unchanged, for any other write and a payload of no track (negative ids).
    int OnControlSet(const tqMixerNS::ZSMixerControl& control, const ZTTrackCount& tracksOfType, bool& changed);
    // Whether the track is a channel of a configuration that holds tracksOfType of its type.
    static bool IsChannel(const tqMixerNS::ZSTrackID& track, int tracksOfType);
    // Makes the track the current channel: 0, changed false when it already was (nothing to tell);
    // kOutOfRange, and nothing changes, for a track that is no channel (IsChannel).
    int Select(const tqMixerNS::ZSTrackID& track, int tracksOfType, bool& changed);
    // The top bar's rename (a string event 0, 1, 0): stores the current channel's name in the
    // control store. True when renamed; key then names the name control.
    bool OnRename(const ZSSurfaceEvent& event, ZCSimControlStore& controls, ZCSimControlStore::ZTKey& key) const;
    // Whether the event shows one of the tab views (value 1.0 on views 0 to 5); view then names it.
    static bool IsTabViewShown(const ZSSurfaceEvent& event, uint16_t& view);
    // Tells the program's top bar, on that view, the current channel's name.
    void EnqueueChannelInfo(ZCSimNotifier& notifier, const ZCSimControlStore& controls, uint16_t view) const;

    const tqMixerNS::ZSTrackID& CurrentChannel() const { return m_Current; }
    // A track's colour as every view shows it: the palette entry its colour control holds (the
    // index the program writes as the control's value), else its own; 0xRRGGBB.
    static uint32_t TrackRgb(const tqMixerNS::ZSTrackID& track, const ZCSimControlStore& controls);
    std::string ChannelName(const tqMixerNS::ZSTrackID& track, const ZCSimControlStore& controls) const;
    // The name a track has until it is renamed, wherever the console reports it ("Ch 1", "L-R",
    // "DCA 3"); empty for a track type without one.
    static std::string DefaultName(const tqMixerNS::ZSTrackID& track);

private:
    tqMixerNS::ZSTrackID m_Current{0, 0};
    uint32_t m_LoadReads = 0;
};
