#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionElements.h"
#include "ui/views/KivoMultiLayoutUI.h"

class KivoBackgroundDimmer;
class TavoLeaguesSeasonsBadgeArchives;
class TavoLeaguesSeasonsYearArchive;
class TavoLeaguesTravelAnimationLeaguesBadge;

/// The season badges of one year, twelve month tiles with arrows to the neighbouring years that hold
/// badges. Made once, as a full screen and as a popup, and reused: each showing opens the year asked
/// for, or the current one.
class TavoLeaguesBadgeCollectionController : public KivoMultiLayoutUI<TavoLeaguesBadgeCollectionElementsBase>,
                                             public KivoIPresentableUIView,
                                             public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesBadgeCollectionController, Behaviour)
  public:
    using Action = std::function<void()>;

    /// The year to open on the next showing; 0 or less for the current year.
    int preSelectedYear = 0;
    /// What the close button and the back key do.
    Action onBackButtonPressed;
    bool isCancellable = true;
    Shared<TavoLeaguesSeasonsYearArchive> currentYearSelection;
    Shared<TavoLeaguesSeasonsYearArchive> nextYearSelection;
    Shared<TavoLeaguesSeasonsYearArchive> previousYearSelection;

    /// The seasons manager's archives; none without seasons.
    static TavoLeaguesSeasonsBadgeArchives* archives();

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetCloseButtonVisible(bool visible);
    void LoadYear(const Shared<TavoLeaguesSeasonsYearArchive>& year);
    void SetOnBackButtonPressed(Action action) { onBackButtonPressed = std::move(action); }
    void OnBackButtonPressed();
    void SetupLeaguesBadgeTransitionAnimationForBadgeCollection(int year, int month,
                                                                TavoLeaguesTravelAnimationLeaguesBadge* animatedBadge,
                                                                Action onCompletion);

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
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

    Ref<KivoBackgroundDimmer> _dimmer;
};
