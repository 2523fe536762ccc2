// Feature flags from the user's "FeatureFlags.yaml".
#include "fm/zcfeatureflagsscanner.h"

#include "utils/zlog.h"

#include "fm/zcfeatureflagsreader.h"
#include "fm/zcfilesystem.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tqTarnoV12_3_0_112 {

namespace {

const char* const kOnWords[] = {"True", "Yes", "On"};
const char* const kOffWords[] = {"False", "No", "Off"};

bool IsOneOf(const ZCFixedStringBase& value, const char* const (&words)[3])
{
    for (const char* word : words)
        if (strcasecmp(value.c_str(), word) == 0)
            return true;
    return false;
}

// What the flags were read from: a change of the file (written, replaced, grown, touched) changes
// one of these.
struct ZSFlagFileIdentity
{
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    off_t m_Size = 0;
    timespec m_Modified{};
    timespec m_Changed{};

    static ZSFlagFileIdentity Of(const struct stat& st)
    {
        ZSFlagFileIdentity id;
        id.m_Device = st.st_dev;
        id.m_Inode = st.st_ino;
        id.m_Size = st.st_size;
        id.m_Modified = st.st_mtim;
        id.m_Changed = st.st_ctim;
        return id;
    }
    bool operator==(const ZSFlagFileIdentity& other) const
    {
        return m_Device == other.m_Device && m_Inode == other.m_Inode && m_Size == other.m_Size &&
               m_Modified.tv_sec == other.m_Modified.tv_sec && m_Modified.tv_nsec == other.m_Modified.tv_nsec &&
               m_Changed.tv_sec == other.m_Changed.tv_sec && m_Changed.tv_nsec == other.m_Changed.tv_nsec;
    }
};

// The flags of the file as last read, for the whole process: the menus that ask make a scanner each
// time they open, and reading the file again for each would put its whole size on the GUI thread.
struct ZSFlagFileCache
{
    std::mutex m_Mutex;
    std::string m_Path;
    ZSFlagFileIdentity m_Identity;
    // A file written in the last moments before it was read may be written again within the same
    // tick of the file system's clock, with a size and times that do not show it: such a reading
    // is not kept, the file is read again at the next question.
    bool m_bKept = false;
    std::map<std::string, std::string> m_Values;
};

ZSFlagFileCache& FlagFileCache()
{
    static ZSFlagFileCache cache;
    return cache;
}

std::atomic<long> g_FileReads{0};

// Longer than the tick of any file system's clock (two seconds on the coarsest).
constexpr time_t kSettledSeconds = 3;

// Reads the flags of the file at path into values: a regular file of at most the bound, opened
// without blocking so that a FIFO or a device in its place is refused instead of waited on. The
// identity is the file's as opened; false (values empty) when the file could not be read or is
// refused, which is logged.
bool ReadFlagFile(const std::string& path, ZSFlagFileIdentity& identity, std::map<std::string, std::string>& values)
{
    values.clear();
    ++g_FileReads;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        ::close(fd);
        return false;
    }
    identity = ZSFlagFileIdentity::Of(st);
    if (!S_ISREG(st.st_mode) || st.st_size > ZCFeatureFlagsScanner::kMaxFileBytes)
    {
        ::close(fd);
        ZLOG(5, "the feature-flag file " << path << " is not a regular file of at most "
                                         << ZCFeatureFlagsScanner::kMaxFileBytes
                                         << " bytes: every flag keeps its default");
        return false;
    }
    // One byte over the bound shows a file that grew after its size was taken.
    std::string text(static_cast<size_t>(ZCFeatureFlagsScanner::kMaxFileBytes) + 1, '\0');
    size_t got = 0;
    while (got < text.size())
    {
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n < 0)
            {
                ::close(fd);
                ZLOG(5, "the feature-flag file " << path << " cannot be read: " << std::strerror(errno));
                return false;
            }
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > static_cast<size_t>(ZCFeatureFlagsScanner::kMaxFileBytes))
    {
        ZLOG(5, "the feature-flag file " << path << " grew past " << ZCFeatureFlagsScanner::kMaxFileBytes
                                         << " bytes while it was read: every flag keeps its default");
        return false;
    }
    // A refused file is told each time it is read, with why: every flag keeps its default.
    std::string why;
    if (!ReadFeatureFlagValues(text.data(), got, values, &why))
        ZLOG(5, "the feature-flag file " << path << " is refused, every flag keeps its default: " << why.c_str());
    return true;
}

// The flag's text from the file at path, read once for as long as the file stays as it was.
bool LookUpFlag(const std::string& path, const char* name, std::string& value)
{
    ZSFlagFileCache& cache = FlagFileCache();
    std::lock_guard<std::mutex> lock(cache.m_Mutex);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (!cache.m_bKept || cache.m_Path != path || !(cache.m_Identity == ZSFlagFileIdentity::Of(st)))
    {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        ZSFlagFileIdentity identity;
        ReadFlagFile(path, identity, cache.m_Values);
        cache.m_Path = path;
        cache.m_Identity = identity;
        cache.m_bKept = identity.m_Modified.tv_sec + kSettledSeconds < now.tv_sec;
    }
    return FindFeatureFlagValue(cache.m_Values, name, value);
}

}  // namespace

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner() : m_FileExists(false), m_PathSet(false) {}

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner(const ZCFeatureFlagsScanner& other)
    : m_FilePath(other.m_FilePath),
      m_FileExists(other.m_FileExists),
      m_PathSet(other.m_PathSet)
{}

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner(ZCFeatureFlagsScanner&& other) noexcept
    : m_FilePath(std::move(other.m_FilePath)),
      m_FileExists(other.m_FileExists),
      m_PathSet(other.m_PathSet)
{}

ZCFeatureFlagsScanner& ZCFeatureFlagsScanner::operator=(const ZCFeatureFlagsScanner& other)
{
    m_FilePath = other.m_FilePath;
    m_FileExists = other.m_FileExists;
    m_PathSet = other.m_PathSet;
    return *this;
}

ZCFeatureFlagsScanner& ZCFeatureFlagsScanner::operator=(ZCFeatureFlagsScanner&& other) noexcept
{
    m_FilePath = std::move(other.m_FilePath);
    m_FileExists = other.m_FileExists;
    m_PathSet = other.m_PathSet;
    return *this;
}

ZCFeatureFlagsScanner::~ZCFeatureFlagsScanner() = default;

bool ZCFeatureFlagsScanner::IsFeatureFlagEnabled(const char* name, bool defaultValue)
{
    if (!m_PathSet)
    {
        SetFeatureFlagFilePath();
        m_PathSet = true;
    }
    const ZCFixedString<63> value = GetFeatureValue(name, defaultValue ? "True" : "False");
    if (IsOneOf(value, kOffWords))
        return false;
    if (IsOneOf(value, kOnWords))
        return true;
    return defaultValue;
}

ZCFixedString<63> ZCFeatureFlagsScanner::GetFeatureValue(const char* name, const char* defaultValue)
{
    ZCFixedString<63> result(defaultValue);
    if (!m_FileExists || !name)
        return result;
    try
    {
        std::string value;
        if (LookUpFlag(m_FilePath.GetPathString().c_str(), name, value))
            result = value.c_str();
    }
    catch (const std::exception& e)
    {
        // Whatever went wrong, the default stands.
        ZLOG(5, "feature flag " << name << " not read: " << e.what());
    }
    return result;
}

long ZCFeatureFlagsScanner::FileReadCount()
{
    return g_FileReads.load();
}

int ZCFeatureFlagsScanner::SetFeatureFlagFilePath()
{
    FM::ZCStPath path(FM::eUserDomain, FM::eTarnoPreferencesFolder);
    if (!path.IsValid())
        return path.GetError();
    FM::CreateFolder(path);
    path.Append("FeatureFlags.yaml");
    if (!path.IsValid())
        return path.GetError();
    m_FilePath = std::move(path);
    m_FileExists = m_FilePath.IsExist();
    return eNoErr;
}

}  // namespace tqTarnoV12_3_0_112
