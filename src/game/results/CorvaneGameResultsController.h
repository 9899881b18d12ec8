#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "game/results/CorvaneGameResultsElements.h"
#include "ui/views/KivoMultiLayoutUI.h"

class KivoBackgroundDimmer;
class TavoDynamicEventResultsBannerController;

/// The end of a game: final scores, the winners' trophy and the way on to the next game.
class CorvaneGameResultsController : public KivoMultiLayoutUI<CorvaneGameResultsElements>,
                                     public KivoIPresentableUIView,
                                     public KivoIDimmableView {
    CORVANE_OBJECT(CorvaneGameResultsController, Behaviour)
  public:
    static constexpr float GAME_RESULTS_TRAY_SMALL_PHONE_CUTOFF = 1.732f;

    Ref<KivoBackgroundDimmer> bgDim;
    bool displayedInEndGameFlow = false;
    /// The dynamic event's banner; none while no event with a results banner runs.
    Ref<TavoDynamicEventResultsBannerController> specialEventBanner;
    bool pendingEventBannerAnimations = false;

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

    void SetDisplayContext(bool isDisplayingInEndGameFlow);
    void SetPodiumAnimationCompleteAction(std::function<void()> action);
    void OnPageButtonDown(bool isLeftButtonPressed);
    void OnRematchButton();
    void PlayRematchAnimations();
    void DoEventBannerAnimationIfNeeded(std::function<void()> callback);
    void PlayPersistentGameResultsEmote(int emoteID);
    void ClearAllPersistentGameResultsEmote(bool cancelImmediately);
    bool ShouldCrossPromoTrayBeShown();
    void RecenterVerticallyInAvailableSpace();
    void Dismiss(bool animate);

  private:
    void InitResultsInfo();
    /// A jigsaw week's section takes the podium's place when the game's last round brought pieces.
    void ConfigureJigsawResults();
    /// Pushes the banner and runs its content's animations once it is in, then `callback`.
    void PushEventBanner(std::function<void()> callback);
    void DismissEventBanner();
};
