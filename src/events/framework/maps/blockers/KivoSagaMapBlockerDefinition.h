#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/Reflect.h"

/// What happens to a blocker level that falls inside a range kept free of blockers: it moves to
/// the next level of the series past the range, or to the level just past the range.
enum class BlockerExclusionMode : int32_t { SkipPosition = 0, NextLevel = 1 };
ENUM_NAMES(BlockerExclusionMode, SkipPosition, NextLevel)

/// Levels from `startLevel` to `endLevel`, both included, that no blocker stands on.
struct BlockerExcludeRange {
    CORVANE_STRUCT(BlockerExcludeRange)
  public:
    int startLevel = 0;
    int endLevel = 0;
    bool operator==(const BlockerExcludeRange&) const = default;
};

/// The rules and the state of a level map's timed blocker: every `blockerLevelsDistance` levels
/// the map stops the player until a countdown ends or a rewarded video is watched. Saved with the
/// event instance that owns it; `blockerLevel` is recomputed whenever the map is built or shown.
class KivoSagaMapBlockerDefinition : public KivoISaveable {
  public:
    enum class BlockerState : int32_t { NotStarted = 0, InProgress = 1, Completed = 2 };

    static constexpr char BLOCKER_EXCLUSION_LEVEL_DIVIDER = ',';
    static constexpr char BLOCKER_EXCLUSION_PAIR_DIVIDER = ';';
    static constexpr std::string_view BLOCKER_DISTANCE_KEY = "BlockerDistance";
    static constexpr std::string_view BLOCKER_EXCLUSION_MODE_KEY = "BlockerExclusionMode";
    static constexpr std::string_view BLOCKER_EXCLUSION_LEVELS_KEY = "BlockerExclusionLevels";
    static constexpr std::string_view BLOCKER_TIMER_STATE_KEY = "BlockerTimerState";
    static constexpr std::string_view BLOCKER_UNBLOCK_TIME_KEY = "BlockerUnblockTime";

    /// 0 or less: no blockers.
    int blockerLevelsDistance = -1;
    BlockerExclusionMode blockerExclusionMode = BlockerExclusionMode::SkipPosition;
    std::vector<BlockerExcludeRange> excludedBlockerLevels;

    KivoSagaMapBlockerDefinition() = default;
    KivoSagaMapBlockerDefinition(int distance, BlockerExclusionMode mode, std::vector<BlockerExcludeRange> ranges)
        : blockerLevelsDistance(distance), blockerExclusionMode(mode), excludedBlockerLevels(std::move(ranges)) {}

    /// The level number the blocker stands on now; -1 for none.
    int blockerLevel() const { return blockerLevel_; }
    BlockerState blockerTimerState() const { return blockerTimerState_; }
    /// When the blocker opens; meaningful while the timer is in progress.
    const DateTime& blockerUnblockTime() const { return blockerUnblockTime_; }
    void SetBlockerLevel(int level) { blockerLevel_ = level; }
    void SetBlockerState(BlockerState state) { blockerTimerState_ = state; }
    void SetBlockerUnblockTime(const DateTime& time) { blockerUnblockTime_ = time; }

    /// Rewarded videos can be shown and the distance is above 0.
    virtual bool IsBlockerEnabled();
    /// The first level of the series d + 1, 2d + 1, ... above `highestLevel`, moved out of the
    /// excluded ranges (each examined once, in list order).
    virtual int GetBlockerTargetLevel(int highestLevel);
    /// Where the blocker must stand for that highest unlocked level: on it while its countdown
    /// runs, else on the next target; -1 when blockers are off or the level lies past the map.
    int GetNextBlockerLevel(int highestLevel, int numTotalLevels);
    /// The level is the blocker's and its countdown has not completed.
    bool IsLevelBlocked(int levelNumber) const;
    /// Every blocker level of a map of that many levels (never the last level).
    virtual std::vector<int> GetBlockerLevelsForFiniteSagaMap(int totalNumLevels);

    /// "start,end;" for every range.
    std::string CreateFormattedBlockerExclusionRangesString(char levelDivider, char pairDivider) const;
    /// Keeps the well-formed pieces; a part that is not a number reads as 0.
    static std::vector<BlockerExcludeRange> FormatBlockerExclusionRangesFromString(std::string_view text,
                                                                                   char levelDivider, char pairDivider);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    int blockerLevel_ = -1;
    BlockerState blockerTimerState_ = BlockerState::NotStarted;
    DateTime blockerUnblockTime_ = DateTime::MinValue;
};

ENUM_NAMES(KivoSagaMapBlockerDefinition::BlockerState, NotStarted, InProgress, Completed)
