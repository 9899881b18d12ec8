/*
 * Measures goal progress for a card game: tricks taken, tricks trumped, cards of a suit played,
 * rounds finished and emotes shown. The three trick and card counters recount the current round
 * from its trick history on every evaluation, store the total as the pending value and then ask
 * the base class whether the goal is met. The round goal reads the round's result instead, and the
 * emote goal adds one per event from the emote manager. DetermineDynamicGoalInfo comes first: it
 * rolls random suits, and for emotes it fills the filter lists and subscribes. Game logic, model
 * and round are reached through null-tolerant support functions.
 */
#include "game/goals/CorvaneGoalStats.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "online/TavoOnlineGameManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "util/core/KivoUtil.h"

namespace {
constexpr int USER_SEAT = 0;

// The qualified call bypasses virtual dispatch. The callers are themselves overrides of
// GetDescriptionFormatParams, so a plain virtual call would come straight back here and never end.
void AppendTargetIfAboveOne(KivoGoalStatInt& stat, std::vector<std::string>& parameters) {
    if (stat.GetGoalStatMaxProgress() > 1) stat.KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}

// An unreadable item keeps its place in the list: "1, x, 3" gives 1, 0, 3.
std::vector<int> ReadIndices(const std::string& text) {
    std::vector<int> out;
    for (const std::string& item : Str::Split(text, ',', Str::SplitOptions::Trim)) {
        // An unreadable item reads as 0.
        int32_t value = 0;
        if (!TryParse(item, value)) value = 0;
        out.push_back(value);
    }
    return out;
}

// Returns a pointer into the trick's own card array, so it is valid only while the trick lives.
// Null covers both a player without a card index in 0 to 3 and a slot that holds no card yet.
const CorvaneCardSlot* CardOfPlayer(const CorvaneModelTrickRecord& trick, int player) {
    int index = trick.GetCardIndexForPlayerIndex(player);
    if (index < 0 || index >= 4) return nullptr;
    const CorvaneCardSlot& slot = trick.cardsInTrick[size_t(index)];
    return slot ? &slot : nullptr;
}
}  // namespace

REFLECT(CorvaneGoalStatTricksWon) {
    r.Field("isSuitRequired", &CorvaneGoalStatTricksWon::isSuitRequired);
    r.Field("suitRequired", &CorvaneGoalStatTricksWon::suitRequired);
    r.Field("isRankOrAboveRequired", &CorvaneGoalStatTricksWon::isRankOrAboveRequired);
    r.Field("isRankOrBelowRequired", &CorvaneGoalStatTricksWon::isRankOrBelowRequired);
    r.Field("rankRequired", &CorvaneGoalStatTricksWon::rankRequired);
    r.Field("mustBeInARow", &CorvaneGoalStatTricksWon::mustBeInARow);
    r.Field("overrideGoalStatForAchievement", &CorvaneGoalStatTricksWon::overrideGoalStatForAchievement);
    r.Field("numberTricksWonRequiredForAchievement", &CorvaneGoalStatTricksWon::numberTricksWonRequiredForAchievement);
}
REFLECT(CorvaneGoalStatTrumpTrick) {}
REFLECT(CorvaneGoalStatPlayCards) {
    r.Field("suitRequired", &CorvaneGoalStatPlayCards::suitRequired);
    r.Field("evaluateGoalForAchievement", &CorvaneGoalStatPlayCards::evaluateGoalForAchievement);
}
REFLECT(CorvaneGoalStatRoundResults) {
    r.Field("mustBeWins", &CorvaneGoalStatRoundResults::mustBeWins);
    r.Field("forceIncludeMaxProgressInDescription", &CorvaneGoalStatRoundResults::forceIncludeMaxProgressInDescription);
}
// The parsed lists and the subscription flag are not registered; DetermineDynamicGoalInfo derives
// them from the two text fields at run time.
REFLECT(CorvaneGoalStatEmote) {
    r.Field("playersToLookFor", &CorvaneGoalStatEmote::playersToLookFor);
    r.Field("emotesToLookFor", &CorvaneGoalStatEmote::emotesToLookFor);
    r.Field("requireCompetitiveGame", &CorvaneGoalStatEmote::requireCompetitiveGame);
    r.Field("requireOnlineGame", &CorvaneGoalStatEmote::requireOnlineGame);
}

// ---- support

CorvaneGameLogic* CorvaneGoalStatSupport::GameLogic(KivoGameLogic* gameLogic) {
    // The cast gives null for a null pointer as well as for another game's logic, and the callers
    // rely on that.
    return dynamic_cast<CorvaneGameLogic*>(gameLogic);
}

// The pointer does not own the round. Null means that the logic, the model or the round is absent.
CorvaneModelRound* CorvaneGoalStatSupport::CurrentRound(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = GameLogic(gameLogic);
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    return model ? model->currentRound().get() : nullptr;
}

// The styled label needs a running game's logic. Without a manager or logic the plain suit name is
// used, so descriptions can also be built outside a game.
std::string CorvaneGoalStatSupport::SuitLabel(KivoCard::Suit suit) {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    return logic ? logic->FormatSuitToTMPLabel(int(suit), true) : KivoCard::GetCardSuitName(suit);
}

// ---- tricks won

void CorvaneGoalStatTricksWon::DetermineDynamicGoalInfo() {
    saveGoalStatData = true;
    // Rolls again on each call, even over a suit already set, unlike the trump and play-cards
    // goals, which roll only for None.
    if (isSuitRequired) suitRequired = KivoCard::Suit(KivoUtil::GetRandomCardSuit());
}

// Conditions whose flag is off are ignored. Ranks are compared by trick value, so "queen or above"
// admits queen, king and ace. With both rank flags set, only a card of exactly the required value
// passes.
bool CorvaneGoalStatTricksWon::CardQualifies(int rank, int suit) const {
    if (isSuitRequired && suit != int(suitRequired)) return false;
    const int value = CorvaneModelTrickRecord::GetRankValue(rank);
    const int required = CorvaneModelTrickRecord::GetRankValue(int(rankRequired));
    if (isRankOrAboveRequired && value < required) return false;
    if (isRankOrBelowRequired && value > required) return false;
    return true;
}

// Walks the tricks in order and returns either the running count after the last trick or the
// number of threshold hits. For a win, a loss and a win the running count ends at 1 with
// mustBeInARow and at 2 without it.
int CorvaneGoalStatTricksWon::CountTricks(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks,
                                          const std::function<bool(int)>& isUser) const {
    int inRow = 0, hits = 0;
    for (const auto& trick : tricks) {
        if (!trick) continue;
        CorvaneCardSlot winner = trick->GetCardTakingTrick();
        int player = trick->GetPlayerIndexTakingTrick();
        // A trick without a winning card or winner is passed over: it neither extends nor breaks a
        // run.
        if (!winner || player < 0) continue;
        if (isUser(player) && CardQualifies(winner->rank, winner->suit))
            ++inRow;
        else if (mustBeInARow)
            inRow = 0;
        // With mustBeInARow and a required length of 2, the sequence win, win, loss, win, win hits
        // at the second and fifth tricks, giving 2.
        if (inRow >= numberTricksWonRequiredForAchievement) ++hits;
    }
    return overrideGoalStatForAchievement ? hits : inRow;
}

bool CorvaneGoalStatTricksWon::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneGameLogic* logic = CorvaneGoalStatSupport::GameLogic(gameLogic);
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    int value = 0;
    if (logic && round)
        value = CountTricks(round->trickHistory, [logic](int player) { return logic->IsHumanPlayer(player); });
    // The value is a full recount, so evaluating twice after the same move adds nothing. Without a
    // round it is 0. It has to be set before IsAchieved, which judges the stored progress.
    SetPendingValue(value);
    return IsAchieved();
}

void CorvaneGoalStatTricksWon::SaveMyData(KivoIStorageWriter& writer) {
    KivoGoalStatInt::SaveMyData(writer);
    writer.SetInt(SUIT_REQUIRED_KEY, int(suitRequired));
}

// The current suit doubles as the default, so a save without the key leaves it unchanged.
void CorvaneGoalStatTricksWon::LoadMyData(KivoIStorageReader& reader) {
    KivoGoalStatInt::LoadMyData(reader);
    int suit = reader.GetInt(SUIT_REQUIRED_KEY, int(suitRequired));
    // Saved data is outside input: a suit out of range keeps the current one.
    if (suit >= int(KivoCard::Suit::None) && suit < int(KivoCard::Suit::Total)) suitRequired = KivoCard::Suit(suit);
}

void CorvaneGoalStatTricksWon::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back(GetBackingLogicalOpName());
    if (isSuitRequired) parameters.push_back("Required Suit");
    if (isRankOrAboveRequired || isRankOrBelowRequired) parameters.push_back("Required Rank");
}

// Parameters go in the order target, suit, rank, and absent ones leave no gap: with a target of 1
// and a required suit, the suit comes first.
void CorvaneGoalStatTricksWon::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    AppendTargetIfAboveOne(*this, parameters);
    if (isSuitRequired) parameters.push_back(CorvaneGoalStatSupport::SuitLabel(suitRequired));
    if (isRankOrAboveRequired || isRankOrBelowRequired) parameters.push_back(KivoCard::GetCardRankName(rankRequired));
}

// ---- trump tricks

void CorvaneGoalStatTrumpTrick::DetermineDynamicGoalInfo() {
    saveGoalStatData = true;
    // A configured suit is kept; only None is replaced by a random side suit.
    if (isSuitRequired && suitRequired == KivoCard::Suit::None)
        suitRequired = KivoCard::Suit(CorvaneCard::SIDE_SUITS[size_t(Random::shared().Range(0, 3))]);
}

// Looks at the cards that the user's own card trumped in each trick, and counts a trick once if at
// least one of them qualifies.
int CorvaneGoalStatTrumpTrick::CountTrumpTricks(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const {
    int count = 0;
    for (const auto& trick : tricks) {
        const CorvaneCardSlot* mine = trick ? CardOfPlayer(*trick, USER_SEAT) : nullptr;
        if (!mine) continue;
        const int lead = trick->GetLeadSuit();
        for (const CorvaneCardSlot& beaten : trick->GetAllCardsTrumpedByCard(**mine)) {
            if (!beaten) continue;
            // The beaten card must have followed the lead, and the lead must be the required suit;
            // a discard from another suit does not count.
            bool suitOk = !isSuitRequired || (lead == beaten->suit && lead == int(suitRequired));
            bool rankOk = !isRankOrAboveRequired || CorvaneModelTrickRecord::GetRankValue(beaten->rank) >=
                                                        CorvaneModelTrickRecord::GetRankValue(int(rankRequired));
            if (suitOk && rankOk) {
                ++count;
                // One qualifying card settles the trick. Trumping two of them still adds 1, not 2.
                break;
            }
        }
    }
    return count;
}

bool CorvaneGoalStatTrumpTrick::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    SetPendingValue(round ? CountTrumpTricks(round->trickHistory) : 0);
    return IsAchieved();
}

// ---- cards of a suit

void CorvaneGoalStatPlayCards::DetermineDynamicGoalInfo() {
    saveGoalStatData = true;
    // Only an unset suit is rolled, so a configured or already rolled one survives another call.
    if (suitRequired == KivoCard::Suit::None) suitRequired = KivoCard::Suit(KivoUtil::GetRandomCardSuit());
}

bool CorvaneGoalStatPlayCards::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    int count = 0;
    if (round) {
        // Accepts a null trick, as the round may have no current one.
        auto counts = [&](const Shared<CorvaneModelTrickRecord>& trick) {
            const CorvaneCardSlot* mine = trick ? CardOfPlayer(*trick, USER_SEAT) : nullptr;
            return mine && (*mine)->suit == int(suitRequired);
        };
        for (const auto& trick : round->trickHistory)
            if (counts(trick)) ++count;
        // The trick on the table, unless it is the finished one still shown.
        const bool currentIsFinished =
            !round->trickHistory.empty() && round->trickHistory.back() == round->currentTrick;
        // After a trick ends it can be both last in the history and still the current trick.
        // Counting it in both places would turn 3 matching cards into 4. The achievement variant
        // counts finished tricks only.
        if (!evaluateGoalForAchievement && !currentIsFinished && counts(round->currentTrick)) ++count;
    }
    SetPendingValue(count);
    return IsAchieved();
}

void CorvaneGoalStatPlayCards::SaveMyData(KivoIStorageWriter& writer) {
    KivoGoalStatInt::SaveMyData(writer);
    writer.SetInt(SUIT_REQUIRED_KEY, int(suitRequired));
}

// Applies the same default and range check as the tricks-won goal; the base data is read first,
// mirroring the save order.
void CorvaneGoalStatPlayCards::LoadMyData(KivoIStorageReader& reader) {
    KivoGoalStatInt::LoadMyData(reader);
    int suit = reader.GetInt(SUIT_REQUIRED_KEY, int(suitRequired));
    if (suit >= int(KivoCard::Suit::None) && suit < int(KivoCard::Suit::Total)) suitRequired = KivoCard::Suit(suit);
}

void CorvaneGoalStatPlayCards::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back("Number of cards required");
    parameters.push_back("Required Suit");
}

void CorvaneGoalStatPlayCards::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    // The base parameters are added even for a target of 1, so the suit always follows them.
    KivoGoalStatInt::GetDescriptionFormatParams(parameters);
    parameters.push_back(CorvaneGoalStatSupport::SuitLabel(suitRequired));
}

// ---- finished rounds

bool CorvaneGoalStatRoundResults::Evaluate(KivoGameLogic* gameLogic) {
    CorvaneModelRound* round = CorvaneGoalStatSupport::CurrentRound(gameLogic);
    Shared<CorvaneModelRoundResult> result = round ? round->roundResult() : nullptr;
    if (result) {
        const auto& teams = result->teamResults;
        // Team 0 must score strictly more than team 1: 50 to 40 counts, 40 to 40 does not. Fewer
        // than two team results never count as a win.
        bool scored = teams.size() >= 2 && teams[0].roundScore > teams[1].roundScore;
        // Sets 1 instead of adding, so evaluating the same finished round repeatedly still counts
        // it once.
        if (!mustBeWins || scored) SetPendingValue(1);
    }
    return IsAchieved();
}

void CorvaneGoalStatRoundResults::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    // Uses the same condition as GetDescriptionFormatParams, so the editor's label and the actual
    // value appear together.
    if (GetGoalStatMaxProgress() > 1 || forceIncludeMaxProgressInDescription)
        parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatRoundResults::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (GetGoalStatMaxProgress() > 1 || forceIncludeMaxProgressInDescription)
        KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}

// ---- emotes

CorvaneGoalStatEmote::~CorvaneGoalStatEmote() {
    // Only a goal that subscribed has a callback to remove. The manager may already be gone, hence
    // the null check.
    if (!initiated) return;
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->onEmoteShown.RemoveOwner(this);
}

void CorvaneGoalStatEmote::DetermineDynamicGoalInfo() {
    // Assigning replaces the old list, so repeated calls do not pile up entries. An empty text
    // leaves the list as it was.
    if (!playersToLookFor.empty()) validPlayers = ReadIndices(playersToLookFor);
    if (!emotesToLookFor.empty()) validEmotes = ReadIndices(emotesToLookFor);
    // A second subscription would count every emote twice. While emotes are disabled or the
    // manager is absent, initiated stays false and a later call can still subscribe.
    if (initiated || !TavoEmoteManager::IsEmotesEnabled()) return;
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) {
        emotes->onEmoteShown += Delegate<void(int, TavoEmoteRequest&)>{this, &CorvaneGoalStatEmote::OnEmoteShown};
        initiated = true;
    }
}

// Runs on the manager's event, not on evaluation, so progress accumulates here one emote at a
// time. Emotes shown outside a deal are ignored.
void CorvaneGoalStatEmote::OnEmoteShown(int seat, TavoEmoteRequest& request) {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    if (!logic || !logic->currDealBase()) return;
    if (requireCompetitiveGame && !logic->IsLeaguesDeal()) return;
    // A match against recorded opponents is played offline: only a live online game counts.
    if (requireOnlineGame && !TavoOnlineGameManager::IsPlayingAnOnlineGame()) return;
    // The two empty lists mean opposite things: no listed emotes accepts any emote, while no
    // listed seats accepts nobody. With seats "1,3", an emote from seat 2 is ignored.
    bool emoteOk = validEmotes.empty() || std::ranges::find(validEmotes, request.emoteId) != validEmotes.end();
    bool seatOk = std::ranges::find(validPlayers, seat) != validPlayers.end();
    if (emoteOk && seatOk) SetPendingValue(pendingValue + 1);
}

void CorvaneGoalStatEmote::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (GetGoalStatMaxProgress() > 1) parameters.push_back(GetBackingLogicalOpName());
}

void CorvaneGoalStatEmote::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    AppendTargetIfAboveOne(*this, parameters);
}
