// The serialised form of parameter records, shared by every record type: a 16-byte prefix (format
// word, record length n), the first n record bytes as they lie in memory, then a type's tail. The
// read view walks a string from peers and checks every length before it touches a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zcfixedstring.h"
#include "zsmixerparam.h"

namespace tqMixerNS {

// Where a serialised string's parts lie.
struct ZSMixerParamSerialLayout
{
    static constexpr std::size_t kPrefixSize = 16;  // format word, record length
    static constexpr std::size_t kHeaderSize = 41;  // the record header that every form carries
    static constexpr std::size_t kMinSize = kPrefixSize + kHeaderSize;
    static constexpr std::size_t kKindOffset = kPrefixSize + 4;
    static constexpr std::size_t kTypeOffset = kPrefixSize + 28;
};

// Read view over a serialised string: its bytes, the read position, the header it carries (read in
// place) and whether the string passed the checks that every form must pass.
struct ZSMixerParamSerialView
{
    const uint8_t* m_pBytes = nullptr;
    std::size_t m_Size = 0;
    std::size_t m_Pos = ZSMixerParamSerialLayout::kPrefixSize;
    const uint8_t* m_pHeader = nullptr;
    bool m_Valid = false;

    // Readable only when the string is at least 57 bytes long, its header's kind is 2 and its type
    // id is not -1 and has a registry slot. Nothing else of the string is looked at here.
    static ZSMixerParamSerialView Parse(const std::string& text);

    int32_t GetType() const;
    uint64_t GetRecordLength() const;

    std::size_t Remaining() const { return m_Size - m_Pos; }
    // The next n bytes, or null (position unchanged) when fewer remain.
    const uint8_t* Take(std::size_t n);
    bool ReadU64(uint64_t& value);
    bool ReadI32(int32_t& value);
    bool ReadU32(uint32_t& value);

    // Text tail: a 64-bit length L, L characters and a NUL. The text takes the characters up to
    // the first NUL, at most L and at most the string's capacity. False (text untouched) when the
    // string ends before the L + 1 bytes; the position then is unspecified.
    bool ReadText(ZCFixedStringBase& text);
    // The same with `trailer` more bytes that must follow the text (a scene's three numbers).
    bool ReadText(ZCFixedStringBase& text, std::size_t trailer);
};

// The writer's half.
struct ZSMixerParamSerialWriter
{
    // Starts a form: format word 0, the record length n, then the record's first n bytes.
    static void Begin(std::string& out, const ZSMixerParam& record, std::size_t n);
    static void AppendU64(std::string& out, uint64_t value);
    static void AppendI32(std::string& out, int32_t value);
    static void AppendU32(std::string& out, uint32_t value);
    // Text tail: length, characters, NUL.
    static void AppendText(std::string& out, const ZCFixedStringBase& text);
};

}  // namespace tqMixerNS
