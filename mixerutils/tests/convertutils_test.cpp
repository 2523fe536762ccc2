// Delay units, delay texts, palette colours and the group scope of a user key's target, as tables
// of cases. The group-scope cases run against a getter whose answers each row sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zcconvertutils.h"
#include "zcmixerallgetter.h"
#include "zcmixerdelayutils.h"
#include "zlogcapture.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"

using tqMixerNS::ZCMixerDelayUtils;
using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

// Units 0 to 4 have names. A value on either side of that range gives "unkn." and a log line, and
// is not used as an index.
TEST(ConvertUtils, DelayUnitNames)
{
    const struct
    {
        int unit;
        const char* name;
        bool logged;
    } cases[] = {
        {0, "sam", false},   {1, "ms", false},   {2, "ft.", false},   {3, "m", false},
        {4, "micro", false}, {5, "unkn.", true}, {-1, "unkn.", true}, {1000, "unkn.", true},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so a line logged for one unit cannot satisfy the check of
        // the next.
        ZCLogCapture log;
        EXPECT_STREQ(ZCConvertUtils::GetDelayUnitAsString(c.unit), c.name) << c.unit;
        const std::string line = "GetCurrentDelayUnitAsString val: " + std::to_string(c.unit) + " not implemented";
        EXPECT_EQ(log.Contains(line), c.logged) << c.unit;
    }
}

// The reverse lookup accepts the five real names. "unkn." stands for many units, so it gives -1
// and not 5. Case, the dot of "ft." and trailing spaces all count, and a null name is accepted as
// unknown.
TEST(ConvertUtils, DelayUnitFromNameIsExactAndNeverTheUnknownEntry)
{
    const struct
    {
        const char* name;
        int unit;
    } cases[] = {{"sam", 0},    {"ms", 1},  {"ft.", 2}, {"m", 3}, {"micro", 4},
                 {"unkn.", -1}, {"MS", -1}, {"ft", -1}, {"", -1}, {"ms ", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ZCConvertUtils::GetDelayUnitFromString(c.name), c.unit) << '"' << c.name << '"';
    EXPECT_EQ(ZCConvertUtils::GetDelayUnitFromString(nullptr), -1);
}

// Unit 0 counts whole samples, so its text is cut at the first dot: "12.75" becomes "12" and
// "1.2.3" becomes "1". Other units, even the unknown -1, pass the text through unchanged.
TEST(ConvertUtils, DelayValueTexts)
{
    const struct
    {
        const char* value;
        int unit;
        const char* out;
    } cases[] = {
        {"12.75", 0, "12"}, {"12.75", 1, "12.75"}, {"12.75", -1, "12.75"}, {"12.75", 4, "12.75"},
        {"480", 0, "480"},  {"480", 2, "480"},     {"1.2.3", 0, "1"},      {"", 0, ""},
    };
    for (const auto& c : cases)
    {
        // Starting with old text shows that out is overwritten even when the value is empty.
        std::string out = "stale";
        ZCConvertUtils::ParseDelayValue(c.value, c.unit, out);
        EXPECT_EQ(out, c.out) << c.value << " unit " << c.unit;
    }
    EXPECT_EQ(ZCConvertUtils::StringToDouble(""), 0.0);
    EXPECT_EQ(ZCConvertUtils::StringToDouble("12.75"), 12.75);
    // Text that is no number reads as 0, so a caller cannot tell it from a real zero.
    EXPECT_EQ(ZCConvertUtils::StringToDouble("ms"), 0.0);
}

namespace {

// Answers each read as the row says and counts them.
class ZCScriptedGetter : public ZCMixerAllGetter
{
public:
    int GetControl(tqMixerNS::ZSMixerControl* control) override
    {
        ++m_ControlReads;
        // The question is recorded before the result is decided, so tests can check it for failing
        // reads too. The text is written on success alone.
        m_AskedControl = control->m_ControlRef;
        if (m_ControlResult == 0)
            tqMixerNS::CopyTextField(control->m_Text, sizeof control->m_Text, m_GroupText);
        return m_ControlResult;
    }
    int GetParam(tqMixerNS::ZSMixerParam* param) override
    {
        ++m_ParamReads;
        // The type must be tested before the downcast, because just this type is a palette record.
        // Any other parameter is answered with m_Scheme.
        if (param->m_Type == 7045)
        {
            if (m_PaletteResult != 0)
            {
                // A failed read may leave anything behind; the caller must not trust it.
                static_cast<tqMixerNS::ZSMixerParamColorPalette*>(param)->m_Count = 5;
                return m_PaletteResult;
            }
            auto* palette = static_cast<tqMixerNS::ZSMixerParamColorPalette*>(param);
            // Two entries with distinct channels, so a swapped byte order or an index off by one
            // changes the expected colour.
            palette->m_Count = 2;
            palette->m_Colors[0].m_Red = 0xD0;
            palette->m_Colors[0].m_Green = 0x30;
            palette->m_Colors[0].m_Blue = 0x30;
            palette->m_Colors[1].m_Red = 0x30;
            palette->m_Colors[1].m_Green = 0x60;
            palette->m_Colors[1].m_Blue = 0xD0;
            return 0;
        }
        param->m_Value = m_Scheme;
        return 0;
    }
    // The destination type asked for is echoed in the answer with the row's group index. Entry 0
    // is written without a look at the room, so the caller has to bring a batch with at least one
    // entry.
    int GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) override
    {
        m_AskedQueryOption = batch->m_nQueryOption;
        m_AskedDestinationType = batch->m_Query.destination.track.m_TrackType;
        // A negative index plays a source without a group: the read succeeds and reports 0
        // assignments.
        if (m_GroupIndex < 0)
        {
            batch->m_NumAssignments = 0;
            return 0;
        }
        batch->m_NumAssignments = 1;
        batch->m_pAssignments[0].destination.track = ZSTrackID(m_AskedDestinationType, m_GroupIndex);
        return 0;
    }

    const char* m_GroupText = "On";
    int m_ControlResult = 0;
    int m_PaletteResult = 0;
    int32_t m_Scheme = 0;
    int32_t m_GroupIndex = -1;
    int m_ControlReads = 0;
    int m_ParamReads = 0;
    int32_t m_AskedQueryOption = -1;
    int32_t m_AskedDestinationType = -1;
    ZSControlID m_AskedControl;
};

}  // namespace

// Colour indices start at 1: index 1 is entry 0, whose D0, 30, 30 pack as red, green, blue into
// 0xD03030. Index 0 means no colour and is answered without asking the getter.
TEST(ConvertUtils, PaletteColours)
{
    const struct
    {
        unsigned index;
        int readResult;
        uint32_t colour;
        int reads;
    } cases[] = {
        {0, 0, 0, 0},                                            // no colour, no read
        {1, 0, 0xD03030, 1}, {2, 0, 0x3060D0, 1}, {3, 0, 0, 1},  // past the palette's two entries
        {129, 0, 0, 1},                                          // past any palette
        {1, -7, 0, 1},                                           // a failed read counts as an empty palette
    };
    for (const auto& c : cases)
    {
        ZCScriptedGetter getter;
        getter.m_PaletteResult = c.readResult;
        // A new getter and a new utility for each row keep the read count at that row's own reads
        // and leave no palette over from the row before.
        ZCPaletteColorUtils utils(&getter);
        EXPECT_EQ(utils.GetPaletteColor(c.index), c.colour) << c.index << " read " << c.readResult;
        EXPECT_EQ(getter.m_ParamReads, c.reads) << c.index;
    }
}

// The answer needs two steps: find the group track the source is assigned to, then read that
// group's control. It is true when the control can be read and its text is not "Off".
TEST(ConvertUtils, GroupScopeOfAUserKeysTarget)
{
    const struct
    {
        const char* what;
        int32_t groupIndex;  // the group track the source is assigned to, -1 for none
        const char* groupText;
        int controlResult;
        bool scoped;
    } cases[] = {
        {"assigned to an active group", 3, "On", 0, true}, {"any text but Off counts", 3, "Gain", 0, true},
        {"group control off", 3, "Off", 0, false},         {"not in a group", -1, "On", 0, false},
        {"group control unreadable", 3, "On", -19, false},
    };
    for (const auto& c : cases)
    {
        ZCScriptedGetter getter;
        getter.m_GroupIndex = c.groupIndex;
        getter.m_GroupText = c.groupText;
        getter.m_ControlResult = c.controlResult;
        // Without this the fake would answer "On" for the missing group as well, and the row would
        // claim a scope that a console would not report.
        if (c.groupIndex < 0)
            getter.m_ControlResult = -19;  // the console knows no track {12, -1}
        ZCMixerDelayUtils utils(&getter);
        EXPECT_EQ(utils.IsControlGroupScoped(ZSTrackID(0, 4)), c.scoped) << c.what;
        // The group is looked up among tracks of type 12 in query mode 2, and its control is
        // {0, -1, -1, 17} of that track.
        EXPECT_EQ(getter.m_AskedDestinationType, 12) << c.what;
        EXPECT_EQ(getter.m_AskedQueryOption, 2) << c.what;
        EXPECT_EQ(getter.m_AskedControl.m_TrackType, 12) << c.what;
        // For a source without a group the control is still read, with track index -1; the failed
        // read is what makes the answer false.
        EXPECT_EQ(getter.m_AskedControl.m_TrackIndex, c.groupIndex) << c.what;
        EXPECT_EQ(getter.m_AskedControl.m_Section, 0) << c.what;
        EXPECT_EQ(getter.m_AskedControl.m_Param, 17) << c.what;
    }
}

// With an unset track the function picks the type itself: scheme 2 looks among tracks of type 21
// with query option 2, schemes 0 and 1 among type 11 with option 0. The track found takes that
// type and the index from the answer, here 6.
TEST(ConvertUtils, GroupTrackTypeFollowsTheDelayGroupSchemeForAnUnsetTrack)
{
    const struct
    {
        int32_t scheme;
        int32_t type;
        int32_t queryOption;
    } cases[] = {{2, 21, 2}, {0, 11, 0}, {1, 11, 0}};
    for (const auto& c : cases)
    {
        ZCScriptedGetter getter;
        getter.m_Scheme = c.scheme;
        getter.m_GroupIndex = 6;
        ZCMixerDelayUtils utils(&getter);
        // Default-constructed on purpose: this is the unset state that lets the scheme choose the
        // type.
        ZSTrackID track;
        utils.FindAssignedGroupTrack(ZSTrackID(0, 1), track);
        EXPECT_EQ(track.m_TrackType, c.type) << c.scheme;
        EXPECT_EQ(track.m_Index, 6) << c.scheme;
        EXPECT_EQ(getter.m_AskedQueryOption, c.queryOption) << c.scheme;
    }
    // The delay-group scheme's control is {10, -1, -1, 6}; other track types are never active.
    ZCScriptedGetter getter;
    ZCMixerDelayUtils utils(&getter);
    // True because the getter's default control text is "On".
    EXPECT_TRUE(utils.IsGroupControlActive(ZSTrackID(21, 2)));
    EXPECT_EQ(getter.m_AskedControl.m_Section, 10);
    EXPECT_EQ(getter.m_AskedControl.m_Param, 6);
    // The text is still "On", so it is the track type 11 that makes this false.
    EXPECT_FALSE(utils.IsGroupControlActive(ZSTrackID(11, 2)));
}
