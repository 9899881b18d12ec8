/*
 * Runs the tournament hub: its texts, timer, buttons and the story told by the bracket. Init binds
 * the element to a manager and an event instance, and showing it picks a still view or an animated
 * advance. Either way the buttons stay hidden until OnInFlowAnimationsEndedOrNotNeeded restores
 * them. Closing, resizing and switching events first go through ClearAndSuspendAllAnimations, so
 * that no delayed step acts on an outdated view. DoUpdate keeps the countdown and moves the screen
 * to another event when the manager's focus changes.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"

#include <cmath>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoUtil.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoAnalyticsManager.h"
#include "cardtable/ui/TavoCoreAudioHooks.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyZoomedBracketView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "services/notifications/KivoSmartNotificationConfiguration.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/popups/TavoTooltipView.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoTimedTourneyScreenElement) {
    using E = TavoTimedTourneyScreenElement;
    r.Field("trophyRectTransform", &E::trophyRectTransform);
    r.Field("delayBeforeStartingAnimations", &E::delayBeforeStartingAnimations);
    r.Field("delayAfterMiniLeaguesPanel", &E::delayAfterMiniLeaguesPanel);
    r.Field("descriptionLabel", &E::descriptionLabel);
    r.Field("timerLabel", &E::timerLabel);
    r.Field("playButton", &E::playButton);
    r.Field("doneButton", &E::doneButton);
    r.Field("closeButton", &E::closeButton);
    r.Field("replayButton", &E::replayButton);
    r.Field("watchAdIcon", &E::watchAdIcon);
    r.Field("tooltipButton", &E::tooltipButton);
    r.Field("tooltipView", &E::tooltipView);
    r.Field("tooltipBounds", &E::tooltipBounds);
    r.Field("sharedTooltipDimmer", &E::sharedTooltipDimmer);
    r.Field("debugNextDayButton", &E::debugNextDayButton);
    r.Field("debugTrashDayButton", &E::debugTrashDayButton);
    r.Field("statsButton", &E::statsButton);
    r.Field("bracketView", &E::bracketView);
}

REFLECT(TavoTimedTourneyScreenController) {
    using C = TavoTimedTourneyScreenController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
}

namespace {
std::string TavoText(std::string_view key) { return KivoLocalization::Get(LocKey::TavoKey(key)); }

// Callers name the hook by member pointer, so they need not check for a definition first; without
// an instance or definition nothing is played.
void PlayHook(TavoTimedTourneyEventInstance* instance, KivoAudioHook TavoTimedTourneyAudioHooks::*hook) {
    auto d = instance ? instance->GetTypedEventDefinition() : nullptr;
    if (d) TavoTimedTourneyAudioHooks::PlayIfSet(d->tourneyAudioHooks.*hook);
}

void SetButtonLabel(KivoTMPButton* button, const std::string& text) {
    if (button && button->label) button->label->setText(text);
}

void SetShown(KivoTMPButton* button, bool shown) {
    if (button) button->node().SetActive(shown);
}

// The leagues' pictures of participants go, and the table's seats take theirs again.
void UnloadLeaguesAvatars() {
    TavoGameManager* game = TavoGameManager::tavoInstance();
    auto* avatars = game ? game->GetSubManager<TavoAvatarManager>() : nullptr;
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    // Unloading and refreshing go together: unless the game logic, the avatar manager and the
    // asset manager are all there, neither is done, so no seat is left waiting for its refresh.
    if (TavoGameManager::tavoGameLogic() && avatars && assets) {
        assets->UnloadAllLeaguesAvatarAssets();
        avatars->UpdateAllAvatars();
    }
}

// Looked up anew at each use and null without a leagues manager, so callers test the result, also
// inside delayed callbacks.
TavoLeaguesUIManager* LeaguesUI() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->uiManager.get() : nullptr;
}
}  // namespace

// ---- element

void TavoTimedTourneyScreenElement::OnCreated() {
    // Init makes the same call again, so DoAwake has to bear being repeated.
    if (bracketView) bracketView->DoAwake(this);
}

// Null until Init has bound an instance. The pointer reaches into that instance and must not be
// kept beyond it.
TavoTimedTourneyProgressArchive* TavoTimedTourneyScreenElement::archive() const {
    return tourneyInstance ? &tourneyInstance->GetTypedProgressArchive() : nullptr;
}

void TavoTimedTourneyScreenElement::Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance,
                                         std::string_view argEntryPoint,
                                         TavoIDynamicEventScreenController* argController) {
    // A manager or instance of another type becomes null here, and the methods below then skip the
    // work that needs it.
    tourneyManager = dynamic_cast<TavoTimedTourneyManager*>(manager);
    tourneyInstance = dynamic_cast<TavoTimedTourneyEventInstance*>(instance);
    // tourneyInstance is a plain pointer. If the instance sits in the manager's active or finished
    // slot, this shared handle keeps it alive even after the manager empties the slot; otherwise
    // the handle stays empty.
    heldInstance_ = {};
    if (tourneyManager && tourneyInstance)
        for (Shared<TavoTimedTourneyEventInstance> slot :
             {tourneyManager->activeEvent(), tourneyManager->finishedEvent()})
            if (slot.get() == tourneyInstance) heldInstance_ = slot;
    tourneyController = dynamic_cast<TavoTimedTourneyScreenController*>(argController);
    if (tourneyManager) tourneyManager->ClearScheduledToasts();
    TavoDynamicEventScreenElementBase::Init(manager, instance, argEntryPoint, argController);
    // Copied now because the instance's flag is cleared once the animations end, while
    // OnClickClose still needs to know that the user came from a game.
    isInFlowOfTournamentGameplay = tourneyInstance && tourneyInstance->isViewingCompletionOfEventThisSession;
    if (bracketView) {
        // The bracket gets its manager and instance before PopulateWithArchive and
        // DoImmediateAnimations ask it to draw.
        bracketView->DoAwake(this);
        bracketView->Init(tourneyManager, tourneyInstance);
    }
    InitButtons();
    if (TavoTimedTourneyProgressArchive* a = archive()) PopulateWithArchive(*a);
    DoImmediateAnimations();
}

void TavoTimedTourneyScreenElement::InitButtons() {
    auto wire = [this](KivoTMPButton* button, void (TavoTimedTourneyScreenElement::*handler)()) {
        if (!button) return;
        // Init runs again whenever the screen is pointed at another event. Without removing the
        // old listeners, one click would then run its handler twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, handler});
    };
    wire(playButton.get(), &TavoTimedTourneyScreenElement::OnClickPlay);
    wire(doneButton.get(), &TavoTimedTourneyScreenElement::OnClickDone);
    wire(replayButton.get(), &TavoTimedTourneyScreenElement::OnClickReplay);
    wire(tooltipButton.get(), &TavoTimedTourneyScreenElement::OnClickTooltip);
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        // A lambda is used because the handler takes an argument: false lets the close sound play,
        // whereas OnClickDone passes true.
        closeButton->onClick.AddListener({this, [this] { OnClickClose(false); }});
    }
    if (statsButton) {
        statsButton->onClick.RemoveAllListeners();
        statsButton->onClick.AddListener({this, [this] {
                                              // The winner's effects are hidden while the
                                              // statistics popup is open and refreshed by its
                                              // callback.
                                              if (bracketView) bracketView->HideWinnerEffects();
                                              // The callback holds this reference instead of the
                                              // element, and tests it again before use.
                                              Ref<TavoTimedTourneyZoomedBracketView> bracket = bracketView;
                                              if (tourneyManager)
                                                  tourneyManager->ShowEventStatsPopup([bracket] {
                                                      if (bracket) bracket->RefreshWinnerEffects();
                                                  });
                                          }});
    }
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (watchAdIcon) watchAdIcon->SetActive(ads && ads->AreRewardedVideoAdsEnabled());
    RefreshButtonsVisibilityWithCanShow(true);
    SetShown(debugNextDayButton.get(), false);
    SetShown(debugTrashDayButton.get(), false);
}

// Draws the current state without moving anything. The play button reads done for a completed
// tournament, resume while a game is running or saved, and otherwise play with the title of the
// coming match.
void TavoTimedTourneyScreenElement::PopulateWithArchive(TavoTimedTourneyProgressArchive& a) {
    UpdateDescriptionLabel(false);
    if (bracketView) bracketView->PopulateAsCurrentState();
    std::string label;
    if (a.IsCompleted())
        label = TavoText("Tavo_TTO_HUB_ACTION_BUTTON_DONE");
    else if (tourneyManager &&
             (tourneyManager->IsTournamentGameActive() || tourneyManager->HasSuspendedTournamentGameSaved()))
        label = KivoLocalization::Get(LocKey::KivoKey("RESUME"));
    else
        label = KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_HUB_ACTION_BUTTON_PLAY"),
                                      a.GetTitleForCurrentOrNextMatchWithoutTournamentTitle());
    SetButtonLabel(playButton.get(), label);
    RefreshButtonsVisibilityWithCanShow(true);
}

// With preventCompletionState the default text is used even for a completed tournament, so the
// result is not given away before the bracket has played it.
void TavoTimedTourneyScreenElement::UpdateDescriptionLabel(bool preventCompletionState) {
    TavoTimedTourneyProgressArchive* a = archive();
    if (!descriptionLabel || !a) return;
    std::string text;
    if (a->IsCompleted() && !preventCompletionState) {
        if (a->IsTournamentWinner())
            text = KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_HUB_DES_COMPLETED_WON"),
                                         LocalizationExtensions::ToDelimitedString(
                                             tourneyManager ? tourneyManager->GetNumberOfTournamentWins() : 0));
        else
            text = TavoText("Tavo_TTO_HUB_DES_COMPLETED_LOST");
    } else {
        text = TavoText("Tavo_TTO_HUB_DES_START_DEFAULT");
    }
    descriptionLabel->setText(text);
}

bool TavoTimedTourneyScreenElement::CanPlayOrResumeAGame() const {
    TavoTimedTourneyProgressArchive* a = archive();
    if (!a || a->IsCompleted()) return false;
    // A running or saved game can be continued even when the instance would not allow a new one,
    // so this test comes before the eligibility check.
    if (tourneyManager &&
        (tourneyManager->HasSuspendedTournamentGameSaved() || tourneyManager->IsTournamentGameActive()))
        return true;
    return tourneyInstance && tourneyInstance->IsEligibleToStartANewTournamentGame();
}

// Hiding covers play, done and replay; the close button is not touched and stays usable during
// animations. When shown, exactly one of play and done is visible, and replay depends on its own
// eligibility.
void TavoTimedTourneyScreenElement::RefreshButtonsVisibilityWithCanShow(bool canShow) {
    if (!canShow) {
        SetShown(playButton.get(), false);
        SetShown(doneButton.get(), false);
        SetShown(replayButton.get(), false);
        return;
    }
    const bool canPlay = CanPlayOrResumeAGame();
    SetShown(playButton.get(), canPlay);
    SetShown(doneButton.get(), !canPlay);
    SetShown(replayButton.get(), tourneyInstance && tourneyInstance->IsEligibleToStartARVReplay());
}

void TavoTimedTourneyScreenElement::DoImmediateAnimations() {
    if (bracketView) bracketView->DoImmediateAnimations();
}

// Without a bracket the completion is called at once, since the code waiting for it brings back
// the buttons and removes the frame rate blocker.
void TavoTimedTourneyScreenElement::DoInFlowAnimations(Callback onCompletion) {
    if (bracketView)
        bracketView->DoInFlowAnimations(std::move(onCompletion));
    else
        TavoTimedTourneyGuardedCall(onCompletion);
}

// The description is held back together with the bracket, so both tell the state before the latest
// match.
void TavoTimedTourneyScreenElement::PopulateAsBeforeAdvancement() {
    UpdateDescriptionLabel(true);
    if (bracketView) bracketView->PopulateAsBeforeAdvancement();
}

// ---- showing

void TavoTimedTourneyScreenElement::ViewWillBeShown() {
    // Registered with the same object and method that RemoveFramerateBlocker passes; the two must
    // stay alike for the blocker to be found again.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->AddFrameRateLimiterBlocker({this, &TavoTimedTourneyScreenElement::EventAnimationsBlockFramerateLimiter});
    if (bracketView) bracketView->ClearAllAnimators(false);
    // Keeps the user from starting a game in the middle of the story. Ending or suspending the
    // animations shows the buttons again.
    RefreshButtonsVisibilityWithCanShow(false);
    isInReplayAnimations = false;
    PlayOnWillShowAnimations();
}

// Reached from the end of the animations, from suspending them and from Dismiss, so it can run
// more than once for one registration.
void TavoTimedTourneyScreenElement::RemoveFramerateBlocker() {
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        game->RemoveFrameRateLimiterBlocker(
            {this, &TavoTimedTourneyScreenElement::EventAnimationsBlockFramerateLimiter});
}

// Picks one of three openings: the entrance for a first visit with no stage completed, the advance
// of the bracket, or a still view. With an archive present, each leads on to
// OnInFlowAnimationsEndedOrNotNeeded.
void TavoTimedTourneyScreenElement::PlayOnWillShowAnimations() {
    TavoTimedTourneyProgressArchive* a = archive();
    if (!a) return;
    if (tourneyController && tourneyController->isFirstHubOpen && a->numberOfStagesCompleted < 1) {
        PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubShownWithEnterAnimation);
        if (bracketView)
            bracketView->PlayFirstEntranceAnimation([this] { OnInFlowAnimationsEndedOrNotNeeded(); });
        else
            OnInFlowAnimationsEndedOrNotNeeded();
        return;
    }
    // A game that is running or saved means the next match has begun, so the last advance is not
    // told again.
    const bool gameHeld = tourneyManager && (tourneyManager->HasSuspendedTournamentGameSaved() ||
                                             tourneyManager->IsTournamentGameActive());
    const bool completed = a->IsCompleted();
    // A completed tournament is animated just when the user comes from its game. Reopened later,
    // completed is true and isInFlowOfTournamentGameplay false, so the still view below is used.
    if (!gameHeld && !(completed && !isInFlowOfTournamentGameplay)) {
        if (completed) {
            isInReplayAnimations = false;
            AnalyticsParams parameters;
            parameters.Add("parameter_total_rank",
                           std::to_string(tourneyManager ? tourneyManager->GetGamePlacementOnLastTournamentGame() : 0));
            KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DailyTournamentComplete", parameters);
            // Three endings have their own sound: winning the tournament, losing the final match,
            // and losing an earlier one.
            if (a->IsTournamentWinner())
                PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnImmediateFinalWin);
            else if (a->IsCompletedMatchTheFinalMatch())
                PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnImmediateFinalLoss);
            else
                PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnImmediateQualifierLoss);
        } else if (isInFlowOfTournamentGameplay) {
            isInReplayAnimations = false;
            PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubOnImmediateQualifierWin);
        } else {
            // The hub was opened between two matches, not from a game, so the advance the user may
            // have seen already is played again, with the default sound.
            isInReplayAnimations = true;
            PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubShownDefault);
        }
        // With no stage completed there is no earlier state to go back to; stepping back would
        // make the match counts negative.
        if (a->numberOfStagesCompleted < 1) {
            if (bracketView) bracketView->OverrideNodesAtZero();
        } else {
            PopulateAsBeforeAdvancement();
        }
        // The earlier state drawn above stays on screen for the delay, and then the bracket moves
        // on to the present one.
        PlayWithDelay(delayBeforeStartingAnimations,
                      [this] { DoInFlowAnimations([this] { OnInFlowAnimationsEndedOrNotNeeded(); }); });
        return;
    }
    PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubShownDefault);
    PopulateWithArchive(*a);
    DoImmediateAnimations();
    // Nothing moves in this case, but the end step is still needed to bring back the buttons and
    // release the frame rate.
    PlayWithDelay(delayBeforeStartingAnimations, [this] { OnInFlowAnimationsEndedOrNotNeeded(); });
}

void TavoTimedTourneyScreenElement::OnInFlowAnimationsEndedOrNotNeeded() {
    // From here on DoUpdate may react to a change of focus; while the flag is set it leaves the
    // view alone.
    if (tourneyInstance) tourneyInstance->isViewingCompletionOfEventThisSession = false;
    if (tourneyManager)
        tourneyManager->AttemptToAddAndUpdateAllEventStates(
            TavoDynamicEventCollectionConfiguration::CurrentServerTime());
    RemoveFramerateBlocker();
    RefreshButtonsVisibilityWithCanShow(true);
    // Checked after the states are updated, because that update may have moved the focus to
    // another event.
    if (tourneyManager && tourneyInstance && tourneyManager->focusedEvent() == tourneyInstance) {
        TavoTimedTourneyProgressArchive& a = tourneyInstance->GetTypedProgressArchive();
        PopulateWithArchive(a);
        // For a lost tournament the view stays as PopulateWithArchive drew it.
        if (!a.IsTournamentLoser()) DoImmediateAnimations();
        return;
    }
    // If the expiry popup has just been shown, the switch to the current event is left for later.
    // If it had been shown before, the call returns false and the switch happens now.
    if (tourneyInstance && !TavoTimedTourneyScreenController::TryShowTournamentExpiredPopup(*tourneyInstance) &&
        tourneyController)
        tourneyController->ReinitToShowCurrentEventInstance(tourneyManager);
}

// Waits, shows the leagues panel, then waits again before the completion. When the panel or a
// timer is unavailable the completion is still called, so the animation chain does not stall.
void TavoTimedTourneyScreenElement::PlayLeaguesMiniHubAnimationFlow(Callback onCompletion,
                                                                    float delayBeforeStartLeagues,
                                                                    bool isTournamentWinner, Callback onWillClose) {
    TavoLeaguesUIManager* leagues = LeaguesUI();
    if (!leagues || !leagues->CanShowMiniPanelHub()) return TavoTimedTourneyGuardedCall(onCompletion);
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    auto show = [this, onCompletion, isTournamentWinner, onWillClose] {
        PlayHook(tourneyInstance, isTournamentWinner ? &TavoTimedTourneyAudioHooks::hubLeaguesMiniPanelFinal
                                                     : &TavoTimedTourneyAudioHooks::hubLeaguesMiniPanelDefault);
        // Fetched a second time because the leagues UI may have gone during the delay.
        TavoLeaguesUIManager* ui = LeaguesUI();
        if (!ui) return TavoTimedTourneyGuardedCall(onCompletion);
        ui->ShowMiniPanelHub([this, onCompletion, onWillClose] {
            // Runs as soon as the panel reports back, before the second delay and the completion.
            TavoTimedTourneyGuardedCall(onWillClose);
            Ref<KivoTimerManager> after = KivoTimerManager::instance();
            if (!after) return TavoTimedTourneyGuardedCall(onCompletion);
            after->StartCountdownTimer(delayAfterMiniLeaguesPanel, {this, [onCompletion](KivoTimerBase&) {
                                                                        TavoTimedTourneyGuardedCall(onCompletion);
                                                                    }});
        });
    };
    // Without timers the panel is shown at once instead of being dropped.
    if (!timers) return show();
    timers->StartCountdownTimer(delayBeforeStartLeagues, {this, [show](KivoTimerBase&) { show(); }});
}

// Timers are kept in activeTimers so that suspending can stop them. With no timer manager the
// action runs straight away, inside this call.
void TavoTimedTourneyScreenElement::PlayWithDelay(float delay, Callback action) {
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return TavoTimedTourneyGuardedCall(action);
    // The timer is found by the one that fires: a handle to itself in its own callback would keep
    // a timer that never fires alive for good.
    activeTimers.push_back(timers->StartCountdownTimer(delay, {this, [this, action](KivoTimerBase& fired) {
                                                                   // The fired timer leaves the list before the action
                                                                   // runs, so an action that suspends all animations
                                                                   // does not stop the timer it is running in.
                                                                   std::erase_if(activeTimers, [&](const auto& t) {
                                                                       return t.get() == &fired;
                                                                   });
                                                                   TavoTimedTourneyGuardedCall(action);
                                                               }}));
}

// Cuts the story short and leaves the screen usable. Pending timers are stopped, so their actions
// do not run, and what those would have restored at the end, buttons and frame rate, is restored
// here.
void TavoTimedTourneyScreenElement::ClearAndSuspendAllAnimations() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (ui && tooltipView && ui->IsViewDisplayed(tooltipView.get())) ui->DismissViewImmediately(tooltipView.get());
    if (bracketView) bracketView->ClearAndSuspendAllAnimations();
    // The list is moved out first, so the loop stays valid even if stopping a timer leads to a
    // change of activeTimers.
    std::vector<Shared<KivoTimerBase>> timers = std::move(activeTimers);
    activeTimers.clear();
    for (const auto& t : timers) t->Stop();
    RefreshButtonsVisibilityWithCanShow(true);
    if (tourneyManager) tourneyManager->ClearAllBanners(true);
    RemoveFramerateBlocker();
}

void TavoTimedTourneyScreenElement::Dismiss() {
    // The back key closes the hub without its buttons' clearing: the story still playing (the
    // manager's banner above all) would call back into the bracket once it is gone.
    ClearAndSuspendAllAnimations();
    RemoveFramerateBlocker();
    TavoDynamicEventScreenElementBase::Dismiss();
}

void TavoTimedTourneyScreenElement::HandleScreenSizeChanged(const KivoLayout& layout) {
    TavoDynamicEventScreenElementBase::HandleScreenSizeChanged(layout);
    // Positions belong to the old layout, so running animations are cut and the present state is
    // drawn afresh, without replaying the advance.
    ClearAndSuspendAllAnimations();
    if (TavoTimedTourneyProgressArchive* a = archive()) PopulateWithArchive(*a);
    DoImmediateAnimations();
}

// ---- each frame

void TavoTimedTourneyScreenElement::WriteTimer(TimeSpan remaining) {
    if (!timerLabel) return;
    // The manager's active event counts down to its end; for any other instance, such as a
    // finished one, the text speaks of the next tournament.
    const bool isActive = tourneyManager && tourneyInstance && tourneyManager->activeEvent().get() == tourneyInstance;
    timerLabel->setText(
        KivoLocalization::Get(LocKey::TavoKey(isActive ? "Tavo_TTO_HUB_TIMER_ENDS" : "Tavo_TTO_HUB_TIMER_NEXT"),
                              TavoUtil::GetTimeUntilCurrentEndFormattedText_DayHourMinFlexible(remaining)));
}

void TavoTimedTourneyScreenElement::DoUpdate(KivoTimeVals timeVals) {
    TavoDynamicEventScreenElementBase::DoUpdate(timeVals);
    if (!tourneyInstance) return;
    // From the UTC now, right through the hour a clock goes back; over as the faces say.
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc();
    const DateTime end = tourneyInstance->GetExpirationDate();
    const TimeSpan remaining = KivoDateTime::RealTimeBetween(now, end);
    if (KivoDateTime::HasPassedOnClockFace(now, end)) {
        // The zero text is written once; the flag spares the label the same write in the frames
        // that follow.
        if (!doUpdate_DidUpdateTimerToAllZeros) {
            WriteTimer(TimeSpan());
            doUpdate_RemainingMinutesLastTimerUpdate = 0;
            doUpdate_DidUpdateTimerToAllZeros = true;
        }
    } else if (doUpdate_RemainingMinutesLastTimerUpdate != remaining.minutes()) {
        WriteTimer(remaining);
        doUpdate_RemainingMinutesLastTimerUpdate = remaining.minutes();
        // Lets the zero text be written again if this instance gains time and runs out a second
        // time.
        doUpdate_DidUpdateTimerToAllZeros = false;
    }
    // The order of the tests matters, since the popup call has an effect. On a change of focus the
    // first frame shows the popup and stops there; in a later frame the call returns false and the
    // screen switches to the focused event.
    if (!tourneyInstance->isViewingCompletionOfEventThisSession && tourneyManager &&
        tourneyManager->focusedEvent() != tourneyInstance &&
        !TavoTimedTourneyScreenController::TryShowTournamentExpiredPopup(*tourneyInstance) && tourneyController)
        tourneyController->ReinitToShowCurrentEventInstance(tourneyManager);
}

// ---- buttons

void TavoTimedTourneyScreenElement::CloseForGame() {
    // The leagues' pictures make way for the table's avatars before the screens close, as the user
    // is going back to the table.
    UnloadLeaguesAvatars();
    if (TavoLeaguesUIManager* leagues = LeaguesUI()) leagues->DimissLeaguesHubUI(false);
    if (tourneyController) tourneyController->DismissEventScreen();
}

void TavoTimedTourneyScreenElement::OnClickPlay() {
    TavoTimedTourneyProgressArchive* a = archive();
    if (!tourneyManager || !tourneyInstance || !a) return;
    // With a game already running, or with none saved and no right to start one, the button just
    // closes the hub and returns to the table.
    if (tourneyManager->IsTournamentGameActive() || (!tourneyManager->HasSuspendedTournamentGameSaved() &&
                                                     !tourneyInstance->IsEligibleToStartANewTournamentGame())) {
        PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubDoneButton);
        CloseForGame();
        return;
    }
    auto d = tourneyInstance->GetTypedEventDefinition();
    const int stages = d ? d->GetTotalNumberOfStages() : 2;
    // With 2 stages, 0 completed is below 1 and plays the qualifier sound, while 1 completed plays
    // the final's.
    PlayHook(tourneyInstance, a->numberOfStagesCompleted < stages - 1
                                  ? &TavoTimedTourneyAudioHooks::hubPlayQualifierButton
                                  : &TavoTimedTourneyAudioHooks::hubPlayFinalButton);
    auto start = [this] {
        // Everything needed later is copied first: CloseForGame dismisses the screen this element
        // belongs to, so nothing after it reads a member.
        TavoTimedTourneyManager* manager = tourneyManager;
        TavoTimedTourneyEventInstance* instance = tourneyInstance;
        const std::string entry = entryPoint;
        CloseForGame();
        if (!manager || !instance) return;
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        // A leagues game in progress is suspended before the tournament game is resumed or
        // started.
        if (auto* suspend = dynamic_cast<TavoILeaguesSuspendGameLogic*>(logic)) suspend->SuspendLeaguesGame();
        if (manager->HasSuspendedTournamentGameSaved()) {
            manager->ResumeTournamentGame();
            Ref<TavoAnalyticsManager> analytics = TavoAnalyticsManager::AsTavo();
            KivoAnalyticsManager::LogEvent(
                AnalyticsServices::TreasureData, "DailyTournamentResume",
                analytics ? analytics->AddParametersForDealType(nullptr) : AnalyticsParams());
        } else {
            // Stored before the start, so the entry point is already in the archive when the new
            // game begins.
            instance->GetTypedProgressArchive().lastGameEntryPoint = entry;
            if (!instance->AttemptToStartNewTournamentGame()) {
                KivoLogger::LogErrorFormatAsException("{0}",
                                                      "Error, failed to start a new tournament game when requested");
                // The tournament hub is closed by now, so after a failed start the leagues hub
                // gives the user somewhere to go.
                if (TavoLeaguesUIManager* leagues = LeaguesUI()) leagues->ShowLeaguesHubUI();
            }
        }
        if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
            if (KivoSmartNotificationScheduler* scheduler = KivoSmartNotificationScheduler::instance())
                scheduler->IncrementHistoryForTag(KivoSmartNotificationTag::Tournaments);
    };
    // The UI manager receives the start as an action, to put the forfeit warning before it;
    // without that manager the game starts directly.
    if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance())
        ui->AttemptForfeitWarningBeforeAction(start, TavoUIManager::ForfeitWarningContext::EventDailyTournament);
    else
        start();
}

void TavoTimedTourneyScreenElement::OnClickDone() {
    TavoTimedTourneyProgressArchive* a = archive();
    // The winner has a separate sound; a missing archive falls back to the ordinary one.
    PlayHook(tourneyInstance, a && a->IsTournamentWinner() ? &TavoTimedTourneyAudioHooks::hubDoneWinnerButton
                                                           : &TavoTimedTourneyAudioHooks::hubDoneButton);
    // The done sound has just been played, so the close sound is suppressed.
    OnClickClose(true);
}

void TavoTimedTourneyScreenElement::OnClickClose(bool suppressAudio) {
    // Comes first so that no timer or bracket animation is still running when the screens change.
    ClearAndSuspendAllAnimations();
    TavoLeaguesUIManager* leagues = LeaguesUI();
    // Coming from a tournament game, or from an entry point that belongs to the leagues hub, the
    // user returns to that hub. In other cases the leagues' pictures are unloaded and its hub
    // closed. The controller's entry point takes precedence over the element's copy.
    if (isInFlowOfTournamentGameplay || TavoTimedTourneyEventDefinition::DoesHubEntryPointReturnToLeaguesHub(
                                            tourneyController ? tourneyController->entryPoint : entryPoint)) {
        if (leagues) {
            if (leagues->IsLeaguesHubShowing())
                leagues->RefreshHubUI(false, false);
            else
                leagues->ShowLeaguesHubUI();
        }
    } else {
        UnloadLeaguesAvatars();
        if (leagues) leagues->DimissLeaguesHubUI(true);
    }
    if (!suppressAudio) PlayHook(tourneyInstance, &TavoTimedTourneyAudioHooks::hubXCloseButton);
    if (tourneyController) tourneyController->DismissEventScreen();
}

void TavoTimedTourneyScreenElement::OnClickReplay() {
    TavoTimedTourneyManager* manager = TavoTimedTourneyManager::instance();
    // Asks the manager for the focused event instead of using tourneyInstance, so the replay
    // applies to the event that is current at the click.
    TavoTimedTourneyEventInstance* focused = manager ? manager->focusedEvent() : nullptr;
    if (!focused || !focused->IsEligibleToStartARVReplay()) return;
    PlayHook(focused, &TavoTimedTourneyAudioHooks::hubRvReplayButton);
    // The callback holds the controller, not this element, and checks that it still exists before
    // reopening the hub.
    Ref<TavoTimedTourneyScreenController> owner(tourneyController);
    focused->ActivateRVReplay([owner, manager] {
        Ref<KivoTimerManager> timers = KivoTimerManager::instance();
        auto reopen = [owner, manager] {
            if (!owner) return;
            // No remaining time has -1 minutes, so the next update writes the timer again in each
            // layout, even if the minutes happen to match.
            owner->ForEachLayout(
                [](TavoTimedTourneyScreenElement& e) { e.doUpdate_RemainingMinutesLastTimerUpdate = -1; });
            owner->ReinitToShowCurrentEventInstance(manager);
        };
        if (!timers || !owner) return reopen();
        // The short timer lets the replay's callback return before the screen is initialised
        // again.
        timers->StartCountdownTimer(0.01f, {owner.get(), [reopen](KivoTimerBase&) { reopen(); }});
    });
}

void TavoTimedTourneyScreenElement::OnClickTooltip() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui || !tooltipView || !tooltipBounds) return;
    // A second click while the tooltip is open leaves it as it is, without a new start or another
    // sound.
    if (tooltipView->node().activeInHierarchy() && ui->IsViewDisplayed(tooltipView.get())) return;
    tooltipView->Init(*tooltipBounds, sharedTooltipDimmer.get(), tooltipButton.get(), TavoText("Tavo_TTO_TOOLTIP_TEXT"),
                      nullptr, true, true);
    ui->ShowView(tooltipView.get(), {}, {}, true, false, false);
    if (Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance())
        if (auto* hooks = dynamic_cast<TavoCoreAudioHooks*>(core.get()))
            KivoAudioHookExtensions::PlayNullCheck(&hooks->tooltipShown);
}

// ---- controller

RectTransform* TavoTimedTourneyScreenController::trophyRectTransform() {
    // Depends on the layout on display; null when no element is shown, so callers have to check.
    TavoTimedTourneyScreenElement* e = currentlyDisplayedElement();
    return e ? e->trophyRectTransform.get() : nullptr;
}

// Returns true just once per archive: the mark set below makes later calls return false. Callers
// take true as a sign to wait and false as leave to move on to the current event.
bool TavoTimedTourneyScreenController::TryShowTournamentExpiredPopup(TavoTimedTourneyEventInstance& instance) {
    TavoTimedTourneyProgressArchive& a = instance.GetTypedProgressArchive();
    if (a.hasShownExpirationPopup) return false;
    if (TavoTimedTourneyManager* manager = instance.GetTypedManager()) manager->ShowEventExpirationPopup();
    a.hasShownExpirationPopup = true;
    return true;
}

void TavoTimedTourneyScreenController::ReinitToShowCurrentEventInstance(TavoTimedTourneyManager* manager) {
    TavoTimedTourneyEventInstance* focused = manager ? manager->focusedEvent() : nullptr;
    if (!focused) return;
    // The shown element still belongs to the former event here, so its timers and banners are
    // stopped before Init binds it to another.
    if (TavoTimedTourneyScreenElement* e = currentlyDisplayedElement()) e->ClearAndSuspendAllAnimations();
    focused->isViewingCompletionOfEventThisSession = false;
    manager->AttemptToAddAndUpdateAllEventStates(TavoDynamicEventCollectionConfiguration::CurrentServerTime());
    TavoDynamicEventScreenControllerBase::Init(manager, focused, entryPoint, nullptr, false);
    // Init by itself only binds and draws; this call starts the opening again for the newly bound
    // event, including its hidden buttons and sounds.
    TavoDynamicEventScreenControllerBase::ViewWillBeShown();
}
