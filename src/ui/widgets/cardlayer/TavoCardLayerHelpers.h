#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectMask.h"
#include "ui/views/KivoToastManager.h"

class CanvasGroup;
class Image;
class RectTransform;
class Transform;
class KivoCountdownTimer;
class TavoSkeletonGraphicController;
class TavoSkeletonTrackEntry;

/// The full-screen curtains that hide screen changes: a skeleton that closes and opens, fitted to
/// its container, with a safety timer that hides it should a callback be lost.
class TavoCurtainTransitionView : public Behaviour {
    CORVANE_OBJECT(TavoCurtainTransitionView, Behaviour)
  public:
    static constexpr float SAFETY_FALLBACK_ADDITIONAL_SECONDS = 5.0f;
    using OnCurtain = Delegate<void(bool wasInterrupted)>;

    float artworkWidth = 2732, artworkHeight = 2732;
    float transitionHoldSeconds() const { return transitionHoldSeconds_; }
    float transitionHoldSeconds_ = 0.25f;
    std::string openAnimation, closeAnimation, portraitSkin, landscapeSkin;
    Ref<TavoSkeletonGraphicController> skeletonController;
    Ref<RectTransform> container;
    Shared<KivoCountdownTimer> safetyTimer;

    void CloseCurtain(OnCurtain onClosed);
    void OpenCurtain(OnCurtain onOpened);
    void HideCurtain();
    void ShowCurtain();
    void SendToTop();
    void ResetSafetyTimer(float baseSeconds, bool clearOnly);

  protected:
    void OnCreated() override;
    void OnStart() override { Fit(); }
    void OnRectResized() override { Fit(); }
    void OnDestroyed() override { ResetSafetyTimer(0, true); }

  private:
    void Fit();
    float Play(const std::string& animation, OnCurtain callback, bool hideAfter);
    /// Full frame rate for the curtain's move, and the safety timer behind it.
    void HoldFullFrameRate(float seconds);
    std::shared_ptr<TavoSkeletonTrackEntry> currentEntry_;
};

/// A progress fill drawn along several filled images in turn, weighted, with a handle at its end.
class TavoMultiPathFill : public Behaviour {
    CORVANE_OBJECT(TavoMultiPathFill, Behaviour)
  public:
    std::vector<Ref<Image>> fillPaths;
    Ref<Node> startPoint;
    std::vector<float> weightedPaths;
    Ref<RectTransform> handleRectTransform;
    Ref<CanvasGroup> canvasGroup;
    float fillValue = 0;
    Ref<Image> highestFilledPath;

    void SetFillValue(float value);
    float GetAlphaVisibility() const;
    void SetAlphaVisibility(float alpha);

  protected:
    void OnCreated() override { SetFillValue(0); }
    void OnUpdate() override;
};

/// A widget that follows a tracker of the playfield.
class TavoIWidgetTracker {
  public:
    virtual ~TavoIWidgetTracker() = default;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    virtual std::string GetLocationStringKey() = 0;
    virtual void Clear() = 0;
};
class TavoIWidgetTrackerToggleable {
  public:
    virtual ~TavoIWidgetTrackerToggleable() = default;
    virtual void SetVisibility(bool visible) = 0;
    virtual void SetInteractable(bool interactable) = 0;
};

/// Keeps its current tracker subscribed while enabled (after its first update when it asks for it).
class TavoWidgetUIAnchorBase : public Behaviour {
    CORVANE_OBJECT(TavoWidgetUIAnchorBase, Behaviour)
  public:
    bool hasInitialized = false;
    bool isSubscribed = false;
    virtual TavoIWidgetTracker* _tracker() const { return nullptr; }
    virtual bool requiresInitialization() const { return false; }
    void DoFirstUpdate();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// An anchor over a stack of trackers; the last pushed is current.
class TavoMultiTrackerWidgetUIAnchor : public TavoWidgetUIAnchorBase {
    CORVANE_OBJECT(TavoMultiTrackerWidgetUIAnchor, TavoWidgetUIAnchorBase)
  public:
    std::vector<TavoIWidgetTracker*> trackers;
    bool shouldBeVisible = true;
    bool shouldBeInteractable = true;

    TavoIWidgetTracker* _tracker() const override { return trackers.empty() ? nullptr : trackers.back(); }
    bool requiresInitialization() const override { return true; }
    void PushTracker(TavoIWidgetTracker* tracker);
    bool RemoveTracker(TavoIWidgetTracker* tracker);
    void SetTrackerVisibility(bool visible);
    void SetTrackerInteractable(bool interactable);

  private:
    void ApplyWishes(TavoIWidgetTracker* tracker);
};

/// Gives one subtree a reference resolution of its own, matched like a canvas scaler's.
class TavoOverrideCanvasScaler : public Behaviour {
    CORVANE_OBJECT(TavoOverrideCanvasScaler, Behaviour)
  public:
    Ref<RectTransform> parentCanvas;
    int targetWidth = 2732;
    int targetHeight = 2048;
    float targetMatchWidthOrHeight = 0;
    Vector3 originalScale{1, 1, 1};

    float ScaleForScreen() const;
    void Apply();

  protected:
    void OnStart() override;
    void OnDestroyed() override;
};

/// A rect mask whose padding follows a scaled transform.
class TavoScalableRectMask2D : public RectMask {
    CORVANE_OBJECT(TavoScalableRectMask2D, RectMask)
  public:
    Vector4 scalablePadding{0, 0, 0, 0};
    Ref<Transform> referenceScalingTransform;

  protected:
    void OnUpdate() override;
};

/// The card-game layer's toasts.
class TavoToastManager : public KivoToastManager {
    CORVANE_OBJECT(TavoToastManager, KivoToastManager)
  public:
    bool CanShowToast() override;
};
