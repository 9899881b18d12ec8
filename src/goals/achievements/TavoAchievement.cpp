/*
 * Runs an achievement through its levels: the curves and timesClaimed give the current target and
 * reward, one chosen stat counts toward that target, and a claim moves on to the next level.
 * Initialize has to pick that stat before progress can be read, since without one both progress
 * values are 0. Whenever timesClaimed changes, SetProgressTarget must follow for the stat to learn
 * its new goal. Reaching a target goes through SetGoalStateAchieved, and ClaimAchievement then
 * leads back to InProgress or on to Maxed. Loading restores the claim count and state, then the
 * stats.
 */
#include "goals/achievements/TavoAchievement.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo ACHIEVEMENTS_LOCKED = LocKey::KivoKey("ACHIEVEMENTS_LOCKED");
}  // namespace

// The quoted names can differ from the members: "state" stands for _curAchievementState.
REFLECT(TavoAchievement) {
    r.Field("finalValue", &TavoAchievement::_finalValue);
    r.Field("finalXPReward", &TavoAchievement::_finalXPReward);
    r.Field("lowPriority", &TavoAchievement::_lowPriority);
    r.Field("minLvlRequired", &TavoAchievement::_minLvlRequired);
    r.Field("requirementCurve", &TavoAchievement::requirementCurve);
    r.Field("xpAwardedCurve", &TavoAchievement::xpAwardedCurve);
    r.Field("state", &TavoAchievement::_curAchievementState);
}

// A _finalValue of 500 is used as is, while 0 or 200000 gives 99999.
int TavoAchievement::finalValue() const {
    return _finalValue > 0 && _finalValue < MAX_POSSIBLE_VALUE ? _finalValue : MAX_POSSIBLE_VALUE;
}

void TavoAchievement::setCurrentAchievementState(AchievementState state) {
    if (state == _curAchievementState) return;
    _curAchievementState = state;
    onGoalStateChanged.Trigger(this);
}

// The curve value is capped at the final value. With a curve of 10, 25, 50 and a final value of
// 40, two claims look up 50 and get 40. A maxed achievement reports the final value whatever the
// curve says.
int TavoAchievement::requiredValueForClaimLevel() const {
    int v = requirementCurve ? requirementCurve->GetValue(timesClaimed) : 0;
    return v >= finalValue() || _curAchievementState == AchievementState::Maxed ? finalValue() : v;
}

// Before the first claim this asks the curve for level -1, which gives 0, so the first level
// counts from zero.
int TavoAchievement::previousClaimRequiredValue() const {
    return requirementCurve ? requirementCurve->GetValue(timesClaimed - 1) : 0;
}

// The level that reaches the final value pays _finalXPReward instead of the curve's amount.
int TavoAchievement::xpAwardedForClaimLevel() const {
    if (requiredValueForClaimLevel() < finalValue()) return xpAwardedCurve ? xpAwardedCurve->GetValue(timesClaimed) : 0;
    return _finalXPReward;
}

void TavoAchievement::SetProgressTarget() {
    if (progressStat) progressStat->UpdateGoalMaxProgress(requiredValueForClaimLevel());
}

bool TavoAchievement::Initialize() {
    if (!requirementCurve || !xpAwardedCurve) return false;
    progressStat = nullptr;
    // The first stat able to carry progress wins, so the order of stats decides which one is used.
    for (const auto& s : stats) {
        if (s && s->ShouldUseForGoalProgress()) {
            progressStat = s;
            break;
        }
    }
    if (!progressStat) return false;
    SetProgressTarget();
    return true;
}

bool TavoAchievement::ClaimAchievement(uint32_t& expEarned, Shared<KivoProgressionDelta>& delta, bool forceInstant) {
    expEarned = 0;
    delta = nullptr;
    if (_curAchievementState != AchievementState::Achieved) return false;
    // Requirement and reward both depend on timesClaimed, so they are taken before it goes up;
    // read later, they would describe the next level.
    const int required = requiredValueForClaimLevel();
    // A negative reward becomes 0 here, because the unsigned conversion below would turn it into a
    // huge amount.
    const int xp = std::max(0, xpAwardedForClaimLevel());
    expEarned = uint32_t(xp);
    // Without a progression manager the claim still goes through: delta stays null and expEarned
    // still holds the reward.
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        delta = progression->AddExpToPlayer(expEarned, !forceInstant, true);
    ++timesClaimed;
    // With a curve of 10, 25 and a final value of 25, the first claim has required 10 and opens
    // the next level; the second has 25, which is not below 25, and ends in Maxed.
    if (required < finalValue()) {
        setCurrentAchievementState(AchievementState::InProgress);
        SetProgressTarget();
    } else {
        setCurrentAchievementState(AchievementState::Maxed);
    }
    return true;
}

int TavoAchievement::GetProgressCurValue(bool) {
    if (_curAchievementState == AchievementState::Locked) return 0;
    // A reached level reads as exactly full, even if the stat has counted past the target.
    if (_curAchievementState == AchievementState::Achieved) return GetProgressMaxValue();
    return progressStat ? progressStat->GetGoalStatCurrentProgress() : 0;
}

// The target is asked of the stat rather than worked out from the curve, so a new timesClaimed
// shows here only through SetProgressTarget.
int TavoAchievement::GetProgressMaxValue() { return progressStat ? progressStat->GetGoalStatMaxProgress() : 0; }

// Progress is measured from the last level's requirement, not from zero: with 10 before, a target
// of 25 and a count of 16, it is 6 / 15 = 0.4.
float TavoAchievement::GetAchievementPercentageCompletedWithinCurrentTier() {
    const float previous = float(previousClaimRequiredValue());
    // Two levels with the same requirement divide by zero: NaN stays NaN, which every comparison
    // of the sort and of the almost-complete count passes over.
    float p = (float(GetProgressCurValue(false)) - previous) / (float(GetProgressMaxValue()) - previous);
    if (std::isnan(p)) return p;
    return std::clamp(p, 0.0f, 1.0f);
}

int TavoAchievement::GetValueUntilNextTier() {
    if (_curAchievementState != AchievementState::InProgress) return 0;
    return GetProgressMaxValue() - GetProgressCurValue(false);
}

bool TavoAchievement::HasActiveProgress() {
    return GetProgressCurValue(false) > 0 || _curAchievementState == AchievementState::Achieved;
}

std::string TavoAchievement::GetGoalDisplayDescription(bool getDescriptionForAnalytics) {
    if (_curAchievementState == AchievementState::Locked) return KivoLocalization::Get(ACHIEVEMENTS_LOCKED);
    return KivoGoalBase::GetGoalDisplayDescription(getDescriptionForAnalytics);
}

void TavoAchievement::DetermineDynamicStatContent() {
    for (const auto& s : stats)
        if (s) s->UseAchievementGoalInfo();
}

// The state changes last, so listeners of the state event run after the manager has been updated.
// The logged reward is that of the level just reached, since timesClaimed moves only when it is
// claimed.
void TavoAchievement::SetGoalStateAchieved() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AchievementCompleted", "parameter_achievement_id",
                                   Format("{0}", goalID()), "parameter_single_achievement_rewards_amount",
                                   Format("{0}", xpAwardedForClaimLevel()), "parameter_achievement_name", name());
    if (Ref<TavoAchievementsManager> manager = TavoAchievementsManager::instance())
        manager->UpdateLifetimeAchievementsCompleted();
    setCurrentAchievementState(AchievementState::Achieved);
}

void TavoAchievement::CatchUpToExternalProgress(int progressDiff, int timesClaimedDiff, bool isMaxed) {
    if (progressDiff == 0 && timesClaimedDiff == 0) return;
    if (progressStat) progressStat->IncrementGoalProgressByValue(progressDiff);
    // The new claim count must be in place before the target is set, and the target before
    // IsAchieved is asked below.
    timesClaimed += timesClaimedDiff;
    SetProgressTarget();
    // A level already waiting to be claimed went through the manager when it was reached, so it is
    // taken off. Three new claims from Achieved make two updates here; from InProgress they make
    // three.
    const int levelsReached = timesClaimedDiff - (_curAchievementState == AchievementState::Achieved ? 1 : 0);
    Ref<TavoAchievementsManager> manager = TavoAchievementsManager::instance();
    for (int i = 0; i < levelsReached && manager; ++i) manager->UpdateLifetimeAchievementsCompleted();
    // An achievement that was already Achieved and gained no claims stays as it is, so its
    // completion is not logged twice.
    if (!progressStat || !progressStat->IsAchieved())
        setCurrentAchievementState(AchievementState::InProgress);
    else if (timesClaimedDiff != 0 || _curAchievementState != AchievementState::Achieved)
        SetGoalStateAchieved();
    // Comes last so that it overrides the state chosen from the stat.
    if (isMaxed) setCurrentAchievementState(AchievementState::Maxed);
}

void TavoAchievement::OnLeaguesGameSuspended() {
    if (_curAchievementState != AchievementState::InProgress) return;
    for (const auto& s : stats)
        if (s) s->SuspendGoalProgressIfNeeded();
}

void TavoAchievement::OnLeaguesGameResumed() {
    if (_curAchievementState != AchievementState::InProgress) return;
    for (const auto& s : stats)
        if (s) s->ResumeSuspendedGoalProgressIfNeeded();
}

std::string TavoAchievement::ToString() const {
    return Format("KivoAchievement Name: {0} RuntimeInstance: {1} Status: {2}", name(), runtimeInstance,
                  _curAchievementState);
}

void TavoAchievement::SaveMyData(KivoIStorageWriter& writer) {
    if (!runtimeInstance) {
        Log::Warning(Format(
            "SaveMyData was called on an Achievement asset ({0}) and not on a runtime instance. This is not allowed.",
            name()));
        return;
    }
    writer.SetInt(TIMES_CLAIMED_KEY, timesClaimed);
    writer.SetInt(ACHIEVEMENT_STATUS, int(_curAchievementState));
    SaveStats(writer);
}

void TavoAchievement::LoadMyData(KivoIStorageReader& reader) {
    if (!runtimeInstance) {
        Log::Warning(Format(
            "LoadMyData was called on an Achievement asset ({0}) and not on a runtime instance. This is not allowed.",
            name()));
        return;
    }
    // A negative saved count is raised to 0. The count is read first because the target depends on
    // it.
    timesClaimed = std::max(0, reader.GetInt(TIMES_CLAIMED_KEY, 0));
    SetProgressTarget();
    // The loaded state is assigned directly, not through the setter, so loading does not fire the
    // state event.
    int status = reader.GetInt(ACHIEVEMENT_STATUS, int(AchievementState::InProgress));
    // Saved data is outside input: an unknown state reads as an achievement still in play.
    _curAchievementState = status >= int(AchievementState::None) && status <= int(AchievementState::Maxed)
                               ? AchievementState(status)
                               : AchievementState::InProgress;
    LoadStats(reader);
}
