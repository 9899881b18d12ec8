// The monkey's wider hand: every kind of input a desktop window takes, where its plain steps only
// tap, drag, wait, go back, turn and pause. Kept apart so that the plain steps, and the seeds
// recorded with them, stay as they were.
#include "DriveScreen.h"
#include "Driver.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DriveClock.h"
#include "engine/base/Random.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"

namespace {

struct KeyPair {
    KeyCode key;
    SDL_Keycode sdl;
};

constexpr KeyPair kKeys[] = {
    {KeyCode::Escape, SDLK_ESCAPE},
    {KeyCode::Return, SDLK_RETURN},
    {KeyCode::Backspace, SDLK_BACKSPACE},
    {KeyCode::Delete, SDLK_DELETE},
    {KeyCode::Tab, SDLK_TAB},
    {KeyCode::Space, SDLK_SPACE},
    {KeyCode::Left, SDLK_LEFT},
    {KeyCode::Right, SDLK_RIGHT},
    {KeyCode::Up, SDLK_UP},
    {KeyCode::Down, SDLK_DOWN},
    {KeyCode::Home, SDLK_HOME},
    {KeyCode::End, SDLK_END},
    {KeyCode::LeftShift, SDLK_LSHIFT},
    {KeyCode::RightShift, SDLK_RSHIFT},
    {KeyCode::LeftControl, SDLK_LCTRL},
    {KeyCode::RightControl, SDLK_RCTRL},
    {KeyCode::A, SDLK_a},
    {KeyCode::C, SDLK_c},
    {KeyCode::V, SDLK_v},
    {KeyCode::X, SDLK_x},
    {KeyCode::Z, SDLK_z},
    {KeyCode::F1, SDLK_F1},
    {KeyCode::F12, SDLK_F12},
};

// What people type and paste: plain words, digits, accents, other scripts, emoji with joiners
// and skin tones, combining marks, invisible characters, markup and format strings, breaks.
const char* const kTexts[] = {
    "a",
    "Bo",
    "Mireille",
    "  ",
    "0123456789",
    "-12.5e3",
    "Zo\xC3\xAB J\xC3\xBCrgen",
    "\xE5\x90\x8D\xE5\x89\x8D\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
    "\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
    "e\xCC\x81\xCC\x81\xCC\x81\xCC\x81",
    "\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF",
    "<b>bold</b> <color=red>x</color>",
    "{0} %s %n %d {name}",
    "x\ty",
    "line\nbreak\r\n",
    "'; DROP TABLE players; --",
    "../../etc/passwd",
    "\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
};

std::string LongText(Random& rng) {
    static const char* const pieces[] = {"W", "\xC3\xA9", "\xF0\x9F\x98\x80", " ", "\xE5\x90\x8D", "9"};
    std::string s;
    int n = rng.Range(40, 400);
    for (int i = 0; i < n; ++i) s += pieces[rng.Range(0, 6)];
    return s;
}

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{240, 240},  {320, 480},  {480, 320},   {540, 960},   {960, 540},
                           {768, 1024}, {1024, 768}, {1280, 720},  {1920, 1080}, {1080, 2400},
                           {300, 2000}, {2000, 300}, {2560, 1440}, {3840, 2160}};

void PushWindowEvent(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

bool Driver::MonkeyWildStep(Random& rng, int& restarts, std::string& error) {
    // The app may quit by itself in the middle of any of these; what is left of the step goes nowhere.
    auto w = [&] { return running_ ? static_cast<float>(host_->width()) : 1.0f; };
    auto h = [&] { return running_ ? static_cast<float>(host_->height()) : 1.0f; };
    auto anyPoint = [&](float& x, float& y) {
        x = rng.Range(0.0f, w() - 1);
        y = rng.Range(0.0f, h() - 1);
    };
    // Half the time a control on screen (a button, a toggle, a text box), else anywhere.
    auto aimPoint = [&](float& x, float& y, bool textBoxes) {
        anyPoint(x, y);
        if (!running_ || (!textBoxes && rng.NextBool())) return;
        ScreenReport screen = ReadScreen(host_->width(), host_->height(), true);
        std::vector<const ScreenItem*> pick;
        for (const auto& b : screen.buttons)
            if (!textBoxes || (b.target && b.target->GetComponent<InputField>())) pick.push_back(&b);
        if (pick.empty()) return;
        const ScreenItem* b = pick[static_cast<size_t>(rng.Range(0, static_cast<int>(pick.size())))];
        x = b->box.centerX();
        y = h() - b->box.centerY();
    };
    // Some input comes through the window's own events, as a desktop delivers it.
    auto sdlButton = [&](int button, bool down, float x, float y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<uint8_t>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(h() - y);
        SDL_PushEvent(&e);
    };
    auto key = [&](const KeyPair& k, bool down, bool repeat, bool viaWindow) {
        if (viaWindow) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = repeat ? 1 : 0;
            e.key.keysym.sym = k.sdl;
            SDL_PushEvent(&e);
        } else {
            Input::FeedKey(k.key, down, repeat);
        }
    };
    auto anyKey = [&]() -> const KeyPair& { return kKeys[rng.Range(0, static_cast<int>(std::size(kKeys)))]; };
    auto anySize = [&]() -> Size {
        if (rng.Range(0, 3) == 0) return {rng.Range(240, 2561), rng.Range(240, 2561)};
        return kSizes[rng.Range(0, static_cast<int>(std::size(kSizes)))];
    };
    auto text = [&]() -> std::string {
        if (rng.Range(0, 8) == 0) return LongText(rng);
        return kTexts[rng.Range(0, static_cast<int>(std::size(kTexts)))];
    };

    // The game itself may have sent the app to the background (back at the home screen): the
    // user brings the window back after a while, the loop running no frames meanwhile.
    if (host_->isPaused()) {
        int frames = rng.Range(1, 120);
        for (int i = 0; i < frames && host_->isPaused(); ++i) {
            clock_->AdvanceSeconds(kFrameSeconds);
            host_->PumpEvents();
        }
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        Step();
        return true;
    }
    int roll = rng.Range(0, 100);
    // The kind of each step, for finding the one that went wrong.
    if (options_.verbose) std::fprintf(stderr, "monkey step: %d\n", roll);
    float x, y;
    if (roll < 12) {
        aimPoint(x, y, false);
        Press(x, y);
        Release(x, y);
    } else if (roll < 16) {
        // A double or triple tap, quicker than a frame apart or a frame apart.
        aimPoint(x, y, false);
        int taps = rng.Range(2, 4);
        bool sameFrame = rng.NextBool();
        for (int i = 0; i < taps; ++i) {
            Input::FeedMouseMove({x, y});
            Input::FeedMouseButton(0, true, {x, y});
            if (!sameFrame) Step();
            Input::FeedMouseButton(0, false, {x, y});
            if (!sameFrame) Step();
        }
        Frames(2);
    } else if (roll < 21) {
        // The right or the middle button, alone or while the left one is down.
        aimPoint(x, y, false);
        int button = rng.NextBool() ? 1 : 2;
        bool withLeft = rng.Range(0, 3) == 0;
        bool viaWindow = rng.NextBool();
        if (withLeft) Press(x, y);
        if (viaWindow) {
            sdlButton(button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE, true, x, y);
            Step();
            sdlButton(button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE, false, x, y);
        } else {
            Input::FeedMouseButton(button, true, {x, y});
            Step();
            Input::FeedMouseButton(button, false, {x, y});
        }
        Step();
        if (withLeft) Release(x, y);
    } else if (roll < 29) {
        // The wheel, a notch or a flick, or a touchpad's fractions, on a list or anywhere.
        aimPoint(x, y, false);
        int turns = rng.Range(1, 12);
        bool viaWindow = rng.NextBool();
        float sideways = rng.Range(0, 4) == 0 ? 1.0f : 0.0f;
        for (int i = 0; i < turns && running_; ++i) {
            float dy = viaWindow ? static_cast<float>(rng.Range(-6, 7)) : rng.Range(-12.0f, 12.0f);
            if (viaWindow) {
                SDL_Event e{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.y = static_cast<int>(dy);
                e.wheel.x = static_cast<int>(sideways * dy);
                e.wheel.direction = rng.Range(0, 4) == 0 ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
                Input::FeedMouseMove({x, y});
                SDL_PushEvent(&e);
            } else {
                Input::FeedMouseMove({x, y});
                Input::FeedWheel({sideways * dy, dy});
            }
            Step();
        }
    } else if (roll < 41) {
        bool viaWindow = rng.NextBool();
        int kind = rng.Range(0, 4);
        if (kind == 0) {
            const KeyPair& k = anyKey();
            key(k, true, false, viaWindow);
            Step();
            key(k, false, false, viaWindow);
            Step();
        } else if (kind == 1) {
            // Held: the keyboard repeats it.
            const KeyPair& k = anyKey();
            key(k, true, false, viaWindow);
            Step();
            int frames = rng.Range(10, 90);
            for (int i = 0; i < frames; ++i) {
                if (i % 2 == 0) key(k, true, true, viaWindow);
                Step();
            }
            key(k, false, false, viaWindow);
            Step();
        } else if (kind == 2) {
            // With Control or Shift: select all, copy, cut, paste, undo.
            const KeyPair& mod = kKeys[rng.NextBool() ? 14 : 12];
            const KeyPair& k = kKeys[rng.Range(16, 21)];
            key(mod, true, false, viaWindow);
            Step();
            key(k, true, false, viaWindow);
            Step();
            key(k, false, false, viaWindow);
            key(mod, false, false, viaWindow);
            Step();
        } else {
            // A burst between two frames.
            int n = rng.Range(2, 8);
            for (int i = 0; i < n; ++i) {
                const KeyPair& k = anyKey();
                key(k, true, false, viaWindow);
                key(k, false, false, viaWindow);
            }
            Frames(2);
        }
    } else if (roll < 51) {
        // Typing, into a text box when one is on screen.
        if (!InputField::focused() && rng.Range(0, 5) != 0) {
            aimPoint(x, y, true);
            Press(x, y);
            Release(x, y);
        }
        int pieces = rng.Range(1, 4);
        for (int i = 0; i < pieces && running_; ++i) {
            std::string t = text();
            if (rng.NextBool()) {
                Input::FeedText(t);
                Step();
            } else {
                // A character at a time, as fingers type (UTF-8 kept whole).
                for (size_t at = 0; at < t.size() && running_;) {
                    size_t len = 1;
                    while (at + len < t.size() && (static_cast<unsigned char>(t[at + len]) & 0xC0) == 0x80) ++len;
                    Input::FeedText(t.substr(at, len));
                    at += len;
                    if (rng.Range(0, 3) == 0) Step();
                }
                Step();
            }
            if (rng.Range(0, 3) == 0) {
                static constexpr int kEdits[] = {1, 2, 3, 6, 7, 10, 11};  // Return, erasing, arrows, Home, End
                const KeyPair& k = kKeys[kEdits[rng.Range(0, 7)]];
                int times = rng.Range(1, 20);
                for (int j = 0; j < times; ++j) {
                    key(k, true, j > 0, false);
                    Step();
                }
                key(k, false, false, false);
                Step();
            }
        }
    } else if (roll < 57) {
        // A press held for seconds, still or trembling, let go where it began or elsewhere.
        aimPoint(x, y, false);
        Press(x, y);
        int frames = rng.Range(60, 360);
        bool tremble = rng.NextBool();
        for (int i = 0; i < frames && running_; ++i) {
            if (tremble && i % 10 == 0)
                Move(x + rng.Range(-3.0f, 3.0f), y + rng.Range(-3.0f, 3.0f));
            else
                Step();
        }
        if (rng.Range(0, 3) == 0) anyPoint(x, y);
        Release(x, y);
    } else if (roll < 63) {
        // A drag that leaves the window, let go outside or after coming back.
        aimPoint(x, y, false);
        float x1 = rng.NextBool() ? rng.Range(-400.0f, -1.0f) : w() + rng.Range(1.0f, 400.0f);
        float y1 = rng.Range(-400.0f, h() + 400);
        if (rng.NextBool()) std::swap(x1, y1), x1 = rng.Range(-400.0f, w() + 400);
        Press(x, y);
        for (int s = 1; s <= 8; ++s) Move(x + (x1 - x) * s / 8, y + (y1 - y) * s / 8);
        Frames(rng.Range(0, 30));
        if (rng.NextBool())
            Move(x, y);
        else if (rng.NextBool())
            Input::CancelAll();  // the desktop took the pointer away
        Release(x1, y1);
    } else if (roll < 71) {
        // A second pointer: a finger beside the mouse, fingers alone, a pinch, a cancelled touch.
        int kind = rng.Range(0, 4);
        float x2, y2;
        aimPoint(x, y, false);
        anyPoint(x2, y2);
        if (kind == 0) {
            Press(x, y);
            Input::FeedTouch(1, TouchPhase::Began, {x2, y2});
            Step();
            for (int s = 1; s <= 4; ++s) {
                Input::FeedMouseMove({x + s * 7.0f, y});
                Input::FeedTouch(1, TouchPhase::Moved, {x2 - s * 7.0f, y2});
                Step();
            }
            if (rng.NextBool()) {
                Release(x, y);
                Input::FeedTouch(1, TouchPhase::Ended, {x2, y2});
            } else {
                Input::FeedTouch(1, TouchPhase::Ended, {x2, y2});
                Step();
                Release(x, y);
            }
            Step();
        } else if (kind == 1) {
            int finger = rng.Range(1, 5);
            Input::FeedTouch(finger, TouchPhase::Began, {x, y});
            Step();
            Input::FeedTouch(finger, TouchPhase::Ended, {x, y});
            Step();
        } else if (kind == 2) {
            Input::FeedTouch(1, TouchPhase::Began, {x, y});
            Input::FeedTouch(2, TouchPhase::Began, {x2, y2});
            Step();
            for (int s = 1; s <= 10; ++s) {
                float t = s / 10.0f;
                Input::FeedTouch(1, TouchPhase::Moved, {x + (x2 - x) * t * 0.4f, y + (y2 - y) * t * 0.4f});
                Input::FeedTouch(2, TouchPhase::Moved, {x2 - (x2 - x) * t * 0.4f, y2 - (y2 - y) * t * 0.4f});
                Step();
            }
            Input::FeedTouch(2, TouchPhase::Ended, {x2, y2});
            Step();
            Input::FeedTouch(1, TouchPhase::Ended, {x, y});
            Step();
        } else {
            int finger = rng.Range(0, 3);
            if (finger == 0)
                Press(x, y);
            else
                Input::FeedTouch(finger, TouchPhase::Began, {x, y});
            Step();
            Input::FeedTouch(finger, TouchPhase::Moved, {x2, y2});
            Step();
            Input::FeedTouch(finger, TouchPhase::Canceled, {x2, y2});
            Step();
        }
    } else if (roll < 77) {
        // Input during a resize: the window changes under a held press, or between two taps.
        aimPoint(x, y, false);
        Size s = anySize();
        if (rng.NextBool()) {
            Press(x, y);
            if (running_) SetSize(s.w, s.h);
            Move(x + 10, y - 10);
            Release(x + 10, y - 10);
        } else {
            Input::FeedMouseMove({x, y});
            Input::FeedMouseButton(0, true, {x, y});
            Input::FeedMouseButton(0, false, {x, y});
            if (running_) SetSize(s.w, s.h);
            Step();
            anyPoint(x, y);
            Press(x, y);
            Release(x, y);
        }
    } else if (roll < 82) {
        // Focus lost and regained, sometimes in the middle of a press, with clicks while away.
        bool holding = rng.NextBool();
        aimPoint(x, y, false);
        if (holding) Press(x, y);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        Step();
        int frames = rng.Range(1, 60);
        for (int i = 0; i < frames && running_; ++i) {
            if (rng.Range(0, 20) == 0) {
                anyPoint(x, y);
                Press(x, y);
                Release(x, y);
            }
            Step();
        }
        if (holding) Release(x, y);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        Step();
    } else if (roll < 87) {
        // Minimised, as the window's loop runs then: no frames, only the window's events, until shown.
        if (rng.NextBool()) {
            aimPoint(x, y, false);
            Press(x, y);
        }
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        int frames = rng.Range(1, 600);
        for (int i = 0; i < frames && running_ && (i == 0 || host_->isPaused()); ++i) {
            clock_->AdvanceSeconds(kFrameSeconds);
            host_->PumpEvents();
        }
        if (running_ && rng.Range(0, 3) == 0) {
            const KeyPair& k = anyKey();
            key(k, true, false, true);
            key(k, false, false, true);
        }
        uint8_t shown[] = {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MAXIMIZED};
        PushWindowEvent(shown[rng.Range(0, 3)]);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        Step();
        Frames(2);
    } else if (roll < 96) {
        Frames(rng.Range(1, 120));
    } else if (roll < 98) {
        // Back in the middle of a gesture.
        aimPoint(x, y, false);
        Press(x, y);
        Input::FeedKey(KeyCode::Escape, true);
        Move(x + 20, y + 20);
        Input::FeedKey(KeyCode::Escape, false);
        Release(x + 20, y + 20);
    } else {
        // The app ends in the middle of a press, a key held down and text typed.
        aimPoint(x, y, false);
        Press(x, y);
        Input::FeedKey(KeyCode::LeftShift, true);
        Input::FeedText(text());
        StopApp(rng.NextBool());
        ++restarts;
        if (!StartApp(error)) return false;
    }
    return true;
}
