/*
 * Serves a hand-made deal to the table: its card order, and what each computer seat should bid,
 * discard, lead and play. Queries by position go through SeatAt, which gathers one seat's fields
 * so that the same code can answer for left, top and right. The user's seat has no such record, so
 * those queries give it no script, apart from the suggested bid. Card texts such as "JS" become
 * ranks and suits in GetCardFromFriendlyRankSuit.
 */
#include "game/logic/CorvaneDealDataAsset.h"

#include "cardtable/deals/KivoDealDataAsset.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/StringUtil.h"
#include "game/logic/CorvaneDeal.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneCardList.h"

// No field is marked as required and no check is set, so a hand with too few cards is noticed only
// when GetDealOrder throws.
REFLECT(CorvaneDealDataAsset) {
    r.Field("dealer", &CorvaneDealDataAsset::dealer);
    r.Field("playerHand", &CorvaneDealDataAsset::playerHand);
    r.Field("playerSuggestedBid", &CorvaneDealDataAsset::playerSuggestedBid);
    r.Field("leftBotHand", &CorvaneDealDataAsset::leftBotHand);
    r.Field("leftBotForcedOrderUp", &CorvaneDealDataAsset::leftBotForcedOrderUp);
    r.Field("leftBotForcedSelectTrump", &CorvaneDealDataAsset::leftBotForcedSelectTrump);
    r.Field("leftBotDiscard", &CorvaneDealDataAsset::leftBotDiscard);
    r.Field("leftBotLeadCardPriority", &CorvaneDealDataAsset::leftBotLeadCardPriority);
    r.Field("leftBotScriptedPlays", &CorvaneDealDataAsset::leftBotScriptedPlays);
    r.Field("leftBotDefinition", &CorvaneDealDataAsset::leftBotDefinition);
    r.Field("topBotHand", &CorvaneDealDataAsset::topBotHand);
    r.Field("topBotForcedOrderUp", &CorvaneDealDataAsset::topBotForcedOrderUp);
    r.Field("topBotForcedSelectTrump", &CorvaneDealDataAsset::topBotForcedSelectTrump);
    r.Field("topBotDiscard", &CorvaneDealDataAsset::topBotDiscard);
    r.Field("topBotLeadCardPriority", &CorvaneDealDataAsset::topBotLeadCardPriority);
    r.Field("topBotScriptedPlays", &CorvaneDealDataAsset::topBotScriptedPlays);
    r.Field("topBotDefinition", &CorvaneDealDataAsset::topBotDefinition);
    r.Field("rightBotHand", &CorvaneDealDataAsset::rightBotHand);
    r.Field("rightBotForcedOrderUp", &CorvaneDealDataAsset::rightBotForcedOrderUp);
    r.Field("rightBotForcedSelectTrump", &CorvaneDealDataAsset::rightBotForcedSelectTrump);
    r.Field("rightBotDiscard", &CorvaneDealDataAsset::rightBotDiscard);
    r.Field("rightBotLeadCardPriority", &CorvaneDealDataAsset::rightBotLeadCardPriority);
    r.Field("rightBotScriptedPlays", &CorvaneDealDataAsset::rightBotScriptedPlays);
    r.Field("rightBotDefinition", &CorvaneDealDataAsset::rightBotDefinition);
    r.Field("kitty", &CorvaneDealDataAsset::kitty);
    r.Field("upcardSuit", &CorvaneDealDataAsset::upcardSuit);
    r.Field("debugName", &CorvaneDealDataAsset::debugName);
    r.Field("debugDescription", &CorvaneDealDataAsset::debugDescription);
}

namespace {
std::vector<std::string> SplitCards(const std::string& text) {
    // Empty pieces are dropped, so double spaces or line breaks between cards do no harm.
    return Str::SplitAny(text, KivoDealDataAsset::whitespaceSplitChars, Str::SplitOptions::RemoveEmpty);
}
}  // namespace

std::optional<CorvaneDealDataAsset::Seat> CorvaneDealDataAsset::SeatAt(PlayerPosition position) const {
    // The braces fill Seat by position. Its last three members are all string pointers, so
    // swapping two of them would still compile. The pointers lead into this asset, so a Seat must
    // not outlive it.
    switch (position) {
        case PlayerPosition::Left:
            return Seat{&leftBotHand,    leftBotForcedOrderUp,     leftBotForcedSelectTrump,
                        &leftBotDiscard, &leftBotLeadCardPriority, &leftBotScriptedPlays};
        case PlayerPosition::Top:
            return Seat{&topBotHand,    topBotForcedOrderUp,     topBotForcedSelectTrump,
                        &topBotDiscard, &topBotLeadCardPriority, &topBotScriptedPlays};
        case PlayerPosition::Right:
            return Seat{&rightBotHand,    rightBotForcedOrderUp,     rightBotForcedSelectTrump,
                        &rightBotDiscard, &rightBotLeadCardPriority, &rightBotScriptedPlays};
        default:
            return std::nullopt;
    }
}

std::string CorvaneDealDataAsset::GetDealOrder() const {
    // The order must be user, left, top, right, because the callee deals to seats 0 to 3 by index.
    // It throws if a hand has fewer than five cards.
    std::vector<std::vector<std::string>> hands = {SplitCards(playerHand), SplitCards(leftBotHand),
                                                   SplitCards(topBotHand), SplitCards(rightBotHand)};
    return CorvaneDeal::CreateDealOrderStringFromSpecifiedCards(std::move(hands), SplitCards(kitty));
}

std::string CorvaneDealDataAsset::GetEncodedStringForDeal() const {
    return KivoDealDataAsset::GetEncodedStringForDeal(GetDealOrder());
}

std::vector<Shared<TavoIBotDefinition>> CorvaneDealDataAsset::GetOrderedBotDefinitions() const {
    // Filled once and then reused, so a definition changed after the first call isn't picked up.
    // The list has three entries even where a seat has no definition, which keeps the index tied
    // to the seat.
    if (orderedBotDefinitions.empty())
        for (const Shared<CorvaneBotDefinition>& seat : GetSeatBotDefinitions())
            orderedBotDefinitions.push_back(Shared<TavoIBotDefinition>(seat));
    return orderedBotDefinitions;
}

std::array<Shared<CorvaneBotDefinition>, 3> CorvaneDealDataAsset::GetSeatBotDefinitions() const {
    return {leftBotDefinition, topBotDefinition, rightBotDefinition};
}

int CorvaneDealDataAsset::GetBidForPlayer(PlayerPosition position, bool isOrderUp) const {
    auto seat = SeatAt(position);
    // The user's suggestion is the same in both bidding rounds.
    if (!seat) return playerSuggestedBid;
    // forcedOrderUp holds only while the upcard is on offer, and the bid is then the upcard's
    // suit. Otherwise forcedSelectTrump is returned as it stands, -1 unless the deal scripts a
    // suit.
    if (isOrderUp && seat->forcedOrderUp) return static_cast<int>(upcardSuit);
    return seat->forcedSelectTrump;
}

KivoDealBase::CardRankSuit CorvaneDealDataAsset::GetCardFromFriendlyRankSuit(const std::string& text) {
    // Only the first two characters count: rank, then suit, with ten written as T.
    return KivoDealBase::CardRankSuit(KivoDealDataAsset::GetEncodedStringForDeal(text.substr(0, 2)));
}

CorvaneCardSlot CorvaneDealDataAsset::GetDiscardForPlayer(PlayerPosition position) const {
    auto seat = SeatAt(position);
    if (!seat || seat->discard->empty()) return std::nullopt;
    // An empty text means no scripted discard and passes silently above; any other length than two
    // is logged and then treated the same way.
    if (seat->discard->size() != 2) {
        KivoLogger::LogError("Scripted Deal Card to Discard has been setup incorrectly, please revise: " +
                             *seat->discard);
        return std::nullopt;
    }
    auto pair = GetCardFromFriendlyRankSuit(*seat->discard);
    // The casts rely on the table's and the rules' cards numbering ranks and suits alike.
    return CorvaneCard(static_cast<int>(pair.rank), static_cast<int>(pair.suit));
}

CorvaneCardSlot CorvaneDealDataAsset::GetLeadCardForPlayer(PlayerPosition position,
                                                           const CorvaneCardList& playableCards) const {
    auto seat = SeatAt(position);
    if (!seat) return std::nullopt;
    std::string text;
    // With the spaces gone the text is read in pairs: "JS AS 9H" becomes "JSAS9H" and is tried at
    // 0, 2 and 4. The first card among the playable ones wins, so the order of the text is the
    // priority. A single character left at the end is skipped.
    for (char c : *seat->leadCardPriority)
        if (c != ' ') text += c;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        auto pair = GetCardFromFriendlyRankSuit(text.substr(i, 2));
        CorvaneCard card(static_cast<int>(pair.rank), static_cast<int>(pair.suit));
        if (playableCards.Contains(card)) return card;
    }
    return std::nullopt;
}

std::optional<std::vector<KivoDealBase::CardRankSuit>> CorvaneDealDataAsset::GetScriptedPlaysForPlayer(
    PlayerPosition position) const {
    auto seat = SeatAt(position);
    // Nothing at all for the user's seat, but an empty list for a computer seat without a script,
    // so a caller can tell them apart.
    if (!seat) return std::nullopt;
    std::vector<KivoDealBase::CardRankSuit> plays;
    for (const auto& code : SplitCards(*seat->scriptedPlays)) plays.push_back(GetCardFromFriendlyRankSuit(code));
    return plays;
}

std::array<Shared<CorvaneBotRules>, 3> CorvaneDealDataAsset::GetTutorialBots() const {
    std::array<Shared<CorvaneBotRules>, 3> bots;
    auto definitions = GetSeatBotDefinitions();
    for (size_t i = 0; i < 3; ++i) {
        // A seat without a definition keeps its null entry, so index 0 stays left, 1 top and 2
        // right. Each call makes new bots.
        if (!definitions[i]) continue;
        bots[i] = MakeShared<CorvaneBotRules>();
        bots[i]->SetDefinition(*definitions[i]);
    }
    return bots;
}
