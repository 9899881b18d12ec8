/*
 * Runs the daily challenge screens: the calendar, the win and lose results, the toast naming the
 * day in play and the popup that introduces the feature. The calendar is built on first use and
 * kept; its play button deals the selected day and its close button returns the player to the game
 * or to the leagues hub. The feature popup is built anew each time and leads to the calendar
 * through ShowDailyChallengesUI.
 */
#include "cardtable/ui/TavoUIManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"
#include "cardtable/ui/TavoUIManagerSupport.h"
#include "daily/challenger/ui/TavoDailyChallengerController.h"
#include "daily/challenger/ui/TavoDailyChallengerFeatureRevealController.h"
#include "daily/challenger/ui/TavoDailyChallengerResultsLoseController.h"
#include "daily/challenger/ui/TavoDailyChallengerResultsWinController.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "util/localization/KivoLocalization.h"

using namespace tavo_ui;

// ---- daily challenges

KivoDailyChallengesController* TavoUIManager::CreateDailyChallengesMenu() {
    KivoDailyChallengesController* menu = KivoUIManager::CreateDailyChallengesMenu();
    if (menu) menu->SetDoneButtonCallback({this, &TavoUIManager::OnDailyChallengerCloseButtonPressed});
    // A menu of the challenger kind has a separate close button; it gets the same handler as the
    // done button.
    if (auto* challenger = dynamic_cast<TavoDailyChallengerController*>(menu))
        challenger->SetOnCloseButtonCallback({this, &TavoUIManager::OnDailyChallengerCloseButtonPressed});
    return menu;
}

KivoDailyChallengesController* TavoUIManager::ShowDailyChallengesUI(Action onComplete, const std::string& entryPoint) {
    PauseGameplayTimer();
    // The menu is created if there is none and reused after that. If creation fails, the gameplay
    // timer has still been paused, the event is still logged and null is returned.
    if (!dailyChallengesMenu) dailyChallengesMenu = Ref<KivoDailyChallengesController>(CreateDailyChallengesMenu());
    KivoDailyChallengesController* menu = dailyChallengesMenu.get();
    if (menu) {
        // The day is chosen before the menu is shown, so it opens on that day.
        menu->SelectDay(GetBestDailyChallengeSelection());
        ShowView(menu, {}, std::move(onComplete));
        menu->analyticsDealEntryPoint = entryPoint;
        if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance()) daily->OnUIShown();
    }
    KivoAnalyticsManager::LogEvent(static_cast<int>(AnalyticsServices::FlurryAndTD), "ShowDailyDeals");
    return menu;
}

void TavoUIManager::OnDailyChallengePlayPressed() {
    if (TavoGameLogic* logic = tavoGameLogic()) logic->SuspendLeaguesGame();
    // Read once, so that the archive check, the deal and the analytics all speak of the same day,
    // and before the calendar is dismissed at the end.
    const DateTime day = GetSelectedDate();
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    const bool completed =
        daily && KivoDailyChallengesArchives::HasChallengeBeenCompleted(daily->archives().GetArchiveForDay(day, false));
    // A day counts as a replay if it was completed or the manager accepts it as one. Without a
    // manager both are false and the entry point is "CalendarPlayDC".
    const bool replay = completed || (daily && daily->DateIsValidReplay(day));
    KivoGameLogic* logic = gameLogic();
    // Set before the deal, so the new game starts with the entry point already known.
    if (logic) logic->SetLastKnownEntryPoint(replay ? "CalendarRedealDC" : "CalendarPlayDC");
    // Only a completed day is dealt directly. A valid replay that was not completed shares the
    // "CalendarRedealDC" entry point but still takes the framework's path.
    if (completed && logic)
        logic->DealDailyChallenge(day, {});
    else
        KivoUIManager::OnDailyChallengesMenuPlayPressed();
    SendDailyChallengeButtonAnalytics(day);
    DismissDailyChallengesUI();
}

void TavoUIManager::DismissDailyChallengesUI() {
    KivoUIManager::DismissDailyChallengesUI();
    // The results pages are separate views that the framework's dismissal is not given, so each
    // one on screen is taken down here.
    if (dailyChallengerResultsWinController && IsViewDisplayed(dailyChallengerResultsWinController.get()))
        DismissView(dailyChallengerResultsWinController.get());
    if (dailyChallengerResultsLoseController && IsViewDisplayed(dailyChallengerResultsLoseController.get()))
        DismissView(dailyChallengerResultsLoseController.get());
}

void TavoUIManager::OnDailyChallengerCloseButtonPressed() {
    if (!IsDailyChallengesUIShowing()) return;
    DismissDailyChallengesUI();
    KivoGameLogic* logic = gameLogic();
    // No toast from here while cards are being dealt; otherwise the player is reminded which day
    // is in play.
    if (logic && logic->gameState() != KivoGameLogic::State::Dealing) ShowDailyChallengeToast();
    // With no game to go back to, closing the calendar leads to the leagues hub, provided the
    // leagues UI exists.
    if (logic && !logic->IsGameInProgress() && LeaguesUI())
        TavoLeaguesManager::Instance()->ShowLeaguesHubUI(false, true, false);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DCCalendarClose");
}

void TavoUIManager::ShowDailyChallengeToast() {
    KivoGameLogic* logic = gameLogic();
    ShowDailyChallengerToast(logic && logic->gameState() == KivoGameLogic::State::Dealing);
}

void TavoUIManager::ShowDailyChallengerToast(bool dealing) {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // The toast is for a daily deal being played for the first time: other deal types, finished
    // games and replays show none. The date comes from the deal, not from the day selected in the
    // calendar.
    if (!deal || deal->type != DealType::Daily || !logic->IsGameInProgress() || logic->IsCurrGameReplay()) return;
    std::string date = deal->date.ToString("d", KivoLocalization::cultureOrInvariant());
    EnqueueToast(ToastType::DailyChallenge,
                 std::make_shared<KivoToastConfig>(
                     KivoLocalization::Get(dealing ? DAILY_TOAST_DEALING : DAILY_TOAST_PLAYING, date),
                     ToastImages::DailyChallenge, DAILY_CHALLENGE_TOAST_SHOW_DURATION));
}

void TavoUIManager::ShowDailyChallengerFeatureRevealPopup() {
    // A set reference means the popup is already up, so a second request does nothing.
    if (dailyChallengerFeatureRevealController) return;
    auto* defs = dynamic_cast<TavoLazyLoadingDefinitions*>(prefabDefs());
    if (!defs || !defs->dailyChallengerFeatureRevealControllerPath.IsSet()) return;
    auto* popup = InstantiateMultiLayoutUI<TavoDailyChallengerFeatureRevealController>(
        KivoLazyLoadingDefinitions::LoadTemplate(defs->dailyChallengerFeatureRevealControllerPath));
    if (!popup) return;
    dailyChallengerFeatureRevealController = Ref<TavoDailyChallengerFeatureRevealController>(popup);
    popup->InitButtonCallbacks({this, &TavoUIManager::OnDailyChallengerFeatureRevealPlayNowPressed},
                               {this, &TavoUIManager::OnDailyChallengerFeatureRevealNotNowPressed});
    ShowView(popup);
}

void TavoUIManager::OnDailyChallengerFeatureRevealPlayNowPressed() {
    // Takes the popup down exactly as "not now" does before the calendar opens.
    OnDailyChallengerFeatureRevealNotNowPressed();
    ShowDailyChallengesUI({}, "FeatureReveal");
}

void TavoUIManager::OnDailyChallengerFeatureRevealNotNowPressed() {
    // The popup destroys itself once dismissed, after its dimmer has faded.
    Ref<TavoDailyChallengerFeatureRevealController> popup = std::move(dailyChallengerFeatureRevealController);
    // The member is emptied before the dismissal, so a new popup can be requested while the old
    // one is still fading.
    dailyChallengerFeatureRevealController = nullptr;
    if (popup && IsViewDisplayed(popup.get())) DismissView(popup.get());
}
