#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class AudioClip;
class AudioSource;
class Component;

/// The sound of a control whose click was accepted: the AudioSource on the control's own node.
/// A click's handlers that start a sound of their own stand in for it, so a press sounds once.
/// The app routes it (its sound setting, a voice that outlives the window the click closes); with
/// no route the node's source plays it and any sound started meanwhile counts as the handlers'.
namespace ClickSound {
struct Route {
    std::function<void(const Shared<AudioClip>& clip, float volume, float pitch)> play;
    /// A running count of the sounds the app's handlers started.
    std::function<uint64_t()> soundsStarted;
};
void SetRoute(Route route);

struct Pending {
    Ref<AudioSource> source;
    Shared<AudioClip> clip;
    float volume = 1, pitch = 1;
    uint64_t mark = 0;
};
/// Notes the control's sound, when its node has an enabled, unmuted source with a clip.
Pending Begin(const Component& control);
/// Sounds it, unless the handlers run since `Begin` started one.
void End(const Pending& pending);

/// Runs the click's handlers between the two.
template <class Click>
void Around(const Component& control, Click&& click) {
    Pending pending = Begin(control);
    std::forward<Click>(click)();
    End(pending);
}
}  // namespace ClickSound
