// The driver check over the driver stand-in: every outcome of the device and the start-up code it
// gives, no handle left open, and the MAC-address text.
#include <gtest/gtest.h>

#include "simnetdriver.h"
#include "zcvndriverlink.h"

namespace
{

struct DriverCase
{
    std::string setting;
    int addressResult;  // GetDriverIPAddress
    std::string text;   // the text it leaves
    int startupResult;  // the start-up check
};

class DriverLinkTest : public ::testing::TestWithParam<DriverCase>
{
protected:
    void TearDown() override { SimNetDriver_ResetSetting(); }
};

const std::string k128(128, 'x');

const DriverCase kDriverCases[] = {
    {"", 0, "192.168.10.20", 0},
    {"address=10.0.0.7", 0, "10.0.0.7", 0},
    {"version=16", -10, "0.0.0.0", -16107},
    {"version=18", -10, "0.0.0.0", -16107},
    {"version=12", -10, "0.0.0.0", -16107},
    {"present=0", -1002, "0.0.0.0", -16003},
    {"version_fails=1", -1011, "0.0.0.0", -16003},
    {"address_fails=1", -1036, "0.0.0.0", -16003},
    // A full buffer without a terminating zero is taken whole.
    {"address=" + k128 + "yyyy", 0, k128, 0},
};

TEST_P(DriverLinkTest, AnswersAndStartupCodes)
{
    const DriverCase& c = GetParam();
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting(c.setting));
    std::string text = "stale";
    {
        ZCVNDriverLink link;
        EXPECT_EQ(link.GetDriverIPAddress(text), c.addressResult);
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
    EXPECT_EQ(RunDriverStartupCheck(), c.startupResult);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, DriverLinkTest, ::testing::ValuesIn(kDriverCases));

TEST(DriverLink, OpenControlDeviceKeepsTheHandleOnlyOnSuccess)
{
    ZCVNDriverLink::ZSControlDevice device;
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting("version=17"));
    ASSERT_EQ(ZCVNDriverLink::OpenControlDevice(device, true), 0);
    EXPECT_NE(device.m_Handle, -1);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 1);
    tqNetDriver::CloseDevice(device.m_Handle);
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting("version=3"));
    EXPECT_EQ(ZCVNDriverLink::OpenControlDevice(device, false), -10);
    EXPECT_EQ(device.m_Handle, -1);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
    EXPECT_EQ(ZCVNDriverLink().ProbeAlternateDriver(), -16003);
    SimNetDriver_ResetSetting();
}

TEST(DriverLink, MacAddressText)
{
    const uint8_t zero[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t mixed[6] = {0xab, 0xcd, 0xef, 0x01, 0x23, 0x45};
    const uint8_t sample[6] = {0x00, 0x1d, 0xc1, 0x0a, 0xff, 0x02};
    EXPECT_EQ(FormatMacAddress(zero), "00:00:00:00:00:00");
    EXPECT_EQ(FormatMacAddress(mixed), "ab:cd:ef:01:23:45");
    EXPECT_EQ(FormatMacAddress(sample), "00:1d:c1:0a:ff:02");
    char out[4] = "zz";
    EXPECT_EQ(FormatHexBytesWithColons(sample, 0, out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatHexBytesWithColons(sample, 1, out), 2u);
    EXPECT_STREQ(out, "00");
}

}  // namespace
