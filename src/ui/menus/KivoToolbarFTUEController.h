/*
 * Declares the tap-through toolbar walkthrough: an elements type with one layout's widgets, and
 * the controller that keeps the current step, the two texts and the owner's callback. The owner
 * sets the callback and the darkening height from outside, while the taps themselves move the step
 * forward.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/localization/LocString.h"

class Button;
class Image;
class Label;
class Transform;

/// One layout of the toolbar walkthrough: the instruction, the tap area and the darkened part.
class KivoToolbarFTUEElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoToolbarFTUEElements, Behaviour)
  public:
    using Callback = Delegate<void()>;

    KivoLayout _layoutType;
    // The element shares ownership of the parameters, while the controller hands them out as a raw
    // pointer, so a caller must not keep that pointer beyond the element's life.
    Shared<KivoPresentationParams> presentationParams;
    Ref<Transform> presentationTarget;
    Ref<Label> instructionText;
    Ref<Button> targetTouchArea;
    Ref<Image> darkeningArea;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void SetDisplayText(std::string_view text);
    /// Replaces the tap area's listeners.
    void SetAdvanceAreaCallback(Callback callback);
    void SetDarkeningScreenHeight(float height);
};

/// A two-step walkthrough: the first tap hides the toolbar, the second brings it back and closes.
class KivoToolbarFTUEController : public KivoMultiLayoutUI<KivoToolbarFTUEElements>,
                                  public KivoIPopup,
                                  public KivoIPresentableUIView,
                                  public KivoIUIView {
    CORVANE_OBJECT(KivoToolbarFTUEController, Behaviour)
  public:
    using Callback = Delegate<void()>;
    enum class TutorialSteps : int32_t { Stage1 = 0, Stage2 = 1 };

    TutorialSteps _currentStep = TutorialSteps::Stage1;
    LocString textStage1;
    LocString textStage2;
    // Called after every handled tap, so twice in a full walkthrough. It may stay empty.
    Callback advanceCallback;

    TutorialSteps currentStep() const { return _currentStep; }

    // Ticked through the multi-layout base and as a displayed view alike.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void SetFTUEAdvancedCallback(Callback callback) { advanceCallback = std::move(callback); }
    void SetScreenDarkeningHeight(float screenY);
    void HandleTargetAreaTapped();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    // Answers true and does nothing else, so the back button neither advances the step nor closes
    // the view from here.
    bool HandleBackButtonPressed() override { return true; }
    // This and the target come from the displayed layout and are null while there is none.
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

  private:
    void DismissSelf();
};
// Lists the names in the order of the enum's values, so a new step has to be added in both places.
ENUM_NAMES(KivoToolbarFTUEController::TutorialSteps, Stage1, Stage2)
