/*
 * Declares the tournament hub: a controller that is a template over its layout element, and the
 * element that carries the labels, buttons, bracket and animation state. The element holds plain
 * pointers to its manager, instance and controller, plus one shared handle that keeps the shown
 * tournament alive. Time reaches it through DoUpdate and clicks through the OnClick methods. The
 * controller gives out the trophy's transform, which the statistics popup shrinks into when it
 * closes over the hub.
 */
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "dynamicevents/ui/TavoDynamicEventScreenControllerBase.h"
#include "dynamicevents/ui/TavoDynamicEventScreenElementBase.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoBackgroundDimmer;
class KivoTimerBase;
class KivoTMPButton;
class Label;
class Node;
class RectTransform;
class TavoTimedTourneyEventInstance;
class TavoTimedTourneyManager;
class TavoTimedTourneyProgressArchive;
// Named ahead of its definition because the two classes refer to each other: the element points
// back to its controller, while the controller's base is a template over the element, so the
// element is defined first.
class TavoTimedTourneyScreenController;
class TavoTimedTourneyZoomedBracketView;
class TavoTooltipView;

/// One layout of the tournament's hub: the bracket, what it says and the buttons under it.
class TavoTimedTourneyScreenElement : public TavoDynamicEventScreenElementBase {
    CORVANE_OBJECT(TavoTimedTourneyScreenElement, TavoDynamicEventScreenElementBase)
  public:
    using Callback = std::function<void()>;

    Ref<RectTransform> trophyRectTransform;
    float delayBeforeStartingAnimations = 0.75f;
    float delayAfterMiniLeaguesPanel = 1;
    Ref<Label> descriptionLabel;
    Ref<Label> timerLabel;
    Ref<KivoTMPButton> playButton;
    Ref<KivoTMPButton> doneButton;
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> replayButton;
    Ref<Node> watchAdIcon;
    Ref<KivoTMPButton> tooltipButton;
    Ref<TavoTooltipView> tooltipView;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;
    Ref<KivoTMPButton> debugNextDayButton;
    Ref<KivoTMPButton> debugTrashDayButton;
    Ref<KivoTMPButton> statsButton;
    Ref<TavoTimedTourneyZoomedBracketView> bracketView;
    bool isInFlowOfTournamentGameplay = false;
    // These three start out null and keep nothing alive. For the instance heldInstance_ does that,
    // so both have to refer to the same tournament for the plain pointer to stay valid.
    TavoTimedTourneyManager* tourneyManager = nullptr;
    TavoTimedTourneyEventInstance* tourneyInstance = nullptr;
    TavoTimedTourneyScreenController* tourneyController = nullptr;
    bool isInReplayAnimations = false;
    std::vector<Shared<KivoTimerBase>> activeTimers;
    // Starts at -1, which no remaining time of zero or more minutes equals, so a comparison with
    // the first real value finds a difference. Starting at 0 would make a timer in its last minute
    // look already written.
    int doUpdate_RemainingMinutesLastTimerUpdate = -1;
    bool doUpdate_DidUpdateTimerToAllZeros = false;

    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance, std::string_view argEntryPoint,
              TavoIDynamicEventScreenController* argController) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void Dismiss() override;

    void PopulateWithArchive(TavoTimedTourneyProgressArchive& archive);
    void UpdateDescriptionLabel(bool preventCompletionState);
    void RefreshButtonsVisibilityWithCanShow(bool canShow);
    bool CanPlayOrResumeAGame() const;
    void PopulateAsBeforeAdvancement();
    void OnInFlowAnimationsEndedOrNotNeeded();
    // The two callbacks have the same type, so the compiler does not catch a swap: onCompletion
    // comes first, onWillClose last.
    void PlayLeaguesMiniHubAnimationFlow(Callback onCompletion, float delayBeforeStartLeagues, bool isTournamentWinner,
                                         Callback onWillClose);
    void PlayWithDelay(float delay, Callback action);
    void ClearAndSuspendAllAnimations();
    void DoImmediateAnimations();
    void DoInFlowAnimations(Callback onCompletion);
    RectTransform* GetTrophyRectTransform() const { return trophyRectTransform.get(); }
    bool EventAnimationsBlockFramerateLimiter() { return true; }

    void OnClickPlay();
    void OnClickDone();
    void OnClickReplay();
    // Unlike the other click handlers it takes an argument, so a button's listener has to wrap it
    // and choose the value.
    void OnClickClose(bool suppressAudio);
    void OnClickTooltip();

  protected:
    void OnCreated() override;

  private:
    void InitButtons();
    void PlayOnWillShowAnimations();
    void WriteTimer(TimeSpan remaining);
    void CloseForGame();
    void RemoveFramerateBlocker();
    TavoTimedTourneyProgressArchive* archive() const;
    /// The shown tournament, held while it is shown: the manager lets go of it at its window's end,
    /// while the hub may still be open and goes on asking it.
    Shared<TavoTimedTourneyEventInstance> heldInstance_;
};

/// The tournament's hub screen.
class TavoTimedTourneyScreenController : public TavoDynamicEventScreenControllerBase<TavoTimedTourneyScreenElement> {
    CORVANE_OBJECT(TavoTimedTourneyScreenController, Behaviour)
  public:
    // The statistics popup asks for this while it closes, so it has to be answerable for as long
    // as this screen is the manager's active event screen.
    RectTransform* trophyRectTransform();

    /// Shows the expiry notice once per tournament; false when it was shown before.
    static bool TryShowTournamentExpiredPopup(TavoTimedTourneyEventInstance& instance);
    void ReinitToShowCurrentEventInstance(TavoTimedTourneyManager* manager);
};
