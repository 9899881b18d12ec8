#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class Label;
class Node;
class RectTransform;
class KivoTimerBase;
class KivoCanvasGroupAlphaTweener;
class KivoOrientationAnchors;

/// The app's one spinner. Touches are blocked as soon as an operation starts; the spinner shows
/// only once the first operation has lasted longer than its delay.
class KivoLoadingIndicator : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoLoadingIndicator, Behaviour)
  public:
    using OnLoadingCancelled = Delegate<void()>;
    static constexpr float DEFAULT_DISPLAY_DELAY = 0.5f;
    static constexpr uint32_t OPERATION_ID_START_INDEX = 1;

    Ref<Node> inputBlocker;
    Ref<Node> visuals;
    Ref<Label> optionalTextLabel;
    Ref<RectTransform> safeAreaContainer;
    Ref<Button> cancelButton;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    /// Pushes (true) or pops (false) the indicator view; set by the UI manager. A delegate, so that it
    /// does nothing once its owner is gone.
    Delegate<void(bool)> setVisibilityDelegate;

    uint32_t StartLoading(OnLoadingCancelled callback = {}, float showDelay = DEFAULT_DISPLAY_DELAY,
                          bool cancellable = true, bool isAdPlacement = false);
    void StopLoading(uint32_t id);
    void CancelLoading();
    void SetVisualsActive(bool active);
    void SetInputBlockerActive(bool active);
    /// True while any operation runs: the frame-rate limiter stays off meanwhile.
    bool LoadingFrameRateBlocker() const { return numLoadingOperations > 0; }

    int32_t loadingOperationCount() const { return numLoadingOperations; }
    bool cancelable() const { return cancelable_; }
    bool IsRunning(uint32_t id) const { return runningIds_.contains(id); }

    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override { return presentationParams.get(); }
    Transform* GetPresentationTarget() override { return presentationTarget.get(); }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void OnShowTimerFinished();
    void ShowVisibility(bool visible);
    void SetFrameRateBlocker(bool on);
    void SetCancelButtonShown(bool shown);

    int32_t numLoadingOperations = 0;
    uint32_t operationId = OPERATION_ID_START_INDEX;
    std::map<uint32_t, OnLoadingCancelled> cancellationCallbacks;
    Shared<KivoTimerBase> showDelayTimer;
    bool cancelable_ = true;
    std::set<uint32_t> cancelDisabledOperationIds;
    /// Ids started and neither stopped nor cancelled: only these may lower the count.
    std::set<uint32_t> runningIds_;
    bool blockerRegistered_ = false;
};

/// A copy of the loading screen's background that can be laid over the interface and faded away.
class KivoLoadingScreenBackgroundDummy : public Behaviour {
    CORVANE_OBJECT(KivoLoadingScreenBackgroundDummy, Behaviour)
  public:
    Ref<CanvasGroup> canvasGroup;
    float fadeOutTime = 0.5f;
    std::vector<Ref<KivoOrientationAnchors>> orientationAnchors;

    bool isVisible() const { return isVisible_; }
    void setIsVisible(bool value) { isVisible_ = value; }
    void Show();
    void Dismiss(bool dismissImmediately, std::function<void()> onComplete);

  private:
    bool isVisible_ = false;
    Shared<KivoCanvasGroupAlphaTweener> fade_;
};
