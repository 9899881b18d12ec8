// A program run beside a benchmark: its standard input and output through pipes, its CPU time
// and peak memory read while it runs and once it has ended.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

struct Usage {
    double cpuSeconds = 0;
    double peakMB = 0;
};

class Child {
  public:
    /// Starts `argv` with `env` laid over this process's environment ("NAME=value" each); its
    /// standard error goes to /dev/null unless `keepErrors`.
    explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                   bool keepErrors = false) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            bool replaced = false;
            for (const auto& o : env)
                if (v.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0) replaced = true;
            if (!replaced) vars.push_back(std::move(v));
        }
        for (const auto& o : env) vars.push_back(o);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (!keepErrors) {
                int null = ::open("/dev/null", O_WRONLY);
                if (null >= 0) ::dup2(null, 2);
            }
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
        if (pid_ < 0) Close();
    }
    ~Child() {
        if (pid_ > 0) Kill();
        Close();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void Write(const std::string& text) {
        for (size_t done = 0; in_ >= 0 && done < text.size();) {
            ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    /// Ends its input, as the end of a script would.
    void CloseInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    /// The next line of its output, without the newline; false at its end, or when nothing came
    /// within `timeoutSeconds`.
    bool ReadLine(std::string& line, double timeoutSeconds = 600) {
        line.clear();
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            if (out_ < 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timeoutSeconds * 1000)) <= 0) return false;
            char buf[65536];
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }

    /// CPU seconds it has used so far.
    double CpuSecondsSoFar() const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
        std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto close = all.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream rest(all.substr(close + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    }
    /// Its largest resident size so far, in MB.
    double PeakMBSoFar() const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(f, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
        return 0;
    }

    /// Ends it at once and answers what it used in all. Its peak is its own, read before it ends:
    /// the kernel's figure after it is reaped starts from what this process had resident when it
    /// forked, and a benchmark that has held a table of its own is larger than the child.
    Usage Kill() {
        if (pid_ <= 0) return {};
        const double own = PeakMBSoFar();
        ::kill(pid_, SIGKILL);
        Usage usage = Reap();
        if (own > 0) usage.peakMB = own;
        return usage;
    }
    /// Waits for it to end by itself; its peak then counts this process's size at the fork.
    Usage Wait() {
        CloseInput();
        return Reap();
    }

  private:
    Usage Reap() {
        int status = 0;
        rusage r{};
        while (::wait4(pid_, &status, 0, &r) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {secs(r.ru_utime) + secs(r.ru_stime), double(r.ru_maxrss) / 1024};
    }
    void Close() {
        CloseInput();
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
};

}  // namespace bench
