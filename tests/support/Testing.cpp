#include "support/Testing.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define CORVANE_HAS_LSAN 1
#endif
#endif

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Graphics.h"

namespace {
struct Expectation {
    int id;
    std::string part;
    int hits = 0;
    bool scoped = false;
};

struct State {
    std::mutex mutex;
    std::vector<Expectation> expectations;
    std::vector<std::string> unexpected;
    std::vector<std::string> all;
    int nextId = 1;
    bool inTest = false;
};

State& S() {
    static State* s = new State;
    return *s;
}

void OnLog(const LogEntry& e) {
    if (e.level != LogLevel::Error && e.level != LogLevel::Exception) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.inTest) return;
    s.all.push_back(e.message);
    // The latest declaration that matches takes it, so an inner guard counts before an outer one.
    for (auto it = s.expectations.rbegin(); it != s.expectations.rend(); ++it) {
        if (e.message.find(it->part) != std::string::npos) {
            ++it->hits;
            return;
        }
    }
    s.unexpected.push_back(e.message);
}

class ErrorListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        StaticReset::RunAll();
        Log::ResetErrorCount();
        auto& s = S();
        std::lock_guard lock(s.mutex);
        s.expectations.clear();
        s.unexpected.clear();
        s.all.clear();
        s.inTest = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<std::string> unexpected, missing;
        {
            auto& s = S();
            std::lock_guard lock(s.mutex);
            s.inTest = false;
            unexpected = std::move(s.unexpected);
            for (auto& e : s.expectations)
                if (e.hits == 0 && !e.scoped) missing.push_back(e.part);
            s.expectations.clear();
        }
        // Still inside the test's result: these failures are the test's own.
        for (auto& m : unexpected) ADD_FAILURE() << "Unexpected logged error: " << m;
        for (auto& m : missing) ADD_FAILURE() << "Expected an error containing \"" << m << "\", none was logged";
    }
};
}  // namespace

void ExpectError(std::string_view part) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.expectations.push_back({s.nextId++, std::string(part)});
}

ExpectErrors::ExpectErrors(std::initializer_list<std::string_view> parts) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    for (auto p : parts) {
        s.expectations.push_back({s.nextId, std::string(p), 0, true});
        ids_.push_back(s.nextId++);
    }
}

ExpectErrors::~ExpectErrors() {
    std::vector<std::string> missing;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        for (int id : ids_) {
            for (auto it = s.expectations.begin(); it != s.expectations.end(); ++it) {
                if (it->id != id) continue;
                if (it->hits == 0) missing.push_back(it->part);
                s.expectations.erase(it);
                break;
            }
        }
    }
    for (auto& m : missing)
        ADD_FAILURE() << "Expected an error containing \"" << m << "\" in this scope, none was logged";
}

int ExpectErrors::count() const {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (auto& e : s.expectations)
        for (int id : ids_)
            if (e.id == id) n += e.hits;
    return n;
}

std::vector<std::string> LoggedErrors() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.all;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("corvane-test-" + std::to_string(rd()) + "-" + std::to_string(++counter));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

int main(int argc, char** argv) {
    // Headless whatever the caller's shell says.
    setenv("CORVANE_TESTING", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Failures show the unexpected errors; expected ones need not clutter the output.
    if (!std::getenv("CORVANE_TEST_LOG")) Log::SilenceStderr();
    Log::AddSink(OnLog);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorListener);
    int failed = RUN_ALL_TESTS();
    // The shared test window is never shut down: what outlives the tests goes with the process, after the GL
    // driver's own code may be gone, so it must make no GL call then.
    Graphics::SetContext(false);
    return failed;
}

// The software GL driver keeps allocations of its own for the life of the process; the leak
// checker of the sanitizer builds is told to leave them to it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libglapi.so\n";
}

#ifdef CORVANE_HAS_LSAN
DriverLeaksAllowed::DriverLeaksAllowed() { __lsan_disable(); }
DriverLeaksAllowed::~DriverLeaksAllowed() { __lsan_enable(); }
#else
DriverLeaksAllowed::DriverLeaksAllowed() = default;
DriverLeaksAllowed::~DriverLeaksAllowed() = default;
#endif
