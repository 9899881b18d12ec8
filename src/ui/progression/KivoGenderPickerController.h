/*
 * Declares the picker as a controller over one elements object per layout. The layouts own the
 * buttons and know only a delegate; the controller owns the outward callback, so whoever asked the
 * question deals with a single object whichever layout is showing. Back button and dimmer are
 * answered here in such a way that neither closes the view, which leaves HandleGenderPicked as the
 * way out.
 */
#pragma once
#include "core/player/KivoPlayerProfile.h"
#include "engine/base/Delegate.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "util/localization/LocString.h"

class CanvasGroup;
class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of the gender picker: a text and a picture button for each wording of the titles.
class KivoGenderPickerElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoGenderPickerElements, KivoMultiLayoutElementBase)
  public:
    Ref<CanvasGroup> showHideCanvasGroup;
    // Assigned by the controller's Init before the layout's own Init. While it is unset, a press
    // is ignored.
    Delegate<void(KivoGender)> genderPicked;
    Ref<KivoTMPButton> buttonFemale;
    Ref<KivoTMPButton> buttonImageFemale;
    Ref<KivoTMPButton> buttonMale;
    Ref<KivoTMPButton> buttonImageMale;
    // Shown on the text buttons until a valid title wording replaces them; the picture buttons get
    // no text.
    LocString defaultLocKeyFemale;
    LocString defaultLocKeyMale;

    void Init();
    void SetButtonFemaleText(const LocString& text) { SetButtonText(buttonFemale.get(), text); }
    void SetButtonMaleText(const LocString& text) { SetButtonText(buttonMale.get(), text); }
    void GenderFemalePicked();
    void GenderMalePicked();

  private:
    static void SetButtonText(KivoTMPButton* button, const LocString& text);
};

/// Asks once which wording of the titles the player wants; only a pick closes it.
class KivoGenderPickerController : public KivoMultiLayoutUI<KivoGenderPickerElements>,
                                   public KivoIPresentableUIView,
                                   public KivoIDimmableView,
                                   public KivoIPopup {
    CORVANE_OBJECT(KivoGenderPickerController, Behaviour)
  public:
    Ref<KivoBackgroundDimmer> bgDim;
    // Read at the moment of the pick, so it can be set before or after Init.
    Delegate<void(KivoGender)> genderPickedCallback;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetGenderPickedCallback(Delegate<void(KivoGender)> callback) { genderPickedCallback = std::move(callback); }
    void HandleGenderPicked(KivoGender gender);

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    /// A picker is made for one question: it goes once it has been dismissed.
    void ViewWasDismissed() override;
    // Reports the press as handled without doing anything, so the question can't be skipped with
    // the back button.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    // Goes with the back button: a tap beside the picker must not close it unanswered, hence the
    // empty handler below.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
