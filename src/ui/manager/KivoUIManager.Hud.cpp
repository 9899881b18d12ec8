// The HUD: results and after-game state, deal-based content, badges, showing and hiding the bars,
// and the view stack's reactions.
#include <algorithm>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/trophyroom/KivoTrophyRoomPopupController.h"
#include "engine/animation/Animator.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/screen/KivoRoyalGardenResultsScreenElement.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoDealNumberLabelController.h"
#include "ui/menus/hud/KivoReplayController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/nickname/KivoNicknamePopupController.h"
#include "ui/results/KivoResultsController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoUIGenieEffect.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

namespace {
// A null logic gives a null deal, so callers need only one check, on the deal itself.
Shared<KivoDealBase> CurrentDeal(KivoGameLogic* logic) { return logic ? logic->currDealBase() : nullptr; }

void NotifyBadge(Multicast<void(bool)>& listeners, bool value) {
    DelegateExtensions::InvokeNullCheck(listeners, value);
}
}  // namespace

// ---- results screen and popups

KivoResultsController* KivoUIManager::ShowResultsUI(bool performNewRecordAnimations, Action onTweenInComplete) {
    // With no screen to show, the method returns null before the sound lookup and before
    // onTweenInComplete is handed on, so that callback does not run in this case.
    auto* screen = InstantiateMultiLayoutUI<KivoResultsController>(resultsUIPrefab);
    if (!screen) return nullptr;
    screen->SetPerformNewRecordAnimations(performNewRecordAnimations);
    Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
    // An active timed event that plays its own window sound keeps the default one quiet, and then
    // lays its own panels on the screen with that sound.
    const bool eventSound = library && library->WillOverrideUpcomingResultsScreenWindowInAudio();
    // The last argument decides whether the default window sound plays. It is the inverse of
    // eventSound, so the default sound and the event's own sound do not both start.
    ShowView(screen, {}, std::move(onTweenInComplete), true, !eventSound);
    ConfigureResultsScreen(screen);
    if (eventSound) library->ConfigureResultsScreen(nullptr, screen);
    return screen;
}

// Adds the garden panels directly after the Stats section, and only for a garden event deal.
// ShowResultsUI calls it once the screen has been handed to ShowView, and a null screen is
// ignored.
void KivoUIManager::ConfigureResultsScreen(KivoResultsController* resultsScreen) {
    if (!resultsScreen || !ShouldShowRoyalGardenOnResultsScreen()) return;
    resultsScreen->AttachCustomContent<KivoRoyalGardenResultsScreenElement>(KivoResultsController::Section::Stats,
                                                                            KivoResultsController::Placement::After,
                                                                            LoadResultsScreenRoyalGardenPrefabs());
}

// The availability check must come first, because the manager instance is dereferenced below
// without a null check. After that, the event must not be suppressed and the current deal must
// belong to it.
bool KivoUIManager::ShouldShowRoyalGardenOnResultsScreen() {
    if (!KivoRoyalGardenEventsManager::IsFeatureAvailable()) return false;
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    return !garden->IsEventSuppressed() && garden->IsPlayingEventDeal();
}

std::vector<Shared<Template>> KivoUIManager::LoadResultsScreenRoyalGardenPrefabs() {
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    // Without the lazy-loading definitions the caller gets an empty list, not an error.
    if (!defs) return {};
    return KivoLazyLoadingDefinitions::LoadResultsScreenOptions(defs->resultsScreenRoyalGardenPrefabPaths);
}

bool KivoUIManager::IsResultsUIShowing() { return GetShowingUI<KivoResultsController>() != nullptr; }

// The banner ad is attempted even when no results screen was showing, so calling this twice is
// allowed and simply asks for the ad again.
void KivoUIManager::DismissResultsUI() {
    if (KivoResultsController* screen = GetShowingUI<KivoResultsController>()) DismissView(screen);
    TryToShowPlayfieldBannerAd();
}

KivoNicknamePopupController* KivoUIManager::ShowNicknameUpdate() {
    auto* popup = InstantiateMultiLayoutUI<KivoNicknamePopupController>(
        LoadLazy(&KivoLazyLoadingDefinitions::nickNamePromptPath));
    if (!popup) return nullptr;
    // The callback holds a handle to the popup and tests it before use, so a tap that arrives
    // after the popup is gone still plays the sound but dismisses nothing.
    Ref<KivoNicknamePopupController> held(popup);
    popup->SetCancelButtonCallback({this, [this, held] {
                                        if (auto hooks = KivoCoreAudioHooks::instance())
                                            KivoAudioHookExtensions::PlayNullCheck(&hooks->defaultButtonTapSound);
                                        if (held) DismissView(held.get());
                                    }});
    ShowView(popup);
    return popup;
}

// Keeps one trophy room at a time: a living one is reset and shown again, otherwise a new one is
// built and wired. Returns null if the daily challenges manager or the prefab's controller is
// unavailable.
KivoTrophyRoomPopupController* KivoUIManager::ShowTrophyRoom() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return nullptr;
    // The room destroys itself when dismissed: a dead handle means there is none to reset.
    if (trophyRoom) {
        // The reused room skips Init and the callbacks below, since it still has those it was
        // given when built.
        trophyRoom->ResetTrophyRoom();
    } else {
        Shared<Template> prefab = LoadLazy(&KivoLazyLoadingDefinitions::trophyRoomPopupPath);
        Node* copy = prefab ? Instantiate(prefab, RootCanvasNode()) : nullptr;
        KivoTrophyRoomPopupController* room = copy ? copy->GetComponent<KivoTrophyRoomPopupController>() : nullptr;
        if (!room) {
            // A copy without the controller is of no use, and it already hangs under the root
            // canvas, so it is destroyed before giving up.
            if (copy) Destroy(copy);
            return nullptr;
        }
        // The handle is stored before Init because the dismiss action looks the room up through
        // this field when it runs, not through a captured pointer.
        trophyRoom = Ref<KivoTrophyRoomPopupController>(room);
        KivoTrophyRoomPopupController::Action dismiss = {this, [this] {
                                                             if (trophyRoom) DismissView(trophyRoom.get());
                                                         }};
        room->Init(&currentLayout(), &supportedLayouts(), &manager->archives(), std::move(dismiss));
        room->SetHelpButtonCallback({this, [this] { ShowDailyChallengeFTUE(true); }});
        room->SetSolvedTextFormat(GetTrophyRoomSolvedTextFormat());
    }
    ShowView(trophyRoom.get());
    // Runs for a reused room as well as a new one, so each successful opening counts as a viewing.
    manager->OnTrophyRoomViewed();
    return trophyRoom.get();
}

std::string KivoUIManager::GetTrophyRoomSolvedTextFormat() {
    return KivoLocalization::Get(LocKey::KivoKey("TROPHY_OVERVIEW_SOLVED_TEXT_FORMAT"));
}

// ---- after-game state and interaction

void KivoUIManager::SetUIForAfterGame() {
    // Interaction is set first and the deal-based content second. ShowDealBasedUI ends up in
    // UpdateAutoCompleteToolbarButtonVisibility, which thereby has the last word on whether the
    // AutoComplete button can be pressed.
    SetToolBarButtonsForAfterGame();
    ShowDealBasedUI();
    if (auto manager = KivoGameManagerBase::instance())
        if (KivoGameLogic* logic = manager->gameLogicBase())
            if (KivoHintManager* hints = logic->hintManagerBase()) hints->ClearCardHighlights();
}

void KivoUIManager::SetToolBarButtonsForAfterGame() {
    // The broad enable goes first and the two exceptions follow. In the reverse order it could
    // switch Undo and Hint back on after the game has ended.
    SetUIButtonInteraction(true);
    SetToolBarButtonInteraction(KivoToolbarButtons::Undo, false);
    SetToolBarButtonInteraction(KivoToolbarButtons::Hint, false);
}

void KivoUIManager::SetToolBarButtonInteraction(bool interactable) {
    if (toolBar) toolBar->SetInteractionWithAllToolbarButtons(interactable);
}

void KivoUIManager::SetToolBarButtonInteraction(KivoToolbarButtons button, bool interactable) {
    if (toolBar) toolBar->SetInteractionWithToolbarButton(button, interactable);
}

void KivoUIManager::SetHeaderButtonInteraction(bool interactable) {
    if (inGameHeader) inGameHeader->SetButtonsInteraction(interactable);
}

// ---- badges

void KivoUIManager::SetSettingsButtonBadgeVisible(bool visible) {
    // The state is stored even if neither bar exists, so a listener added later still receives the
    // right value from AddSettingsBadgeListener.
    isSettingsBadged = visible;
    // The header takes the badge if it has a settings button. The toolbar gets it only as a
    // fallback, so one call never changes the badge in both places.
    if (inGameHeader && inGameHeader->GetSettingsButton()) {
        inGameHeader->SetBadgeVisibleForSettingsButton(visible);
    } else if (toolBar) {
        if (visible)
            toolBar->AttachBadgeToSettings();
        else
            toolBar->RemoveBadgeFromSettings();
    }
    NotifyBadge(onSettingsBadgeChanged, visible);
}

void KivoUIManager::AddSettingsBadgeListener(const Delegate<void(bool)>& listener) {
    // Removing before adding keeps a listener registered once, however often it is passed in. It
    // is then called at once with the current state, so it need not wait for the next change.
    onSettingsBadgeChanged.Remove(listener);
    onSettingsBadgeChanged.Add(listener);
    DelegateExtensions::InvokeNullCheck(listener, isSettingsBadged);
}

void KivoUIManager::BadgeGoalsButton(bool visible) {
    // Works like the settings badge, but the toolbar is the only bar that carries it, and the
    // amount shown is fetched anew each time the badge is attached.
    isGoalsBadged = visible;
    if (toolBar) {
        if (visible)
            toolBar->AttachBadgeToGoalsButton(GetAmountShouldShowOnGoalsBadge());
        else
            toolBar->RemoveBadgeFromGoalsButton();
    }
    NotifyBadge(onGoalsBadgeChanged, visible);
}

void KivoUIManager::AddGoalsBadgeListener(const Delegate<void(bool)>& listener) {
    // Same contract as AddSettingsBadgeListener: no duplicate registration, and an immediate call
    // with the current value.
    onGoalsBadgeChanged.Remove(listener);
    onGoalsBadgeChanged.Add(listener);
    DelegateExtensions::InvokeNullCheck(listener, isGoalsBadged);
}

// ---- deal-based content

void KivoUIManager::ShowDealBasedUI() {
    ShowDealBasedToolbarButtons();
    ShowDealBasedHeaderContent();
    // The hub's button has priority. The weekly button is shown only when the hub feature is
    // unavailable or has no playfield button, so this step reveals at most one of them.
    if (KivoEventsPlayfieldButtonController* button = KivoEventsHubManager::IsFeatureAvailable()
                                                          ? KivoEventsHubManager::instance()->eventsPlayfieldButton()
                                                          : nullptr)
        button->SetButtonVisible(true);
    else if (weeklyEventsPlayfieldButton)
        weeklyEventsPlayfieldButton->SetButtonVisible(true);
    AttemptToShowDealNumberLabel();
}

void KivoUIManager::ShowDealBasedToolbarButtons() {
    if (!toolBar) return;
    Shared<KivoDealBase> deal = CurrentDeal(gameLogic());
    // Without a current deal both deal-specific buttons are hidden. A deal has a single type, so
    // Winning and DailyChallenge are never both shown; Goals depends on its feature switch, not on
    // the deal.
    toolBar->ShowToolbarButton(KivoToolbarButtons::Winning, deal && deal->type == KivoDealBase::Type::Winning);
    toolBar->ShowToolbarButton(KivoToolbarButtons::DailyChallenge, deal && deal->type == KivoDealBase::Type::Daily);
    toolBar->ShowToolbarButton(KivoToolbarButtons::Goals, KivoGoalsManager::IsGoalsEnabled());
    UpdateAutoCompleteToolbarButtonVisibility();
}

// Undo and AutoComplete take turns: once the player has declined auto-complete, its button
// replaces Undo, otherwise Undo is shown. Missing game logic counts as not declined.
void KivoUIManager::UpdateAutoCompleteToolbarButtonVisibility() {
    if (!toolBar) return;
    KivoGameLogic* logic = gameLogic();
    if (logic && logic->declinedAutoComplete) {
        toolBar->ShowToolbarButton(KivoToolbarButtons::AutoComplete, true);
        toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::AutoComplete, true);
        toolBar->ShowToolbarButton(KivoToolbarButtons::Undo, false);
    } else {
        toolBar->ShowToolbarButton(KivoToolbarButtons::Undo, true);
        toolBar->ShowToolbarButton(KivoToolbarButtons::AutoComplete, false);
        // The hidden button is also made non-interactive, to match the branch above, which shows
        // and enables it together.
        toolBar->SetInteractionWithToolbarButton(KivoToolbarButtons::AutoComplete, false);
    }
}

void KivoUIManager::ShowDealBasedHeaderContent() {
    // Alternate content takes over the header completely: the early return leaves the content mode
    // untouched.
    if (ShouldShowAlternateHeaderContent()) {
        ShowAlternateHeaderContent();
        return;
    }
    // The checks below are joined by OR: one matching event deal is enough for Objective mode. For
    // example, with no travel deal but a holiday deal in progress, this becomes true at the
    // holiday check and the weekly check is skipped.
    bool objectiveOpen = false;
    if (KivoTravelEventsManager::IsFeatureAvailable() && KivoTravelEventsManager::instance()->IsEventInProgress())
        objectiveOpen = KivoTravelEventsManager::instance()->IsPlayingEventDeal();
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->IsEventInProgress())
        objectiveOpen = objectiveOpen || KivoTravelSouvenirEventsManager::instance()->IsPlayingEventDeal();
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsEventInProgress())
        objectiveOpen = objectiveOpen || KivoHolidayEventsManager::instance()->IsPlayingEventDeal();
    // A weekly deal decides only when no timed event's deal has opened the objective.
    if (!objectiveOpen && KivoWeeklyEventsManager::IsFeatureAvailable()) {
        KivoGameLogic* logic = gameLogic();
        // This reads the deal from the logic state, not from the logic as CurrentDeal does. A null
        // at any step gives a null deal, which leaves the header in Stats mode. So does a weekly
        // deal whose event is already completed.
        KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
        Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
        objectiveOpen = deal && deal->type == KivoDealBase::Type::WeeklyEvent &&
                        !KivoWeeklyEventsManager::instance()->eventCompleted();
    }
    if (inGameHeader)
        inGameHeader->SetHeaderContentMode(objectiveOpen ? KivoHeaderController::HeaderContentMode::Objective
                                                         : KivoHeaderController::HeaderContentMode::Stats);
}

// Decides whether the label may appear at all for this deal. Whether it is faded in at a given
// moment is settled separately by UpdateDealNumberLabelToggleVisibility.
bool KivoUIManager::ShouldShowDealNumberLabelForCurrentDeal(const Shared<KivoDealBase>& deal) {
    if (!deal) return false;
    if (!prefabDefs() || !prefabDefs()->dealNumberLabelControllerPath.IsSet()) return false;
    // Random deals are exempt because their label shows the seed, not gameId. A random deal with
    // gameId 0 passes, while a deal of another type with gameId 0 has no number to show and is
    // refused.
    if (deal->gameId < 1 && deal->type != KivoDealBase::Type::Random) return false;
    // The label stays away for as long as replay controls exist.
    if (replayController) return false;
    return ShouldDealTypeShowDealNumberLabel(static_cast<int32_t>(deal->type));
}

void KivoUIManager::AttemptToShowDealNumberLabel() {
    if (!dealNumberLabelController) return;
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    if (!ShouldShowDealNumberLabelForCurrentDeal(deal)) {
        dealNumberLabelController->node().SetActive(false);
        return;
    }
    dealNumberLabelController->node().SetActive(true);
    // The label is activated first and then set to its proper visibility without animation, so it
    // does not fade while its content is being put in place.
    UpdateDealNumberLabelToggleVisibility(false);
    // As first sibling the label is drawn behind the other children of its parent.
    dealNumberLabelController->node().SetAsFirstSibling();
    dealNumberLabelController->SetDealNumberText(GetDealNumberLabelText(*deal));
}

std::string KivoUIManager::GetDealNumberLabelText(const KivoDealBase& deal) {
    // A random deal with randomSeed 4711 and gameId 0 is labelled 4711; a deal of another type
    // with gameId 12 is labelled 12.
    const int number = deal.type == KivoDealBase::Type::Random ? deal.randomSeed : deal.gameId;
    return KivoLocalization::Get(LocKey::KivoKey("DEAL_NUMBER_LABEL"), number);
}

void KivoUIManager::UpdateDealNumberLabelToggleVisibility(bool animate) {
    if (!dealNumberLabelController) return;
    dealNumberLabelController->SetToggleVisibility(ShouldShowDealNumberLabelOnPortrait(), true, animate);
}

// The label and an open toolbar exclude each other. With no toolbar at all the label may show;
// with no label the answer is false.
bool KivoUIManager::ShouldShowDealNumberLabelOnPortrait() {
    return dealNumberLabelController && !(toolBar && toolBar->IsToolbarShowing());
}

// ---- toolbar opening and closing

void KivoUIManager::SetToolbarShowing(bool show, Action onComplete) {
    // Does nothing when the toolbar is already in the requested state. In that case onComplete is
    // not called, so callers must not rely on it to continue.
    if (!toolBar || show == toolBar->IsToolbarShowing()) return;
    ToggleToolbar(std::move(onComplete));
}

void KivoUIManager::ToggleToolbar(Action onComplete) {
    if (toolBar)
        toolBar->ToggleToolbar({this, [onComplete] { DelegateExtensions::InvokeNullCheck(onComplete); }}, true);
    // The elements that stand near the toolbar follow in the same call. The event buttons and the
    // deal label query IsToolbarShowing after the toggle, so this must stay below it.
    ToggleTimedEventToolbar();
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton())
            button->OnToolbarToggled(toolBar && toolBar->IsToolbarShowing());
    if (weeklyEventsPlayfieldButton)
        weeklyEventsPlayfieldButton->OnToolbarToggled(toolBar && toolBar->IsToolbarShowing());
    UpdateDealNumberLabelToggleVisibility(true);
}

// ---- showing and hiding the HUD

void KivoUIManager::ShowHUD(bool argShowHUD) {
    // Recorded before any animation starts, because the completion of an earlier hide reads it to
    // learn whether the bars are wanted again.
    wantsToShowHUD = argShowHUD;
    Action completion;
    if (argShowHUD) {
        if (inGameHeader) {
            // For a show, the bars are activated and registered before they animate in. For a
            // hide, the reverse steps wait in the completion, so the bars stay active while they
            // move out.
            inGameHeader->node().SetActive(true);
            AddPersistentView(inGameHeader.get());
        }
        if (toolBar) {
            toolBar->node().SetActive(true);
            AddPersistentView(toolBar.get());
        }
    } else {
        // Runs once per animation; a show meanwhile keeps the bars.
        completion = [this, life = lifeToken()] {
            // The life token guards against a manager destroyed during the animation. The second
            // test covers a quick reversal: after ShowHUD(false) and then ShowHUD(true), the late
            // completion finds wantsToShowHUD true and leaves the bars active. On a show,
            // completion stays empty and invoking it does nothing.
            if (!life->alive || wantsToShowHUD) return;
            if (inGameHeader) {
                RemovePersistentView(inGameHeader.get());
                inGameHeader->node().SetActive(false);
            }
            if (toolBar) {
                RemovePersistentView(toolBar.get());
                toolBar->node().SetActive(false);
            }
        };
    }
    // Tracks whether an animation has taken charge of the completion. If neither bar does, it is
    // invoked directly further down.
    bool completionScheduled = false;
    if (toolBar) {
        // ToggleToolbar flips the state, so it is called only when the toolbar is not yet as
        // requested; otherwise a repeated hide would bring it back.
        if (toolBar->IsToolbarShowing() != argShowHUD) {
            toolBar->ToggleToolbar({this, [completion] { DelegateExtensions::InvokeNullCheck(completion); }},
                                   argShowHUD);
            // The timed event's bar stands on the toolbar: left where it was, it would hang below a
            // toolbar that came back (or float over one that went).
            ToggleTimedEventToolbar();
            completionScheduled = true;
        } else if (!argShowHUD && isLandscape() && inGameHeader) {
            // In landscape, with the toolbar already closed, hiding the HUD still has to take away
            // the header's stats container.
            inGameHeader->SetStatsContainerVisiblity(false, true);
        }
    }
    if (inGameHeader) {
        inGameHeader->SetHeaderVisibility(argShowHUD, true,
                                          {this, [completion] { DelegateExtensions::InvokeNullCheck(completion); }});
        completionScheduled = true;
    }
    if (!completionScheduled) DelegateExtensions::InvokeNullCheck(completion);
    FadeTableauBackgrounds(argShowHUD);
    if (auto manager = KivoGameManagerBase::instance())
        if (KivoGameLogic* logic = manager->gameLogicBase())
            if (KivoHintManager* hints = logic->hintManagerBase()) hints->SetCardHighlightVisibility(argShowHUD);
    // The argument is inverted here: true is passed when the HUD is being hidden.
    UpdateTimedEventToolbar(!argShowHUD);
    if (weeklyEventsPlayfieldButton) {
        weeklyEventsPlayfieldButton->SetButtonVisible(argShowHUD);
        weeklyEventsPlayfieldButton->OnToolbarToggled(toolBar && toolBar->IsToolbarShowing());
    }
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) {
            button->SetButtonVisible(argShowHUD);
            // The hub button learns the toolbar state only on a show, whereas the weekly button
            // above is told in both directions.
            if (argShowHUD) button->OnToolbarToggled(toolBar && toolBar->IsToolbarShowing());
        }
}

void KivoUIManager::FadeTableauBackgrounds(bool argShowHUD) {
    // On a show, the toolbar state decides whether the label returns. On a hide, it is faded out
    // regardless of the toolbar.
    if (argShowHUD) {
        UpdateDealNumberLabelToggleVisibility(true);
    } else if (dealNumberLabelController) {
        dealNumberLabelController->SetToggleVisibility(false, false, true);
    }
}

void KivoUIManager::StartPlayButtonGlow() {
    if (toolBar) toolBar->StartPlayButtonGlow();
}

void KivoUIManager::StopPlayButtonGlow() {
    if (toolBar) toolBar->StopPlayButtonGlow();
}

// ---- view-stack reactions

void KivoUIManager::HandlePushedView(KivoIPresentableUIView* view, bool forceInstantDim) {
    // Sampled before the base class handles the push, so that it describes the stack as it was
    // without the new view. Taken afterwards, it could no longer tell a first view from a later
    // one.
    const bool onEmptyStack = !WillAnyViewBeShowing();
    if (onEmptyStack) HidePlayfieldBannerAds(false);
    KivoUIManagerBase::HandlePushedView(view, forceInstantDim);
    if (onEmptyStack) HandleFirstViewPushed();
}

void KivoUIManager::HandleFirstViewPushed() { StopPlayButtonGlow(); }

void KivoUIManager::HandlePoppedView(KivoIPresentableUIView* view) {
    // Closed while a covering screen hid it, a view kept its animators' states for a return that is
    // not coming: they start over, as those of a view closed in sight do.
    if (auto* c = dynamic_cast<Component*>(view); c && !c->node().activeSelf())
        for (Animator* a : c->node().GetComponentsInChildren<Animator>(true))
            if (!a->keepStateOnDisable) a->ResetState();
    // The base class must process the pop before the stack is tested, so that the closing view is
    // no longer counted and the last pop is recognised.
    KivoUIManagerBase::HandlePoppedView(view);
    if (!WillAnyViewBeShowing()) HandleLastViewPopped();
}

void KivoUIManager::HandleLastViewPopped() {
    // Mirrors HandlePushedView, which hides the banner when the first view arrives. The game
    // manager is told only now because any remaining view would still block play.
    TryToShowPlayfieldBannerAd();
    if (auto gm = KivoGameManagerBase::instance()) gm->OnBlockingViewDismissed();
}

// The HUD bars are tested explicitly, and whatever they do not claim goes to the general pointer
// test. The timed event toolbar counts only while active in the hierarchy, so a hidden one does
// not swallow touches.
bool KivoUIManager::IsScreenPointBlockedByUI(Vector2 screenPosition) {
    Camera* camera = uiCamera.get();
    if (toolBar && toolBar->BlocksScreenPoint(screenPosition, camera)) return true;
    if (inGameHeader && inGameHeader->BlocksScreenPoint(screenPosition, camera)) return true;
    if (timedEventToolbar && timedEventToolbar->node().activeInHierarchy() &&
        timedEventToolbar->BlocksScreenPoint(screenPosition, camera))
        return true;
    return PointerDispatcher::IsPointerOverUI();
}

// ---- replay controls

KivoReplayController* KivoUIManager::ShowReplayControls() {
    // Existing controls are reused, so repeated calls do not stack copies. The field also acts as
    // a flag: while it is set, ShouldShowDealNumberLabelForCurrentDeal refuses the label.
    if (!replayController)
        replayController = Ref<KivoReplayController>(
            InstantiateMultiLayoutUI<KivoReplayController>(LoadLazy(&KivoLazyLoadingDefinitions::smhtwPath)));
    if (!replayController) return nullptr;
    AddPersistentView(replayController.get());
    return replayController.get();
}

void KivoUIManager::HideReplayControls() {
    if (replayController) {
        // Unregistered before destruction, so the persistent views do not keep an entry for a
        // destroyed object.
        RemovePersistentView(replayController.get());
        Destroy(&replayController->node());
        replayController.reset();
    }
    // The HUD is restored even if there were no replay controls to remove.
    ShowHUD(true);
    ResetHUDHeaderValues();
}

// ---- tap to skip

void KivoUIManager::SetTapToSkipVisibility(bool visibility, bool forceTopLayer, float delayStart) {
    // Showing requires a winning sequence in progress; without one the request is dropped before
    // any pending timer is touched. A hide request is always let through.
    if (visibility) {
        KivoGameLogic* logic = gameLogic();
        if (!logic || !logic->_winningSequencesQueue || !logic->_winningSequencesQueue->currWinningSequence()) return;
    }
    // The latest accepted request wins: a show or hide still waiting for its delay is cancelled.
    if (delaytapToSkipStartTimer) {
        delaytapToSkipStartTimer->Stop();
        delaytapToSkipStartTimer = {};
    }
    if (visibility && !tapToSkipClone) {
        if (Node* n = InstantiateUnderRoot(LoadLazy(&KivoLazyLoadingDefinitions::tapToSkipUIPath))) {
            tapToSkipClone = n;
            // A new clone stays inactive until its delay has passed. With no delay it is visible
            // immediately, although the timer below still runs to finish the setup.
            if (delayStart > 0) n->SetActive(false);
        }
    }
    if (!tapToSkipClone) return;
    auto timers = KivoTimerManager::instance();
    if (!timers) return;
    // Hides go through the same timer as shows, so delayStart postpones either one. A negative
    // delay is raised to zero.
    delaytapToSkipStartTimer = timers->StartCountdownTimer(std::max(0.0f, delayStart),
                                                           {this, [this, visibility, forceTopLayer](KivoTimerBase&) {
                                                                OnTapToSkipDelayEnded(visibility, forceTopLayer);
                                                            }});
}

void KivoUIManager::OnTapToSkipDelayEnded(bool visibility, bool forceTopLayer) {
    delaytapToSkipStartTimer = {};
    // The clone may have gone while the timer was running, so it is checked again here.
    if (!tapToSkipClone) return;
    tapToSkipClone->SetActive(visibility);
    if (!visibility) return;
    // In portrait the prompt is always brought to the front. In landscape it keeps its place among
    // its siblings unless forceTopLayer asks otherwise.
    if (!isLandscape() || forceTopLayer) tapToSkipClone->SetAsLastSibling();
    if (tapToSkipUITimerSafeHideDelay > 0) {
        // Restarting the timer measures the automatic hide from the latest show. With a hide delay
        // of 5, a prompt shown at 0 and again at 3 disappears at 8, not at 5. A delay of zero or
        // less turns automatic hiding off.
        if (tapToSkipUITimer) tapToSkipUITimer->Stop();
        if (auto timers = KivoTimerManager::instance())
            tapToSkipUITimer =
                timers->StartCountdownTimer(tapToSkipUITimerSafeHideDelay, {this, [this](KivoTimerBase&) {
                                                                                tapToSkipUITimer = {};
                                                                                if (tapToSkipClone)
                                                                                    tapToSkipClone->SetActive(false);
                                                                            }});
    }
}

// ---- genie dismissal

void KivoUIManager::DismissViewWithGenieEffect(KivoIPresentableUIView* view, RectTransform* target,
                                               Action onAnimationCompleted, const KivoAudioHook* audioHookOverride,
                                               Action actionToRunBeforeDismissingOriginalView) {
    // Plays the genie animation on a separate effect object while the real view is dismissed
    // behind it. If the effect cannot be built, it falls back to a normal dismissal;
    // actionToRunBeforeDismissingOriginalView runs only on the genie path.
    if (!view) return;
    Shared<Template> prefab = LoadLazy(&KivoLazyLoadingDefinitions::uiGenieEffectPrefab);
    auto playOverride = [audioHookOverride] {
        if (audioHookOverride) KivoAudioHookExtensions::PlayNullCheck(const_cast<KivoAudioHook*>(audioHookOverride));
    };
    if (!prefab) {
        KivoLogger::LogError(
            "DismissViewWithGenieEffect: Genie prefab not configured. Falling back to standard dismiss.");
        // The last argument silences the default sound when an override is given. The override
        // plays only if the dismissal was accepted, so a refused one stays silent.
        if (!DismissView(view, {}, onAnimationCompleted, true, true, audioHookOverride == nullptr)) return;
        playOverride();
        return;
    }
    Node* effectNode = InstantiateUnderRoot(prefab);
    auto* effect = effectNode ? effectNode->GetComponent<KivoUIGenieEffect>() : nullptr;
    Transform* presentation = PresentationTransform(view);
    auto* viewRect = dynamic_cast<RectTransform*>(presentation);
    // The effect needs both its own component and a RectTransform to imitate. If either is
    // missing, the instantiated node is removed before falling back, so it is not left under the
    // root.
    if (!effect || !viewRect) {
        if (effectNode) Destroy(effectNode);
        KivoLogger::LogError(
            "DismissViewWithGenieEffect: Genie prefab not configured. Falling back to standard dismiss.");
        if (DismissView(view, {}, onAnimationCompleted, true, true, audioHookOverride == nullptr)) playOverride();
        return;
    }
    // The effect is set up from the view's rectangle, so this has to happen before the view is
    // dismissed below.
    Ref<Transform> parent = effect->SetupEffect(*viewRect, true);
    Node* rootNode = uiRoot ? &uiRoot->node() : RootCanvasNode();
    // The effect was created under the root, so it moves only when SetupEffect names a different
    // parent.
    if (parent && rootNode && &parent->node() != rootNode) effectNode->SetParent(&parent->node());
    DelegateExtensions::InvokeNullCheck(actionToRunBeforeDismissingOriginalView);
    // No completion is passed here: onAnimationCompleted belongs to the end of the genie
    // animation. The default sound is also turned off, since the override or the genie sound is
    // played next.
    DismissView(view, {}, {}, false, true, false);
    if (audioHookOverride) {
        playOverride();
    } else if (auto hooks = KivoCoreAudioHooks::instance()) {
        KivoAudioHookExtensions::PlayNullCheck(&hooks->windowOutSound_Genie);
    }
    // Placed last among its siblings so that it is drawn over them while it plays.
    effectNode->SetAsLastSibling();
    Ref<Node> effectRef(effectNode);
    // The completion callback is created before the tweener it must identify exists. This shared
    // slot is captured empty and filled once PlayEffectAnimation has returned.
    auto holder = std::make_shared<KivoGenericTweener*>(nullptr);
    Shared<KivoGenericTweener> tweener = effect->PlayEffectAnimation(
        Ref<RectTransform>(target),
        {this, [this, effectRef, holder, onAnimationCompleted] {
             if (effectRef) Destroy(effectRef.get());
             // Drops this animation's entry and any null ones. The raw pointer in holder is only
             // compared, never dereferenced.
             std::erase_if(activeGenieEffectTweeners,
                           [&](const Shared<KivoGenericTweener>& t) { return !t || t.get() == *holder; });
             DelegateExtensions::InvokeNullCheck(onAnimationCompleted);
         }});
    if (tweener) {
        *holder = tweener.get();
        // The list shares ownership of the running tweener, which keeps it alive after this method
        // returns, until its own callback removes it.
        activeGenieEffectTweeners.push_back(tweener);
    }
}
