/*
 * Declares the team avatar popup as one controller over several interchangeable layouts. The
 * controller's setters pass texts, picture sources and sub-text visibility to every layout, while
 * the button and dismiss actions are held once in the controller. An opener initialises it, sets
 * these, and calls UpdateAvatarImages whenever a choice may have changed a picture.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Image;
class Label;
class RectTransform;
class Sprite;
class KivoTMPButton;
class KivoBackgroundDimmer;

/// One layout of the team avatar picker: the two avatars side by side and their texts.
class CorvaneTeamAvatarPickerElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(CorvaneTeamAvatarPickerElement, KivoMultiLayoutElementBase)
  public:
    using AvatarSource = std::function<Shared<Sprite>()>;

    Ref<RectTransform> popupTransform;
    Ref<Label> headerText;
    Ref<Label> mainText;
    Ref<Label> subText;
    Ref<Image> leftAvatarSprite;
    Ref<KivoTMPButton> leftAvatarButton;
    Ref<Image> rightAvatarImage;
    Ref<KivoTMPButton> rightAvatarButton;
    Ref<KivoTMPButton> doneButton;
    // Both heights are 0 until Init has measured the popup, so resizing before that would collapse
    // it.
    float popupHeightWithSubText = 0;
    float popupHeightNoSubText = 0;
    // Asked again at each update; an empty function or an empty picture leaves the image as it is.
    AvatarSource getLeftAvatarCallback;
    AvatarSource getRightAvatarCallback;

    /// Records the designed height, and the height without the sub-text.
    void Init();
    void SetSubTextVisibility(bool visible);
    void UpdateAvatarImages();
};

/// The popup that shows the user's and the partner's avatars; tapping either asks for a new one.
class CorvaneTeamAvatarPickerController : public KivoMultiLayoutUI<CorvaneTeamAvatarPickerElement>,
                                          public KivoIPresentableUIView,
                                          public KivoIDimmableView {
    CORVANE_OBJECT(CorvaneTeamAvatarPickerController, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> bgDim;
    // Emptied by Dismiss before it is run, so it has to be set again for any later use.
    Action onDismissAction;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetHeaderText(const std::string& text);
    void SetMainText(const std::string& text);
    void SetSubText(const std::string& text);
    void SetSubTextVisibility(bool visible);
    void SetLeftAvatarUpdateDelegate(CorvaneTeamAvatarPickerElement::AvatarSource source);
    void SetRightAvatarUpdateDelegate(CorvaneTeamAvatarPickerElement::AvatarSource source);
    void UpdateAvatarImages();
    void SetOnLeftAvatarButtonPressed(Action action);
    void SetRightAvatarButtonCallback(Action action);
    // Switches both avatar buttons and the done button together in every layout.
    void ToggleInteraction(bool interactable);
    void SetOnDismissAction(Action action);
    /// Dismisses the popup and runs the dismiss action once.
    void Dismiss();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    // Unlike the empty hooks around it, this one has to pass the call on; an empty override would
    // cut the layout base off from its update.
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    // A tap outside leaves the popup open, so closing goes through Dismiss and the dismiss action
    // is not skipped.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    // Kept here and not in the layouts, so one assignment reaches the buttons of all of them.
    Action leftAction_;
    Action rightAction_;
};
