/*
 * Keeps an explicit list of blocker levels, stores it as one comma-separated string beside the
 * base class's data, and answers which of those levels apply to a map. Loading filters syntax
 * alone; range and order are judged later, when the map asks.
 */
#include "events/travel/map/KivoTravelSouvenirSagaMapBlockerDefinition.h"

#include <charconv>
#include <string>
#include <string_view>

#include "ads/KivoAdManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void KivoTravelSouvenirSagaMapBlockerDefinition::SaveMyData(KivoIStorageWriter& writer) {
    KivoSagaMapBlockerDefinition::SaveMyData(writer);
    std::string text;
    for (size_t i = 0; i < blockedLevels.size(); ++i)
        text += (i ? BLOCKER_NODES_DIVIDER : "") + std::to_string(blockedLevels[i]);
    writer.SetString(BLOCKED_NODES_KEY, text);
}

void KivoTravelSouvenirSagaMapBlockerDefinition::LoadMyData(KivoIStorageReader& reader) {
    KivoSagaMapBlockerDefinition::LoadMyData(reader);
    blockedLevels.clear();
    const std::string text = reader.GetString(BLOCKED_NODES_KEY, "");
    std::string_view rest = text;
    while (true) {
        const size_t end = rest.find(BLOCKER_NODES_DIVIDER[0]);
        std::string_view part = rest.substr(0, end);
        int32_t level = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), level);
        // from_chars skips no leading blanks and stops at the first character that does not fit,
        // so the end check rejects "7a" and the error check a number too large for int32_t:
        // "5,7a,,12" loads as 5 and 12.
        if (!part.empty() && ec == std::errc() && ptr == part.data() + part.size()) blockedLevels.push_back(level);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

std::vector<int> KivoTravelSouvenirSagaMapBlockerDefinition::GetBlockerLevelsForFiniteSagaMap(int totalNumLevels) {
    std::vector<int> kept;
    // With levels 5, 3, 12, 40 and a total of 40, 3 is below the kept 5 and 40 is not below the
    // total, leaving 5 and 12.
    for (int32_t level : blockedLevels)
        if (level > 0 && level < totalNumLevels && (kept.empty() || level > kept.back())) kept.push_back(level);
    return kept;
}

// Scans the raw list in stored order, so the result is the nearest level above when the list
// ascends.
int KivoTravelSouvenirSagaMapBlockerDefinition::GetBlockerTargetLevel(int highestLevel) {
    for (int32_t level : blockedLevels)
        if (level > highestLevel) return level;
    return -1;
}

bool KivoTravelSouvenirSagaMapBlockerDefinition::IsBlockerEnabled() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads && ads->AreRewardedVideoAdsEnabled() && !blockedLevels.empty();
}
