// Strict number parsing and number-to-text helpers.
#include "zunumbers.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>

#include "zterr.h"

namespace tqTarnoV12_3_0_112 {

namespace {

const int kUnacceptableCharacters = -13557;

struct ZSParsed
{
    int m_Error;  // eNotANumber, eNotJustANumber or 0
    bool m_Negative;
    unsigned long long m_Magnitude;  // accumulated modulo 2^64
};

ZSParsed Parse(const char* text)
{
    ZSParsed parsed = {eNotANumber, false, 0};
    if (text == nullptr)
        return parsed;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' || *p == '-')
    {
        parsed.m_Negative = *p == '-';
        ++p;
    }
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
    {
        parsed.m_Magnitude = parsed.m_Magnitude * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    if (p == digits)
        parsed.m_Error = eNotANumber;
    else if (*p != '\0')
        parsed.m_Error = eNotJustANumber;
    else
        parsed.m_Error = eNoErr;
    return parsed;
}

long long SignedValue(const ZSParsed& parsed)
{
    // Two's-complement wrap-around of the 64-bit accumulation, without signed overflow.
    const unsigned long long bits = parsed.m_Negative ? 0ULL - parsed.m_Magnitude : parsed.m_Magnitude;
    return static_cast<long long>(bits);
}

template <typename T>
int ToSigned(const char* text, T& value, bool checkRange)
{
    const ZSParsed parsed = Parse(text);
    const long long v = SignedValue(parsed);
    value = static_cast<T>(v);
    if (parsed.m_Error != eNoErr)
        return parsed.m_Error;
    if (checkRange && (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()))
        return eOutOfRangeNumber;
    return eNoErr;
}

template <typename T>
int ToUnsigned(const char* text, T& value, bool checkRange)
{
    const ZSParsed parsed = Parse(text);
    value = static_cast<T>(parsed.m_Magnitude);
    if (parsed.m_Error != eNoErr)
        return parsed.m_Error;
    if (parsed.m_Negative)
        return eNegativeNumber;
    if (checkRange && parsed.m_Magnitude > std::numeric_limits<T>::max())
        return eOutOfRangeNumber;
    return eNoErr;
}

// The "C" locale, made once: the decimal point is always '.', whatever the process's locale says.
locale_t NumbersCLocale()
{
    static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return s_Locale;
}

// The digits of value in base, least significant first.
size_t DigitsReversed(unsigned int value, unsigned int base, char* out)
{
    size_t n = 0;
    do
    {
        const unsigned int d = value % base;
        out[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        value /= base;
    } while (value != 0);
    return n;
}

}  // namespace

int ZUAtoi(const char* text, signed char& value)
{
    return ToSigned(text, value, true);
}
int ZUAtoi(const char* text, short& value)
{
    return ToSigned(text, value, true);
}
int ZUAtoi(const char* text, int& value)
{
    return ToSigned(text, value, true);
}
int ZUAtoi(const char* text, long long& value)
{
    return ToSigned(text, value, false);
}

int ZUAtou(const char* text, unsigned char& value)
{
    return ToUnsigned(text, value, true);
}
int ZUAtou(const char* text, unsigned short& value)
{
    return ToUnsigned(text, value, true);
}
int ZUAtou(const char* text, unsigned int& value)
{
    return ToUnsigned(text, value, true);
}
int ZUAtou(const char* text, unsigned long long& value)
{
    return ToUnsigned(text, value, false);
}

int ZUAtol(const char* text)
{
    return static_cast<int>(SignedValue(Parse(text)));
}

double ZUStod(const char* text)
{
    if (text == nullptr)
        return 0.0;
    char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const double value = NumbersCLocale() ? strtod_l(text, &end, NumbersCLocale()) : std::strtod(text, &end);
    const bool outOfRange = errno == ERANGE;
    errno = savedErrno;
    if (end == text || outOfRange)
        return 0.0;
    return value;
}

double ZUAtof_Obsolete(const char* text)
{
    if (text == nullptr)
        return 0.0;
    const unsigned long long kMantissaLimit = 1ULL << 56;
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    unsigned long long mantissa = 0;
    long long exponent = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        if (mantissa < kMantissaLimit)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        else
            ++exponent;
    }
    if (*p == '.')
    {
        for (++p; *p >= '0' && *p <= '9'; ++p)
        {
            if (mantissa < kMantissaLimit)
            {
                mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
                --exponent;
            }
        }
    }
    if (*p == 'e' || *p == 'E')
    {
        const char* q = p + 1;
        bool expNegative = false;
        if (*q == '+' || *q == '-')
        {
            expNegative = *q == '-';
            ++q;
        }
        long long written = 0;
        bool any = false;
        for (; *q >= '0' && *q <= '9'; ++q)
        {
            any = true;
            if (written < 100000)  // far beyond any double; keeps the sum from overflowing
                written = written * 10 + (*q - '0');
        }
        if (any)
            exponent += expNegative ? -written : written;
    }

    static const double kPowersOfFive[6] = {5.0, 25.0, 625.0, 390625.0, 152587890625.0, 23283064365386962890625.0};
    const unsigned long long magnitude = static_cast<unsigned long long>(exponent < 0 ? -exponent : exponent);
    double power = 1.0;
    for (int bit = 0; bit < 6; ++bit)
        if (magnitude & (1ULL << bit))
            power *= kPowersOfFive[bit];
    double value = static_cast<double>(mantissa);
    value = exponent < 0 ? value / power : value * power;
    value = std::ldexp(value, static_cast<int>(exponent < -100000 ? -100000 : exponent > 100000 ? 100000 : exponent));
    return negative ? -value : value;
}

int ZUIsAcceptableCharacters(const char* text)
{
    if (text == nullptr)
        return eNoErr;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        if (*p < 0x20 || *p > 0x7E)
            return kUnacceptableCharacters;
    return eNoErr;
}

std::string& ZUUtoa(unsigned int value, std::string& text, unsigned int base)
{
    if (base < 2 || base > 36)
        return text;
    char digits[40];
    size_t n = DigitsReversed(value, base, digits);
    while (n > 0)
        text += digits[--n];
    return text;
}

ZCFixedStringBase& ZUUtoa(unsigned int value, ZCFixedStringBase& text, unsigned int base)
{
    if (base < 2 || base > 36)
        return text;
    ZCFixedString<63> scratch;
    char digits[40];
    size_t n = DigitsReversed(value, base, digits);
    while (n > 0)
        scratch << digits[--n];
    text << scratch;
    return text;
}

std::string& ZULtoa(int value, std::string& text, unsigned int base)
{
    if (value < 0)
        text += '-';
    const unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    return ZUUtoa(magnitude, text, base);
}

ZCFixedStringBase& ZULtoa(int value, ZCFixedStringBase& text, unsigned int base)
{
    if (value < 0)
        text << '-';
    const unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    return ZUUtoa(magnitude, text, base);
}

void ZUSafeStrcpy(char* destination, const char* source, unsigned int size)
{
    if (destination == nullptr || source == nullptr || size < 1 || size > 255)
        return;
    std::strncpy(destination, source, size);
    destination[size - 1] = '\0';
}

namespace Utils {

void GetHashFromString(const ZCFixedString<127>& text, long long& hash)
{
    const std::collate<char>& collate = std::use_facet<std::collate<char>>(std::locale());
    const long full = collate.hash(text.begin(), text.begin() + text.size());
    hash = static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(full)));
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
