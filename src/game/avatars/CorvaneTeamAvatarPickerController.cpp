/*
 * Fills a two-avatar popup that exists in several layouts, repeating each change on every layout.
 * Init measures the layouts and attaches the button listeners, so it has to run before the
 * sub-text is shown or hidden and before a button can answer. The opener then hands in texts,
 * picture sources and actions, and UpdateAvatarImages pulls the pictures from those sources. The
 * done button and the back key both end in Dismiss, which asks the UI manager to take the view
 * down and then runs the dismiss action, while ViewWasDismissed destroys the node.
 */
#include "game/avatars/CorvaneTeamAvatarPickerController.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

// The recorded heights and the picture sources are not registered, because Init and the
// controller's setters fill them at run time.
REFLECT(CorvaneTeamAvatarPickerElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("popupTransform", &CorvaneTeamAvatarPickerElement::popupTransform);
    r.Field("headerText", &CorvaneTeamAvatarPickerElement::headerText);
    r.Field("mainText", &CorvaneTeamAvatarPickerElement::mainText);
    r.Field("subText", &CorvaneTeamAvatarPickerElement::subText);
    r.Field("leftAvatarSprite", &CorvaneTeamAvatarPickerElement::leftAvatarSprite);
    r.Field("leftAvatarButton", &CorvaneTeamAvatarPickerElement::leftAvatarButton);
    r.Field("rightAvatarImage", &CorvaneTeamAvatarPickerElement::rightAvatarImage);
    r.Field("rightAvatarButton", &CorvaneTeamAvatarPickerElement::rightAvatarButton);
    r.Field("doneButton", &CorvaneTeamAvatarPickerElement::doneButton);
}

REFLECT(CorvaneTeamAvatarPickerController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneTeamAvatarPickerController::layoutPrefabs);
    r.Field("bgDim", &CorvaneTeamAvatarPickerController::bgDim);
}

// ---- one layout

void CorvaneTeamAvatarPickerElement::Init() {
    // Without a popup transform both heights stay 0, which does no harm because
    // SetSubTextVisibility makes the same check before it resizes.
    if (!popupTransform) return;
    popupHeightWithSubText = popupTransform->sizeDelta().y;
    const float subTextHeight = subText ? subText->node().transformAs<RectTransform>()->sizeDelta().y : 0.0f;
    // A popup 600 high with a sub-text 80 high gives 520 here; without a sub-text both heights are
    // 600. Measuring again after the popup had shrunk would take 520 as the full height and 440 as
    // the short one, so this belongs before the first SetSubTextVisibility.
    popupHeightNoSubText = popupHeightWithSubText - subTextHeight;
}

void CorvaneTeamAvatarPickerElement::SetSubTextVisibility(bool visible) {
    if (subText) subText->node().SetActive(visible);
    // The height is set from the recorded values, not adjusted by a difference, so hiding twice in
    // a row still gives the same size.
    if (popupTransform)
        popupTransform->SetSizeWithCurrentAnchors(RectAxis::Vertical,
                                                  visible ? popupHeightWithSubText : popupHeightNoSubText);
}

void CorvaneTeamAvatarPickerElement::UpdateAvatarImages() {
    // A source without a picture leaves the one shown.
    if (leftAvatarSprite && getLeftAvatarCallback)
        if (Shared<Sprite> picture = getLeftAvatarCallback()) leftAvatarSprite->setSprite(std::move(picture));
    if (rightAvatarImage && getRightAvatarCallback)
        if (Shared<Sprite> picture = getRightAvatarCallback()) rightAvatarImage->setSprite(std::move(picture));
}

// ---- the popup

void CorvaneTeamAvatarPickerController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](CorvaneTeamAvatarPickerElement& layout) {
        layout.Init();
        // Done goes through Dismiss like the back key, so the dismiss action runs on either way
        // out.
        if (layout.doneButton) layout.doneButton->onClick.AddListener({this, [this] { Dismiss(); }});
        // The listener reads leftAction_ at the moment of the press, so the opener may set the
        // action after Init.
        if (layout.leftAvatarButton)
            layout.leftAvatarButton->onClick.AddListener(
                {this, [this] { DelegateExtensions::InvokeNullCheck(leftAction_); }});
        if (layout.rightAvatarButton)
            layout.rightAvatarButton->onClick.AddListener(
                {this, [this] { DelegateExtensions::InvokeNullCheck(rightAction_); }});
    });
}

// Each layout has its own labels, so the text goes to all of them and is right whichever one is
// displayed; a layout without the label is skipped.
void CorvaneTeamAvatarPickerController::SetHeaderText(const std::string& text) {
    ForEachLayout([&](CorvaneTeamAvatarPickerElement& l) {
        if (l.headerText) l.headerText->setText(text);
    });
}

void CorvaneTeamAvatarPickerController::SetMainText(const std::string& text) {
    ForEachLayout([&](CorvaneTeamAvatarPickerElement& l) {
        if (l.mainText) l.mainText->setText(text);
    });
}

void CorvaneTeamAvatarPickerController::SetSubText(const std::string& text) {
    ForEachLayout([&](CorvaneTeamAvatarPickerElement& l) {
        if (l.subText) l.subText->setText(text);
    });
}

void CorvaneTeamAvatarPickerController::SetSubTextVisibility(bool visible) {
    ForEachLayout([visible](CorvaneTeamAvatarPickerElement& l) { l.SetSubTextVisibility(visible); });
}

// Setting a source draws nothing by itself; the picture changes at the next UpdateAvatarImages.
void CorvaneTeamAvatarPickerController::SetLeftAvatarUpdateDelegate(
    CorvaneTeamAvatarPickerElement::AvatarSource source) {
    // The source is copied, not moved, because every layout needs its own; a move would leave the
    // layouts after the first without one.
    ForEachLayout([&](CorvaneTeamAvatarPickerElement& l) { l.getLeftAvatarCallback = source; });
}

void CorvaneTeamAvatarPickerController::SetRightAvatarUpdateDelegate(
    CorvaneTeamAvatarPickerElement::AvatarSource source) {
    ForEachLayout([&](CorvaneTeamAvatarPickerElement& l) { l.getRightAvatarCallback = source; });
}

void CorvaneTeamAvatarPickerController::UpdateAvatarImages() {
    ForEachLayout([](CorvaneTeamAvatarPickerElement& l) { l.UpdateAvatarImages(); });
}

// The buttons call through these, so a new binding replaces the old one in every layout.
void CorvaneTeamAvatarPickerController::SetOnLeftAvatarButtonPressed(Action action) { leftAction_ = std::move(action); }

void CorvaneTeamAvatarPickerController::SetRightAvatarButtonCallback(Action action) {
    rightAction_ = std::move(action);
}

void CorvaneTeamAvatarPickerController::ToggleInteraction(bool interactable) {
    ForEachLayout([interactable](CorvaneTeamAvatarPickerElement& l) {
        for (KivoTMPButton* button : {l.leftAvatarButton.get(), l.rightAvatarButton.get(), l.doneButton.get()})
            if (button) button->setInteractable(interactable);
    });
}

void CorvaneTeamAvatarPickerController::SetOnDismissAction(Action action) { onDismissAction = std::move(action); }

// The view is taken down before the action runs, so the action can open the next screen without
// this popup being asked to close afterwards.
void CorvaneTeamAvatarPickerController::Dismiss() {
    if (auto ui = KivoUIManager::instance()) ui->DismissView(this);
    // Taken first, so that a second dismissal (back key and done together) runs nothing.
    Action action = std::move(onDismissAction);
    // A moved-from std::function is valid but its content is unspecified, so it has to be emptied
    // explicitly for the second dismissal to find nothing.
    onDismissAction = nullptr;
    DelegateExtensions::InvokeNullCheck(action);
}

// The popup is not kept for reuse: its node is destroyed after each dismissal, so showing it again
// takes a new instance with texts, sources and actions set anew.
void CorvaneTeamAvatarPickerController::ViewWasDismissed() {
    if (bgDim) bgDim->Clear(true);
    Destroy(&node());
}

bool CorvaneTeamAvatarPickerController::HandleBackButtonPressed() {
    Dismiss();
    return true;
}

// Parameters and target come from the layout on display, so both getters answer null while no
// layout is displayed.
KivoPresentationParams* CorvaneTeamAvatarPickerController::GetPresentationParams() {
    CorvaneTeamAvatarPickerElement* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* CorvaneTeamAvatarPickerController::GetPresentationTarget() {
    CorvaneTeamAvatarPickerElement* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
