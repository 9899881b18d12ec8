// The daily-challenge calendar's doorways. The calendar screen and the daily-challenges manager are
// not part of this build yet, so each doorway does what holds without them.
#include "ui/manager/KivoUIManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/time/KivoServerTimeManager.h"

namespace {
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
}  // namespace

KivoDailyChallengesController* KivoUIManager::CreateDailyChallengesMenu() {
    // TODO(daily): the calendar from dailyChallengesMainMenuPath with both layouts, the server-time manager and
    // the archives; Play, Play-future, Leaderboard (when ShouldShowDailyChallengesMenuLeaderboardButton), Help
    // (ShowDailyChallengeFTUE(false)), the trophy meter and Done bound; returned not shown
    return nullptr;
}

KivoDailyChallengesController* KivoUIManager::ShowDailyChallengesUI(Action onComplete, const std::string& entryPoint) {
    PauseGameplayTimer();
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "ShowDailyDeals");
    (void)onComplete;
    (void)entryPoint;
    // TODO(daily): behind a cancellable loading operation, once the server time is known: the calendar created
    // when missing, GetBestDailyChallengeSelection selected, pushed with onComplete, its entry point set, and the
    // daily-challenges manager told it shows
    return dailyChallengesMenu.get();
}

bool KivoUIManager::IsDailyChallengesUIShowing() const {
    // TODO(daily): a displayed, not dismissing calendar
    return false;
}

void KivoUIManager::OnDailyChallengePlayPressed() {
    if (!dailyChallengesMenu) return;
    // TODO(daily): the entry point by the selected day's state, SendDailyChallengeButtonAnalytics for that day,
    // then OnDailyChallengesMenuPlayPressed
}

void KivoUIManager::SendDailyChallengeButtonAnalytics(const DateTime& date) {
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "CalendarPlayDC", GetDailyChallengeButtonAnalyticsParameters(date));
}

AnalyticsParams KivoUIManager::GetDailyChallengeButtonAnalyticsParameters(const DateTime& date) {
    (void)date;
    // TODO(daily): last_daily_challenge_date, parameter_DC_calendar_date and parameter_dc_type from the
    // daily-challenges manager; none without it
    return {};
}

void KivoUIManager::OnDailyChallengesMenuPlayPressed() {
    // TODO(daily): once the server time is known behind a cancellable loading operation, deal the selected day
    // against the server date, or show the network-unavailable message box
}

void KivoUIManager::OnDailyChallengesMenuLeaderboardPressed() {
    // TODO(daily): the selected day's challenge behind a loading operation, then its leaderboard without the
    // replay button, or the network-unavailable message box
}

DateTime KivoUIManager::GetBestDailyChallengeSelection() {
    if (KivoGameLogic* logic = gameLogic(); logic && logic->IsGameInProgress())
        if (Shared<KivoDealBase> deal = logic->currDealBase(); deal && deal->type == KivoDealBase::Type::Daily)
            return deal->date;
    // TODO(daily): the archives' next available challenge from the server's now, when its month may be viewed
    if (auto server = KivoServerTimeManager::instance()) return server->currentTime();
    return DateTime::UtcNow();
}

void KivoUIManager::DismissDailyChallengesUI() {
    // TODO(daily): a showing calendar leaves with its tween and sound; when the game logic is not dealing then,
    // ShowDailyChallengeToast
}

void KivoUIManager::ShowDailyChallengeToast() {
    // TODO(daily): with the daily-challenges manager, a challenge in progress and no replay: the day's toast of
    // type DailyChallenge for DAILY_CHALLENGE_TOAST_SHOW_DURATION
}
