// Tests of the surface identifiers: emptiness, equality and the orderings that key maps.
#include "zssurfaceids.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Builds identifiers for the tests below, which check when one counts as empty, how two compare,
// and what assignment and memory layout keep. A control identifier has seven 16-bit fields: view,
// sub view and five path elements. A path may be shorter than five, and the rest then keeps its
// default of 0xFFFF, but it must not be longer, since the copy loop does not check. Ordering looks
// at the fields in that sequence, which is what lets an identifier key a map.
ZSSurfaceControlID MakeControlID(uint16_t view, uint16_t subView, std::vector<uint16_t> path)
{
    ZSSurfaceControlID id;
    id.m_ViewID.m_View = view;
    id.m_ViewID.m_SubView = subView;
    for (size_t i = 0; i < path.size(); ++i)
        id.m_Path[i] = path[i];
    return id;
}

}  // namespace

TEST(SurfaceIds, DefaultsAreEmpty)
{
    EXPECT_TRUE(ZSStripID().IsEmpty());
    EXPECT_TRUE(ZSSurfaceViewID().IsEmpty());
    ZSSurfaceControlID a, b;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(tqMixerNS::ZSTrackID().IsEmpty());
    EXPECT_FALSE(tqMixerNS::ZSTrackID(0, -1).IsEmpty());

    // An identifier is empty only when every field is.
    a.m_Path[4] = 0;
    // Zero is a real value here; the default that counts as empty is 0xFFFF.
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_FALSE(ZSStripID(0xFFFF, 0).IsEmpty());
}

TEST(SurfaceIds, StripOrderIsLexicographicAndUnsigned)
{
    struct Case
    {
        ZSStripID a, b;
        bool less, equal;
    };
    // 0xFFFF has to be the greatest strip: read as a signed number it would be -1 and sort before
    // 5, failing the first row. Rows two and three show that the layer decides before the strip.
    const Case cases[] = {
        {ZSStripID(1, 5), ZSStripID(1, 0xFFFF), true, false},      {ZSStripID(1, 0xFFFF), ZSStripID(2, 0), true, false},
        {ZSStripID(2, 0), ZSStripID(1, 0xFFFF), false, false},     {ZSStripID(3, 3), ZSStripID(3, 3), false, true},
        {ZSStripID(0, 0xFFFF), ZSStripID(0xFFFF, 0), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.a.m_Layer << "," << c.a.m_Strip << " vs " << c.b.m_Layer << "," << c.b.m_Strip);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a <= c.b, c.less || c.equal);
        EXPECT_EQ(c.a > c.b, !c.less && !c.equal);
        EXPECT_EQ(c.a >= c.b, !c.less);
    }
}

TEST(SurfaceIds, ControlIdOrderTakesTheFirstUnequalField)
{
    struct Case
    {
        const char* what;
        ZSSurfaceControlID a, b;
        bool less;
    };
    // The checks after the loop use rows 0 and 5 by index, so new rows belong at the end.
    const Case cases[] = {
        {"only element 4 differs", MakeControlID(1, 2, {3, 4, 5, 6, 7}), MakeControlID(1, 2, {3, 4, 5, 6, 8}), true},
        {"view decides over later fields", MakeControlID(1, 9, {9, 9, 9, 9, 9}), MakeControlID(2, 0, {0, 0, 0, 0, 0}),
         true},
        {"view decides, reversed", MakeControlID(2, 0, {0, 0, 0, 0, 0}), MakeControlID(1, 9, {9, 9, 9, 9, 9}), false},
        {"sub view before path", MakeControlID(1, 1, {9}), MakeControlID(1, 2, {0}), true},
        {"empty sorts last", MakeControlID(0xFFFE, 0xFFFF, {}), MakeControlID(0xFFFF, 0xFFFF, {}), true},
        {"equal", MakeControlID(4, 0, {8}), MakeControlID(4, 0, {8}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a < c.b, c.less);
    }
    EXPECT_TRUE(cases[5].a == cases[5].b);
    EXPECT_FALSE(cases[0].a == cases[0].b);
}

TEST(SurfaceIds, ControlIdKeysAnOrderedMap)
{
    std::map<ZSSurfaceControlID, int> byId;
    byId[MakeControlID(4, 0, {8})] = 1;
    byId[MakeControlID(0, 0, {1})] = 2;
    // The same key as the first insertion, so it replaces 1 by 3 and the map keeps two entries.
    // The one with view 0 comes first.
    byId[MakeControlID(4, 0, {8})] = 3;
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId.begin()->second, 2);
    EXPECT_EQ(byId.rbegin()->second, 3);
}

TEST(SurfaceIds, AssignmentCopiesTheSevenFieldsAndKeepsTheTables)
{
    struct Derived : ZSSurfaceControlID
    {};
    ZSSurfaceControlID src = MakeControlID(1, 2, {3, 4, 5, 6, 7});
    Derived dst;
    // Assigns through the base reference, so the base operator runs on an object of a derived
    // type.
    static_cast<ZSSurfaceControlID&>(dst) = src;
    EXPECT_TRUE(dst == src);
    // The destination is still a Derived: its table pointer was not taken from the source.
    ZSSurfaceControlID* asBase = &dst;
    EXPECT_NE(dynamic_cast<Derived*>(asBase), nullptr);
}

TEST(SurfaceIds, ControlIdLayoutHasTheViewAt8AndThePathAt20)
{
    ZSSurfaceControlID id = MakeControlID(0x1111, 0x2222, {0x3333, 0x4444, 0x5555, 0x6666, 0x7777});
    const char* base = reinterpret_cast<const char*>(&id);
    // The identifier's own table pointer takes bytes 0 to 7. m_ViewID begins with another at 8,
    // which puts the view at 16, the sub view at 18 and the path at 20 to 29.
    EXPECT_EQ(reinterpret_cast<const char*>(&id.m_ViewID) - base, 8);
    EXPECT_EQ(reinterpret_cast<const char*>(&id.m_ViewID.m_View) - base, 16);
    EXPECT_EQ(reinterpret_cast<const char*>(&id.m_ViewID.m_SubView) - base, 18);
    EXPECT_EQ(reinterpret_cast<const char*>(&id.m_Path[0]) - base, 20);
    EXPECT_EQ(reinterpret_cast<const char*>(&id.m_Path[4]) - base, 28);
}
