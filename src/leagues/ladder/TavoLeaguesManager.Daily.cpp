#include <algorithm>
#include <cmath>

#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "util/extensions/ListExtensions.h"

DateTime TavoLeaguesManager::Today() { return DateTime::Now().date(); }

void TavoLeaguesManager::UpdateDailyBotProgressIfNeeded() {
    // Any other day counts, earlier ones too: a clock set back makes the day due again, but a day runs
    // only after league games, and each run empties the count.
    bool due = Today() != lastDailyBotProgressDateTime.date() && !ShouldGiveStartingDeal() &&
               numGamesPlayedSinceLastDailyBotProgression >= 1;
    if (IsInChampionsTier() && !championsManager->IsPromotingUsingPointsThreshold()) {
        UpdateChampionsBotPointsIfNeeded();
        return;
    }
    if (!due) return;

    Shared<TavoLeaguesTierDefinition> tier = GetCurrentLeagueTier();
    int k = tier ? static_cast<int>(std::trunc(tier->botDailyProgressionGamesModifier())) : 0;
    int product = k * numGamesPlayedSinceLastDailyBotProgression;
    int games = product < 1 ? 1 : std::min(product, tier ? tier->botDailyProgressionGamesMax() : 0);
    if (IsAtMaxLeagueTier()) {
        // At the top the others play only to catch a leading user: once the user is out of the first
        // three, the day's games end (each game ranks the tier again).
        for (; games > 0 && humanPlayerParticipantData && humanPlayerParticipantData->currentRankInTier <= 3; --games)
            SimulateDailyBotProgressGame();
    } else {
        for (int i = 0; i < games; ++i) SimulateDailyBotProgressGame();
    }

    UpdateRanking();
    CheckForWeeklyGrandMasterTierBotReplacement();
    MarkBotUpdateAsHavingHappenedToday();
    numGamesPlayedSinceLastDailyBotProgression = 0;
}

void TavoLeaguesManager::SimulateDailyBotProgressGame() {
    scoringSimulatedGames = true;
    AssignPointsToRankedParticipants(GetBotsForDailyProgressGame());
    scoringSimulatedGames = false;
    PromoteBots();
}

TavoLeaguesManager::ParticipantList TavoLeaguesManager::GetBotsForDailyProgressGame() const {
    ParticipantList candidates;
    for (const auto& record : sortedParticipantsInTier)
        if (!record->isHumanPlayer && !IsInActivePlayers(record->uniqueId())) candidates.push_back(record);
    ListExtensions::Shuffle(candidates);
    if (static_cast<int>(candidates.size()) > NUM_PLAYERS_PER_LEAGUE_GAME())
        candidates.resize(static_cast<size_t>(NUM_PLAYERS_PER_LEAGUE_GAME()));
    return candidates;
}

bool TavoLeaguesManager::IsInActivePlayers(int uniqueId) const {
    return std::any_of(activeLeaguesPlayers.begin(), activeLeaguesPlayers.end(),
                       [&](const auto& p) { return p && p->uniqueId() == uniqueId; });
}

void TavoLeaguesManager::CheckForWeeklyGrandMasterTierBotReplacement() {
    if (!IsAtMaxLeagueTier() || sortedParticipantsInTier.empty()) return;
    const Shared<TavoLeaguesParticipantData>& bottom = sortedParticipantsInTier.back();
    if (bottom->isHumanPlayer || IsInActivePlayers(bottom->uniqueId())) return;
    // A swap is never scheduled more than a week ahead: a later day was scheduled under a clock since
    // set back, and waiting for it would stop the weekly swaps until then.
    const DateTime today = Today(), scheduled = scheduledWeeklyGrandMasterBotReplacementDateTime.date();
    if (today < scheduled && scheduled <= today.AddDays(7)) return;

    Shared<TavoLeaguesParticipantDefinition> replacement;
    DefinitionList unseen = GetUnseenBots();
    if (!unseen.empty()) {
        replacement =
            unseen[static_cast<size_t>(ListExtensions::defaultRandom().Range(0, static_cast<int>(unseen.size())))];
    } else if (!botsPromotedSeenByPlayer.empty()) {
        replacement = botsPromotedSeenByPlayer.back();
        botsPromotedSeenByPlayer.pop_back();
    } else if (!botsSeenByPlayer.empty()) {
        replacement = botsSeenByPlayer.back();
        botsSeenByPlayer.pop_back();
    } else if ((replacement = FindAnyUnusedBot())) {
        RemoveFromSeenAndPromotedLists(replacement->uniqueId);
    }
    if (!replacement) return;
    if (bottom->participantDefinition && bottom->participantDefinition->SupportsSeenTracking())
        botsSeenByPlayer.insert(botsSeenByPlayer.begin(), bottom->participantDefinition);
    bottom->participantDefinition = replacement;
    scheduledWeeklyGrandMasterBotReplacementDateTime = DateTime::MinValue;
    ScheduleWeeklyGrandMasterBotReplacement();
}

void TavoLeaguesManager::ScheduleWeeklyGrandMasterBotReplacement() {
    if (scheduledWeeklyGrandMasterBotReplacementDateTime != DateTime::MinValue) return;
    DateTime today = Today();
    scheduledWeeklyGrandMasterBotReplacementDateTime = today.AddDays(7 - static_cast<int>(today.dayOfWeek()));
}

void TavoLeaguesManager::UpdateChampionsBotPointsIfNeeded() {
    if (!IsInChampionsTier() || championsManager->IsPromotingUsingPointsThreshold()) return;
    championsManager->UpdateBotsPoints(false);
    UpdateRanking();
}
