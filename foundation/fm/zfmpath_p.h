// Inside the file layer only: what a path reference holds, and the grammar helpers that parse,
// normalise and rebuild its text.
#pragma once

#include "fm/zfmtypes.h"

#include <string>
#include <vector>

namespace tqTarnoV12_3_0_112 {

struct ZTPathType
{
    bool m_Host;         // host grammar (root "/", separator "/") or Windows grammar
    std::string m_Text;  // the stored text, in normal form
};

namespace FM {
namespace Internal {

struct ZSPathParts
{
    std::string m_RootName;  // "C:" or "\\host" (Windows grammar only)
    bool m_RootDir = false;
    std::vector<std::string> m_Names;  // a trailing separator gives a final "."
};

void ParsePath(const std::string& text, bool host, ZSPathParts& out);
// Drops "." except as the last element, and each name followed by "..".
void NormalizeParts(ZSPathParts& parts);
std::string BuildText(const ZSPathParts& parts, bool host);
bool IsComplete(const ZSPathParts& parts, bool host);

// The file-system text of a host-grammar reference; false for null and Windows-grammar references,
// which name nothing on this system.
bool HostText(ZTPathType* ref, std::string& out);

// A new reference for an absolute host text (brought to normal form); null when it is not complete.
ZTPathType* NewHostPath(const std::string& text);

}  // namespace Internal
}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
