// Every move of a piece on the jigsaw screen: a touch from the holding area to the board, the
// puzzle box ejecting pieces into the holding area, and automatic placement straight onto the
// board, with the box's bounce and the sounds of the moves.
#include <algorithm>
#include <cmath>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "events/jigsaw/ui/KivoJigsawScreenSupport.h"
#include "events/jigsaw/ui/KivoJigsawWorldSpaceButton2D.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/extensions/DelegateExtensions.h"

namespace S = KivoJigsawScreenSupport;

namespace {
using Easing = KivoTweenerBase::TweenEasing;

/// Upright the short way: a piece past 180 degrees turns on to 360.
Vector3 UprightFrom(Vector3 euler) {
    // std::fmod keeps the sign of its input, so a negative result is lifted by one turn: -30
    // becomes 330, which is past 180 and gives a target of 360. A z of 90, or of exactly 180,
    // gives 0. The x and y targets are 0 in either case.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {0, 0, wrap(euler.z) > 180.0f ? 360.0f : 0.0f};
}

// Brings the start angles into the same 0 to 360 range that UprightFrom judges by, so that start
// and target belong together. A z of -30 starts at 330 and turns 30 degrees to 360; started from
// the raw -30 it would turn 390 degrees.
Vector3 Wrapped(Vector3 euler) {
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(euler.x), wrap(euler.y), wrap(euler.z)};
}
}  // namespace

// ---------------------------------------------------------------- a touch on a waiting piece

void KivoJigsawScreenController::OnPuzzlePieceTapped(int32_t p, int32_t i) {
    // The flight started below does not take p. AnimateFromHoldingToBoard reads the current puzzle
    // index from the event, so the tapped puzzle must be the current one by the time it is called.
    if (jigsawProgressView) jigsawProgressView->DisplayPuzzleForIndex(p, false);
    ForEachLayout([p](KivoJigsawScreenElements& layout) { layout.SetPuzzleToggleIndex(p); });
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    Shared<KivoJigsawPuzzleData> puzzle = event ? event->GetPuzzleDataForIndex(p) : nullptr;
    // Completion is judged before the piece flies, and neither this method nor the tap flight
    // records the placement. For the last piece to take this branch, the puzzle data must already
    // count it.
    if (puzzle && puzzle->IsPuzzleCompleted()) {
        EnsurePuzzleCompletedEffect();
        AnimateFromHoldingToBoard(
            i, {this, [this, p] {
                    S::After(PUZZLE_COMPLETED_DELAY, {this, [this, p] { OnPuzzleCompletedUnlessCollected(p); }});
                }});
        // Holds input back for the flight of the final piece. The cleanup of the flight's sequence
        // turns it on again, unless an automatic run or flights into the holding area are still
        // going.
        S::DisableInput();
    } else {
        DismissPiecePointer();
        OnPuzzleChanged(p);
        AnimateFromHoldingToBoard(
            i, {this, [this] {
                    Ref<KivoJigsawEventsManager> manager = S::Manager();
                    // The manager's flag makes this a one-time step: the first landing sets it and
                    // enables the play button after a short delay, and later landings skip it.
                    if (manager && !manager->hasJigsawPointerDismissed) {
                        manager->hasJigsawPointerDismissed = true;
                        S::After(LANDING_STEP_DELAY, {this, [this] { SetPlayButtonEnabled(true, false); }});
                    }
                    // The piece just placed may have been the last one waiting. An empty holding
                    // area is then refilled from the awarded pieces, except under automatic
                    // placement, where pieces go from the box straight to the board.
                    Shared<KivoJigsawEventInstance> active = S::ActiveEvent();
                    if (active && active->holdingAreaPieceCount() == 0 && manager && !manager->IsAutoPlacementEnabled())
                        active->TransferPiecesToHoldingArea(true, nullptr);
                }});
    }
    puzzlePieceTapped = true;
}

void KivoJigsawScreenController::OnPuzzleCompletedUnlessCollected(int32_t p) {
    // Input is back once the piece lands, so the puzzle may have been collected meanwhile, and its
    // earned animation be running: then there is nothing left to offer.
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    Shared<KivoJigsawPuzzleData> puzzle = event ? event->GetPuzzleDataForIndex(p) : nullptr;
    // A puzzle that cannot be found counts as not collected, so OnPuzzleCompleted still runs; only
    // a reward known to be collected holds it back.
    if (!(puzzle && puzzle->rewardCollected())) OnPuzzleCompleted();
}

// Creates the effect on first need and keeps that one instance, so repeated calls do nothing. It
// is placed over the puzzle area of the layout shown at that moment and left inactive. Both the
// tap path and the automatic path call this just before they lead on to OnPuzzleCompleted.
void KivoJigsawScreenController::EnsurePuzzleCompletedEffect() {
    if (!puzzleCompletedEffect || puzzleCompletedEffectInstance) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Node* parent = ui && ui->GetUiRoot() ? &ui->GetUiRoot()->node() : nullptr;
    Node* made = Instantiate(puzzleCompletedEffect, parent);
    if (!made) return;
    if (KivoJigsawScreenElements* layout = currentlyDisplayedElement(); layout && layout->puzzleAreaRect)
        made->transform().setPosition(layout->puzzleAreaRect->position());
    made->SetActive(false);
    puzzleCompletedEffectInstance = made;
}

// Flies one waiting piece to its place with three tweens of equal length: move, turn and scale.
// The work is split between two callbacks: the end of the move settles the piece and calls
// completion, while the cleanup of the sequence updates the toggle's progress, gives input back
// and removes the flight from the active list.
void KivoJigsawScreenController::AnimateFromHoldingToBoard(int32_t i, Action completion) {
    const int32_t c = S::ActiveEvent() ? S::ActiveEvent()->currentPuzzleIndex() : 0;
    KivoJigsawWorldSpaceButton2D* piece = jigsawProgressView ? jigsawProgressView->GetPieceObject(c, i) : nullptr;
    if (!piece) return;
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (manager && manager->isAutoPlacementToggledOn) ++puzzlePiecesAutoPlacedCounter;
    // A piece on its way to the board must not accept a second tap, which would start another
    // flight for it.
    piece->SetInteractable(false);
    Transform& t = piece->node().transform();
    // Both ends of the flight use a z 0.5 below the container's, so the piece keeps one depth all
    // the way: with the container at 10 it flies at 9.5. The landing callback then sets the local
    // z to 0.
    const float z = jigsawProgressView->GetPuzzleContainerPosition().z - 0.5f;
    const Vector3 from{t.position().x, t.position().y, z};
    // The target position is local to the puzzle container while the start is a world position, so
    // it is converted before the two are used together. Without a container the value is taken as
    // it is.
    Vector3 to =
        jigsawProgressView->puzzleContainer
            ? jigsawProgressView->puzzleContainer->TransformPoint(jigsawProgressView->GetPuzzleTargetPosition(c, i))
            : jigsawProgressView->GetPuzzleTargetPosition(c, i);
    to.z = z;
    Ref<Transform> target = &t;
    auto move =
        MakeShared<KivoPositionTweener>(from, to, target, true, FLYING_PUZZLE_TO_BOARD_DURATION, 0.0f, Easing::QuadOut);
    const Vector3 euler = Wrapped(t.localEulerAngles());
    auto turn = MakeShared<KivoRotationTweener>(euler, UprightFrom(euler), target, false,
                                                FLYING_PUZZLE_TO_BOARD_DURATION, 0.0f, Easing::Linear);
    auto grow = MakeShared<KivoScaleTweener>(t.localScale(), jigsawProgressView->GetPuzzleTargetScale(c), target, false,
                                             FLYING_PUZZLE_TO_BOARD_DURATION, 0.0f, Easing::Linear);
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    Shared<KivoJigsawPuzzleData> puzzle = event ? event->GetPuzzleDataForIndex(c) : nullptr;
    // Read at launch and carried into the cleanup, so the toggle is given the progress that
    // belonged to this flight even if other pieces are tapped before it lands.
    const float progress = puzzle ? puzzle->GetPuzzleProgress() : 0.0f;
    // The target is tested again on landing, because the piece can be gone by the time the tween
    // completes.
    move->SetOnTweenCompleted({this, [this, target, c, i, completion] {
                                   if (target) {
                                       Vector3 local = target->localPosition();
                                       local.z = 0;
                                       target->setLocalPosition(local);
                                   }
                                   if (jigsawProgressView) jigsawProgressView->PlayPiecePlacedEffect(c, i);
                                   DelegateExtensions::InvokeNullCheck(completion);
                               }});
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweeners({move, turn, grow});
    // The cleanup needs the sequence only to compare addresses. Capturing the shared pointer would
    // make the sequence hold itself through its own callback and never be released.
    const KivoTweenSequenceController* self = sequence.get();
    sequence->onSequenceCleanup = {
        this, [this, c, progress, self](bool, bool) {
            if (KivoJigsawScreenElements* layout = currentlyDisplayedElement())
                layout->UpdatePuzzleToggleProgress(c, false, true, progress);
            Shared<KivoTweenSequenceController> flights =
                jigsawProgressView ? jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController() : nullptr;
            // Several animations share the one input lock. A single landing may lift it only when
            // no automatic run is in progress and no pieces are still flying to the holding area;
            // otherwise taps would be accepted in the middle of those.
            if (!isAutoAnimatingPiecesToBoardArea && !S::IsInputEnabled() && !(flights && flights->isPlaying()))
                S::EnableInput();
            if (!jigsawProgressView) return;
            auto& list = jigsawProgressView->activeJigsawPuzzlePieceSequenceControllers;
            list.erase(std::remove_if(list.begin(), list.end(), [self](const auto& s) { return s.get() == self; }),
                       list.end());
        }};
    // The sequence is listed before it starts, so that its cleanup finds the entry to erase
    // whenever it runs.
    jigsawProgressView->activeJigsawPuzzlePieceSequenceControllers.push_back(sequence);
    sequence->StartSequence();
    PlayPuzzlePieceToBoardSounds(FLYING_PUZZLE_TO_BOARD_DURATION);
}

void KivoJigsawScreenController::PlayPuzzlePieceToBoardSounds(float delay) {
    // The tap and landing sounds share one index, wrapped on entry to the length of the landing
    // list. With three landing sounds the calls use 0, 1, 2 and then 0 again; with an empty list
    // the index is reset to 0 each time.
    if (soundPieceCounter >= KivoJigsawAudio::Count(&KivoCoreAudioHooks::jigsawPieceTappedLands)) soundPieceCounter = 0;
    // Pieces that move by themselves make no tap sound, only the landing one. The flag also covers
    // waiting pieces sent off by the auto-placement switch, although they take the same path as a
    // touch.
    if (!isAutoAnimatingPiecesToBoardArea)
        KivoJigsawAudio::PlayEntry(&KivoCoreAudioHooks::jigsawPieceTapped, soundPieceCounter);
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    // Once the event is complete, the sound for the very last piece replaces the ordinary landing
    // sound instead of playing along with it.
    if (event && event->IsEventCompleted())
        KivoJigsawAudio::Play(&KivoCoreAudioHooks::jigsawPieceVeryLastPiecePlaced, delay);
    else
        KivoJigsawAudio::PlayEntry(&KivoCoreAudioHooks::jigsawPieceTappedLands, soundPieceCounter, delay);
    ++soundPieceCounter;
}

// ---------------------------------------------------------------- pieces out of the box

void KivoJigsawScreenController::HandleTransferOfPiecesFromPuzzleBox(bool animated, Action callback) {
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (manager && manager->IsAutoPlacementEnabled())
        AutoAnimatePiecesFromAwardedBoxToBoard(animated, std::move(callback));
    else
        TransferPiecesToHoldingArea(animated, std::move(callback));
}

void KivoJigsawScreenController::TransferPiecesToHoldingArea(bool animated, Action callback) {
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    if (!event) return;
    // The play button is enabled here only if no piece pointer could be shown. The caller's
    // callback runs after that choice, in both cases.
    Action done{this, [this, callback] {
                    if (!AttemptToShowPiecePointer()) SetPlayButtonEnabled(true, false);
                    DelegateExtensions::InvokeNullCheck(callback);
                }};
    event->TransferPiecesToHoldingArea(animated, [done](int32_t) { DelegateExtensions::InvokeNullCheck(done); });
    // Animated flights position each piece themselves, and the box's bounces count the badge down.
    // Without them, both have to be brought up to date at once.
    if (animated) return;
    if (jigsawProgressView) jigsawProgressView->PositionPuzzlePieces();
    RefreshAwardedPiecesNotifications();
}

// Sends piece i out of the box into holding slot k. The slot also sets the start delay, so the
// pieces leave one after another, and n is what the badge counts down from: with n = 5 and k = 2
// the piece waits two delay steps and its bounce leaves the badge at 2. The tweens join the one
// sequence shared by all flights into the holding area. Does nothing under automatic placement,
// which has its own path.
void KivoJigsawScreenController::AnimateJigsawPiecesFromFooterBoxToHolding(int32_t i, int32_t k, int32_t n,
                                                                           Action completion) {
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (manager && manager->IsAutoPlacementEnabled()) return;
    soundPieceCounter = 0;
    const int32_t c = CurrentIndexForFlights();
    KivoJigsawWorldSpaceButton2D* piece = jigsawProgressView ? jigsawProgressView->GetPieceObject(c, i) : nullptr;
    Shared<KivoTweenSequenceController> flights =
        jigsawProgressView ? jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController() : nullptr;
    if (!piece || !flights) return;
    const float t = float(k) * FLYING_PUZZLE_TO_HOLDING_DELAY;
    AnimateBouncePuzzleBoxUI(t, n - k - 1, nullptr);
    piece->node().SetActive(true);
    Transform& pt = piece->node().transform();
    // The piece is already active while it waits for its delay. Zero scale keeps it out of sight
    // until its own scale tween begins; otherwise the later pieces of a batch would show before
    // leaving the box.
    pt.setLocalScale(Vector3{});
    piece->SetInteractable(true);
    const Vector3 s = jigsawProgressView->GetHoldingAreaTargetScale(c);
    const Vector3 r = jigsawProgressView->GetHoldingAreaTargetRotation(k);
    const float z = jigsawProgressView->GetPuzzleContainerPosition().z;
    // If the layout has no box, x and y stay 0 and the flight starts from there.
    Vector3 from{};
    if (KivoJigsawScreenElements* layout = currentlyDisplayedElement())
        if (Transform* box = layout->GetPuzzleBoxObjectTransform()) from = box->position();
    from.z = z;
    const Vector3 local = jigsawProgressView->GetHoldingAreaTargetPosition(c, k);
    Vector3 to =
        jigsawProgressView->puzzleContainer ? jigsawProgressView->puzzleContainer->TransformPoint(local) : local;
    to.z = z;
    Ref<Transform> target = &pt;
    // The scaling has two parts, back to back: from s over the divisor to s times the multiplier,
    // then on to s. The second part starts at t + up, just as the first ends. Both end together
    // with the move only if the two duration multipliers add up to 1, so change them as a pair.
    const float up = FLYING_PUZZLE_DURATION_TO_HOLDING * SCALE_UP_DURATION_MULTIPLIER_TO_HOLDING;
    const float down = FLYING_PUZZLE_DURATION_TO_HOLDING * SCALE_DOWN_DURATION_MULTIPLIER_TO_HOLDING;
    auto move = MakeShared<KivoPositionTweener>(from, to, target, true, FLYING_PUZZLE_DURATION_TO_HOLDING, t);
    move->SetOnTweenCompleted({this, [completion] { DelegateExtensions::InvokeNullCheck(completion); }});
    flights->AddTweener(move);
    flights->AddTweener(MakeShared<KivoRotationTweener>(Vector3{0, 0, ROTATION_ANGLE_TO_HOLDING}, r, target, false,
                                                        FLYING_PUZZLE_DURATION_TO_HOLDING, t));
    flights->AddTweener(MakeShared<KivoScaleTweener>(s / SCALE_UP_INITIAL_DIVISOR_TO_HOLDING,
                                                     s * SCALE_DOWN_MULTIPLIER_TO_HOLDING, target, false, up, t));
    flights->AddTweener(
        MakeShared<KivoScaleTweener>(s * SCALE_DOWN_MULTIPLIER_TO_HOLDING, s, target, false, down, t + up));
    PlayJigsawPiecesFromFooterBoxToHoldingSounds(t);
}

int32_t KivoJigsawScreenController::CurrentIndexForFlights() const {
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    return event ? event->currentPuzzleIndex() : 0;
}

// Schedules both sounds at once, the landing one a full flight later than the ejection. The
// requests are kept so that CleanUpPuzzlePiecesFlyingToHoldingAreaSequence can stop them; a call
// that yields no request adds nothing.
void KivoJigsawScreenController::PlayJigsawPiecesFromFooterBoxToHoldingSounds(float delay) {
    for (auto request : {KivoJigsawAudio::PlayNextShuffled(&KivoCoreAudioHooks::pieceEjectedFromPuzzleBox, delay),
                         KivoJigsawAudio::PlayNextShuffled(&KivoCoreAudioHooks::pieceEjectedFromPuzzleBoxLands,
                                                           delay + FLYING_PUZZLE_DURATION_TO_HOLDING)})
        if (request) piecesFlyingToHoldingAreaSounds.push_back(request);
}

// Scales the box up and back again after the delay. The badge changes at the peak, when the first
// tween ends, so the number drops as a piece leaves. Both tweens are built from the scale read on
// entry, so the second returns the box to the size the first began with.
void KivoJigsawScreenController::AnimateBouncePuzzleBoxUI(float delay, int32_t badgeCount, Action completion) {
    KivoJigsawScreenElements* layout = currentlyDisplayedElement();
    Transform* box = layout ? layout->GetPuzzleBoxObjectTransform() : nullptr;
    if (!box) return;
    const Vector3 s = box->localScale();
    Ref<Transform> target = box;
    auto up = MakeShared<KivoScaleTweener>(s, s * SCALE_UP_MULTIPLIER_GIFT_BOX, target, false, SCALE_DURATION_GIFT_BOX,
                                           delay);
    up->SetOnTweenCompleted({this, [this, badgeCount] { SetAwardedPiecesNotifications(badgeCount); }});
    auto down = MakeShared<KivoScaleTweener>(s * SCALE_UP_MULTIPLIER_GIFT_BOX, s, target, false,
                                             SCALE_DURATION_GIFT_BOX, delay + SCALE_DURATION_GIFT_BOX);
    down->SetOnTweenCompleted({this, [completion] { DelegateExtensions::InvokeNullCheck(completion); }});
    up->Start();
    down->Start();
    if (!jigsawProgressView) return;
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    // Without automatic placement the bounces join the holding-area sequence, so ending that
    // sequence reaches them along with the pieces.
    if (!manager || !manager->IsAutoPlacementEnabled()) {
        if (Shared<KivoTweenSequenceController> flights =
                jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController())
            flights->AddTweeners({up, down});
        return;
    }
    auto bounce = MakeShared<KivoTweenSequenceController>();
    bounce->AddTweeners({up, down});
    jigsawProgressView->puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers.push_back(bounce);
}

// ---------------------------------------------------------------- automatic placement

void KivoJigsawScreenController::AutoAnimatePiecesFromAwardedBoxToBoard(bool animated, Action callback) {
    // Set by the first flight that starts and cleared by the last one's cleanup, this flag keeps a
    // second call from launching the same pending pieces again.
    if (isAutoAnimatingPiecesToBoardArea) return;
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    Shared<KivoJigsawPuzzleData> puzzle = S::CurrentPuzzle(event);
    if (!event || !puzzle) return;
    // A copy is needed, because each flight's cleanup erases its piece from the live list.
    const std::vector<int32_t> pending = puzzle->pendingAwardedPieces();
    const int32_t m = int32_t(pending.size());
    // The badge counts for the whole event while the flights cover only the current puzzle. With 3
    // pieces pending here and 5 in total, the bounces show 4, 3 and 2.
    const int32_t total = event->GetTotalPendingAwardedPieces();
    puzzlePiecesAutoPlacedCounter += m;
    // Each flight is given the same completion, so callback runs once per landed piece. Only the
    // flight marked as last unlocks the screen.
    for (int32_t j = 0; j < m; ++j)
        AnimateJigsawPiecesFromFooterBoxToBoard(puzzle, event->currentPuzzleIndex(), pending[size_t(j)], j, total,
                                                j == m - 1,
                                                {this, [this, callback] { LandAutoPlacedPiece(callback); }});
    if (animated) return;
    if (jigsawProgressView) jigsawProgressView->PositionPuzzlePieces();
    RefreshAwardedPiecesNotifications();
}

// Runs when a piece's move ends. It locks the screen anew on each landing, so the lock spans the
// run until the cleanup of the last flight lifts it.
void KivoJigsawScreenController::LandAutoPlacedPiece(Action callback) {
    S::DisableInput();
    SetAllCanvasGroupsInteractable(false);
    SetAllPlayButtonsFlashing(false);
    // Remembered now, because another puzzle may have become the current one by the time the
    // delayed step runs.
    const int32_t landedIn = CurrentIndexForFlights();
    S::After(LANDING_STEP_DELAY, {this, [this, callback, landedIn] {
                                      // The flight's cleanup placed the piece and updated the progress;
                                      // once the event is finished, another update would report that again.
                                      Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
                                      if (event && !event->IsEventCompleted()) event->UpdateEventProgress();
                                      // Input is back once the last piece lands, so its puzzle may have been
                                      // collected meanwhile: its earned animation then holds the board.
                                      Shared<KivoJigsawPuzzleData> landed =
                                          event ? event->GetPuzzleDataForIndex(landedIn) : nullptr;
                                      if (!(landed && landed->rewardCollected())) {
                                          if (CurrentPuzzleCompleteForFlights()) {
                                              EnsurePuzzleCompletedEffect();
                                              OnPuzzleCompleted();
                                          } else {
                                              SetPlayButtonEnabled(true, false);
                                          }
                                      }
                                      DelegateExtensions::InvokeNullCheck(callback);
                                  }});
}

bool KivoJigsawScreenController::CurrentPuzzleCompleteForFlights() const {
    Shared<KivoJigsawPuzzleData> puzzle = S::CurrentPuzzle(S::ActiveEvent());
    return puzzle && puzzle->IsPuzzleCompleted();
}

// Flies piece i from the box to the board as number j of a run. The delay is j whole flight
// durations, so the pieces go one at a time: at half a second per flight, j = 2 would start after
// one second. Unlike a tap flight, this one also records the placement in the puzzle data, which
// its cleanup does.
void KivoJigsawScreenController::AnimateJigsawPiecesFromFooterBoxToBoard(const Shared<KivoJigsawPuzzleData>& puzzle,
                                                                         int32_t c, int32_t i, int32_t j, int32_t total,
                                                                         bool isLast, Action completion) {
    KivoJigsawWorldSpaceButton2D* piece = jigsawProgressView ? jigsawProgressView->GetPieceObject(c, i) : nullptr;
    if (!piece || !puzzle || i >= puzzle->GetNumberOfPieces()) return;
    isAutoAnimatingPiecesToBoardArea = true;
    const float t = float(j) * FLYING_PUZZLE_TO_BOARD_DURATION;
    AnimateBouncePuzzleBoxUI(t, total - j - 1, nullptr);
    piece->node().SetActive(true);
    Transform& pt = piece->node().transform();
    // Starts at zero size for the same reason as in the holding flight: the piece is active
    // through its whole delay and must not be seen before its turn.
    pt.setLocalScale(Vector3{});
    piece->SetInteractable(false);
    const float z = jigsawProgressView->GetPuzzleContainerPosition().z - 0.5f;
    Vector3 from{};
    if (KivoJigsawScreenElements* layout = currentlyDisplayedElement())
        if (Transform* box = layout->GetPuzzleBoxObjectTransform()) from = box->position();
    from.z = z;
    const Vector3 local = jigsawProgressView->GetPuzzleTargetPosition(c, i);
    Vector3 to =
        jigsawProgressView->puzzleContainer ? jigsawProgressView->puzzleContainer->TransformPoint(local) : local;
    to.z = z;
    Ref<Transform> target = &pt;
    auto move =
        MakeShared<KivoPositionTweener>(from, to, target, true, FLYING_PUZZLE_TO_BOARD_DURATION, t, Easing::QuadOut);
    const Vector3 euler = Wrapped(pt.localEulerAngles());
    auto turn =
        MakeShared<KivoRotationTweener>(euler, UprightFrom(euler), target, false, FLYING_PUZZLE_TO_BOARD_DURATION, t);
    auto grow = MakeShared<KivoScaleTweener>(Vector3{}, jigsawProgressView->GetPuzzleTargetScale(c), target, false,
                                             FLYING_PUZZLE_TO_BOARD_DURATION, t);
    move->SetOnTweenCompleted({this, [this, target, c, i, completion] {
                                   if (target) {
                                       Vector3 position = target->localPosition();
                                       position.z = 0;
                                       target->setLocalPosition(position);
                                   }
                                   if (jigsawProgressView) jigsawProgressView->PlayPiecePlacedEffect(c, i);
                                   // No delay here, because the call is made on landing. The tap
                                   // flight calls the same method at launch and passes the
                                   // flight's duration instead.
                                   PlayPuzzlePieceToBoardSounds(0);
                                   DelegateExtensions::InvokeNullCheck(completion);
                               }});
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweeners({move, turn, grow});
    const KivoTweenSequenceController* self = sequence.get();
    Shared<KivoJigsawPuzzleData> data = puzzle;
    sequence->onSequenceCleanup = {
        this, [this, data, c, i, isLast, self](bool, bool) {
            // The order matters: the piece is marked as completed and taken off the pending list
            // first, so that the event update and the progress read below already include it. It
            // is erased by value, since earlier cleanups have shifted the positions.
            data->completedPieceList().insert(i);
            auto& pending = data->pendingAwardedPieces();
            pending.erase(std::remove(pending.begin(), pending.end(), i), pending.end());
            if (Shared<KivoJigsawEventInstance> event = S::ActiveEvent()) event->UpdateEventProgress();
            if (KivoJigsawScreenElements* layout = currentlyDisplayedElement())
                layout->UpdatePuzzleToggleProgress(c, false, true, data->GetPuzzleProgress());
            // Unlocking on an earlier piece would let the player act while the rest of the run is
            // still in the air.
            if (isLast) {
                isAutoAnimatingPiecesToBoardArea = false;
                S::EnableInput();
                SetAllCanvasGroupsInteractable(true);
                SetAllPlayButtonsFlashing(true);
            }
            if (!jigsawProgressView) return;
            auto& list = jigsawProgressView->puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers;
            list.erase(std::remove_if(list.begin(), list.end(), [self](const auto& s) { return s.get() == self; }),
                       list.end());
        }};
    jigsawProgressView->puzzlePiecesAnimatingFromPuzzleBoxToBoardSequenceControllers.push_back(sequence);
    sequence->StartSequence();
}

// ---------------------------------------------------------------- the switch

void KivoJigsawScreenController::OnAutoPlacementToggleValueChanged(bool state) {
    // Locks the screen before deciding. If the switch really goes from off to on, the animation
    // path takes over the lock and lifts it when it is done; in the other cases it is lifted at
    // once.
    S::DisableInput();
    SetAllCanvasGroupsInteractable(false);
    SetAllPlayButtonsFlashing(false);
    Ref<KivoJigsawEventsManager> manager = S::Manager();
    if (manager && manager->IsAutoPlacementOptionAvailable() && state && !manager->isAutoPlacementToggledOn) {
        HandleAutoPlacementToggleOnAnimationsIfAny();
    } else {
        S::EnableInput();
        SetAllCanvasGroupsInteractable(true);
    }
    if (!manager) return;
    // Stored only after the test above, which needs the previous setting to tell a real change
    // from a repeated one.
    manager->SetAutoPlacementEnabled(state);
    // Shows the state the manager reports, not the requested one, so the toggle cannot claim a
    // setting that did not take effect.
    if (KivoJigsawScreenElements* layout = currentlyDisplayedElement())
        layout->UpdateAutoPlacementToggleState(manager->IsAutoPlacementEnabled());
}

void KivoJigsawScreenController::HandleAutoPlacementToggleOnAnimationsIfAny() {
    Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
    Shared<KivoJigsawPuzzleData> puzzle = S::CurrentPuzzle(event);
    // Takes its own list of the waiting pieces, so that the holding area may change while they are
    // sent off. Negative entries are left out: 4, -1, 7 becomes 4, 7.
    std::vector<int32_t> waiting;
    if (event)
        for (int32_t piece : event->holdingAreaPieces())
            if (piece >= 0) waiting.push_back(piece);
    const bool hadPending = puzzle && !puzzle->pendingAwardedPieces().empty();
    if (waiting.empty()) {
        S::EnableInput();
        SetAllCanvasGroupsInteractable(true);
        return;
    }
    // Set for the whole chain, not per piece. It stops the cleanup of each tap flight from
    // enabling input between two pieces, and it silences their tap sounds.
    isAutoAnimatingPiecesToBoardArea = true;
    ShowAutoPlacedWaitingPiece(waiting, 0, hadPending);
}

// Sends one waiting piece and schedules itself for the next. The first goes with no delay and each
// later one a flight duration after the one before. Event and puzzle are looked up anew at each
// step, because time has passed since the last. An index outside the puzzle ends the chain instead
// of being skipped.
void KivoJigsawScreenController::ShowAutoPlacedWaitingPiece(const std::vector<int32_t>& pieces, size_t next,
                                                            bool hadPending) {
    const float delay = next == 0 ? 0.0f : FLYING_PUZZLE_TO_BOARD_DURATION;
    S::After(delay, {this, [this, pieces, next, hadPending] {
                         Shared<KivoJigsawEventInstance> event = S::ActiveEvent();
                         Shared<KivoJigsawPuzzleData> puzzle = S::CurrentPuzzle(event);
                         const bool valid =
                             puzzle && next < pieces.size() && pieces[next] < puzzle->GetNumberOfPieces();
                         // Goes through the progress view's own tap handler, so the piece is
                         // treated as if it had been touched.
                         if (valid && jigsawProgressView && event)
                             jigsawProgressView->OnPuzzlePieceTapped(event->currentPuzzleIndex(), pieces[next]);
                         if (valid && next + 1 < pieces.size()) {
                             ShowAutoPlacedWaitingPiece(pieces, next + 1, hadPending);
                             return;
                         }
                         if (hadPending) {
                             // Waits one more flight so that the last waiting piece can land
                             // before the box starts ejecting. The flag has to be cleared first,
                             // because AutoAnimatePiecesFromAwardedBoxToBoard returns at once
                             // while it is set. That run then takes care of unlocking the screen.
                             S::After(FLYING_PUZZLE_TO_BOARD_DURATION, {this, [this] {
                                                                            isAutoAnimatingPiecesToBoardArea = false;
                                                                            AutoAnimatePiecesFromAwardedBoxToBoard(
                                                                                true, nullptr);
                                                                        }});
                             return;
                         }
                         isAutoAnimatingPiecesToBoardArea = false;
                         S::EnableInput();
                         SetAllCanvasGroupsInteractable(true);
                     }});
}

// ---------------------------------------------------------------- ending the flights

void KivoJigsawScreenController::CleanUpPuzzlePiecesFlyingToHoldingAreaSequence() {
    if (jigsawProgressView)
        if (Shared<KivoTweenSequenceController> flights =
                jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController())
            flights->EndTweeners(true, true, false, false);
    // The sounds were scheduled ahead with delays, so ending the tweens does not silence them: a
    // landing sound could still play after its flight was cut short. Clearing the list keeps old
    // requests from being stopped again next time.
    for (const auto& request : piecesFlyingToHoldingAreaSounds) KivoJigsawAudio::Stop(request);
    piecesFlyingToHoldingAreaSounds.clear();
}
