/*
 * Runs a child program and exchanges text lines with it through two pipes. Start launches it and
 * keeps the parent's pipe ends, and WriteLine and ReadLine then use them under a time limit.
 * ReadLine collects raw bytes in buffer_ and cuts lines from it, while ended_ records that no more
 * bytes will come. IsRunning and the destructor share reaped_, because an ended child can be
 * collected by waitpid only once.
 */
#include "game/rules/bots/CorvaneBotProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

extern char** environ;

namespace {
// Writes with SIGPIPE held back, and drops one the write raised, so a dead reader only fails the write.
// The descriptor does not block: a reader that leaves its pipe full fails the write once the time is up.
bool WriteAll(int fd, const std::string& text, int timeoutMs) {
    sigset_t pipeSet, old;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    // One deadline covers the whole text, however many partial writes it takes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ok = true;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The pipe is full. After poll reports a change the write is tried again, and that
            // write shows whether there is room or the reader has gone.
            pollfd p{fd, POLLOUT, 0};
            int rc = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
            if (rc > 0 || (rc < 0 && errno == EINTR)) continue;
            ok = false;
            break;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The blocked signal is still pending here. It has to be taken off before the old mask
    // returns, or it would be delivered at that moment.
    if (!ok && errno == EPIPE) {
        timespec zero{0, 0};
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}
}  // namespace

CorvaneBotProcess::~CorvaneBotProcess() {
    // With its input closed, a child that reads to the end can finish by itself during the wait
    // below.
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
    // Without a started child pid_ is -1, and the kill below would then address process 1.
    if (pid_ <= 0) return;
    bool ended = reaped_;
    // Waits at most about 100 ms: 20 tries with 5 ms between them.
    for (int i = 0; i < 20 && !ended; ++i) {
        ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) ::usleep(5000);
    }
    // The group may outlive its leader (a child it started); its id stays reserved while any member lives.
    ::kill(-pid_, SIGKILL);
    // SIGKILL has been sent, so this blocking wait collects the child and leaves no zombie.
    if (!ended) ::waitpid(pid_, nullptr, 0);
}

bool CorvaneBotProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    int in[2], out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child; the dup2 copies on standard
    // input and output do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

    std::vector<std::string> argv_storage;
    argv_storage.push_back(program);
    argv_storage.insert(argv_storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into argv_storage, so it must be complete before this loop and outlive
    // the spawn call.
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Its own process group, so that stopping it also stops whatever it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return false;
    }
    pid_ = pid;
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    // The child's ends were closed above, so a child that exits shows up here as end of file or a
    // failed write.
    toChild_ = in[1];
    fromChild_ = out[0];
    ended_ = false;
    return true;
}

bool CorvaneBotProcess::IsRunning() const {
    if (pid_ <= 0 || reaped_) return false;
    int rc = ::waitpid(pid_, nullptr, WNOHANG);
    // Remembered because a second waitpid on a collected child fails, and the destructor must not
    // wait for it again.
    if (rc == pid_) reaped_ = true;
    return rc == 0;
}

bool CorvaneBotProcess::WriteLine(const std::string& line, int timeoutMs) {
    if (toChild_ < 0) return false;
    if (WriteAll(toChild_, line + "\n", timeoutMs)) return true;
    // Part of the line may have gone: whatever followed it would be read as its rest.
    ::close(toChild_);
    toChild_ = -1;
    return false;
}

std::optional<std::string> CorvaneBotProcess::ReadLine(int timeoutMs) {
    if (fromChild_ < 0) return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Buffered lines come first, even after the child has ended. If "a\nb" arrives, "a" is
        // returned and "b" waits for its line break.
        size_t eol = buffer_.find('\n');
        if (eol != std::string::npos) {
            std::string line = buffer_.substr(0, eol);
            buffer_.erase(0, eol + 1);
            return line;
        }
        if (ended_) return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fromChild_, POLLIN, 0};
        int rc = ::poll(&p, 1, static_cast<int>(left.count()));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Going round once more ends at the ended_ check; an unfinished last line stays in the
            // buffer and is not returned.
            ended_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}
