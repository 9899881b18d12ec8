/*
 * Adds tabs to the daily goals screen and decides on each showing which tab opens and whether a
 * tutorial is queued. Init prepares the pages of each screen layout, and later changes go through
 * the ForEach helpers, so layouts that are not displayed keep the same tab and button state.
 * Questions such as the current selection are put to the displayed layout alone. The daily tab is
 * left to the base class, while achievements and Special have their own branches for showing and
 * for the info button.
 */
#include "goals/screens/toggle/TavoGoalsScreenController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"
#include "engine/scene/Reflect.h"
#include "goals/achievements/TavoAchievementsListView.h"
#include "goals/achievements/TavoAchievementsScreenPageView.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/screens/special/TavoSpecialGoalsTutorialController.h"
#include "goals/screens/toggle/TavoGoalsScreenElements.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoSequenceSteps.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
using Options = TavoGoalsScreenController::Options;
}  // namespace

REFLECT(TavoGoalsScreenController) {}

// The result is null when no layout is displayed or when the displayed one is of another type, so
// callers check it.
TavoGoalsScreenElements* TavoGoalsScreenController::currentlyDisplayedScreenElement() const {
    return dynamic_cast<TavoGoalsScreenElements*>(currentlyDisplayedElement());
}

void TavoGoalsScreenController::ForEachScreenLayout(const std::function<void(TavoGoalsScreenElements&)>& action) {
    ForEachLayout([&action](KivoGoalsElements& e) {
        // The base class hands out its own element type; layouts that are not goals screen layouts
        // are passed over.
        if (auto* screen = dynamic_cast<TavoGoalsScreenElements*>(&e)) action(*screen);
    });
}

void TavoGoalsScreenController::ForEachLayoutToggleMenu(
    const std::function<void(TavoGoalsScreenToggleMenuView&)>& action) {
    ForEachScreenLayout([&action](TavoGoalsScreenElements& e) {
        // A layout with a single kind of content has its tab row removed in InitToggleAndPages, so
        // the row can be null.
        if (e.toggleMenuView) action(*e.toggleMenuView);
    });
}

void TavoGoalsScreenController::ForEachLayoutAchievementMenu(
    const std::function<void(TavoAchievementsScreenPageView&)>& action) {
    ForEachScreenLayout([&action](TavoGoalsScreenElements& e) {
        // The achievements page can be null too, as a layout without tabs destroys the pages it
        // does not keep.
        if (e.achievementParent) action(*e.achievementParent);
    });
}

// ---- set-up

void TavoGoalsScreenController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoGoalsController::Init(currentLayout, supportedLayouts);
    // Each layout stores this controller and hands it on to its achievements page, which happens
    // after the base class has been set up.
    ForEachScreenLayout([this](TavoGoalsScreenElements& e) { e.InitToggleAndPages(this); });
}

// Without a displayed layout the answer is Daily. Without a tab row it is the type of the one page
// the layout kept.
Options TavoGoalsScreenController::GetCurrentMenuSelection() const {
    TavoGoalsScreenElements* shown = currentlyDisplayedScreenElement();
    if (!shown) return Options::Daily;
    return shown->toggleMenuView ? shown->toggleMenuView->GetCurrentSelection()
                                 : shown->GetOnlyContentWhenToggleIsDisabled();
}

void TavoGoalsScreenController::UpdateViewFromToggleChange(Options option) {
    ForEachLayoutToggleMenu(
        [option](TavoGoalsScreenToggleMenuView& row) { row.UpdateViewFromToggleChange(option, true); });
}

void TavoGoalsScreenController::CancelAllAchievementClaimAllTweeners() {
    // Pages in layouts that are not displayed are reset as well, so no claim animation is left
    // half played there.
    ForEachLayoutAchievementMenu([](TavoAchievementsScreenPageView& page) { page.ResetClaimAnimation(); });
}

// ---- showing

void TavoGoalsScreenController::ViewWillBeShown() {
    FitPopupOnScreenIfNeeded();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissToastsOfType(KivoUIManager::ToastType::Achievements);
        ui->DismissToastsOfType(KivoUIManager::ToastType::NewGoals);
        ui->DismissToastsOfType(KivoUIManager::ToastType::GoalProgress);
    }
    // Old sequences are cancelled before anything is queued below; in the other order the tutorial
    // step added here would be cancelled with them.
    sequencesQueue->CancelAllSequences(false);
    // Buttons are locked on each showing, whichever branch follows, and the failsafe countdown
    // restarts from its default along with the lock.
    SetButtonsInteractable(false);
    timeSinceShown = 0;
    timeToFailsafeRefresh = FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_DEFAULT;

    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // Pending goal animations take precedence over the tab that was open: a player who left the
    // screen on Achievements is moved to Daily, where they play.
    if (WillShowGoalAnimations()) {
        UpdateViewFromToggleChange(Options::Daily);
        KivoGoalsController::ViewWillBeShown();
        return;
    }
    const Options selection = GetCurrentMenuSelection();
    // The achievements tab is dealt with here and returns before the base class's ViewWillBeShown,
    // which serves the daily tab.
    if (selection == Options::Achievements) {
        if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
            KivoSmartNotificationScheduler::instance()->IncrementHistoryForTag(KivoSmartNotificationTag::Achievements);
        // The tutorial is queued only while the goals manager reports it as not yet shown; without
        // a goals manager it is not queued.
        if (goals && !goals->hasEverShownGoalsAchievementsTutorial())
            sequencesQueue->Enqueue({MakeShared<KivoSequenceableAction>(
                [](Delegate<void()> done) {
                    Ref<KivoUIManager> u = KivoUIManager::instance();
                    // With no UI manager there is no popup to call back, so the step reports
                    // itself done at once instead of staying open.
                    if (!u) {
                        done();
                        return;
                    }
                    u->ShowGoalsAchievementsTutorialPopup([done] { done(); });
                },
                nullptr, true, false)});
        return;
    }
    // Only Daily and Special get this far. Special stays open if the goals tutorial has been shown
    // before; with that tutorial unseen, or without a goals manager, the screen falls back to
    // Daily.
    if (selection == Options::Daily || !goals || !goals->hasEverShownGoalsTutorial()) {
        UpdateViewFromToggleChange(Options::Daily);
        KivoGoalsController::ViewWillBeShown();
    }
}

// ---- every frame and on a new layout

void TavoGoalsScreenController::DoUpdate(KivoTimeVals timeVals) {
    KivoGoalsController::DoUpdate(timeVals);
    // Only the displayed layout is updated each frame, whereas a change of screen size goes to all
    // screen layouts.
    if (TavoGoalsScreenElements* shown = currentlyDisplayedScreenElement()) shown->DoUpdate(timeVals);
}

void TavoGoalsScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoGoalsController::HandleScreenSizeChanged(currentLayout);
    ForEachScreenLayout([&currentLayout](TavoGoalsScreenElements& e) { e.HandleScreenSizeChanged(currentLayout); });
}

// The lock covers the achievements list, the base screen's buttons and the tab toggles in each
// layout, so the tab cannot be switched through a toggle while it holds.
void TavoGoalsScreenController::SetButtonsInteractable(bool interactable) {
    ForEachLayoutAchievementMenu([interactable](TavoAchievementsScreenPageView& page) {
        if (page.achievementList) page.achievementList->SetInteractable(interactable);
    });
    KivoGoalsController::SetButtonsInteractable(interactable);
    ForEachLayoutToggleMenu([interactable](TavoGoalsScreenToggleMenuView& row) {
        if (row.dailyLifeTimeToggle) row.dailyLifeTimeToggle->SetIsInteractable(interactable);
    });
}

// ---- the info button

void TavoGoalsScreenController::HandleInfoButtonClicked() {
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->achievementScreenInfoButton);
    // The open tab selects both the popup and the analytics event; the event is logged even if no
    // popup could be shown.
    switch (GetCurrentMenuSelection()) {
        case Options::Achievements:
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowGoalsAchievementsTutorialPopup();
            KivoAnalyticsManager::LogEvent(kFlurryAndTD, "LifetimeGoalsInfoButtonClicked");
            break;
        case Options::Daily:
            KivoGoalsController::HandleInfoButtonClicked();
            KivoAnalyticsManager::LogEvent(kFlurryAndTD, "DailyGoalsInfoButtonClicked");
            break;
        case Options::Special:
            ShowSpecialGoalsInfo();
            KivoAnalyticsManager::LogEvent(kFlurryAndTD, "SpecialOpponentInfoButtonClicked");
            break;
    }
}

// The tutorial popup is preferred. If its prefab is not set or no popup comes from it, the method
// goes on to the special opponent's popup, and if there is no definition to show either, nothing
// happens.
void TavoGoalsScreenController::ShowSpecialGoalsInfo() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // The cast gives null when the definitions are of another type, which leads to the same
    // fallback.
    auto* defs = dynamic_cast<TavoLazyLoadingDefinitions*>(ui->prefabDefs());
    if (defs && defs->specialGoalsTutorialControllerPrefab.IsSet()) {
        auto* popup = ui->InstantiateMultiLayoutUI<TavoSpecialGoalsTutorialController>(
            KivoLazyLoadingDefinitions::LoadTemplate(defs->specialGoalsTutorialControllerPrefab));
        if (popup) {
            Ref<TavoSpecialGoalsTutorialController> kept(popup);
            // The UI manager is looked up again when the button is pressed, and both it and the
            // popup are tested before use, because the press comes long after this method has
            // returned.
            popup->SetOnCloseButtonPressed([kept] {
                if (Ref<KivoUIManager> u = KivoUIManager::instance(); u && kept) u->DismissView(kept.get());
            });
            ui->ShowView(popup);
            return;
        }
    }
    // Instance is asked for only when leagues are enabled.
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (!leagues || !leagues->specialOpponentManager) return;
    if (auto definition = leagues->specialOpponentManager->GetDefinitionToBeShownInGoalsScreen())
        leagues->specialOpponentManager->ShowNewSpecialOpponentPopup(definition, {}, "SpecialOpponentReveal");
}
