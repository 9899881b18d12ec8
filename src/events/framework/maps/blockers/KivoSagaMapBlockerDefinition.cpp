/*
 * Works out which levels carry a blocker, whether a level is blocked now, and how the rules are
 * stored. GetNextBlockerLevel picks the place from the highest unlocked level, the timer state and
 * the map's length. Its result takes effect once a caller passes it to SetBlockerLevel, since
 * IsLevelBlocked compares against that stored level. SaveMyData and LoadMyData carry the rules,
 * the timer state and the unblock time, with the excluded ranges packed into one string.
 */
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"

#include "ads/KivoAdManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"

REFLECT_STRUCT(BlockerExcludeRange) {
    r.Field("startLevel", &BlockerExcludeRange::startLevel);
    r.Field("endLevel", &BlockerExcludeRange::endLevel);
}

bool KivoSagaMapBlockerDefinition::IsBlockerEnabled() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads && ads->AreRewardedVideoAdsEnabled() && blockerLevelsDistance > 0;
}

int KivoSagaMapBlockerDefinition::GetBlockerTargetLevel(int highestLevel) {
    const int d = blockerLevelsDistance;
    if (d <= 0) return -1;
    // Integer division finds the step highestLevel lies in, and the result is strictly above it:
    // with d = 10, level 10 gives 10 * (9 / 10 + 1) + 1 = 11, and level 11 gives 21.
    int target = d * ((highestLevel - 1) / d + 1) + 1;
    for (const auto& range : excludedBlockerLevels) {
        if (target < range.startLevel || target > range.endLevel) continue;
        // With d = 10, target 21 and a range of 20 to 25, NextLevel gives 26 and SkipPosition
        // gives 10 * (25 / 10 + 1) + 1 = 31. The ranges later in the list then test the moved
        // level.
        target = blockerExclusionMode == BlockerExclusionMode::NextLevel ? range.endLevel + 1
                                                                         : d * (range.endLevel / d + 1) + 1;
    }
    return target;
}

int KivoSagaMapBlockerDefinition::GetNextBlockerLevel(int highestLevel, int numTotalLevels) {
    if (!IsBlockerEnabled()) return -1;
    // A running countdown keeps the blocker on the highest level itself, because the target
    // formula already points past it: at level 11 with d = 10 it gives 21.
    int level = blockerTimerState_ == BlockerState::InProgress ? highestLevel : GetBlockerTargetLevel(highestLevel);
    return level > numTotalLevels ? -1 : level;
}

bool KivoSagaMapBlockerDefinition::IsLevelBlocked(int levelNumber) const {
    // A timer that has not started blocks as well; only Completed opens the level.
    return levelNumber == blockerLevel_ && blockerTimerState_ != BlockerState::Completed;
}

std::vector<int> KivoSagaMapBlockerDefinition::GetBlockerLevelsForFiniteSagaMap(int totalNumLevels) {
    std::vector<int> levels;
    const int d = blockerLevelsDistance;
    if (d <= 0) return levels;
    int level = d + 1;
    while (level <= totalNumLevels) {
        for (const auto& range : excludedBlockerLevels) {
            if (level < range.startLevel || level > range.endLevel) continue;
            // NextLevel shifts the rest of the series, since later steps count from the moved
            // level: d = 10, a range of 20 to 25 and 50 levels give 11, 26, 36, 46, against 11,
            // 31, 41 for SkipPosition.
            level = blockerExclusionMode == BlockerExclusionMode::NextLevel ? range.endLevel + 1 : level + d;
            break;
        }
        // Tested again because the move may have gone past the end, and with >= so that the last
        // level gets no blocker.
        if (level >= totalNumLevels) break;
        levels.push_back(level);
        level += d;
    }
    return levels;
}

std::string KivoSagaMapBlockerDefinition::CreateFormattedBlockerExclusionRangesString(char levelDivider,
                                                                                      char pairDivider) const {
    std::string text;
    for (const auto& range : excludedBlockerLevels)
        text += Format("{0}{1}{2}{3}", range.startLevel, std::string(1, levelDivider), range.endLevel,
                       std::string(1, pairDivider));
    return text;
}

std::vector<BlockerExcludeRange> KivoSagaMapBlockerDefinition::FormatBlockerExclusionRangesFromString(
    std::string_view text, char levelDivider, char pairDivider) {
    std::vector<BlockerExcludeRange> ranges;
    auto split = [](std::string_view s, char divider) {
        std::vector<std::string_view> parts;
        size_t start = 0;
        for (size_t i = 0; i <= s.size(); ++i)
            if (i == s.size() || s[i] == divider) {
                parts.push_back(s.substr(start, i - start));
                start = i + 1;
            }
        return parts;
    };
    for (std::string_view piece : split(text, pairDivider)) {
        auto parts = split(piece, levelDivider);
        // The divider written after the last pair leaves an empty final piece, which splits into
        // one part and is dropped here.
        if (parts.size() != 2) continue;
        ranges.push_back({ParseInt(parts[0]).value_or(0), ParseInt(parts[1]).value_or(0)});
    }
    return ranges;
}

void KivoSagaMapBlockerDefinition::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(BLOCKER_DISTANCE_KEY, blockerLevelsDistance);
    writer.SetInt(BLOCKER_EXCLUSION_MODE_KEY, static_cast<int32_t>(blockerExclusionMode));
    writer.SetString(
        BLOCKER_EXCLUSION_LEVELS_KEY,
        CreateFormattedBlockerExclusionRangesString(BLOCKER_EXCLUSION_LEVEL_DIVIDER, BLOCKER_EXCLUSION_PAIR_DIVIDER));
    writer.SetInt(BLOCKER_TIMER_STATE_KEY, static_cast<int32_t>(blockerTimerState_));
    writer.SetDateTime(BLOCKER_UNBLOCK_TIME_KEY, blockerUnblockTime_);
}

void KivoSagaMapBlockerDefinition::LoadMyData(KivoIStorageReader& reader) {
    blockerLevelsDistance = reader.GetInt(BLOCKER_DISTANCE_KEY, -1);
    // An enumerator the build does not know falls back to the default rule.
    int mode = reader.GetInt(BLOCKER_EXCLUSION_MODE_KEY, 0);
    blockerExclusionMode = mode == 1 ? BlockerExclusionMode::NextLevel : BlockerExclusionMode::SkipPosition;
    excludedBlockerLevels =
        FormatBlockerExclusionRangesFromString(reader.GetString(BLOCKER_EXCLUSION_LEVELS_KEY, ""),
                                               BLOCKER_EXCLUSION_LEVEL_DIVIDER, BLOCKER_EXCLUSION_PAIR_DIVIDER);
    int state = reader.GetInt(BLOCKER_TIMER_STATE_KEY, 0);
    blockerTimerState_ = state >= 0 && state <= 2 ? static_cast<BlockerState>(state) : BlockerState::NotStarted;
    blockerUnblockTime_ = reader.GetDateTime(BLOCKER_UNBLOCK_TIME_KEY, DateTime::MinValue);
}
