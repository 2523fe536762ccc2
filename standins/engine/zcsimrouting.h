// The rules of the simulated console's channel widths: the strips' input width-and-layout control
// (section 0, control 8) and output width-and-layout control (section 7, control 0), which the
// routing menus read, the apply-assignment-actions command writes and the patch grid shows. A width
// and its layout (the stem format) are held where every control is, in the control store, so the
// state file, a session and a scene keep them as they keep the mix; this class holds no value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zcsimstores.h"
#include "zsmixercontrol.h"

class ZCSimLock;

class ZCSimRouting
{
public:
    // The console lock whose routing option holds the routing as it is; none refuses nothing.
    explicit ZCSimRouting(const ZCSimLock* lock = nullptr) : m_pLock(lock) {}

    // Whether the console's routing lock holds the routing (the assignments, every strip's width,
    // layout and tap) as it is: the one place every road asks.
    bool IsLocked() const;

    // True when the control addresses a strip's width. A read of the output side without a control
    // number (the width asked as a plain value) is answered alike.
    static bool IsWidthControl(const tqMixerNS::ZSMixerControl& control, bool& input);
    // The store's key of a track's input or output width.
    static ZCSimControlStore::ZTKey WidthKey(int32_t trackType, int32_t trackIndex, bool input);
    // The store's key of a strip's tap, which the patch grid sets.
    static ZCSimControlStore::ZTKey TapKey(int32_t trackType, int32_t trackIndex);
    // A file's controls as the console keeps them: a file written before the tap was kept where the
    // patch grid follows it holds a strip's tap at the delay section's control 9. Such an entry is
    // read as the strip's tap when the file gives none at the tap's own place, and dropped when it
    // does (that one was written later); none is left at the old place, so none is written back
    // there. The value is the same at both places: 0 input, 1 pre, 2 post, 3 post-pan. Called by
    // every reader once it has read the file's controls: a session and the current state (a list
    // of them in the file's order), a scene's snapshot (by key) and a preset (by its four ids,
    // section first, the channel being the one it is applied to).
    static void TakeOldTaps(std::vector<std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>>& controls);
    template <std::size_t N>
    static void TakeOldTaps(std::map<std::array<int32_t, N>, ZCSimControlStore::ZSEntry>& controls)
    {
        for (auto at = controls.begin(); at != controls.end();)
        {
            if (!IsOldTap(at->first))
            {
                ++at;
                continue;
            }
            // The tap's place sorts before the old one: the loop never meets what it puts there.
            controls.emplace(TapOf(at->first), std::move(at->second));
            at = controls.erase(at);
        }
    }
    // A strip's width or tap: which lines carry its signal and from where, part of the routing as
    // the assignments are (a scene's recall leaves it where it leaves them).
    static bool IsRoutingKey(const ZCSimControlStore::ZTKey& key);
    // The width a strip of a fresh console has: mono.
    static constexpr int32_t kFreshWidth = 1;
    // True when the entry is an input channel's width as a fresh console has it (mono, its own
    // layout), which the store holds as no entry at all: the console answers it so (a preset holds
    // it written out, so that a load that asks for the preset's routing has it).
    static bool IsFreshWidth(const ZCSimControlStore::ZTKey& key, const ZCSimControlStore::ZSEntry& entry);
    // True when the store's key is a strip's input or output width.
    static bool IsWidthKey(const ZCSimControlStore::ZTKey& key);
    // Whether a width control can hold the value: a whole number of channels, from one to the
    // widest layout's. A width of no channels is no strip the routing menus or the patch grid can
    // show.
    static bool TakesWidth(double channels);
    // The values a strip's tap has (the same at its place and at the one older files kept it):
    // 0 input, 1 pre, 2 post, 3 post-pan, the four the patch grid shows.
    static constexpr int32_t kFirstTap = 0;
    static constexpr int32_t kLastTap = 3;
    // The one rule of the values a strip's routing controls hold: what the store takes
    // (ZCSimControlStore::Takes) and what every reader of a file (the current state, a session, a
    // preset, a scene's snapshot) holds each control it reads to, so that nothing a reader passes
    // is dropped on its way into the store. A width is a whole number of channels from one to the
    // widest layout's; a tap, at its place or at the one older files kept it, is one of its four
    // values. Empty when the value is taken, else why not, in the program's words ("the width 9 is
    // not a whole number of channels from 1 to 8").
    static std::string WhyNotValue(const ZCSimControlStore::ZTKey& key, double value);
    // Puts a control that a file gave (a session's, the current state's, a scene's, a preset's)
    // into the store. Every reader refuses at its place a value the store would not take, so none
    // should come here; one that comes all the same is logged with its road (`road`) and reason,
    // never dropped without a word, and false says so.
    static bool PutRead(ZCSimControlStore& controls, const ZCSimControlStore::ZTKey& key,
                        const ZCSimControlStore::ZSEntry& entry, const char* road);
    // The layout a width of so many channels has of its own: mono, stereo, quad, 5.0, 5.1, 7.1;
    // 0 for a count that has none.
    static int32_t OwnStem(double channels);
    // The layout the store keeps of a control the program sent: a width's, when the record
    // carries one (a plain control record does not), it is a layout the width can have and it is
    // not the width's own; else 0, so the store holds no layout a file of it could not give back.
    static int32_t SentStem(const tqMixerNS::ZSMixerControl& control);
    // The one rule of a layout a file gives (a session, the current state, a preset, a scene's
    // snapshot) for the control at key holding value: taken only on a strip's width, and only as a
    // layout a width of that many channels can have. `layout` is the text the file gives. Empty when
    // taken, with kept the layout the store keeps (0 for the width's own, which the writers never
    // write: a second spelling of the same state); else why not, in the program's words.
    static std::string WhyNotLayout(const ZCSimControlStore::ZTKey& key, double value, const std::string& layout,
                                    int32_t& kept);
    // Fills a width control read from the store with its layout: the one kept, else the width's own.
    static void FillStem(tqMixerNS::ZSMixerControl& control, const ZCSimControlStore::ZSEntry& entry);
    // True when the control is a strip's width or tap and the routing lock holds it: a write of it
    // must change nothing, wherever it comes from.
    bool IsRefused(const tqMixerNS::ZSMixerControl& control) const;

private:
    // Where files written before the tap moved hold it: the delay section's control 9. The last
    // four ids of a key are its section, bank, channel and control number.
    static constexpr int32_t kOldTapControl = 9;
    template <std::size_t N>
    static bool IsOldTap(const std::array<int32_t, N>& key)
    {
        return key[N - 4] == tqMixerNS::eSection_Delay && key[N - 3] == -1 && key[N - 2] == -1 &&
               key[N - 1] == kOldTapControl;
    }
    // The key of the tap of the old tap's strip.
    template <std::size_t N>
    static std::array<int32_t, N> TapOf(const std::array<int32_t, N>& old)
    {
        static_assert(N == 4 || N == 6, "a preset's four ids or the store's six");
        const ZCSimControlStore::ZTKey tap = TapKey(N == 6 ? old[0] : 0, N == 6 ? old[1] : 0);
        std::array<int32_t, N> key{};
        std::copy(tap.end() - N, tap.end(), key.begin());
        return key;
    }

    const ZCSimLock* m_pLock = nullptr;
};
