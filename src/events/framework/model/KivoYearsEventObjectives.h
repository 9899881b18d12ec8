#pragma once
#include <vector>

#include "engine/base/Shared.h"

/// The objectives of one week of an event's calendar, in deal order. A content type that lists
/// them in markup derives a named struct from this and registers `weekObjectives`.
template <class TObjective>
struct KivoWeeksEventObjectives {
    std::vector<Shared<TObjective>> weekObjectives;
};

/// The weeks of one year of an event's calendar, in order.
template <class TObjective, class TWeeks = KivoWeeksEventObjectives<TObjective>>
struct KivoYearsEventObjectives {
    using WeeksType = TWeeks;
    std::vector<TWeeks> yearObjectives;
};
