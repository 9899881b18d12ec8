#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "engine/ui/controls/InputField.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/assets/KivoAsset.h"

class Button;
class CanvasGroup;
class Graphic;
class Image;
class Label;
class LayoutElement;
class Material;
class Node;
class RawImage;
class RenderTarget;
class Sprite;
class Texture;
class Toggle;
class VideoPlayer;
class KivoTMPButton;
class KivoTimerBase;
class KivoMessageBoxController;

/// The look of one button colour: background, label colour and label material.
struct KivoMessageBoxButtonStyle {
    CORVANE_STRUCT(KivoMessageBoxButtonStyle)
  public:
    Shared<Sprite> sprite;
    Color textColor = Color::white();
    Shared<Material> textMaterial;
};

/// Button looks per colour, for phone and for tablet layouts.
class KivoMessageBoxButtonStyleData : public DataAsset {
    CORVANE_OBJECT(KivoMessageBoxButtonStyleData, DataAsset)
  public:
    std::vector<KivoMessageBoxButtonStyle> phoneStyles;
    std::vector<KivoMessageBoxButtonStyle> tabletStyles;
    /// Sizes both lists to one entry per colour.
    void Initialize();
    /// Null when the list holds no entry for that colour.
    const KivoMessageBoxButtonStyle* styleForColor(int32_t argColor, bool argTablet) const;
};

/// One layout of the message box: its objects, and the per-layout half of every builder call.
class KivoMessageBoxElements : public Behaviour, public KivoIMultiLayoutElement, public PointerClickHandler {
    CORVANE_OBJECT(KivoMessageBoxElements, Behaviour)
  public:
    using Action = std::function<void()>;

    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Label> titleText;
    Ref<RawImage> mainImage;
    Ref<Label> mainText;
    float mainTextMaxHeight = 0;
    Ref<LayoutElement> mainTextMaxHeightLayoutElement;
    Ref<Node> secondaryTextGroup;
    Ref<Label> secondaryTextBold;
    Ref<Label> secondaryTextGrey;
    Ref<Toggle> checkBoxToggle;
    Ref<Label> checkBoxText;
    Ref<Node> textLinkGroup;
    Ref<Label> textLinkText;
    Color defaultTextLinkColor{0.098f, 0.2f, 0.3607f, 1};
    Ref<Button> textLinkButton;
    Ref<Label> inputErrorText;
    Ref<InputField> inputField;
    Ref<KivoTMPButton> button1;
    Ref<KivoTMPButton> button2;
    Ref<Node> defaultBackground;
    Ref<Node> blueThemeBackground;
    Color defaultTextColor{25 / 255.0f, 51 / 255.0f, 92 / 255.0f, 1};
    Color blueThemeTextColor{1, 1, 1, 1};
    Ref<Node> godRays;
    Ref<Node> dotBlur;
    Action textLinkClickAction;
    Action button1ClickAction;
    Action button2ClickAction;
    bool dismissOnTextLinkClick = true;
    bool dismissOnButton1Click = true;
    bool dismissOnButton2Click = true;
    bool handleTouchOnText = false;
    std::map<std::string, Action> textLinkActions;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void Init();
    void SetTitle(std::string_view title);
    /// Shows and sets the body and lays it out; false when there was nothing to lay out. Without
    /// `updateCanvases` the caller updates the canvases before the next frame.
    bool SetMainText(std::string_view text, bool updateCanvases = true);
    void SetMainTextSpriteAsset(const Shared<Sprite>& asset);
    bool PerformTextLayout(bool updateCanvases = true);
    void SetSecondaryText(std::string_view boldText, std::string_view greyText);
    void SetSecondaryGreyText(std::string_view greyText);
    void SetImage(const Shared<Texture>& texture);
    void SetImageMaterial(const Shared<Material>& material);
    void ChangeImageSize(bool isRectangleImage, float portraitMultiplier, float landscapeMultiplier);
    void SetCheckBox(std::string_view labelText, bool isChecked);
    void SetTextLink(std::string_view linkText, Action onClickAction, Color color);
    void SetButton1(std::string_view labelText, Action onClickAction, const KivoMessageBoxButtonStyle* style);
    void SetButton2(std::string_view labelText, Action onClickAction, const KivoMessageBoxButtonStyle* style);
    void SetButton1Active(bool active);
    void SetButton2Active(bool active);
    void SetButton1Interactable(bool interactable);
    void SetButton2Interactable(bool interactable);
    void SetInputFieldActive(bool active);
    void SetInputErrorText(std::string_view text);
    void SetInputErrorTextActive(bool active);
    void SetBlueTheme(bool isBlueTheme);
    void GodRaysEnabled(bool enabled);
    void DotBlurEnabled(bool enabled);
    void EnableTouchOnTextLinks(const std::map<std::string, Action>& actions);
    void SetDismissOnTextLinkClick(bool value) { dismissOnTextLinkClick = value; }
    Label* GetMainTextObject() const { return mainText.get(); }

    void OnButton1Clicked();
    void OnButton2Clicked();
    void OnTextLinkClicked();
    void OnPointerClick(PointerEvent& e) override;

  protected:
    void OnDestroyed() override;

  private:
    /// Shows and styles a button, hooking the handler once however often it is set.
    void SetButton(KivoTMPButton* button, std::string_view label, void (KivoMessageBoxElements::*handler)(),
                   const KivoMessageBoxButtonStyle* style);
    void DismissOwner();
    /// Sizes the picture to its own shape inside the image box, so that it is never squeezed.
    void FitImage();

    float authoredFontSize_ = 0;
    /// The title's own colour while the blue theme gives it the theme's text colour.
    std::optional<Color> titleColourOutsideBlue_;
    /// The box the picture fits into: as authored, or as the last size change asked; unset until needed.
    Vector2 imageBox_;
    Shared<KivoTimerBase> layoutTimer_;
};

/// The one generic message box: built by chained calls, pushed on the view stack, and destroyed
/// after its dismissal. Every call reaches every layout, so a rotation shows the same content.
class KivoMessageBoxController : public KivoMultiLayoutUI<KivoMessageBoxElements>, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoMessageBoxController, Behaviour)
  public:
    using Action = std::function<void()>;
    enum class ButtonColor : int32_t { Blue = 0, Green = 1, Red = 2, Grey = 3, Gold = 4 };
    static constexpr int BUTTON_COLOR_COUNT = 5;

    static constexpr float ALPHA_FADE_DURATION = 0.25f;
    static constexpr float DIM_ALPHA_IN_DURATION = 0.12f;
    static constexpr float DIM_ALPHA_OUT_DURATION = 0.25f;
    static constexpr float DEFAULT_IMAGE_MULTIPLIER_PORTRAIT = 1.3f;
    static constexpr float DEFAULT_IMAGE_MULTIPLIER_LANDSCAPE = 0.7f;

    Ref<Graphic> background;
    Shared<KivoMessageBoxButtonStyleData> buttonStyleData;
    std::string imageFilePath = "Resources/Images";
    Ref<CanvasGroup> rootGroup;
    bool isCancelable = true;
    Action cancelAction;
    Action onDismissedAction;
    Action onDismissedCompleteAction;
    /// The picture loaded by name or passed in; the box holds it until it is replaced or dismissed.
    std::unique_ptr<KivoAsset<Texture>> imageAsset;
    /// The player among the box's children that an animated picture plays through.
    Ref<VideoPlayer> animatedImageVideoPlayer;
    /// What the animated picture is drawn into: made once, its buffers freed while the box is
    /// disabled, destroyed with the box.
    Shared<RenderTarget> animatedImageRenderTexture;

    // ---- multi-layout
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    // ---- builder
    KivoMessageBoxController& SetTitle(std::string_view title);
    KivoMessageBoxController& SetMainText(std::string_view text);
    KivoMessageBoxController& SetMainTextSpriteAsset(const Shared<Sprite>& asset);
    KivoMessageBoxController& SetSecondaryText(std::string_view boldText, std::string_view greyText);
    KivoMessageBoxController& SetSecondaryGreyText(std::string_view greyText);
    /// A picture under `imageFilePath`; ".png" when the name has no extension.
    KivoMessageBoxController& SetImage(std::string_view imageName);
    /// A picture the box keeps and lets go of after its dismissal.
    KivoMessageBoxController& SetImageAsset(std::unique_ptr<KivoAsset<Texture>> asset);
    /// A picture the caller keeps.
    KivoMessageBoxController& SetImage(const Shared<Texture>& texture);
    KivoMessageBoxController& SetAnimatedImage(std::string_view argAnimPath);
    KivoMessageBoxController& SetImageMaterial(const Shared<Material>& material);
    void ChangeImageSize(bool isRectangleImage = false, float portraitMultiplier = DEFAULT_IMAGE_MULTIPLIER_PORTRAIT,
                         float landscapeMultiplier = DEFAULT_IMAGE_MULTIPLIER_LANDSCAPE);
    KivoMessageBoxController& SetCheckBox(std::string_view labelText, bool isChecked);
    KivoMessageBoxController& SetTextLink(std::string_view linkText, Action onClickAction);
    KivoMessageBoxController& SetTextLink(std::string_view linkText, Action onClickAction, Color color);
    KivoMessageBoxController& SetButton1(std::string_view labelText, Action onClickAction,
                                         ButtonColor color = ButtonColor::Blue);
    KivoMessageBoxController& SetButton1(std::string_view labelText, std::string_view analyticsPopupName,
                                         std::string_view analyticsButtonName, Action onClickAction,
                                         ButtonColor color = ButtonColor::Blue);
    KivoMessageBoxController& SetButton2(std::string_view labelText, Action onClickAction,
                                         ButtonColor color = ButtonColor::Blue);
    KivoMessageBoxController& SetButton2(std::string_view labelText, std::string_view analyticsPopupName,
                                         std::string_view analyticsButtonName, Action onClickAction,
                                         ButtonColor color = ButtonColor::Blue);
    void SetButton1Active(bool active);
    void SetButton2Active(bool active);
    void SetButton1Interactable(bool interactable);
    void SetButton2Interactable(bool interactable);
    void SetButton2Badge(std::string_view badgeResourcePath);
    KivoMessageBoxController& SetDismissOnButton1Click(bool value);
    KivoMessageBoxController& SetDismissOnButton2Click(bool value);
    void SetInputField(InputContentType contentType, std::function<void(const std::string&)> onValueChanged = {});
    void SetInputFieldCustomValidation(std::function<char32_t(const std::string&, int, char32_t)> validator);
    /// Told when typing left the field as it was: a refused character, or the limit reached.
    void SetInputFieldRefusedCallback(std::function<void(InputRefusal, char32_t)> onRefused);
    void SetInputFieldActive(bool active);
    void SetInputFieldText(std::string_view text, bool invokeOnValueChanged = false);
    void SetInputFieldCharacterLimit(int count);
    void SetInputErrorText(std::string_view text);
    void SetInputErrorTextActive(bool active);
    void SetBlueTheme(bool argIsBlueTheme = false);
    void GodRaysEnabled(bool enabled);
    void DotBlurEnabled(bool enabled);
    void EnableTouchOnTextLinks(const std::map<std::string, Action>& actions);
    KivoMessageBoxController& SetCancelable(bool value);
    KivoMessageBoxController& SetCancelAction(Action action);
    KivoMessageBoxController& SetOnDismissedAction(Action action);
    KivoMessageBoxController& SetOnDismissedCompleteAction(Action action);

    // ---- queries
    bool IsChecked() const;
    std::string GetInputFieldText() const;
    Vector2 GetMainImageSizeForLayout(int32_t argDeviceToFind) const;
    const KivoMessageBoxButtonStyle* GetButtonStyleForColor(ButtonColor color,
                                                            const KivoMessageBoxElements& layout) const;
    void Dismiss();

    // ---- view hooks
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    /// Keeps the box clear of the bands of a screen it stands over.
    void DoUpdate(KivoTimeVals timeVals) override;

    /// Keeps the frame-rate limiter off while the animated picture plays.
    bool MessageBoxFrameRateBlocker() const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void ReleaseImage();
    void OnVideoPrepared(VideoPlayer& player);
    void SetFrameRateBlocker(bool on);
    bool blockerRegistered_ = false;
    void OnCheckBoxChanged(bool value);
    void OnInputChanged(KivoMessageBoxElements* source, const std::string& text);
    std::function<void(const std::string&)> inputValueChanged_;
    // The answers as they stood when the box began to close: a button's action runs after that and
    // its layouts may be gone by then.
    bool answered_ = false;
    std::string answeredInputText_;
    bool answeredChecked_ = false;
};
ENUM_NAMES(KivoMessageBoxController::ButtonColor, Blue, Green, Red, Grey, Gold)
