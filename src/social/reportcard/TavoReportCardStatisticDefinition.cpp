/*
 * Turns one asset's list of time frames into statistics records, links those records to one
 * another and reads them back as card texts and awards. The statistics hold the records, and later
 * reads find them by a key made from the asset's id and the time frame. Records therefore have to
 * be generated and registered before DoFirstUpdate or a text getter can see them. A badge text,
 * once chosen, stays in a run-time cache until it is cleared.
 */
#include "social/reportcard/TavoReportCardStatisticDefinition.h"

#include <algorithm>

#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "social/reportcard/TavoReportCardConfiguration.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

REFLECT_STRUCT(TavoReportCardStatisticLink) { r.Field("timeframeType", &TavoReportCardStatisticLink::timeframeType); }

// The fields whose names start with runtime are left out on purpose of this list: they are working
// state, not settings of the asset.
REFLECT(TavoReportCardStatisticDefinition) {
    using D = TavoReportCardStatisticDefinition;
    r.Field("statisticIcon", &D::statisticIcon);
    r.Field("titleText", &D::titleText);
    r.Field("descriptionText", &D::descriptionText);
    r.Field("descriptionSingularText", &D::descriptionSingularText);
    r.Field("descriptionTimeframe", &D::descriptionTimeframe);
    r.Field("statisticCriteria", &D::statisticCriteria);
    r.Field("emphasisAwardRequirement", &D::emphasisAwardRequirement);
    r.Field("allowedComparisonAwards", &D::allowedComparisonAwards);
    r.Field("allowedOnHighlights", &D::allowedOnHighlights);
    r.Field("reportCardPriority", &D::reportCardPriority);
    r.Field("highlightsValueRequirement", &D::highlightsValueRequirement);
    r.Field("profilePagePriority", &D::profilePagePriority);
    r.Field("statisticId", &D::statisticId);
    r.Field("linkedLifetimeId", &D::linkedLifetimeId);
    r.Field("linkedPercentageValueId", &D::linkedPercentageValueId);
    r.Field("linkedPercentageDivisorId", &D::linkedPercentageDivisorId);
    r.Field("migrationRecordForLifetimeId", &D::migrationRecordForLifetimeId);
    r.Field("migrationRecordForBestEverId", &D::migrationRecordForBestEverId);
    r.Field("migrationRecordForCurrentStreakId", &D::migrationRecordForCurrentStreakId);
}

namespace {
using Timeframe = TavoReportCardTimeframe;
using Stats = TavoStatistics;
}  // namespace

KivoStatistics* TavoReportCardStatisticDefinition::GameStatistics() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // The manager or its logic may be absent, so null is a normal answer here and callers have to
    // check for it.
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    return logic ? logic->statisticsBase() : nullptr;
}

std::optional<int> TavoReportCardStatisticDefinition::IntValueOf(const Record* record) {
    // Casting a null pointer gives null, so callers may pass the get() of an empty Shared and
    // receive no value.
    if (auto* value = dynamic_cast<const KivoStatistics::IIntegerValueRecord*>(record)) return value->GetValue();
    return std::nullopt;
}

bool TavoReportCardStatisticDefinition::HasCriterion(Timeframe timeframe) const {
    return std::any_of(statisticCriteria.begin(), statisticCriteria.end(),
                       [&](const TavoReportCardStatisticLink& l) { return l.timeframeType == timeframe; });
}

// ---- keys and records

std::string TavoReportCardStatisticDefinition::GetDefaultSerializationIdByTimeframe(Timeframe timeframe) {
    // These words become the end of each record's key. Changing one makes lookups miss the records
    // kept under the old key.
    switch (timeframe) {
        case Timeframe::Lifetime:
            return "Lifetime";
        case Timeframe::BestWeek:
            return "BestWeek";
        case Timeframe::BestEver:
            return "BestEver";
        case Timeframe::ThisWeek:
            return "ThisWeek";
        case Timeframe::CurrentStreak:
            return "Now";
        case Timeframe::ThisGame:
            return "ThisGame";
        case Timeframe::BestThisWeek:
            return "BestThisWeek";
    }
    // Reached only by a number outside the enum, such as 9, which gives "9".
    return std::to_string(static_cast<int>(timeframe));
}

std::string TavoReportCardStatisticDefinition::MakeStatisticSerializableKeyForTimeframe(Timeframe timeframe) const {
    // With the id "wins", BestWeek gives "rcwinsBestWeek". Two definitions with the same id would
    // produce the same keys, so ids have to be unique.
    return DEFAULT_SERIALIZATION_PREFIX + statisticId + GetDefaultSerializationIdByTimeframe(timeframe);
}

std::vector<TavoReportCardStatisticRecord> TavoReportCardStatisticDefinition::GetRecords(bool includeThisGameStats) {
    return GetRecords(GameStatistics(), includeThisGameStats);
}

std::vector<TavoReportCardStatisticRecord> TavoReportCardStatisticDefinition::GetRecords(
    const KivoStatistics* statistics, bool includeThisGameStats) {
    std::vector<TavoReportCardStatisticRecord> found;
    if (!statistics) return found;
    for (const TavoReportCardStatisticLink& link : statisticCriteria) {
        if (link.timeframeType == Timeframe::ThisGame && !includeThisGameStats) continue;
        auto it = statistics->records.find(MakeStatisticSerializableKeyForTimeframe(link.timeframeType));
        // A criterion whose record was not registered, or is null, is left out, so the result can
        // be shorter than the criteria and must not be indexed in step with them.
        if (it == statistics->records.end() || !it->second) continue;
        found.push_back({link.timeframeType, it->second});
    }
    return found;
}

Shared<KivoStatistics::Record> TavoReportCardStatisticDefinition::GetRecordByTimeframe(Timeframe timeframe) {
    return GetRecordByTimeframe(GameStatistics(), timeframe);
}

Shared<KivoStatistics::Record> TavoReportCardStatisticDefinition::GetRecordByTimeframe(const KivoStatistics* statistics,
                                                                                       Timeframe timeframe) {
    // The search goes through the criteria, so a time frame that is not listed gives an empty
    // result even if the statistics hold a record under its key. For a duplicate criterion the
    // first match is returned.
    for (const TavoReportCardStatisticRecord& r : GetRecords(statistics, true))
        if (r.timeframe == timeframe) return r.record;
    return {};
}

Shared<KivoStatistics::Record> TavoReportCardStatisticDefinition::GenerateModelRecord(
    const std::string& serializationKey) {
    // Only definitions that override this can keep a ThisGame record. The empty result makes the
    // generator skip the criterion.
    KivoLogger::LogError("This statistic " + serializationKey + " does not support a model record");
    return {};
}

Shared<KivoStatistics::Record> TavoReportCardStatisticDefinition::MakeRecordByTimeframe(
    Timeframe timeframe, const LinkedStats& availableLinkedStats) {
    const std::string key = MakeStatisticSerializableKeyForTimeframe(timeframe);
    switch (timeframe) {
        case Timeframe::Lifetime: {
            // Lifetime has three forms, tried in order: a combination of linked records, a
            // percentage, then a plain stored total. An id that is not among the available stats
            // does not fail but falls through to the next form.
            if (!linkedLifetimeId.empty()) {
                auto it = availableLinkedStats.find(linkedLifetimeId);
                if (it != availableLinkedStats.end())
                    return MakeShared<Stats::CombinedAllModesCumulativeRecord>(key, it->second);
            }
            // Joins the records of all ids into one list. Empty and unknown ids add nothing, so
            // the list may cover fewer ids than were asked for.
            auto gather = [&](const std::vector<std::string>& ids) {
                std::vector<Shared<KivoStatistics::CumulativeRecord>> all;
                for (const std::string& id : ids) {
                    if (id.empty()) continue;
                    auto it = availableLinkedStats.find(id);
                    if (it != availableLinkedStats.end()) all.insert(all.end(), it->second.begin(), it->second.end());
                }
                return all;
            };
            std::vector<Shared<KivoStatistics::CumulativeRecord>> divisors = gather(linkedPercentageDivisorId);
            // A percentage needs records on both sides. If either list comes out empty, the plain
            // total below is made instead.
            if (!linkedPercentageValueId.empty() && !divisors.empty()) {
                std::vector<Shared<KivoStatistics::CumulativeRecord>> values = gather(linkedPercentageValueId);
                if (!values.empty())
                    return MakeShared<Stats::CalculatedPercentageRecord>(key, std::move(values), std::move(divisors));
            }
            return MakeShared<KivoStatistics::CumulativeRecord>(key);
        }
        case Timeframe::BestWeek:
        case Timeframe::BestEver:
            return MakeShared<Stats::TrackableMaximumRecord>(key);
        case Timeframe::ThisWeek:
            // The list of best records is passed empty because the BestWeek record may not have
            // been made yet. The generator adds it afterwards through LinkBestWeekRecords.
            return MakeShared<Stats::ThisWeekRecord>(
                key, DayOfWeek::Sunday, 0, std::vector<Shared<KivoStatistics::MaximumRecord>>{}, false, false);
        case Timeframe::CurrentStreak:
            return MakeShared<KivoStatistics::IntRecord>(key);
        case Timeframe::ThisGame:
            return GenerateModelRecord(key);
        case Timeframe::BestThisWeek:
            return MakeShared<Stats::ThisWeekRecord>(key, DayOfWeek::Sunday, 0,
                                                     std::vector<Shared<KivoStatistics::MaximumRecord>>{}, true, true);
    }
    return {};
}

std::vector<Shared<KivoStatistics::Record>> TavoReportCardStatisticDefinition::GenerateRequiredStatisticsForDefinition(
    const LinkedStats& availableLinkedStats) {
    std::vector<Shared<Record>> list;
    std::map<Timeframe, Shared<Record>> byTimeframe;
    // Creation and linking are separate passes because a link may point to a criterion further
    // down the list. With ThisWeek listed before BestWeek, a single pass would find no BestWeek
    // record to link.
    for (const TavoReportCardStatisticLink& link : statisticCriteria) {
        Shared<Record> record = MakeRecordByTimeframe(link.timeframeType, availableLinkedStats);
        if (!record) continue;
        list.push_back(record);
        // For a duplicate criterion the returned list keeps both records, but the map, and with it
        // the linking below, sees only the last.
        byTimeframe[link.timeframeType] = record;
    }
    auto get = [&](Timeframe t) {
        auto it = byTimeframe.find(t);
        return it == byTimeframe.end() ? Shared<Record>{} : it->second;
    };
    for (const TavoReportCardStatisticLink& link : statisticCriteria) {
        switch (link.timeframeType) {
            case Timeframe::ThisWeek: {
                auto week = get(Timeframe::ThisWeek).As<Stats::ThisWeekRecord>();
                auto best = get(Timeframe::BestWeek).As<KivoStatistics::MaximumRecord>();
                // Both ends must exist and have the expected class. A definition that lacks one of
                // them simply goes without this link, as in the cases below.
                if (week && best) week->LinkBestWeekRecords({best});
                break;
            }
            case Timeframe::Lifetime: {
                auto week = get(Timeframe::ThisWeek).As<KivoStatistics::IUpdatableSingleIntRecord>();
                if (!week) break;
                Shared<Record> lifetime = get(Timeframe::Lifetime);
                // A combined lifetime is computed from the cumulative records it holds, so the
                // week is attached to each of those and not to the combination.
                if (auto combined = lifetime.As<Stats::CombinedAllModesCumulativeRecord>()) {
                    for (auto& cumulative : combined->cumulativeRecords)
                        if (cumulative) cumulative->AddLinkedIntRecord(week);
                } else if (auto cumulative = lifetime.As<KivoStatistics::CumulativeRecord>()) {
                    cumulative->AddLinkedIntRecord(week);
                }
                break;
            }
            case Timeframe::BestEver: {
                auto bestThisWeek = get(Timeframe::BestThisWeek).As<KivoStatistics::IUpdatableSingleIntRecord>();
                auto bestEver = get(Timeframe::BestEver).As<KivoStatistics::MaximumRecord>();
                if (bestThisWeek && bestEver) bestEver->AddLinkedIntRecord(bestThisWeek);
                break;
            }
            case Timeframe::CurrentStreak: {
                // Links form a chain: the streak points to BestEver, and BestEver points to
                // BestThisWeek. Each case adds only its own link, so the order of the criteria
                // does not matter.
                auto bestEver = get(Timeframe::BestEver).As<KivoStatistics::IUpdatableSingleIntRecord>();
                auto streak = get(Timeframe::CurrentStreak).As<KivoStatistics::IntRecord>();
                if (bestEver && streak) streak->AddLinkedIntRecord(bestEver);
                break;
            }
            // The remaining time frames start no link of their own. BestWeek and BestThisWeek are
            // only targets of the links above.
            default:
                break;
        }
    }
    return list;
}

// ---- migration

void TavoReportCardStatisticDefinition::DoFirstUpdate(TavoStatistics& statistics) {
    auto single = [&](Timeframe t) {
        return GetRecordByTimeframe(&statistics, t).As<KivoStatistics::SingleIntRecord>();
    };
    auto bestEver = GetRecordByTimeframe(&statistics, Timeframe::BestEver).As<KivoStatistics::MaximumRecord>();
    auto streak = GetRecordByTimeframe(&statistics, Timeframe::CurrentStreak).As<KivoStatistics::IntRecord>();
    Shared<Record> lifetimeRecord = GetRecordByTimeframe(&statistics, Timeframe::Lifetime);
    // Only a stored lifetime can be migrated: a combined or percentage one is computed.
    Shared<KivoStatistics::CumulativeRecord> lifetime;
    const Record* lifetimeRaw = lifetimeRecord.get();
    // typeid asks for the exact class, where As would also accept derived ones. The null test
    // comes first because typeid throws on a dereferenced null pointer.
    if (lifetimeRaw && typeid(*lifetimeRaw) == typeid(KivoStatistics::CumulativeRecord))
        lifetime = lifetimeRecord.As<KivoStatistics::CumulativeRecord>();

    // The streak must be migrated before BestEver. It requires both to be 0, so filling BestEver
    // first would make this test fail and leave the streak at 0. Testing for 0 also keeps the
    // migration from overwriting values that have been earned since.
    if (!migrationRecordForCurrentStreakId.empty() && bestEver && streak && bestEver->GetValue() == 0 &&
        streak->GetValue() == 0)
        streak->SetValue(statistics.GetHighestRecordValueFromAllModes(migrationRecordForCurrentStreakId));
    // Lifetime asks for the sum over the modes while the streak and BestEver ask for the highest,
    // since totals add up across modes and bests do not.
    if (!migrationRecordForLifetimeId.empty() && lifetime && lifetime->GetValue() == 0)
        lifetime->SetValue(statistics.GetSumRecordValueFromAllModes(migrationRecordForLifetimeId));
    if (auto best = single(Timeframe::BestEver); !migrationRecordForBestEverId.empty() && best && best->GetValue() == 0)
        best->SetValue(statistics.GetHighestRecordValueFromAllModes(migrationRecordForBestEverId));
    // Runs after the lifetime migration so that a total filled in just now counts. A lifetime that
    // went from 0 to 40 proves that some week had a result, though not how large, so BestWeek gets
    // the smallest positive value, 1.
    if (auto bestWeek = single(Timeframe::BestWeek);
        bestWeek && bestWeek->GetValue() == 0 && lifetime && lifetime->GetValue() > 0)
        bestWeek->SetValue(1);
}

// ---- texts and awards

int TavoReportCardStatisticDefinition::GetValueForDescriptionForTimeframe(Timeframe timeframe) {
    Shared<Record> record = GetRecordByTimeframe(timeframe);
    // -1 marks a missing record or one without an integer value, which keeps it apart from a real
    // 0. GetDescriptionText gives no text for negative values.
    return IntValueOf(record.get()).value_or(-1);
}

bool TavoReportCardStatisticDefinition::DidAchieveStatThisGame() {
    Shared<Record> record = GetRecordByTimeframe(Timeframe::ThisGame);
    // Only a record backed by a live model counts as this game's result. A value of 0 is not an
    // achievement.
    if (!dynamic_cast<Stats::TavoIModelRecord*>(record.get())) return false;
    return IntValueOf(record.get()).value_or(0) > 0;
}

std::optional<std::string> TavoReportCardStatisticDefinition::GetDescriptionText() {
    const int v = GetValueForDescriptionForTimeframe(descriptionTimeframe);
    if (v < 0) return std::nullopt;
    // The singular text is used for exactly 1 and takes no number. Without a singular text, 1 goes
    // through the general text like 0, 2 or 12, with the number filled in.
    if (v == 1 && descriptionSingularText.IsValid()) return descriptionSingularText.Get();
    if (!descriptionText.IsValid()) return std::nullopt;
    return descriptionText.Get(KivoFormatArgs{int64_t(v)});
}

bool TavoReportCardStatisticDefinition::HasComparisonAward(Timeframe timeframe) {
    if (std::find(allowedComparisonAwards.begin(), allowedComparisonAwards.end(), timeframe) ==
        allowedComparisonAwards.end())
        return false;
    // An award means that the record equals the value now running. BestEver is compared with the
    // streak if there is one, otherwise with this game, and other time frames with ThisWeek. A
    // best of 6 with a streak of 6 earns the award, a streak of 5 does not.
    Timeframe other = Timeframe::ThisWeek;
    if (timeframe == Timeframe::BestEver)
        other = GetRecordByTimeframe(Timeframe::CurrentStreak) ? Timeframe::CurrentStreak : Timeframe::ThisGame;
    std::optional<int> a = IntValueOf(GetRecordByTimeframe(timeframe).get());
    std::optional<int> b = IntValueOf(GetRecordByTimeframe(other).get());
    // Nothing yet on either side is no record to match.
    return a && b && *a == *b && *a > 0;
}

std::optional<std::string> TavoReportCardStatisticDefinition::GetComparisonAwardText() {
    if (!runtimeCachedBadgeText.empty()) return runtimeCachedBadgeText;
    // The order of the allowed awards is their priority: the first one that is earned and has a
    // valid text wins.
    for (Timeframe timeframe : allowedComparisonAwards) {
        if (!HasComparisonAward(timeframe)) continue;
        LocString key = TavoReportCardConfiguration::GetComparisonAwardLocKeyByTimeframe(timeframe);
        if (!key.IsValid()) continue;
        runtimeCachedBadgeText = key.Get();
        return runtimeCachedBadgeText;
    }
    return std::nullopt;
}

std::optional<std::string> TavoReportCardStatisticDefinition::GetEmphasisAwardText() {
    // A requirement below 1 turns the award off. With 10, a game value of 10 already qualifies.
    // The text is picked at random, so it is cached to stay the same when asked for again. If the
    // configuration has no text, the cache stays empty and the next call tries once more.
    if (runtimeCachedBadgeText.empty() && emphasisAwardRequirement >= 1) {
        std::optional<int> thisGame = IntValueOf(GetRecordByTimeframe(Timeframe::ThisGame).get());
        if (thisGame && *thisGame >= emphasisAwardRequirement)
            if (auto* config = TavoReportCardConfiguration::Current())
                runtimeCachedBadgeText = config->GetRandomizedEmphasisAwardText().value_or("");
    }
    if (runtimeCachedBadgeText.empty()) return std::nullopt;
    return runtimeCachedBadgeText;
}

bool TavoReportCardStatisticDefinition::HasRecentlyIncreasedWeeklyBestRecords() {
    // One increased record of the two is enough. A missing record, or one that does not track
    // increases, counts as not increased.
    for (Timeframe t : {Timeframe::BestWeek, Timeframe::BestThisWeek})
        if (auto* mark = dynamic_cast<Stats::TavoIMarkIncreasedRecord*>(GetRecordByTimeframe(t).get()))
            if (mark->HasBeenIncreased()) return true;
    return false;
}

void TavoReportCardStatisticDefinition::MarkAsSeenIncreasedRecords() {
    // Covers all the definition's records, this game's included, and passes over those without the
    // marking interface.
    for (const TavoReportCardStatisticRecord& r : GetRecords(true))
        if (auto* mark = dynamic_cast<Stats::TavoIMarkIncreasedRecord*>(r.record.get())) mark->MarkHasSeenIncrease();
}
