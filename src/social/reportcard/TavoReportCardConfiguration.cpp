/*
 * Holds the report card's statistics and award texts and maps time frames to localised labels. The
 * two lookups by time frame are static and need no asset, while the random award text is drawn
 * from the loaded one, which Current reaches through the profile manager.
 */
#include "social/reportcard/TavoReportCardConfiguration.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Random.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/reportcard/TavoReportCardManager.h"

REFLECT(TavoReportCardConfiguration) {
    r.Field("statistics", &TavoReportCardConfiguration::statistics);
    r.Field("availableEmphasisAwardText", &TavoReportCardConfiguration::availableEmphasisAwardText);
}

namespace {
constexpr LocKey::Tavo TIMEFRAME_LIFETIME{int32_t(0x0110C2EBu)};
constexpr LocKey::Tavo TIMEFRAME_BEST_WEEK{int32_t(0x2145ED91u)};
constexpr LocKey::Tavo TIMEFRAME_BEST_EVER{int32_t(0x6A439B3Au)};
constexpr LocKey::Tavo TIMEFRAME_THIS_WEEK{int32_t(0x2B21DB18u)};
// This literal lies above 0x7FFFFFFF, so as a signed 32-bit key it becomes -1466850217; the other
// keys here stay positive.
constexpr LocKey::Tavo TIMEFRAME_CURRENT_STREAK{int32_t(0xA891A457u)};
constexpr LocKey::Tavo TIMEFRAME_THIS_GAME{int32_t(0x4713199Au)};
constexpr LocKey::Tavo TIMEFRAME_BEST_THIS_WEEK{int32_t(0x08AD305Cu)};
constexpr LocKey::Tavo AWARD_MATCHED_BEST_EVER{int32_t(0x27EE5E90u)};
constexpr LocKey::Tavo AWARD_MATCHED_BEST_THIS_WEEK{int32_t(0x3D46AB17u)};
}  // namespace

LocString TavoReportCardConfiguration::GetLocKeyByTimeframe(TavoReportCardTimeframe timeframe) {
    using T = TavoReportCardTimeframe;
    switch (timeframe) {
        case T::Lifetime:
            return LocString(TIMEFRAME_LIFETIME);
        case T::BestWeek:
            return LocString(TIMEFRAME_BEST_WEEK);
        case T::BestEver:
            return LocString(TIMEFRAME_BEST_EVER);
        case T::ThisWeek:
            return LocString(TIMEFRAME_THIS_WEEK);
        case T::CurrentStreak:
            return LocString(TIMEFRAME_CURRENT_STREAK);
        case T::ThisGame:
            return LocString(TIMEFRAME_THIS_GAME);
        case T::BestThisWeek:
            return LocString(TIMEFRAME_BEST_THIS_WEEK);
    }
    // Reached only by a value that matches no case. A new time frame needs its own case above, or
    // its label becomes the invalid key.
    return LocString(LocKey::Kivo::INVALID_KEY);
}

LocString TavoReportCardConfiguration::GetComparisonAwardLocKeyByTimeframe(TavoReportCardTimeframe timeframe) {
    if (timeframe == TavoReportCardTimeframe::BestEver) return LocString(AWARD_MATCHED_BEST_EVER);
    if (timeframe == TavoReportCardTimeframe::BestThisWeek) return LocString(AWARD_MATCHED_BEST_THIS_WEEK);
    // A default-constructed text, not the INVALID_KEY used above.
    return {};
}

// Makes a single draw without a retry: if the drawn entry is invalid the result is nullopt, even
// when other entries are usable. Callers must handle nullopt.
std::optional<std::string> TavoReportCardConfiguration::GetRandomizedEmphasisAwardText() const {
    if (availableEmphasisAwardText.empty()) {
        KivoLogger::LogError("WARNING, emphasis award text is empty");
        return std::nullopt;
    }
    const int index = Random::shared().Range(0, static_cast<int>(availableEmphasisAwardText.size()));
    // The checked at() throws on an index outside the list instead of reading past its end.
    const LocString& text = availableEmphasisAwardText.at(static_cast<size_t>(index));
    if (!text.IsValid()) {
        KivoLogger::LogError("WARNING, emphasis award text is missing");
        return std::nullopt;
    }
    return text.Get();
}

// Each link is checked in turn, and the configuration itself may also be null. The raw pointer
// gives the caller no ownership.
TavoReportCardConfiguration* TavoReportCardConfiguration::Current() {
    Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
    if (!profile || !profile->reportCardManager) return nullptr;
    return profile->reportCardManager->configuration.get();
}
