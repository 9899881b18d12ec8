/*
 * Sets the tracker's two looks from the streak manager's state and routes a tap to the streak hub.
 * ConfigureUITracker reads that state afresh on each call, writes one number to both labels and
 * shows one of the two nodes; its first complete pass also hooks up the button. A tap lands in
 * HandleButtonClicked, which lets the manager's override act and otherwise calls the virtual
 * OnUITrackerButtonClicked. The particle methods touch none of this state.
 */
#include "daily/streak/KivoDailyStreakUITracker.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/KivoUIManager.h"

REFLECT(KivoDailyStreakUITracker) {
    r.Field("dailyStreakNotEarned", &KivoDailyStreakUITracker::dailyStreakNotEarned);
    r.Field("dailyStreakEarned", &KivoDailyStreakUITracker::dailyStreakEarned);
    r.Field("dailyStreakNumNotEarned", &KivoDailyStreakUITracker::dailyStreakNumNotEarned);
    r.Field("dailyStreakNumEarned", &KivoDailyStreakUITracker::dailyStreakNumEarned);
    r.Field("dailyStreakBtn", &KivoDailyStreakUITracker::dailyStreakBtn);
    r.Field("awardParticles", &KivoDailyStreakUITracker::awardParticles);
    r.Field("badgeContainer", &KivoDailyStreakUITracker::badgeContainer_);
}

REFLECT(CorvaneDailyStreakUITracker) {}

namespace {
// Without a game manager or its logic this answers false, so a tracker outside a game shows the
// full streak.
bool IsWinningSequencePlaying() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    return logic && logic->IsDoingWinningSequence();
}
}  // namespace

void KivoDailyStreakUITracker::ConfigureUITracker(bool shouldHandleEarnedStates) {
    Ref<KivoDailyStreakManager> manager = KivoDailyStreakManager::instance();
    // A missing manager or look leaves everything untouched, the listener flag included, so a
    // later call can still finish the setup.
    if (!manager || !dailyStreakEarned || !dailyStreakNotEarned) return;
    const int32_t streak = manager->GetCurrentStreak();
    const bool todayWon = manager->IsActivityLogged(KivoDateTime::Now());
    const bool seenToday = manager->HasSeenDailyStreakAnimationsToday();
    const bool winning = IsWinningSequencePlaying();
    // The number rises only when the end-of-game streak screen plays.
    const int32_t shown = todayWon && !seenToday && winning ? std::max(0, streak - 1) : streak;
    // With a streak of 5, today won, its animations unseen and the winning sequence running, both
    // labels read 4; otherwise they read 5.
    if (dailyStreakNumEarned) dailyStreakNumEarned->setText(std::to_string(shown));
    if (dailyStreakNumNotEarned) dailyStreakNumNotEarned->setText(std::to_string(shown));
    // During the winning sequence a fresh win keeps the not-earned look until its animations have
    // been seen. A caller that passes false gets the earned look whatever the state.
    const bool earned = seenToday || !shouldHandleEarnedStates || (todayWon && !winning);
    dailyStreakEarned->SetActive(earned);
    dailyStreakNotEarned->SetActive(!earned);
    if (isTrackerButtonInitialized || !dailyStreakBtn) return;
    // ConfigureUITracker can run many times, and a second listener would handle one tap twice.
    isTrackerButtonInitialized = true;
    dailyStreakBtn->onClick.AddListener(Event<>::Listener(this, &KivoDailyStreakUITracker::HandleButtonClicked));
}

void KivoDailyStreakUITracker::HandleButtonClicked() {
    Ref<KivoDailyStreakManager> manager = KivoDailyStreakManager::instance();
    if (manager && manager->ShouldOverrideOnUITrackerButton())
        manager->CallOverrideUITrackerButtonAction();
    else
        OnUITrackerButtonClicked();
}

void KivoDailyStreakUITracker::OnUITrackerButtonClicked() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->playMenu)
        ui->ShowDailyStreakHub(static_cast<int32_t>(KivoDailyStreakManager::DailyStreakHubEntryPoint::PlayMenu), {});
}

void CorvaneDailyStreakUITracker::OnUITrackerButtonClicked() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    const bool results = ui->IsResultsUIShowing();
    if (!ui->playMenu && !results) return;
    if (results) KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "StreakGameResultsClick");
    ui->ShowDailyStreakHub(static_cast<int32_t>(KivoDailyStreakManager::DailyStreakHubEntryPoint::PlayMenu), {});
}

void KivoDailyStreakUITracker::PlayAwardParticles() {
    if (awardParticles) awardParticles->Play();
}

void KivoDailyStreakUITracker::StopAwardParticles() {
    if (awardParticles && awardParticles->isPlaying()) awardParticles->Stop();
}
