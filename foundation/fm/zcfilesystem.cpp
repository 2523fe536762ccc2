// File-system operations over POSIX calls, shortcuts as desktop entry files, and temporary files.
#include "fm/zcfilesystem.h"

#include <new>

#include "fm/zcstfile.h"
#include "fm/zcsystemfolders.h"
#include "fm/zfmfile_p.h"
#include "fm/zfmpath_p.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace FM {

using namespace Internal;

namespace {

// Creates the missing parents first by calling itself on the text before the last slash, then
// makes the folder itself. For "/a/b/c" with only "/a" present it recurses to "/a/b", which finds
// "/a", and the mkdir calls then run from the outside in. An existing folder is a success;
// anything else at that name gives eFMIsNotAFolder.
int CreateFolderText(const std::string& text, int depth)
{
    struct stat st;
    if (stat(text.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? eNoErr : eFMIsNotAFolder;
    // Each level of recursion strips one path component, so this bounds the stack depth for a path
    // with a huge number of them.
    if (depth > 512)
        return ConvertFileSystemError(ENAMETOOLONG);
    const size_t slash = text.find_last_of('/');
    if (slash != std::string::npos)
    {
        // A slash at position 0 means the parent is the root, which substr(0, 0) would turn into
        // an empty text.
        const std::string parent = slash == 0 ? std::string("/") : text.substr(0, slash);
        // For the text "/" the parent equals the text itself; without this test the recursion
        // would go on until the depth bound.
        if (parent != text)
        {
            const int err = CreateFolderText(parent, depth + 1);
            if (err != eNoErr)
                return err;
        }
    }
    if (mkdir(text.c_str(), 0777) == 0)
        return eNoErr;
    // Kept before the stat below, which may overwrite errno.
    const int err = errno;
    // Another process may have made the folder since the first stat, and a text with a trailing
    // slash gets here too: for "/a/b/" the recursion has just made "/a/b". Both count as success
    // if a folder is there now.
    if (err == EEXIST && stat(text.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? eNoErr : eFMIsNotAFolder;
    return ConvertFileSystemError(err);
}

// lstat of a host path: the object itself, a link not followed.
bool LStatHost(ZTPathType* ref, struct stat& st)
{
    std::string text;
    return HostText(ref, text) && lstat(text.c_str(), &st) == 0;
}

// Follows links, so a link whose target is gone counts as absent here, while LStatHost still finds
// it.
bool StatHost(ZTPathType* ref, struct stat& st)
{
    std::string text;
    return HostText(ref, text) && stat(text.c_str(), &st) == 0;
}

// --- desktop entry texts ---

// The string escapes of a desktop entry value.
std::string EscapeValue(const std::string& value)
{
    // Line breaks must not survive in a value: ReadShortcutTarget splits the file at newlines and
    // drops a trailing carriage return, so a raw one would cut the value short.
    std::string out;
    for (char c : value)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses EscapeValue and also accepts "\s" for a space, which EscapeValue does not write. An
// unknown escape yields the character after the backslash, which is also how a doubled backslash
// becomes a single one.
std::string UnescapeValue(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i)
    {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size())
        {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next)
        {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += next;
        }
    }
    return out;
}

// One argument of an Exec line: quoted when it holds a reserved character; "%" doubled (a field
// code otherwise).
std::string ExecArgument(const std::string& arg)
{
    static const char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    // An empty argument is written as a pair of quotes, since it would otherwise vanish from the
    // line.
    const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
    if (quote)
        out += '"';
    for (char c : arg)
    {
        // Inside quotes these four need a backslash: a b$c becomes "a b\$c". The caller passes the
        // finished line through EscapeValue, which doubles that backslash once more, so both
        // layers are needed.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
        // The percent sign is not in kReserved, so 50% comes out as 50%% without quotes.
        if (c == '%')
            out += '%';
    }
    if (quote)
        out += '"';
    return out;
}

// Splits at blanks outside double quotes. Quotes are dropped and may start in the middle of an
// argument, and a backslash has no special meaning: a x"y z" "" gives the three arguments a, xy z
// and an empty one. A quote left open runs to the end of the text.
std::vector<std::string> SplitArguments(const char* arguments)
{
    std::vector<std::string> out;
    if (!arguments)
        return out;
    std::string current;
    // has tells an argument written as "" from no argument at all, since current is empty in both
    // cases.
    bool inQuotes = false, has = false;
    for (const char* p = arguments; *p; ++p)
    {
        const char c = *p;
        if (c == '"')
        {
            inQuotes = !inQuotes;
            has = true;
        }
        else if (!inQuotes && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
        {
            if (has)
                out.push_back(current);
            current.clear();
            has = false;
        }
        else
        {
            current += c;
            has = true;
        }
    }
    if (has)
        out.push_back(current);
    return out;
}

// The "=" is part of the key, so sizeof minus 1 is both the length to compare and the offset of
// the value.
const char kTargetKey[] = "X-Tarno-Target=";
const char kArgumentsKey[] = "X-Tarno-Arguments=";
const size_t kMaxShortcutBytes = 64 * 1024;

// The target text a shortcut file of ours names; false when the file is not one.
bool ReadShortcutTarget(const std::string& file, std::string& target)
{
    FILE* f = std::fopen(file.c_str(), "rbe");
    if (!f)
        return false;
    std::string content;
    char buffer[4096];
    size_t n = 0;
    // The size is tested before each append, so reading stops soon after the bound is passed and
    // content never exceeds it by more than one buffer. The excess is what lets the check below
    // recognise a file that is too large.
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0 && content.size() <= kMaxShortcutBytes)
        content.append(buffer, n);
    std::fclose(f);
    if (content.size() > kMaxShortcutBytes)
        return false;
    bool inEntry = false, found = false;
    size_t pos = 0;
    while (pos < content.size())
    {
        size_t end = content.find('\n', pos);
        // The last line counts even without a newline at its end.
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
        {
            // Keys count only inside this group; the same key under another heading is ignored.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.compare(0, sizeof(kTargetKey) - 1, kTargetKey) == 0)
        {
            // If the key occurs more than once, the last one wins.
            target = UnescapeValue(line.substr(sizeof(kTargetKey) - 1));
            found = true;
        }
    }
    return found && !target.empty();
}

}  // namespace

// Missing parents are created too, and a folder that already exists is a success, so callers can
// use this to make sure that a folder is there.
int CreateFolder(ZTPathType* folder)
{
    if (!IsValid(folder))
        return eFMFileNotFound;
    std::string text;
    if (!HostText(folder, text))
        return eFMFileNotFound;  // a Windows drive or host does not exist here
    try
    {
        return CreateFolderText(text, 0);
    }
    catch (const std::bad_alloc&)
    {
        return eMemNewFailed;
    }
}

int CreateFolder(const ZCStPath& folder)
{
    return CreateFolder(folder.GetPathRef());
}

// Removes one object: a link itself rather than what it points to, and a folder only when it is
// empty, because rmdir refuses any other. An object that is not there gives eFMDeleteFailed.
int DeleteFileSystemObject(ZTPathType* path)
{
    if (!path)
        return eMemNullPointer;
    struct stat st;
    if (!LStatHost(path, st))
        return eFMDeleteFailed;
    const std::string text = path->m_Text;
    const int result = S_ISDIR(st.st_mode) ? rmdir(text.c_str()) : unlink(text.c_str());
    return result == 0 ? eNoErr : ConvertFileSystemError(errno);
}

int DeleteFileSystemObject(const ZCStPath& path)
{
    return DeleteFileSystemObject(path.GetPathRef());
}

int DeleteFileSystemObjectRecursively(ZTPathType* path)
{
    if (!path)
        return eMemNullPointer;
    struct stat st;
    // remove_all reports no error for a path that does not exist, so absence has to be found here.
    // Like the lstat, it does not follow links: a link is removed and its target stays.
    if (!LStatHost(path, st))
        return eFMDeleteFailed;
    try
    {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(path->m_Text), ec);
        // Whatever was deleted before the error stays deleted.
        if (ec)
            return ConvertFileSystemError(ec.value());
        return eNoErr;
    }
    catch (const std::bad_alloc&)
    {
        return eMemNewFailed;
    }
}

int DeleteFileSystemObjectRecursively(const ZCStPath& path)
{
    return DeleteFileSystemObjectRecursively(path.GetPathRef());
}

int MoveFileSystemObject(ZTPathType* from, ZTPathType* to)
{
    struct stat st;
    if (!from || !LStatHost(from, st))
        return eFMFileNotFound;
    // lstat makes even a link with a missing target count as an existing object, so it is not
    // overwritten.
    if (to && (LStatHost(to, st)))
        return eFMFileAllreadyExists;
    if (!IsValid(to))
        return eFMIllegalPathRef;
    std::string target;
    if (!HostText(to, target))
        return ConvertFileSystemError(ENOENT);
    // Never replaces: an object that appeared at the target meanwhile stays.
    if (renameat2(AT_FDCWD, from->m_Text.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return eNoErr;
    int err = errno;
    // EINVAL also comes from moving a folder into itself; the plain rename then fails in the same
    // way and its error is returned.
    if (err == EINVAL || err == ENOSYS)
    {
        // A file system without the no-replace rename: the test above has to do.
        if (rename(from->m_Text.c_str(), target.c_str()) == 0)
            return eNoErr;
        err = errno;
    }
    // A move to another file system ends here as an error, since rename cannot cross one and
    // nothing is copied instead.
    return ConvertFileSystemError(err);
}

int MoveFileSystemObject(const ZCStPath& from, const ZCStPath& to)
{
    return MoveFileSystemObject(from.GetPathRef(), to.GetPathRef());
}

// Copies the content into a temporary file and puts it at the target's name only when every byte
// is written, so a failed read or write leaves an existing target as it was. Links at the source
// are followed, and folders are refused.
int DuplicateFile(ZTPathType* from, ZTPathType* to, ZECreateFlags flags)
{
    struct stat source;
    if (!StatHost(from, source))
        return eFMFileNotFound;
    if (S_ISDIR(source.st_mode))
        return eFMIsNotAFile;
    struct stat existing;
    const bool targetExists = StatHost(to, existing);
    // Tested before the same-path check: copying a file onto itself with eCreateNew reports that
    // it exists, with other flags eFMSamePath.
    if (targetExists && flags == eCreateNew)
        return eFMFileAllreadyExists;
    if (IsSamePath(from, to))
        return eFMSamePath;
    if (!to)
        return eMemNullPointer;
    std::string target;
    if (!HostText(to, target))
        return ConvertErrorErrno(ENOENT);
    if (targetExists && S_ISDIR(existing.st_mode))
        return ConvertErrorErrno(EACCES);

    const int in = open(from->m_Text.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ConvertErrorErrno(errno);
    int out = -1;
    std::string temp;
    int err = OpenBeside(target, O_WRONLY, source.st_mode & 07777, temp, out);
    if (err != 0)
    {
        close(in);
        return ConvertErrorErrno(err);
    }
    // Unlike the mode given to open, the mode given to fchmod is not reduced by the umask.
    fchmod(out, source.st_mode & 07777);
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        size_t written = 0;
        err = WriteAll(out, buffer.data(), static_cast<size_t>(n), written);
        if (err != 0)
            break;
    }
    close(in);
    if (err != 0)
    {
        // From OpenBeside on, out and temp go to either AbandonBeside or CommitBeside; this
        // function does not close out itself.
        AbandonBeside(out, temp);
        return ConvertErrorErrno(err);
    }
    // With eCreateNew a target that appeared during the copying still has to be refused; the
    // EEXIST below reports it like the early check does.
    err = CommitBeside(out, temp, target, flags == eCreateNew);
    if (err == EEXIST)
        return eFMFileAllreadyExists;
    return err == 0 ? eNoErr : ConvertErrorErrno(err);
}

int DuplicateFile(const ZCStPath& from, const ZCStPath& to, ZECreateFlags flags)
{
    return DuplicateFile(from.GetPathRef(), to.GetPathRef(), flags);
}

int GetFileSizeFromPathRef(ZTPathType* path, unsigned long long& size)
{
    // Set first, so that a failed call leaves 0 rather than an old value.
    size = 0;
    struct stat st;
    if (!IsFile(path) || !StatHost(path, st))
        return eFMIsNotAFile;
    size = static_cast<unsigned long long>(st.st_size);
    return eNoErr;
}

int GetFileLastWriteTimeFromPathRef(ZTPathType* path, long long& time)
{
    time = 0;
    if (!path)
        return eMemNullPointer;
    std::string text;
    if (!HostText(path, text))
        return ConvertFileSystemError(ENOENT);
    struct stat st;
    if (stat(text.c_str(), &st) != 0)
        return ConvertFileSystemError(errno);
    // Whole seconds since the epoch; the nanoseconds are dropped, so two writes within one second
    // can look the same.
    time = static_cast<long long>(st.st_mtim.tv_sec);
    return eNoErr;
}

int GetPermissions(ZTPathType* path, int& permissions)
{
    struct stat st;
    if (!IsValid(path) || !StatHost(path, st))
        return eFMFileNotFound;
    // The mask removes the file type: a regular file's mode 0100644 gives 0644. On failure
    // permissions keeps the caller's value.
    permissions = static_cast<int>(st.st_mode & 07777);
    return eNoErr;
}

int IsLocked(ZTPathType* path, bool& locked)
{
    locked = false;
    if (!path)
        return eMemNullPointer;
    std::string text;
    if (!HostText(path, text))
        return eFMFileNotFound;
    struct stat st;
    if (stat(text.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? eFMFileNotFound : ConvertErrorErrno(errno);
    // Looks at the owner's write bit alone: 0444 is locked, 0644 is not. Whether this process may
    // write is a different question, which IsWritable answers by opening the file.
    locked = (st.st_mode & S_IWUSR) == 0;
    return eNoErr;
}

bool IsWritable(ZTPathType* path)
{
    ZTOpenFileType* file = GetInvalidOpenFileRef();
    if (OpenFile(path, eWritePerm, file) != eNoErr)
        return false;
    CloseFile(file);
    return true;
}

// --- shortcuts ---

const char* ShortcutExtension(ZTPathType* path)
{
    return IsHostPath(path) ? "desktop" : "lnk";
}

// True only for a shortcut that can be resolved right now: the extension and the file are tested
// first, then the content is read and its target must exist. A shortcut to a deleted file is
// therefore not one here.
bool IsWinShortcut(ZTPathType* path)
{
    if (!IsValid(path))
        return false;
    ZCFixedString<255> ext;
    GetExtension(path, ext);
    if (ext.compare(ShortcutExtension(path)) != 0)
        return false;
    if (!IsFile(path))
        return false;
    ZTPathType* target = nullptr;
    const bool resolved = ResolveWinShortcut(path, target) == eNoErr;
    DisposePathRef(target);
    return resolved;
}

bool IsFileSystemLink(ZTPathType* path)
{
    return IsWinShortcut(path);
}

int ResolveFileSystemLink(ZTPathType* link, ZTPathType*& target)
{
    // Stricter than ResolveWinShortcut: the link must carry the extension already, and one with a
    // missing target gives this error too.
    if (!IsWinShortcut(link))
        return eFMIsNoAFileSystemLink;
    return ResolveWinShortcut(link, target);
}

// Accepts the link with or without its extension, so "/d/app" is looked up as "/d/app.desktop".
// target is assigned only on success; it is then a new reference that the caller has to dispose
// of, and the value it held before is not disposed of here.
int ResolveWinShortcut(ZTPathType* link, ZTPathType*& target)
{
    if (!link)
        return eGenericErr;
    try
    {
        ZCFixedString<1023> native;
        GetNativePathAsString(link, native);
        std::string text(native.c_str());
        ZCFixedString<255> ext;
        GetExtension(link, ext);
        if (ext.compare(ShortcutExtension(link)) != 0)
            text += std::string(".") + ShortcutExtension(link);
        ZTPathType* file = nullptr;
        CreatePathRefFromString(text.c_str(), file, true);
        const bool exists = IsFile(file);
        DisposePathRef(file);
        if (!exists)
            return eFMFileNotFound;
        std::string targetText;
        if (!ReadShortcutTarget(text, targetText))
            return eGenericErr;
        // Resolving without asking anyone: a target that is gone cannot be found.
        struct stat st;
        // ReadShortcutTarget succeeds only with a non-empty target, so the first character exists.
        // A relative target is refused, as it would depend on the current folder.
        if (targetText[0] != '/' || stat(targetText.c_str(), &st) != 0)
            return eGenericErr;
        ZTPathType* resolved = nullptr;
        const int err = CreatePathRefFromString(targetText.c_str(), resolved, true);
        if (err == eNoErr)
            target = resolved;
        return err;
    }
    catch (...)
    {
        return eGenericErr;
    }
}

// Writes the shortcut as a desktop entry file, replacing one already there whatever flags says.
// link is both input and output: without the right extension it is exchanged for a new reference
// to the longer name, and that exchange stands even if the writing fails later.
int CreateFileSystemLink(ZTPathType* target, ZECreateFlags flags, ZTPathType*& link, const char* arguments)
{
    (void)flags;
    if (!target || !link)
        return eGenericErr;
    try
    {
        ZCFixedString<1023> targetNative;
        GetNativePathAsString(target, targetNative);
        ZCFixedString<255> description;
        GetLeaf(target, description);

        ZCFixedString<1023> linkNative;
        GetNativePathAsString(link, linkNative);
        std::string linkText(linkNative.c_str());
        ZCFixedString<255> ext;
        GetExtension(link, ext);
        const char* shortcutExt = ShortcutExtension(link);
        if (ext.compare(shortcutExt) != 0)
        {
            // The caller's link then names the file really written.
            linkText += std::string(".") + shortcutExt;
            ZTPathType* longer = nullptr;
            const int err = CreatePathRefFromString(linkText.c_str(), longer, true);
            if (err != eNoErr)
                return eGenericErr;
            // Disposed of only once the new reference exists, so the failure above leaves the
            // caller's link usable.
            DisposePathRef(link);
            link = longer;
        }
        std::string file;
        if (!HostText(link, file))
            return eGenericErr;

        std::string exec = ExecArgument(targetNative.c_str());
        for (const std::string& arg : SplitArguments(arguments))
            exec += " " + ExecArgument(arg);
        std::string content = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
        content += "Name=" + EscapeValue(description.c_str()) + "\n";
        content += "Comment=" + EscapeValue(description.c_str()) + "\n";
        content += "Exec=" + EscapeValue(exec) + "\n";
        content += "Terminal=false\n";
        // The plain target is stored beside the Exec line, so ReadShortcutTarget need not undo the
        // quoting and percent doubling done there.
        content += kTargetKey + EscapeValue(targetNative.c_str()) + "\n";
        content += kArgumentsKey + EscapeValue(arguments ? arguments : "") + "\n";

        int fd = -1;
        std::string temp;
        if (OpenBeside(file, O_WRONLY, 0644, temp, fd) != 0)
            return eGenericErr;
        KeepModeOf(fd, file);  // a shortcut written again keeps the mode it had
        size_t written = 0;
        if (WriteAll(fd, content.data(), content.size(), written) != 0)
        {
            AbandonBeside(fd, temp);
            return eGenericErr;
        }
        return CommitBeside(fd, temp, file, false) == 0 ? eNoErr : eGenericErr;
    }
    catch (...)
    {
        return eGenericErr;
    }
}

// --- temporary files ---

int CreateTempFile(ZTPathType* folder, ZTOpenFileType*& file, ZTPathType*& path)
{
    // Cleared before anything can fail, so the early error returns hand back null references.
    file = nullptr;
    path = nullptr;
    int err = CreateFolder(folder);
    if (err != eNoErr)
        return err;
    std::string pattern;
    if (!HostText(folder, pattern))
        return eFMFileNotFound;
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    pattern += "ZSXXXXXX.tmp";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The 4 is the length of ".tmp", the part after the six X that has to stay unchanged. The call
    // creates the file as well as choosing its name, so the name is taken from then on.
    const int fd = mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return ConvertErrorErrno(errno);
    close(fd);
    err = CreatePathRefFromString(name.data(), path, true);
    if (err != eNoErr)
        return err;
    // Opens the file just created again, now through the library's own file type. If only this
    // step fails, path is already set and still belongs to the caller.
    return CreateAFile(path, eCreateAlways, eReadWritePerm, file, 420);
}

int CreateTempFile(ZTOpenFileType*& file, ZTPathType*& path)
{
    file = nullptr;
    path = nullptr;
    ZTPathType* folder = nullptr;
    int err = CreateSystemFolderPathRef(eUserDomain, eTemporaryFolder, folder);
    if (err == eNoErr)
        err = CreateTempFile(folder, file, path);
    // Only the lookup's folder reference ends here, on success and failure alike; file and path go
    // to the caller.
    DisposePathRef(folder);
    return err;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
