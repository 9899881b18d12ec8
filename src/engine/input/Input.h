#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
ENUM_NAMES(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

/// One finger (or the mouse, as finger 0) as seen in the current frame. Positions are screen
/// pixels, origin at the bottom left, y up, like a camera's pixel rectangle.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // where the finger went down
    Vector2 deltaPosition;  // moved since the previous frame
    float deltaTime = 0;    // since the previous change of this touch
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game reacts to. Escape is the device's back key.
enum class KeyCode : uint16_t {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    C,
    V,
    X,
    Z,
    F1,
    F12,
    Count
};
ENUM_NAMES(KeyCode, None, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End, LeftShift,
           RightShift, LeftControl, RightControl, A, C, V, X, Z, F1, F12, Count)

/// A key press or a piece of typed text, as the frame's ordered list gives them.
struct KeyTextEvent {
    KeyCode key = KeyCode::None;  // None for text
    std::string text;             // UTF-8, for text
    bool repeat = false;          // the key is held and the keyboard repeats it
};

/// Polled input, the same in a window and under the driver. The host feeds raw events between
/// frames (`Feed...`) and calls `BeginFrame` at the input step; everything read during the frame
/// (`touches`, `GetKeyDown`, ...) then describes that frame. Switched off (`enabled` false), it
/// reports no touches, keys or text, as if nothing were pressed.
class Input {
  public:
    // Reading, during a frame.
    static int touchCount();
    /// Throws ArgumentOutOfRangeException for an index outside [0, touchCount()).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// Finger 0's position, or the last mouse position when nothing is pressed.
    static Vector2 mousePosition();
    static bool mousePresent();
    /// Wheel movement this frame; positive y scrolls content down (the wheel turned away).
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// The back key (Escape) went down this frame.
    static bool backPressed() { return GetKeyDown(KeyCode::Escape); }
    /// UTF-8 text typed this frame.
    static const std::string& inputString();
    /// The key presses (repeats too) and typed text of this frame in the order they came, for
    /// text editing: keys pressed several times and text typed between them keep their order,
    /// where `GetKeyDown` sees one press a frame.
    static const std::vector<KeyTextEvent>& keyTextEvents();

    /// A box that takes typing over the whole window holds the keyboard while it is up: then the
    /// polled keys (`GetKey`, `GetKeyDown`, `GetKeyUp`, `backPressed`) and `inputString` read as
    /// untouched, so that what is typed into it moves nothing beneath (the back key above all),
    /// while `keyTextEvents` still lists every key and text for the box and its field. The hold
    /// ends with its holder, or when released; a later holder takes over from an earlier one.
    static void HoldKeyboard(const Lifetime& holder);
    static void ReleaseKeyboard(const Lifetime& holder);
    static bool keyboardHeld();

    /// When off, only the first finger down is reported; the others are ignored until all lift.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);
    static bool enabled();
    /// Switching off cancels the fingers that are down (reported once as Canceled).
    static void setEnabled(bool on);

    // Feeding, by the host or the driver, between frames. Mouse button 0 is finger 0.
    static void FeedMouseMove(Vector2 position);
    static void FeedMouseButton(int button, bool down, Vector2 position);
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void FeedWheel(Vector2 delta);
    /// `repeat`: a key already down, pressed again by the keyboard's repeat.
    static void FeedKey(KeyCode key, bool down, bool repeat = false);
    static void FeedText(std::string_view utf8);
    /// Lifts every finger and key, as when the window loses focus.
    static void CancelAll();

    /// Turns what was fed since the last call into this frame's state. `now` is the real time in
    /// seconds, used for tap counts and touch delta times.
    static void BeginFrame(double now);
    /// Forgets everything (between runs of the app in one process, and between tests).
    static void Reset();

    /// Seconds between two taps of the same finger that count as a double tap, and the distance
    /// in pixels they may lie apart.
    static constexpr double kMultiTapSeconds = 0.3;
    static constexpr float kMultiTapPixels = 40.0f;
};
