#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/progression/KivoSagaMapProgressionElement.h"
#include "events/framework/maps/screens/KivoSagaMapScreenElementsBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class Camera;
class KivoEventBadgeWidget;
class KivoEventMapTheme;
class KivoSagaMapWorldSpaceController;
class KivoTweenSequenceController;
class KivoWeeklyEventDefinition;
class KivoWeeklyEventsData;
class Label;
class Node;
class RectTransform;
enum class KivoWeeklyEventBadgeStatus : int32_t;

/// One layout of the weekly map screen: the shared header, footer and scroll area, the week's
/// place, the badges button, and the badge that celebrates a badge level on its way to it.
class KivoSagaMapScreenElements : public KivoSagaMapScreenElementsBase {
    CORVANE_OBJECT(KivoSagaMapScreenElements, KivoSagaMapScreenElementsBase)
  public:
    using SequenceCompleted = Delegate<void(bool)>;

    Ref<Label> locationNameText;
    Ref<Button> badgeButton;
    Ref<RectTransform> badgeButtonRect;
    Ref<KivoEventBadgeWidget> earnedBadgeWidget;
    Ref<Node> badgeContainerImage;
    float badgeScale = 0.3f;

    void Configure(const std::string& locationName, const KivoEventMapTheme& theme,
                   KivoIProgressionElementsDataSource* progressionDataSource);
    void UpdateElementTheming(const KivoEventMapTheme& theme);
    void ConfigureButtons(Delegate<void()> play, Delegate<void()> home, Delegate<void()> settings,
                          Delegate<void()> goals, Delegate<void()> badges);
    /// The badge fades in over a dimmer, pops up, holds and flies to the badges button.
    void PlayWeeklyEventsBadgeEarnedAnimation(const Shared<KivoWeeklyEventDefinition>& definition,
                                              const Shared<KivoWeeklyEventsData>& data,
                                              KivoWeeklyEventBadgeStatus status, bool eventCompleted,
                                              const std::string& eventStartYear, SequenceCompleted onCompleted);
    bool isPlayingBadgeEarnedAnimation() const { return static_cast<bool>(badgeSequence_); }

  private:
    bool EnsureBadgeWidget();
    Vector3 BadgeButtonTargetLocalPosition() const;

    Shared<KivoTweenSequenceController> badgeSequence_;
};

/// The screen over the weekly map. Showing it swaps the game's camera for the map's; dismissing
/// it swaps them back and hides the map, which the weekly events keep.
class KivoSagaMapScreenController : public KivoMultiLayoutUI<KivoSagaMapScreenElements>,
                                    public KivoIPresentableUIView,
                                    public KivoIUIView,
                                    public KivoIFullScreenCover,
                                    public KivoIBandedView {
    CORVANE_OBJECT(KivoSagaMapScreenController, Behaviour)
  public:
    using BadgeAnimationCompleted = Delegate<void(bool)>;

    Ref<RectTransform> scrollAreaMask;
    KivoSagaMapProgressionElementsDataSource progressionDataSource;
    bool buttonsConfigured = false;
    Delegate<void()> viewDismissCallback;
    int prevTimeLeftSeconds = 0;

    KivoSagaMapWorldSpaceController* sagaMapWorldSpaceController() const { return sagaMapWorldSpaceController_.get(); }
    void setSagaMapWorldSpaceController(KivoSagaMapWorldSpaceController* controller);
    bool isTransitioning() const { return isTransitioning_; }
    bool isShowing() const { return isShowing_; }

    void Configure(KivoSagaMapWorldSpaceController* controller, Delegate<void()> dismissCallback);
    void SetPlayButtonEnabled(bool enabled, bool gleam);
    void UpdatePlayButtonText(const std::string& text, bool levelBlocked);
    /// Writes the text only when the second count changed since the last call.
    void UpdateTimeLeftLabel(int secondsLeft, const std::string& text);
    void ShowImmediately();
    void HideImmediately();
    void ShowSagaMap();
    void HideSagaMap();
    void HideTemporarily();
    void ShowTemporarily();
    void UpdateScrollAreaMask();
    void UpdateThemedElements();
    std::vector<Camera*> GetSagaCameras() const;
    std::vector<Camera*> GetGameCameras() const;
    std::vector<Camera*> GetPersistentCameras() const;
    void SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown);
    void SetSagaMapLevelMarkerToLevel(int level);
    /// Celebrates the badge of the level won, on every layout; the callback runs once, with false
    /// at once when there is nothing to celebrate.
    void AttemptShowBadgeEarnedAnimation(int levelWon, const Shared<KivoWeeklyEventDefinition>& definition,
                                         const Shared<KivoWeeklyEventsData>& data, KivoWeeklyEventBadgeStatus status,
                                         bool eventCompleted, const std::string& eventStartYear,
                                         BadgeAnimationCompleted onComplete);
    void OnPlayButtonClicked();
    void HomeButtonPressed();
    void ShowSettings();
    void ShowGoals();
    void ShowBadgesScreen();
    bool IsCovering() override;
    /// The scroll area between the header and the footer: a popup over the map stands in it.
    const RectTransform* OpenArea() const override;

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

  private:
    Shared<KivoEventMapTheme> Theme() const;
    void LendScrollArea();

    Ref<KivoSagaMapWorldSpaceController> sagaMapWorldSpaceController_;
    bool isTransitioning_ = false;
    bool isShowing_ = false;
};
