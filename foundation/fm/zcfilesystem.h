// Operations on file-system objects named by paths: folder chains, delete, move, copy, size, time,
// permissions, the lock and write tests, shortcuts and temporary files.
//
// Shortcuts: the Windows program knows shell shortcut files (".lnk"). Here a shortcut is a desktop
// entry file of ours, with the extension "desktop", that names its target (key X-Tarno-Target) and
// starts it with its arguments, so a shortcut in the autostart folder really runs at log-in.
#pragma once

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"

namespace tqTarnoV12_3_0_112 {
namespace FM {

// Makes the folder with every missing parent. Not valid: eFMFileNotFound; a non-folder in the way:
// eFMIsNotAFolder; an existing folder: 0.
int CreateFolder(ZTPathType* folder);
int CreateFolder(const ZCStPath& folder);

// A file or an empty folder. Null: eMemNullPointer; nothing there: eFMDeleteFailed.
int DeleteFileSystemObject(ZTPathType* path);
int DeleteFileSystemObject(const ZCStPath& path);
// The object with everything below it (links are removed, never followed).
int DeleteFileSystemObjectRecursively(ZTPathType* path);
int DeleteFileSystemObjectRecursively(const ZCStPath& path);

// Renames a file or folder; never replaces: an existing target gives eFMFileAllreadyExists.
int MoveFileSystemObject(ZTPathType* from, ZTPathType* to);
int MoveFileSystemObject(const ZCStPath& from, const ZCStPath& to);

// Copies a file. Flag eCreateNew refuses an existing target; otherwise the target is replaced as a
// whole (the copy is written beside it and renamed over it).
int DuplicateFile(ZTPathType* from, ZTPathType* to, ZECreateFlags flags);
int DuplicateFile(const ZCStPath& from, const ZCStPath& to, ZECreateFlags flags);

int GetFileSizeFromPathRef(ZTPathType* path, unsigned long long& size);
// Seconds since 1 January 1970 (UTC).
int GetFileLastWriteTimeFromPathRef(ZTPathType* path, long long& time);
// The POSIX permission bits.
int GetPermissions(ZTPathType* path, int& permissions);
// locked = the object is read-only for its owner.
int IsLocked(ZTPathType* path, bool& locked);
bool IsWritable(ZTPathType* path);

// The extension of shortcut files on this system ("desktop"); Windows-grammar paths use "lnk".
const char* ShortcutExtension(ZTPathType* path);
bool IsWinShortcut(ZTPathType* path);
bool IsFileSystemLink(ZTPathType* path);
int ResolveFileSystemLink(ZTPathType* link, ZTPathType*& target);
int ResolveWinShortcut(ZTPathType* link, ZTPathType*& target);
// Writes a shortcut at link that starts target with arguments. When link lacks the shortcut
// extension it is appended and link is replaced by the longer path. The file is replaced atomically.
int CreateFileSystemLink(ZTPathType* target, ZECreateFlags flags, ZTPathType*& link, const char* arguments);

// A new empty file named "ZS..." in folder (made when missing), opened for reading and writing.
int CreateTempFile(ZTPathType* folder, ZTOpenFileType*& file, ZTPathType*& path);
// The same in the temporary folder.
int CreateTempFile(ZTOpenFileType*& file, ZTPathType*& path);

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
