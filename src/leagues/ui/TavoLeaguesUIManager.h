#pragma once
#include <functional>
#include <string>

#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoCountdownTimer;
class KivoLayout;
class Template;
class TavoLeaguesBadgeCollectionController;
class TavoLeaguesChampionsInfoController;
class TavoLeaguesHubController;
class TavoLeaguesLazyLoadingDefinitions;
class TavoLeaguesPointsTallyBadge;
class TavoLeaguesPromotionController;

/// The one way the leagues open their screens: the hub and its small panel, the promotion and
/// information popups and the invitation to play leagues. It decides nothing about the ladder.
class TavoLeaguesUIManager : public Lifetime {
  public:
    using Action = std::function<void()>;

    TavoLeaguesUIManager() = default;
    TavoLeaguesUIManager(const TavoLeaguesUIManager&) = delete;
    TavoLeaguesUIManager& operator=(const TavoLeaguesUIManager&) = delete;
    ~TavoLeaguesUIManager() override;

    // ---- views (made on first use)
    TavoLeaguesHubController* leaguesHubController();
    TavoLeaguesHubController* currentLeaguesMiniPanelController() const { return currentLeaguesMiniPanel_.get(); }
    TavoLeaguesPointsTallyBadge* leaguesPointsTallyBadge();
    /// The hub as made, without making one.
    TavoLeaguesHubController* existingLeaguesHubController() const { return leaguesHub_.get(); }
    TavoLeaguesPointsTallyBadge* existingLeaguesPointsTallyBadge() const { return tallyBadge_.get(); }
    /// The season badge collection as a full screen and as a popup, each made on first use.
    TavoLeaguesBadgeCollectionController* leaguesSeasonBadgeCollection();
    TavoLeaguesBadgeCollectionController* leaguesSeasonBadgeCollectionPopup();
    /// The hub forgets its views once it is gone.
    void ClearHubReferences();

    Action onMiniHubDismissedCompletionHandler;

    void InitUI();
    void ShowLeaguesHubUI() { ShowLeaguesHubUI(false, true, false); }
    void ShowLeaguesHubUI(bool endGameFlowAnimations, bool checkPreLaunchActions, bool checkPostLaunchActions);
    void RefreshHubUI(bool shouldScrollToPlayer, bool needsToPlayRankAnimation);
    void SetupLeaguesHubUIAnimation();
    void OnLeaguesHubPointsAnimationFinished();
    void DimissLeaguesHubUI(bool dismissImmediately);
    bool IsShowingMiniLeagueHub() const { return static_cast<bool>(currentLeaguesMiniPanel_); }
    bool IsLeaguesHubShowing() const;
    bool CanShowMiniPanelHub() const;
    void ShowMiniPanelHub(Action onCompletion);
    void CallDismissalOfMiniPanelHubUI();
    void ShowLeaguesPromotedPopup(Action onCompletion);
    void ShowLeaguesInfoPopup();
    void ShowLeagueModePopup(Action onDenyCallback);
    void ShowLeagueModeDonePopup(Action onDenyCallback);
    void ShowChampionsTimeEndedPopup(int playerPlacement, bool shouldPromote, Action onCompletion);
    void ShowChampionsFirstTimePointsPromotionPopup(Action argOnComplete);
    /// Shown already; none without its template.
    TavoLeaguesChampionsInfoController* ShowChampionsLeaguesInfoPopup();
    void ShowChampionsMigratedFromThresholdToPointsPopup(Action onContinueHubAnimations);
    void ShowChampionsDisabledPopup(Action onContinueHubAnimations);
    /// Year 0 or less for the current year.
    void ShowSeasonsBadgeCollectionUI(int selectedYear, bool showPopupVersion);
    void DismissSeasonsBadgeCollectionUI();
    Shared<Template> GetLeaguesHubNextGameFooter(const KivoLayout& layout) const;
    void UpdateLeaguesAvatarUINickname(const std::string& nickname);
    void HandleScreenResize(const KivoLayout& layout);

    static const TavoLeaguesLazyLoadingDefinitions* GetPrefabDefinitions();

  private:
    void MiniPanelDone();
    void DismissAndDestroyMiniPanel();

    Ref<TavoLeaguesHubController> leaguesHub_;
    Ref<TavoLeaguesHubController> currentLeaguesMiniPanel_;
    Ref<TavoLeaguesPointsTallyBadge> tallyBadge_;
    Ref<TavoLeaguesBadgeCollectionController> badgeCollection_;
    Ref<TavoLeaguesBadgeCollectionController> badgeCollectionPopup_;
    Shared<KivoCountdownTimer> miniPanelTimer_;
    Action miniPanelCompletion_;
    bool didPassMinimumTime = false;
    bool didCompleteAnimation = false;
    bool miniPanelDoneRan_ = false;
};
