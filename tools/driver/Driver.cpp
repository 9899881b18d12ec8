#include "Driver.h"

#include "DriveAudio.h"
#include "DriveCelebrations.h"
#include "DriveGoals.h"
#include "DriveLeagues.h"
#include "DriveLooks.h"
#include "DriveScreen.h"
#include "DriveSeasons.h"
#include "DriveServices.h"
#include "DriveShow.h"
#include "DriveSpecialOpponent.h"
#include "DriveStreak.h"
#include "DriveTable.h"
#include "PlayWatch.h"
#include "dormant/Dormant.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define CORVANE_DRIVE_SANITIZER_HEAP 1
#endif
#endif

#include "DriveClock.h"
#include "core/app/KivoApp.h"
#include "dynamicevents/ui/TavoDynamicEventStartElementBase.h"
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Exception.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/board/KivoRoyalGardenCellViewBase.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopPlugins.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/views/paged/KivoPaginatedPopup.h"
#include "ui/widgets/effects/KivoImageFlasher.h"

struct Driver::Reply {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    std::string error;
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

namespace {

// SIGINT or SIGTERM, once caught: the driver quits the app as a user would at the next frame or
// line and reads no further, where the app's own handler would only quit the app and the next
// command would start it again.
std::atomic<int> g_stopSignal{0};

void OnStopSignal(int signal) { g_stopSignal = signal; }

/// Taken again after each start of the app, whose host puts in its own handlers.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

/// Lines of a descriptor read without stdio's buffer, so that waiting for the next one ends when a
/// stop signal comes.
class DescriptorLines {
  public:
    explicit DescriptorLines(int fd) : fd_(fd) {}
    bool Next(std::string& line) {
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                line.assign(buffer_, 0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            if (ended_) {
                if (buffer_.empty()) return false;
                line.swap(buffer_);
                buffer_.clear();
                return true;
            }
            if (g_stopSignal) return false;
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;  // a signal or a quiet moment: look again
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0)
                buffer_.append(chunk, static_cast<size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                ended_ = true;
        }
    }

  private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

}  // namespace

Driver::Driver(DriveOptions options) : options_(std::move(options)) {}

Driver::~Driver() {
    if (running_) StopApp(true);
    if (videoHeld_) {
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (logSink_ >= 0) Log::RemoveSink(logSink_);
    Clock::Set(nullptr);
}

bool Driver::Start(std::string& error) {
    auto start = DateTime::TryParse(options_.date, DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal);
    if (!start) {
        error = "--date must look like 2026-01-31T12:00:00, not " + options_.date;
        return false;
    }
    if (!(options_.utcOffsetHours >= -14 && options_.utcOffsetHours <= 14)) {
        error = "--utc-offset must lie from -14 to 14 hours";
        return false;
    }
    clock_ = std::make_shared<DriveClock>(*start, TimeSpan::FromHours(options_.utcOffsetHours));
    if (!options_.timeZone.empty() && !clock_->SetTimeZone(options_.timeZone)) {
        error = "--time-zone names no zone this system knows: " + options_.timeZone;
        return false;
    }
    Clock::Set(clock_);
    Dormant::LayOverMainScene(options_.dormant);
    logSink_ = Log::AddSink([this](const LogEntry& e) {
        if (e.level == LogLevel::Error || e.level == LogLevel::Exception) errors_.push_back(e.message);
    });
    return StartApp(error);
}

bool Driver::StartApp(std::string& error) {
    if (g_stopSignal) {
        error = "the driver was stopped by signal " + std::to_string(g_stopSignal.load());
        return false;
    }
    try {
        files_ = std::make_unique<Files>(options_.dataDir);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    Files::SetCurrent(files_.get());
    // A restart's resets gave the app the device's clock back: it runs on the virtual one again.
    if (clock_) Clock::Set(clock_);
    // The resets also seeded the shared random numbers from whichever clock was current then, which
    // may be the device's: each start takes its own seed from --seed instead, so that a run after a
    // restart plays the same as the last time.
    Random::SetShared(options_.seed + static_cast<uint64_t>(starts_++));
    Input::Reset();
    PointerDispatcher::Reset();
    // A launch lays the event bar and widgets afresh, and a curious user looks at them once again.
    eventBarTapped_ = eventWidgetTapped_ = eventWidgetInvited_ = false;
    // A new process would start with no events; the held video system still has the last run's.
    if (videoHeld_) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    host_ = std::make_unique<Host>();
    HostOptions ho;
    ho.width = options_.width;
    ho.height = options_.height;
    ho.tablet = options_.tablet;
    ho.headless = true;
    if (!host_->Start(ho)) {
        error = "no OpenGL ES 3 context could be made headless";
        host_.reset();
        return false;
    }
    // A restart stands for a new launch, which is a new process that loads the GL driver once.
    // Let go with the window, the driver would come back at another address each time, and the
    // sanitizers would keep every allocation stack through it anew: hold both till the end.
    if (!videoHeld_ && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoHeld_ = true;
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            videoHeld_ = false;
        }
    }
    CatchStopSignals();
    Resources::SetRoots({options_.contentDir, options_.bakedDir});
    std::string failure = KivoApp::Start({options_.settingsFile, {}});
    if (!failure.empty()) {
        error = failure;
        SceneManager::instance().Reset();
        host_->Shutdown();
        host_.reset();
        Files::SetCurrent(nullptr);
        files_.reset();
        return false;
    }
    running_ = true;
    EngineLoop::instance().skipDrawing = true;  // shot and stats draw when they need the picture
    EngineLoop::instance().timeFrames = options_.timeFrames;
    Step();
    return true;
}

void Driver::StopApp(bool quit) {
    if (!running_) return;
    running_ = false;
    if (quit) EngineLoop::instance().Quit();
    SceneManager::instance().Reset();
    Resources::ClearCache();
    host_->Shutdown();
    host_.reset();
    CatchStopSignals();  // the host gave the signals back to their defaults
    Input::Reset();
    PointerDispatcher::Reset();
    StaticReset::RunAll();
    // Work the old run posted is dropped as a process's end would drop it: run in the next start's
    // first frame, it would reach a game that never asked for it.
    MainThread::Clear();
    Files::SetCurrent(nullptr);
    files_.reset();
}

void Driver::Step() {
    // The app may have quit by itself in the middle of a gesture; the rest of it goes nowhere.
    if (!running_) return;
    if (g_stopSignal) {
        StopApp(true);
        return;
    }
    clock_->AdvanceSeconds(kFrameSeconds);
    // The whole frame is the app's, its pump of the window's events too.
    const double cpuStart = timingTapFrames_ ? ThreadCpuSeconds() : 0;
    host_->PumpEvents();
    auto& loop = EngineLoop::instance();
    loop.Tick(kFrameSeconds);
    if (timingTapFrames_) frameCpuSeconds_ += ThreadCpuSeconds() - cpuStart;
    if (loop.timeFrames) frameMs_.push_back(loop.lastFrameMs());
    ++frames_;
    ++framesSinceStats_;
    if (host_->quitRequested()) {
        // The app quit by itself; the next command starts it again, as a user would.
        StopApp(true);
    }
}

void Driver::Frames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

int Driver::Run(std::istream& in, std::ostream& out) {
    return RunLines([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out);
}

int Driver::RunDescriptor(int fd, std::ostream& out) {
    DescriptorLines lines(fd);
    return RunLines([&lines](std::string& line) { return lines.Next(line); }, out);
}

int Driver::RunLines(const std::function<bool(std::string&)>& next, std::ostream& out) {
    CatchStopSignals();
    int status = 0;
    std::string line;
    for (int n = 1; !g_stopSignal && next(line); ++n) {
        auto answer = Execute(line, n);
        if (!answer) continue;
        if (!lastOk_) status = 1;
        out << *answer << '\n' << std::flush;
    }
    if (running_) StopApp(true);
    if (const int signal = g_stopSignal.load()) return 128 + signal;
    return status;
}

std::optional<std::string> Driver::Execute(const std::string& line, int lineNumber) {
    auto parsed = ParseDriveLine(line, lineNumber);
    Reply reply;
    nlohmann::ordered_json head = {{"ok", false}};
    if (!parsed.command && parsed.error.empty()) return std::nullopt;
    bool ok = false;
    if (parsed.command) {
        head["cmd"] = parsed.command->name;
        if (!running_) {
            std::string error;
            if (!StartApp(error)) reply.Fail("the app could not start again: " + error);
        }
        if (running_) {
            try {
                ok = Dispatch(*parsed.command, reply);
            } catch (const std::exception& e) {
                ok = reply.Fail(std::string("the command threw: ") + e.what());
            }
        }
    } else {
        reply.error = parsed.error;
    }
    head["ok"] = lastOk_ = ok;
    head["line"] = lineNumber;
    if (!ok) head["error"] = reply.error.empty() ? "failed" : reply.error;
    for (auto& [key, value] : reply.json.items()) head[key] = value;
    return head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Driver::Dispatch(const DriveCommand& c, Reply& r) {
    const auto& n = c.name;
    if (n == "wait") return Wait(c, r);
    if (n == "tap") return Tap(c, r);
    if (n == "hold") return Hold(c, r);
    if (n == "drag") return Drag(c, r);
    if (n == "type") return Type(c, r);
    if (n == "wheel") return Wheel(c, r);
    if (n == "drop") return Drop(c, r);
    if (n == "key") return Key(c, r);
    if (n == "back") return Back(r);
    if (n == "ui") return Ui(r);
    if (n == "table") return Table(r);
    if (n == "leagues") return Leagues(r);
    if (n == "goals") return Goals(c.args.empty() ? std::string() : c.args[0], r);
    if (n == "streak") return Streak(r);
    if (n == "progression") {
        // Also between games, when `table` has no round to read.
        Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
        if (!KivoProgressionManager::IsProgressionEnabled() || !progression) return r.Fail("progression is off");
        r.json["level"] = progression->GetPlayerLevel();
        r.json["exp"] = progression->GetTotalPlayerExp();
        return true;
    }
    if (n == "looks") {
        std::string error;
        return DriveLooks::Read(r.json, error) || r.Fail(error);
    }
    if (n == "opponent") {
        std::string error;
        return DriveSpecialOpponent::Read(r.json, error) || r.Fail(error);
    }
    if (n == "seasons") {
        std::string error;
        return DriveSeasons::Read(r.json, error) || r.Fail(error);
    }
    if (n == "celebrate") {
        // The deal's own flights and turns would move the same cards under the figure.
        if (!AwaitSettledTable(r)) return false;
        // So would a later round's deal, which the opening's wait does not cover.
        for (int frame = 0; frame < 20 * 60 && DriveTable::Dealing(); ++frame) Step();
        if (DriveTable::Dealing()) return r.Fail("the deal at the table did not end in 20 s");
        std::string error;
        return DriveCelebrations::Celebrate(c.args[0], r.json, error) || r.Fail(error);
    }
    if (n == "play") return Play(c, r);
    if (n == "pages") return Pages(r);
    if (n == "resize") return Resize(c, r);
    if (n == "pause") return Pause(true, r);
    if (n == "resume") return Pause(false, r);
    if (n == "clock") return ClockShift(c, r);
    if (n == "zone") return ZoneChange(c, r);
    if (n == "link") return Link(c, r);
    if (n == "restart") return Restart(true, r);
    if (n == "crash") return Restart(false, r);
    if (n == "shot") return Shot(c, r);
    if (n == "errors") return Errors(r);
    if (n == "stats") return Stats(r);
    if (n == "voices") {
        DriveAudio::Read(r.json);
        return true;
    }
    if (n == "monkey") return Monkey(c, r);
    if (n == "show") return Show(c, r);
    if (n == "screens") return Screens(r);
    if (n == "service") {
        std::string error;
        return DriveServices::Command(c.args, r.json, error) || r.Fail(error);
    }
    if (n == "dormant") {
        r.json = Dormant::Report();
        return true;
    }
    std::string feature;
    if (const DormantCommand* command = Dormant::FindCommand(n, &feature)) {
        const auto& laid = Dormant::Laid();
        if (std::find(laid.begin(), laid.end(), feature) == laid.end())
            return r.Fail("'" + n + "' needs the driver started with --dormant " + feature);
        std::string error;
        return command->run(c.args, r.json, error) || r.Fail(error);
    }
    return r.Fail("unknown command '" + n + "'");
}

bool Driver::Wait(const DriveCommand& c, Reply& r) {
    auto seconds = ParseDriveNumber(c.args[0]);
    if (!seconds || *seconds < 0 || *seconds > 3600) return r.Fail("wait takes seconds from 0 to 3600");
    int frames = static_cast<int>(std::lround(*seconds / kFrameSeconds));
    Frames(frames);
    r.json["frames"] = frames;
    return true;
}

bool Driver::Locate(const std::string& arg, bool quoted, float& x, float& y, std::string& error) {
    auto target = ParseDriveTarget(arg, quoted);
    if (target.kind == DriveTarget::Kind::Point) {
        if (target.x < 0 || target.y < 0 || target.x >= host_->width() || target.y >= host_->height()) {
            error = "the point " + arg + " is outside the window";
            return false;
        }
        x = target.x;
        y = static_cast<float>(host_->height()) - target.y;
        return true;
    }
    // A two-character card code names a card on the table, unless a node or text has that name.
    if (target.kind == DriveTarget::Kind::Name)
        if (auto card = DriveTable::ParseCardCode(target.text)) {
            std::string cardError;
            if (DriveTable::LocateCard(*card, x, y, cardError)) return true;
            ScreenBox named;
            std::string namedError;
            if (!FindOnScreen(target.text, false, host_->width(), host_->height(), named, namedError)) {
                error = cardError;
                return false;
            }
        }
    ScreenBox box;
    if (!FindOnScreen(target.text, target.kind == DriveTarget::Kind::Text, host_->width(), host_->height(), box, error))
        return false;
    x = box.centerX();
    y = static_cast<float>(host_->height()) - box.centerY();
    return true;
}

void Driver::SetSize(int width, int height) {
    // Kept for restarts: the device does not turn back when the app starts again.
    options_.width = width;
    options_.height = height;
    host_->SetSize(width, height);
}

void Driver::Press(float x, float y) {
    Input::FeedMouseMove({x, y});
    Input::FeedMouseButton(0, true, {x, y});
    Step();
}

void Driver::Move(float x, float y) {
    Input::FeedMouseMove({x, y});
    Step();
}

void Driver::Release(float x, float y) {
    Input::FeedMouseButton(0, false, {x, y});
    Step();
}

bool Driver::Tap(const DriveCommand& c, Reply& r) {
    float x, y;
    std::string error;
    if (!Locate(c.args[0], c.quoted[0], x, y, error)) return r.Fail(error);
    r.json["at"] = {x, host_->height() - y};
    Press(x, y);
    Release(x, y);
    return true;
}

bool Driver::Hold(const DriveCommand& c, Reply& r) {
    float x, y;
    std::string error;
    if (!Locate(c.args[0], c.quoted[0], x, y, error)) return r.Fail(error);
    auto seconds = ParseDriveNumber(c.args[1]);
    if (!seconds || *seconds < 0 || *seconds > 60) return r.Fail("hold takes seconds from 0 to 60");
    r.json["at"] = {x, host_->height() - y};
    Press(x, y);
    Frames(static_cast<int>(std::lround(*seconds / kFrameSeconds)));
    Release(x, y);
    return true;
}

bool Driver::Drag(const DriveCommand& c, Reply& r) {
    float x0, y0, x1, y1;
    std::string error;
    if (!Locate(c.args[0], c.quoted[0], x0, y0, error)) return r.Fail(error);
    // The end may be covered by what is dragged, so only its place is needed.
    auto end = ParseDriveTarget(c.args[1], c.quoted[1]);
    if (end.kind == DriveTarget::Kind::Point) {
        x1 = end.x;
        y1 = static_cast<float>(host_->height()) - end.y;
    } else if (!Locate(c.args[1], c.quoted[1], x1, y1, error)) {
        return r.Fail(error);
    }
    r.json["from"] = {x0, host_->height() - y0};
    r.json["to"] = {x1, host_->height() - y1};
    Press(x0, y0);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        float t = static_cast<float>(i) / kSteps;
        Move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    Release(x1, y1);
    return true;
}

bool Driver::Type(const DriveCommand& c, Reply& r) {
    Input::FeedText(c.args[0]);
    Step();
    return true;
}

bool Driver::Wheel(const DriveCommand& c, Reply& r) {
    float x, y;
    std::string error;
    if (!Locate(c.args[0], c.quoted[0], x, y, error)) return r.Fail(error);
    std::optional<double> steps = ParseDriveNumber(c.args[1]);
    if (!steps) return r.Fail("usage: wheel TARGET STEPS");
    r.json["at"] = {x, host_->height() - y};
    Input::FeedMouseMove({x, y});
    Input::FeedWheel({0, static_cast<float>(*steps)});
    Step();
    return true;
}

// A file dropped on the window, as the desktop's photo picker takes one.
bool Driver::Drop(const DriveCommand& c, Reply& r) {
    DesktopPlugins::OnFileDropped(c.args[0]);
    Step();
    return true;
}

// A key of the keyboard pressed and released, as often as asked.
bool Driver::Key(const DriveCommand& c, Reply& r) {
    std::optional<KeyCode> key = EnumParse<KeyCode>(c.args[0]);
    if (!key || *key == KeyCode::None) return r.Fail("no key named '" + c.args[0] + "'");
    std::optional<double> times = c.args.size() > 1 ? ParseDriveNumber(c.args[1]) : 1.0;
    if (!times || *times < 1 || *times > 1000) return r.Fail("usage: key NAME [TIMES]");
    for (int i = 0; i < static_cast<int>(*times); ++i) {
        Input::FeedKey(*key, true);
        Step();
        Input::FeedKey(*key, false);
        Step();
    }
    return true;
}

bool Driver::Back(Reply& r) {
    Input::FeedKey(KeyCode::Escape, true);
    Step();
    Input::FeedKey(KeyCode::Escape, false);
    Step();
    return true;
}

bool Driver::Table(Reply& r) {
    std::string error;
    return DriveTable::Read(r.json, error) || r.Fail(error);
}

bool Driver::Leagues(Reply& r) {
    std::string error;
    return DriveLeagues::Read(r.json, error) || r.Fail(error);
}

bool Driver::Streak(Reply& r) {
    std::string error;
    return DriveStreak::Read(r.json, error) || r.Fail(error);
}

namespace {
// A screen that belongs to the game's opening names it in its gates; every other one is opened
// over the table a user sees in play.
bool KeepsTheOpening(const DriveShow::Entry& entry) {
    if (entry.gates.empty()) return false;
    const auto gates = nlohmann::json::parse(entry.gates, nullptr, false);
    return gates.is_object() && gates.value("_opening", false);
}

// Where the table's things stand; the table has settled once this holds still.
nlohmann::ordered_json TableLayout() {
    nlohmann::ordered_json table;
    std::string error;
    if (!DriveTable::Read(table, error)) return nullptr;
    const auto& places = table["places"];
    return {places["seats"], places["boxes"], places["hand"], places["kitty"], table["phase"], table["trump"]};
}
}  // namespace

// Lets the game's opening run out: the seats' entrance, the dealer's token, the first deal laid and
// the bidding begun, then everything on the table still for half a second. A prompt the opening
// brings (a race's start on the user's turn) is turned down as the back key would, as a user in
// play has done, and the table watched a second more for the next. Nothing waits while a view stands over
// the table already (the first start's how to play holds the deal back).
bool Driver::AwaitSettledTable(Reply& r) {
    constexpr int kStillFrames = 30, kWatchFrames = 60, kMostFrames = 20 * 60;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !DriveTable::Opening() || ui->GetTopDisplayedView()) return true;
    auto turnedDown = nlohmann::ordered_json::array();
    nlohmann::ordered_json last = TableLayout();
    for (int frame = 1, still = 0, up = 0; frame <= kMostFrames; ++frame) {
        Step();
        nlohmann::ordered_json now = TableLayout();
        KivoIPresentableUIView* top = ui->GetTopDisplayedView();
        up = top ? up + 1 : 0;
        still = now == last && !top && !DriveTable::Opening() ? still + 1 : 0;
        last = std::move(now);
        if (still >= (turnedDown.empty() ? kStillFrames : kWatchFrames)) {
            r.json["settledAfterFrames"] = frame;
            if (!turnedDown.empty()) r.json["turnedDown"] = std::move(turnedDown);
            return true;
        }
        // A second for the prompt's entrance before it is turned down.
        if (up == 60) {
            if (auto* view = dynamic_cast<Behaviour*>(top)) turnedDown.push_back(view->node().name());
            top->HandleBackButtonPressed();
            up = 0;
        }
    }
    return r.Fail("the table did not settle from the game's opening in 20 s");
}

bool Driver::Show(const DriveCommand& c, Reply& r) {
    const DriveShow::Entry* entry = DriveShow::Find(c.args[0]);
    if (!entry) return r.Fail("no screen named '" + c.args[0] + "' (see `screens`)");
    if (!KeepsTheOpening(*entry) && !AwaitSettledTable(r)) return false;
    DriveShowContext context;
    context.variant = c.args.size() > 1 ? c.args[1] : std::string();
    context.frames = [this](int count) { Frames(count); };
    context.playStep = [this] { return PlayOneStep(); };
    // An opener that clears the screen over the first start's how-to-play stands for a user who has
    // reached its screen in play: the help must not come back over it.
    Ref<CorvaneUIManager> corvaneUi = KivoUIManager::instance().As<CorvaneUIManager>();
    if (corvaneUi) corvaneUi->SetSweptFirstRunHelpStaysAway(true);
    bool ok = false;
    try {
        ok = entry->open(context);
    } catch (const std::exception& e) {
        ok = context.Fail(std::string("opening it threw: ") + e.what());
    }
    if (corvaneUi) corvaneUi->SetSweptFirstRunHelpStaysAway(false);
    for (auto& [key, value] : context.out.items()) r.json[key] = value;
    if (!ok) return r.Fail(context.error.empty() ? "it did not open" : context.error);
    // One frame so that the view's first layout has run before a picture.
    Step();
    return true;
}

bool Driver::Screens(Reply& r) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& e : DriveShow::All()) {
        nlohmann::ordered_json row;
        row["name"] = e.name;
        row["area"] = e.area;
        row["gates"] = e.gates.empty() ? nlohmann::ordered_json::object() : nlohmann::ordered_json::parse(e.gates);
        row["script"] = e.script;
        row["variants"] = e.variants;
        list.push_back(std::move(row));
    }
    r.json["screens"] = std::move(list);
    return true;
}

bool Driver::Goals(const std::string& option, Reply& r) {
    std::string error;
    return DriveGoals::Read(option, r.json, error) || r.Fail(error);
}

namespace {
// The bars around the table stay out of play: their buttons open menus, not moves.
bool InBars(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components()) {
            const std::string& type = c->typeInfo().name();
            if (type == "KivoToolbarElements" || type == "KivoHeaderElements" || type == "KivoToolbarController" ||
                type == "KivoHeaderController" || type == "KivoTimedEventToolbarElements")
                return true;
        }
    return false;
}

bool InEventBar(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().name() == "KivoTimedEventToolbarElements") return true;
    return false;
}

// A message box stands over everything else; its buttons come first.
bool InMessageBox(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().name() == "KivoMessageBoxElements") return true;
    return false;
}

// A running event's countdown button on the table: it opens the event's screen.
bool InEventWidget(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().IsA(TavoDynamicEventWidgetUI::StaticType())) return true;
    return false;
}

// A running event's start page: its invitation, with a way to put it off.
bool InEventStart(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().IsA(TavoDynamicEventStartElementBase::StaticType())) return true;
    return false;
}

// A toast only announces something (new goals, a deal's number) and goes by itself; tapped as it
// slides past the toolbar, the tap lands on the toolbar's button beneath.
bool InToast(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().IsA(KivoToastElement::StaticType())) return true;
    return false;
}

// The weekly event's prompt (a new week, one ending soon) that comes up over the table at launch.
bool InWeeklyPrompt(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().name() == "KivoWeeklyEventsPromptElements") return true;
    return false;
}

// A sponsor's or house ad filling an interstitial slot: the deal waits for it to close.
bool InAd(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components()) {
            const std::string& type = c->typeInfo().name();
            if (type == "KivoSponsoredAdElements" || type == "KivoHouseAdElements") return true;
        }
    return false;
}
}  // namespace

namespace {
// A button of a paged view: the how-to-play pages, the leagues help.
bool InPagedView(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        for (Component* c : n->components())
            if (c->typeInfo().IsA(KivoPaginatedPopupElements::StaticType())) return true;
    return false;
}

// The cell that the garden's first-time walkthrough points at, in the pointer's pixels (y up): while it points,
// the board ignores every other cell and the header's buttons are off, so a user taps that cell.
bool GardenPointedCell(float& x, float& y) {
    Ref<KivoRoyalGardenBoardView> board = KivoRoyalGardenBoardView::instance();
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    if (!board || !screen || !screen->screenCamera || !board->isShowingPointerFTUE()) return false;
    const Vector3 at =
        screen->screenCamera->WorldToScreenPoint(board->GetWorldPositionForGridPosition(board->ftueCellView->gridPos));
    x = at.x;
    y = at.y;
    return true;
}
}  // namespace

bool Driver::PlayOneStep() {
    // The walkthrough's dimmer stands over everything else on screen, the table's cards too.
    if (float x, y; GardenPointedCell(x, y)) {
        Press(x, y);
        Release(x, y);
        return true;
    }
    auto screen = ReadScreen(host_->width(), host_->height(), true);
    std::vector<const ScreenItem*> offered;
    const ScreenItem *eventBar = nullptr, *eventWidget = nullptr;
    for (const auto& b : screen.buttons) {
        if (!b.interactable) continue;
        if (InBars(b.target)) {
            if (!eventBar && b.node == "button" && InEventBar(b.target)) eventBar = &b;
        } else if (InEventWidget(b.target)) {
            if (!eventWidget) eventWidget = &b;
        } else if (!InToast(b.target)) {
            offered.push_back(&b);
        }
    }
    auto tapItem = [&](const ScreenItem& b) {
        float x = b.box.centerX(), y = static_cast<float>(host_->height()) - b.box.centerY();
        Press(x, y);
        Release(x, y);
        return true;
    };
    auto tapNode = [&](std::string_view name) {
        for (const ScreenItem* b : offered)
            if (b->node == name) return tapItem(*b);
        return false;
    };
    // Whether a popup stands over a button: a hit test, asked once a look for a button and only for
    // the buttons that would be tapped.
    std::vector<signed char> coveredSeen(screen.buttons.size(), -1);
    auto covered = [&](const ScreenItem& b) {
        signed char& seen = coveredSeen[static_cast<size_t>(&b - screen.buttons.data())];
        if (seen < 0) seen = IsCovered(b, host_->height()) ? 1 : 0;
        return seen == 1;
    };
    // A prompt over the table is answered with its first button (the one that closes it).
    for (const char* name : {"button1", "button2", "button3"})
        for (const ScreenItem* b : offered)
            if (b->node == name && InMessageBox(b->target)) return tapItem(*b);
    // An ad over the table is closed, as a user who skips it; the next deal waits for it.
    for (const ScreenItem* b : offered)
        if (b->node == "close" && InAd(b->target)) return tapItem(*b);
    // An event's invitation that opens on the user's turn (a race or a tournament starting) is put
    // off by its Later button, as a user who plays on; the deal waits under it.
    // The race's standings, which follow it, are closed the same way.
    for (const ScreenItem* b : offered)
        if ((b->node == "later" || b->node == "closeButton") && !covered(*b)) {
            // The event's start page that the widget's look opened is only its invitation: once it is
            // put off, the widget opens the event itself, and the look goes on there once more.
            if (b->node == "later" && eventWidgetTapped_ && !eventWidgetInvited_ && InEventStart(b->target)) {
                eventWidgetInvited_ = true;
                eventWidgetTapped_ = false;
            }
            return tapItem(*b);
        }
    // An ended race's results offer no close, only Continue (the history key): it goes on through the
    // race's history, whose close leads back to the table.
    for (const ScreenItem* b : offered)
        if (b->node == "historyKey" && !covered(*b)) return tapItem(*b);
    const DriveTable::UserMove move = DriveTable::ChooseUserMove();
    if (move.bidding) {
        if (move.bidSuit == 0 && (tapNode("orderUpPass") || tapNode("selectTrumpPass"))) return true;
        if (move.bidSuit > 0 && tapNode("orderUpButton")) return true;
        // Naming a suit in the second round (or when passing is not allowed).
        for (const char* suit : {"suit0", "suit1", "suit2"})
            if (tapNode(suit)) return true;
        if (tapNode("orderUpPass") || tapNode("selectTrumpPass")) return true;
    }
    // Play with the partner rather than alone.
    if (tapNode("noThanks")) return true;
    // The weekly event's prompt, up over a trick restored at the user's turn, is put off by its close, as a
    // user who plays on would: the card under it waits, and its Play now would leave the trick.
    if (move.card)
        for (const ScreenItem* b : offered)
            if (b->node == "close" && InWeeklyPrompt(b->target) && !covered(*b)) return tapItem(*b);
    if (move.card) {
        // A card is tapped once; a discard then waits for its confirmation (a trump's warning first).
        const std::string code = DriveTable::CardCode(*move.card);
        if (cardTapped_ == code) {
            if (tapNode("discardConfirm")) return true;
            cardTapped_.clear();
            if (tapNode("discard")) return true;
        }
        float x, y;
        std::string error;
        // A card the hit test finds covered is still tapped where it is drawn, as a user would.
        if (DriveTable::LocateCard(*move.card, x, y, error) || DriveTable::CardCentre(*move.card, x, y)) {
            cardTapped_ = code;
            Press(x, y);
            Release(x, y);
            return true;
        }
    }
    if (tapNode("discardConfirm")) return true;
    // A paged view (a help, a tutorial) is read to its end and closed.
    const ScreenItem *pageNext = nullptr, *pageClose = nullptr;
    for (const ScreenItem* b : offered)
        if (InPagedView(b->target)) {
            if (b->node == "next" && !pageNext) pageNext = b;
            if (b->node == "close" && !pageClose) pageClose = b;
        }
    if (pageNext || pageClose) return tapItem(pageNext ? *pageNext : *pageClose);
    // A lost league game that offers a rematch goes on by its other button, as a user who declines.
    for (const ScreenItem* b : offered)
        if (b->node == "rematch" && !move.bidding && tapNode("back")) return true;
    // Nothing below is tapped while the user bids.
    if (move.bidding) return false;
    // From here on, a button that a popup stands over (a reward offered over the results) is out of
    // reach: a tap there lands on the popup, and the popup's own buttons go on.
    auto tapReachable = [&](std::string_view name) {
        for (const ScreenItem* b : offered)
            if (b->node == name && !covered(*b)) return tapItem(*b);
        return false;
    };
    // A popup (a side to join, a reward unlocked) goes on by its Done button, once something is
    // picked, before the screen under it; its other buttons (a preview, customising) open more views.
    if (tapReachable("done")) return true;
    // A screen between rounds goes on by its next button; its other buttons (tooltips) only add views.
    for (const ScreenItem* b : offered)
        if (b->node.find("next") != std::string::npos || b->node.find("Next") != std::string::npos)
            if (!covered(*b)) return tapItem(*b);
    // The leagues hub goes on by its Play button, once its end-of-game animations hand it back.
    if (tapReachable("play")) return true;
    // Whatever else a view offers (results, the next game), but never a way back on a choice, nor a
    // box to tick, which would only flip and leave the view up, nor a help that opens over the view, nor the
    // hub's ruleset pill, whose selection would cover Play, nor a reward's link to a picker that
    // only a choice of places would close, nor the progression bar's avatar, whose profile page would
    // stay over the next game's bidding, nor a role's button (the round results' or a score box's tag),
    // whose tooltip would cover Next or the table.
    for (const ScreenItem* b : offered) {
        if (b->node == "cancel" || b->node == "discardDeny" || b->node == "goAlone" || b->node == "orderUpButton" ||
            b->node == "checkBox" || b->node == "info" || b->node == "help" || b->node == "titleButton" ||
            b->node == "avatarButton" || b->node == "pill" || b->node == "link" || b->node == "roleButton" ||
            b->node == "role")
            continue;
        if (!covered(*b)) return tapItem(*b);
    }
    // The timed event's button is tapped once, when nothing else asks for a tap, as a curious user
    // would: its popups then go on by their Done buttons. More taps would only reopen them.
    if (eventBar && !eventBarTapped_ && !covered(*eventBar)) {
        eventBarTapped_ = true;
        return tapItem(*eventBar);
    }
    // A running event's widget beside the table likewise, once a start: tapped at every look, it
    // would open the event's screen again each time it closes.
    if (eventWidget && !eventWidgetTapped_ && !covered(*eventWidget)) {
        eventWidgetTapped_ = true;
        return tapItem(*eventWidget);
    }
    return false;
}

bool Driver::Pages(Reply& r) {
    constexpr int kLimitFrames = static_cast<int>(30 / kFrameSeconds);
    constexpr int kTapEvery = 12;
    int turned = 0, sinceTap = kTapEvery;
    bool closing = false;
    for (int frame = 0; frame < kLimitFrames; ++frame, ++sinceTap, Step()) {
        auto screen = ReadScreen(host_->width(), host_->height(), true);
        const ScreenItem *next = nullptr, *close = nullptr;
        bool shown = false;
        for (const auto& b : screen.buttons) {
            if (!InPagedView(b.target)) continue;
            shown = true;
            if (!b.interactable) continue;
            if (b.node == "close") close = &b;
            if (b.node == "next") next = &b;
        }
        if (!shown) {
            if (closing) {
                r.json["pages"] = turned;
                return true;
            }
            return r.Fail("no paged view is shown");
        }
        if (closing || sinceTap < kTapEvery) continue;
        // A view that may close early still shows every page, as a reader would.
        const ScreenItem* pick = next ? next : close;
        if (!pick) continue;
        closing = pick == close;
        turned += pick == next;
        sinceTap = 0;
        float x = pick->box.centerX(), y = static_cast<float>(host_->height()) - pick->box.centerY();
        Press(x, y);
        Release(x, y);
    }
    r.json["pages"] = turned;
    return r.Fail("the paged view did not close within 30 seconds");
}

bool Driver::Play(const DriveCommand& c, Reply& r) {
    auto rounds = ParseDriveNumber(c.args[0]);
    if (!rounds || *rounds < 1 || *rounds > 1000 || *rounds != std::floor(*rounds))
        return r.Fail("play takes a whole number of rounds from 1 to 1000");
    const int wanted = static_cast<int>(*rounds);
    constexpr int kTapEvery = 12;  // a user's pace: a few taps a second at most
    // While nothing can be tapped the screen is looked at again a few frames later, as a user's
    // eye would catch it, rather than read whole every frame.
    constexpr int kLookEvery = 4;
    static_assert(PlayWatch::kStillFrames == static_cast<int>(60 / kFrameSeconds));
    DriveTable::RoundRecorder recorder;
    PlayWatch watch;
    int sinceTap = 0;
    // The driver's own looking (the table's watch, its screen reads) is timed apart from the
    // game's frames, so that a measurement of play can leave it out; the frames that a tap runs
    // (and whatever the tapped button does in them) are the game's.
    double ownCpu = 0;
    auto answer = [&] {
        r.json["rounds"] = recorder.records();
        r.json["driverCpuSeconds"] = ownCpu;
    };
    for (;;) {
        const double lookStart = ThreadCpuSeconds(), framesBefore = frameCpuSeconds_;
        const int seen = recorder.Observe();
        if (seen >= wanted) break;
        if (!running_) {
            answer();
            return r.Fail(g_stopSignal ? "the driver was stopped during play" : "the app quit during play");
        }
        if (auto stall = watch.Frame(recorder.TakeProgress(), seen); !stall.empty()) {
            answer();
            return r.Fail(std::string(stall));
        }
        if (++sinceTap >= kTapEvery) {
            timingTapFrames_ = true;
            const bool tapped = PlayOneStep();
            timingTapFrames_ = false;
            sinceTap = tapped ? 0 : kTapEvery - kLookEvery;
        }
        ownCpu += ThreadCpuSeconds() - lookStart - (frameCpuSeconds_ - framesBefore);
        Step();
    }
    answer();
    return true;
}

bool Driver::Ui(Reply& r) {
    auto screen = ReadScreen(host_->width(), host_->height());
    auto items = [](const std::vector<ScreenItem>& list, bool withState) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& i : list) {
            nlohmann::ordered_json j = {
                {"text", i.text},
                {"node", i.node},
                {"rect",
                 {std::lround(i.box.x), std::lround(i.box.y), std::lround(i.box.width), std::lround(i.box.height)}}};
            if (withState) j["interactable"] = i.interactable;
            // A button that a flasher lights (Play, Hint) says whether it glows now.
            if (auto* flasher = withState && i.target ? i.target->GetComponentInChildren<KivoImageFlasher>() : nullptr)
                j["glowing"] = flasher->isFlashing();
            // A text's size as drawn, in units of its root canvas: its font size after fitting, times
            // every scale above it.
            if (auto* label = !withState && i.target ? i.target->GetComponent<Label>() : nullptr)
                if (Canvas* canvas = label->canvas() ? label->canvas()->rootCanvas() : nullptr;
                    canvas && canvas->scaleFactor() > 0)
                    j["size"] = std::lround(label->appliedFontSize() * label->node().transform().lossyScale().y /
                                            canvas->transform().lossyScale().y);
            out.push_back(std::move(j));
        }
        return out;
    };
    r.json["views"] = screen.views;
    r.json["texts"] = items(screen.texts, false);
    r.json["buttons"] = items(screen.buttons, true);
    return true;
}

bool Driver::Resize(const DriveCommand& c, Reply& r) {
    auto w = ParseDriveNumber(c.args[0]), h = ParseDriveNumber(c.args[1]);
    if (!w || !h || *w < 240 || *h < 240 || *w > 8192 || *h > 8192 || *w != std::floor(*w) || *h != std::floor(*h))
        return r.Fail("resize takes a width and a height in whole pixels from 240 to 8192");
    SetSize(static_cast<int>(*w), static_cast<int>(*h));
    r.json["size"] = {host_->width(), host_->height()};
    Step();
    return true;
}

bool Driver::Pause(bool paused, Reply& r) {
    if (host_->isPaused() == paused) return r.Fail(paused ? "the app is already paused" : "the app is not paused");
    host_->SetPaused(paused);
    Step();
    return true;
}

bool Driver::ClockShift(const DriveCommand& c, Reply& r) {
    auto seconds = ParseDriveNumber(c.args[0]);
    if (!seconds || std::fabs(*seconds) > 400.0 * 86400)
        return r.Fail("clock takes seconds, at most 400 days either way");
    clock_->ShiftWallClock(TimeSpan::FromSeconds(*seconds));
    Step();
    r.json["date"] = clock_->UtcNow().ToString("yyyy-MM-ddTHH:mm:ss");
    return true;
}

bool Driver::ZoneChange(const DriveCommand& c, Reply& r) {
    if (auto offset = DriveClock::ParseOffset(c.args[0]))
        clock_->SetUtcOffset(*offset);
    else if (!clock_->SetTimeZone(c.args[0]))
        return r.Fail("zone takes a zone's name, Europe/London, or hours ahead of UTC, +5:45 or -11");
    Step();
    r.json["local"] = clock_->Now().ToString("yyyy-MM-ddTHH:mm:ss");
    return true;
}

bool Driver::Link(const DriveCommand& c, Reply& r) {
    if (c.args[0].rfind("corvane://", 0) != 0) return r.Fail("a launch link starts with corvane://");
    DesktopDevice::OpenDeepLink(c.args[0]);
    Step();
    return true;
}

bool Driver::Restart(bool quit, Reply& r) {
    StopApp(quit);
    std::string error;
    if (!StartApp(error)) return r.Fail("the app could not start again: " + error);
    return true;
}

bool Driver::Shot(const DriveCommand& c, Reply& r) {
    Graphics::RenderFrame(host_->width(), host_->height());
    if (!Graphics::Screenshot(c.args[0])) return r.Fail("could not write " + c.args[0]);
    r.json["file"] = c.args[0];
    r.json["size"] = {host_->width(), host_->height()};
    return true;
}

bool Driver::Errors(Reply& r) {
    r.json["errors"] = errors_;
    return true;
}

namespace {
// The bytes the program holds on the heap now, whatever the allocator keeps mapped besides: under
// the sanitizers their own allocator counts them, since it keeps freed blocks back for a while.
double HeapInUseMb() {
#ifdef CORVANE_DRIVE_SANITIZER_HEAP
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#endif
}
}  // namespace

bool Driver::Stats(Reply& r) {
    r.json["frames"] = framesSinceStats_;
    if (options_.timeFrames) {
        r.json["frameMsMedian"] = Median(frameMs_);
        r.json["frameMsP99"] = Percentile(frameMs_, 0.99);
    }
    Graphics::RenderFrame(host_->width(), host_->height());
    // A software rasteriser draws this picture only when made to finish; left pending, the next
    // frame that writes a texture it reads would wait for it inside the game's time.
    if (Graphics::hasContext()) glFinish();
    r.json["drawCalls"] = Graphics::drawCalls();
    r.json["nodes"] = LiveNodeCount();
    r.json["heapMb"] = HeapInUseMb();
    frameMs_.clear();
    framesSinceStats_ = 0;
    return true;
}

bool Driver::Monkey(const DriveCommand& c, Reply& r) {
    auto steps = ParseDriveNumber(c.args[0]);
    if (!steps || *steps < 1 || *steps > 100000 || *steps != std::floor(*steps))
        return r.Fail("monkey takes a whole number of steps from 1 to 100000");
    // `wild` adds every other kind of input; without it the steps are the plain ones, seed for seed.
    const bool wild = c.args.size() > 1;
    if (wild && c.args[1] != "wild") return r.Fail("usage: monkey STEPS [wild]");
    Random rng(options_.seed ^ static_cast<uint64_t>(frames_));
    int restarts = 0;
    for (int i = 0; i < static_cast<int>(*steps); ++i) {
        if (!running_) {
            std::string error;
            if (!StartApp(error)) return r.Fail("the app could not start again: " + error);
            ++restarts;
        }
        if (wild) {
            std::string error;
            if (!MonkeyWildStep(rng, restarts, error)) return r.Fail("the app could not start again: " + error);
            continue;
        }
        float w = static_cast<float>(host_->width()), h = static_cast<float>(host_->height());
        int roll = rng.Range(0, 100);
        if (roll < 55) {
            float x = rng.Range(0.0f, w - 1), y = rng.Range(0.0f, h - 1);
            Press(x, y);
            Release(x, y);
        } else if (roll < 70) {
            float x0 = rng.Range(0.0f, w - 1), y0 = rng.Range(0.0f, h - 1);
            float x1 = rng.Range(0.0f, w - 1), y1 = rng.Range(0.0f, h - 1);
            Press(x0, y0);
            for (int s = 1; s <= 6; ++s) Move(x0 + (x1 - x0) * s / 6, y0 + (y1 - y0) * s / 6);
            Release(x1, y1);
        } else if (roll < 85) {
            Frames(rng.Range(1, 90));
        } else if (roll < 90) {
            Input::FeedKey(KeyCode::Escape, true);
            Step();
            Input::FeedKey(KeyCode::Escape, false);
            Step();
        } else if (roll < 95) {
            // Turn the device: portrait and landscape swap.
            SetSize(host_->height(), host_->width());
            Step();
        } else if (roll < 98) {
            host_->SetPaused(true);
            Frames(rng.Range(1, 30));
            if (running_) host_->SetPaused(false);
            Step();
        } else {
            StopApp(rng.NextBool());
            ++restarts;
            std::string error;
            if (!StartApp(error)) return r.Fail("the app could not start again: " + error);
        }
    }
    r.json["steps"] = static_cast<int>(*steps);
    r.json["restarts"] = restarts;
    r.json["errors"] = errors_.size();
    return true;
}
