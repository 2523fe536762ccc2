// Fixed-capacity strings: all the work of every ZCFixedString<N> is done here by the base, so each
// capacity shares one copy of the code.
#include "zcfixedstring.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <new>
#include <ostream>
#include <sstream>
#include <strings.h>

#include "zutf8cut.h"

const size_t ZCFixedStringBase::npos;

namespace {

// A membership table for a set of characters (the terminator is never a member).
struct CharSet
{
    explicit CharSet(const char* chars)
    {
        if (chars)
            for (const unsigned char* p = reinterpret_cast<const unsigned char*>(chars); *p; ++p)
                m_In[*p] = true;
    }
    bool Has(char c) const { return m_In[static_cast<unsigned char>(c)]; }

    bool m_In[256] = {};
};

// The first index in [pos, size) of text whose character is (member) or is not (!member) in chars;
// npos when there is none. FindLastWith looks from the end back to pos.
size_t FindFirstWith(const char* text, size_t size, size_t pos, const char* chars, bool member)
{
    if (pos >= size)
        return ZCFixedStringBase::npos;
    const CharSet set(chars);
    for (size_t i = pos; i < size; ++i)
        if (set.Has(text[i]) == member)
            return i;
    return ZCFixedStringBase::npos;
}

size_t FindLastWith(const char* text, size_t size, size_t pos, const char* chars, bool member)
{
    if (pos >= size)
        return ZCFixedStringBase::npos;
    const CharSet set(chars);
    for (size_t i = size; i-- > pos;)
        if (set.Has(text[i]) == member)
            return i;
    return ZCFixedStringBase::npos;
}

// Moves the characters of [first, end) that are (member) or are not (!member) in chars to the front,
// in order; the new end.
char* KeepWith(char* first, char* end, const char* chars, bool member)
{
    const CharSet set(chars);
    char* out = first;
    for (const char* in = first; in != end; ++in)
        if (set.Has(*in) == member)
            *out++ = *in;
    return out;
}

const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Two decimal digits per step: the number-heavy log lines spend most of their time here.
const char kDecimalPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                             "8081828384858687888990919293949596979899";

// Numbers are texts for files, keys and logs, never for a reader's locale: parse them as the C
// locale does whatever setlocale() the process (or its GUI toolkit) made.
locale_t CLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// snprintf writes the current locale's decimal point; put the C one back.
void ForceDotDecimalPoint(char* text)
{
    const char* point = localeconv()->decimal_point;
    if (!point || (point[0] == '.' && point[1] == 0) || point[0] == 0 || point[1] != 0)
        return;
    if (char* p = std::strchr(text, point[0]))
        *p = '.';
}

}  // namespace

ZCFixedStringBase::ZCFixedStringBase(char* buffer, size_t capacity)
    : m_pFirst(buffer),
      m_Capacity(capacity),
      m_pEnd(buffer)
{
    // An index past the end reads the last byte, the terminator's slot: it must hold 0 from the
    // start, not whatever the memory held before, until a full string writes it.
    m_pFirst[m_Capacity] = 0;
    *m_pEnd = 0;
}

ZCFixedStringBase& ZCFixedStringBase::clear()
{
    m_pEnd = m_pFirst;
    *m_pEnd = 0;
    return *this;
}

size_t ZCFixedStringBase::resize(size_t n)
{
    m_pEnd = m_pFirst + std::min(n, m_Capacity);
    *m_pEnd = 0;
    return size();
}

void ZCFixedStringBase::reposition_end()
{
    if (const void* nul = std::memchr(m_pFirst, 0, m_Capacity))
        m_pEnd = static_cast<char*>(const_cast<void*>(nul));
    // Raw writes may also have covered the old terminator: the text stays terminated either way.
    *m_pEnd = 0;
}

// Cut in whole characters to the buffer, as an append is.
void ZCFixedStringBase::copy_to_buffer(size_t bufferSize, char* dst) const
{
    if (bufferSize == 0 || !dst)
        return;
    const size_t n = Utf8CutLength(m_pFirst, size(), bufferSize - 1);
    std::memcpy(dst, m_pFirst, n);
    dst[n] = 0;
}

// --- appending -------------------------------------------------------------------------------
// What does not fit is dropped from the first character (as the user sees it: zgraphemes.h) that
// does not fit whole: a name copied into a record's field never ends in half an emoji or a flag.

void ZCFixedStringBase::append(const char* s)
{
    append(s, npos);
}

void ZCFixedStringBase::append(const char* s, size_t n)
{
    if (!s)
        return;
    const size_t room = m_Capacity - size();
    // A text that does not fit is cut in whole characters as the user sees them.
    const size_t k = Utf8TerminatedCutLength(s, room, n);
    std::memmove(m_pEnd, s, k);
    m_pEnd += k;
    *m_pEnd = 0;
}

void ZCFixedStringBase::append(const char* first, const char* last)
{
    if (!first || !last || last <= first)
        return;
    append(first, static_cast<size_t>(last - first));
}

void ZCFixedStringBase::append(char c, size_t count)
{
    const size_t k = std::min(count, m_Capacity - size());
    std::memset(m_pEnd, c, k);
    m_pEnd += k;
    *m_pEnd = 0;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const char* s)
{
    append(s);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(const ZCFixedStringBase& other)
{
    append(other.m_pFirst, other.size());
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(char c)
{
    if (size() < m_Capacity)
        *m_pEnd++ = c;
    *m_pEnd = 0;
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(bool b)
{
    append(b ? "true" : "false");
    return *this;
}

void ZCFixedStringBase::append_signed(unsigned long long magnitude, bool negative)
{
    if (negative)
        *this << '-';
    append_uint(magnitude, 10);
}

// Magnitudes are taken in unsigned arithmetic so the most negative value of each type is exact.
ZCFixedStringBase& ZCFixedStringBase::operator<<(short v)
{
    return *this << static_cast<long long>(v);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(int v)
{
    return *this << static_cast<long long>(v);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(long v)
{
    return *this << static_cast<long long>(v);
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(long long v)
{
    const unsigned long long u = static_cast<unsigned long long>(v);
    append_signed(v < 0 ? 0ULL - u : u, v < 0);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned int v)
{
    append_uint(v, 10);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned long v)
{
    append_uint(v, 10);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(unsigned long long v)
{
    append_uint(v, 10);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(float v)
{
    append_double_with_precision(v, 5);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator<<(double v)
{
    append_double_with_precision(v, 10);
    return *this;
}

void ZCFixedStringBase::append_uint(unsigned long long value, int base)
{
    if (base < 2 || base > 36)
        return;  // outside the contract; appending nothing is the harmless answer
    // Digits are produced least significant first from the back of a local buffer, so the text
    // reads naturally; when it does not all fit, the least significant digits are the ones kept,
    // exactly as appending digit by digit and then reversing would keep them.
    char digits[64];
    char* p = digits + sizeof(digits);
    if (base == 10)
    {
        while (value >= 100)
        {
            const unsigned r = static_cast<unsigned>(value % 100);
            value /= 100;
            p -= 2;
            std::memcpy(p, kDecimalPairs + 2 * r, 2);
        }
        if (value >= 10)
        {
            p -= 2;
            std::memcpy(p, kDecimalPairs + 2 * value, 2);
        }
        else
            *--p = static_cast<char>('0' + value);
    }
    else
    {
        const unsigned long long b = static_cast<unsigned long long>(base);
        do
        {
            *--p = kDigits[value % b];
            value /= b;
        } while (value != 0);
    }
    const size_t count = static_cast<size_t>(digits + sizeof(digits) - p);
    const size_t k = std::min(count, m_Capacity - size());
    std::memcpy(m_pEnd, digits + sizeof(digits) - k, k);
    m_pEnd += k;
    *m_pEnd = 0;
}

void ZCFixedStringBase::append_double_with_precision(double value, int precision)
{
    // At most 31 characters of the formatted value are kept.
    char text[32];
    std::to_chars_result r{text, std::errc::invalid_argument};
    if (std::isfinite(value))
    {
        if (precision == -1)
            r = std::to_chars(text, text + 31, value, std::chars_format::general, 20);
        else if (precision >= 0)
            r = std::to_chars(text, text + 31, value, std::chars_format::fixed, precision);
    }
    if (r.ec == std::errc())
        *r.ptr = 0;
    else
    {
        // Too long for the buffer, not finite, or an unusual precision: the C library formats it
        // (and cuts it at 31 characters), then the decimal point is made the C one.
        if (precision == -1)
            std::snprintf(text, sizeof(text), "%.20g", value);
        else
            std::snprintf(text, sizeof(text), "%.*f", precision, value);
        ForceDotDecimalPoint(text);
    }
    append(text);
}

void ZCFixedStringBase::append_hex_binary(const unsigned char* bytes, size_t count)
{
    if (!bytes)
        return;
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = count; i-- > 0;)
    {
        *this << hex[bytes[i] >> 4];
        *this << hex[bytes[i] & 0x0F];
    }
}

void ZCFixedStringBase::append_random_chars(size_t count)
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const size_t k = std::min(count, m_Capacity - size());
    for (size_t i = 0; i < k; ++i)
        *m_pEnd++ = alphabet[std::rand() % 62];
    *m_pEnd = 0;
}

// --- assigning -------------------------------------------------------------------------------

void ZCFixedStringBase::assign(const char* s)
{
    clear();
    append(s);
}

void ZCFixedStringBase::assign(const char* s, size_t n)
{
    clear();
    append(s, n);
}

void ZCFixedStringBase::assign(const char* first, const char* last)
{
    clear();
    append(first, last);
}

ZCFixedStringBase& ZCFixedStringBase::operator=(const char* s)
{
    assign(s);
    return *this;
}

ZCFixedStringBase& ZCFixedStringBase::operator=(char c)
{
    clear();
    return *this << c;
}

ZCFixedStringBase& ZCFixedStringBase::operator=(const ZCFixedStringBase& other)
{
    if (this != &other)
    {
        clear();
        append(other.m_pFirst, other.size());
    }
    return *this;
}

// --- comparing -------------------------------------------------------------------------------

long long ZCFixedStringBase::compare(const ZCFixedStringBase& other) const
{
    return compare(other.c_str());
}

long long ZCFixedStringBase::compare(const char* s) const
{
    if (!s)
        return 1;
    const int r = std::strcmp(m_pFirst, s);  // compares as unsigned char
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

long long ZCFixedStringBase::case_insensitive_compare(const ZCFixedStringBase& other) const
{
    return case_insensitive_compare(other.c_str());
}

long long ZCFixedStringBase::case_insensitive_compare(const char* s) const
{
    if (!s)
        return 1;
    return ::strcasecmp(m_pFirst, s);
}

bool ZCFixedStringBase::begins_with(const char* prefix) const
{
    if (!prefix || !*prefix)
        return true;
    const size_t n = std::strlen(prefix);
    return n <= size() && std::memcmp(m_pFirst, prefix, n) == 0;
}

bool ZCFixedStringBase::ends_with(const char* suffix) const
{
    if (!suffix || !*suffix)
        return true;
    // The text ends with suffix exactly when its last occurrence ends at the end.
    const size_t n = std::strlen(suffix);
    return n <= size() && std::memcmp(m_pEnd - n, suffix, n) == 0;
}

// --- searching -------------------------------------------------------------------------------

size_t ZCFixedStringBase::find(char c) const
{
    const void* p = std::memchr(m_pFirst, c, size());
    return p ? static_cast<size_t>(static_cast<const char*>(p) - m_pFirst) : npos;
}

size_t ZCFixedStringBase::find(const char* s, size_t pos) const
{
    const size_t n = s ? std::strlen(s) : 0;
    const size_t sz = size();
    if (n == 0 || pos >= sz || n > sz - pos)
        return npos;
    const void* p = ::memmem(m_pFirst + pos, sz - pos, s, n);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - m_pFirst) : npos;
}

size_t ZCFixedStringBase::find_case_insensitive(const char* s, size_t pos) const
{
    const size_t n = s ? std::strlen(s) : 0;
    const size_t sz = size();
    if (n == 0 || pos >= sz || n > sz - pos)
        return npos;
    for (size_t i = pos; i + n <= sz; ++i)
    {
        size_t j = 0;
        while (j < n && std::tolower(static_cast<unsigned char>(m_pFirst[i + j])) ==
                            std::tolower(static_cast<unsigned char>(s[j])))
            ++j;
        if (j == n)
            return i;
    }
    return npos;
}

size_t ZCFixedStringBase::rfind(char c) const
{
    const void* p = ::memrchr(m_pFirst, c, size());
    return p ? static_cast<size_t>(static_cast<const char*>(p) - m_pFirst) : npos;
}

size_t ZCFixedStringBase::rfind(const char* s) const
{
    const size_t n = s ? std::strlen(s) : 0;
    const size_t sz = size();
    if (n == 0 || n > sz)
        return npos;
    for (size_t i = sz - n + 1; i-- > 0;)
        if (std::memcmp(m_pFirst + i, s, n) == 0)
            return i;
    return npos;
}

size_t ZCFixedStringBase::find_first_of(const char* chars, size_t pos) const
{
    return FindFirstWith(m_pFirst, size(), pos, chars, true);
}

size_t ZCFixedStringBase::find_first_not_of(const char* chars, size_t pos) const
{
    return FindFirstWith(m_pFirst, size(), pos, chars, false);
}

size_t ZCFixedStringBase::find_last_of(const char* chars, size_t pos) const
{
    return FindLastWith(m_pFirst, size(), pos, chars, true);
}

size_t ZCFixedStringBase::find_last_not_of(const char* chars, size_t pos) const
{
    return FindLastWith(m_pFirst, size(), pos, chars, false);
}

// --- extracting and editing ------------------------------------------------------------------

void ZCFixedStringBase::substr_to(ZCFixedStringBase& dst, size_t pos, long long count) const
{
    dst.clear();
    const size_t sz = size();
    pos = std::min(pos, sz);
    const long long rest = static_cast<long long>(sz - pos);
    const long long n = count >= 0 ? std::min(count, rest) : rest + count;
    if (n > 0)
        dst.append(m_pFirst + pos, static_cast<size_t>(n));
}

void ZCFixedStringBase::erase(long long pos, size_t count)
{
    const long long sz = static_cast<long long>(size());
    if (pos < 0)
        pos += sz;
    // A position still before the text (more counted back than there is) names nothing to erase.
    if (pos < 0 || pos >= sz || count == 0)
        return;
    const size_t p = static_cast<size_t>(pos);
    const size_t n = std::min(count, static_cast<size_t>(sz) - p);
    std::memmove(m_pFirst + p, m_pFirst + p + n, static_cast<size_t>(sz) - p - n);
    m_pEnd -= n;
    *m_pEnd = 0;
}

void ZCFixedStringBase::erase_all_of(const char* chars)
{
    m_pEnd = KeepWith(m_pFirst, m_pEnd, chars, false);
    *m_pEnd = 0;
}

void ZCFixedStringBase::erase_all_not_of(const char* chars)
{
    m_pEnd = KeepWith(m_pFirst, m_pEnd, chars, true);
    *m_pEnd = 0;
}

size_t ZCFixedStringBase::replace(char from, char to)
{
    size_t n = 0;
    for (char* p = m_pFirst; p != m_pEnd; ++p)
        if (*p == from)
        {
            *p = to;
            ++n;
        }
    return n;
}

size_t ZCFixedStringBase::replace(char from, const char* with)
{
    const size_t sz = size();
    char* copy = static_cast<char*>(std::malloc(m_Capacity + 1));
    if (!copy)
        return 0;  // nothing changed; no exception may leave the library
    std::memcpy(copy, m_pFirst, sz);
    clear();
    size_t n = 0;
    for (size_t i = 0; i < sz; ++i)
    {
        if (copy[i] == from)
        {
            ++n;
            append(with);
        }
        else
            *this << copy[i];
    }
    std::free(copy);
    return n;
}

void ZCFixedStringBase::reverse()
{
    reverse(m_pFirst, m_pEnd);
}

void ZCFixedStringBase::reverse(char* first, char* last)
{
    if (first && last && first < last)
        std::reverse(first, last);
}

void ZCFixedStringBase::to_lower()
{
    for (char* p = m_pFirst; p != m_pEnd; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

void ZCFixedStringBase::to_upper()
{
    for (char* p = m_pFirst; p != m_pEnd; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

// --- reading numbers out ---------------------------------------------------------------------

// long is 64 bits here, so strtol no longer saturates at the int range by itself: a value outside
// it gives INT_MAX or INT_MIN, as the 32-bit parse does, instead of wrapping.
const ZCFixedStringBase& ZCFixedStringBase::operator>>(int& v) const
{
    const long r = std::strtol(m_pFirst, nullptr, 10);
    v = r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : static_cast<int>(r));
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(long& v) const
{
    v = std::strtol(m_pFirst, nullptr, 10);
    return *this;
}

// As the 32-bit parse: a magnitude above UINT_MAX gives UINT_MAX; a negative one within range is
// negated in 32 bits ("-1" gives UINT_MAX).
const ZCFixedStringBase& ZCFixedStringBase::operator>>(unsigned int& v) const
{
    const unsigned long r = std::strtoul(m_pFirst, nullptr, 10);
    const char* p = m_pFirst;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';
    const unsigned long magnitude = negative ? 0UL - r : r;
    v = magnitude > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(r);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(unsigned long& v) const
{
    v = std::strtoul(m_pFirst, nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(long long& v) const
{
    v = std::strtoll(m_pFirst, nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(unsigned long long& v) const
{
    v = std::strtoull(m_pFirst, nullptr, 10);
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(float& v) const
{
    v = ::strtof_l(m_pFirst, nullptr, CLocale());
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(double& v) const
{
    v = ::strtod_l(m_pFirst, nullptr, CLocale());
    return *this;
}

const ZCFixedStringBase& ZCFixedStringBase::operator>>(bool& v) const
{
    static const struct
    {
        const char* word;
        bool value;
    } words[] = {{"yes", true}, {"no", false}, {"true", true}, {"false", false}, {"1", true}, {"0", false}};
    for (const auto& w : words)
        if (::strcasecmp(m_pFirst, w.word) == 0)
        {
            v = w.value;
            break;
        }
    return *this;
}

// --- manipulators and free operators ---------------------------------------------------------

ZCFixedStringBase& PDoubleWithPrecision::operator()(ZCFixedStringBase& s) const
{
    s.append_double_with_precision(m_Value, m_Precision);
    return s;
}

ZCFixedStringBase& PCurrentDateAndTime::operator()(ZCFixedStringBase& s) const
{
    // asctime's layout with fixed English names, whatever the locale.
    static const char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&now, &local))
        return s;
    char text[64];
    std::snprintf(text, sizeof(text), "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[(local.tm_wday % 7 + 7) % 7],
                  months[(local.tm_mon % 12 + 12) % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    s.append(text);
    return s;
}

std::ostream& operator<<(std::ostream& os, const ZCFixedStringBase& s)
{
    return os.write(s.c_str(), static_cast<std::streamsize>(s.size()));
}

ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const std::string& text)
{
    s.append(text.c_str());
    return s;
}

ZCFixedStringBase& operator<<(ZCFixedStringBase& s, std::stringstream& stream)
{
    s.append(stream.str().c_str());
    return s;
}

ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const void* p)
{
    static const char hex[] = "0123456789ABCDEF";
    char text[19];
    text[0] = '(';
    text[1] = '*';
    const uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
    for (int i = 0; i < 16; ++i)
        text[2 + i] = hex[(v >> (60 - 4 * i)) & 0x0F];
    text[18] = ')';
    s.append(text, sizeof(text));
    return s;
}

ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const ZCFourCC& code)
{
    const uint32_t v = code.GetCode();
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((v >> shift) & 0xFF);
        if (c == 0)
            break;
        s << c;
    }
    return s;
}

ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const PDoubleWithPrecision& manip)
{
    return manip(s);
}

ZCFixedStringBase& operator<<(ZCFixedStringBase& s, const PCurrentDateAndTime& manip)
{
    return manip(s);
}

bool operator==(const ZCFixedStringBase& a, const std::string& b)
{
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

bool operator!=(const ZCFixedStringBase& a, const std::string& b)
{
    return !(a == b);
}

bool operator<(const ZCFixedStringBase& a, const ZCFixedStringBase& b)
{
    return std::lexicographical_compare(
        a.begin(), a.begin() + a.size(), b.begin(), b.begin() + b.size(),
        [](char x, char y) { return static_cast<signed char>(x) < static_cast<signed char>(y); });
}

template class ZCFixedString<4>;
template class ZCFixedString<15>;
template class ZCFixedString<31>;
template class ZCFixedString<63>;
template class ZCFixedString<127>;
template class ZCFixedString<255>;
template class ZCFixedString<511>;
template class ZCFixedString<1023>;
template class ZCFixedString<2047>;
template class ZCFixedString<100000>;
