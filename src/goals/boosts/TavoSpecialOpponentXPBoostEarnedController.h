#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoCountdownTimer;
class KivoTMPButton;
class Label;
class TavoLeaguesGenericTravelAnimationBadge;

/// One layout of the experience-boost popup: its texts, its panel and the badge that flies into the
/// progression bar. The badge flies once per popup, however often close or back is pressed.
class TavoSpecialOpponentXPBoostEarnedElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoSpecialOpponentXPBoostEarnedElement, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<KivoTMPButton> closeButton;
    Ref<Label> doubleXPPopupHeaderText;
    Ref<Label> doubleXPPopupBodyText;
    Ref<TavoLeaguesGenericTravelAnimationBadge> boostBadge;
    Ref<Node> popupBody;
    Action closeAction;
    Action completionAction;

    void Populate(Action completion, Action close, const std::optional<std::string>& alternateText);
    void AnimateBoostToProgressionBar(bool skip);
    void PlayXPBoostEarnedAnimationsFromCloseButtonPressed();
    void OnViewWasShown(bool skip);
    void OnViewWillBeDismissed() {}
    bool hasAnimated() const { return hasAnimated_; }

  private:
    static void Arrive(TavoLeaguesGenericTravelAnimationBadge* badge, const Action& completion);
    bool hasAnimated_ = false;
    Shared<KivoCountdownTimer> travelTimer_;
};

/// Tells the user they earned double experience for a while; the boost starts when its badge reaches
/// the bar. The first award waits on the user; later ones go straight to the flight.
class TavoSpecialOpponentXPBoostEarnedController : public KivoMultiLayoutUI<TavoSpecialOpponentXPBoostEarnedElement>,
                                                   public KivoIPresentableUIView,
                                                   public KivoIDimmableView {
    CORVANE_OBJECT(TavoSpecialOpponentXPBoostEarnedController, Behaviour)
  public:
    using Action = std::function<void()>;

    bool skipToAnimation = false;
    Ref<KivoBackgroundDimmer> bgDim;

    void Populate(Action completion, bool skip, const std::optional<std::string>& alternateText);

    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    /// The award waits on its button; a tap beside it does nothing.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
