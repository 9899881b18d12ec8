/*
 * Declares a card that can serve several events in turn. Each Configure with an event replaces the
 * stored instance and redraws the widgets from it, while the icon row is kept once built. The
 * callback from SetPlayButtonCallback is stored apart from the event, so a tap reports whichever
 * event is current.
 */
#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class Image;
class KivoBadge;
class KivoButton;
class KivoIEventDefinition;
class KivoIEventInstance;
class KivoTMPButton;
class Label;
class Node;
class RectTransform;
class Slider;
class Sprite;

/// One event's card in the hub: its name, theme, time until it starts or ends, progress, a row of
/// earned-reward icons and a play button. Tapping the button or the picture selects the event.
class KivoEventsHubEventCard : public Behaviour {
    CORVANE_OBJECT(KivoEventsHubEventCard, Behaviour)
  public:
    using SelectCallback = Delegate<void(const Shared<KivoIEventInstance>&)>;

    Ref<Label> eventTitleText;
    Ref<Label> eventTimerText;
    Ref<Image> headerImage;
    Ref<Image> footerImage;
    Ref<Image> hubBackgroundImage;
    Ref<Image> previewImage;
    Ref<Image> previewShadow;
    Ref<Image> previewLock;
    Ref<Image> previewOverlayImage;
    Ref<KivoButton> previewImageButton;
    Ref<Node> eventCompletedImage;
    Ref<Node> eventComingSoonImage;
    Ref<KivoTMPButton> playButton;
    Ref<Slider> progressionSlider;
    Ref<Label> progressionText;
    Ref<RectTransform> iconProgressBarContainer;
    // Filled at run time by CreateIconProgressBar and not registered as a reflected field. The
    // position in the list is the reward index used to pick the icon's sprite.
    std::vector<Ref<Image>> iconProgressBarList;
    // Size given to each icon when it is created; changing it later does not resize icons already
    // made.
    Vector2 iconValuesWidthHeight{100, 100};
    /// The card's badge while one is attached.
    Ref<KivoBadge> notificationBadge;

    // Null before the first Configure. This refers to the card's own member, so the next Configure
    // changes what a kept reference sees; copy it to hold on to one event.
    const Shared<KivoIEventInstance>& currentEventInstance() const { return currentEventInstance_; }

    void Configure(const Shared<KivoIEventInstance>& instance);
    void SetPlayButtonCallback(SelectCallback callback);
    void UpdateEventCardTheme(const KivoIEventInstance& instance);
    void UpdateEventTimeText(const KivoIEventInstance& instance);
    void UpdateEventPlayableStatus(const KivoIEventInstance& instance);
    void UpdateProgressionBar(const KivoIEventInstance& instance);
    void UpdateIconProgressBar(const KivoIEventInstance& instance);
    void UpdateEventTimeState(const KivoIEventInstance& instance);
    void CreateIconProgressBar(const KivoIEventDefinition& definition, int count);
    void SetPreviewImageLockedState(bool locked);
    Shared<Sprite> GetEventHubIconToShow(const KivoIEventInstance& instance) const;

  private:
    void OnSelected();
    Shared<KivoIEventInstance> currentEventInstance_;
    SelectCallback selectCallback_;
};
