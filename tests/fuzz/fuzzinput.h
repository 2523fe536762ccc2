// What the fuzz targets over file readers share: the input written to a file of this process's own,
// for the readers that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Replaces the file by exactly these bytes. Aborts when it cannot be written: a run that reads
// nothing would pass without testing anything.
inline void WriteFuzzFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        std::abort();
}

// A path named after the target and the process in TMPDIR (or /tmp), for a file or a folder.
inline std::string FuzzScratchPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/kq4fuzz_" + name + "_" + std::to_string(::getpid());
}

// The input written to a file of this target and process; its path.
inline const std::string& WriteFuzzInput(const char* name, const uint8_t* data, size_t size)
{
    static const std::string path = FuzzScratchPath(name);
    WriteFuzzFile(path, data, size);
    return path;
}
