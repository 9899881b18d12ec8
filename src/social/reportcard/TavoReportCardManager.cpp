/*
 * Walks the definitions of one configuration and hands each stage of the report card on to them,
 * skipping null entries and returning empty lists when there is no configuration. The generated
 * records must be registered with the statistics before DoFirstUpdate runs, because the
 * definitions look them up there. Both card lists roll the weeks over before they read a value, so
 * weekly numbers belong to the current week.
 */
#include "social/reportcard/TavoReportCardManager.h"

#include <algorithm>

#include "cardtable/deals/TavoStatistics.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/reportcard/TavoReportCardConfiguration.h"

void TavoReportCardManager::DoFirstUpdate() {
    // The cast gives null both when no game statistics exist and when they are of another class,
    // so one test covers both.
    auto* statistics = dynamic_cast<TavoStatistics*>(TavoReportCardStatisticDefinition::GameStatistics());
    if (!statistics || !configuration) return;
    for (const auto& definition : configuration->statistics)
        if (definition) definition->DoFirstUpdate(*statistics);
}

std::vector<Shared<KivoStatistics::Record>> TavoReportCardManager::GenerateAllRequiredStatistics(
    const TavoReportCardStatisticDefinition::LinkedStats& availableLinkedStats) {
    std::vector<Shared<KivoStatistics::Record>> all;
    if (!configuration) return all;
    for (const auto& definition : configuration->statistics) {
        if (!definition) continue;
        auto records = definition->GenerateRequiredStatisticsForDefinition(availableLinkedStats);
        all.insert(all.end(), records.begin(), records.end());
    }
    return all;
}

void TavoReportCardManager::OnLoadStatistics(TavoStatistics& statistics) {
    statistics.UpdateAllThisWeekRolloverDates();
}

void TavoReportCardManager::ApplyWeeklyRollover() {
    if (auto* statistics = dynamic_cast<TavoStatistics*>(TavoReportCardStatisticDefinition::GameStatistics()))
        statistics->UpdateAllThisWeekRolloverDates();
}

void TavoReportCardManager::SortByPriority(Definitions& list, int TavoReportCardStatisticDefinition::*priority) {
    std::stable_sort(list.begin(), list.end(), [priority](const auto& a, const auto& b) {
        const int pa = (*a).*priority, pb = (*b).*priority;
        // Two zeros compare as equal, as a sort predicate requires. Priorities 3, 0, 1, 0 become
        // 1, 3, 0, 0, with the two zeros in their earlier order.
        if (pa == 0 || pb == 0) return pa != 0 && pb == 0;
        return pa < pb;
    });
}

TavoReportCardManager::Definitions TavoReportCardManager::GetAllAcceptableDefinitionsForPlayerProfile() {
    ApplyWeeklyRollover();
    Definitions list;
    if (configuration)
        for (const auto& d : configuration->statistics)
            if (d) list.push_back(d);
    SortByPriority(list, &TavoReportCardStatisticDefinition::profilePagePriority);
    // Badge texts are cached in the definitions, so a new list starts with empty caches and its
    // cards choose their badges afresh.
    for (const auto& d : list) d->ClearRuntimeCachedBadgeText();
    return list;
}

TavoReportCardManager::Definitions TavoReportCardManager::CalculateStatisticsToShowOnReportCard() {
    ApplyWeeklyRollover();
    Definitions chosen;
    for (const auto& d : GetAllAcceptableDefinitionsForPlayerProfile()) {
        if (!d->allowedOnHighlights || !d->DidAchieveStatThisGame()) continue;
        // A requirement of 5 drops a value of 4 and keeps 5. A value that is missing reads as -1
        // and is dropped too, while a requirement of 0 turns the test off.
        if (d->highlightsValueRequirement > 0 &&
            d->GetValueForDescriptionForTimeframe(d->descriptionTimeframe) < d->highlightsValueRequirement)
            continue;
        chosen.push_back(d);
    }
    // The sort is stable, so cards of equal report card priority stay in profile page order.
    SortByPriority(chosen, &TavoReportCardStatisticDefinition::reportCardPriority);
    return chosen;
}

void TavoReportCardManager::MarkAsSeenIncreasedRecords() {
    if (!configuration) return;
    for (const auto& d : configuration->statistics)
        if (d) d->MarkAsSeenIncreasedRecords();
}

void TavoReportCardManager::UpdateGameStatisticsOnGameCompleted() {
    if (!configuration) return;
    for (const auto& d : configuration->statistics)
        if (d) d->UpdateGameStatistics();
}

void TavoReportCardManager::LoadFirebaseRemoteCallback(bool) {
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    firebaseAppShowHighlights =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_REPORT_CARD_IN_FLOW, defaultInAppReportCardInFlowValue())
               : defaultInAppReportCardInFlowValue();
}
