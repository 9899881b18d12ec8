/*
 * Turns streaks of won and lost league games into a shift of whole gem groups, and that shift into
 * a difficulty level. Each finished game updates the counters first and then evaluates them, which
 * may switch a loss or win mode on or off. The level calculation only reads this state, so asking
 * for a level changes nothing. The user's tier and the ladder's configuration are fetched from the
 * ladder manager at each use.
 */
#include "leagues/difficulty/TavoLeaguesDynamicDifficultyManager.h"

#include <algorithm>
#include <vector>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/base/Exception.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

int TavoLeaguesDynamicDifficultyManager::HumanTier() {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return ladder ? ladder->GetHumanPlayerCurrentLeagueTier() : 0;
}

// The pointer is borrowed from the ladder, so use it at once and do not store it.
const TavoLeaguesConfiguration* TavoLeaguesDynamicDifficultyManager::LadderConfiguration() {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return ladder ? ladder->leaguesConfiguration.get() : nullptr;
}

void TavoLeaguesDynamicDifficultyManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(DYNAMIC_DIFFICULTY_CONSECUTIVE_LOSSES, consecutiveLosses);
    writer.SetInt(DYNAMIC_DIFFICULTY_CONSECUTIVE_WINS, consecutiveWins);
    // The loss flag's key text is just "DynamicDifficultyActive", without naming losses. Changing
    // it would make existing saves load the flag as false.
    writer.SetBool(DYNAMIC_DIFFICULTY_ACTIVE_LOSSES, isDynamicDifficultyLossActive);
    writer.SetBool(DYNAMIC_DIFFICULTY_ACTIVE_WINS, isDynamicDifficultyWinActive);
    writer.SetInt(DYNAMIC_DIFFICULTY_WINS_SINCE_APPLIED, winsSinceDynamicDifficultyApplied);
    writer.SetInt(DYNAMIC_DIFFICULTY_LOSSES_SINCE_APPLIED, lossesSinceDynamicDifficultyApplied);
}

void TavoLeaguesDynamicDifficultyManager::LoadMyData(KivoIStorageReader& reader) {
    consecutiveLosses = reader.GetInt(DYNAMIC_DIFFICULTY_CONSECUTIVE_LOSSES, 0);
    consecutiveWins = reader.GetInt(DYNAMIC_DIFFICULTY_CONSECUTIVE_WINS, 0);
    isDynamicDifficultyLossActive = reader.GetBool(DYNAMIC_DIFFICULTY_ACTIVE_LOSSES, false);
    isDynamicDifficultyWinActive = reader.GetBool(DYNAMIC_DIFFICULTY_ACTIVE_WINS, false);
    winsSinceDynamicDifficultyApplied = reader.GetInt(DYNAMIC_DIFFICULTY_WINS_SINCE_APPLIED, 0);
    lossesSinceDynamicDifficultyApplied = reader.GetInt(DYNAMIC_DIFFICULTY_LOSSES_SINCE_APPLIED, 0);
}

// The flag is not part of the saved data. It starts false and takes the remote value, or the
// in-app default, when this runs.
void TavoLeaguesDynamicDifficultyManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    (void)isFirstRun;
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    firebaseAppSupportsGrandmasterWinningStreak =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_GM_WINNING_STREAK_ENABLED, defaultInAppGmWinningStreak())
               : defaultInAppGmWinningStreak();
}

int TavoLeaguesDynamicDifficultyManager::GrandmasterWinningStreakTierRequirement() const {
    const TavoLeaguesConfiguration* configuration = LadderConfiguration();
    if (!configuration) return 0;
    std::vector<int> starts = configuration->GetGemTierStartingIndexes();
    // With groups starting at tiers 0, 3 and 6, the requirement is tier 6.
    return starts.empty() ? 0 : starts.back();
}

int TavoLeaguesDynamicDifficultyManager::MaximumDifficultyLevel() const {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return ladder ? ladder->GetHighestDifficultyLevelOfCurrentBotTrack() : 0;
}

void TavoLeaguesDynamicDifficultyManager::OnLeaguesGameWon() {
    consecutiveLosses = 0;
    ++consecutiveWins;
    // Counted before the evaluation, so the game that switches a mode on is not itself counted as
    // played since then.
    if (isDynamicDifficultyActive()) ++winsSinceDynamicDifficultyApplied;
    EvaluateDifficulty();
}

void TavoLeaguesDynamicDifficultyManager::OnLeaguesGameLost() {
    ++consecutiveLosses;
    consecutiveWins = 0;
    if (isDynamicDifficultyActive()) ++lossesSinceDynamicDifficultyApplied;
    EvaluateDifficulty();
}

void TavoLeaguesDynamicDifficultyManager::EvaluateDifficulty() {
    if (isDynamicDifficultyActive()) {
        // Win mode ends at the first loss, whatever the number of wins before it. Loss mode ends
        // when the shift gets back to 0. The user's tier and the remote flag are not checked again
        // here, so they matter only for starting win mode.
        bool stays =
            isDynamicDifficultyWinActive ? lossesSinceDynamicDifficultyApplied < 1 : GetGemTierAdjustment() < 0;
        if (!stays) DeactivateDynamicDifficulty();
        return;
    }
    // Clearing both counters while no mode is on makes a new mode start from a balance of 0, which
    // is a shift of one group.
    winsSinceDynamicDifficultyApplied = 0;
    lossesSinceDynamicDifficultyApplied = 0;
    // A win zeroes the loss streak and a loss zeroes the win streak, so one game cannot complete
    // both streaks.
    if (consecutiveLosses >= 2) isDynamicDifficultyLossActive = true;
    if (SupportsGrandmasterWinningStreaks() && HumanTier() >= GrandmasterWinningStreakTierRequirement() &&
        consecutiveWins >= 2)
        isDynamicDifficultyWinActive = true;
}

// Loss mode never gives a positive shift and win mode never a negative one. Two losses in a row
// give -1 and a third gives -2. From there one win gives -1, a second gives 0, and the mode ends.
int TavoLeaguesDynamicDifficultyManager::GetGemTierAdjustment() const {
    int balance = winsSinceDynamicDifficultyApplied - lossesSinceDynamicDifficultyApplied;
    if (isDynamicDifficultyLossActive) return std::min(0, balance - 1);
    if (isDynamicDifficultyWinActive) return std::max(0, balance + 1);
    return 0;
}

// The streaks are cleared too, so the loss that ends win mode does not count towards the two that
// start loss mode.
void TavoLeaguesDynamicDifficultyManager::DeactivateDynamicDifficulty() {
    isDynamicDifficultyLossActive = false;
    isDynamicDifficultyWinActive = false;
    winsSinceDynamicDifficultyApplied = 0;
    lossesSinceDynamicDifficultyApplied = 0;
    consecutiveLosses = 0;
    consecutiveWins = 0;
}

int TavoLeaguesDynamicDifficultyManager::GetDifficultyLevel(int tier, const TavoLeaguesConfiguration& configuration,
                                                            const RequestedBotRequirements& requirements) const {
    int group = configuration.FindGemCategoryIndexOfGivenTier(tier);
    int shifted = std::max(0, group + GetGemTierAdjustment());
    // The ladder's own configuration sets the bounds; a given one stands in without a ladder.
    const TavoLeaguesConfiguration* ladderConfiguration = LadderConfiguration();
    const TavoLeaguesConfiguration& bounds = ladderConfiguration ? *ladderConfiguration : configuration;
    int size = static_cast<int>(bounds.tierDefinitions().size());
    std::vector<int> starts = bounds.GetGemTierStartingIndexes();
    int n = static_cast<int>(starts.size());
    int level = 0;
    int highest = 0;
    if (shifted < n) {
        // The group index comes from the given configuration and the starts from the bounds, which
        // may have fewer groups, so the index is checked first.
        int groupStart = group < n ? starts[static_cast<size_t>(group)] : 0;
        // The position inside the group is kept. With starts 0, 3 and 6, tier 4 shifted by -1
        // becomes 0 + (4 - 3) = 1.
        level = starts[static_cast<size_t>(shifted)] + (tier - groupStart);
        // Stops the level from running into the next group when the target group is shorter. With
        // starts 0, 2 and 5, tier 4 shifted by -1 gives 2, which is cut to 1.
        highest = shifted + 1 < n ? starts[static_cast<size_t>(shifted + 1)] - 1 : size - 1;
    } else {
        // Past the last group the position inside the group is dropped and each further group adds
        // one level. With 9 tiers in 3 groups, shifted 3 gives level 9, the first one above the
        // tiers.
        level = size + (shifted - n);
        highest = ladderConfiguration ? MaximumDifficultyLevel() : size - 1;
    }
    // Must come before the clamp, since std::clamp is undefined when the upper bound is below the
    // lower one.
    if (highest < 0) throw ArgumentException("The leagues configuration has no tiers");
    level = std::clamp(level, 0, highest);
    // The tournament adjustment is looked up by the clamped level and then added to it.
    return level + GetTournamentDifficultyTierAdjustment(level, requirements);
}

int TavoLeaguesDynamicDifficultyManager::GetTournamentDifficultyTierAdjustment(
    int level, const RequestedBotRequirements& requirements) const {
    // Other bot sources get no adjustment, and neither does a daily tournament without a tourney
    // manager.
    if (requirements.botSource != RequestedBotRequirements::DAILY_TOURNAMENT) return 0;
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    return tourney ? tourney->GetDifficultyTierAdjustment(level) : 0;
}
