#pragma once
#include <functional>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/ui/RawImage.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AspectRatioFitter;
class CanvasGroup;
class Image;
class RectTransform;
class Texture;
class KivoBackgroundDimmer;
class KivoTMPButton;
class KivoTweenerBase;

/// The photo surface of the repositioner: one finger pans, two fingers (or the mouse wheel) zoom.
/// Amounts are handed on as fractions of the screen and quarters of an inch, nothing is applied here.
class KivoCustomImageView : public RawImage,
                            public PointerDownHandler,
                            public BeginDragHandler,
                            public DragHandler,
                            public ScrollHandler {
    CORVANE_OBJECT(KivoCustomImageView, RawImage)
  public:
    using OnScaleCB = Delegate<void(float)>;
    using OnPanCB = Delegate<void(Vector2)>;
    using OnPointerDownCB = Delegate<void()>;

    /// Zoom of one wheel notch, as the pinch amount of spreading the fingers that far.
    static constexpr float WHEEL_SCALE_STEP = 0.05f;

    OnScaleCB onScale;
    OnPanCB onPan;
    OnPointerDownCB onDown;

    void SetCallbacks(OnScaleCB scale, OnPanCB pan, OnPointerDownCB down);
    /// The pinch amount of one frame: positive when the fingers spread, in quarters of an inch.
    static float PinchAmount(Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1, float dpi);

    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent&) override {}
    void OnDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;

  protected:
    void OnUpdate() override;
};

/// One layout of the repositioner: the photo full screen, the card-back frame in card-back mode,
/// the first-use hint, and cancel, rotate and done.
class KivoCustomImageRepositionerElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoCustomImageRepositionerElements, KivoMultiLayoutElementBase)
  public:
    enum class RepositionerType : int32_t { Background = 0, CardBack = 1 };
    using DoneAction = std::function<void(const KivoImagePickerCropTransformation&)>;
    using Action = std::function<void()>;

    float MIN_SCALE_FACTOR = 0.01f;
    float MAX_SCALE_FACTOR = 2.5f;

    Ref<KivoCustomImageView> customImage;
    Ref<AspectRatioFitter> customImageFitter;
    Ref<Image> customCardBackFrame;
    Ref<CanvasGroup> ftueView;
    Ref<RectTransform> safeAreaContainer;
    Ref<KivoTMPButton> cancelButton;
    Ref<KivoTMPButton> doneButton;
    Ref<KivoTMPButton> rotateButton;

    DoneAction onDone;
    Action onCancel;
    Vector2 cachedScreenDimension{1, 1};
    Vector2 rotationScaleFactor{1, 1};
    Vector2 minMaxPan{0, 0};
    Vector4 minMaxScaling{0, 0, 0, 0};
    KivoImagePickerCropTransformation startingTransformation;
    KivoImagePickerCropTransformation workingTransformation;
    bool hasDismissedFTUEView = false;
    RepositionerType repositionerMode = RepositionerType::Background;

    void Configure(RepositionerType type, Vector2 size, const Shared<Texture>& image, bool showHint,
                   const KivoImagePickerCropTransformation& start, const KivoImagePickerCropTransformation& working,
                   DoneAction done, Action cancel);
    void CalculateMinMaxPanningValues();
    void UpdateMaterialProperties();
    void OnPan(Vector2 delta);
    void OnScale(float amount);
    void OnPointerDown();
    void OnRotateButtonPressed();
    void OnDoneButtonPressed();
    void OnCancelButtonPressed();
    void DismissFTUEView();
    void FitSafeArea();
    void CleanupImage();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    Shared<KivoTweenerBase> hintFade_;
};
ENUM_NAMES(KivoCustomImageRepositionerElements::RepositionerType, Background, CardBack)

/// Moves, zooms and turns a picked photo over the whole screen and answers the crop; in card-back
/// mode the crop is given in the terms of the card-shaped frame. Done and cancel each end it.
class KivoCustomImageRepositionerController : public KivoMultiLayoutUI<KivoCustomImageRepositionerElements>,
                                              public KivoIPresentableUIView,
                                              public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoCustomImageRepositionerController, Behaviour)
  public:
    using RepositionerType = KivoCustomImageRepositionerElements::RepositionerType;
    using DoneAction = KivoCustomImageRepositionerElements::DoneAction;
    using Action = KivoCustomImageRepositionerElements::Action;

    DoneAction onDoneCB;
    Action onCancelCB;
    bool prevMultiTouch = false;

    void Configure(RepositionerType type, Vector2 size, const Shared<Texture>& image, bool showHint,
                   const KivoImagePickerCropTransformation& start, const KivoImagePickerCropTransformation& working,
                   DoneAction done, Action cancel);
    void OnDoneButtonPressed(const KivoImagePickerCropTransformation& t);
    void OnCancelButtonPressed();
    bool ShouldBlockFrameRateLimiter() { return true; }

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override { return true; }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

  protected:
    void OnDestroyed() override;

  private:
    void RemoveBlocker();
    bool blockerRegistered_ = false;
};
