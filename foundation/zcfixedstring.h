// Fixed-capacity strings: the library's text type, whose characters live inside the object so that
// names, paths, keys and log lines are built on the stack and inside records without heap use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>

class ZCFourCC;

// The text type shared by every layer. The base owns no storage: it points at a buffer of
// capacity + 1 bytes that a ZCFixedString<N> carries inline. Every operation that adds characters
// stores them while there is room and silently drops the rest; the text is always NUL-terminated.
class ZCFixedStringBase
{
public:
    static const size_t npos = static_cast<size_t>(-1);

    // Points this base at buffer (capacity + 1 bytes) and makes the text empty.
    ZCFixedStringBase(char* buffer, size_t capacity);

    ZCFixedStringBase(const ZCFixedStringBase&) = delete;  // would share the other's buffer

    // --- access ---
    const char* begin() const { return m_pFirst; }
    const char* c_str() const { return m_pFirst; }
    const char* data() const { return m_pFirst; }
    char* peek() { return m_pFirst; }
    char* end() const { return m_pEnd; }
    size_t size() const { return static_cast<size_t>(m_pEnd - m_pFirst); }
    size_t length() const { return size(); }
    size_t capacity() const { return m_Capacity; }
    size_t max_size() const { return m_Capacity; }
    bool empty() const { return m_pEnd == m_pFirst; }

    // Bounded by the capacity, not the size: an index past it reads the buffer's last byte.
    char& operator[](size_t i) { return m_pFirst[i < m_Capacity ? i : m_Capacity]; }
    char operator[](size_t i) const { return m_pFirst[i < m_Capacity ? i : m_Capacity]; }

    ZCFixedStringBase& clear();
    size_t resize(size_t n);
    void reposition_end();
    void copy_to_buffer(size_t bufferSize, char* dst) const;

    // --- appending ---
    void append(const char* s);
    void append(const char* s, size_t n);
    void append(const char* first, const char* last);
    void append(char c, size_t count);

    ZCFixedStringBase& operator<<(const char* s);
    ZCFixedStringBase& operator<<(const ZCFixedStringBase& other);
    ZCFixedStringBase& operator<<(char c);
    ZCFixedStringBase& operator<<(bool b);
    ZCFixedStringBase& operator<<(short v);
    ZCFixedStringBase& operator<<(int v);
    ZCFixedStringBase& operator<<(long v);
    ZCFixedStringBase& operator<<(long long v);
    ZCFixedStringBase& operator<<(unsigned int v);
    ZCFixedStringBase& operator<<(unsigned long v);
    ZCFixedStringBase& operator<<(unsigned long long v);
    ZCFixedStringBase& operator<<(float v);   // five decimals
    ZCFixedStringBase& operator<<(double v);  // ten decimals

    // Digits 0-9 then upper-case A-Z; base 2..36. Keeps the least significant digits that fit.
    void append_uint(unsigned long long value, int base);
    // precision -1: "%.20g"; otherwise "%.*f". Output beyond 31 characters is cut.
    void append_double_with_precision(double value, int precision);
    // Two upper-case hex digits per byte, last byte first (a little-endian number reads naturally).
    void append_hex_binary(const unsigned char* bytes, size_t count);
    // count characters of [0-9A-Za-z] chosen by rand(); the generator is not seeded here.
    void append_random_chars(size_t count);

    // --- assigning (clear, then append) ---
    void assign(const char* s);
    void assign(const char* s, size_t n);
    void assign(const char* first, const char* last);
    ZCFixedStringBase& operator=(const char* s);
    ZCFixedStringBase& operator=(char c);
    ZCFixedStringBase& operator=(const ZCFixedStringBase& other);

    // --- comparing ---
    // Bytes as unsigned chars: -1, 0 or +1; a null argument gives +1.
    long long compare(const ZCFixedStringBase& other) const;
    long long compare(const char* s) const;
    // strcasecmp of the two texts, magnitude kept; a null argument gives +1.
    long long case_insensitive_compare(const ZCFixedStringBase& other) const;
    long long case_insensitive_compare(const char* s) const;
    bool begins_with(const char* prefix) const;
    bool ends_with(const char* suffix) const;

    // --- searching (positions are 0-based; npos when not found) ---
    size_t find(char c) const;
    size_t find(const char* s, size_t pos = 0) const;
    size_t find_case_insensitive(const char* s, size_t pos = 0) const;
    size_t rfind(char c) const;
    size_t rfind(const char* s) const;
    size_t find_first_of(const char* chars, size_t pos = 0) const;
    size_t find_first_not_of(const char* chars, size_t pos = 0) const;
    // The searched range is [pos, size): the last match at or after pos.
    size_t find_last_of(const char* chars, size_t pos = 0) const;
    size_t find_last_not_of(const char* chars, size_t pos = 0) const;

    // --- editing ---
    // A negative pos counts from the end.
    void erase(long long pos, size_t count);
    void erase_all_of(const char* chars);
    void erase_all_not_of(const char* chars);
    size_t replace(char from, char to);
    // The one operation that allocates (a temporary copy of the text). A null with removes every
    // from. Returns the number of occurrences, also those whose replacement did not fit.
    size_t replace(char from, const char* with);
    void reverse();
    static void reverse(char* first, char* last);
    void to_lower();
    void to_upper();

    // --- reading numbers out (C library parse of the whole text; the text is unchanged) ---
    const ZCFixedStringBase& operator>>(int& v) const;
    const ZCFixedStringBase& operator>>(long& v) const;
    const ZCFixedStringBase& operator>>(unsigned int& v) const;
    const ZCFixedStringBase& operator>>(unsigned long& v) const;
    const ZCFixedStringBase& operator>>(long long& v) const;
    const ZCFixedStringBase& operator>>(unsigned long long& v) const;
    const ZCFixedStringBase& operator>>(float& v) const;
    const ZCFixedStringBase& operator>>(double& v) const;
    // yes/true/1 and no/false/0, any case; any other text leaves v unchanged.
    const ZCFixedStringBase& operator>>(bool& v) const;

protected:
    ~ZCFixedStringBase() = default;

    // Writes into dst (cleared first) the substring rule of ZCFixedString<N>::substr.
    void substr_to(ZCFixedStringBase& dst, size_t pos, long long count) const;

private:
    void append_signed(unsigned long long magnitude, bool negative);

    char* m_pFirst;
    size_t m_Capacity;
    char* m_pEnd;
};

// A fixed string with its N + 1 byte buffer inline. Copies copy the text, never the pointers.
template <size_t N>
class ZCFixedString : public ZCFixedStringBase
{
public:
    ZCFixedString() : ZCFixedStringBase(m_Buffer, N) {}

    ZCFixedString(const ZCFixedString& other, const char* suffix = nullptr) : ZCFixedStringBase(m_Buffer, N)
    {
        append(other.c_str());
        append(suffix);
    }

    ZCFixedString(const ZCFixedStringBase& text, const char* suffix = nullptr) : ZCFixedStringBase(m_Buffer, N)
    {
        append(text.c_str());
        append(suffix);
    }

    ZCFixedString(const char* text, const char* suffix = nullptr) : ZCFixedStringBase(m_Buffer, N)
    {
        append(text);
        append(suffix);
    }

    // At most length characters of text, fewer when a NUL comes first.
    ZCFixedString(const char* text, size_t length) : ZCFixedStringBase(m_Buffer, N) { append(text, length); }

    // The decimal form of value (the 31-character string is the one used for numbers as keys).
    template <size_t M = N, std::enable_if_t<M == 31, int> = 0>
    ZCFixedString(long long value) : ZCFixedStringBase(m_Buffer, N)
    {
        *this << value;
    }

    ZCFixedString& operator=(const ZCFixedString& other)
    {
        ZCFixedStringBase::operator=(other);
        return *this;
    }
    using ZCFixedStringBase::operator=;

    // pos is clamped to the size; a negative count leaves that many characters off the end.
    ZCFixedString substr(size_t pos, long long count) const
    {
        ZCFixedString result;
        substr_to(result, pos, count);
        return result;
    }

private:
    char m_Buffer[N + 1];
};

// Exported instantiations; their code lives in the library.
extern template class ZCFixedString<4>;
extern template class ZCFixedString<15>;
extern template class ZCFixedString<31>;
extern template class ZCFixedString<63>;
extern template class ZCFixedString<127>;
extern template class ZCFixedString<255>;
extern template class ZCFixedString<511>;
extern template class ZCFixedString<1023>;
extern template class ZCFixedString<2047>;
extern template class ZCFixedString<100000>;

// Records shared with the engine embed fixed strings inline at N + 25 bytes.
static_assert(sizeof(ZCFixedString<15>) == 15 + 25, "fixed string layout");
static_assert(sizeof(ZCFixedString<31>) == 31 + 25, "fixed string layout");
static_assert(sizeof(ZCFixedString<63>) == 63 + 25, "fixed string layout");
static_assert(sizeof(ZCFixedString<127>) == 127 + 25, "fixed string layout");
static_assert(sizeof(ZCFixedString<255>) == 255 + 25, "fixed string layout");
static_assert(sizeof(ZCFixedString<1023>) == 1023 + 25, "fixed string layout");
static_assert(sizeof(ZCFixedString<2047>) == 2047 + 25, "fixed string layout");

// A 32-bit four-character code, first character in the most significant byte: the type tag of
// resources and converters.
class ZCFourCC
{
public:
    ZCFourCC() : m_Code(0) {}
    ZCFourCC(uint32_t code) : m_Code(code) {}
    // A text of exactly four characters packs them; any other text (or null) gives "????".
    explicit ZCFourCC(const char* text) : m_Code(0x3F3F3F3Fu)
    {
        if (text && text[0] && text[1] && text[2] && text[3] && !text[4])
            m_Code = (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
                     (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
    }

    uint32_t GetCode() const { return m_Code; }
    operator uint32_t() const { return m_Code; }

private:
    uint32_t m_Code;
};

// Appends the value with the given precision (see append_double_with_precision).
struct PDoubleWithPrecision
{
    PDoubleWithPrecision(double value, int precision) : m_Value(value), m_Precision(precision) {}
    ZCFixedStringBase& operator()(ZCFixedStringBase& s) const;

    double m_Value;
    int m_Precision;
};

// Appends the local date and time as asctime lays it out ("Sun Sep 16 01:03:52 1973"), no newline.
struct PCurrentDateAndTime
{
    ZCFixedStringBase& operator()(ZCFixedStringBase& s) const;
};

std::ostream& operator<<(std::ostream& os, const ZCFixedStringBase& s);
ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const std::string& text);
ZCFixedStringBase& operator<<(ZCFixedStringBase& s, std::stringstream& stream);
// "(*" + sixteen upper-case hex digits + ")".
ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const void* p);
// The code's bytes from the most significant down, stopping at the first zero byte.
ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const ZCFourCC& code);
ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const PDoubleWithPrecision& manip);
ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const PCurrentDateAndTime& manip);

// Exact equality with a std::string (taken up to its first NUL).
bool operator==(const ZCFixedStringBase& a, const std::string& b);
bool operator!=(const ZCFixedStringBase& a, const std::string& b);
// The library's sort order (maps, paths): lexicographic over signed chars, so bytes of 0x80 and
// above order before ASCII. compare() differs on exactly those bytes.
bool operator<(const ZCFixedStringBase& a, const ZCFixedStringBase& b);
