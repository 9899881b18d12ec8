#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Camera;
class Label;
class RectTransform;
class KivoGenericTweener;
class KivoLongPressButton;

/// One layout of the timed-event bar: the event's button on one side and its message, which
/// slides out of the button.
class KivoTimedEventToolbarElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoTimedEventToolbarElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float MESSAGE_IDLE_DURATION = 7;
    static constexpr float MESSAGE_MAXIMIZE_DURATION = 0.6f;
    static constexpr float MESSAGE_MINIMIZE_DURATION = 0.6f;
    static constexpr float MESSAGE_SLIDE_LEFT_OFFSET = 0;
    static constexpr float MESSAGE_SLIDE_RIGHT_OFFSET = -150;
    static constexpr KivoTweenerBase::TweenEasing MAXIMIZE_EASING = KivoTweenerBase::TweenEasing::IOSEaseOut;
    static constexpr KivoTweenerBase::TweenEasing MINIMIZE_EASING = KivoTweenerBase::TweenEasing::IOSEaseIn;
    static constexpr Vector2 MESSAGE_SLIDE_RIGHT_ANCHOR{0, 0.5f};
    static constexpr Vector2 MESSAGE_SLIDE_LEFT_ANCHOR{1, 0.5f};

    Ref<RectTransform> buttonPositionLeft;
    Ref<RectTransform> buttonPositionRight;
    Ref<RectTransform> currentButtonParent;
    Ref<RectTransform> heightReference;
    Ref<RectTransform> timedEventPlayfieldButtonContainer;
    Ref<KivoLongPressButton> timedEventPlayfieldButton;
    float offsetFromTopOfToolbar = 0;
    Ref<RectTransform> buttonMessageContainer;
    Ref<Label> buttonMessageText;
    Ref<KivoLongPressButton> messageButton;
    Ref<RectTransform> messageMaskContainer;
    Shared<KivoGenericTweener> maximizeTweener;
    Shared<KivoGenericTweener> minimizeTweener;
    bool animating = false;

    void Init();
    void SetupTimedEventPlayfieldButton();
    void UpdateButtonPosition(bool isPortrait);
    void CleanUpAnimations();
    void UpdateButtonMessageText(std::string_view text);
    void SetPlayfieldSlideMessageAnimating(bool value) { animating = value; }
    void SetObjectTransformActive(Transform* transform, bool active);
    void CancelMaximizeTweener();
    void CancelMinimizeTweener();
    bool shouldContinueAnimating() const;
    void DoSlideAnimation(bool maximizesToRight);
    /// While the message is out: fits it again to the room beside the button once the button has moved, or
    /// once something that came or moved on the table since it was fitted has come to rest under it (a
    /// first start fits it over the empty table, before the seats and the cards are there).
    void KeepMessageInRoom();
    /// Where the button steps to out of the events or weekly button's way: beside it towards the middle, or,
    /// where that covers more of the table's pieces (a seat's plate, cards, a score box) than standing above
    /// it does, above it. `home` is the button's place in world space, the steps are in `place`'s units.
    static Vector2 ClearerStep(const Transform& place, const Rect& home, Vector2 beside, Vector2 above,
                               const std::vector<Rect>& pieces);

  protected:
    void OnDestroyed() override;

  private:
    void OnButtonClicked();
    /// Fits the message to the room beside the button on the side it slides to, wrapping its words and
    /// shrinking them no further than reading size, keeping off the screen's edge and what stands on the
    /// table; where they cannot fit there, it stands over or under the button instead. Returns the width
    /// it opens to.
    float FitMessage(bool maximizesToRight);
    void FitMessageToRoom();
    /// The message's fixed edge and row, in the button holder's units; beside the button its words keep
    /// clear of the button's face, elsewhere they stand in the middle of the message.
    void PlaceMessage(float fixedEdge, float middle, float height, bool besideButton);
    /// Lays the words out wrapped in a box of that size; whether they fit it at reading size or more.
    bool WrapMessage(float width, float height);
    /// The message as the template makes it: beside the button, one line high.
    struct MadeShape {
        float middle = 0, height = 0;
        int padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    };
    std::optional<MadeShape> made_;
    bool hooked_ = false;
    std::optional<float> messageFontSize_;  // the words' own size, before any fitting
    float messageWidth_ = 0;                // the width the message opens to
    bool slidesRight_ = false;
    std::optional<Vector3> fittedAt_;  // where the button stood when the message was fitted
    std::vector<Rect> fittedOff_;      // what it kept off then, in world space
    std::vector<Rect> seenOff_;        // and what stood there at the frame before
};

/// The bar above the toolbar while a timed event is active; shown and hidden with the HUD.
class KivoTimedEventToolbarController : public KivoMultiLayoutUI<KivoTimedEventToolbarElements>,
                                        public KivoIPersistentUI {
    CORVANE_OBJECT(KivoTimedEventToolbarController, Behaviour)
  public:
    using Callback = std::function<void()>;
    static constexpr float TOGGLE_ANIMATION_DURATION = 0.25f;
    static constexpr float TOGGLE_ANIMATION_DELAY = 0;

    bool isToolbarShowing = true;
    float toggleTravelDistance = 0;
    Shared<KivoTweenerBase> toggleAnimation;
    bool shown = false;

    void Init();
    using KivoMultiLayoutUI<KivoTimedEventToolbarElements>::Init;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    virtual bool CanShowPlayfieldMessageToast();
    virtual bool BlocksScreenPoint(Vector2 screenPos, Camera* uiCam);

    void HandlePlayfieldButtonMessageAnimation();
    void SetButtonsInteraction(bool argCanInteract);
    float GetHeight() const;
    float GetToolbarOffset() const;
    void HandleSwitchButtonPosition(bool isPortrait);
    bool CanTogglePlayfieldBar() const { return !toggleAnimation; }
    void TogglePlayfieldToolbar(bool argToolbarShowing, Callback onCompletion = {});

  protected:
    void OnDestroyed() override;

  private:
    void KeepClearOfEventsButton();
    std::vector<Rect> stepKeys_;  // the button's place and the events button's when the step was chosen
    int stepLooksLeft_ = 0;       // frames until the table is looked at again
    bool stepsAbove_ = false;
    float aboveGap_ = 0;  // the gap kept above the other button when stepping above it
};
