// The daily streak's screens and popups, for `show` and the tour. Each opener first gives the
// streak the run it needs: wins on the days before today, and today's win where the screen
// follows one.
#include "DriveShow.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/ui/KivoDailyStreakEndGameController.h"
#include "daily/streak/ui/KivoDailyStreakHubController.h"
#include "daily/streak/ui/KivoDailyStreakPromptController.h"
#include "ui/manager/KivoUIManager.h"

namespace {
// The popups open over the table, as after a game, not over the first start's how to play.
constexpr const char* kClosePages = "wait 5\npages";

Ref<KivoDailyStreakManager> Streak(DriveShowContext& c) {
    Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
    if (!streak) c.Fail("the app has no daily streak");
    return streak;
}

/// Wins on the `days` days before today, then today's when asked; rewards as a real run earns them.
void WinRun(KivoDailyStreakManager& streak, int days, bool today) {
    const DateTime now = KivoDateTime::Now();
    for (int d = days; d >= 1; --d) streak.LogDailyWinStreak(now.AddDays(-d), true, false);
    if (today) streak.LogDailyWinStreak(now, true, false);
    streak.lastWinDate = today ? now : now.AddDays(-1);
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(streakHub, "daily", "", kClosePages, {"opening"}, [](DriveShowContext& c) {
    Ref<KivoDailyStreakManager> streak = Streak(c);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!streak || !ui) return streak ? c.Fail("the app has no UI manager") : false;
    using Entry = KivoDailyStreakManager::DailyStreakHubEntryPoint;
    if (c.variant == "opening") {
        // Won up to two days ago, yesterday bridged by a freeze.
        WinRun(*streak, 5, false);
        streak->activityDates.erase(KivoDailyStreakManager::ConvertDateToInt(KivoDateTime::Now().AddDays(-1)));
        streak->lastWinDate = KivoDateTime::Now().AddDays(-2);
        if (streak->streakFreezeInventory) streak->streakFreezeInventory->set_freezesAvailable(2);
        streak->TryUseAvailableStreakFreezes();
        ui->ShowDailyStreakHub(static_cast<int32_t>(Entry::Opening), {});
        c.frames(60 * 4);
    } else {
        WinRun(*streak, 8, true);
        ui->ShowDailyStreakHub(static_cast<int32_t>(Entry::PlayMenu), {});
        c.frames(30);
    }
    return ui->dailyStreakHubController || c.Fail("the streak hub did not open");
});

CORVANE_DRIVE_SHOW_VARIANTS(streakEndGame, "daily", "", kClosePages, ({"freeze", "firstFreeze"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyStreakManager> streak = Streak(c);
                                Ref<KivoUIManager> ui = KivoUIManager::instance();
                                if (!streak || !ui) return streak ? c.Fail("the app has no UI manager") : false;
                                // A freeze variant reaches the streak value that earns one and shows the freeze in
                                // flight; the first freeze ever ends on the message box that explains it.
                                const bool first = c.variant == "firstFreeze";
                                const bool freeze = c.variant == "freeze" || first;
                                WinRun(*streak, freeze ? 6 : 3, true);
                                streak->seenFreezePrompt = !first;
                                ui->ShowDailyStreakEndGameController({});
                                c.frames(first ? 60 * 6 : freeze ? 60 * 4 + 40 : 60 * 3 + 30);
                                return ui->dailyStreakEndGameScreenController ||
                                       c.Fail("the streak's end-of-game screen did not open");
                            });

CORVANE_DRIVE_SHOW(streakFreezePopup, "daily", "", kClosePages, [](DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    ui->ShowDailyStreakFreezePopup({});
    c.frames(30);
    return ui->rewardPromptMessageBox || c.Fail("the freeze message box did not open");
});

CORVANE_DRIVE_SHOW_VARIANTS(streakPrompt, "daily", "", kClosePages, {"generic"}, [](DriveShowContext& c) {
    Ref<KivoDailyStreakManager> streak = Streak(c);
    if (!streak) return false;
    WinRun(*streak, 2, true);
    if (c.variant == "generic")
        streak->ShowGenericDailyStreakNotificationPopup();
    else
        streak->ShowDailyStreakNotificationPopup();
    c.frames(30);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return (ui && ui->IsShowingUI<KivoDailyStreakPromptController>()) || c.Fail("the reminders prompt did not open");
});

CORVANE_DRIVE_SHOW(streakNewFeature, "daily", "", kClosePages, [](DriveShowContext& c) {
    Ref<KivoDailyStreakManager> streak = Streak(c);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!streak || !ui) return streak ? c.Fail("the app has no UI manager") : false;
    streak->shouldShowDailyStreakNewFeaturePopup = true;
    if (!ui->AttemptToShowDailyStreakNewFeaturePrompt()) return c.Fail("the new-feature prompt did not open");
    c.frames(30);
    return true;
});
