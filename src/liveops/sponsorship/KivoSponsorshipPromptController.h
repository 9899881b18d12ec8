#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoTMPButton;
struct KivoSponsorshipPromptConfig;

/// One layout of a sponsor's prompt: the call to action and the close button.
class KivoSponsorshipPromptElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoSponsorshipPromptElements, KivoMultiLayoutElementBase)
  public:
    using CTAAction = Delegate<void()>;
    using CloseAction = Delegate<void(const std::string&)>;

    Ref<KivoTMPButton> ctaButton;
    Ref<KivoTMPButton> closeButton;
    Multicast<void()> onCTAButtonPressed;
    /// Hears the close button's name for analytics.
    Multicast<void(const std::string&)> onCloseButtonPressed;

    void Configure(const KivoSponsorshipPromptConfig& config);
    /// Registered once however often it is called.
    void RegisterForCTAButtonPressed(CTAAction action);
    void RegisterForCloseButtonPressed(CloseAction action);
    void ClearAllButtonCallbacks();

  private:
    std::string closeButtonName;
    void RaiseCTA();
    void RaiseClose();
};

/// A sponsor's one-time prompt, over a dimmer on every device. Only its buttons close it; the
/// sponsorship manager decides what they do.
class KivoSponsorshipPromptController : public KivoMultiLayoutUI<KivoSponsorshipPromptElements>,
                                        public KivoIPresentableUIView,
                                        public KivoIDimmableView,
                                        public KivoIPopup {
    CORVANE_OBJECT(KivoSponsorshipPromptController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> _dimmer;

    void Configure(const KivoSponsorshipPromptConfig& config);
    void RegisterForCTAButtonPressed(KivoSponsorshipPromptElements::CTAAction action);
    void RegisterForCloseButtonPressed(KivoSponsorshipPromptElements::CloseAction action);
    void ClearAllButtonCallbacks();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override { ClearAllButtonCallbacks(); }
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
