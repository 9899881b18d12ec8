// The jigsaw manager's side of the board: opening and closing the jigsaw screen, the next deal
// from it, the new-event prompt, the toast beside the table's events button, and the relays of
// the instance's piece notifications to the screen.
#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/logic/KivoEventNextDeal.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsTexts.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_jigsaw_events_texts;

namespace {
// Compared with >=, so a puzzle of 12 pieces raises the toast at 3 waiting pieces (0.25) and not
// at 2 (about 0.17).
constexpr float TOAST_SHARE_OF_PUZZLE = 0.25f;

// Empty when the events hub feature is unavailable, in which case instance() is not asked at all.
// Callers have to test the result before using it.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// Null while there is no game manager. The pointer is raw, so it is looked up again at each use
// and not kept in callbacks that run later.
KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// The board stands on the canvas that its pieces' camera draws, so that the pieces show over it;
// without one, on the background canvas. That canvas waits switched off until the board is made,
// and is fitted to the screen before the board is laid out on it.
Node* BoardParent(const KivoJigsawEventProgressView* view, const KivoUIManager& ui) {
    // The search starts at the view's parent, so it also reaches canvases that stand beside the
    // view and not under it. A view without a camera or a parent falls through to the background
    // canvas.
    if (view && view->puzzleCamera)
        if (Node* parent = view->node().parent())
            for (Canvas* canvas : parent->GetComponentsInChildren<Canvas>(true))
                if (canvas->renderMode() == CanvasRenderMode::ScreenSpaceCamera &&
                    canvas->worldCamera.get() == view->puzzleCamera.get()) {
                    if (!canvas->enabled()) {
                        canvas->setEnabled(true);
                        Canvas::UpdateAll(0, 0, false);
                    }
                    return &canvas->node();
                }
    // May still be null when there is no background canvas either; ShowPuzzleUI passes that on as
    // the parent.
    return ui.UIBackgroundCanvas ? &ui.UIBackgroundCanvas->node() : nullptr;
}

// With no game logic the answer is false, so a missing table counts as no game under way.
bool GameInProgress() {
    KivoGameLogic* logic = Logic();
    return logic && logic->IsGameInProgress();
}

// An absent event or one without a definition gives an empty name, so callers can pass the result
// on without a test.
std::string EventName(const Shared<KivoJigsawEventInstance>& event) {
    Shared<KivoJigsawEventDefinition> definition = event ? event->eventDefinition() : nullptr;
    return definition ? definition->GetEventName().Get() : std::string();
}

bool EventsHubDisplayed(KivoUIManager& ui, KivoEventsHubManager* hub) {
    return hub && hub->eventsHubController() && ui.IsViewDisplayed(hub->eventsHubController());
}
}  // namespace

// ---------------------------------------------------------------- the jigsaw screen

bool KivoJigsawEventsManager::IsEventViewDisplayed() const { return static_cast<bool>(jigsawController); }

// The screen outlives its showings: only a board on screen hides the button.
bool KivoJigsawEventsManager::ShouldHidePlayfieldButton() const {
    return jigsawController && jigsawController->isShowing;
}

void KivoJigsawEventsManager::ShowEventView(std::string_view entryPoint) { ShowPuzzleUI(entryPoint); }

// The screen is made on the first call and reused after that, while its texts are set on each
// opening. The entry point does not change what is shown; it is only reported to analytics.
void KivoJigsawEventsManager::ShowPuzzleUI(std::string_view entryPoint) {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!active || !ui) return;
    if (!jigsawController) {
        KivoLazyLoadingDefinitions* paths = ui->prefabDefs();
        Node* parent = BoardParent(jigsawProgressView.get(), *ui);
        auto* screen = paths ? ui->InstantiateMultiLayoutUI<KivoJigsawScreenController>(
                                   KivoLazyLoadingDefinitions::LoadTemplate(paths->jigsawUIScreenPath), parent)
                             : nullptr;
        // This exit comes before any menu is dismissed or the HUD hidden, so a failed load leaves
        // the player where they were. The controller stays unset, and the next call tries again.
        if (!screen) {
            KivoLogger::LogError("The jigsaw screen could not be made from jigsawUIScreenPath");
            return;
        }
        jigsawController = screen;
    }
    KivoJigsawScreenController& screen = *jigsawController;
    // Set at each opening because the button text follows the current state: collect, continue or
    // play.
    screen.Configure(EventName(active), GetPuzzleUIPlayButtonText(), nullptr);
    // The same screen comes through here at every opening, so the handler is added as unique to
    // keep it from piling up.
    screen.onPuzzleEventPuzzleBoardViewed.AddUnique({this, &KivoJigsawEventsManager::HandleEventPuzzleViewed});
    Ref<KivoEventsHubManager> hub = Hub();
    // At most one of the two is dismissed: the hub is looked at only when the play menu is not
    // displayed.
    if (ui->playMenu && ui->IsViewDisplayed(ui->playMenu.get()))
        ui->DismissPlayMenu();
    else if (EventsHubDisplayed(*ui, hub.get()))
        hub->DismissEventsHub(false);
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::jigsawBoardAppears);
    ui->ShowHUD(false);
    ui->ShowView(&screen);
    // The entry point is added to the parameters shared by the jigsaw's analytics events. Nothing
    // is logged when an early return above kept the board from opening.
    AnalyticsParams params = CreateJigsawAnalyticsParams();
    params[KivoAnalyticsKeys::JIGSAW_PARAM_BOARD_ENTRY_POINT] = std::string(entryPoint);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, KivoAnalyticsKeys::JIGSAW_OPENED_BOARD, params);
}

// The event may be over by the time the results are left. There is then no board to open, and the
// hub is shown in its place.
void KivoJigsawEventsManager::ShowPuzzleUIFromResults() {
    if (activeEvent()) {
        ShowPuzzleUI(KivoAnalyticsKeys::GameLocation::JIGSAW_ENTRY_POINT_RESULTS);
        return;
    }
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(false, {});
}

// The instance passed in is not used: the board opens for activeEvent().
void KivoJigsawEventsManager::HandleEventSelectedTyped(const Shared<KivoJigsawEventInstance>&) {
    ShowPuzzleUI(KivoAnalyticsKeys::GameLocation::JIGSAW_ENTRY_POINT_EVENTS_HUB);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventHubPlayCurrentEvent",
                                   CreateJigsawAnalyticsParams());
}

// Runs when the screen reports that the board was viewed. The first flag is what ends the puzzle
// box animation in ShouldShowPuzzleBoxAnimation.
void KivoJigsawEventsManager::HandleEventPuzzleViewed() {
    hasViewedActiveEventPuzzleMenu = true;
    hasViewedPuzzleMenu = true;
}

// Closes the screen without destroying it here, so the controller is kept for ShowPuzzleUI to
// reuse. The puzzle camera is switched off separately, because dismissing the view is a call on
// the UI manager and the camera belongs to the progress view.
void KivoJigsawEventsManager::DismissPuzzleUI() {
    if (!jigsawController || !jigsawProgressView) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(jigsawController.get());
    if (jigsawProgressView->puzzleCamera) jigsawProgressView->puzzleCamera->setEnabled(false);
}

void KivoJigsawEventsManager::UpdatePuzzleUITimeLeft() {
    // Asked every frame: without the screen nothing is looked up.
    if (!jigsawController) return;
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return;
    Ref<KivoEventsHubManager> hub = Hub();
    // Without a hub the text is empty, but the label still receives the seconds remaining.
    const std::string text = hub ? hub->GetTimeLeftString(Shared<KivoIEventInstance>(active), true, false) : "";
    jigsawController->UpdateTimeLeftLabel(int32_t(active->GetTimeRemainingInEvent().totalSeconds()), text);
}

// ---------------------------------------------------------------- playing from the screen

void KivoJigsawEventsManager::OnDealPlayNow() {
    // Recorded before the deal is asked for, so that the entry point is already in place when the
    // new game starts. Calling PlayNextDealForPuzzleEvent directly leaves the last entry point as
    // it was.
    if (KivoGameLogic* logic = Logic())
        logic->SetLastKnownEntryPoint(KivoAnalyticsKeys::GameLocation::JIGSAW_ENTRY_POINT_BOARD_PLAY);
    PlayNextDealForPuzzleEvent();
}

// The screen closes first in every case. After that a completed event leads to the hub, a running
// event deal is simply returned to, and anything else leads to a new deal, with a warning first
// where one is due.
void KivoJigsawEventsManager::PlayNextDealForPuzzleEvent() {
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::sagaMapPlayButton);
    DismissPuzzleUI();
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (active && active->IsEventCompleted()) {
        if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
        return;
    }
    // Closing the screen is all that continuing takes. GetPuzzleUIPlayButtonText tests the same
    // two conditions for its continue text, so the two have to change together.
    if (GameInProgress() && IsPlayingEventDeal()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPlayMenu();
    // Nothing could be dealt without the game logic, so the player is not asked to give up a game
    // for it.
    if (!Logic()) return;
    // Another kind of game under way is lost with the new deal: asked first, as the play menu asks.
    Ref<KivoJigsawEventsManager> self(this);
    // The action may run only after the player has answered the warning. The manager and the game
    // logic are therefore both checked when it runs, and not taken from the moment of the press.
    auto deal = [self] {
        if (!self) return;
        if (KivoGameLogic* logic = Logic()) DealEventsNextDeal(*logic, self->IsPlayingEventDeal());
    };
    // The warning belongs to TavoUIManager; without one the deal starts at once.
    if (Ref<TavoUIManager> tavo = TavoUIManager::TavoInstance())
        tavo->AttemptForfeitWarningBeforeAction(deal, TavoUIManager::ForfeitWarningContext::PlayMenuNewGame);
    else
        deal();
}

// The order decides: a completed puzzle whose reward is uncollected reads as collect even while an
// event deal is under way, and continue comes before play.
std::string KivoJigsawEventsManager::GetPuzzleUIPlayButtonText() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    Shared<KivoJigsawPuzzleData> puzzle = active ? active->GetCurrentPuzzleData() : nullptr;
    if (puzzle && puzzle->IsPuzzleCompleted() && !puzzle->rewardCollected())
        return KivoLocalization::Get(PLAY_BUTTON_COLLECT);
    if (IsPlayingEventDeal() && GameInProgress()) return KivoLocalization::Get(PLAY_BUTTON_CONTINUE);
    return KivoLocalization::Get(PLAY_BUTTON_PLAY);
}

// Any game under way stops the flashing, not only an event deal. A missing puzzle does not stop
// it: with no game in progress the answer is then true.
bool KivoJigsawEventsManager::ShouldFlashJigsawScreenPlayButton() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    Shared<KivoJigsawPuzzleData> puzzle = active ? active->GetCurrentPuzzleData() : nullptr;
    if (puzzle && (puzzle->IsPuzzleCompleted() || puzzle->rewardCollected())) return false;
    return !GameInProgress();
}

// ---------------------------------------------------------------- first-time hints

namespace {
// An event with no puzzles, or with an empty first entry, counts as untouched. Checking the count
// first keeps front() from being called on an empty list.
bool FirstPuzzleUntouched(const KivoJigsawEventInstance& event) {
    Shared<KivoJigsawPuzzleData> first = event.numPuzzles() > 0 ? event.puzzleData.front() : nullptr;
    return !first || first->completedPieceList().empty();
}
}  // namespace

// Needs at least one piece in the holding area, while ShouldShowPuzzleBoxAnimation needs none, so
// the two hints never apply at the same time.
bool KivoJigsawEventsManager::ShouldShowJigsawPointer() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    return !hasJigsawPointerDismissed && active && FirstPuzzleUntouched(*active) &&
           active->holdingAreaPieceCount() >= 1;
}

// Shown until the board has been viewed: HandleEventPuzzleViewed sets the flag that turns this
// false, even if no piece has been placed.
bool KivoJigsawEventsManager::ShouldShowPuzzleBoxAnimation() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    return active && FirstPuzzleUntouched(*active) && active->holdingAreaPieceCount() == 0 &&
           !hasViewedActiveEventPuzzleMenu;
}

// ---------------------------------------------------------------- the new-event prompt

bool KivoJigsawEventsManager::CanShowNewEventPrompt() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    // The base manager's conditions come first, then the event has to be unattempted, uncompleted
    // and not yet announced. The last one turns false through MarkEventStartedPopupSeen, so
    // AttemptToShowNewEventPrompt does not repeat the prompt for the same event.
    return KivoEventManagerBase::CanShowNewEventPrompt() && active && !active->HasEventBeenAttempted() &&
           !active->IsEventCompleted() && !active->HasSeenEventStartedPopup();
}

bool KivoJigsawEventsManager::AttemptToShowNewEventPrompt() {
    Ref<KivoEventsHubManager> hub = Hub();
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!hub || !CanShowNewEventPrompt() || !active) return false;
    // Both button actions and the checkbox action are bound to this manager, and they run only
    // once the player answers, after this method has returned true.
    hub->ShowEventsPrompt(
        KivoLocalization::Get(NEW_EVENT_TITLE, EventName(active)), KivoLocalization::Get(NEW_EVENT_BODY),
        KivoLocalization::Get(NEW_EVENT_PLAY), KivoLocalization::Get(NEW_EVENT_LATER), active->GetEventPromptIcon(),
        true, false, Shared<KivoIEventInstance>(active), KivoAnalyticsKeys::JIGSAW_EVENT_FIRST_PROMPT, "PlayNow",
        "TryLater", {this, [this] { NewEventPromptPlayNowPressed(); }},
        {this, [this] { NewEventPromptTryLaterPressed(); }}, false, false, ShouldShowEventPromptCheckBoxContainer(),
        KivoLocalization::Get(NEW_EVENT_DO_NOT_SHOW), {this, [this](bool on) { HandleEventPromptsCheckBoxToggle(on); }},
        "PlayNowDoNotShow", "TryLaterDoNotShow");
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::jigsawNewEventPromptShown);
    // Marked as soon as the prompt is requested and not when it is answered, so the event counts
    // as announced whichever button is pressed.
    active->MarkEventStartedPopupSeen();
    return true;
}

void KivoJigsawEventsManager::NewEventPromptPlayNowPressed() {
    KivoEventManagerBase::NewEventPromptPlayNowPressed();
    Shared<KivoJigsawEventInstance> active = activeEvent();
    // The event can end while the prompt stands open. The hub then takes the place of a board that
    // has no event to show.
    if (!active) {
        if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(false, {});
        return;
    }
    // Accepting the event counts as engagement with the prompt, so the do-not-show choice is also
    // reset to unchecked. Both happen before the board opens, and only where engagement is
    // tracked.
    if (ShouldTrackEngagement()) {
        active->setEngagedWithEventStartedPrompt(true);
        eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);
    }
    ShowPuzzleUI(KivoAnalyticsKeys::GameLocation::JIGSAW_ENTRY_POINT_FIRST_PROMPT_PLAY_NOW);
}

void KivoJigsawEventsManager::NewEventPromptTryLaterPressed() {
    KivoEventManagerBase::NewEventPromptTryLaterPressed();
    // A prompt answered over a running game returns the player to that game; the play menu is for
    // when there is none.
    if (GameInProgress()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

// ---------------------------------------------------------------- the toast

bool KivoJigsawEventsManager::ShouldShowJigsawToast() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    // The toast is also held back until the earned-piece animation has been seen.
    if (!active || !hub || !hasSeenEarnedPieceAnimation) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    if (!IsFeatureAvailable() || !hub->ShouldShowPlayfieldButton() || !settings || !settings->eventsEnabled ||
        !IsPlayingEventDeal())
        return false;
    // Counts pieces awarded but not yet moved to the holding area together with those already
    // lying there; pieces placed on the board are not added.
    const int32_t waiting = active->GetTotalPendingAwardedPieces() + active->holdingAreaPieceCount();
    if (waiting <= 0) return false;
    Shared<KivoJigsawPuzzleData> puzzle = active->GetCurrentPuzzleData();
    const int32_t pieces = puzzle ? puzzle->GetNumberOfPieces() : 0;
    // Covers a missing puzzle as well, and keeps the division below from having a zero divisor.
    if (pieces <= 0) return false;
    // Lets the last few pieces through below the quarter share: with 20 pieces and 2 waiting the
    // share is 0.1, yet the toast shows once all 20 have been awarded. At least one piece must
    // still be waiting.
    const bool allAwarded = active->GetNumPiecesAwardedForCurrentPuzzle() >= pieces;
    // Both counts are made float first, since an integer division would give 0 for every share
    // below one.
    return float(waiting) / float(pieces) >= TOAST_SHARE_OF_PUZZLE || allAwarded;
}

void KivoJigsawEventsManager::ShowPlayfieldButtonToast() {
    if (!ShouldShowJigsawToast()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // The callbacks run later, when the queued toast is shown, pressed or dismissed, so those that
    // use the manager hold a Ref and test it first.
    auto config = std::make_shared<KivoEventPlayfieldButtonToastConfig>(
        this, EVENTS_PREFIX, KivoLocalization::Get(TOAST), ToastImages::None, PUZZLE_TOAST_DURATION,
        [manager = Ref<KivoJigsawEventsManager>(this)] {
            if (manager) manager->HandleToastButtonPressed();
        },
        [manager = Ref<KivoJigsawEventsManager>(this)] {
            if (manager) manager->OnJigsawToastDismissed();
        },
        [] { KivoJigsawAudio::Play(&KivoCoreAudioHooks::jigsawPlayfieldButtonToast); });
    ui->EnqueueToast(KivoToastManager::ToastType::EventPlayfieldButton, std::move(config));
}

// Pressing the toast does the same as pressing the events button beside the table.
void KivoJigsawEventsManager::HandleToastButtonPressed() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->HandlePlayfieldButtonPressed();
}

void KivoJigsawEventsManager::OnJigsawToastDismissed() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Assigns the stored initial depth instead of stepping back from the current one, so a
    // repeated dismissal, or one where the depth never changed, has no further effect.
    if (ui && ui->backgroundCamera) ui->backgroundCamera->depth = ui->initialBackgroundCameraDepth;
}

// Checks only that the event is still active and unfinished. The number of waiting pieces is not
// counted again, so a toast already queued survives a change in it.
bool KivoJigsawEventsManager::ToastStillValid() {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted();
}

// A null config or one of another type fails the cast and is unequal. Otherwise only the text
// counts, so two toasts with the same message are equal even if their callbacks differ.
bool KivoJigsawEventsManager::ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) {
    auto* toast = dynamic_cast<const KivoEventPlayfieldButtonToastConfig*>(other);
    return toast && toast->text == config.text;
}

// An unassigned template is logged on each call and returned as null, which GetToastInstance
// passes on as no toast.
Shared<Template> KivoJigsawEventsManager::GetToastPrefab() {
    if (!puzzleToastPrefab)
        KivoLogger::LogError(std::string("The toast template for ") + EVENTS_PREFIX +
                             " was not assigned on the component");
    return puzzleToastPrefab;
}

KivoToastController* KivoJigsawEventsManager::GetToastInstance() {
    Shared<Template> prefab = GetToastPrefab();
    if (!prefab) return nullptr;
    // Made on first use and kept for later toasts. If there is no UI manager yet the result is
    // null, and the next call tries again.
    if (!puzzleToastInstance) {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        Node* parent = ui && ui->uiRoot ? &ui->uiRoot->node() : nullptr;
        if (ui) puzzleToastInstance = ui->InstantiateMultiLayoutUI<KivoPlayfieldButtonToastController>(prefab, parent);
    }
    return puzzleToastInstance.get();
}

// ---------------------------------------------------------------- relays of the instance

void KivoJigsawEventsManager::HandleTransferPiecesToHoldingAnimation(
    int32_t piece, int32_t slot, int32_t pendingAtStart, KivoJigsawEventInstance::ArrivalCallback onArrived) {
    if (!jigsawController) return;
    // onArrived may be empty, so it is tested at the moment of arrival, inside the wrapper bound
    // to this manager.
    jigsawController->AnimateJigsawPiecesFromFooterBoxToHolding(piece, slot, pendingAtStart, {this, [onArrived] {
                                                                                                  if (onArrived)
                                                                                                      onArrived();
                                                                                              }});
}

void KivoJigsawEventsManager::HandleTransferPiecesToHoldingReadyToStart() {
    if (!jigsawProgressView) return;
    Shared<KivoTweenSequenceController> flights =
        jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController();
    if (!flights) return;
    // Input goes off only after both early returns, because the completion handler below is what
    // turns it back on. A return added between here and StartSequence would leave the player
    // without input.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DisableInput();
    // Set before the sequence starts, so that even a sequence that completes at once gives the
    // input back.
    flights->onSequenceCompleted = {this, [](bool, bool) {
                                        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
                                    }};
    flights->StartSequence();
}

void KivoJigsawEventsManager::HandleAwardedPieceCountChanged() {
    if (jigsawController) jigsawController->RefreshAwardedPiecesNotifications();
}
