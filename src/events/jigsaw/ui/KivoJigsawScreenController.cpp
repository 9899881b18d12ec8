/*
 * Runs one visit to the jigsaw board, from configuring its layouts to collecting a finished puzzle
 * and reporting the visit on dismissal. State is pushed into every layout through ForEachLayout,
 * while the puzzle itself is drawn over the areas measured by the one layout on display.
 * ViewWasShown leads to HandleEventPuzzleViewed and then RunViewedFlow, which picks the box intro,
 * the pointer or a plain transfer of pieces; collecting a reward leads back into the same flow for
 * the next puzzle. Manager and event are looked up again at each step, because timers and
 * animations lie between them. Input switched off for an animation comes back through its end
 * callback or through ViewWillBeDismissed.
 */
#include "events/jigsaw/ui/KivoJigsawScreenController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawFtueController.h"
#include "events/jigsaw/ui/KivoJigsawScreenSupport.h"
#include "events/jigsaw/ui/KivoJigsawWorldSpaceButton2D.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoJigsawScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoJigsawScreenController::layoutPrefabs);
    r.Field("puzzleCompletedEffect", &KivoJigsawScreenController::puzzleCompletedEffect);
}

namespace S = KivoJigsawScreenSupport;

namespace {
// Folds two questions into one: an empty Ref means either that the hub feature is unavailable or
// that there is no instance, so callers need a single null test.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

void ShowHubNow() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(true, {});
}

// Gives 0 both for the first puzzle and when no event is active, so a caller that must tell these
// apart has to check the event itself.
int32_t CurrentIndex() {
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    return event ? event->currentPuzzleIndex() : 0;
}

bool CurrentPuzzleComplete() {
    Shared<KivoJigsawPuzzleData> puzzle = S::CurrentPuzzle(S::ActiveEvent());
    return puzzle && puzzle->IsPuzzleCompleted();
}
}  // namespace

// ---------------------------------------------------------------- called from outside

void KivoJigsawScreenController::Configure(const std::string& eventName, const std::string& playButtonText,
                                           Action dismissCallback) {
    // Each call replaces the callback, so ViewWasDismissed runs the one given last.
    viewDismissCallback = std::move(dismissCallback);
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    // Read once before the loop so that all layouts get the same answer.
    const bool flash = manager && manager->ShouldFlashJigsawScreenPlayButton();
    ForEachLayout([&](KivoJigsawScreenElements& layout) {
        layout.Configure(eventName);
        // Button handlers and the badge thumbnail are set up on the first call alone. The flag is
        // raised after the loop, not inside it; otherwise the first layout would get its buttons
        // and the others none.
        if (!hasBeenConfigured) {
            layout.ConfigureButtons({this, &KivoJigsawScreenController::OnPlayButtonClicked},
                                    {this, &KivoJigsawScreenController::HomeButtonPressed},
                                    {this, &KivoJigsawScreenController::ShowSettings},
                                    {this, &KivoJigsawScreenController::OnBadgeButtonPressed},
                                    {this, &KivoJigsawScreenController::OnInfoButtonPressed},
                                    {this, &KivoJigsawScreenController::OnPuzzleBoxPressed});
            layout.InitializeBadgeThumbnail();
        }
        // From here on the work is repeated by each call, so a later Configure can change the play
        // text, the thumbnails and the flashing without touching the button handlers.
        layout.ConfigurePuzzleToggleThumbnails();
        layout.SetPuzzleChangedCB({this, &KivoJigsawScreenController::OnPuzzleChanged});
        layout.SetAutoPlacementChangedCB({this, &KivoJigsawScreenController::OnAutoPlacementToggleValueChanged});
        layout.SetPlayButtonText(playButtonText);
        layout.SetPlayButtonFlashing(flash);
    });
    hasBeenConfigured = true;
}

// Compares the seconds, not the text, to spare the layouts needless label writes: 75, 75, 74 after
// some other value writes the label twice. A new text for an unchanged second is not shown.
void KivoJigsawScreenController::UpdateTimeLeftLabel(int32_t secondsLeft, const std::string& text) {
    if (secondsLeft == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = secondsLeft;
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.SetTimeLeftString(text); });
}

// Without an active event the badges keep the count they had.
void KivoJigsawScreenController::RefreshAwardedPiecesNotifications() {
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    if (!event) return;
    SetAwardedPiecesNotifications(event->GetTotalPendingAwardedPieces());
}

// The flag outlasts this call: ShowPuzzle returns while it is set, so a layout change in the
// meantime does not bring the puzzle back.
void KivoJigsawScreenController::HideTemporarily() {
    if (!jigsawProgressView) return;
    jigsawProgressView->HidePuzzle();
    isPuzzleHidden = true;
}

// Undoes a HideTemporarily and does nothing without one. The flag has to be cleared first, since
// HandleScreenSizeChanged ends up in ShowPuzzle, which returns while it is set. On an inactive
// node clearing the flag is enough, because OnEnabled lays the screen out again later.
void KivoJigsawScreenController::ShowTemporarily() {
    if (!jigsawProgressView || !isPuzzleHidden) return;
    isPuzzleHidden = false;
    if (node().activeInHierarchy()) HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
}

void KivoJigsawScreenController::ShowImmediately() { node().SetActive(true); }

void KivoJigsawScreenController::HideImmediately() { node().SetActive(false); }

// The firstViewing flag chooses the sound and nothing else. What follows the tutorial is up to the
// callback: the first viewing passes one that continues with RunViewedFlow, the info button and
// the puzzle box pass none.
void KivoJigsawScreenController::ShowPuzzleEventFTUE(bool firstViewing, Action dismissed) {
    KivoJigsawAudio::Play(firstViewing ? &KivoCoreAudioHooks::jigsawFTUEShown : &KivoCoreAudioHooks::jigsawInfoPressed);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    if (!paths) return;
    auto* ftue = ui->InstantiateMultiLayoutUI<KivoJigsawFtueController>(
        KivoLazyLoadingDefinitions::LoadTemplate(paths->jigsawUIFtuePath));
    if (!ftue) return;
    ui->ShowView(ftue);
    ftue->SetDismissCallback(std::move(dismissed));
}

// ---------------------------------------------------------------- helpers over every layout

void KivoJigsawScreenController::SetPlayButtonEnabled(bool enabled, bool gleam) {
    // Gleam counts only for an enabled button; (false, true) reaches the layouts as (false,
    // false).
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.EnablePlayButton(enabled, enabled && gleam); });
}

void KivoJigsawScreenController::SetPlayButtonText(const std::string& text) {
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.SetPlayButtonText(text); });
}

void KivoJigsawScreenController::SetAwardedPiecesNotifications(int32_t count) {
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.SetAwardedPiecesNotifications(count); });
}

void KivoJigsawScreenController::HidePuzzleBox() {
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.EnablePuzzleBoxObject(false); });
}

// Can add the badge but not take it off. Removal happens when the badge button is pressed and when
// the animation of a completed event ends.
void KivoJigsawScreenController::UpdateRewardsCollectionIconBadge() {
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || !hub->ShouldBadgeRewardCollection()) return;
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.BadgeRewardsButton(); });
}

// Switches the effect off but keeps the instance, so OnPuzzleCompleted can show it again.
// CleanUpAnimations is the place that destroys it.
void KivoJigsawScreenController::CleanUpPuzzleCompleteEffects() {
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.DisablePuzzleCompleteLabel(); });
    if (puzzleCompletedEffectInstance) puzzleCompletedEffectInstance->SetActive(false);
}

void KivoJigsawScreenController::SetAllCanvasGroupsInteractable(bool interactable) {
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.SetCanvasGroupInteractable(interactable); });
}

void KivoJigsawScreenController::SetAllPlayButtonsFlashing(bool flashing) {
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.SetPlayButtonFlashing(flashing); });
}

// ---------------------------------------------------------------- showing

void KivoJigsawScreenController::ViewWillBeShown() {
    // Prepares everything the board needs before it is drawn. The progress view comes from the
    // manager, so without a manager it is null and the drawing steps below are passed over.
    jigsawEventsManager = S::Manager();
    jigsawProgressView = jigsawEventsManager ? jigsawEventsManager->jigsawProgressView : nullptr;
    // Both values describe this one visit and are reported in ViewWasDismissed.
    puzzlePieceTapped = false;
    puzzlePiecesAutoPlacedCounter = 0;
    if (jigsawProgressView)
        jigsawProgressView->onPuzzlePieceTapped = {this, &KivoJigsawScreenController::OnPuzzlePieceTapped};
    // Set directly instead of through OnPuzzleChanged, which returns early when the index is
    // unchanged, as with 0 on a new screen, and otherwise plays a button sound.
    currentPuzzleIndexShowing = CurrentIndex();
    const bool available = jigsawEventsManager && jigsawEventsManager->IsAutoPlacementOptionAvailable();
    const bool enabled = jigsawEventsManager && jigsawEventsManager->IsAutoPlacementEnabled();
    // Worked out once, ahead of the loop, so a puzzle finished on an earlier visit gets its
    // complete label in all layouts.
    const bool complete = CurrentPuzzleComplete();
    ForEachLayout([&](KivoJigsawScreenElements& layout) {
        layout.SetPuzzleToggleIndex(currentPuzzleIndexShowing);
        layout.SetAutoPlacementToggleAvailable(available);
        layout.UpdateAutoPlacementToggleState(enabled);
        if (complete) layout.EnablePuzzleCompleteLabel(false);
    });
    if (jigsawProgressView) jigsawProgressView->DisplayPuzzleForIndex(currentPuzzleIndexShowing, false);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->PauseGameplayTimer();
    // From here on OnEnabled lays the screen out again whenever the node is re-enabled. The hidden
    // flag must be down before ShowPuzzle, which would otherwise return at once.
    isShowing = true;
    isPuzzleHidden = false;
    ShowPuzzle();
}

// Callable at any time: an inactive node, a temporary hide or no displayed layout makes it a
// no-op.
void KivoJigsawScreenController::ShowPuzzle() {
    if (!node().activeInHierarchy() || isPuzzleHidden) return;
    KivoJigsawScreenElements* layout = currentlyDisplayedElement();
    if (!layout) return;
    // Must come before ShowPuzzleView, which is handed the puzzle and holding rectangles; without
    // the rebuild they could still have sizes from before the layout change.
    layout->RebuildLayout();
    if (jigsawProgressView)
        jigsawProgressView->ShowPuzzleView(layout->puzzleAreaRect.get(), layout->holdingAreaRect.get(),
                                           layout->holdingAreaRows);
}

void KivoJigsawScreenController::ViewWasShown() {
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoGameLogic* logic = game->gameLogicBase())
            if (KivoHintManager* hints = logic->hintManagerBase()) hints->ClearHints();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // If a size change is still due, the flow waits for it through the delegate.
    // HandleScreenSizeChanged runs CleanUpAnimations, which puts the puzzle box back to idle and
    // would cut short an intro started now.
    if (S::ActiveEvent()) {
        if (ui && ui->needsToTriggerSizeChange())
            ui->DelHandleScreenSizeChanged.Subscribe({this, &KivoJigsawScreenController::HandleEventPuzzleViewed});
        else
            HandleEventPuzzleViewed();
    }
    UpdateRewardsCollectionIconBadge();
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->SavePreferences();
}

// Reached from ViewWasShown, directly or through the size-change delegate, and again from
// ShowPuzzleEarnedAnimation once the next puzzle is up.
void KivoJigsawScreenController::HandleEventPuzzleViewed() {
    // Waited for once, after the re-layout: a further one while the tutorial stands brings no second.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->DelHandleScreenSizeChanged.Unsubscribe({this, &KivoJigsawScreenController::HandleEventPuzzleViewed});
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    // While the tutorial is open the box stays hidden and the play button off. Its dismissal
    // continues with a delay of 0, since the player has already waited; without a tutorial the
    // flow starts after VIEWED_FLOW_DELAY.
    if (manager && manager->ShouldShowJigsawFTUE()) {
        HidePuzzleBox();
        SetPlayButtonEnabled(false, false);
        ShowPuzzleEventFTUE(true, {this, [this] { RunViewedFlow(0); }});
        return;
    }
    RunViewedFlow(VIEWED_FLOW_DELAY);
}

// Decides what the player sees first. A due box animation wins; otherwise pieces already in the
// holding area get the pointer; with an empty holding area, pending pieces are moved out of the
// box.
void KivoJigsawScreenController::RunViewedFlow(float delay) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->DelHandleScreenSizeChanged.Unsubscribe({this, &KivoJigsawScreenController::HandleEventPuzzleViewed});
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (!manager || !manager->jigsawController) return;
    if (manager->ShouldShowPuzzleBoxAnimation()) {
        // Captured by the completion below, so input is switched back on by the same answer that
        // switched it off, even if the manager answers differently by then.
        const bool firstViewing = manager->ShouldShowJigsawFTUE();
        if (firstViewing) S::DisableInput();
        Action completion{
            this, [this, firstViewing] {
                // The transfer has to start before the flights are looked up, as it may be what
                // sets them going.
                HandleTransferOfPiecesFromPuzzleBox(true, nullptr);
                ForEachLayout([](KivoJigsawScreenElements& layout) { layout.AttemptToAttachPuzzleBoxBadge(); });
                // Pieces now flying into the holding area switch input back on when they have
                // landed: touched on their way, they would be placed yet left in their slot.
                Shared<KivoTweenSequenceController> flights =
                    jigsawProgressView ? jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController()
                                       : nullptr;
                if (firstViewing && !(flights && flights->isPlaying())) S::EnableInput();
            }};
        SetPlayButtonEnabled(false, false);
        // A delay of 0 plays the intro at once. With 0.1 the box is hidden first, so it does not
        // stand there idle before its entrance.
        if (delay < 0.001f) {
            PlayBoxIntro(completion);
        } else {
            HidePuzzleBox();
            S::After(delay, {this, [this, completion] { PlayBoxIntro(completion); }});
        }
        return;
    }
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.SetPuzzleBoxAnimationToIdleState(); });
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    // Pieces left in the holding area from earlier mean nothing is taken from the box on this
    // path.
    if (event && event->holdingAreaPieceCount() > 0) {
        AttemptToShowPiecePointer();
    } else if (delay < 0.001f) {
        HandleTransferOfPiecesFromPuzzleBox(true, nullptr);
    } else {
        S::After(delay, {this, [this] { HandleTransferOfPiecesFromPuzzleBox(true, nullptr); }});
    }
    // The box animation branch has returned before this point and raises the event from
    // PlayBoxIntro instead, so one run raises it once.
    DelegateExtensions::InvokeNullCheck(onPuzzleEventPuzzleBoardViewed);
}

// All layouts take the starting state, but the sequence runs on the displayed one alone, so the
// completion, which moves pieces, is not started once per layout.
void KivoJigsawScreenController::PlayBoxIntro(Action completion) {
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.SetPuzzleBoxAnimationToEventFirstAwardPieceState(); });
    if (KivoJigsawScreenElements* layout = currentlyDisplayedElement())
        layout->AnimatePuzzleBoxRewardSequence(completion);
    DelegateExtensions::InvokeNullCheck(onPuzzleEventPuzzleBoardViewed);
}

// Returns true when a pointer was made. The old pointer is dismissed before any check, so repeated
// calls from layout changes neither stack pointers nor leave one that is no longer wanted.
bool KivoJigsawScreenController::AttemptToShowPiecePointer() {
    DismissPiecePointer();
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (!manager || !manager->ShouldShowJigsawPointer() || !jigsawProgressView) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    Shared<Template> prefab = paths ? paths->jigsawPointer.LoadFromResources<Template>() : nullptr;
    Node* made = prefab ? Instantiate(prefab, &jigsawProgressView->node()) : nullptr;
    if (!made) return false;
    made->SetActive(true);
    const int32_t current = CurrentIndex();
    // The pointer is a child of the progress view, so slot position and scale are applied in that
    // view's local space. Slot 0 is the target, and the scale depends on the puzzle.
    made->transform().setLocalPosition(jigsawProgressView->GetHoldingAreaTargetPosition(current, 0));
    made->transform().setLocalScale(jigsawProgressView->GetHoldingAreaTargetScale(current));
    piecePointer = made;
    // DismissPiecePointer leaves the button as it is, so switching it on again is a separate step.
    SetPlayButtonEnabled(false, false);
    return true;
}

// The reference is cleared along with the node, so a second call finds nothing to destroy.
void KivoJigsawScreenController::DismissPiecePointer() {
    if (piecePointer) Destroy(piecePointer.get());
    piecePointer.reset();
}

// ---------------------------------------------------------------- buttons

void KivoJigsawScreenController::DismissScreenAndShowHub() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    ShowHubNow();
}

// The checks are ordered: without an event the press leads to the hub, with a finished and
// uncollected puzzle it collects the reward and the board stays, and otherwise the board closes
// and a deal starts.
void KivoJigsawScreenController::OnPlayButtonClicked() {
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (!manager || !manager->activeEvent()) {
        DismissScreenAndShowHub();
        return;
    }
    if (AttemptToCompleteCurrentPuzzle()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    manager->OnDealPlayNow();
}

// A waiting reward takes the press: the first one collects and stays on the board, and only a
// later one goes to the hub.
void KivoJigsawScreenController::HomeButtonPressed() {
    if (AttemptToCompleteCurrentPuzzle()) return;
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::sagaMapHomeButton);
    DismissScreenAndShowHub();
}

// Collecting comes first here as well, and in that case the badge stays on.
void KivoJigsawScreenController::OnBadgeButtonPressed() {
    if (AttemptToCompleteCurrentPuzzle()) return;
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.RemoveRewardsButtonBadge(); });
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsRewardCollection(DateTime::Now());
}

void KivoJigsawScreenController::ShowSettings() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, KivoAnalyticsKeys::SETTINGS_ENTER,
                                   KivoAnalyticsKeys::SETTINGS_ENTRY_POINT,
                                   KivoAnalyticsKeys::GameLocation::JIGSAW_SETTINGS_ENTRY_POINT);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowSettingsMenu();
}

void KivoJigsawScreenController::OnInfoButtonPressed() { ShowPuzzleEventFTUE(false, nullptr); }

// With nothing in the holding area the box acts as a second info button; otherwise it points the
// player to the waiting pieces.
void KivoJigsawScreenController::OnPuzzleBoxPressed() {
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    if (!event || event->holdingAreaPieceCount() < 1) {
        ShowPuzzleEventFTUE(false, nullptr);
        return;
    }
    KivoJigsawAudio::PlayRandom(&KivoCoreAudioHooks::jigsawPieceShake);
    if (!jigsawProgressView) return;
    const int32_t current = event->currentPuzzleIndex();
    // Negative entries are not piece indices and are passed over: 4, -1, 7 wiggles pieces 4 and 7.
    for (int32_t piece : event->holdingAreaPieces())
        if (piece >= 0) jigsawProgressView->WigglePuzzlePiece(current, piece);
    // The pieces belong to the event's current puzzle, so a player browsing another thumbnail is
    // brought back to it. If it is already showing, this does nothing.
    OnPuzzleChanged(current);
}

// Choosing the puzzle already on show changes nothing and makes no sound. The index is stored
// before the toggles are set, so if setting a toggle calls back here with the same index, that
// call ends at the first line.
void KivoJigsawScreenController::OnPuzzleChanged(int32_t puzzleIndex) {
    if (puzzleIndex == currentPuzzleIndexShowing) return;
    currentPuzzleIndexShowing = puzzleIndex;
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.SetPuzzleToggleIndex(puzzleIndex); });
    if (jigsawProgressView) jigsawProgressView->DisplayPuzzleForIndex(puzzleIndex, false);
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::defaultButtonTapSound);
}

// ---------------------------------------------------------------- completion and collection

void KivoJigsawScreenController::OnPuzzleCompleted() {
    // Input and canvas groups must be usable again here, because the next thing expected of the
    // player is to press the collect button.
    S::EnableInput();
    SetAllCanvasGroupsInteractable(true);
    const std::string collect = KivoLocalization::Get(LocKey::KivoKey("PUZZLE_EVENTS_COLLECT"));
    ForEachLayout([&](KivoJigsawScreenElements& layout) {
        // True for a layout that is active in the hierarchy, whereas ViewWillBeShown passes false
        // for a puzzle that was complete on arrival.
        layout.EnablePuzzleCompleteLabel(layout.node().activeInHierarchy());
        // Only the text changes, not the handler: OnPlayButtonClicked still runs and lets
        // AttemptToCompleteCurrentPuzzle take the press.
        layout.SetPlayButtonText(collect);
        layout.EnablePlayButton(true, true);
    });
    KivoJigsawScreenElements* layout = currentlyDisplayedElement();
    // Leaving here skips the sound as well as the effect; label and button are already set.
    if (!puzzleCompletedEffectInstance || !layout || !layout->puzzleAreaRect) return;
    puzzleCompletedEffectInstance->SetActive(true);
    // Position and size are taken from the displayed layout each time, since the puzzle area
    // differs between layouts.
    puzzleCompletedEffectInstance->transform().setPosition(layout->puzzleAreaRect->position());
    if (auto* rect = puzzleCompletedEffectInstance->transformAs<RectTransform>())
        rect->setSizeDelta(layout->puzzleAreaRect->size());
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::jigsawPuzzleComplete);
}

// Returns true when a reward was collected, which tells the button handlers to drop their own
// action. A completed event with an uncollected puzzle passes without asking whether that puzzle
// is complete; in a running event the puzzle must be complete and uncollected.
bool KivoJigsawScreenController::AttemptToCompleteCurrentPuzzle() {
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    if (!manager || !event) return false;
    Shared<KivoJigsawPuzzleData> puzzle = event->GetCurrentPuzzleData();
    if (event->IsEventCompleted() && puzzle && !puzzle->rewardCollected()) {
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                       KivoAnalyticsKeys::JIGSAW_CLICKED_COMPLETED_PUZZLE_COLLECT,
                                       manager->CreateJigsawAnalyticsParams());
    } else if (!puzzle || !puzzle->IsPuzzleCompleted() || puzzle->rewardCollected()) {
        return false;
    } else {
        CleanUpPuzzleCompleteEffects();
    }
    // The order matters: the animation reads the event's current index and shows the one after it,
    // so it has to start before the event records the collection.
    ShowPuzzleEarnedAnimation();
    event->HandleRewardCollected();
    return true;
}

void KivoJigsawScreenController::ShowPuzzleEarnedAnimation() {
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (!manager || !manager->jigsawController) return;
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    S::DisableInput();
    SetAllCanvasGroupsInteractable(false);
    SetAllPlayButtonsFlashing(false);
    // Both values are taken now and not in the callbacks, which run after HandleRewardCollected.
    const bool eventCompleted = event && event->IsEventCompleted();
    const int32_t current = CurrentIndex();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Transform* root = ui && ui->GetUiRoot() ? ui->GetUiRoot() : nullptr;
    // Puts the next board underneath while the earned puzzle animates away: with current index 2
    // it shows 3. A completed event has no next puzzle and stays on 2.
    if (jigsawProgressView) jigsawProgressView->DisplayPuzzleForIndex(eventCompleted ? current : current + 1, false);
    // Every layout plays the animation and ends it, but the screen moves on once: the first end brings
    // the next puzzle's pieces out of the box, or closes the board for the hub.
    auto movedOn = std::make_shared<bool>(false);
    ForEachLayout([&](KivoJigsawScreenElements& layout) {
        // Tested again inside the callbacks, as the layout may be gone by the time the animation
        // and the wait are over.
        Ref<KivoJigsawScreenElements> layoutRef = &layout;
        Action end{this, [this, layoutRef, eventCompleted, movedOn] {
                       if (!eventCompleted) {
                           Ref<KivoJigsawEventsManager> m = S::Manager();
                           // Falls back to 0.5 when the manager or its animation parameters are
                           // missing.
                           const float wait =
                               m && m->animationParameters ? m->animationParameters->nextPuzzleUpdateDelay : 0.5f;
                           S::After(wait,
                                    {this, [this, layoutRef, movedOn] {
                                         Ref<KivoJigsawEventsManager> mm = S::Manager();
                                         // Everything is looked up afresh after the wait, and a
                                         // missing manager, controller or layout ends the step.
                                         if (!mm || !mm->jigsawController || !layoutRef) return;
                                         S::EnableInput();
                                         // Each layout restores its own controls here, so this
                                         // part must run for all of them, ahead of the movedOn
                                         // check.
                                         layoutRef->SetCanvasGroupInteractable(true);
                                         layoutRef->EnablePlayButton(true, false);
                                         SetPlayButtonText(mm->GetPuzzleUIPlayButtonText());
                                         layoutRef->SetPlayButtonFlashing(mm->ShouldFlashJigsawScreenPlayButton());
                                         layoutRef->UpdatePuzzleToggleProgress();
                                         layoutRef->SetPuzzleToggleIndex(CurrentIndex());
                                         // Set directly, because the board already shows this
                                         // puzzle and OnPuzzleChanged would add a tap sound.
                                         currentPuzzleIndexShowing = CurrentIndex();
                                         if (!*movedOn) {
                                             *movedOn = true;
                                             // Starts the viewed flow over for the new puzzle.
                                             // With three layouts, the first end to arrive gets
                                             // here and the other two find movedOn set.
                                             HandleEventPuzzleViewed();
                                         }
                                         CleanUpPuzzleCompleteEffects();
                                     }});
                           return;
                       }
                       S::EnableInput();
                       // A vanished layout skips its own controls but does not hold up the closing
                       // of the board.
                       if (layoutRef) {
                           layoutRef->SetCanvasGroupInteractable(true);
                           layoutRef->EnablePlayButton(true, false);
                           layoutRef->RemoveRewardsButtonBadge();
                       }
                       if (*movedOn) return;
                       *movedOn = true;
                       Ref<KivoEventsHubManager> hub = Hub();
                       Ref<KivoUIManager> u = KivoUIManager::instance();
                       // A reward collection that is already on display ends the callback here,
                       // before the board is dismissed or the hub shown.
                       if (hub && u && hub->eventsRewardCollectionController() &&
                           u->IsViewDisplayed(hub->eventsRewardCollectionController()))
                           return;
                       Ref<KivoJigsawEventsManager> m = S::Manager();
                       if (m) m->DismissPuzzleUI();
                       // Bound to no owner and capturing nothing, because dismissing the board
                       // destroys this screen's node while this call is still a frame away. The
                       // delay also lets the hub come up first and the collection after it.
                       S::AfterFrames(1, Delegate<void()>::Unowned([] {
                                          if (Ref<KivoEventsHubManager> h = Hub())
                                              h->ShowEventsRewardCollection(DateTime::Now());
                                      }));
                       ShowHubNow();
                       if (m) m->HandleEventCompleted();
                   }};
        layout.ShowPuzzleEarnedAnimation(event, manager->jigsawEventsData.get(), root, end);
    });
}

// ---------------------------------------------------------------- layout changes and dismissal

void KivoJigsawScreenController::HandleScreenSizeChanged(const KivoLayout& layout) {
    // The base class goes first, so that ShowPuzzle below measures whichever layout is displayed
    // after the change.
    KivoMultiLayoutUI<KivoJigsawScreenElements>::HandleScreenSizeChanged(layout);
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    const bool enabled = manager && manager->IsAutoPlacementEnabled();
    ForEachLayout([&](KivoJigsawScreenElements& element) {
        element.UpdatePuzzleEarnedAnimationVisibility();
        element.UpdateAutoPlacementToggleState(enabled);
        element.CancelLayoutGroupToggleAnimations();
        element.UpdatePuzzleToggleProgress();
    });
    // Running animations aim at positions of the old layout, so they are stopped before the puzzle
    // is placed again.
    CleanUpAnimations();
    if (node().activeInHierarchy()) {
        // The pointer asks the progress view for a slot position, so the view must have received
        // its new areas first.
        ShowPuzzle();
        AttemptToShowPiecePointer();
    }
    RefreshAwardedPiecesNotifications();
}

// Before ViewWillBeShown the flag is down and enabling the node does no extra work. A later
// re-enable lays the board out again, one frame on.
void KivoJigsawScreenController::OnEnabled() {
    KivoMultiLayoutUI<KivoJigsawScreenElements>::OnEnabled();
    if (!isShowing) return;
    S::AfterFrames(1, {this, [this] { HandleScreenSizeChanged(KivoUIManagerBase::currentLayout()); }});
}

// Called on layout changes as well as on dismissal, so it must cope with nothing running and with
// no effect instance.
void KivoJigsawScreenController::CleanUpAnimations() {
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.SetPuzzleBoxAnimationToIdleState(); });
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.CancelPuzzleBoxToFooterCornerPositionTweener(); });
    CleanUpPuzzlePiecesFlyingToHoldingAreaSequence();
    ForEachLayout([](KivoJigsawScreenElements& layout) { layout.CancelPuzzleEarnedAnimation(); });
    if (puzzleCompletedEffectInstance) Destroy(puzzleCompletedEffectInstance.get());
    // With the reference cleared, OnPuzzleCompleted skips the effect until a new instance exists.
    puzzleCompletedEffectInstance.reset();
}

// A stopped animation may not reach the callback that would give control back, so input and canvas
// groups are restored here regardless.
void KivoJigsawScreenController::ViewWillBeDismissed() {
    CleanUpAnimations();
    S::EnableInput();
    SetAllCanvasGroupsInteractable(true);
}

void KivoJigsawScreenController::ViewWasDismissed() {
    // Lowered first, so that enabling the node from now on schedules no further layout.
    isShowing = false;
    isPuzzleHidden = false;
    if (jigsawProgressView) jigsawProgressView->HidePuzzle();
    DismissPiecePointer();
    HideImmediately();
    // Runs from a local copy, so the callback may replace or clear the member without destroying
    // the delegate that is executing.
    Action dismissed = viewDismissCallback;
    DelegateExtensions::InvokeNullCheck(dismissed);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowHUD(true);
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->RefreshPlayfieldButtonBadge();
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    AnalyticsParams params = manager ? manager->CreateJigsawAnalyticsParams() : AnalyticsParams{};
    // One event per visit, however many pieces were tapped. It is logged before the count is added
    // below, so only the closing event carries the number of auto-placed pieces.
    if (puzzlePieceTapped) {
        puzzlePieceTapped = false;
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD,
                                       KivoAnalyticsKeys::JIGSAW_CLICKED_PUZZLE_PIECE_BOX, params);
    }
    params[KivoAnalyticsKeys::JIGSAW_AUTO_PLACED_PIECES] = Format("{0}", puzzlePiecesAutoPlacedCounter);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, KivoAnalyticsKeys::JIGSAW_CLICKED_CLOSE_JIGSAW_BOARD,
                                   params);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->SavePreferences();
    const bool enabled = manager && manager->IsAutoPlacementEnabled();
    ForEachLayout([&](KivoJigsawScreenElements& layout) { layout.UpdateAutoPlacementToggleState(enabled); });
    // Stays last, since the steps above still use the layouts and members of this screen.
    Destroy(&node());
}

// Null when no layout is displayed; the same holds for the target below, and IsCovering then
// answers false.
KivoPresentationParams* KivoJigsawScreenController::GetPresentationParams() {
    KivoJigsawScreenElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoJigsawScreenController::GetPresentationTarget() {
    KivoJigsawScreenElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

bool KivoJigsawScreenController::IsCovering() {
    KivoJigsawScreenElements* layout = currentlyDisplayedElement();
    return layout && layout->isCovering();
}
