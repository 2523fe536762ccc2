// The number of threads of this process, for tests that check a piece of work leaves none behind.
#pragma once

#include <dirent.h>

#include <chrono>
#include <thread>

// Number of threads of this process.
inline int ThreadCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task"))
    {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    return n;
}

// The number of threads once it is `expected`, or whatever it is after a second. A thread just
// joined may still be listed for a moment: the join returns once the thread has let go of its
// stack, before the system has taken it off the process's list.
inline int ThreadCountSettledAt(int expected)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int n = ThreadCount();
    while (n != expected && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = ThreadCount();
    }
    return n;
}
