// The scope and recall-safe selector and the RECALL SAFE page against a window whose lists and
// track counts the test sets: the section table, the sheets of both modes, the refresh, the
// writes of clicks and All/None, the routing confirmation and the list limits.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "commonutils_msgbox.h"
#include "zccustommsgbox.h"
#include "zcfakemainwnd.h"
#include "zcimagecontrast.h"
#include "zcrecallsafetab.h"
#include "zcscoperecallsafecommon.h"
#include "zcscripteddialogs.h"
#include "zcsectionbutton.h"
#include "zcsectiontable.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscope.h"

using namespace tqMixerNS;

namespace {

// Builds a control id from the parts a test cares about; a part left out stays -1, which stands
// for any. Cid(12, -1) is thus every DCA, Cid(12, 2) the DCA of index 2 alone, and Cid(-1, -1, 5,
// 0, -1, 2) one parameter of a section on whatever channel.
ZSControlID Cid(int tt, int ti, int s = -1, int e = -1, int se = -1, int p = -1)
{
    ZSControlID id;
    id.m_TrackType = tt;
    id.m_TrackIndex = ti;
    id.m_Section = s;
    id.m_Element = e;
    id.m_SubElement = se;
    id.m_Param = p;
    return id;
}

// A window whose scene count, recalled scene, track counts and lists the test sets; it records
// every list read and write.
class ZCListWnd : public ZCFakeMainWnd
{
public:
    // One recorded write. SetMixerParam fills it by position in braces, so the order of these
    // fields matters: a field put in the middle shifts the values behind it.
    struct ZSWrite
    {
        int m_Type;
        // The value the write was addressed with: a scene index for the scene's scope lists, -1
        // for the recall-safe lists, which belong to no scene.
        int m_Scene;
        uint32_t m_Count;
        // The list's flag as sent, 0 or 1; it stays -1 for a write that is neither a control id
        // list nor a routing list.
        int m_Recalled;
        std::vector<ZSControlID> m_Ids;
        // Source and destination track type of each assignment. The track indexes are not kept, so
        // a test can compare the routing categories but not the single channels in them.
        std::vector<std::pair<int, int>> m_Routes;
    };

    int GetSceneCount() override { return m_SceneCount; }
    // Answers from the members the test has set. Reads of the scope and recall-safe lists are
    // logged in m_Reads with their type and scene before they are answered, so a failing routing
    // read is logged as well.
    int GetMixerParam(ZSMixerParam* param) override
    {
        switch (param->m_Type)
        {
        case eMixerParamType_SceneRecalledIndex:
            // The value is filled in even when m_RecalledResult is a failure, so the selector has
            // to go by the returned code: with 2 here and -5 returned it must show no scene, not
            // scene 2.
            param->m_Value = m_Recalled;
            return m_RecalledResult;
        case eMixerParamType_NumTracksOfType:
        {
            auto* tracks = static_cast<ZSMixerParamNumTracksOfType*>(param);
            const auto it = m_Tracks.find(tracks->m_TrackType);
            // A track type absent from the map is a count that cannot be read, which is different
            // from a count of 0. Tests erase an entry for the first and set it to 0 for the
            // second.
            if (it == m_Tracks.end())
                return -5;
            tracks->m_Value = it->second;
            return 0;
        }
        case eMixerParamType_SceneScopeCIDs:
        case eMixerParamType_RecallSafeControlIDs:
        {
            m_Reads.emplace_back(param->m_Type, param->m_Value);
            auto* list = static_cast<ZSMixerParamCIDsScope*>(param);
            list->m_Count = static_cast<uint32_t>(m_List.size());
            // Copies the whole of m_List without a bound, so a test must keep it within the room
            // of the caller's record.
            std::copy(m_List.begin(), m_List.end(), list->m_ControlIDs);
            return 0;
        }
        case eMixerParamType_SceneScopeAsgs:
        case eMixerParamType_RecallSafeRoutings:
            m_Reads.emplace_back(param->m_Type, param->m_Value);
            // Only the count is filled in, not the assignments: the tests steer the Route button
            // by the number of routings alone.
            static_cast<ZSMixerParamAsgsScope*>(param)->m_Count = m_RoutingCount;
            return m_RoutingReadResult;
        case eMixerParamType_SceneScopePars:
        case eMixerParamType_RecallSafeMixerParams:
            m_Reads.emplace_back(param->m_Type, param->m_Value);
            static_cast<ZSMixerParamParsScope*>(param)->m_Count = 0;
            return 0;
        default:
            return -5;
        }
    }
    // Records the write first and then returns m_WriteResult, so a write made to fail still
    // appears in m_Writes. A test can therefore tell a write that failed from one that was never
    // sent.
    int SetMixerParam(ZSMixerParam* param) override
    {
        ZSWrite w{param->m_Type, param->m_Value, 0, -1, {}, {}};
        if (param->m_Type == eMixerParamType_SceneScopeCIDs || param->m_Type == eMixerParamType_RecallSafeControlIDs)
        {
            auto* list = static_cast<ZSMixerParamCIDsScope*>(param);
            w.m_Count = list->m_Count;
            w.m_Recalled = list->m_Recalled;
            // The ids are copied out of the caller's record, so the recorded write stays valid
            // after the call, whatever becomes of that record.
            w.m_Ids.assign(list->m_ControlIDs, list->m_ControlIDs + list->m_Count);
        }
        else if (param->m_Type == eMixerParamType_SceneScopeAsgs || param->m_Type == eMixerParamType_RecallSafeRoutings)
        {
            auto* list = static_cast<ZSMixerParamAsgsScope*>(param);
            w.m_Count = list->m_Count;
            w.m_Recalled = list->m_Recalled;
            for (uint32_t i = 0; i < list->m_Count; ++i)
                w.m_Routes.emplace_back(list->m_Assignments[i].m_Source.m_TrackType,
                                        list->m_Assignments[i].m_Destination.m_TrackType);
        }
        m_Writes.push_back(w);
        return m_WriteResult;
    }
    // Returns copies in the order of sending, so the result outlives a later m_Writes.clear().
    std::vector<ZSWrite> WritesOf(int type) const
    {
        std::vector<ZSWrite> out;
        for (const ZSWrite& w : m_Writes)
            if (w.m_Type == type)
                out.push_back(w);
        return out;
    }

    int m_SceneCount = 5;
    int m_Recalled = 1;
    int m_RecalledResult = 0;
    // Track counts by track type. With these, the console has 64 + 8 + 24 + 8 + 16 + 1 + 1 + 1 =
    // 123 channels, a number the All/None test counts on.
    std::map<int, int> m_Tracks{{0, 64}, {1, 8}, {2, 24}, {6, 8}, {12, 16}, {3, 1}, {4, 1}, {5, 1}};
    std::vector<ZSControlID> m_List;
    uint32_t m_RoutingCount = 0;
    int m_RoutingReadResult = 0;
    int m_WriteResult = 0;
    std::vector<std::pair<int, int>> m_Reads;
    std::vector<ZSWrite> m_Writes;
};

// Holds one selector on a fake window. Nothing is read or shown until a test calls
// RefreshControls, so the window's members are set first and the refresh comes after them.
class SelectorTest : public ::testing::Test
{
protected:
    // Replaces the selector by a new one in the given mode. The old one is destroyed here, so
    // buttons and groups fetched from it before the call must not be used afterwards; the settings
    // of m_Wnd stay.
    ZCScopeRecallSafeCommon& Make(bool recallSafe)
    {
        m_pSelector = std::make_unique<ZCScopeRecallSafeCommon>(nullptr, nullptr, &m_Wnd, recallSafe);
        return *m_pSelector;
    }
    // The id is the tile's number from 0 within its group, except in the main group, where it is
    // the track type (3, 4 or 5). An id without a tile gives null, which most callers use without
    // a check.
    QAbstractButton* Channel(int group, int id) { return m_pSelector->GetChannelButtonGroup(group)->button(id); }
    // Every section and channel button.
    std::vector<QAbstractButton*> AllButtons()
    {
        std::vector<QAbstractButton*> all;
        for (QAbstractButton* b : m_pSelector->GetSectionButtonGroup()->buttons())
            all.push_back(b);
        for (int g = 0; g < ZCBaseScopeRecallSafeCommon::eGroupCount; ++g)
            for (QAbstractButton* b : m_pSelector->GetChannelButtonGroup(g)->buttons())
                all.push_back(b);
        return all;
    }

    // Declared ahead of the selector, which holds a pointer to it: members are destroyed in
    // reverse order, so the selector goes first and never outlives its window.
    ZCListWnd m_Wnd;
    std::unique_ptr<ZCScopeRecallSafeCommon> m_pSelector;
};

}  // namespace

TEST(SectionTable, HoldsTheControlIdsOfEverySectionButtonInTableOrder)
{
    std::map<int, int> counts;
    std::vector<int> order;
    for (int i = 0; i < ZSSectionTable::kSectionRecordCount; ++i)
    {
        const int id = ZSSectionTable::Records()[i].m_ButtonId;
        ++counts[id];
        // An id is noted only when it differs from the one before. A button whose records were
        // split in two runs would so appear twice in the order and fail the comparison, even with
        // its count right.
        if (order.empty() || order.back() != id)
            order.push_back(id);
        EXPECT_EQ(ZSSectionTable::Records()[i].m_ControlID.m_Size, 32u);
    }
    const std::vector<int> expectedOrder{0,  4,  6,  15, 5,  1, 7, 8,  9,  10, 11, 12,
                                         13, 14, 16, 18, 19, 2, 3, 17, 21, 31, 23, 24};
    EXPECT_EQ(order, expectedOrder);  // each button's records together
    const std::map<int, int> expectedCounts{{0, 16}, {4, 9},  {6, 2},   {15, 1}, {5, 1},  {1, 1},  {7, 1},  {8, 1},
                                            {9, 1},  {10, 1}, {11, 1},  {12, 1}, {13, 1}, {14, 1}, {16, 5}, {18, 1},
                                            {19, 1}, {2, 64}, {3, 128}, {17, 2}, {21, 1}, {31, 1}, {23, 1}, {24, 1}};
    EXPECT_EQ(counts, expectedCounts);
    // Spot checks: the aux sends run controls outer, auxes inner; the mute group is a track type.
    EXPECT_EQ(ZSSectionTable::Records()[45].m_ControlID, Cid(-1, -1, 5, 0, -1, 0));
    // Eight records after the start of button 2's run the parameter has moved from 0 to 2 while
    // the element is back at 0: the run goes through its eight auxes for one control before it
    // takes the next.
    EXPECT_EQ(ZSSectionTable::Records()[53].m_ControlID, Cid(-1, -1, 5, 0, -1, 2));
    // Button 3's run starts here, since the 45 records before button 2 and its own 64 make 109.
    // Its auxes go on from element 8, where those of button 2 end.
    EXPECT_EQ(ZSSectionTable::Records()[109].m_ControlID, Cid(-1, -1, 5, 8, -1, 0));
    // Record 240 is the single one of button 31: 237 records lie before button 17, which has two,
    // and button 21 has one. It names track type 13 with any index and no section.
    EXPECT_EQ(ZSSectionTable::Records()[240].m_ControlID, Cid(13, -1));
}

TEST_F(SelectorTest, EverySectionIdHasItsButtonAndRouteNone)
{
    Make(true);
    QButtonGroup* group = m_pSelector->GetSectionButtonGroup();
    // The table gives 24 different ids; the 25th button is Route, which has no record in the table
    // and so no control id.
    EXPECT_EQ(group->buttons().size(), 25);
    EXPECT_FALSE(group->exclusive());
    for (int i = 0; i < ZSSectionTable::kSectionRecordCount; ++i)
        EXPECT_NE(group->button(ZSSectionTable::Records()[i].m_ButtonId), nullptr) << i;
    // Gaps in the numbering: these ids fall within the range in use but belong to no button, so
    // code that runs over ids must expect null.
    for (int id : {22, 25, 26, 27, 28, 29, 30})
        EXPECT_EQ(group->button(id), nullptr) << id;
    EXPECT_FALSE(group->button(ZSSectionTable::kRouteButtonId)->property("ControlID").isValid());
    EXPECT_EQ(group->button(0)->property("ControlID").value<ZSControlID>(), Cid(-1, -1, 0, 0, 0, 0));
    // The main group is looked up by track type, so 4 is the centre bus, while the aux group
    // counts from 0 and its button 23 is the 24th aux.
    EXPECT_EQ(m_pSelector->GetChannelButtonGroup(ZCBaseScopeRecallSafeCommon::eGroupMain)->button(4)->objectName(),
              QStringLiteral("CenterChannel_Btn"));
    EXPECT_EQ(m_pSelector->GetChannelButtonGroup(ZCBaseScopeRecallSafeCommon::eGroupAux)->button(23)->objectName(),
              QStringLiteral("AuxChannel_Btn_24"));
}

// Puts each of the 25 tiles in each state, takes its picture and compares the pictures pairwise.
// Text is asserted empty on the way, so the difference has to come from the caption the tile
// paints itself.
TEST_F(SelectorTest, EverySectionTileSaysItsSectionInEveryState)
{
    // The generated images carry no words: without the caption every tile of a state looks alike.
    for (bool recallSafe : {false, true})
    {
        Make(recallSafe);
        m_pSelector->resize(823, 440);
        m_pSelector->RefreshControls();  // clears every button's text
        const struct
        {
            bool enabled, checked;
            QColor caption;
        } states[] = {
            {true, false, QColor(0xa2, 0xa7, 0xad)},
            {true, true, QColor(0xe8, 0xe8, 0xe8)},
            {false, false, QColor(0x62, 0x67, 0x6d)},
        };
        for (const auto& state : states)
        {
            std::set<QString> captions;
            std::vector<QImage> faces;
            for (QAbstractButton* b : m_pSelector->GetSectionButtonGroup()->buttons())
            {
                auto* tile = qobject_cast<ZCSectionButton*>(b);
                ASSERT_NE(tile, nullptr) << b->objectName().toStdString();
                EXPECT_TRUE(tile->text().isEmpty());
                // The state is set by hand, so the picture does not depend on what the refresh
                // made of the lists; enabled and checked together also decide the caption's
                // colour.
                tile->setEnabled(state.enabled);
                tile->setChecked(state.checked);
                EXPECT_EQ(tile->CaptionColor(), state.caption) << tile->objectName().toStdString();
                captions.insert(tile->GetCaption());
                faces.push_back(tile->grab().toImage());
            }
            // A set drops duplicates, so 25 entries mean that no two tiles share a caption; the
            // next check rules out that one of the 25 is the empty string.
            EXPECT_EQ(captions.size(), 25u);
            EXPECT_EQ(captions.count(QString()), 0u);
            for (std::size_t i = 0; i < faces.size(); ++i)
                for (std::size_t j = i + 1; j < faces.size(); ++j)
                    EXPECT_NE(faces[i], faces[j]) << "tiles " << i << " and " << j << " look alike";
        }
    }
    EXPECT_EQ(
        qobject_cast<ZCSectionButton*>(m_pSelector->GetSectionButton(ZSSectionTable::kRouteButtonId))->GetCaption(),
        QStringLiteral("Route"));
}

// The two modes differ in the images their style sheets name, while the All/None button wears the
// same sheet in both. A sheet naming an absent image would merely paint nothing, so the files are
// looked up one by one.
TEST_F(SelectorTest, EachModeHasItsSheetsAndEveryImageExists)
{
    const struct
    {
        bool recallSafe;
        const char* tavik;
        const char* mtxInput;
        const char* channelOn;
    } modes[] = {{false, "tavik_on.png", "mtx_input_on.png", "channel_scope_on.png"},
                 {true, "tavik_on_rc.png", "mtx_input_on_rc.png", "channel_recall_safe_on.png"}};
    QString allNone;
    for (const auto& m : modes)
    {
        Make(m.recallSafe);
        EXPECT_TRUE(m_pSelector->GetSectionButton(21)->styleSheet().contains(QLatin1String(m.tavik)));
        EXPECT_TRUE(m_pSelector->GetSectionButton(6)->styleSheet().contains(QLatin1String(m.mtxInput)));
        EXPECT_TRUE(m_pSelector->findChild<QFrame*>(QStringLiteral("InputChannelsFrame"))
                        ->styleSheet()
                        .contains(QLatin1String(m.channelOn)));
        // Empty in the first round, when there is no sheet to compare with yet; the second round
        // compares recall safe with scope.
        if (!allNone.isEmpty())
        {
            EXPECT_EQ(m_pSelector->GetAllNoneButton()->styleSheet(), allNone);
        }
        allNone = m_pSelector->GetAllNoneButton()->styleSheet();
        EXPECT_TRUE(allNone.contains(QLatin1String("all_none_up.png")));
        // An id of -1 means the button is not in the group. All/None must stay out of it, or loops
        // over the section buttons would take it for a section.
        EXPECT_EQ(m_pSelector->GetSectionButtonGroup()->id(m_pSelector->GetAllNoneButton()), -1);
    }
    // Despite its name, the list gathers every image the sheets need; only the loop at the end
    // finds out whether one is absent.
    QStringList missing;
    for (int i = 0; i < ZSSectionTable::kSectionButtonCount; ++i)
    {
        // The image name is the button's object name without its last six characters, in lower
        // case. Renaming a button therefore asks for renamed images as well.
        const QString base = QString::fromLatin1(ZSSectionTable::Buttons()[i].m_ObjectName).chopped(6).toLower();
        for (const char* state : {"_off", "_on", "_on_rc", "_dis"})
            missing << base + QLatin1String(state);
    }
    missing << "channel_scope_on"
            << "channel_recall_safe_on"
            << "channel_recall_safe_off"
            << "channel_recall_safe_dis"
            << "all_none_up"
            << "all_none_down"
            << "all_none_dis";
    // 25 section buttons with four states each make 100, and the seven shared images bring it to
    // 107. A button added to the table changes this number.
    EXPECT_EQ(missing.size(), 107);
    for (const QString& name : missing)
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/Resources/Images/ShowTab_KQ/%1.png").arg(name)))
            << name.toStdString();
}

TEST_F(SelectorTest, TilesAreReadableInEveryStateAndOnlyAnOnTilesBarIsAmber)
{
    // Most tiles of a scene's scope are on: an on tile lit all over in the accent would light up
    // the whole page, so on is a bar along the tile's bottom and a brighter caption.
    const QColor accent(0xf0, 0xa0, 0x30);
    for (bool recallSafe : {false, true})
    {
        Make(recallSafe);
        m_pSelector->resize(823, 440);
        m_pSelector->RefreshControls();
        // Tile 11 carries the number 12, as the tiles count from 0 and their texts from 1. The two
        // digits make it a harder case for legibility than a single one.
        auto* channel = qobject_cast<QPushButton*>(Channel(ZCBaseScopeRecallSafeCommon::eGroupInput, 11));
        auto* section = m_pSelector->GetSectionButton(0);
        ASSERT_NE(channel, nullptr);
        for (bool checked : {false, true})
        {
            const std::string state = std::string(recallSafe ? "recall safe" : "scope") + (checked ? ", on" : ", off");
            for (QPushButton* tile : {channel, section})
            {
                tile->setEnabled(true);
                tile->setChecked(checked);
                if (tile == channel)
                    tile->setText(QStringLiteral("12"));
                const QImage image = tile->grab().toImage();
                // The caption's band, clear of the bevel, the ring and the bar.
                const QRect caption(image.width() / 6, image.height() / 5, image.width() * 2 / 3, image.height() / 2);
                // On a tile of 60 by 40 the measured band starts at 10, 8 and is 40 wide and 20
                // high, so neither the edge nor the accent bar at the bottom counts towards the
                // contrast.
                EXPECT_GE(tqMixerTest::TextContrast(image, caption), 4.5)
                    << tile->objectName().toStdString() << ", " << state;
                // The upper bound holds for on and off alike; the lower one further down only for
                // on. Together they keep the accent of an on tile between 2 and 20 percent of its
                // area.
                EXPECT_LT(tqMixerTest::ShareOfColour(image, accent), 0.2)
                    << tile->objectName().toStdString() << ", " << state;
                if (checked)
                {
                    EXPECT_GT(tqMixerTest::ShareOfColour(image, accent), 0.02)
                        << tile->objectName().toStdString() << ", " << state << ": no accent bar";
                }
            }
        }
        EXPECT_EQ(m_pSelector->GetAllNoneButton()->font().family(), QStringLiteral("Arial"));
    }
}

// Checks for each group that tiles from the console's count on are hidden: with 16 auxes the tiles
// 16 to 23 go, with no matrix all eight go. A count that cannot be read hides nothing, so a failed
// read does not empty the page.
TEST_F(SelectorTest, ShowsOnlyTheChannelTilesOfChannelsTheConsoleHas)
{
    using G = ZCBaseScopeRecallSafeCommon;
    const struct
    {
        int group;
        int trackType;
        int count;  // -1: the count cannot be read
        int tiles;  // the group's tiles
    } cases[] = {
        {G::eGroupInput, 0, 32, 64}, {G::eGroupInput, 0, 64, 64}, {G::eGroupInput, 0, -1, 64},
        {G::eGroupAux, 2, 16, 24},   {G::eGroupDCA, 12, 8, 16},   {G::eGroupMatrix, 6, 0, 8},
    };
    for (bool recallSafe : {false, true})
        for (const auto& c : cases)
        {
            // Set afresh for each case, because the one before has erased or lowered an entry that
            // would otherwise carry over.
            m_Wnd.m_Tracks = {{0, 64}, {1, 8}, {2, 24}, {6, 8}, {12, 16}, {3, 1}, {4, 1}, {5, 1}};
            if (c.count < 0)
                m_Wnd.m_Tracks.erase(c.trackType);
            else
                m_Wnd.m_Tracks[c.trackType] = c.count;
            Make(recallSafe);
            m_pSelector->RefreshControls();
            QButtonGroup* group = m_pSelector->GetChannelButtonGroup(c.group);
            ASSERT_EQ(group->buttons().size(), c.tiles);
            // Asks isHidden and not isVisible: the selector itself is never shown here, so
            // isVisible would be false for every tile, whereas isHidden tells which ones were
            // hidden on their own account.
            for (int id = 0; id < c.tiles; ++id)
                EXPECT_EQ(group->button(id)->isHidden(), c.count >= 0 && id >= c.count)
                    << "group " << c.group << " with " << c.count << " channels, tile " << id + 1;
        }
    // The main tiles: a console without a centre bus shows no centre tile.
    m_Wnd.m_Tracks = {{0, 64}, {1, 8}, {2, 24}, {6, 8}, {12, 16}, {3, 1}, {4, 0}, {5, 1}};
    Make(false);
    m_pSelector->RefreshControls();
    EXPECT_FALSE(Channel(G::eGroupMain, 3)->isHidden());
    EXPECT_TRUE(Channel(G::eGroupMain, 4)->isHidden());
    EXPECT_FALSE(Channel(G::eGroupMain, 5)->isHidden());
}

TEST_F(SelectorTest, RefreshTruthTable)
{
    using G = ZCBaseScopeRecallSafeCommon;
    Make(false);
    // No scenes: all disabled, unchecked, without text.
    m_Wnd.m_SceneCount = 0;
    m_pSelector->RefreshControls();
    for (QAbstractButton* b : AllButtons())
    {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
        EXPECT_TRUE(b->text().isEmpty());
    }
    EXPECT_FALSE(m_pSelector->GetAllNoneButton()->isEnabled());

    // Nothing selected: the recalled scene, clamped; unreadable: nothing shown.
    const struct
    {
        int selected;
        int recalled;
        int recalledResult;
        int shown;
    } selections[] = {{-1, 1, 0, 1}, {9, 7, 0, 4}, {-1, 2, -5, -1}, {3, 0, 0, 3}};
    // The same selector runs through the cases. A selection within the five scenes wins (3 stays 3
    // though 0 is recalled); -1 falls back to the recalled scene; 9 with 7 recalled ends at 4, the
    // last scene.
    for (const auto& s : selections)
    {
        m_Wnd.m_SceneCount = 5;
        m_Wnd.m_Recalled = s.recalled;
        m_Wnd.m_RecalledResult = s.recalledResult;
        m_pSelector->OnSelectedSceneChanged(s.selected);
        m_pSelector->RefreshControls();
        EXPECT_EQ(m_pSelector->GetSelectedScene(), s.shown) << s.selected;
        // Shown scene -1 means none could be determined; the controls are then disabled, so a
        // click cannot write to a scene that is not known.
        EXPECT_EQ(m_pSelector->GetAllNoneButton()->isEnabled(), s.shown != -1) << s.selected;
        EXPECT_EQ(m_pSelector->GetSectionButton(0)->isEnabled(), s.shown != -1) << s.selected;
    }
    m_Wnd.m_RecalledResult = 0;

    // An empty list: checked in scene-scope mode, unchecked in recall-safe mode.
    for (bool recallSafe : {false, true})
    {
        Make(recallSafe);
        m_pSelector->RefreshControls();
        for (QAbstractButton* b : AllButtons())
        {
            // Route is left out because its state comes from the routing list, not from the
            // control ids that are empty here.
            if (m_pSelector->GetSectionButtonGroup()->id(b) != ZSSectionTable::kRouteButtonId)
            {
                // The list holds what a recall leaves alone. Nothing listed means everything is in
                // the scope, so all are checked, but also that nothing is recall safe, so none is.
                EXPECT_EQ(b->isChecked(), !recallSafe) << b->objectName().toStdString();
            }
        }
    }

    // 40 inputs, the aux numbering, main buses only where the console has a track.
    m_Wnd.m_Tracks[0] = 40;
    m_Wnd.m_Tracks[4] = 0;
    m_pSelector->RefreshControls();
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(Channel(G::eGroupInput, i)->isEnabled(), i < 40) << i;
        EXPECT_EQ(Channel(G::eGroupInput, i)->text(), i < 40 ? QString::number(i + 1) : QString()) << i;
    }
    // The aux texts start again at 1 after the eighth: tile 7 shows 8, tile 8 shows 1 and tile 23
    // shows 16. The tile's id, and the index written for it, run on without a break.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(Channel(G::eGroupAux, i)->text(), QString::number(i < 8 ? i + 1 : i - 7)) << i;
    EXPECT_EQ(Channel(G::eGroupMain, 3)->text(), QStringLiteral("LR"));
    EXPECT_FALSE(Channel(G::eGroupMain, 4)->isEnabled());
    EXPECT_TRUE(Channel(G::eGroupMain, 4)->text().isEmpty());
    EXPECT_EQ(Channel(G::eGroupMain, 5)->text(), QStringLiteral("M"));
}

TEST_F(SelectorTest, OnlyTheFirstControlIdDecidesASectionButton)
{
    Make(true);
    const ZSSectionControlRecord* preamp = ZSSectionTable::Records();
    // One of the button's 16 ids is enough as long as it is the first one; the entry for input 3
    // checks its channel tile independently of that.
    m_Wnd.m_List = {preamp[0].m_ControlID, Cid(0, 3)};
    m_pSelector->RefreshControls();
    EXPECT_TRUE(m_pSelector->GetSectionButton(0)->isChecked());
    EXPECT_TRUE(Channel(ZCBaseScopeRecallSafeCommon::eGroupInput, 3)->isChecked());
    m_Wnd.m_List.clear();
    // The other way round: 15 of the 16 ids are listed, but the first is absent, so the button
    // stays off.
    for (int i = 1; i < 16; ++i)
        m_Wnd.m_List.push_back(preamp[i].m_ControlID);
    m_pSelector->RefreshControls();
    EXPECT_FALSE(m_pSelector->GetSectionButton(0)->isChecked());
}

// A list entry that names a track type and any index (-1) takes every channel of that type in,
// as the console reads it: a scene whose scope leaves the DCAs alone shows no DCA included.
TEST_F(SelectorTest, AnEntryForEveryChannelOfATypeTakesEachOfThemIn)
{
    using G = ZCBaseScopeRecallSafeCommon;
    // An entry counts for a channel only when it names the whole channel. With a section in it, as
    // in the third case, it concerns that section alone and lights no tile; with any track type
    // and index 3 it takes in DCA 3 and input 3 alike.
    const struct
    {
        const char* name;
        std::vector<ZSControlID> list;
        std::set<int> dcasInList;  // of DCAs 0 to 15
        bool input3InList;
    } cases[] = {
        {"every DCA", {Cid(12, -1)}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, false},
        {"DCA 3 alone", {Cid(12, 2)}, {2}, false},
        {"one section of every DCA", {Cid(12, -1, 7)}, {}, false},
        {"any track type, index 3", {Cid(-1, 3)}, {3}, true},
    };
    for (bool recallSafe : {false, true})
    {
        Make(recallSafe);
        for (const auto& c : cases)
        {
            m_Wnd.m_List = c.list;
            m_pSelector->RefreshControls();
            // A listed channel is checked in recall-safe mode and unchecked in scope mode, so the
            // comparison with recallSafe covers both: in the list and recall safe gives on, in the
            // list and scope gives off.
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(Channel(G::eGroupDCA, i)->isChecked(), (c.dcasInList.count(i) != 0) == recallSafe)
                    << c.name << " DCA " << i << " recall safe " << recallSafe;
            EXPECT_EQ(Channel(G::eGroupInput, 3)->isChecked(), c.input3InList == recallSafe) << c.name;
            // Input 2 is in none of the lists, so it shows the state of an unlisted channel: on in
            // scope mode, off in recall-safe mode.
            EXPECT_EQ(Channel(G::eGroupInput, 2)->isChecked(), !recallSafe) << c.name;
        }
    }
}

// Each block of channel buttons says which channels it holds, in a caption just above it that
// touches none of the buttons.
TEST_F(SelectorTest, EachBlockOfChannelButtonsHasItsCaptionAboveIt)
{
    const struct
    {
        const char* frame;
        const char* caption;
    } cases[] = {
        {"InputChannelsFrame", "INPUTS"}, {"GroupChannelsFrame", "GROUPS"}, {"AuxChannelsFrame", "AUXES"},
        {"MtxChannelsFrame", "MATRIX"},   {"DCAChannelsFrame", "DCAS"},     {"MainChannelsFrame", "MAIN"},
    };
    for (bool recallSafe : {false, true})
    {
        Make(recallSafe);
        m_pSelector->resize(921, 489);
        // The selector has to be shown, since isVisible of the captions and buttons depends on it.
        m_pSelector->show();
        for (const auto& c : cases)
        {
            auto* frame = m_pSelector->findChild<QFrame*>(QString::fromLatin1(c.frame));
            ASSERT_NE(frame, nullptr) << c.frame;
            QLabel* caption = nullptr;
            for (QLabel* label : m_pSelector->findChildren<QLabel*>())
                if (label->text() == QString::fromLatin1(c.caption))
                    caption = label;
            ASSERT_NE(caption, nullptr) << c.caption;
            EXPECT_TRUE(caption->isVisible()) << c.caption;
            const QRect at = caption->geometry();
            // Both rectangles are in the coordinates of the selector. For a frame that starts at
            // 100 the caption may end anywhere from 92 to 100.
            EXPECT_LE(at.bottom(), frame->geometry().top()) << c.caption;
            EXPECT_GE(at.bottom(), frame->geometry().top() - 8) << c.caption;
            EXPECT_EQ(at.left(), frame->geometry().left()) << c.caption;
            EXPECT_GE(at.width(), caption->fontMetrics().horizontalAdvance(caption->text())) << c.caption;
            for (QAbstractButton* b : AllButtons())
            {
                // Hidden tiles are passed over, as they cover nothing on the screen wherever their
                // rectangle lies.
                if (b->isVisible())
                {
                    EXPECT_FALSE(QRect(b->mapTo(m_pSelector.get(), QPoint(0, 0)), b->size()).intersects(at))
                        << c.caption << " over " << b->objectName().toStdString();
                }
            }
        }
    }
}

// A click toggles the button first and then writes its ids with the matching flag: unchecking
// sends 0, which adds them to the list of what a recall leaves alone. If the write fails, the
// button is put back, so the page keeps showing what the console holds.
TEST_F(SelectorTest, ClicksWriteTheirIdsAndAFailedWriteRevertsTheButton)
{
    Make(false);
    m_Wnd.m_Recalled = 2;
    m_pSelector->RefreshControls();  // scene 2, empty list: all in scope
    QAbstractButton* aux9 = Channel(ZCBaseScopeRecallSafeCommon::eGroupAux, 8);
    QTest::mouseClick(aux9, Qt::LeftButton);
    ASSERT_EQ(m_Wnd.m_Writes.size(), 1u);
    // A reference into the vector, good only until the next write is recorded, which may move the
    // elements; hence all checks on it stand before the next click.
    const ZCListWnd::ZSWrite& w = m_Wnd.m_Writes.back();
    EXPECT_EQ(w.m_Type, eMixerParamType_SceneScopeCIDs);
    EXPECT_EQ(w.m_Scene, 2);
    EXPECT_EQ(w.m_Recalled, 0);  // out of the scope: the list of what the recall leaves alone grows
    // The tile shows the text 1, but what goes out is track type 2 with index 8, taken from the
    // tile's id.
    EXPECT_EQ(w.m_Ids, std::vector<ZSControlID>{Cid(2, 8)});
    EXPECT_FALSE(aux9->isChecked());

    QTest::mouseClick(m_pSelector->GetSectionButton(16), Qt::LeftButton);  // Pan: its five ids
    EXPECT_EQ(m_Wnd.m_Writes.back().m_Ids.size(), 5u);
    QTest::mouseClick(Channel(ZCBaseScopeRecallSafeCommon::eGroupMain, 5), Qt::LeftButton);
    // A main tile's id is its track type, and there is one track of each, so the index sent is 0.
    EXPECT_EQ(m_Wnd.m_Writes.back().m_Ids, std::vector<ZSControlID>{Cid(5, 0)});

    m_Wnd.m_WriteResult = -7;
    for (QAbstractButton* b : std::vector<QAbstractButton*>{Channel(ZCBaseScopeRecallSafeCommon::eGroupInput, 0),
                                                            m_pSelector->GetSectionButton(1)})
    {
        // The state before the click is kept rather than assumed, since the earlier clicks have
        // changed some of the buttons.
        const bool before = b->isChecked();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(b->isChecked(), before) << b->objectName().toStdString();
    }
}

// One press sends every section id and every channel in a single list, followed by the routings.
// The direction depends on what is shown: with everything on it switches all off, and with a
// single tile off it switches all on.
TEST_F(SelectorTest, AllNoneSendsEverySectionAndChannelInOneWrite)
{
    const std::vector<ZSControlID> first{Cid(-1, -1, 0, 0, 0, 0)};
    Make(false);
    m_pSelector->RefreshControls();  // empty list, scene scope: everything is in the scope
    m_pSelector->OnAllNoneBtnClicked();
    auto writes = m_Wnd.WritesOf(eMixerParamType_SceneScopeCIDs);
    ASSERT_EQ(writes.size(), 1u);
    // 243 section ids and the 123 channels of the default track counts.
    EXPECT_EQ(writes[0].m_Count, 366u);
    EXPECT_EQ(writes[0].m_Recalled, 0);  // None
    EXPECT_EQ(writes[0].m_Ids.front(), Cid(-1, -1, 0, 0, 0, 0));
    // The sections come first, at 0 to 242, so index 243 is the first channel, input 0; the last
    // entry is the single track of type 5.
    EXPECT_EQ(writes[0].m_Ids[243], Cid(0, 0));
    EXPECT_EQ(writes[0].m_Ids.back(), Cid(5, 0));
    auto routes = m_Wnd.WritesOf(eMixerParamType_SceneScopeAsgs);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].m_Recalled, 0);

    m_Wnd.m_Writes.clear();
    // A listed DCA is unchecked in scope mode, so not everything is on any more and the press
    // means All, sent with flag 1.
    m_Wnd.m_List = {Cid(12, 3)};  // one DCA out of the scope: All
    m_pSelector->RefreshControls();
    m_pSelector->OnAllNoneBtnClicked();
    writes = m_Wnd.WritesOf(eMixerParamType_SceneScopeCIDs);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].m_Recalled, 1);

    m_Wnd.m_Writes.clear();
    m_Wnd.m_WriteResult = -7;  // a failed write touches no routing
    m_pSelector->OnAllNoneBtnClicked();
    // The one write is the failed control id list. Had the routings been sent regardless, there
    // would be two, and the two lists could disagree.
    EXPECT_EQ(m_Wnd.m_Writes.size(), 1u);
}

TEST_F(SelectorTest, ListLimitsOf2048)
{
    Make(true);
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    // One id above the limit is refused as a whole, before anything is sent: the list is not cut
    // to fit, which would leave some channels out unnoticed.
    EXPECT_EQ(m_pSelector->SetMixerParamTrackParamRecallSafe(std::vector<ZSControlID>(2049, Cid(0, 0)), true), -19);
    EXPECT_TRUE(m_Wnd.m_Writes.empty());
    EXPECT_TRUE(log.Contains("Too many control IDs"));
    EXPECT_EQ(m_pSelector->SetMixerParamTrackParamRecallSafe(std::vector<ZSControlID>(2048, Cid(0, 0)), true), 0);
    ASSERT_EQ(m_Wnd.m_Writes.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Writes[0].m_Count, 2048u);

    // Reading: the 243 section ids and every track must fit.
    std::vector<ZSControlID> out;
    // The map now has inputs only, and the types that cannot be read add nothing: 243 + 1805 =
    // 2048 just fits, and one input more makes 2049.
    m_Wnd.m_Tracks = {{0, 1805}};
    EXPECT_EQ(m_pSelector->GetRecallSafeControlIDs(out), 0);
    m_Wnd.m_Reads.clear();
    m_Wnd.m_Tracks = {{0, 1806}};
    EXPECT_EQ(m_pSelector->GetRecallSafeControlIDs(out), -19);
    // The size is checked before the window is asked, so a console too large for the list causes
    // no read at all.
    EXPECT_TRUE(m_Wnd.m_Reads.empty());

    // Off the GUI thread the list writers send nothing.
    int result = 0;
    // The thread is joined within the same statement, so result is written before it is read. The
    // call returns -1, and the write count stays at the one from before.
    std::thread([&] { result = m_pSelector->SetMixerParamTrackParamRecallSafe({Cid(0, 0)}, true); }).join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(m_Wnd.m_Writes.size(), 1u);
}

TEST_F(SelectorTest, RoutingWritesAndTheRecallSafeConfirmation)
{
    // Pairs of source and destination track type, with -1 for any source. The order counts, since
    // the recorded routes are compared as a whole.
    const std::vector<std::pair<int, int>> categories{{0, 2}, {0, 1}, {0, 6}, {0, 3}, {2, 2}, {2, 6},   {2, 3},  {1, 2},
                                                      {1, 6}, {1, 3}, {3, 6}, {4, 6}, {5, 6}, {-1, 12}, {-1, 13}};
    // Scene scope: both states send the categories, without a question.
    Make(false);
    m_pSelector->RefreshControls();
    for (bool checked : {true, false})
    {
        m_Wnd.m_Writes.clear();
        m_pSelector->RequestRouteStateChange(false, checked);
        ASSERT_EQ(m_Wnd.m_Writes.size(), 1u);
        EXPECT_EQ(m_Wnd.m_Writes[0].m_Type, eMixerParamType_SceneScopeAsgs);
        EXPECT_EQ(m_Wnd.m_Writes[0].m_Scene, 1);
        EXPECT_EQ(m_Wnd.m_Writes[0].m_Routes, categories);
        EXPECT_EQ(m_Wnd.m_Writes[0].m_Recalled, checked ? 1 : 0);
    }

    // Recall safe: on sends the categories with flag 0; off asks first and sends flag 1 and nothing.
    Make(true);
    // Any routing in the global list makes Route count as recall safe, so the refresh checks the
    // button that the clicks below then try to switch off.
    m_Wnd.m_RoutingCount = 15;
    m_pSelector->RefreshControls();
    QAbstractButton* route = m_pSelector->GetSectionButton(ZSSectionTable::kRouteButtonId);
    ASSERT_TRUE(route->isChecked());
    ZCScriptedDialogs dialogs;
    m_Wnd.m_Writes.clear();
    // The answer is lined up before the click, because the box opens while the click is still
    // being handled and the test gets control back only once it is closed.
    dialogs.ClickMsgBoxCaption(QStringLiteral("Cancel"));
    QTest::mouseClick(route, Qt::LeftButton);
    // The click had already toggled the button, so a cancelled question has to set it back, and
    // nothing may be written.
    EXPECT_TRUE(route->isChecked());
    EXPECT_TRUE(m_Wnd.m_Writes.empty());

    dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
    QTest::mouseClick(route, Qt::LeftButton);
    ASSERT_EQ(m_Wnd.m_Writes.size(), 1u);
    // The recall-safe list belongs to no scene, hence -1. Flag 1 with an empty route list takes
    // all routings out of recall safe, so a caller must not treat an empty list as nothing to do.
    EXPECT_EQ(m_Wnd.m_Writes[0].m_Scene, -1);
    EXPECT_EQ(m_Wnd.m_Writes[0].m_Recalled, 1);
    EXPECT_TRUE(m_Wnd.m_Writes[0].m_Routes.empty());
    EXPECT_FALSE(route->isChecked());

    m_Wnd.m_Writes.clear();
    // Switching on needs no answer, and none is lined up for it; the check on pending answers
    // below shows that the two scripted ones were used by the clicks before.
    QTest::mouseClick(route, Qt::LeftButton);
    ASSERT_EQ(m_Wnd.m_Writes.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Writes[0].m_Recalled, 0);
    EXPECT_EQ(m_Wnd.m_Writes[0].m_Routes, categories);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);

    // A failed routing read leaves Route as it was and says so in the log.
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    m_Wnd.m_RoutingReadResult = -5;
    bool checked = false;
    EXPECT_EQ(m_pSelector->GetRouteButtonState(checked), -5);
    EXPECT_TRUE(log.Contains("GetMixerParam failed in GetMixerParamRoutings"));
    m_Wnd.m_RoutingCount = 0;
    m_pSelector->RefreshControls();  // reset unchecks it, the failed read leaves it so
    EXPECT_FALSE(route->isChecked());
}

TEST_F(SelectorTest, RecallSafePageReadsTheGlobalListsOnlyWhileShown)
{
    ZCRecallSafeTab page(&m_Wnd, nullptr);
    EXPECT_EQ(page.GetPageId(), 6);
    EXPECT_EQ(page.objectName(), QStringLiteral("RecallSafeUIFrame"));
    EXPECT_EQ(page.GetSelector()->geometry(), QRect(353, 17, 921, 489));
    EXPECT_TRUE(page.GetSelector()->IsRecallSafeMode());
    // The selector can be had before the page is shown, but its update must do nothing while
    // hidden; the lists are read when the page appears.
    page.GetSelector()->OnRecallSafeControlsUpdate();  // hidden: nothing read
    EXPECT_TRUE(m_Wnd.m_Reads.empty());
    page.show();
    const std::vector<std::pair<int, int>> reads{{eMixerParamType_RecallSafeControlIDs, -1},
                                                 {eMixerParamType_RecallSafeMixerParams, -1},
                                                 {eMixerParamType_RecallSafeRoutings, -1}};
    // Comparing the whole list also proves that showing the page reads each list once: a second
    // refresh on show would leave six entries instead of three.
    EXPECT_EQ(m_Wnd.m_Reads, reads);
}

TEST_F(SelectorTest, TheRecallSafeSelectorIsMadeWhenThePageFirstShows)
{
    ZCRecallSafeTab page(&m_Wnd, nullptr);
    // Looks for the child instead of calling GetSelector, which hands out a selector even before
    // the page is shown and would thus make the very thing whose absence is checked.
    EXPECT_EQ(page.findChild<ZCScopeRecallSafeCommon*>(), nullptr);
    page.show();
    auto* selector = page.findChild<ZCScopeRecallSafeCommon*>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector, page.GetSelector());
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->geometry(), QRect(353, 17, 921, 489));
    EXPECT_FALSE(m_Wnd.m_Reads.empty()) << "it read the lists as it showed";
    page.hide();
    page.show();
    // Showing the page again must use the selector it has; a second one would lie on top of the
    // first and read the lists a second time.
    EXPECT_EQ(page.findChildren<ZCScopeRecallSafeCommon*>().size(), 1);
}
