// Tests of the surface commands: layouts and defaults, copies that keep each record's own size,
// equality and order, and the bounded mirror message.
#include "zssurfacecommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recordtesthelpers.h"
#include "zlogcapture.h"

using recordtest::AllBytes;
using recordtest::CheckRows;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

// Constructs the commands, overwrites chosen fields directly and checks what construction,
// copying, assignment and comparison make of them. The base command takes 157 bytes without
// padding (4 for the size, 16 for four integers, 8 for the value, 128 of text, 1 flag), and the
// derived fields listed here follow from offset 157. m_Size comes first and tells a forwarder how
// many bytes to take, so a changed field in a record also changes the numbers expected here.
// Commands are plain bytes, while the mirror message is set through a checked call that logs a
// refusal.
TEST(SurfaceCommand, DefaultsAndSizes)
{
    ZSSurfaceCommand base;
    ZSSurfaceViewSubViewChangeCommand view;
    ZSMirrorSetupProcedureFinishedSurfaceCommand procedure;
    ZSMirrorSurfaceStatusCommand status;
    // The constructor argument becomes m_Command, which the rows below expect as 41.
    ZSurfaceShowUserKeyMenuCommand menu(41);
    ZSSurfaceUserKeyCommand key;
    ZSSurfaceCommandLoadSession load;
    ZSMirrorSurfaceCommand mirror;
    ZSSurfaceCommandOutputMeterPrePost meters;
    auto layers = std::make_unique<ZSSurfaceCommandLayers>();
    const ZSSurfaceCommandLayers& ly = *layers;
    // Each size is the end of the last field. For the status, 157 + 4 + 4 = 165; for the user key,
    // 157 + 4 + 3 * 4 = 173, then two names of 65 bytes give 303; for the layers, 157 + 12416 + 4
    // + 1 = 12578.
    CheckRows({
        RECORD_FIELD(base, m_Size, 0, uint32_t, 157),
        RECORD_FIELD(base, m_Command, 4, int32_t, -1),
        RECORD_FIELD(base, m_Param1, 8, int32_t, -1),
        RECORD_FIELD(base, m_Param2, 12, int32_t, -1),
        RECORD_FIELD(base, m_Param3, 16, int32_t, 0),
        RECORD_FIELD(base, m_Value, 20, double, 0.0),
        RECORD_FIELD(base, m_Flag, 156, uint8_t, 0),
        RECORD_FIELD(view, m_Size, 0, uint32_t, 161),
        RECORD_FIELD(view, m_OneValue, 157, int32_t, -1),
        RECORD_FIELD(procedure, m_Size, 0, uint32_t, 161),
        RECORD_FIELD(procedure, m_Command, 4, int32_t, 29),
        RECORD_FIELD(procedure, m_Procedure, 157, int32_t, -1),
        RECORD_FIELD(status, m_Size, 0, uint32_t, 165),
        RECORD_FIELD(status, m_Command, 4, int32_t, 22),
        RECORD_FIELD(status, m_Status, 157, int32_t, -1),
        RECORD_FIELD(status, m_Error, 161, int32_t, -1),
        RECORD_FIELD(menu, m_Size, 0, uint32_t, 177),
        RECORD_FIELD(menu, m_Command, 4, int32_t, 41),
        RECORD_FIELD(menu, m_KeyA, 157, int32_t, -1),
        RECORD_FIELD(menu, m_KeyC, 165, int32_t, -1),
        RECORD_FIELD(menu, m_KeyData, 169, uint64_t, 0),
        RECORD_FIELD(key, m_Size, 0, uint32_t, 303),
        RECORD_FIELD(key, m_Command, 4, int32_t, -1),
        RECORD_FIELD(key, m_KeyFunction, 157, int32_t, 0),
        RECORD_FIELD(key, m_KeyA, 161, int32_t, -1),
        RECORD_FIELD(key, m_KeyC, 169, int32_t, -1),
        RECORD_OFFSET(key, m_Names, 173),
        RECORD_FIELD(load, m_Size, 0, uint32_t, 421),
        RECORD_FIELD(load, m_Command, 4, int32_t, 30),
        RECORD_FIELD(load, m_LoadFlags, 413, uint64_t, 0x0001010101010101ULL),
        RECORD_FIELD(mirror, m_Size, 0, uint32_t, 673),
        RECORD_FIELD(mirror, m_Command, 4, int32_t, 16),
        RECORD_FIELD(mirror, m_MessageLength, 157, uint32_t, 0),
        RECORD_FIELD(meters, m_Size, 0, uint32_t, 285),
        RECORD_FIELD(ly, m_Size, 0, uint32_t, 12578),
        RECORD_FIELD(ly, m_Layers.m_NumLayers, 157 + 12416, uint32_t, 0),
        RECORD_FIELD(ly, m_LayersFlag, 12577, uint8_t, 0),
    });
    // Bytes 28 to 155 are the whole text field, between the value and the flag.
    EXPECT_TRUE(AllBytes(&base, 28, 128, 0));
    EXPECT_STREQ(key.m_Names[0], "None");
    EXPECT_STREQ(key.m_Names[1], "None");
    EXPECT_EQ(key.m_Names[1] - key.m_Names[0], 65);
    // Covers 157 to 412, everything between the base and m_LoadFlags at 413.
    EXPECT_TRUE(AllBytes(&load, 157, 256, 0));
    EXPECT_EQ(sizeof(ZSSurfaceCommandLayers), 12578u);
}

// Forwarders copy commands by m_Size; copies must carry the record's own size even when the
// source's size field says otherwise.
TEST(SurfaceCommand, CopiesKeepTheirOwnSize)
{
    ZSSurfaceUserKeyCommand key;
    // A wrong size is planted, so a copy that took the field over would report 1 in place of 303.
    key.m_Size = 1;
    key.m_KeyFunction = 24;
    std::strcpy(key.m_Names[0], "Talkback");
    ZSSurfaceUserKeyCommand keyCopy(key);
    EXPECT_EQ(keyCopy.m_Size, 303u);
    EXPECT_EQ(keyCopy.m_KeyFunction, 24);
    EXPECT_STREQ(keyCopy.m_Names[0], "Talkback");
    ZSSurfaceUserKeyCommand keyAssigned;
    keyAssigned = key;
    EXPECT_EQ(keyAssigned.m_Size, 303u);

    ZSurfaceShowUserKeyMenuCommand menu(5);
    menu.m_Size = 2;
    menu.m_KeyData = 77;
    ZSurfaceShowUserKeyMenuCommand menuCopy(menu);
    EXPECT_EQ(menuCopy.m_Size, 177u);
    EXPECT_EQ(menuCopy.m_KeyData, 77u);
    ZSurfaceShowUserKeyMenuCommand menuAssigned;
    menuAssigned = menu;
    EXPECT_EQ(menuAssigned.m_Size, 177u);
    EXPECT_EQ(menuAssigned.m_Command, 5);

    auto layers = std::make_unique<ZSSurfaceCommandLayers>();
    // The sizes are set before the track is written: with 2 and 3, element [1][2] is the last one
    // in use, so the comparison below depends on the far end being copied.
    ASSERT_EQ(layers->m_Layers.SetSizes(2, 3), 0);
    layers->m_Layers.m_Layers[1].m_Tracks[2] = tqMixerNS::ZSTrackID(6, 1);
    layers->m_Size = 3;
    auto layersCopy = std::make_unique<ZSSurfaceCommandLayers>(*layers);
    EXPECT_EQ(layersCopy->m_Size, 12578u);
    EXPECT_TRUE(layersCopy->m_Layers == layers->m_Layers);

    ZSScopeRecallSafeSurfaceCommand scope(1, 2, true);
    // The size equals that of the base command, yet the copy constructor has to carry all three
    // constructor arguments; true reads back as 1.
    EXPECT_EQ(scope.m_Size, 157u);
    ZSScopeRecallSafeSurfaceCommand scopeCopy(scope);
    EXPECT_EQ(scopeCopy.m_SubView, 1);
    EXPECT_EQ(scopeCopy.m_Description, 2);
    EXPECT_EQ(scopeCopy.m_RecallFlag, 1);

    // A byte copy of exactly m_Size bytes, as a forwarder makes it, reproduces the command.
    ZSMirrorSurfaceStatusCommand status(3, 4);
    std::strcpy(status.m_Text, "mirror");
    std::vector<unsigned char> wire(status.m_Size);
    std::memcpy(wire.data(), &status, status.m_Size);
    ZSMirrorSurfaceStatusCommand received;
    // Works because the record starts with m_Size and not with a table pointer, so overwriting its
    // bytes leaves a usable object. The cast to void* states that the raw write is intended.
    std::memcpy(static_cast<void*>(&received), wire.data(), wire.size());
    EXPECT_TRUE(received == status);
    EXPECT_EQ(received.m_Error, 4);
}

TEST(SurfaceCommand, EqualityIgnoresTextAfterItsTerminatorButNotTheFlag)
{
    ZSSurfaceCommand a, b;
    std::strcpy(a.m_Text, "abc");
    std::strcpy(b.m_Text, "abc");
    // The terminator is at index 3, so index 10 lies in the unused rest of the field.
    b.m_Text[10] = 'x';
    EXPECT_TRUE(a == b);
    b.m_Flag = 1;
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    // NaN is unequal even to itself. Both sides get the same NaN and all else is equal after the
    // assignment, so the value alone makes them differ.
    b.m_Value = std::nan("");
    a.m_Value = b.m_Value;
    EXPECT_FALSE(a == b) << "unordered values are unequal";

    ZSSurfaceCommand minus, zero;
    zero.m_Command = 0;
    // The command is compared before the parameters and as a signed number: -1 sorts before 0
    // although 100 is greater than the other side's -1.
    minus.m_Param1 = 100;
    EXPECT_TRUE(minus < zero);
    EXPECT_FALSE(zero < minus);
}

TEST(SurfaceCommand, CopyTakesOnly127TextBytes)
{
    ZSSurfaceCommand a;
    // Fills all 128 bytes and leaves no terminator, so the copy has to supply its own at index
    // 127.
    std::memset(a.m_Text, 'q', sizeof a.m_Text);
    ZSSurfaceCommand b(a);
    EXPECT_TRUE(AllBytes(b.m_Text, 0, 127, 'q'));
    EXPECT_EQ(b.m_Text[127], '\0');
}

TEST(SurfaceCommand, ProcedureTextFillsTheFieldWhenLong)
{
    const std::string longText(200, 'p');
    ZSMirrorSetupProcedureFinishedSurfaceCommand full(3, longText.c_str());
    EXPECT_EQ(full.m_Procedure, 3);
    // 200 characters fill the 128-byte field to its end, with no terminator: such a text must be
    // read by length. The flag is the next byte, and its zero shows that nothing ran over.
    EXPECT_TRUE(AllBytes(full.m_Text, 0, 128, 'p'));
    EXPECT_EQ(full.m_Flag, 0);
    ZSMirrorSetupProcedureFinishedSurfaceCommand shortText(1, "done");
    EXPECT_STREQ(shortText.m_Text, "done");
    EXPECT_TRUE(AllBytes(shortText.m_Text, 4, 124, 0));
}

TEST(SurfaceCommand, MirrorMessageIsBoundedAt512Bytes)
{
    ZCLogCapture log;
    std::vector<uint8_t> bytes(600, 0xAB);

    // 512 bytes is the largest message accepted; one more is refused below.
    ZSMirrorSurfaceCommand ok(bytes.data(), 512);
    EXPECT_EQ(ok.m_MessageLength, 512u);
    EXPECT_TRUE(AllBytes(ok.m_Message, 0, 512, 0xAB));
    EXPECT_FALSE(log.Contains("Illegal mirror command size"));

    ZSMirrorSurfaceCommand refused;
    // A non-zero length is planted to show that a refusal resets it and does not leave the old
    // length over unchanged bytes.
    refused.m_MessageLength = 7;
    EXPECT_EQ(refused.SetMirrorCommand(bytes.data(), 513), -19);
    EXPECT_EQ(refused.m_MessageLength, 0u);
    EXPECT_TRUE(AllBytes(refused.m_Message, 0, 512, 0)) << "message bytes untouched";
    auto records = log.Records();
    // Exactly one record, so the accepted message above logged nothing.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_Text, "Illegal mirror command size");
    EXPECT_EQ(records[0].m_Level, 6);
    EXPECT_EQ(records[0].m_Function, "ZSMirrorSurfaceCommand::SetMirrorCommand");
    EXPECT_EQ(records[0].m_Domain, "MIXER");
}
