#pragma once
#include "engine/scene/Reflect.h"

class DateTime;

/// A day of the year without a year. Days order by month * 32 + day, so 29 February sits between
/// 28 February and 1 March whatever the year.
struct KivoDayMonth {
    CORVANE_STRUCT(KivoDayMonth)
  public:
    int day = 1;
    int month = 1;

    constexpr KivoDayMonth() = default;
    constexpr KivoDayMonth(int day, int month) : day(day), month(month) {}
    explicit KivoDayMonth(const DateTime& date);

    constexpr int OrderNumber() const { return month * 32 + day; }
    constexpr bool operator==(const KivoDayMonth&) const = default;
};
