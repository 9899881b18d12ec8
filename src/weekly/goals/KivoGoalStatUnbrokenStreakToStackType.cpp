/*
 * Counts how many moves in a row put a card of the chosen suit onto a stack of the configured
 * type, and hands the running count to the integer goal it extends. Evaluate does the counting
 * from the last recorded move and the playfield as it stands before that move is carried out. The
 * suit is drawn once per goal and saved with the streak, so a restored goal continues with the
 * same target.
 */
#include "weekly/goals/KivoGoalStatUnbrokenStreakToStackType.h"

#include <algorithm>
#include <cctype>

#include "cardtable/deals/KivoMoveData.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/EnumNames.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoGoalStatUnbrokenStreakToStackType) {
    r.Field("cardStackType", &KivoGoalStatUnbrokenStreakToStackType::cardStackType);
    r.Field("suitToMatch", &KivoGoalStatUnbrokenStreakToStackType::suitToMatch);
}

// The stack type is not written here; only the drawn suit and the running count are stored before
// the base adds its own data.
void KivoGoalStatUnbrokenStreakToStackType::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(SUIT_TO_MATCH_KEY, static_cast<int>(suitToMatch));
    writer.SetInt(CURRENT_STREAK_KEY, currentStreak);
    KivoGoalStatInt::SaveMyData(writer);
}

void KivoGoalStatUnbrokenStreakToStackType::LoadMyData(KivoIStorageReader& reader) {
    suitToMatch = static_cast<KivoCard::Suit>(reader.GetInt(SUIT_TO_MATCH_KEY, 0));
    currentStreak = reader.GetInt(CURRENT_STREAK_KEY, 0);
    KivoGoalStatInt::LoadMyData(reader);
}

void KivoGoalStatUnbrokenStreakToStackType::ResetGoalStatProgress() {
    currentStreak = 0;
    KivoGoalStatInt::ResetGoalStatProgress();
}

// With spades and foundations as the target, moving spade, spade, heart, spade to a foundation
// gives streaks of 1, 2, 0 and 1. Without game logic the streak stays untouched and only the
// achieved state is answered.
bool KivoGoalStatUnbrokenStreakToStackType::Evaluate(KivoGameLogic* gameLogic) {
    if (gameLogic) {
        KivoGameLogicState* state = gameLogic->playerLogicStateBase();
        const KivoMoveData* last =
            state && !state->totalMovesDataStack.empty() ? &state->totalMovesDataStack.back() : nullptr;
        KivoPlayfield* playfield = gameLogic->playfieldBase();
        KivoCardStack* destination = last && playfield ? playfield->GetCardStackAtIndex(last->toStackIdx) : nullptr;
        KivoCardStack* origin = last && playfield ? playfield->GetCardStackAtIndex(last->fromStackIdx) : nullptr;
        KivoCard* moved = origin ? origin->GetTopCard() : nullptr;
        // A missing move, playfield, stack or card counts as a break, just like an undo, so each
        // null check must come before the member it guards.
        const bool grows = last && !last->isUndo && destination && destination->type == cardStackType && moved &&
                           moved->suit == suitToMatch;
        currentStreak = grows ? currentStreak + 1 : 0;
        SetPendingValue(currentStreak);
    }
    return IsAchieved();
}

// A second draw could pick another suit, which is why the suit is kept in the saved data.
void KivoGoalStatUnbrokenStreakToStackType::DetermineDynamicGoalInfo() {
    suitToMatch = static_cast<KivoCard::Suit>(KivoUtil::GetRandomCardSuit());
    saveGoalStatData = true;
}

void KivoGoalStatUnbrokenStreakToStackType::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back("Streak Length");
    parameters.push_back("Card Suit");
    parameters.push_back("Destination Stack Type");
}

// Appends the suit and then the stack type after the base's parameters, so a description's
// placeholders depend on this order.
void KivoGoalStatUnbrokenStreakToStackType::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    KivoGoalStatInt::GetDescriptionFormatParams(parameters);
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    parameters.push_back(logic ? logic->FormatSuitToTMPLabel(suitToMatch)
                               : KivoCard::FormatSuitToTMPLabel(suitToMatch));
    std::string stack(EnumName(cardStackType));
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(stack.begin(), stack.end(), stack.begin(), [](unsigned char c) { return std::tolower(c); });
    parameters.push_back(stack);
}
