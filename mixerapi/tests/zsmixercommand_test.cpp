// The mixer command record: the values every sender writes, the text argument's limit and the
// longer form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"

using tqMixerNS::ZSMixerCommand;
using tqMixerNS::ZSMixerCommandWithValue;

namespace {
// Reads by memcpy because many fields sit at unaligned offsets, such as 46 or 1085, where
// dereferencing a cast pointer would be undefined behaviour.
template <class T>
T At(const void* record, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
    return v;
}
}  // namespace

// Fields are read by raw offset rather than by member name, so a reordered or padded member fails
// here even if it still holds the right value. The first field is the record's own size: 60 bytes
// before the text plus 1025 bytes of text make 1085.
TEST(ZSMixerCommand, DefaultsAreWhatEverySenderWrites)
{
    ZSMixerCommand c(2013);
    EXPECT_EQ(At<int32_t>(&c, 0), 1085);
    EXPECT_EQ(At<int32_t>(&c, 4), 3);
    EXPECT_EQ(At<int32_t>(&c, 8), 0);
    EXPECT_EQ(At<int64_t>(&c, 12), 0);
    EXPECT_EQ(At<int32_t>(&c, 20), 2013);
    EXPECT_EQ(At<int64_t>(&c, 24), 0);
    EXPECT_EQ(At<int64_t>(&c, 32), 0);
    EXPECT_EQ(At<int32_t>(&c, 40), 1);
    // As a little-endian 16-bit value, 256 is the bytes 00 01, so byte 45 holds the 1.
    EXPECT_EQ(At<uint16_t>(&c, 44), 256);
    EXPECT_EQ(At<int32_t>(&c, 46), -1);
    EXPECT_EQ(At<uint16_t>(&c, 50), 256);
    EXPECT_EQ(At<int32_t>(&c, 52), -1);
    EXPECT_EQ(At<int32_t>(&c, 56), 0);
    for (int i = 0; i < ZSMixerCommand::kTextSize; ++i)
        ASSERT_EQ(c.m_Text[i], 0) << i;
}

// The lengths sit on both sides of the limit: 1024 characters are kept whole, and 1025 lose one so
// that the last byte of the field stays zero.
TEST(ZSMixerCommand, TextIsCutAt1024BytesAndStaysTerminated)
{
    const struct
    {
        std::size_t length;
        std::size_t stored;
    } cases[] = {{0, 0}, {1024, 1024}, {1025, 1024}, {5000, 1024}};
    for (const auto& c : cases)
    {
        ZSMixerCommand cmd(2001);
        std::memset(cmd.m_Text, 'x', sizeof cmd.m_Text);  // stale bytes must not survive
        cmd.SetText(std::string(c.length, 'a').c_str());
        EXPECT_EQ(std::strlen(cmd.m_Text), c.stored) << c.length;
        EXPECT_EQ(cmd.m_Text[ZSMixerCommand::kTextSize - 1], '\0');
    }
    ZSMixerCommand cmd(2001);
    cmd.SetText("path");
    // Null must clear the text written just before it, not leave it in place.
    cmd.SetText(nullptr);
    EXPECT_EQ(cmd.m_Text[0], '\0');
}

// The longer form states its own size in the first field: 1085 plus the 8-byte value gives 1093.
// The value follows the text without padding, at an odd offset.
TEST(ZSMixerCommand, LongerFormCarriesItsValueAfterTheText)
{
    ZSMixerCommandWithValue c(4024);
    c.m_Value = 0x1122334455667788LL;
    EXPECT_EQ(At<int32_t>(&c, 0), 1093);
    EXPECT_EQ(At<int32_t>(&c, 20), 4024);
    EXPECT_EQ(At<int64_t>(&c, 1085), 0x1122334455667788LL);
}

// The firmware-folder rescan, which the firmware dialog also sends when an update has ended, is the
// common part alone; the list progress carries 0 in its first tag and the device table after the
// text.
TEST(ZSMixerCommand, FirmwareRescanAndListProgressGoldenBytes)
{
    ZSMixerCommand rescan(4010);
    std::vector<uint8_t> rescanBytes(sizeof rescan);
    std::memcpy(rescanBytes.data(), &rescan, sizeof rescan);
    // size 1085, 3, zeros, type 4010, zeros, 1, tag 256, -1, tag 256, -1, 0; then the empty text.
    std::vector<uint8_t> rescanExpected = {
        0x3d, 0x04, 0, 0, 3,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0,
        0xaa, 0x0f, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0,
        1,    0,    0, 0, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
    // Only the first 60 bytes are spelled out; the resize fills the text, bytes 60 to 1084, with
    // zeros.
    rescanExpected.resize(1085, 0);
    EXPECT_EQ(rescanBytes, rescanExpected);

    tqMixerNS::ZSMixerCommandReflashProgress p;
    const uint8_t mac[6] = {0x00, 0x1d, 0xc1, 0x0a, 0x00, 0x02};
    // Entry 1 is filled and entry 0 left zero, so the 10-byte stride shows: the address lands at
    // 1085 + 10 and the 4-byte kind 6 bytes later. The table ends at 1725, which makes 64 entries,
    // and the 4-byte results run from 1729 to 1985.
    std::memcpy(p.m_Devices[1].m_MAC, mac, sizeof mac);
    p.m_Devices[1].m_DeviceKind = 3;
    p.m_DeviceCount = 3;
    p.m_Results[1] = tqMixerNS::ZSMixerCommandReflashProgress::eResultSkipped;
    p.m_NextIndex = 2;
    std::vector<uint8_t> bytes(sizeof p);
    std::memcpy(bytes.data(), &p, sizeof p);
    ASSERT_EQ(bytes.size(), 1989u);
    std::vector<uint8_t> expected(1989, 0);
    auto put32 = [&expected](std::size_t at, int32_t v) { std::memcpy(&expected[at], &v, 4); };
    put32(0, 1989);
    put32(4, 3);
    put32(20, 4039);
    put32(40, 1);
    // Bytes 44 and 45 are left zero on purpose, since the first tag is 0 in this command.
    put32(46, -1);
    expected[50] = 0x00;
    expected[51] = 0x01;  // tag 256
    put32(52, -1);
    std::memcpy(&expected[1085 + 10], mac, sizeof mac);
    put32(1085 + 10 + 6, 3);
    put32(1725, 3);
    put32(1729 + 4, 2);
    put32(1985, 2);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;
}
