// Test helper: reads a value of a record as a sender wrote it, from its bytes (a vector of bytes or
// a string). A read past the end fails the test instead of reading beyond the bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

template <class T, class Bytes>
T ValueAt(const Bytes& bytes, std::size_t offset)
{
    static_assert(std::is_trivially_copyable<T>::value, "a record field is plain bytes");
    T value{};
    if (offset > bytes.size() || bytes.size() - offset < sizeof value)
    {
        ADD_FAILURE() << "a read of " << sizeof value << " bytes at " << offset << " of a record of " << bytes.size()
                      << " bytes";
        return value;
    }
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
