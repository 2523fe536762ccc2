// Module files checked against their own ELF headers before they are mapped.
#include "zcmodulefile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

#if defined(__LP64__)
// Opens a module file, reads its ELF headers and compares the offsets and sizes they state with
// the real file length, so that a cut-off or foreign file is refused with a reason.
// CheckModuleFile owns the descriptor, CheckOpenFile runs the checks in order, each building on
// the ones before, and Fail joins the result code with the message. The typedefs pick the header
// layout for the word size of this build.
typedef Elf64_Ehdr ZTElfHeader;
typedef Elf64_Phdr ZTProgramHeader;
typedef Elf64_Shdr ZTSectionHeader;
const unsigned char kElfClass = ELFCLASS64;
#else
typedef Elf32_Ehdr ZTElfHeader;
typedef Elf32_Phdr ZTProgramHeader;
typedef Elf32_Shdr ZTSectionHeader;
const unsigned char kElfClass = ELFCLASS32;
#endif

// Program headers a module may have; real ones have about a dozen.
const unsigned kMaxProgramHeaders = 4096;

bool ReadAt(int fd, void* out, size_t size, off_t offset)
{
    char* p = static_cast<char*>(out);
    while (size > 0)
    {
        // A short read continues where it stopped. End of file counts as failure, so true means
        // that the whole of out was filled.
        const ssize_t n = ::pread(fd, p, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

ZEModuleFileCheck Fail(ZEModuleFileCheck result, const std::string& path, const std::string& what, std::string* reason)
{
    if (reason)
        *reason = path + ": " + what;
    return result;
}

// "truncated: N bytes, its <part> reach byte M".
std::string Truncated(unsigned long long size, const char* part, unsigned long long needed)
{
    return "truncated: " + std::to_string(size) + " bytes, its " + part + " reach byte " + std::to_string(needed);
}

ZEModuleFileCheck CheckOpenFile(int fd, const std::string& path, std::string* reason)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Fail(eModuleFileMissing, path, std::strerror(errno), reason);
    if (!S_ISREG(st.st_mode))
        return Fail(eModuleFileMalformed, path, "not a regular file", reason);
    const unsigned long long size = static_cast<unsigned long long>(st.st_size);

    ZTElfHeader header;
    // Elf64_Ehdr takes 64 bytes, so a 40-byte file is reported as truncated before any read is
    // tried.
    if (size < sizeof(header))
        return Fail(eModuleFileMalformed, path, Truncated(size, "ELF header", sizeof(header)), reason);
    if (!ReadAt(fd, &header, sizeof(header), 0))
        return Fail(eModuleFileMalformed, path, "cannot read its ELF header", reason);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return Fail(eModuleFileMalformed, path, "not an ELF file", reason);
    if (header.e_ident[EI_CLASS] != kElfClass)
        return Fail(eModuleFileMalformed, path, "an ELF file of another word size", reason);
    // Position-independent executables carry ET_DYN too, so this test does not tell them from
    // shared objects.
    if (header.e_type != ET_DYN)
        return Fail(eModuleFileMalformed, path, "not a shared object", reason);
    // The entry size must match exactly because the headers are read straight into an array of
    // this type; the count limit bounds that array.
    if (header.e_phentsize != sizeof(ZTProgramHeader) || header.e_phnum == 0 || header.e_phnum > kMaxProgramHeaders)
        return Fail(eModuleFileMalformed, path, "its program headers are malformed", reason);

    // 1ULL makes the product 64 bits wide. With e_phoff 64 and 11 headers of 56 bytes the end is
    // 64 + 616 = 680, so a file of 679 bytes is refused.
    const unsigned long long programEnd =
        static_cast<unsigned long long>(header.e_phoff) + 1ULL * header.e_phnum * header.e_phentsize;
    if (programEnd > size)
        return Fail(eModuleFileMalformed, path, Truncated(size, "program headers", programEnd), reason);
    std::vector<ZTProgramHeader> segments(header.e_phnum);
    if (!ReadAt(fd, segments.data(), segments.size() * sizeof(ZTProgramHeader), static_cast<off_t>(header.e_phoff)))
        return Fail(eModuleFileMalformed, path, "cannot read its program headers", reason);
    // Every part of the file that a segment maps must lie inside the file.
    for (const ZTProgramHeader& segment : segments)
    {
        // p_filesz counts, not the size in memory, since a zero-filled tail has no bytes in the
        // file. An end below p_offset means the sum wrapped: 2^64 - 16 plus 32 gives 16, which
        // would pass the size test alone.
        const unsigned long long end = static_cast<unsigned long long>(segment.p_offset) + segment.p_filesz;
        if (end < segment.p_offset || end > size)
            return Fail(eModuleFileMalformed, path, Truncated(size, "segments", end), reason);
    }
    // An offset of 0 means that there are no section headers. They usually stand at the end of the
    // file, so this finds a missing tail that no segment reaches.
    if (header.e_shoff != 0)
    {
        const unsigned long long sectionEnd =
            static_cast<unsigned long long>(header.e_shoff) + 1ULL * header.e_shnum * header.e_shentsize;
        if (sectionEnd > size)
            return Fail(eModuleFileMalformed, path, Truncated(size, "section headers", sectionEnd), reason);
    }
    return eModuleFileOk;
}

}  // namespace

ZEModuleFileCheck CheckModuleFile(const std::string& path, std::string* reason)
{
    // Without blocking: a FIFO put in a module's place must not hold the start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Fail(eModuleFileMissing, path, std::strerror(errno), reason);
    // Each early return inside ends up here, so the descriptor is closed whatever the result.
    const ZEModuleFileCheck result = CheckOpenFile(fd, path, reason);
    ::close(fd);
    return result;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
