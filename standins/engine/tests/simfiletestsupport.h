// What the console's file tests read back from disk: a file's whole text and the names in a
// folder, shared so that the test files that use them build together.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The file's bytes as they are on disk; empty when it cannot be read.
inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in the folder, "." and ".." left out, in sorted order.
inline std::vector<std::string> Leaves(const std::string& folder)
{
    std::vector<std::string> leaves;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                leaves.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(leaves.begin(), leaves.end());
    return leaves;
}

// The id of a process that has run and ended (a child, reaped), as the writer of a file a kill left
// behind; empty when no child could be started.
inline std::string EndedProcessId()
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    if (ended < 0 || waitpid(ended, nullptr, 0) != ended)
        return std::string();
    return std::to_string(ended);
}

// A temporary file as a write under way holds it, in this process or any other: opened on a
// descriptor of its own and locked (flock, exclusive, as every writer of the console's temporary
// files locks them) until this goes. IsHeld() says whether the lock was had.
class ZCHeldTempFile
{
public:
    explicit ZCHeldTempFile(const std::string& path) : m_Fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        m_bHeld = m_Fd >= 0 && flock(m_Fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~ZCHeldTempFile()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    ZCHeldTempFile(const ZCHeldTempFile&) = delete;
    ZCHeldTempFile& operator=(const ZCHeldTempFile&) = delete;
    bool IsHeld() const { return m_bHeld; }

private:
    const int m_Fd;
    bool m_bHeld = false;
};
