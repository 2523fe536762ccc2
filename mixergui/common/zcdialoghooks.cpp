// Seams through which tests answer message boxes and file dialogs; empty in the program.
#include "zcdialoghooks.h"

namespace {
ZCDialogHooks::MsgBoxAnswerer& MsgBoxSlot()
{
    static ZCDialogHooks::MsgBoxAnswerer s_answerer;
    return s_answerer;
}
ZCDialogHooks::FileDlgAnswerer& FileDlgSlot()
{
    static ZCDialogHooks::FileDlgAnswerer s_answerer;
    return s_answerer;
}
}  // namespace

void ZCDialogHooks::SetMsgBoxAnswerer(MsgBoxAnswerer answerer)
{
    MsgBoxSlot() = std::move(answerer);
}

const ZCDialogHooks::MsgBoxAnswerer& ZCDialogHooks::GetMsgBoxAnswerer()
{
    return MsgBoxSlot();
}

void ZCDialogHooks::SetFileDlgAnswerer(FileDlgAnswerer answerer)
{
    FileDlgSlot() = std::move(answerer);
}

const ZCDialogHooks::FileDlgAnswerer& ZCDialogHooks::GetFileDlgAnswerer()
{
    return FileDlgSlot();
}
