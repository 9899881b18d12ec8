#pragma once
// How often each thread of the test process has gone to sleep of its own accord: a worker that
// turns over on a short timer of its own shows it, one that waits for work does not.
#include <map>

/// Each thread of this process (by its id) and the times it has gone to sleep of its own accord.
std::map<int, long> SleepsByThread();

/// The threads that SleepsByThread() shows now and `before` did not, with their counts now.
std::map<int, long> ThreadsStartedSince(const std::map<int, long>& before);
