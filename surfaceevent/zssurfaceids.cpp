// Identifiers of strips, surface views and surface controls: construction, copying and the
// orderings that let them key ordered maps and sets.
#include "zssurfaceids.h"

namespace {
// Largest 16-bit value, so an empty field sorts after every other value in the orderings below.
constexpr uint16_t kEmpty16 = 0xFFFF;
}

// ---- ZSStripID ----

ZSStripID::ZSStripID() : m_Layer(kEmpty16), m_Strip(kEmpty16) {}
ZSStripID::ZSStripID(uint16_t layer, uint16_t strip) : m_Layer(layer), m_Strip(strip) {}
ZSStripID::ZSStripID(const ZSStripID& other) = default;
ZSStripID& ZSStripID::operator=(const ZSStripID& other) = default;

// Both halves must be empty: layer 0xFFFF with strip 3 does not count as empty.
bool ZSStripID::IsEmpty() const
{
    return m_Layer == kEmpty16 && m_Strip == kEmpty16;
}
bool ZSStripID::operator==(const ZSStripID& other) const
{
    return m_Layer == other.m_Layer && m_Strip == other.m_Strip;
}
bool ZSStripID::operator!=(const ZSStripID& other) const
{
    return !(*this == other);
}
// The strip counts only within the same layer, so (1, 9) comes before (2, 0).
bool ZSStripID::operator<(const ZSStripID& other) const
{
    return m_Layer != other.m_Layer ? m_Layer < other.m_Layer : m_Strip < other.m_Strip;
}
// This and the next two operators are derived from operator<, so a change to the order there
// carries over to them.
bool ZSStripID::operator<=(const ZSStripID& other) const
{
    return !(other < *this);
}
bool ZSStripID::operator>(const ZSStripID& other) const
{
    return other < *this;
}
bool ZSStripID::operator>=(const ZSStripID& other) const
{
    return !(*this < other);
}

// ---- ZSSurfaceViewID ----

ZSSurfaceViewID::ZSSurfaceViewID() : m_View(kEmpty16), m_SubView(kEmpty16) {}
ZSSurfaceViewID::ZSSurfaceViewID(uint16_t view, uint16_t subView) : m_View(view), m_SubView(subView) {}
ZSSurfaceViewID::ZSSurfaceViewID(const ZSSurfaceViewID& other) : m_View(other.m_View), m_SubView(other.m_SubView) {}
ZSSurfaceViewID& ZSSurfaceViewID::operator=(const ZSSurfaceViewID& other)
{
    m_View = other.m_View;
    m_SubView = other.m_SubView;
    return *this;
}
ZSSurfaceViewID::~ZSSurfaceViewID() = default;

bool ZSSurfaceViewID::IsEmpty() const
{
    return m_View == kEmpty16 && m_SubView == kEmpty16;
}
bool ZSSurfaceViewID::operator==(const ZSSurfaceViewID& other) const
{
    return m_View == other.m_View && m_SubView == other.m_SubView;
}
// The sub view decides only when the views are equal.
bool ZSSurfaceViewID::operator<(const ZSSurfaceViewID& other) const
{
    return m_View != other.m_View ? m_View < other.m_View : m_SubView < other.m_SubView;
}

// ---- ZSSurfaceControlID ----

namespace {
// The seven 16-bit fields in the order in which identifiers compare.
void Fields(const ZSSurfaceControlID& id, uint16_t (&out)[7])
{
    // Two view fields and five path fields fill the seven slots. The 7 is written out in the
    // callers too, so a change of kPathLength must reach them all.
    out[0] = id.m_ViewID.m_View;
    out[1] = id.m_ViewID.m_SubView;
    for (int i = 0; i < ZSSurfaceControlID::kPathLength; ++i)
        out[2 + i] = id.m_Path[i];
}
}  // namespace

// The view id's own constructor has already emptied its two fields; only the path is left to fill.
ZSSurfaceControlID::ZSSurfaceControlID()
{
    for (uint16_t& p : m_Path)
        p = kEmpty16;
}
ZSSurfaceControlID::ZSSurfaceControlID(const ZSSurfaceControlID& other) : m_ViewID(other.m_ViewID)
{
    for (int i = 0; i < kPathLength; ++i)
        m_Path[i] = other.m_Path[i];
}
ZSSurfaceControlID& ZSSurfaceControlID::operator=(const ZSSurfaceControlID& other)
{
    m_ViewID = other.m_ViewID;
    for (int i = 0; i < kPathLength; ++i)
        m_Path[i] = other.m_Path[i];
    return *this;
}
ZSSurfaceControlID::~ZSSurfaceControlID() = default;

// A single field other than 0xFFFF, in the view or the path, makes the id non-empty.
bool ZSSurfaceControlID::IsEmpty() const
{
    uint16_t f[7];
    Fields(*this, f);
    for (uint16_t v : f)
        if (v != kEmpty16)
            return false;
    return true;
}
// Comparing the listed fields leaves out the table pointers and the two pad bytes. Sharing Fields
// with operator< keeps both in step: ids are equal exactly when neither is less.
bool ZSSurfaceControlID::operator==(const ZSSurfaceControlID& other) const
{
    uint16_t a[7], b[7];
    Fields(*this, a);
    Fields(other, b);
    for (int i = 0; i < 7; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
bool ZSSurfaceControlID::operator<(const ZSSurfaceControlID& other) const
{
    uint16_t a[7], b[7];
    Fields(*this, a);
    Fields(other, b);
    // The first difference decides. With equal views and paths starting 1, 2 and 1, 3, slot 3
    // compares 2 with 3 and the later slots are not looked at.
    for (int i = 0; i < 7; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    // Equal ids must give false, as ordered maps and sets need a strict order.
    return false;
}
