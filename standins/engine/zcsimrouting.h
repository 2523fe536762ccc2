// The simulated console's channel widths and stems: the strips' input width-and-stem control
// (section 0, control 8) and output width-and-stem control (section 7, control 0), which the
// routing menus read and the apply-assignment-actions command writes. Touched only under the
// console's engine lock.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "zsmixercontrol.h"

class ZCSimLock;

class ZCSimRouting
{
public:
    // The console lock whose routing option holds the widths as they are; none refuses nothing.
    explicit ZCSimRouting(const ZCSimLock* lock = nullptr) : m_pLock(lock) {}

    struct ZSWidth
    {
        double m_Channels = 0.0;
        int32_t m_Stem = 0;
    };

    void Clear() { m_Widths.clear(); }
    // True when the control addresses a strip's width (answered or stored here). A read of the
    // output side without a control number (the width asked as a plain value) is answered alike.
    static bool IsWidthControl(const tqMixerNS::ZSMixerControl& control, bool& input);
    // Fills a width control from the model; false when the strip's width was never set.
    bool Read(tqMixerNS::ZSMixerControl& control) const;
    // True when the control is a strip's width and the routing lock holds it: a write of it must
    // change nothing, wherever it comes from.
    bool IsRefused(const tqMixerNS::ZSMixerControl& control) const;
    // Stores a strip's width; any other control is not the model's. Nothing while it is refused.
    void Write(const tqMixerNS::ZSMixerControl& control);
    // A scene recall or an undo put a control's value back: a strip's width that the control
    // addresses follows it (its stem stays), so reads answer the restored value.
    void OnValueRestored(const ZSControlID& id, double value);
    // A scene recall or an undo took the control back to a value never written: the strip's width
    // is as never set again, its stem with it.
    void OnValueCleared(const ZSControlID& id);

private:
    using ZTKey = std::pair<std::pair<int32_t, int32_t>, bool>;  // track, input side
    const ZCSimLock* m_pLock = nullptr;
    std::map<ZTKey, ZSWidth> m_Widths;
};
