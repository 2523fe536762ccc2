// The inventory page's ownership commands against a recorded engine: shared and exclusive requests
// (and the refusal while other systems use the device), preamp sharing, and the owner system's
// clock-master look-up that must stay inside its 18-byte output.
#include <QSignalSpy>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "zcdevicecontrol.h"
#include "zcengineanswers.h"
#include "zcscripteddialogs.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamownershipinfo.h"

namespace {

const QString kOwnedMac = QStringLiteral("00:1d:c1:0a:00:07");

class InventoryOwnershipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPage = std::make_unique<ZCSystemInventoryTab>(&m_Wnd, nullptr, QStringLiteral("FOH"), 1120, 693);
    }
    // The ownership requests written, as (MAC, mode, flag).
    std::vector<std::tuple<std::string, int, int>> Requests() const
    {
        std::vector<std::tuple<std::string, int, int>> out;
        for (const auto& set : m_Wnd.m_Answers.Sets())
            if (set->m_Type == tqMixerNS::eMixerParamType_RequestedOwnership)
            {
                const auto& r = static_cast<const tqMixerNS::ZSMixerParamRequestedOwnership&>(*set);
                out.emplace_back(r.m_DeviceID.c_str(), r.m_RequestType, r.m_Exclusive);
            }
        return out;
    }
    // Replaces the engine's answer to the users read. The lambda keeps the bare pointer to the
    // text, so a caller must pass text that outlives the handler; the callers here pass literals.
    void AnswerUsers(const char* users, int result)
    {
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_ListOfDeviceUsers,
                                [users, result](tqMixerNS::ZSMixerParam& p) {
                                    auto& record = static_cast<tqMixerNS::ZSMixerParamStr&>(p);
                                    // The same string field carries the MAC in and the user names
                                    // out, so the question has to be copied before the answer
                                    // overwrites it.
                                    m_LastAsked = record.m_Str.c_str();
                                    record.m_Str.assign(users);
                                    return result;
                                });
    }

    // Static because the handler captures no fixture pointer. It therefore outlives one test, and
    // a test that checks it has to clear it first.
    static std::string m_LastAsked;
    // Declared before the page, which gets its address, so that the page is destroyed first.
    ZCRecordingMainWnd m_Wnd;
    std::unique_ptr<ZCSystemInventoryTab> m_pPage;
};
std::string InventoryOwnershipTest::m_LastAsked;

struct ExclusiveCase
{
    const char* name;
    const char* users;  // what the users read returns
    int usersResult;
    bool refused;  // the refusal is shown and nothing is requested
};

TEST_F(InventoryOwnershipTest, ExclusiveIsRefusedOnlyWhileOtherSystemsUseTheDevice)
{
    // The last row returns a name together with an error code: the name must be ignored and the
    // request sent, so a failed read counts as no users.
    const ExclusiveCase kCases[] = {
        {"used by another system", "MON-Desk", 0, true},
        {"used by nobody", "", 0, false},
        {"users unreadable", "MON-Desk", -5, false},
    };
    for (const ExclusiveCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = Requests().size();
        m_LastAsked.clear();
        AnswerUsers(c.users, c.usersResult);
        ZCScriptedDialogs dialogs;
        if (c.refused)
            dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));

        m_pPage->SetDeviceExclusiveness(kOwnedMac, true);

        // The text was cleared at the start of the pass, so a match proves that the users were
        // asked for in this pass, in the refused case as well.
        EXPECT_EQ(m_LastAsked, kOwnedMac.toStdString());
        if (c.refused)
        {
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
            EXPECT_EQ(dialogs.MsgBoxes()[0].text,
                      QStringLiteral("Sharing cannot be disabled for this device - it is being used by other "
                                     "Veldranet systems:\n\nMON-Desk\n\nTo disable sharing for this device, first "
                                     "make sure it is unassigned from all systems listed above."));
            EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 4);
            EXPECT_EQ(Requests().size(), before);
        }
        else
        {
            EXPECT_TRUE(dialogs.MsgBoxes().empty());
            ASSERT_EQ(Requests().size(), before + 1);
            // Exclusive use goes out as mode 3 and sharing, in the next test, as mode 2. The flag
            // is 0 in both, so the mode alone tells them apart.
            EXPECT_EQ(Requests().back(), std::make_tuple(kOwnedMac.toStdString(), 3, 0));
        }
    }
}

TEST_F(InventoryOwnershipTest, SharedNeverAsksForTheUsersAndTheTileButtonRequestsIt)
{
    // This answer would make an exclusive request be refused. With it in place, a request that
    // goes through without a message shows that sharing does not depend on it.
    AnswerUsers("MON-Desk", 0);
    ZCScriptedDialogs dialogs;
    ZCDeviceControl* tile = m_pPage->BankTile(1, 2);
    ASSERT_NE(tile, nullptr);

    emit tile->sharingButtonClicked(kOwnedMac, false);

    EXPECT_EQ(m_Wnd.m_Answers.CountGets(tqMixerNS::eMixerParamType_ListOfDeviceUsers), 0);
    EXPECT_TRUE(dialogs.MsgBoxes().empty());
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0], std::make_tuple(kOwnedMac.toStdString(), 2, 0));
}

TEST_F(InventoryOwnershipTest, AFailedRequestIsReturned)
{
    // A failing set is still recorded by the engine, so the two refused requests can be counted at
    // the end.
    m_Wnd.m_Answers.SetResultOfSets(-9);
    EXPECT_EQ(m_pPage->SetDeviceAsExclusive("00:1d:c1:0a:00:01"), -9);
    EXPECT_EQ(m_pPage->SetDeviceAsSharable("00:1d:c1:0a:00:01"), -9);
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(InventoryOwnershipTest, SharePreampWritesTheFlagForTheDevice)
{
    for (bool share : {true, false})
    {
        SCOPED_TRACE(share);
        EXPECT_EQ(m_pPage->SharePreamp(kOwnedMac, share), 0);
        const auto sets = m_Wnd.m_Answers.Sets();
        ASSERT_FALSE(sets.empty());
        // The type has to be certain before the cast below, so a mismatch ends the test here.
        ASSERT_EQ(sets.back()->m_Type, tqMixerNS::eMixerParamType_SharePreamp);
        const auto& record = static_cast<const tqMixerNS::ZSMixerParamStr&>(*sets.back());
        EXPECT_EQ(std::string(record.m_Str.c_str()), kOwnedMac.toStdString());
        EXPECT_EQ(record.m_Value, share ? 1 : 0);
    }
}

struct MasterCase
{
    const char* name;
    const char* answered;  // the clock-master text the engine returns
    int result;
    const char* expected;  // what the output holds
};

TEST_F(InventoryOwnershipTest, TheOwnersClockMasterStaysInsideItsEighteenBytes)
{
    const MasterCase kCases[] = {
        {"a MAC", "00:1d:c1:0a:00:09", 0, "00:1d:c1:0a:00:09"},
        {"a longer text is cut at 17", "00:1d:c1:0a:00:09-and-more-text", 0, "00:1d:c1:0a:00:09"},
        {"a failed read leaves it zeroed", "00:1d:c1:0a:00:09", -4, ""},
    };
    for (const MasterCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        std::string askedHost;
        // A start value that differs from the expected 0, so a handler that was not called cannot
        // pass as a right request.
        int askedRequest = -99;
        // The handler holds references to this pass's locals. The next pass installs a new one
        // before it calls the page again.
        m_Wnd.m_Answers.OnParam(tqMixerNS::eMixerParamType_IOSharingInfo, [&](tqMixerNS::ZSMixerParam& p) {
            auto& info = static_cast<tqMixerNS::ZSMixerParamIOSharingInfo&>(p);
            askedHost = info.m_HostID.c_str();
            askedRequest = info.m_RequestType;
            info.m_SharingStatus.assign(c.answered);
            return c.result;
        });
        // Both members are char arrays, so no padding separates them and the first byte written
        // past the output lands in the guard.
        struct
        {
            char out[ZCSystemInventoryUI_Base::kMacTextSize];
            char guard[8];
        } buffer;
        // With every byte preset to Z, a terminator or zeroed output found later must have been
        // written by the call, including when the read fails.
        std::memset(&buffer, 'Z', sizeof buffer);

        EXPECT_EQ(m_pPage->GetMACOfDevicesSoEMaster("system-uuid-1", buffer.out), c.result);

        EXPECT_EQ(askedHost, "system-uuid-1");
        EXPECT_EQ(askedRequest, 0);
        EXPECT_EQ(std::string(buffer.out), c.expected);
        // A MAC has 12 digits and 5 colons, 17 characters at positions 0 to 16, which leaves
        // position 17 for the terminator. The longer text must end at the same place.
        EXPECT_EQ(buffer.out[17], '\0');
        // The guard has no terminator, so its length is given explicitly.
        EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(8, 'Z'));
    }
}

}  // namespace
