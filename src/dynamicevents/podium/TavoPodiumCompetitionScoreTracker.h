#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class TavoPodiumCompetitionParticipant;
class TavoPodiumCompetitionParticipantBot;

/// How one computer participant's crowns grow over an event without any game being played: a
/// final target, an optional milestone on the way, and, for a rival, a target that follows the user.
class TavoPodiumCompetitionScoreTracker : public KivoISaveable {
  public:
    int32_t scoreTarget = 0;
    /// Unset (the zero date) until the first update.
    DateTime lastScoreUpdateTimestamp;
    int32_t nextScheduledScoreUpdateMinutes = 0;
    int32_t midEventMilestoneScore = 0;
    float midEventMilestoneDurationPercentage = 0.0f;
    bool isRival = false;
    DateTime lastRivalScoreRetargetTimestamp;
    int32_t rivalStartingRangeMax = 0;
    int32_t lastRivalScoreTarget = 0;
    bool didRunThrottling = false;

    int32_t minimumScore() const { return 20; }
    int32_t minimumMinutesBetweenScoreUpdates() const { return 60; }
    int32_t maximumMinutesBetweenScoreUpdates() const { return 720; }
    int32_t maximumMinutesBetweenRivalScoreRetargets() const { return 360; }
    int32_t restrictedUpdateTimeAtEndOfEvent() const { return 30; }

    /// Draws the target of bot `botNumber` (1 to 14) in the band of [rangeMin, rangeMax] its number
    /// gives it, avoiding the targets of the trackers made before it.
    void Generate(DateTime currentTime, int botNumber,
                  const std::vector<Shared<TavoPodiumCompetitionScoreTracker>>& previousGeneratedScores, int rangeMin,
                  int rangeMax);
    /// Also throttles and retargets, as time passes; never true in the event's last 30 minutes.
    bool IsReadyToRunScoreUpdate(DateTime start, DateTime now, DateTime end, TavoPodiumCompetitionParticipant* human,
                                 TavoPodiumCompetitionParticipantBot* bot);
    /// The crowns the bot should have now; schedules the next update.
    int32_t RunScoreUpdate(DateTime start, DateTime now, DateTime end, TavoPodiumCompetitionParticipant* human,
                           TavoPodiumCompetitionParticipantBot* bot);
    /// The crowns on the bot's course at this elapsed fraction of the event.
    int32_t GetProjectedScore(float fraction) const;
    bool DoesContainMatchingScoreTargetInList(const std::vector<Shared<TavoPodiumCompetitionScoreTracker>>& list) const;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// The moment before which IsReadyToRunScoreUpdate answers false and changes nothing, as long as
    /// nothing else changes; none unless that holds at `now`.
    std::optional<int64_t> QuietUntilTicks(DateTime start, DateTime now, DateTime end,
                                           const TavoPodiumCompetitionParticipant* human) const {
        if (!IsQuiet(start, now, end, human)) return std::nullopt;
        return quiet_->untilTicks;
    }

    /// The elapsed fraction of [start, end] at `now`, at most 1.
    static float ElapsedFraction(DateTime start, DateTime now, DateTime end);

  private:
    /// Every bot is asked at every frame, and is ready or changes only every few hours: once asked,
    /// the tracker knows a moment before which the answer stays "no" with nothing changed, as long as
    /// the state it was worked out from holds.
    struct QuietSpell {
        DateTime start, end, lastUpdate, lastRetarget;
        int32_t nextMinutes = 0;
        bool rival = false;
        bool mayThrottle = false;
        int64_t untilTicks = 0;
    };
    std::optional<QuietSpell> quiet_;

    bool MayThrottle(const TavoPodiumCompetitionParticipant* human) const;
    bool IsQuiet(DateTime start, DateTime now, DateTime end, const TavoPodiumCompetitionParticipant* human) const;
    void NoteQuietSpell(DateTime start, DateTime end, const TavoPodiumCompetitionParticipant* human);
};
