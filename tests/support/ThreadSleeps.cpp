/*
 * Reads voluntary context switch counts from Linux's per-thread status files under /proc, and
 * finds new threads by removing an earlier snapshot's ids.
 */
#include "support/ThreadSleeps.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

std::map<int, long> SleepsByThread() {
    std::map<int, long> out;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
        std::string line;
        // Matching at position 0 rejects nonvoluntary_ctxt_switches, and the 24 characters skipped
        // are the label with its colon.
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                out[std::atoi(e->d_name)] = std::atol(line.c_str() + 24);
    }
    ::closedir(dir);
    return out;
}

std::map<int, long> ThreadsStartedSince(const std::map<int, long>& before) {
    std::map<int, long> now = SleepsByThread();
    for (const auto& [tid, n] : before) now.erase(tid);
    return now;
}
