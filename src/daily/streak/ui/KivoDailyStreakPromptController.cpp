/*
 * Fills every layout of the prompt with the same texts, actions and picture choice, and ties the
 * prompt's life to its presentation. Configure does the filling through the layouts' setters and
 * keeps the shown action; the presentation callbacks later run that action, then on dismissal
 * release the pictures and destroy the node. Presentation parameters and target are taken from the
 * layout displayed at that moment, and are null when there is none.
 */
#include "daily/streak/ui/KivoDailyStreakPromptController.h"

#include <filesystem>

#include "core/logging/KivoLogger.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/assets/KivoAssetLoaders.h"

REFLECT(KivoDailyStreakPromptElements) {
    using E = KivoDailyStreakPromptElements;
    r.Field("titleText", &E::titleText);
    r.Field("mainText", &E::mainText);
    r.Field("dailyStreakBadgeNumber", &E::dailyStreakBadgeNumber);
    r.Field("streakBadge", &E::streakBadge);
    r.Field("genericPopUpRawImage", &E::genericPopUpRawImage);
    r.Field("closeButton", &E::closeButton);
    r.Field("enableButton", &E::enableButton);
    r.Field("imageFilePath", &E::imageFilePath);
}

REFLECT(KivoDailyStreakPromptController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoDailyStreakPromptController::layoutPrefabs);
    r.Field("dimmer", &KivoDailyStreakPromptController::_dimmer);
}

namespace {
void SetLabel(const Ref<Label>& label, std::string_view text) {
    if (label) label->setText(text);
}

// The node is switched on or off before the label is touched, so a button hidden by an empty text
// comes back once a later text is not empty. While hidden it keeps its old label.
void SetButtonLabel(const Ref<Button>& button, std::string_view text) {
    if (!button) return;
    button->node().SetActive(!text.empty());
    if (text.empty()) return;
    if (Label* label = button->node().GetComponentInChildren<Label>(true)) label->setText(text);
}

void SetButtonAction(const Ref<Button>& button, Component* owner, Delegate<void()> action) {
    if (!button) return;
    // Earlier listeners go first, so configuring the same prompt twice still runs the action once
    // for a press.
    button->onClick.RemoveAllListeners();
    // The listener holds its own copy of the action. An empty action leaves a button that can be
    // pressed and does nothing.
    button->onClick.AddListener({owner, [action] {
                                     if (action) action();
                                 }});
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoDailyStreakPromptElements::SetTitleText(std::string_view text) { SetLabel(titleText, text); }

void KivoDailyStreakPromptElements::SetMainText(std::string_view text) { SetLabel(mainText, text); }

void KivoDailyStreakPromptElements::SetStreakBadgeText(int32_t streak) {
    SetLabel(dailyStreakBadgeNumber, std::to_string(streak));
}

void KivoDailyStreakPromptElements::SetEnableButtonText(std::string_view text) { SetButtonLabel(enableButton, text); }

void KivoDailyStreakPromptElements::SetCloseButtonText(std::string_view text) { SetButtonLabel(closeButton, text); }

void KivoDailyStreakPromptElements::SetupEnableButton(Action action) {
    SetButtonAction(enableButton, this, std::move(action));
}

void KivoDailyStreakPromptElements::SetupCloseButton(Action action) {
    SetButtonAction(closeButton, this, std::move(action));
}

// Badge and picture exclude each other. Only the generic version loads a picture; going back to
// the badge version hides the picture but keeps its asset until ReleaseImage runs.
void KivoDailyStreakPromptElements::SetUpPopUpVersion(bool isGenericVersion) {
    if (streakBadge) streakBadge->SetActive(!isGenericVersion);
    if (genericPopUpRawImage) genericPopUpRawImage->node().SetActive(isGenericVersion);
    if (isGenericVersion) SetImage("Message Box Images/img_messagebox_happy_king");
}

void KivoDailyStreakPromptElements::SetImage(std::string_view name) {
    // With the default imageFilePath, the name "Message Box Images/img_messagebox_happy_king"
    // becomes "Resources/Images/Message Box Images/img_messagebox_happy_king.png"; a name that
    // already ends in an extension is used as it is.
    std::string path = (std::filesystem::path(imageFilePath) / std::string(name)).generic_string();
    if (!std::filesystem::path(std::string(name)).has_extension()) path += ".png";
    // The old picture is let go before the new one loads, so a failed load leaves the image
    // without a texture instead of showing the previous picture.
    ReleaseImage();
    imageAsset = KivoResourcesAssetLoader::LoadAsset<Texture>(path, true);
    if (genericPopUpRawImage && imageAsset && imageAsset->asset())
        genericPopUpRawImage->setTexture(imageAsset->asset());
}

// Runs both at dismissal and at destruction; the second call finds no asset and returns. The
// texture is taken off the image before the asset is unloaded, so the image is not left pointing
// at an unloaded texture.
void KivoDailyStreakPromptElements::ReleaseImage() {
    if (!imageAsset) return;
    if (genericPopUpRawImage) genericPopUpRawImage->setTexture(nullptr);
    imageAsset->Unload();
    imageAsset.reset();
}

void KivoDailyStreakPromptElements::OnDestroyed() { ReleaseImage(); }

// ---------------------------------------------------------------- the prompt

void KivoDailyStreakPromptController::Configure(std::string_view title, std::string_view mainText,
                                                std::string_view enableLabel, std::string_view closeLabel,
                                                int32_t streak, bool isGenericRule, Action enableAction,
                                                Action closeAction, Action shownAction) {
    // Each layout receives its own copy of the enable and close actions, so these must not be
    // moved inside the loop. The shown action has a single holder and can be moved.
    ForEachLayout([&](KivoDailyStreakPromptElements& e) {
        e.SetTitleText(title);
        e.SetMainText(mainText);
        e.SetStreakBadgeText(streak);
        e.SetEnableButtonText(enableLabel);
        e.SetupEnableButton(enableAction);
        e.SetCloseButtonText(closeLabel);
        e.SetupCloseButton(closeAction);
        e.SetUpPopUpVersion(isGenericRule);
    });
    viewWasShown = std::move(shownAction);
}

void KivoDailyStreakPromptController::ViewWasShown() {
    if (viewWasShown) viewWasShown();
}

void KivoDailyStreakPromptController::ViewWasDismissed() {
    // Every prompt is a new instance: this one and its picture go now.
    ForEachLayout([](KivoDailyStreakPromptElements& e) { e.ReleaseImage(); });
    Destroy(&node());
}

KivoPresentationParams* KivoDailyStreakPromptController::GetPresentationParams() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoDailyStreakPromptController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}
