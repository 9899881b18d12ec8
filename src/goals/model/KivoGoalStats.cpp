/*
 * Implements the individual goal conditions, each turning one piece of game state into a number or
 * a yes or no. Those that count moves, time, undos or hints read the table's state, report it
 * through SetPendingValue and then ask IsAchieved, so the report must come before the question.
 * For these, a missing game logic or state leaves the last report in place and the answer rests on
 * it. The win count and win streak report 1 for a won game and leave the adding up over games to
 * the integer base.
 */
#include "goals/model/KivoGoalStats.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "goals/progression/KivoProgressionManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoGoalStatWinCount) {
    r.Field("requireUniqueDeals", &KivoGoalStatWinCount::requireUniqueDeals);
    r.Field("requireSpecificDealType", &KivoGoalStatWinCount::requireSpecificDealType);
    r.Field("requiredDealType", &KivoGoalStatWinCount::requiredDealType);
    r.Field("completedDealsString", &KivoGoalStatWinCount::completedDealsString);
}
REFLECT(KivoGoalStatWinStreak) {
    r.Field("requireUniqueDeals", &KivoGoalStatWinStreak::requireUniqueDeals);
    r.Field("completedDealsString", &KivoGoalStatWinStreak::completedDealsString);
}
REFLECT(KivoGoalStatLevel) {
    r.Field("numberOfLevelsToEarn", &KivoGoalStatLevel::numberOfLevelsToEarn);
    r.Field("levelGoal", &KivoGoalStatLevel::levelGoal);
}
REFLECT(KivoGoalStatUnbrokenStreakFromStackType) {
    r.Field("matchSpecificSuit", &KivoGoalStatUnbrokenStreakFromStackType::matchSpecificSuit);
    r.Field("suitToMatch", &KivoGoalStatUnbrokenStreakFromStackType::suitToMatch);
    r.Field("cardStackType", &KivoGoalStatUnbrokenStreakFromStackType::cardStackType);
}
REFLECT(KivoGoalStatMoves) { r.Field("countUndosAsMoves", &KivoGoalStatMoves::countUndosAsMoves); }
REFLECT(KivoGoalStatScore) {}
REFLECT(KivoGoalStatTime) {
    r.Field("displayInMinutes", &KivoGoalStatTime::displayInMinutes);
    r.Field("displayAsTimeSpan", &KivoGoalStatTime::displayAsTimeSpan);
}
REFLECT(KivoGoalStatUndos) {
    r.Field("ignoreDescriptionFormatParameter", &KivoGoalStatUndos::ignoreDescriptionFormatParameter);
}
REFLECT(KivoGoalStatHints) {
    r.Field("ignoreDescriptionFormatParameter", &KivoGoalStatHints::ignoreDescriptionFormatParameter);
}
REFLECT(KivoGoalStatWinReplay) {}

namespace {
// Compares whole items, so 12 is not found in a list holding 112 and 5. An empty list has no items
// and contains nothing.
bool ListContains(const std::string& list, const std::string& entry) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, KivoGoalStatWinCount::COMPLETED_DEALS_DELIMITER))
        if (item == entry) return true;
    return false;
}
// The delimiter goes only between entries, so a list never starts with one. An entry must not
// contain the delimiter itself, or ListContains would read it back as several.
void Append(std::string& list, const std::string& entry) {
    if (!list.empty()) list += KivoGoalStatWinCount::COMPLETED_DEALS_DELIMITER;
    list += entry;
}
// Tells an upper limit from a goal to reach. A stat under a limit can start out achieved and lose
// that as its value grows.
bool IsLessBound(LogicalOperators op) {
    return op == LogicalOperators::LessThan || op == LogicalOperators::LessThanOrEqual;
}
}  // namespace

// ---- win count

bool KivoGoalStatWinCount::IsDealTypeRequirementSatisfied(KivoDealBase::Type type) const {
    // A tutorial deal is a random deal for this purpose.
    return !requireSpecificDealType || type == requiredDealType ||
           (type == KivoDealBase::Type::Tutorial && requiredDealType == KivoDealBase::Type::Random);
}

bool KivoGoalStatWinCount::IsCurrentDealUnique(const std::string& encodedOrder) const {
    return !ListContains(completedDealsString, encodedOrder);
}

bool KivoGoalStatWinCount::IsUniqueDealRequirementSatisfied(const std::string& encodedOrder) const {
    return !requireUniqueDeals || IsCurrentDealUnique(encodedOrder);
}

void KivoGoalStatWinCount::SaveMyData(KivoIStorageWriter& writer) {
    // The list matters only when deals must be unique. Loading tests the same flag, so it has to
    // be set alike on both sides for the list to come back.
    if (requireUniqueDeals) writer.SetString(COMPLETED_DEALS_KEY, completedDealsString);
    KivoGoalStatInt::SaveMyData(writer);
}

void KivoGoalStatWinCount::LoadMyData(KivoIStorageReader& reader) {
    if (requireUniqueDeals) completedDealsString = reader.GetString(COMPLETED_DEALS_KEY, "");
    KivoGoalStatInt::LoadMyData(reader);
}

// Forgets the finished deals too, so they can count again. GameOver calls this for a stat that
// isn't progressive, which limits the list to one game there.
void KivoGoalStatWinCount::ResetGoalStatProgress() {
    KivoGoalStatInt::ResetGoalStatProgress();
    completedDealsString.clear();
}

bool KivoGoalStatWinCount::EvaluateGameWin(KivoGameLogic* gameLogic) {
    Shared<KivoDealBase> deal = gameLogic ? gameLogic->currDealBase() : nullptr;
    // Without a deal the type is Invalid, which fails a requirement for any other specific type.
    KivoDealBase::Type type = deal ? deal->type : KivoDealBase::Type::Invalid;
    std::string order = deal ? deal->GetEncodedDealOrder() : std::string();
    if (IsDealTypeRequirementSatisfied(type) && IsUniqueDealRequirementSatisfied(order)) {
        // Reports 1 rather than a running count, because GameOver adds it to storedValue. With 2
        // stored, this win makes the total 3 at once, and a progressive stat then keeps 3 stored
        // and 0 pending.
        SetPendingValue(1);
        // Added after the uniqueness test; earlier, the deal would find itself in the list and
        // never count.
        if (requireUniqueDeals) Append(completedDealsString, order);
    }
    return Evaluate(gameLogic);
}

bool KivoGoalStatWinCount::GetRequiredDealDescription(KivoDealDescription& description) {
    if (!requireSpecificDealType) return KivoGoalStatInt::GetRequiredDealDescription(description);
    description = KivoDealDescription(requiredDealType, "");
    return true;
}

// ---- win streak

bool KivoGoalStatWinStreak::EvaluateGameWin(KivoGameLogic* gameLogic) {
    Shared<KivoDealBase> deal = gameLogic ? gameLogic->currDealBase() : nullptr;
    std::string order = deal ? deal->GetEncodedDealOrder() : std::string();
    // With unique deals required, winning a deal already in the list neither extends the streak
    // nor breaks it.
    if (!requireUniqueDeals || !ListContains(completedDealsString, order)) {
        SetPendingValue(1);
        if (requireUniqueDeals) Append(completedDealsString, order);
    }
    return Evaluate(gameLogic);
}

// A replay of the same deal keeps the streak. Otherwise the integer base's reset is called by its
// qualified name, which clears the three counters and leaves completedDealsString alone.
bool KivoGoalStatWinStreak::EvaluateGameLoss(KivoGameLogic* gameLogic, bool isReplayingSameDeal) {
    // The deal list outlives a broken streak.
    if (!isReplayingSameDeal) KivoGoalStatInt::ResetGoalStatProgress();
    return Evaluate(gameLogic);
}

// ---- level

void KivoGoalStatLevel::SaveMyData(KivoIStorageWriter& writer) { writer.SetInt(LEVEL_GOAL, levelGoal); }

void KivoGoalStatLevel::LoadMyData(KivoIStorageReader& reader) { levelGoal = reader.GetInt(LEVEL_GOAL, 0); }

// Compares the player's present level with the target and is not met while there is no progression
// manager.
bool KivoGoalStatLevel::IsAchieved() {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    return progression && int64_t(progression->GetPlayerLevel()) >= levelGoal;
}

// Progress is all or nothing, 1 or 0, not the number of levels gained. The cast is needed because
// IsAchieved is not const, though this override changes nothing.
int KivoGoalStatLevel::progressCurVal() const { return const_cast<KivoGoalStatLevel*>(this)->IsAchieved() ? 1 : 0; }

void KivoGoalStatLevel::DetermineDynamicGoalInfo() {
    // The target depends on the player's level at this moment, so it must be saved to survive a
    // reload. At level 12 with 3 levels to earn, levelGoal becomes 15 and stays there as the
    // player advances.
    saveGoalStatData = true;
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        levelGoal = int(progression->GetPlayerLevel()) + numberOfLevelsToEarn;
}

void KivoGoalStatLevel::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    parameters.push_back(Format("{0}", levelGoal));
}

// ---- moves, score, time, undos, hints

void KivoGoalStatUnbrokenStreakFromStackType::SaveMyData(KivoIStorageWriter& writer) {
    // The suit may have been drawn at random by DetermineDynamicGoalInfo, so it can't be worked
    // out again after a reload.
    if (matchSpecificSuit) writer.SetInt(SUIT_TO_MATCH_KEY, static_cast<int>(suitToMatch));
    // Saved beside the integer counters because the next Evaluate builds on it; the best streak in
    // pendingMaxValue doesn't tell how long the present one is.
    writer.SetInt(CURRENT_STREAK_KEY, currentStreak);
    KivoGoalStatInt::SaveMyData(writer);
}

void KivoGoalStatUnbrokenStreakFromStackType::LoadMyData(KivoIStorageReader& reader) {
    if (matchSpecificSuit) suitToMatch = static_cast<KivoCard::Suit>(reader.GetInt(SUIT_TO_MATCH_KEY, 0));
    currentStreak = reader.GetInt(CURRENT_STREAK_KEY, 0);
    KivoGoalStatInt::LoadMyData(reader);
}

void KivoGoalStatUnbrokenStreakFromStackType::ResetGoalStatProgress() {
    currentStreak = 0;
    KivoGoalStatInt::ResetGoalStatProgress();
}

// Each call adds one to the streak or ends it, judging by the last recorded move. It therefore has
// to run once per move: two calls after the same move would count it twice.
bool KivoGoalStatUnbrokenStreakFromStackType::Evaluate(KivoGameLogic* gameLogic) {
    if (!gameLogic) return IsAchieved();
    KivoGameLogicState* state = gameLogic->playerLogicStateBase();
    const KivoMoveData* last =
        state && !state->totalMovesDataStack.empty() ? &state->totalMovesDataStack.back() : nullptr;
    KivoPlayfield* playfield = gameLogic->playfieldBase();
    KivoCardStack* origin = last && playfield ? playfield->GetCardStackAtIndex(last->fromStackIdx) : nullptr;
    KivoCard* top = origin ? origin->GetTopCard() : nullptr;
    // Among other things, an undo, a move from another type of stack or having no recorded move
    // ends the streak.
    const bool broken = !last || last->isUndo || !origin || origin->type != cardStackType || !top ||
                        (matchSpecificSuit && top->suit != suitToMatch);
    // Ending a streak doesn't lose the best one: after 1, 2, 3 and a break, currentStreak is 0
    // while pendingMaxValue stays 3, unless _ignoreMaxValue is set.
    currentStreak = broken ? 0 : currentStreak + 1;
    SetPendingValue(currentStreak);
    return IsAchieved();
}

// Draws the suit once for the goal and turns saving on, so that the same suit is asked for after a
// reload.
void KivoGoalStatUnbrokenStreakFromStackType::DetermineDynamicGoalInfo() {
    if (!matchSpecificSuit) return;
    suitToMatch = static_cast<KivoCard::Suit>(KivoUtil::GetRandomCardSuit());
    saveGoalStatData = true;
}

// The labels follow the order in which GetDescriptionFormatParams adds its values: length, suit,
// stack type. Without a suit to match, the stack type moves up to second place in both, so keep
// the two methods in step.
void KivoGoalStatUnbrokenStreakFromStackType::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back("Streak Length");
    if (matchSpecificSuit) parameters.push_back("Card Suit");
    parameters.push_back("Origin Stack Type");
}

void KivoGoalStatUnbrokenStreakFromStackType::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    KivoGoalStatInt::GetDescriptionFormatParams(parameters);
    if (matchSpecificSuit) {
        Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
        KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
        // A running game formats the suit its own way; with no game logic, the static card version
        // stands in.
        parameters.push_back(logic ? logic->FormatSuitToTMPLabel(suitToMatch)
                                   : KivoCard::FormatSuitToTMPLabel(suitToMatch));
    }
    std::string stack(EnumName(cardStackType));
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(stack.begin(), stack.end(), stack.begin(), [](unsigned char c) { return std::tolower(c); });
    parameters.push_back(stack);
}

bool KivoGoalStatMoves::Evaluate(KivoGameLogic* gameLogic) {
    // Moves made are the player's own, also while a replay runs; the stack is the table's in play.
    KivoGameLogicState* state = nullptr;
    if (gameLogic) state = countUndosAsMoves ? gameLogic->playerLogicStateBase() : gameLogic->logicStateBase();
    if (state) SetPendingValue(countUndosAsMoves ? state->movesMade : int(state->moveDataStack.size()));
    return IsAchieved();
}

// Works from the moves last reported by Evaluate and doesn't read the game itself. With LessThan
// 50, a total of 50 rules the deal out, while a stat that isn't under an upper limit stays
// possible.
bool KivoGoalStatMoves::CanBeAchievedThisDeal(KivoGameLogic*) {
    // A move limit already passed cannot be met this deal.
    return IsLessBound(backingLogicalOp.logicOp) ? IsAchieved() : true;
}

// The score is taken from the result of the won game, so nothing is reported during play. Without
// a result, the earlier report stands.
bool KivoGoalStatScore::EvaluateGameWin(KivoGameLogic* gameLogic) {
    if (Shared<KivoGameWonResult> result = gameLogic ? gameLogic->gameWonResultBase() : nullptr)
        SetPendingValue(result->score());
    return IsAchieved();
}

bool KivoGoalStatTime::Evaluate(KivoGameLogic* gameLogic) {
    if (KivoGameLogicState* state = gameLogic ? gameLogic->logicStateBase() : nullptr)
        SetPendingValue(int(state->gameplayTime()));
    return IsAchieved();
}

// Only an upper limit can fail. With LessThan 120, a total of 119 is still fine and 120 has
// failed; a minimum not yet reached is merely unfinished.
bool KivoGoalStatTime::IsFailed() { return IsLessBound(backingLogicalOp.logicOp) && !IsAchieved(); }

void KivoGoalStatTime::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    int seconds = backingLogicalOp.storedRhs;
    // The time span takes precedence: displayInMinutes and useWrittenOutNumber have no effect once
    // it is set.
    if (displayAsTimeSpan) {
        parameters.push_back(KivoLocalization::ToTimeString(seconds));
        return;
    }
    int value = displayInMinutes ? seconds / MINUTES_IN_HOUR : seconds;
    if (useWrittenOutNumber)
        parameters.push_back(KivoLocalization::GetWrittenOutFormForInt(value, true, false));
    else
        parameters.push_back(Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", value));
}

bool KivoGoalStatUndos::Evaluate(KivoGameLogic* gameLogic) {
    if (KivoGameLogicState* state = gameLogic ? gameLogic->logicStateBase() : nullptr)
        SetPendingValue(state->undosUsed);
    return IsAchieved();
}

// The flag drops the editor label here and the value in GetDescriptionFormatParams together, so
// labels and values stay paired.
void KivoGoalStatUndos::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (!ignoreDescriptionFormatParameter) KivoGoalStatInt::GetStringEditorDisplayParameters(parameters);
}

void KivoGoalStatUndos::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (!ignoreDescriptionFormatParameter) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}

bool KivoGoalStatHints::Evaluate(KivoGameLogic* gameLogic) {
    if (KivoGameLogicState* state = gameLogic ? gameLogic->logicStateBase() : nullptr)
        SetPendingValue(state->hintsUsed);
    return IsAchieved();
}

// Same pairing as for undos: the flag removes both the label and the value.
void KivoGoalStatHints::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    if (!ignoreDescriptionFormatParameter) KivoGoalStatInt::GetStringEditorDisplayParameters(parameters);
}

void KivoGoalStatHints::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    if (!ignoreDescriptionFormatParameter) KivoGoalStatInt::GetDescriptionFormatParams(parameters);
}

// Decided by the deal's replay mark alone, with no counter involved. Only when there is no deal
// does the general evaluation answer.
bool KivoGoalStatWinReplay::EvaluateGameWin(KivoGameLogic* gameLogic) {
    Shared<KivoDealBase> deal = gameLogic ? gameLogic->currDealBase() : nullptr;
    return deal ? deal->isDealReplay : Evaluate(gameLogic);
}
