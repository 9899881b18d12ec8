#pragma once
#include <optional>
#include <string>
#include <vector>

/// A child program with its standard input and output on pipes, started directly (no shell).
/// Reads wait at most a given time, and writing to a program that has gone never raises a signal.
class CorvaneBotProcess {
  public:
    CorvaneBotProcess() = default;
    CorvaneBotProcess(const CorvaneBotProcess&) = delete;
    CorvaneBotProcess& operator=(const CorvaneBotProcess&) = delete;
    /// Closes its input, gives it a moment to end, then stops it.
    ~CorvaneBotProcess();

    /// `arguments` follow the program name; false when the program could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    bool IsRunning() const;
    /// False when the program is gone or left its input full for the whole time; its input is then
    /// closed for good.
    bool WriteLine(const std::string& line, int timeoutMs);
    /// One line without its line break; none when the program ended or the time ran out first.
    std::optional<std::string> ReadLine(int timeoutMs);

  private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
    bool ended_ = false;
    mutable bool reaped_ = false;
};
