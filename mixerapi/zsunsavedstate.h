// The end of a run and the console's own state files (mixer command 4040,
// eMixerCommandType_WriteUnsavedState): what the program asks with the command's m_Arg1 and the
// form of the engine's answer, one definition that the program and the engine both include.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tqMixerNS {

struct ZSMixerCommand;

// What the program asks, in m_Arg1.
enum EUnsavedStateRequest : int32_t
{
    // The window closes: the engine writes at once what it could not save yet (the current state
    // with it) and answers what still fails.
    eUnsavedStateWriteNow = 0,
    // The user ends without what still fails: it is not told again at the next start.
    eUnsavedStateEndWithout = 1,
    // A termination signal ends the run, and nobody is asked: the engine keeps what the run leaves
    // unsaved (the session's changes too) for the next start to tell.
    eUnsavedStateEndBySignal = 2,
};

// A file the engine could not save: what it holds ("scenes", "current state") and why.
struct ZSUnsavedFile
{
    std::string m_What;
    std::string m_Why;

    bool operator==(const ZSUnsavedFile& other) const { return m_What == other.m_What && m_Why == other.m_Why; }
};

// One file as the answer and the next start's note name it: "the scenes: why". A line break in
// either part is written as a space, so the file stays one line.
std::string UnsavedFileLine(const ZSUnsavedFile& file);

// The answer: m_Result the number of files still not saved, m_Text their lines, each ended by a
// line break, in the given order. Only whole lines go into the text: a list too long for it ends
// before the first line that does not fit, and m_Result still counts every file.
void SetUnsavedAnswer(ZSMixerCommand& command, const std::vector<ZSUnsavedFile>& files);

// The files an answer's text names, in its order; a line without the "the <what>: " form is kept
// whole as the reason of a file without a name (an engine of another form is still heard).
std::vector<ZSUnsavedFile> ReadUnsavedAnswer(const char* text);

}  // namespace tqMixerNS
