// The form of the answer to the program's end (see zsunsavedstate.h).
#include "zsunsavedstate.h"

#include <cstring>

#include "zsmixercommand.h"

namespace tqMixerNS {

namespace {

// Writes a list of unsaved files as text in a command and reads such text back. SetUnsavedAnswer
// builds its lines with UnsavedFileLine, and ReadUnsavedAnswer splits them at the same lead and
// separator, so a change to either constant alters both directions.
const char kLead[] = "the ";
const char kSeparator[] = ": ";

std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

}  // namespace

std::string UnsavedFileLine(const ZSUnsavedFile& file)
{
    return kLead + OneLine(file.m_What) + kSeparator + OneLine(file.m_Why);
}

void SetUnsavedAnswer(ZSMixerCommand& command, const std::vector<ZSUnsavedFile>& files)
{
    std::string text;
    for (const ZSUnsavedFile& file : files)
    {
        const std::string line = UnsavedFileLine(file) + "\n";
        // The limit keeps one byte of the command's text for the terminator.
        if (text.size() + line.size() > static_cast<std::size_t>(ZSMixerCommand::kTextSize - 1))
            break;
        text += line;
    }
    command.SetText(text.c_str());
    command.m_Result = static_cast<int32_t>(files.size());
}

std::vector<ZSUnsavedFile> ReadUnsavedAnswer(const char* text)
{
    std::vector<ZSUnsavedFile> files;
    if (text == nullptr)
        return files;
    const std::string all(text, strnlen(text, ZSMixerCommand::kTextSize));
    std::size_t start = 0;
    while (start < all.size())
    {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(start, end - start);
        // Moved on before the empty-line test, whose continue would otherwise repeat the same line
        // forever.
        start = end + 1;
        if (line.empty())
            continue;
        ZSUnsavedFile file;
        // The first separator decides: "the scenes: disk: full" gives "scenes" and "disk: full".
        const std::size_t separator = line.find(kSeparator);
        if (line.compare(0, sizeof(kLead) - 1, kLead) == 0 && separator != std::string::npos)
        {
            // Each sizeof counts the closing NUL, hence the - 1. In "the scenes: full" the
            // separator is at 10, so the name is 6 characters from 4 and the reason starts at 12.
            file.m_What = line.substr(sizeof(kLead) - 1, separator - (sizeof(kLead) - 1));
            file.m_Why = line.substr(separator + sizeof(kSeparator) - 1);
        }
        else
            file.m_Why = line;
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace tqMixerNS
