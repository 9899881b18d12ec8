// The computer players' decisions that need the whole table: bids, the dealer's discard and the
// trick card (asked of the seat's bot), the deal filter of leagues rounds and the dealer draw.
#include <set>

#include "cardtable/cards/KivoCardStack.h"
#include "core/logging/KivoLogger.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/bots/CorvaneDealerWeightParameters.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"

namespace {
// The function-local static is built on first use and lives until the program ends, so the
// references handed out by ParametersOf stay valid.
const CorvaneBotParameters& DefaultParameters() {
    static const CorvaneBotParameters defaults;
    return defaults;
}

// A missing player or a player without a bot falls back to the default parameters, so the scoring
// code below never has to test for null. The result is a reference into the player's bot and must
// not outlive that bot.
const CorvaneBotParameters& ParametersOf(const CorvanePlayer* player) {
    return player && player->bot ? player->bot->botParams : DefaultParameters();
}

bool IsAce(const CorvaneCard& card) { return card.rank == CorvaneCard::RANK_ACE || card.rank == 14; }

// A uniform draw against a percentage chance.
bool Roll(int percent) { return percent > 0 && CorvaneUtil::GetRandom() < percent / 100.0; }
}  // namespace

// Four bids make a full turn of the table, so bid counts 0 to 3 belong to the first round and the
// fifth bidder is already in the second. Without a round the answer is true.
bool CorvaneGameLogic::IsFirstRound() const {
    CorvaneModelRound* r = round();
    return !r || r->GetCurrentNumberOfBids() < 4;
}

// Finds the suit whose jack becomes the left bower, and also the "next" suit of second-round
// bidding. Zero for an unknown suit means no match, and callers rely on 0 never being a real suit.
int CorvaneGameLogic::SameColorSuit(int suit) {
    switch (suit) {
        case CorvaneCard::SUIT_SPADES:
            return CorvaneCard::SUIT_CLUBS;
        case CorvaneCard::SUIT_CLUBS:
            return CorvaneCard::SUIT_SPADES;
        case CorvaneCard::SUIT_DIAMONDS:
            return CorvaneCard::SUIT_HEARTS;
        case CorvaneCard::SUIT_HEARTS:
            return CorvaneCard::SUIT_DIAMONDS;
        default:
            return 0;
    }
}

// Adds up the bot's weights for one hand under a given trump suit. With hearts as trump, the hand
// J♥ J♦ 9♥ A♠ K♠ has both bowers, one other trump, three trumps in total, one side ace and two
// suits, so it earns the right, left, single non-bower trump, three-trump, ace and two-suit
// scores.
double CorvaneGameLogic::EvaluateHandWithParameters(const CorvaneBotParameters& p, const CorvaneCardList& cards,
                                                    int trumpSuit) {
    int leftSuit = SameColorSuit(trumpSuit);
    int trumps = 0;
    int nonJackTrumps = 0;
    int sideAces = 0;
    bool right = false;
    bool left = false;
    std::set<int> suits;
    for (const auto& slot : cards) {
        if (!slot) continue;
        const CorvaneCard& c = *slot;
        // The zero test keeps an invalid trump suit from matching a card. This check must come
        // before the suit is recorded, or the left bower would count as a side card and add a suit
        // to the hand.
        if (leftSuit != 0 && c.rank == CorvaneCard::RANK_JACK && c.suit == leftSuit) {
            // The left bower is trump and belongs to no suit of its own.
            left = true;
            ++trumps;
            continue;
        }
        suits.insert(c.suit);
        if (c.suit == trumpSuit) {
            ++trumps;
            if (c.rank == CorvaneCard::RANK_JACK) {
                right = true;
            } else {
                ++nonJackTrumps;
            }
        } else if (c.rank == CorvaneCard::RANK_ACE) {
            ++sideAces;
        }
    }
    double score = 0;
    if (right) score += p.RightBowerHandScore;
    if (left) score += p.LeftBowerHandScore;
    score += p.AnyNonBowerTrumpHandScore * nonJackTrumps;
    if (trumps >= 3) score += p.ThreeOrMoreTrumpsHandScore;
    score += p.AnyNonTrumpAceHandScore * sideAces;
    // Few suits are worth something only with a trump to ruff with, so a hand without trumps ends
    // here, before the suit-count scores.
    if (trumps == 0) return score;
    // The set holds printed suits without the left bower. A hand with a single entry gets no extra
    // score.
    switch (suits.size()) {
        case 2:
            score += p.OnlyTwoSuitsInHandScore;
            break;
        case 3:
            score += p.OnlyThreeSuitsInHandScore;
            break;
        case 4:
            score += p.FourSuitsInHandScore;
            break;
        default:
            break;
    }
    return score;
}

// The weights come from whoever is judging the hand, not from the owner of the cards: the human
// before the deal, the active player afterwards.
double CorvaneGameLogic::EvaluateHand(const CorvaneCardList& cards, int trumpSuit, bool preDeal) const {
    const CorvanePlayer* reader = preDeal ? GetHumanPlayer() : GetActivePlayer();
    return EvaluateHandWithParameters(ParametersOf(reader), cards, trumpSuit);
}

// Scores a hand and adds the bonus for the bidding position. The position is that of the given
// player, while the weights are the active player's. A custom hand replaces the cards in the
// model, which lets the dealer be scored as if the upcard had already been taken.
double CorvaneGameLogic::EvaluateHandWithSeatBonuses(const CorvanePlayer& player, int trumpSuit,
                                                     const CorvaneCardList* customHand, bool includeNextSuitBonus,
                                                     bool forceFirstRound) const {
    CorvaneCardList hand;
    if (customHand) {
        hand = *customHand;
    } else if (player.playerModel && player.playerModel->hand) {
        hand = player.playerModel->hand->allCards;
    }
    double score = EvaluateHand(hand, trumpSuit, false);
    const CorvaneBotParameters& p = ParametersOf(GetActivePlayer());
    int seat = GetPlayerSeat(&player);
    // Forcing the first round applies its bonuses even when four or more bids have been placed.
    if (IsFirstRound() || forceFirstRound) {
        switch (seat) {
            case 1:
                score += p.Seat1Round1BidBonus;
                break;
            case 2:
                score += p.Seat2Round1BidBonus;
                break;
            case 3:
                score += p.Seat3Round1BidBonus;
                break;
            case 4:
                score += p.Seat4Round1BidBonus;
                break;
            default:
                break;
        }
        return score;
    }
    CorvaneModelRound* r = round();
    CorvaneCardSlot upcard = r ? r->GetUpcard() : std::nullopt;
    // "Next" is the other suit of the upcard's colour: with 9♠ turned up, clubs is next. Without
    // an upcard no suit qualifies, and only seat 1 has a separate bonus for it.
    bool isNext = upcard && trumpSuit == SameColorSuit(upcard->suit);
    switch (seat) {
        case 1:
            score += includeNextSuitBonus && isNext ? p.Seat1Round2BidBonusIfNext : p.Seat1Round2BidBonus;
            break;
        case 2:
            score += p.Seat2Round2BidBonus;
            break;
        case 3:
            score += p.Seat3Round2BidBonus;
            break;
        case 4:
            score += p.Seat4Round2BidBonus;
            break;
        default:
            break;
    }
    return score;
}

// Returns the score a hand must reach for a bid. The dealer is treated as seat 4 whatever number
// is passed in, and an unknown seat gets a bar of 1.0.
double CorvaneGameLogic::GetBidThreshold(int seat, bool isDealer, bool isPartner) const {
    const CorvaneBotParameters& p = ParametersOf(GetActivePlayer());
    if (isDealer) seat = 4;
    switch (seat) {
        case 1:
            return isPartner ? p.Seat1BidThresholdPartner : p.Seat1BidThresholdOpponent;
        case 2:
            return isPartner ? p.Seat2BidThresholdPartner : p.Seat2BidThresholdOpponent;
        case 3:
            return isPartner ? p.Seat3BidThresholdPartner : p.Seat3BidThresholdOpponent;
        case 4:
            return isPartner ? p.Seat4BidThresholdPartner : p.Seat4BidThresholdOpponent;
        default:
            return 1.0;
    }
}

CorvaneCardSlot CorvaneGameLogic::GetLowestCard(const CorvaneCardList& hand, int trumpSuit) {
    CorvaneCardSlot lowest;
    for (const auto& slot : hand) {
        if (!slot) continue;
        if (!lowest) {
            lowest = slot;
            continue;
        }
        // Plain ranks: the ace counts 1, so a side ace goes first.
        if (slot->suit != trumpSuit && slot->rank < lowest->rank) lowest = slot;
    }
    return lowest;
}

// Counts how many cards go with the given one, adding the left bower to the trumps although
// another suit is printed on it. With hearts as trump and 9♥ K♥ J♦ in hand, 9♥ gives two hearts
// plus one left bower, so 3.
int CorvaneGameLogic::GetSuitCountForCard(const CorvaneCard& card, const CorvaneCardList& cards) const {
    int trump = currentTrumpSuit();
    CorvaneCard leftBower = CorvaneUtil::GetLeftBower(trump);
    int count = 0;
    int leftBowers = 0;
    for (const auto& slot : cards) {
        if (!slot) continue;
        if (slot->suit == card.suit) ++count;
        if (slot->suit == leftBower.suit && slot->rank == CorvaneCard::RANK_JACK) ++leftBowers;
    }
    if (card == leftBower) --count;
    if (card.suit == trump) count += leftBowers;
    return count;
}

// Compares by trump-aware rank value, unlike GetLowestCard, which uses plain ranks. The comparison
// is strict, so when searching for a minimum the first of two equal cards is kept.
bool CorvaneGameLogic::IsLowerValueCard(const CorvaneCard& a, const CorvaneCard& b) const {
    int trump = currentTrumpSuit();
    return a.RankValue(trump) < b.RankValue(trump);
}

// Returns the suit to bid and whether to go alone, where suit 0 is a pass. A scripted bid wins;
// otherwise the first round judges only the proposed trump, and the second compares the suits that
// were not turned up.
std::pair<int, bool> CorvaneGameLogic::AskBotToPlaceBid() {
    CorvanePlayer* player = GetActivePlayer();
    CorvanePlayer* dealer = GetCurrDealer();
    CorvaneModelRound* r = round();
    if (!player || !r) return {0, false};
    const CorvaneBotParameters& p = ParametersOf(player);
    // Only the player at PARTNER_INDEX uses the partner values. Every other player, the human
    // included, is measured with the opponent values.
    bool isPartner = player->index() == PARTNER_INDEX;
    bool isDealer = player == dealer;
    double threshold = GetBidThreshold(player->seat(), isDealer, isPartner);
    auto team = player->team.lock();
    // A player whose team is gone is treated as having a low score when the alone threshold is
    // chosen.
    bool high = team && IsHighScore(team->totalScore());
    double aloneThreshold =
        isPartner ? (high ? p.PartnerGoingAloneThresholdHighScore : p.PartnerGoingAloneThresholdLowScore)
                  : (high ? p.OpponentGoingAloneThresholdHighScore : p.OpponentGoingAloneThresholdLowScore);

    bool firstRound = IsFirstRound();
    CorvaneCardSlot upcard = r->GetUpcard();
    int upcardSuit = upcard ? upcard->suit : 0;
    int proposed = firstRound ? currentTrumpSuit() : SameColorSuit(upcardSuit);
    int suit = 0;
    double score = 0;

    // Minus one means there is no scripted bid. Zero is a valid scripted answer and means pass, so
    // the test below must accept it.
    int scripted = -1;
    if (CorvaneDealDataAsset* script = GetCurrentScriptedDeal())
        scripted = script->GetBidForPlayer(player->position, firstRound);
    // A scripted bid leaves the score at 0, so the alone check at the end sees 0 and not the
    // strength of the hand.
    if (scripted >= 0) {
        suit = scripted;
    } else {
        score = EvaluateHandWithSeatBonuses(*player, proposed, nullptr, true, false);
        if (firstRound) {
            // If the upcard is ordered up, the dealer picks it up and discards. The hand is
            // therefore scored as it would be afterwards: add the upcard to make six cards, drop
            // the lowest, and evaluate the rest.
            if (isDealer && upcard && player->playerModel && player->playerModel->hand) {
                CorvaneCardList hand = player->playerModel->hand->allCards;
                hand.Add(upcard);
                hand.Remove(GetLowestCard(hand, upcardSuit));
                score = EvaluateHandWithSeatBonuses(*player, proposed, &hand, true, false);
            }
            suit = score >= threshold ? proposed : 0;
        } else {
            // Now and then the player in seat 1 ignores the next-suit strategy. The next suit then
            // gets the ordinary seat 1 bonus and can still win on its cards.
            bool includeNext = true;
            if (player->seat() == 1 &&
                Roll(isPartner ? p.NoNextStrategyPercentageChancePartner : p.NoNextStrategyPercentageChanceOpponent))
                includeNext = false;
            // One pass keeps the two highest scores. With 0.3, 0.8 and 0.5 in turn, 0.8 moves 0.3
            // down to second place, then 0.5 replaces it, leaving 0.8 and 0.5. On a tie for first
            // place the earlier suit stays best.
            int best = 0, second = 0;
            double bestScore = -1, secondScore = -1;
            for (int candidate : CORVANE_SUITS) {
                // The suit that was turned down in the first round cannot be named in the second.
                if (candidate == upcardSuit) continue;
                double s = EvaluateHandWithSeatBonuses(*player, candidate, nullptr, includeNext, false);
                if (s > bestScore) {
                    second = best;
                    secondScore = bestScore;
                    best = candidate;
                    bestScore = s;
                } else if (s > secondScore) {
                    second = candidate;
                    secondScore = s;
                }
            }
            if (best == 0) return {0, false};
            // A percentage chance makes the bot settle for its second suit. The score moves along
            // with the suit, so the threshold and the alone check judge the suit that is really
            // bid.
            if (second != 0 && Roll(isPartner ? p.ShouldBidSecondBestSuitPercentageChancePartner
                                              : p.ShouldBidSecondBestSuitPercentageChanceOpponent)) {
                best = second;
                bestScore = secondScore;
            }
            score = bestScore;
            // The dealer must name a suit in the second round.
            suit = score >= threshold || isDealer ? best : 0;
        }
    }
    // Going alone needs a real bid, a high enough score, a computer player and the bot's own
    // permission. A human player never gets a suggestion to go alone from here.
    bool alone = score >= aloneThreshold && !player->isHumanPlayer && suit >= 1 && p.BotsCanGoAlone;
    return {suit, alone};
}

// Picks the dealer's discard in falling order of preference: the scripted card, a lone low side
// card, the lowest side card, a side ace, then a small trump. Each step runs only when the ones
// before it found nothing.
CorvaneCardSlot CorvaneGameLogic::PickADiscardCard() {
    CorvanePlayer* player = GetActivePlayer();
    int trump = currentTrumpSuit();
    CorvaneCard leftBower = CorvaneUtil::GetLeftBower(trump);
    if (CorvaneDealDataAsset* script = GetCurrentScriptedDeal()) {
        if (player) {
            if (auto card = script->GetDiscardForPlayer(player->position)) return card;
        }
    }
    CorvaneCardList hand;
    if (player && player->playerModel && player->playerModel->hand) hand = player->playerModel->hand->allCards;
    // The left bower needs its own test because its printed suit differs from trump. Aces are left
    // out here so that they are given up only after the other side cards.
    auto isSide = [&](const CorvaneCard& c) { return c.suit != trump && !IsAce(c) && !(c == leftBower); };

    // Throwing the only card of a suit leaves the dealer void in it and able to trump it. With
    // hearts as trump and K♠ 9♣ Q♣ as side cards, K♠ goes although 9♣ is lower, because spades
    // then run out.
    CorvaneCardSlot choice;
    for (const auto& slot : hand) {
        if (!slot || !isSide(*slot) || GetSuitCountForCard(*slot, hand) != 1) continue;
        if (!choice || slot->RankValue(trump) < choice->RankValue(trump)) choice = slot;
    }
    if (choice) return choice;
    // No side suit can be emptied with one card, so the side card of lowest value goes.
    for (const auto& slot : hand) {
        if (!slot || !isSide(*slot)) continue;
        if (!choice || IsLowerValueCard(*slot, *choice)) choice = slot;
    }
    if (choice) return choice;
    // Only trumps and side aces can be left at this point. The first side ace in hand order is
    // given up before any trump.
    for (const auto& slot : hand)
        if (slot && slot->rank == CorvaneCard::RANK_ACE && slot->suit != trump) return slot;
    // The rank loop is the outer one, so a trump 9 is found before a trump 10 wherever they lie in
    // the hand.
    for (int rank : {CorvaneCard::RANK_9, CorvaneCard::RANK_10})
        for (const auto& slot : hand)
            if (slot && slot->suit == trump && slot->rank == rank) return slot;
    return leftBower;
}

// Plays the scripted card if there is one and it is legal, and otherwise asks the bot. Without a
// game in progress there is no card at all, not even a scripted one.
CorvaneCardSlot CorvaneGameLogic::AskBotToPickATrickCard(CorvaneBotBase& bot) {
    auto state = GenerateBotGameStateFromCurrState(true);
    if (!state) return std::nullopt;
    CorvanePlayer* player = GetActivePlayer();
    CorvaneModelRound* r = round();
    if (CorvaneDealDataAsset* script = GetCurrentScriptedDeal(); script && player && r) {
        CorvaneCardList hand;
        if (player->playerModel && player->playerModel->hand) hand = player->playerModel->hand->allCards;
        // The script is held to the legal cards, since the actual course of play may have made a
        // planned card unplayable.
        CorvaneCardList playable = CorvaneUtil::GetPlayableCards(*state, &hand);
        // A missing trick or one that no card is taking yet means this player leads. Leads and
        // follow-up plays are looked up in different parts of the script.
        bool leads = !r->currentTrick || !r->currentTrick->GetCardTakingTrick(4).has_value();
        if (leads) {
            if (auto lead = script->GetLeadCardForPlayer(player->position, playable)) return lead;
        } else if (auto plays = script->GetScriptedPlaysForPlayer(player->position)) {
            // The number of tricks in the history is the index of the scripted play: with two
            // tricks there, the third entry is used. A script that is too short leaves the choice
            // to the bot.
            size_t n = r->trickHistory.size();
            if (plays->size() > n) {
                const auto& pair = (*plays)[n];
                CorvaneCard card(static_cast<int>(pair.rank), static_cast<int>(pair.suit));
                if (playable.Contains(card)) return card;
            }
        }
    }
    return bot.PickATrickCard(*state, true);
}

// Returns null when no game is running or no state could be built from the model, so callers must
// check the result. The flag controls only the logging.
std::unique_ptr<CorvaneBotGameState> CorvaneGameLogic::GenerateBotGameStateFromCurrState(bool logError) {
    CorvaneGameLogicState* state = logicState();
    bool inProgress = state && state->gameInProgress && model;
    auto botState = inProgress ? CorvaneBotGameState::GenerateBotGameStateFromModel(*model) : nullptr;
    if (!botState && logError) KivoLogger::LogError("GenerateBotGameStateFromCurrState error: no game in progress");
    return botState;
}

CorvaneCardList CorvaneGameLogic::GenerateCorvaneCardListFromStack(const KivoCardStack* stack) const {
    CorvaneCardList list;
    if (!stack) return list;
    for (const auto& card : stack->cards) {
        if (!card) continue;
        list.Add(CorvaneCard(static_cast<int>(card->rank), static_cast<int>(card->suit)));
    }
    return list;
}

// Keeps one list per entry of players, empty for a missing player or hand, so that list indexes
// still match player indexes.
std::vector<CorvaneCardList> CorvaneGameLogic::GenerateCardListsFromHands() const {
    std::vector<CorvaneCardList> lists;
    for (const auto& player : players)
        lists.push_back(GenerateCorvaneCardListFromStack(player ? player->hand.get() : nullptr));
    return lists;
}

KivoCard* CorvaneGameLogic::GetKivoCardFromCorvaneCard(const CorvaneCard& card) const { return GetDeckCard(card); }

// Finds the script that bids, discards and plays consult first. The leagues deal is checked before
// the tutorial, and with leagues switched off it yields null without trying the tutorial. Null
// sends callers to the ordinary bot logic.
CorvaneDealDataAsset* CorvaneGameLogic::GetCurrentScriptedDeal() const {
    if (!IsScriptedDeal()) return nullptr;
    if (IsLeaguesFTUEDeal()) {
        if (!TavoLeaguesManager::IsLeaguesEnabled()) return nullptr;
        return TavoLeaguesManager::Instance()->GetCurrentLeaguesStartingDealsParams<CorvaneDealDataAsset>().get();
    }
    if (IsTutorialDeal()) return const_cast<CorvaneGameLogic*>(this)->GetCurrentTutorialDealParams();
    return nullptr;
}

// Several tutorial deals may share a bot definition. Each is listed once, in the order of first
// appearance.
std::vector<Shared<CorvaneBotDefinition>> CorvaneGameLogic::ftueBotDefinitions() const {
    std::vector<Shared<CorvaneBotDefinition>> definitions;
    auto addOnce = [&](const Shared<CorvaneBotDefinition>& d) {
        if (d && std::find(definitions.begin(), definitions.end(), d) == definitions.end()) definitions.push_back(d);
    };
    for (const auto& deal : GetTutorialDeals()) {
        if (!deal) continue;
        for (const auto& d : deal->GetSeatBotDefinitions()) addOnce(d);
    }
    return definitions;
}

// Rebuilds the list from scratch, skipping nulls and duplicates. A definition used in several
// roles keeps the place of its first role, with hints and partner ahead of the tutorial, normal
// and hard bots.
void CorvaneGameLogic::MergeAllBotDefinitions() {
    allBotDefinitions.clear();
    auto add = [&](const Shared<CorvaneBotDefinition>& d) {
        if (d && std::find(allBotDefinitions.begin(), allBotDefinitions.end(), d) == allBotDefinitions.end())
            allBotDefinitions.push_back(d);
    };
    add(playerHintsDefinition);
    add(partnerDefinition);
    for (const auto& d : ftueBotDefinitions()) add(d);
    for (const auto& d : normalBotDefinitions) add(d);
    for (const auto& d : hardBotDefinitions) add(d);
}

// The copy is taken while the cache is empty and then reused, so MergeAllBotDefinitions has to run
// before the first call that needs its result.
const std::vector<Shared<CorvaneBotDefinition>>& CorvaneGameLogic::GetAllBotDefinitions() {
    if (cachedBotDefinitionArray.empty()) cachedBotDefinitionArray = allBotDefinitions;
    return cachedBotDefinitionArray;
}

const std::vector<Shared<CorvaneBotDefinition>>& CorvaneGameLogic::GetBotDefinitionsForCurrDeal() const {
    return currentDealDifficulty == CorvaneUserSettings::BotsDifficulty::Hard ? hardBotDefinitions
                                                                              : normalBotDefinitions;
}

// Creates one bot per player index: 0 gets the hints definition, 2 the partner's, and 1 and 3 draw
// from the pool for the current difficulty. While loading, the bots are returned without
// definitions.
std::array<Shared<CorvaneBotRules>, 4> CorvaneGameLogic::SetupRulesBots(bool isLoading) {
    std::array<Shared<CorvaneBotRules>, 4> bots;
    for (auto& bot : bots) bot = MakeShared<CorvaneBotRules>();
    if (isLoading) return bots;
    // This is a copy, so shuffling and popping leave the shared definition list untouched.
    std::vector<Shared<CorvaneBotDefinition>> pool = GetBotDefinitionsForCurrDeal();
    CorvaneUtil::ShuffleListInPlace(pool);
    if (playerHintsDefinition) bots[0]->SetDefinition(*playerHintsDefinition);
    if (partnerDefinition) bots[2]->SetDefinition(*partnerDefinition);
    // Each draw removes its entry, so the opponents get different pool entries. With a single
    // entry, index 1 receives it, and index 3 logs the error and keeps its initial setup.
    for (size_t seat : {size_t{1}, size_t{3}}) {
        if (pool.empty()) {
            KivoLogger::LogError("Not enough bot definitions for the current difficulty");
            break;
        }
        if (pool.back()) bots[seat]->SetDefinition(*pool.back());
        pool.pop_back();
    }
    return bots;
}

// Deals a starting deal if leagues has one due. Otherwise it draws random candidates until
// FilterDeal accepts one or the limit is reached.
void CorvaneGameLogic::DealNewLeaguesRound() {
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->DismissResultsMenu(true, nullptr);
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (leagues && leagues->ShouldGiveStartingDeal()) {
        // A scripted deal keeps its own dealer: no filter, no weights.
        auto deal =
            CorvaneDeal::CreateLeaguesFTUEDeal(leagues->GetNextLeaguesStartingDealsData(), currentDealDifficulty);
        leagues->LeaguesStartingDealDealt();
        DealGame(deal, false);
        return;
    }
    CorvanePlayer* user = GetHumanPlayer();
    CorvaneGameLogicState* state = logicState();
    Shared<CorvaneDeal> candidate;
    bool accepted = false;
    while (!accepted && numberOfDealsFiltered < MAX_AMOUNT_OF_DEALS_BEFORE_DEAL_FILTER_STOPS) {
        candidate = CorvaneDeal::CreateLeaguesDeal(GetRandomSeedFromAdParams(), currentDealDifficulty);
        // The dealer must be set before filtering, because the hand score depends on whether the
        // user deals. The first round draws the dealer by weight, and later rounds pass the deal
        // to the next player.
        if (!state || state->currentRoundIndex == 0) {
            candidate->dealerIndex = GetDealerBasedOnDealerWeightConfigs();
        } else {
            candidate->dealerIndex = CorvaneUtil::GetNextPlayerIndex(state->currentRoundDealerIndex);
        }
        accepted = !user || !user->bot || FilterDeal(*user->bot, *candidate);
        ++numberOfDealsFiltered;
    }
    // The reset gives the next round its full number of attempts. If the counter stayed at the
    // limit, the loop would be skipped and there would be no candidate to deal.
    numberOfDealsFiltered = 0;
    // After the last rejection the last candidate is dealt all the same.
    DealGame(candidate, false);
}

// Decides whether a candidate is dealt and keeps the streak of weak hands. With a trigger of 3,
// three weak deals in a row still pass, and from then on a candidate must reach the bar.
bool CorvaneGameLogic::FilterDeal(CorvaneBotBase& playerBot, CorvaneDeal& deal) {
    CorvaneGameLogicState* state = logicState();
    if (state && state->currDeal && state->currDeal->type == KivoDealBase::Type::Tutorial) return true;
    double score = CalculatePlayerHandScoreForDeal(deal);
    double bar = GetDealFilterHandScoreThreshold(playerBot);
    if (IsDealFilterActive(playerBot)) {
        // A rejection leaves the streak unchanged, so the filter stays active for the next
        // candidate, and for the next round too if every attempt fails.
        if (score < bar) return false;
        deal.wasFiltered = true;
        currentDealsInARowBelowThreshold = 0;
        return true;
    }
    // While the filter is inactive, weak hands are counted but still dealt, and one good hand ends
    // the streak.
    if (score < bar) {
        ++currentDealsInARowBelowThreshold;
    } else {
        currentDealsInARowBelowThreshold = 0;
    }
    return true;
}

// Predicts the user's hand from the card order before anything is dealt and scores it with the
// upcard's suit as trump. Seat bonuses are not included.
double CorvaneGameLogic::CalculatePlayerHandScoreForDeal(const CorvaneDeal& deal) const {
    const auto& order = deal.cardOrderList;
    // Index 20 is the highest one read, so at least 21 cards are needed. A shorter order scores 0.
    if (order.size() < 21) return 0;
    auto at = [&](size_t i) { return CorvaneCard(static_cast<int>(order[i].rank), static_cast<int>(order[i].suit)); };
    // The user receives the first packet of each pass: positions 0-2 and 10-11; 20 is the upcard.
    CorvaneCardList hand{at(0), at(1), at(2), at(10), at(11)};
    CorvaneCard upcard = at(20);
    const CorvaneBotParameters& p = ParametersOf(GetHumanPlayer());
    double score = EvaluateHandWithParameters(p, hand, upcard.suit);
    // In seat 4 the user deals and may take the upcard. The better of the hand as dealt and the
    // hand after the exchange counts, so dealing never lowers the score.
    if (GetPlayerSeatPreDeal(0, deal.dealerIndex) == 4) {
        CorvaneCardList taken = hand;
        taken.Add(upcard);
        taken.Remove(GetLowestCard(taken, upcard.suit));
        score = std::max(score, EvaluateHandWithParameters(p, taken, upcard.suit));
    }
    return score;
}

// The streak may equal the trigger, so a trigger of 0 keeps the filter on from the first deal.
bool CorvaneGameLogic::IsDealFilterActive(const CorvaneBotBase& playerBot) const {
    return currentDealsInARowBelowThreshold >= GetDealFilterStreakTrigger(playerBot);
}

double CorvaneGameLogic::GetDealFilterHandScoreThreshold(const CorvaneBotBase& bot) {
    return bot.botParams.DealFilterHandScoreThreshold;
}

int CorvaneGameLogic::GetDealFilterStreakTrigger(const CorvaneBotBase& bot) {
    return bot.botParams.DealFilterStreakTriggerKey;
}

// Draws the dealer's player index by adding up weights until they reach a random number. With
// weights 40, 20, 20, 20 and a draw of 55, the user's 40 is too little, and the partner's 20
// brings the sum to 60, so the partner deals.
int CorvaneGameLogic::GetDealerBasedOnDealerWeightConfigs() const {
    if (currentDealerWeights.empty() || !currentDealerWeights[0]) {
        KivoLogger::LogError("No dealer weights are set for leagues games");
        return 0;
    }
    const auto& w = currentDealerWeights[0]->parameters;
    int r = CorvaneUtil::GetNextRandom(1, 101);
    // The weights belong to the user, the partner, the left and the right opponent, in this order.
    const std::pair<int, int> roles[] = {{w.userDealerWeight, 0},
                                         {w.aiPartnerDealerWeight, PARTNER_INDEX},
                                         {w.leftOpponentAIDealerWeight, 1},
                                         {w.rightOpponentAIDealerWeight, 3}};
    int sum = 0;
    for (const auto& [weight, playerIndex] : roles) {
        sum += weight;
        // The draw starts at 1, so a role with weight 0 cannot be picked by this test.
        if (sum >= r) return playerIndex;
    }
    // Weights that add up to less than the draw leave the deal with the user.
    return 0;
}

// Reports deals that FilterDeal accepted while the filter was active. Other deals, including those
// of another type, get the base class's name.
std::string CorvaneGameLogic::GetShuffleTypeString(const Shared<KivoDealBase>& deal) {
    auto corvaneDeal = deal.As<CorvaneDeal>();
    if (corvaneDeal && corvaneDeal->wasFiltered) return "Filter";
    return TavoGameLogic::GetShuffleTypeString(deal);
}
