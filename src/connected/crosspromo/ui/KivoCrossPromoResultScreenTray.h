/*
 * Declares the results screen's promotion tray and the behaviour that hosts it. The host keeps a
 * main tray and an optional landscape one, along with the record of which positions have already
 * reported. A tray reaches its host only through stored callbacks: the impression callback has the
 * shape of AttemptTriggerPromoImpression, position in and verdict out. Sliding, fading and the
 * hooks around opening and closing come from the base tray, so the tray class here mainly
 * overrides those hooks.
 */
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "connected/crosspromo/ui/KivoCrossPromoTray.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"

class Graphic;
class KivoTweenSequenceController;
class Template;

// The three values line up in number with NUM_COMBINED_ANIM_WEIGHTS and with the default
// animWeights, so a new value here means looking at both.
enum class ResultsTrayOpenAnimType : int32_t { None = 0, Scroll = 1, Bounce = 2 };
ENUM_NAMES(ResultsTrayOpenAnimType, None, Scroll, Bounce)

class KivoCrossPromoTrayScrollingResultsElement;
using ResultsTrayOpenAnimTypeSelector =
    std::function<ResultsTrayOpenAnimType(KivoCrossPromoTrayScrollingResultsElement&)>;

/// The results screen's tray: promotions of the results placements on a sideways scroll that
/// glides in or bounces its first buttons when it opens. Which positions may report an
/// impression is the host's decision.
class KivoCrossPromoTrayScrollingResultsElement : public KivoCrossPromoTray {
    // Derives straight from KivoCrossPromoTray and not from KivoCrossPromoTrayScrolling, so that
    // class's pips, once-only glide and seen-button list do not apply here. That is why
    // scrollingContent, the timer and the active buttons are declared again.
    CORVANE_OBJECT(KivoCrossPromoTrayScrollingResultsElement, KivoCrossPromoTray)
  public:
    static constexpr float COUNTDOWN_TIMER_DURATION = 0.2f;
    static constexpr std::string_view RESULTS_SCREEN_TAG_PREFIX = "results-";

    /// Glides in while auto-scrolling is on, else opens still.
    static ResultsTrayOpenAnimType DefaultSelector(KivoCrossPromoTrayScrollingResultsElement& tray);

    Ref<Node> trayBackground;
    Ref<Graphic> inputBlocker;
    std::vector<Ref<KivoCrossPromoButton>> activeCrossPromoButtons;
    std::function<bool(int)> attemptPromoImpressionAction;
    std::function<void()> onUserInputScrollAction;
    Ref<RectTransform> scrollingContent;
    Shared<KivoCountdownTimer> frameRateLimiterTimer;
    Shared<KivoTweenSequenceController> openTweenSequenceController;
    bool overrideTrayWithToolbarPlacements = false;
    int bounceAnimationButtonCount = 5;
    // Starts as DefaultSelector, so a tray that is never given a selector still has one to call.
    ResultsTrayOpenAnimTypeSelector resultsTrayOpenAnimSelector = DefaultSelector;

    bool shouldAutoScroll() const { return shouldAutoScroll_; }
    void setShouldAutoScroll(bool v) { shouldAutoScroll_ = v; }

    // The base version stores closeAll, shuts the tray at once and initialises the buttons. As an
    // override this replaces all three steps unless it calls the base.
    void Init(Action closeAll) override;
    void OverrideTrayWithToolbarPlacements(bool value) { overrideTrayWithToolbarPlacements = value; }
    void SetAttemptPromoImpressionCallback(std::function<bool(int)> callback) {
        attemptPromoImpressionAction = std::move(callback);
    }
    void SetOnUserInputScrollCallback(std::function<void()> callback) { onUserInputScrollAction = std::move(callback); }
    // Writes the same flag as setShouldAutoScroll, so the last call to either one wins.
    void SetAutoScrolling(bool value) { shouldAutoScroll_ = value; }
    void CancelOpenTweenSequence();
    void SetupScrollOpenSequence();
    void SetupBounceOpenSequence();
    void OnScroll(Vector2 position);
    float GetResultsTrayHeight() const;
    // The answer is constantly true, so the hold on the frame rate lasts as long as this method
    // stays registered as a blocker. Ending it means removing the registration, as
    // HoldFrameRateFor does when its timer runs out.
    bool CrossPromoTrayFrameRateBlocker() { return true; }

    void TriggerImpressionsOnVisibleButtons() override;
    // The base toggle also calls this while the tray is being initialised, because a new tray
    // counts as open and is shut at once. It therefore has to cope with a tray that has never been
    // opened.
    void OnTrayClose() override;
    void OnTrayOpen() override;
    // Runs before the slide starts, with the content already active, and only when the tray was at
    // rest and shut. Reversing a closing slide does not call it again.
    void OnTrayWillOpen() override;

  protected:
    void OnDestroyed() override;

  private:
    bool shouldAutoScroll_ = false;
};

/// Hosts the results screen's promotion tray for the whole run: makes it from the template that
/// fits the device, opens and closes it with the results screen, keeps it above the toolbar, and
/// lets each promotion position report one impression per opening.
class KivoCrossPromoResultScreenTray : public Behaviour {
    CORVANE_OBJECT(KivoCrossPromoResultScreenTray, Behaviour)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;

    static constexpr int NUM_COMBINED_ANIM_WEIGHTS = 3;
    // Sizes promoImpressionArray, so its valid positions are 0 to 9.
    static constexpr int IMPRESSION_POSITIONS = 10;

    Shared<Template> scrollingTrayPhonePortraitPrefab;
    Shared<Template> scrollingTrayPhoneLandscapePrefab;
    Shared<Template> scrollingTrayTabletPrefab;
    float bufferAboveToolbar = 20;
    float startAnimDelay = 0;
    float buttonAnimHeight1 = 0;
    float buttonAnimHeight2 = 0;
    float buttonDropHeight = 0;
    float buttonAnimUp1Duration = 0;
    float buttonAnimUp2Duration = 0;
    float buttonAnimDropDuration = 0;
    TweenEasing buttonAnimEasing = TweenEasing::QuadOut;
    float buttonAnimInBetweenDelay = 0;
    Ref<KivoCrossPromoTrayScrollingResultsElement> crossPromoTray;
    Ref<KivoCrossPromoTrayScrollingResultsElement> optionalLandscapeCrossPromoTray;
    std::array<bool, IMPRESSION_POSITIONS> promoImpressionArray{};
    float toggleTweenSpeed = 0.25f;
    bool shouldSendScrollAnalyticsEvent = false;
    bool hasSentScrollAnalyticsEvent = false;
    bool isTrayInstantiated = false;
    std::vector<float> animWeights{0, 50, 50};

    bool trayIsAttached() const { return trayIsAttached_; }

    void SetupCrossPromoTray(bool keepToolbarPlacements, KivoCrossPromoTray::Action closeAll);
    void UpdateCrossPromoTrayVisibility(bool show);
    void SetAutoScrolling(bool value);
    // Changes only the permission. hasSentScrollAnalyticsEvent keeps its value, so passing true
    // does not by itself mark the event as unsent.
    void SetShouldSendScrollAnalyticsEvent(bool value) { shouldSendScrollAnalyticsEvent = value; }
    void SetTrayOpenAnimTypeSelector(ResultsTrayOpenAnimTypeSelector selector);
    void AttachCrossPromoTray();
    void DetachCrossPromoTray();
    // Clears only the flag: the tray keeps its position, and a slide under way carries on.
    void DetachCrossPromoTrayWithoutClosing() { trayIsAttached_ = false; }
    void CloseCrossPromoTray(bool animate);
    virtual bool IsResultScreenTrayReady();
    virtual void OpenCrossPromoTray(bool animate);
    bool ScreenIsLandscapeWithOptionalTrayReady() const;
    void UpdateTrayOpenedPosition(bool aboveToolbar);
    // Both coordinates are needed to reach this overload. A call with a single number converts it
    // to bool and picks the one above.
    void UpdateTrayOpenedPosition(float x, float y);
    float GetResultsTrayHeight(bool includeToolbarOffset) const;
    bool AttemptTriggerPromoImpression(int position);
    bool TrayIsOpen() const;
    float GetBufferAboveToolbar() const { return bufferAboveToolbar; }
    void OnUserInputScroll();
    /// The opening animation drawn by weight from a generator seeded with `seed`.
    int GetResultsTrayOpenAnimationType(int seed) const;
    static bool AreAnimWeightsValid(const std::vector<float>& weights);
    std::string GetTrayOpenImpressionAnimationType();
    void DoUpdate(KivoTimeVals timeVals);

  private:
    KivoCrossPromoTrayScrollingResultsElement* MakeTray(const Shared<Template>& prefab, bool keepToolbarPlacements,
                                                        const KivoCrossPromoTray::Action& closeAll);
    KivoCrossPromoTrayScrollingResultsElement* VisibleTray() const;
    void SetTrayShown(KivoCrossPromoTrayScrollingResultsElement* tray, bool shown);

    bool trayIsAttached_ = false;
};
