// Hexadecimal text of bytes, written and read in one place: two lower-case digits a byte, read back
// in either case. The console's files keep packed records and texts this way, the file writer
// names its temporary files with it and the network layer shows addresses with it.
#pragma once

#include <cstddef>
#include <string>

// The value of one hex digit (0-9, a-f, A-F), or -1 for any other character.
int HexDigitValue(char c);

// size bytes as 2 * size lower-case hex digits.
std::string HexOf(const void* data, std::size_t size);

inline std::string HexOf(const std::string& bytes)
{
    return HexOf(bytes.data(), bytes.size());
}

// Exactly size bytes from exactly 2 * size hex digits of either case. False for any other length or
// a character that is no hex digit; data is then left as it was.
bool BytesOfHex(const char* text, std::size_t length, void* data, std::size_t size);

// The bytes of any even number of hex digits of either case. False for an odd length or a
// character that is no hex digit; bytes is then left as it was.
bool BytesOfHex(const std::string& hex, std::string& bytes);
