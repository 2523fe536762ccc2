// Strict number parsing and number-to-text helpers. Unlike the C library, the parsers report
// whether the text was a number, whether anything followed it and whether it fitted the target.
#pragma once

#include <string>

#include "zcfixedstring.h"

namespace tqTarnoV12_3_0_112 {

// Blanks and tabs, one optional sign, decimal digits. The value (accumulated in 64 bits, cut to the
// target's width) is stored also when an error is returned: eNotANumber without digits,
// eNotJustANumber with characters after them, eOutOfRangeNumber outside the target's range (the
// long long form has no range check).
int ZUAtoi(const char* text, signed char& value);
int ZUAtoi(const char* text, short& value);
int ZUAtoi(const char* text, int& value);
int ZUAtoi(const char* text, long long& value);
// As above; eNegativeNumber when the text had a minus sign (the magnitude is stored), checked
// before the range (the unsigned long long form has no range check).
int ZUAtou(const char* text, unsigned char& value);
int ZUAtou(const char* text, unsigned short& value);
int ZUAtou(const char* text, unsigned int& value);
int ZUAtou(const char* text, unsigned long long& value);
// The signed value as a 32-bit int, without error reporting: digits stop at the first non-digit.
int ZUAtol(const char* text);
// The C library's decimal reading in the "C" locale (whatever locale the process runs in): white
// space skipped, the longest number read, the rest ignored; 0 when there is none or it is out of range.
double ZUStod(const char* text);
// The library's older decimal parser: at most 2^56 of mantissa, the exponent applied through powers
// of five and a binary scale.
double ZUAtof_Obsolete(const char* text);
// 0 when every character is printable ASCII (blank to tilde); -13557 otherwise. Empty is acceptable.
int ZUIsAcceptableCharacters(const char* text);

// Appends the digits of value in base (2..36; '0'-'9' then 'A'-'Z'); another base appends nothing.
std::string& ZUUtoa(unsigned int value, std::string& text, unsigned int base);
ZCFixedStringBase& ZUUtoa(unsigned int value, ZCFixedStringBase& text, unsigned int base);
// "-" for a negative value (also when the base is invalid), then ZUUtoa of the magnitude.
std::string& ZULtoa(int value, std::string& text, unsigned int base);
ZCFixedStringBase& ZULtoa(int value, ZCFixedStringBase& text, unsigned int base);

// strncpy of at most size characters with a NUL forced into the last of the size bytes; does nothing
// unless both pointers are given and size is 1..255.
void ZUSafeStrcpy(char* destination, const char* source, unsigned int size);

namespace Utils {

// The hash that the global locale's collation facet gives the text, sign-extended from 32 bits.
void GetHashFromString(const ZCFixedString<127>& text, long long& hash);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
