#include "cardtable/ui/TavoUIManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/ui/TavoUIManagerSupport.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "util/localization/KivoLocalization.h"

using namespace tavo_ui;

// ---- daily challenges

KivoDailyChallengesController* TavoUIManager::CreateDailyChallengesMenu() {
    KivoDailyChallengesController* menu = KivoUIManager::CreateDailyChallengesMenu();
    // TODO(daily): the calendar's close button calls OnDailyChallengerCloseButtonPressed
    return menu;
}

void TavoUIManager::OnDailyChallengePlayPressed() {
    if (TavoGameLogic* logic = tavoGameLogic()) logic->SuspendLeaguesGame();
    // TODO(daily): for the selected day, "CalendarRedealDC" when it was completed or is a valid replay, else
    // "CalendarPlayDC"; a completed day is dealt again directly (DealDailyChallenge), the day's button analytics
    // are sent, and only an open day goes through the framework's play handling
    KivoUIManager::OnDailyChallengePlayPressed();
    DismissDailyChallengesUI();
}

void TavoUIManager::DismissDailyChallengesUI() {
    KivoUIManager::DismissDailyChallengesUI();
    // TODO(daily): the daily challenger's win and lose results leave with the calendar when showing
}

void TavoUIManager::OnDailyChallengerCloseButtonPressed() {
    // TODO(daily): only while the calendar shows
    DismissDailyChallengesUI();
    KivoGameLogic* logic = gameLogic();
    if (logic && logic->gameState() != KivoGameLogic::State::Dealing) ShowDailyChallengeToast();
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
    if (!deal || deal->type != DealType::Daily || !logic->IsGameInProgress() || logic->IsCurrGameReplay()) return;
    std::string date = deal->date.ToString("d", KivoLocalization::cultureOrInvariant());
    EnqueueToast(ToastType::DailyChallenge,
                 std::make_shared<KivoToastConfig>(
                     KivoLocalization::Get(dealing ? DAILY_TOAST_DEALING : DAILY_TOAST_PLAYING, date),
                     ToastImages::DailyChallenge, DAILY_CHALLENGE_TOAST_SHOW_DURATION));
}

void TavoUIManager::ShowDailyChallengerFeatureRevealPopup() {
    // TODO(daily): the feature-reveal popup from the layer's lazy-loading definitions
}

void TavoUIManager::OnDailyChallengerFeatureRevealPlayNowPressed() {
    OnDailyChallengerFeatureRevealNotNowPressed();
    ShowDailyChallengesUI({}, "FeatureReveal");
}

void TavoUIManager::OnDailyChallengerFeatureRevealNotNowPressed() {
    if (dailyChallengerFeatureRevealController) Destroy(dailyChallengerFeatureRevealController.get());
    dailyChallengerFeatureRevealController = nullptr;
}
