/*
 * Fills, shows and dismisses a message box that exists in several layouts at once, such as phone
 * and tablet. The controller is the face for callers: its chained setters pass each value to every
 * instanced layout, so a change of screen size finds the other layout already filled. A layout
 * applies the value to its own widgets and skips those it lacks. Clicks travel the other way, from
 * a layout's button to its stored action and, if flagged, to Dismiss on the controller. On
 * dismissal the controller records the answers, fades out, runs the dismissal actions and finally
 * destroys its node.
 */
#include "ui/views/KivoMessageBoxController.h"
#include "analytics/KivoAnalyticsManager.h"

#include <algorithm>
#include <filesystem>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/host/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/video/VideoPlayer.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoPopupPlacement.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT_STRUCT(KivoMessageBoxButtonStyle) {
    r.Field("sprite", &KivoMessageBoxButtonStyle::sprite);
    r.Field("textColor", &KivoMessageBoxButtonStyle::textColor);
    r.Field("textMaterial", &KivoMessageBoxButtonStyle::textMaterial);
}

REFLECT(KivoMessageBoxButtonStyleData) {
    r.Field("phoneStyles", &KivoMessageBoxButtonStyleData::phoneStyles);
    r.Field("tabletStyles", &KivoMessageBoxButtonStyleData::tabletStyles);
}

REFLECT(KivoMessageBoxElements) {
    r.OwnNode(false);
    r.Field("_layoutType", &KivoMessageBoxElements::_layoutType);
    r.Field("presentationTarget", &KivoMessageBoxElements::presentationTarget);
    r.Field("presentationParams", &KivoMessageBoxElements::presentationParams);
    r.Field("titleText", &KivoMessageBoxElements::titleText);
    r.Field("mainImage", &KivoMessageBoxElements::mainImage);
    r.Field("mainText", &KivoMessageBoxElements::mainText);
    r.Field("mainTextMaxHeight", &KivoMessageBoxElements::mainTextMaxHeight);
    r.Field("mainTextMaxHeightLayoutElement", &KivoMessageBoxElements::mainTextMaxHeightLayoutElement);
    r.Field("secondaryTextGroup", &KivoMessageBoxElements::secondaryTextGroup);
    r.Field("secondaryTextBold", &KivoMessageBoxElements::secondaryTextBold);
    r.Field("secondaryTextGrey", &KivoMessageBoxElements::secondaryTextGrey);
    r.Field("checkBoxToggle", &KivoMessageBoxElements::checkBoxToggle);
    r.Field("checkBoxText", &KivoMessageBoxElements::checkBoxText);
    r.Field("textLinkGroup", &KivoMessageBoxElements::textLinkGroup);
    r.Field("textLinkText", &KivoMessageBoxElements::textLinkText);
    r.Field("defaultTextLinkColor", &KivoMessageBoxElements::defaultTextLinkColor);
    r.Field("textLinkButton", &KivoMessageBoxElements::textLinkButton);
    r.Field("inputErrorText", &KivoMessageBoxElements::inputErrorText);
    r.Field("inputField", &KivoMessageBoxElements::inputField);
    r.Field("button1", &KivoMessageBoxElements::button1);
    r.Field("button2", &KivoMessageBoxElements::button2);
    r.Field("defaultBackground", &KivoMessageBoxElements::defaultBackground);
    r.Field("blueThemeBackground", &KivoMessageBoxElements::blueThemeBackground);
    r.Field("defaultTextColor", &KivoMessageBoxElements::defaultTextColor);
    r.Field("blueThemeTextColor", &KivoMessageBoxElements::blueThemeTextColor);
    r.Field("godRays", &KivoMessageBoxElements::godRays);
    r.Field("dotBlur", &KivoMessageBoxElements::dotBlur);
    r.Field("dismissOnTextLinkClick", &KivoMessageBoxElements::dismissOnTextLinkClick);
    r.Field("dismissOnButton1Click", &KivoMessageBoxElements::dismissOnButton1Click);
    r.Field("dismissOnButton2Click", &KivoMessageBoxElements::dismissOnButton2Click);
    r.Op("OnButton1Clicked", &KivoMessageBoxElements::OnButton1Clicked);
    r.Op("OnButton2Clicked", &KivoMessageBoxElements::OnButton2Clicked);
    r.Op("OnTextLinkClicked", &KivoMessageBoxElements::OnTextLinkClicked);
}

REFLECT(KivoMessageBoxController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoMessageBoxController::layoutPrefabs);
    r.Field("background", &KivoMessageBoxController::background);
    r.Field("buttonStyleData", &KivoMessageBoxController::buttonStyleData);
    r.Field("imageFilePath", &KivoMessageBoxController::imageFilePath);
    r.Field("isCancelable", &KivoMessageBoxController::isCancelable);
}

namespace {
// These helpers accept an empty reference, so the layout code can switch optional widgets without
// testing each one first.
void SetActive(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
template <class C>
void SetActive(const Ref<C>& c, bool on) {
    if (c) c->node().SetActive(on);
}
bool IsTabletLayout(const KivoLayout& layout) {
    return layout.IsDeviceMatch(static_cast<int32_t>(LayoutDevices::Tablet));
}
}  // namespace

// ---- style data

void KivoMessageBoxButtonStyleData::Initialize() {
    // Gives both lists one entry per button colour, since styleForColor uses the colour's number
    // as the index.
    phoneStyles.resize(KivoMessageBoxController::BUTTON_COLOR_COUNT);
    tabletStyles.resize(KivoMessageBoxController::BUTTON_COLOR_COUNT);
}

// Looks up a style by colour number in the list for the device. The pointer refers into the list
// and holds only while that list is not resized.
const KivoMessageBoxButtonStyle* KivoMessageBoxButtonStyleData::styleForColor(int32_t argColor, bool argTablet) const {
    const auto& list = argTablet ? tabletStyles : phoneStyles;
    // The sign is tested before the cast, as a negative number cast to size_t would become huge.
    // In a list of three entries, 2 gives the last style and 3 gives null.
    if (argColor < 0 || static_cast<size_t>(argColor) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(argColor)];
}

// ---- one layout

void KivoMessageBoxElements::Init() {
    // The picture stays hidden until SetImage supplies one.
    SetActive(mainImage, false);
    if (mainText) {
        // The authored size becomes the upper limit for auto-sizing. PerformTextLayout goes back
        // to this limit before it measures, so text that was shrunk once can grow again.
        authoredFontSize_ = mainText->fontSize();
        mainText->setMaxSize(authoredFontSize_);
    }
}

void KivoMessageBoxElements::SetTitle(std::string_view title) {
    if (titleText) titleText->setText(title);
}

// Returns whether a layout pass was begun, which tells the controller if the canvases need an
// update. Empty text changes nothing: the old body stays visible.
bool KivoMessageBoxElements::SetMainText(std::string_view text, bool updateCanvases) {
    if (text.empty() || !mainText) return false;
    SetActive(mainText, true);
    mainText->setText(text);
    return PerformTextLayout(updateCanvases);
}

void KivoMessageBoxElements::SetMainTextSpriteAsset(const Shared<Sprite>& asset) {
    if (asset && mainText) mainText->setSpriteSheet(SpriteSheet::Of(asset));
}

// Lays the body out in two steps: first at full font size with no height limit, then, after a
// short timer, with the limit applied if the text turned out too tall. Returns false when the
// layout has no body or no layout element to steer.
bool KivoMessageBoxElements::PerformTextLayout(bool updateCanvases) {
    if (!mainTextMaxHeightLayoutElement || !mainText) return false;
    // Undoes what an earlier pass may have capped; otherwise the text would be measured inside the
    // old limit and at the shrunken font size.
    mainTextMaxHeightLayoutElement->setPreferredHeight(-1);
    mainTextMaxHeightLayoutElement->setFlexibleHeight(1);
    mainText->setFontSize(mainText->maxSize());
    mainText->setAutoSize(false);
    if (updateCanvases) Canvas::ForceUpdateCanvases();
    // A new text or a new screen size may arrive while the last pass still waits. Its timer is
    // stopped so that only the newest pass applies a cap.
    if (layoutTimer_) layoutTimer_->Stop();
    // A moment later the body has its natural height: cap it and let it shrink to fit.
    auto timer = MakeShared<KivoCountdownTimer>(
        0.02f, KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
            layoutTimer_ = {};
            if (!mainText || !mainTextMaxHeightLayoutElement) return;
            // With a limit of 300, a body 420 high is held at 300 and auto-sized down to fit,
            // while one 200 high keeps its full font. A limit of 1 or less means no cap at all.
            if (mainTextMaxHeight > 1 && mainText->preferredHeight() > mainTextMaxHeight) {
                mainTextMaxHeightLayoutElement->setFlexibleHeight(-1);
                mainTextMaxHeightLayoutElement->setPreferredHeight(mainTextMaxHeight);
                mainText->setAutoSize(true);
            }
        }));
    // The member keeps the timer reachable, so that a later pass or OnDestroyed can stop it; the
    // callback clears it when it has run.
    layoutTimer_ = timer;
    timer->Start();
    return true;
}

void KivoMessageBoxElements::OnDestroyed() {
    if (layoutTimer_) layoutTimer_->Stop();
}

// Needs both texts: if either is empty, the group is left as it was. For the grey line alone there
// is SetSecondaryGreyText.
void KivoMessageBoxElements::SetSecondaryText(std::string_view boldText, std::string_view greyText) {
    if (boldText.empty() || greyText.empty()) return;
    SetActive(secondaryTextGroup, true);
    if (secondaryTextBold) {
        SetActive(secondaryTextBold, true);
        secondaryTextBold->setText(boldText);
    }
    if (secondaryTextGrey) {
        SetActive(secondaryTextGrey, true);
        secondaryTextGrey->setText(greyText);
    }
}

void KivoMessageBoxElements::SetSecondaryGreyText(std::string_view greyText) {
    if (greyText.empty()) return;
    if (secondaryTextGrey) {
        SetActive(secondaryTextGrey, true);
        secondaryTextGrey->setText(greyText);
    }
    // The group must be on for the grey line to be seen, and the bold line is switched off because
    // it may still hold text from an earlier call.
    if (secondaryTextGroup) {
        SetActive(secondaryTextGroup, true);
        SetActive(secondaryTextBold, false);
    }
}

// A null texture is ignored, so the picture shown before stays in place.
void KivoMessageBoxElements::SetImage(const Shared<Texture>& texture) {
    if (!texture || !mainImage) return;
    SetActive(mainImage, true);
    mainImage->setTexture(texture);
    FitImage();
}

// Sizes the picture to the largest rectangle of the texture's proportions that fits the layout's
// image box. The box itself is kept in imageBox_ and not altered, so the next picture is fitted to
// the full box and not to the space the last one used.
void KivoMessageBoxElements::FitImage() {
    if (!mainImage) return;
    auto* element = mainImage->GetComponent<LayoutElement>();
    auto* rect = mainImage->rectTransform();
    if (!element || !rect) return;
    // The box is read from the authored minimum sizes once, on first use, because the lines below
    // overwrite those very sizes.
    if (imageBox_.x <= 0 || imageBox_.y <= 0) imageBox_ = {element->minWidth(), element->minHeight()};
    Vector2 size = imageBox_;
    const Shared<Texture>& texture = mainImage->texture();
    // A texture without a size, or a box without one, would lead to a division by zero; the box is
    // then used as it is.
    if (texture && texture->width() > 0 && texture->height() > 0 && size.x > 0 && size.y > 0) {
        const float aspect = float(texture->width()) / float(texture->height());
        // A box wider than the picture limits it by height, otherwise by width. In a box of 200 by
        // 100, a square texture becomes 100 by 100 and one of 400 by 100 becomes 200 by 50.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
    }
    // Minimum and preferred sizes are set alike, so that the layout group can neither squeeze nor
    // widen the picture out of its proportions.
    element->setMinWidth(size.x);
    element->setMinHeight(size.y);
    element->setPreferredWidth(size.x);
    element->setPreferredHeight(size.y);
    rect->setSizeDelta(size);
}

void KivoMessageBoxElements::SetImageMaterial(const Shared<Material>& material) {
    if (mainImage) mainImage->setMaterial(material);
}

// Replaces the image box with one derived from its width alone: square, or twice as wide as high
// for a rectangle. The factor is chosen by this layout's own orientation, and anything other than
// landscape takes the portrait one.
void KivoMessageBoxElements::ChangeImageSize(bool isRectangleImage, float portraitMultiplier,
                                             float landscapeMultiplier) {
    if (!mainImage) return;
    const float m = _layoutType.orientation == static_cast<int32_t>(LayoutOrientations::Landscape) ? landscapeMultiplier
                                                                                                   : portraitMultiplier;
    auto* element = mainImage->GetComponent<LayoutElement>();
    auto* rect = mainImage->rectTransform();
    if (!element || !rect) return;
    // The box as last set, not the width a fitted picture left behind.
    const float w = imageBox_.x > 0 ? imageBox_.x : element->minWidth();
    // With a width of 100, a factor of 1.5 and a rectangle, the box becomes 300 by 150. That box
    // is the starting point of the next call, so factors multiply from call to call.
    const float width = w * m * (isRectangleImage ? 2.0f : 1.0f);
    const float height = w * m;
    imageBox_ = {width, height};
    element->setMinWidth(width);
    element->setMinHeight(height);
    rect->setSizeDelta({width, height});
    // A picture already shown was fitted to the old box and has to be fitted again; without one
    // the new box simply waits for SetImage.
    if (mainImage->texture()) FitImage();
}

void KivoMessageBoxElements::SetCheckBox(std::string_view labelText, bool isChecked) {
    if (labelText.empty() || !checkBoxToggle) return;
    SetActive(checkBoxToggle, true);
    // Set without notifying, so filling in the box does not run OnCheckBoxChanged for a value the
    // user did not choose.
    checkBoxToggle->SetIsOnWithoutNotify(isChecked);
    if (checkBoxText) checkBoxText->setText(labelText);
}

// Shows the link line and stores its action. Empty text leaves the former link and its action in
// place.
void KivoMessageBoxElements::SetTextLink(std::string_view linkText, Action onClickAction, Color color) {
    if (linkText.empty()) return;
    SetActive(textLinkGroup, true);
    if (textLinkText) {
        SetActive(textLinkText, true);
        textLinkText->setText(linkText);
        textLinkText->setColor(color);
    }
    textLinkClickAction = std::move(onClickAction);
    if (textLinkButton) {
        // Hooked once: a link set twice still runs its action once per tap.
        const Event<>::Listener handler(this, &KivoMessageBoxElements::OnTextLinkClicked);
        textLinkButton->onClick.RemoveListener(handler);
        textLinkButton->onClick.AddListener(handler);
    }
}

// Shared by both buttons: shows the button, dresses it in the style and hooks the click handler.
// With a null button or an empty label it does nothing, so a button not meant to appear keeps the
// state it has.
void KivoMessageBoxElements::SetButton(KivoTMPButton* button, std::string_view label,
                                       void (KivoMessageBoxElements::*handler)(),
                                       const KivoMessageBoxButtonStyle* style) {
    if (!button || label.empty()) return;
    button->node().SetActive(true);
    // A null style keeps the authored look. A style may also lack a sprite or a material, and then
    // only its text colour is applied.
    if (style) {
        if (auto* image = dynamic_cast<Image*>(button->targetGraphic.get()); image && style->sprite)
            image->setSprite(style->sprite);
    }
    if (button->label) {
        button->label->setText(label);
        if (style) {
            button->label->setColor(style->textColor);
            if (style->textMaterial) button->label->setMaterial(style->textMaterial);
        }
    }
    // Hooked once: a button set twice still runs its action once per tap.
    const Event<>::Listener listener(this, handler);
    button->onClick.RemoveListener(listener);
    button->onClick.AddListener(listener);
}

// The action is kept in a member and the click handler reads it there, so a new action takes
// effect without hooking the button anew. It is stored even when the label is empty.
void KivoMessageBoxElements::SetButton1(std::string_view labelText, Action onClickAction,
                                        const KivoMessageBoxButtonStyle* style) {
    button1ClickAction = std::move(onClickAction);
    SetButton(button1.get(), labelText, &KivoMessageBoxElements::OnButton1Clicked, style);
}

void KivoMessageBoxElements::SetButton2(std::string_view labelText, Action onClickAction,
                                        const KivoMessageBoxButtonStyle* style) {
    button2ClickAction = std::move(onClickAction);
    SetButton(button2.get(), labelText, &KivoMessageBoxElements::OnButton2Clicked, style);
}

void KivoMessageBoxElements::SetButton1Active(bool active) { SetActive(button1, active); }
void KivoMessageBoxElements::SetButton2Active(bool active) { SetActive(button2, active); }
void KivoMessageBoxElements::SetButton1Interactable(bool interactable) {
    if (button1) button1->setInteractable(interactable);
}
void KivoMessageBoxElements::SetButton2Interactable(bool interactable) {
    if (button2) button2->setInteractable(interactable);
}
void KivoMessageBoxElements::SetInputFieldActive(bool active) { SetActive(inputField, active); }

// Unlike the other text setters this one accepts empty text, which shows an empty error line;
// SetInputErrorTextActive hides it.
void KivoMessageBoxElements::SetInputErrorText(std::string_view text) {
    if (!inputErrorText) return;
    SetActive(inputErrorText, true);
    inputErrorText->setText(text);
}

void KivoMessageBoxElements::SetInputErrorTextActive(bool active) { SetActive(inputErrorText, active); }

void KivoMessageBoxElements::SetBlueTheme(bool isBlueTheme) {
    SetActive(blueThemeBackground, isBlueTheme);
    SetActive(defaultBackground, !isBlueTheme);
    if (mainText) mainText->setColor(isBlueTheme ? blueThemeTextColor : defaultTextColor);
    // The title's dark ink does not read on the blue: it takes the theme's text colour with the body.
    if (!titleText) return;
    if (isBlueTheme) {
        // The colour is saved only on the way into the theme. Turning blue on twice would
        // otherwise save the blue theme's own colour and lose the one to return to.
        if (!titleColourOutsideBlue_) titleColourOutsideBlue_ = titleText->color();
        titleText->setColor(blueThemeTextColor);
    } else if (titleColourOutsideBlue_) {
        titleText->setColor(*titleColourOutsideBlue_);
        // Cleared after the return, so the next switch to blue saves the title's colour as it is
        // then.
        titleColourOutsideBlue_.reset();
    }
}

void KivoMessageBoxElements::GodRaysEnabled(bool enabled) { SetActive(godRays, enabled); }
void KivoMessageBoxElements::DotBlurEnabled(bool enabled) { SetActive(dotBlur, enabled); }

// Makes tagged links inside the body text react to taps; OnPointerClick looks them up by their id.
// An empty map changes nothing, so links enabled before stay enabled.
void KivoMessageBoxElements::EnableTouchOnTextLinks(const std::map<std::string, Action>& actions) {
    if (actions.empty()) return;
    handleTouchOnText = true;
    textLinkActions = actions;
}

// Dismisses the box this layout belongs to. The controller is looked for on the direct parent
// only, so a layout must sit immediately under the box's node for its buttons to close it.
void KivoMessageBoxElements::DismissOwner() {
    if (Node* parent = node().parent())
        if (auto* box = parent->GetComponent<KivoMessageBoxController>()) box->Dismiss();
}

// Dismissal is requested before the action runs. The controller records the input text and the
// check mark when it is told of its dismissal, so an action can still ask for them afterwards.
void KivoMessageBoxElements::OnButton1Clicked() {
    if (dismissOnButton1Click) DismissOwner();
    // Runs a copy, as the action may set this button again and so replace the member while it is
    // running.
    Action action = button1ClickAction;
    DelegateExtensions::InvokeNullCheck(action);
}

void KivoMessageBoxElements::OnButton2Clicked() {
    if (dismissOnButton2Click) DismissOwner();
    Action action = button2ClickAction;
    DelegateExtensions::InvokeNullCheck(action);
}

void KivoMessageBoxElements::OnTextLinkClicked() {
    if (dismissOnTextLinkClick) DismissOwner();
    Action action = textLinkClickAction;
    DelegateExtensions::InvokeNullCheck(action);
}

// Handles taps on links within the body. It does nothing until EnableTouchOnTextLinks has supplied
// actions.
void KivoMessageBoxElements::OnPointerClick(PointerEvent& e) {
    if (!handleTouchOnText || !mainText) return;
    const Camera* camera = nullptr;
    // The camera is needed to map the pointer position onto the text; without a UI manager base
    // the lookup is made with none.
    if (auto manager = KivoUIManagerBase::instance()) camera = manager->uiCamera.get();
    const std::string link = mainText->LinkAt(e.position, camera);
    if (link.empty()) return;
    // Iterates over a copy, because an action may call EnableTouchOnTextLinks and replace the map
    // under the loop.
    const std::map<std::string, Action> actions = textLinkActions;
    for (const auto& [id, action] : actions)
        if (id == link && action) DelegateExtensions::InvokeNullCheck(action);
}

// ---- the box

void KivoMessageBoxController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base class goes first, since the steps after it walk over the layouts. What is set here
    // is only a starting state that the caller's setters then overwrite.
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    rootGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    ForEachLayout([](KivoMessageBoxElements& e) { e.Init(); });
    // The product's name stands as the title for callers that never set one.
    SetTitle(Application::productName());
    ForEachLayout([this](KivoMessageBoxElements& e) {
        if (!e.checkBoxToggle) return;
        // The toggle's listeners are cleared first, so running Init again still leaves a single
        // one.
        e.checkBoxToggle->onValueChanged.RemoveAllListeners();
        e.checkBoxToggle->onValueChanged.AddListener(
            Event<bool>::Listener(this, &KivoMessageBoxController::OnCheckBoxChanged));
    });
}

// Carries a tick made in one layout over to the others, so that the answer survives a switch of
// layout and IsChecked may read whichever layout it finds first. The quiet setter keeps this from
// calling itself again through the other toggles.
void KivoMessageBoxController::OnCheckBoxChanged(bool value) {
    ForEachLayout([value](KivoMessageBoxElements& e) {
        if (e.checkBoxToggle && e.checkBoxToggle->isOn() != value) e.checkBoxToggle->SetIsOnWithoutNotify(value);
    });
}

void KivoMessageBoxController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Asked for after the base class has dealt with the new size. The body is measured again
    // because its width, and so its height, may differ.
    if (KivoMessageBoxElements* shown = currentlyDisplayedElement()) shown->PerformTextLayout();
}

KivoMessageBoxController& KivoMessageBoxController::SetTitle(std::string_view title) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetTitle(title); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetMainText(std::string_view text) {
    // Every layout's body is reset first and the canvases are updated once for all of them: each
    // update lays out the whole scene, and a layout's own could only measure the ones set before it.
    bool laidOut = false;
    // The compound assignment calls SetMainText on every layout; a short-circuiting "or" would
    // stop filling them after the first success. Passing false leaves the canvas update to the
    // single call below.
    ForEachLayout([&](KivoMessageBoxElements& e) { laidOut |= e.SetMainText(text, false); });
    if (laidOut) Canvas::ForceUpdateCanvases();
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetMainTextSpriteAsset(const Shared<Sprite>& asset) {
    if (asset) ForEachLayout([&](KivoMessageBoxElements& e) { e.SetMainTextSpriteAsset(asset); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetSecondaryText(std::string_view boldText,
                                                                     std::string_view greyText) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetSecondaryText(boldText, greyText); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetSecondaryGreyText(std::string_view greyText) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetSecondaryGreyText(greyText); });
    return *this;
}

// Loads a picture by name from the box's image folder and shows it in all layouts. The box keeps
// the asset handle and unloads it when the picture is replaced or the box goes away.
KivoMessageBoxController& KivoMessageBoxController::SetImage(std::string_view imageName) {
    const std::filesystem::path name{std::string(imageName)};
    // A name that climbs out of the picture folder, or an absolute one, names no picture.
    bool outside = imageName.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory();
    // Checked part by part, so "icons/../../gift" is refused as well as "../gift", while a name
    // that merely contains two dots, such as "a..b", is not.
    for (const auto& part : name)
        if (part == "..") outside = true;
    std::unique_ptr<KivoAsset<Texture>> loaded;
    if (!outside) {
        std::string path = (std::filesystem::path(imageFilePath) / name).generic_string();
        // With a folder "Images", "gift" becomes "Images/gift.png" and "gift.jpg" stays
        // "Images/gift.jpg". A name like "v1.2" counts as having an extension and gets nothing
        // added.
        if (!name.has_extension()) path += ".png";
        loaded = KivoResourcesAssetLoader::LoadAsset<Texture>(path, true);
    }
    // A refused name never reached the loader and leaves loaded null, so it takes the same way out
    // as a picture that could not be loaded.
    if (!loaded || !loaded->asset()) {
        // The picture shown before, if any, stays, and so does its handle.
        KivoLogger::LogError("Requested image path does not exist.");
        return *this;
    }
    // The old handle is given up only now, when the new picture is known to be there.
    ReleaseImage();
    imageAsset = std::move(loaded);
    const Shared<Texture> texture = imageAsset->asset();
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetImage(texture); });
    return *this;
}

// Takes over the handle: from here on the box decides when the picture is unloaded, and the caller
// must not do so itself. Passing null gives up the handle held so far.
KivoMessageBoxController& KivoMessageBoxController::SetImageAsset(std::unique_ptr<KivoAsset<Texture>> asset) {
    ReleaseImage();
    imageAsset = std::move(asset);
    if (imageAsset) {
        const Shared<Texture> texture = imageAsset->asset();
        ForEachLayout([&](KivoMessageBoxElements& e) { e.SetImage(texture); });
    }
    return *this;
}

// Unloads the picture and forgets the handle. It may be called repeatedly, as on dismissal and
// again on destruction, since the second call finds nothing.
void KivoMessageBoxController::ReleaseImage() {
    if (imageAsset) imageAsset->Unload();
    imageAsset.reset();
}

// Starts or resumes the animated picture whenever the box becomes active. This also serves a box
// that was given its video while inactive, because SetAnimatedImage then leaves the preparing to
// this method.
void KivoMessageBoxController::OnEnabled() {
    SetFrameRateBlocker(true);
    VideoPlayer* player = animatedImageVideoPlayer.get();
    if (!player || player->url.empty()) return;
    if (animatedImageRenderTexture) player->targetTexture = animatedImageRenderTexture;
    // A player that is not prepared cannot play yet; OnVideoPrepared starts it once it is ready.
    // One that is prepared gets no such event again and is started directly.
    if (!player->isPrepared())
        player->Prepare();
    else if (!player->isPlaying())
        player->Play();
}

void KivoMessageBoxController::OnDisabled() {
    SetFrameRateBlocker(false);
    // The player is stopped before its target is released, so that it does not draw into the
    // target straight away and bring the buffers back.
    if (VideoPlayer* player = animatedImageVideoPlayer.get(); player && player->isPlaying()) player->Stop();
    // Its buffers come back, empty, when the video next draws into it.
    if (animatedImageRenderTexture) animatedImageRenderTexture->Release();
}

void KivoMessageBoxController::OnDestroyed() {
    ReleaseImage();
    SetFrameRateBlocker(false);
    if (VideoPlayer* player = animatedImageVideoPlayer.get(); player && player->isPlaying()) player->Stop();
    // The player lets go of the target only if it still is this box's own; one that was assigned
    // from elsewhere is left alone.
    if (VideoPlayer* player = animatedImageVideoPlayer.get();
        player && player->targetTexture == animatedImageRenderTexture)
        player->targetTexture = {};
    animatedImageRenderTexture = {};
}

// The condition the frame-rate limiter asks for. The blocker is registered for as long as the box
// is enabled, but it holds the limiter off only while a video is really playing, so a box without
// one costs nothing.
bool KivoMessageBoxController::MessageBoxFrameRateBlocker() const {
    const VideoPlayer* player = animatedImageVideoPlayer.get();
    return isActiveAndEnabled() && player && player->isPlaying();
}

// Repeated calls with the same value are ignored, which lets both OnDisabled and OnDestroyed ask
// for removal. If there is no game manager the flag keeps its value, so it still tells whether the
// blocker was registered.
void KivoMessageBoxController::SetFrameRateBlocker(bool on) {
    if (on == blockerRegistered_) return;
    KivoGameManagerBase* game = KivoGameManagerBase::instance().get();
    if (!game) return;
    const KivoFrameRateLimiter::Blocker blocker(this, &KivoMessageBoxController::MessageBoxFrameRateBlocker);
    if (on)
        game->AddFrameRateLimiterBlocker(blocker);
    else
        game->RemoveFrameRateLimiterBlocker(blocker);
    blockerRegistered_ = on;
}

// Preparation may finish after the box was disabled. Nothing is played then, and OnEnabled starts
// the prepared player later.
void KivoMessageBoxController::OnVideoPrepared(VideoPlayer& player) {
    if (isActiveAndEnabled()) player.Play();
}

// Shows a texture the box holds no asset handle for. A handle from an earlier named picture is
// kept and released with the next one or on dismissal.
KivoMessageBoxController& KivoMessageBoxController::SetImage(const Shared<Texture>& texture) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetImage(texture); });
    return *this;
}

// Plays a video in place of the picture: the player draws into a render target and the layouts
// show that target's texture like any other image. Without a player, or without a target, the
// error is logged and the layouts keep what they showed.
KivoMessageBoxController& KivoMessageBoxController::SetAnimatedImage(std::string_view argAnimPath) {
    // The search includes inactive children, as the player may be switched off until it is needed.
    VideoPlayer* player = GetComponentInChildren<VideoPlayer>(true);
    animatedImageVideoPlayer = Ref<VideoPlayer>(player);
    if (!player) {
        KivoLogger::LogError("Attempted to setup message box with an animated image without a video player");
        return *this;
    }
    // One target serves all later calls. Being 256 by 256, it is fitted as a square whatever the
    // proportions of the video.
    if (!animatedImageRenderTexture) {
        try {
            animatedImageRenderTexture = RenderTarget::Create(256, 256, 0, TextureFormat::RGBA32);
        } catch (const std::exception& e) {
            KivoLogger::LogError(std::string("The animated image has no render texture: ") + e.what());
            // A box without its animation is still usable, so the failure ends here and the chain
            // of setters goes on.
            return *this;
        }
        animatedImageRenderTexture->name = "rt_message_box";
    }
    player->setEnabled(true);
    player->targetTexture = animatedImageRenderTexture;
    player->url = std::string(argAnimPath);
    // Added as unique, so setting a second video does not make the player start twice per
    // preparation.
    player->prepareCompleted.AddUnique(Delegate<void(VideoPlayer&)>(this, &KivoMessageBoxController::OnVideoPrepared));
    if (isActiveAndEnabled()) player->Prepare();
    Shared<Texture> shown = animatedImageRenderTexture->texture();
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetImage(shown); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetImageMaterial(const Shared<Material>& material) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetImageMaterial(material); });
    return *this;
}

// Each layout picks its factor by its own orientation, so both are passed to all of them.
void KivoMessageBoxController::ChangeImageSize(bool isRectangleImage, float portraitMultiplier,
                                               float landscapeMultiplier) {
    ForEachLayout([&](KivoMessageBoxElements& e) {
        e.ChangeImageSize(isRectangleImage, portraitMultiplier, landscapeMultiplier);
    });
}

KivoMessageBoxController& KivoMessageBoxController::SetCheckBox(std::string_view labelText, bool isChecked) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetCheckBox(labelText, isChecked); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetTextLink(std::string_view linkText, Action onClickAction) {
    // The default colour is read from the layout being filled, so each may have its own. The
    // action is passed as a copy; moving it would leave the layouts after the first with an empty
    // one.
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetTextLink(linkText, onClickAction, e.defaultTextLinkColor); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetTextLink(std::string_view linkText, Action onClickAction,
                                                                Color color) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetTextLink(linkText, onClickAction, color); });
    return *this;
}

// Chosen per layout and not once per box, because phone and tablet layouts take their styles from
// different lists. Null, for missing style data or an unknown colour, leaves the button as
// authored.
const KivoMessageBoxButtonStyle* KivoMessageBoxController::GetButtonStyleForColor(
    ButtonColor color, const KivoMessageBoxElements& layout) const {
    if (!buttonStyleData) return nullptr;
    return buttonStyleData->styleForColor(static_cast<int32_t>(color), IsTabletLayout(layout.layoutType()));
}

KivoMessageBoxController& KivoMessageBoxController::SetButton1(std::string_view labelText, Action onClickAction,
                                                               ButtonColor color) {
    ForEachLayout(
        [&](KivoMessageBoxElements& e) { e.SetButton1(labelText, onClickAction, GetButtonStyleForColor(color, e)); });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetButton2(std::string_view labelText, Action onClickAction,
                                                               ButtonColor color) {
    ForEachLayout(
        [&](KivoMessageBoxElements& e) { e.SetButton2(labelText, onClickAction, GetButtonStyleForColor(color, e)); });
    return *this;
}

namespace {
// Wraps a button's action so that the click is also reported. The result is never empty, so the
// click is reported even for a button that has no action of its own.
KivoMessageBoxController::Action WithPopupClicked(std::string_view popup, std::string_view button,
                                                  KivoMessageBoxController::Action action) {
    // The names are copied into strings because the views may point at text that is gone by the
    // time the button is clicked.
    return [popup = std::string(popup), button = std::string(button), action] {
        // The action comes first: if it throws, the click is not reported.
        if (action) action();
        KivoAnalyticsManager::FirePopupClickedEvent(popup, button);
    };
}
}  // namespace

KivoMessageBoxController& KivoMessageBoxController::SetButton1(std::string_view labelText,
                                                               std::string_view analyticsPopupName,
                                                               std::string_view analyticsButtonName,
                                                               Action onClickAction, ButtonColor color) {
    // Goes through the plain overload, so styles, copies and listeners are handled in one place.
    return SetButton1(labelText, WithPopupClicked(analyticsPopupName, analyticsButtonName, std::move(onClickAction)),
                      color);
}

KivoMessageBoxController& KivoMessageBoxController::SetButton2(std::string_view labelText,
                                                               std::string_view analyticsPopupName,
                                                               std::string_view analyticsButtonName,
                                                               Action onClickAction, ButtonColor color) {
    return SetButton2(labelText, WithPopupClicked(analyticsPopupName, analyticsButtonName, std::move(onClickAction)),
                      color);
}

void KivoMessageBoxController::SetButton1Active(bool active) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetButton1Active(active); });
}
void KivoMessageBoxController::SetButton2Active(bool active) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetButton2Active(active); });
}
void KivoMessageBoxController::SetButton1Interactable(bool interactable) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetButton1Interactable(interactable); });
}
void KivoMessageBoxController::SetButton2Interactable(bool interactable) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetButton2Interactable(interactable); });
}

void KivoMessageBoxController::SetButton2Badge(std::string_view badgeResourcePath) {
    ForEachLayout([&](KivoMessageBoxElements& e) {
        if (e.button2) KivoBadge::Attach(&e.button2->transform(), false, badgeResourcePath);
    });
}

// Decides whether a click on the button closes the box. Switching it off suits a button that must
// check something first; its action then has to call Dismiss itself.
KivoMessageBoxController& KivoMessageBoxController::SetDismissOnButton1Click(bool value) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.dismissOnButton1Click = value; });
    return *this;
}

KivoMessageBoxController& KivoMessageBoxController::SetDismissOnButton2Click(bool value) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.dismissOnButton2Click = value; });
    return *this;
}

// Shows the input field in every layout that has one and reports typing to a single callback. The
// callback is stored before the listeners are added, as OnInputChanged reads it from the member.
void KivoMessageBoxController::SetInputField(InputContentType contentType,
                                             std::function<void(const std::string&)> onValueChanged) {
    inputValueChanged_ = std::move(onValueChanged);
    ForEachLayout([&](KivoMessageBoxElements& e) {
        if (!e.inputField) return;
        e.inputField->node().SetActive(true);
        e.inputField->contentType = contentType;
        // Remembers which layout the typing came from, so that OnInputChanged can leave that field
        // alone. The pointer is only compared there, never followed.
        KivoMessageBoxElements* source = &e;
        e.inputField->onValueChanged.AddListener(
            Event<std::string>::Listener(this, [this, source](std::string text) { OnInputChanged(source, text); }));
    });
}

// Tells the caller first, then copies the text into the other layouts' fields, which keeps the
// entry when the layout changes. During the callback those other fields still hold the previous
// text.
void KivoMessageBoxController::OnInputChanged(KivoMessageBoxElements* source, const std::string& text) {
    if (inputValueChanged_) DelegateExtensions::InvokeNullCheck(inputValueChanged_, text);
    ForEachLayout([&](KivoMessageBoxElements& e) {
        // The field being typed in is skipped, and the others are set without notifying, since
        // their own listeners would lead straight back here.
        if (&e != source && e.inputField) e.inputField->SetTextWithoutNotify(text);
    });
}

// Every layout's field gets the same validator, so the same characters are accepted whichever
// layout is shown.
void KivoMessageBoxController::SetInputFieldCustomValidation(
    std::function<char32_t(const std::string&, int, char32_t)> validator) {
    ForEachLayout([&](KivoMessageBoxElements& e) {
        if (e.inputField)
            e.inputField->onValidateInput = Delegate<char32_t(const std::string&, int, char32_t)>(this, validator);
    });
}

void KivoMessageBoxController::SetInputFieldRefusedCallback(std::function<void(InputRefusal, char32_t)> onRefused) {
    ForEachLayout([&](KivoMessageBoxElements& e) {
        if (e.inputField) e.inputField->onTypingRefused = Delegate<void(InputRefusal, char32_t)>(this, onRefused);
    });
}

void KivoMessageBoxController::SetInputFieldActive(bool active) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetInputFieldActive(active); });
}

// Sets the text quietly and raises the change event by hand only on request. A caller that sets
// the text from inside its own change callback should leave the request out, or the two would call
// each other.
void KivoMessageBoxController::SetInputFieldText(std::string_view text, bool invokeOnValueChanged) {
    ForEachLayout([&](KivoMessageBoxElements& e) {
        if (!e.inputField) return;
        e.inputField->SetTextWithoutNotify(text);
        // Passes on the text as the field now holds it, not the argument.
        if (invokeOnValueChanged) e.inputField->onValueChanged.Invoke(e.inputField->text());
    });
}

void KivoMessageBoxController::SetInputFieldCharacterLimit(int count) {
    ForEachLayout([&](KivoMessageBoxElements& e) {
        if (e.inputField) e.inputField->setCharacterLimit(count);
    });
}

void KivoMessageBoxController::SetInputErrorText(std::string_view text) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetInputErrorText(text); });
}
void KivoMessageBoxController::SetInputErrorTextActive(bool active) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetInputErrorTextActive(active); });
}
void KivoMessageBoxController::SetBlueTheme(bool argIsBlueTheme) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.SetBlueTheme(argIsBlueTheme); });
}
void KivoMessageBoxController::GodRaysEnabled(bool enabled) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.GodRaysEnabled(enabled); });
}
void KivoMessageBoxController::DotBlurEnabled(bool enabled) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.DotBlurEnabled(enabled); });
}
void KivoMessageBoxController::EnableTouchOnTextLinks(const std::map<std::string, Action>& actions) {
    ForEachLayout([&](KivoMessageBoxElements& e) { e.EnableTouchOnTextLinks(actions); });
}

KivoMessageBoxController& KivoMessageBoxController::SetCancelable(bool value) {
    isCancelable = value;
    return *this;
}
// This action belongs to the back button; the box's own buttons do not run it.
KivoMessageBoxController& KivoMessageBoxController::SetCancelAction(Action action) {
    cancelAction = std::move(action);
    return *this;
}
// Runs as the box begins to leave, while SetOnDismissedCompleteAction sets the one that runs when
// it has gone from view.
KivoMessageBoxController& KivoMessageBoxController::SetOnDismissedAction(Action action) {
    onDismissedAction = std::move(action);
    return *this;
}
KivoMessageBoxController& KivoMessageBoxController::SetOnDismissedCompleteAction(Action action) {
    onDismissedCompleteAction = std::move(action);
    return *this;
}

// Reads the first layout still alive, which is enough because OnCheckBoxChanged keeps the toggles
// alike. Once no layout is left it gives the answer recorded on dismissal, or false if the box was
// never dismissed.
bool KivoMessageBoxController::IsChecked() const {
    for (const auto& ref : instancedLayouts)
        if (KivoMessageBoxElements* e = ref.get()) return e->checkBoxToggle && e->checkBoxToggle->isOn();
    return answered_ && answeredChecked_;
}

// Reads the field of the layout on display. With none on display it falls back to the text
// recorded on dismissal, and a layout without a field gives an empty string.
std::string KivoMessageBoxController::GetInputFieldText() const {
    KivoMessageBoxElements* shown = currentlyDisplayedElement();
    if (!shown) return answered_ ? answeredInputText_ : std::string{};
    return shown->inputField ? shown->inputField->text() : std::string{};
}

// Finds how large the picture may be on a kind of device, from the layout prefabs and not from the
// instanced layouts. The result is 0 by 0 when no matching prefab has an image.
Vector2 KivoMessageBoxController::GetMainImageSizeForLayout(int32_t argDeviceToFind) const {
    Vector2 size{0, 0};
    for (const Shared<Template>& prefab : layoutPrefabs) {
        const KivoMessageBoxElements* e = TemplateElement(prefab);
        if (!e || !e->layoutType().IsDeviceMatch(argDeviceToFind) || !e->mainImage) continue;
        // The authored rectangle stands for the recorded size.
        if (auto* rect = e->mainImage->node().transformAs<RectTransform>()) {
            // Width and height are maximised separately: layouts of 200 by 100 and 150 by 180 give
            // 200 by 180, a size that holds either one.
            size.x = std::max(size.x, rect->sizeDelta().x);
            size.y = std::max(size.y, rect->sizeDelta().y);
        }
    }
    return size;
}

// Asks the manager to take the box down; the box does not remove itself here. The base manager is
// the fallback when there is no full UI manager, and with neither the call has no effect.
void KivoMessageBoxController::Dismiss() {
    if (auto facade = KivoUIManager::instance())
        facade->DismissMessageBox(this);
    else if (auto manager = KivoUIManagerBase::instance())
        manager->DismissView(this);
}

// Fades in the dim behind the box and the box itself. Without a tween manager both are set to
// their final values at once, a dim of 0.5 and full opacity, as nothing would ever raise them from
// zero.
void KivoMessageBoxController::ViewWillBeShown() {
    auto tweens = KivoTweenManager::instance();
    if (background) {
        background->node().SetActive(true);
        background->setColor(Color{0, 0, 0, tweens ? 0.0f : 0.5f});
        if (tweens)
            KivoUIGraphicColorTweener::GetPooledTween(Color{0, 0, 0, 0}, Color{0, 0, 0, 0.5f}, background,
                                                      DIM_ALPHA_IN_DURATION)
                ->Start();
    }
    if (rootGroup) {
        rootGroup->setAlpha(tweens ? 0.0f : 1.0f);
        if (tweens) KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, rootGroup, ALPHA_FADE_DURATION)->Start();
    }
}

// Records the answers before anything else, so that IsChecked and GetInputFieldText still reply
// when the layouts are gone. Then the fades begin and the dismissal action runs, without waiting
// for them.
void KivoMessageBoxController::ViewWillBeDismissed() {
    answeredInputText_ = GetInputFieldText();
    answeredChecked_ = IsChecked();
    // Set after the two reads. If this runs again with no layout left, the reads return the
    // earlier answers, which are thus kept.
    answered_ = true;
    if (auto tweens = KivoTweenManager::instance()) {
        if (rootGroup)
            KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, rootGroup, ALPHA_FADE_DURATION, 0,
                                                        KivoTweenerBase::TweenEasing::QuadOut)
                ->Start();
        // Starts from the colour the dim has now, so a box dismissed while still fading in does
        // not flash to the full dim first.
        if (background)
            KivoUIGraphicColorTweener::GetPooledTween(background->color(), Color{0, 0, 0, 0}, background,
                                                      DIM_ALPHA_OUT_DURATION)
                ->Start();
    }
    Action action = onDismissedAction;
    DelegateExtensions::InvokeNullCheck(action);
}

// The end of the box's life: the picture is released, the last action runs, and the node is
// destroyed. Callers must not keep using a box pointer past this point.
void KivoMessageBoxController::ViewWasDismissed() {
    ReleaseImage();
    Action action = onDismissedCompleteAction;
    DelegateExtensions::InvokeNullCheck(action);
    // Comes last, so the action above still finds the box and its recorded answers.
    Destroy(&node());
}

// Reports the press as handled in either case, so with a box that cannot be cancelled the press is
// swallowed and does not reach the view below. Otherwise the cancel action runs first and the
// dismissal follows, the reverse of the order used for a button click.
bool KivoMessageBoxController::HandleBackButtonPressed() {
    if (!isCancelable) return true;
    Action action = cancelAction;
    DelegateExtensions::InvokeNullCheck(action);
    Dismiss();
    return true;
}

// Taken from the layout on display, so the parameters can differ between layouts; null while none
// is displayed.
KivoPresentationParams* KivoMessageBoxController::GetPresentationParams() {
    KivoMessageBoxElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

void KivoMessageBoxController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoMessageBoxElements>::DoUpdate(timeVals);
    // Done on every update, so the placement follows a change of layout. The cast yields null when
    // the presentation target is not a RectTransform.
    if (KivoMessageBoxElements* shown = currentlyDisplayedElement())
        KivoPopupPlacement::KeepClearOfBandsBeneath(*this, shown->node().transformAs<RectTransform>(),
                                                    dynamic_cast<RectTransform*>(shown->GetPresentationTarget()));
}

Transform* KivoMessageBoxController::GetPresentationTarget() {
    KivoMessageBoxElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}
