// The scene commands' longer forms of the mixer command record, and the builders every sender of
// a scene command uses: the short form (store, recall, undo), the named form (new scene), the move
// form and the operation list (paste, delete, and the updates of a track's or a plug-in's state
// into chosen scenes). Packed wire records; the operation list is 134,125 bytes, so it lives on
// the heap.
#pragma once

#include <cstdint>
#include <memory>

#include "zemixercommandtype.h"
#include "zsmixercommand.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// The named form (new scene): the name travels in the text; one int32 follows.
struct ZSMixerCommandSceneNamed : ZSMixerCommand
{
    static constexpr int32_t kSize = 1089;

    int32_t m_Extra = -1;

    explicit ZSMixerCommandSceneNamed(int32_t commandType = eMixerCommandType_SceneNew)
        : ZSMixerCommand(commandType, kSize)
    {}
};

// The move form: rows move before the target row, keeping their order.
struct ZSMixerCommandSceneMove : ZSMixerCommand
{
    static constexpr int32_t kSize = 5097;
    static constexpr int32_t kMaxRows = 1000;

    int32_t m_TargetRow = -1;
    int32_t m_PressedRow = -1;
    int32_t m_NumRows = 0;
    int32_t m_Rows[kMaxRows] = {};

    ZSMixerCommandSceneMove();

    // The valid rows: m_NumRows kept within 0 and 1000.
    int32_t GetNumRows() const { return m_NumRows < 0 ? 0 : (m_NumRows > kMaxRows ? kMaxRows : m_NumRows); }
};

// One scene of an operation list.
struct ZSScenesOperationEntry
{
    static constexpr int kNameSize = 129;

    int32_t m_SceneIndex = -1;
    char m_Name[kNameSize] = {};
};

// The operation list: up to 1,000 scenes, an insert position and a control reference (eight
// int32; the third and fourth are track type and track index).
struct ZSMixerCommandScenesOperation : ZSMixerCommand
{
    static constexpr int32_t kSize = 134125;
    static constexpr int32_t kMaxEntries = 1000;

    int32_t m_NumEntries = 0;
    ZSScenesOperationEntry m_Entries[kMaxEntries];
    int32_t m_InsertPosition = -1;
    int32_t m_ControlRef[8] = {};

    ZSMixerCommandScenesOperation() : ZSMixerCommand(0, kSize) {}

    // The valid entries: m_NumEntries kept within 0 and 1000.
    int32_t GetNumEntries() const
    {
        return m_NumEntries < 0 ? 0 : (m_NumEntries > kMaxEntries ? kMaxEntries : m_NumEntries);
    }
    // Appends a scene (the name cut to 128 bytes, always terminated); -19 when the list is full.
    int AddEntry(int32_t sceneIndex, const char* name);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerCommandSceneNamed, 1089);
ZS_ASSERT_OFFSET(ZSMixerCommandSceneNamed, m_Extra, 1085)
ZS_ASSERT_SIZE(ZSMixerCommandSceneMove, 5097);
ZS_ASSERT_OFFSET(ZSMixerCommandSceneMove, m_TargetRow, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandSceneMove, m_PressedRow, 1089)
ZS_ASSERT_OFFSET(ZSMixerCommandSceneMove, m_NumRows, 1093)
ZS_ASSERT_OFFSET(ZSMixerCommandSceneMove, m_Rows, 1097)
ZS_ASSERT_SIZE(ZSScenesOperationEntry, 133);
ZS_ASSERT_OFFSET(ZSScenesOperationEntry, m_Name, 4)
ZS_ASSERT_SIZE(ZSMixerCommandScenesOperation, 134125);
ZS_ASSERT_OFFSET(ZSMixerCommandScenesOperation, m_NumEntries, 1085)
ZS_ASSERT_OFFSET(ZSMixerCommandScenesOperation, m_Entries, 1089)
ZS_ASSERT_OFFSET(ZSMixerCommandScenesOperation, m_InsertPosition, 134089)
ZS_ASSERT_OFFSET(ZSMixerCommandScenesOperation, m_ControlRef, 134093)

// A short scene command: the scene argument at 52 and the mode at 56 (0 absolute, 1 a relative
// step). Undo carries 0 in the flag byte at 45.
ZSMixerCommand MakeSceneCommand(int32_t commandType, int32_t sceneArgument, int32_t mode = 0);

// A new scene at a position with its name (UTF-8, cut to 1,024 bytes).
ZSMixerCommandSceneNamed MakeNewSceneCommand(int32_t position, const char* name);

// Moves the rows (at most 1,000 are taken) before the target row; mode 1, scene argument -1.
std::unique_ptr<ZSMixerCommandSceneMove> MakeSceneMoveCommand(int32_t targetRow, int32_t pressedRow,
                                                              const int32_t* rows, int32_t count);

// Prepares an operation list for a command type: size 134125, the header as every sender writes
// it, scene argument -1, mode 0, text zero, count 0, every entry's index -1 and name zero,
// insert position -1, control reference zero.
void InitScenesOperationRecord(ZSMixerCommandScenesOperation& record, int32_t commandType);
// A fresh operation list on the heap, prepared as above; paste and delete carry 0 in the flag
// byte at 45.
std::unique_ptr<ZSMixerCommandScenesOperation> MakeScenesOperation(int32_t commandType);

}  // namespace tqMixerNS
