// The computer participants of a champions week: their places, targets and rise, and the chase
// that sets in when the user threatens them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/time/KivoDateTime.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/difficulty/TavoLeaguesChampionsBotPointsDistributionConfig.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "util/extensions/ListExtensions.h"

namespace {
Random& Dice() { return ListExtensions::defaultRandom(); }

// Players are matched by unique id, so the seat and the ranking need not hold the same object.
bool IsPlayingInCurrentGame(const TavoLeaguesManager& leagues, const TavoLeaguesParticipantData& record) {
    if (!leagues.HasLeaguesGameInProgress()) return false;
    const auto& players = leagues.GetActiveLeaguesPlayersInCurrentGame();
    return std::any_of(players.begin(), players.end(),
                       [&](const auto& p) { return p && p->uniqueId() == record.uniqueId(); });
}

// The latest hour of a week at which a participant may reach its target.
constexpr int LATEST_TARGET_HOUR =
    TavoLeaguesChampionsManager::TIME_FRAME_DURATION_DAYS * 24 - TavoLeaguesChampionsManager::TIME_FRAME_BUFFER_HOURS;
}  // namespace

// Gives the computer participants their slots for the week. Slots below numPromotingParticipants
// aim above the base target, the rest below it. The special opponent and challengers with a usable
// saved index are placed first, and the others are drawn at random for what is left.
void TavoLeaguesChampionsManager::PopulateGeneralAndChallengerBots(const ParticipantList& records) {
    Shared<TavoChampionsTierDefinition> tier = GetCurrentChampionTier();
    TavoLeaguesManager* leagues = leaguesManager();
    if (!tier || !leagues) return;
    areBotsInChaseMode = false;
    // Starts again from 0, because SetUpBotForSlot raises it to the highest target it meets in
    // this pass.
    maxBotTargetScore = 0;
    const int slotCount = static_cast<int>(records.size());
    const int numPromoting = tier->numPromotingParticipants;
    const int baseTarget = GetBaseTargetScoreForCurrentPromotionTimeFrame();
    const int specialId =
        leagues->specialOpponentManager ? leagues->specialOpponentManager->ActiveSpecialOpponentUniqueId() : 0;
    // Tracks taken slots, so that two saved challengers with the same index do not share one: the
    // second goes to the random draw.
    std::vector<bool> filled(static_cast<size_t>(slotCount), false);
    auto setUp = [&](TavoLeaguesParticipantData& record, int slot) {
        filled[static_cast<size_t>(slot)] = true;
        SetUpBotForSlot(record, slot, baseTarget, numPromoting);
    };
    ParticipantList candidates;
    for (const auto& record : records) {
        if (!record) continue;
        record->championsData.ResetChampionsData();
        if (record->isHumanPlayer) continue;
        auto& index = record->championsData.challengerIndex;
        // The month's special opponent keeps to the bottom slot: a general participant unless the
        // tier promotes every place.
        if (specialId != 0 && record->uniqueId() == specialId && slotCount > 0) {
            setUp(*record, slotCount - 1);
            continue;
        }
        // A saved index is checked before it names a slot.
        if (IsBotAChallenger(*record) && index >= 0 && index < slotCount && !filled[static_cast<size_t>(index)]) {
            setUp(*record, index);
            continue;
        }
        // Marks the record as having no slot until the draw below gives it one.
        index = -1;
        candidates.push_back(record);
    }
    // The user's record counts towards slotCount but takes no slot. With 20 records, one of them
    // the user's and no bot placed yet, slots 0 to 18 are filled and 19 stays empty.
    for (int slot = 0; slot < slotCount && !candidates.empty(); ++slot) {
        if (filled[static_cast<size_t>(slot)]) continue;
        const int pick = Dice().Range(0, static_cast<int>(candidates.size()));
        Shared<TavoLeaguesParticipantData> record = candidates[static_cast<size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        setUp(*record, slot);
    }
    leagues->UpdateChampionsBotPointsIfNeeded();
}

void TavoLeaguesChampionsManager::SetUpBotForSlot(TavoLeaguesParticipantData& record, int slot, int baseTarget,
                                                  int numPromoting) {
    TavoLeaguesParticipantChampionsData& data = record.championsData;
    data.challengerIndex = slot;
    // Set up earlier this week: its course stands.
    if (data.dateTimeToReachTargetScore > currentPromotionTimeFrameStart) {
        // A target kept from earlier still has to count, since the maximum was set back to 0
        // before this pass.
        maxBotTargetScore = std::max(maxBotTargetScore, data.targetScore);
        return;
    }
    // The further a slot is from the promotion line, the more games separate its target from the
    // base. With 3 promoting, slot 0 gets the base plus 2 games, slot 2 exactly the base, slot 3
    // the base minus 1 game and slot 4 the base minus 2.
    const int target =
        slot < numPromoting
            ? baseTarget + SimulateGamePoints(numPromoting - 1 - slot, ChampionsBotPointsDistributionType::Challenger)
            : baseTarget - SimulateGamePoints(slot - numPromoting + 1, ChampionsBotPointsDistributionType::General);
    record.SetChampionsTargetScore(target);
    const int hours = Dice().Range(BOT_TARGET_TIME_LOWER_BOUND_HOURS, LATEST_TARGET_HOUR);
    const DateTime reach = currentPromotionTimeFrameStart.AddHours(hours);
    record.SetTimeToReachTargetScore(reach);
    // The hours drawn start at this same lower bound, so the rise cannot begin before the week
    // does.
    record.SetTimeToStartSimulations(reach.AddHours(-BOT_TARGET_TIME_LOWER_BOUND_HOURS));
    record.SetChampionsStartingScore();
    maxBotTargetScore = std::max(maxBotTargetScore, target);
    // Forced, so the wait between updates is skipped and a bot set up in mid-week gets the points
    // its course has earned by now.
    TryUpdateBotPoints(record, true);
}

// Adds up random results for a number of games. Fewer than one game gives 0, which is how the last
// promoting slot ends up exactly on the base target.
int TavoLeaguesChampionsManager::SimulateGamePoints(int gameCount, ChampionsBotPointsDistributionType type) const {
    if (gameCount < 1) return 0;
    const KivoWeightedList<ChampionsBotWeightedPoint> weights =
        botPointsConfig ? botPointsConfig->GetBotPointWeightsForBotType(type)
                        : KivoWeightedList<ChampionsBotWeightedPoint>{};
    TavoLeaguesManager* leagues = leaguesManager();
    const int places = leagues ? leagues->NUM_PLAYERS_PER_LEAGUE_GAME() : 0;
    int sum = 0;
    for (int i = 0; i < gameCount; ++i) {
        // Without weights for this type each game falls back to a random placement and the points
        // for it. With neither weights nor a player count the sum stays 0.
        if (weights.Count() > 0)
            sum += weights.GetRandomItem().pointValue;
        else if (places > 0)
            sum += GetPointsForGameResultPlacement(Dice().Range(0, places));
    }
    return sum;
}

// Places a bot on a straight line from its starting score to its target, by the share of time that
// has passed. Points are worked out afresh from the clock each time, so a missed update loses
// nothing.
void TavoLeaguesChampionsManager::TryUpdateBotPoints(TavoLeaguesParticipantData& record, bool forceUpdate) {
    TavoLeaguesParticipantChampionsData& data = record.championsData;
    // Holds for forced updates too: once this flag is set, the points no longer change here.
    if (data.hasEverReachedPoints) return;
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues) return;
    const DateTime now = KivoDateTime::Now();
    if (!forceUpdate) {
        // In the chase, general bots move to the challengers' interval as well.
        const int hours = areBotsInChaseMode || IsBotAChallenger(record)
                              ? TIME_FRAME_BUFFER_CHALLENGER_BOT_POINTS_UPDATE_HOURS
                              : TIME_FRAME_BUFFER_GENERAL_BOT_POINTS_UPDATE_HOURS;
        // Real hours since the last update: the clock faces may have jumped one meanwhile.
        if (!(-KivoDateTime::RealTimeUntil(data.lastTimeChampionPointsUpdated) > TimeSpan::FromHours(hours))) return;
    }
    // These hold even when forced. MinValue as the end means there is no time frame to follow, and
    // a bot seated in the user's current game does not gain points by the clock meanwhile.
    if (GetPromotionTimeFrameEnd() == DateTime::MinValue || data.dateTimeToStartSimulations > now ||
        IsPlayingInCurrentGame(*leagues, record))
        return;
    // A start from before this week is moved up to its beginning, so the slope covers only time
    // within the week.
    if (data.dateTimeToStartSimulations < currentPromotionTimeFrameStart)
        data.dateTimeToStartSimulations = currentPromotionTimeFrameStart;
    // Measured in real time, so that the rise keeps its pace when the clocks change on the way.
    const TimeSpan span =
        KivoDateTime::RealTimeBetween(data.dateTimeToStartSimulations, data.dateTimeToReachTargetScore);
    const TimeSpan left = KivoDateTime::RealTimeUntil(data.dateTimeToReachTargetScore);
    // The target itself is the result when the time is up or the span is empty; only a real span
    // also renews the update time.
    int points = data.targetScore;
    if (span > TimeSpan::Zero) {
        if (left > TimeSpan::Zero) {
            const double done = std::clamp(1.0 - left / span, 0.0, 1.0);
            // From 100 to 300 over 40 hours with 10 left, done is 0.75 and the points are 100 +
            // 150 = 250. The cast drops the fraction, so the full target waits until no time is
            // left.
            points = data.startingScore + static_cast<int>(done * (data.targetScore - data.startingScore));
        }
        data.lastTimeChampionPointsUpdated = now;
    }
    record.SetPoints(points, true, 0);
}

void TavoLeaguesChampionsManager::UpdateBotsPoints(bool forceUpdate) {
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues) return;
    // A copy: a participant's new points may rank the tier again.
    const ParticipantList ranking = leagues->sortedParticipantsInTier;
    for (const auto& record : ranking)
        if (record && !record->isHumanPlayer) TryUpdateBotPoints(*record, forceUpdate);
    // The flag lets this in once; later updates skip it until PopulateGeneralAndChallengerBots
    // clears the flag for a new set of slots.
    if (!areBotsInChaseMode && !IsReadyToUpdatePromotionTimeFrame() &&
        GetPromotionTimeLeft() <= TimeSpan::FromHours(TIME_FRAME_BUFFER_HOURS))
        SetBotsToChaseMode();
    // Comes last because the promotion-zone warning is predicted from the points and targets
    // changed above.
    RefreshNotifications();
}

// ---- the chase

void TavoLeaguesChampionsManager::SetBotsToChaseMode() {
    // Set first, since TryUpdateChaseBotTargets does nothing without it. The 0 says that no game
    // has just added to the user's points.
    areBotsInChaseMode = true;
    TryUpdateChaseBotTargets(0);
}

void TavoLeaguesChampionsManager::TryUpdateChaseBotTargets(int playerPointsThisGame) {
    TavoLeaguesManager* leagues = leaguesManager();
    if (!areBotsInChaseMode || !leagues) return;
    const ParticipantList ranking = leagues->sortedParticipantsInTier;
    for (const auto& record : ranking)
        if (record && !record->isHumanPlayer) UpdateChaseBotTarget(*record, playerPointsThisGame);
}

// Raises the target of a bot that trails the user. If the user has 500 after winning 50, a bot at
// 460 is left alone because 460 is at least 450. For a bot at 440 in slot 2, three chase games
// adding up to 30 give a new target of 470.
void TavoLeaguesChampionsManager::UpdateChaseBotTarget(TavoLeaguesParticipantData& record, int playerPointsThisGame) {
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues || !leagues->humanPlayerParticipantData) return;
    const int userPoints = leagues->humanPlayerParticipantData->currentPoints;
    // Level with or ahead of the user before this game: no chase needed.
    if (record.currentPoints >= userPoints - playerPointsThisGame) return;
    TavoLeaguesParticipantChampionsData& data = record.championsData;
    // The absolute value keeps the target at or below the user's points even if the simulated sum
    // is negative. A lower slot means fewer games, so its bot comes closer to the user.
    const int newTarget =
        userPoints - std::abs(SimulateGamePoints(data.challengerIndex + 1, ChampionsBotPointsDistributionType::Chase));
    // A chase only raises targets, and only for a bot that still has points to gain to get there.
    if (data.targetScore >= newTarget || record.currentPoints >= newTarget) return;
    data.ResetChampionsData();
    record.SetChampionsTargetScore(newTarget);

    const DateTime now = KivoDateTime::Now();
    // A bot whose arrival is still ahead keeps that time and climbs more steeply to the new
    // target.
    if (data.dateTimeToReachTargetScore > now) return;
    const DateTime end = GetPromotionTimeFrameEnd();
    // With this little time left even the shortest draw below would land on or past the end, so no
    // new time is set.
    if (now >= end.AddMinutes(-LAST_MINUTE_CHASE_BOT_TARGET_TIME_LOWER_BOUND_MINUTES)) return;
    // Inside the closing buffer the arrival is drawn in minutes from now, because the draw in
    // hours stops at LATEST_TARGET_HOUR.
    if (now >= end.AddHours(-TIME_FRAME_BUFFER_HOURS)) {
        const int minutes = Dice().Range(LAST_MINUTE_CHASE_BOT_TARGET_TIME_LOWER_BOUND_MINUTES,
                                         LAST_MINUTE_CHASE_BOT_TARGET_TIME_UPPER_BOUND_MINUTES);
        data.dateTimeToReachTargetScore = KivoDateTime::RealTimeAfter(now, TimeSpan::FromMinutes(minutes));
        return;
    }
    // Whole hours since the week began: 50.7 hours in, the draw starts at hour 50.
    const int elapsed = static_cast<int>((now - currentPromotionTimeFrameStart).totalHours());
    data.dateTimeToReachTargetScore =
        currentPromotionTimeFrameStart.AddHours(Dice().Range(elapsed, LATEST_TARGET_HOUR));
}
