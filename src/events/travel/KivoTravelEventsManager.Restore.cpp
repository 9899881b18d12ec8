// A restore link gives back completed past weeks as archives.
#include <algorithm>
#include <charconv>

#include "events/travel/KivoTravelEventsManager.h"

// Reads the number of weeks from the link's parameters and hands a valid count to
// RestoreEventWeeks, which builds each past week as a fully completed event and archives it,
// newest first. A missing key returns false without logging; a bad number is logged first.
bool KivoTravelEventsManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    auto found = parameters.find(MULTI_RESTORE_KEY);
    if (found == parameters.end()) return false;
    const std::string& text = found->second;
    int32_t weeks = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), weeks);
    // The whole text must be a number: "12" passes, while "12a", "+12", an empty string and a
    // value too large for int32_t are refused.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        KivoLogger::LogError("Skipping Reward Collection Restore: Number of weeks to restore is not an integer");
        return false;
    }
    if (weeks <= 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Reward Collection Restore: Number of reward collection weeks to restore is out of range. Restore "
            "weeks = {0}.",
            weeks);
        return false;
    }
    RestoreEventWeeks(weeks, 0);
    return true;
}

void KivoTravelEventsManager::RestoreEventWeeks(int32_t weeksToRestore, int32_t weeksToOffset) {
    if (weeksToRestore < 1) {
        KivoLogger::LogErrorFormat(
            "Skipping Reward Collection Restore: Number of reward collection weeks to restore is out of range. Restore "
            "weeks = {0}.",
            weeksToRestore);
        return;
    }
    if (weeksToOffset < 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Reward Collection Restore: Number of reward collection weeks to offset the restore is out of "
            "range. Restore weeks offset = {0}.",
            weeksToOffset);
        return;
    }
    const int32_t duration = GetDefaultEventDurationInDays();
    // Steps back one event length plus a week before finding the refresh date. With refreshes a
    // week apart, even the newest restored week has already ended. Each offset week moves the
    // start back 7 more days.
    const DateTime first = GetNextRefreshDate(latestDateTimeEver.AddDays(-duration - 7)).AddDays(-7.0 * weeksToOffset);
    // Every badge earned; with more badge levels than badges, the last badge, as a won deal gives.
    const auto badges = KivoTravelEventBadgeStatus(
        std::min(int32_t(GetBadgeLevelsForCurrentEvent().size()), int32_t(KivoTravelEventBadgeStatus::ThirdBadge)));
    for (int32_t k = 0; k < weeksToRestore; ++k) {
        const DateTime start = first.AddDays(-7.0 * k);
        // Starts only get earlier, so the first one before the feature's introduction ends the
        // loop.
        if (start < dateFeatureIntroduced()) break;
        Shared<KivoTravelEventInstance> week = MakeOccurrence(start, start.AddDays(duration));
        if (!week) continue;
        // Progress and badges must be set before the archive is created from this week.
        week->SetEventProgress(week->GetNumberOfLevelsInEvent());
        if (Shared<KivoTravelEventRewardsStatus> status = week->rewardsStatus()) status->badgeStatus = badges;
        travelEventArchiveCollection().AddOrUpdateEventArchive(CreateEventArchive(week));
        RecordEventArchive(week);
    }
}
