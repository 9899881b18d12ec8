/*
 * Declares the promotion popup as a controller plus one element per layout. The element shows the
 * texts, badge and confetti and stores the action behind its next button; the controller owns the
 * continuation and supplies the actions that close the popup. Presentation questions are answered
 * by whichever layout is displayed.
 */
#pragma once
#include <functional>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;
class ParticleSystem;
class TavoLeaguesBadge;

/// One layout of the promotion popup: the new tier's badge and title, and confetti.
class TavoLeaguesPromotionElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesPromotionElement, Behaviour)
  public:
    using Action = std::function<void()>;
    // The number of particles requested in a single burst, the same for all layouts.
    static constexpr int CONFETTI_BURST = 125;

    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Label> headerLabel;
    Ref<Label> leagueInfoLabel;
    Ref<Label> optionalLeagueDescriptionLabel;
    Ref<TavoLeaguesBadge> holletLeaguesBadge;
    Ref<ParticleSystem> confettiParticles;
    Ref<KivoTMPButton> nextButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void Init(Action dismissAction);
    void EmitCelebrationConfettiParticles();
    void SetOptionalLeaguePointsLabel(int leaguesTier);
    void SetNextButtonCallback(Action action);
    void SetHeaderLabel(std::string_view text);
    void SetLeagueInfoLabel(std::string_view text);
    void SetNextButtonLabel(std::string_view text);
    void HandleNextButtonClicked();

  private:
    // Empty until Init or SetNextButtonCallback fills it. A new callback replaces the old one, so
    // only the latest runs on a click.
    Action nextAction_;
};

/// Congratulates the user on a new tier; its continuation runs once, as it closes.
class TavoLeaguesPromotionController : public KivoMultiLayoutUI<TavoLeaguesPromotionElement>,
                                       public KivoIPresentableUIView,
                                       public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesPromotionController, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> bgDim;
    // Holds the caller's follow-up from Init until the popup starts to close, and is then emptied.
    Action onCompletion;

    using KivoMultiLayoutUI::Init;
    // Declaring an Init here hides the base class's functions of that name, and the
    // using-declaration above brings them back. Without it, the layout setup could not be called
    // through this class.
    void Init(Action argOnCompletion);
    void Dismiss();

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
        // The qualified name calls the base version directly. An unqualified call would reach this
        // override again and recurse without end.
        KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    // Fixed to true, so a tap beside the popup may close it, whereas the hub reads this choice
    // from a field that defaults to false.
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override {}
};
