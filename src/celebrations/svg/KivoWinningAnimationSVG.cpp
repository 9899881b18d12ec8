/*
 * Arranges the cards as a drawn figure that performs and then breaks up, or sends them running
 * along a drawn curve. Both celebrations extend the cascade and hand many steps back to it. The
 * figure picks its start, performance and end at random when constructed, and links cards to
 * scatter points by their index in cardDestinations. Performances either start tweens in
 * DoPerformanceAnimation or move the shared root each frame in DoPerformanceUpdate. Wave timers
 * call back into the object, so cancelling, cleanup and destruction stop them. The registration at
 * the end builds both classes from an asset's drawing text.
 */
#include "celebrations/svg/KivoWinningAnimationSVG.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/svg/KivoWinningAnimationSVGParser.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoBezierPathSVGParser.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/core/KivoUtil.h"

namespace {

// Brings each angle into the range from 0 up to 360. fmod keeps the sign of its input, so negative
// results need a further turn added: 725 becomes 5 and -90 becomes 270.
Vector3 Wrap360(Vector3 e) {
    auto w = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360 : a;
    };
    return {w(e.x), w(e.y), w(e.z)};
}

float RandomBool() { return Random::shared().Value01() < 0.5f; }

}  // namespace

// ---- drawn figure

KivoWinningAnimationSVG::KivoWinningAnimationSVG(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                 Rect argCardRect, std::string argSVGText, bool argUsesLegacyParser)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      svgText(std::move(argSVGText)),
      usesLegacyParser(argUsesLegacyParser) {
    ParseLayout();
    // The combination is drawn once per object: Initialize and StartSequence leave these choices
    // alone, so a restart performs the same types again. Some of the flags do change while
    // running, such as the bounce directions and the wave direction.
    beginType = KivoUtil::GetRandomEnumValue<BeginType>();
    performanceType = KivoUtil::GetRandomEnumValue<PerformanceType>();
    endType = KivoUtil::GetRandomEnumValue<EndType>();
    waveScanType = KivoUtil::GetRandomEnumValue<WaveScanType>();
    reverseWaveScan = RandomBool();
    flipOrientation = RandomBool();
    spiralClockwise = RandomBool();
    travelMovingLeft = RandomBool();
    travelMovingUp = RandomBool();
}

// The timer callbacks hold a plain pointer to this object, so no timer may outlive it.
KivoWinningAnimationSVG::~KivoWinningAnimationSVG() { StopWaveTimers(); }

// Replaces the whole layout. A drawing that can't be parsed leaves an empty list, over which the
// later loops simply do nothing. References and indexes into the old list are void afterwards.
void KivoWinningAnimationSVG::ParseLayout() {
    auto parsed = KivoWinningAnimationSVGParser::ParseShape(svgText, deck.get(), cardRect, usesLegacyParser);
    cardDestinations = parsed ? std::move(*parsed) : std::vector<KivoWinningAnimationCardDestination>{};
}

void KivoWinningAnimationSVG::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                         Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    // Built at the deal; the card size may have changed with the window since.
    ParseLayout();
}

void KivoWinningAnimationSVG::StopWaveTimers() {
    for (auto& timer : waveTimers)
        if (timer) timer->Stop();
    waveTimers.clear();
}

// Drops the timers and scatter points of an earlier run before the cascade starts, because the
// cascade's start may lead back into the overrides that fill and read them.
void KivoWinningAnimationSVG::StartSequence(Action onComplete) {
    StopWaveTimers();
    reassemblePositions.clear();
    reassembleRotations.clear();
    KivoWinningAnimationCascade::StartSequence(std::move(onComplete));
}

// Timers go first, so that no wave starts tweens on cards whose sequence is being torn down.
void KivoWinningAnimationSVG::CancelSequence(bool performCallback, bool immediate) {
    StopWaveTimers();
    KivoWinningAnimationCascade::CancelSequence(performCallback, immediate);
}

void KivoWinningAnimationSVG::Cleanup(bool performCallback) {
    StopWaveTimers();
    KivoWinningAnimationCascade::Cleanup(performCallback);
}

// Works by address, so the argument must be a reference to an element of cardDestinations itself.
// A copy would give a meaningless index.
size_t KivoWinningAnimationSVG::IndexOf(const KivoWinningAnimationCardDestination& d) const {
    return static_cast<size_t>(&d - cardDestinations.data());
}

// Finds corner points that lie outside the playfield, then puts the cards at their starting
// places. With a 60 by 80 card at scale 1 the diagonal is 100 and c is about 141; a playfield 1000
// wide then gives fx of about 571, so the card's centre is some 71 units beyond the edge at 500.
void KivoWinningAnimationSVG::PositionCardsForBeginning() {
    Vector2 m{1, 1};
    // Starting from 1 means that figures with shrunken cards still get corners far enough out for
    // cards of normal size.
    for (const auto& d : cardDestinations) m = {std::max(m.x, d.scale.x), std::max(m.y, d.scale.y)};
    float c = m.magnitude() * Vector2(cardRect.width, cardRect.height).magnitude();
    float fx = (c + playfieldRect.width) / 2, fy = (c + playfieldRect.height) / 2;
    // Filled for every begin type, because MoveCardToEndPosition uses the same corners when the
    // cards leave.
    cornerSuitPositions = {{KivoCard::Suit::Spades, {-fx, fy}},
                           {KivoCard::Suit::Diamonds, {fx, fy}},
                           {KivoCard::Suit::Clubs, {-fx, -fy}},
                           {KivoCard::Suit::Hearts, {fx, -fy}}};
    for (auto& d : cardDestinations) {
        if (!d.card) continue;
        Transform& t = d.card->transform();
        Vector3 p = t.localPosition();
        if (beginType == BeginType::DEAL_CORNERS) {
            Vector2 corner = cornerSuitPositions[d.card->suit];
            t.setLocalPosition({corner.x, corner.y, p.z});
        } else if (beginType == BeginType::PINPOINT) {
            // The card starts as a point at the origin and keeps its depth and z scale. Begin
            // types without a branch here leave the card where it stands.
            t.setLocalPosition({0, 0, p.z});
            t.setLocalScale({0, 0, t.localScale().z});
        }
    }
    // Draws one scatter point and one turn about z for each destination. The points are still in
    // playfield coordinates here; BeginAnimation converts them.
    if (performanceType == PerformanceType::REASSEMBLE) {
        Random& random = Random::shared();
        for (size_t i = 0; i < cardDestinations.size(); ++i) {
            reassemblePositions[i] = {random.Range(playfieldRect.xMin(), playfieldRect.xMax()),
                                      random.Range(playfieldRect.yMin(), playfieldRect.yMax()),
                                      cardDestinations[i].position.z};
            reassembleRotations[i] = {0, 0, random.Range(0.0f, 360.0f)};
        }
    }
}

// Prepares the cards for their first flight, then lets the cascade launch it. The scatter points
// are converted in place, so this must run once for each PositionCardsForBeginning; a second pass
// would convert them again.
void KivoWinningAnimationSVG::BeginAnimation() {
    if (beginType == BeginType::DEAL_CORNERS)
        for (auto& d : cardDestinations)
            if (d.card) {
                d.card->FlipToSideRotationOnly(KivoCard::Side::Front);
                d.card->ResetScaleToNormal();
            }
    if (performanceType == PerformanceType::REASSEMBLE && nodeHierarchy) {
        Vector3 rootScale = nodeHierarchy->transform().localScale();
        for (auto& [i, point] : reassemblePositions) {
            const auto& d = cardDestinations[i];
            if (!d.destination) continue;
            // AnimateCardToDestination uses the point as a local position, so it is taken into the
            // destination's space first. An axis on which the root has no scale gives 0 instead of
            // a division by zero.
            Vector3 local = d.destination->InverseTransformPoint(point);
            point = {rootScale.x != 0 ? local.x / rootScale.x : 0, rootScale.y != 0 ? local.y / rootScale.y : 0,
                     local.z};
        }
    }
    KivoWinningAnimationCascade::BeginAnimation();
}

// True while the opening flight of a reassembling figure is under way. Once the beginning is
// complete, the same cards fly to their real places.
bool KivoWinningAnimationSVG::ReassembleScattering(const KivoWinningAnimationCardDestination& d) const {
    return performanceType == PerformanceType::REASSEMBLE && !beginAnimationComplete &&
           reassemblePositions.contains(IndexOf(d));
}

// Sends a scattering card to its random point and hands every other case to the cascade. Both
// rotation angles lie between 0 and 360, since the start is wrapped and the target was drawn from
// that range.
void KivoWinningAnimationSVG::AnimateCardToDestination(KivoWinningAnimationCardDestination& cardDestination,
                                                       float duration, float delay) {
    if (!ReassembleScattering(cardDestination) || !cardDestination.card) {
        KivoWinningAnimationCascade::AnimateCardToDestination(cardDestination, duration, delay);
        return;
    }
    size_t i = IndexOf(cardDestination);
    Transform& t = cardDestination.card->transform();
    AnimateToPosition(t.localPosition(), reassemblePositions[i], &t, duration, delay, TweenEasing::Linear);
    AnimateToRotation(Wrap360(t.localEulerAngles()), reassembleRotations[i], &t, duration, delay, true,
                      TweenEasing::Linear);
    AnimateToScale(t.localScale(), cardDestination.card->GetNormalScale(), &t, duration, delay, TweenEasing::Linear);
}

// Rounds to a whole number of repeats, never below one, so the callers can divide by the result:
// 2.6 gives 3, while 1.4 and 0.2 both give 1.
int KivoWinningAnimationSVG::RepeatsWithinLimit(float base) const {
    float n = Mathf::Round(base);
    return n < 2 ? 1 : static_cast<int>(n);
}

// Starts the performances that run on tweens or timers. Types without a case here are moved each
// frame by DoPerformanceUpdate, which needs the start position saved below.
void KivoWinningAnimationSVG::DoPerformanceAnimation() {
    if (!nodeHierarchy) {
        KivoLogger::LogError("KivoWinningAnimationSVG.DoPerformanceAnimation() node hierarchy is null, desc = " +
                             GetAdditionalDescription());
        return;
    }
    hierarchyStartPosition = nodeHierarchy->transform().localPosition();
    float a = availablePerformanceDuration();
    // True when the time allowed is shorter than the full celebration. Repeat counts are then cut
    // to whole numbers, so that a motion isn't broken off halfway.
    bool limited = HasTimeLimit() && timeLimit() < GetDuration();
    switch (performanceType) {
        case PerformanceType::REASSEMBLE:
            // Names the cascade's method outright to bypass the override, and uses 80 percent of
            // the time so that the finished figure can be seen.
            for (auto& d : cardDestinations) KivoWinningAnimationCascade::AnimateCardToDestination(d, a * 0.8f, 0);
            break;
        case PerformanceType::THROB: {
            // One beat lasts 1.25 seconds, half growing and half shrinking. With 3 seconds
            // available under a limit, 3 / 1.25 = 2.4 rounds to 2 beats of 1.5 seconds each.
            float d = 1.25f;
            if (limited) d = a / static_cast<float>(RepeatsWithinLimit(a / 1.25f));
            for (auto& dest : cardDestinations)
                if (dest.destination)
                    AnimateToScale(dest.scale, dest.scale * 1.225f, dest.destination, d / 2, 0, TweenEasing::SineOut,
                                   {}, PlayStyle::PingPong);
            break;
        }
        case PerformanceType::WAVE_SCALE:
        case PerformanceType::WAVE_ROTATE:
        case PerformanceType::WAVE_FLIP:
        case PerformanceType::WAVE_FLIP_3D:
            // The first wave must run before the loop, because DoWave may lower numWaves to suit a
            // time limit and the loop reads the new value. With three waves the timers fire at one
            // and two thirds of performanceDuration.
            DoWave();
            for (int i = 1; i < numWaves; ++i) {
                auto timer = MakeShared<KivoCountdownTimer>(
                    performanceDuration * static_cast<float>(i) / static_cast<float>(numWaves),
                    KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { DoWave(); }});
                waveTimers.push_back(timer);
                timer->Start();
            }
            break;
        case PerformanceType::SWING: {
            // Three full turns in the normal case. If a is half of performanceDuration, 3 * 0.5 =
            // 1.5 rounds to 2 turns, each lasting a / 2.
            int k = limited ? RepeatsWithinLimit(3 * a / performanceDuration) : 3;
            Transform& root = nodeHierarchy->transform();
            auto tween = AnimateToRotation(root.localEulerAngles(), {0, 0, 360}, &root, a / static_cast<float>(k), 0,
                                           false, TweenEasing::QuarticInOut, {}, PlayStyle::Loop);
            if (tween) tween->setRuntimeLimit(performanceDuration);
            break;
        }
        default:
            break;
    }
}

// Starts one move per card, delayed by the card's place along the scan, so that the figure
// ripples. Each call flips the direction, so successive waves run to and fro. An empty layout must
// return early, since the scan range is read from the first element.
void KivoWinningAnimationSVG::DoWave() {
    if (cardDestinations.empty()) return;
    auto scan = [this](const KivoWinningAnimationCardDestination& d) {
        return waveScanType == WaveScanType::SCAN_HORIZONTAL ? d.position.x : d.position.y;
    };
    float smallest = scan(cardDestinations.front()), largest = smallest;
    for (const auto& d : cardDestinations) smallest = std::min(smallest, scan(d)), largest = std::max(largest, scan(d));
    float range = largest - smallest;
    reverseWaveScan = !reverseWaveScan;
    float a = availablePerformanceDuration();
    if (HasTimeLimit() && timeLimit() < GetDuration()) numWaves = RepeatsWithinLimit(3 * a / performanceDuration);
    numWaves = std::max(numWaves, 1);
    // The spread leaves 0.8 seconds for the last card's own move. With a = 6 and three waves, s =
    // 2 - 0.8 = 1.2; a card at fraction 0.25 starts after 0.3 seconds, or after 0.9 in a reversed
    // wave. Very short waves give 0, and all cards move together.
    float s = std::max(a / static_cast<float>(numWaves) - 0.8f, 0.0f);
    for (size_t i = 0; i < cardDestinations.size(); ++i) {
        auto& d = cardDestinations[i];
        float fraction = waveScanType == WaveScanType::SCAN_ORDERING ? static_cast<float>(i) / 52.0f
                         : range > 0                                 ? (scan(d) - smallest) / range
                                                                     : 0.0f;  // one column: all at once
        float offset = s * fraction;
        // The clamp also covers scan ordering with more than 52 destinations, where the fraction
        // passes 1: those cards start with the end of the wave instead of after it.
        float delay = std::clamp(reverseWaveScan ? s - offset : offset, 0.0f, s);
        if (!d.destination) continue;
        // Tweens start from the layout's rotation and scale, not from the current ones, so
        // leftovers of an earlier wave don't add up.
        Vector3 euler = Wrap360(d.rotation.eulerAngles());
        switch (performanceType) {
            case PerformanceType::WAVE_SCALE:
                AnimateToScale(d.scale, d.scale * 1.5f, d.destination, 0.4f, delay, TweenEasing::Linear, {},
                               PlayStyle::PingPongOnce);
                break;
            case PerformanceType::WAVE_ROTATE:
                // A full turn brings the card back to its starting angle; its direction follows
                // the direction of the scan.
                AnimateToRotation(euler, euler + Vector3(0, 0, reverseWaveScan ? -360.0f : 360.0f), d.destination, 0.8f,
                                  delay, false, TweenEasing::Linear);
                break;
            case PerformanceType::WAVE_FLIP: {
                // Squeezing one axis to zero and back looks like a flip without turning the card
                // out of its plane.
                Vector3 to = flipOrientation ? Vector3(0, d.scale.y, d.scale.z) : Vector3(d.scale.x, 0, d.scale.z);
                AnimateToScale(d.scale, to, d.destination, 0.4f, delay, TweenEasing::Linear, {},
                               PlayStyle::PingPongOnce);
                break;
            }
            case PerformanceType::WAVE_FLIP_3D:
                AnimateToRotation(euler, euler + (flipOrientation ? Vector3(360, 0, 0) : Vector3(0, 360, 0)),
                                  d.destination, 0.4f, delay, false, TweenEasing::Linear);
                break;
            default:
                break;
        }
    }
}

// Moves the root for the travelling and tilting types, where t is the time since the performance
// began. The early return on a matters, because the branches divide by it.
void KivoWinningAnimationSVG::DoPerformanceUpdate(float deltaTime, float t) {
    if (!nodeHierarchy) return;
    Transform& root = nodeHierarchy->transform();
    float a = availablePerformanceDuration();
    if (a <= 0) return;
    Vector3 p = hierarchyStartPosition;
    bool limited = HasTimeLimit() && timeLimit() < GetDuration();
    switch (performanceType) {
        case PerformanceType::TRAVEL_SPIRAL: {
            float u = t / a;
            // The factor a cancels out, leaving 30 * t / performanceDuration radians. A shortened
            // spiral makes fewer turns at the same speed.
            float angle = u * 30 * a / performanceDuration;
            if (!spiralClockwise) angle = -angle;
            // The radius grows until halfway and then shrinks to 0, so the figure ends where it
            // started. With a shorter side of 600 it is 150 at u = 0.25 and 300 at u = 0.5.
            float r = std::min(playfieldRect.width, playfieldRect.height) * 0.5f * 2 * std::min(u, 1 - u);
            root.setLocalPosition({p.x + r * std::cos(angle), p.y + r * std::sin(angle), p.z});
            break;
        }
        case PerformanceType::TILT: {
            // Counts swings in halves, so the sine is back at zero and the figure upright when
            // time runs out. With a at 0.6 of performanceDuration, 4 * 0.6 = 2.4 rounds to 2,
            // which makes one full swing.
            float k = limited ? 0.5f * static_cast<float>(RepeatsWithinLimit(4 * a / performanceDuration)) : 2.0f;
            float theta = 10 * std::sin(2 * Mathf::PI * t / (a / k));
            float h = 2 * hierarchyBounds.extents.y;
            float turn = 2 * theta * Mathf::Deg2Rad;
            // Turns the vector (p.x, h) about a point one figure height below the start position.
            // For p.x = 0 and theta = 10 the turn is 20 degrees, and the root moves left by 0.34h
            // and down by 0.06h.
            Vector2 v{p.x * std::cos(turn) - h * std::sin(turn), p.x * std::sin(turn) + h * std::cos(turn)};
            root.setLocalPosition({v.x, p.y - h + v.y, p.z});
            root.setLocalEulerAngles({0, 0, std::atan2(v.y, v.x) * Mathf::Rad2Deg - 90});
            break;
        }
        case PerformanceType::TRAVEL_BOUNCE: {
            Vector3 q = root.localPosition();
            q.x += (travelMovingLeft ? -400.0f : 400.0f) * deltaTime;
            q.y += (travelMovingUp ? 400.0f : -400.0f) * deltaTime;
            float qx = hierarchyBounds.extents.x / 2, qy = hierarchyBounds.extents.y / 2;
            // A direction flips only while the figure is heading for that edge. Without this test,
            // a figure still past the edge on the next frame would turn back outwards and stick
            // there.
            if ((travelMovingLeft && q.x - qx < playfieldRect.xMin()) ||
                (!travelMovingLeft && q.x + qx > playfieldRect.xMax()))
                travelMovingLeft = !travelMovingLeft;
            if ((!travelMovingUp && q.y - qy < playfieldRect.yMin()) ||
                (travelMovingUp && q.y + qy > playfieldRect.yMax()))
                travelMovingUp = !travelMovingUp;
            root.setLocalPosition(q);
            break;
        }
        default:
            break;
    }
}

// Sends one card off according to the end type and returns the position tween, or null for a
// destination without a card. Distances of 1.4 times the playfield carry a card clear of it from
// any place inside.
Shared<KivoPositionTweener> KivoWinningAnimationSVG::MoveCardToEndPosition(KivoWinningAnimationCardDestination& d) {
    if (!d.card) return nullptr;
    size_t index = IndexOf(d);
    float duration = endDuration - 0.05f, delay = 0;
    float w = 1.4f * playfieldRect.width, h = 1.4f * playfieldRect.height;
    float sign = index % 2 == 0 ? 1.0f : -1.0f;
    Transform& t = d.card->transform();
    Vector3 from = t.localPosition(), to = from;
    Vector3 toScale = t.localScale();
    switch (endType) {
        case EndType::SPLIT_HORIZONTAL:
            to.x += sign * w;
            break;
        case EndType::SPLIT_VERTICAL:
            to.y += sign * h;
            break;
        case EndType::SPLIT_FOUR_WAYS:
            // The index modulo 4 gives the way out: 0 right, 1 left, 2 up, 3 down.
            if (index % 4 < 2)
                to.x += sign * w;
            else
                to.y += sign * h;
            break;
        case EndType::EXPLODE_CENTER: {
            Vector3 origin = nodeHierarchy ? nodeHierarchy->transform().position() : Vector3::zero();
            Vector3 dir = t.position() - origin;
            Vector2 flat{dir.x, dir.y};
            // A card exactly at the centre has no direction; it keeps a zero vector and stays put
            // instead of dividing by zero.
            if (flat.magnitude() > 0) flat = flat / flat.magnitude();
            float reach = std::sqrt(w * w + h * h);
            Transform* parent = t.parent();
            // The direction was measured in world space but the tween works in local space.
            // Converting the vector keeps the distance right under a turned or scaled parent.
            Vector3 move = parent ? parent->InverseTransformVector({flat.x * reach, flat.y * reach, 0})
                                  : Vector3(flat.x * reach, flat.y * reach, 0);
            to = {from.x + move.x, from.y + move.y, from.z};
            break;
        }
        case EndType::RAIN:
            to.y -= h;
            delay = Random::shared().Range(0.0f, 0.4f);
            // Gives back the longest random delay, so that even the last drop lands within
            // endDuration.
            duration -= 0.4f;
            break;
        case EndType::VANISHING_POINT: {
            Vector2 target = playfieldRect.center();
            // A bouncing figure may be anywhere when it ends, so its cards shrink towards the root
            // instead of the middle of the playfield.
            if (performanceType == PerformanceType::TRAVEL_BOUNCE && nodeHierarchy) {
                Vector3 rp = nodeHierarchy->transform().localPosition();
                target = {rp.x, rp.y};
            }
            to = {target.x, target.y, from.z};
            toScale = {0, 0, toScale.z};
            break;
        }
        case EndType::MOVE_TO_CORNERS: {
            Vector2 corner = cornerSuitPositions[d.card->suit];
            to = {corner.x, corner.y, from.z};
            break;
        }
    }
    auto scale = AnimateToScale(t.localScale(), toScale, &t, duration, delay, TweenEasing::Linear);
    // The position tween's callback finishes the scaling along with the movement. The weak
    // reference keeps that callback from prolonging the scale tween's life, and a tween that has
    // already gone is skipped.
    WeakShared<KivoScaleTweener> weakScale(scale);
    return AnimateToPosition(from, to, &t, duration, delay, TweenEasing::Linear, {this, [weakScale] {
                                                                                      if (auto s = weakScale.lock())
                                                                                          s->EndTween(true, true);
                                                                                  }});
}

std::string KivoWinningAnimationSVG::GetAdditionalDescription() const {
    return Format("(beginType={0},performType={1},endType={2},waveType={3})", EnumName(beginType),
                  EnumName(performanceType), EnumName(endType), EnumName(waveScanType));
}

// ---- drawn curve

KivoWinningAnimationSVGPath::KivoWinningAnimationSVGPath(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                         Rect argScreenRect, Rect argCardRect, std::string argSVGText,
                                                         float argStepSpeed, bool argCardsAlignWithPath)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      stepSpeedFactor(argStepSpeed),
      cardsAlignWithPath(argCardsAlignWithPath),
      svgText(std::move(argSVGText)) {
    endDuration = 0;
    beginDuration = 0;
    performanceDuration = PERFORMANCE_TIME;
    bezierCurvePath = KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(svgText, 1);
    // A drawing without curves is treated like one that failed to parse, so the other methods need
    // to test just for null.
    if (bezierCurvePath && bezierCurvePath->totalCurves() == 0) bezierCurvePath.reset();
    cardScale = KivoWinningAnimationSVGParser::ParseCardSize(svgText, cards, cardRect);
    cardDestinations.reserve(cards.size());
}

void KivoWinningAnimationSVGPath::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                             Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    // The card size follows the table's current cards; a second call replaces the line, not adds to it.
    cardScale = KivoWinningAnimationSVGParser::ParseCardSize(svgText, cards, cardRect);
    // With no curve the list stays empty, and StartSequence ends the celebration.
    cardDestinations.clear();
    if (!bezierCurvePath) return;
    size_t n = cards.size();
    for (size_t i = 0; i < n; ++i) {
        KivoWinningAnimationCardDestination d;
        d.name = Format("Card{0}", static_cast<int>(i));
        d.card = cards[i];
        d.scale = cardScale;
        Vector3 point, tangent;
        // Spaces the cards evenly by i / n, so 52 cards put card 13 at 0.25. The end of the path,
        // at 1, is left free, because on a closed curve it would coincide with card 0.
        bezierCurvePath->GetPointAndTanAlongPath(static_cast<float>(i) / static_cast<float>(n), point, tangent);
        d.position = point;
        cardDestinations.push_back(std::move(d));
    }
}

void KivoWinningAnimationSVGPath::StartSequence(Action onComplete) {
    if (!bezierCurvePath) {
        // Nothing to travel: end at once rather than stand the cards in a heap.
        KivoLogger::LogError("KivoWinningAnimationSVGPath: the drawing has no curve to follow");
        // Bypasses the cascade, whose start would begin moving cards. The sequence is marked as
        // running and then cancelled with the callback requested, so that it finishes through the
        // usual route.
        KivoWinningAnimationBase::StartSequence(std::move(onComplete));
        setIsRunning(true);
        CancelSequence(true, true);
        return;
    }
    KivoWinningAnimationCascade::StartSequence(std::move(onComplete));
    for (const Ref<KivoCard>& card : cards)
        if (card) {
            // Fading starts from opaque white, and the shadows are turned off for the whole run;
            // Cleanup reverses both.
            card->SetVertexColor(Color(1, 1, 1, 1));
            card->SetShadowVisibility(false);
        }
}

// Gathers all cards beyond the upper left corner of the playfield, using the same margin as the
// drawn figure.
void KivoWinningAnimationSVGPath::PositionCardsForBeginning() {
    Vector2 m{1, 1};
    for (const auto& d : cardDestinations) m = {std::max(m.x, d.scale.x), std::max(m.y, d.scale.y)};
    float c = m.magnitude() * Vector2(cardRect.width, cardRect.height).magnitude();
    for (auto& d : cardDestinations) {
        if (!d.card) continue;
        Transform& t = d.card->transform();
        t.setLocalPosition({-(c + playfieldRect.width) / 2, (c + playfieldRect.height) / 2, t.localPosition().z});
    }
}

// Fades the cards out one after another while DoPerformanceUpdate keeps them travelling. Under a
// shorter time limit the factor a shrinks delays and fade times alike: half of PERFORMANCE_TIME
// halves both.
void KivoWinningAnimationSVGPath::DoPerformanceAnimation() {
    float a = HasTimeLimit() && timeLimit() < GetDuration() ? timeLimit() / PERFORMANCE_TIME : 1.0f;
    size_t n = cardDestinations.size();
    for (size_t i = 0; i < n; ++i) {
        auto& d = cardDestinations[i];
        Shared<Mesh> mesh = d.card ? d.card->cardComponents.filter : nullptr;
        if (!mesh) continue;
        Color from = mesh->colors().empty() ? Color(1, 1, 1, 1) : Color(mesh->colors().front());
        Completed done;
        // The last card's fade carries the callback that ends the sequence. Its delay is the
        // longest when the stagger is positive, so by then the other cards have faded.
        if (i + 1 == n) done = {this, [this] { CancelSequence(true, true); }};
        AnimateToVertexColor(from, Color(1, 1, 1, 0), mesh, a * FADE_OUT_TIME,
                             a * (FADE_OUT_DELAY + FADE_OUT_STAGGER * static_cast<float>(i)), TweenEasing::IOSEaseInOut,
                             std::move(done));
    }
}

// Moves the whole line of cards along the curve and wraps each one round at the end.
void KivoWinningAnimationSVGPath::DoPerformanceUpdate(float, float t) {
    if (!bezierCurvePath) return;
    float f = stepSpeedFactor * t / performanceDuration;
    // Subtracting the floor keeps the fraction between 0 and 1 for negative speeds too: 2.3 gives
    // 0.3 and -0.25 gives 0.75. With f = 0.3, card 26 of 52 then sits at 0.8.
    f -= std::floor(f);
    size_t n = cardDestinations.size();
    for (size_t i = 0; i < n; ++i) {
        auto& d = cardDestinations[i];
        float u = f + static_cast<float>(i) / static_cast<float>(n);
        u -= std::floor(u);
        Vector3 point, tangent;
        bezierCurvePath->GetPointAndTanAlongPath(u, point, tangent);
        if (d.destination) d.destination->setLocalPosition(point);
        // The 90 degrees are taken off so that the card's upright axis follows the curve: a
        // tangent pointing straight up leaves the card unturned, one pointing right turns it by
        // -90.
        if (cardsAlignWithPath && d.card)
            d.card->transform().setLocalEulerAngles({0, 0, std::atan2(tangent.y, tangent.x) * Mathf::Rad2Deg - 90});
    }
}

void KivoWinningAnimationSVGPath::Cleanup(bool performCallback) {
    KivoWinningAnimationCascade::Cleanup(performCallback);
    for (auto& d : cardDestinations)
        if (d.card) {
            d.card->SetVertexColor(Color(1, 1, 1, 1));
            // The shadow follows the card's visibility, so a hidden card doesn't get one back.
            d.card->SetShadowVisibility(d.card->GetVisibility());
        }
}

// ---- registration

namespace {

using Asset = KivoWinningAnimationObject;

// The drawing's text; empty (logged) when the file is missing.
std::string ReadDrawing(const Asset& asset) {
    auto file = Resources::FindFileWithExtension(asset.textAsset, ".svg");
    if (!file) {
        KivoLogger::LogErrorFormat("{0}: no drawing at '{1}'", asset.name(), asset.textAsset);
        return {};
    }
    // Binary mode hands the text to the parsers byte for byte, without line-end conversion.
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const KivoWinningAnimationRegistration registration{[] {
    auto figure = [](bool legacy) {
        // The flag is captured by value, because the returned builder runs long after figure has
        // returned. Missing or empty drawings give null instead of a celebration, so users of the
        // builder have to expect that.
        return [legacy](const Asset& asset, const Asset::BuildArgs& a) -> Shared<KivoWinningAnimationBase> {
            std::string text = ReadDrawing(asset);
            if (text.empty()) return nullptr;
            return MakeShared<KivoWinningAnimationSVG>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                       std::move(text), legacy);
        };
    };
    Asset::RegisterAnimType(Asset::AnimType::SVG, figure(false));
    Asset::RegisterAnimType(Asset::AnimType::SVG_LEGACY, figure(true));
    // The curve's speed and card alignment come from the asset, so one drawing can serve several
    // variants.
    Asset::RegisterAnimType(Asset::AnimType::SVG_PATH,
                            [](const Asset& asset, const Asset::BuildArgs& a) -> Shared<KivoWinningAnimationBase> {
                                std::string text = ReadDrawing(asset);
                                if (text.empty()) return nullptr;
                                return MakeShared<KivoWinningAnimationSVGPath>(
                                    a.deck, a.playfieldRect, a.screenRect, a.cardRect, std::move(text),
                                    asset.stepSpeedFactor, asset.cardsAlignWithPath);
                            });
}};

}  // namespace
