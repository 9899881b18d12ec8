/*
 * Lets callers play, queue, query and tint skeleton animations without knowing which component
 * draws them. TavoISkeletonController is the common interface, and the template implements it over
 * a component that offers an animation state and a skeleton; the two concrete controllers add just
 * the time scale. Playing or queueing hands back a TavoSkeletonTrackEntry, through which the
 * caller hears about start, end and named events. The component, its state or its skeleton may be
 * absent, in which case queries come back empty and setters do nothing.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/events/KivoEvent.h"

/// A wrapped track entry that reports completion exactly once, and events by name.
class TavoSkeletonTrackEntry : public Lifetime {
  public:
    using OnTrackEntryCompleted = Delegate<void(bool wasInterrupted)>;

    // Subscribes at once, so whatever the entry raised earlier goes unheard.
    explicit TavoSkeletonTrackEntry(Shared<TrackEntry> entry);
    ~TavoSkeletonTrackEntry() override;
    // The entry's callbacks are bound to this object's address; a copy would claim a subscription
    // that it doesn't have.
    TavoSkeletonTrackEntry(const TavoSkeletonTrackEntry&) = delete;
    TavoSkeletonTrackEntry& operator=(const TavoSkeletonTrackEntry&) = delete;

    // May be null. Shared, so the entry stays readable here after its track has moved on.
    Shared<TrackEntry> trackEntry;
    Delegate<void()> onStarted;
    OnTrackEntryCompleted onCompleted;
    // Goes from false to true once and is never reset; it is what limits completion to one report.
    bool hasTriggeredCompletion = false;
    // Held by pointer, so an event keeps its address when other names are added.
    std::map<std::string, std::unique_ptr<KivoEvent<>>> events;

    // Asks the entry itself and not hasTriggeredCompletion, which an interruption also sets.
    bool IsComplete() const { return trackEntry && trackEntry->isComplete(); }
    bool IsLooping() const { return trackEntry && trackEntry->loop; }
    std::string AnimationName() const;
    float AnimationDuration() const;
    void SetOnStartedCallback(Delegate<void()> callback) { onStarted = std::move(callback); }
    // Replaces the earlier callback. One set after completion has been reported is not called.
    void SetOnCompletedCallback(OnTrackEntryCompleted callback) { onCompleted = std::move(callback); }
    KivoEvent<>& GetEventForTrigger(const std::string& name);

  private:
    void HandleStart(TrackEntry&);
    void HandleInterrupt(TrackEntry&);
    void HandleComplete(TrackEntry&);
    void HandleEvent(TrackEntry&, const SkeletonEvent& e);
    void HandleDispose(TrackEntry&);
    void TriggerCompletion(bool wasInterrupted);
    void CleanUp();
    // True from a successful subscription until CleanUp, which uses it to unsubscribe just once.
    bool subscribed_ = false;
};

/// What the card-game layer asks of either kind of skeleton component.
class TavoISkeletonController {
  public:
    virtual ~TavoISkeletonController() = default;
    virtual bool IsAnyTrackPlayingAnimation(std::string_view name) = 0;
    virtual bool IsTrackPlayingAnimation(std::string_view name, int trackIndex) = 0;
    virtual bool HasAnimationWithName(std::string_view name) = 0;
    // Returns null if nothing could be started. The wrapper unsubscribes when destroyed, so keep
    // the pointer for as long as the callbacks are wanted.
    virtual std::shared_ptr<TavoSkeletonTrackEntry> PlayAnimationImmediately(std::string_view name, int track,
                                                                             bool loop, bool noBlend) = 0;
    virtual std::shared_ptr<TavoSkeletonTrackEntry> EnqueueAnimation(std::string_view name, int track, bool loop,
                                                                     float delay) = 0;
    virtual std::vector<std::string> GetAllAnimationNames() = 0;
    virtual void StopAnimationsOnTrack(int track) = 0;
    virtual void StopAllAnimations() = 0;
    virtual void SetSkeletonScale(float x, float y) = 0;
    virtual void SetAlpha(float a) = 0;
};

/// The shared body of the two controllers; `T` is the skeleton component.
template <class T>
class TavoSkeletonController : public Behaviour, public TavoISkeletonController {
  public:
    // Set by reflection or found by OnCreated; each use checks it for null.
    Ref<T> skeletonComponent;
    Ref<MeshRenderer> meshRenderer;

    bool IsAnyTrackPlayingAnimation(std::string_view name) override {
        return static_cast<bool>(GetTrackWithPlayingAnimation(name));
    }
    bool IsTrackPlayingAnimation(std::string_view name, int trackIndex) override {
        Shared<TrackEntry> e = GetTrackWithIndex(trackIndex);
        return e && e->animation && e->animation->name == name;
    }
    // Searches by the entry's own index instead of subscripting the list, so null slots are
    // skipped and an unknown or negative index simply finds nothing.
    Shared<TrackEntry> GetTrackWithIndex(int trackIndex) {
        AnimationState* s = state();
        if (!s) return {};
        for (const Shared<TrackEntry>& e : s->tracks())
            if (e && e->trackIndex == trackIndex) return e;
        return {};
    }
    // If several tracks play the same animation, the first in the list is returned.
    Shared<TrackEntry> GetTrackWithPlayingAnimation(std::string_view name) {
        AnimationState* s = state();
        if (!s) return {};
        for (const Shared<TrackEntry>& e : s->tracks())
            if (e && e->animation && e->animation->name == name) return e;
        return {};
    }
    bool HasAnimationWithName(std::string_view name) override { return GetAnimationWithName(name) != nullptr; }
    // The result points into the skeleton data's own list, and the local handle to that data ends
    // with the call. Use it at once and don't keep it across a change of skeleton.
    const AnimationData* GetAnimationWithName(std::string_view name) {
        Shared<SkeletonData> d = data();
        if (!d) return nullptr;
        for (const AnimationData& a : d->animations)
            if (a.name == name) return &a;
        return nullptr;
    }
    std::vector<std::string> GetAllAnimationNames() override {
        std::vector<std::string> out;
        if (Shared<SkeletonData> d = data())
            for (const AnimationData& a : d->animations) out.push_back(a.name);
        return out;
    }
    std::shared_ptr<TavoSkeletonTrackEntry> PlayAnimationImmediately(std::string_view name, int track, bool loop,
                                                                     bool noBlend) override {
        if (!skeletonComponent) return {};
        // The component may not have built its state yet, so it is initialised on demand, and the
        // state is fetched and tested again afterwards.
        if (!skeletonComponent->animationState()) skeletonComponent->Initialize(false);
        AnimationState* s = skeletonComponent->animationState();
        if (!s) return {};
        Shared<TrackEntry> e = s->SetAnimation(track, name, loop);
        if (!e) return {};
        // Zero mixing time makes the new animation cut in instead of blending from the previous
        // one. It has to be set before the step below, which would otherwise run with the default
        // mix.
        if (noBlend) e->mixDuration = 0;
        // Steps the component without advancing time, so the change needn't wait for the next
        // timed step.
        skeletonComponent->Step(0);
        return std::make_shared<TavoSkeletonTrackEntry>(e);
    }
    // Unlike PlayAnimationImmediately, this doesn't initialise the component: without an animation
    // state it returns null and nothing is queued.
    std::shared_ptr<TavoSkeletonTrackEntry> EnqueueAnimation(std::string_view name, int track, bool loop,
                                                             float delay) override {
        AnimationState* s = state();
        if (!s) return {};
        Shared<TrackEntry> e = s->AddAnimation(track, name, loop, delay);
        return e ? std::make_shared<TavoSkeletonTrackEntry>(e) : nullptr;
    }
    void StopAnimationsOnTrack(int track) override {
        if (AnimationState* s = state()) s->ClearTrack(track);
    }
    void StopAllAnimations() override {
        if (AnimationState* s = state()) s->ClearTracks();
    }
    void SetSkeletonScale(float x, float y) override {
        if (Skeleton* k = skeleton()) {
            // Scales the skeleton itself; the node's transform is left alone.
            k->scaleX = x;
            k->scaleY = y;
        }
    }
    void SetSkeletonSkin(std::string_view name) {
        if (Skeleton* k = skeleton()) k->SetSkin(name);
    }
    void SetRGB(float r, float g, float b) {
        // Carries the current alpha over, so recolouring in the middle of a fade doesn't make the
        // skeleton jump back to opaque.
        if (Skeleton* k = skeleton()) k->color = Color(r, g, b, k->color.a);
    }
    void SetAlpha(float a) override {
        // Touches alpha alone, leaving the tint from SetRGB as it is.
        if (Skeleton* k = skeleton()) k->color.a = a;
    }
    // Not part of TavoISkeletonController, so code that holds just the interface can't change the
    // speed.
    virtual void SetTimeScale(float scale) = 0;

  protected:
    void OnCreated() override {
        // References that are already set win; the search below the node fills in just the missing
        // ones.
        if (!skeletonComponent) skeletonComponent = node().template GetComponentInChildren<T>(true);
        if (!meshRenderer) meshRenderer = node().template GetComponentInChildren<MeshRenderer>(true);
    }
    // Null covers both a missing component and one without a state, so callers need a single test.
    AnimationState* state() const { return skeletonComponent ? skeletonComponent->animationState() : nullptr; }
    Skeleton* skeleton() const { return skeletonComponent ? skeletonComponent->skeleton() : nullptr; }
    Shared<SkeletonData> data() const { return skeleton() ? skeleton()->data() : Shared<SkeletonData>{}; }
};

/// The controller of a skeleton drawn on a canvas.
class TavoSkeletonGraphicController : public TavoSkeletonController<SkeletonGraphic> {
    CORVANE_OBJECT(TavoSkeletonGraphicController, Behaviour)
  public:
    void SetTimeScale(float scale) override {
        if (skeletonComponent) skeletonComponent->timeScale = scale;
    }
};

/// The controller of a skeleton animated in the world.
class TavoSkeletonAnimationController : public TavoSkeletonController<SkeletonAnimation> {
    CORVANE_OBJECT(TavoSkeletonAnimationController, Behaviour)
  public:
    void SetTimeScale(float scale) override {
        if (skeletonComponent) skeletonComponent->timeScale = scale;
    }
};

/// Fades a skeleton's alpha.
class TavoSkeletonAlphaTweener : public KivoTweenerBase {
  public:
    TavoSkeletonAlphaTweener(TavoISkeletonController* target, float from, float to, float duration, float delay,
                             TweenEasing easing, OnTweenCompletedCallback onComplete, PlayStyle style,
                             Shared<AnimationCurve> curve, float runtime);
    // A plain pointer that the tweener doesn't own: the controller must outlive the tween, or this
    // must be set to null, which makes PerformTween skip its step.
    TavoISkeletonController* target = nullptr;
    float from() const { return from_; }
    // PerformTween reads both ends at each step, so a change made during a tween shows from the
    // next step on.
    void setFrom(float v) { from_ = v; }
    float to() const { return to_; }
    void setTo(float v) { to_ = v; }

  protected:
    void PerformTween(float factor, bool isFinished) override;

  private:
    float from_ = 0, to_ = 1;
};

/// Skeleton data as the card-game layer names it.
class TavoSkeletonDataAsset : public SkeletonDataAsset {
    CORVANE_OBJECT(TavoSkeletonDataAsset, SkeletonDataAsset)
};

/// A canvas skeleton whose data is given at run time.
class TavoSkeletonGraphic : public SkeletonGraphic {
    CORVANE_OBJECT(TavoSkeletonGraphic, SkeletonGraphic)
  public:
    // Replaces the current data and resets the skin to "default", so a skin chosen earlier has to
    // be chosen again.
    void AssignSkeleton(Shared<SkeletonDataAsset> asset, std::string_view startingAnimation);
    void PlayAnimation(std::string_view name);
};
