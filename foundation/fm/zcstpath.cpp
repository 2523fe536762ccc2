// Path references, the path object and the bundle-path helpers (see zcstpath.h for the grammars).
#include "fm/zcstpath.h"

#include "fm/zcfilesystem.h"
#include "fm/zcsystemfolders.h"
#include "fm/zfmpath_p.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace tqTarnoV12_3_0_112 {
namespace FM {

namespace Internal {

namespace {

// In the host grammar a backslash is an ordinary name character; the other grammar accepts both
// separators.
bool IsSeparator(char c, bool host)
{
    return c == '/' || (!host && c == '\\');
}

}  // namespace

// Cuts the text into root name, root directory and names without touching the disk. In the
// non-host grammar "C:/a//b/" gives root name "C:", a root directory and the names "a", "b" and
// ".". NormalizeParts and IsComplete work on this result.
void ParsePath(const std::string& t, bool host, ZSPathParts& out)
{
    out = ZSPathParts();
    const size_t n = t.size();
    size_t i = 0;
    if (!host)
    {
        // Exactly two leading separators mark a network name. With three, as in "///x", the test
        // fails and the whole run is read as a root directory.
        if (n >= 2 && IsSeparator(t[0], false) && IsSeparator(t[1], false) && (n == 2 || !IsSeparator(t[2], false)))
        {
            // A network root name: two separators and the host name.
            size_t j = 2;
            while (j < n && !IsSeparator(t[j], false))
                ++j;
            // The separators stay as they were written, so "//h" and "\\h" differ here; IsSamePath
            // folds them before it compares.
            out.m_RootName = t.substr(0, j);
            i = j;
        }
        else
        {
            // A drive: the first element up to its colon.
            size_t e = 0;
            while (e < n && !IsSeparator(t[e], false))
                ++e;
            const size_t colon = t.find(':');
            // The colon must lie in the first element: "C:/x" has a drive, while "a/b:c" (colon at
            // 3, element end at 1) has none.
            if (colon != std::string::npos && colon < e)
            {
                out.m_RootName = t.substr(0, colon + 1);
                i = colon + 1;
            }
        }
    }
    if (i < n && IsSeparator(t[i], host))
    {
        out.m_RootDir = true;
        // A run of separators counts as one root directory.
        while (i < n && IsSeparator(t[i], host))
            ++i;
    }
    while (i < n)
    {
        size_t j = i;
        while (j < n && !IsSeparator(t[j], host))
            ++j;
        // Separators were skipped before this point, so an empty name can't be stored.
        out.m_Names.push_back(t.substr(i, j - i));
        if (j < n)
        {
            while (j < n && IsSeparator(t[j], host))
                ++j;
            // A trailing separator is recorded as a last name ".", so "/a/" becomes "/a/." in
            // normal form. The leaf of such a path is "." and its extension is empty.
            if (j == n)
                out.m_Names.push_back(".");
        }
        i = j;
    }
}

// Works on the names alone and never asks the disk, so ".." after a link removes the link's name
// and does not go to the parent of its target. "/a/./b/../c" keeps a, skips ".", keeps b, drops b
// again at ".." and ends as "/a/c".
void NormalizeParts(ZSPathParts& parts)
{
    std::vector<std::string> kept;
    const size_t count = parts.m_Names.size();
    // With a root in front, a "." can never be the first element, only the last.
    const bool hasRoot = parts.m_RootDir || !parts.m_RootName.empty();
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& name = parts.m_Names[i];
        const bool first = !hasRoot && i == 0;
        // A "." is dropped in the middle of a path but survives as the last element, where it
        // stands for a trailing separator, and as the first element of a text without a root.
        if (name == "." && !first && i + 1 != count)
            continue;
        // With nothing left to remove, ".." is stored itself: "/.." stays as it is, and a
        // following ".." does not cancel it.
        if (name == ".." && !kept.empty() && kept.back() != ".." && kept.back() != ".")
        {
            kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    parts.m_Names.swap(kept);
}

// Writes the normal form that references store. The root directory is '/' in both grammars, but
// names in the non-host grammar are joined with '\\', giving "C:/a\b". NativeText and ParentText
// turn that one '/' into a backslash.
std::string BuildText(const ZSPathParts& parts, bool host)
{
    std::string text = parts.m_RootName;
    if (parts.m_RootDir)
        text += '/';
    const char separator = host ? '/' : '\\';
    for (size_t i = 0; i < parts.m_Names.size(); ++i)
    {
        // The first name gets a separator only when text stands before it that ends neither in the
        // root directory nor in a colon: "C:" and "x" give "C:x", which keeps its meaning as a
        // path without a root directory.
        if (i > 0 || (!parts.m_RootDir && !text.empty() && text.back() != ':'))
            text += separator;
        text += parts.m_Names[i];
    }
    return text;
}

// A host path needs the root directory; the other grammar needs a root name too, so "C:/x" is
// complete while "C:x" and "/x" are not.
bool IsComplete(const ZSPathParts& parts, bool host)
{
    return parts.m_RootDir && (host || !parts.m_RootName.empty());
}

// The gate in front of system calls: a null reference or one in the non-host grammar gives false
// and leaves out unchanged, so its text never reaches the system as a file name.
bool HostText(ZTPathType* ref, std::string& out)
{
    if (!ref || !ref->m_Host)
        return false;
    out = ref->m_Text;
    return true;
}

// Null means either an incomplete path or a failed allocation; the caller can't tell which. The
// caller owns the result.
ZTPathType* NewHostPath(const std::string& text)
{
    ZSPathParts parts;
    ParsePath(text, true, parts);
    NormalizeParts(parts);
    if (!IsComplete(parts, true))
        return nullptr;
    return new (std::nothrow) ZTPathType{true, BuildText(parts, true)};
}

}  // namespace Internal

using namespace Internal;

namespace {

// Parses text in the given grammar into a new reference in normal form.
int MakeRef(const std::string& text, bool host, ZTPathType*& out)
{
    // Cleared first, so every failure leaves the caller without a reference to dispose.
    out = nullptr;
    ZSPathParts parts;
    ParsePath(text, host, parts);
    NormalizeParts(parts);
    if (!IsComplete(parts, host))
        return eFMIncompletePath;
    out = new (std::nothrow) ZTPathType{host, BuildText(parts, host)};
    return out ? eNoErr : eMemNewFailed;
}

// A null reference gives empty parts, which is why LeafOf returns an empty string for it.
void SplitParts(ZTPathType* ref, ZSPathParts& parts)
{
    parts = ZSPathParts();
    if (ref)
        ParsePath(ref->m_Text, ref->m_Host, parts);
}

// The last element as stored (the root directory for a bare root).
std::string LeafOf(ZTPathType* ref)
{
    ZSPathParts parts;
    SplitParts(ref, parts);
    if (!parts.m_Names.empty())
        return parts.m_Names.back();
    if (parts.m_RootDir)
        return "/";
    return parts.m_RootName;
}

std::string GenericLeaf(ZTPathType* ref)
{
    std::string leaf = LeafOf(ref);
    if (ref && !ref->m_Host)
        for (char& c : leaf)
            if (c == '\\')
                c = '/';
    return leaf;
}

// Drops the last name: "C:/a\b" gives "C:\a" and "/a" gives "/". A bare host root has no parent
// and gives an empty text, which callers can use as the end of a walk upwards.
std::string ParentText(ZTPathType* ref)
{
    if (!ref)
        return std::string();
    ZSPathParts parts;
    SplitParts(ref, parts);
    std::string text;
    if (!parts.m_Names.empty())
    {
        parts.m_Names.pop_back();
        text = BuildText(parts, ref->m_Host);
    }
    else if (!ref->m_Host && parts.m_RootDir)
        text = parts.m_RootName;  // the parent of C:/ is the root name alone
    if (!ref->m_Host)
        for (char& c : text)
            if (c == '/')
                c = '\\';
    return text;
}

std::string NativeText(ZTPathType* ref)
{
    if (!ref)
        return std::string();
    std::string text = ref->m_Text;
    // Host text is left alone; '/' is its only separator.
    if (!ref->m_Host)
        for (char& c : text)
            if (c == '/')
                c = '\\';
    return text;
}

// Uses stat, so links are followed and a dangling link counts as missing. Any failure reads as
// false, a refused permission just like an absent file.
bool StatPath(ZTPathType* ref, struct stat& st)
{
    std::string text;
    return HostText(ref, text) && stat(text.c_str(), &st) == 0;
}

// The error-value table of the file layer, by the kind of failure.
struct SFileSystemErrorRow
{
    int m_Errno;
    int m_Value;
};
// First of two steps: several errno values share one value, which the next table turns into a
// library error. EROFS gives 4 and then eFMPermissionErr; ENOTDIR gives 6 and then
// eFMFileNotFound. A value added here needs a row there, or the result is eGenericErr.
const SFileSystemErrorRow kFileSystemErrorValues[] = {
    {EACCES, 3},  {EPERM, 3},   {EROFS, 4},   {EIO, 5},     {ENOTDIR, 6}, {ENAMETOOLONG, 6},
    {ENOENT, 7},  {ELOOP, 7},   {EBUSY, 8},   {ETXTBSY, 8}, {EEXIST, 9},  {ENOTEMPTY, 10},
    {EISDIR, 11}, {ENOSPC, 12}, {EDQUOT, 12}, {ENOMEM, 13}, {EMFILE, 14}, {ENFILE, 14},
};

struct SFileSystemValueRow
{
    int m_Value;
    int m_Err;
};
const SFileSystemValueRow kFileSystemValueCodes[] = {
    {0, eNoErr},           {3, eFMPermissionErr}, {4, eFMPermissionErr}, {5, eFMIOError},
    {6, eFMFileNotFound},  {7, eFMFileNotFound},  {8, eFMBusyErr},       {9, eFMFileAllreadyExists},
    {10, eFMFileNotEmpty}, {11, eFMIsAFolder},    {12, eFMDiskFull},     {13, eMemOutOfMemory},
    {14, eMemOutOfMemory},
};

}  // namespace

int ConvertFileSystemError(int err)
{
    if (err == 0)
        return eNoErr;
    // -1 occurs in no row of the second table, so an errno that is not listed falls through to
    // eGenericErr.
    int value = -1;
    for (const SFileSystemErrorRow& row : kFileSystemErrorValues)
        if (row.m_Errno == err)
            value = row.m_Value;
    for (const SFileSystemValueRow& row : kFileSystemValueCodes)
        if (row.m_Value == value)
            return row.m_Err;
    return eGenericErr;
}

// Turns text into a new reference that the caller owns. Null and empty text have separate errors,
// and running out of memory is returned as a code, not thrown.
int CreatePathRefFromString(const char* text, ZTPathType*& out, bool normalize)
{
    out = nullptr;
    if (!text)
        return eMemNullPointer;
    if (!text[0])
        return eFMPathTooShort;
    try
    {
        ZCFixedString<1023> cut;
        if (normalize)
        {
            const int err = NormalizePathString(text, cut);
            if (err != eNoErr)
                return err;
        }
        else
            cut = text;
        const std::string s(cut.c_str());
        // The first character alone picks the grammar: text beginning with '/' is a host path,
        // anything else is read in the drive and network grammar. A relative text such as "a/b"
        // therefore ends as eFMIncompletePath, having no root name.
        return MakeRef(s, !s.empty() && s[0] == '/', out);
    }
    catch (const std::bad_alloc&)
    {
        out = nullptr;
        return eMemNewFailed;
    }
}

// Joins relative to base and normalizes the result; null or empty relative makes a plain copy.
// When out is the same pointer as base, the reference is edited in place. Otherwise out is
// overwritten without being disposed, so it must not own a reference on entry.
int CreatePathRef(ZTPathType* base, const char* relative, ZTPathType*& out)
{
    if (!base)
        return eMemNullPointer;
    try
    {
        const bool host = base->m_Host;
        std::string text = base->m_Text;
        if (relative && relative[0])
        {
            std::string rel(relative);
            // A relative path written with backslashes also works on a host base, at the price
            // that a backslash can't be part of a name added this way.
            if (host)
                for (char& c : rel)
                    if (c == '\\')
                        c = '/';
            const char last = text.empty() ? '\0' : text.back();
            const bool endsWithSeparator = last == ':' || last == '/' || last == '\\';
            const bool relBeginsWithSeparator = rel[0] == '/' || rel[0] == '\\';
            // A separator is added only if neither side brings one. Doubled separators would do no
            // harm, since the parser merges them: "/a" with "../b" becomes "/a/../b" and then
            // "/b".
            if (!endsWithSeparator && !relBeginsWithSeparator)
                text += host ? '/' : '\\';
            text += rel;
        }
        ZSPathParts parts;
        ParsePath(text, host, parts);
        NormalizeParts(parts);
        const bool complete = IsComplete(parts, host);
        if (out == base)
        {
            if (!complete)
            {
                // In place, an incomplete result destroys the reference: out becomes null, and
                // other copies of the pointer, base included, dangle.
                delete base;
                out = nullptr;
                return eFMIncompletePath;
            }
            // The new text is complete before it replaces the old one, so running out of memory
            // while building it leaves the reference as it was.
            base->m_Text = BuildText(parts, host);
            return eNoErr;
        }
        if (!complete)
        {
            out = nullptr;
            return eFMIncompletePath;
        }
        out = new ZTPathType{host, BuildText(parts, host)};
        return eNoErr;
    }
    catch (const std::bad_alloc&)
    {
        // In the in-place case the caller still owns base, so out must keep pointing to it.
        if (out != base)
            out = nullptr;
        return eMemNewFailed;
    }
}

// Null is accepted, and the pointer is nulled so that a second call does nothing.
int DisposePathRef(ZTPathType*& ref)
{
    delete ref;
    ref = nullptr;
    return eNoErr;
}

// Judges the form of the text only; the path need not exist.
bool IsValid(ZTPathType* ref)
{
    if (!ref)
        return false;
    ZSPathParts parts;
    ParsePath(ref->m_Text, ref->m_Host, parts);
    return IsComplete(parts, ref->m_Host);
}

bool IsHostPath(ZTPathType* ref)
{
    return ref && ref->m_Host;
}

// Compares elements, not raw text, and case matters. Null equals nothing, not even another null,
// and a host path never equals a path of the other grammar.
bool IsSamePath(ZTPathType* a, ZTPathType* b)
{
    if (!a || !b || a->m_Host != b->m_Host)
        return false;
    if (a == b)
        return true;
    ZSPathParts pa, pb;
    ParsePath(a->m_Text, a->m_Host, pa);
    ParsePath(b->m_Text, b->m_Host, pb);
    std::string ra = pa.m_RootName, rb = pb.m_RootName;
    for (char& c : ra)
        if (c == '\\')
            c = '/';
    for (char& c : rb)
        if (c == '\\')
            c = '/';
    return ra == rb && pa.m_RootDir == pb.m_RootDir && pa.m_Names == pb.m_Names;
}

// Compares device and inode, so two hard links, or a link and its target, are the same file. Both
// paths must exist.
bool IsSameFile(ZTPathType* a, ZTPathType* b)
{
    struct stat sa, sb;
    if (!StatPath(a, sa) || !StatPath(b, sb))
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DoesFileExist(ZTPathType* ref)
{
    struct stat st;
    return StatPath(ref, st);
}

// Everything that exists and is not a directory counts, devices and pipes included. Links are
// followed, so ZCStPath::IsFile tests for a link first.
bool IsFile(ZTPathType* ref)
{
    struct stat st;
    return IsValid(ref) && StatPath(ref, st) && !S_ISDIR(st.st_mode);
}

bool IsFolder(ZTPathType* ref)
{
    struct stat st;
    return IsValid(ref) && StatPath(ref, st) && S_ISDIR(st.st_mode);
}

const char* GetPathAsString(ZTPathType* ref, ZCFixedString<1023>& out)
{
    out.clear();
    if (ref)
        out.append(ref->m_Text.c_str());
    return out.c_str();
}

const char* GetNativePathAsString(ZTPathType* ref, ZCFixedString<1023>& out)
{
    out.clear();
    out.append(NativeText(ref).c_str());
    return out.c_str();
}

const char* GetPathAsPosixString(ZTPathType* ref, ZCFixedString<1023>& out)
{
    out.clear();
    if (!ref)
        return out.c_str();
    if (ref->m_Host)
    {
        out.append(ref->m_Text.c_str());
        return out.c_str();
    }
    // Makes a rooted '/' path from the other grammar by dropping colons and turning backslashes
    // round: "C:/a\b" gives "/C/a/b". CreatePathRefToCacheFile relies on this to hang such a path
    // below the cache folder.
    std::string text = "/";
    for (char c : ref->m_Text)
    {
        if (c == ':')
            continue;
        text += c == '\\' ? '/' : c;
    }
    out.append(text.c_str());
    return out.c_str();
}

const char* GetLeaf(ZTPathType* ref, ZCFixedString<255>& out)
{
    out.clear();
    if (ref)
        out.append(GenericLeaf(ref).c_str());
    return out.c_str();
}

namespace {

// Splits at the last dot, which belongs to neither part: "a.tar.gz" gives "a.tar" and "gz". A
// leading dot counts too, so ".x" has an empty base and the extension "x". "." and ".." are kept
// whole.
void SplitLeaf(const std::string& leaf, std::string& base, std::string& ext)
{
    base = leaf;
    ext.clear();
    if (leaf == "." || leaf == "..")
        return;
    const size_t dot = leaf.rfind('.');
    if (dot == std::string::npos)
        return;
    base = leaf.substr(0, dot);
    ext = leaf.substr(dot + 1);
}

}  // namespace

const char* GetBase(ZTPathType* ref, ZCFixedString<255>& out)
{
    out.clear();
    if (!ref)
        return out.c_str();
    std::string base, ext;
    SplitLeaf(GenericLeaf(ref), base, ext);
    out.append(base.c_str());
    return out.c_str();
}

const char* GetExtension(ZTPathType* ref, ZCFixedString<255>& out)
{
    out.clear();
    if (!ref)
        return out.c_str();
    std::string base, ext;
    SplitLeaf(LeafOf(ref), base, ext);
    out.append(ext.c_str());
    return out.c_str();
}

// This overload has room for 255 characters; use the 1023 one where the text will become a path
// again, as GetParent does.
const char* GetParentDirectory(ZTPathType* ref, ZCFixedString<255>& out)
{
    out.clear();
    out.append(ParentText(ref).c_str());
    return out.c_str();
}

const char* GetParentDirectory(ZTPathType* ref, ZCFixedString<1023>& out)
{
    out.clear();
    out.append(ParentText(ref).c_str());
    return out.c_str();
}

int GetRelativeDifference(ZTPathType* from, ZTPathType* to, ZCFixedString<1023>& out)
{
    out.clear();
    if (!from || !to)
        return eMemNullPointer;
    // Native text makes the '/' after a drive and a '\\' elsewhere compare as the same separator.
    const std::string a = NativeText(from);
    const std::string b = NativeText(to);
    const char separator = from->m_Host ? '/' : '\\';
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string result;
    if (i == a.size())
    {
        size_t start = i;
        if (start < b.size() && b[start] == separator)
            ++start;
        result = b.substr(start);
    }
    else
    {
        result = std::string("..") + separator;
        // One step up is already in the result; each separator left in a after the first
        // difference adds another. From "/a/b/c" to "/a/x/y" the texts differ at 3 and one
        // separator follows, giving "../../".
        for (size_t k = i + 1; k < a.size(); ++k)
            if (a[k] == separator)
                result += std::string("..") + separator;
        size_t start = i;
        if (i > 0)
        {
            // The texts can part in the middle of a name, so the start moves back to just behind
            // the last common separator. For "/a/bd" and "/a/bc" the difference is at 4, the start
            // becomes 3 and the result is "../bc", not "../c".
            const size_t previous = b.rfind(separator, i - 1);
            start = previous == std::string::npos ? 0 : previous + 1;
        }
        if (start < b.size())
            result += b.substr(start);
    }
    out.append(result.c_str());
    return eNoErr;
}

int NormalizePathString(const char* text, ZCFixedString<1023>& out)
{
    // This system has no short (8.3) names, so an existing object's long form is its text: both
    // branches give the text itself, cut at the capacity.
    if (!text)
        return eMemNullPointer;
    // Text must not point into out, which is emptied before text is read.
    out.clear();
    out.append(text);
    return eNoErr;
}

// Removes the four-character Win32 prefix for long paths, in either spelling of the separators.
int UnNormalizePathString(ZCFixedString<1023>& text)
{
    if (text.begins_with("\\\\?\\"))
        text.erase(0, 4);
    if (text.begins_with("//?/"))
        text.erase(0, 4);
    return eNoErr;
}

// Folds only A to Z, independent of the locale. Null counts as empty, so two nulls match.
// Extensions are passed without their dot.
bool IsSameExtension(const char* a, const char* b)
{
    ZCFixedString<15> la(a ? a : ""), lb(b ? b : "");
    for (size_t i = 0; i < la.size(); ++i)
        if (la[i] >= 'A' && la[i] <= 'Z')
            la[i] = static_cast<char>(la[i] - 'A' + 'a');
    for (size_t i = 0; i < lb.size(); ++i)
        if (lb[i] >= 'A' && lb[i] <= 'Z')
            lb[i] = static_cast<char>(lb[i] - 'A' + 'a');
    return la.compare(lb) == 0;
}

int CreatePathRefToCacheFile(ZTPathType* path, ZTPathType*& out)
{
    if (!IsValid(path))
        return eFMIllegalPathRef;
    ZCFixedString<1023> posix;
    // The text has to be taken before the end of the function, where path may be disposed through
    // out.
    GetPathAsPosixString(path, posix);
    ZTPathType* cache = nullptr;
    int err = CreateSystemFolderPathRef(eUserDomain, eTarnoCacheFolder, cache);
    // Here out is still untouched, so a caller that passed the same pointer twice goes on owning
    // its original.
    if (err != eNoErr)
        return err;
    // The path's leading '/' joins it to the cache folder, so its whole folder structure is
    // repeated there: "/p/a.x" becomes the cache folder followed by "/p/a.x".
    err = CreatePathRef(cache, posix.c_str(), cache);
    // When both arguments are one pointer, the original is freed before it is overwritten;
    // otherwise path stays with the caller.
    if (out == path)
        DisposePathRef(out);
    out = cache;
    return err;
}

// --- ZCStPath ---

ZCStPath::ZCStPath() : ZUValidatable(eFMIllegalPathRef), m_pRef(nullptr) {}

ZCStPath::ZCStPath(const char* text, bool normalize) : ZUValidatable(eFMIllegalPathRef), m_pRef(nullptr)
{
    // Null or empty text keeps eFMIllegalPathRef from the base constructor, the same state as a
    // default path.
    if (text && text[0])
    {
        SetError(CreatePathRefFromString(text, m_pRef, normalize));
        RefreshText();
    }
}

ZCStPath::ZCStPath(const ZCStPath& folder, const char* leaf) : ZUValidatable(eFMIllegalPathRef), m_pRef(nullptr)
{
    // A folder with a recorded error gives an illegal path even if its reference is complete. The
    // copy constructor comes through here, so this holds for copies too, whereas copy assignment
    // looks at the reference alone.
    if (&folder != this && folder.IsValidSelf() && folder.GetError() == eNoErr)
    {
        SetError(CreatePathRef(folder.m_pRef, leaf, m_pRef));
        RefreshText();
    }
}

ZCStPath::ZCStPath(ZTPathType* ref, const char* leaf) : ZUValidatable(eFMIllegalPathRef), m_pRef(nullptr)
{
    // Qualified, because the member IsValid would hide the free function.
    if (FM::IsValid(ref))
    {
        SetError(CreatePathRef(ref, leaf, m_pRef));
        RefreshText();
    }
}

ZCStPath::ZCStPath(ZEFoldersDomain domain, ZESystemFolders folder) : ZUValidatable(eFMIllegalPathRef), m_pRef(nullptr)
{
    SetError(CreateSystemFolderPathRef(domain, folder, m_pRef));
    RefreshText();
}

ZCStPath::ZCStPath(ZEFoldersDomain domain, ZESystemFolders folder, const char* leaf) : ZCStPath(domain, folder)
{
    // If the system folder could not be made, Append finds no reference and the error becomes
    // eFMIllegalPathRef in place of the first one.
    Append(leaf);
}

ZCStPath::ZCStPath(const ZCStPath& other) : ZCStPath(other, "") {}

ZCStPath::ZCStPath(ZCStPath&& other) noexcept
    : ZUValidatable(other.GetError()),
      m_pRef(other.m_pRef),
      m_Text(other.m_Text)
{
    // Ownership has moved; without this both destructors would delete the same reference. The
    // source ends like a default path.
    other.m_pRef = nullptr;
    other.SetError(eFMIllegalPathRef);
    other.m_Text.clear();
}

ZCStPath::~ZCStPath()
{
    Release();
}

ZCStPath& ZCStPath::operator=(const ZCStPath& other)
{
    return *this = other.m_pRef;
}

ZCStPath& ZCStPath::operator=(ZTPathType* ref)
{
    // Also covers self-assignment, where Release would delete ref before it is copied. For an
    // equal path nothing changes, so a recorded error stays as well.
    if (IsSamePath(m_pRef, ref))
        return *this;
    Release();
    // Assigning null leaves the path released and illegal.
    if (ref)
    {
        SetError(CreatePathRef(ref, "", m_pRef));
        RefreshText();
    }
    return *this;
}

ZCStPath& ZCStPath::operator=(ZCStPath&& other) noexcept
{
    if (&other != this)
    {
        Release();
        m_pRef = other.m_pRef;
        SetError(other.GetError());
        m_Text = other.m_Text;
        other.m_pRef = nullptr;
        other.SetError(eFMIllegalPathRef);
        other.m_Text.clear();
    }
    return *this;
}

// Two empty paths are unequal, and an empty path is unequal even to itself, because IsSamePath
// rejects null.
bool ZCStPath::operator==(const ZCStPath& other) const
{
    return IsSamePath(m_pRef, other.m_pRef);
}

bool ZCStPath::operator!=(const ZCStPath& other) const
{
    return !IsSamePath(m_pRef, other.m_pRef);
}

bool ZCStPath::operator==(ZTPathType* ref) const
{
    return IsSamePath(m_pRef, ref);
}

bool ZCStPath::operator!=(ZTPathType* ref) const
{
    return !IsSamePath(m_pRef, ref);
}

bool operator==(ZTPathType* ref, const ZCStPath& path)
{
    return IsSamePath(ref, path.GetPathRef());
}

// Orders by native text, so the two spellings of the separator after a drive don't affect sorting.
bool operator<(const ZCStPath& a, const ZCStPath& b)
{
    return a.GetNativePathString() < b.GetNativePathString();
}

void ZCStPath::Append(const char* relative)
{
    if (!m_pRef)
    {
        SetError(eFMIllegalPathRef);
        return;
    }
    // Passing m_pRef twice asks for the in-place edit. If the result is incomplete, m_pRef comes
    // back null, and the refresh below then empties the text too.
    SetError(CreatePathRef(m_pRef, relative, m_pRef));
    RefreshText();
}

void ZCStPath::ExtendLeafName(const char* suffix)
{
    // Goes up one level and down again under the longer name: for "/a/b" and the suffix "x" the
    // joined "/a/b/../bx" normalizes to "/a/bx". The steps, leaf and suffix share the 255
    // characters.
    ZCFixedString<255> relative("../");
    relative << GetLeaf() << suffix;
    Append(relative.c_str());
}

void ZCStPath::Clear()
{
    Release();
}

// The caller owns the copy and disposes it with DisposePathRef; null if there is nothing to copy
// or memory ran out.
ZTPathType* ZCStPath::CreatePathRefCopy() const
{
    if (!m_pRef)
        return nullptr;
    ZTPathType* copy = nullptr;
    CreatePathRef(m_pRef, nullptr, copy);
    return copy;
}

// Becomes the owner of ref, even of an incomplete one, which then keeps eFMIllegalPathRef from
// Release. Never pass this object's own reference: Release deletes it first.
void ZCStPath::TakeOver(ZTPathType* ref)
{
    Release();
    m_pRef = ref;
    if (FM::IsValid(ref))
    {
        SetError(eNoErr);
        RefreshText();
    }
}

ZCFixedString<1023> ZCStPath::GetPathString() const
{
    ZCFixedString<1023> out;
    GetPathAsString(m_pRef, out);
    return out;
}

ZCFixedString<1023> ZCStPath::GetNativePathString() const
{
    ZCFixedString<1023> out;
    GetNativePathAsString(m_pRef, out);
    return out;
}

ZCFixedString<1023> ZCStPath::GetPosixPathString() const
{
    ZCFixedString<1023> out;
    GetPathAsPosixString(m_pRef, out);
    return out;
}

ZCFixedString<255> ZCStPath::GetLeaf() const
{
    ZCFixedString<255> out;
    FM::GetLeaf(m_pRef, out);
    return out;
}

ZCFixedString<255> ZCStPath::GetBase() const
{
    ZCFixedString<255> out;
    FM::GetBase(m_pRef, out);
    return out;
}

ZCFixedString<255> ZCStPath::GetExtension() const
{
    ZCFixedString<255> out;
    FM::GetExtension(m_pRef, out);
    return out;
}

ZCFixedString<255> ZCStPath::GetParentDirectory() const
{
    ZCFixedString<255> out;
    FM::GetParentDirectory(m_pRef, out);
    return out;
}

ZCStPath ZCStPath::GetParent() const
{
    // Built from the whole parent text: a parent cut at 255 bytes would name another folder.
    ZCFixedString<1023> parent;
    FM::GetParentDirectory(m_pRef, parent);
    // The parent of a bare root is empty text or a root name alone, so the result is an illegal
    // path; a loop that climbs folders can stop on that.
    return ZCStPath(parent.c_str(), true);
}

ZCFixedString<1023> ZCStPath::GetRelativeDifference(const ZCStPath& to) const
{
    return GetRelativeDifference(to.m_pRef);
}

ZCFixedString<1023> ZCStPath::GetRelativeDifference(ZTPathType* to) const
{
    ZCFixedString<1023> out;
    FM::GetRelativeDifference(m_pRef, to, out);
    return out;
}

// Appends to out without clearing it: "/a/b" adds "/", "a" and "b".
void ZCStPath::SplitPath(std::vector<ZCFixedString<255>>& out) const
{
    if (!m_pRef)
        return;
    ZSPathParts parts;
    ParsePath(m_pRef->m_Text, m_pRef->m_Host, parts);
    if (!parts.m_RootName.empty())
    {
        std::string root = parts.m_RootName;
        for (char& c : root)
            if (c == '\\')
                c = '/';
        out.emplace_back(root.c_str());
    }
    if (parts.m_RootDir)
        out.emplace_back("/");
    for (const std::string& name : parts.m_Names)
        out.emplace_back(name.c_str());
}

ZCFixedString<1023> ZCStPath::GetStringFromPathToLevel(unsigned int n) const
{
    std::vector<ZCFixedString<255>> elements;
    SplitPath(elements);
    ZCFixedString<1023> out;
    // Takes the last n elements, with the root counting as one. "/a/b/c" has four, so n = 2 starts
    // at 2 and gives "b_c"; n = 0 gives an empty string and a large n gives "/_a_b_c".
    const size_t first = n >= elements.size() ? 0 : elements.size() - n;
    for (size_t i = first; n > 0 && i < elements.size(); ++i)
    {
        if (i > first)
            out << "_";
        out << elements[i];
    }
    return out;
}

bool ZCStPath::IsExist() const
{
    // A recorded error makes this false without asking the disk.
    return IsValidSelf() && GetError() == eNoErr && DoesFileExist(m_pRef);
}

bool ZCStPath::IsFile(bool followLinks) const
{
    // Links are sorted out first because FM::IsFile follows them by itself; otherwise followLinks
    // = false would have no effect.
    if (IsFileSystemLink())
    {
        if (!followLinks)
            return false;
        ZTPathType* target = nullptr;
        if (FM::ResolveFileSystemLink(m_pRef, target) != eNoErr)
            return false;
        const bool result = FM::IsFile(target);
        // The resolved target belongs to this function and must be freed before returning.
        DisposePathRef(target);
        return result;
    }
    return FM::IsFile(m_pRef);
}

bool ZCStPath::IsFolder(bool followLinks) const
{
    if (IsFileSystemLink())
    {
        // A link to a folder is not a folder here, which lets a recursive listing stay out of
        // linked folders.
        if (!followLinks)
            return false;
        ZTPathType* target = nullptr;
        if (FM::ResolveFileSystemLink(m_pRef, target) != eNoErr)
            return false;
        const bool result = FM::IsFolder(target);
        DisposePathRef(target);
        return result;
    }
    return FM::IsFolder(m_pRef);
}

bool ZCStPath::IsFileSystemLink() const
{
    return FM::IsFileSystemLink(m_pRef);
}

void ZCStPath::ResolveFileSystemLink()
{
    if (!m_pRef)
    {
        SetError(eFMIllegalPathRef);
        return;
    }
    // A path that is no link is left as it is, its recorded error included.
    if (!IsFileSystemLink())
        return;
    ZTPathType* target = nullptr;
    const int err = FM::ResolveFileSystemLink(m_pRef, target);
    // On failure the old reference stays and only the error is recorded; on success TakeOver
    // replaces both.
    SetError(err);
    if (err == eNoErr)
        TakeOver(target);
}

bool ZCStPath::IsLocked() const
{
    // The result code is not passed on, so this start value is the answer when the query fails
    // without setting it.
    bool locked = false;
    FM::IsLocked(m_pRef, locked);
    return locked;
}

bool ZCStPath::IsWritable() const
{
    return FM::IsWritable(m_pRef);
}

unsigned long long ZCStPath::GetFileSize() const
{
    unsigned long long size = 0;
    // Even this const query replaces the recorded error. A size of 0 can be genuine, so look at
    // GetError to tell; a failure recorded here also affects IsExist and later copies.
    SetError(GetFileSizeFromPathRef(m_pRef, size));
    return size;
}

long long ZCStPath::GetFileLastWriteTime() const
{
    long long time = 0;
    SetError(GetFileLastWriteTimeFromPathRef(m_pRef, time));
    return time;
}

int ZCStPath::GetPermissions(int& out) const
{
    return FM::GetPermissions(m_pRef, out);
}

// Records the error when the reference is unusable, but does not clear an older error when it is
// fine; callers that need both test GetError as well.
bool ZCStPath::IsValidSelf() const
{
    if (!FM::IsValid(m_pRef))
    {
        SetError(eFMIllegalPathRef);
        return false;
    }
    return true;
}

// m_Text mirrors m_pRef and has to be renewed after every change of the reference.
void ZCStPath::RefreshText()
{
    m_Text.clear();
    if (m_pRef)
        GetPathAsString(m_pRef, m_Text);
}

// Brings the object back to the state of a default path; code that installs a new reference sets
// the error afterwards.
void ZCStPath::Release()
{
    DisposePathRef(m_pRef);
    SetError(eFMIllegalPathRef);
    m_Text.clear();
}

// --- ZCStCachePath ---

ZCStCachePath::ZCStCachePath(const ZCStPath& path) : ZCStPath(path)
{
    if (IsValid())
    {
        ZTPathType* ref = CreatePathRefCopy();
        // The same pointer goes in and out, so the copy is freed and replaced by the cache path.
        // If the cache folder can't be found, ref is still the copy of the original path.
        const int err = CreatePathRefToCacheFile(ref, ref);
        TakeOver(ref);
        // Has to follow TakeOver, which sets eNoErr for any complete reference and would hide the
        // failure.
        if (err != eNoErr)
            SetError(err);
    }
}

// Copies through the base class on purpose: the mapping constructor would put the cache path below
// the cache folder a second time.
ZCStCachePath::ZCStCachePath(const ZCStCachePath& other) : ZCStPath(other) {}

ZCStCachePath& ZCStCachePath::operator=(const ZCStCachePath& other)
{
    ZCStPath::operator=(other);
    return *this;
}

ZCStCachePath::~ZCStCachePath() = default;

// --- bundles ---

namespace {

// The grammar of the path decides, not the system the program runs on; null takes the second
// choice.
const char* BundleModuleFolder(ZTPathType* bundle)
{
    return bundle && bundle->m_Host ? "Contents/Linux64" : "Contents\\Win64";
}

const char* BundleModuleExtension(ZTPathType* bundle)
{
    return bundle && bundle->m_Host ? ".so" : ".dll";
}

int BundleSubPath(ZTPathType* bundle, const char* sub, ZTPathType*& out)
{
    return CreatePathRef(bundle, sub, out);
}

int BundleSubPath(const ZCStPath& bundle, const char* sub, ZCStPath& out)
{
    ZTPathType* ref = nullptr;
    const int err = CreatePathRef(bundle.GetPathRef(), sub, ref);
    if (err != eNoErr)
        return err;
    // Reached only on success, so a failure leaves out unchanged. The new reference is finished by
    // now, so bundle and out may be one object.
    out.TakeOver(ref);
    return eNoErr;
}

}  // namespace

bool IsBundleExtension(const char* ext)
{
    return IsSameExtension(ext, "bundle");
}

bool IsBundleAndOnlyBundleExtension(const char* ext)
{
    return IsSameExtension(ext, "bundle");
}

// Looks at the name alone. "/p/Foo.bundle/" is not accepted, because its leaf is ".".
bool IsBundlePath(ZTPathType* path)
{
    ZCFixedString<255> ext;
    GetExtension(path, ext);
    return path && IsBundleExtension(ext.c_str());
}

bool IsBundlePath(const ZCStPath& path)
{
    return IsBundlePath(path.GetPathRef());
}

bool IsBundleAndOnlyBundlePath(const ZCStPath& path)
{
    return IsBundlePath(path.GetPathRef());
}

// Follows links, unlike the overload for path objects, which rejects a bundle that is itself a
// link.
bool IsExistingBundle(ZTPathType* path)
{
    return IsBundlePath(path) && IsFolder(path);
}

bool IsExistingBundle(const ZCStPath& path)
{
    return IsBundlePath(path) && !path.IsFileSystemLink() && IsFolder(path.GetPathRef());
}

bool IsExistingBundleAndOnlyBundle(const ZCStPath& path)
{
    return IsExistingBundle(path);
}

int GetPathToBundleDLLFolder(ZTPathType* bundle, ZTPathType*& out)
{
    return BundleSubPath(bundle, BundleModuleFolder(bundle), out);
}

int GetPathToBundleResourcesFolder(ZTPathType* bundle, ZTPathType*& out)
{
    // Forward slashes suit both grammars; the normal form turns them into '\\' where needed.
    return BundleSubPath(bundle, "Contents/Resources", out);
}

int GetPathToBundleLinux32Folder(ZTPathType* bundle, ZTPathType*& out)
{
    return BundleSubPath(bundle, "Contents/Linux32", out);
}

int GetPathToBundleLinux64Folder(ZTPathType* bundle, ZTPathType*& out)
{
    return BundleSubPath(bundle, "Contents/Linux64", out);
}

int GetPathToBundleDLLFolder(const ZCStPath& bundle, ZCStPath& out)
{
    return BundleSubPath(bundle, BundleModuleFolder(bundle.GetPathRef()), out);
}

int GetPathToBundleResourcesFolder(const ZCStPath& bundle, ZCStPath& out)
{
    return BundleSubPath(bundle, "Contents/Resources", out);
}

int GetPathToBundleLinux32Folder(const ZCStPath& bundle, ZCStPath& out)
{
    return BundleSubPath(bundle, "Contents/Linux32", out);
}

int GetPathToBundleLinux64Folder(const ZCStPath& bundle, ZCStPath& out)
{
    return BundleSubPath(bundle, "Contents/Linux64", out);
}

// The module must carry the bundle's own base name: "/p/Foo.bundle" leads to
// "/p/Foo.bundle/Contents/Linux64/Foo.so".
int GetPathToBundleMainExecutable(const ZCStPath& bundle, ZCStPath& out)
{
    // A code of its own, without a name: "this is not a bundle".
    const int kNotABundle = -2008;
    if (!IsExistingBundle(bundle))
        return kNotABundle;
    GetPathToBundleDLLFolder(bundle, out);
    ZCFixedString<255> leaf(bundle.GetBase(), BundleModuleExtension(bundle.GetPathRef()));
    out.Append(leaf.c_str());
    // By now out holds the expected path, so it is changed even when the module is missing. A link
    // in place of the module is refused.
    if (out.IsFileSystemLink() || !IsFile(out.GetPathRef()))
        return eBundleExecutableNotFound;
    return eNoErr;
}

int GetPathToBundleGivenMainExecutable(const ZCStPath& module, ZCStPath& out)
{
    // Undoes the layout above by removing the module, its platform folder and "Contents":
    // "/p/Foo.bundle/Contents/Linux64/Foo.so" gives "/p/Foo.bundle". Only the extension is
    // checked, not the disk, and out is set in either case.
    out = ZCStPath(module, "../../..");
    return IsBundlePath(out) ? eNoErr : -2008;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
