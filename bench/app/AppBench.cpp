// The game as a player starts it, in a window of its own under Xvfb with software GL: the first
// picture (within 1.3 times a bare GL window's, started in turn beside it), a saved game's table
// taking input (1.5 s), the CPU it uses idle at the table (1 % of a core) and its peak memory
// (200 MB). Each start is a new process; this program runs itself for the starts that are timed
// from inside.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "../support/BenchApp.h"
#include "../support/BenchChild.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITextureAtlas.h"

namespace fs = std::filesystem;

namespace {

/// CPU seconds of this process so far, all its threads (the GL rasteriser's too).
double ProcessCpuSeconds() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(r.ru_utime) + secs(r.ru_stime);
}

double MonotonicSeconds() { return bench::SteadySeconds(); }

std::string g_self;

/// An X server of our own for the windows, or none (then the windows are offscreen).
struct Display {
    std::unique_ptr<bench::Child> server;
    std::vector<std::string> env;
    bool xvfb = false;

    Display() {
        if (!fs::exists("/usr/bin/Xvfb")) {
            env = {"SDL_VIDEODRIVER=offscreen"};
            return;
        }
        // Xvfb picks a free display and prints its number on the descriptor given.
        server = std::make_unique<bench::Child>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen",
                                                                         "0", "1280x1024x24", "-nolisten", "tcp"});
        std::string number;
        if (server->Started() && server->ReadLine(number, 10) && !number.empty()) {
            env = {"DISPLAY=:" + number, "SDL_VIDEODRIVER=x11"};
            xvfb = true;
        } else {
            server.reset();
            env = {"SDL_VIDEODRIVER=offscreen"};
        }
    }
    static Display& shared() {
        static Display d;
        return d;
    }
};

/// A data folder holding a game in progress with the user to move: a first start closes how to
/// play and quits at the user's first turn. Made once, then copied for each start.
const fs::path& SavedTable(std::string& error) {
    static bench::Folder folder("saved-table");
    static bool made = false, tried = false;
    if (!tried) {
        tried = true;
        bench::Child prepare({g_self, "--child", "prepare", folder.path.string()}, {"SDL_VIDEODRIVER=offscreen"});
        std::string line;
        made = prepare.ReadLine(line, 300) && line == "ready";
        prepare.Wait();
    }
    if (!made) error = "no saved table could be made";
    return folder.path;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    fs::remove(to / ".lock");
}

/// One timed start of this program as the app: the seconds from before it was started to the
/// moment its answer names, and the seconds to its first picture.
struct Start {
    double seconds = -1, firstPicture = -1;
    // CPU seconds the start had used by then: under a loaded machine the steadier figure.
    double cpu = -1, firstPictureCpu = -1;
    // Seconds to the window with its GL context, and to the app's start (its first scene loaded).
    double hostUp = -1, appUp = -1;
    // Seconds to the first frame the game drew itself (after the window's launch colour).
    double firstScreen = -1;
    // Its largest resident size, up to the moment its answer names.
    double peakMB = 0;
};

Start TimedStart(const std::string& mode, const fs::path& data) {
    auto& display = Display::shared();
    std::vector<std::string> env = display.env;
    const double t0 = MonotonicSeconds();
    bench::Child child({g_self, "--child", mode, data.string()}, env);
    std::string line;
    Start s;
    double picture = 0, moment = 0, pictureCpu = 0, momentCpu = 0, hostUp = 0, appUp = 0, screen = 0;
    if (child.ReadLine(line, 120) && std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &picture, &moment,
                                                 &pictureCpu, &momentCpu, &hostUp, &appUp, &screen) == 7) {
        s.firstScreen = screen - t0;
        s.hostUp = hostUp - t0;
        s.appUp = appUp - t0;
        s.firstPicture = picture - t0;
        s.seconds = moment - t0;
        s.firstPictureCpu = pictureCpu;
        s.cpu = momentCpu;
    }
    s.peakMB = child.Kill().peakMB;
    return s;
}

void Report(benchmark::State& state, const std::vector<double>& values, const char* name) {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    state.counters[name] = v.empty() ? 0 : v[v.size() / 2];
}

/// A first launch on a fresh install (consent not yet given), to its first picture (the window's
/// launch colour) and to the first frame of its own (the consent popup over the table), each start
/// in turn with one of a bare GL window that draws one shaded triangle, so that the machine's load
/// falls on both alike.
void FirstPicture(benchmark::State& state) {
    std::vector<double> seconds, cpu, host, app, screen, screenCpu, bare, bareCpu, screenPeak, barePeak;
    for (auto _ : state) {
        bench::Folder data("first-picture");
        Start b = TimedStart("bare", data.path);
        Start s = TimedStart("first-picture", data.path);
        if (s.seconds < 0 || b.seconds < 0) {
            state.SkipWithError(s.seconds < 0 ? "the app showed no picture" : "the bare window showed no picture");
            return;
        }
        seconds.push_back(s.firstPicture);
        cpu.push_back(s.firstPictureCpu);
        host.push_back(s.hostUp);
        app.push_back(s.appUp);
        screen.push_back(s.firstScreen);
        screenCpu.push_back(s.cpu);
        bare.push_back(b.firstPicture);
        bareCpu.push_back(b.firstPictureCpu);
        screenPeak.push_back(s.peakMB);
        barePeak.push_back(b.peakMB);
    }
    Report(state, seconds, "seconds");
    Report(state, cpu, "cpuSeconds");
    Report(state, host, "windowUpSeconds");
    Report(state, app, "appStartedSeconds");
    Report(state, screen, "firstScreenSeconds");
    Report(state, screenCpu, "firstScreenCpuSeconds");
    Report(state, bare, "bareSeconds");
    Report(state, bareCpu, "bareCpuSeconds");
    Report(state, screenPeak, "firstScreenPeakMB");
    Report(state, barePeak, "barePeakMB");
    state.counters["timesTheBare"] =
        state.counters["bareSeconds"] > 0 ? state.counters["seconds"] / state.counters["bareSeconds"] : 0;
    state.counters["xvfb"] = Display::shared().xvfb;
}

/// A launch on a game in progress, to the first frame in which the resumed table waits on the
/// user (and to its first picture).
void ResumedTableTakesInput(benchmark::State& state) {
    std::string error;
    const fs::path& saved = SavedTable(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> seconds, pictures, cpu;
    for (auto _ : state) {
        bench::Folder data("resume");
        CopyFolder(saved, data.path);
        Start s = TimedStart("resume", data.path);
        if (s.seconds < 0) {
            state.SkipWithError("the resumed table never waited on the user");
            return;
        }
        seconds.push_back(s.seconds);
        pictures.push_back(s.firstPicture);
        cpu.push_back(s.cpu);
    }
    Report(state, seconds, "seconds");
    Report(state, cpu, "cpuSeconds");
    Report(state, pictures, "firstPictureSeconds");
    state.counters["xvfb"] = Display::shared().xvfb;
}

/// The game itself on a game in progress, waiting on the user: the share of a core it uses in the
/// ten seconds after its start settled (the table's hint banner comes in meanwhile), the share
/// once nothing moves any more, and its largest resident size.
void IdleAtTheTable(benchmark::State& state) {
    const fs::path game = fs::path(CORVANE_SOURCE_DIR) / "build/release/corvane";
    if (!fs::exists(game)) {
        state.SkipWithError("build corvane in the release preset");
        return;
    }
    std::string error;
    const fs::path& saved = SavedTable(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> share, settled, peak;
    for (auto _ : state) {
        bench::Folder data("idle");
        CopyFolder(saved, data.path);
        auto env = Display::shared().env;
        env.insert(env.end(), {"SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
        bench::Child run({game.string(), "--data-dir", data.path.string()}, env);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        const double c0 = run.CpuSecondsSoFar(), w0 = MonotonicSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double c1 = run.CpuSecondsSoFar(), w1 = MonotonicSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double c2 = run.CpuSecondsSoFar(), w2 = MonotonicSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double c3 = run.CpuSecondsSoFar(), w3 = MonotonicSeconds();
        peak.push_back(run.PeakMBSoFar());
        auto usage = run.Kill();
        if (usage.cpuSeconds <= 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        share.push_back(100 * (c1 - c0) / (w1 - w0));
        settled.push_back(100 * (c3 - c2) / (w3 - w2));
    }
    Report(state, share, "percentOfACore");
    Report(state, settled, "percentOfACoreSettled");
    Report(state, peak, "peakMB");
    state.counters["xvfb"] = Display::shared().xvfb;
}

/// The app's loop idle at a resumed table, timed from inside: frames run and drawn a second, and
/// its share of a core, which tell apart the cost of a frame from the cost of drawing one.
void IdleFramesAtTheTable(benchmark::State& state) {
    std::string error;
    const fs::path& saved = SavedTable(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double ticks = 0, draws = 0, share = 0, msPerFrame = 0, glMsPerDraw = 0, presentMsPerDraw = 0, pixelMB = 0;
    for (auto _ : state) {
        bench::Folder data("idle-frames");
        CopyFolder(saved, data.path);
        auto env = Display::shared().env;
        env.insert(env.end(), {"SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
        bench::Child child({g_self, "--child", "idle", data.path.string()}, env);
        std::string line;
        if (!child.ReadLine(line, 120) ||
            std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &ticks, &draws, &share, &msPerFrame, &glMsPerDraw,
                        &presentMsPerDraw, &pixelMB) != 7) {
            state.SkipWithError("the resumed table never settled");
            return;
        }
        child.Kill();
    }
    state.counters["framesPerSecond"] = ticks;
    state.counters["drawnPerSecond"] = draws;
    state.counters["percentOfACore"] = share;
    // A frame's own CPU time (GL calls left out), and a drawn frame's time in GL calls and in
    // showing it on the window.
    state.counters["cpuMsPerFrame"] = msPerFrame;
    state.counters["glMsPerDraw"] = glMsPerDraw;
    state.counters["presentMsPerDraw"] = presentMsPerDraw;
    // The game's own copies of picture pixels (the GL driver holds its own beside them).
    state.counters["pixelMB"] = pixelMB;
}

/// What fills the shared atlas of glyphs and small pictures at a resumed table, once settled: its
/// side, the rows its glyphs and its pictures take, and the pictures' count and pixels. With
/// `CORVANE_BENCH_ATLAS=1` the child lists on its error output each picture with the nodes that
/// draw it, and what the atlas held whenever it grew.
void SharedAtlasAtTheTable(benchmark::State& state) {
    std::string error;
    const fs::path& saved = SavedTable(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double side = 0, glyphRows = 0, imageRows = 0, pictures = 0, kilopixels = 0, grown = 0;
    for (auto _ : state) {
        bench::Folder data("atlas");
        CopyFolder(saved, data.path);
        auto env = Display::shared().env;
        env.insert(env.end(), {"SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
        bench::Child child({g_self, "--child", "atlas", data.path.string()}, env,
                           std::getenv("CORVANE_BENCH_ATLAS") != nullptr);
        std::string line;
        if (!child.ReadLine(line, 120) || std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf", &side, &glyphRows,
                                                      &imageRows, &pictures, &kilopixels, &grown) != 6) {
            state.SkipWithError("the resumed table never settled");
            return;
        }
        child.Kill();
    }
    state.counters["side"] = side;
    state.counters["glyphRows"] = glyphRows;
    state.counters["pictureRows"] = imageRows;
    state.counters["pictures"] = pictures;
    state.counters["pictureKilopixels"] = kilopixels;
    state.counters["growths"] = grown;
}

// ---- the starts, run as children of the benchmark

/// Runs the app as the game's own loop does (pumps, ticks on the device's clock, presents drawn
/// frames, paces) until `done`, then answers the moments of its first picture and of `done`.
template <class Done>
int RunUntil(const fs::path& data, bool consented, Done done) {
    bench::App app;
    std::string error;
    if (!app.Open(data, false, false, error, bench::App::DefaultStart(), consented)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& loop = EngineLoop::instance();
    // The window's launch colour is its first picture; the game's own first frame follows.
    double last = app.host.realtime(), picture = -1, pictureCpu = -1, screen = -1;
    if (app.host.launchShown()) picture = app.hostUp, pictureCpu = app.hostUpCpu;
    for (double until = last + 60; app.host.PumpEvents() && app.host.realtime() < until;) {
        double now = app.host.realtime();
        bool drawn = loop.Tick(now - last);
        last = now;
        if (drawn) {
            app.host.Present();
            if (screen < 0) screen = MonotonicSeconds();
            if (picture < 0) picture = screen, pictureCpu = ProcessCpuSeconds();
        }
        if (screen >= 0 && done()) {
            std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", picture, MonotonicSeconds(), pictureCpu,
                        ProcessCpuSeconds(), app.hostUp, app.appUp, screen);
            std::fflush(stdout);
            // The parent ends this process; nothing of a teardown is timed.
            std::_Exit(0);
        }
        loop.WaitForNextFrame();
    }
    return 1;
}

/// The app's own loop on a resumed table: once the table waits on the user and has settled, how
/// many frames a second it runs and draws, and the share of a core it uses meanwhile.
int RunIdle(const fs::path& data) {
    bench::App app;
    std::string error;
    if (!app.Open(data, false, false, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& loop = EngineLoop::instance();
    loop.timeFrames = true;
    double last = app.host.realtime(), settled = -1, cpu0 = 0, frameMs = 0, glMs = 0, presentMs = 0;
    uint64_t ticks0 = 0, drawn0 = 0;
    for (double until = last + 60; app.host.PumpEvents() && app.host.realtime() < until;) {
        double now = app.host.realtime();
        if (loop.Tick(now - last)) {
            const double before = MonotonicSeconds();
            app.host.Present();
            if (ticks0 > 0) {
                glMs += Graphics::glMillisecondsLastFrame();
                presentMs += 1000 * (MonotonicSeconds() - before);
            }
        }
        if (ticks0 > 0) frameMs += loop.lastFrameMs();
        last = now;
        if (settled < 0 && bench::UserAwaited()) settled = now + 5;
        if (settled >= 0 && now >= settled && ticks0 == 0) {
            ticks0 = loop.frameCount(), drawn0 = loop.framesDrawn(), cpu0 = ProcessCpuSeconds();
            settled = now;
        } else if (ticks0 > 0 && now >= settled + 10) {
            const double span = now - settled;
            const double ticks = double(loop.frameCount() - ticks0), drawn = double(loop.framesDrawn() - drawn0);
            std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", ticks / span, drawn / span,
                        100 * (ProcessCpuSeconds() - cpu0) / span, ticks > 0 ? frameMs / ticks : 0,
                        drawn > 0 ? glMs / drawn : 0, drawn > 0 ? presentMs / drawn : 0,
                        double(Texture::cpuBytesOfAll()) / (1024 * 1024));
            std::fflush(stdout);
            std::_Exit(0);
        }
        loop.WaitForNextFrame();
    }
    return 1;
}

/// The nodes that draw each texture, by the path of their names.
std::unordered_map<const Texture*, std::vector<std::string>> DrawersOfTextures() {
    std::unordered_map<const Texture*, std::vector<std::string>> out;
    auto& scenes = SceneManager::instance();
    for (size_t i = 0; i < scenes.sceneCount(); ++i)
        for (Node* root : scenes.GetSceneAt(i).rootNodes())
            for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) {
                std::string path;
                for (const Node* n = &g->node(); n; n = n->parent()) path = "/" + n->name() + path;
                if (auto* rt = g->rectTransform()) {
                    // On an overlay canvas world units are the window's pixels.
                    auto c = rt->GetWorldCorners();
                    char size[48];
                    std::snprintf(size, sizeof size, " %.0fx%.0f px", double(std::abs(c[2].x - c[0].x)),
                                  double(std::abs(c[2].y - c[0].y)));
                    path += size;
                }
                if (!g->isActiveAndEnabled()) path += " (inactive)";
                out[g->mainTexture().get()].push_back(path);
            }
    return out;
}

void ListAtlas(const char* title, const std::vector<UITextureAtlas::Placement>& placements, int side, int glyphRows,
               int imageRows, bool withDrawers) {
    std::fprintf(stderr, "== %s: side %d, glyph rows %d, picture rows %d, %zu glyphs\n", title, side, glyphRows,
                 imageRows, GlyphAtlas::instance().glyphCount());
    auto drawers = withDrawers ? DrawersOfTextures() : decltype(DrawersOfTextures()){};
    for (const auto& p : placements) {
        if (!p.source) continue;
        std::fprintf(stderr, "  %-40s %4dx%-4d %s 1/%d idle %llu frames\n", p.source->name.c_str(), p.source->width(),
                     p.source->height(),
                     p.packed   ? "packed "
                     : p.noRoom ? "no room"
                                : "own    ",
                     1 << p.level, static_cast<unsigned long long>(p.framesSinceUse));
        if (auto it = drawers.find(p.source.get()); it != drawers.end())
            for (size_t i = 0; i < it->second.size() && i < 3; ++i)
                std::fprintf(stderr, "      %s\n", it->second[i].c_str());
    }
}

/// The resumed table until it settled, tracing the shared atlas (see SharedAtlasAtTheTable).
int RunAtlas(const fs::path& data) {
    const bool list = std::getenv("CORVANE_BENCH_ATLAS") != nullptr;
    bench::App app;
    std::string error;
    if (!app.Open(data, false, false, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& loop = EngineLoop::instance();
    auto& glyphs = GlyphAtlas::instance();
    double last = app.host.realtime(), settled = -1;
    int grown = 0;
    for (double until = last + 60; app.host.PumpEvents() && app.host.realtime() < until;) {
        const int side = glyphs.width(), glyphRows = glyphs.glyphRows(), imageRows = glyphs.imageRows();
        std::vector<UITextureAtlas::Placement> before;
        if (list) before = UITextureAtlas::Placements();
        double now = app.host.realtime();
        if (loop.Tick(now - last)) app.host.Present();
        last = now;
        if (glyphs.width() != side) {
            ++grown;
            if (list) ListAtlas("before a growth", before, side, glyphRows, imageRows, false);
        }
        if (settled < 0 && bench::UserAwaited()) settled = now + 5;
        if (settled >= 0 && now >= settled) {
            auto placements = UITextureAtlas::Placements();
            int count = 0;
            double pixels = 0;
            for (const auto& p : placements)
                if (p.source && p.packed)
                    ++count, pixels += double((p.width >> p.level) + 2 * UITextureAtlas::kPadding) *
                                       double((p.height >> p.level) + 2 * UITextureAtlas::kPadding);
            if (list) ListAtlas("settled", placements, glyphs.width(), glyphs.glyphRows(), glyphs.imageRows(), true);
            std::printf("%d %d %d %d %.1f %d\n", glyphs.width(), glyphs.glyphRows(), glyphs.imageRows(), count,
                        pixels / 1000, grown);
            std::fflush(stdout);
            std::_Exit(0);
        }
        loop.WaitForNextFrame();
    }
    return 1;
}

/// A bare GL window, made as the game makes its own, that draws one shaded triangle and shows it.
int RunBare() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    HostOptions o;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_MakeCurrent(window, context);
    const double up = MonotonicSeconds();
    auto compile = [](GLenum kind, const char* source) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "#version 300 es\n"
                                    "in vec2 p; in vec3 c; out vec3 v;\n"
                                    "void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }\n"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                    "#version 300 es\n"
                                    "precision mediump float; in vec3 v; out vec4 o;\n"
                                    "void main() { o = vec4(v, 1.0); }\n"));
    glBindAttribLocation(program, 0, "p");
    glBindAttribLocation(program, 1, "c");
    glLinkProgram(program);
    const float vertices[] = {-0.8f, -0.8f, 1, 0, 0, 0.8f, -0.8f, 0, 1, 0, 0, 0.8f, 0, 0, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    glViewport(0, 0, o.width, o.height);
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    const double picture = MonotonicSeconds(), cpu = ProcessCpuSeconds();
    std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", picture, picture, cpu, cpu, up, up, picture);
    std::fflush(stdout);
    std::_Exit(0);
}

int RunChild(const std::string& mode, const fs::path& data) {
    if (mode == "prepare") {
        std::string error;
        {
            bench::App app;
            if (!app.Open(data, true, true, error, SystemClock().UtcNow()) || !bench::ReachTheUsersTurn(app, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
        }  // quits, and so saves the game in progress
        std::printf("ready\n");
        return 0;
    }
    if (mode == "bare") return RunBare();
    if (mode == "first-picture") return RunUntil(data, false, [] { return true; });
    if (mode == "resume") return RunUntil(data, true, [] { return bench::UserAwaited(); });
    if (mode == "idle") return RunIdle(data);
    if (mode == "atlas") return RunAtlas(data);
    return 2;
}

}  // namespace

BENCHMARK(FirstPicture)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(ResumedTableTakesInput)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(IdleAtTheTable)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(IdleFramesAtTheTable)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SharedAtlasAtTheTable)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    g_self = fs::read_symlink("/proc/self/exe").string();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
