#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoEventBadgeWidget;
class KivoLongPressButton;
class KivoTweenerBase;
class KivoWeeklyEventDefinition;
class RectTransform;
enum class KivoHandedness;

/// One layout of the weekly button on the table: the button sits in the left or right container,
/// and the group of both rides on the toolbar.
class KivoWeeklyEventsPlayfieldButtonElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoWeeklyEventsPlayfieldButtonElements, KivoMultiLayoutElementBase)
  public:
    static constexpr float TOOLBAR_SLIDE_SECONDS = 0.25f;

    Ref<RectTransform> buttonRoot;
    Ref<RectTransform> groupContainer;
    Ref<RectTransform> heightReference;
    Ref<RectTransform> leftButtonContainer;
    Ref<RectTransform> rightButtonContainer;
    Ref<KivoEventBadgeWidget> badgeWidget;
    Ref<KivoLongPressButton> playfieldButton;
    Ref<RectTransform> currentButtonContainer;
    Shared<KivoTweenerBase> toggleAnimation;

    void Init();
    void SetOnEventButtonPressedCallback(Delegate<void()> listener);
    void SetEvent(const KivoWeeklyEventDefinition& definition);
    void SetBadgeTimerText(const std::string& text);
    void SetButtonInteractable(bool interactable);
    void SetButtonVisible(bool visible);
    void UpdateLayout();
    void OnToolbarToggled(bool toolbarShowing);
    void AnimateToolbarToggled(bool toolbarShowing);
    float GetTargetHeightWithToolbar(bool toolbarShowing) const;
    float GetHeightAboveToolbar() const;
    /// Whether the user holds a group of cards, which a tap must not interrupt.
    bool CardOnTheWay() const;
    RectTransform* GetGroupContainerRectTransform() const { return groupContainer.get(); }
    RectTransform* GetLeftButtonContainerRectTransform() const { return leftButtonContainer.get(); }
    RectTransform* GetRightButtonContainerRectTransform() const { return rightButtonContainer.get(); }

  protected:
    void OnDestroyed() override;
};

/// The weekly event's button on the table: the week's badge and time left above the toolbar; a tap
/// opens the weekly map. The UI manager makes it once, and the weekly manager says when it shows.
class KivoWeeklyEventsPlayfieldButtonController : public KivoMultiLayoutUI<KivoWeeklyEventsPlayfieldButtonElements>,
                                                  public KivoIPersistentUI,
                                                  public KivoIUIView,
                                                  public KivoIHandednessChangedHandler,
                                                  public KivoIUIBackground {
    CORVANE_OBJECT(KivoWeeklyEventsPlayfieldButtonController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleHandednessChanged(KivoHandedness handedness) override;
    void SetUIBackgroundCanvasParent(Transform& parent) override;
    virtual void OnEventButtonPressed();

    void UpdateEventBadge(const Shared<KivoWeeklyEventDefinition>& eventDefinition);
    /// Shows the button when asked and the weekly manager allows it.
    void SetButtonVisible(bool isVisible);
    void SetButtonInteractable(bool interactable);
    void OnToolbarToggled(bool isToolbarShowing);
    float GetHeightAboveToolbar() const;
    void UpdateBadgeTimerText();

  protected:
    void OnDestroyed() override;

  private:
    void OnHandednessValueChanged(KivoHandedness handedness);
    void OnCrossPromoTrayToggled(bool open);
};
