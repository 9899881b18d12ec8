/*
 * Simulates how one bot earns crowns over the event. Generate draws a final target and, for
 * ordinary bots, a halfway milestone that bends the climb; a rival follows the user's own total
 * instead. Callers first ask IsReadyToRunScoreUpdate and, on true, call RunScoreUpdate, which
 * returns the crowns for that moment and schedules the next update. The readiness call is more
 * than a query: it can lower the target or move a rival's. Because it is asked so often, a no is
 * remembered as a quiet spell until the earliest time the answer could change.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionScoreTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "engine/base/Random.h"

namespace {
constexpr std::string_view kTarget = "TARGET";
constexpr std::string_view kLastUpdate = "LAST_UPDATE";
constexpr std::string_view kNextUpdate = "NEXT_UPDATE";
constexpr std::string_view kMilestoneScore = "MID_MS_SCORE";
constexpr std::string_view kMilestoneFraction = "MID_MS_DUR_PER";
constexpr std::string_view kIsRival = "IS_RIVAL";
constexpr std::string_view kRivalLastUpdate = "RIVAL_LAST_UPDATE";
constexpr std::string_view kRivalInitialMax = "RIVAL_INITIAL_MAX";
constexpr std::string_view kRivalLastTarget = "RIVAL_LAST_TARGET";
constexpr std::string_view kDidThrottle = "DID_THROTTLE";

constexpr int kMaximumTargetDraws = 10;

// A default DateTime serves as the mark for a time that has not been recorded.
bool IsSet(const DateTime& date) { return date != DateTime(); }

/// The moment a reading names: every span is measured between moments, so that a bot keeps its pace when
/// the clocks change. A local reading (the event's days, a time saved before updates were stamped in
/// UTC) is taken as the moment it names; an unset one stays unset.
DateTime Moment(const DateTime& date) {
    return date.kind() == DateTimeKind::Utc || !IsSet(date) ? date : date.ToUniversalTime();
}

/// Below the minimum a bot shows no crowns at all.
int32_t AtLeastMinimum(double value, int32_t minimum) {
    // Rounds up, so 1200.2 becomes 1201. The negated comparison also sends a NaN to 0, and the cap
    // keeps the conversion to int32_t within range, where it would otherwise be undefined.
    const double up = std::ceil(value);
    if (!(up >= minimum)) return 0;
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(up);
}

/// Progress towards the milestone; a milestone at fraction 0 counts as reached.
float MilestoneProgress(float fraction, float milestoneFraction) {
    // Guards the division below. With the milestone at 0.5, a fraction of 0.25 gives 0.5, and
    // anything from 0.5 on gives 1.
    if (!(milestoneFraction > 0.0f)) return 1.0f;
    return std::clamp(fraction / milestoneFraction, 0.0f, 1.0f);
}
}  // namespace

float TavoPodiumCompetitionScoreTracker::ElapsedFraction(DateTime start, DateTime now, DateTime end) {
    const double duration = (Moment(end) - Moment(start)).totalMinutes();
    // An event with no length, or with its end before its start, counts as fully elapsed instead
    // of dividing by zero.
    if (!(duration > 0.0)) return 1.0f;
    // Only the upper side is limited: a time before the start gives a negative fraction, which
    // RunScoreUpdate clamps for itself.
    return static_cast<float>(std::min(1.0, (Moment(now) - Moment(start)).totalMinutes() / duration));
}

void TavoPodiumCompetitionScoreTracker::Generate(DateTime currentTime, int botNumber,
                                                 const std::vector<Shared<TavoPodiumCompetitionScoreTracker>>& previous,
                                                 int lo, int hi) {
    Random& random = Random::shared();
    // The upper bound is exclusive, so this is 1 or 2: either bot 10 alone becomes a rival, or
    // bots 10 and 11 do.
    const int a = random.Range(1, 3);
    const float span = static_cast<float>(std::max(0, hi - lo));
    const float low = static_cast<float>(lo);
    const float third = span * 0.33333334f;
    const float twoThirds = span * 0.6666667f;

    float bandStart = low;
    float bandEnd = static_cast<float>(hi);
    // Spreads the bots over the range. With 0 to 9000, bots 1 to 3 draw from about 0 to 3000, bots
    // 4 to 6 from 3000 to 9000 and bots 7 to 9 from 6000 to 9000. Rivals start within the lowest
    // tenth, up to 900, and the remaining bots use the full range.
    if (botNumber <= 3) {
        bandEnd = low + third;
    } else if (botNumber <= 6) {
        bandStart = low + third;
        bandEnd = low + third + twoThirds;
    } else if (botNumber <= 9) {
        bandStart = low + twoThirds;
    } else if (botNumber <= a + 9) {
        bandEnd = low + span * 0.1f;
        isRival = true;
        rivalStartingRangeMax = hi;
        // Counts as the first retarget, so a rival keeps its low starting target for one full
        // interval before it begins to follow the user.
        lastRivalScoreRetargetTimestamp = currentTime;
    }

    const int drawFrom = static_cast<int>(std::floor(bandStart));
    const int drawTo = static_cast<int>(std::floor(bandEnd));
    // Redraws while another bot already has the same target, but only ten times. The last draw
    // stands even if it repeats, so a very narrow range cannot hang the loop.
    for (int draw = 0; draw < kMaximumTargetDraws; ++draw) {
        scoreTarget = random.Range(drawFrom, drawTo);
        if (!DoesContainMatchingScoreTargetInList(previous)) break;
    }

    if (isRival) {
        // Rivals have no milestone; a fraction of 0 makes the projection treat it as reached and
        // follow the straight line to the target.
        midEventMilestoneScore = 0;
        midEventMilestoneDurationPercentage = 0.0f;
        return;
    }
    const int tenths = random.Range(0, 11);
    // The milestone is between 0 and 100 percent of the target in steps of ten. With a target of
    // 4000 and a draw of 5 it is 2000 crowns, to be reached between a quarter and three quarters
    // of the way through.
    midEventMilestoneScore =
        static_cast<int32_t>(std::floor(static_cast<float>(tenths * 10) / 100.0f * static_cast<float>(scoreTarget)));
    midEventMilestoneDurationPercentage = random.Range(0.25f, 0.75f);
}

bool TavoPodiumCompetitionScoreTracker::DoesContainMatchingScoreTargetInList(
    const std::vector<Shared<TavoPodiumCompetitionScoreTracker>>& list) const {
    return std::any_of(list.begin(), list.end(), [this](const Shared<TavoPodiumCompetitionScoreTracker>& other) {
        // Skips this tracker itself, so the list may include it without a false match.
        return other && other.get() != this && other->scoreTarget == scoreTarget;
    });
}

bool TavoPodiumCompetitionScoreTracker::MayThrottle(const TavoPodiumCompetitionParticipant* human) const {
    // True at most until the throttle has run once, and only while the user is placed eleventh or
    // lower. It depends on ranks being up to date.
    return !didRunThrottling && human && human->rank >= 11;
}

bool TavoPodiumCompetitionScoreTracker::IsQuiet(DateTime start, DateTime now, DateTime end,
                                                const TavoPodiumCompetitionParticipant* human) const {
    // The stored answer holds only if everything it was derived from is unchanged. An update, a
    // retarget, a load with other values, moved event dates or a user crossing the rank limit each
    // breaks a comparison and forces the full check.
    return quiet_ && Moment(now).ticks() < quiet_->untilTicks && quiet_->start == start && quiet_->end == end &&
           quiet_->lastUpdate == lastScoreUpdateTimestamp && quiet_->nextMinutes == nextScheduledScoreUpdateMinutes &&
           quiet_->rival == isRival && quiet_->lastRetarget == lastRivalScoreRetargetTimestamp &&
           quiet_->mayThrottle == MayThrottle(human);
}

// The earliest of the moments at which an update falls due, a rival retargets or the halfway throttle
// runs for a user ranked as now, each a minute early so that no rounding of the minutes and
// fractions compared can come before it. Never is the answer nearer: before it every test is false.
void TavoPodiumCompetitionScoreTracker::NoteQuietSpell(DateTime start, DateTime end,
                                                       const TavoPodiumCompetitionParticipant* human) {
    // Cleared before the early returns below, so leaving without a new spell does not keep an old
    // one alive.
    quiet_.reset();
    if (!IsSet(lastScoreUpdateTimestamp)) return;
    constexpr int64_t kMinute = TimeSpan::TicksPerMinute;
    // The full check says yes at whichever of the two waits ends first. If that is 30 minutes, the
    // spell ends 29 minutes after the last update.
    const int64_t wait = std::min(maximumMinutesBetweenScoreUpdates(), nextScheduledScoreUpdateMinutes);
    int64_t until = Moment(lastScoreUpdateTimestamp).ticks() + (wait - 1) * kMinute;
    if (isRival)
        until = std::min(until, Moment(lastRivalScoreRetargetTimestamp).ticks() +
                                    (int64_t{maximumMinutesBetweenRivalScoreRetargets()} - 1) * kMinute);
    const bool mayThrottle = MayThrottle(human);
    if (mayThrottle) {
        const int64_t from = Moment(start).ticks(), duration = Moment(end).ticks() - from;
        if (duration <= 0) return;
        // Stays short of halfway by a thousandth of the event plus a minute. For an event of 10000
        // minutes that is minute 4989, not 5000.
        until = std::min(until, from + duration / 2 - duration / 1000 - kMinute);
    }
    quiet_ = QuietSpell{start,
                        end,
                        lastScoreUpdateTimestamp,
                        lastRivalScoreRetargetTimestamp,
                        nextScheduledScoreUpdateMinutes,
                        isRival,
                        mayThrottle,
                        until};
}

bool TavoPodiumCompetitionScoreTracker::IsReadyToRunScoreUpdate(DateTime start, DateTime now, DateTime end,
                                                                TavoPodiumCompetitionParticipant* human,
                                                                TavoPodiumCompetitionParticipantBot*) {
    // Must come first, since skipping the date arithmetic below is the whole purpose of the spell.
    if (IsQuiet(start, now, end, human)) return false;
    // In the closing stretch scores are frozen. Returning here also means that neither the
    // throttle nor a retarget can happen any more.
    if ((Moment(end) - Moment(now)).totalMinutes() <= restrictedUpdateTimeAtEndOfEvent()) return false;
    // Asked for every bot at every frame: the fraction is worked out only where it is used.
    const bool mayThrottle = MayThrottle(human);
    const float fraction = mayThrottle || isRival ? ElapsedFraction(start, now, end) : 0.0f;

    // A user far behind at half time would never catch up: every bot's remaining climb is halved.
    if (mayThrottle && fraction > 0.5f) {
        // Set at once so the halving happens a single time per bot; the flag is saved too, so a
        // reload does not repeat it.
        didRunThrottling = true;
        // The milestone is removed before projecting, so both the projection and later updates
        // follow the straight line.
        midEventMilestoneScore = 0;
        midEventMilestoneDurationPercentage = 0.0f;
        const int32_t projected = GetProjectedScore(fraction);
        // With a target of 9000 at fraction 0.75, the projection is 6750 and half of the remaining
        // 2250 is added, giving 7875. The max keeps the target from falling below the projection.
        scoreTarget = projected + std::max(0, static_cast<int32_t>(std::floor((scoreTarget - projected) * 0.5)));
    }

    if (isRival && (Moment(now) - Moment(lastRivalScoreRetargetTimestamp)).totalMinutes() >
                       maximumMinutesBetweenRivalScoreRetargets()) {
        lastRivalScoreRetargetTimestamp = now;
        // The old target is kept as the start of the glide in RunScoreUpdate, so it must be stored
        // before scoreTarget is overwritten.
        lastRivalScoreTarget = scoreTarget;
        const float crowns = human ? static_cast<float>(human->GetCollectionAmount()) : 0.0f;
        const int32_t projected = GetProjectedScore(fraction);
        // Aims within ten percent of the user's crowns either way: at 8000 crowns, somewhere from
        // 7200 to 8800.
        const int32_t aim = static_cast<int32_t>(std::floor(Random::shared().Range(crowns * 0.9f, crowns * 1.1f)));
        // Up to the range's original maximum the aim is taken as is. Beyond it the rival covers
        // only three quarters of the gap: with a maximum of 5500, an aim of 8400 and a projection
        // of 4000, the new target is 4000 + 3300 = 7300.
        scoreTarget =
            aim > rivalStartingRangeMax ? projected + static_cast<int32_t>(std::floor((aim - projected) * 0.75)) : aim;
    }

    // A bot that has had no update yet is due at once.
    if (!IsSet(lastScoreUpdateTimestamp)) return true;
    const double minutes = (Moment(now) - Moment(lastScoreUpdateTimestamp)).totalMinutes();
    if (minutes >= maximumMinutesBetweenScoreUpdates() || minutes >= nextScheduledScoreUpdateMinutes) return true;
    // Noted only when time alone stands in the way, after any throttle or retarget above, so that
    // the spell is built from the final values.
    NoteQuietSpell(start, end, human);
    return false;
}

int32_t TavoPodiumCompetitionScoreTracker::RunScoreUpdate(DateTime start, DateTime now, DateTime end,
                                                          TavoPodiumCompetitionParticipant*,
                                                          TavoPodiumCompetitionParticipantBot* bot) {
    // Recording the time also ends any quiet spell, because IsQuiet compares this stamp.
    lastScoreUpdateTimestamp = now;
    const double remaining = (Moment(end) - Moment(now)).totalMinutes();
    if (remaining > restrictedUpdateTimeAtEndOfEvent()) {
        // Near the end the longest possible wait shrinks to the time left before the closing
        // stretch.
        const int upper = static_cast<int>(std::min<double>(
            maximumMinutesBetweenScoreUpdates(), std::floor(remaining - restrictedUpdateTimeAtEndOfEvent())));
        nextScheduledScoreUpdateMinutes = Random::shared().Range(minimumMinutesBetweenScoreUpdates(), upper);
    } else {
        nextScheduledScoreUpdateMinutes = std::numeric_limits<int32_t>::max();
    }

    double value = 0.0;
    if (isRival) {
        // The rival glides to its new target over six hours.
        const double glide =
            std::clamp((Moment(now) - Moment(lastRivalScoreRetargetTimestamp)).totalHours() / 6.0, 0.0, 1.0);
        const double crowns = bot ? bot->GetCollectionAmount() : 0;
        // By default a rival stays where it is, which covers a target below both its old target
        // and its crowns.
        value = crowns;
        // With an old target of 1000, a new one of 4000 and three hours gone, the glide is 0.5 and
        // the value 2500. If the target did not rise but is still above the crowns, the second
        // case climbs from the bot's current crowns instead.
        if (scoreTarget > lastRivalScoreTarget)
            value = lastRivalScoreTarget + glide * (scoreTarget - lastRivalScoreTarget);
        else if (scoreTarget > crowns)
            value = crowns + glide * (scoreTarget - crowns);
    } else {
        const float fraction = std::clamp(ElapsedFraction(start, now, end), 0.0f, 1.0f);
        // With a target of 4000 and a milestone of 2000 at 0.25, fraction 0.125 gives 1000 and
        // 0.25 gives 2000. Just past it the straight line gives only about 1000, so the bot's
        // shown crowns hold at 2000 until the line reaches them at 0.5.
        if (fraction > midEventMilestoneDurationPercentage)
            value = static_cast<double>(fraction) * scoreTarget;
        else
            value = MilestoneProgress(fraction, midEventMilestoneDurationPercentage) * midEventMilestoneScore;
    }
    return AtLeastMinimum(value, minimumScore());
}

int32_t TavoPodiumCompetitionScoreTracker::GetProjectedScore(float fraction) const {
    // Estimates the crowns at a fraction without changing anything. Taking the larger of milestone
    // and straight line avoids the dip after the milestone: in a bot with target 4000 and
    // milestone 2000 at 0.25, fraction 0.375 gives 2000, not 1500.
    double projected = MilestoneProgress(fraction, midEventMilestoneDurationPercentage) * midEventMilestoneScore;
    if (fraction > midEventMilestoneDurationPercentage)
        projected = std::max(projected, static_cast<double>(scoreTarget) * fraction);
    return AtLeastMinimum(projected, minimumScore());
}

void TavoPodiumCompetitionScoreTracker::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(kTarget, scoreTarget);
    // An unset time is left out, and loading turns the missing key back into the unset value.
    if (IsSet(lastScoreUpdateTimestamp)) writer.SetDateTime(kLastUpdate, lastScoreUpdateTimestamp);
    writer.SetInt(kNextUpdate, nextScheduledScoreUpdateMinutes);
    writer.SetBool(kDidThrottle, didRunThrottling);
    writer.SetBool(kIsRival, isRival);
    // A tracker is either a rival or has a milestone, so only the matching group is written; the
    // other group comes back as defaults.
    if (isRival) {
        if (IsSet(lastRivalScoreRetargetTimestamp))
            writer.SetDateTime(kRivalLastUpdate, lastRivalScoreRetargetTimestamp);
        writer.SetInt(kRivalInitialMax, rivalStartingRangeMax);
        writer.SetInt(kRivalLastTarget, lastRivalScoreTarget);
    } else {
        writer.SetInt(kMilestoneScore, midEventMilestoneScore);
        writer.SetFloat(kMilestoneFraction, midEventMilestoneDurationPercentage);
    }
}

void TavoPodiumCompetitionScoreTracker::LoadMyData(KivoIStorageReader& reader) {
    scoreTarget = reader.GetInt(kTarget, 0);
    // The quiet spell is neither saved nor cleared here; IsQuiet compares it with the values
    // loaded below and ignores it when they differ.
    lastScoreUpdateTimestamp = reader.GetDateTime(kLastUpdate, DateTime());
    nextScheduledScoreUpdateMinutes = reader.GetInt(kNextUpdate, 0);
    didRunThrottling = reader.GetBool(kDidThrottle, false);
    isRival = reader.GetBool(kIsRival, false);
    lastRivalScoreRetargetTimestamp = reader.GetDateTime(kRivalLastUpdate, DateTime());
    rivalStartingRangeMax = reader.GetInt(kRivalInitialMax, 0);
    lastRivalScoreTarget = reader.GetInt(kRivalLastTarget, 0);
    midEventMilestoneScore = reader.GetInt(kMilestoneScore, 0);
    midEventMilestoneDurationPercentage = reader.GetFloat(kMilestoneFraction, 0.0f);
}
