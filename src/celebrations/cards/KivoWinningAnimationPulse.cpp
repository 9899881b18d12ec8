/*
 * Plays card animations as a counted series of beats. StartSequence prepares the cards and calls
 * OnPulse, which advances currentPulse, lets the concrete class hand out tweens in DoPulse and
 * sets a timer for the next beat. Three maps hold at most one running tween per card for position,
 * scale and vertex colour, and StartTween replaces the old one. The last beat serves as the exit,
 * both in a normal run and after a soft cancel; the beat after it leads to Cleanup, which restores
 * colour and scale.
 */
#include "celebrations/cards/KivoWinningAnimationPulse.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoMeshComponents.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Random.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;

const KivoWinningAnimationRegistration registration{[] {
    using H = Object::HardCodedAnimType;
    Object::RegisterHardCodedAnimType(H::FALL_DOWN, Object::PlainBuilder<KivoWinningAnimationFallDown>());
    Object::RegisterHardCodedAnimType(H::FALL_ZIGZAG, Object::PlainBuilder<KivoWinningAnimationFallZigZag>());
    Object::RegisterHardCodedAnimType(H::RANDOM_ZOOM_OUT, Object::PlainBuilder<KivoWinningAnimationRandomZoomOut>());
    Object::RegisterHardCodedAnimType(H::SQUARE_ZOOM_IN, Object::PlainBuilder<KivoWinningAnimationSquareZoomIn>());
    Object::RegisterHardCodedAnimType(H::RANDOM_POINTS, [](const Object& o, const Object::BuildArgs& a) -> Built {
        return MakeShared<KivoWinningAnimationRandomPoints>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                            o.shrinkAtEnd);
    });
}};

const Color OPAQUE_WHITE{1, 1, 1, 1};

}  // namespace

KivoWinningAnimationPulse::KivoWinningAnimationPulse(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                     Rect argCardRect)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // Created here without being started, so that later code can call Stop on pulseTimer without a
    // null check.
    pulseTimer = MakeShared<KivoCountdownTimer>(
        0.0f, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { OnPulse(); }});
    // With a deck, its model deck replaces whatever the base class put into cards. The order taken
    // here is the index order that the DoPulse methods work with.
    if (deck) {
        cards.clear();
        for (KivoCard* card : deck->GetModelDeck())
            if (card) cards.emplace_back(card);
    }
}

KivoWinningAnimationPulse::~KivoWinningAnimationPulse() {
    if (pulseTimer) pulseTimer->Stop();
}

void KivoWinningAnimationPulse::StartSequence(Action onComplete) {
    if (isRunning()) return;
    KivoWinningAnimationBase::StartSequence(std::move(onComplete));
    setIsRunning(true);
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        card->FlipToSideRotationOnly(KivoCard::Side::Front);
        card->SetVertexColor(OPAQUE_WHITE);
    }
    // Must come before the first beat, since a position tween takes the card's place at that
    // moment as its start.
    PositionCardsForStartSequence();
    currentPulse = 0;
    nextPulseDue_ = Time::realtimeSinceStartup();
    OnPulse();
}

void KivoWinningAnimationPulse::OnPulse() {
    // The beat keeps to its own schedule: a timer only fires on a frame, so the time it ran over
    // is taken off the next wait, and beats shorter than a frame are played together.
    double now = Time::realtimeSinceStartup();
    for (;;) {
        ++currentPulse;
        if (currentPulse > pulseCount()) {
            CancelSequence(true, true);
            return;
        }
        // Cleared before the last beat is played, so the run counts as over while its exit is
        // still moving. A soft cancel arriving then goes straight to Cleanup instead of playing
        // the exit again.
        if (currentPulse == pulseCount()) setIsRunning(false);
        DoPulse();
        // The duration is asked for after DoPulse and belongs to the beat just played, so it may
        // differ from beat to beat. With beats of 0.5 seconds and a timer 0.02 late, the next wait
        // is 0.48.
        nextPulseDue_ += pulseDuration();
        if (nextPulseDue_ > now) break;
    }
    // A fresh countdown each beat: a stopped timer may still be on its way out of the manager.
    pulseTimer->Stop();
    pulseTimer = MakeShared<KivoCountdownTimer>(
        static_cast<float>(nextPulseDue_ - now),
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { OnPulse(); }});
    pulseTimer->Start();
}

// A soft cancel of a running sequence skips ahead to the last beat and lets the timer finish. An
// immediate cancel, or one that comes when the run is already off, cleans up at once.
void KivoWinningAnimationPulse::CancelSequence(bool performCallback, bool immediate) {
    if (isRunning() || immediate) EndAllTweens();
    pulseTimer->Stop();
    bool wasRunning = isRunning();
    setIsRunning(false);
    if (wasRunning && !immediate) {
        // The last pulse is the exit; the beat then ends the run one pulse later.
        currentPulse = pulseCount() - 1;
        // The old due time may still lie ahead; without this reset the rest of the interrupted
        // beat would be added to the exit's wait.
        nextPulseDue_ = Time::realtimeSinceStartup();
        OnPulse();
    }
    if (immediate || !wasRunning) Cleanup(performCallback);
}

void KivoWinningAnimationPulse::Cleanup(bool performCallback) {
    pulseTimer->Stop();
    EndAllTweens();
    if (deck) TakeDeckCards();
    KivoWinningAnimationBase::Cleanup(performCallback);
    // The exits may leave cards shrunk to nothing or transparent. The reset comes after the tweens
    // have ended, as a running one would overwrite it.
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        card->SetVertexColor(OPAQUE_WHITE);
        card->ResetScaleToNormal();
    }
}

void KivoWinningAnimationPulse::EndAllTweens() {
    CleanupMappingCollection(positionTweeners);
    CleanupMappingCollection(scaleTweeners);
    CleanupMappingCollection(vertexColorTweeners);
}

void KivoWinningAnimationPulse::CleanupMappingCollection(TweenMap& map) {
    std::vector<Shared<KivoTweenerBase>> running;
    // The tweens are copied out and the map emptied before the first Remove, because removing a
    // tween can call the handler from StartTween, which edits this same map. With the map empty it
    // finds no entry and returns.
    map.FillWithSeconds(running);
    map.Clear();
    for (auto& t : running)
        if (t) t->Remove(fastForwardTweenersOnCancel, true);
}

// The previous tween's entry goes before the tween itself is removed, for the same reason. The
// handlers keep a reference to map, so it must be a member that lives as long as this object.
void KivoWinningAnimationPulse::StartTween(TweenMap& map, KivoCard& card, const Shared<KivoTweenerBase>& tween,
                                           bool fastForwardPrevious) {
    KivoCard* key = &card;
    if (map.ContainsFirst(key)) {
        Shared<KivoTweenerBase> previous;
        map.GetSecond(key, previous);
        map.RemoveFirst(key);
        if (previous) previous->Remove(fastForwardPrevious, true);
    }
    // Out of the map once it ends, or once the pool takes it back.
    auto forget = [&map, key](KivoTweenerBase& ended) {
        if (!map.ContainsFirst(key)) return;
        Shared<KivoTweenerBase> current;
        map.GetSecond(key, current);
        // Compared by address, so the late end of a replaced tween does not drop its successor
        // from the map.
        if (current.get() == &ended) map.RemoveFirst(key);
    };
    // The completion callback gets no argument, so it needs the tween captured. A raw pointer is
    // used because a shared one would let the tween keep itself alive through its own handler.
    KivoTweenerBase* raw = tween.get();
    tween->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{this, [forget, raw] { forget(*raw); }};
    tween->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, forget};
    map.Add(key, tween);
    tween->Start();
}

void KivoWinningAnimationPulse::AnimateCardPosition(KivoCard& card, Vector3 destination, float duration,
                                                    TweenEasing easing, bool fastForwardPreviousTweener) {
    Transform& t = card.transform();
    auto tween = KivoPositionTweener::GetPooledTween(t.localPosition(), destination, Ref<Transform>(&t), false,
                                                     duration, 0, easing);
    StartTween(positionTweeners, card, tween, fastForwardPreviousTweener);
}

void KivoWinningAnimationPulse::AnimateCardScale(KivoCard& card, Vector3 scale, float duration, TweenEasing easing,
                                                 bool fastForwardPreviousTweener) {
    Transform& t = card.transform();
    auto tween =
        KivoScaleTweener::GetPooledTween(t.localScale(), scale, Ref<Transform>(&t), false, duration, 0, easing);
    StartTween(scaleTweeners, card, tween, fastForwardPreviousTweener);
}

void KivoWinningAnimationPulse::AnimateCardVertexColor(KivoCard& card, Color color, float duration, TweenEasing easing,
                                                       bool fastForwardPreviousTweener) {
    Shared<Mesh> mesh = card.cardComponents.filter;
    if (!mesh) return;
    // The first vertex stands for the whole card; a mesh without colours counts as opaque white.
    Color from = mesh->colors().empty() ? OPAQUE_WHITE : static_cast<Color>(mesh->colors().front());
    auto tween = KivoVertexColorTweener::GetPooledTween(from, color, mesh, duration, 0, easing);
    StartTween(vertexColorTweeners, card, tween, fastForwardPreviousTweener);
}

// Keeps half a card free at the edges, so the whole card is visible: on a screen from 0 to 10 with
// a card 2 wide, x lies between 1 and 9.
Vector3 KivoWinningAnimationPulse::RandomPointInScreen(float z) const {
    Random& random = Random::shared();
    float x = random.Range(screenRect.x + cardRect.width / 2, screenRect.x + screenRect.width - cardRect.width / 2);
    float y = random.Range(screenRect.y + cardRect.height / 2, screenRect.y + screenRect.height - cardRect.height / 2);
    return {x, y, z};
}

// The two limits are not symmetrical: at the top the card is still fully visible, at the bottom it
// is just out of sight. With y from 0 to 20 and a card 2 high they are 19 and -1.
float KivoWinningAnimationPulse::ScreenTop() const { return screenRect.y + screenRect.height - cardRect.height / 2; }

float KivoWinningAnimationPulse::ScreenBottom() const { return screenRect.y - cardRect.height / 2; }

// ---- fall down

void KivoWinningAnimationFallDown::DoPulse() {
    Random& random = Random::shared();
    for (size_t i = 0; i < cards.size(); ++i) {
        Ref<KivoCard> card = cards[i];
        if (!card) continue;
        Vector3 p = card->transform().localPosition();
        if (currentPulse == 1) {
            Vector3 top = RandomPointInScreen(p.z);
            AnimateCardPosition(*card, {top.x, ScreenTop(), p.z}, pulseDuration(), TweenEasing::IOSEaseInOut, false);
        } else if (currentPulse < 6) {
            // The drop grows with the index, which pulls the cards apart: a draw of 3 moves card 5
            // down by 30, while card 0 stays where it is until beat 6.
            float drop = static_cast<float>(random.Range(0, 10)) * 2.0f * static_cast<float>(i);
            AnimateCardPosition(*card, {p.x, p.y - drop, p.z}, pulseDuration(), TweenEasing::Linear, false);
        } else {
            AnimateCardPosition(*card, {p.x, ScreenBottom(), p.z}, pulseDuration(), TweenEasing::Linear, false);
        }
    }
}

// ---- fall zig-zag

void KivoWinningAnimationFallZigZag::PositionCardsForStartSequence() {
    float x = screenRect.x + screenRect.width / 2;
    // Half a card above the upper edge, so the cards wait out of sight until their first move.
    float y = screenRect.y + screenRect.height + cardRect.height / 2;
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        Transform& t = card->transform();
        t.setLocalPosition({x, y, t.position().z});
    }
}

void KivoWinningAnimationFallZigZag::DoPulse() {
    int count = static_cast<int>(cards.size());
    int p = currentPulse;
    bool last = p == pulseCount();
    // A window of cards slides along with the beat: card p enters at the top and card p -
    // PULSE_LAG leaves at the bottom. While lead is negative no card leaves. On the last beat the
    // window opens back to card 0, so that stragglers are sent down too.
    int lead = last ? 0 : p - PULSE_LAG;
    int first = std::max(lead, 0);
    int lastIndex = std::min(p, count - 1);
    float step = 0.4f * std::max(screenRect.width, screenRect.height);
    Random& random = Random::shared();
    for (int i = first; i <= lastIndex; ++i) {
        Ref<KivoCard> card = cards[static_cast<size_t>(i)];
        if (!card) continue;
        Vector3 at = card->transform().localPosition();
        float x = RandomPointInScreen(at.z).x;
        // A card moves once in STAGGER_INTERVAL beats, and its tween lasts just as long, so one
        // leg ends as the next begins. With an interval of 3, card 4 enters on beat 4 and turns on
        // beats 7 and 10.
        bool onBeat = p % STAGGER_INTERVAL == i % STAGGER_INTERVAL;
        float y;
        bool moves;
        if (i == lead || last) {
            y = ScreenBottom();
            moves = last || onBeat;
        } else {
            y = i == p ? ScreenTop() : at.y - random.Range(0.0f, step);
            moves = onBeat;
        }
        if (moves)
            AnimateCardPosition(*card, {x, y, at.z}, STAGGER_INTERVAL * pulseDuration(), TweenEasing::Linear, false);
    }
}

// ---- random points

KivoWinningAnimationRandomPoints::KivoWinningAnimationRandomPoints(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                   Rect argScreenRect, Rect argCardRect,
                                                                   bool argShrinkAtEnd)
    : KivoWinningAnimationPulse(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      shrinkAtEnd(argShrinkAtEnd) {}

void KivoWinningAnimationRandomPoints::DoPulse() {
    float duration = pulseDuration();
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        AnimateCardPosition(*card, RandomPointInScreen(card->transform().localPosition().z), duration,
                            TweenEasing::IOSEaseInOut, false);
        // The shrink or fade runs alongside this beat's move, as scale and colour have maps of
        // their own.
        if (currentPulse != 4) continue;
        if (shrinkAtEnd)
            AnimateCardScale(*card, Vector3::zero(), duration, TweenEasing::IOSEaseInOut, false);
        else
            AnimateCardVertexColor(*card, Color(1, 1, 1, 0), duration, TweenEasing::IOSEaseInOut, false);
    }
}

// ---- random zoom-out

void KivoWinningAnimationRandomZoomOut::DoPulse() {
    float duration = pulseDuration();
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        float z = card->transform().localPosition().z;
        if (currentPulse < 3) {
            AnimateCardPosition(*card, RandomPointInScreen(z), duration, TweenEasing::IOSEaseInOut, false);
        } else {
            AnimateCardPosition(*card, {0, 0, z}, duration, TweenEasing::IOSEaseInOut, false);
            AnimateCardScale(*card, Vector3::zero(), duration, TweenEasing::IOSEaseInOut, false);
        }
    }
}

// ---- square zoom-in

KivoWinningAnimationSquareZoomIn::KivoWinningAnimationSquareZoomIn(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                   Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationPulse(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    // Tweens ended by a cancel or cleanup jump to their end values instead of stopping halfway.
    fastForwardTweenersOnCancel = true;
}

float KivoWinningAnimationSquareZoomIn::GetDuration() const {
    return static_cast<float>(pulseCount()) * BASE_PULSE_DURATION + CARD_INTRO_TWEEN_DURATION + FINAL_PULSE_DURATION;
}

// Sets the overrun against the intro and final tweens alone, since the short beats keep their
// length. If those two take 2 seconds together and a full run of 6 must fit into 5, the scale is 1
// - 1 / 2 = 0.5.
float KivoWinningAnimationSquareZoomIn::TimeScale() const {
    float full = GetDuration();
    if (!HasTimeLimit() || timeLimit() >= full) return 1.0f;
    return 1.0f - (full - timeLimit()) / (CARD_INTRO_TWEEN_DURATION + FINAL_PULSE_DURATION);
}

// With 10 cards, beats 1 to 9 are short, beat 10 also waits for the last card's intro to arrive,
// and later beats last as long as the final flight.
float KivoWinningAnimationSquareZoomIn::pulseDuration() const {
    int n = static_cast<int>(cards.size());
    if (currentPulse < n) return BASE_PULSE_DURATION;
    if (currentPulse == n) return IntroDuration() + BASE_PULSE_DURATION;
    return FinalDuration();
}

float KivoWinningAnimationSquareZoomIn::GetCancelDuration() const {
    if (HasTimeLimit() && timeLimit() < GetDuration()) return 0;
    return FinalDuration();
}

// Cards that have not been brought in yet are put in the centre as well, so the exit starts from
// one full stack. z falls with the index, as it does in the intro.
void KivoWinningAnimationSquareZoomIn::CancelSequence(bool performCallback, bool immediate) {
    if (isRunning() && !immediate) {
        int n = static_cast<int>(cards.size());
        for (int i = 0; i < n; ++i)
            if (Ref<KivoCard> card = cards[static_cast<size_t>(i)])
                card->transform().setLocalPosition({0, 0, static_cast<float>(n - i)});
    }
    KivoWinningAnimationPulse::CancelSequence(performCallback, immediate);
}

void KivoWinningAnimationSquareZoomIn::DoPulse() {
    int n = static_cast<int>(cards.size());
    int p = currentPulse;
    if (p <= n) {
        if (Ref<KivoCard> card = cards[static_cast<size_t>(p - 1)])
            AnimateCardPosition(*card, {0, 0, static_cast<float>(pulseCount() - p)}, IntroDuration(),
                                TweenEasing::IOSEaseInOut, false);
        return;
    }
    // Spreads the cards round a rectangle half a card outside the screen, a quarter to a side,
    // clockwise from the upper left. With 8 cards s is 2: cards 0 and 1 go to the top, 2 and 3
    // right, 4 and 5 to the bottom, 6 and 7 left. The minimum of 1 avoids a division by zero with
    // fewer than 4 cards.
    int s = std::max(1, n / 4);
    float left = screenRect.x - cardRect.width / 2, right = screenRect.x + screenRect.width + cardRect.width / 2;
    float bottom = screenRect.y - cardRect.height / 2, top = screenRect.y + screenRect.height + cardRect.height / 2;
    float h = std::abs(right - left) / static_cast<float>(s);
    float v = std::abs(top - bottom) / static_cast<float>(s);
    for (int i = 0; i < n; ++i) {
        Ref<KivoCard> card = cards[static_cast<size_t>(i)];
        if (!card) continue;
        float fi = static_cast<float>(i), fs = static_cast<float>(s);
        Vector2 to;
        if (i < s)
            to = {left + h * fi, top};
        else if (i < 2 * s)
            to = {right, top - v * (fi - fs)};
        else if (i < 3 * s)
            to = {right - h * (fi - 2 * fs), bottom};
        else
            to = {left, bottom + v * (fi - 3 * fs)};
        float z = card->transform().localPosition().z;
        AnimateCardPosition(*card, {to.x, to.y, z}, FinalDuration(), TweenEasing::IOSEaseInOut, true);
    }
}
