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

/// One layout of the end-of-week popup: the tier the user now stands in, where the user finished,
/// and light and confetti for a promotion.
class TavoLeaguesChampionsPromotionElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesChampionsPromotionElement, Behaviour)
  public:
    using Action = std::function<void()>;
    static constexpr int CONFETTI_BURST = 125;

    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Label> headerLabel;
    Ref<TavoLeaguesBadge> championTierBadge;
    Ref<Transform> godRaysEffectContainer;
    Ref<Label> championsPlacementText;
    Ref<Label> championsNewTierText;
    Ref<ParticleSystem> confettiParticles;
    Ref<KivoTMPButton> nextButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    /// `playerPlacement` is the rank the user finished the week on, from 1.
    void Init(int playerPlacement, bool shouldPromote, Action dismissAction);
    void EmitCelebrationConfettiParticles();
    void SetHeaderLabel(std::string_view text);
    void SetChampionsNewTierLabel(std::string_view text);
    void SetChampionsNewTierTextActive(bool active);
    void SetGodraysEffectsContainerActive(bool active);
    void SetChampionsPlacementLabel(std::string_view text);
    void SetNextButtonLabel(std::string_view text);
    /// Adds to what the button already does.
    void SetNextButtonCallback(Action action);
};

/// Tells the user how a champions week ended: promoted, or where the user finished. Its completion
/// runs once, as it closes; it destroys itself once gone.
class TavoLeaguesChampionsTimeEndedController : public KivoMultiLayoutUI<TavoLeaguesChampionsPromotionElement>,
                                                public KivoIPresentableUIView,
                                                public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesChampionsTimeEndedController, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> bgDim;
    Action onCompletion;

    using KivoMultiLayoutUI::Init;
    void Init(int playerPlacement, bool shouldPromote, Action argOnCompletion);
    void Dismiss();

    void HandleScreenSizeChanged(const KivoLayout& layout) override {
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
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override {}
};
