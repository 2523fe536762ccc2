// Ownership rules: a table of owner and sharing states, and owner texts the engine left unterminated.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "zcdeviceownership.h"
#include "zcdeviceownershiptestsupport.h"
#include "zlogcapture.h"

using namespace tqMixerAppUtils;

namespace {

// One row sets the state and text of both owner slots, then the answer expected from each query. A
// text counts only through its state: in StateOneIsNoOwner both slots name a host, yet the owner
// is the zero id.
struct OwnershipCase
{
    // Becomes the last part of the gtest name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* m_Name;
    int m_PrimaryState;
    const char* m_Primary;
    int m_SecondaryState;
    const char* m_Secondary;
    // expectations
    const char* m_OwnerID;   // null: the zero id
    // The host whose slot has state 5 or 6. With 4 for this host and 6 for the other, this host is
    // the owner and the other is the user.
    const char* m_UserName;  // null: the zero id
    // With 4 and 6 the label names the sharing secondary, but with 6 and 3 it names the secondary
    // that holds the device.
    const char* m_Label;     // null: the zero id
    // A 5 or 6 is not enough: 6 beside a secondary 3 is expected to be not shared.
    bool m_Shared;
    // 0 is mine but not ready, 1 is mine and ready, 3 belongs to another host and 4 has no owner.
    int m_TileState;  // GetDeviceOwnershipState
};

// Only null maps to the zero id; an empty text would stay empty and fail the comparison.
std::string OrZero(const char* text)
{
    return text != nullptr ? std::string(text) : GetZeroDeviceID();
}

class OwnershipTable : public ::testing::TestWithParam<OwnershipCase>
{};

TEST_P(OwnershipTable, OwnerUserLabelSharedAndState)
{
    const OwnershipCase& c = GetParam();
    // MakeOwnership's default argument sets the local host to kThisHost, so that text means "mine"
    // in every row.
    const ZSOwnershipInfo o = MakeOwnership(c.m_PrimaryState, c.m_Primary, c.m_SecondaryState, c.m_Secondary);
    EXPECT_EQ(GetDeviceOwnerID(o), OrZero(c.m_OwnerID));
    EXPECT_EQ(GetDeviceUserName(o), OrZero(c.m_UserName));
    EXPECT_EQ(GetDeviceOwnerLabel(o), OrZero(c.m_Label));
    EXPECT_EQ(IsDeviceInSharedUse(o), c.m_Shared);
    EXPECT_EQ(GetDeviceOwnershipState(o), c.m_TileState);

    // The three predicates must split the owner ids without overlap: for each row exactly one is
    // true. The zero id counts as unowned, not as another host.
    const std::string owner = GetDeviceOwnerID(o);
    EXPECT_EQ(IsDeviceUnowned(o), owner == GetZeroDeviceID());
    EXPECT_EQ(IsDeviceOwnedByThisHost(o), owner == kThisHost);
    EXPECT_EQ(IsDeviceOwnedByOtherHost(o), owner != GetZeroDeviceID() && owner != kThisHost);
}

// States: 2..4 and 7..9 hold the device, 5 and 6 share it, 0 is empty, 1 is neither.
INSTANTIATE_TEST_SUITE_P(
    States, OwnershipTable,
    ::testing::Values(
        OwnershipCase{"BothEmptyIsFree", 0, "", 0, "", nullptr, nullptr, nullptr, false, 4},
        OwnershipCase{"StateOneIsNoOwner", 1, kThisHost, 1, kOtherHost, nullptr, nullptr, nullptr, false, 4},
        OwnershipCase{"MineReady", 2, kThisHost, 0, "", kThisHost, nullptr, kThisHost, false, 1},
        OwnershipCase{"MineNotReady", 4, kThisHost, 0, "", kThisHost, nullptr, kThisHost, false, 0},
        OwnershipCase{"MineReadySeven", 7, kThisHost, 0, "", kThisHost, nullptr, kThisHost, false, 1},
        OwnershipCase{"MineEightNotReady", 8, kThisHost, 0, "", kThisHost, nullptr, kThisHost, false, 0},
        OwnershipCase{"OtherHostHolds", 3, kOtherHost, 0, "", kOtherHost, nullptr, kOtherHost, false, 3},
        OwnershipCase{"SecondaryHolds", 0, "", 9, kOtherHost, kOtherHost, nullptr, kOtherHost, false, 3},
        OwnershipCase{"PrimarySixAloneIsShared", 6, kOtherHost, 0, "", nullptr, kOtherHost, kOtherHost, true, 4},
        OwnershipCase{"PrimaryFiveAloneIsShared", 5, kOtherHost, 0, "", nullptr, kOtherHost, kOtherHost, true, 4},
        // The primary (4) holds but shares no I/O; the sharing host is the secondary.
        OwnershipCase{"FourAndSixLabelIsSecondary", 4, kThisHost, 6, kOtherHost, kThisHost, kOtherHost, kOtherHost,
                      true, 0},
        OwnershipCase{"FourAndFiveMineReady", 4, kThisHost, 5, kOtherHost, kThisHost, kOtherHost, kOtherHost, true, 1},
        OwnershipCase{"SixWithSecondaryThreeNotShared", 6, kOtherHost, 3, kThisHost, kThisHost, kOtherHost, kThisHost,
                      false, 1},
        OwnershipCase{"NegativeStates", -1, kThisHost, -8, kOtherHost, nullptr, nullptr, nullptr, false, 4}),
    [](const ::testing::TestParamInfo<OwnershipCase>& info) { return std::string(info.param.m_Name); });

// Both names are taken from the primary slot here and come back empty, not as the zero id, when
// its state does not fit. For 5 and 2 the primary shares, so the holder in the secondary slot is
// not reported as primary owner; for 4 and 6 the secondary's sharing is not reported either.
TEST(Ownership, PrimaryAndSharingHostTextsFollowTheirOwnStates)
{
    EXPECT_EQ(GetDevicePrimaryOwnerName(MakeOwnership(3, kOtherHost, 0, "")), kOtherHost);
    EXPECT_EQ(GetDevicePrimaryOwnerName(MakeOwnership(5, kOtherHost, 2, kThisHost)), "");
    EXPECT_EQ(GetDeviceSharingHostName(MakeOwnership(5, kOtherHost, 2, kThisHost)), kOtherHost);
    EXPECT_EQ(GetDeviceSharingHostName(MakeOwnership(4, kThisHost, 6, kOtherHost)), "");
}

TEST(Ownership, ReadyForUseIsOnlyAskedOfMyOwnDevices)
{
    // The capture must exist before the call, since it has to see the message logged when the
    // device belongs to another host.
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    EXPECT_FALSE(IsOwnedDeviceReadyForUse(MakeOwnership(2, kOtherHost, 0, "")));
    EXPECT_TRUE(log.Contains("This function should only be called after making sure the device is mine."));

    // With an empty secondary, 2, 3 and 7 are ready and 4, 8 and 9 are not. A primary 4 becomes
    // ready beside a secondary 2, 5 or 7, but not beside 6.
    const struct
    {
        int primary, secondary;
        bool ready;
    } cases[] = {{2, 0, true},  {3, 0, true}, {7, 0, true}, {4, 0, false}, {8, 0, false},
                 {9, 0, false}, {4, 2, true}, {4, 5, true}, {4, 6, false}, {4, 7, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsOwnedDeviceReadyForUse(MakeOwnership(c.primary, kThisHost, c.secondary, kOtherHost)), c.ready)
            << c.primary << "/" << c.secondary;
}

TEST(Ownership, TheZeroIdIsOneStringMadeOnce)
{
    EXPECT_EQ(GetZeroDeviceID(), "00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:");
    // Comparing addresses shows that callers get a reference to one shared object, not a fresh
    // copy per call.
    EXPECT_EQ(&GetZeroDeviceID(), &GetZeroDeviceID());
}

// The engine filled every owner buffer to its last byte. The record is alone in its heap block,
// the local host's text last, so a read past any text's buffer leaves the block (ASan).
TEST(Ownership, UnterminatedOwnerTextsAreReadWithinTheirFields)
{
    auto o = std::make_unique<ZSOwnershipInfo>();
    FillUnterminated(o->m_PrimaryOwner, 'P');
    FillUnterminated(o->m_SecondaryOwner, 'S');
    // The same letter as the primary owner, so the "this host" comparison has to succeed on two
    // texts that both lack a terminator.
    FillUnterminated(o->m_LocalHost, 'P');
    o->m_PrimaryState = 2;
    o->m_SecondaryState = 6;
    // FillUnterminated overwrites the last byte too, so the length of 63 has to come from the
    // reader's own limit and not from a terminator.
    EXPECT_EQ(GetDeviceOwnerID(*o), std::string(63, 'P'));
    EXPECT_EQ(GetDeviceUserName(*o), std::string(63, 'S'));
    EXPECT_TRUE(IsDeviceOwnedByThisHost(*o));
    // Emptying the primary by its state alone leaves its 'P' text in place; the owner must still
    // move to the secondary, whose 'S' text differs from the local host.
    o->m_PrimaryState = 0;
    o->m_SecondaryState = 3;
    EXPECT_EQ(GetDeviceOwnerID(*o), std::string(63, 'S'));
    EXPECT_TRUE(IsDeviceOwnedByOtherHost(*o));
    EXPECT_EQ(GetDeviceOwnershipState(*o), 3);
}

}  // namespace
