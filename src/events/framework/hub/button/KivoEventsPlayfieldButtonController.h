#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AnimationCurve;
class KivoEventIconWidget;
class KivoIEventInstance;
class KivoLongPressButton;
class KivoTweenerBase;
class RectTransform;
class Transform;
enum class KivoHandedness;

/// A view that lives behind the screens, in the UI manager's background canvas.
class KivoIUIBackground {
  public:
    virtual ~KivoIUIBackground() = default;
    virtual void SetUIBackgroundCanvasParent(Transform& parent) = 0;
};

/// One layout of the table's events button: the button sits in the left or right container, and
/// the group of both slides up and down with the toolbar.
class KivoEventsPlayfieldButtonElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoEventsPlayfieldButtonElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float TOOLBAR_SLIDE_SECONDS = 0.25f;

    Ref<RectTransform> buttonRoot;
    Ref<RectTransform> groupContainer;
    Ref<RectTransform> heightReference;
    Ref<RectTransform> leftButtonContainer;
    Ref<RectTransform> rightButtonContainer;
    Ref<KivoEventIconWidget> iconWidget;
    Ref<KivoLongPressButton> playfieldButton;

    RectTransform* currentButtonContainer() const { return currentButtonContainer_.get(); }

    void Init();
    void UpdateLayout();
    void SetButtonVisible(bool visible);
    bool IsButtonVisible() const;
    void SetIcon(const KivoIEventInstance& instance);
    void SetTimerText(const std::string& text);
    void SetBadgeNumber(int number);
    void SetButtonInteractable(bool interactable);
    void SetOnEventButtonPressedCallback(Delegate<void()> listener);
    void OnToolbarToggled(bool toolbarShowing);
    void AnimateToolbarToggled(bool toolbarShowing);
    float GetTargetHeightWithToolbar(bool toolbarShowing) const;
    float GetHeightAboveToolbar() const;
    void SetGroupContainerAnchoredPosition(Vector2 position);
    RectTransform* GetGroupContainerRectTransform() const { return groupContainer.get(); }
    RectTransform* GetLeftButtonContainerRectTransform() const { return leftButtonContainer.get(); }
    RectTransform* GetRightButtonContainerRectTransform() const { return rightButtonContainer.get(); }
    Shared<KivoTweenerBase> GetPlayfieldButtonAnchoredPositionAnimation(Vector2 from, Vector2 to, float duration,
                                                                        float delay, int32_t easing,
                                                                        const Shared<AnimationCurve>& curve);
    /// The running toolbar slide, if any.
    const Shared<KivoTweenerBase>& toggleAnimation() const { return toggleAnimation_; }

  protected:
    void OnDestroyed() override;

  private:
    Ref<RectTransform> currentButtonContainer_;
    Shared<KivoTweenerBase> toggleAnimation_;
};

/// The table's events button: one event's icon, badge and countdown above the toolbar; a tap opens
/// the events hub. The hub manager makes it once and decides whether it shows.
class KivoEventsPlayfieldButtonController : public KivoMultiLayoutUI<KivoEventsPlayfieldButtonElements>,
                                            public KivoIPersistentUI,
                                            public KivoIUIView,
                                            public KivoIHandednessChangedHandler,
                                            public KivoIUIBackground {
    CORVANE_OBJECT(KivoEventsPlayfieldButtonController, Behaviour)
  public:
    const Shared<KivoIEventInstance>& eventToShow() const { return eventToShow_; }

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleHandednessChanged(KivoHandedness handedness) override;
    void SetUIBackgroundCanvasParent(Transform& parent) override;
    virtual void SetEvent(const Shared<KivoIEventInstance>& instance);
    virtual void SetButtonVisible(bool visible);

    void UpdateTimerText();
    void RefreshBadge();
    void SetButtonInteractable(bool interactable);
    void OnToolbarToggled(bool toolbarShowing);
    float GetHeightAboveToolbar() const;
    void UpdateLayout();
    void SetEventButtonPressedCallback(Delegate<void()> listener);
    const Shared<KivoIEventInstance>& GetDisplayedEvent() const { return eventToShow_; }
    bool IsButtonVisibleForCurrentLayout() const;
    void SetButtonContainerAnchoredPositionForCurrentLayout(Vector2 position);

  protected:
    void OnDestroyed() override;

  private:
    void OnHandednessValueChanged(KivoHandedness handedness);
    void OnCrossPromoTrayToggled(bool open);
    // What the timer text was last made from: the event, the whole seconds left (-1 once it has
    // expired) and the language.
    struct TimerTextKey {
        const KivoIEventInstance* event = nullptr;
        int64_t secondsLeft = 0;
        std::string language;
        bool operator==(const TimerTextKey&) const = default;
    };
    TimerTextKey CurrentTimerTextKey() const;
    int64_t SecondsLeftToShow() const;
    bool TimerTextKeyHolds() const;
    std::optional<TimerTextKey> timerTextKey_;
    Shared<KivoIEventInstance> eventToShow_;
    bool iconsSet_ = false;  // the layouts show eventToShow_'s icon
};
