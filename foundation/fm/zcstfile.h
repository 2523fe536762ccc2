// Open files: the open-file reference with its C-style functions, the file classes that own one
// open file each, and the whole-file read and write through a memory object.
//
// A file opened for writing with eCreateAlways through ZCStFileCreate replaces its target as a
// whole: the content is written to a file beside it, synced, and renamed over the target when the
// object is destroyed, so a crash or a failed write never leaves a half-written file behind.
#pragma once

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"
#include "zcfixedstring.h"
#include "zcstmemobj.h"
#include "zterr.h"

#include <cstdint>
#include <string>

namespace tqTarnoV12_3_0_112 {

namespace FM {

ZTOpenFileType* GetInvalidOpenFileRef();
bool IsValidOpenFileRef(ZTOpenFileType* file);

// An existing file; a missing one (or a folder) fails. Write-only puts the cursor at the end.
int OpenFile(ZTPathType* path, ZEPermitions permissions, ZTOpenFileType*& out);
// Makes the file's folder chain first, then opens or creates the file by flags; mode is the POSIX
// permission mode of a new file (before the umask).
int CreateAFile(ZTPathType* path, ZECreateFlags flags, ZEPermitions permissions, ZTOpenFileType*& out,
                unsigned short mode);
int CloseFile(ZTOpenFileType*& file);
int ReadFromFile(ZTOpenFileType* file, const void* buffer, unsigned long long count, unsigned long long& read);
int WriteToFile(ZTOpenFileType* file, const void* buffer, unsigned long long count, unsigned long long& written);
int GetFileCursor(ZTOpenFileType* file, long& out);
int SetFileCursor(ZTOpenFileType* file, long offset, ZEPositionMode mode);
int GetFileSizeFromOpenFileRef(ZTOpenFileType* file, unsigned long long& out);
// Moves the cursor to size and ends the file there.
int SetFileSize(ZTOpenFileType* file, unsigned long long size);
// The whole file into out; an empty file gives eMemNewFailed.
int ReadTheWholeFile(ZTOpenFileType* file, Utils::ZCStMemObj& out);

// Owns one open file from construction to destruction; the error tells about the last call.
class ZCStFile : public ZUValidatable
{
public:
    ~ZCStFile() override;

    // Closes the file now (a replacement is synced and renamed over its target) and returns the
    // result; the destructor does the same for a file still open.
    int Close();

    long GetCursor() const;
    void SetCursor(long offset, ZEPositionMode mode) const;
    unsigned long long GetFileSize() const;
    ZTOpenFileType* GetOpenFileRef() const { return m_pFile; }
    const ZCFixedString<1023>& GetPathText() const { return m_PathText; }

protected:
    ZCStFile();
    ZCStFile(const ZCStPath& path, ZEPermitions permissions);

    bool IsValidSelf() const override;

    int base_Read(const void* buffer, unsigned long long count, unsigned long long& read) const;
    int base_Write(const void* buffer, unsigned long long count, unsigned long long& written) const;
    int base_WriteFromString(const char* text, size_t length) const;
    int base_WriteFromZCStMemObj(const Utils::ZCStMemObj& data) const;
    int base_ReadToZCStMemObj(Utils::ZCStMemObj& out) const;
    int base_SetFileSize(unsigned long long size) const;

    // Adopts a file opened by the caller, with the path it was opened from.
    void AdoptOpenFile(ZTOpenFileType* file, const ZCStPath& path);
    // Opens a replacement for path beside it (see the file comment).
    void OpenReplacement(const ZCStPath& path, ZEPermitions permissions, unsigned short mode);

private:
    ZCStFile(const ZCStFile&) = delete;
    ZCStFile& operator=(const ZCStFile&) = delete;

    ZTOpenFileType* m_pFile;
    ZCFixedString<1023> m_PathText;
    std::string m_ReplacementPath;  // the file beside the target while a replacement is written
    std::string m_TargetPath;
    mutable bool m_ReplacementFailed;
};

class ZCStFileCreate : public ZCStFile
{
public:
    ZCStFileCreate(const ZCStPath& path, ZECreateFlags flags, ZEPermitions permissions, unsigned short mode);
    ~ZCStFileCreate() override;

    int Read(const void* buffer, unsigned long long count, unsigned long long& read) const;
    int Write(const void* buffer, unsigned long long count, unsigned long long& written) const;
    int WriteFromString(const std::string& text) const;
    int WriteFromString(const ZCFixedStringBase& text) const;
    int WriteFromString(const char* text) const;
    int WriteFromZCStMemObj(const Utils::ZCStMemObj& data) const;
    int SetFileSize(unsigned long long size) const;
    int ReadToZCStMemObj(Utils::ZCStMemObj& out) const;
};

class ZCStFileRead : public ZCStFile
{
public:
    explicit ZCStFileRead(const ZCStPath& path);
    ~ZCStFileRead() override;

    int Read(const void* buffer, unsigned long long count, unsigned long long& read) const;
    // Appends the file's bytes from the cursor on to out (only the bytes really read).
    int ReadToStdString(std::string& out) const;
    int ReadToZCStMemObj(Utils::ZCStMemObj& out) const;
};

// An existing file opened for appending; a missing file fails with eFMFileNotFound.
class ZCStFileWrite : public ZCStFile
{
public:
    explicit ZCStFileWrite(const ZCStPath& path);
    ~ZCStFileWrite() override;

    int Write(const void* buffer, unsigned long long count, unsigned long long& written) const;
    int WriteFromString(const std::string& text) const;
    int WriteFromString(const ZCFixedStringBase& text) const;
    int WriteFromString(const char* text) const;
    int WriteFromZCStMemObj(const Utils::ZCStMemObj& data) const;
    int SetFileSize(unsigned long long size) const;
};

// The syncs of an atomic replacement: the new text before its rename, the folder's entry after it.
// A test puts its own in place to make one fail as an I/O error or a full disk would (nullptr puts
// the system's fsync back); answers the one it replaced. Process-wide: set while nothing writes.
using ZTSyncCall = int (*)(int fd);
ZTSyncCall SetSyncCall(ZTSyncCall call);

int ReadFileToZCStMemObj(const ZCStPath& path, Utils::ZCStMemObj& out);
// Replaces the file (made with its folders when missing) by data, atomically.
int WriteFileFromZCStMemObj(const ZCStPath& path, const Utils::ZCStMemObj& data);

// Two paths and a word, as other modules lay it out; only its copy belongs here.
class ZCFileLocker
{
public:
    ZCFileLocker() : m_Word(0) {}
    ZCFileLocker(const ZCFileLocker& other) : m_First(other.m_First), m_Second(other.m_Second), m_Word(other.m_Word) {}

    ZCStPath m_First;
    ZCStPath m_Second;
    uint64_t m_Word;
};

}  // namespace FM

// A descriptor of a WAV file: accessors only.
class cWavFileRead : public ZUValidatable
{
public:
    cWavFileRead() : m_SampleRate(0), m_BitDepth(0), m_NumChans(0), m_NumSamples(0), m_Reserved1(0), m_Reserved2(0) {}
    ~cWavFileRead() override = default;

    int GetSampleRate() const { return m_SampleRate; }
    int GetBitDepth() const { return m_BitDepth; }
    int GetNumChans() const { return m_NumChans; }
    int GetNumSamples() const { return m_NumSamples; }
    void SetNumSamples(int count) { m_NumSamples = count; }
    const FM::ZCStPath& GetFilePath() const { return m_FilePath; }

private:
    int32_t m_SampleRate;
    int32_t m_BitDepth;
    int32_t m_NumChans;
    int32_t m_NumSamples;
    [[maybe_unused]] int64_t m_Reserved1;  // holds the place other modules lay out; never read
    FM::ZCStPath m_FilePath;
    [[maybe_unused]] int64_t m_Reserved2;  // holds the place other modules lay out; never read
    Utils::ZCStMemObj m_Data;
};

}  // namespace tqTarnoV12_3_0_112
