#pragma once
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

/// The souvenir map's screen: it plays the event's music while shown and enabled, and once
/// dismissed stops the music and any badge celebration still running. While a scrapbook shows,
/// settings and goals are inert and the rewards button closes the scrapbook.
class KivoTravelSouvenirEventsHubSagaMapScreenController : public KivoEventsHubSagaMapScreenController {
    CORVANE_OBJECT(KivoTravelSouvenirEventsHubSagaMapScreenController, KivoEventsHubSagaMapScreenController)
  public:
    using Action = Delegate<void()>;

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    void ShowSettings() override;
    void ShowRewardsScreen() override;
    void ShowGoals() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void CreateScrapbook(int32_t badgeStatus);
    /// The souvenir flies from the shop of the level just won; at once without a shop there.
    void StartShopBadgeToScrapbookAnimation(Action onRewardAnimationComplete, int32_t highestUnlockedLevel);
    void StartEventCompletedAnimation(Action onCompleted);
    void AnimateScrapbookSlideIn(Action onRewardAnimationComplete);
    void DismissScrapbook(Action onDismissed);
    bool IsScrapbookShowing() const;
    void CancelScrapbookAnimations();
    void UpdateScrapbookSizing();
};
