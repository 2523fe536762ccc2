// CopyMainMixToAux: the 1,101-byte command 3020 from the main L-R mix to the chosen aux bus.
#include "commonutils_mixeractions.h"
#include "zcfakemainwnd.h"
#include "zcrecordbytes.h"

#include "zsmixercommand.h"
#include "zsmixerparamconfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class FakeMainWnd : public ZCFakeMainWnd
{
public:
    int readResult = 0;
    std::vector<uint8_t> sent;
    int sendResult = 0;

    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        EXPECT_EQ(param->m_Type, 7003);
        // A failed read returns before a track table is attached, so the caller gets nothing it
        // could build a command from.
        if (readResult != 0)
            return readResult;
        auto* config = static_cast<tqMixerNS::ZSMixerParamMixerConfig*>(param);
        // Eight aux buses, stored from position 10 of the table.
        tqMixerNS::ZSMixerConfigTrackTable* table = tqMixerNS::ZSMixerParamMixerConfig::NewTrackTable();
        table->m_FirstIndex[2] = 10;
        table->m_NumTracks[2] = 8;
        for (int i = 0; i < 8; ++i)
            table->m_Tracks[10 + i].m_TrackIndex = i;
        config->m_pTrackTable = table;
        return 0;
    }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(command);
        // The copy length comes from the command's own m_Size, so the later size check also covers
        // what the command declares about itself.
        sent.assign(bytes, bytes + command->m_Size);
        return sendResult;
    }
};

}  // namespace

TEST(CopyMainMixToAux, SendsTheLongCommandWithBothTracks)
{
    FakeMainWnd engine;
    EXPECT_EQ(tqMixerAppUtils::CopyMainMixToAux(&engine, 3), 0);
    // This must be an ASSERT, since the reads below go up to byte 1100 and need the full buffer.
    ASSERT_EQ(engine.sent.size(), 1101u);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 0), 1101);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 4), 3);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 20), 3020);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 40), 1);
    EXPECT_EQ(ValueAt<int16_t>(engine.sent, 44), 0);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 46), -1);
    EXPECT_EQ(ValueAt<int16_t>(engine.sent, 50), 256);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 52), -1);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 56), 0);
    EXPECT_EQ(engine.sent[60], 0);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 1085), 3);  // L-R
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 1089), 0);
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 1093), 2);  // aux
    EXPECT_EQ(ValueAt<int32_t>(engine.sent, 1097), 3);
}

TEST(CopyMainMixToAux, FailuresComeBackUnchanged)
{
    FakeMainWnd engine;
    engine.readResult = -7;
    EXPECT_EQ(tqMixerAppUtils::CopyMainMixToAux(&engine, 0), -7);
    EXPECT_TRUE(engine.sent.empty());
    // Clearing the read failure lets the second call get as far as the send.
    engine.readResult = 0;
    engine.sendResult = -1006;
    EXPECT_EQ(tqMixerAppUtils::CopyMainMixToAux(&engine, 0), -1006);
    EXPECT_EQ(tqMixerAppUtils::CopyMainMixToAux(nullptr, 0), -7);
}
