// Promotion weeks, the targets drawn from the user's recent weeks, and the points thresholds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"

namespace {
int UserPoints(const TavoLeaguesManager& leagues) {
    return leagues.humanPlayerParticipantData ? leagues.humanPlayerParticipantData->currentPoints : 0;
}

int ChampionsTierCount(const TavoLeaguesManager& leagues) {
    return leagues.leaguesConfiguration
               ? static_cast<int>(leagues.leaguesConfiguration->championsTierDefinitions().size())
               : 0;
}

int BaseChampionsPoints(const TavoLeaguesManager& leagues) {
    return leagues.leaguesConfiguration ? leagues.leaguesConfiguration->GetBaseChampionsTierPoints() : 0;
}

// Series come from saves and links: thresholds are worked out wide and kept inside an int.
int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// ---- promotion weeks

void TavoLeaguesChampionsManager::ResetPromotionTimeFrameStart() {
    // The weekday counts from Sunday as 0: a Wednesday (3) goes back two days to Monday, while a
    // Sunday (0) goes forward one.
    const DateTime today = KivoDateTime::Now().date();
    const int dayOfWeek = static_cast<int>(today.dayOfWeek());
    currentPromotionTimeFrameStart = today.AddDays(-(dayOfWeek - 1));
    currentPromotionTimeFrameEnd = currentPromotionTimeFrameStart.AddDays(TIME_FRAME_DURATION_DAYS);
    TavoLeaguesManager* leagues = leaguesManager();
    const int tier = leagues ? leagues->humanPlayerCurrentLeagueTier : 0;
    // A week without points leaves the history as it was.
    if (pointsThisTimeFrame != 0) {
        // Order matters: the older slot takes the last week's points before that slot is
        // overwritten, and the counter is zeroed last. With 40 and 25 stored and 60 just earned,
        // the history becomes 60 and 40.
        pointsSecondToLastActiveTimeFrame = pointsLastActiveTimeFrame;
        pointsLastActiveTimeFrame = pointsThisTimeFrame;
        pointsThisTimeFrame = 0;
        // Compares with the tier noted when the week began, so that field may only be renewed
        // further down. A changed tier sets the run back to 0, and a week without points leaves it
        // untouched.
        numFailedPromotionsInARow = tier == playerTierAtStartOfPromotionTimeFrame ? numFailedPromotionsInARow + 1 : 0;
    }
    playerScoreAtStartOfPromotionTimeFrame = leagues ? UserPoints(*leagues) : 0;
    playerTierAtStartOfPromotionTimeFrame = tier;
}

// The end is not saved. Loading clears it, and the first call here rebuilds it from the start.
// With neither date set it returns MinValue.
DateTime TavoLeaguesChampionsManager::GetPromotionTimeFrameEnd() {
    if (currentPromotionTimeFrameEnd == DateTime::MinValue && currentPromotionTimeFrameStart != DateTime::MinValue)
        currentPromotionTimeFrameEnd = currentPromotionTimeFrameStart.AddDays(TIME_FRAME_DURATION_DAYS);
    return currentPromotionTimeFrameEnd;
}

TimeSpan TavoLeaguesChampionsManager::GetPromotionTimeLeft() {
    return KivoDateTime::RealTimeUntil(GetPromotionTimeFrameEnd());
}

bool TavoLeaguesChampionsManager::IsPromotionTimeFrameActive() { return GetPromotionTimeLeft() > TimeSpan::Zero; }

// A running league game holds the week open past its end, so during that game this and
// IsPromotionTimeFrameActive can both be false. Exactly zero time left counts as over.
bool TavoLeaguesChampionsManager::IsReadyToUpdatePromotionTimeFrame() {
    TavoLeaguesManager* leagues = leaguesManager();
    if (leagues && leagues->HasLeaguesGameInProgress()) return false;
    return GetPromotionTimeLeft().ticks() < 1;
}

// ---- weekly targets

int TavoLeaguesChampionsManager::GetAveragePointsLastTwoActiveTimeFrames() const {
    if (pointsLastActiveTimeFrame == 0) return AVERAGE_ACTIVITY_FALLBACK_VALUE;
    if (pointsSecondToLastActiveTimeFrame == 0) return pointsLastActiveTimeFrame;
    return (pointsLastActiveTimeFrame + pointsSecondToLastActiveTimeFrame) / 2;
}

// Raises or eases the weekly target by the run of failed weeks. If first place earns 15 points, no
// failure adds 30, one failure adds 7, and two or more take away 7, since the halving drops the
// fraction before the sign is applied.
int TavoLeaguesChampionsManager::GetFailedWeeksModifier() const {
    const int first = GetPointsForGameResultPlacement(0);
    if (numFailedPromotionsInARow == 0) return first * 2;
    if (numFailedPromotionsInARow == 1) return first / 2;
    return -(first / 2);
}

// Example: a start at 200, active weeks of 40 and 20, one failed week and 10 points for first
// place give 200 + 30 + 5 = 235.
int TavoLeaguesChampionsManager::GetBaseTargetScoreForCurrentPromotionTimeFrame() const {
    return playerScoreAtStartOfPromotionTimeFrame + GetAveragePointsLastTwoActiveTimeFrames() +
           GetFailedWeeksModifier();
}

int TavoLeaguesChampionsManager::GetEstimatedPointsToPromote() const {
    if (IsPromotingUsingPointsThreshold()) {
        TavoLeaguesManager* leagues = leaguesManager();
        return leagues ? leagues->GetRequiredProgressForNextTier() : 0;
    }
    // In weekly mode this is a full score that includes the points held when the week began, not
    // the gap still to close.
    return GetBaseTargetScoreForCurrentPromotionTimeFrame();
}

int TavoLeaguesChampionsManager::GetPointsForGameResultPlacement(int placement) const {
    TavoLeaguesManager* leagues = leaguesManager();
    return leagues ? leagues->GetPointsForGameResultPlacement(placement) : 0;
}

std::string TavoLeaguesChampionsManager::GetNextChampionsTierTargetScoreText() const {
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues || !leagues->leaguesConfiguration) return {};
    // Zero for tier and series selects the current ones. N0 prints the score with digit grouping
    // and no decimals.
    return leagues->leaguesConfiguration->hubNextTierRequiredPointsText.Get(
        KivoFormatArgs{Format("{0:N0}", GetChampionsPromotionTargetScore(0, 0, false))});
}

// ---- points thresholds

int TavoLeaguesChampionsManager::GetChampionsPromotionTargetScore(int tier, int series, bool isAPreviousTier) const {
    Shared<TavoChampionsTierDefinition> current = GetCurrentChampionTier();
    TavoLeaguesManager* leagues = leaguesManager();
    if (!current || !leagues) return 0;
    if (tier < 1) tier = current->tierNumber;
    if (series < 1) series = currentSeries;
    const int64_t base = BaseChampionsPoints(*leagues);
    const int64_t count = ChampionsTierCount(*leagues);
    // Each finished series counts as a full set of tiers. With a base of 1000 and 5 tiers, tier 2
    // of series 3 needs 1000 + (2 + 5 * 2) * 500 = 7000. The 64-bit series term keeps a large
    // series from overflowing before the clamp.
    const int64_t target = base + (tier + count * (static_cast<int64_t>(series) - 1)) * POINTS_PER_CHAMPIONS_TIER;
    const int64_t factor = pointThresholdLowerTierRequirementMitigationFactor;
    if (factor < 1) return ClampToInt(target);
    const int64_t lowered = target - factor * POINTS_PER_CHAMPIONS_TIER;
    // Lowering stops at the base for a previous tier and one step above it otherwise, so the first
    // promotion still costs points. From 7000, a factor of 3 gives 5500, while a factor of 20
    // stops at 1000 or 1500.
    return ClampToInt(isAPreviousTier ? std::max(lowered, base) : std::max(lowered, base + POINTS_PER_CHAMPIONS_TIER));
}

int TavoLeaguesChampionsManager::GetPreviousChampionsTierPromotionTargetScore() const {
    Shared<TavoChampionsTierDefinition> current = GetCurrentChampionTier();
    TavoLeaguesManager* leagues = leaguesManager();
    if (!current || !leagues) return 0;
    int tier = current->tierNumber - 1, series = currentSeries;
    // The first tier follows the last tier of the series before: with 5 tiers, tier 1 of series 3
    // looks back to tier 5 of series 2.
    if (current->tierNumber < 2) {
        tier = ChampionsTierCount(*leagues);
        series = currentSeries - 1;
    }
    // Must come before the call below, which would read a series under 1 as the current one. The
    // first tier of the first series is therefore entered at the base points.
    if (series < 1) return BaseChampionsPoints(*leagues);
    return GetChampionsPromotionTargetScore(tier, series, true);
}

bool TavoLeaguesChampionsManager::NeedsPointThresholdOffsetMitigation(int allowedPointsBelowEntry) const {
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues) return false;
    // The thresholds include any lowering already in force. A user exactly at the allowed limit
    // needs no further help.
    return UserPoints(*leagues) < GetPreviousChampionsTierPromotionTargetScore() - allowedPointsBelowEntry;
}

// Works out a fresh factor rather than adding to the old one. A false result from the first check
// leaves the old factor in place; beyond that point it has been cleared or replaced. True means
// that a lowering is now in force.
bool TavoLeaguesChampionsManager::ApplyPointThresholdOffsetMitigation(int allowedPointsBelowEntry) {
    if (!NeedsPointThresholdOffsetMitigation(allowedPointsBelowEntry)) return false;
    // Judged again against the thresholds as they would stand unlowered.
    pointThresholdLowerTierRequirementMitigationFactor = 0;
    if (!NeedsPointThresholdOffsetMitigation(allowedPointsBelowEntry)) return false;
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues || !leagues->leaguesConfiguration) return false;
    const int count = ChampionsTierCount(*leagues);
    // Floor matters for users below the base: 200 points short gives -1 steps, where integer
    // division would give 0 and leave the factor one too small.
    const double covered = std::floor(static_cast<double>(UserPoints(*leagues) - BaseChampionsPoints(*leagues)) /
                                      POINTS_PER_CHAMPIONS_TIER);
    int64_t place = leagues->humanPlayerCurrentLeagueTier;
    if (currentSeries >= 1) place += static_cast<int64_t>(count) * (currentSeries - 1);
    // The factor is the number of tiers climbed beyond what the points cover. With champions
    // starting at place 12, 5 tiers, place 14 in series 2, base 1000 and 1700 points: 14 + 5 - 1 -
    // 12 = 6. Tier 3's entry then falls from 4500 to 1500 and its target from 5000 to 2000, with
    // the user's 1700 between them.
    const int64_t factor =
        place - static_cast<int64_t>(covered) - leagues->leaguesConfiguration->GetStartOfChampionsTiers();
    pointThresholdLowerTierRequirementMitigationFactor = ClampToInt(std::max<int64_t>(0, factor));
    return pointThresholdLowerTierRequirementMitigationFactor > 0;
}

void TavoLeaguesChampionsManager::SetChampionsPromotionType(bool isPromotingViaPointThreshold) {
    const bool wasThreshold = isChampionsPromotionThresholdBased;
    // Stored ahead of the early return, so the mode also changes for users outside the champions
    // tiers, who get neither the lowering nor the notice.
    isChampionsPromotionThresholdBased = isPromotingViaPointThreshold;
    if (wasThreshold && !isPromotingViaPointThreshold) shouldShowPointMigrationPopup = false;
    TavoLeaguesManager* leagues = leaguesManager();
    if (!leagues || !isChampionsCapabilityEnabled() || !IsInChampionTier()) return;
    if (!wasThreshold && isPromotingViaPointThreshold) {
        // No shortfall is allowed here, so being one point under the entry score is enough. New
        // participants are generated only if thresholds were really lowered, but the notice is set
        // either way.
        if (ApplyPointThresholdOffsetMitigation(0)) {
            leagues->GenerateNewActiveParticipantsForTierPromotion(true);
            if (leagues->humanPlayerParticipantData) leagues->humanPlayerParticipantData->isPromoting = false;
        }
        shouldShowPointMigrationPopup = true;
    }
}
