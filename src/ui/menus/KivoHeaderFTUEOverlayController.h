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

class Button;
class Image;
class Label;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class Transform;

/// One layout of the header highlight: a copy of the button's icon over the button, an arrow and
/// the explanation beside it.
class KivoHeaderFTUEOverlayElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoHeaderFTUEOverlayElements, Behaviour)
  public:
    using Callback = Delegate<void()>;
    enum class OverlayType : int32_t { Settings = 0, Leaderboard = 1, Calendar = 2 };

    static constexpr float SPACER_FLEXIBLE_WIDTH = 10000.0f;

    KivoLayout _layoutType;
    Ref<Button> backgroundButton;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<RectTransform> iconContainer;
    Ref<Image> icon;
    Ref<RectTransform> arrowTransform;
    Ref<Label> ftueLabel;
    Ref<LayoutElement> leftLabelSpacer;
    Ref<LayoutElement> rightLabelSpacer;
    Ref<LayoutGroup> labelLayoutGroup;
    float arrowVerticalOffset = 30;
    float labelLeadingOffset = 10;
    float labelTrailingOffset = 50;
    float phoneTextSize = 100;
    float tabletTextSize = 60;
    OverlayType lastOverlay = OverlayType::Settings;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void SetText(std::string_view text);
    /// Adds to the background button's listeners.
    void AddDismissCallback(Callback callback);
    void EnableSpecificOverlay(OverlayType type);
    /// Lays the overlay out for a target button's image.
    void LayOutFor(Image& target);

  protected:
    void OnDestroyed() override;

  private:
    void OnFloatingButtonRepositioned();
    void SubscribeToHeaderMoves();
    void UnsubscribeFromHeaderMoves();
    bool subscribed_ = false;
};
ENUM_NAMES(KivoHeaderFTUEOverlayElements::OverlayType, Settings, Leaderboard, Calendar)

/// Points at one header button with its icon, an arrow and a text; a tap behind runs the caller's
/// dismiss callback.
class KivoHeaderFTUEOverlayController : public KivoMultiLayoutUI<KivoHeaderFTUEOverlayElements>,
                                        public KivoIPresentableUIView,
                                        public KivoIUIView {
    CORVANE_OBJECT(KivoHeaderFTUEOverlayController, Behaviour)
  public:
    using Callback = Delegate<void()>;

    bool allowDismissCallback = true;

    // Ticked through the multi-layout base and as a displayed view alike.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void SetText(std::string_view text);
    void SetDismissCallback(Callback callback);
    void EnableSpecificOverlay(KivoHeaderFTUEOverlayElements::OverlayType type);

    void ViewWillBeShown() override { allowDismissCallback = false; }
    void ViewWasShown() override { allowDismissCallback = true; }
    void ViewWillBeDismissed() override { allowDismissCallback = false; }
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void OnScreenSizeChanged();
};
