/*
 * Adds the game's own facts to the analytics that the base manager collects: a name for the kind
 * of deal being played, user properties for Firebase, and a player record filled in by the feature
 * managers. Each value is read from its manager at the moment of reporting, so nothing is cached
 * here. A manager that isn't present is passed over, and its values are then left out rather than
 * sent empty.
 */
#include "cardtable/ui/TavoAnalyticsManager.h"

#include "analytics/events/TavoAnalyticsKeys.h"
#include "analytics/sinks/KivoFirebaseAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "online/TavoOnlineGameManager.h"
#include "social/emotes/TavoEmoteManager.h"

REFLECT(TavoAnalyticsManager) {}

// Gives null both when no analytics manager exists and when the existing one is of another class,
// so callers have to check the result.
Ref<TavoAnalyticsManager> TavoAnalyticsManager::AsTavo() {
    Ref<KivoAnalyticsManager> manager = KivoAnalyticsManager::instance();
    return Ref<TavoAnalyticsManager>(dynamic_cast<TavoAnalyticsManager*>(manager.get()));
}

// Works on a copy, so the caller's parameters stay unchanged. Null is accepted and yields a set
// that holds only the deal type.
AnalyticsParams TavoAnalyticsManager::AddParametersForDealType(const AnalyticsParams* parameters) {
    AnalyticsParams result = parameters ? *parameters : AnalyticsParams{};
    result.Set(TavoAnalyticsKeys::PARAMETER_DEAL_TYPE, GetCurrentDealTypeAnalyticsName());
    return result;
}

// The order of the checks decides the name. A tutorial wins over everything else, and a leagues
// game is recognised before the deal's own type is looked at, so a tourney or online deal that
// counts for leagues is reported as a leagues one. Returns an empty string without game logic, and
// the logic's own description when there is no deal or no case applies.
std::string TavoAnalyticsManager::GetCurrentDealTypeAnalyticsName() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    if (!logic) return {};
    Shared<KivoDealBase> deal = logic->currDealBase();
    if (!deal) return logic->currDealDescription();
    if (deal->type == KivoDealBase::Type::Tutorial) return TavoAnalyticsKeys::DEAL_TYPE_TUTORIAL;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->IsCurrentDealLeaguesGame()) {
        // The capability is checked before specialOpponentManager is used, so the manager is
        // reached only while the feature is on.
        if (leagues->isSpecialOpponentCapabilityEnabled() &&
            leagues->specialOpponentManager->IsSpecialOpponentInActiveLeaguesPlayers())
            return TavoAnalyticsKeys::DEAL_TYPE_SPECIAL_OPPONENT;
        return TavoAnalyticsKeys::DEAL_TYPE_COMPETITIVE;
    }
    if (deal->type == KivoDealBase::Type::TimedTourneyGame) {
        TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
        TavoTimedTourneyEventInstance* focused = tourney ? tourney->focusedEvent() : nullptr;
        if (!focused) return logic->currDealDescription();
        // Names the stage being played, not the number completed: with 2 stages completed the
        // result is "Daily Tournament3", without a space.
        return Format("Daily Tournament{0}", focused->GetTypedProgressArchive().numberOfStagesCompleted + 1);
    }
    if (deal->type == KivoDealBase::Type::OnlineGame) return TavoAnalyticsKeys::DEAL_TYPE_ONLINE;
    return logic->currDealDescription();
}

// The base reports its properties first, even when the sink is missing and nothing can be added
// here. Numbers are sent as text, since the sink is given strings.
void TavoAnalyticsManager::ReportFirebaseUserProperties() {
    KivoAnalyticsManager::ReportFirebaseUserProperties();
    KivoFirebaseAnalyticsManager* sink = FirebaseAnalyticsManager();
    if (!sink) return;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        sink->SetUserProperty("parameter_leaguetier", std::to_string(leagues->humanPlayerCurrentLeagueTier));
    // The level is reported whenever the manager exists; PopulatePlayerData also requires
    // progression to be enabled.
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        sink->SetUserProperty("progression_currentlevel", std::to_string(progression->GetPlayerLevel()));
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance())
        sink->SetUserProperty("stat_num_mp_games", std::to_string(online->onlineGamesStarted));
    // The version is dereferenced only after the check that one is recorded.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && game->oldestAppVersionRan)
        sink->SetUserProperty("initial_install_version", *game->oldestAppVersionRan);
}

// Passes one event object through the base and then each available manager, so all of them write
// into the same record and their keys have to differ to stay separate.
void TavoAnalyticsManager::PopulatePlayerData(AnalyticsEvent& playerData) {
    KivoAnalyticsManager::PopulatePlayerData(playerData);
    // The invariant culture keeps separators and digits the same whatever the device's language.
    // The text is local time and carries no time zone.
    playerData.Set("local_device_time", DateTime::Now().ToString("MM/dd/yyyy HH:mm", Culture::Invariant()));
    if (Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance())
        achievements->PopulatePlayerData(&playerData);
    // Leagues must be enabled before the instance is used, as it is dereferenced without a null
    // check.
    if (TavoLeaguesManager::IsLeaguesEnabled()) TavoLeaguesManager::Instance()->PopulatePlayerData(&playerData);
    // Only while rulesets are on: asking for the selection would choose one.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->isRulesetCapabilityEnabled())
        leagues->rulesetManager->PopulatePlayerData(&playerData);
    if (TavoGameManager* game = TavoGameManager::tavoInstance())
        if (auto* avatars = game->GetSubManager<TavoAvatarManager>()) avatars->PopulatePlayerData(&playerData);
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
        progression && KivoProgressionManager::IsProgressionEnabled())
        progression->PopulatePlayerData(&playerData);
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->PopulatePlayerData(playerData);
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->PopulatePlayerData(&playerData);
    // Each dynamic event manager in the collection adds its own data, so a new event type is
    // included once the collection returns its manager.
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        for (const auto& manager : events->GetAllEventManagers()) manager->PopulatePlayerData(playerData);
}
