#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoEventBadgeWidget;
class KivoTMPButton;
class KivoWeeklyEventDefinition;
class Label;
class RectTransform;
class Texture;

/// One layout of the weekly prompt. The play button's decoration is optional.
class KivoWeeklyEventsPromptElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoWeeklyEventsPromptElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<KivoEventBadgeWidget> badge;
    Ref<Label> titleText;
    /// Its parent is the timer area.
    Ref<Label> textCountdownTimer;
    Ref<Label> mainText;
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> playButton;
    Ref<RectTransform> playButtonDecoration;

    /// A picture under "Resources/Images", ".png" when the path names no extension.
    void SetImage(const std::string& image);
    void SetBadgeEvent(const Shared<Texture>& texture, const std::string& year);
    void SetTitleText(const std::string& text);
    void SetMainText(const std::string& text);
    void SetPlayButtonText(const std::string& text);
    void SetupPlayButton(Action onPressed);
    void SetPlayButtonDecorationVisible(bool visible);
    void SetCloseButtonText(const std::string& text);
    void SetupCloseButton(Action onPressed);
    void DisableTimer();
    void SetTimeLeftString(const std::string& text);
};

/// The weekly event's popup: a badge or a picture, a title and text, a play and a close button, and
/// optionally the time left in the week. Each prompt is configured once; only its buttons close it.
class KivoWeeklyEventsPromptController : public KivoMultiLayoutUI<KivoWeeklyEventsPromptElements>,
                                         public KivoIPresentableUIView,
                                         public KivoIDimmableView,
                                         public KivoIPopup {
    CORVANE_OBJECT(KivoWeeklyEventsPromptController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    int32_t prevTimeLeftSeconds = 0;
    bool showTimer = false;
    Action viewWasShown;

    void Configure(const std::string& titleText, const std::string& mainText, const std::string& button1Text,
                   const std::string& button2Text, const std::string& image, bool showTimer,
                   const Shared<KivoWeeklyEventDefinition>& eventDefinition, Action onPlayButtonPressed,
                   Action onCloseButtonPressed, Action viewWasShown, bool showPlayButtonDecoration);
    void UpdateTimeLeftLabel();
    /// A new week while the prompt is up: its badge and the new-event texts.
    void UpdateWeeklyEventPromptInfo();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};

class KivoWeeklyEventsNewEventPromptElements : public KivoWeeklyEventsPromptElements {
    CORVANE_OBJECT(KivoWeeklyEventsNewEventPromptElements, KivoWeeklyEventsPromptElements)
};

class KivoWeeklyEventsNewEventPromptController : public KivoWeeklyEventsPromptController {
    CORVANE_OBJECT(KivoWeeklyEventsNewEventPromptController, KivoWeeklyEventsPromptController)
};
