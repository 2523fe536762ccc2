// Reading zip archives with libzip: entries read whole by name, the entry-name iterator and the
// presence test. Archives are only ever opened for reading.
//
// Entries are found by their last name element (the part after the last "/" or "\"), except where
// the full name is asked for. The iterator hands out only such last elements and never ".", ".." or
// an empty name, so a name from an archive can be joined to a folder without leaving it.
#pragma once

#include "fm/zcstpath.h"
#include "zcfixedstring.h"
#include "zcstmemobj.h"
#include "zterr.h"

#include <map>
#include <string>

struct zip;

namespace tqTarnoV12_3_0_112 {
namespace FM {

class ZCStFileReadFromZip : public ZUValidatable
{
public:
    // A failure leaves no archive and libzip's own (positive) error number in the error, or
    // eDLLLoadingFailed when libzip cannot be loaded.
    explicit ZCStFileReadFromZip(const ZCStPath& zipFile);
    ~ZCStFileReadFromZip() override;

    // Both sizes of the entry whose last element is name; -1 when there is none.
    int GetEntrySize(const ZCFixedString<255>& name, unsigned long long& compressedSize,
                     unsigned long long& size) const;
    // Appends the entry with the full name to out; eFMReadFailed when it is missing, empty or
    // unreadable.
    int ReadToStdString(const ZCFixedString<255>& name, std::string& out) const;
    // out = the entry whose last element is name; eFMReadFailed when it is missing, empty or
    // unreadable. Reads never go beyond the entry's declared size.
    int ReadToZCStMemObj(const ZCFixedString<255>& name, Utils::ZCStMemObj& out) const;

protected:
    bool IsValidSelf() const override;

private:
    ZCStFileReadFromZip(const ZCStFileReadFromZip&) = delete;
    ZCStFileReadFromZip& operator=(const ZCStFileReadFromZip&) = delete;

    // The index of the first entry (in archive order) whose last element is name, or -1.
    long long FindByLastElement(const char* name) const;

    zip* m_pArchive;
    mutable std::map<std::string, long long> m_Index;  // last element -> first entry, built on first use
    mutable bool m_Indexed;
};

class ZCStZipFileIterator : public ZUValidatable
{
public:
    explicit ZCStZipFileIterator(const ZCStPath& zipFile);
    ~ZCStZipFileIterator() override;

    // The next entry's last name element, in archive order; folders (and unusable names) are
    // skipped. False when the entries are used up or no archive is open.
    bool GetNextItemFromZip(ZCFixedString<255>& name);

protected:
    bool IsValidSelf() const override;

private:
    ZCStZipFileIterator(const ZCStZipFileIterator&) = delete;
    ZCStZipFileIterator& operator=(const ZCStZipFileIterator&) = delete;

    zip* m_pArchive;
    int32_t m_Next;
    int32_t m_Count;
};

// True when the archive opens and holds an entry whose last element is name.
bool ZipContainsEntry(const ZCStPath& zipFile, const ZCFixedString<255>& name);

// The last name element of an archive entry name ("/" and "\" both separate); empty for a folder
// entry and for "." and "..".
std::string ZipEntryLeaf(const char* entryName);

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
