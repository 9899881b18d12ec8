#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoGenericTweener;
class KivoLayout;
class KivoLevelUpSequence;
class KivoProgressionManager;
class ParticleSystem;
class TavoAchievementView;
class TavoAchievementsListView;
class TavoGoalsScreenController;
class TavoGoalsScreenElements;

/// The achievements page of the goals screen. A claim plays in order: the claimed rows' bars
/// drain (rows reaching their last level flip to the finished look with confetti), the experience
/// flies to the progression bar, the rows drop away while the list closes up in its new order, and
/// a level-up follows when the claims raised the level. Buttons and scrolling are off meanwhile.
class TavoAchievementsScreenPageView : public Behaviour {
    CORVANE_OBJECT(TavoAchievementsScreenPageView, Behaviour)
  public:
    using Action = std::function<void()>;
    using Rows = std::vector<Ref<TavoAchievementView>>;

    static constexpr float SLIDER_ANIM_DURATION = 2.0f;
    static constexpr float MAX_ANIM_DURATION = 0.36f;
    static constexpr float MAX_ANIM_DELAY = 1.0f;
    static constexpr float ROW_DISAPPEAR_SECONDS_PER_ROW = 0.25f;
    static constexpr float ROW_ANIM_MAX_DURATION = 2.5f;

    Ref<TavoAchievementsListView> achievementList;
    Ref<ParticleSystem> confettiParticles;
    Ref<TavoGoalsScreenController> controller;
    Ref<TavoGoalsScreenElements> currentLayout;
    Shared<KivoGenericTweener> achievementRowTweener;
    Shared<KivoGenericTweener> achievementSlideTweener;
    Shared<KivoGenericTweener> maxAchievementTweener;
    Shared<KivoGenericTweener> scrollToTopOfListTween;
    uint32_t playerLevelBeforeAchievementsWereClaimed = 0;
    Ref<KivoProgressionManager> progressionManager;

    TavoAchievementsScreenPageView();

    void Init(TavoGoalsScreenController* screen, TavoGoalsScreenElements* layout);
    void ResortAndReload(bool disableClaim, const std::vector<int>& replacedDummyIndexes,
                         const std::vector<int>& insertDummyIndexes);
    void UpdateBadging();
    void ReloadCurrent();

    void HandleClaimButtonClicked(TavoAchievementView* row);
    void HandleClaimAllButtonClicked(bool shouldCloseGoalsScreenAfterCollectingAchievements);
    void HandleClaimAllButtonClickedNotEndGameFlow() { HandleClaimAllButtonClicked(false); }
    /// Scrolls to the top first, then claims everything.
    void TryToClaimAllClaimableAchievements(bool shouldCloseGoalsScreenAfterCollectingAchievements);
    void CachePlayerLevelBeforeClaimingAchievements();

    void PlayClaimAnimations(const Rows& rows, uint32_t expEarned, Action onComplete, bool shouldClose);
    void StartSlideTween(const Rows& rows, Action onComplete);
    void StartMaxTween(const Rows& rows, Action onComplete);
    void StartRowTween(const Rows& claimedRows, Action onCompletion);
    void StartDisappearTween(const Rows& rows, const std::vector<Vector3>& positions, float perRow, float max,
                             std::function<void(TavoAchievementView*)> onDone);

    void StopAllClaimAnimationTweeners();
    void RemoveAchievementTweener(Shared<KivoGenericTweener>& tween);
    /// Ends a claim at once: the queued experience is released and the page stands as it is saved.
    void ResetClaimAnimation();
    void HandleScreenSizeChanged(const KivoLayout& layout);
    void SetAllButtonsInteractable(bool interactable);

  protected:
    void OnDestroyed() override;

  private:
    void FinishClaim(Action onComplete, bool shouldClose);
    void CloseGoalsScreen();
    /// Bumped by every claim and reset, so that late callbacks of an ended claim do nothing.
    int claimGeneration_ = 0;
    bool claimRunning_ = false;
    Shared<KivoLevelUpSequence> levelUpSequence_;
};
