/*
 * Decides whether the current deal may count towards the streak and where a tap on the tracker
 * opens the hub. One remote flag drives the rule: it selects the end-of-game text and tells
 * ShouldAvoidLoggingStreakForCurrentDeal whether a won game is required. The flag is read after
 * the base class has activated its own values, on the first update and on each later activation.
 */
#include "daily/streak/TavoDailyStreakManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Reflect.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocString.h"

REFLECT(TavoDailyStreakManager) {
    r.OwnNode(false);
    r.Field("endResultTextRoundKey", &TavoDailyStreakManager::endResultTextRoundKey);
    r.Field("endResultTextGameKey", &TavoDailyStreakManager::endResultTextGameKey);
}

void TavoDailyStreakManager::DoFirstUpdate() {
    KivoDailyStreakManager::DoFirstUpdate();
    ActivateRemoteConfigValues();
}

std::string TavoDailyStreakManager::dailyStreakEndResultText() const {
    LocString text;
    text.setKeyText(DoesActivateOnRoundComplete() ? endResultTextRoundKey : endResultTextGameKey);
    return text.Get();
}

void TavoDailyStreakManager::ActivateRemoteConfigValues() {
    KivoDailyStreakManager::ActivateRemoteConfigValues();
    // Until this runs the flag is false, so only completed games count.
    firebaseDailySteakRoundActivationEnabled =
        GetRemoteConfigValueBool(MULTI_DEAL_ACTIVATION_KEY, defaultInAppRoundActivationValue());
}

bool TavoDailyStreakManager::ShouldAvoidLoggingStreakForCurrentDeal() {
    if (!DoesActivateOnlyOnGameComplete()) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    // Without game logic a win cannot be confirmed, so the deal is kept out of the streak.
    return !logic || !logic->HasGameBeenWon();
}

bool TavoDailyStreakManager::CallOverrideUITrackerButtonAction() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return true;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    const bool results = ui->IsResultsUIShowing();
    if (ui->playMenu || results || ui->IsLevelUpViewShowing() || (deal && deal->type == KivoDealBase::Type::Daily)) {
        if (results) KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "StreakGameResultsClick");
        ui->ShowDailyStreakHub(static_cast<int32_t>(DailyStreakHubEntryPoint::PlayMenu), {});
    }
    // True even when no hub was opened: the tap is used up either way.
    return true;
}
