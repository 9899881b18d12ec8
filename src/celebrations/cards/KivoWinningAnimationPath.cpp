/*
 * Flies the cards from point to point along a closed path until the time or the hop count runs
 * out, then sends them off past the upper left. Each concrete class fills path in Initialize and
 * sets skipCount or customPathSkip, which pick the next point. StartSequence launches a tween per
 * card; its completion reaches OnAnimationFinished, which launches that card's next hop or cancels
 * the run. cards, destination and cardTweener share one index, so the card order must not change
 * during a run. CancelSequence leads through the exit flight to Cleanup.
 */
#include "celebrations/cards/KivoWinningAnimationPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cardtable/cards/KivoCard.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;

const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::PATH_Z,
                                      Object::PlainBuilder<KivoWinningAnimationPathZ>());
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::PATH_EIGHT,
                                      Object::PlainBuilder<KivoWinningAnimationPathEight>());
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::PATH_SQUARE,
                                      Object::PlainBuilder<KivoWinningAnimationPathSquare>());
    Object::RegisterAnimType(Object::AnimType::PATH_SHAPE, [](const Object& o, const Object::BuildArgs& a) -> Built {
        // A shape needs a side to stand on; the caller falls back to the Z path.
        if (o.sideCount < 1) {
            KivoLogger::LogError(Format("Invalid sideCount ({0}) for a shape path", o.sideCount));
            return nullptr;
        }
        return MakeShared<KivoWinningAnimationPathShape>(a.deck, a.playfieldRect, a.screenRect, a.cardRect, o.sideCount,
                                                         o.skipCount);
    });
}};

// The sign of % follows the left operand, so a negative remainder is lifted back into range: with
// count 6, -1 becomes 5 and 8 becomes 2. count must be above zero.
int Modulo(int value, int count) {
    int m = value % count;
    return m < 0 ? m + count : m;
}

constexpr float PI = std::numbers::pi_v<float>;

}  // namespace

KivoWinningAnimationPath::~KivoWinningAnimationPath() {
    if (exitTimer) exitTimer->Stop();
}

// angleOffset is the whole sweep, not the step: with 2 * PI and 4 sides the points stand PI / 2
// apart and the last does not repeat the first. A sideCount below 1 gives an empty path, which
// ends the run as soon as it starts.
std::vector<Vector2> KivoWinningAnimationPath::GenerateCirclePath(int sideCount, float startingAngle, float angleOffset,
                                                                  bool flipY) const {
    std::vector<Vector2> points;
    if (sideCount < 1) return points;
    float radius =
        isPortrait ? (playfieldRect.width - cardRect.width) / 2 : (playfieldRect.height - cardRect.height) / 2;
    Vector2 mn{INFINITY, INFINITY}, mx{-INFINITY, -INFINITY};
    for (int i = 0; i < sideCount; ++i) {
        float a = startingAngle + static_cast<float>(i) * angleOffset / static_cast<float>(sideCount);
        Vector2 p{radius * std::cos(a), radius * std::sin(a)};
        if (flipY) p.y = -p.y;
        points.push_back(p);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Centres the bounding box of the points, not the circle. A triangle with its tip up spans
    // -0.5 to 1 radius in height, so it moves down by a quarter radius.
    Vector2 shift = playfieldRect.center() - (mn + mx) * 0.5f;
    for (Vector2& p : points) p = p + shift;
    return points;
}

void KivoWinningAnimationPath::StartSequence(Action onComplete) {
    if (isRunning()) return;
    KivoWinningAnimationBase::StartSequence(std::move(onComplete));
    setIsRunning(true);
    StartAnimationTimer(ANIMPATH_SAFETY_DURATION);
    animCount = 0;
    destination.assign(cards.size(), 0);
    cardTweener.assign(cards.size(), nullptr);
    startTime = GameTimeNow();
    // Sorting has to come before the first AnimateCard, because the tween callbacks remember a
    // card by its index.
    SortCardsByRank();
    ReorderZValues(false);
    if (path.empty()) {
        CancelSequence(true, true);
        return;
    }
    // Card i heads for point i, wrapped to the path, after i times 0.05 seconds: with 6 points,
    // card 20 goes to point 2 after one second.
    for (size_t i = 0; i < cards.size(); ++i)
        AnimateCard(static_cast<int>(i), static_cast<int>(i), false, static_cast<float>(i) * ANIMPATH_CARD_STAGGER);
}

void KivoWinningAnimationPath::AnimateCard(int cardNum, int destIndex, bool useDistanceBasedDuration, float delay) {
    if (cardNum < 0 || static_cast<size_t>(cardNum) >= cards.size() || path.empty()) return;
    Ref<KivoCard> card = cards[static_cast<size_t>(cardNum)];
    if (!card) return;
    ++animCount;
    int n = static_cast<int>(path.size());
    int target = Modulo(destIndex, n);
    destination[static_cast<size_t>(cardNum)] = target;

    Transform& t = card->transform();
    Vector3 from = t.localPosition();
    Vector3 to{path[static_cast<size_t>(target)].x, path[static_cast<size_t>(target)].y, from.z};
    float duration = ANIMPATH_DEFAULT_CARD_ANIMATION_DURATION;
    // The first hop takes a fixed time whatever its length. Later hops keep one speed, 0.65 of the
    // shorter playfield side per second: with a side of 10, a distance of 13 takes 2 seconds. The
    // minimum covers two points on the same spot and a playfield without size.
    if (useDistanceBasedDuration) {
        float side = std::min(playfieldRect.width, playfieldRect.height);
        float speed = ANIM_PATH_CARD_SPEED_FACTOR * side;
        float distance = Vector2(to.x - from.x, to.y - from.y).magnitude();
        duration = std::max(ANIMPATH_MIN_DURATION, speed > 0 ? distance / speed : ANIMPATH_MIN_DURATION);
    }
    auto tween = KivoPositionTweener::GetPooledTween(
        from, to, Ref<Transform>(&t), false, duration, delay, KivoTweenerBase::TweenEasing::Linear,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this, cardNum] { OnAnimationFinished(cardNum); }});
    tween->onTweenBegan +=
        KivoTweenerBase::OnTweenBeganCallback{this, [card] {
                                                  if (card) card->FlipToSideRotationOnly(KivoCard::Side::Front);
                                              }};
    // A pooled tween is handed to others once cleaned up: the slot lets go of it then.
    tween->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this, cardNum](KivoTweenerBase& done) {
                                                                         auto& slot =
                                                                             cardTweener[static_cast<size_t>(cardNum)];
                                                                         // The slot may already hold the card's next hop when
                                                                         // the old tween is cleaned up. Clearing it unchecked
                                                                         // would lose the new tween, and a cancel could no
                                                                         // longer stop it.
                                                                         if (slot.get() == &done) slot = nullptr;
                                                                     }};
    cardTweener[static_cast<size_t>(cardNum)] = tween;
    tween->Start();
}

// Whichever card lands first after the time limit, or once 1000 hops have been started in total,
// ends the run for the whole table. The running check keeps a completion that arrives after a
// cancel from starting another hop.
void KivoWinningAnimationPath::OnAnimationFinished(int cardNum) {
    if (!isRunning()) return;
    if (GameTimeNow() - startTime >= ANIMPATH_TOTAL_DURATION || animCount >= ANIMPATH_MAX_ANIMATIONS) {
        CancelSequence(true, false);
        return;
    }
    int d = destination[static_cast<size_t>(cardNum)];
    int advance = skipCount;
    if (customPathSkip && !customPathSkip->empty()) {
        const std::vector<int>& table = *customPathSkip;
        int len = static_cast<int>(table.size());
        advance = table[static_cast<size_t>(Modulo(d, len))];
        // Adds whole table lengths until the step is positive: -1 in a table of 6 becomes 5. That
        // lands on the same point because both custom tables are as long as their paths.
        if (advance < 0) advance += len * (std::abs(advance) / len + 1);
    }
    AnimateCard(cardNum, d + advance, true, 0);
}

Vector3 KivoWinningAnimationPath::ExitPoint(float z) const {
    return {-0.53f * (playfieldRect.width + cardRect.width), 0.53f * (playfieldRect.height + cardRect.height), z};
}

// A soft cancel of a running sequence plays the exit flight and leaves the end to exitTimer, set
// slightly longer than the flight. Once the run is off, a further soft cancel does nothing, while
// an immediate one cuts the exit short and cleans up.
void KivoWinningAnimationPath::CancelSequence(bool performCallback, bool immediate) {
    if (isRunning()) {
        // Cleared before the tweens are removed, so a completion raised by the removal cannot
        // start a new hop.
        setIsRunning(false);
        CancelAllTweeners(false);
        for (size_t i = 0; i < cards.size() && i < cardTweener.size(); ++i) {
            Ref<KivoCard> card = cards[i];
            if (!card) continue;
            Transform& t = card->transform();
            Vector3 from = t.localPosition();
            auto tween = KivoPositionTweener::GetPooledTween(from, ExitPoint(from.z), Ref<Transform>(&t), false,
                                                             ANIMPATH_CANCEL_DURATION);
            tween->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this, i](KivoTweenerBase& done) {
                                                                                 if (cardTweener[i].get() == &done)
                                                                                     cardTweener[i] = nullptr;
                                                                             }};
            cardTweener[i] = tween;
            tween->Start();
        }
        if (!immediate) {
            if (exitTimer) exitTimer->Stop();
            exitTimer = MakeShared<KivoCountdownTimer>(
                ANIMPATH_EXIT_TIMER_DURATION,
                KivoTimerBase::OnTimerCompleteCallback{
                    this, [this, performCallback](KivoTimerBase&) { OnEndAnimationComplete(performCallback); }});
            exitTimer->Start();
        } else {
            OnEndAnimationComplete(performCallback);
        }
    } else if (immediate) {
        OnEndAnimationComplete(performCallback);
    }
}

// Tweens still in flight are sent to their end values first. After an immediate cancel this is
// what takes the cards to ExitPoint, since their exit tweens have only just started.
void KivoWinningAnimationPath::OnEndAnimationComplete(bool performCallback) {
    CancelAllTweeners(true);
    Cleanup(performCallback);
}

void KivoWinningAnimationPath::Cleanup(bool performCallback) {
    if (exitTimer) exitTimer->Stop();
    exitTimer = nullptr;
    CancelAllTweeners(false);
    KivoWinningAnimationBase::Cleanup(performCallback);
}

void KivoWinningAnimationPath::CancelAllTweeners(bool tweenValueToEnd) {
    for (auto& slot : cardTweener) {
        if (!slot) continue;
        // The local reference keeps the tween alive through Remove, and the slot is emptied first
        // so that the cleanup handler finds nothing left to clear.
        Shared<KivoPositionTweener> tween = slot;
        slot = nullptr;
        tween->Remove(tweenValueToEnd, false);
    }
}

// ---- the four paths

KivoWinningAnimationPathZ::KivoWinningAnimationPathZ(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                     Rect argCardRect)
    : KivoWinningAnimationPath(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // Steps by point, matched to the six points built in Initialize: from 0 a card goes to 2, 1,
    // 4, 5, 3 and back to 0, which is upper right, lower left, lower right, lower left, upper
    // right, upper left.
    customPathSkip = std::vector<int>{2, 3, -1, -3, 1, -2};
}

void KivoWinningAnimationPathZ::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                           Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationPath::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect);
    // With y flipped the points run clockwise: 0 upper right, 1 lower right, 2 lower left, 3 upper
    // left. The step table relies on this order.
    path = GenerateCirclePath(4, -PI / 4, 2 * PI, true);
    // The lower left and the upper right once more, so the Z runs back over its diagonal.
    path.push_back(path[2]);
    path.push_back(path[0]);
}

KivoWinningAnimationPathEight::KivoWinningAnimationPathEight(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                             Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationPath(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // From the top the loop runs 0, 1, 5, 4, 3, 7 and back to 0, crossing the middle on the steps
    // of 4. Points 2 and 6 lie outside it: a card that starts there joins at 3 or 7 and does not
    // return.
    customPathSkip = std::vector<int>{1, 4, 1, 4, -1, -1, 1, 1};
}

void KivoWinningAnimationPathEight::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                               Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationPath::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect);
    path = GenerateCirclePath(8, PI / 2, 2 * PI, false);
}

KivoWinningAnimationPathSquare::KivoWinningAnimationPathSquare(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                               Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationPath(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    skipCount = 1;
}

void KivoWinningAnimationPathSquare::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationPath::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect);
    const Rect& p = playfieldRect;
    // Inset by half a card, so a card on a corner touches the border from the inside.
    float left = p.x + cardRect.width / 2, right = p.x + p.width - cardRect.width / 2;
    float top = p.y + p.height - cardRect.height / 2, bottom = p.y + cardRect.height / 2;
    path = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

KivoWinningAnimationPathShape::KivoWinningAnimationPathShape(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                             Rect argScreenRect, Rect argCardRect, int argSideCount,
                                                             int argSkipCount)
    : KivoWinningAnimationPath(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      sideCount(argSideCount) {
    // A skip of 1 follows the polygon's outline; 5 sides with a skip of 2 visit 0, 2, 4, 1, 3 and
    // draw a star.
    skipCount = argSkipCount;
}

void KivoWinningAnimationPathShape::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                               Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationPath::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect);
    path = GenerateCirclePath(sideCount, PI / 2, 2 * PI, false);
}
