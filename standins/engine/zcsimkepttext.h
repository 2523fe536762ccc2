// The one rule for every text the simulated console keeps in a file between runs (a scene's name
// and note, a control's text, a session's note, a preset's name, a user key's texts, the lock's
// hash): the console keeps a text only when the file's next save gives it back byte for byte and
// the program's records carry it whole. A text read from a file or sent by the program that breaks
// the rule is refused, saying why, rather than kept and handed back changed.
#pragma once

#include <string>

#include "zcsimstatefile.h"

// "" when the console can keep the text; else why not, in words for the user that follow the
// text's name ("note: ...", "the text is ..."). Not UTF-8: the writers replace the bytes of a
// malformed sequence. A NUL byte: the program's records end a text there, so the program would be
// shown, and would send back, less than the console keeps.
inline std::string SimText_WhyNotKept(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        return "split by a NUL byte, where the program's records end a text; the program would not see all of it";
    if (!SimFile_IsUtf8(text))
        return "not UTF-8 text; a save would not keep its bytes as they are";
    return std::string();
}
