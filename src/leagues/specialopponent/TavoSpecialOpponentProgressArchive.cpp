/*
 * Keeps the daily game limits and the reward progress of one opponent, and moves both to and from
 * storage. Dealing a free game opens a cooldown with a start but no end, finishing it sets the
 * end, and the eligibility checks work from those two dates and the day's counters.
 * AttemptToResetForNextDay wipes that daily state once the next boundary has passed, while wins
 * and granted rewards carry on. Rewards are found by walking the selected track against totalWins,
 * the unlock registry and totalConsumablesGranted. Rematches leave the daily counters and the
 * cooldown alone.
 */
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "social/avatars/TavoVisualCustomizationReward.h"

namespace {
// These keys are the storage format: after renaming one, LoadMyData no longer finds the value
// saved under the old key and falls back to its default.
constexpr const char* STARTED_FOR_USER_DATE = "STARTED_FOR_USER_DATE";
constexpr const char* STARTED_FOR_USER_VERSION = "STARTED_FOR_USER_VERSION";
constexpr const char* HAS_BEEN_SEEN_IN_GOALS_TAB = "HAS_BEEN_SEEN_IN_GOALS_TAB";
constexpr const char* TOTAL_WINS = "TOTAL_WINS";
constexpr const char* TOTAL_CONSUMABLES_GRANTED = "TOTAL_CONSUMABLES_GRANTED";
constexpr const char* NUMBER_COSMETICS_EARNED = "NUMBER_COSMETICS_EARNED";
constexpr const char* COSMETIC_ID = "KEY_{0}_COSMETIC_ID";
constexpr const char* LAST_NEW_DAY_RESET_DATE = "LAST_NEW_DAY_RESET_DATE";
constexpr const char* FREE_GAMES_STARTED = "NUMBER_OF_FREE_GAMES_STARTED_THIS_DAY";
constexpr const char* COOLDOWN_START = "LAST_FREE_GAME_COOLDOWN_START_THIS_DAY";
constexpr const char* COOLDOWN_END = "LAST_FREE_GAME_COOLDOWN_END_THIS_DAY";
constexpr const char* RV_GAMES_STARTED = "NUMBER_OF_RV_GAMES_STARTED_SINCE_LAST_FREE_GAME";
constexpr const char* HAS_RV_TICKET = "HAS_RV_TICKET";
constexpr const char* IS_NEXT_MATCH_RV = "IS_NEXT_MATCH_RV_CHALLENGE";
constexpr const char* SELECTED_TRACK = "KEY_SELECTED_REWARDS_TRACK_ID";
constexpr const char* LAST_KNOWN_TRACK = "LAST_KNOWN_REWARD_TRACK_ID";

DateTime Now() { return TavoSpecialOpponentSystemConfiguration::CurrentTime(); }
bool IsSet(const DateTime& d) { return d != DateTime::MinValue; }
// Written while the clock ran more than a day ahead of where it has been put back to.
bool IsAheadOfClock(const DateTime& d) { return IsSet(d) && d > Now().AddDays(1); }

bool IsRematch() {
    return TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp() &&
           TavoLeaguesRematchManager::StaticIsCurrentMatchARematch();
}

// Without a registry the reward counts as still locked, so the callers treat it as one yet to be
// granted.
bool IsUnlockedInRegistry(const TavoVisualCustomizationReward& reward) {
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    return registry && registry->IsRewardUnlocked(reward);
}
}  // namespace

TavoSpecialOpponentProgressArchive::TavoSpecialOpponentProgressArchive(
    int uniqueId, Shared<TavoSpecialOpponentDefinition> definition,
    Shared<TavoSpecialOpponentSystemConfiguration> configuration)
    : uniqueID(uniqueId), specialOpponentConfig(std::move(definition)), systemConfiguration(std::move(configuration)) {}

// Falls back to two free games a day when there is no configuration.
int TavoSpecialOpponentProgressArchive::maxFreeGames() const {
    return systemConfiguration ? systemConfiguration->maxNumberOfFreeGamesPerDay : 2;
}

// Hour at which a new game day begins; midnight without a configuration.
int TavoSpecialOpponentProgressArchive::resetHour() const {
    return systemConfiguration ? systemConfiguration->firstGameOfTheDayResetHour : 0;
}

// ---- saving

void TavoSpecialOpponentProgressArchive::SaveMyData(KivoIStorageWriter& writer) {
    // An unset date is left out instead of being stored as the minimum value; LoadMyData turns an
    // absent key back into an unset date.
    if (IsSet(startedForUserDate)) writer.SetDateTime(STARTED_FOR_USER_DATE, startedForUserDate);
    writer.SetString(STARTED_FOR_USER_VERSION, startedForUserVersion);
    writer.SetBool(HAS_BEEN_SEEN_IN_GOALS_TAB, hasBeenSeenInGoalsTab);
    writer.SetInt(TOTAL_WINS, totalWins);
    writer.SetInt(TOTAL_CONSUMABLES_GRANTED, totalConsumablesGranted);
    // The count goes with the numbered keys below, as LoadMyData relies on it to know how many to
    // read. Two cosmetics give a count of 2 and the keys KEY_0_COSMETIC_ID and KEY_1_COSMETIC_ID.
    writer.SetInt(NUMBER_COSMETICS_EARNED, static_cast<int>(cosmeticsPreviouslyEarnedForThisOpponent.size()));
    for (size_t i = 0; i < cosmeticsPreviouslyEarnedForThisOpponent.size(); ++i)
        writer.SetString(Format(COSMETIC_ID, i), cosmeticsPreviouslyEarnedForThisOpponent[i]);
    if (IsSet(lastNewDayResetDate)) writer.SetDateTime(LAST_NEW_DAY_RESET_DATE, lastNewDayResetDate);
    writer.SetInt(FREE_GAMES_STARTED, numberOfFreeGamesStartedThisDay);
    if (IsSet(lastFreeGameCooldownStartThisDay)) writer.SetDateTime(COOLDOWN_START, lastFreeGameCooldownStartThisDay);
    if (IsSet(lastFreeGameCooldownEndThisDay)) writer.SetDateTime(COOLDOWN_END, lastFreeGameCooldownEndThisDay);
    writer.SetInt(RV_GAMES_STARTED, numberOfRVGamesStartedSinceLastFreeGame);
    writer.SetBool(HAS_RV_TICKET, hasFreeAdTicket);
    writer.SetBool(IS_NEXT_MATCH_RV, isNextMatchAnRVChallenge);
    lastMatchResult.SaveMyData(writer);
    writer.SetString(SELECTED_TRACK, selectedRewardsTrack);
    writer.SetString(LAST_KNOWN_TRACK, lastKnownRewardTrackID);
}

void TavoSpecialOpponentProgressArchive::LoadMyData(KivoIStorageReader& reader) {
    startedForUserDate = reader.GetDateTime(STARTED_FOR_USER_DATE, DateTime::MinValue);
    startedForUserVersion = reader.GetString(STARTED_FOR_USER_VERSION, "");
    hasBeenSeenInGoalsTab = reader.GetBool(HAS_BEEN_SEEN_IN_GOALS_TAB, false);
    totalWins = reader.GetInt(TOTAL_WINS, 0);
    totalConsumablesGranted = reader.GetInt(TOTAL_CONSUMABLES_GRANTED, 0);
    // Emptied first because the loop appends: loading twice would otherwise list each cosmetic
    // twice.
    cosmeticsPreviouslyEarnedForThisOpponent.clear();
    const int count = reader.GetInt(NUMBER_COSMETICS_EARNED, 0);
    for (int i = 0; i < count; ++i)
        cosmeticsPreviouslyEarnedForThisOpponent.push_back(reader.GetString(Format(COSMETIC_ID, i), ""));
    lastNewDayResetDate = reader.GetDateTime(LAST_NEW_DAY_RESET_DATE, DateTime::MinValue);
    numberOfFreeGamesStartedThisDay = reader.GetInt(FREE_GAMES_STARTED, 0);
    lastFreeGameCooldownStartThisDay = reader.GetDateTime(COOLDOWN_START, DateTime::MinValue);
    lastFreeGameCooldownEndThisDay = reader.GetDateTime(COOLDOWN_END, DateTime::MinValue);
    numberOfRVGamesStartedSinceLastFreeGame = reader.GetInt(RV_GAMES_STARTED, 0);
    hasFreeAdTicket = reader.GetBool(HAS_RV_TICKET, false);
    isNextMatchAnRVChallenge = reader.GetBool(IS_NEXT_MATCH_RV, false);
    lastMatchResult.LoadMyData(reader);
    selectedRewardsTrack = reader.GetString(SELECTED_TRACK, "");
    // Must come after selectedRewardsTrack, which serves as the default. A save without this key
    // then loads with both tracks equal, and the next reward popup does not announce a track
    // change.
    lastKnownRewardTrackID = reader.GetString(LAST_KNOWN_TRACK, selectedRewardsTrack);
}

// ---- the game day and the cooldown

DateTime TavoSpecialOpponentProgressArchive::CalculateNextDayResetDateTime() const {
    // A clock put back days behind the last reset shows another game day: it must not wait for that one.
    if (IsAheadOfClock(lastNewDayResetDate)) return Now();
    // The boundary is the first reset hour after the last reset. With a reset hour of 4, a reset
    // on the 10th at 05:00 leads to the 11th at 04:00, but one on the 10th at 03:00 leads to the
    // 10th at 04:00. An unset date gives a boundary in the distant past, so a new record is due
    // for its first reset at once.
    DateTime day = lastNewDayResetDate;
    if (day.hour() >= resetHour()) day = day.AddDays(1);
    return day.date().AddHours(resetHour());
}

// Returns true only when a new game day was begun. Several missed days are caught up by a single
// reset, because the next boundary is counted from the moment of this call and not from the
// boundary that was passed.
bool TavoSpecialOpponentProgressArchive::AttemptToResetForNextDay() {
    const DateTime now = Now();
    if (now < CalculateNextDayResetDateTime()) return false;
    lastNewDayResetDate = now;
    numberOfFreeGamesStartedThisDay = 0;
    lastFreeGameCooldownStartThisDay = DateTime::MinValue;
    lastFreeGameCooldownEndThisDay = DateTime::MinValue;
    numberOfRVGamesStartedSinceLastFreeGame = 0;
    hasFreeAdTicket = false;
    // A challenge that was granted but not yet played does not carry over into the new day.
    isNextMatchAnRVChallenge = false;
    lastMatchResult.Clear();
    return true;
}

// Answers with a moment or with one of two markers: the minimum value when no cooldown was
// started, the maximum value when waiting alone will not end it. GetRemainingCooldownTime has to
// test for both before it subtracts the current time.
DateTime TavoSpecialOpponentProgressArchive::CalculateCooldownResetDateTime() const {
    if (!IsSet(lastFreeGameCooldownStartThisDay)) return DateTime::MinValue;
    // Without an end the free game is still being played; with the day's games used up, only
    // AttemptToResetForNextDay helps, since it clears the start date and the counter.
    if (!IsSet(lastFreeGameCooldownEndThisDay) || numberOfFreeGamesStartedThisDay >= maxFreeGames())
        return DateTime::MaxValue;
    const int hours = systemConfiguration ? systemConfiguration->numberHoursToWaitUntilNextSpecialOpponentMatch() : 4;
    DateTime end = lastFreeGameCooldownEndThisDay.AddHours(hours);
    DateTime reset = CalculateNextDayResetDateTime();
    // A new game day cuts the wait short. With the default 4 hours and a reset at midnight, a game
    // finished at 22:00 would block until 02:00, but the reset at 00:00 comes first and is
    // returned.
    return reset < end ? reset : end;
}

TimeSpan TavoSpecialOpponentProgressArchive::GetRemainingCooldownTime() const {
    const DateTime reset = CalculateCooldownResetDateTime();
    if (reset == DateTime::MinValue) return TimeSpan::Zero;
    if (reset == DateTime::MaxValue) return TimeSpan::MaxValue;
    return reset - Now();
}

bool TavoSpecialOpponentProgressArchive::HasCooldownExpired() const {
    return GetRemainingCooldownTime() <= TimeSpan::Zero;
}

// ---- eligibility

bool TavoSpecialOpponentProgressArchive::IsEligibleForAFreeGame() const {
    // A granted challenge skips both the daily limit and the cooldown; OnSpecialOpponentGameDealt
    // uses it up.
    if (isNextMatchAnRVChallenge) return true;
    return numberOfFreeGamesStartedThisDay < maxFreeGames() && HasCooldownExpired();
}

// Allows one challenge between two free games, and only while no free game is open. A challenge
// already waiting to be played makes IsEligibleForAFreeGame true and so rules out a second
// request.
bool TavoSpecialOpponentProgressArchive::IsEligibleToRequestAnRVChallenge() const {
    return !IsEligibleForAFreeGame() && numberOfRVGamesStartedSinceLastFreeGame < 1;
}

// Without a definition the leave date is the minimum value, which makes IsReadyToLeave true.
DateTime TavoSpecialOpponentProgressArchive::CalculateLeaveDate() const {
    return specialOpponentConfig ? specialOpponentConfig->CalculateLeaveDate(startedForUserDate) : DateTime::MinValue;
}

bool TavoSpecialOpponentProgressArchive::WasMetAheadOfClock() const { return IsAheadOfClock(startedForUserDate); }

bool TavoSpecialOpponentProgressArchive::IsReadyToLeave() const {
    // Met on a clock since put back, its period is still to come: it would stay until then.
    return Now() > CalculateLeaveDate() || WasMetAheadOfClock();
}

// ---- games

void TavoSpecialOpponentProgressArchive::OnSpecialOpponentGameDealt() {
    if (IsRematch()) return;
    if (isNextMatchAnRVChallenge) {
        // A challenge leaves the free game count and the cooldown dates untouched, so a cooldown
        // already running goes on during it.
        isNextMatchAnRVChallenge = false;
        ++numberOfRVGamesStartedSinceLastFreeGame;
        return;
    }
    // A new free game makes another challenge possible later.
    numberOfRVGamesStartedSinceLastFreeGame = 0;
    ++numberOfFreeGamesStartedThisDay;
    lastFreeGameCooldownStartThisDay = Now();
    // The missing end marks the game as in progress. It keeps the cooldown from expiring and lets
    // RecordGameCompletedFromSpecialOpponentMatch set the end once.
    lastFreeGameCooldownEndThisDay = DateTime::MinValue;
}

void TavoSpecialOpponentProgressArchive::OnSpecialOpponentGameWon() {
    // Counted for a rematch as well; only the cooldown step below checks for one.
    ++totalWins;
    lastMatchResult.SetWinner(true, -1);
    RecordGameCompletedFromSpecialOpponentMatch();
}

void TavoSpecialOpponentProgressArchive::OnSpecialOpponentGameLost() {
    lastMatchResult.SetWinner(false, -1);
    RecordGameCompletedFromSpecialOpponentMatch();
}

void TavoSpecialOpponentProgressArchive::OnSpecialOpponentGameForfeited() {
    RecordGameCompletedFromSpecialOpponentMatch();
    // A forfeit starts the cooldown like a finished game but leaves no result behind.
    lastMatchResult.Clear();
}

void TavoSpecialOpponentProgressArchive::RecordGameCompletedFromSpecialOpponentMatch() {
    // Only the first completion of a dealt free game sets the end. Finishing a challenge while a
    // cooldown runs finds the end already set and does not prolong the wait.
    if (IsRematch() || IsSet(lastFreeGameCooldownEndThisDay) || !IsSet(lastFreeGameCooldownStartThisDay)) return;
    // Without access to server time the wait counts from the deal. For a game dealt at 10:00 and
    // finished at 10:20, a 4 hour cooldown ends at 14:00 instead of 14:20.
    lastFreeGameCooldownEndThisDay = TavoSpecialOpponentSystemConfiguration::HasRequiredServerTimeAccess()
                                         ? Now()
                                         : lastFreeGameCooldownStartThisDay;
}

// Declining a challenge gives up only that challenge. Declining a free game costs as much as
// playing it: it counts toward the day's limit, and its cooldown starts and ends now, so the
// waiting hours begin immediately.
void TavoSpecialOpponentProgressArchive::ProcessOptOutOfSpecialOpponentMatch() {
    if (isNextMatchAnRVChallenge) {
        hasFreeAdTicket = false;
        isNextMatchAnRVChallenge = false;
        return;
    }
    numberOfRVGamesStartedSinceLastFreeGame = 0;
    ++numberOfFreeGamesStartedThisDay;
    lastFreeGameCooldownStartThisDay = lastFreeGameCooldownEndThisDay = Now();
}

// ---- rewards

TavoSpecialOpponentProgressArchive::RewardList TavoSpecialOpponentProgressArchive::GetAvailableRewards() const {
    return specialOpponentConfig ? specialOpponentConfig->GetAvailableRewards(selectedRewardsTrack) : RewardList{};
}

// Returns the index of the first reward not yet granted, or -1. The early exit needs a track
// sorted by rising numberRequiredWins. Take a boost at 1 win, an unlocked cosmetic at 3 and a
// boost at 5, with 4 wins and one boost granted: the first boost and the cosmetic are passed over,
// then the result is -1 if the reward must be ready, as 4 is below 5, and 2 otherwise.
int TavoSpecialOpponentProgressArchive::NextLockedRewardPosition(const RewardList& rewards,
                                                                 bool requireReadyToBeGranted) const {
    int boostsMet = 0;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto& reward = rewards[i];
        if (requireReadyToBeGranted && totalWins < reward->numberRequiredWins) return -1;
        // Boosts leave no trace: the first ones of the track are the ones already granted.
        if (reward->rewardType == SpecialOpponentRewardType::XPBoost) {
            if (++boostsMet <= totalConsumablesGranted) continue;
            return static_cast<int>(i);
        }
        // A cosmetic whose option cannot be found could never be granted; it must not block the track.
        if (!reward->HasCustomizationOption() || IsUnlockedInRegistry(*reward->customizationOption)) continue;
        return static_cast<int>(i);
    }
    return -1;
}

Shared<TavoSpecialOpponentRewardDefinition> TavoSpecialOpponentProgressArchive::GetNextLockedReward(
    bool requireReadyToBeGranted) const {
    RewardList rewards = GetAvailableRewards();
    int position = NextLockedRewardPosition(rewards, requireReadyToBeGranted);
    return position < 0 ? nullptr : rewards[static_cast<size_t>(position)];
}

// The index is the next locked reward whether or not it is earned; earnedReward tells the two
// cases apart. When it is true, both walks stop at the same reward.
int TavoSpecialOpponentProgressArchive::GetNextLockedRewardIndex(bool& earnedReward) const {
    RewardList rewards = GetAvailableRewards();
    earnedReward = NextLockedRewardPosition(rewards, true) >= 0;
    return NextLockedRewardPosition(rewards, false);
}

bool TavoSpecialOpponentProgressArchive::DidCompleteRewardTrack() const {
    RewardList rewards = GetAvailableRewards();
    // Judged by wins alone, so the last reward may still be waiting to be granted. An empty track
    // never counts as complete.
    return !rewards.empty() && totalWins >= rewards.back()->numberRequiredWins;
}

// Handles one reward per call, and refuses while an earlier one is waiting for its popup. True
// means that a reward was taken up, even if no popup appeared and the callback has already run.
// The callback holds a plain pointer to this archive, which must still exist when the popup
// reports back.
bool TavoSpecialOpponentProgressArchive::AttemptToUnlockNextRewardAndShowPopup(bool inEndgameFlow,
                                                                               std::function<void()> onRewardEarned) {
    if (isRewardPending) return false;
    Shared<TavoSpecialOpponentRewardDefinition> reward = GetNextLockedReward(true);
    if (!reward) return false;
    isRewardPending = true;
    // Cosmetics are unlocked before the popup, so they are kept even if it is never closed. A
    // consumable is activated and counted only in the callback; until then it remains the next
    // locked reward.
    if (!reward->IsConsumable()) reward->UnlockReward();
    TavoSpecialOpponentManager::RefreshHub();
    // True when the selected track differs from the last known one, which makes the popup use its
    // track-changed text. Going from track A to B gives true, staying on A gives false.
    const bool collapsed =
        lastKnownRewardTrackID.empty() ? !selectedRewardsTrack.empty() : lastKnownRewardTrackID != selectedRewardsTrack;
    // Granted once, however often the popup reports back.
    auto done = std::make_shared<bool>(false);
    reward->AttemptToShowRewardPopup(
        inEndgameFlow,
        [this, reward, done, onRewardEarned] {
            if (*done) return;
            *done = true;
            if (reward->IsConsumable()) {
                reward->UnlockReward();
                ++totalConsumablesGranted;
            }
            // Cleared before onRewardEarned runs, so that it may call this method again for the
            // next reward.
            isRewardPending = false;
            if (onRewardEarned) onRewardEarned();
        },
        collapsed);
    return true;
}

// Unlocks every earned cosmetic that is still locked, without popups. Returns true only if at
// least one was unlocked by this call.
bool TavoSpecialOpponentProgressArchive::RetroactiveUnlockEligibleCosmeticRewards() {
    bool unlocked = false;
    for (const auto& reward : GetAvailableRewards()) {
        // Ends the walk at the first unearned reward, which again relies on rising win counts.
        if (reward->numberRequiredWins > totalWins) break;
        if (!reward->customizationOption || reward->IsConsumable() ||
            IsUnlockedInRegistry(*reward->customizationOption))
            continue;
        // The call stands on the left of the || on purpose: the other way round, the first success
        // would keep later rewards from being unlocked.
        unlocked = reward->UnlockReward() || unlocked;
    }
    return unlocked;
}
