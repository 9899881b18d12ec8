#pragma once
#include <functional>

#include "goals/screens/KivoGoalsController.h"
#include "goals/screens/toggle/TavoGoalsScreenToggleMenuView.h"

class TavoAchievementsScreenPageView;
class TavoGoalsScreenElements;

/// The card-game goals screen: the daily goals screen with tabs for the lifetime achievements
/// and the Special goals (the month's opponent, timed events). Every layout keeps its tab row in
/// step; the displayed one plays what a step waits for.
class TavoGoalsScreenController : public KivoGoalsController {
    CORVANE_OBJECT(TavoGoalsScreenController, KivoGoalsController)
  public:
    using Options = TavoGoalsScreenToggleMenuView::Options;

    TavoGoalsScreenElements* currentlyDisplayedScreenElement() const;

    // ---- in slot order
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override;
    void SetButtonsInteractable(bool interactable) override;
    void HandleInfoButtonClicked() override;

    Options GetCurrentMenuSelection() const;
    /// Every layout's row shows that tab, without raising the rows' change event.
    void UpdateViewFromToggleChange(Options option);
    void ToggleAchievementsTab() { UpdateViewFromToggleChange(Options::Achievements); }
    void CancelAllAchievementClaimAllTweeners();
    void ForEachLayoutToggleMenu(const std::function<void(TavoGoalsScreenToggleMenuView&)>& action);
    void ForEachLayoutAchievementMenu(const std::function<void(TavoAchievementsScreenPageView&)>& action);

  private:
    void ForEachScreenLayout(const std::function<void(TavoGoalsScreenElements&)>& action);
    void ShowSpecialGoalsInfo();
};
