/*
 * Builds and sends the analytics events for the stages of a rewarded video. Each stage method
 * hands its event name to Log, which starts two separate events from the caller's parameters, adds
 * the connection and last network names to one and the session count and running-event data to the
 * other, and sends both through KivoAnalyticsManager. OnAdRewarded also raises the watch counts
 * before it logs. The network details come from the latest SetLastRewardedNetworkInfo call and
 * stay in use until the next one.
 */
#include "ads/rewarded/KivoRewardedAdEventHandler.h"

#include <algorithm>
#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Format.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

// For ("shop", "coins", 50) the detail is "coins_50", while the amount also goes out alone as the
// number 50.
KivoRewardedAdEventParams::KivoRewardedAdEventParams(const std::string& gameLocation, const std::string& rewardType,
                                                     int rewardAmount) {
    adParams.Set("Entry_Point", AnalyticsValue(gameLocation));
    adParams.Set("Reward_Detail", AnalyticsValue(Format("{0}_{1}", rewardType, rewardAmount)));
    adParams.Set("Gained_Reward", AnalyticsValue(int32_t(rewardAmount)));
}

// Null parameters give an empty event. The result is a new object on each call, so Log can add
// different keys to its two events.
AnalyticsEvent KivoRewardedAdEventHandler::GetAdParams(const KivoIAdEventParams* params) {
    return params ? params->ToDictionary() : AnalyticsEvent();
}

void KivoRewardedAdEventHandler::SetLastRewardedNetworkInfo(const std::optional<std::string>& adNetworkName,
                                                            const std::optional<std::string>& adSourceName,
                                                            const std::optional<std::string>& lastAdNetworks) {
    lastRewardedAdNetworkName = adNetworkName;
    lastRewardedAdSourceName = adSourceName;
    lastAdNets = lastAdNetworks;
}

namespace {
// A missing name is still sent, as a null value, so the key is present in each event Log builds
// with it.
AnalyticsValue TextOrNull(const std::optional<std::string>& text) {
    return text ? AnalyticsValue(*text) : AnalyticsValue();
}
}  // namespace

void KivoRewardedAdEventHandler::Log(const std::string& eventName, KivoIAdEventParams* params,
                                     const std::optional<std::string>& failure) {
    AnalyticsEvent general = GetAdParams(params);
    general.Set("connectionType", AnalyticsValue(KivoAnalyticsManager::GetConnectionType()));
    general.Set("LastRewardedAdNetworkName", TextOrNull(lastRewardedAdNetworkName));
    general.Set("LastRewardedAdSourceName", TextOrNull(lastRewardedAdSourceName));
    AnalyticsEvent eventData = GetAdParams(params);
    eventData.Set("last_3_networks", TextOrNull(lastAdNets));
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    eventData.Set("rv_watched_current_session", AnalyticsValue(int32_t(ads ? ads->rvsWatchedInCurrentSession : 0)));
    // The feature check comes first, here and for the events below, because instance() is then
    // used without a null check of its own.
    if (KivoWeeklyEventsManager::IsFeatureAvailable()) {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
        // Any missing link from game to state leaves deal empty, and the weekly data is then left
        // out.
        Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
        // A goal's own reward video keeps its parameters as they are.
        const bool forGoals = std::any_of(eventData.begin(), eventData.end(), [](const auto& entry) {
            // Looks at the values under every key and needs the whole text to match: an entry
            // point of "new_goals" counts, a reward detail of "new_goals_5" does not. Numbers are
            // passed over.
            const std::string* text = std::get_if<std::string>(&entry.second);
            return text && *text == "new_goals";
        });
        if (deal && deal->type == KivoDealBase::Type::WeeklyEvent && !forGoals)
            for (auto& [key, value] : KivoWeeklyEventsManager::instance()->GetWeeklyEventsRVTreasureData())
                eventData.Set(key, value);
    }
    if (KivoHolidayEventsManager::IsFeatureAvailable() && KivoHolidayEventsManager::instance()->IsPlayingEventDeal())
        for (auto& [key, value] : KivoHolidayEventsManager::instance()->GetHolidayEventsRVTreasureData())
            eventData.Set(key, value);
    if (KivoTravelEventsManager::IsFeatureAvailable() && KivoTravelEventsManager::instance()->IsPlayingEventDeal())
        for (auto& [key, value] : KivoTravelEventsManager::instance()->GetTravelEventsRVTreasureData())
            eventData.Set(key, value);
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->IsPlayingEventDeal())
        for (auto& [key, value] : KivoTravelSouvenirEventsManager::instance()->GetTravelEventsRVTreasureData())
            eventData.Set(key, value);
    // Tests whether a reason was given, not its text, so a failure with an empty message still
    // carries the key.
    if (failure) {
        general.Set("Failed_Reason", AnalyticsValue(*failure));
        eventData.Set("Failed_Reason", AnalyticsValue(*failure));
    }
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::Flurry, eventName, general);
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::TreasureData, eventName, eventData);
}

// The empty braces make an unset failure, so these stages carry no Failed_Reason.
void KivoRewardedAdEventHandler::OnAdRequested(KivoIAdEventParams* params) { Log("RVRequested", params, {}); }
void KivoRewardedAdEventHandler::OnAdStarted(KivoIAdEventParams* params) { Log("RVStarted", params, {}); }
void KivoRewardedAdEventHandler::OnAdCompleted(KivoIAdEventParams* params) { Log("RVCompleted", params, {}); }

// Both counts rise before Log reads them: with 2 videos watched so far in the session, this
// RVRewarded event reports 3. The two counts are independent; a missing game manager skips just
// the lifetime record.
void KivoRewardedAdEventHandler::OnAdRewarded(KivoIAdEventParams* params) {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
    if (statistics)
        if (auto* watched = statistics->GetCumulativeRecord(KivoStatistics::LIFETIME_RV_WATCHED_KEY))
            watched->Update(1);
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->rvsWatchedInCurrentSession++;
    Log("RVRewarded", params, {});
}

void KivoRewardedAdEventHandler::OnAdSkipped(KivoIAdEventParams* params) { Log("RVSkipped", params, {}); }

void KivoRewardedAdEventHandler::OnAdFailed(const std::string& errorMessage, KivoIAdEventParams* params) {
    Log("RVFailed", params, errorMessage);
}

void KivoRewardedAdEventHandler::OnAdClicked(KivoIAdEventParams* params) { Log("RVClicked", params, {}); }
