// The device utilities against the simulated console loaded in this process: friendly names,
// the mixer version, the user sample rate and the device-track map travel the real engine link.
#include "simconsoletestsupport.h"

#include <memory>

#include "zcdeviceutils.h"
#include "zcfakemainwnd.h"
#include "zcmixerstructprovider.h"
#include "zcvninventorymap.h"
#include "zcvninventoryutils.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"

using namespace tqMixerAppUtils;

namespace {

// The main window's parameter road and a menu provider's struct getter, both on the engine link.
class ZCLinkedMainWnd : public ZCFakeMainWnd, public ZCMixerStructGetter
{
public:
    // The link is kept as a raw pointer and is not owned, so the engine object has to outlive this
    // window.
    explicit ZCLinkedMainWnd(ZCRx_App* link) : m_pLink(link) {}
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_pLink->GetMixerParam(param); }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_pLink->SetMixerParam(param); }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override { return m_pLink->GetMixerStruct(record); }

private:
    ZCRx_App* m_pLink;
};

const char* const kBoxMac = "00:1d:c1:00:00:0a";

// Fixture for tests that need a running engine. SetUp runs the base set-up, starts the engine and
// then wraps m_pRx in the linked window, so a test body talks to the console only through m_pWnd
// or m_pApi.
class DeviceUtilsSimConsole : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        // A fatal failure here leaves SetUp before m_pWnd exists, and GoogleTest then skips the
        // test body, so no test runs with a null window.
        ASSERT_EQ(StartEngine(), 0);
        // The pointer is copied at this moment, so the window is built after the start-up steps
        // and would not follow a later change of m_pRx.
        m_pWnd = std::make_unique<ZCLinkedMainWnd>(m_pRx);
    }
    std::unique_ptr<ZCLinkedMainWnd> m_pWnd;
};

TEST_F(DeviceUtilsSimConsole, FriendlyNameWrittenIdFirstIsReadBack)
{
    tqMixerNS::ZSMixerParamHBFriendlyName name;
    name.m_DeviceID = kBoxMac;
    name.m_FriendlyName = "Stage Left";
    // The name is written over the same link the look-up reads, so the answer below comes from the
    // console and not from a prepared record.
    ASSERT_EQ(m_pWnd->SetMixerParam(&name), 0);

    std::string out;
    EXPECT_EQ(GetDeviceFriendlyName(m_pWnd.get(), kBoxMac, out), 0);
    EXPECT_EQ(out, "Stage Left");
    // A device the console has no name for answers its id.
    EXPECT_NE(GetDeviceFriendlyName(m_pWnd.get(), "00:1d:c1:00:00:0b", out), 0);
    // out still held "Stage Left" from the first call, so this also shows that the failing call
    // overwrites the caller's string.
    EXPECT_EQ(out, "00:1d:c1:00:00:0b");
}

TEST_F(DeviceUtilsSimConsole, MajorVersionOfTheConsole)
{
    EXPECT_EQ(GetMixerMajorVersion(m_pWnd.get()), "12");
}

TEST_F(DeviceUtilsSimConsole, UserSampleRateReachesTheConsoleOnlyWhenOffered)
{
    tqMixerNS::ZSMixerParamSystemSampleRates rates;
    // The count covers the two rates filled in below. 48000 and 96000 are thus the offered rates,
    // and 44100 is not among them.
    rates.m_Count = 2;
    rates.m_Rates[0] = 48000;
    rates.m_Rates[1] = 96000;
    ASSERT_EQ(m_pWnd->SetMixerParam(&rates), 0);
    ZCVNInventoryUtils utils;
    utils.SetMainWndInterface(m_pWnd.get());

    // The network holds the user's rate: a read answers it, and no stored record stands over it.
    tqMixerNS::ZSMixerParamUserSampleRate now;
    // A rate that is not offered still answers 0, so the return value does not tell whether the
    // rate was taken. The read that follows does: it stays at 48000.
    EXPECT_EQ(utils.SetSampleRateInCore(44100, false), 0);
    ASSERT_EQ(m_pWnd->GetMixerParam(&now), 0);
    EXPECT_EQ(now.m_Value, 48000);
    EXPECT_EQ(utils.SetSampleRateInCore(96000, false), 0);
    ASSERT_EQ(m_pWnd->GetMixerParam(&now), 0);
    EXPECT_EQ(now.m_Value, 96000);
    int value = 0;
    std::string text;
    EXPECT_FALSE(m_pApi->StoredParam(6005, "", value, text));
}

TEST_F(DeviceUtilsSimConsole, DeviceTrackMapFromTheConsolesAnswers)
{
    tqMixerNS::ZSMixerParamIOBankConfig banks;
    // Two banks of eight slots give the track indexes 0 to 15, with the second bank starting at 8.
    banks.m_NumBanks = 2;
    banks.m_BankSizes[0] = 8;
    banks.m_BankSizes[1] = 8;
    ASSERT_EQ(m_pWnd->SetMixerParam(&banks), 0);
    tqMixerNS::ZSMixerParamOwnershipInfo ownership;
    ownership.m_DeviceID = kBoxMac;
    ASSERT_EQ(m_pWnd->SetMixerParam(&ownership), 0);
    tqMixerNS::ZSMixerParamIOSharingInfo sharing;
    sharing.m_Value = 1;
    ASSERT_EQ(m_pWnd->SetMixerParam(&sharing), 0);
    auto channels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    channels->m_DeviceID = kBoxMac;
    // A marker value in one channel entry, looked for again in the published map at the end of the
    // test.
    channels->m_Channels[3].m_Value = 33;
    ASSERT_EQ(m_pWnd->SetMixerParam(channels.get()), 0);

    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
    tqMixerNS::ZSVNDevice& box = inventory->m_IODevices.m_Devices[0];
    box.m_Kind = 0;
    box.m_BankIndex = 1;
    box.m_SlotIndex = 2;
    std::strcpy(box.m_Name, "Stage Box");
    std::strcpy(box.m_MAC, kBoxMac);
    box.m_FWUpdatable = 1;  // the connected byte
    // The count has to include the record just filled, since devices at or past it are not part of
    // the list.
    inventory->m_IODevices.m_Count = 1;

    ZCVNInventoryMap map(m_pWnd.get());
    ZCDeviceTrackMap published;
    ASSERT_EQ(map.RebuildDeviceTrackMap(published, *inventory), 0);
    // Bank 1, slot 2 gives index 8 + 2 = 10. The device is filed under track types 10 and 11 with
    // that same index.
    const auto device = published.Find(tqMixerNS::ZSTrackID(11, 10));
    ASSERT_NE(device, nullptr);
    // This compares the pointers and not the contents: both track types lead to one shared device
    // object.
    EXPECT_EQ(device, published.Find(tqMixerNS::ZSTrackID(10, 10)));
    EXPECT_STREQ(device->m_Name, "Stage Box");
    // Availability needs the connected byte and the sharing value 1 set above.
    EXPECT_EQ(device->m_Available, 1);
    EXPECT_EQ(device->m_Channels[3].m_Value, 33);
}

}  // namespace
