/*
 * Awards experience for won games and for daily logins. A win builds a result with the base
 * experience, is counted towards the current day, may gain a bonus for its place in that day, and
 * the total goes to AddExpToPlayer. The login bonus is separate: it compares calendar dates and
 * keeps its own count of consecutive days.
 */
#include "goals/progression/KivoProgressionManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"

// ---- won games

Shared<KivoGameWonExpResult> KivoProgressionManager::AddExpForGameWon(const Shared<KivoDealBase>& deal,
                                                                      const KivoDailyChallengeResults* results) {
    Shared<KivoGameWonExpResult> result = CreateGameWonXPResultForGameWon(deal);
    // The win must be counted before the bonus step, which compares the counter with 1, 5 and 10.
    UpdateNumberOfWinsToday();
    AddBonusExpForGameWon(deal, results, *result);
    AddExpToPlayer(result->GetTotalExpApplied(), true, true);
    return result;
}

Shared<KivoGameWonExpResult> KivoProgressionManager::CreateGameWonXPResultForGameWon(const Shared<KivoDealBase>& deal) {
    return MakeShared<KivoGameWonExpResult>(GetExpEarnedOnGameWon(deal));
}

void KivoProgressionManager::AddBonusExpForGameWon(const Shared<KivoDealBase>&, const KivoDailyChallengeResults*,
                                                   KivoGameWonExpResult& result) {
    AddNthWinOfDayBonus(result);
}

uint32_t KivoProgressionManager::GetExpEarnedOnGameWon(const Shared<KivoDealBase>&) {
    return levelData ? levelData->GetExpEarnedOnGameWon() : 0;
}

// The deal stays null when there is no game manager or game logic.
uint32_t KivoProgressionManager::GetExpEarnedOnCurrGameWon() {
    Shared<KivoDealBase> deal;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoGameLogic* logic = game->GetGameLogic<KivoGameLogic>()) deal = logic->currDealBase();
    return GetExpEarnedOnGameWon(deal);
}

bool KivoProgressionManager::QualifiesForFirstWinOfTheDay() const {
    if (lastFirstWinOfTheDayTime == DateTime::MinValue) return true;
    // The reset is the midnight after the last first win.
    DateTime reset = lastFirstWinOfTheDayTime.date().AddHours(firstWinOfTheDayResetHour);
    // The reset falls on the next date if the first win came at or after the reset hour. With a
    // reset hour of 4, a first win at 03:00 counts until 04:00 that day, one at 05:00 until 04:00
    // the next day.
    if (lastFirstWinOfTheDayTime.hour() >= firstWinOfTheDayResetHour) reset = reset.AddDays(1);
    return KivoDateTime::Now() >= reset;
}

void KivoProgressionManager::UpdateNumberOfWinsToday() {
    if (QualifiesForFirstWinOfTheDay()) {
        numWinsForCurrentDay_ = 0;
        // Later wins leave this time alone, so the day runs from its first win.
        lastFirstWinOfTheDayTime = KivoDateTime::Now();
    }
    numWinsForCurrentDay_ += 1;
}

void KivoProgressionManager::AddNthWinOfDayBonus(KivoGameWonExpResult& result) {
    using B = KivoGameWonExpResult::BonusType;
    B type = B::None;
    if (numWinsForCurrentDay_ == 1) type = B::FirstWinOfTheDay;
    if (numWinsForCurrentDay_ == 5) type = B::FifthWinOfTheDay;
    if (numWinsForCurrentDay_ == 10) type = B::TenthWinOfTheDay;
    if (type != B::None && levelData) result.AddBonus(type, levelData->GetNthWinOfTheDayBonusXp(type));
}

// ---- login bonus

namespace {
DateTime ServerNow() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime() : KivoDateTime::Now();
}

// Times of day are dropped first: 23:59 to 00:01 counts as one day.
int64_t WholeDaysBetween(const DateTime& later, const DateTime& earlier) {
    return (later.date().ticks() - earlier.date().ticks()) / TimeSpan::TicksPerDay;
}
}  // namespace

bool KivoProgressionManager::DoesUserHaveLoginBonusAvailable() const {
    // A clock set back before the last award gives a negative count: no bonus.
    return WholeDaysBetween(ServerNow(), lastDateLoginBonusAwarded) > 0;
}

Shared<KivoProgressionDelta> KivoProgressionManager::AwardLoginBonusIfAvailable() {
    if (!DoesUserHaveLoginBonusAvailable() || !dailyLoginBonuses) return {};
    // A missed day restarts the count before the lookup uses it. After 3 days in a row, a login
    // the next day looks up 4; after a gap it looks up 1.
    if (WholeDaysBetween(ServerNow(), lastDateLoginBonusAwarded) > 1) numConsecutiveDaysLoggedIn = 0;
    Shared<KivoProgressionDelta> delta = AddExpToPlayer(
        dailyLoginBonuses->GetBonusExperienceForDaysLoggedIn(numConsecutiveDaysLoggedIn + 1), true, true);
    numConsecutiveDaysLoggedIn += 1;
    lastDateLoginBonusAwarded = ServerNow();
    return delta;
}
