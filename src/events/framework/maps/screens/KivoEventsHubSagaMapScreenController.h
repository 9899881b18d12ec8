#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "events/framework/maps/progression/KivoSagaMapProgressionElement.h"
#include "events/framework/maps/screens/KivoSagaMapScreenElementsBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class Camera;
class Image;
class KivoAudioRequest;
class KivoEventsHubSagaMapWorldSpaceController;
class KivoLongPressButton;
class Label;
class Node;
class RectTransform;

/// The colours an event gives its map screen.
struct KivoEventsHubSagaMapScreenThemeConfig {
    CORVANE_STRUCT(KivoEventsHubSagaMapScreenThemeConfig)
  public:
    Color headerColor = Color::white();
    Color footerColor = Color::white();
    Color subHeaderColor = Color::white();
    Color homeButtonColor = Color::white();
    Color progressionBarColor = Color::white();
    Color dividerColor = Color::white();
};

/// One layout of an events-hub map screen: the shared header, footer and scroll area, with the
/// event's title, a rewards button and the challenge border around the play button.
class KivoEventsHubSagaMapScreenElements : public KivoSagaMapScreenElementsBase {
    CORVANE_OBJECT(KivoEventsHubSagaMapScreenElements, KivoSagaMapScreenElementsBase)
  public:
    Ref<Label> sagaMapNameText;
    Ref<Image> headerLandscapeBottomImage;
    Ref<Button> rewardsButton;
    Ref<RectTransform> rewardsButtonRect;
    Ref<Node> buttonPlayChallengeBorder;

    RectTransform* GetRewardsButtonRectTransform() const { return rewardsButtonRect.get(); }
    Button* GetRewardsButton() const { return rewardsButton.get(); }

    virtual void Configure(const std::string& title, const KivoEventsHubSagaMapScreenThemeConfig& theme,
                           KivoIProgressionElementsDataSource* progressionDataSource);
    void UpdateElementTheming(const KivoEventsHubSagaMapScreenThemeConfig& theme);
    void ConfigureButtons(Delegate<void()> play, Delegate<void()> home, Delegate<void()> settings,
                          Delegate<void()> goals, Delegate<void()> rewards);
    void EnablePlayButton(bool enabled, bool gleaming, bool border);
    void EnablePlayButtonBoarder(bool border);
};

/// The screen over an events-hub level map. Showing it swaps the game's camera for the map's;
/// dismissing it swaps them back, hides the map and, when the map asks for it, destroys it.
class KivoEventsHubSagaMapScreenController : public KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>,
                                             public KivoIPresentableUIView,
                                             public KivoIUIView,
                                             public KivoIFullScreenCover,
                                             public KivoIBandedView {
    CORVANE_OBJECT(KivoEventsHubSagaMapScreenController, Behaviour)
  public:
    Ref<RectTransform> scrollAreaMask;
    KivoSagaMapProgressionElementsDataSource progressionDataSource;
    bool buttonsConfigured = false;
    Delegate<void()> playButtonClickedCallback;
    Delegate<void()> homeButtonClickedCallback;
    Delegate<void()> viewDismissCallback;
    int prevTimeLeftSeconds = 0;

    KivoEventsHubSagaMapWorldSpaceController* sagaMapWorldSpaceController() const {
        return sagaMapWorldSpaceController_.get();
    }
    void setSagaMapWorldSpaceController(KivoEventsHubSagaMapWorldSpaceController* controller);
    bool isTransitioning() const { return isTransitioning_; }
    bool isShowing() const { return isShowing_; }

    void Configure(KivoEventsHubSagaMapWorldSpaceController* controller, const std::string& title,
                   const KivoEventsHubSagaMapScreenThemeConfig& theme, Delegate<void()> dismissCallback);
    void SetSagaMapUIButtonCallback(Delegate<void()> play, Delegate<void()> home);
    void SetPlayButtonEnabled(bool enabled, bool gleam, bool border);
    void SetPlayButtonBorder(bool border);
    void UpdatePlayButtonText(const std::string& text, bool levelBlocked);
    /// Writes the text only when the second count changed since the last call.
    void UpdateTimeLeftLabel(int secondsLeft, const std::string& text);
    void UpdateRewardsCollectionIconBadge();
    void RemoveRewardsCollectionIconBadge();
    void ShowImmediately();
    void HideImmediately();
    void ShowSagaMap();
    void HideSagaMap();
    void HideTemporarily();
    void ShowTemporarily();
    void UpdateScrollAreaMask();
    std::vector<Camera*> GetSagaCameras() const;
    std::vector<Camera*> GetGameCameras() const;
    std::vector<Camera*> GetPersistentCameras() const;
    static void SetCamerasActive(const std::vector<Camera*>& cameras, bool active);
    Transform* GetCurrentlyDisplayedElementTransform() const;
    void OnPlayButtonClicked();
    void OnHomeButtonClicked();
    /// Lays the map out again under the displayed layout, keeping its levels out from under the
    /// header and footer.
    void LayOutMap();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;
    /// The scroll area between the header and the footer: a popup over the map stands in it.
    const RectTransform* OpenArea() const override;
    virtual void ShowSettings();
    virtual void ShowRewardsScreen();
    virtual void ShowGoals();

  private:
    Ref<KivoEventsHubSagaMapWorldSpaceController> sagaMapWorldSpaceController_;
    bool isTransitioning_ = false;
    bool isShowing_ = false;
};
