#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoMultiLayoutElementBase.h"

class Button;
class KivoCountdownTimer;
class Label;
class Node;
class TavoLeaguesSeasonBadgeTile;
class TavoLeaguesSeasonsYearArchive;
class TavoLeaguesTravelAnimationLeaguesBadge;

/// One layout of the badge collection: a year's label and its twelve month tiles (index month - 1).
class TavoLeaguesBadgeCollectionElementsBase : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoLeaguesBadgeCollectionElementsBase, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    using YearToggle = std::function<void(const Shared<TavoLeaguesSeasonsYearArchive>&)>;

    Ref<Label> yearLabel;
    std::vector<Ref<TavoLeaguesSeasonBadgeTile>> tiles;
    Shared<TavoLeaguesSeasonsYearArchive> previousYear;
    Shared<TavoLeaguesSeasonsYearArchive> yearToShow;
    Shared<TavoLeaguesSeasonsYearArchive> nextYear;

    ~TavoLeaguesBadgeCollectionElementsBase() override;

    virtual void Init(YearToggle) {}
    /// Shows the year's tiles; a year without badges leaves them as they were.
    virtual void LoadYear(const Shared<TavoLeaguesSeasonsYearArchive>& year,
                          const Shared<TavoLeaguesSeasonsYearArchive>& previous,
                          const Shared<TavoLeaguesSeasonsYearArchive>& next);
    virtual void SetOnCloseButtonPressed(Action) {}
    virtual void SetCloseButtonVisible(bool) {}
    void HandleScreenSizeChanged() {}
    void DoUpdate() {}
    /// Flies `animatedBadge` into the month's tile once its pop has played; at once to `onCompletion`
    /// when this layout cannot show that month.
    void SetupLeaguesBadgeTransitionAnimationForBadgeCollection(int year, int month,
                                                                TavoLeaguesTravelAnimationLeaguesBadge* animatedBadge,
                                                                Action onCompletion);

  protected:
    void OnDestroyed() override;

  private:
    Shared<KivoCountdownTimer> transitionTimer_;
};

/// The full-screen collection: tiles made from a template, arrows to the neighbouring years with
/// badges, the lifetime league points and a close button.
class TavoLeaguesBadgeCollectionElementsInteractable : public TavoLeaguesBadgeCollectionElementsBase {
    CORVANE_OBJECT(TavoLeaguesBadgeCollectionElementsInteractable, TavoLeaguesBadgeCollectionElementsBase)
  public:
    static constexpr int MONTHS = 12;

    Shared<Template> tilePrefab;
    Ref<Button> closeButton;
    Ref<Node> noBadgeParent;
    Ref<Label> noBadgesLabel;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    Ref<Transform> tileParent;
    Ref<Label> lifetimeTierPointsEarnedLabel;
    YearToggle yearToggleCallback;
    Action onCloseButtonPressed;

    void Init(YearToggle callback) override;
    void LoadYear(const Shared<TavoLeaguesSeasonsYearArchive>& year,
                  const Shared<TavoLeaguesSeasonsYearArchive>& previous,
                  const Shared<TavoLeaguesSeasonsYearArchive>& next) override;
    void SetOnCloseButtonPressed(Action action) override { onCloseButtonPressed = std::move(action); }
    void SetCloseButtonVisible(bool visible) override;
    void OnCloseButtonPressed();
    void OnLeftButtonPressed();
    void OnRightButtonPressed();
    void ToggleNoBadges(bool show);

  private:
    void RefreshLifetimePoints();
};

/// The popup collection, whose twelve tiles are placed in its layout; a new badge flies into it.
class TavoLeaguesBadgeCollectionElementsNonInteractable : public TavoLeaguesBadgeCollectionElementsBase {
    CORVANE_OBJECT(TavoLeaguesBadgeCollectionElementsNonInteractable, TavoLeaguesBadgeCollectionElementsBase)
  public:
    std::vector<Ref<TavoLeaguesSeasonBadgeTile>> fixedTiles;

    void Init(YearToggle) override { tiles = fixedTiles; }
};
