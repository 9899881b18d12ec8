/*
 * Answers a deal's questions about an objective by asking its stats in order and combining their
 * replies: some questions need every stat to agree, others take the first stat that responds. It
 * also turns a solution stored in deal metadata into a plain list of moves. Empty stat slots are
 * skipped throughout.
 */
#include "goals/objective/KivoObjectiveGoal.h"

#include <exception>

#include "core/logging/KivoLogger.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"

REFLECT(KivoObjectiveGoal) {
    r.Field("trackedStatDisplayName", &KivoObjectiveGoal::trackedStatDisplayName);
    r.Field("objectiveHeaderDisplaySO", &KivoObjectiveGoal::objectiveHeaderDisplaySO);
}

std::optional<std::string> KivoObjectiveGoal::GetTrackedStatDisplayName() const {
    if (!trackedStatDisplayName.IsValid()) return std::nullopt;
    return trackedStatDisplayName.Get();
}

// One stat that can no longer be met rules out the whole objective; without stats the answer is
// true.
bool KivoObjectiveGoal::CanBeAchievedThisDeal(KivoGameLogic* gameLogic) {
    for (const auto& stat : stats)
        if (stat && !stat->CanBeAchievedThisDeal(gameLogic)) return false;
    return true;
}

bool KivoObjectiveGoal::IsCardEligibleForQuickPlay(KivoGameLogic* gameLogic, KivoCard* card) {
    for (const auto& stat : stats)
        if (stat && !stat->IsCardEligibleForQuickPlay(gameLogic, card)) return false;
    return true;
}

// The first stat to take over the tap ends the search, so the order of stats decides which one
// handles it.
bool KivoObjectiveGoal::AttemptOverrideTapToMoveLogic(KivoGameLogic* gameLogic, const CardGroup& tapped) {
    for (const auto& stat : stats)
        if (stat && stat->AttemptOverrideTapToMoveLogic(gameLogic, tapped)) return true;
    return false;
}

bool KivoObjectiveGoal::OnCardRevealed(KivoGameLogic* gameLogic, KivoCard* card) {
    // Every stat hears of the card, even after one has answered.
    bool any = false;
    // The call stands to the left of the "or" on purpose: the other way round, a true result would
    // short-circuit and later stats would miss the card.
    for (const auto& stat : stats)
        if (stat) any = stat->OnCardRevealed(gameLogic, card) || any;
    return any;
}

std::optional<std::vector<KivoMoveData>> KivoObjectiveGoal::GetUsefulObjectiveMoves(
    KivoGameLogic* gameLogic, const std::vector<KivoMoveData>& moves) {
    // The first stat to return a list wins, even if that list is empty; no value means that no
    // stat had an opinion.
    for (const auto& stat : stats)
        if (stat)
            if (auto useful = stat->GetUsefulObjectiveMoves(gameLogic, moves)) return useful;
    return std::nullopt;
}

std::optional<std::vector<KivoMoveData>> KivoObjectiveGoal::ParseSolutionFromMetadata(const std::string& metadata,
                                                                                      int dealSeed) {
    try {
        return FilterMoveData(KivoMiniMoveList::FromJsonArray(metadata).data);
    } catch (const std::exception& e) {
        // A negative seed only changes the message, which then leaves the seed out.
        if (dealSeed < 0)
            KivoLogger::LogErrorFormat("Unable to parse solution from deal metadata for objective ID {0}. Reason: {1}",
                                       goalID(), e.what());
        else
            KivoLogger::LogErrorFormat(
                "Unable to parse solution from deal metadata for seed {0} and objective ID {1}. Reason: {2}", dealSeed,
                goalID(), e.what());
        return std::nullopt;
    }
}

std::vector<KivoMoveData> KivoObjectiveGoal::FilterMoveData(const std::vector<KivoMiniMoveData>& moves) {
    std::vector<KivoMoveData> kept;
    for (const KivoMiniMoveData& mini : moves) {
        KivoMoveData move(mini);
        // An undo removes the last kept move and is not kept itself, so A, B, undo, C becomes A,
        // C. An undo with nothing before it is dropped.
        if (move.isUndo) {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(move);
    }
    return kept;
}
