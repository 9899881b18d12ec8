// The weekly objective event's message boxes (the objective failed, or it can no longer be met in
// this deal: their retry asks the weekly manager to replay the deal or trade it for an easier one)
// and its prompts (a new week, the last one ended, this one ending soon, a blocked level).
#include "ui/manager/KivoUIManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "engine/base/Format.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsBadgesScreenController.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"
#include "weekly/events/ui/KivoWeeklyEventsPromptController.h"

namespace {
using ButtonColor = KivoMessageBoxController::ButtonColor;

std::string Text(std::string_view key) { return KivoLocalization::GetTranslatedValue(LocKey::KivoKey(key)); }

// Shared by the retry buttons of both message boxes. The manager is looked up at the press, not
// when the box was built, and a missing one makes the press do nothing here.
void ReplayOrEase() {
    if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance()) weekly->ReplayOrEaseDealObjective();
}
}  // namespace

// Builds and shows the box for a failed objective. It has a single button, which either repeats
// the deal or moves on to an easier one.
KivoMessageBoxController* KivoUIManager::ShowWeeklyEventDealObjectiveFailedPopup() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box || !weekly) return box;
    // The answer is read once and captured by the button, so its label, its analytics option and
    // the entry point agree. With true they are NEW_DEAL, "NewDeal" and the new deal entry point;
    // with false they are RETRY, "Retry" and the retry one.
    const bool ease = weekly->WillNextDealEase();
    const std::string body = Text("DEAL_OBJECTIVE_FAIL_POPUP_BODY") + " " +
                             Text(ease ? "DEAL_OBJECTIVE_DIFFERENT_DEAL" : "DEAL_OBJECTIVE_TRY_AGAIN");
    box->SetTitle(Text("DEAL_OBJECTIVE_FAIL_POPUP_HEADER"))
        .SetMainText(weekly->GetDealObjectiveText() + "\n" + body)
        .SetButton1(
            Text(ease ? "NEW_DEAL" : "RETRY"), "EventObjectiveFailed", ease ? "NewDeal" : "Retry",
            [this, ease] {
                // The entry point is recorded before the replay is requested, so that it is
                // already in place when the next deal starts.
                if (KivoGameLogic* logic = gameLogic())
                    logic->SetLastKnownEntryPoint(ease ? "ObjectiveIncompletePromptNewDealButton"
                                                       : "ObjectiveIncompletePromptRetryButton");
                ReplayOrEase();
            },
            ButtonColor::Green);
    box->SetButton2Active(false);
    // The picture goes last: set before the buttons it leaves one out of the row.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Cry_");
    ShowMessageBox(box, "EventObjectiveFailed");
    return box;
}

// Fills the box but doesn't show it; the caller passes it to ShowMessageBox. popupName tags both
// buttons and the shown event, so callers can tell apart the situations that lead here.
KivoMessageBoxController* KivoUIManager::CreateWeeklyEventSoftFailPopup(const std::string& popupName) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box || !weekly) return box;
    const bool ease = weekly->WillNextDealEase();
    box->SetTitle(Text("DEAL_OBJECTIVE_OUT_OF_MOVES_POPUP_HEADER"))
        .SetMainText(weekly->GetDealObjectiveSoftFailPopupBodyText())
        .SetButton1(
            Text("GAME_OVER_NO"), popupName, "GoBack",
            [this] {
                // Going back undoes the last move, which lets the player carry on with the same
                // deal from before the step that spoiled the objective.
                if (KivoGameLogic* logic = gameLogic()) logic->PerformUndo();
            },
            ButtonColor::Grey)
        .SetButton2(
            Text(ease ? "NEW_DEAL" : "RETRY"), popupName, ease ? "NewDeal" : "Retry",
            [this, ease] {
                if (KivoGameLogic* logic = gameLogic()) {
                    // Whether the player is stuck is asked at the press, while ease was fixed when
                    // the box was built. Together they pick one of four entry points: stuck with
                    // ease true gives "ObjectiveNoMoreMovePromptNewDealButton", and not stuck with
                    // ease false gives "ObjectiveIncompletePromptRetryButton".
                    const bool stuck = logic->IsOutOfMoves();
                    logic->SetLastKnownEntryPoint(stuck ? (ease ? "ObjectiveNoMoreMovePromptNewDealButton"
                                                                : "ObjectiveNoMoreMovePromptRetryButton")
                                                        : (ease ? "ObjectiveIncompletePromptNewDealButton"
                                                                : "ObjectiveIncompletePromptRetryButton"));
                }
                ReplayOrEase();
            },
            ButtonColor::Green);
    box->SetButton1Active(true);
    box->SetButton2Active(true);
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
    // The shown event is sent while building, so a caller should create this box only when it is
    // about to show it, and shouldn't send the event again.
    KivoAnalyticsManager::FirePopupShownEvent(popupName);
    return box;
}

void KivoUIManager::ShowWeeklyEventSoftFailPopup() {
    KivoMessageBoxController* box = CreateWeeklyEventSoftFailPopup("EventObjectiveTryAgain_ObjectiveIncomplete");
    if (!box) return;
    // The window sound is played here because the create function leaves it to whoever shows the
    // box.
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
    ShowMessageBox(box, false);
}

// ---- the prompts

namespace {
// A missing definition gives an empty name, so the prompts can still build their texts without
// checking for one.
std::string Place(const Shared<KivoWeeklyEventDefinition>& definition) {
    return definition ? definition->GetEventLocationName() : std::string();
}

// Unlike Text, this passes a value for the translation to insert, here the event's place name.
std::string TextWith(std::string_view key, const std::string& value) {
    return KivoLocalization::Get(LocKey::KivoKey(key), value);
}
}  // namespace

// Common builder for the weekly prompts below. It loads the prefab, wires the two buttons, shows
// the view and returns it, or returns null if it couldn't be created. The callers supply the texts
// and what each button does.
KivoWeeklyEventsPromptController* KivoUIManager::ShowWeeklyEventsPrompt(
    const std::string& titleText, const std::string& mainText, const std::string& button1Text,
    const std::string& button2Text, const std::string& image, bool showTimer,
    const Shared<KivoWeeklyEventDefinition>& definition, Delegate<void()> onPlay, Delegate<void()> onClose,
    Delegate<void()> onShown, bool showPlayButtonDecoration) {
    auto* prompt = InstantiateMultiLayoutUI<KivoWeeklyEventsPromptController>(
        LoadLazy(&KivoLazyLoadingDefinitions::weeklyEventNewEventPromptPath));
    if (!prompt) return nullptr;
    // The button handlers hold this reference instead of the raw pointer and test it when pressed.
    // If the view is no longer there, the dismissal is skipped and the button's own action still
    // runs.
    Ref<KivoWeeklyEventsPromptController> self(prompt);
    // Each button closes the prompt before it does its own part.
    auto closing = [this, self](Delegate<void()> then) {
        return Delegate<void()>(this, [this, self, then] {
            if (KivoWeeklyEventsPromptController* shown = self.get()) DismissView(shown, {}, {}, true, true, true);
            DelegateExtensions::InvokeNullCheck(then);
        });
    };
    // onPlay and onClose are wrapped so that the prompt is dismissed first, which leaves the
    // screen free for a view that the action opens. onShown is handed over as it is. Empty
    // delegates are fine for both buttons, since the wrapper checks for null before the call.
    prompt->Configure(titleText, mainText, button1Text, button2Text, image, showTimer, definition, closing(onPlay),
                      closing(onClose), onShown, showPlayButtonDecoration);
    // Configuration has to come first, so that the view appears with its texts and handlers
    // already set.
    ShowView(prompt, {}, {}, true, false, false);
    return prompt;
}

// Announces the current event. Play starts or opens it unless a weekly deal is already under way,
// and the second button just reports the choice.
void KivoUIManager::ShowWeeklyEventsNewEventPrompt() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    Shared<KivoWeeklyEventDefinition> definition = weekly->GetCurrentEventDefinition();
    const std::string place = Place(definition);
    ShowWeeklyEventsPrompt(
        TextWith("SPECIAL_EVENTS_POP_UP_ACTIVE_EVENT_TITLE", place), TextWith("WEEKLY_EVENTS_BEGIN_POPUP_BODY", place),
        Text("PLAY_NOW"), Text("TRY_LATER"), "", true, definition,
        {this,
         [this] {
             KivoAnalyticsManager::FirePopupClickedEvent("ObjectiveEventFirstPrompt", "PlayNow");
             // Each step down to the deal can be null, and a missing one simply means that no
             // weekly deal is in play, so the flow goes on to start one.
             KivoGameLogic* logic = gameLogic();
             KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
             Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
             // A weekly deal already in play needs no other.
             if (logic && logic->IsGameInProgress() && deal && deal->type == KivoDealBase::Type::WeeklyEvent) return;
             DismissPlayMenu();
             // The manager is fetched again because the prompt may have been open for a while. An
             // event completed in the meantime is not started, though the play menu has been
             // closed by then.
             Ref<KivoWeeklyEventsManager> now = KivoWeeklyEventsManager::instance();
             if (now && !now->eventCompleted()) OnWeeklyEventsNewEventPromptTryNowPressed();
         }},
        {this, [] { KivoAnalyticsManager::FirePopupClickedEvent("ObjectiveEventFirstPrompt", "TryLater"); }},
        {this, [] { KivoAnalyticsManager::FirePopupShownEvent("ObjectiveEventFirstPrompt"); }}, false);
    // This runs as soon as the prompt has been requested and doesn't wait for the player to choose
    // a button.
    weekly->ForceDelayedStartHasPassed();
}

// Shared by the play buttons of the new event, ended and ending soon prompts. It either goes
// straight into the next level or opens the level map.
void KivoUIManager::OnWeeklyEventsNewEventPromptTryNowPressed() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    KivoFirebaseRemoteConfig* remote = firebaseRemoteConfig();
    // Without a remote config the answer is true, so play starts directly unless the events are to
    // be delayed.
    const bool playFromPopup = !remote || remote->GetRemoteConfigValueBool("weekly_events_play_from_popup", true);
    // Either condition is enough for the map. For example, with the config flag true and a delay
    // in force the map opens; with the flag true and no delay the level starts at once.
    if (weekly->ShouldWeeklyEventsBeDelayed() || !playFromPopup)
        ShowWeeklyEventsPopup();
    else
        weekly->PlayNextLevelOnSagaMap(false);
}

void KivoUIManager::ShowEndEventPopup() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    // The texts name the event that is over, so they come from the previous definition. The play
    // button, however, leads into whatever the manager offers now. The timer is off, as there is
    // no time left to count.
    Shared<KivoWeeklyEventDefinition> definition = weekly->GetPreviousEventDefinition();
    const std::string place = Place(definition);
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
    ShowWeeklyEventsPrompt(TextWith("WEEKLY_EVENTS_ENDED_POPUP_HEADER", place),
                           TextWith("WEEKLY_EVENTS_ENDED_POPUP_BODY", place), Text("PLAY_NOW"),
                           Text("WEEKLY_EVENTS_NOT_NOW_BUTTON"), "", false, definition,
                           {this,
                            [this] {
                                KivoAnalyticsManager::FirePopupClickedEvent("ObjectiveEventHasEnded", "PlayNow");
                                OnWeeklyEventsNewEventPromptTryNowPressed();
                            }},
                           {this,
                            [this] {
                                // Declining also turns HUD button interaction on, since this path
                                // opens no other view that would take over.
                                SetHUDButtonInteraction(true);
                                KivoAnalyticsManager::FirePopupClickedEvent("ObjectiveEventHasEnded", "NotNow");
                            }},
                           {this, [] { KivoAnalyticsManager::FirePopupShownEvent("ObjectiveEventHasEnded"); }}, false);
}

// Reminds the player of the current event with its timer running. Both buttons use the same
// handlers as the other prompts, and the place name appears only in the body text.
void KivoUIManager::ShowWeeklyEventsEndingSoonPopup() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    Shared<KivoWeeklyEventDefinition> definition = weekly->GetCurrentEventDefinition();
    ShowWeeklyEventsPrompt(
        Text("WEEKLY_EVENTS_ENDING_SOON_POPUP_HEADER"),
        TextWith("WEEKLY_EVENTS_ENDING_SOON_POPUP_BODY", Place(definition)), Text("PLAY_NOW"),
        Text("WEEKLY_EVENTS_NOT_NOW_BUTTON"), "", true, definition,
        {this,
         [this] {
             OnWeeklyEventsNewEventPromptTryNowPressed();
             KivoAnalyticsManager::FirePopupClickedEvent("ObjectiveEventEndingSoon", "PlayNow");
         }},
        {this, [] { KivoAnalyticsManager::FirePopupClickedEvent("ObjectiveEventEndingSoon", "NotNow"); }}, {}, false);
    // No onShown delegate is passed to this prompt, so the shown event is sent from here. Adding a
    // delegate that sends it as well would count the popup twice.
    KivoAnalyticsManager::FirePopupShownEvent("ObjectiveEventEndingSoon");
}

// Opens the map just for viewing: false means that no level was won, so there is no celebration or
// walk to the next level.
void KivoUIManager::ShowWeeklyEventsPopup() {
    if (auto hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->sagaMapPlayfieldButton);
    ShowWeeklyEventSagaMap(false);
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    // While the events are to be delayed, opening the map also raises the priority of the ending
    // soon popup.
    if (weekly && weekly->ShouldWeeklyEventsBeDelayed()) weekly->endingSoonPopupHighPriority = true;
}

// Shown when the next level is not available yet. The first button offers to unlock it and the
// second closes the prompt; unlockedLevel serves just as the number in the title.
void KivoUIManager::ShowWeeklyEventSagaMapBlockerPopup(int32_t unlockedLevel) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    // Both handlers capture this name by value, because they run long after this function has
    // returned.
    const std::string popupName = "NoAvailableObjectiveLevel";
    ShowWeeklyEventsPrompt(
        KivoLocalization::Get(LocKey::KivoKey("GENERAL_LEVEL_X"), unlockedLevel),
        Text("WEEKLY_EVENTS_COME_BACK_TOMORROW_OR_WATCH_RV"), Text("WEEKLY_EVENTS_POPUP_BLOCKER_WATCH_RV_BUTTON"),
        Text("CLOSE"), weekly->GetBlockerMessageBoxImagePath(), false, nullptr,
        {this, [this, popupName] { OnWeeklyEventSagaMapBlockerPopupPlayButtonPressed(popupName, "UnlockLevels"); }},
        {this, [this, popupName] { OnWeeklyEventSagaMapBlockerPopupCloseButtonPressed(popupName, "Close"); }}, {},
        true);
    KivoAnalyticsManager::FirePopupShownEvent(popupName);
}

void KivoUIManager::OnWeeklyEventSagaMapBlockerPopupPlayButtonPressed(const std::string& popupName,
                                                                      const std::string& optionName) {
    // The entry point is set before the level is requested, so that the start of play can be
    // traced to this button.
    if (KivoGameLogic* logic = gameLogic()) logic->SetLastKnownEntryPoint("BlockerPromptUnlockLevelsButton");
    // Here true is passed, while the map's own play button and the direct start from a prompt pass
    // false. This is the one call that comes from the unlock offer.
    if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance()) weekly->PlayNextLevelOnSagaMap(true);
    KivoAnalyticsManager::FirePopupClickedEvent(popupName, optionName);
}

void KivoUIManager::OnWeeklyEventSagaMapBlockerPopupCloseButtonPressed(const std::string& popupName,
                                                                       const std::string& optionName) {
    KivoAnalyticsManager::FirePopupClickedEvent(popupName, optionName);
}

// ---- the table's button

void KivoUIManager::CreateWeeklyEventsPlayfieldButton() {
    // An existing button ends the call, so repeated calls don't stack a second one on the table.
    // If creation fails, the member stays empty and a later call can try again.
    if (!KivoWeeklyEventsManager::IsFeatureAvailable() || weeklyEventsPlayfieldButton) return;
    auto* button = InstantiateMultiLayoutUI<KivoWeeklyEventsPlayfieldButtonController>(
        LoadLazy(&KivoLazyLoadingDefinitions::weeklyEventPlayfieldButtonPath));
    if (!button) return;
    weeklyEventsPlayfieldButton = Ref<KivoWeeklyEventsPlayfieldButtonController>(button);
    // Index 1 puts the button second among its siblings, so its place depends on the parent having
    // another child before it.
    button->node().SetSiblingIndex(1);
    Vector3 local = button->transform().localPosition();
    // Just the depth is reset, to bring the button level with its parent; x and y keep the values
    // from the prefab.
    local.z = 0;
    button->transform().setLocalPosition(local);
    button->SetButtonVisible(true);
}

// ---- the badges

void KivoUIManager::ShowWeeklyEventsBadgeScreen() {
    // The screen is created on first use and kept. Later calls show the same one without
    // configuring it again, so anything that changes between showings can't rely on Configure
    // here.
    if (!weeklyEventsBadgesScreenController) {
        auto* screen = InstantiateMultiLayoutUI<KivoWeeklyEventsBadgesScreenController>(
            LoadLazy(&KivoLazyLoadingDefinitions::weeklyEventsBadgeScreenPath));
        if (!screen) return;
        weeklyEventsBadgesScreenController = Ref<KivoWeeklyEventsBadgesScreenController>(screen);
        screen->Configure();
    }
    ShowView(weeklyEventsBadgesScreenController.get());
}

// ---- the weekly level map

void KivoUIManager::ShowWeeklyEventsGameWonPopup(Action, Action) { ShowWeeklyEventSagaMap(true); }

// Null means that there is no weekly manager or that it holds no map at present; callers have to
// handle both.
KivoSagaMapWorldSpaceController* KivoUIManager::GetWeeklyEventSagaMapWorldSpaceController() const {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    return weekly ? weekly->sagaMapWorldSpaceController.get() : nullptr;
}

// Opens the level map in one of two ways. With false it stands at the current level, ready to
// play. With true it stands at the level just won, input is off, and a chain of callbacks runs the
// badge animation, then the walk to the next level, then turns input on again.
void KivoUIManager::ShowWeeklyEventSagaMap(bool unlockNextLevel) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    KivoSagaMapWorldSpaceController* map = GetWeeklyEventSagaMapWorldSpaceController();
    if (!weekly || !map) return;
    // Set before the screen is created and configured with this map, so the map already knows that
    // a transition is coming.
    map->isUnlockNextLevelTransitionInProgress = unlockNextLevel;
    // A screen still up from an earlier showing gives way to the new one.
    if (sagaMapController) DismissViewImmediately(sagaMapController.get());
    auto* screen =
        InstantiateMultiLayoutUI<KivoSagaMapScreenController>(LoadLazy(&KivoLazyLoadingDefinitions::eventsSagaMapPath));
    if (!screen) return;
    sagaMapController = Ref<KivoSagaMapScreenController>(screen);
    screen->Configure(map, {});
    Shared<KivoWeeklyEventDefinition> definition = weekly->GetCurrentEventDefinition();
    // Without a definition or its resources the map gets a null sprite, so a marker from an
    // earlier event isn't carried over.
    map->UpdateMarkerSprite(definition && definition->eventResources ? definition->eventResources->markerSprite()
                                                                     : nullptr);

    // An open play menu is closed before the map is shown, so the two views don't overlap.
    if (playMenu && IsViewDisplayed(playMenu.get())) DismissPlayMenu();
    if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->sagaMapOpen);
    ShowView(screen, {}, {}, true, false, false);
    weekly->OnSagaMapBlockerLevelUpdated();

    const int32_t level = weekly->highestUnlockedLevel();
    const int32_t deals = weekly->dealsInCurrentEvent;
    if (!unlockNextLevel) {
        // The highest unlocked level can run one past the end once every deal is won. With 7 deals
        // and level 8 the map and marker stand at 7; with level 5 they stand at 5.
        screen->SetSagaMapToLevel(std::min(level, deals), true, true);
        screen->SetSagaMapLevelMarkerToLevel(std::min(level, deals));
        return;
    }
    // Input stays off through the whole celebration. OnWeeklyEventSagaMapLevelTransitionCompleted
    // turns it on again, so every way out of the callback chain must end there or the game stops
    // responding.
    DisableInput();
    const bool completed = weekly->eventCompleted();
    screen->SetPlayButtonEnabled(false, !completed);
    // The level won lies just below the highest unlocked one. With level 5 of 7 it is 4, and the
    // marker starts at 4. If level 5 is a decoration level, the map view is set to 5 while the
    // marker still starts at 4.
    const int32_t won = level - 1;
    // The map stands at the level won before the celebration starts: the celebration looks for that
    // level's node, and with nothing to celebrate the walk begins at once.
    screen->SetSagaMapToLevel(std::min(weekly->IsDecorationLevel(level) ? level : won, deals), true, true);
    map->SetSagaMapLevelMarkerToLevel(std::min(won, deals), false);
    map->ShowPathToHighestLevelLocked();
    // The badge lookup uses the level won, not the newly unlocked one. The rest of the sequence
    // continues in the completion callback, so code added below this call can run before the
    // animation is over.
    screen->AttemptShowBadgeEarnedAnimation(won, definition, weekly->weeklyEventsData,
                                            weekly->GetBadgeStatusForLevel(won), completed,
                                            Format("{0}", weekly->currentEventStartDate().year()),
                                            {this, &KivoUIManager::OnWeeklyEventSagaMapEarnBadgeAnimationCompleted});
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                   completed ? "ObjectiveEventComplete" : "ObjectiveEventProgress");
}

// Second link of the chain, which chooses between the walk and the badge screen. The bool from the
// animation is ignored, so the walk follows whether or not a badge was shown.
void KivoUIManager::OnWeeklyEventSagaMapEarnBadgeAnimationCompleted(bool) {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) {
        // The closing step is called directly, because without the manager nobody else would turn
        // input on again.
        OnWeeklyEventSagaMapLevelTransitionCompleted();
        return;
    }
    // Past the last level there is nothing to walk to: the week's badges are shown instead.
    if (weekly->dealsInCurrentEvent < weekly->highestUnlockedLevel()) {
        // Input has to return before the badge screen opens, or the player couldn't use that
        // screen. With 7 deals this is reached at level 8; at level 7 the marker still walks to
        // the last level.
        OnWeeklyEventSagaMapLevelTransitionCompleted();
        ShowWeeklyEventsBadgeScreen();
        return;
    }
    weekly->TransitionSagaMapFromLastLevelToCurrentLevel(
        {this, &KivoUIManager::OnWeeklyEventSagaMapLevelTransitionCompleted});
}

// Last link of the chain. It undoes what ShowWeeklyEventSagaMap switched off: the play button
// first, then input. Input returns even if the map screen has gone in the meantime.
void KivoUIManager::OnWeeklyEventSagaMapLevelTransitionCompleted() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (sagaMapController) sagaMapController->SetPlayButtonEnabled(true, !(weekly && weekly->eventCompleted()));
    EnableInput();
}

void KivoUIManager::OnWeeklyEventSagaMapPlayButtonClicked() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!weekly) return;
    KivoGameLogic* logic = gameLogic();
    // The branch affects just the analytics event and the entry point. A blocked level takes the
    // same call below as an open one, and the manager handles the difference.
    if (weekly->IsHighestUnlockedLevelBlocked()) {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedUnlockEventsButton");
        if (logic) logic->SetLastKnownEntryPoint("PlayLevelXButtonHasRVIcon");
    } else {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ObjectiveEventMapClickPlay",
                                       "parameter_if_has_rv_icon", std::string("False"));
        if (logic) logic->SetLastKnownEntryPoint("PlayLevelXButtonNoRVIcon");
    }
    weekly->PlayNextLevelOnSagaMap(false);
}

// A screen that exists can still be hidden, so its node must be active along with its parents and
// the controller itself enabled.
bool KivoUIManager::IsSagaMapEnabled() const {
    KivoSagaMapScreenController* screen = sagaMapController.get();
    return screen && screen->node().activeInHierarchy() && screen->enabled();
}

// Dismisses the map if it is on display and otherwise does nothing, so it can be called twice. The
// reference is left in place, and ShowWeeklyEventSagaMap replaces it at the next showing.
void KivoUIManager::DismissSagaMap() {
    KivoSagaMapScreenController* screen = sagaMapController.get();
    if (screen && IsViewDisplayed(screen)) DismissView(screen);
}
