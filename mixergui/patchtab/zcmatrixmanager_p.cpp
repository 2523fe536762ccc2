// Bounded text copies shared by the matrix manager's sources (see zcmatrixmanager_p.h).
#include "zcmatrixmanager_p.h"

#include "zutf8cut.h"

#include <cstring>

namespace MatrixManagerDetail {

void CopyText(char* field, std::size_t fieldSize, const std::string& text, std::size_t maxBytes)
{
    if (fieldSize == 0)
        return;
    const std::string kept = Utf8Cut(text, std::min(maxBytes, fieldSize - 1));
    std::memset(field, 0, fieldSize);
    std::memcpy(field, kept.data(), kept.size());
}

std::string FieldText(const char* field, std::size_t fieldSize)
{
    return std::string(field, strnlen(field, fieldSize));
}

}  // namespace MatrixManagerDetail
