// The rules of the simulated console's channel widths: the strips' input width-and-layout control
// (section 0, control 8) and output width-and-layout control (section 7, control 0), which the
// routing menus read, the apply-assignment-actions command writes and the patch grid shows. A width
// and its layout (the stem format) are held where every control is, in the control store, so the
// state file, a session and a scene keep them as they keep the mix; this class holds no value.
#pragma once

#include <cstdint>
#include <string>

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
    // A strip's width or tap: which lines carry its signal and from where, part of the routing as
    // the assignments are (a scene's recall leaves it where it leaves them).
    static bool IsRoutingKey(const ZCSimControlStore::ZTKey& key);
    // The width a strip of a fresh console has: mono.
    static constexpr int32_t kFreshWidth = 1;
    // True when the store's key is a strip's input or output width.
    static bool IsWidthKey(const ZCSimControlStore::ZTKey& key);
    // Whether a width control can hold the value: a whole number of channels, from one to the
    // widest layout's. A width of no channels is no strip the routing menus or the patch grid can
    // show.
    static bool TakesWidth(double channels);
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
    const ZCSimLock* m_pLock = nullptr;
};
