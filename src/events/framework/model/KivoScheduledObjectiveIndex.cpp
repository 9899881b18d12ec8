/*
 * Narrows a lookup level by level, each list's length coming from a callback that receives the
 * indices already wrapped.
 */
#include "events/framework/model/KivoScheduledObjectiveIndex.h"

#include "core/logging/KivoLogger.h"

std::optional<KivoScheduledObjectiveIndex> KivoScheduledObjectiveIndex::Resolve(
    int yearCount, const std::function<int(int)>& weeksInYear, const std::function<int(int, int)>& objectivesInWeek,
    int year, int week, int objective) {
    // Must come before the wrapping, because % keeps the sign in C++: -1 % 3 is -1, not 2.
    if (year < 0 || week < 0 || objective < 0) return std::nullopt;
    if (yearCount <= 0) {
        KivoLogger::LogError("No years scheduled");
        return std::nullopt;
    }
    // Wrapped before weeksInYear is called, since the callback may index a list with it. With 3
    // years, year 4 becomes 1.
    year %= yearCount;
    int weeks = weeksInYear(year);
    if (weeks <= 0) {
        KivoLogger::LogErrorFormat("No weeks scheduled in year: {0}", year);
        return std::nullopt;
    }
    if (week >= weeks)
        KivoLogger::LogError("Attempting to access week out of range. Wrapping around to start of the year");
    // Likewise wrapped before objectivesInWeek sees it.
    week %= weeks;
    int objectives = objectivesInWeek(year, week);
    if (objectives <= 0) {
        KivoLogger::LogErrorFormat("No objectives scheduled in week: {0}", week);
        return std::nullopt;
    }
    if (objective >= objectives)
        KivoLogger::LogError("Attempting to access objective out of range. Wrapping around to start of the week");
    return KivoScheduledObjectiveIndex{year, week, objective % objectives};
}
