#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/assets/KivoAsset.h"

class Button;
class KivoBackgroundDimmer;
class Label;
class Node;
class RawImage;
class Texture;

/// One layout of the streak's notification prompt: a title, a text, the streak badge or a
/// picture, and the enable and close buttons.
class KivoDailyStreakPromptElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoDailyStreakPromptElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<Label> titleText;
    Ref<Label> mainText;
    Ref<Label> dailyStreakBadgeNumber;
    Ref<Node> streakBadge;
    Ref<RawImage> genericPopUpRawImage;
    Ref<Button> closeButton;
    Ref<Button> enableButton;
    std::string imageFilePath = "Resources/Images";
    /// The generic version's picture, held until it is replaced or the prompt goes.
    std::unique_ptr<KivoAsset<Texture>> imageAsset;
    Action onButtonCloseClicked;
    Action onButtonEnableClicked;

    void SetTitleText(std::string_view text);
    void SetMainText(std::string_view text);
    void SetStreakBadgeText(int32_t streak);
    /// An empty label hides the button.
    void SetEnableButtonText(std::string_view text);
    void SetCloseButtonText(std::string_view text);
    void SetupEnableButton(Action action);
    void SetupCloseButton(Action action);
    void SetUpPopUpVersion(bool isGenericVersion);
    /// A picture under `imageFilePath`; ".png" when the name has no extension.
    void SetImage(std::string_view name);
    void ReleaseImage();

  protected:
    void OnDestroyed() override;
};

/// The prompt after a game that asks the user to turn notifications on, naming the streak or in
/// its generic form. A new one is made for every prompt and destroys itself once dismissed; only
/// its buttons close it.
class KivoDailyStreakPromptController : public KivoMultiLayoutUI<KivoDailyStreakPromptElements>,
                                        public KivoIPresentableUIView,
                                        public KivoIDimmableView,
                                        public KivoIPopup {
    CORVANE_OBJECT(KivoDailyStreakPromptController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    Action viewWasShown;

    void Configure(std::string_view title, std::string_view mainText, std::string_view enableLabel,
                   std::string_view closeLabel, int32_t streak, bool isGenericRule, Action enableAction,
                   Action closeAction, Action shownAction);

    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
