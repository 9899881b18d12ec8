#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

/// How numbers and dates are written in one language and region. Nothing in the engine follows
/// the process locale: formatting and parsing use the invariant culture unless given one.
struct Culture {
    std::string name;  // "" for the invariant culture, else "de-DE" and the like
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::vector<int> groupSizes{3};
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    /// 0: "n %", 1: "n%", 2: "%n" (positive percent patterns).
    int percentPositivePattern = 0;
    std::string currencySymbol = "\xC2\xA4";
    /// 0: "$n", 1: "n$", 2: "$ n", 3: "n $".
    int currencyPositivePattern = 0;
    int currencyDecimalDigits = 2;
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::array<std::string, 12> monthNames{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    /// Sunday first.
    std::array<std::string, 7> dayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    /// 0 Sunday ... 6 Saturday.
    int firstDayOfWeek = 0;

    bool isInvariant() const { return name.empty(); }

    static const Culture& Invariant();
    /// A known culture by name ("de-DE", "pt-BR", ...; letter case ignored, "_" taken as "-"); a bare
    /// language ("de") picks its main region, "zh-Hans"/"zh-Hant" their usual ones. Null when unknown.
    static const Culture* Find(std::string_view name);
    /// The cultures that Find knows, the invariant one first.
    static const std::vector<const Culture*>& All();

    /// The process-wide culture that features ask for when they do not name one; the invariant
    /// culture until the localisation sets it. Reset between runs.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
};
