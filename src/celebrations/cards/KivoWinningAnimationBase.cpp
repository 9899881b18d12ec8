/*
 * Holds what the winning animations share: the deck's cards, the completion callback, the timers
 * and the faces lent to undealt cards. StartSequence dresses and shows the cards, hides the HUD
 * and starts the time limit; a derived class then runs its motion and comes back through Cleanup,
 * which reports completion and undoes those steps. Both timers lead there as well, one directly
 * and one through CancelSequence. At the end stands an animation without any motion, which hides
 * the cards and waits out its time limit.
 */
#include "celebrations/cards/KivoWinningAnimationBase.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "ui/manager/KivoUIManager.h"

namespace {

KivoGameLogic* CurrentGameLogic() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->gameLogicBase() : nullptr;
}

// Takes the pointer by reference so that the member itself is emptied. An empty timer is fine.
void StopTimer(Shared<KivoTimerBase>& timer) {
    if (timer) timer->Stop();
    timer = nullptr;
}

// Draws `card` with the front of `face` in its own suit; its rank is only borrowed for the lookup.
void ShowFront(KivoCard& card, KivoCard::Rank face, KivoCardLoader* loader) {
    KivoGameLogic* logic = CurrentGameLogic();
    KivoCardFaceDefinition* definition = logic ? logic->CurrentCardFace().get() : nullptr;
    if (!loader || !definition) return;
    KivoPlayfield* playfield = logic->playfieldBase();
    const float ratio = playfield ? playfield->GetCardWidthHeightRatio() : -1;
    // The loader is handed the card itself, so the wanted rank has to sit on it during the call.
    // It must be put back straight after, or the game would go on with the wrong rank.
    const KivoCard::Rank own = card.rank;
    card.SetRankAndSuit(face, card.suit);
    loader->SetCardImage(card, KivoCard::Side::Front, definition, ratio, 1);
    card.SetRankAndSuit(own, card.suit);
}

}  // namespace

// ---- destination

void KivoWinningAnimationCardDestination::PlaceOnCircle(Vector3 center, float radius, float angle) {
    PlaceOnCircle(center, radius, angle, position, rotation);
}

void KivoWinningAnimationCardDestination::PlaceOnCircle(Vector3 center, float radius, float angle, Vector3& outPosition,
                                                        Quaternion& outRotation) {
    // The added 90 degrees put angle 0 at the top, and angles grow counterclockwise. With centre
    // (0, 0) and radius 10, angle 0 gives (0, 10) upright and angle 90 gives (-10, 0) turned by
    // 90, so a card's top points outward. The centre's z is not used.
    float a = (angle + 90.0f) * Mathf::Deg2Rad;
    outPosition = Vector3(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius, 0);
    outRotation = Quaternion::AngleAxis(angle, Vector3(0, 0, 1));
}

// ---- base

KivoWinningAnimationBase::KivoWinningAnimationBase(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                   Rect argCardRect)
    : deck(std::move(argDeck)), playfieldRect(argPlayfieldRect), screenRect(argScreenRect), cardRect(argCardRect) {
    TakeDeckCards();
    isPortrait = screenRect.width < screenRect.height;
}

// The timer callbacks capture this object, so they must not fire after it is gone. Undressing
// returns the borrowed faces even if Cleanup never ran.
KivoWinningAnimationBase::~KivoWinningAnimationBase() {
    UndressCards();
    if (animTimer) animTimer->Stop();
    if (animTimeLimitTimer) animTimeLimitTimer->Stop();
}

// Leaves out null cards, which the sort comparisons rely on, as they dereference without a test.
// Without a deck the list ends up empty.
void KivoWinningAnimationBase::TakeDeckCards() {
    cards.clear();
    if (deck)
        for (const Ref<KivoCard>& card : deck->myCards)
            if (card) cards.push_back(card);
}

float KivoWinningAnimationBase::GameTimeNow() { return static_cast<float>(Time::time()); }

void KivoWinningAnimationBase::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                          Rect argScreenRect, Rect argCardRect) {
    (void)foundations;
    deck = std::move(argDeck);
    // Needs the new deck, so it follows the assignment above.
    TakeDeckCards();
    playfieldRect = argPlayfieldRect;
    screenRect = argScreenRect;
    cardRect = argCardRect;
    isPortrait = screenRect.width < screenRect.height;
}

// Does not set the running flag; that is left to the derived class.
void KivoWinningAnimationBase::StartSequence(Action argOnComplete) {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
        manager->AddFrameRateLimiterBlocker({this, &KivoWinningAnimationBase::WinningAnimationFrameRateBlocker});
    delOnAnimationDone = std::move(argOnComplete);
    // Comes before the cards are shown, so that undealt cards do not appear with their own faces.
    DressUndealtCards();
    SetAllCardsVisibility(true, false);
    ResetAllCardsRotation();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && !isDisplayingPreview()) ui->ShowHUD(false);
    StartAnimationTimeLimitTimer();
    if (ui && ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(true, true, 0.25f);
}

// Derived classes that override this call it for the shared part. The callback runs before the
// timers are stopped and the cards hidden, so it must not start this same object again: the lines
// after it would clear the new callback and timers.
void KivoWinningAnimationBase::Cleanup(bool performCallback) {
    isRunning_ = false;
    if (performCallback && delOnAnimationDone.isSet()) {
        // Moved out and cleared before the call, so that a Cleanup reached from within the
        // callback cannot report completion twice.
        Action done = std::move(delOnAnimationDone);
        delOnAnimationDone = {};
        done();
    }
    delOnAnimationDone = {};
    StopTimer(animTimer);
    // Without this, the time limit could still fire and cancel an animation that has already
    // ended.
    StopTimer(animTimeLimitTimer);
    SetAllCardsVisibility(false, false);
    UndressCards();
    // A preview did not hide the HUD in StartSequence, so there is nothing to bring back.
    if (!isDisplayingPreview()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
            bool keepHidden = false;
            if (KivoGameLogic* logic = CurrentGameLogic())
                if (Shared<KivoDealBase> deal = logic->currDealBase()) {
                    using Type = KivoDealBase::Type;
                    keepHidden = deal->type == Type::WeeklyEvent || deal->type == Type::HolidayEvent ||
                                 deal->type == Type::TravelEvent || deal->type == Type::TravelSouvenirEvent;
                }
            // With tap to skip on, the crown that follows keeps the HUD hidden under its overlay.
            if (KivoGameLogic* logic = CurrentGameLogic(); logic && ui->IsTapToSkipWinAnimEnabled())
                if (KivoWinningSequenceQueue* queue = logic->_winningSequencesQueue.get())
                    keepHidden = keepHidden || dynamic_cast<KivoCrownVictoryAnimationSequence*>(
                                                   queue->currWinningSequence().get()) != nullptr;
            if (!keepHidden) ui->ShowHUD(true);
        }
    }
    // Has to name the same object and method pair that StartSequence added.
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
        manager->RemoveFrameRateLimiterBlocker({this, &KivoWinningAnimationBase::WinningAnimationFrameRateBlocker});
}

void KivoWinningAnimationBase::DoUpdate(KivoTimeVals timeVals) { (void)timeVals; }

// Changes just what is seen. The timers keep running and the callback stays pending until Cleanup.
void KivoWinningAnimationBase::SkipSequence() {
    for (const Ref<KivoCard>& card : cards)
        if (card) card->SetVisibility(false, true);
    if (!isDisplayingPreview())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowHUD(true);
}

void KivoWinningAnimationBase::StartAnimationTimer(float duration) {
    StopTimer(animTimer);
    // Cleanup is virtual, so the derived class's version runs when the time is up. A timer from an
    // earlier call is stopped first, which leaves one at a time.
    animTimer = MakeShared<KivoCountdownTimer>(
        duration, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { Cleanup(true); }});
    animTimer->Start();
}

void KivoWinningAnimationBase::StartAnimationTimeLimitTimer() {
    if (!HasTimeLimit()) return;
    StopTimer(animTimeLimitTimer);
    // Fires early enough for the cancelling itself to fit within the limit: a limit of 10 s with a
    // cancel duration of 2 s fires at 8 s. A cancel duration longer than the limit gives 0.
    animTimeLimitTimer = MakeShared<KivoCountdownTimer>(
        std::max(0.0f, timeLimit_ - GetCancelDuration()),
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { CancelSequence(true, false); }});
    animTimeLimitTimer->Start();
}

// ---- card helpers

void KivoWinningAnimationBase::SetAllCardsVisibility(bool argVisibility, bool argShadowVisibility) {
    // During a running game the cards belong to the player's table, so nothing is changed then,
    // not even by the hiding in Cleanup. A preview is exempt.
    if (!isDisplayingPreview())
        if (KivoGameLogic* logic = CurrentGameLogic(); logic && logic->IsGameInProgress()) return;
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        card->SetVisibility(argVisibility, false);
        card->SetShadowVisibility(argShadowVisibility);
    }
}

void KivoWinningAnimationBase::ResetAllCardsRotation() {
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        card->SetNormalRotationZ(0);
        card->ResetRotation();
    }
}

void KivoWinningAnimationBase::FlipAllCardsToFront() {
    for (const Ref<KivoCard>& card : cards)
        if (card) {
            // A face-down card's resting rotation is its back; the celebration shows every face.
            card->SetSideShownDataOnly(KivoCard::Side::Front);
            card->FlipToSideRotationOnly(KivoCard::Side::Front);
        }
}

void KivoWinningAnimationBase::ResetAllCardsScaleToNormal() {
    for (const Ref<KivoCard>& card : cards)
        if (card) card->ResetScaleToNormal();
}

// Spreads the cards in depth from 50 downward in steps of 0.1, so 52 cards end at 44.9. Ascending
// gives 50 to the first card of the list, otherwise the last one gets it. Local x and y are kept.
void KivoWinningAnimationBase::ReorderZValues(bool ascending) {
    float z = 50.0f;
    auto place = [&z](const Ref<KivoCard>& card) {
        if (!card) return;
        Transform& t = card->transform();
        Vector3 p = t.localPosition();
        t.setLocalPosition({p.x, p.y, z});
        z -= 0.1f;
    };
    if (ascending)
        std::for_each(cards.begin(), cards.end(), place);
    else
        std::for_each(cards.rbegin(), cards.rend(), place);
}

// The sorts go by the face a card shows, so that an undealt card falls in with the face it wears.
void KivoWinningAnimationBase::SortCardsByRank() {
    bool aceToKing = sortCardsAceToKing;
    std::stable_sort(cards.begin(), cards.end(), [this, aceToKing](const Ref<KivoCard>& a, const Ref<KivoCard>& b) {
        int rank = static_cast<int>(FaceRank(*a)) - static_cast<int>(FaceRank(*b));
        int suit = static_cast<int>(a->suit) - static_cast<int>(b->suit);
        // King first with suits in order, or Ace first with suits reversed.
        int order = aceToKing ? rank * 13 - suit : -rank * 13 + suit;
        return order < 0;
    });
}

void KivoWinningAnimationBase::SortCardsBySuit() {
    // Higher suit values come first, and within a suit the ranks rise. Even 12 ranks cannot
    // outweigh one suit, as -13 + 12 is still below zero. The sort is stable, so cards that show
    // the same face keep their order.
    std::stable_sort(cards.begin(), cards.end(), [this](const Ref<KivoCard>& a, const Ref<KivoCard>& b) {
        int suit = static_cast<int>(b->suit) - static_cast<int>(a->suit);
        int rank = static_cast<int>(FaceRank(*a)) - static_cast<int>(FaceRank(*b));
        return suit * 13 + rank < 0;
    });
}

// ---- faces

KivoCard::Rank KivoWinningAnimationBase::FaceRank(const KivoCard& card) const {
    // The card's own rank is never changed for long, so the lent face has to be looked up here.
    for (const DressedCard& dressed : dressedCards_)
        if (dressed.card.get() == &card) return dressed.face;
    return card.rank;
}

void KivoWinningAnimationBase::DressUndealtCards() {
    // Clears an earlier dressing, so that a restart does not list a card twice.
    UndressCards();
    // Each suit's undealt cards take its dealt faces in turn, so every face flies about twice
    // and a figure grouped by suit keeps its colours.
    static constexpr KivoCard::Rank dealt[] = {KivoCard::Rank::Nine,  KivoCard::Rank::Ten,  KivoCard::Rank::Jack,
                                               KivoCard::Rank::Queen, KivoCard::Rank::King, KivoCard::Rank::Ace};
    size_t next[static_cast<int>(KivoCard::Suit::Total)] = {};
    KivoCardLoader* loader = deck ? deck->cardLoader : nullptr;
    for (const Ref<KivoCard>& card : cards) {
        if (!card || IsDealtRank(card->rank)) continue;
        const int suit = static_cast<int>(card->suit);
        // One counter per suit; a suit value outside the range uses slot 0 instead of running past
        // the array.
        size_t& n = next[suit > 0 && suit < static_cast<int>(KivoCard::Suit::Total) ? suit : 0];
        // Wraps after six faces, so a suit's first undealt card gets the Nine, the sixth the Ace
        // and the seventh the Nine again.
        const KivoCard::Rank face = dealt[n++ % std::size(dealt)];
        dressedCards_.push_back({card, face});
        ShowFront(*card, face, loader);
    }
}

// Redraws the cards by their own rank. The list is emptied afterwards, so a further call has no
// effect.
void KivoWinningAnimationBase::UndressCards() {
    KivoCardLoader* loader = deck ? deck->cardLoader : nullptr;
    for (const DressedCard& dressed : dressedCards_)
        if (dressed.card) ShowFront(*dressed.card, dressed.card->rank, loader);
    dressedCards_.clear();
}

// ---- empty

KivoWinningAnimationEmpty::KivoWinningAnimationEmpty(Ref<KivoDeck> argDeck, float argTimeLimit)
    : KivoWinningAnimationBase(std::move(argDeck), Rect{}, Rect{}, Rect{}) {
    setTimeLimit(argTimeLimit);
}

void KivoWinningAnimationEmpty::StartSequence(Action argOnComplete) {
    KivoWinningAnimationBase::StartSequence(std::move(argOnComplete));
    // The base call has just made the cards visible, so they are hidden after it.
    for (const Ref<KivoCard>& card : cards)
        if (card) card->SetVisibility(false, true);
    // The compared value is the smallest normal positive float, so a limit of zero or less ends at
    // once. With a longer limit the base class's timer calls CancelSequence.
    if (timeLimit() < std::numeric_limits<float>::min()) CancelSequence(true, true);
}

void KivoWinningAnimationEmpty::CancelSequence(bool argPerformCallback, bool argImmediate) {
    (void)argImmediate;
    Cleanup(argPerformCallback);
}
