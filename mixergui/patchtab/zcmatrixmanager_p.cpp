// Bounded text copies shared by the matrix manager's sources (see zcmatrixmanager_p.h).
#include "zcmatrixmanager_p.h"

#include <cstring>

namespace MatrixManagerDetail
{

std::string Utf8Prefix(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the sequence that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void CopyText(char* field, std::size_t fieldSize, const std::string& text, std::size_t maxBytes)
{
    if (fieldSize == 0)
        return;
    const std::string kept = Utf8Prefix(text, std::min(maxBytes, fieldSize - 1));
    std::memset(field, 0, fieldSize);
    std::memcpy(field, kept.data(), kept.size());
}

std::string FieldText(const char* field, std::size_t fieldSize)
{
    return std::string(field, strnlen(field, fieldSize));
}

}  // namespace MatrixManagerDetail
