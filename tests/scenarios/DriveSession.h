// One driver on a data folder, spoken to a command at a time, so that a scenario can choose its next
// step by what the app shows; and the taps a user makes to get through the screens after a game.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace scenario {

using nlohmann::json;

inline std::filesystem::path DriverPath() {
    std::array<char, 4096> exe{};
    auto n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    return std::filesystem::path(std::string(exe.data(), n > 0 ? size_t(n) : 0)).parent_path() / "corvane-drive";
}

/// One run of the driver over a script file on the shipped content; `arguments` (quoted by the caller)
/// come before the script. Its answers, one a line; whatever else it prints is left out.
inline std::vector<json> RunScript(const std::filesystem::path& script, const std::string& arguments = "") {
    // Under the sanitizers the GL driver leaks at exit from modules already unloaded; the soak tells
    // those from ours, so here they must not fail the run.
    const std::string cmd = "LSAN_OPTIONS=exitcode=0 " + DriverPath().string() +
                            " --content '" CORVANE_SOURCE_DIR "/content' --baked '" CORVANE_SOURCE_DIR
                            "/build/content' " +
                            arguments + " '" + script.string() + "' 2>/dev/null";
    std::string raw;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (pipe && std::fgets(buf.data(), buf.size(), pipe)) raw += buf.data();
    if (pipe) ::pclose(pipe);
    std::vector<json> answers;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        if (raw[start] == '{') answers.push_back(json::parse(raw.substr(start, end - start)));
        start = end + 1;
    }
    return answers;
}

class DriveSession {
  public:
    /// `content` is the folder the game reads its content from: the shipped one, or a copy a test has changed.
    DriveSession(const std::filesystem::path& data, std::vector<std::string> options = {},
                 const std::string& content = CORVANE_SOURCE_DIR "/content") {
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        std::vector<std::string> args{
            DriverPath().string(), "--content",  content, "--baked", CORVANE_SOURCE_DIR "/build/content",
            "--data-dir",          data.string()};
        args.insert(args.end(), options.begin(), options.end());
        // A driver that dies must fail the test, not end it by a broken pipe.
        ::signal(SIGPIPE, SIG_IGN);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(::fileno(null), 2);
            ::close(in[1]);
            ::close(out[0]);
            // The GL driver's leaks at exit are not ours; the soak tells them apart.
            ::setenv("LSAN_OPTIONS", "exitcode=0", 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        commands_ = ::fdopen(in[1], "w");
        answers_ = ::fdopen(out[0], "r");
    }
    ~DriveSession() {
        if (commands_) std::fclose(commands_);
        if (answers_) {
            std::array<char, 1 << 16> buf{};
            while (std::fgets(buf.data(), int(buf.size()), answers_)) {
            }
            std::fclose(answers_);
        }
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    /// The answer to one command; a driver that has gone answers a failure.
    json operator()(const std::string& command) {
        if (!commands_ || !answers_) return {{"ok", false}, {"error", "no driver"}};
        std::fputs((command + "\n").c_str(), commands_);
        std::fflush(commands_);
        std::string line;
        std::array<char, 1 << 16> buf{};
        while (std::fgets(buf.data(), int(buf.size()), answers_)) {
            line += buf.data();
            if (line.back() != '\n') continue;
            if (line.front() == '{') break;
            line.clear();
        }
        if (line.empty() || line.front() != '{') return {{"ok", false}, {"error", "the driver ended at: " + command}};
        return json::parse(line);
    }

  private:
    pid_t pid_ = -1;
    FILE* commands_ = nullptr;
    FILE* answers_ = nullptr;
};

inline bool HasView(const json& ui, const std::string& view) {
    for (const json& v : ui["views"])
        if (v == view) return true;
    return false;
}

/// Taps a finished game's screens on (their next, done and first buttons) until `view` shows; false
/// when it has not within a minute.
inline bool TapOnUntil(DriveSession& drive, const std::string& view) {
    for (int step = 0; step < 120; ++step) {
        drive("wait 0.5");
        const json ui = drive("ui");
        if (HasView(ui, view)) return true;
        for (const json& b : ui["buttons"])
            if (b["interactable"].get<bool>() &&
                (b["node"] == "nextButton" || b["node"] == "done" || b["node"] == "button1")) {
                drive("tap " + b["node"].get<std::string>());
                break;
            }
    }
    return false;
}

/// An interactable button that shows this text.
inline bool HasButton(const json& ui, const std::string& text) {
    for (const json& b : ui["buttons"])
        if (b["text"] == text && b["interactable"].get<bool>()) return true;
    return false;
}

inline int CountButtons(const json& ui, const std::string& text) {
    int n = 0;
    for (const json& b : ui["buttons"]) n += b["text"] == text && b["interactable"].get<bool>();
    return n;
}

inline bool HasText(const json& ui, const std::string& text) {
    for (const json& t : ui["texts"])
        if (t["text"] == text) return true;
    return false;
}

/// Plays round by round until a side reaches the target. The game's rounds, each with the experience it
/// earned under "exp"; empty when the game did not end (pictured into `shots` as stalled.png when set).
inline std::vector<json> PlayToTheEnd(DriveSession& drive, int target, const std::string& shots = "") {
    std::vector<json> rounds;
    int exp = drive("table").value("exp", 0);
    for (int round = 0; round < 40; ++round) {
        json played = drive("play 1");
        if (!played["ok"].get<bool>() || played["rounds"].empty()) {
            if (!shots.empty()) drive("shot " + shots + "/stalled.png");
            const json ui = drive("ui");
            ADD_FAILURE() << played << "\nviews " << ui["views"] << "\nbuttons " << ui["buttons"] << "\ntable "
                          << drive("table");
            return {};
        }
        json last = played["rounds"].back();
        const int now = drive("table").value("exp", exp);
        last["exp"] = now - exp;
        exp = now;
        rounds.push_back(last);
        if (std::max(last["score"][0].get<int>(), last["score"][1].get<int>()) >= target) return rounds;
    }
    ADD_FAILURE() << "no game ended in forty rounds";
    return {};
}

/// From a game's last round to the leagues hub, tapping what a user taps on the way: the results, the
/// level reached (and the title's form it offers), a promotion, a message read, a reward put aside for later. Each view
/// of `watched` that opened on the way is listed once, in the order it opened, and pictured into `shots` (as NAME.png)
/// when that is set. Buttons of `alsoTap` are tapped too.
inline std::vector<std::string> OnToTheHub(DriveSession& drive, const std::vector<std::string>& watched = {},
                                           const std::string& shots = "",
                                           const std::vector<std::string>& alsoTap = {}) {
    std::vector<std::string> opened;
    // A won game's end can chain its results, a level, a reward and a promotion: over forty seconds.
    for (int step = 0; step < 60; ++step) {
        drive("wait 1");
        json ui = drive("ui");
        bool popup = false;
        for (const std::string& view : watched) {
            if (!HasView(ui, view)) continue;
            popup = true;
            if (std::find(opened.begin(), opened.end(), view) != opened.end()) continue;
            opened.push_back(view);
            // A popup is pictured once it has scaled in.
            drive("wait 1");
            if (!shots.empty()) drive("shot " + shots + "/" + view + ".png");
        }
        std::vector<std::string> taps{"See results", "Continue", "Let's play", "Not now",
                                      "Start boost", "Close",    "Got it",     "Brilliant"};
        taps.insert(taps.end(), alsoTap.begin(), alsoTap.end());
        bool tapped = false;
        // The titles' wording is picked by its button; its label is fitted to the button.
        for (const json& b : ui["buttons"])
            if (!tapped && b["node"] == "female" && b["interactable"].get<bool>()) {
                drive("tap female");
                tapped = true;
            }
        // A popup over the results covers their buttons: a covered one refuses the tap, and the next is tried.
        for (const std::string& text : taps)
            if (!tapped && HasButton(ui, text) && drive("tap \"" + text + "\"")["ok"].get<bool>()) {
                tapped = true;
                break;
            }
        // The hub is done with its sequence once its own Play (beside the toolbar's) takes taps again.
        if (!tapped && !popup && HasView(ui, "TavoLeaguesHubController") && CountButtons(ui, "Play") >= 2)
            return opened;
    }
    if (!shots.empty()) drive("shot " + shots + "/stuck.png");
    ADD_FAILURE() << "the hub did not come back after the game: " << drive("ui")["buttons"];
    return opened;
}

}  // namespace scenario
