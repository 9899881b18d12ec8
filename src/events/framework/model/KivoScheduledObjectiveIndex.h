#pragma once
#include <functional>
#include <optional>

/// Where a (year, week, objective) lookup lands in an objective calendar whose lists may have any
/// lengths. Negative indices find nothing, silently; an empty list finds nothing and is logged; a
/// year past the calendar wraps silently, a week or objective past its list wraps and is logged.
struct KivoScheduledObjectiveIndex {
    int year = 0;
    int week = 0;
    int objective = 0;

    static std::optional<KivoScheduledObjectiveIndex> Resolve(int yearCount, const std::function<int(int)>& weeksInYear,
                                                              const std::function<int(int, int)>& objectivesInWeek,
                                                              int year, int week, int objective);
};
