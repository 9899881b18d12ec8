/*
 * Holds the player's runtime achievements, passes game events to them, saves their progress, and
 * handles claims, reminders and the toast. LoadMyData builds the list from the library's
 * templates, and the other methods work on that list, so it has to run before DoFirstUpdate has
 * anything to unlock or evaluate. An achievement's state change comes back through
 * HandleAchievementStateChanged, which announces those that have become claimable. A successful
 * claim raises the lifetime totals and may leave a progression delta, which stays queued here
 * until DequeueAllAchievementProgressionDeltas removes it.
 */
#include "goals/achievements/TavoAchievementsManager.h"

#include <algorithm>
#include <cmath>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "services/notifications/TavoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoToastManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo ACHIEVEMENTS_TOAST_TEXT = LocKey::KivoKey("ACHIEVEMENTS_TOAST_TEXT");
constexpr LocKey::Kivo NOTIFICATION_UNCLAIMED = LocKey::KivoKey("ACHIEVEMENT_NOTIFICATION_UNCLAIMED_ACHIEVEMENTS");
constexpr LocKey::Kivo NOTIFICATION_ALMOST_PLURAL = LocKey::KivoKey("ACHIEVEMENT_NOTIFICATION_ALMOST_COMPLETE_PLURAL");
constexpr LocKey::Kivo NOTIFICATION_ALMOST_SINGULAR =
    LocKey::KivoKey("ACHIEVEMENT_NOTIFICATION_ALMOST_COMPLETE_SINGULAR");
// The reminder shares its title and action texts with the daily challenge notification, so a
// change to those texts shows in both.
constexpr LocKey::Kivo NOTIFICATION_TITLE = LocKey::KivoKey("DAILY_CHALLENGE_NOTIFICATION_TITLE");
constexpr LocKey::Kivo NOTIFICATION_ACTION = LocKey::KivoKey("DAILY_CHALLENGE_NOTIFICATION_ACTION");
constexpr float TOAST_SECONDS = 4.0f;
constexpr int MIN_TOAST_TEMPLATES = 9;
// Compared with >=, so an achievement at exactly 0.75 of its current tier counts as almost
// complete.
constexpr float ALMOST_COMPLETE_FOR_REMINDER = 0.75f;
constexpr int REMINDER_DAYS_AFTER_REFRESH = 3;

// Looked up on each call instead of being cached, so it follows the current game manager; null
// while there is none.
KivoGameLogic* CurrentGameLogic() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->gameLogicBase() : nullptr;
}

KivoToastManager* Toasts() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->toastManager() : nullptr;
}
}  // namespace

REFLECT(TavoAchievementsManager) {
    r.Field("achievementsLibrary", &TavoAchievementsManager::_achievementsLibrary);
    r.Field("notificationHour", &TavoAchievementsManager::notificationHour);
}

// Achievements depend on the goals feature: this manager must exist, goals must be enabled, and
// the goals manager must report lifetime achievements as available.
bool TavoAchievementsManager::IsAchievementsEnabled() {
    if (!instance() || !KivoGoalsManager::IsGoalsEnabled()) return false;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && goals->AreLifetimeAchievementsAvailable();
}

void TavoAchievementsManager::OnCreated() {
    KivoSingletonManagerBehaviour<TavoAchievementsManager>::OnCreated();
    currentAchievements.clear();
}

void TavoAchievementsManager::DoFirstUpdate() {
    // Subscribed before the evaluation below, so an achievement reached during it is already
    // handled. It also comes before the enabled check, because the handler makes that check itself
    // each time.
    onAchievementWasAchieved.Subscribe({this, &TavoAchievementsManager::HandleAchievementAchieved});
    if (!IsAchievementsEnabled()) return;
    // Locks are brought up to date before evaluating, so that achievements the player's level has
    // just opened are evaluated as in progress.
    UpdateLockedStatusOnAchievements();
    EvaluateAchievements();
    // Achievements loaded as already claimable raise no event here, since LoadMyData subscribes
    // after reading them; the badge is therefore refreshed directly.
    if (GetNumberOfUnclaimedAchievements() > 0)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->UpdateGoalsButtonBadgeIfNeeded();
}

void TavoAchievementsManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(TOTAL_ACHIEVEMENTS_CLAIMED_OVER_LIFETIME_KEY, totalNumberAchievementsClaimedOverLifetime);
    writer.SetInt(TOTAL_ACHIEVEMENTS_COMPLETED_OVER_LIFETIME_KEY, totalNumberAchievementsCompletedOverLifetime);
    writer.SetInt(TOTAL_ACHIEVEMENTS_REWARD_AMOUNT_OVER_LIFETIME, totalAchievementRewardAmountOverLifetime);
    // The prefix is built from the goal id, not from the position in the list, so reordering the
    // library leaves saved progress with its achievement. Two achievements with the same id would
    // share one prefix.
    for (const auto& a : currentAchievements)
        if (a) writer.SaveMyDataWithPrefix(*a, Format(CURRENT_ACHIEVEMENTS_ID_FORMAT, a->goalID()));
}

void TavoAchievementsManager::LoadMyData(KivoIStorageReader& reader) {
    totalNumberAchievementsClaimedOverLifetime = reader.GetInt(TOTAL_ACHIEVEMENTS_CLAIMED_OVER_LIFETIME_KEY, 0);
    totalNumberAchievementsCompletedOverLifetime = reader.GetInt(TOTAL_ACHIEVEMENTS_COMPLETED_OVER_LIFETIME_KEY, 0);
    totalAchievementRewardAmountOverLifetime = reader.GetInt(TOTAL_ACHIEVEMENTS_REWARD_AMOUNT_OVER_LIFETIME, 0);
    // A retried load rebuilds the list rather than appending a second copy of every achievement.
    for (const auto& a : currentAchievements)
        if (a) a->OnDestroy();
    currentAchievements.clear();
    if (!_achievementsLibrary) return;
    const int count = int(_achievementsLibrary->allAchievements().size());
    for (int i = 0; i < count; ++i) {
        // A template that yields no runtime copy is skipped, so positions in currentAchievements
        // can differ from those in the library.
        Shared<TavoAchievement> achievement = _achievementsLibrary->GetNewAchievementForIndex(i);
        if (!achievement) continue;
        reader.LoadMyDataWithPrefix(*achievement, Format(CURRENT_ACHIEVEMENTS_ID_FORMAT, achievement->goalID()));
        // Subscribing after the load keeps state changes made while reading the save from being
        // announced as new achievements.
        achievement->onGoalStateChanged.Subscribe({this, &TavoAchievementsManager::HandleAchievementStateChanged});
        currentAchievements.push_back(std::move(achievement));
    }
}

// Narrows the general goal event to achievements that have just entered Achieved; changes to other
// states are dropped.
void TavoAchievementsManager::HandleAchievementStateChanged(KivoGoalBase* goal) {
    auto* achievement = dynamic_cast<TavoAchievement*>(goal);
    if (achievement && achievement->currentAchievementState() == TavoAchievement::AchievementState::Achieved)
        onAchievementWasAchieved.Trigger(achievement);
}

void TavoAchievementsManager::HandleAchievementAchieved(TavoAchievement*) {
    if (!IsAchievementsEnabled()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->UpdateGoalsButtonBadgeIfNeeded();
}

// ---- game events

bool TavoAchievementsManager::ShouldProcessCurrentGameState() const {
    KivoGameLogic* logic = CurrentGameLogic();
    // Replays are left out, so watching a finished game again does not add progress through the
    // move and evaluation paths.
    return logic && logic->IsGameInProgress() && !logic->IsGameBeingReplayed();
}

void TavoAchievementsManager::EvaluateAchievements() {
    if (!ShouldProcessCurrentGameState()) return;
    KivoGameLogic* logic = CurrentGameLogic();
    // Runs over the whole list regardless of onlyEvaluatePostMovePerformed; that split matters
    // only to the two move events below.
    for (const auto& a : currentAchievements)
        if (a) a->ProcessCurrentGameState(logic, true);
}

void TavoAchievementsManager::MoveRecorded() {
    if (!ShouldProcessCurrentGameState()) return;
    KivoGameLogic* logic = CurrentGameLogic();
    // MoveRecorded and MovePerformed divide the list by onlyEvaluatePostMovePerformed. An
    // achievement is processed at one of the two events, so a move that raises both is not counted
    // twice.
    for (const auto& a : currentAchievements)
        if (a && !a->onlyEvaluatePostMovePerformed()) a->ProcessCurrentGameState(logic, false);
}

void TavoAchievementsManager::MovePerformed() {
    if (!ShouldProcessCurrentGameState()) return;
    KivoGameLogic* logic = CurrentGameLogic();
    for (const auto& a : currentAchievements)
        if (a && a->onlyEvaluatePostMovePerformed()) a->ProcessCurrentGameState(logic, false);
}

void TavoAchievementsManager::GameDealt() {
    for (const auto& a : currentAchievements)
        if (a) a->ProcessGameDealt();
}

void TavoAchievementsManager::GameWon() { ProcessGameWonOnAllAchievements(); }

void TavoAchievementsManager::ProcessGameWonOnAllAchievements() {
    KivoGameLogic* logic = CurrentGameLogic();
    for (const auto& a : currentAchievements) {
        if (!a) continue;
        // Asked before ProcessGameWon, so the answer describes the achievement as it stood during
        // the round, not after the win was handled.
        const bool evaluated = a->ShouldEvaluateGoalForState();
        a->ProcessGameWon(logic);
        if (!evaluated) EndGameUnevaluated(*a);
    }
}

void TavoAchievementsManager::GameLost(bool replayingSameDeal) {
    KivoGameLogic* logic = CurrentGameLogic();
    for (const auto& a : currentAchievements) {
        if (!a) continue;
        // As with a win, the answer is taken before the loss is processed; the stats of
        // achievements that were not being evaluated are then closed separately.
        const bool evaluated = a->ShouldEvaluateGoalForState();
        a->ProcessGameLost(logic, replayingSameDeal);
        if (!evaluated) EndGameUnevaluated(*a);
    }
}

void TavoAchievementsManager::EndGameUnevaluated(TavoAchievement& achievement) {
    // A level reached mid-round leaves that round's count pending, and the goal model passes over an
    // achievement waiting to be claimed: without this the next deal would drop what reached the level.
    for (const auto& s : achievement.stats)
        if (s) s->GameOver();
}

void TavoAchievementsManager::RunOnCurrentAchievements(const std::function<void(TavoAchievement&)>& action) {
    // Calling an empty std::function throws, so an empty action ends here.
    if (!action) return;
    // A copy: an action may reach back into the manager.
    std::vector<Shared<TavoAchievement>> achievements = currentAchievements;
    for (const auto& a : achievements)
        if (a) Guarded("TavoAchievementsManager.RunOnCurrentAchievements", [&] { action(*a); });
}

// ---- queries

int TavoAchievementsManager::GetNumberOfUnclaimedAchievements() const {
    // Achieved means reached but not yet claimed. This count drives the goals badge, the claim-all
    // row and the reminder.
    return int(std::count_if(currentAchievements.begin(), currentAchievements.end(), [](const auto& a) {
        return a && a->currentAchievementState() == TavoAchievement::AchievementState::Achieved;
    }));
}

// A negative result puts a first. The states rank as claimable, in progress, locked, maxed; locked
// ones are then ordered by the level they need, so one for level 5 comes before one for level 8.
// Achievements of equal rank that are not locked go on to priority, progress and goal id.
int TavoAchievementsManager::CompareAchievementsForSorting(const TavoAchievement* a, const TavoAchievement* b) {
    using S = TavoAchievement::AchievementState;
    if (!a || !b) return 0;
    const S sa = a->currentAchievementState(), sb = b->currentAchievementState();
    if ((sa == S::Achieved) != (sb == S::Achieved)) return sa == S::Achieved ? -1 : 1;
    if ((sa == S::Maxed) != (sb == S::Maxed)) return sa == S::Maxed ? 1 : -1;
    if ((sa == S::Locked) != (sb == S::Locked)) return sa == S::Locked ? 1 : -1;
    if (sa == S::Locked) {
        if (a->minLvlRequired() != b->minLvlRequired()) return a->minLvlRequired() < b->minLvlRequired() ? -1 : 1;
        return 0;
    }
    // Low priority outweighs progress: a low-priority achievement near its target still comes
    // after a normal one that has not been started.
    if (a->lowPriority() != b->lowPriority()) return a->lowPriority() ? 1 : -1;
    // The progress readers are not const in the goal model; sorting only reads.
    auto* ma = const_cast<TavoAchievement*>(a);
    auto* mb = const_cast<TavoAchievement*>(b);
    const int ca = ma->GetProgressCurValue(false), cb = mb->GetProgressCurValue(false);
    // A started achievement goes before one at zero, whatever their targets: 3 against 0 is
    // decided here, while 3 against 7 goes on to the comparison by fraction.
    if ((ca == 0 || cb == 0) && ca != cb) return ca > cb ? -1 : 1;
    const float pa = ma->GetAchievementPercentageCompletedWithinCurrentTier();
    const float pb = mb->GetAchievementPercentageCompletedWithinCurrentTier();
    if (pa > 0 || pb > 0) {
        if (std::fabs(pa - pb) >= 0.01f) return pa > pb ? -1 : 1;
        const int xa = ma->GetProgressMaxValue(), xb = mb->GetProgressMaxValue();
        if (xa != xb) return xa < xb ? -1 : 1;
    }
    // The goal id is the last tie-breaker and keeps the order the same from one sort to the next.
    if (a->goalID() != b->goalID()) return a->goalID() < b->goalID() ? -1 : 1;
    return 0;
}

std::vector<Shared<TavoAchievement>> TavoAchievementsManager::SortAchievements(bool sortBackwards) const {
    std::vector<Shared<TavoAchievement>> sorted = currentAchievements;
    // Stable, so achievements that compare as equal, such as two locked ones for the same level,
    // keep their order from currentAchievements in both directions.
    std::stable_sort(sorted.begin(), sorted.end(), [sortBackwards](const auto& a, const auto& b) {
        int c = CompareAchievementsForSorting(a.get(), b.get());
        return sortBackwards ? c > 0 : c < 0;
    });
    return sorted;
}

int TavoAchievementsManager::GetNumberTopAchievementsAlmostCompleted(float percentage) const {
    int collected = 0, count = 0;
    // The forward sort brings the nearest achievements first, and only the first
    // NUM_CLOSEST_ACHIEVEMENTS eligible ones are looked at. With a threshold of 0.75 and three of
    // them at 0.9, 0.8 and 0.6, the result is 2. Skipped achievements do not use up a place.
    for (const auto& a : SortAchievements(false)) {
        if (collected >= NUM_CLOSEST_ACHIEVEMENTS) break;
        if (!a || a->currentAchievementState() != TavoAchievement::AchievementState::InProgress || a->lowPriority())
            continue;
        ++collected;
        if (a->GetAchievementPercentageCompletedWithinCurrentTier() >= percentage) ++count;
    }
    return count;
}

void TavoAchievementsManager::PopulatePlayerData(AnalyticsEvent* playerData) const {
    if (!playerData) return;
    playerData->Set("stat_total_achievements_completed", int32_t(totalNumberAchievementsCompletedOverLifetime));
    playerData->Set("stat_total_achievements_claimed", int32_t(totalNumberAchievementsClaimedOverLifetime));
    playerData->Set("stat_total_achievements_rewards", int32_t(totalAchievementRewardAmountOverLifetime));
}

uint32_t TavoAchievementsManager::GetPlayerLevel() {
    // Level 0 stands for progression that is not ready. UpdateLockedStatusOnAchievements would
    // then lock whatever needs level 1 or more, so it belongs after progression has been set up.
    if (!KivoProgressionManager::IsInitialized()) return 0;
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    return progression ? progression->GetPlayerLevel() : 0;
}

// ---- locks and claims

void TavoAchievementsManager::UpdateLockedStatusOnAchievements() {
    using S = TavoAchievement::AchievementState;
    const int level = int(GetPlayerLevel());
    for (const auto& a : currentAchievements) {
        if (!a) continue;
        // For a required level of 5, a locked achievement opens at level 5, and at level 4 the
        // achievement is set to Locked whatever its state. Once the level is met, states other
        // than Locked are left alone.
        if (a->currentAchievementState() == S::Locked && level >= a->minLvlRequired())
            a->setCurrentAchievementState(S::InProgress);
        else if (level < a->minLvlRequired())
            a->setCurrentAchievementState(S::Locked);
    }
}

void TavoAchievementsManager::ClaimAchievement(TavoAchievement& achievement, uint32_t& expEarned,
                                               bool wasClaimedFromClaimAllButton) {
    Shared<KivoProgressionDelta> delta;
    // A refused claim leaves before the log, the totals and the delta queue, so callers may pass
    // achievements that are not claimable.
    if (!achievement.ClaimAchievement(expEarned, delta, false)) return;
    KivoAnalyticsManager::LogEvent(
        AnalyticsServices::FlurryAndTD, "AchievementClaimed",
        AnalyticsParams{{"parameter_achievement_id", Format("{0}", achievement.goalID())},
                        {"parameter_single_achievement_rewards_amount", Format("{0}", expEarned)},
                        {"parameter_achievement_name", achievement.name()},
                        {"parameter_if_claim_all_achievements", wasClaimedFromClaimAllButton ? "True" : "False"},
                        {"parameter_num_time_achievement_claimed", Format("{0}", achievement.timesClaimed)}});
    ++totalNumberAchievementsClaimedOverLifetime;
    totalAchievementRewardAmountOverLifetime += int(expEarned);
    // The delta is held so that DequeueAllAchievementProgressionDeltas can later take one entry
    // off the progression manager's queue for it.
    if (delta) achievementsProgressionDeltas.push_back(std::move(delta));
}

bool TavoAchievementsManager::TryClaimAchievement(int achievementID, uint32_t& expEarned) {
    expEarned = 0;
    for (const auto& a : currentAchievements) {
        if (a && a->goalID() == achievementID) {
            ClaimAchievement(*a, expEarned, false);
            // True says that an achievement with this id exists; the claim itself may still have
            // been refused.
            return true;
        }
    }
    return false;
}

void TavoAchievementsManager::TryClaimAllAchievements(uint32_t& expEarned) {
    expEarned = 0;
    int claimed = 0;
    // A copy, so the loop stays valid if a claim leads to a change of currentAchievements.
    std::vector<Shared<TavoAchievement>> achievements = currentAchievements;
    for (const auto& a : achievements) {
        if (!a) continue;
        uint32_t xp = 0;
        ClaimAchievement(*a, xp, true);
        expEarned += xp;
        // Counts claims that paid something. Payouts of 50, 0 and 30 log a total of 80 and a count
        // of 2; the summary event is sent even when both are 0.
        if (xp != 0) ++claimed;
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AchievementClaimedAll",
                                   "parameter_claim_all_achievements_rewards_amount", Format("{0}", expEarned),
                                   "parameter_claim_all_achievements_amount", Format("{0}", claimed));
}

void TavoAchievementsManager::DequeueAllAchievementProgressionDeltas() {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    while (!achievementsProgressionDeltas.empty()) {
        // One removal here goes with one in the progression manager, which keeps the two queues in
        // step. Without that manager the local queue is emptied all the same.
        achievementsProgressionDeltas.pop_front();
        if (progression) progression->DequeueProgressionDeltaQueue();
    }
}

// ---- reminder

DateTime TavoAchievementsManager::GetNextRefreshDate() const {
    DateTime now = DateTime::Now();
    DateTime today = now.date().AddHours(notificationHour);
    // With notificationHour at 18, a call at 17:59 gives today at 18:00, and a call at 18:00 gives
    // tomorrow at 18:00.
    return now.hour() < notificationHour ? today : today.AddDays(1);
}

void TavoAchievementsManager::AddAchievementNotifications(std::vector<KivoNotification>& notifications) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    const bool comeBackEnabled = ads ? ads->GetAdParamBool("ComeBackNotificationsEnabled", true) : true;
    // The scheduler's capability matters only while come-back notifications are on, which is also
    // the default when there is no ad manager or parameter.
    if (comeBackEnabled && !KivoSmartNotificationScheduler::Static_IsCapabilityEnabled()) return;
    const int almost = GetNumberTopAchievementsAlmostCompleted(ALMOST_COMPLETE_FOR_REMINDER);
    std::string flag, body;
    // At most one reminder is added. Unclaimed achievements come before almost completed ones, and
    // with neither the method leaves without adding anything.
    if (GetNumberOfUnclaimedAchievements() > 0) {
        flag = "UnclaimedAchievements";
        body = KivoLocalization::Get(NOTIFICATION_UNCLAIMED);
    } else if (almost > 1) {
        flag = "MultipleAlmostAchievements";
        body = KivoLocalization::Get(NOTIFICATION_ALMOST_PLURAL, almost);
    } else if (almost == 1) {
        flag = "OneAlmostAchievement";
        body = KivoLocalization::Get(NOTIFICATION_ALMOST_SINGULAR);
    } else {
        return;
    }
    // The three days count from the next refresh, not from now: with the hour at 18, a call on
    // Monday at noon schedules Thursday at 18:00, and one on Monday at 20:00 schedules Friday at
    // 18:00.
    notifications.push_back(TavoNotificationManager::GenerateNotification(
        int32_t(KivoNotificationManager::KivoRequestCodes::AlmostCompletedAchievements), flag,
        KivoNotificationManager::NOTIFICATION_CHANNEL_ID_NEW_GOALS, KivoLocalization::Get(NOTIFICATION_TITLE), body,
        KivoLocalization::Get(NOTIFICATION_ACTION), GetNextRefreshDate().AddDays(REMINDER_DAYS_AFTER_REFRESH), ""));
}

// ---- toast

bool TavoAchievementsManager::IsAchievementToastInitalized() const {
    KivoToastManager* toasts = Toasts();
    if (!toasts || int(toasts->toastPrefabs.size()) < MIN_TOAST_TEMPLATES) return false;
    size_t slot = size_t(KivoToastManager::ToastType::Achievements);
    // The slot is tested against the real size as well, so the lookup stays in bounds even if the
    // toast type lies beyond the minimum count. An empty slot also counts as not ready.
    return slot < toasts->toastPrefabs.size() && toasts->toastPrefabs[slot];
}

void TavoAchievementsManager::UpdateLifetimeAchievementsCompleted() {
    // The toast may be declined by its own checks; the lifetime total goes up either way.
    ShowAchievementsToast();
    ++totalNumberAchievementsCompletedOverLifetime;
}

bool TavoAchievementsManager::PrepareAchievementsToast() {
    if (!IsAchievementsEnabled()) return false;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals || !goals->goalAnimationsEnabled()) return false;
    KivoToastManager* toasts = Toasts();
    // A goal progress toast already in the queue takes precedence, and the achievements toast is
    // dropped, not postponed.
    if (!toasts || toasts->IsToastOfTypeInToastQueue(KivoToastManager::ToastType::GoalProgress)) return false;
    if (!IsAchievementToastInitalized()) return false;
    // Earlier achievements toasts are dismissed first, so several achievements reached close
    // together do not stack up the same message.
    toasts->DismissToastsOfType(KivoToastManager::ToastType::Achievements);
    // Set once the checks have passed. A caller that gets true has to go on to
    // EnqueueAchievementsToast, which arranges for the flag to be cleared.
    isAchievementToastQueued = true;
    return true;
}

void TavoAchievementsManager::EnqueueAchievementsToast(bool logShown) {
    KivoToastManager* toasts = Toasts();
    if (!toasts) {
        // With no toast manager the callback below would never run, so the flag is cleared here
        // instead of staying set.
        isAchievementToastQueued = false;
        return;
    }
    auto life = lifeToken();
    auto showing = [life, this, logShown] {
        // The toast can outlive this manager. The shared life token is tested before any member is
        // touched, because the captured this may already be gone.
        if (!life->alive) return;
        isAchievementToastQueued = false;
        if (logShown) KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AchievementsToastShown");
    };
    auto config = std::make_shared<KivoToastConfig>(KivoLocalization::Get(ACHIEVEMENTS_TOAST_TEXT), ToastImages::None,
                                                    TOAST_SECONDS, KivoToastConfig::Action{}, KivoToastConfig::Action{},
                                                    true, showing);
    config->canBeDismissedEarly = false;
    toasts->EnqueueToast(KivoToastManager::ToastType::Achievements, config);
}

void TavoAchievementsManager::ShowAchievementsToast() {
    if (PrepareAchievementsToast()) EnqueueAchievementsToast(true);
}
