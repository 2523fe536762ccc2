// The system folders: a fixed table that turns a folder domain and a folder kind into a path, over
// this system's known folders (XDG base folders, each overridable by its environment variable).
#pragma once

#include "fm/zfmtypes.h"

namespace tqTarnoV12_3_0_112 {
namespace FM {

// out = null first; eFMNoSuchSystemFolder when the combination has no folder here. Folders below
// the domain's base are not created.
int CreateSystemFolderPathRef(ZEFoldersDomain domain, ZESystemFolders folder, ZTPathType*& out);

const char* ZEFoldersDomainName(ZEFoldersDomain domain);
const char* ZESystemFoldersName(ZESystemFolders folder);

// True when name (cut at 63 bytes) is one of the indicator names of our installation, plug-in and
// product-module folders.
bool IsValidIndicator(const char* name);

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
