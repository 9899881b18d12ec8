#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class AnimationClip;
class AnimationBinding;

/// How one clip stands in a ClipPlayer.
struct ClipState {
    Shared<AnimationClip> clip;
    std::string name;
    float time = 0;  // seconds since the clip started, not wrapped
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;  // Default = the clip's own
    bool fresh = false;  // started and not stepped yet: events at its start time still fire

    AnimationWrapMode effectiveWrapMode() const;

    float length() const;
    /// time / length: 1 at the end of a first pass, 2.5 halfway through a third loop.
    float normalizedTime() const;
    void setNormalizedTime(float t);
};

enum class QueueMode : uint8_t { CompleteOthers, PlayNow };
ENUM_NAMES(QueueMode, CompleteOthers, PlayNow)

/// Plays clips on its node: one at a time, queued after each other, or cross-faded. Samples at the
/// engine's animation step (after the updates and routines, before late update) on game time.
/// Events of a clip fire as its time passes them.
class ClipPlayer : public Behaviour {
    CORVANE_OBJECT(ClipPlayer, Behaviour)
  public:
    ClipPlayer();
    ~ClipPlayer() override;

    /// The clip played by Play() with no name, and at enable when `playAutomatically`.
    Shared<AnimationClip> clip;
    std::vector<Shared<AnimationClip>> clips;
    bool playAutomatically = false;
    /// Run on unscaled time (menus that animate while the game is paused).
    bool useUnscaledTime = false;

    /// Adds (or replaces) a clip under a name; the clip's own name when empty.
    void AddClip(const Shared<AnimationClip>& clip, std::string name = {});
    void RemoveClip(const std::string& name);
    int clipCount() const { return static_cast<int>(states_.size()); }
    /// The state of a named clip, or null.
    ClipState* state(const std::string& name);

    /// Plays the default clip / a named clip from its start, stopping the others. Answers false
    /// (and logs a warning) when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    /// Plays after what is playing ends (CompleteOthers) or at once (PlayNow).
    bool PlayQueued(const std::string& name, QueueMode mode = QueueMode::CompleteOthers);
    /// Fades the named clip in and the others out over `fadeLength` seconds.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    /// Stops every clip (their values stay where they are) / one clip.
    void Stop();
    void Stop(const std::string& name);
    /// Rewinds every clip to 0 / one clip.
    void Rewind();
    void Rewind(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    /// Writes the current pose at once (for example after setting a time) without advancing.
    void Sample();

    /// The animation step: advances by `deltaSeconds` and writes the pose. Called by the engine
    /// for every enabled player; tests call it directly.
    void Step(float deltaSeconds);

    /// Re-resolves the tracks after the tree under the node changed.
    void Rebind();

    /// Called once each time a non-looping clip ends by itself (not by Stop).
    Multicast<void(const std::string&)> onClipEnded;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    struct Fade {
        ClipState* state;
        float from, to, duration, elapsed;
    };
    void StopAllBut(ClipState* keep);
    void StartState(ClipState& s);
    void WritePose();
    AnimationBinding& binding();

    std::vector<std::unique_ptr<ClipState>> states_;
    std::vector<std::string> queue_;
    std::vector<Fade> fades_;
    std::unique_ptr<AnimationBinding> binding_;
    std::vector<float> sum_, weight_;
};
