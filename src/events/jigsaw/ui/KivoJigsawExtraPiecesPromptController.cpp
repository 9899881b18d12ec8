/*
 * Runs a prompt that offers to build the jigsaw or to earn extra pieces, and flies the earned
 * pieces to the table's events button. Presses from all layouts come to the same two handlers; the
 * extra-pieces one asks the events manager and waits for its answer. A successful answer schedules
 * one flight per piece, and each flight ends in a landing that lowers flightsPending_. When that
 * count runs out, Complete closes the prompt after a short delay and runs the award callback.
 * pieceAwardInProgress blocks both buttons meanwhile, and completing_ keeps the ending from
 * running twice.
 */
#include "events/jigsaw/ui/KivoJigsawExtraPiecesPromptController.h"

#include <algorithm>
#include <cmath>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenSupport.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoJigsawExtraPiecesPromptElements) {
    using E = KivoJigsawExtraPiecesPromptElements;
    r.Field("buildButton", &E::buildButton);
    r.Field("buildExtraPiecesButton", &E::buildExtraPiecesButton);
    r.Field("extraPieceSpawnTransforms", &E::extraPieceSpawnTransforms);
}

REFLECT(KivoJigsawExtraPiecesPromptController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoJigsawExtraPiecesPromptController::_dimmer);
    r.Field("layoutPrefabs", &KivoJigsawExtraPiecesPromptController::layoutPrefabs);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;
using Hooks = KivoCoreAudioHooks;
using KivoJigsawScreenSupport::After;

// Brings each angle into the range from 0 up to 360. fmod keeps the sign, so -90 stays -90 and
// needs the added turn to become 270, while 450 becomes 90.
Vector3 Positive(Vector3 euler) {
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(euler.x), wrap(euler.y), wrap(euler.z)};
}

void SetBadgeOffset(int32_t offset) {
    if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance()) jigsaw->SetBadgeNumberOffset(offset);
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoJigsawExtraPiecesPromptElements::Configure(Action onBuild, Action onExtraPieces, int32_t extraPieces,
                                                    bool showRewardedVideoOption) {
    if (buildButton) {
        buildButton->onClick.AddListener({this, [onBuild] { DelegateExtensions::InvokeNullCheck(onBuild); }});
        if (buildButton->label)
            buildButton->label->setText(KivoLocalization::Get(LocKey::KivoKey("JIGSAW_EXTRA_PIECES_BUILD")));
    }
    // The build button is set up before this exit, so a layout without the extra-pieces button
    // still works.
    if (!buildExtraPiecesButton) return;
    buildExtraPiecesButton->onClick.AddListener(
        {this, [onExtraPieces] { DelegateExtensions::InvokeNullCheck(onExtraPieces); }});
    if (buildExtraPiecesButton->label)
        buildExtraPiecesButton->label->setText(
            KivoLocalization::Get(LocKey::KivoKey("PUZZLE_EVENTS_BUILD_EXTRA_PIECES"), extraPieces));
    // The badge marks that the extra pieces are earned through a rewarded video, so it is left off
    // when that option is not offered.
    if (showRewardedVideoOption)
        KivoBadge::Attach(&buildExtraPiecesButton->node().transform(), false,
                          KivoJigsawExtraPiecesPromptController::RV_BADGE_PATH);
}

void KivoJigsawExtraPiecesPromptElements::UpdateBuildButtonsInteractiveState(bool isActive) {
    // Acts only on a layout that holds both buttons; with either one missing, neither changes.
    if (!buildButton || !buildExtraPiecesButton) return;
    buildButton->setInteractable(isActive);
    buildExtraPiecesButton->setInteractable(isActive);
}

// ---------------------------------------------------------------- the prompt

void KivoJigsawExtraPiecesPromptController::Configure(Callback buildAction, Callback extraPiecesAwarded,
                                                      int32_t extraPieces, bool showRewardedVideoOption) {
    // The callbacks are stored here and the layouts receive the prompt's own handlers, so the
    // check for an award in progress applies whichever layout is pressed.
    buildPuzzleCallback = std::move(buildAction);
    extraPieceAwardCallback = std::move(extraPiecesAwarded);
    for (const Ref<KivoJigsawExtraPiecesPromptElements>& layout : instancedLayouts)
        if (layout)
            layout->Configure({this, &KivoJigsawExtraPiecesPromptController::OnBuildPressed},
                              {this, &KivoJigsawExtraPiecesPromptController::OnExtraPiecesPressed}, extraPieces,
                              showRewardedVideoOption);
}

void KivoJigsawExtraPiecesPromptController::SetButtonsInteractable(bool interactable) {
    if (!interactable) {
        if (KivoJigsawExtraPiecesPromptElements* layout = currentlyDisplayedElement())
            layout->UpdateBuildButtonsInteractiveState(false);
        return;
    }
    // The layout that was pressed may no longer be the one shown once the answer comes: every
    // layout is given its buttons back, or a turn during the video would leave that one dead.
    ForEachLayout([](KivoJigsawExtraPiecesPromptElements& layout) { layout.UpdateBuildButtonsInteractiveState(true); });
}

void KivoJigsawExtraPiecesPromptController::OnBuildPressed() {
    // While pieces are flying, the prompt closes only through Complete.
    if (pieceAwardInProgress) return;
    KivoJigsawAudio::Play(&Hooks::playYourJigsawButton);
    // Called before the dismissal, since ViewWasDismissed destroys this prompt's node.
    if (buildPuzzleCallback) Guarded("the extra-pieces prompt's build action", buildPuzzleCallback);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

void KivoJigsawExtraPiecesPromptController::OnExtraPiecesPressed() {
    if (pieceAwardInProgress) return;
    // Switched off before asking. pieceAwardInProgress turns true only once a successful answer
    // arrives, so until then the disabled buttons are what stops a second request.
    SetButtonsInteractable(false);
    KivoJigsawAudio::Play(&Hooks::winningSequencePuzzlePieceDoubleCollect);
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    const bool asked =
        jigsaw && jigsaw->AwardExtraPieces(
                      jigsaw->GetNumExtraPiecesToAward(),
                      [this, life = lifeToken()](bool success, const std::vector<std::vector<int32_t>>& pieces) {
                          // The answer can arrive after the prompt is gone. The life token is
                          // captured apart from this, so it can be tested before any member is
                          // touched.
                          if (life && life->alive) OnAwardFinished(success, pieces);
                      },
                      "DoublePuzzlePiecesResultsScreen", nullptr);
    // Covers a missing manager and a request that was turned down. Once a request is accepted,
    // OnAwardFinished decides whether the buttons come back.
    if (!asked) SetButtonsInteractable(true);
}

void KivoJigsawExtraPiecesPromptController::OnAwardFinished(bool success,
                                                            const std::vector<std::vector<int32_t>>& pieces) {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Shared<KivoJigsawEventInstance> active = jigsaw ? jigsaw->activeEvent() : nullptr;
    // The event may have ended while the answer was awaited; the prompt then closes without any
    // flights.
    if (!active) {
        Complete();
        return;
    }
    // A failed attempt leaves the prompt open with its buttons restored, so the player can try
    // again or build.
    if (!success) {
        SetButtonsInteractable(true);
        return;
    }
    bool visible = false;
    RectTransform* destination = nullptr;
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) button->SetButtonVisible(true);
        hub->BringEventsPlayfieldButtonToFront();
        // Asked after the button has been made visible and brought to the front, so that the
        // answer reflects that state. Complete sends the button back again.
        destination = hub->GetPlayfieldButtonRectTransform(visible);
    }
    KivoJigsawExtraPiecesPromptElements* layout = currentlyDisplayedElement();
    std::vector<RectTransform*> spawns;
    if (layout)
        for (const Ref<RectTransform>& spawn : layout->extraPieceSpawnTransforms)
            if (spawn) spawns.push_back(spawn.get());
    // A flight needs a place to start and a visible button to reach. Without them only the
    // animation is skipped: Complete still runs the award callback and closes the prompt.
    if (spawns.empty() || !visible || !destination) {
        KivoLogger::LogError("Failed to show extra piece award animation");
        Complete();
        return;
    }
    pieceAwardTweeners.clear();
    pieceAwardInProgress = true;
    // Reset before the count below, because Complete returns at once while this is still set.
    completing_ = false;
    flightsPending_ = 0;
    // The total is taken over all lists before any flight is scheduled: lists of 3 and 2 give 5.
    // Counting at each launch could reach zero while later pieces were still waiting.
    for (const std::vector<int32_t>& list : pieces) flightsPending_ += int32_t(list.size());
    // With no pieces no landing would ever call Complete, so it is called here.
    if (flightsPending_ == 0) {
        Complete();
        return;
    }
    // Read once, so that flights starting later keep the same base if the index moves on. List l
    // belongs to puzzle current + l: the first list to the current puzzle, the second to the one
    // after it.
    const int32_t current = active->currentPuzzleIndex();
    Ref<RectTransform> target(destination);
    for (int32_t l = 0; l < int32_t(pieces.size()); ++l) {
        const int32_t n = int32_t(pieces[size_t(l)].size());
        for (int32_t j = 0; j < n; ++j) {
            const int32_t piece = pieces[size_t(l)][size_t(j)];
            // Start points are reused in turn when there are fewer of them than pieces: with 3
            // points, five pieces take 0, 1, 2, 0, 1.
            Ref<RectTransform> start(spawns[size_t(j) % spawns.size()]);
            // Each list starts one step after the previous one, so the second piece of list 0 and
            // the first of list 1 leave together. The last argument is how many pieces of the same
            // list are still to come: 2, 1, 0 for a list of three.
            After(float(l + j) * COLLECT_EVENT_DELAY_BETWEEN_PIECES,
                  {this, [this, current, l, piece, j, start, target, n] {
                       FlyPiece(current + l, piece, j, start.get(), target.get(), n - 1 - j);
                   }});
        }
    }
}

void KivoJigsawExtraPiecesPromptController::FlyPiece(int32_t puzzle, int32_t piece, int32_t position,
                                                     RectTransform* start, RectTransform* destination,
                                                     int32_t remaining) {
    if (!pieceAwardInProgress) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    // A piece that cannot fly counts as landed at once. Returning without that would leave
    // flightsPending_ above zero and the prompt would never complete.
    if (!start || !destination || !ui || !ui->GetUiRoot()) {
        OnPieceLanded(position, remaining, nullptr);
        return;
    }
    Node* flying =
        Node::Create(Format("Earned_Piece_{0}", piece), &ui->GetUiRoot()->node(), &RectTransform::StaticType());
    // Relies on the node having been created with RectTransform as its transform type just above.
    auto* rect = static_cast<RectTransform*>(&flying->transform());
    rect->setLocalScale({1, 1, 1});
    rect->setPosition(start->position());
    rect->setRotation(start->rotation());
    // The shorter side gives a square that fits inside the start area: 120 by 90 gives 90 by 90.
    const float side = std::min(start->rect().width, start->rect().height);
    rect->setSizeDelta({side, side});
    auto* image = flying->AddComponent<RawImage>();
    // Keeps the flying image from catching touches meant for what lies under it.
    image->raycastTarget = false;
    if (jigsaw && jigsaw->jigsawProgressView)
        image->setTexture(jigsaw->jigsawProgressView->RenderPuzzlePiecePreviewImage(puzzle, piece));

    const Rect area = destination->rect();
    const Vector2 pivot = destination->pivot();
    // Aims at the middle of the button wherever its pivot lies: for a width of 200, a pivot of 0
    // gives an x offset of 100, 0.5 gives 0 and 1 gives -100. TransformPoint then turns the local
    // point into a world position.
    Vector3 target =
        destination->TransformPoint(Vector3(area.width * (0.5f - pivot.x), area.height * (0.5f - pivot.y), 0));
    // Keeps the piece at its own depth for the whole flight.
    target.z = rect->position().z;
    const float up = COLLECT_EVENT_BTN_SCALE_UP_MULTIPLIER;
    // Only prepared here and started by OnPieceLanded, so the button swells and shrinks back as
    // the piece reaches it.
    Shared<KivoTweenerBase> pulse = MakeShared<KivoScaleTweener>(
        Vector3(1, 1, 1), Vector3(up, up, up), Ref<Transform>(destination), false, COLLECT_EVENT_BTN_SCALE_UP_DURATION,
        0.0f, Easing::Linear, nullptr, KivoITweener::PlayStyle::PingPongOnce);
    // The piece is counted off when its pulse ends and not when it lands, so Complete waits for
    // the last pulse.
    pulse->SetOnTweenCompleted({this, [this] {
                                    if (--flightsPending_ <= 0) Complete();
                                }});
    Ref<Transform> moved(rect);
    auto move = MakeShared<KivoPositionTweener>(rect->position(), target, moved, true, COLLECT_PUZZLE_POSITION_DURATION,
                                                COLLECT_PUZZLE_POSITION_DELAY, Easing::QuadIn);
    move->SetOnTweenCompleted(
        {this, [this, position, remaining, pulse] { OnPieceLanded(position, remaining, pulse); }});
    // The scale is the button's size over the start area's: a 50 wide button and a 100 wide start
    // give 0.5. A start area without width or height gives 0 instead of a division by zero.
    const float startWidth = start->rect().width, startHeight = start->rect().height;
    auto shrink = MakeShared<KivoScaleTweener>(
        rect->localScale(),
        Vector3(startWidth > 0 ? area.width / startWidth : 0, startHeight > 0 ? area.height / startHeight : 0, 0),
        moved, false, COLLECT_PUZZLE_POSITION_DURATION, COLLECT_PUZZLE_POSITION_DELAY, Easing::QuadIn);
    // The half turn is added to angles already wrapped to be non-negative, so a start of 270 ends
    // at 450.
    const Vector3 angles = Positive(rect->eulerAngles());
    auto turn =
        MakeShared<KivoRotationTweener>(angles, angles + Vector3(0, 0, 180), moved, false, 0.5f, 0.2f, Easing::BackIn);
    turn->SetQuaternionInterpolationEnabled(true);
    // Gone over the last fifth of the flight.
    const Color from = image->color();
    Color to = from;
    // A fully opaque image goes from 1 to 0. The fade lasts 0.1 seconds after a delay of 0.6, so
    // it ends at 0.7 together with the turn, which lasts 0.5 after 0.2.
    to.a = 1.0f - from.a;
    auto fade = MakeShared<KivoUIGraphicColorTweener>(from, to, Ref<Graphic>(image), 0.2f * 0.5f, 0.8f * 0.5f + 0.2f);

    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweeners({move, shrink, turn, fade});
    Ref<Node> object(flying);
    // The flying node hangs under the UI root and not under the prompt, so destroying the prompt's
    // node would not remove it; the cleanup does.
    sequence->onSequenceCleanup = {this, [object](bool, bool) {
                                       if (object) Destroy(object.get());
                                   }};
    // Kept so that HandleScreenSizeChanged can find and cancel the flights that are under way.
    pieceAwardTweeners.push_back(sequence);
    sequence->StartSequence();
    KivoJigsawAudio::Play(&Hooks::winningSequencePuzzlePieceAwardedFlyingDown, 0.2f);
}

void KivoJigsawExtraPiecesPromptController::OnPieceLanded(int32_t position, int32_t remaining,
                                                          const Shared<KivoTweenerBase>& pulse) {
    const int32_t sounds = KivoJigsawAudio::Count(&Hooks::winningSequencePuzzlePieceAwardedFlyingLands);
    // Each position in a list has its own landing sound, and later ones repeat the last: with 4
    // sounds, positions 3, 4 and 5 all use entry 3. The inner max keeps the upper bound from
    // falling below the lower one when there are no sounds, which clamp does not allow.
    KivoJigsawAudio::PlayEntry(&Hooks::winningSequencePuzzlePieceAwardedFlyingLands,
                               std::clamp(position, 0, std::max(sounds - 1, 0)));
    // Holds back the pieces of this list that have not landed, so the badge counts up with each
    // landing: offsets -2, -1, 0 for three pieces.
    SetBadgeOffset(-remaining);
    // Each piece lowers flightsPending_ once, either at the end of its pulse or directly here when
    // it has none.
    if (pulse)
        pulse->Start();
    else if (--flightsPending_ <= 0)
        Complete();
}

// May be reached from several places, but only the first call schedules the ending. After flights,
// pieceAwardInProgress stays true through the delay, so presses are still ignored.
void KivoJigsawExtraPiecesPromptController::Complete() {
    if (completing_) return;
    completing_ = true;
    After(COMPLETION_DELAY, {this, [this] {
                                 pieceAwardInProgress = false;
                                 // Clears the offset that the landings set, so the badge shows its
                                 // full number again.
                                 SetBadgeOffset(0);
                                 if (KivoEventsHubManager::IsFeatureAvailable())
                                     KivoEventsHubManager::instance()->SendEventsPlayfieldButtonToBack();
                                 // Runs before the dismissal for the same reason as the build
                                 // action: the prompt does not outlive being dismissed.
                                 if (extraPieceAwardCallback)
                                     Guarded("the extra-pieces prompt's award action", extraPieceAwardCallback);
                                 if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
                             }});
}

void KivoJigsawExtraPiecesPromptController::HandleScreenSizeChanged(const KivoLayout& layout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    if (!pieceAwardInProgress) return;
    // The pieces under way land at once; those not yet started still fly later.
    std::vector<Shared<KivoTweenSequenceController>> running = pieceAwardTweeners;
    // Walks over a copy, so that callbacks set off by cancelling cannot disturb the loop by
    // changing pieceAwardTweeners.
    for (const Shared<KivoTweenSequenceController>& sequence : running)
        if (sequence && sequence->isPlaying()) sequence->CancelSequence(false, true, false);
}

// A dismissed prompt is not reused: its node goes with it, which is why answers that arrive late
// have to check the life token.
void KivoJigsawExtraPiecesPromptController::ViewWasDismissed() { Destroy(&node()); }

// Taken from the layout shown at the moment of the call, so it can differ after a turn of the
// screen; null when no layout is displayed.
KivoPresentationParams* KivoJigsawExtraPiecesPromptController::GetPresentationParams() {
    KivoJigsawExtraPiecesPromptElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoJigsawExtraPiecesPromptController::GetPresentationTarget() {
    KivoJigsawExtraPiecesPromptElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
