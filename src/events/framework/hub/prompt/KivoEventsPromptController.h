#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoEventIconWidget;
class KivoIEventInstance;
class KivoTMPButton;
class Label;
class RectTransform;
class Sprite;
class Toggle;

/// One layout of the event prompt. The decoration and the check box are optional.
class KivoEventsPromptElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoEventsPromptElements, KivoMultiLayoutElementBase)
  public:
    Ref<KivoEventIconWidget> iconWidget;
    Ref<Label> titleText;
    Ref<Label> mainText;
    /// Its parent is the timer area.
    Ref<Label> textCountdownTimer;
    Ref<KivoTMPButton> playButton;
    Ref<KivoTMPButton> closeButton;
    Ref<RectTransform> playButtonDecoration;
    Ref<RectTransform> checkBoxToggleRect;
    Ref<Toggle> checkBoxToggle;
    Ref<Label> checkBoxText;
    Delegate<void(bool)> onCheckBoxToggled;
    bool isCheckBoxEnabled = false;

    bool IsChecked() const;
    /// Shows the button with the label, or hides it for an empty one; a press runs the callback.
    void ConfigureButton(KivoTMPButton* button, const std::string& text, Delegate<void()> callback);

  private:
    void OnButtonPressed(Delegate<void()> callback);
};

/// The popup through which a timed event speaks: a new event, one ending soon or ended, a locked
/// stretch of its map, a new feature. The hub makes one for every request; only its buttons
/// close it.
class KivoEventsPromptController : public KivoMultiLayoutUI<KivoEventsPromptElements>,
                                   public KivoIPresentableUIView,
                                   public KivoIDimmableView,
                                   public KivoIPopup {
    CORVANE_OBJECT(KivoEventsPromptController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    Shared<KivoIEventInstance> eventInstance;
    bool showTimer = false;
    int prevTimeLeftSeconds = 0;
    Action viewWasShown;

    /// Once, before the prompt is shown: it adds its click handlers.
    void Configure(const std::string& titleText, const std::string& mainText, const std::string& buttonOneText,
                   const std::string& buttonTwoText, const Shared<Sprite>& image, bool showTimer, bool setYearText,
                   const Shared<KivoIEventInstance>& instance, Action playCallback, Action closeCallback,
                   Action shownCallback, bool showPlayButtonDecoration, bool checkBoxEnabled,
                   const std::string& checkBoxText, Delegate<void(bool)> checkBoxCallback);
    /// Whether the displayed layout's box is ticked.
    bool IsChecked() const;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void OnCheckBoxChanged(bool value);
};
