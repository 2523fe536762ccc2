// Helpers the matrix manager's sources share: bounded text copies into header cells and engine
// records, the font and texts every builder writes, and the reads of records the engine fills.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

#include "zsmatrixrecords.h"

namespace MatrixManagerDetail {

constexpr const char* kFontFamily = "Arial Narrow";

// Copies at most maxBytes bytes of text (and never more than fits with its NUL) into a
// NUL-terminated field, cutting before a UTF-8 sequence that would not fit whole.
void CopyText(char* field, std::size_t fieldSize, const std::string& text, std::size_t maxBytes);
inline void CopyText(char* field, std::size_t fieldSize, const QString& text, std::size_t maxBytes)
{
    CopyText(field, fieldSize, text.toUtf8().toStdString(), maxBytes);
}
// The text of a fixed field, read within its bytes.
std::string FieldText(const char* field, std::size_t fieldSize);

// A strip's name as its row's name cell shows it, set in from the cell's edge. Every road that
// writes a name cell (the build of the rows, a rename told later) takes it from here, so a
// renamed row looks like its neighbours.
inline std::string RowNameLabel(const std::string& name)
{
    return "  " + name;
}

// A node's text as the header shows it.
inline QString NodeText(const ZSMatrixHeaderNode* node)
{
    return QString::fromUtf8(node->szText, static_cast<int>(FieldText(node->szText, sizeof node->szText).size()));
}

}  // namespace MatrixManagerDetail
