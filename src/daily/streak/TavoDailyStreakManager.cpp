#include "daily/streak/TavoDailyStreakManager.h"

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Reflect.h"
#include "util/localization/KivoLocalization.h"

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
    const std::string& key = DoesActivateOnRoundComplete() ? endResultTextRoundKey : endResultTextGameKey;
    return KivoLocalization::Get(std::string_view(key));
}

void TavoDailyStreakManager::ActivateRemoteConfigValues() {
    KivoDailyStreakManager::ActivateRemoteConfigValues();
    firebaseDailySteakRoundActivationEnabled =
        GetRemoteConfigValueBool(MULTI_DEAL_ACTIVATION_KEY, defaultInAppRoundActivationValue());
}

bool TavoDailyStreakManager::ShouldAvoidLoggingStreakForCurrentDeal() {
    if (!DoesActivateOnlyOnGameComplete()) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    return !logic || !logic->HasGameBeenWon();
}
