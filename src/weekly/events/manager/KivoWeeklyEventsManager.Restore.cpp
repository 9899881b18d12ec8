/*
 * Fills the badge archive for past weeks from a link that carries a badge count and a hash. The
 * hash is checked first, then the count, and only then are weeks written, from the newest
 * backwards. A link that fails either check is logged and changes nothing.
 */
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/base/Parse.h"
#include "platform/PlatformSettings.h"
#include "util/core/KivoUtil.h"

std::string KivoWeeklyEventsManager::RESTORE_MD5_SALT() {
    return PlatformSettings::current().salt("weeklyBadgeRestore");
}

void KivoWeeklyEventsManager::AttemptBadgeCollectionRestoreFromUrl(const std::string& restoreParam,
                                                                   const std::string& restoreHash) {
    if (!IsFeatureAvailable()) return;
    // Without a configured secret no link can be genuine.
    const std::string salt = RESTORE_MD5_SALT();
    // The hash covers the parameter's exact text, so "05" and "5" need different hashes.
    if (salt.empty() || restoreHash != KivoUtil::CalcMD5(restoreParam + salt)) {
        KivoLogger::LogErrorFormat(
            "Weekly events badge collection restore hash code does not match. Param = {0}, restore hash = {1}.",
            restoreParam, restoreHash);
        return;
    }
    // Text that isn't a number becomes -1 and is rejected along with zero and negatives.
    const int32_t count = ParseInt(restoreParam).value_or(-1);
    if (count <= 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Badge Restore: Number of badges to restore is out of range. Restore badges = {0}.", count);
        return;
    }
    // The week's top badge; more badge levels than badges still top out at the fifth, the last
    // status a week can hold.
    const KivoWeeklyEventBadgeStatus badge = KivoWeeklyEventBadgeStatus(
        std::min(int32_t(dealsToBadgeStatus.size()), int32_t(KivoWeeklyEventBadgeStatus::FifthBadge)));
    for (int32_t i = 0; i < count; ++i) {
        const DateTime start = currentEventStartDate().AddDays(-NUM_DAYS_IN_WEEK * (i + 1));
        // Dates only move back, so every later step would be too early as well.
        if (start < dateFeatureIntroduced) break;
        // The week ends one second before the next one starts, so neighbouring weeks don't
        // overlap.
        archives.SetDataForWeek(start, start.AddDays(NUM_DAYS_IN_WEEK).AddSeconds(-1), GetWeekIndexForDate(start),
                                badge, false, firebaseNumberOfNodes, true, KivoWeeklyEventType::HOLIDAY);
    }
}
