// The daily-challenge calendar's doorways: opening it once the server's time is known, turning Play
// into a deal, a resume or a network message, and the day's leaderboard. Without the daily-challenges
// manager (this game ships none) each doorway does what holds without it.
#include <memory>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/base/Culture.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoToastManager.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
// SendDailyChallengeButtonAnalytics uses the same text as an event name but as a literal of its
// own, so changing this constant leaves the event name as it was.
constexpr const char* PLAY_ENTRY_POINT = "CalendarPlayDC";
constexpr const char* REDEAL_ENTRY_POINT = "CalendarRedealDC";
constexpr const char* PLAY_FUTURE_ENTRY_POINT = "CalendarPlayFutureDC";

std::string Text(std::string_view key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

// One request's state: whether its loading indicator still waits, and its operation.
struct PendingRequest {
    // Cleared by the cancel callback given to StartLoading, and read when the answer arrives. Both
    // closures hold the same PendingRequest through a shared_ptr, so a cancel is seen however late
    // the answer comes.
    bool loading = false;
    // StartLoading returns this only after the cancel closure has been built, which is one more
    // reason to keep the state in a shared object. StopLoading needs it to end this operation.
    uint32_t loadingOperationId = 0;
};

// True when the archive has the day as completed or the manager accepts it as a replay. Without a
// manager the answer is false, so the press is recorded as a first play.
bool IsSelectedDayReplay(const DateTime& day) {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return false;
    return KivoDailyChallengesArchives::HasChallengeBeenCompleted(manager->archives().GetArchiveForDay(day, false)) ||
           manager->DateIsValidReplay(day);
}
}  // namespace

// Returns null without a daily manager, without a template, or when the template lacks the
// controller. On success the menu is wired up but not yet shown; ShowDailyChallengesUI does that.
KivoDailyChallengesController* KivoUIManager::CreateDailyChallengesMenu() {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    if (!daily) return nullptr;
    Shared<Template> prefab = LoadLazy(&KivoLazyLoadingDefinitions::dailyChallengesMainMenuPath);
    if (!prefab) return nullptr;
    Node* copy = InstantiateUnderRoot(prefab);
    auto* menu = copy ? copy->GetComponent<KivoDailyChallengesController>() : nullptr;
    if (!menu) {
        // A copy without the controller is already in the scene under the root, so it has to be
        // destroyed here or it would stay there with nothing pointing to it.
        if (copy) Destroy(copy);
        return nullptr;
    }
    menu->Init(&currentLayout(), &supportedLayouts(), time.get(), &daily->archives());
    menu->SetPlayButtonCallback({this, &KivoUIManager::OnDailyChallengePlayPressed});
    menu->SetLeaderboardButtonCallback({this, &KivoUIManager::OnDailyChallengesMenuLeaderboardPressed});
    menu->SetLeaderboardButtonVisible(ShouldShowDailyChallengesMenuLeaderboardButton());
    menu->SetHelpButtonCallback({this, [this] { ShowDailyChallengeFTUE(false); }});
    menu->SetTrophyMeterButtonCallback({this, &KivoUIManager::OnDailyChallengesTrophyMeterPressed});
    menu->SetDoneButtonCallback({this, &KivoUIManager::DismissDailyChallengesUI});
    return menu;
}

// Opens the calendar from inside the time callback. The return value is whatever menu exists when
// this call ends, so a first opening returns null if the time answer comes later; use onComplete
// to act on the shown menu.
KivoDailyChallengesController* KivoUIManager::ShowDailyChallengesUI(Action onComplete, const std::string& entryPoint) {
    PauseGameplayTimer();
    auto request = std::make_shared<PendingRequest>();
    // Set before StartLoading, so that a cancel can only turn the flag off afterwards and is not
    // overwritten.
    request->loading = true;
    request->loadingOperationId = StartLoading({this, [request] { request->loading = false; }}, 0.5f, true, false);
    auto show = [this, request, onComplete, entryPoint](const DateTime&, bool) {
        // A cancelled request leaves the flag false, and the late answer then opens nothing.
        if (!request->loading) return;
        StopLoading(request->loadingOperationId);
        // The menu is built on the first opening and reused for as long as the reference holds.
        if (!dailyChallengesMenu) dailyChallengesMenu = Ref<KivoDailyChallengesController>(CreateDailyChallengesMenu());
        KivoDailyChallengesController* menu = dailyChallengesMenu.get();
        if (!menu) return;
        // The time passed to the callback is ignored; the selection reads ServerNow itself. The
        // day is chosen before the view is shown, so the calendar does not appear on an old
        // selection.
        menu->SelectDay(GetBestDailyChallengeSelection());
        ShowView(menu, {}, onComplete);
        // Kept on the menu until Play is pressed, when OnDailyChallengesMenuPlayPressed lets a
        // non-empty value replace the button's own entry point.
        menu->analyticsDealEntryPoint = entryPoint;
        if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance()) daily->OnUIShown();
    };
    // Without a time manager the callback runs at once on the device's UTC time, so the menu
    // already exists when this function returns.
    if (Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance())
        time->PerformTimeDependentAction({this, show});
    else
        show(DateTime::UtcNow(), false);
    // Logs the request rather than the result: the event is sent even if the player later cancels
    // the loading.
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "ShowDailyDeals");
    return dailyChallengesMenu.get();
}

// A menu on its way out counts as not showing, which is how DismissDailyChallengesUI ignores a
// second press during the dismissal.
bool KivoUIManager::IsDailyChallengesUIShowing() const {
    KivoDailyChallengesController* menu = dailyChallengesMenu.get();
    return menu && IsViewDisplayed(menu) && !IsDismissing(menu);
}

// The time of day is cut off, so the result can be compared with other whole dates. Without a menu
// it is DateTime::MinValue, not an error.
DateTime KivoUIManager::GetSelectedDate() const {
    KivoDailyChallengesController* menu = dailyChallengesMenu.get();
    return menu ? menu->selectedDay().date() : DateTime::MinValue;
}

void KivoUIManager::OnDailyChallengePlayPressed() {
    if (!dailyChallengesMenu) return;
    const DateTime day = GetSelectedDate();
    // The coming week's own button shares the play action: a day in that window is its press.
    if (KivoDailyChallengesManager::IsDateWithinFutureDateRange(day, KivoDailyChallengesManager::ServerNow())) {
        // Hands the press over before anything is recorded, so the entry point and the analytics
        // event are not set twice.
        OnDailyChallengePlayFuturePressed();
        return;
    }
    // This is a default only. If the calendar was opened with an empty entry point, a first play
    // keeps "CalendarPlayDC"; if it was opened with another text, OnDailyChallengesMenuPlayPressed
    // overwrites it with that text.
    if (KivoGameLogic* logic = gameLogic())
        logic->SetLastKnownEntryPoint(IsSelectedDayReplay(day) ? REDEAL_ENTRY_POINT : PLAY_ENTRY_POINT);
    SendDailyChallengeButtonAnalytics(day);
    OnDailyChallengesMenuPlayPressed();
}

// Does the same work as the ordinary Play handler, but plays the button sound itself and records a
// first play under the future entry point.
void KivoUIManager::OnDailyChallengePlayFuturePressed() {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->uiButtonRV);
    const DateTime day = GetSelectedDate();
    if (KivoGameLogic* logic = gameLogic())
        logic->SetLastKnownEntryPoint(IsSelectedDayReplay(day) ? REDEAL_ENTRY_POINT : PLAY_FUTURE_ENTRY_POINT);
    SendDailyChallengeButtonAnalytics(day);
    OnDailyChallengesMenuPlayPressed();
}

void KivoUIManager::SendDailyChallengeButtonAnalytics(const DateTime& date) {
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "CalendarPlayDC", GetDailyChallengeButtonAnalyticsParameters(date));
}

// Returns an empty set without a manager, so the event is still logged, only without details.
AnalyticsParams KivoUIManager::GetDailyChallengeButtonAnalyticsParameters(const DateTime& date) {
    AnalyticsParams params;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return params;
    // A default DateTime means that no daily challenge has been dealt yet, and the parameter is
    // then left out.
    if (manager->lastDailyChallengeDealtAtTime > DateTime())
        params.Set("last_daily_challenge_date",
                   std::to_string(manager->lastDailyChallengeDealtAtTime.ToUnixTimeSeconds()));
    // The text follows the localization culture, so the same day can reach analytics in different
    // forms.
    params.Set("parameter_DC_calendar_date", date.ToString("d", KivoLocalization::cultureOrInvariant()));
    params.Set("parameter_dc_type", manager->GetDCType(date));
    return params;
}

// Settles a press in order: resume a challenge already in progress, deal at once if the server's
// time is known, or fetch the time first and decide in the callback.
void KivoUIManager::OnDailyChallengesMenuPlayPressed() {
    KivoGameLogic* logic = gameLogic();
    if (dailyChallengesMenu && logic && !dailyChallengesMenu->analyticsDealEntryPoint.empty())
        logic->SetLastKnownEntryPoint(dailyChallengesMenu->analyticsDealEntryPoint);
    const DateTime selected = GetSelectedDate();
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (manager && logic && manager->IsChallengeInProgress(selected)) {
        Shared<KivoDealBase> deal = logic->currDealBase();
        // A deal that no longer matches the settings is not resumed; control falls through and the
        // day is dealt again. A missing deal does not block the resume.
        if (!deal || !deal->IsOutOfSyncWithSettings()) {
            DismissDailyChallengesUI();
            logic->DealReplay();
            return;
        }
    }
    const bool cached = manager && manager->CacheContainsDate(selected);
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    if (!time) return;
    if (time->lastRequestSucceeded()) {
        // Only a day that is not in the cache needs the network, so a cached day can be dealt
        // offline once the server's time is known.
        if (!cached && !KivoUtil::IsInternetAvailable()) {
            ShowNetworkNotAvailableMessageBox();
            return;
        }
        // A known time is used as it stands, with no new request and no loading indicator.
        AttemptDealSelectedDailyChallenge(time->currentTime().date(), selected);
        return;
    }
    auto request = std::make_shared<PendingRequest>();
    request->loading = true;
    request->loadingOperationId = StartLoading({this, [request] { request->loading = false; }}, 0.5f, true, true);
    time->FetchLatestTime({this, [this, request, selected](const DateTime& now, bool success) {
                               if (!request->loading) return;
                               StopLoading(request->loadingOperationId);
                               if (success)
                                   AttemptDealSelectedDailyChallenge(now.date(), selected);
                               else
                                   ShowNetworkNotAvailableMessageBox();
                           }});
}

// The comparison includes today: with a current date of 10 March, a selected 10 March is dealt if
// its month can be viewed. A day that fails either test is not dealt, and the calendar is filled
// again from currentDate.
void KivoUIManager::AttemptDealSelectedDailyChallenge(const DateTime& currentDate, const DateTime& selectedDate) {
    if (selectedDate <= currentDate && KivoDailyChallengesManager::CanViewMonth(selectedDate, currentDate)) {
        DealSelectedDailyChallenge(selectedDate);
        return;
    }
    if (KivoDailyChallengesController* menu = dailyChallengesMenu.get()) {
        menu->ClearAndRepopulateCalendar();
        menu->PopulateCalendar(currentDate);
    }
}

// A day for which the manager answers true to ShouldShowRVForDate takes the longer route through
// the game logic. Without a manager the day is dealt directly.
void KivoUIManager::DealSelectedDailyChallenge(const DateTime& selectedDate) {
    KivoGameLogic* logic = gameLogic();
    if (!logic) return;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (manager && manager->ShouldShowRVForDate(selectedDate))
        logic->DealDailyChallengeAfterRV(selectedDate, PLAY_FUTURE_ENTRY_POINT, {});
    else
        logic->DealDailyChallenge(selectedDate, {});
}

// Deals a day counted from the server's today, so 0 is today and -1 is yesterday. It does not need
// the calendar menu to exist.
void KivoUIManager::DealCurrentDailyChallenge(int dayOffset) {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!time) return;
    // Used only for the cache lookup. At 23:30 on 10 March an offset of 1 gives 11 March at
    // midnight, a whole date like those the calendar selects.
    const DateTime target = time->currentTime().AddDays(dayOffset).date();
    const bool cached = manager && manager->CacheContainsDate(target);
    auto request = std::make_shared<PendingRequest>();
    request->loading = true;
    request->loadingOperationId = StartLoading({this, [request] { request->loading = false; }}, 0.5f, true, true);
    time->PerformTimeDependentAction({this, [this, request, cached, dayOffset](const DateTime&, bool valid) {
                                          // A cancel stops only a day that is not cached. A cached
                                          // day needs nothing from the answer, so it is dealt even
                                          // after a cancel or a failed request.
                                          if (!request->loading && !cached) return;
                                          StopLoading(request->loadingOperationId);
                                          KivoGameLogic* logic = gameLogic();
                                          if (!logic) return;
                                          if (valid || cached) {
                                              // A failed answer carries no time: the clock's own is the best there is.
                                              const DateTime now = KivoDailyChallengesManager::ServerNow();
                                              // The day is worked out again from the clock,
                                              // because the target above was computed before the
                                              // server had answered.
                                              logic->DealDailyChallenge(now.AddDays(dayOffset), {});
                                              return;
                                          }
                                          // The empty first action makes the "no deal" button and
                                          // a cancel do nothing beyond closing the box.
                                          ShowDailyChallengeNetworkNotAvailableMessageBox(
                                              {}, [this, life = lifeToken()] {
                                                  // The box can outlive this manager. The token is
                                                  // captured by value and can be read even then, so it
                                                  // must be tested before any member is touched.
                                                  if (!life->alive) return;
                                                  if (KivoGameLogic* l = gameLogic()) l->DealNewRandomGame();
                                              });
                                      }});
}

// Cancelling the box runs the same action as its first button. Either action may be empty, since
// each goes through InvokeNullCheck.
void KivoUIManager::ShowDailyChallengeNetworkNotAvailableMessageBox(Action onNoDeal, Action onRandomDeal) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    using BoxColor = KivoMessageBoxController::ButtonColor;
    box->SetMainText(Text("DAILY_CHALLENGE_NO_NETWORK"))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetButton1(
            Text("DAILY_CHALLENGE_NO_NETWORK_NO_DEAL"), [onNoDeal] { DelegateExtensions::InvokeNullCheck(onNoDeal); },
            BoxColor::Blue)
        .SetButton2(
            Text("DAILY_CHALLENGE_NO_NETWORK_RANDOM_DEAL"),
            [onRandomDeal] { DelegateExtensions::InvokeNullCheck(onRandomDeal); }, BoxColor::Blue)
        .SetCancelAction([onNoDeal] { DelegateExtensions::InvokeNullCheck(onNoDeal); });
    ShowMessageBox(box, true);
}

void KivoUIManager::ShowDailyChallengeFutureDaysMessageBox(Action onClassicDeal, Action onFutureDeal) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    using BoxColor = KivoMessageBoxController::ButtonColor;
    // Button 2 does not close this box, so a reference is kept for CloseRVFutureDayPopUp to close
    // it later.
    rvMessageBox = Ref<KivoMessageBoxController>(box);
    box->SetTitle(Text("DAILY_CHALLENGE_FUTURE_DAYS_TITLE"))
        .SetMainText(Text("DAILY_CHALLENGE_FUTURE_DAYS_BODY"))
        .SetImage("Message Box Images/img_messagebox_icon_purple_crowns")
        .SetButton1(
            Text("DAILY_CHALLENGE_FUTURE_DAYS_CLASSIC"),
            [onClassicDeal] { DelegateExtensions::InvokeNullCheck(onClassicDeal); }, BoxColor::Blue)
        .SetButton2(
            Text("DAILY_CHALLENGE_FUTURE_DAYS_FUTURE"),
            [onFutureDeal] { DelegateExtensions::InvokeNullCheck(onFutureDeal); }, BoxColor::Green)
        .SetDismissOnButton2Click(false)
        .SetCancelAction([onClassicDeal] { DelegateExtensions::InvokeNullCheck(onClassicDeal); });
    box->SetBlueTheme(true);
    box->GodRaysEnabled(true);
    box->DotBlurEnabled(true);
    box->SetButton2Badge("Prefabs/_VX/Kivo_ui_vx_badge/Kivo_ui_vx_badge_rv");
    ShowMessageBox(box, true);
    // Fired by hand, because the ShowMessageBox overload that takes a bool logs nothing.
    KivoAnalyticsManager::FirePopupShownEvent("DailyChallengeFutureDays");
}

void KivoUIManager::CloseRVFutureDayPopUp() {
    KivoMessageBoxController* box = rvMessageBox.get();
    if (!box) return;
    // The reference is cleared before the view is dismissed, so a second call finds no box and
    // returns.
    rvMessageBox.reset();
    DismissView(box);
}

void KivoUIManager::OnDailyChallengesMenuLeaderboardPressed() {
    KivoGameLogic* logic = gameLogic();
    const DateTime selected = GetSelectedDate();
    // If the selected day is already on the table, its deal is used directly and nothing is
    // fetched. Only the date part is compared: a deal stamped 10 March 09:00 matches a selected 10
    // March.
    if (logic)
        if (Shared<KivoDealBase> deal = logic->currDealBase();
            deal && deal->type == KivoDealBase::Type::Daily && deal->date.date() == selected) {
            OnWinningDealsLeaderboardButtonPressed(deal, true);
            return;
        }
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return;
    auto request = std::make_shared<PendingRequest>();
    request->loading = true;
    request->loadingOperationId = StartLoading({this, [request] { request->loading = false; }}, 0.5f, true, false);
    // Otherwise the day's deal has to be fetched. A null deal is treated as a network failure, and
    // an answer that comes after a cancel is dropped.
    manager->GetChallengeForDay(selected, KivoDailyChallengesManager::ServerNow(),
                                {this, [this, request](const Shared<KivoDealBase>& deal) {
                                     if (!request->loading) return;
                                     StopLoading(request->loadingOperationId);
                                     if (deal)
                                         OnWinningDealsLeaderboardButtonPressed(deal, false);
                                     else
                                         ShowNetworkNotAvailableMessageBox();
                                 }});
}

void KivoUIManager::OnDailyChallengesTrophyMeterPressed() { ShowTrophyRoom(); }

// Prefers the daily challenge being played, then the archive's next available day, then today.
// Whatever is found must still lie in a month the calendar can show.
DateTime KivoUIManager::GetBestDailyChallengeSelection() {
    const DateTime now = KivoDailyChallengesManager::ServerNow();
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    DateTime best = now;
    bool found = false;
    if (KivoGameLogic* logic = gameLogic(); logic && logic->IsGameInProgress())
        if (Shared<KivoDealBase> deal = logic->currDealBase(); deal && deal->type == KivoDealBase::Type::Daily) {
            best = deal->date;
            found = true;
        }
    if (!found && manager) {
        best = manager->archives().GetNextAvailableDailyChallengeDate(now, now);
        found = true;
    }
    // Reached with nothing found only when no daily game is running and there is no manager to
    // ask.
    if (!found) return now;
    // A challenge still in play from a month that has since left the calendar opens it on today.
    return KivoDailyChallengesManager::CanViewMonth(best, now) ? best : now.date();
}

void KivoUIManager::DismissDailyChallengesUI() {
    KivoDailyChallengesController* menu = dailyChallengesMenu.get();
    if (!menu || !IsDailyChallengesUIShowing()) return;
    // The toast waits until the calendar has gone. The token guards against the manager being
    // destroyed during the dismissal.
    DismissView(menu, {}, [this, life = lifeToken()] {
        if (!life->alive) return;
        KivoGameLogic* logic = gameLogic();
        // A deal that has begun by then suppresses the toast here. A missing game logic lets the
        // call through, but ShowDailyChallengeToast then returns by itself.
        if (!logic || logic->gameState() != KivoGameLogic::State::Dealing) ShowDailyChallengeToast();
    });
}

void KivoUIManager::ShowDailyChallengeToast() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    KivoGameLogic* logic = gameLogic();
    // The toast is for a first attempt at a challenge in progress; replays and ordinary games show
    // none.
    if (!manager || !logic || !manager->IsChallengeInProgress() || logic->IsCurrGameReplay()) return;
    Shared<KivoDealBase> deal = logic->currDealBase();
    if (!deal) return;
    // Picks the wording. When called from DismissDailyChallengesUI this is false, because that
    // path skips the Dealing state, so the "playing" text is used.
    const bool dealing = logic->gameState() == KivoGameLogic::State::Dealing;
    const std::string date = KivoDailyChallengesManager::FormatDailyChallengeDateRegionAware(deal->date);
    EnqueueToast(
        ToastType::DailyChallenge,
        std::make_shared<KivoToastConfig>(
            KivoLocalization::Get(
                LocKey::KivoKey(dealing ? "DAILY_CHALLENGE_TOAST_DEALING" : "DAILY_CHALLENGE_TOAST_PLAYING"), date),
            ToastImages::DailyChallenge, DAILY_CHALLENGE_TOAST_SHOW_DURATION));
}
