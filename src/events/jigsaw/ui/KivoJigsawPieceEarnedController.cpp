/*
 * Shows the puzzle pieces won in a round, flies them one after another into the events button and
 * then hands control back through a callback. Configure stores that callback and fills every
 * layout's slots; ViewWillBeShown scales them in and starts the timer that leads to Collect. Only
 * the displayed layout flies its pieces, with FlyPiece scheduling its own successor. Finishing, a
 * layout change and a dismissal all meet in OnCollectedFinished, which hides the pieces, cancels
 * the tweens and releases the callback after a short delay. The badge offset is shared state in
 * the events manager: negative while pieces are in the air, zero again at the end.
 */
#include "events/jigsaw/ui/KivoJigsawPieceEarnedController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "events/jigsaw/ui/KivoJigsawScreenSupport.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoJigsawPieceEarnedElements) {
    using E = KivoJigsawPieceEarnedElements;
    r.Field("puzzleImagesContainers", &E::puzzleImagesContainers);
    r.Field("puzzleImages", &E::puzzleImages);
    r.Field("pieceEarnedText", &E::pieceEarnedText);
}

REFLECT(KivoJigsawPieceEarnedController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("bgDim", &KivoJigsawPieceEarnedController::bgDim);
    r.Field("layoutPrefabs", &KivoJigsawPieceEarnedController::layoutPrefabs);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;
using KivoJigsawScreenSupport::After;

// Null when the events feature is unavailable. The availability check comes before instance() is
// dereferenced, so callers need only test the result.
KivoEventsPlayfieldButtonController* EventsButton() {
    if (!KivoEventsHubManager::IsFeatureAvailable()) return nullptr;
    return KivoEventsHubManager::instance()->eventsPlayfieldButton();
}

// A non-null button implies that the feature is available, which is what lets the second half use
// instance() without a test of its own.
bool EventsButtonShows() { return EventsButton() && KivoEventsHubManager::instance()->ShouldShowPlayfieldButton(); }

// The rectangle the pieces fly to. It is null if the button, its displayed layout or that layout's
// current container is missing, and FlyPiece then skips the flight.
RectTransform* EventsButtonContainer() {
    KivoEventsPlayfieldButtonController* button = EventsButton();
    KivoEventsPlayfieldButtonElements* layout = button ? button->currentlyDisplayedElement() : nullptr;
    return layout ? layout->currentButtonContainer() : nullptr;
}

void SetBadgeOffset(int32_t offset) {
    if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance()) jigsaw->SetBadgeNumberOffset(offset);
}

// A rectangle's size in world units.
Vector2 WorldSize(const RectTransform& rect) {
    // The lossy scale includes all parents, so sizes from different hierarchies can be compared: a
    // width of 100 under a total scale of 0.5 gives 50.
    const Vector3 scale = rect.lossyScale();
    return {rect.rect().width * scale.x, rect.rect().height * scale.y};
}

// Brings each angle into the range from 0 up to 360. fmod keeps the sign of its input, hence the
// correction: -90 becomes 270, and 450 becomes 90.
Vector3 Positive(Vector3 euler) {
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(euler.x), wrap(euler.y), wrap(euler.z)};
}
}  // namespace

// ---------------------------------------------------------------- one layout

const KivoJigsawAnimationParameters* KivoJigsawPieceEarnedElements::animParams() const {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    return jigsaw ? jigsaw->animationParameters.get() : nullptr;
}

// The container is found as the parent of the slot's image, not through puzzleImagesContainers,
// which serves only the show animation. An index out of range or an empty slot gives null, so
// callers can loop over all slots and test the result.
Transform* KivoJigsawPieceEarnedElements::GetPuzzlePieceContainer(int32_t index) const {
    if (index < 0 || index >= int32_t(puzzleImages.size()) || !puzzleImages[size_t(index)]) return nullptr;
    return puzzleImages[size_t(index)]->node().transform().parent();
}

void KivoJigsawPieceEarnedElements::Configure(const std::vector<Shared<Texture>>& textures, int32_t defaultCount) {
    defaultNumPiecesToAward = defaultCount;
    piecesAwardedCounter = 0;
    pieceIndex = 0;
    // Every slot is hidden first, so a slot beyond the new number of textures does not keep
    // showing an earlier piece.
    for (int32_t i = 0; i < int32_t(puzzleImages.size()); ++i)
        if (Transform* container = GetPuzzlePieceContainer(i)) container->node().SetActive(false);
    transitionInSequenceController = MakeShared<KivoTweenSequenceController>();
    puzzleCollectSequenceControllerList.clear();
    puzzleImagePositions.clear();
    puzzleImageRotations.clear();
    // Without a slot for every piece none shows, rather than a part of the award.
    if (textures.empty() || textures.size() > puzzleImages.size()) return;
    for (size_t i = 0; i < textures.size(); ++i) {
        if (Transform* container = GetPuzzlePieceContainer(int32_t(i))) container->node().SetActive(true);
        if (puzzleImages[i]) puzzleImages[i]->setTexture(textures[i]);
    }
}

void KivoJigsawPieceEarnedElements::AnimateShowView(Action onEnded) {
    const KivoJigsawAnimationParameters* params = animParams();
    // Without animation parameters the layout appears unscaled and onEnded runs at once, a single
    // time.
    if (!params) {
        DelegateExtensions::InvokeNullCheck(onEnded);
        return;
    }
    if (!transitionInSequenceController) transitionInSequenceController = MakeShared<KivoTweenSequenceController>();
    std::vector<Shared<KivoTweenerBase>> tweens;
    for (const Ref<RectTransform>& container : puzzleImagesContainers) {
        if (!container) continue;
        auto grow =
            MakeShared<KivoScaleTweener>(Vector3(0, 0, 0), Vector3(1, 1, 1), Ref<Transform>(container.get()), false,
                                         params->transitionPuzzleScaleUp.duration, 0.0f, Easing::Linear, nullptr,
                                         KivoITweener::PlayStyle::Once, params->transitionPuzzleScaleUp.animationCurve);
        grow->SetOnTweenCompleted({this, [onEnded] { DelegateExtensions::InvokeNullCheck(onEnded); }});
        tweens.push_back(grow);
    }
    // The whole layout grows along with its containers, on its own duration. This tween does not
    // report to onEnded.
    tweens.push_back(MakeShared<KivoScaleTweener>(Vector3(0, 0, 0), Vector3(1, 1, 1), Ref<Transform>(&transform()),
                                                  false, params->transitionViewScaleUp.duration));
    transitionInSequenceController->AddTweeners(tweens);
    transitionInSequenceController->StartSequence();
}

void KivoJigsawPieceEarnedElements::PreparePuzzlePiecesAndAnimate(Action onFinished, int32_t awarded) {
    numberOfAwardedPieces = awarded;
    // The last slot to fly, inclusive, is bounded by the pieces still to award, by one award's
    // worth and by the slots there are. With 5 awarded, none landed, a default of 3 and 4 slots it
    // is min(4, 2, 3) = 2, so slots 0 to 2 fly; with 2 awarded it is 1.
    maxPieceIndex = std::min(awarded - 1 - piecesAwardedCounter, defaultNumPiecesToAward - 1);
    maxPieceIndex = std::min(maxPieceIndex, int32_t(puzzleImages.size()) - 1);
    puzzleImagePositions.clear();
    puzzleImageRotations.clear();
    for (int32_t i = 0; i < int32_t(puzzleImages.size()); ++i) {
        Transform* container = GetPuzzlePieceContainer(i);
        // An empty slot still adds an entry, which keeps these lists in step with the indices of
        // puzzleImages.
        puzzleImagePositions.push_back(container ? container->position() : Vector3());
        puzzleImageRotations.push_back(container ? container->eulerAngles() : Vector3());
    }
    FlyPiece(0, onFinished);
}

void KivoJigsawPieceEarnedElements::FlyPiece(int32_t k, Action onFinished) {
    if (k > maxPieceIndex) return;
    const KivoJigsawAnimationParameters* params = animParams();
    RectTransform* destination = EventsButtonContainer();
    auto* piece = dynamic_cast<RectTransform*>(GetPuzzlePieceContainer(k));
    // The cast of a null container is null too, so an empty slot also ends up here. Finishing at
    // once, even in the middle of the chain, keeps the popup from waiting for a pulse that would
    // not come.
    if (!params || !destination || !piece) {
        DelegateExtensions::InvokeNullCheck(onFinished);
        return;
    }
    const JigsawEventAnimationParams& flight = params->collectPuzzlePosition;
    const Rect area = destination->rect();
    const Vector2 pivot = destination->pivot();
    // The centre of the button in world space, whatever its pivot. For a width of 100 the local x
    // is 50 with the pivot at 0, 0 with it at 0.5 and -50 with it at 1.
    const Vector3 target =
        destination->TransformPoint(Vector3(area.width * (0.5f - pivot.x), area.height * (0.5f - pivot.y), 0));
    auto sequence = MakeShared<KivoTweenSequenceController>();

    const float pulseScale = params->playfieldButtonScaleUpScale;
    // The pulse stays out of the sequence because it has to wait for the landing; the completion
    // of the move starts it.
    auto pulse = MakeShared<KivoScaleTweener>(Vector3(1, 1, 1), Vector3(pulseScale, pulseScale, pulseScale),
                                              Ref<Transform>(destination), false, params->playfieldButtonPulse.duration,
                                              0.0f, Easing::Linear, nullptr, KivoITweener::PlayStyle::PingPongOnce);
    const bool last = k == maxPieceIndex;
    // Only the last piece's pulse reports the end, so the collection finishes after the button has
    // swung back and not while pieces are still flying.
    pulse->SetOnTweenCompleted({this, [onFinished, last] {
                                    if (last) DelegateExtensions::InvokeNullCheck(onFinished);
                                }});

    // The end scale is the ratio of the world sizes, taken before any tween moves the piece: a
    // piece 200 wide and a button 50 wide give 0.25. A piece without width or height gets 0 on
    // that axis instead of a division by zero. The ratio holds for a piece that stands at scale 1,
    // where the tween begins.
    const Vector2 to = WorldSize(*destination), from = WorldSize(*piece);
    auto shrink = MakeShared<KivoScaleTweener>(
        Vector3(1, 1, 1), Vector3(from.x > 0 ? to.x / from.x : 0, from.y > 0 ? to.y / from.y : 0, 0),
        Ref<Transform>(piece), false, params->collectPuzzleScale.duration, 0.0f, Easing::Linear, nullptr,
        KivoITweener::PlayStyle::Once, params->collectPuzzleScale.animationCurve);
    auto turn = MakeShared<KivoRotationTweener>(Positive(piece->eulerAngles()), Vector3(0, 0, 180),
                                                Ref<Transform>(piece), false, flight.duration, flight.delay);
    turn->SetQuaternionInterpolationEnabled(true);
    const Vector3 start = piece->position();
    // Both ends get the same z, so the piece travels in one plane whatever the depth of the slot
    // or the button.
    auto move = MakeShared<KivoPositionTweener>(Vector3(start.x, start.y, 1), Vector3(target.x, target.y, 1),
                                                Ref<Transform>(piece), true, flight.duration, flight.delay);
    move->SetOnTweenCompleted({this, [this, pulse] {
                                   pulse->Start();
                                   OnPieceLanded();
                               }});
    std::vector<Shared<KivoTweenerBase>> tweens{shrink, turn, move};
    if (CanvasGroup* group = piece->node().GetComponent<CanvasGroup>())
        tweens.push_back(
            MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, Ref<CanvasGroup>(group), flight.duration, 0.5f));
    // The next piece leaves while this one is still on its way, unless the collection was ended
    // meanwhile (its flights cancelled, as a new layout does).
    if (!last)
        After(params->GetCollectPuzzleTimer(), {this, [this, k, onFinished] {
                                                    if (!puzzleCollectSequenceControllerList.empty())
                                                        FlyPiece(k + 1, onFinished);
                                                }});
    sequence->AddTweeners(tweens);
    // Entries stay in the list after their piece has landed. A non-empty list therefore means that
    // a collection has begun and has not been ended, which is what IsCollectionAnimationPlaying
    // and the timer above rely on.
    puzzleCollectSequenceControllerList.push_back(sequence);
    sequence->StartSequence();
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::winningSequencePuzzlePieceAwardedFlyingDown, flight.delay);
}

void KivoJigsawPieceEarnedElements::OnPieceLanded() {
    using Hooks = KivoCoreAudioHooks;
    // Each landing plays the next sound, and the last one repeats when there are more pieces than
    // sounds: with 3 sounds, four pieces play entries 0, 1, 2 and 2. With no sounds the index
    // stays at 0 rather than becoming -1.
    const int32_t sounds = KivoJigsawAudio::Count(&Hooks::winningSequencePuzzlePieceAwardedFlyingLands);
    KivoJigsawAudio::PlayEntry(&Hooks::winningSequencePuzzlePieceAwardedFlyingLands,
                               std::min(pieceIndex, std::max(sounds - 1, 0)));
    ++pieceIndex;
    ++piecesAwardedCounter;
    // Counts up towards zero: with 3 awarded pieces the offset goes -2, -1, 0. If more were
    // awarded than fly, it stays negative until OnCollectedFinished resets it.
    SetBadgeOffset(pieceIndex - numberOfAwardedPieces);
}

void KivoJigsawPieceEarnedElements::HidePuzzlePieces() {
    for (int32_t i = 0; i < int32_t(puzzleImages.size()); ++i)
        if (Transform* container = GetPuzzlePieceContainer(i)) container->node().SetActive(false);
}

void KivoJigsawPieceEarnedElements::HideTitle() {
    if (pieceEarnedText) pieceEarnedText->SetActive(false);
}

void KivoJigsawPieceEarnedElements::CancelAnimationTweeners() {
    if (transitionInSequenceController) transitionInSequenceController->CancelSequence(false, true);
    // The list is emptied before anything is cancelled, so code that runs during a cancellation
    // already sees the collection as ended. The explicit clear is needed because a moved-from
    // vector has no guaranteed contents. An empty list also stops a waiting timer from launching
    // the next piece.
    std::vector<Shared<KivoTweenSequenceController>> flights = std::move(puzzleCollectSequenceControllerList);
    puzzleCollectSequenceControllerList.clear();
    for (const Shared<KivoTweenSequenceController>& flight : flights)
        if (flight) flight->CancelSequence(false, false);
}

// ---------------------------------------------------------------- the popup

void KivoJigsawPieceEarnedController::Configure(std::function<void()> onViewDismiss) {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Shared<KivoJigsawEventInstance> active = jigsaw ? jigsaw->activeEvent() : nullptr;
    // With no active event the callback runs immediately and is not stored, so a later
    // OnCollectedFinished does not run it again.
    if (!active) {
        if (onViewDismiss) Guarded("the piece popup's callback", onViewDismiss);
        return;
    }
    viewDismissCallback = std::move(onViewDismiss);
    isTransitioning_ = true;
    numberOfAwardedPieces = jigsaw->NumberOfAwardedPuzzlePiecePending();
    const int32_t defaultCount = active->numPiecesToAward;
    const std::vector<Shared<Texture>> images = jigsaw->GetAllPendingAwardedPieceImages();
    // Nothing to show still goes through the normal ending, so the callback arrives after
    // FINISH_DELAY. It must already be stored at this point.
    if (images.empty()) {
        OnCollectedFinished();
        return;
    }
    for (const Ref<KivoJigsawPieceEarnedElements>& layout : instancedLayouts)
        if (layout) layout->Configure(images, defaultCount);
}

void KivoJigsawPieceEarnedController::ViewWillBeShown() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->ShowHUD(true);
        ui->BringBackgroundCameraToFront();
        ui->DismissWinAnimationCollectionPopup();
    }
    for (const Ref<KivoJigsawPieceEarnedElements>& layout : instancedLayouts)
        if (layout) layout->AnimateShowView({this, &KivoJigsawPieceEarnedController::OnShowEnded});
    // The collection runs on its own timer and does not wait for OnShowEnded, which may come
    // several times, or not at all if a layout has no containers.
    After(COLLECT_DELAY, {this, &KivoJigsawPieceEarnedController::Collect});
}

void KivoJigsawPieceEarnedController::ViewWasShown() {
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::winningSequencePuzzlePieceEarned);
    if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance())
        jigsaw->hasSeenEarnedPieceAnimation = true;
}

// Called for each container tween of each layout; every call writes the same values.
void KivoJigsawPieceEarnedController::OnShowEnded() {
    isTransitioning_ = false;
    if (!EventsButtonShows()) return;
    EventsButton()->SetButtonVisible(true);
    // The badge does not count the new pieces until they land.
    SetBadgeOffset(-numberOfAwardedPieces);
}

void KivoJigsawPieceEarnedController::Collect() {
    isTransitioning_ = false;
    HandlePiecesCollected();
}

void KivoJigsawPieceEarnedController::HandlePiecesCollected() {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    KivoJigsawPieceEarnedElements* layout = currentlyDisplayedElement();
    // Pieces need a visible button to fly to, an active event and a displayed layout. Lacking one
    // of them, the popup ends without the flight.
    if (!EventsButtonShows() || !jigsaw || !jigsaw->activeEvent() || !layout) {
        OnCollectedFinished();
        return;
    }
    layout->PreparePuzzlePiecesAndAnimate({this, &KivoJigsawPieceEarnedController::OnCollectedFinished},
                                          numberOfAwardedPieces);
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::winningSequencePuzzlePieceCollect);
}

// May be called repeatedly, for instance by the last pulse and again by ViewWillBeDismissed. Each
// call starts its own timer, but the first timer to fire takes the callback and the later ones
// find it empty.
void KivoJigsawPieceEarnedController::OnCollectedFinished() {
    for (const Ref<KivoJigsawPieceEarnedElements>& layout : instancedLayouts) {
        if (!layout) continue;
        layout->HidePuzzlePieces();
        layout->HideTitle();
        layout->CancelAnimationTweeners();
    }
    After(FINISH_DELAY, {this, [this] {
                             if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SendBackgroundCameraToBack();
                             // The pieces are no longer held back, so the badge returns to its
                             // full count even if the flights were cut short.
                             SetBadgeOffset(0);
                             // Moved out and cleared before the call: if the callback dismisses
                             // this popup and so leads back into OnCollectedFinished, it cannot
                             // run a second time.
                             std::function<void()> done = std::move(viewDismissCallback);
                             viewDismissCallback = nullptr;
                             if (done) Guarded("the piece popup's callback", done);
                         }});
}

void KivoJigsawPieceEarnedController::HandleScreenSizeChanged(const KivoLayout& layout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    // A flight under way ends at once rather than going on in another layout.
    const bool flying =
        std::any_of(instancedLayouts.begin(), instancedLayouts.end(),
                    [](const Ref<KivoJigsawPieceEarnedElements>& l) { return l && l->IsCollectionAnimationPlaying(); });
    if (flying) OnCollectedFinished();
}

// A popup closed from outside in mid-flight still resets the badge and the camera and runs its
// callback through the common ending.
void KivoJigsawPieceEarnedController::ViewWillBeDismissed() { OnCollectedFinished(); }

void KivoJigsawPieceEarnedController::ViewWasDismissed() {
    // Cancelled before the node is destroyed, so that no show sequence or listed flight goes on
    // driving the layouts' transforms.
    for (const Ref<KivoJigsawPieceEarnedElements>& layout : instancedLayouts)
        if (layout) layout->CancelAnimationTweeners();
    Destroy(&node());
}

KivoPresentationParams* KivoJigsawPieceEarnedController::GetPresentationParams() {
    KivoJigsawPieceEarnedElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoJigsawPieceEarnedController::GetPresentationTarget() {
    KivoJigsawPieceEarnedElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
