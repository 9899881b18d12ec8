/*
 * Flies cards into a figure, lets subclass hooks move it, then sends the cards off and restores
 * the table. StartSequence shows the cards that have a destination, builds a fitted node tree and
 * starts the flight tweens; DoUpdate steps through the phases by `elapsedTime`. Cards ride as
 * children of their destination nodes, so the flight is a tween of local values towards rest, and
 * they go back under the deck before the tree is destroyed. CancelSequence serves both the natural
 * end and an early stop, leading through OnEndAnimationComplete to Cleanup.
 */
#include "celebrations/cards/KivoWinningAnimationCascade.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

// Names both the layer the card camera draws and the layer the cards are moved to, so the two stay
// in step.
constexpr const char* CARD_3D_LAYER = "Card3D";

// The length is squared, so 1e-10 means points closer than 0.00001 units; also used to compare
// scales.
bool SamePosition(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
// For unit quaternions the dot product is the cosine of half the angle between them, so this
// tolerates about 0.16 degrees.
bool SameRotation(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 0.999999f; }

// A missing manager or game logic counts as no popup.
bool ShowingCollectionPopup() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    return logic && logic->showingCollectionPopupFlag;
}

}  // namespace

KivoWinningAnimationCascade::KivoWinningAnimationCascade(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                         Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {}

// The exit timer's callback captures `this`, so the timer must not outlive the celebration.
KivoWinningAnimationCascade::~KivoWinningAnimationCascade() {
    if (exitTimer) exitTimer->Stop();
}

// A time limit shorter than the whole run is taken out of the performance alone. With the default
// 1.5 + 5.5 + 1, a limit of 6 leaves 3.5 seconds, and a limit of 8 or more leaves the full 5.5.
// The limit must exceed begin plus end for the result to be positive.
float KivoWinningAnimationCascade::availablePerformanceDuration() const {
    if (!HasTimeLimit() || timeLimit() >= totalDuration()) return performanceDuration;
    return timeLimit() - beginDuration - endDuration;
}

// Null without a deck, and BuildNodeHierarchy passes that on to SetParent as it is.
Transform* KivoWinningAnimationCascade::TableParent() const { return deck ? deck->transform().parent() : nullptr; }

// ---- run

void KivoWinningAnimationCascade::StartSequence(Action onComplete) {
    if (isRunning()) return;
    KivoWinningAnimationBase::StartSequence(std::move(onComplete));
    beginAnimationComplete = endAnimationStarted = endAnimationComplete = false;
    setIsRunning(true);
    // One second more than the phases take: 9 with the default durations, against the 8 at which
    // DoUpdate ends the run itself.
    StartAnimationTimer(totalDuration() + 1.0f);

    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        // A face-down card's resting rotation is its back; the figure shows every face.
        card->SetSideShownDataOnly(KivoCard::Side::Front);
        card->FlipToSideRotationOnly(KivoCard::Side::Front);
        card->SetNormalRotationZ(0);
        card->ResetRotation();
        card->ResetScaleToNormal();
        // Every card in `cards` is hidden first, and the loop below shows those that have a
        // destination, so cards outside the figure stay out of sight.
        card->SetVisibility(false, true);
    }
    elapsedTime = 0;
    size_t n = cardDestinations.size();
    for (size_t i = 0; i < n; ++i) {
        KivoWinningAnimationCardDestination& d = cardDestinations[i];
        if (!d.card) continue;
        d.card->SetVisibility(true, false);
        if (!animationIs3D && !useDestinationZFor2DAnimation) {
            // Flat figures are layered by list order: three destinations get z 3, 2 and 1, so
            // later cards lie nearer the card camera at z -10. The destination gets the same z as
            // its card, and this must happen before BuildNodeHierarchy copies `d.position` to the
            // node.
            float z = static_cast<float>(n - i);
            Transform& t = d.card->transform();
            Vector3 p = t.localPosition();
            t.setLocalPosition({p.x, p.y, z});
            d.position.z = z;
        }
    }
    // The order matters: the hook places cards while they still have their old parent, the tree
    // then takes them over from those places, and the tweens read the resulting local values as
    // their start.
    PositionCardsForBeginning();
    BuildNodeHierarchy();
    BeginAnimation();
}

// Makes a root for scale and placing, a container for centring, and under it one node per
// destination. Without destinations it stops after the two empty nodes, which TearDownHierarchy
// still removes.
void KivoWinningAnimationCascade::BuildNodeHierarchy() {
    Node* root = Node::Create("WinningAnimationCascade");
    root->transform().SetParent(TableParent(), true);
    Node* container = Node::Create("Container", root);
    nodeHierarchy = root;
    containerObject = container;
    if (cardDestinations.empty()) return;

    // While the collection popup shows, a flat figure gets a camera of its own that draws just the
    // card layer. It clears nothing, so the picture beneath remains, and it copies the main
    // camera's orthographic size so that the cards keep their apparent size.
    if (ShowingCollectionPopup() && !animationIs3D) {
        Node* cameraNode = Node::Create("WinningAnimationCardCamera");
        cameraNode->transform().setPosition({0, 0, -10});
        auto* camera = cameraNode->AddComponent<Camera>();
        camera->clearFlags = CameraClear::Nothing;
        camera->cullingMask = Layers::GetMask({CARD_3D_LAYER});
        camera->orthographic = true;
        if (Camera* main = Camera::main()) camera->orthographicSize = main->orthographicSize;
        camera->depth = 0;
        camera->nearClipPlane = 0.3f;
        cardCamera = cameraNode;
        int layer = Layers::NameToLayer(CARD_3D_LAYER);
        // A negative index means the layer is not defined, and the cards then keep the layer they
        // have. Cleanup sets layer 0 again.
        if (layer >= 0)
            for (auto& d : cardDestinations)
                if (d.card) d.card->node().setLayer(layer);
    }

    // Starts as a point on the first destination, so the bounds grow from the figure itself and do
    // not take in the origin by accident.
    hierarchyBounds = Bounds(cardDestinations.front().position, Vector3::zero());
    for (auto& d : cardDestinations) {
        Node* node = Node::Create(d.name.empty() ? std::string("Destination") : d.name, container);
        Transform& t = node->transform();
        t.setLocalPosition(d.position);
        t.setLocalRotation(d.rotation);
        t.setLocalScale(d.scale);
        d.destination = &t;
        if (!d.card) continue;
        // Measure the card as it will sit on its node, then put it back where it is on screen.
        Transform& ct = d.card->transform();
        // The old parent and local values are saved because measuring needs the card at rest on
        // its node, while the flight has to start from where the card was.
        Transform* oldParent = ct.parent();
        Vector3 oldPosition = ct.localPosition();
        Quaternion oldRotation = ct.localRotation();
        Vector3 oldScale = ct.localScale();
        ct.SetParent(&t, false);
        ResetCardTransform(*d.card);
        if (d.card->cardComponents.renderer) hierarchyBounds.Encapsulate(d.card->cardComponents.renderer->bounds());
        ct.SetParent(oldParent, false);
        ct.setLocalPosition(oldPosition);
        ct.setLocalRotation(oldRotation);
        ct.setLocalScale(oldScale);
    }

    // Fits the figure to the playfield's shorter side. It relies on bounds measured above while
    // the root was not yet scaled.
    if (autoAdjustCoordScale) {
        float m = std::min(playfieldRect.width, playfieldRect.height);
        Vector3 c = hierarchyBounds.center;
        Vector3 e = hierarchyBounds.extents;
        float s = 1;
        if (!animationIs3D) {
            // Shifting the container, not the root, centres the figure on the root's origin, so
            // the root can be scaled and placed without moving it off centre.
            container->transform().setLocalPosition({-c.x, -c.y, 0});
            float span = std::max(2 * e.x, 2 * e.y);
            // On a 10 by 6 playfield, a figure with extents 4 by 2 spans 8, so landscape gives
            // 0.85 * 6 / 8 = 0.6375 and portrait 0.7125. A figure without size keeps scale 1,
            // which avoids a division by zero.
            s = span > 0 ? (isPortrait ? 0.95f : 0.85f) * m / span : 1;
            // Depth stays unscaled, so the z steps between cards survive the fit.
            root->transform().setLocalScale({s, s, 1});
            hierarchyBounds.extents = {e.x * s, e.y * s, e.z};
        } else {
            // Uses the diagonal of the x-z footprint, which for a centred figure is its greatest
            // width at any turn about the y axis. Extents 3 in x and 4 in z give sqrt(36 + 64) =
            // 10; with a shorter side of 6 the scale is 0.8 * 6 / 10 = 0.48. The container is not
            // shifted here, so an off-centre figure adds its offset to the span.
            float across = std::sqrt((2 * e.x + std::abs(c.x)) * (2 * e.x + std::abs(c.x)) +
                                     (2 * e.z + std::abs(c.z)) * (2 * e.z + std::abs(c.z)));
            float span = std::max(across, 2 * e.y + std::abs(c.y));
            s = span > 0 ? 0.8f * m / span : 1;
            root->transform().setLocalScale({s, s, s});
            hierarchyBounds.extents = e * s;
        }
    }
    if (centerOnRectParameters()) {
        Vector2 centre = playfieldRect.center();
        root->transform().setPosition({centre.x, centre.y, 0});
    }
    // Cards join their nodes last, once the root has its final scale and place; joining earlier
    // would drag them along with the fit before the flight begins.
    for (auto& d : cardDestinations)
        if (d.card && d.destination) d.card->transform().SetParent(d.destination.get(), true);
}

void KivoWinningAnimationCascade::BeginAnimation() {
    // The delay follows the list index, so a destination without a card leaves a gap in the
    // rhythm. With 24 destinations the last card starts at 23 * 0.019 = 0.437 and lands at 1.037
    // seconds. By default up to 48 fit within the 1.5 second begin phase.
    for (size_t i = 0; i < cardDestinations.size(); ++i)
        AnimateCardToDestination(cardDestinations[i], beginCardDuration,
                                 beginInBetweenCardDelay * static_cast<float>(i));
}

void KivoWinningAnimationCascade::AnimateCardToDestination(KivoWinningAnimationCardDestination& cardDestination,
                                                           float duration, float delay) {
    AnimateCardLocalPositionToZero(cardDestination, duration, delay);
    AnimateCardLocalRotationToZero(cardDestination, duration, delay);
    AnimateCardLocalScaleToNormalScale(cardDestination, duration, delay);
}

void KivoWinningAnimationCascade::AnimateCardLocalPositionToZero(KivoWinningAnimationCardDestination& d, float duration,
                                                                 float delay) {
    if (!d.card) return;
    Transform& t = d.card->transform();
    if (SamePosition(t.localPosition(), d.position)) return;
    AnimateToPosition(t.localPosition(), Vector3::zero(), &t, duration, delay, TweenEasing::Linear);
}

void KivoWinningAnimationCascade::AnimateCardLocalRotationToZero(KivoWinningAnimationCardDestination& d, float duration,
                                                                 float delay) {
    if (!d.card) return;
    Transform& t = d.card->transform();
    if (SameRotation(t.localRotation(), d.rotation)) return;
    // Angles read back from a transform may be the long way round, such as 350 for -10, hence the
    // shortest path flag.
    AnimateToRotation(t.localEulerAngles(), Vector3::zero(), &t, duration, delay, true, TweenEasing::Linear);
}

void KivoWinningAnimationCascade::AnimateCardLocalScaleToNormalScale(KivoWinningAnimationCardDestination& d,
                                                                     float duration, float delay) {
    if (!d.card) return;
    Transform& t = d.card->transform();
    if (SamePosition(t.localScale(), d.scale)) return;
    AnimateToScale(t.localScale(), d.card->GetNormalScale(), &t, duration, delay, TweenEasing::Linear);
}

void KivoWinningAnimationCascade::DoUpdate(KivoTimeVals timeVals) {
    if (!isRunning()) return;
    float dt = timeVals.deltaGameTime();
    elapsedTime += dt;
    if (elapsedTime >= beginDuration && !beginAnimationComplete) {
        beginAnimationComplete = true;
        DoPerformanceAnimation();
    }
    if (elapsedTime >= beginDuration && elapsedTime - beginDuration < performanceDuration)
        DoPerformanceUpdate(dt, elapsedTime - beginDuration);
    if (elapsedTime >= beginDuration + performanceDuration && !endAnimationStarted) {
        endAnimationStarted = true;
        DoEndAnimation();
    }
    // The end phase has begun by now, so CancelSequence takes its second branch and finishes at
    // once, although `immediate` is false.
    if (elapsedTime >= totalDuration()) CancelSequence(true, false);
}

void KivoWinningAnimationCascade::DoEndAnimation() {
    // Stops earlier tweens where they stand, so they do not pull against the exit tweens on the
    // same transforms. The cards then change parent before the exit move, which reads and writes
    // positions local to the deck.
    CancelAllTweeners(false);
    ReturnCardsToDeck();
    for (auto& d : cardDestinations) MoveCardToEndPosition(d);
}

Shared<KivoPositionTweener> KivoWinningAnimationCascade::MoveCardToEndPosition(
    KivoWinningAnimationCardDestination& cardDestination) {
    if (!cardDestination.card) return nullptr;
    Transform& t = cardDestination.card->transform();
    Vector3 from = t.localPosition();
    // The factor 0.53 is slightly more than half of playfield plus card, which takes a card just
    // past the edges when the deck's origin is at the playfield's centre. A width of 10 and a card
    // width of 1 give x = -5.83, beyond the 5.5 at which the card just clears the edge.
    Vector3 to{-0.53f * (playfieldRect.width + cardRect.width), 0.53f * (playfieldRect.height + cardRect.height),
               from.z};
    return AnimateToPosition(from, to, &t, 0.3f, 0, TweenEasing::Linear);
}

void KivoWinningAnimationCascade::CancelSequence(bool performCallback, bool immediate) {
    // An early stop. Clearing the running flag makes DoUpdate return at once, so from here the
    // exit timer, not `elapsedTime`, decides when the run finishes.
    if (isRunning() && !endAnimationStarted) {
        setIsRunning(false);
        endAnimationStarted = true;
        if (!immediate) {
            elapsedTime = beginDuration + performanceDuration;
            DoEndAnimation();
            if (exitTimer) exitTimer->Stop();
            exitTimer = MakeShared<KivoCountdownTimer>(
                endDuration, KivoTimerBase::OnTimerCompleteCallback{this, [this, performCallback](KivoTimerBase&) {
                                                                        OnEndAnimationComplete(performCallback);
                                                                    }});
            exitTimer->Start();
        } else {
            // The exit tweens are started even here, because OnEndAnimationComplete then removes
            // them at their end values and the cards land off the table without a visible flight.
            DoEndAnimation();
            OnEndAnimationComplete(performCallback);
        }
    } else if (isRunning()) {
        setIsRunning(false);
        OnEndAnimationComplete(performCallback);
    } else if (immediate) {
        // Also cuts short an exit that is waiting on its timer. A call that is not immediate falls
        // through, leaving that timer to finish the job.
        OnEndAnimationComplete(performCallback);
    }
}

void KivoWinningAnimationCascade::OnEndAnimationComplete(bool performCallback) {
    endAnimationComplete = true;
    CancelAllTweeners(true);
    TearDownHierarchy();
    Cleanup(performCallback);
}

void KivoWinningAnimationCascade::TearDownHierarchy() {
    // Cards leave the nodes before the root is destroyed, so none is still its child at that
    // moment. A second call finds the root null and the cards in place, so it changes nothing.
    if (deck)
        for (auto& d : cardDestinations)
            if (d.card && d.card->transform().parent() != &deck->transform())
                d.card->transform().SetParent(&deck->transform(), true);
    if (nodeHierarchy) Destroy(nodeHierarchy);
    nodeHierarchy = nullptr;
    containerObject = nullptr;
}

void KivoWinningAnimationCascade::Cleanup(bool performCallback) {
    if (exitTimer) exitTimer->Stop();
    exitTimer = nullptr;
    // Repeats what OnEndAnimationComplete has done, so that Cleanup also works when called
    // directly in the middle of a run.
    TearDownHierarchy();
    CancelAllTweeners(false);
    for (auto& d : cardDestinations) {
        if (!d.card) continue;
        d.card->ResetRotation();
        d.card->ResetScaleToNormal();
        d.card->node().setLayer(0);
    }
    if (deck) deck->ReorderCardsInHierarchy();
    if (cardCamera) Destroy(cardCamera);
    cardCamera = nullptr;
    // Comes last, so the cards, camera and tree are dealt with before the base acts on
    // `performCallback`.
    KivoWinningAnimationBase::Cleanup(performCallback);
}

void KivoWinningAnimationCascade::ReturnCardsToDeck() {
    if (!deck) return;
    for (auto& d : cardDestinations)
        if (d.card) d.card->transform().SetParent(&deck->transform(), true);
}

void KivoWinningAnimationCascade::ResetCardTransform(KivoCard& card) {
    card.transform().setLocalPosition(Vector3::zero());
    card.ResetRotation();
    card.ResetScaleToNormal();
}

// ---- tracked tweens

void KivoWinningAnimationCascade::Track(const Shared<KivoTweenerBase>& tweener) {
    // Listed and subscribed before Start, so a tween that ends during Start is still found and
    // removed by Untrack.
    tweeners.push_back(tweener);
    tweener->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, &KivoWinningAnimationCascade::Untrack};
    tweener->Start();
}

void KivoWinningAnimationCascade::Untrack(KivoTweenerBase& tweener) {
    std::erase_if(tweeners, [&tweener](const Shared<KivoTweenerBase>& t) { return t.get() == &tweener; });
}

Shared<KivoPositionTweener> KivoWinningAnimationCascade::AnimateToPosition(Vector3 fromPosition, Vector3 toPosition,
                                                                           Ref<Transform> transform, float duration,
                                                                           float delay, TweenEasing tweenEasing,
                                                                           Completed completedCallback,
                                                                           PlayStyle playStyle) {
    if (!transform) return nullptr;
    auto t = KivoPositionTweener::GetPooledTween(fromPosition, toPosition, transform, false, duration, delay,
                                                 tweenEasing, std::move(completedCallback), playStyle);
    Track(t);
    return t;
}

Shared<KivoRotationTweener> KivoWinningAnimationCascade::AnimateToRotation(
    Vector3 fromRotation, Vector3 toRotation, Ref<Transform> transform, float duration, float delay,
    bool useShortestPath, TweenEasing tweenEasing, Completed completedCallback, PlayStyle playStyle) {
    if (!transform) return nullptr;
    if (useShortestPath) {
        // The start angle is changed, not the target, so the tween still ends on exactly the
        // rotation asked for.
        fromRotation.x = AdjustStartAngleForShortestPath(fromRotation.x, toRotation.x);
        fromRotation.y = AdjustStartAngleForShortestPath(fromRotation.y, toRotation.y);
        fromRotation.z = AdjustStartAngleForShortestPath(fromRotation.z, toRotation.z);
    }
    auto t = KivoRotationTweener::GetPooledTween(fromRotation, toRotation, transform, false, duration, delay,
                                                 tweenEasing, std::move(completedCallback), playStyle);
    Track(t);
    return t;
}

Shared<KivoScaleTweener> KivoWinningAnimationCascade::AnimateToScale(Vector3 fromScale, Vector3 toScale,
                                                                     Ref<Transform> transform, float duration,
                                                                     float delay, TweenEasing tweenEasing,
                                                                     Completed completedCallback, PlayStyle playStyle) {
    if (!transform) return nullptr;
    auto t = KivoScaleTweener::GetPooledTween(fromScale, toScale, transform, false, duration, delay, tweenEasing,
                                              std::move(completedCallback), playStyle);
    Track(t);
    return t;
}

Shared<KivoVertexColorTweener> KivoWinningAnimationCascade::AnimateToVertexColor(Color startColor, Color toColor,
                                                                                 Shared<Mesh> mesh, float duration,
                                                                                 float delay, TweenEasing tweenEasing,
                                                                                 Completed completedCallback,
                                                                                 PlayStyle playStyle) {
    if (!mesh) return nullptr;
    auto t = KivoVertexColorTweener::GetPooledTween(startColor, toColor, std::move(mesh), duration, delay, tweenEasing,
                                                    std::move(completedCallback), playStyle);
    Track(t);
    return t;
}

// Shifts the start by one full turn when the gap exceeds 180 degrees: 350 to 0 becomes -10 to 0,
// and 10 to 350 becomes 370 to 350. A gap of exactly 180 is left alone. One turn is enough for
// gaps up to 540.
float KivoWinningAnimationCascade::AdjustStartAngleForShortestPath(float start, float end) {
    float d = std::abs(start - end);
    if (d <= 180) return start;
    return end - start >= 0 ? end - (d - 360) : end + (d - 360);
}

void KivoWinningAnimationCascade::CancelAllTweeners(bool tweenValueToEnd) {
    std::vector<Shared<KivoTweenerBase>> running;
    // Swapped into a local list because Untrack erases from `tweeners`; if a removal triggers it,
    // the loop's iterators stay valid.
    running.swap(tweeners);
    for (auto& t : running)
        if (t) t->Remove(tweenValueToEnd, false);
    tweeners.clear();
}
