// Paths of the file layer: the opaque path reference with its C-style functions, the path object
// FM::ZCStPath that owns one, the cache-mirror path and the bundle-path helpers.
//
// A reference always names a complete path in lexical normal form, in one of two grammars:
// - the Windows grammar (a root name such as "C:" or "\\host", a root directory, "\" between
//   elements, the root directory stored as "/": C:\a\.\b\..\c is stored C:/a\c), for texts that
//   come in Windows form; such paths name nothing on this system's disks;
// - the host grammar (root "/", separator "/"), for every real file operation; a "\" in relative
//   text appended to a host path joins as a separator.
// A text beginning with "/" is taken in the host grammar, any other in the Windows grammar.
#pragma once

#include "fm/zfmtypes.h"
#include "zcfixedstring.h"
#include "zterr.h"

#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace FM {

class ZCStPath;

// --- path references (results are ZTErr codes, 0 on success) ---

// Null text: eMemNullPointer; empty: eFMPathTooShort; not complete: eFMIncompletePath. With
// normalize the text goes through NormalizePathString first, otherwise it is cut at 1023 bytes.
int CreatePathRefFromString(const char* text, ZTPathType*& out, bool normalize);
// base + relative ("\" or "/" inside relative join elements). When out already holds base, base
// itself is extended; otherwise out receives a new reference (what it held is not released).
int CreatePathRef(ZTPathType* base, const char* relative, ZTPathType*& out);
int DisposePathRef(ZTPathType*& ref);

bool IsValid(ZTPathType* ref);
bool IsSamePath(ZTPathType* a, ZTPathType* b);  // element by element, case-sensitive
bool IsSameFile(ZTPathType* a, ZTPathType* b);  // the same existing object on disk
bool DoesFileExist(ZTPathType* ref);
bool IsFile(ZTPathType* ref);
bool IsFolder(ZTPathType* ref);
// True for references in the host grammar (the ones that name objects on this system's disks).
bool IsHostPath(ZTPathType* ref);

// Text getters: out is cleared first and returned; texts are cut at the capacity.
const char* GetPathAsString(ZTPathType* ref, ZCFixedString<1023>& out);
const char* GetNativePathAsString(ZTPathType* ref, ZCFixedString<1023>& out);
const char* GetPathAsPosixString(ZTPathType* ref, ZCFixedString<1023>& out);
const char* GetLeaf(ZTPathType* ref, ZCFixedString<255>& out);
const char* GetBase(ZTPathType* ref, ZCFixedString<255>& out);
const char* GetExtension(ZTPathType* ref, ZCFixedString<255>& out);
const char* GetParentDirectory(ZTPathType* ref, ZCFixedString<255>& out);
// The same parent text without the 255-byte cut.
const char* GetParentDirectory(ZTPathType* ref, ZCFixedString<1023>& out);

int GetRelativeDifference(ZTPathType* from, ZTPathType* to, ZCFixedString<1023>& out);
int NormalizePathString(const char* text, ZCFixedString<1023>& out);
int UnNormalizePathString(ZCFixedString<1023>& text);
bool IsSameExtension(const char* a, const char* b);

// The cache file that mirrors path: the user's cache folder followed by path's POSIX form.
int CreatePathRefToCacheFile(ZTPathType* path, ZTPathType*& out);

// Turns a failure value of the file-system layer (an errno) into a ZTErr; 0 gives 0.
int ConvertFileSystemError(int err);

// --- the path object ---

class ZCStPath : public ZUValidatable
{
public:
    ZCStPath();
    ZCStPath(const char* text, bool normalize = true);
    ZCStPath(const ZCStPath& folder, const char* leaf);
    ZCStPath(ZTPathType* ref, const char* leaf);
    ZCStPath(ZEFoldersDomain domain, ZESystemFolders folder);
    ZCStPath(ZEFoldersDomain domain, ZESystemFolders folder, const char* leaf);
    ZCStPath(const ZCStPath& other);
    ZCStPath(ZCStPath&& other) noexcept;
    ~ZCStPath() override;

    ZCStPath& operator=(const ZCStPath& other);
    ZCStPath& operator=(ZTPathType* ref);
    ZCStPath& operator=(ZCStPath&& other) noexcept;

    bool operator==(const ZCStPath& other) const;
    bool operator!=(const ZCStPath& other) const;
    bool operator==(ZTPathType* ref) const;
    bool operator!=(ZTPathType* ref) const;

    void Append(const char* relative);
    // Renames the last element by appending suffix (C:\a\b.txt + _old gives C:/a\b.txt_old).
    void ExtendLeafName(const char* suffix);
    void Clear();
    ZTPathType* CreatePathRefCopy() const;
    void TakeOver(ZTPathType* ref);

    ZTPathType* GetPathRef() const { return m_pRef; }
    // The stored text as it was when the reference was last set.
    const ZCFixedString<1023>& GetCachedPathString() const { return m_Text; }

    ZCFixedString<1023> GetPathString() const;
    ZCFixedString<1023> GetNativePathString() const;
    ZCFixedString<1023> GetPosixPathString() const;
    ZCFixedString<255> GetLeaf() const;
    ZCFixedString<255> GetBase() const;
    ZCFixedString<255> GetExtension() const;
    ZCFixedString<255> GetParentDirectory() const;
    // The folder that holds this path, made from the whole parent text.
    ZCStPath GetParent() const;
    ZCFixedString<1023> GetRelativeDifference(const ZCStPath& to) const;
    ZCFixedString<1023> GetRelativeDifference(ZTPathType* to) const;
    // Appends root name, root directory "/" and every name; out is not cleared first.
    void SplitPath(std::vector<ZCFixedString<255>>& out) const;
    // The last n elements joined with "_" (all of them when n exceeds their number).
    ZCFixedString<1023> GetStringFromPathToLevel(unsigned int n) const;

    bool IsExist() const;
    bool IsFile(bool followLinks) const;
    bool IsFolder(bool followLinks) const;
    bool IsFileSystemLink() const;
    void ResolveFileSystemLink();
    bool IsLocked() const;
    bool IsWritable() const;
    unsigned long long GetFileSize() const;
    long long GetFileLastWriteTime() const;
    int GetPermissions(int& out) const;

protected:
    bool IsValidSelf() const override;

private:
    void RefreshText();
    void Release();

    ZTPathType* m_pRef;
    ZCFixedString<1023> m_Text;
};

bool operator==(ZTPathType* ref, const ZCStPath& path);
bool operator<(const ZCStPath& a, const ZCStPath& b);

// The path of the cache file that mirrors another path.
class ZCStCachePath : public ZCStPath
{
public:
    explicit ZCStCachePath(const ZCStPath& path);
    ZCStCachePath(const ZCStCachePath& other);
    ZCStCachePath& operator=(const ZCStCachePath& other);
    ~ZCStCachePath() override;
};

// --- bundles: folders with the extension "bundle" that hold a module and its resources ---
// The module folder and the module's extension follow the path's grammar: Contents\Win64\B.dll in
// the Windows grammar, Contents/Linux64/B.so on this system.

bool IsBundleExtension(const char* ext);
bool IsBundleAndOnlyBundleExtension(const char* ext);
bool IsBundlePath(ZTPathType* path);
bool IsBundlePath(const ZCStPath& path);
bool IsBundleAndOnlyBundlePath(const ZCStPath& path);
bool IsExistingBundle(ZTPathType* path);
bool IsExistingBundle(const ZCStPath& path);
bool IsExistingBundleAndOnlyBundle(const ZCStPath& path);
int GetPathToBundleDLLFolder(ZTPathType* bundle, ZTPathType*& out);
int GetPathToBundleResourcesFolder(ZTPathType* bundle, ZTPathType*& out);
int GetPathToBundleLinux32Folder(ZTPathType* bundle, ZTPathType*& out);
int GetPathToBundleLinux64Folder(ZTPathType* bundle, ZTPathType*& out);
int GetPathToBundleDLLFolder(const ZCStPath& bundle, ZCStPath& out);
int GetPathToBundleResourcesFolder(const ZCStPath& bundle, ZCStPath& out);
int GetPathToBundleLinux32Folder(const ZCStPath& bundle, ZCStPath& out);
int GetPathToBundleLinux64Folder(const ZCStPath& bundle, ZCStPath& out);
// bundle not an existing bundle: -2008; module missing: eBundleExecutableNotFound.
int GetPathToBundleMainExecutable(const ZCStPath& bundle, ZCStPath& out);
int GetPathToBundleGivenMainExecutable(const ZCStPath& module, ZCStPath& out);

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
