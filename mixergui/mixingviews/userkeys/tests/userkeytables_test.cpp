// The KQ4 function tables: every row, the duplicate rules of the insert, the builders' guard and
// the description fallback.
#include <gtest/gtest.h>

#include "zcuserkeyhandler_kq4.h"
#include "zlogcapture.h"

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Opens the insert and the builders to the tests.
class ZCTestHandler : public ZCUserKeyHandler_KQ4
{
public:
    // Building the tables needs no main window, so these tests pass null and must keep to calls
    // that don't reach the helper.
    ZCTestHandler() : ZCUserKeyHandler_KQ4(nullptr, nullptr) {}
    using ZCUserKeyHandler::m_longDesc;
    using ZCUserKeyHandler::m_slotText;
    using ZCUserKeyHandler::m_table;
};

// Counts the records that begin with prefix: rfind with position 0 can match only at the start.
// The end is open, so a prefix ending in index 2 would also count index 24.
int CountLogs(const ZCLogCapture& log, const std::string& prefix)
{
    int n = 0;
    for (const auto& r : log.Records())
        n += r.m_Text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(UserKeyTables, FunctionRowsAreThoseOfTheProduct)
{
    ZCTestHandler h;
    // A choice of 16 rows, with the %1 to %3 places still unfilled; the sizes checked below notice
    // a row added or lost elsewhere.
    const std::map<int32_t, std::pair<std::string, std::string>> expected = {
        {1, {"Save Session", "SavSes"}},  {9, {"Recall Hot Scene", "ScnHt%1"}},
        {10, {"Recall Scene", "Scn%1"}},  {12, {"View Channel", "%1"}},
        {13, {"ViewPlugin", "%1%2P%3"}},  {16, {"Toggle View", "%1"}},
        {21, {"MuteChannel", "%1%2Mut"}}, {22, {"Plugin Bypass", "%1%2-%3 IN"}},
        {24, {"TALK", "TALK"}},           {25, {"TB Preset", "TB %1"}},
        {27, {"AuxFlip Mixer1", "%1"}},   {28, {"CopyMainMixToAux", "MxToA%1"}},
        {33, {"Custom Layer", "Cstm%1"}}, {34, {"Spill", "Spill"}},
        {44, {"Clear Solo", "ClrSolo"}},  {49, {"Toggle All VGain", "All VGn"}},
    };
    for (const auto& row : expected)
    {
        EXPECT_EQ(h.LongDescriptions().at(row.first), row.second.first) << row.first;
        EXPECT_EQ(h.ShortDescriptions().at(row.first), row.second.second) << row.first;
    }
    // 0 has a short label but no long description; 35 to 43 have no rows at all.
    EXPECT_EQ(h.LongDescriptions().size(), 40u);
    // One more than the long descriptions, for row 0.
    EXPECT_EQ(h.ShortDescriptions().size(), 41u);
    EXPECT_EQ(h.ShortDescriptions().at(0), "None");
    for (int32_t i = 35; i <= 43; ++i)
        EXPECT_EQ(h.ShortDescriptions().count(i), 0u) << i;
}

TEST(UserKeyTables, SlotViewAndPrefixTables)
{
    ZCTestHandler h;
    const std::vector<std::string> slotTexts = {"All",    "EQ",     "Dynamic", "Filter", "Slot 1", "Slot 2",
                                                "Slot 3", "Slot 4", "Slot 5",  "Slot 6", "Slot 7", "Slot 8"};
    const std::vector<std::string> shortSlots = {"All", "E", "D", "F", "1", "2", "3", "4", "5", "6", "7", "8"};
    // The index is the slot number a record carries: the fixed slots are 1 to 3, so "Slot 1" is 4.
    for (int32_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ(h.SlotTexts().at(i), slotTexts[static_cast<std::size_t>(i)]);
        EXPECT_EQ(h.SlotShortTexts().at(i), shortSlots[static_cast<std::size_t>(i)]);
    }
    const std::vector<std::string> views = {"Mixer1", "Mixer2", "Channel", "Show", "Patch", "Setup"};
    ASSERT_EQ(h.ViewNames().size(), views.size());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(h.ViewNames().at(i), views[static_cast<std::size_t>(i)]);
    const std::vector<std::string> prefixes = {"C", "G", "A", "Mn", "CT", "MO", "M", "Q", "T"};
    // The index is the track type, 0 to 8; a type beyond that has no prefix in its labels.
    ASSERT_EQ(h.TrackPrefixes().size(), prefixes.size());
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(h.TrackPrefixes().at(i), prefixes[static_cast<std::size_t>(i)]);
}

TEST(UserKeyTables, DescriptionFallsBackToNone)
{
    ZCTestHandler h;
    // 0 has only a short label, 40 lies in the gap between rows, and 50 and -1 are outside the
    // table: each gives the same word.
    EXPECT_EQ(h.GetIndexDescriptionText(0), "None");
    EXPECT_EQ(h.GetIndexDescriptionText(40), "None");
    EXPECT_EQ(h.GetIndexDescriptionText(50), "None");
    EXPECT_EQ(h.GetIndexDescriptionText(-1), "None");
    EXPECT_EQ(h.GetIndexDescriptionText(44), "Clear Solo");
}

TEST(UserKeyTables, FirstFillReportsNoDuplicate)
{
    // Made before the handler, because the tables are filled while it is constructed.
    ZCLogCapture log;
    ZCTestHandler h;
    EXPECT_EQ(CountLogs(log, "Key already exists"), 0);
    EXPECT_EQ(CountLogs(log, "Value already exists"), 0);
    // The builders' guard messages start with the table's name, so this shows that no table was
    // built twice.
    EXPECT_EQ(CountLogs(log, "m_"), 0);
}

struct ZSInsertCase
{
    const char* m_Name;
    bool m_SlotTable;  // else the long descriptions
    int32_t m_Index;
    std::string m_Text;
    // -17 when the index or the text was met before, otherwise 0.
    int m_Result;
    int m_KeyLogs;
    int m_ValueLogs;
};

class UserKeyInsert : public ::testing::TestWithParam<ZSInsertCase>
{};

TEST_P(UserKeyInsert, DuplicatesAreReportedAndTheRowStoredAnyway)
{
    const ZSInsertCase& c = GetParam();
    ZCTestHandler h;
    // A reference, so the insert works on the handler's own filled table and meets the rows
    // already there.
    ZCUserKeyHandler::ZTTextTable& table = c.m_SlotTable ? h.m_slotText : h.m_longDesc;
    // Made after the handler, so only the messages of the one insert are counted.
    ZCLogCapture log;
    EXPECT_EQ(h.fillIndexDescriptionTextMap(table, c.m_Index, c.m_Text), c.m_Result);
    // A duplicate is reported but not refused: the new text replaces the old one even when the
    // result is -17.
    EXPECT_EQ(table.at(c.m_Index), c.m_Text);
    EXPECT_EQ(CountLogs(log, "Key already exists: " + std::to_string(c.m_Index)), c.m_KeyLogs);
    EXPECT_EQ(CountLogs(log, "Value already exists: " + c.m_Text), c.m_ValueLogs);
}

// TALK is already at 24, so storing it at 60 meets the text, and storing it at 24 again meets both
// index and text. "Slot 1" is already at 4 but passes unnoticed at 20, since only texts made of
// letters alone are compared.
INSTANTIATE_TEST_SUITE_P(Rows, UserKeyInsert,
                         ::testing::Values(ZSInsertCase{"LettersMetAgain", false, 60, "TALK", -17, 0, 1},
                                           ZSInsertCase{"BlankAndDigitNeverCompared", true, 20, "Slot 1", 0, 0, 0},
                                           ZSInsertCase{"SameIndexSameText", false, 24, "TALK", -17, 1, 1},
                                           ZSInsertCase{"SameIndexNewText", false, 44, "Clear Cue", -17, 1, 0},
                                           ZSInsertCase{"NewRow", false, 60, "Brand New", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ZSInsertCase>& info) {
                             return std::string(info.param.m_Name);
                         });

TEST(UserKeyTables, EmptyTextMeetsAnEarlierEmptyText)
{
    ZCTestHandler h;
    ZCUserKeyHandler::ZTTextTable table;
    // An empty text has no character that isn't a letter, so it is compared like one of letters
    // alone: the first finds an empty table, the second meets the first.
    EXPECT_EQ(h.fillIndexDescriptionTextMap(table, 1, ""), 0);
    EXPECT_EQ(h.fillIndexDescriptionTextMap(table, 2, ""), -17);
}

TEST(UserKeyTables, SecondBuildLogsItsGuardAndReStoresTheRows)
{
    ZCTestHandler h;
    ZCLogCapture log;
    // The build returns 0 although each of its inserts meets an existing index; only the log shows
    // the repeat.
    EXPECT_EQ(h.buildMenuInfo_slotText_Self(), 0);
    EXPECT_EQ(CountLogs(log, "m_slotText all ready init"), 1);
    EXPECT_EQ(CountLogs(log, "Key already exists"), 12);
    // All, EQ, Dynamic, Filter consist of letters alone and meet their own earlier copies.
    EXPECT_EQ(CountLogs(log, "Value already exists"), 4);
    // The rows went back under the same indexes, so the table hasn't grown.
    EXPECT_EQ(h.SlotTexts().size(), 12u);
    // A repeated prefix build does return the duplicate result, unlike the slot build above.
    EXPECT_EQ(h.buildMenuInfo_trackPrefix_Self(), -17);
}
