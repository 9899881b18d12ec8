/*
 * Turns a signed restore code into a range of days and marks each of them as completed on time in
 * the archives. RestoreCrowns checks the hash over the code's text first, then parses the number,
 * unpacks two dates with PackedDate and passes them to RestoreCrownsBetweenDates. A failed step
 * returns false before the archives are touched.
 */
#include "daily/challenges/restore/KivoDailyChallengesCrownRestore.h"

#include <optional>

#include "core/logging/KivoLogger.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/Parse.h"
#include "platform/PlatformSettings.h"
#include "util/core/KivoUtil.h"

namespace {

// Reads one date from 32 bits starting at shift: day in the lowest 8, month in the next 8, year in
// the upper 16. For example 0x07E40305 gives year 0x07E4 = 2020, month 3, day 5.
std::optional<DateTime> PackedDate(uint64_t code, int shift) {
    using R = KivoDailyChallengesCrownRestore;
    const int year = int(R::RightShiftAndMaskBits(code, shift + 16, 16));
    const int month = int(R::RightShiftAndMaskBits(code, shift + 8, 8));
    const int day = int(R::RightShiftAndMaskBits(code, shift, 8));
    if (!DateTime::IsValid(year, month, day)) return std::nullopt;
    return DateTime(year, month, day);
}

}  // namespace

std::string KivoDailyChallengesCrownRestore::RESTORE_SECRET() {
    return PlatformSettings::current().salt("dailyChallengeCrownRestore");
}

uint64_t KivoDailyChallengesCrownRestore::RightShiftAndMaskBits(uint64_t value, int rightShift, int numBits) {
    // Shifting a 64-bit value by 64 or more, or by a negative count, is undefined in C++, hence
    // this guard and the separate case for numBits of 64 below.
    if (rightShift < 0 || rightShift >= 64 || numBits <= 0) return 0;
    const uint64_t shifted = value >> rightShift;
    return numBits >= 64 ? shifted : shifted & ((uint64_t{1} << numBits) - 1);
}

bool KivoDailyChallengesCrownRestore::RestoreCrowns(KivoDailyChallengesArchives& archives, std::string_view restoreCode,
                                                    std::string_view restoreHash) {
    const std::string secret = RESTORE_SECRET();
    if (secret.empty()) return false;
    if (restoreHash != KivoUtil::CalcMD5(std::string(restoreCode) + secret)) return false;
    std::optional<int64_t> code = ParseLong(restoreCode);
    if (!code) return false;
    // The cast keeps the bit pattern, so a negative number still unpacks by its bits, with no sign
    // bits shifted in.
    const uint64_t bits = uint64_t(*code);
    std::optional<DateTime> start = PackedDate(bits, 32), end = PackedDate(bits, 0);
    if (!start || !end) return false;
    if (*start > *end) {
        KivoLogger::LogErrorFormat("Attempted to restore crowns for an invalid date range ({0} - {1}).",
                                   start->ToShortDateString(), end->ToShortDateString());
        return false;
    }
    RestoreCrownsBetweenDates(archives, *start, *end);
    return true;
}

void KivoDailyChallengesCrownRestore::RestoreCrownsBetweenDates(KivoDailyChallengesArchives& archives,
                                                                const DateTime& startDate, const DateTime& endDate) {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    const KivoDailyChallengeStatus status = manager && manager->doesGameSupportPerfectGames()
                                                ? KivoDailyChallengeStatus::CompletedOnTimePerfect
                                                : KivoDailyChallengeStatus::CompletedOnTime;
    // Both ends are included. A range from 28 June to 2 July 2014 is raised to the minimum date
    // and writes 1 and 2 July; one that ends before the minimum writes nothing.
    for (DateTime day = std::max(startDate.date(), minDate()); day <= endDate.date(); day = day.AddDays(1))
        archives.SetDataForDay(day, status, 0, 0, 0);
}
