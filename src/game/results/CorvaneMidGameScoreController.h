/*
 * Declares a popup made of several layouts, where one controller drives an element per layout. The
 * controller implements the presentable and dimmable view interfaces and forwards content to the
 * elements, which hold references to the widgets and write to them. Init comes before
 * ConfigureScoreInfo, and the reward subscription made in the element's Init is released by
 * StopListeningForRewards when the view starts to close.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

// Forward declarations suffice for the Ref members here; the source file includes the full types
// where it calls into them.
class Label;
class RectTransform;
class KivoBackgroundDimmer;
class KivoTMPButton;
class CorvaneTeam;
class CorvaneTeamScoreBox;
class TavoResultsHeaderView;
class TavoUnlockableReward;

/// One layout of the mid-game score popup.
class CorvaneMidGameScoreElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneMidGameScoreElement, KivoMultiLayoutElementBase)
  public:
    Ref<TavoResultsHeaderView> headerView;
    Ref<KivoTMPButton> closeButton;
    Ref<Label> scoringMessage;
    Ref<CorvaneTeamScoreBox> allyTeam;
    Ref<CorvaneTeamScoreBox> opponentTeam;
    // Index 0 is the leaders' place and index 1 the other team's, so the order of the entries
    // matters.
    std::vector<Ref<RectTransform>> scoreBoxPositions;

    void Init();
    void SetScoringMessage(const std::string& text);
    void SetButtonCloseCallback(std::function<void()> action);
    /// Boxes, avatars and order: the leaders stand first, the user's side on a tie.
    void SetTeamData(CorvaneTeam* allyTeamData, CorvaneTeam* opponentTeamData, bool hideScore);
    // Counterpart of Init: each subscribed element needs this call before it is destroyed.
    void StopListeningForRewards();
    /// The user's avatar shows the trophy held now, however the change came.
    void OnPlayerRewardsChanged(TavoUnlockableReward* reward, bool unlocked);
};

/// The score popup the user opens from the table during a game.
class CorvaneMidGameScoreController : public KivoMultiLayoutUI<CorvaneMidGameScoreElement>,
                                      public KivoIPresentableUIView,
                                      public KivoIDimmableView {
    CORVANE_OBJECT(CorvaneMidGameScoreController, Behaviour)
  public:
    // May be unset, in which case dimmer() returns null.
    Ref<KivoBackgroundDimmer> bgDim;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void ConfigureScoreInfo(int roundNumber, int pointsToEndGame, CorvaneTeam* allyTeam, CorvaneTeam* opponentTeam);
    void Dismiss();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    // Names the layout base explicitly, so an update that arrives through the view interface
    // reaches the layouts.
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    // A tap on the dimmer takes the same route as the close button, so both closings run the same
    // teardown callbacks.
    void ViewDismissedByClickingDimmer() override { Dismiss(); }
};
