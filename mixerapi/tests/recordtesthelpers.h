// Helpers of the record tests: rows of (record, field, offset, default) checked against a freshly
// built record, with offsets measured at run time so that records with a table pointer are
// checked the same way as packed ones.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace recordtest {

struct FieldRow
{
    std::string m_Record;
    std::string m_Field;
    std::size_t m_ExpectedOffset;
    std::size_t m_ActualOffset;
    std::size_t m_Width;
    uint64_t m_ExpectedBits;
    uint64_t m_ActualBits;
};

inline uint64_t ReadBits(const void* record, std::size_t offset, std::size_t width)
{
    uint64_t v = 0;
    std::memcpy(&v, static_cast<const char*>(record) + offset, width);
    return v;
}

template <typename T>
uint64_t Bits(T value)
{
    uint64_t v = 0;
    std::memcpy(&v, &value, sizeof(T));
    return v;
}

inline std::size_t OffsetOf(const void* record, const void* field)
{
    return static_cast<std::size_t>(static_cast<const char*>(field) - static_cast<const char*>(record));
}

// A row for a scalar field: its offset and the value the constructor wrote, read as raw bytes.
#define RECORD_FIELD(obj, member, offset, type, value)                                                                 \
    ::recordtest::FieldRow                                                                                             \
    {                                                                                                                  \
#obj, #member, (offset), ::recordtest::OffsetOf(&(obj), &(obj).member), sizeof(type),                          \
            ::recordtest::Bits < type>(value), ::recordtest::ReadBits(&(obj), (offset), sizeof(type))                  \
    }

// A row for a field whose default is not checked here (arrays, texts, nested records).
#define RECORD_OFFSET(obj, member, offset)                                                                             \
    ::recordtest::FieldRow                                                                                             \
    {                                                                                                                  \
#obj, #member, (offset), ::recordtest::OffsetOf(&(obj), &(obj).member), 0, 0, 0                                \
    }

// The capacity of an inline fixed string at `offset` when it holds an empty text in its own
// buffer (first-character and end addresses both at offset + 24, a NUL there); all ones otherwise.
inline uint64_t EmptyTextCapacity(const void* record, std::size_t offset)
{
    const char* base = static_cast<const char*>(record);
    const char* first = reinterpret_cast<const char*>(ReadBits(record, offset, 8));
    const char* end = reinterpret_cast<const char*>(ReadBits(record, offset + 16, 8));
    if (first != base + offset + 24 || end != first || *first != '\0')
        return ~uint64_t(0);
    return ReadBits(record, offset + 8, 8);
}

// A row for an inline fixed string: its offset, and an empty text of the given capacity.
#define RECORD_TEXT(obj, member, offset, capacity)                                                                     \
    ::recordtest::FieldRow                                                                                             \
    {                                                                                                                  \
#obj, #member, (offset), ::recordtest::OffsetOf(&(obj), &(obj).member), 8, static_cast < uint64_t>(capacity),  \
            ::recordtest::EmptyTextCapacity(&(obj), (offset))                                                          \
    }

inline void CheckRows(const std::vector<FieldRow>& rows)
{
    for (const FieldRow& r : rows)
    {
        SCOPED_TRACE(r.m_Record + "." + r.m_Field);
        EXPECT_EQ(r.m_ActualOffset, r.m_ExpectedOffset);
        EXPECT_EQ(r.m_ActualBits, r.m_ExpectedBits) << "default of width " << r.m_Width;
    }
}

// True when every byte of [offset, offset + n) of the record is `value`.
inline bool AllBytes(const void* record, std::size_t offset, std::size_t n, uint8_t value)
{
    const uint8_t* p = static_cast<const uint8_t*>(record) + offset;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != value)
            return false;
    return true;
}

}  // namespace recordtest
