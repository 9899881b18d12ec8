/*
 * Runs the events screen: the controller passes calls on to its layouts, and a layout keeps a card
 * for the event instances it shows. Configure takes the event list, retires cards of events that
 * left it to a stack, then reuses or instantiates cards for the others. Taps travel the other way,
 * from a card through its layout to the callback the controller handed over. Badges are drawn on
 * existing cards, so they are refreshed after Configure. In between, a timed check in DoUpdate
 * retires cards whose events the hub manager no longer lists.
 */
#include "events/framework/hub/screen/KivoEventsHubController.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/screen/KivoEventsHubEventCard.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsHubElements) {
    using E = KivoEventsHubElements;
    r.Field("buttonClose", &E::buttonClose);
    r.Field("buttonRewardScreen", &E::buttonRewardScreen);
    r.Field("hubEventCardPrefab", &E::hubEventCardPrefab).Required();
    r.Field("hubCardsContainer", &E::hubCardsContainer).Required();
    r.Field("hubScrollRect", &E::hubScrollRect);
    r.Field("notificationBadgeEventHubScaleMultiplier", &E::notificationBadgeEventHubScaleMultiplier);
    r.Field("notificationBadgeEventHubAnchorMin", &E::notificationBadgeEventHubAnchorMin);
    r.Field("notificationBadgeEventHubAnchorMax", &E::notificationBadgeEventHubAnchorMax);
    r.Field("notificationBadgeEventHubPivot", &E::notificationBadgeEventHubPivot);
}

REFLECT(KivoEventsHubController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoEventsHubController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

KivoEventsHubEventCard* KivoEventsHubElements::CardFor(const Shared<KivoIEventInstance>& instance) const {
    // Matches by the shared instance itself, not by its contents. Null means there is no entry for
    // it, or that the entry's card is gone.
    for (const ActiveCard& entry : activeEventInstanceCards)
        if (entry.instance == instance) return entry.card.get();
    return nullptr;
}

// Returns a snapshot with plain card pointers that do not keep the cards alive. Entries whose card
// is gone are skipped.
std::vector<std::pair<Shared<KivoIEventInstance>, KivoEventsHubEventCard*>> KivoEventsHubElements::activeCards() const {
    std::vector<std::pair<Shared<KivoIEventInstance>, KivoEventsHubEventCard*>> cards;
    for (const ActiveCard& entry : activeEventInstanceCards)
        if (entry.card) cards.emplace_back(entry.instance, entry.card.get());
    return cards;
}

void KivoEventsHubElements::Configure(const EventList& events) {
    // Must run first: it puts the cards of departed events on the stack for reuse below, and drops
    // entries whose card is gone, so the push_back further down does not leave two entries for one
    // instance. With A and B shown and a new list of B, C, A's card is stacked, B keeps its card
    // at index 0, and C takes over A's old card at index 1.
    CleanUpEvents(events);
    for (size_t i = 0; i < events.size(); ++i) {
        const Shared<KivoIEventInstance>& instance = events[i];
        if (!instance) continue;
        KivoEventsHubEventCard* card = CardFor(instance);
        if (!card) {
            card = GetInactiveEventCardIfAny();
            if (!card && hubEventCardPrefab && hubCardsContainer) {
                Node* copy = Instantiate(hubEventCardPrefab, hubCardsContainer.get());
                card = copy ? copy->GetComponent<KivoEventsHubEventCard>() : nullptr;
                // Set only on creation; a card taken from the stack still has the callback from
                // when it was made.
                if (card) card->SetPlayButtonCallback({this, &KivoEventsHubElements::HandleEventSelected});
            }
            // Without a card the event gets no entry, so the next Configure tries again.
            if (!card) continue;
            activeEventInstanceCards.push_back({instance, Ref<KivoEventsHubEventCard>(card)});
        }
        card->Configure(instance);
        card->node().SetActive(true);
        // Stacked cards are hidden but stay in the container, so the index moves the shown card to
        // its event's place in the list, ahead of leftovers.
        card->node().SetSiblingIndex(static_cast<int>(i));
    }
    ScrollToTop();
}

// Only removes: an event in the list that has no card yet gets none here. Entries that stay keep
// their order and their card, and cards are hidden rather than destroyed.
void KivoEventsHubElements::CleanUpEvents(const EventList& events) {
    std::vector<ActiveCard> kept;
    for (ActiveCard& entry : activeEventInstanceCards) {
        const bool listed = std::find(events.begin(), events.end(), entry.instance) != events.end();
        if (listed && entry.card) {
            kept.push_back(entry);
        } else if (entry.card) {
            entry.card->node().SetActive(false);
            eventCardsStack.push_back(entry.card);
        }
    }
    activeEventInstanceCards = std::move(kept);
}

void KivoEventsHubElements::ClearAllEventCards() {
    for (ActiveCard& entry : activeEventInstanceCards) {
        if (!entry.card) continue;
        entry.card->node().SetActive(false);
        eventCardsStack.push_back(entry.card);
    }
    activeEventInstanceCards.clear();
}

// The badge hangs on the parent of the preview image, so cards lacking either are skipped. A count
// of 3 shows "3"; a count of 0 removes the badge and clears the card's reference, so a later count
// attaches a new one.
void KivoEventsHubElements::UpdateEventHubBadges() {
    for (ActiveCard& entry : activeEventInstanceCards) {
        KivoEventsHubEventCard* card = entry.card.get();
        if (!card || !card->previewImage || !entry.instance) continue;
        Transform* target =
            card->previewImage->node().parent() ? &card->previewImage->node().parent()->transform() : nullptr;
        if (!target) continue;
        const int number = entry.instance->GetEventHubBadgeNumber();
        if (number < 1) {
            if (card->notificationBadge) {
                KivoBadge::Remove(target);
                card->notificationBadge.reset();
            }
            continue;
        }
        // Attached once and then reused; the text, scale and placement below are applied again on
        // every call.
        if (!card->notificationBadge) card->notificationBadge = Ref<KivoBadge>(KivoBadge::Attach(target, true));
        KivoBadge* badge = card->notificationBadge.get();
        if (!badge) continue;
        badge->SetContent(std::to_string(number));
        badge->SetScale(notificationBadgeEventHubScaleMultiplier);
        badge->node().transform().setLocalRotation(Quaternion::identity());
        if (auto* rect = badge->node().transformAs<RectTransform>()) {
            rect->setAnchorMin(notificationBadgeEventHubAnchorMin);
            rect->setAnchorMax(notificationBadgeEventHubAnchorMax);
            rect->setPivot(notificationBadgeEventHubPivot);
            // The badge keeps its own size: its template draws on its root.
            rect->setAnchoredPosition({0, 0});
        }
    }
}

void KivoEventsHubElements::HandleScreenSizeChanged() {
    if (auto* rect = node().transformAs<RectTransform>()) {
        rect->setAnchoredPosition({0, 0});
        rect->setSizeDelta({0, 0});
    }
    ScrollToTop();
}

void KivoEventsHubElements::ScrollToTop() {
    // In normalized scrolling 1 is the top and 0 the bottom.
    if (hubScrollRect) hubScrollRect->setVerticalNormalizedPosition(1);
}

KivoEventsHubEventCard* KivoEventsHubElements::GetInactiveEventCardIfAny() {
    // A stacked card may have been destroyed meanwhile, so dead references are popped until a live
    // card turns up or the stack is empty.
    while (!eventCardsStack.empty()) {
        Ref<KivoEventsHubEventCard> card = eventCardsStack.back();
        eventCardsStack.pop_back();
        if (card) return card.get();
    }
    return nullptr;
}

// Listeners add up, so setting the callback twice makes one tap run both.
void KivoEventsHubElements::SetCloseButtonCallback(Delegate<void()> listener) {
    if (buttonClose) buttonClose->onClick.AddListener(std::move(listener));
}

void KivoEventsHubElements::SetRewardScreenButtonCallback(Delegate<void()> listener) {
    if (buttonRewardScreen) buttonRewardScreen->onClick.AddListener(std::move(listener));
}

// Fires the same listeners as a tap, so closing by the back button follows the same path as the
// close button.
void KivoEventsHubElements::ForceClickCloseButton() {
    if (buttonClose) buttonClose->onClick.Invoke();
}

void KivoEventsHubElements::HandleEventSelected(const Shared<KivoIEventInstance>& instance) {
    // The call runs on a local copy, so a listener that replaces eventSelected does not change the
    // delegate being invoked.
    SelectCallback callback = eventSelected;
    DelegateExtensions::InvokeNullCheck(callback, instance);
}

// Equal minimum and maximum anchors pin the badge to one point, 80% across and 95% up its target,
// and the zero pivot puts the badge's lower left corner there.
void KivoEventsHubElements::Reset() {
    notificationBadgeEventHubScaleMultiplier = 1.4f;
    notificationBadgeEventHubAnchorMin = {0.8f, 0.95f};
    notificationBadgeEventHubAnchorMax = {0.8f, 0.95f};
    notificationBadgeEventHubPivot = {0, 0};
}

// ---------------------------------------------------------------- the screen

void KivoEventsHubController::SetUpEventsHubButtonCallback(Delegate<void()> onClose, Delegate<void()> onRewards,
                                                           SelectCallback onSelect) {
    // The callbacks are captured by value because the listeners outlive this call, and every
    // layout is wired so that whichever one is displayed responds.
    ForEachLayout([&](KivoEventsHubElements& layout) {
        layout.SetCloseButtonCallback({this, [onClose] { DelegateExtensions::InvokeNullCheck(onClose); }});
        layout.SetRewardScreenButtonCallback({this, [onRewards] { DelegateExtensions::InvokeNullCheck(onRewards); }});
        layout.SetSelectButtonClickedCallback(onSelect);
    });
}

void KivoEventsHubController::ConfigureEventInstances(const EventList& events) {
    // All layouts are filled, not just the displayed one, so a switch of layout finds its cards in
    // place.
    ForEachLayout([&](KivoEventsHubElements& layout) { layout.Configure(events); });
    UpdateEventHubBadges();
}

void KivoEventsHubController::CleanUpEvents(const EventList& events) {
    ForEachLayout([&](KivoEventsHubElements& layout) { layout.CleanUpEvents(events); });
}

void KivoEventsHubController::UpdateEventHubBadges() {
    ForEachLayout([](KivoEventsHubElements& layout) { layout.UpdateEventHubBadges(); });
}

void KivoEventsHubController::ClearAllEventCards() {
    ForEachLayout([](KivoEventsHubElements& layout) { layout.ClearAllEventCards(); });
}

void KivoEventsHubController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoEventsHubElements>::DoUpdate(timeVals);
    // Time adds up even while the screen is inactive, so the first update after it becomes active
    // again may clean up at once.
    timeElapsed += timeVals.deltaRealTime();
    if (!isActiveAndEnabled() || timeElapsed - lastUpdateTime <= UPDATE_INTERVAL) return;
    // Set to the current time rather than advanced by one interval, so a long frame leads to one
    // clean-up, not several in a row.
    lastUpdateTime = timeElapsed;
    // Only cards of events that left the list go; texts are set when the cards are configured.
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        CleanUpEvents(hub->GetSortedListOfEventsForEventsHub());
}

void KivoEventsHubController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base goes first, since the displayed layout is read afterwards and its size is then
    // reset and fitted again.
    KivoMultiLayoutUI<KivoEventsHubElements>::HandleScreenSizeChanged(currentLayout);
    if (KivoEventsHubElements* layout = currentlyDisplayedElement()) {
        layout->HandleScreenSizeChanged();
        // The layout's reset takes back the size the base gave a layout scaled down to fit its panel: it would
        // cover only the middle of the screen, the table around it. It is fitted over the screen again.
        kivo_multilayout_detail::FitBoxToRoom(layout->node().transformAs<RectTransform>(),
                                              layout->GetPresentationTarget());
    }
    UpdateEventHubBadges();
}

// The screen is used once: dismissal destroys its node, so showing it again takes a new one.
void KivoEventsHubController::ViewWasDismissed() { Destroy(&node()); }

// With no layout displayed the press is reported as not handled; otherwise it counts as handled
// once the close listeners have run.
bool KivoEventsHubController::HandleBackButtonPressed() {
    KivoEventsHubElements* layout = currentlyDisplayedElement();
    if (!layout) return false;
    layout->ForceClickCloseButton();
    return true;
}

KivoPresentationParams* KivoEventsHubController::GetPresentationParams() {
    KivoEventsHubElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoEventsHubController::GetPresentationTarget() {
    KivoEventsHubElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

// Like the two getters above, this depends on the displayed layout; with none, the screen does not
// count as covering.
bool KivoEventsHubController::IsCovering() {
    KivoEventsHubElements* layout = currentlyDisplayedElement();
    return layout && layout->isCovering();
}
