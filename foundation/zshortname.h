// Name shortening: fits channel, track and plug-in names into the few characters a strip label or a
// hardware display has room for. Every function works in place and never lengthens a name, except
// the two padding ones. Also the alphanumeric stepping of four-character codes.
#pragma once

#include <cstddef>
#include <string>

#include "zcfixedstring.h"

namespace tqTarnoV12_3_0_112 {

// Shortens name to at most maxLength characters, stopping at the first stage after which it fits:
// common words abbreviated, separators removed from the left, vowels removed from the right (a
// leading vowel stays), and finally the middle cut out. A name that fits is left as it is.
void FormatShortName(size_t maxLength, std::string& name);
// FormatShortName, then blanks on the right up to exactly maxLength characters.
void FormatFixedName(size_t maxLength, std::string& name);
// Blanks on the right up to maxLength characters; never shortens.
void FormatLongName(size_t maxLength, std::string& name);
// Keeps the head and the tail around "..": exactly maxLength characters. eValueWrongSize (text
// unchanged) when maxLength is below minLength.
int StrShortenWithMdlDots(size_t maxLength, std::string& text, size_t minLength);
// Removes in place every character that is not a letter or a digit.
void stringRemoveNonAlphaNum(char* text);

// Steps each of the code's four characters delta places along 0-9, A-Z, a-z (wrapping), without
// carry from one character to the next.
ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, int delta);
// The same for the one character at index (0 is the first, most significant, character).
ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, unsigned int index, int delta);

}  // namespace tqTarnoV12_3_0_112
