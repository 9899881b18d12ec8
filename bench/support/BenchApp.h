// The app started inside a benchmark as the game starts it, and the steps that bring it to the
// table: a fresh player first closes how to play, then the dealt round waits on the user.
#pragma once
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app/KivoApp.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "engine/host/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "ui/views/paged/KivoPaginatedPopup.h"

namespace bench {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;

/// A fresh folder for one benchmark's data, under `parent`; removed with this.
struct Folder {
    fs::path path;
    explicit Folder(const std::string& name, const fs::path& parent = fs::temp_directory_path())
        : path(parent / ("corvane-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

inline double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Records in `data` the consent that a player gave on an earlier launch, so that the app starts
/// in the game, as the driver does.
inline bool RecordConsent(const fs::path& data) {
    Files files(data.string());
    PreferenceStore store(&files);
    KivoUserDataRightsFlags::RecordEarlierConsent(store);
    return store.Save();
}

/// The running app. With `virtualClock` time moves only by `Frames`; otherwise it runs on the
/// device's clock, as the game does.
struct App {
    std::unique_ptr<Files> files;
    Host host;
    std::shared_ptr<ManualClock> clock;
    bool started = false;
    /// When the window (and its GL context) was up, and when the app had started, on the steady clock.
    double hostUp = 0, appUp = 0;
    /// The process's CPU seconds when the window was up.
    double hostUpCpu = 0;

    /// The driver's start of time, so that figures do not move with the calendar.
    static DateTime DefaultStart() { return DateTime(2026, 1, 31, 12, 0, 0, DateTimeKind::Utc); }

    /// Without `consented` a fresh folder starts as a first launch does, with the consent popup.
    bool Open(const fs::path& data, bool headless, bool virtualClock, std::string& error,
              DateTime start = DefaultStart(), bool consented = true) {
        if (virtualClock) {
            clock = std::make_shared<ManualClock>(start);
            Clock::Set(clock);
            Random::SetShared(1);
        }
        if (consented && !RecordConsent(data)) {
            error = "the consent could not be recorded";
            return false;
        }
        files = std::make_unique<Files>(data.string());
        Files::SetCurrent(files.get());
        HostOptions o;
        o.headless = headless;
        if (!host.Start(o)) {
            error = "no GL ES 3 context";
            return false;
        }
        hostUp = SteadySeconds();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        hostUpCpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        Resources::SetRoots({CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
        error = KivoApp::Start({});
        if (!error.empty()) return false;
        appUp = SteadySeconds();
        started = true;
        return true;
    }
    /// `n` frames of the virtual clock.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->AdvanceSeconds(kFrame);
            host.PumpEvents();
            EngineLoop::instance().Tick(kFrame);
        }
    }
    /// Quits as a user would (the app saves), then puts the process back as it was.
    ~App() {
        if (started) {
            EngineLoop::instance().Quit();
            SceneManager::instance().Reset();
            Resources::ClearCache();
        }
        host.Shutdown();
        Input::Reset();
        PointerDispatcher::Reset();
        StaticReset::RunAll();
        Files::SetCurrent(nullptr);
        files.reset();
        Clock::Set(nullptr);
    }
};

enum class Paged { None, Turned, Closed };

/// Turns a paged view that is shown (how to play at a first start) on by a page, or closes it
/// from its last page, as a reader would.
inline Paged StepShownPagedView() {
    auto& scenes = SceneManager::instance();
    auto live = [](const Ref<Button>& b) { return b && b->node().activeInHierarchy() && b->IsInteractable(); };
    for (size_t i = 0; i < scenes.sceneCount(); ++i)
        for (Node* root : scenes.GetSceneAt(i).rootNodes()) {
            auto* paged = root->GetComponentInChildren<KivoPaginatedPopupElements>();
            if (!paged) continue;
            if (live(paged->nextButton)) {
                paged->nextButton->Press();
                return Paged::Turned;
            }
            if (live(paged->closeButton)) {
                paged->closeButton->Press();
                return Paged::Closed;
            }
        }
    return Paged::None;
}

/// The round at the table waits on the user.
inline bool UserAwaited() {
    auto manager = KivoGameManagerBase::instance();
    auto* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvaneModelRound* round = logic ? logic->round() : nullptr;
    return round && round->GetWaitingForInputPlayerIndex() == 0;
}

/// From a fresh start on the virtual clock: closes how to play and runs on until the user's
/// first move (a bid, or in the first deal a card) is awaited; false after a virtual minute
/// without it.
inline bool ReachTheUsersTurn(App& app, std::string& error) {
    bool closed = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        app.Frames(1);
        if (!closed) {
            // A page's entrance takes a moment; a reader turns a few times a second at most.
            if (frame % 12 == 0) closed = StepShownPagedView() == Paged::Closed;
            continue;
        }
        if (UserAwaited()) {
            // What the user is offered settles.
            app.Frames(60);
            return true;
        }
    }
    error = closed ? "the round never waited on the user" : "how to play never showed";
    return false;
}

}  // namespace bench
