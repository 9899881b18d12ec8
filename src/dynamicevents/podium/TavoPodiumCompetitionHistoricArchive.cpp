/*
 * Keeps the result of each finished podium competition and turns the stored results into
 * statistics lines. Loading and saving run the base class's part first and then use the same two
 * keys, so a record reads back what it wrote. GetStatList starts from the base's lines, walks
 * completedArchives once and appends its own totals. Its streak counts neighbours in the
 * container's iteration order, so that order matters.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionHistoricArchive.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr std::string_view kFinalPlacement = "FINAL_PLACEMENT";
constexpr std::string_view kCollectionAmount = "COLLECTION_AMOUNT";

TavoDynamicEventArchiveStatLine Line(std::string_view key, std::string value) {
    return {KivoLocalization::Get(LocKey::TavoKey(key)), std::move(value)};
}
}  // namespace

void TavoPodiumCompetitionCompletedArchive::LoadMyData(KivoIStorageReader& reader) {
    TavoDynamicEventCompletedArchiveBase::LoadMyData(reader);
    // A record stored without this key loads as -1, the field's own initial value; GetStatList
    // then counts it as an event but not as a podium.
    finalPlacement = reader.GetInt(kFinalPlacement, -1);
    collectionAmount = reader.GetInt(kCollectionAmount, 0);
}

void TavoPodiumCompetitionCompletedArchive::SaveMyData(KivoIStorageWriter& writer) {
    TavoDynamicEventCompletedArchiveBase::SaveMyData(writer);
    writer.SetInt(kFinalPlacement, finalPlacement);
    writer.SetInt(kCollectionAmount, collectionAmount);
}

Shared<TavoDynamicEventCompletedArchiveBase> TavoPodiumCompetitionHistoricArchive::CreateCompletedArchive(
    std::optional<DateTime> completed) {
    return MakeShared<TavoPodiumCompetitionCompletedArchive>(completed);
}

std::vector<TavoDynamicEventArchiveStatLine> TavoPodiumCompetitionHistoricArchive::GetStatList() {
    std::vector<TavoDynamicEventArchiveStatLine> lines = TavoDynamicEventHistoricArchiveBase::GetStatList();
    int events = 0, podiums = 0, streak = 0, longestStreak = 0, firsts = 0, seconds = 0, thirds = 0, mostCrowns = 0;
    for (const auto& [date, record] : completedArchives) {
        auto* podium = dynamic_cast<TavoPodiumCompetitionCompletedArchive*>(record.get());
        // The cast gives null for an empty record as well as for another archive type; both are
        // skipped before counting, so they neither add an event nor break a streak.
        if (!podium) continue;
        ++events;
        mostCrowns = std::max(mostCrowns, podium->collectionAmount);
        // An unset place (below 1) is no podium finish, and no third place.
        if (podium->finalPlacement >= 1 && podium->finalPlacement <= 3) {
            ++podiums;
            if (podium->finalPlacement == 1)
                ++firsts;
            else if (podium->finalPlacement == 2)
                ++seconds;
            else
                ++thirds;
            // The streak grows before it is compared: places 1, 3, 5, 2 give streaks 1, 2, 0, 1
            // and a longest streak of 2.
            longestStreak = std::max(longestStreak, ++streak);
        } else {
            streak = 0;
        }
    }
    using LocalizationExtensions::ToDelimitedString;
    // Integer division rounds down, so 2 podiums in 3 events show as 66%; the check on events
    // avoids dividing by zero when the history is empty.
    const int share = events > 0 ? podiums * 100 / events : 0;
    lines.push_back(Line("CTC_STATS_TOURNAMENTS", ToDelimitedString(events)));
    lines.push_back(Line("CTC_STATS_CROWNS", ToDelimitedString(podiums) + " (" + ToDelimitedString(share) + "%)"));
    lines.push_back(Line("CTC_STATS_STREAK", ToDelimitedString(longestStreak)));
    lines.push_back(Line("CTC_STATS_GOLD", ToDelimitedString(firsts)));
    lines.push_back(Line("CTC_STATS_SILVER", ToDelimitedString(seconds)));
    lines.push_back(Line("CTC_STATS_BRONZE", ToDelimitedString(thirds)));
    lines.push_back(Line("CTC_STATS_SCORE", ToDelimitedString(mostCrowns)));
    return lines;
}
