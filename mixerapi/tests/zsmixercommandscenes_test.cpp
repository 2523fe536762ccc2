// The scene commands' bytes as the engine reads them: each form is compared whole with a record
// written here from the layout table, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zcgoldenscenecommand.h"
#include "zsmixercommandscenes.h"

using namespace tqMixerNS;

// Next and previous are recalls with mode 1, where the scene field carries a step of 1 or -1
// instead of a row. Undo is the one case whose flag is 0.
TEST(SceneCommands, ShortFormsByCommand)
{
    const struct
    {
        int32_t type, scene, mode;
        uint8_t flag;
    } cases[] = {
        {eMixerCommandType_StoreScene, 4, 0, 1},   {eMixerCommandType_RecallScene, 7, 0, 1},
        {eMixerCommandType_RecallScene, 1, 1, 1},   // next
        {eMixerCommandType_RecallScene, -1, 1, 1},  // previous
        {eMixerCommandType_SceneUndo, -1, 0, 0},
    };
    for (const auto& c : cases)
    {
        const ZSMixerCommand command = MakeSceneCommand(c.type, c.scene, c.mode);
        ZCGolden golden(1085);
        golden.Header(c.type, c.flag, c.scene, c.mode);
        // FirstDifference gives -1 when all the bytes agree, otherwise the result points at the
        // mismatch.
        EXPECT_EQ(FirstDifference(&command, golden), -1) << "type " << c.type << " scene " << c.scene;
    }
}

// The name goes into the common text field at 60 and a 4-byte -1 follows the text, so the size is
// 1085 + 4 = 1089. The two escaped bytes are one UTF-8 letter and must pass through unchanged.
TEST(SceneCommands, NamedFormCarriesTheNameAndMinusOneAfterTheText)
{
    const ZSMixerCommandSceneNamed command = MakeNewSceneCommand(2, "Verse \xc3\xa9");
    ZCGolden golden(1089);
    golden.Header(eMixerCommandType_SceneNew, 1, 2, 0).Text(60, "Verse \xc3\xa9").Put<int32_t>(1085, -1);
    EXPECT_EQ(FirstDifference(&command, golden), -1);
}

// Rows start at 1097 and there is room for 1,000 of 4 bytes each, which gives the fixed size 5097
// however few rows are sent.
TEST(SceneCommands, MoveFormListsTheRowsAndZeroesTheRest)
{
    const int32_t rows[] = {5, 6, 9};
    const auto command = MakeSceneMoveCommand(1, 6, rows, 3);
    ZCGolden golden(5097);
    golden.Header(eMixerCommandType_SceneMove, 1, -1, 1)
        .Put<int32_t>(1085, 1)
        .Put<int32_t>(1089, 6)
        .Put<int32_t>(1093, 3)
        .Put<int32_t>(1097, 5)
        .Put<int32_t>(1101, 6)
        .Put<int32_t>(1105, 9);
    EXPECT_EQ(FirstDifference(command.get(), golden), -1);

    // More rows than the record holds are cut to 1,000.
    std::vector<int32_t> many(1200, 3);
    EXPECT_EQ(MakeSceneMoveCommand(0, 0, many.data(), 1200)->m_NumRows, 1000);
}

// Each entry takes 133 bytes: a 4-byte scene index and 129 bytes of name. The entries start at
// 1089, so 1,000 of them end at 134089, where the next field begins. An unused entry has index -1,
// not 0, because 0 would be a valid number for AddEntry.
TEST(SceneCommands, OperationListAsInitialisedAndAsFilledForAnUpdate)
{
    ZCGolden fresh(134125);
    fresh.Header(eMixerCommandType_UpdateTrackStateToScenes, 1, -1, 0);
    for (int i = 0; i < 1000; ++i)
        fresh.Put<int32_t>(1089 + 133 * static_cast<std::size_t>(i), -1);
    fresh.Put<int32_t>(134089, -1);

    auto record = std::make_unique<ZSMixerCommandScenesOperation>();
    std::memset(static_cast<void*>(record.get()), 0xAB, sizeof *record);  // stale bytes must not survive
    InitScenesOperationRecord(*record, eMixerCommandType_UpdateTrackStateToScenes);
    EXPECT_EQ(FirstDifference(record.get(), fresh), -1);

    ASSERT_EQ(record->AddEntry(3, "Intro"), 0);
    ASSERT_EQ(record->AddEntry(8, std::string(200, 'n').c_str()), 0);
    // This 0 equals the initial value, so the expected record below changes only for element 3, at
    // 134093 + 12.
    record->m_ControlRef[2] = 0;
    record->m_ControlRef[3] = 5;
    ZCGolden filled = fresh;
    filled.Put<int32_t>(1085, 2)
        .Put<int32_t>(1089, 3)
        .Text(1093, "Intro")
        .Put<int32_t>(1089 + 133, 8)
        .Text(1093 + 133, std::string(128, 'n'))  // 128 bytes and the terminating zero
        .Put<int32_t>(134093 + 12, 5);
    EXPECT_EQ(FirstDifference(record.get(), filled), -1);
}

// Byte 45 is the high byte of the tag at 44: paste and delete write 0 there, while the update
// commands keep 1.
TEST(SceneCommands, PasteAndDeleteListsClearTheFlagAndAFullListRefusesMore)
{
    for (int32_t type : {eMixerCommandType_PasteScenes, eMixerCommandType_DeleteScenes})
    {
        const auto record = MakeScenesOperation(type);
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(record.get())[45], 0) << type;
        EXPECT_EQ(record->m_CommandType, type);
    }
    EXPECT_EQ(
        reinterpret_cast<const uint8_t*>(MakeScenesOperation(eMixerCommandType_UpdatePluginStateToScenes).get())[45],
        1);

    auto full = MakeScenesOperation(eMixerCommandType_DeleteScenes);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(full->AddEntry(i, ""), 0);
    // The 1,001st entry is refused with -19, and the count must stay at 1,000 so that it never
    // points past the list.
    EXPECT_EQ(full->AddEntry(1000, ""), -19);
    EXPECT_EQ(full->m_NumEntries, 1000);
}
