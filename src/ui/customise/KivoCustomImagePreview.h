#pragma once
#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AspectRatioFitter;
class Button;
class RawImage;
class Texture;
class KivoBackgroundDimmer;
class KivoTMPButton;
class KivoCustomImageRepositionerController;

/// One layout of the custom-photo preview: the photo as a portrait and as a landscape screen
/// would show it, each a button that opens the repositioner, with cancel and accept.
class KivoCustomImagePreviewElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoCustomImagePreviewElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    using RepositionAction = std::function<void(LayoutOrientations)>;

    Ref<KivoTMPButton> cancelButton;
    Ref<KivoTMPButton> acceptButton;
    Ref<RawImage> portraitImage;
    Ref<AspectRatioFitter> portraitFitter;
    Ref<Button> portraitImageButton;
    Ref<RawImage> landscapeImage;
    Ref<AspectRatioFitter> landscapeFitter;
    Ref<Button> landscapeImageButton;
    RepositionAction onRepositionPressed;

    void Configure(const Shared<Texture>& image, Action cancel, RepositionAction reposition, Action accept);
    /// Each frame takes the screen's shape in its orientation.
    void SetAspectRatioForPreviews();
    void UpdateImageTransformations(const KivoImagePickerCropTransformation& portrait,
                                    const KivoImagePickerCropTransformation& landscape);
    void CleanupRawImages();

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override { CleanupRawImages(); }

  private:
    void Reposition(LayoutOrientations orientation);
};

/// Frames a picked photo as the custom background: both orientations side by side, either one
/// opened full screen to move, zoom and turn it; accept hands the two crops on. Files are never
/// written here.
class KivoCustomImagePreviewController : public KivoMultiLayoutUI<KivoCustomImagePreviewElements>,
                                         public KivoIPresentableUIView,
                                         public KivoIDimmableView,
                                         public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoCustomImagePreviewController, Behaviour)
  public:
    using Action = std::function<void()>;
    using AcceptAction = std::function<void(const KivoImagePickerCropTransformation& portrait,
                                            const KivoImagePickerCropTransformation& landscape)>;

    Action onCancelButtonPressed;
    AcceptAction onAcceptButtonPressed;
    Shared<Texture> customImage;
    KivoImagePickerCropTransformation portraitTransformation;
    KivoImagePickerCropTransformation portraitWorkingTransformation;
    KivoImagePickerCropTransformation landscapeTransformation;
    KivoImagePickerCropTransformation landscapeWorkingTransformation;
    Vector2 cachedPortraitSize;
    Vector2 cachedLandscapeSize;
    bool portraitRepositionShown = false;
    bool landscapeRepositionShown = false;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Configure(const Shared<Texture>& image, AcceptAction onAccept, Action onCancel);
    void OnAcceptButtonPressed();
    void OnCancelButtonPressed();
    void OnRepositionPressed(LayoutOrientations orientation);
    void UpdatePortraitTransformation(const KivoImagePickerCropTransformation& t);
    void UpdateLandscapeTransformation(const KivoImagePickerCropTransformation& t);
    void UpdateImageTransformations();
    void CleanupCallbacks();

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    /// The layout for the new shape is shown with its frames in that shape's proportions.
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override { return true; }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void CloseRepositioner();
    Ref<KivoCustomImageRepositionerController> repositioner_;
};
