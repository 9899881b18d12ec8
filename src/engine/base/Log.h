#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

/// The engine log: every error, warning and caught exception passes here. Sinks (the console, the
/// crash reporter, tests that fail on an unexpected error) subscribe. Thread-safe.
namespace Log {
using Sink = std::function<void(const LogEntry&)>;

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view m) { Write(LogLevel::Info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::Error, m); }
/// "[TypeName] message" plus inner errors, as caught at a hook boundary.
void Exception(const std::exception& e, std::string_view where = {});
/// The same for whatever is in flight inside a catch (...) block.
void CurrentException(std::string_view where = {});

int AddSink(Sink sink);
void RemoveSink(int id);
/// Errors and exceptions written since start (or the last reset); tests read it.
uint64_t errorCount();
void ResetErrorCount();
/// Entries at or above the level also go to stderr (Warning by default: Info stays quiet).
void SetStderrLevel(LogLevel level);
/// Nothing goes to stderr; sinks still receive everything.
void SilenceStderr();
}  // namespace Log

/// Runs fn; a throw is logged with `where` and swallowed. The engine wraps every hook in this.
template <class F>
bool Guarded(std::string_view where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, where);
    } catch (...) {
        Log::CurrentException(where);
    }
    return false;
}
