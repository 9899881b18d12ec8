#pragma once
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoButton;
class KivoEventBadgeTile;
class KivoTMPButton;
class KivoWeeklyEventsManager;
class Label;
class RectTransform;
class ScrollView;

/// One layout of the weekly badges: a year's earned badges, newest first, unseen ones on their own
/// tiles, or the empty note; arrows step between years.
class KivoWeeklyEventsBadgesScreenElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoWeeklyEventsBadgesScreenElements, KivoMultiLayoutElementBase)
  public:
    Ref<RectTransform> badgeScreenEmptyContainer;
    Ref<Label> badgeScreenEmptyText;
    Ref<KivoButton> badgePageLeftArrowButton;
    Ref<KivoButton> badgePageRightArrowButton;
    Ref<Label> badgeScreenYearText;
    Ref<RectTransform> badgeScreenTilesContainer;
    Ref<ScrollView> badgeScreenScrollRect;
    Ref<KivoEventBadgeTile> badgeScreenTile;
    std::vector<Ref<KivoEventBadgeTile>> badgeScreenTiles;
    Ref<KivoEventBadgeTile> badgeScreenNewTile;
    std::vector<Ref<KivoEventBadgeTile>> badgeScreenNewTiles;
    Ref<RectTransform> badgeScreenWithBadgesContainer;
    Ref<KivoTMPButton> buttonClose;
    Ref<RectTransform> topMaskRect;
    Ref<RectTransform> bottomMaskRect;

    void SetBadgePageYearShown(const DateTime& year, KivoWeeklyEventsManager& eventsManager);
    /// The masks over the unsafe bands, and the list back at its top.
    void FitToSafeArea();

  private:
    KivoEventBadgeTile* TakeTile(std::vector<Ref<KivoEventBadgeTile>>& made, size_t& used,
                                 const Ref<KivoEventBadgeTile>& tileTemplate);
};

/// The weekly badges collection by year. The UI manager makes it once and shows it again on the
/// current event's year each time.
class KivoWeeklyEventsBadgesScreenController : public KivoMultiLayoutUI<KivoWeeklyEventsBadgesScreenElements>,
                                               public KivoIPresentableUIView,
                                               public KivoIDimmableView,
                                               public KivoIPopup {
    CORVANE_OBJECT(KivoWeeklyEventsBadgesScreenController, Behaviour)
  public:
    DateTime badgePageYearShown;
    Ref<KivoBackgroundDimmer> _dimmer;

    KivoWeeklyEventsManager* eventsManager() const;
    void Configure();
    void SetBadgePageYearShown(const DateTime& year);
    void HandleCloseButtonClicked();

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
