// The routing menus' reads against the simulated console in this process: a batch written through
// the engine link comes back through the two-pass getter's queries, and a clearing batch of the
// kind the menus send empties a strip's inputs.
#include <gtest/gtest.h>

#include "simconsoletestsupport.h"
#include "zcmenucommon.h"
#include "zcmixermenuprovider.h"

using tqMenuUtilsNS::ZCAssignmentBatchGetter;
using tqMenuUtilsNS::ZCMenuParameters;
using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace {

// The provider a menu owner gives the menus, forwarding to the engine link.
class ZCLinkProvider : public tqMixerMenuUtilsNS::ZCMixerMenuProvider
{
public:
    explicit ZCLinkProvider(ZCRx_App* link) : m_pLink(link) {}
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override { return m_pLink->GetMixerStruct(record); }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override { return m_pLink->SetMixerStruct(record); }
    bool ConfirmOutputsTakeover(const std::vector<std::string>&) override { return false; }

private:
    ZCRx_App* m_pLink;
};

using MenuAgainstSimConsole = ZCSimConsoleRunningTest;

ZSDeviceChannelAssignmentPair Connect(ZSTrackID device, int deviceChannel, ZSTrackID strip, int bank, int channel)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = device;
    p.source.channel = deviceChannel;
    p.destination.track = strip;
    p.destination.bank = bank;
    p.destination.channel = channel;
    p.state = 1;
    p.tail3 = 1;
    return p;
}

}  // namespace

TEST_F(MenuAgainstSimConsole, WrittenInputsComeBackByQueryAndAClearRemovesThem)
{
    ZCLinkProvider provider(m_pRx);
    const ZSTrackID strip(0, 2);
    ZSMixerAssignmentsBatch write(3);
    write.m_bAssign = 1;
    write.m_NumAssignments = 3;
    write.m_pAssignments[0] = Connect(ZSTrackID(10, 1), 4, strip, 1, 0);
    write.m_pAssignments[1] = Connect(ZSTrackID(10, 1), 5, strip, 1, 1);
    write.m_pAssignments[2] = Connect(ZSTrackID(10, 1), 6, strip, 0, 0);  // the other input bank
    ASSERT_EQ(provider.SetMixerStruct(&write), 0);

    ZCMenuParameters parameters;
    parameters.m_TrackType = strip.m_TrackType;
    parameters.m_TrackIndex = strip.m_Index;
    parameters.m_InputBank = 1;
    parameters.m_pProvider = &provider;
    ZCAssignmentBatchGetter getter(parameters, &provider);
    ZSMixerAssignmentsBatch read(0);
    ASSERT_EQ(getter.GetInputsBatch(read), 0);
    ASSERT_EQ(read.m_NumAssignments, 2u);
    ASSERT_EQ(read.m_NumAllocated, 2u);
    EXPECT_EQ(std::memcmp(&read.m_pAssignments[0], &write.m_pAssignments[0], 97), 0);
    EXPECT_EQ(std::memcmp(&read.m_pAssignments[1], &write.m_pAssignments[1], 97), 0);

    ZSMixerAssignmentsBatch intoDevice(0);
    ASSERT_EQ(getter.GetBatchIntoTrack(intoDevice, strip), 0);
    EXPECT_EQ(intoDevice.m_NumAssignments, 3u);

    // The menus' "clear all inputs" batch: no records, the strip in the query, option 1.
    ZSMixerAssignmentsBatch clear(0);
    clear.m_nQueryOption = 1;
    clear.m_Query.destination.track = strip;
    ASSERT_EQ(provider.SetMixerStruct(&clear), 0);
    ASSERT_EQ(getter.GetBatchIntoTrack(intoDevice, strip), 0);
    EXPECT_EQ(intoDevice.m_NumAssignments, 0u);
    EXPECT_EQ(intoDevice.m_pAssignments, nullptr);
}
