/*
 * Counts tricks taken by the user that match a configurable mix of suit, rank, leader and
 * sequence. Evaluate first checks the round-level conditions, then passes the trick history to
 * CountTricks and stores the count as the pending value. CountTricks makes one pass over single
 * tricks and, if asked, a second over neighbouring pairs, all adding to one total. The rules are
 * therefore cumulative, and one trick can contribute more than once.
 */
#include "game/goals/CorvaneGoalStats.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelRound.h"

namespace {
constexpr int USER_SEAT = 0;
constexpr int PARTNER_SEAT = 2;
}  // namespace

REFLECT(CorvaneGoalStatTakeTrick) {
    using T = CorvaneGoalStatTakeTrick;
    r.Field("requiresTakingTrickAfterPartnerTookTrick", &T::requiresTakingTrickAfterPartnerTookTrick);
    r.Field("requiresTakingMoreTricksThanOpponentTeam", &T::requiresTakingMoreTricksThanOpponentTeam);
    r.Field("requiresEndOfRound", &T::requiresEndOfRound);
    r.Field("requiresBackToBackTricks", &T::requiresBackToBackTricks);
    r.Field("playerMustLeadTrick", &T::playerMustLeadTrick);
    r.Field("onlyLookAtTakenCards", &T::onlyLookAtTakenCards);
    r.Field("onlyLookAtAppUsersCard", &T::onlyLookAtAppUsersCard);
    r.Field("requiredRank", &T::requiredRank);
    r.Field("requiredSuit", &T::requiredSuit);
    r.Field("requiredLeadCardSuit", &T::requiredLeadCardSuit);
    r.Field("rankMustBeSameOrAbove", &T::rankMustBeSameOrAbove);
    r.Field("rankMustBeSameOrBelow", &T::rankMustBeSameOrBelow);
}

int CorvaneGoalStatTakeTrick::CountTricks(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const {
    const bool hasSuit = requiredSuit != KivoCard::Suit::None;
    const bool hasRank = requiredRank != KivoCard::Rank::None;
    const bool hasLeadSuit = requiredLeadCardSuit != KivoCard::Suit::None;
    auto takenByUser = [](const CorvaneModelTrickRecord& t) { return t.GetPlayerIndexTakingTrick() == USER_SEAT; };
    int a = 0;
    for (const auto& trick : tricks) {
        if (!trick) continue;
        CorvaneCardSlot w = trick->GetCardTakingTrick();
        // A trick with no taking card yet has nothing to compare and is left out.
        if (!w) continue;
        const bool takenLedByUser = takenByUser(*trick) && trick->leadPlayerIndex == USER_SEAT;
        if (onlyLookAtTakenCards && takenByUser(*trick) && (!playerMustLeadTrick || takenLedByUser)) {
            // The rank value is worked out with the trick's trump suit, so the rank limits below
            // compare against that and not the bare rank.
            const int value = w->RankValue(trick->GetTrumpSuit());
            // The branches exclude each other in this order: the lower limit wins over the upper
            // one, and both win over onlyLookAtAppUsersCard.
            if (rankMustBeSameOrAbove) {
                if (value >= int(requiredRank) && w->suit == int(requiredSuit)) ++a;
            } else if (rankMustBeSameOrBelow) {
                if (value <= int(requiredRank) && w->suit == int(requiredSuit)) ++a;
            } else if (onlyLookAtAppUsersCard) {
                // Suit or rank is enough, and a card that matches both still adds only 1.
                if (w->suit == int(requiredSuit) || w->rank == int(requiredRank)) ++a;
            } else {
                // Here the whole trick is searched, and suit and rank add separately. A trick with
                // two cards of the required suit, one of them also of the required rank, adds 3.
                for (const CorvaneCardSlot& card : trick->cardsInTrick) {
                    if (!card) continue;
                    if (hasSuit && card->suit == int(requiredSuit) &&
                        (!hasLeadSuit || trick->GetLeadSuit() == int(requiredLeadCardSuit)))
                        ++a;
                    if (hasRank && card->rank == int(requiredRank)) ++a;
                }
            }
        }
        // This rule stands outside the block above, so a trick may already have counted there and
        // adds another 1 here.
        if (playerMustLeadTrick && hasSuit && !hasLeadSuit && takenLedByUser && w->suit == int(requiredSuit)) ++a;
    }
    if (requiresTakingTrickAfterPartnerTookTrick || requiresBackToBackTricks) {
        // Starting at 1 gives each trick a predecessor and makes an empty or single-trick history
        // skip the loop. Pairs overlap: three winning tricks in a row in the required suit give 2
        // back-to-back pairs.
        for (size_t i = 1; i < tricks.size(); ++i) {
            const auto& earlier = tricks[i - 1];
            const auto& later = tricks[i];
            if (!earlier || !later) continue;
            const int earlierTaker = earlier->GetPlayerIndexTakingTrick();
            const int laterTaker = later->GetPlayerIndexTakingTrick();
            if (requiresTakingTrickAfterPartnerTookTrick && laterTaker == USER_SEAT && earlierTaker == PARTNER_SEAT)
                ++a;
            if (requiresBackToBackTricks && hasSuit && laterTaker == USER_SEAT && earlierTaker == USER_SEAT) {
                CorvaneCardSlot we = earlier->GetCardTakingTrick(), wl = later->GetCardTakingTrick();
                if (we && wl && we->suit == int(requiredSuit) && wl->suit == int(requiredSuit)) ++a;
            }
        }
    }
    return a;
}

bool CorvaneGoalStatTakeTrick::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    int a = 0;
    if (round) {
        Shared<CorvaneModelRoundResult> result = round->roundResult();
        bool allowed = !(requiresEndOfRound && !result);
        if (allowed && requiresTakingMoreTricksThanOpponentTeam) {
            int own = 0, opponents = 0;
            if (result)
                for (const auto& team : result->teamResults)
                    for (const auto& p : team.players) (team.index == 0 ? own : opponents) += p.tricksTaken;
            // The lead must be strict, so 7 to 6 passes and a tie does not; without a result the
            // condition fails.
            allowed = result && own > opponents;
        }
        if (allowed) a = CountTricks(round->trickHistory);
    }
    // The value is written even when there is no round or a condition fails, so an earlier pending
    // count goes back to 0.
    SetPendingValue(a);
    return IsAchieved();
}

void CorvaneGoalStatTakeTrick::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    // Parameters follow a fixed order of target, suit, rank and lead suit, and each unset one is
    // left out, moving the rest forward.
    if (GetGoalStatMaxProgress() > 1) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
    if (requiredSuit != KivoCard::Suit::None) parameters.push_back(CorvaneGoalStatSupport::SuitLabel(requiredSuit));
    if (requiredRank != KivoCard::Rank::None) parameters.push_back(CorvaneCard::GetRankString(int(requiredRank)));
    if (requiredLeadCardSuit != KivoCard::Suit::None)
        parameters.push_back(CorvaneGoalStatSupport::SuitLabel(requiredLeadCardSuit));
}
