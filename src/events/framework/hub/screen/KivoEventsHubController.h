#pragma once
#include <map>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoEventsHubEventCard;
class KivoIEventInstance;
class KivoTMPButton;
class Node;
class ScrollView;

/// One layout of the events hub: the cards in a scroll view, close and rewards buttons.
class KivoEventsHubElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoEventsHubElements, KivoMultiLayoutElementBase)
  public:
    using EventList = std::vector<Shared<KivoIEventInstance>>;
    using SelectCallback = Delegate<void(const Shared<KivoIEventInstance>&)>;

    Ref<KivoTMPButton> buttonClose;
    Ref<KivoTMPButton> buttonRewardScreen;
    Shared<Template> hubEventCardPrefab;
    Ref<Node> hubCardsContainer;
    Ref<ScrollView> hubScrollRect;
    float notificationBadgeEventHubScaleMultiplier = 1.4f;
    Vector2 notificationBadgeEventHubAnchorMin{0.8f, 0.95f};
    Vector2 notificationBadgeEventHubAnchorMax{0.8f, 0.95f};
    Vector2 notificationBadgeEventHubPivot{0, 0};
    /// Cards off the screen, kept for the next event that needs one.
    std::vector<Ref<KivoEventsHubEventCard>> eventCardsStack;
    SelectCallback eventSelected;

    void Configure(const EventList& events);
    void CleanUpEvents(const EventList& events);
    void ClearAllEventCards();
    void UpdateEventHubBadges();
    void HandleScreenSizeChanged();
    KivoEventsHubEventCard* GetInactiveEventCardIfAny();
    void SetCloseButtonCallback(Delegate<void()> listener);
    void SetRewardScreenButtonCallback(Delegate<void()> listener);
    void ForceClickCloseButton();
    void SetSelectButtonClickedCallback(SelectCallback callback) { eventSelected = std::move(callback); }
    void HandleEventSelected(const Shared<KivoIEventInstance>& instance);
    KivoTMPButton* GetRewardsButton() const { return buttonRewardScreen.get(); }
    /// The placement of the cards' badges back to its defaults.
    void Reset();
    /// The cards on show, each with its event, in no particular order.
    std::vector<std::pair<Shared<KivoIEventInstance>, KivoEventsHubEventCard*>> activeCards() const;

  private:
    struct ActiveCard {
        Shared<KivoIEventInstance> instance;
        Ref<KivoEventsHubEventCard> card;
    };
    KivoEventsHubEventCard* CardFor(const Shared<KivoIEventInstance>& instance) const;
    void ScrollToTop();
    std::vector<ActiveCard> activeEventInstanceCards;
};

/// The events hub: a card for each running event and the next one to come. Made by the hub
/// manager at its first show and destroyed when dismissed; while shown, it drops the cards of
/// events that have left the hub's list once a second.
class KivoEventsHubController : public KivoMultiLayoutUI<KivoEventsHubElements>,
                                public KivoIPopup,
                                public KivoIPresentableUIView,
                                public KivoIUIView,
                                public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoEventsHubController, Behaviour)
  public:
    using EventList = KivoEventsHubElements::EventList;
    using SelectCallback = KivoEventsHubElements::SelectCallback;
    static constexpr float UPDATE_INTERVAL = 1.0f;

    float timeElapsed = 0;
    float lastUpdateTime = 0;

    void SetUpEventsHubButtonCallback(Delegate<void()> onClose, Delegate<void()> onRewards, SelectCallback onSelect);
    virtual void ConfigureEventInstances(const EventList& events);
    void CleanUpEvents(const EventList& events);
    void UpdateEventHubBadges();
    void ClearAllEventCards();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;
};
