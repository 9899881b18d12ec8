/*
 * Every entry funnels through Write, which counts errors, prints to stderr at or above a
 * threshold, then hands the entry to the sinks. Exception and CurrentException first turn a throw
 * into text with its inner chain and then call Write. All of them share one process-wide LogState:
 * its mutex guards the sink list and the ids, while the error counter and the threshold are
 * atomics. Sinks run after the mutex is released, on the thread that logs.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Exception.h"

const char* ExceptionTypeName(const std::exception& e) {
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->typeName();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "OutOfMemoryException";
    if (dynamic_cast<const std::out_of_range*>(&e)) return "ArgumentOutOfRangeException";
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentException";
    return "std::exception";
}

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    // Ids only count up, so a stale id passed to RemoveSink does not hit a newer sink.
    int nextId = 1;
    std::atomic<uint64_t> errors{0};
    std::atomic<int> stderrLevel{static_cast<int>(LogLevel::Warning)};
};

LogState& State() {
    static LogState* state = new LogState;  // outlives static destructors that still log
    return *state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

// Depth of nested Write calls on this thread. Depths 0 to 4 deliver, so a sink that logs on every
// entry is entered five times; the sixth entry is still counted and may reach stderr, but no sink
// sees it.
thread_local int writeDepth = 0;

void Describe(std::string& out, const std::exception& e) {
    out += '[';
    out += ExceptionTypeName(e);
    out += "] ";
    out += e.what();
    const Exception* ours = dynamic_cast<const Exception*>(&e);
    std::exception_ptr inner = ours ? ours->inner() : nullptr;
    // An exception_ptr can only be inspected by rethrowing it, one link per turn. The cap of 16
    // bounds the text for a very long chain.
    for (int depth = 0; inner && depth < 16; ++depth) {
        try {
            std::rethrow_exception(inner);
        } catch (const std::exception& ie) {
            out += "\n  inner: [";
            out += ExceptionTypeName(ie);
            out += "] ";
            out += ie.what();
            auto* io = dynamic_cast<const Exception*>(&ie);
            inner = io ? io->inner() : nullptr;
        } catch (...) {
            out += "\n  inner: [unknown]";
            inner = nullptr;
        }
    }
    if (ours && !ours->stackTrace().empty()) {
        out += '\n';
        out += ours->stackTrace();
    }
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (level >= LogLevel::Error) ++s.errors;
    LogEntry entry{level, std::string(message)};
    if (static_cast<int>(level) >= s.stderrLevel.load()) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
    }
    // Sinks are called from a copy, so one may add or remove sinks while it runs. A sink removed
    // meanwhile can still receive this entry.
    std::vector<SinkEntry> sinks;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    // A sink that logs must not recurse forever.
    if (writeDepth > 4) return;
    ++writeDepth;
    for (auto& e : sinks) {
        // Catching here lets the remaining sinks run and keeps the depth decrement from being
        // skipped. The report bypasses Write so that it cannot re-enter the failing sink.
        try {
            e.sink(entry);
        } catch (...) {
            std::fprintf(stderr, "[error] a log sink threw\n");
        }
    }
    --writeDepth;
}

void Exception(const std::exception& e, std::string_view where) {
    std::string text;
    if (!where.empty()) {
        text += where;
        text += ": ";
    }
    Describe(text, e);
    Write(LogLevel::Exception, text);
}

void CurrentException(std::string_view where) {
    auto current = std::current_exception();
    if (!current) {
        Write(LogLevel::Exception, std::string(where) + ": [unknown] no exception in flight");
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        Exception(e, where);
    } catch (...) {
        std::string text(where);
        if (!text.empty()) text += ": ";
        text += "[unknown] a non-standard exception";
        Write(LogLevel::Exception, text);
    }
}

int AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

uint64_t errorCount() { return State().errors.load(); }
void ResetErrorCount() { State().errors = 0; }
void SetStderrLevel(LogLevel level) { State().stderrLevel = static_cast<int>(level); }
// One above the highest level, so no entry passes the comparison in Write.
void SilenceStderr() { State().stderrLevel = static_cast<int>(LogLevel::Exception) + 1; }
}  // namespace Log
