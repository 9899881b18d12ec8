/*
 * Keeps a seat's hand sorted, laid out, turned to the right side and tinted. AddAlways inserts by
 * CompareCardsForSorting, the same order SortHand applies, and both rely on the trump suit that
 * the round or its upcard gives. AnimateHandScrunching moves the cards to the places and angles
 * computed by GetPositionForCardIndex and GetRotationForCardIndex. Those two use a curved fan for
 * the human player at the bottom and a straight row for other seats. Tweens of cards still on
 * their way into the hand are tracked in enteringHandTweens, so that a new layout can redirect
 * them.
 */
#include "game/table/CorvaneHandCardStack.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cardtable/deals/KivoDeck.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelPlayer.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(CorvaneHandCardStack) {}

namespace {
using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;

bool IsBidding(CorvaneGameLogic* gl) { return gl && gl->model && gl->model->IsBiddingPhase(); }

// The order of the suits in a sorted hand; it alternates red and black. An unknown suit comes
// first.
int SuitValue(int suit) {
    switch (suit) {
        case CorvaneCard::SUIT_DIAMONDS:
            return 1;
        case CorvaneCard::SUIT_CLUBS:
            return 2;
        case CorvaneCard::SUIT_HEARTS:
            return 3;
        case CorvaneCard::SUIT_SPADES:
            return 4;
        default:
            return 0;
    }
}

int RankValue(const KivoCard& c) { return CorvaneModelTrickRecord::GetRankValue(int(c.rank)); }

bool IsJack(const KivoCard& c) { return c.rank == Rank::Jack; }
}  // namespace

// The left bower is the jack of the other suit of the trump's colour. Without a trump the result
// is None, which callers must not take for a real suit.
Suit CorvaneHandCardStack::LeftBowerSuit(Suit trump) {
    switch (trump) {
        case Suit::Spades:
            return Suit::Clubs;
        case Suit::Clubs:
            return Suit::Spades;
        case Suit::Diamonds:
            return Suit::Hearts;
        case Suit::Hearts:
            return Suit::Diamonds;
        default:
            return Suit::None;
    }
}

CorvaneModelStackHand* CorvaneHandCardStack::handModel() const {
    // The seat's model hand itself: the player asks its table hand for it.
    return currentPlayer_ && currentPlayer_->playerModel ? currentPlayer_->playerModel->hand.get() : nullptr;
}

void CorvaneHandCardStack::Init(CorvanePlayfield* owner, PlayerPosition position) {
    playfield = owner;
    playerPosition = position;
    // Remembered so that HandleCardRemoved can put cards back on the deck's layer.
    if (owner && owner->deck()) _originalCardLayer = owner->deck()->node().layer();
}

bool CorvaneHandCardStack::IsHumanPlayer() const { return currentPlayer_ && currentPlayer_->isHumanPlayer; }

// Both conditions count: a human at another seat gets the straight row, as does a computer player
// at the bottom.
bool CorvaneHandCardStack::IsAppUserFan() const { return IsHumanPlayer() && playerPosition == PlayerPosition::Bottom; }

// Compares by rank and suit with the rules model's list, and is false when the seat has no model
// hand.
bool CorvaneHandCardStack::IsPlayable(const KivoCard& card) const {
    CorvaneModelStackHand* model = handModel();
    return model && model->playableCards.Contains(CorvaneCard(int(card.rank), int(card.suit)));
}

// ---- adding and removing

bool CorvaneHandCardStack::AddAlways(KivoCard* card, bool handleCardVisibility) {
    if (!card) return false;
    // A card already held is not inserted again; its side and rotation are refreshed and the
    // result is false.
    if (GetCardIndex(card) >= 0) {
        HandleCardAdded(card, false);
        return false;
    }
    // Looks for the first card that must come after the new one. This needs a hand sorted by the
    // same rule; a card that compares equal goes behind its equals.
    auto at = std::find_if(cards.begin(), cards.end(), [&](const Ref<KivoCard>& other) {
        return other && CompareCardsForSorting(*card, *other) < 0;
    });
    cards.insert(at, Ref<KivoCard>(card));
    // The card is not taken out of its former stack here, so the caller has to remove it there
    // first.
    card->myStack = this;
    HandleCardAdded(card, true);
    if (handleCardVisibility) SetMaxCardsVisible();
    return true;
}

void CorvaneHandCardStack::HandleCardAdded(KivoCard* card, bool) {
    if (card) SyncCardSideAndOrientation(*card);
}

void CorvaneHandCardStack::HandleCardRemoved(KivoCard* card, bool) {
    if (!card) return;
    card->SetNormalRotationZ(0);
    // Cards leaving the top seat return to the layer stored in Init, and the shadow has to follow
    // since it has a node of its own.
    if (playerPosition == PlayerPosition::Top) {
        card->node().setLayer(_originalCardLayer);
        if (auto& shadow = card->shadowComponents.renderer) shadow->node().setLayer(_originalCardLayer);
    }
}

// During the bidding any held card may leave, whoever's turn it is; afterwards only the active
// player's cards may.
bool CorvaneHandCardStack::CanRemove(KivoCard* card) {
    if (!card || GetCardIndex(card) < 0) return false;
    CorvaneGameLogic* gl = gameLogic();
    if (IsBidding(gl)) return true;
    return gl && currentPlayer_ && gl->GetActivePlayer() == currentPlayer_.get();
}

bool CorvaneHandCardStack::CanRemove(const CardGroup& group) { return group.size() == 1 && CanRemove(group[0].get()); }

bool CorvaneHandCardStack::CanAdd(KivoCard*) { return IsBidding(gameLogic()); }

bool CorvaneHandCardStack::CanAdd(const CardGroup&) { return IsBidding(gameLogic()) && IsHumanPlayer(); }

// The order of the tests matters. A human's cards show their faces once the upcard has been shown.
// Other hands show backs from the discard state on, or without a round; before that, the upcard
// alone lies face up among them.
void CorvaneHandCardStack::SyncCardSideAndOrientation(KivoCard& card) {
    card.SetNormalRotationZ(CorvanePlayfield::GetPlayerPositionRotationZ(playerPosition));
    CorvaneGameLogic* gl = gameLogic();
    if (IsHumanPlayer() && gl && gl->upcardWasShown) {
        card.SetSideShownDataOnly(KivoCard::Side::Front);
        return;
    }
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    if (!round || round->state >= CorvaneModelRoundState::Discard) {
        card.SetSideShownDataOnly(KivoCard::Side::Back);
        return;
    }
    const bool isUpcard = round->GetUpcard() && *round->GetUpcard() == CorvaneCard(int(card.rank), int(card.suit));
    card.SetSideShownDataOnly(isUpcard ? KivoCard::Side::Front : KivoCard::Side::Back);
}

// ---- sorting

int CorvaneHandCardStack::SortingTrumpSuit() const {
    CorvaneGameLogic* gl = gameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    if (!round) return 0;
    // A named trump wins. Until then the upcard's suit is sorted as if it were trump, and 0 means
    // there is neither.
    if (round->currentTrumpSuit != 0) return round->currentTrumpSuit;
    const CorvaneCardSlot upcard = round->GetUpcard();
    return upcard ? upcard->suit : 0;
}

// Negative puts a before b. The stronger card goes to the end when sorting low first and to the
// front otherwise.
int CorvaneHandCardStack::CompareCardsForSorting(const KivoCard& a, const KivoCard& b) const {
    bool lowFirst = true;
    if (auto* gm = CorvaneGameManager::AsGM()) lowFirst = gm->gameSettings().isSortingLowFirst;
    const int aFirst = lowFirst ? 1 : -1;  // a outranks b
    const int bFirst = -aFirst;

    CorvaneGameLogic* gl = gameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    const Suit T = Suit(SortingTrumpSuit());
    const Suit leftSuit = LeftBowerSuit(T);
    auto isLeft = [&](const KivoCard& c) { return T != Suit::None && IsJack(c) && c.suit == leftSuit; };
    auto isRight = [&](const KivoCard& c) { return T != Suit::None && IsJack(c) && c.suit == T; };

    // After four bids the upcard's suit no longer counts as trump. The bowers lose their place
    // then, and a jack just goes to the strong end of its own suit.
    const bool secondRound = IsBidding(gl) && round && round->GetCurrentNumberOfBids() >= 4;
    if (secondRound) {
        if (a.suit == b.suit && IsJack(a) != IsJack(b)) return IsJack(a) ? aFirst : bFirst;
    } else if (T != Suit::None) {
        // The six tests work as a chain: plain trumps against other suits, then the left bower
        // against all but the right, then the right bower. With spades as trump and low first, the
        // hand reads nine of hearts, ace of spades, jack of clubs, jack of spades. Cards of equal
        // standing fall through to suit and rank.
        if (a.suit == T && b.suit != T && !isLeft(b)) return aFirst;
        if (a.suit != T && b.suit == T && !isLeft(a)) return bFirst;
        if (isLeft(a) && !isLeft(b) && !isRight(b)) return aFirst;
        if (!isLeft(a) && !isRight(a) && isLeft(b)) return bFirst;
        if (isRight(a) && !isRight(b)) return aFirst;
        if (isRight(b) && !isRight(a)) return bFirst;
    }
    // A step of 14 per suit keeps the suits apart as long as rank values differ by less than that.
    // Sorting high first reverses the ranks but not the order of the plain suits.
    const int suits = (SuitValue(int(a.suit)) - SuitValue(int(b.suit))) * 14;
    return lowFirst ? suits + (RankValue(a) - RankValue(b)) : suits + (RankValue(b) - RankValue(a));
}

void CorvaneHandCardStack::SortHand(bool groupBySuit) {
    // Kept to find out whether sorting changed anything: the sound below is for a human's hand
    // whose order really changed, while the layout is refreshed in any case.
    const std::vector<Ref<KivoCard>> before = cards;
    std::stable_sort(cards.begin(), cards.end(), [this](const Ref<KivoCard>& a, const Ref<KivoCard>& b) {
        if (!a || !b) return false;
        return CompareCardsForSorting(*a, *b) < 0;
    });
    AnimateHandScrunching(true, groupBySuit);
    if (!IsHumanPlayer() || before == cards) return;
    auto audio = CorvaneAudioManager::gameInstance();
    if (!audio || !audio->audioHooks) return;
    auto& sounds = audio->audioHooks->biddingCardsSorting;
    if (sounds.empty()) return;
    // The sounds are played in turn, 0, 1, 2, 0 for three of them. The index is reset first in
    // case the list has become shorter since the last sort.
    if (sortCount >= int(sounds.size()) || sortCount < 0) sortCount = 0;
    audio->PlayAudioHook(&sounds[size_t(sortCount)]);
    sortCount = (sortCount + 1) % int(sounds.size());
}

// ---- fanning

float CorvaneHandCardStack::FanCurveHeight() const {
    // Height of the curve's control point, never negative. It is 0 without a positioner or its
    // parameters, which makes the fan flat.
    auto* p = positioner();
    if (!p || !p->playfieldParameters()) return 0;
    return p->cardHeight() * std::max(p->P(p->playfieldParameters()->bottomHandCurveControlHeight()), 0.0f);
}

Vector3 CorvaneHandCardStack::GetPositionForCardIndex(int index) {
    const Vector3 stack = transform().localPosition();
    if (index < 0) return stack;
    auto* p = positioner();
    const float w = p ? p->cardWidth() : 0, H = p ? p->cardHeight() : 0;
    const float R = maxRegionSize;
    const int n = count();
    // Each card lies 0.1 lower in z than the one before, so the overlap follows the order of the
    // hand.
    Vector3 pos{stack.x, stack.y, stack.z - 0.1f * float(index)};
    if (!IsAppUserFan()) {
        // The step is one card width, or less if the row would not fit. With R = 5 and w = 1, five
        // cards get a step of 1 and nine get 4 / 8 = 0.5; both rows then run from -2 to 2 around
        // the stack. Fewer than two cards would divide by zero.
        const float s = n < 2 ? 0.0f : std::min((R - w) / float(n - 1), w);
        const float L = std::min(w * float(n), R);
        switch (playerPosition) {
            case PlayerPosition::Bottom:
                pos.x = stack.x - (L - w) / 2 + s * float(index);
                break;
            case PlayerPosition::Left:
                pos.y = stack.y - (L - w) / 2 + s * float(index);
                break;
            case PlayerPosition::Top:
                // The top and right seats count the other way, so that the order runs as seen from
                // the seat.
                pos.x = stack.x + (L - w) / 2 - s * float(index);
                break;
            case PlayerPosition::Right:
                pos.y = stack.y + (L - w) / 2 - s * float(index);
                break;
        }
        return pos;
    }
    pos.x = GetCardPositionForHumanHand(index, w);
    // Position along the fan, 0 for a card at the left edge and 1 at the right; the middle is
    // assumed when the region leaves no room to move.
    const float t = R - w > 0 ? (pos.x - (stack.x - R / 2 + w / 2)) / (R - w) : 0.5f;
    // A quadratic curve with its ends at the stack's height. Its peak is half the control height:
    // at t = 0.5 the factor 2 * t * (1 - t) is 0.5.
    pos.y = stack.y + 2 * H * (H > 0 ? FanCurveHeight() / H : 0) * t * (1 - t);
    // The lift of a hinted card is part of its position, so a new layout does not drop it.
    if (auto* gl = gameLogic())
        if (auto* hints = dynamic_cast<CorvaneHintManager*>(gl->hintManagerBase()))
            if (hints->IsCardRaised(Item(index))) pos.y += hints->GetRaisedCardYOffset();
    return pos;
}

Quaternion CorvaneHandCardStack::GetRotationForCardIndex(int index) {
    KivoCard* card = Item(index);
    if (!IsAppUserFan()) {
        const float z = CorvanePlayfield::GetPlayerPositionRotationZ(playerPosition);
        const bool faceUp = card && card->sideShown() == KivoCard::Side::Front;
        // A card turned by 180 degrees about y is seen from behind, which mirrors its z rotation;
        // hence the changed sign.
        return Quaternion::Euler({0, faceUp ? 0.0f : 180.0f, faceUp ? z : -z});
    }
    auto* p = positioner();
    const float w = p ? p->cardWidth() : 0, R = maxRegionSize;
    const float x = GetCardPositionForHumanHand(index, w);
    const float X = transform().localPosition().x;
    const float t = R - w > 0 ? (x - (X - R / 2 + w / 2)) / (R - w) : 0.5f;
    const float c = FanCurveHeight();
    // Tilts the card along the slope of the curve. With R - w = 4 and c = 1 the left end gets
    // atan2(4, -2), about 116.6 degrees, minus 90 = 26.6; the middle gets 0 and the right end
    // -26.6.
    const float z = std::atan2(R - w, -2 * (c - 2 * c * t)) * 57.29578f - 90;
    CorvaneGameLogic* gl = gameLogic();
    // The whole fan turns by this one flag, not by the side stored in each card.
    const bool faceUp = gl && gl->upcardWasShown;
    return Quaternion::Euler({0, faceUp ? 0.0f : 180.0f, faceUp ? z : -z});
}

// Gives the x of a card in the user's fan. If the widest spread fits, the cards are centred with
// it; otherwise the steps are reduced, and the playable cards keep their room longest.
float CorvaneHandCardStack::GetCardPositionForHumanHand(int index, float w) {
    const int n = count();
    const float X = transform().localPosition().x;
    const float R = maxRegionSize;
    auto* p = positioner();
    auto* pp = p ? p->playfieldParameters().get() : nullptr;
    // The spreads are fractions of the card width; without parameters each step is a full card.
    const float sMin = pp ? p->P(pp->minHumanHandCardSpread()) * w : w;
    const float sMax = pp ? p->P(pp->maxHumanHandCardSpread()) * w : w;
    const bool extend = pp && pp->bottomHandCanExtendOffscreen();

    // Counts the changes of suit up to this card. In the layout that fits, each one shifts the
    // card and those after it by half a step.
    int g = 0;
    if (groupBySuitTurnedOn)
        for (int j = 1; j <= index && j < n; ++j)
            if (Item(j) && Item(j - 1) && Item(j)->suit != Item(j - 1)->suit) ++g;

    const float W = sMax * float(n - 1) + w;
    // With X = 0, w = 1, sMax = 1 and five cards, W is 5 and the cards stand at -2 to 2. A suit
    // change before index 3 moves that card from 1 to 1.5.
    auto fitting = [&] { return X - W / 2 + w / 2 + sMax * float(index) + sMax * float(g) / 2; };
    if (W <= R) return fitting();

    // Compressed: the playable cards keep more room.
    std::vector<bool> inP(size_t(std::max(n, 0)), false);
    CorvaneGameLogic* gl = gameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    bool takeP = true;
    if (round && round->currentTrick) {
        const int active = round->currentTurnPlayerIndex, leader = round->currentTrick->leadPlayerIndex;
        // Seat 0 is the user's. Playable cards get more room on the user's turn, or when another
        // seat leads and the turn is at a higher seat than the leader: with leader 2, active seat
        // 3 qualifies, but active seat 1 comes after the user.
        takeP = active == 0 || (leader != 0 && active > leader);
    }
    int nP = 0;
    if (takeP)
        for (int j = 0; j < n; ++j)
            if (Item(j) && IsPlayable(*Item(j))) inP[size_t(j)] = true, ++nP;
    int nN = n - nP;
    float E;
    if (extend) {
        E = sMax * float(nP) + sMin * float(nN);
    } else {
        // The last card needs no step after it: it counts once, at its full width.
        if (n > 0) (inP[size_t(n - 1)] ? nP : nN) -= 1;
        E = sMax * float(nP) + sMin * float(nN) + w;
    }
    // Positive when the wanted width exceeds the region, negative when room is left over.
    const float e = E - R;
    float sp = sMax, sn = sMin, region = R;
    if (e > 0) {
        // The playable cards give way first. With R = 5, w = 1, sMax = 1, sMin = 0.5 and steps for
        // 4 playable and 3 other cards, E is 6.5, so sp becomes 1 - 1.5 / 4 = 0.625. Without
        // playable cards, sMin - 1 forces the other branch.
        const float spPrime = nP > 0 ? sMax - e / float(nP) : sMin - 1;
        if (spPrime >= sMin) {
            sp = spPrime;
            sn = sMin;
        } else {
            sp = sMin;
            // The playable cards are at their minimum and the others take the rest, down to 0. In
            // the example above with R = 3.5, sn is 0.5 - (3 - 2) / 3, about 0.17.
            sn = nN > 0 ? std::max(0.0f, sMin - (e - (sMax - sMin) * float(nP)) / float(nN)) : sMin;
        }
    } else if (e < 0) {
        // Spare room goes to the other cards, up to the widest step. One playable and 4 other
        // steps need 1 + 2 + 1 = 4; with R = 5, sn grows to 0.75.
        const float snPrime = nN > 0 ? sMin + -e / float(nN) : sMax + 1;
        if (snPrime <= sMax) {
            sp = sMax;
            sn = snPrime;
        } else {
            const float spPrime = sMax + (-e - (sMax - sMin) * float(nN)) / float(std::max(nP, 1));
            if (extend) return fitting();
            sp = sn = sMax;
            region = R - (spPrime - sMax) * float(nP);
        }
    }
    // Starts half a card inside the left edge and adds the step of each card before this one. A
    // step is the gap to the right neighbour, so a wide one leaves more of the card itself
    // uncovered.
    float x = X - region / 2 + w / 2;
    for (int j = 0; j < index && j < n; ++j) x += inP[size_t(j)] ? sp : sn;
    return x;
}

void CorvaneHandCardStack::AnimateHandScrunching(bool animated, bool groupBySuit) {
    CorvaneGameLogic* gl = gameLogic();
    const float duration =
        animated && gl && gl->gameplayTimingParameters ? gl->gameplayTimingParameters->handScrunchTime : 0.0f;
    // Read by GetCardPositionForHumanHand, so it has to be set before the loop. It is cleared at
    // the end, and positions asked for outside this method have no suit gaps.
    groupBySuitTurnedOn = groupBySuit;
    for (int i = 0; i < count(); ++i) {
        KivoCard* card = Item(i);
        if (!card) continue;
        const Vector3 targetPos = GetPositionForCardIndex(i);
        const Quaternion targetRot = GetRotationForCardIndex(i);
        // A card still flying in has its own tweens redirected to the new place, so that no second
        // tween pulls at it. A moving card without a tracked tween gets new ones below.
        if (card->IsMoving()) {
            ClearAllCardAnimationsAndAnimationData();
            bool retargeted = false;
            for (auto& tween : enteringHandTweens) {
                if (!tween || tween->target().get() != &card->transform()) continue;
                if (auto* rot = dynamic_cast<KivoRotationTweener*>(tween.get())) {
                    // The rotation tween keeps its target both as a quaternion and as angles, and
                    // the two must agree.
                    rot->toQuaternion = targetRot;
                    rot->setTo(targetRot.eulerAngles());
                } else {
                    tween->setTo(targetPos);
                }
                retargeted = true;
            }
            if (retargeted) continue;
        }
        Transform& t = card->transform();
        // Cards already in place get no tween: the limits are a distance of 0.00001 and an angle
        // of about 0.16 degrees.
        if ((t.localPosition() - targetPos).sqrMagnitude() >= 1e-10f) {
            auto move = KivoPositionTweener::GetPooledTween(t.localPosition(), targetPos, &t, false, duration, 0,
                                                            KivoITweener::TweenEasing::IOSEaseInOut);
            move->Start();
        }
        if (Quaternion::Dot(t.localRotation(), targetRot) <= 0.999999f) {
            auto rot = KivoRotationTweener::GetPooledTween(t.localEulerAngles(), targetRot.eulerAngles(), &t, false,
                                                           duration, 0, KivoITweener::TweenEasing::IOSEaseInOut);
            // Blending the angles one by one could take the long way round, for example from 350
            // to 10 degrees.
            rot->SetQuaternionInterpolationEnabled(true);
            rot->fromQuaternion = t.localRotation();
            rot->toQuaternion = targetRot;
            rot->Start();
        }
    }
    groupBySuitTurnedOn = false;
}

// The tween removes itself from the list when it is cleaned up, matched by address, so the list
// holds no tween that has gone on to other use.
void CorvaneHandCardStack::TrackCardEnteringHandTween(const Shared<KivoTransformTweenerBase>& tweener) {
    if (!tweener) return;
    enteringHandTweens.push_back(tweener);
    tweener->onTweenCleanup.Add(KivoTweenerBase::OnTweenCleanupCallback(this, [this](KivoTweenerBase& done) {
        std::erase_if(enteringHandTweens, [&](const Shared<KivoTransformTweenerBase>& t) {
            return static_cast<const KivoTweenerBase*>(t.get()) == &done;
        });
    }));
}

// Stops no animation; it only drops entries that no longer matter: finished tweens, and those
// whose target is gone or whose card now belongs to another stack.
void CorvaneHandCardStack::ClearAllCardAnimationsAndAnimationData() {
    std::erase_if(enteringHandTweens, [this](const Shared<KivoTransformTweenerBase>& t) {
        if (!t || t->tweenCompleted()) return true;
        Transform* target = t->target().get();
        if (!target) return true;
        auto* card = target->node().GetComponent<KivoCard>();
        return !card || card->myStack.get() != this;
    });
}

// ---- highlighting

namespace {
void Tint(KivoCard& card, bool on) {
    card.SetVertexColor(on ? CorvaneGameLogic::CARD_HIGHLIGHT_COLOR : CorvaneGameLogic::CARD_SHADED_COLOR);
}
}  // namespace

void CorvaneHandCardStack::RefreshHighlightingOfHandByPlayableCards() {
    CorvaneGameLogic* gl = gameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    // While the user picks a discard the tints belong to that choice, on every hand.
    if (round && round->IsCurrentlyInSpecificPhase<CorvaneModelPhaseDiscard>() && gl->GetActivePlayer() &&
        gl->GetActivePlayer()->isHumanPlayer)
        return;
    // Face-down cards stay bright, so the shading gives nothing away about a hidden hand.
    for (auto& c : cards)
        if (c) Tint(*c, c->sideShown() == KivoCard::Side::Back || IsPlayable(*c));
}

// Shades the cards that show their faces and leaves face-down ones bright.
void CorvaneHandCardStack::DimHandIfFaceUp() {
    for (auto& c : cards)
        if (c) Tint(*c, c->sideShown() == KivoCard::Side::Back);
}

void CorvaneHandCardStack::HighlightAllCards() {
    for (auto& c : cards)
        if (c) Tint(*c, true);
}

// Goes by the printed suit, so a left bower is shaded when its trump suit is asked for;
// HighlightAllCardsOfTrumpSuit includes it.
void CorvaneHandCardStack::HighlightAllCardsOfSuit(Suit suit) {
    for (auto& c : cards)
        if (c) Tint(*c, c->suit == suit);
}

void CorvaneHandCardStack::HighlightAllCardsOfTrumpSuit(Suit suit) {
    const Suit left = LeftBowerSuit(suit);
    for (auto& c : cards)
        if (c) Tint(*c, c->suit == suit || (IsJack(*c) && c->suit == left));
}

// Also by printed suit: the left bower of this suit stays bright.
void CorvaneHandCardStack::HighlightAllCardsBesideSuit(Suit suit) {
    for (auto& c : cards)
        if (c) Tint(*c, c->suit != suit);
}

void CorvaneHandCardStack::HighlightRightBower(Suit trump) {
    for (auto& c : cards)
        if (c) Tint(*c, IsJack(*c) && c->suit == trump);
}

void CorvaneHandCardStack::HighlightLeftBower(Suit trump) {
    const Suit left = LeftBowerSuit(trump);
    for (auto& c : cards)
        if (c) Tint(*c, IsJack(*c) && c->suit == left);
}

void CorvaneHandCardStack::HighlightLowestRankCardOfSuit(Suit suit) {
    bool found = false;
    for (auto& c : cards) {
        if (!c) continue;
        const bool first = !found && c->suit == suit;
        found = found || first;
        Tint(*c, first);
    }
}

// ---- queries

bool CorvaneHandCardStack::ContainsAnyOfSuit(Suit suit) const {
    // The left bower counts for its printed suit here, not for trump.
    return std::any_of(cards.begin(), cards.end(), [&](const Ref<KivoCard>& c) { return c && c->suit == suit; });
}

bool CorvaneHandCardStack::ContainsOnlyCardsOfSuit(Suit suit) const {
    // The first test makes an empty hand give false.
    return ContainsAnyOfSuit(suit) && GetNumUniqueSuits() == 1;
}

int CorvaneHandCardStack::GetNumUniqueSuits() const {
    std::set<Suit> suits;
    for (auto& c : cards)
        if (c) suits.insert(c->suit);
    return int(suits.size());
}

bool CorvaneHandCardStack::ContainsCard(Rank rank, Suit suit) const {
    return std::any_of(cards.begin(), cards.end(), [&](const Ref<KivoCard>& c) { return c && c->Equals(rank, suit); });
}

// The left bower is skipped along with the trumps. Of equal ranks the first in the hand wins, and
// the result is null when the hand holds nothing but trumps or is empty.
KivoCard* CorvaneHandCardStack::GetLowestRankNonTrumpSuitCard(Suit trump) const {
    const Suit left = LeftBowerSuit(trump);
    KivoCard* best = nullptr;
    for (auto& c : cards) {
        if (!c || c->suit == trump || (IsJack(*c) && c->suit == left)) continue;
        if (!best || RankValue(*c) < RankValue(*best)) best = c.get();
    }
    return best;
}
