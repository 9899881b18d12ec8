#pragma once
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/KivoIUpdatable.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "util/containers/KivoPool.h"

class AnimationCurve;
class Material;
class Mesh;
class KivoTweenerBase;

/// How a target is held by the tweeners that animate it: scene objects weakly, plain shared
/// objects (materials, meshes) by shared ownership.
template <class T>
struct KivoTweenTargetHandle {
    using type = Ref<T>;
};
template <>
struct KivoTweenTargetHandle<Material> {
    using type = Shared<Material>;
};
template <>
struct KivoTweenTargetHandle<Mesh> {
    using type = Shared<Mesh>;
};

/// A tweener that animates one object of exactly type T; the manager's target queries use it.
template <class T>
class KivoITargetTweener {
  public:
    using TargetHandle = typename KivoTweenTargetHandle<T>::type;
    virtual ~KivoITargetTweener() = default;
    virtual TargetHandle target() const = 0;
};

/// A tweener seen through its value: where it comes from, where it goes, and where it is now.
template <class V>
class KivoIValueTweener {
  public:
    virtual ~KivoIValueTweener() = default;
    virtual V from() const = 0;
    virtual void setFrom(V v) = 0;
    virtual V to() const = 0;
    virtual void setTo(V v) = 0;
    virtual V value() const = 0;
};

/// A list of callbacks exposed as an event: add appends (an unset callback is ignored, the same
/// one may be added twice), remove takes out the first equal entry.
template <class D>
class KivoTweenerEvent {
  public:
    explicit KivoTweenerEvent(std::vector<D>& list) : list_(&list) {}
    KivoTweenerEvent(const KivoTweenerEvent&) = delete;
    KivoTweenerEvent& operator=(const KivoTweenerEvent&) = delete;

    void Add(D callback) {
        if (callback.isSet()) list_->push_back(std::move(callback));
    }
    void Remove(const D& callback) {
        for (auto it = list_->begin(); it != list_->end(); ++it)
            if (*it == callback) {
                list_->erase(it);
                return;
            }
    }
    KivoTweenerEvent& operator+=(D callback) {
        Add(std::move(callback));
        return *this;
    }
    KivoTweenerEvent& operator-=(const D& callback) {
        Remove(callback);
        return *this;
    }

  private:
    std::vector<D>* list_;
};

/// The timing face of a tweener, for code that sets it up without knowing its class.
class KivoITweener {
  public:
    enum class PlayStyle : int32_t { Once = 0, Loop = 1, PingPong = 2, PingPongOnce = 3 };
    // The numbers are stored in assets.
    enum class TweenEasing : int32_t {
        Linear = 0,
        BackIn = 1,
        BackOut = 2,
        BackInOut = 3,
        CubeIn = 4,
        CubeOut = 5,
        CubeInOut = 6,
        ElasticIn = 7,
        ElasticOut = 8,
        ElasticInOut = 9,
        ExpoIn = 10,
        ExpoOut = 11,
        ExpoInOut = 12,
        QuadIn = 13,
        QuadOut = 14,
        QuadInOut = 15,
        SineIn = 16,
        SineOut = 17,
        SineInOut = 18,
        IOSEaseIn = 19,
        IOSEaseOut = 20,
        IOSEaseInOut = 21,
        QuarticIn = 22,
        QuarticOut = 23,
        QuarticInOut = 24,
    };
    using OnTweenCompletedCallback = Delegate<void()>;

    virtual ~KivoITweener() = default;
    virtual PlayStyle style() const = 0;
    virtual void setStyle(PlayStyle v) = 0;
    virtual TweenEasing easing() const = 0;
    virtual void setEasing(TweenEasing v) = 0;
    virtual const Shared<AnimationCurve>& animationCurve() const = 0;
    virtual void setAnimationCurve(Shared<AnimationCurve> v) = 0;
    virtual float delay() const = 0;
    virtual void setDelay(float v) = 0;
    virtual float duration() const = 0;
    virtual void setDuration(float v) = 0;
    virtual void SetOnTweenCompleted(OnTweenCompletedCallback callback) = 0;
};

/// Drives one value from its start (factor 0) to its end (factor 1) over a duration, after an
/// optional delay, on game time. Subclasses only turn an eased factor into a value on their
/// target (PerformTween). Tweeners live in Shared handles: `Start` hands this very object to the
/// tween manager, which keeps it while it runs.
class KivoTweenerBase : public Lifetime,
                        public std::enable_shared_from_this<KivoTweenerBase>,
                        public KivoITweener,
                        public KivoIUpdatable {
  public:
    static constexpr float TWO_PI = 6.2831854820251465f;
    static constexpr float HALF_PI = 1.5707963705062866f;
    static constexpr float NO_RUNTIME_LIMIT = FLT_MAX;

    using PlayStyle = KivoITweener::PlayStyle;
    using TweenEasing = KivoITweener::TweenEasing;
    using OnTweenBeganCallback = Delegate<void()>;
    using OnTweenCompletedCallback = Delegate<void()>;
    using OnTweenCleanupCallback = Delegate<void(KivoTweenerBase&)>;
    using DoCustomEaseDelType = Delegate<float(float)>;

    KivoTweenerBase();
    KivoTweenerBase(const KivoTweenerBase&) = delete;
    KivoTweenerBase& operator=(const KivoTweenerBase&) = delete;
    ~KivoTweenerBase() override;

    void Init(float argDuration = 1, float argDelay = 0, TweenEasing argEasingStyle = TweenEasing::Linear,
              OnTweenCompletedCallback argOnComplete = nullptr, PlayStyle argPlayStyle = PlayStyle::Once,
              Shared<AnimationCurve> argAnimCurve = nullptr, float argRuntime = NO_RUNTIME_LIMIT);

    /// Hands the tweener to the tween manager; without one nothing happens.
    void Start();
    void Remove(bool argTweenValueToEnd = true, bool argCallOnComplete = true);
    /// Rewinds and replays in the given direction; does not register with the manager.
    void Play(bool argPlayForwards);
    void Reset();
    void TogglePlayDirection();
    void SetSpeedMultiplier(float argSpeedTimeScale);
    void SetCurrentTweenFactor(float argTime, bool sampleTween = true);
    void EndTween(bool argTweenValueToEnd, bool argCallOnComplete);
    void SampleTween(float argTweenFactor, bool argIsFinished);

    void DoUpdate(KivoTimeVals timeVals) final;
    void DoFirstUpdate() final {}

    virtual void TweenRemovedFromManager();
    virtual void ReturnToPool() {}
    virtual void CleanupTweenForReuse();
    virtual void OnTweenScheduledToStart() {}

    /// The pools' create and fetch callbacks.
    template <class T>
    static Shared<T> PoolCreate() {
        return MakeShared<T>();
    }
    static void PooledTweenerFetch(KivoTweenerBase& tweener);

    KivoTweenerEvent<OnTweenBeganCallback> onTweenBegan{startCallbacks};
    KivoTweenerEvent<OnTweenCompletedCallback> onTweenCompleted{completeCallbacks};
    KivoTweenerEvent<OnTweenCleanupCallback> onTweenCleanup{cleanupCallbacks};
    void SetOnTweenCompleted(OnTweenCompletedCallback callback) final;
    void ClearOnTweenCompleted() { completeCallbacks.clear(); }

    PlayStyle style() const final { return style_; }
    void setStyle(PlayStyle v) final { style_ = v; }
    TweenEasing easing() const final { return easing_; }
    void setEasing(TweenEasing v) final { easing_ = v; }
    const Shared<AnimationCurve>& animationCurve() const final { return animationCurve_; }
    void setAnimationCurve(Shared<AnimationCurve> v) final { animationCurve_ = std::move(v); }
    float delay() const final { return delay_; }
    void setDelay(float v) final { delay_ = v; }
    float duration() const final { return duration_; }
    void setDuration(float v) final { duration_ = v; }
    float runtimeLimit() const { return runtimeLimit_; }
    void setRuntimeLimit(float v) { runtimeLimit_ = v; }
    bool blockFrameRateLimiter() const { return blockFrameRateLimiter_; }
    void setBlockFrameRateLimiter(bool v) { blockFrameRateLimiter_ = v; }
    float tweenFactor() const { return _tweenFactor; }
    void setTweenFactor(float v);
    bool tweenStarted() const { return tweenStarted_; }
    bool tweenCompleted() const { return tweenCompleted_; }
    float tweenAmountPerDelta();
    /// Not completed, and started or waiting in the manager.
    bool tweenRunning() const;
    float runtime() const { return runtime_; }
    float speedTimeScale() const { return speedTimeScale_; }
    bool wasFetchedFromPool() const { return wasFetchedFromPool_; }
    bool autoReturnBackToPool() const { return autoReturnBackToPool_; }

    DoCustomEaseDelType customEaseMethod;

    // Easing table and its forms; pure functions of a float.
    static float EaseValue(TweenEasing argEaseStyle, float argTweenFactor);
    static float BackIn(float t);
    static float BackOut(float t);
    static float BackInOut(float t);
    static float CubeIn(float t);
    static float CubeOut(float t);
    static float CubeInOut(float t);
    static float ElasticIn(float t, float argElasticity);
    static float ElasticOut(float t, float argElasticity);
    static float ElasticInOut(float t, float argElasticity);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float ExpoInOut(float t);
    static float QuadIn(float t);
    static float QuadOut(float t);
    static float QuadInOut(float t);
    static float SineIn(float t);
    static float SineOut(float t);
    static float SineInOut(float t);
    static float IOSEaseIn(float t) { return SineIn(t); }
    static float IOSEaseOut(float t) { return SineOut(t); }
    static float IOSEaseInOut(float t) { return SineInOut(t); }
    static float QuarticIn(float t);
    static float QuarticOut(float t);
    static float QuarticInOut(float t);

  protected:
    virtual void PerformTween(float argTweenFactor, bool argIsFinished) = 0;
    virtual bool IsTweenReadyToEnd() { return true; }

    /// The handle that owns this object; empty for one not made through a Shared handle.
    Shared<KivoTweenerBase> self();

  private:
    friend class KivoTweenManager;

    template <class D, class... A>
    static void Dispatch(std::vector<D>& callbacks, std::vector<D>& scratch, A&... args);
    void RecomputeAmountPerDelta();
    void EndCheck();

    PlayStyle style_ = PlayStyle::Once;
    TweenEasing easing_ = TweenEasing::Linear;
    Shared<AnimationCurve> animationCurve_;
    float delay_ = 0;
    float duration_ = 0;
    bool autoReturnBackToPool_ = false;
    bool wasFetchedFromPool_ = false;
    float runtimeLimit_ = 0;
    float runtime_ = 0;
    float lastKnownDuration = 0;
    float _tweenAmountPerDelta = 0;
    bool _tweenForwards = true;
    float _tweenFactor = 0;
    std::vector<OnTweenCompletedCallback> completeCallbacks, completeCallList;
    std::vector<OnTweenBeganCallback> startCallbacks, startCallList;
    std::vector<OnTweenCleanupCallback> cleanupCallbacks, cleanupCallList;
    bool tweenStarted_ = false;
    bool tweenCompleted_ = false;
    bool blockFrameRateLimiter_ = false;
    float countdownDelayTime = 0;
    float speedTimeScale_ = 1;
};

ENUM_NAMES(KivoITweener::PlayStyle, Once, Loop, PingPong, PingPongOnce)
ENUM_NAMES(KivoITweener::TweenEasing, Linear, BackIn, BackOut, BackInOut, CubeIn, CubeOut, CubeInOut, ElasticIn,
           ElasticOut, ElasticInOut, ExpoIn, ExpoOut, ExpoInOut, QuadIn, QuadOut, QuadInOut, SineIn, SineOut, SineInOut,
           IOSEaseIn, IOSEaseOut, IOSEaseInOut, QuarticIn, QuarticOut, QuarticInOut)

void KivoTweenerPoolRegisterReset(std::function<void()> reset);

/// The static pool of one pooled tweener class: makes new objects with the parameterless
/// constructor and, unless told otherwise, marks fetched ones as pooled. Emptied by a static reset.
template <class T>
KivoPool<Shared<T>>& KivoTweenerPool(bool markFetched = true) {
    static KivoPool<Shared<T>> pool;
    static const bool ready = [markFetched] {
        auto setup = [markFetched] {
            typename KivoPool<Shared<T>>::FetchPooledItem fetch;
            if (markFetched) fetch = [](Shared<T>& item) { KivoTweenerBase::PooledTweenerFetch(*item); };
            pool.Init(&KivoTweenerBase::PoolCreate<T>, nullptr, std::move(fetch), nullptr);
        };
        setup();
        KivoTweenerPoolRegisterReset(setup);
        return true;
    }();
    (void)ready;
    return pool;
}
