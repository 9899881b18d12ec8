#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"

class KivoDailyChallengesArchives;

/// Gives back the crowns of a range of days from a support link: the code packs the first and last
/// day, and its hash is the MD5 of the code followed by the restore secret
/// (`salts.dailyChallengeCrownRestore`; empty refuses every link). Each day becomes completed on time.
class KivoDailyChallengesCrownRestore {
  public:
    KivoDailyChallengesCrownRestore() = delete;

    /// No restore touches a day before this one.
    static DateTime minDate() { return DateTime(2014, 7, 1); }
    static std::string RESTORE_SECRET();

    /// True when crowns were restored; a wrong hash, a code that is no number or no pair of calendar
    /// dates, and an inverted range restore nothing.
    static bool RestoreCrowns(KivoDailyChallengesArchives& archives, std::string_view restoreCode,
                              std::string_view restoreHash);
    static void RestoreCrownsBetweenDates(KivoDailyChallengesArchives& archives, const DateTime& startDate,
                                          const DateTime& endDate);
    static uint64_t RightShiftAndMaskBits(uint64_t value, int rightShift, int numBits);
};
