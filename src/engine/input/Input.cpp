/*
 * Collects raw input as it is fed and turns it, once per frame, into a state that game code polls.
 * The Feed functions only queue events in `pending`; BeginFrame clears the previous frame's edges,
 * drains the queue into the touches, buttons, keys and text of the one shared State, and stamps
 * the touch times. Readers look at that state and not at the queue, so a fed event shows only
 * after the next BeginFrame. When a finger or key changes twice between two frames, the second
 * change goes back into the queue, so that polling code can see both steps.
 */
#include "engine/input/Input.h"

#include <array>
#include <deque>

#include "engine/base/Exception.h"

namespace {
enum class EventKind : uint8_t { MouseMove, MouseButton, Touch, Wheel, Key, Text };

// One record serves all kinds, and each kind fills only the fields it needs. For a Wheel event
// `position` carries the scroll delta, not a place on the screen.
struct FedEvent {
    EventKind kind;
    int id = 0;  // finger, button or key
    bool down = false;
    bool repeat = false;
    bool listed = false;  // already in a frame's key and text list
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    std::string text;
};

// Outlives the touch itself, so that the next press of the same finger can continue a tap
// sequence. The very old start time keeps a finger's first press from counting as a repeat.
struct FingerMemory {
    double lastEndTime = -1e9;
    Vector2 lastEndPosition;
    int lastTapCount = 0;
};

constexpr int kMouseButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
    std::deque<FedEvent> pending;
    std::vector<Touch> touches;
    // Must be pushed and erased together with `touches`, since entry i holds the time of the last
    // change of touch i.
    std::vector<double> touchChangedAt;  // parallel to touches
    std::unordered_map<int, FingerMemory> memory;
    Vector2 mouse;
    bool mousePresent = false;
    Vector2 wheel;
    std::string text;
    std::vector<KeyTextEvent> keyText;
    std::array<bool, kMouseButtons> button{}, buttonDown{}, buttonUp{};
    std::array<bool, kKeys> key{}, keyDown{}, keyUp{};
    bool multiTouch = true;
    bool enabled = true;
    bool cancelRequested = false;
    double lastFrame = 0;
    // Shares the holder's life token, not the holder: the token can still be asked whether its
    // owner is alive after the owner has gone.
    std::shared_ptr<LifeToken> keyboardHolder;
};

State& S() {
    static State s;
    return s;
}

int FindTouch(int finger) {
    auto& t = S().touches;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].fingerId == finger) return static_cast<int>(i);
    return -1;
}

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Touches that ended this frame are still listed but not counted here, so with multi-touch off a
// new finger may begin in the frame in which the old one lifts.
int LiveTouches() {
    int n = 0;
    for (auto& t : S().touches)
        if (!Ended(t.phase)) ++n;
    return n;
}

void CancelTouches() {
    auto& s = S();
    for (auto& t : s.touches)
        if (!Ended(t.phase)) {
            t.phase = TouchPhase::Canceled;
            t.deltaPosition = {};
        }
}

/// Applies one finger event; answers false when it must wait for the next frame (the finger
/// already began or ended this frame and is about to change phase again).
bool ApplyFinger(int finger, TouchPhase phase, Vector2 pos, double now, std::vector<int>& changedThisFrame) {
    auto& s = S();
    int idx = FindTouch(finger);
    bool changed = std::find(changedThisFrame.begin(), changedThisFrame.end(), finger) != changedThisFrame.end();
    if (phase == TouchPhase::Began) {
        if (idx >= 0 && !Ended(s.touches[static_cast<size_t>(idx)].phase)) return true;  // already down
        if (idx >= 0) return false;  // ended this frame; begin again next frame
        if (!s.multiTouch && LiveTouches() > 0) return true;
        Touch t;
        t.fingerId = finger;
        t.position = t.rawPosition = pos;
        t.phase = TouchPhase::Began;
        // The interval runs between BeginFrame times, not feed times. A finger that lifts at 10.0
        // with tap count 1 and begins again at 10.2, 10 pixels away, is within 0.3 seconds and 40
        // pixels and gets tap count 2; at 10.5 it would start over at 1.
        auto& mem = s.memory[finger];
        bool repeat = now - mem.lastEndTime <= Input::kMultiTapSeconds &&
                      Vector2::Distance(mem.lastEndPosition, pos) <= Input::kMultiTapPixels;
        t.tapCount = repeat ? mem.lastTapCount + 1 : 1;
        s.touches.push_back(t);
        s.touchChangedAt.push_back(now);
        changedThisFrame.push_back(finger);
        return true;
    }
    if (idx < 0) return true;  // a finger we ignored (multi-touch off) or never saw
    Touch& t = s.touches[static_cast<size_t>(idx)];
    if (Ended(t.phase)) return true;
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        // Several moves in one frame add up: from x = 0 to 3 and then to 5 gives 3 + 2 = 5.
        t.deltaPosition += pos - t.position;
        t.position = pos;
        // A touch that began this frame keeps the phase Began even when it also moves, or readers
        // would miss the press.
        if (t.phase != TouchPhase::Began && t.deltaPosition.sqrMagnitude() > 0) t.phase = TouchPhase::Moved;
        return true;
    }
    // Ended or Canceled: a touch that began this frame ends on the next one, so that every
    // reader sees it down at least once.
    if (changed && t.phase == TouchPhase::Began) return false;
    // The lift may come at a new place, so its last stretch of movement is counted before the
    // phase changes.
    t.deltaPosition += pos - t.position;
    t.position = pos;
    t.phase = phase;
    auto& mem = s.memory[finger];
    mem.lastEndTime = now;
    mem.lastEndPosition = pos;
    mem.lastTapCount = t.tapCount;
    changedThisFrame.push_back(finger);
    return true;
}
}  // namespace

// Includes touches that ended or were cancelled this frame; they leave the list at the next
// BeginFrame.
int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || static_cast<size_t>(index) >= t.size())
        throw ArgumentOutOfRangeException("Touch index out of range");
    return t[static_cast<size_t>(index)];
}

// Refers to the live list, which the next BeginFrame changes; GetTouch hands out a copy instead.
const std::vector<Touch>& Input::touches() { return S().touches; }

Vector2 Input::mousePosition() {
    // Finger 0 may be a real touch, which does not update `mouse`. Once it has left the list, the
    // position falls back to that of the last mouse event.
    int i = FindTouch(0);
    return i >= 0 ? S().touches[static_cast<size_t>(i)].position : S().mouse;
}
bool Input::mousePresent() { return S().mousePresent; }
Vector2 Input::mouseScrollDelta() { return S().wheel; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && S().button[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && S().buttonDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && S().buttonUp[static_cast<size_t>(b)]; }
// The range test comes first because the value indexes a fixed array; Count and anything above it
// read as not pressed.
bool Input::GetKey(KeyCode k) {
    return static_cast<size_t>(k) < kKeys && !keyboardHeld() && S().key[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return static_cast<size_t>(k) < kKeys && !keyboardHeld() && S().keyDown[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return static_cast<size_t>(k) < kKeys && !keyboardHeld() && S().keyUp[static_cast<size_t>(k)];
}
const std::string& Input::inputString() {
    static const std::string nothing;
    return keyboardHeld() ? nothing : S().text;
}

void Input::HoldKeyboard(const Lifetime& holder) { S().keyboardHolder = holder.lifeToken(); }
// Compares tokens, so a former holder that releases late does not end the hold of the one that
// took over.
void Input::ReleaseKeyboard(const Lifetime& holder) {
    if (S().keyboardHolder == holder.lifeToken()) S().keyboardHolder.reset();
}
bool Input::keyboardHeld() {
    auto& holder = S().keyboardHolder;
    // A dead holder is noticed here, on the next query, and dropped; nothing has to be called when
    // it is destroyed.
    if (holder && !holder->alive) holder.reset();
    return holder != nullptr;
}
const std::vector<KeyTextEvent>& Input::keyTextEvents() { return S().keyText; }

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::setMultiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::enabled() { return S().enabled; }
void Input::setEnabled(bool on) {
    auto& s = S();
    if (s.enabled == on) return;
    s.enabled = on;
    // What is queued is dropped at once, but the cancelling waits for BeginFrame, so that the
    // state does not change in the middle of a frame. It still happens if input is switched on
    // again before then.
    if (!on) {
        s.pending.clear();
        s.cancelRequested = true;
    }
}

void Input::FeedMouseMove(Vector2 position) {
    FedEvent e{EventKind::MouseMove};
    e.position = position;
    S().pending.push_back(std::move(e));
}
void Input::FeedMouseButton(int button, bool down, Vector2 position) {
    FedEvent e{EventKind::MouseButton};
    e.id = button;
    e.down = down;
    e.position = position;
    S().pending.push_back(std::move(e));
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    FedEvent e{EventKind::Touch};
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    S().pending.push_back(std::move(e));
}
void Input::FeedWheel(Vector2 delta) {
    FedEvent e{EventKind::Wheel};
    e.position = delta;
    S().pending.push_back(std::move(e));
}
void Input::FeedKey(KeyCode key, bool down, bool repeat) {
    FedEvent e{EventKind::Key};
    e.id = static_cast<int>(key);
    e.down = down;
    // A release is never marked as a repeat, whatever the caller passes.
    e.repeat = repeat && down;
    S().pending.push_back(std::move(e));
}
void Input::FeedText(std::string_view utf8) {
    FedEvent e{EventKind::Text};
    // Copies the text, since the event is read only at the next BeginFrame and the caller's buffer
    // may be gone by then.
    e.text = std::string(utf8);
    S().pending.push_back(std::move(e));
}
// Leaves the queue alone: events already fed are applied after the cancel, in the same BeginFrame.
void Input::CancelAll() { S().cancelRequested = true; }

// The order matters: drop finished touches, clear the edges, cancel, apply events, then stamp the
// times. `now` must come from one running clock, as tap intervals and touch delta times are
// differences between calls.
void Input::BeginFrame(double now) {
    auto& s = S();
    // Last frame's ended touches go; the rest stand still until an event moves them.
    for (size_t i = s.touches.size(); i-- > 0;) {
        if (Ended(s.touches[i].phase)) {
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.touchChangedAt.erase(s.touchChangedAt.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            s.touches[i].phase = TouchPhase::Stationary;
            s.touches[i].deltaPosition = {};
        }
    }
    s.wheel = {};
    s.text.clear();
    s.keyText.clear();
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);

    // Comes after the edges are cleared, so that the releases it reports last for this frame, and
    // before the queue is drained, so that new presses start from a lifted state.
    if (s.cancelRequested) {
        s.cancelRequested = false;
        CancelTouches();
        for (size_t b = 0; b < kMouseButtons; ++b)
            if (s.button[b]) s.buttonUp[b] = true, s.button[b] = false;
        for (size_t k = 0; k < kKeys; ++k)
            if (s.key[k]) s.keyUp[k] = true, s.key[k] = false;
    }

    std::vector<int> changed;
    std::vector<int> keysChanged;
    // An event that must wait for the next frame holds back the later events of the same finger
    // or key (their order matters), not the others.
    std::deque<FedEvent> deferred;
    std::vector<std::pair<EventKind, int>> blocked;
    auto isBlocked = [&](EventKind k, int id) {
        return std::find(blocked.begin(), blocked.end(), std::pair{k, id}) != blocked.end();
    };
    // Keys and text typed after a press or release that waits wait behind it: a tap that
    // focuses a text box and the letters typed right after it arrive in that order.
    bool pointerWaits = false;
    while (s.enabled && !s.pending.empty()) {
        FedEvent e = std::move(s.pending.front());
        s.pending.pop_front();
        // Mouse button 0 and touches share finger ids.
        EventKind group = e.kind == EventKind::MouseMove || (e.kind == EventKind::MouseButton && e.id == 0)
                              ? EventKind::Touch
                              : e.kind;
        int id = e.kind == EventKind::MouseMove ? 0 : e.id;
        // Wheel and text events belong to no finger or key, so nothing can block them by id.
        bool keyed = group == EventKind::Touch || group == EventKind::Key || group == EventKind::MouseButton;
        bool typed = e.kind == EventKind::Text || e.kind == EventKind::Key;
        if (typed && pointerWaits) {
            deferred.push_back(std::move(e));
            continue;
        }
        // The ordered list takes each press and text once, even when the key's state must wait
        // for the next frame (a key pressed twice between two frames).
        if (typed && !e.listed) {
            // The mark travels with a deferred event. For A pressed, released and pressed again
            // between two frames, both presses are listed in the first frame, while the key's
            // state goes down in the first, up in the second and down again in the third.
            e.listed = true;
            if (e.kind == EventKind::Text)
                s.keyText.push_back({KeyCode::None, e.text, false});
            else if (e.down && e.id > 0 && static_cast<size_t>(e.id) < kKeys)
                s.keyText.push_back({static_cast<KeyCode>(e.id), {}, e.repeat});
        }
        if (keyed && isBlocked(group, id)) {
            if (group == EventKind::Touch || group == EventKind::MouseButton) pointerWaits = true;
            deferred.push_back(std::move(e));
            continue;
        }
        bool applied = true;
        switch (e.kind) {
            case EventKind::MouseMove:
                s.mouse = e.position;
                s.mousePresent = true;
                applied = ApplyFinger(0, TouchPhase::Moved, e.position, now, changed);
                break;
            case EventKind::MouseButton: {
                if (e.id == 0) {
                    applied = ApplyFinger(0, e.down ? TouchPhase::Began : TouchPhase::Ended, e.position, now, changed);
                }
                // Button 0 must stay in step with finger 0: if the finger's change waits, the
                // button's change waits with it.
                if (!applied) break;
                s.mouse = e.position;
                s.mousePresent = true;
                if (e.id >= 0 && e.id < kMouseButtons) {
                    auto b = static_cast<size_t>(e.id);
                    // Edges are set only on a real change, so a second press of a held button
                    // gives none. Buttons 1 and 2 do not wait: a click between two frames sets
                    // both edges while `button` reads false.
                    if (e.down && !s.button[b]) s.buttonDown[b] = true;
                    if (!e.down && s.button[b]) s.buttonUp[b] = true;
                    s.button[b] = e.down;
                }
                break;
            }
            case EventKind::Touch:
                applied = ApplyFinger(e.id, e.phase, e.position, now, changed);
                break;
            case EventKind::Wheel:
                s.wheel += e.position;
                break;
            case EventKind::Key: {
                if (e.id <= 0 || static_cast<size_t>(e.id) >= kKeys) break;
                auto k = static_cast<size_t>(e.id);
                // A key that goes down and up between two frames is seen down in one, up in the next.
                if (std::find(keysChanged.begin(), keysChanged.end(), e.id) != keysChanged.end()) {
                    applied = false;
                    break;
                }
                // Only a real change enters `keysChanged`. Keyboard repeats of a held key do not,
                // so a release that follows them can still apply in this frame.
                if (e.down && !s.key[k]) s.keyDown[k] = true, keysChanged.push_back(e.id);
                if (!e.down && s.key[k]) s.keyUp[k] = true, keysChanged.push_back(e.id);
                s.key[k] = e.down;
                break;
            }
            case EventKind::Text:
                s.text += e.text;
                break;
        }
        if (!applied) {
            if (group == EventKind::Touch || group == EventKind::MouseButton) pointerWaits = true;
            // Later events with the same group and id now wait too; otherwise a move could
            // overtake the release that was fed before it.
            blocked.emplace_back(group, id);
            deferred.push_back(std::move(e));
        }
    }
    // Taken from the back and pushed to the front, so the deferred events keep their order and
    // come before anything fed later.
    while (!deferred.empty()) {
        s.pending.push_front(std::move(deferred.back()));
        deferred.pop_back();
    }
    // While off, events fed in the meantime are discarded, and only touches that have ended or
    // been cancelled stay listed for this frame.
    if (!s.enabled) {
        s.pending.clear();
        s.touches.erase(
            std::remove_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return !Ended(t.phase); }),
            s.touches.end());
        s.touchChangedAt.resize(s.touches.size());
    }
    // A stationary touch keeps its old stamp. One that moves at 1.0, rests, and moves again at
    // 1.25 gets a delta time of 0.25; one that just began gets 0.
    for (size_t i = 0; i < s.touches.size(); ++i) {
        if (s.touches[i].phase != TouchPhase::Stationary) {
            s.touches[i].deltaTime = static_cast<float>(now - s.touchChangedAt[i]);
            s.touchChangedAt[i] = now;
        }
    }
    s.lastFrame = now;
}

void Input::Reset() { S() = State{}; }
