// Zip archives read through libzip.
#include "fm/zcstfilereadfromzip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <zip.h>

#include "fm/zczipapi.h"

namespace tqTarnoV12_3_0_112 {
namespace FM {

namespace {

// Only for calls on an archive that is open: opening it loaded the library.
const ZSZipApi& Zip()
{
    return *ZipApi();
}

// The path text is copied first, and a path that is not a host path is refused before libzip is
// loaded. On failure the result is null and error is never 0: either a libzip number or
// eDLLLoadingFailed.
zip* OpenArchive(const ZCStPath& zipFile, int& error)
{
    error = 0;
    const ZCFixedString<1023> text = zipFile.GetNativePathString();
    if (!IsHostPath(zipFile.GetPathRef()))
    {
        error = ZIP_ER_OPEN;
        return nullptr;
    }
    const ZSZipApi* api = ZipApi();
    if (!api)
    {
        error = eDLLLoadingFailed;
        return nullptr;
    }
    zip* archive = api->open(text.c_str(), ZIP_RDONLY, &error);
    // The constructors hand error straight to SetError, so a null archive with error 0 would pass
    // for success; such a case is reported as a plain open failure.
    if (!archive && error == 0)
        error = ZIP_ER_OPEN;
    return archive;
}

// Appends the entry's data to out: its declared size, or less when the data ends early. The
// buffer grows as the data comes instead of taking the declared size up front, since an archive
// can declare gigabytes for an entry of a few bytes. -1 (out as it was) when the data is damaged.
long long ReadEntry(zip_file_t* file, std::string& out, unsigned long long size)
{
    constexpr unsigned long long kChunk = 64 * 1024;
    const size_t before = out.size();
    unsigned long long total = 0;
    while (total < size)
    {
        // The last chunk is cut to what is left: a declared size of 150000 is asked for as 65536,
        // 65536 and 18928 bytes when each read is filled.
        const unsigned long long want = std::min(kChunk, size - total);
        out.resize(before + static_cast<size_t>(total + want));
        const zip_int64_t n = Zip().fread(file, &out[before + static_cast<size_t>(total)], want);
        if (n < 0)
        {
            out.resize(before);
            return -1;
        }
        total += static_cast<unsigned long long>(n);
        // A read may bring fewer bytes than asked for. Trimming to the real total keeps unfilled
        // bytes out of the result, and the next round continues right behind the data.
        out.resize(before + static_cast<size_t>(total));
        if (n == 0)
            break;
    }
    // The checksum is verified when the end is read: ask for one byte past the declared size,
    // which must be the end. More data than declared is refused too.
    char extra = 0;
    // A failed checksum gives -1 here and surplus data gives 1, so comparing with 0 refuses both.
    // An entry that ended early skips this test and keeps its shorter length.
    if (total == size && Zip().fread(file, &extra, 1) != 0)
    {
        out.resize(before);
        return -1;
    }
    return static_cast<long long>(total);
}

}  // namespace

std::string ZipEntryLeaf(const char* entryName)
{
    if (!entryName)
        return std::string();
    const std::string name(entryName);
    const size_t separator = name.find_last_of("/\\");
    // "kit/a\kick.wav" gives "kick.wav", a name without a separator is taken whole, and "kit/"
    // gives an empty text because nothing follows the separator.
    std::string leaf = separator == std::string::npos ? name : name.substr(separator + 1);
    if (leaf == "." || leaf == "..")
        leaf.clear();
    return leaf;
}

// --- ZCStFileReadFromZip ---

ZCStFileReadFromZip::ZCStFileReadFromZip(const ZCStPath& zipFile) : m_pArchive(nullptr), m_Indexed(false)
{
    int error = 0;
    m_pArchive = OpenArchive(zipFile, error);
    SetError(error);
}

ZCStFileReadFromZip::~ZCStFileReadFromZip()
{
    // Discard closes the archive without writing anything back. The test also guards Zip(), which
    // may only be used once an archive has been opened.
    if (m_pArchive)
        Zip().discard(m_pArchive);
}

bool ZCStFileReadFromZip::IsValidSelf() const
{
    return m_pArchive != nullptr;
}

// The first call walks all entry names and fills the map; later calls are a single lookup.
// Building it can throw when memory runs out, so callers wrap the call in a try block.
long long ZCStFileReadFromZip::FindByLastElement(const char* name) const
{
    if (!m_pArchive || !name)
        return -1;
    if (!m_Indexed)
    {
        const zip_int64_t count = Zip().getNumEntries(m_pArchive, 0);
        for (zip_int64_t i = 0; i < count; ++i)
        {
            const std::string leaf = ZipEntryLeaf(Zip().getName(m_pArchive, static_cast<zip_uint64_t>(i), 0));
            if (!leaf.empty())
                m_Index.emplace(leaf, i);  // the first entry of a name wins
        }
        // Set only after the whole walk. If an insertion throws, the next call walks again, and
        // emplace leaves the entries already stored as they are, so the result is the same.
        m_Indexed = true;
    }
    const auto it = m_Index.find(name);
    return it == m_Index.end() ? -1 : it->second;
}

int ZCStFileReadFromZip::GetEntrySize(const ZCFixedString<255>& name, unsigned long long& compressedSize,
                                      unsigned long long& size) const
{
    if (!m_pArchive || GetError() != eNoErr)
        return GetError() != eNoErr ? GetError() : eFMReadFailed;
    try
    {
        const long long index = FindByLastElement(name.c_str());
        zip_stat_t st;
        // The lookup result is a position in the archive, so the entry is addressed by index; its
        // full name may hold folders that the caller never gave. Both outputs stay untouched on
        // failure.
        if (index < 0 || Zip().statIndex(m_pArchive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
            return eGenericErr;
        compressedSize = st.comp_size;
        size = st.size;
        return eNoErr;
    }
    catch (...)
    {
        return eGenericErr;
    }
}

int ZCStFileReadFromZip::ReadToStdString(const ZCFixedString<255>& name, std::string& out) const
{
    if (!m_pArchive)
        return eFMReadFailed;
    zip_stat_t st;
    // The full name goes to libzip's own lookup here, not to the index of last elements. The size
    // must be known because it bounds ReadEntry, and an entry of size 0 counts as a failure.
    if (Zip().stat(m_pArchive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size == 0)
        return eFMReadFailed;
    zip_file_t* file = Zip().fopen(m_pArchive, name.c_str(), 0);
    if (!file)
        return eFMReadFailed;
    const size_t before = out.size();
    long long read = -1;
    try
    {
        read = ReadEntry(file, out, st.size);
    }
    catch (...)
    {
        // The exception stops here so that the entry is still closed below and the failure is
        // reported by the return value.
        read = -1;
    }
    Zip().fclose(file);
    if (read <= 0)
    {
        // After an exception out may still hold part of the entry. Taking the smaller length means
        // this can only shrink the text, never grow it, and what the caller had in it before
        // stays.
        out.resize(std::min(out.size(), before));
        return eFMReadFailed;
    }
    return eNoErr;
}

int ZCStFileReadFromZip::ReadToZCStMemObj(const ZCFixedString<255>& name, Utils::ZCStMemObj& out) const
{
    if (!m_pArchive)
        return eFMReadFailed;
    long long index = -1;
    try
    {
        index = FindByLastElement(name.c_str());
    }
    catch (...)
    {
        return eFMReadFailed;
    }
    zip_stat_t st;
    if (index < 0 || Zip().statIndex(m_pArchive, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE) || st.size == 0)
        return eFMReadFailed;
    zip_file_t* file = Zip().fopenIndex(m_pArchive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return eFMReadFailed;
    // The entry is collected in a local string first, so out is not touched until the data has
    // been read completely and checked.
    std::string data;
    long long read = -1;
    try
    {
        read = ReadEntry(file, data, st.size);
    }
    catch (...)
    {
        read = -1;
    }
    Zip().fclose(file);
    if (read <= 0 || out.ResizePtr(data.size()) != eNoErr)
        return eFMReadFailed;
    std::memcpy(out.GetPtr(), data.data(), data.size());
    return eNoErr;
}

// --- ZCStZipFileIterator ---

ZCStZipFileIterator::ZCStZipFileIterator(const ZCStPath& zipFile) : m_pArchive(nullptr), m_Next(0), m_Count(0)
{
    int error = 0;
    m_pArchive = OpenArchive(zipFile, error);
    SetError(error);
    if (m_pArchive)
    {
        const zip_int64_t count = Zip().getNumEntries(m_pArchive, 0);
        // The position and the count are 32-bit, so a larger archive is cut at INT32_MAX entries
        // and a negative count becomes 0, which makes the iteration end at once.
        m_Count = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count < 0 ? 0 : count);
    }
}

ZCStZipFileIterator::~ZCStZipFileIterator()
{
    if (m_pArchive)
        Zip().discard(m_pArchive);
}

bool ZCStZipFileIterator::IsValidSelf() const
{
    return m_pArchive != nullptr;
}

bool ZCStZipFileIterator::GetNextItemFromZip(ZCFixedString<255>& name)
{
    if (!m_pArchive)
        return false;
    while (m_Next < m_Count)
    {
        // The position moves on before the name is judged, so a skipped entry is not looked at
        // again.
        const char* entry = Zip().getName(m_pArchive, static_cast<zip_uint64_t>(m_Next++), 0);
        const std::string leaf = ZipEntryLeaf(entry);
        if (leaf.empty())
            continue;
        name = leaf.c_str();
        return true;
    }
    return false;
}

bool ZipContainsEntry(const ZCStPath& zipFile, const ZCFixedString<255>& name)
{
    // The archive is opened and indexed anew on each call and closed on return. To test many
    // names, keep one ZCStFileReadFromZip and ask it for each of them.
    const ZCStFileReadFromZip archive(zipFile);
    unsigned long long compressed = 0, size = 0;
    return archive.IsValid() && archive.GetEntrySize(name, compressed, size) == eNoErr;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
