// The tabbed goals screen and its pages, for `show` and the tour. The achievements are off in
// this game; the opener turns them on as `goals achievements` does and gives them some progress.
#include "DriveGoals.h"
#include "DriveShow.h"
#include "goals/achievements/TavoAchievement.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "ui/manager/KivoUIManager.h"

namespace {
using Options = TavoGoalsScreenController::Options;
// A first start opens how to play; the goals screen comes over the game behind it.
constexpr const char* kClosePages = "wait 5\npages";

/// A spread of states: the first achievement waits to be claimed, the others are nearly there
/// or locked; with `all`, the player is levelled up until none is locked and every one waits.
void GiveSampleProgress(bool all) {
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    if (!achievements) return;
    if (all)
        if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance()) {
            while (progression->GetPlayerLevel() < 3)
                progression->AddExpToPlayer(progression->GetExpThresholdForNextPlayerLevel(), false, true);
            achievements->UpdateLockedStatusOnAchievements();
        }
    int reached = 0;
    for (const auto& a : achievements->GetActiveAchievements()) {
        if (!a || a->currentAchievementState() != TavoAchievement::AchievementState::InProgress) continue;
        const int missing = a->GetProgressMaxValue() - a->GetProgressCurValue(true);
        a->CatchUpToExternalProgress(all || reached++ == 0 ? missing : std::max(1, missing - 1), 0, false);
    }
}

TavoGoalsScreenController* OpenTabs(DriveShowContext& c, bool allClaimable = false) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager"), nullptr;
    std::string error;
    if (!DriveGoals::OpenAchievements(error)) return c.Fail(error), nullptr;
    GiveSampleProgress(allClaimable);
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) {
        goals->OnGoalsTutorialWasShown();
        goals->OnGoalsAchievementsTutorialWasShown();
    }
    // A plain goals screen opened earlier in this run would be shown again.
    if (ui->goalController && !dynamic_cast<TavoGoalsScreenController*>(ui->goalController.get()))
        ui->DismissViewImmediately(ui->goalController.get());
    ui->ShowGoalsUI();
    auto* screen = dynamic_cast<TavoGoalsScreenController*>(ui->goalController.get());
    if (!screen) return c.Fail("the goals screen is not the tabbed one"), nullptr;
    return screen;
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(goalsTabs, "goals", "", kClosePages, ({"achievements", "claimAll", "special"}),
                            [](DriveShowContext& c) {
                                TavoGoalsScreenController* screen = OpenTabs(c, c.variant == "claimAll");
                                if (!screen) return false;
                                const Options tab = c.variant == "achievements" || c.variant == "claimAll"
                                                        ? Options::Achievements
                                                    : c.variant == "special" ? Options::Special
                                                                             : Options::Daily;
                                screen->UpdateViewFromToggleChange(tab);
                                c.out["tab"] = std::string(EnumName(screen->GetCurrentMenuSelection()));
                                return true;
                            });

CORVANE_DRIVE_SHOW(specialGoalsTutorial, "goals", "", kClosePages, [](DriveShowContext& c) {
    TavoGoalsScreenController* screen = OpenTabs(c);
    if (!screen) return false;
    screen->UpdateViewFromToggleChange(Options::Special);
    screen->HandleInfoButtonClicked();
    return true;
});
