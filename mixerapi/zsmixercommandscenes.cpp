// The scene commands' forms and builders.
#include "zsmixercommandscenes.h"

#include <cstring>

namespace tqMixerNS {

namespace {

// The flag byte at 45 (the high byte of the tag at 44) is 0 for undo, paste and delete.
uint16_t FlagTagOf(int32_t commandType)
{
    // The 16-bit tag lies little-endian at offset 44: 256 (0x0100) puts 0 in byte 44 and 1 in byte
    // 45, while 0 clears both.
    switch (commandType)
    {
    case eMixerCommandType_SceneUndo:
    case eMixerCommandType_PasteScenes:
    case eMixerCommandType_DeleteScenes:
        return 0;
    default:
        return 256;
    }
}

}  // namespace

ZSMixerCommandSceneMove::ZSMixerCommandSceneMove() : ZSMixerCommand(eMixerCommandType_SceneMove, kSize) {}

int ZSMixerCommandScenesOperation::AddEntry(int32_t sceneIndex, const char* name)
{
    // The clamped count keeps the write inside the array whatever m_NumEntries holds: a stored -5
    // appends at index 0 and leaves the count at 1, while 1000 or more returns -19 with the record
    // unchanged.
    const int32_t at = GetNumEntries();
    if (at >= kMaxEntries)
        return -19;
    m_Entries[at].m_SceneIndex = sceneIndex;
    CopyTextField(m_Entries[at].m_Name, sizeof m_Entries[at].m_Name, name);
    m_NumEntries = at + 1;
    return 0;
}

ZSMixerCommand MakeSceneCommand(int32_t commandType, int32_t sceneArgument, int32_t mode)
{
    ZSMixerCommand command(commandType);
    command.m_Arg1Tag = FlagTagOf(commandType);
    command.m_Arg2 = sceneArgument;
    command.m_Arg3 = mode;
    return command;
}

ZSMixerCommandSceneNamed MakeNewSceneCommand(int32_t position, const char* name)
{
    ZSMixerCommandSceneNamed command(eMixerCommandType_SceneNew);
    command.m_Arg2 = position;
    command.SetText(name);
    return command;
}

std::unique_ptr<ZSMixerCommandSceneMove> MakeSceneMoveCommand(int32_t targetRow, int32_t pressedRow,
                                                              const int32_t* rows, int32_t count)
{
    auto command = std::make_unique<ZSMixerCommandSceneMove>();
    command->m_Arg3 = 1;
    command->m_TargetRow = targetRow;
    command->m_PressedRow = pressedRow;
    // A negative count or null rows gives a move of no rows, and a count of 1200 is cut to 1000,
    // so the loop below stays within m_Rows.
    const int32_t n = count < 0 || rows == nullptr
                          ? 0
                          : (count > ZSMixerCommandSceneMove::kMaxRows ? ZSMixerCommandSceneMove::kMaxRows : count);
    command->m_NumRows = n;
    for (int32_t i = 0; i < n; ++i)
        command->m_Rows[i] = rows[i];
    return command;
}

void InitScenesOperationRecord(ZSMixerCommandScenesOperation& record, int32_t commandType)
{
    // The header as a fresh short command writes it, then the long form's size and tail.
    static_cast<ZSMixerCommand&>(record) = ZSMixerCommand(commandType, ZSMixerCommandScenesOperation::kSize);
    // The assignment above replaces only the base part of the record. The tail has to be reset
    // field by field, or a reused record would keep the count, scenes and insert position of its
    // previous operation.
    record.m_NumEntries = 0;
    for (ZSScenesOperationEntry& entry : record.m_Entries)
    {
        entry.m_SceneIndex = -1;
        std::memset(entry.m_Name, 0, sizeof entry.m_Name);
    }
    record.m_InsertPosition = -1;
    std::memset(record.m_ControlRef, 0, sizeof record.m_ControlRef);
}

std::unique_ptr<ZSMixerCommandScenesOperation> MakeScenesOperation(int32_t commandType)
{
    auto record = std::make_unique<ZSMixerCommandScenesOperation>();
    InitScenesOperationRecord(*record, commandType);
    // This must come after the init call, which puts the tag back to 256; in the other order paste
    // and delete would carry 1 in byte 45.
    record->m_Arg1Tag = FlagTagOf(commandType);
    return record;
}

}  // namespace tqMixerNS
