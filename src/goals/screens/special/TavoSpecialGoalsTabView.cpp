/*
 * Builds the Special tab's column by cloning hidden event card templates, one clone per
 * displayable event, next to the fixed opponent card. Init takes the event list from
 * GetDisplayableDynamicEvents, which keeps its last result until a recompute is asked for, then
 * finds a template for each definition, fills the clone and sorts the column. displayedCards is
 * the shared state: Init fills it, and the frame and layout calls are passed on to the cards in
 * it.
 */
#include "goals/screens/special/TavoSpecialGoalsTabView.h"

#include <algorithm>

#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/ui/TavoSpecialGoalsEventUICard.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "goals/screens/TavoSpecialGoalsUICard.h"
#include "leagues/specialopponent/ui/TavoSpecialGoalsUICardSpecialOpponents.h"

REFLECT(TavoSpecialGoalsTabView) {
    r.OwnNode(false);
    r.Field("specialOpponentCard", &TavoSpecialGoalsTabView::specialOpponentCard);
    r.Field("availableEventCardObjects", &TavoSpecialGoalsTabView::availableEventCardObjects);
}

void TavoSpecialGoalsTabView::OnCreated() {
    // The templates stay in the tab as sources for cloning, so they are hidden and do not show up
    // as cards themselves.
    for (const auto& card : availableEventCardObjects)
        if (card) card->node().SetActive(false);
}

void TavoSpecialGoalsTabView::Init(bool recomputeEventList, bool showSpecialOpponent, bool showDynamicEvents) {
    displayedCards.clear();
    if (showSpecialOpponent && specialOpponentCard) {
        specialOpponentCard->node().SetActive(true);
        specialOpponentCard->Init();
        specialOpponentCard->Populate();
        displayedCards.emplace_back(specialOpponentCard.get());
    } else if (specialOpponentCard) {
        // The opponent card is placed in the tab and reused rather than cloned, so it is switched
        // off when unwanted.
        specialOpponentCard->node().SetActive(false);
    }
    if (!showDynamicEvents) return;
    for (const DynamicEventCardContent& event : GetDisplayableDynamicEvents(recomputeEventList)) {
        TavoSpecialGoalsEventUICard* supporting =
            event.eventDefinition ? GetSupportingCard(*event.eventDefinition) : nullptr;
        // An event without a fitting template gets no card, and the loop goes on with the next
        // event.
        if (!supporting) continue;
        Node* copy = Instantiate(supporting->node(), supporting->node().parent());
        auto* card = copy ? copy->GetComponent<TavoSpecialGoalsEventUICard>() : nullptr;
        if (!card) continue;
        // The template was hidden in OnCreated, so its clone is switched on explicitly before it
        // is set up.
        copy->SetActive(true);
        card->Init(event.eventDefinition, event.optionalEventInstance, event.state);
        card->Populate();
        displayedCards.emplace_back(card);
    }
    SortUICards(displayedCards);
}

// The order of the passes settles the state of a definition that turns up more than once, because
// listed() rejects it after its first entry. A definition with an active instance and another
// occurrence starting tomorrow is listed once, as active, and two active instances of one
// definition also give a single entry.
const std::vector<TavoSpecialGoalsTabView::DynamicEventCardContent>&
TavoSpecialGoalsTabView::GetDisplayableDynamicEvents(bool recompute) {
    // A computed list that came out empty still counts as cached, since the optional then holds a
    // value.
    if (displayableDynamicEventUICards && !recompute) return *displayableDynamicEventUICards;
    std::vector<DynamicEventCardContent> events;
    Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
    // Definitions are compared by address, so two separate objects with equal contents count as
    // two events.
    auto listed = [&events](const TavoDynamicEventDefinitionBase* d) {
        return std::any_of(events.begin(), events.end(), [d](const auto& e) { return e.eventDefinition.get() == d; });
    };
    auto addInstances = [&](const std::vector<TavoIDynamicEventInstance*>& instances, std::string_view state) {
        for (TavoIDynamicEventInstance* instance : instances) {
            Shared<TavoDynamicEventDefinitionBase> d = instance ? instance->GetEventDefinition() : nullptr;
            if (d && SupportsEvent(*d) && !listed(d.get())) events.push_back({std::string(state), d, instance});
        }
    };
    if (collection) {
        addInstances(collection->GetAllActiveEvents(), TavoSpecialGoalsEventUICard::ACTIVE_STATE);
        addInstances(collection->GetAllFinishedEvents(), TavoSpecialGoalsEventUICard::FINISHED_STATE);
    }
    // Eligibility limits only the locked and upcoming entries; active and finished events are
    // listed whether or not the user could start a new one.
    if (collection && TavoDynamicEventCollectionManager::isUserEligibleToExperienceAnyEventSystem()) {
        for (const auto& manager : collection->GetAllEventManagers()) {
            if (!manager || !manager->IsUserEligibleToActivateANewEventOfType()) continue;
            for (const auto& d : manager->GetAllEventDefinitions())
                if (d && SupportsEvent(*d) && !listed(d.get()) && d->IsEventLockedForAppUser())
                    events.push_back({std::string(TavoSpecialGoalsEventUICard::LOCKED_STATE), d, nullptr});
        }
        // GetUpcomingEventsData checks neither support, eligibility nor locks, so these tests are
        // made here.
        for (const auto& [d, manager] : GetUpcomingEventsData())
            if (d && SupportsEvent(*d) && !listed(d.get()) && manager &&
                manager->IsUserEligibleToActivateANewEventOfType() && !d->IsEventLockedForAppUser())
                events.push_back({std::string(TavoSpecialGoalsEventUICard::UPCOMING_STATE), d, nullptr});
    }
    // Without a collection manager an empty list is stored, and it is returned until a caller asks
    // for a recompute.
    displayableDynamicEventUICards = std::move(events);
    return *displayableDynamicEventUICards;
}

std::vector<std::pair<Shared<TavoDynamicEventDefinitionBase>, TavoIDynamicEventManager*>>
TavoSpecialGoalsTabView::GetUpcomingEventsData() {
    std::vector<std::pair<Shared<TavoDynamicEventDefinitionBase>, TavoIDynamicEventManager*>> out;
    Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
    if (!collection) return out;
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
    // The limit is inclusive: if now is noon on day 10, an occurrence at noon on day 12 is kept
    // and one a minute later is not.
    const DateTime horizon = now.AddDays(2);
    for (const auto& manager : collection->GetAllEventManagers()) {
        if (!manager) continue;
        for (const auto& occurrence : manager->GetUpcomingEvents(now)) {
            // Stopping here instead of skipping relies on the manager returning its occurrences in
            // order of start time; an early one placed after a late one would be missed.
            if (occurrence.eventStartDate > horizon) break;
            const auto& d = occurrence.eventDefinition;
            // A definition that recurs within the window is kept once, with the manager that named
            // it first.
            if (d && std::none_of(out.begin(), out.end(), [&d](const auto& e) { return e.first == d; }))
                out.emplace_back(d, manager.get());
        }
    }
    return out;
}

TavoSpecialGoalsEventUICard* TavoSpecialGoalsTabView::GetSupportingCard(
    const TavoDynamicEventDefinitionBase& definition) const {
    const TypeInfo* type = definition.GetSupportedEventCardType();
    if (!type) return nullptr;
    // If several templates fit, their order in availableEventCardObjects decides.
    for (const auto& card : availableEventCardObjects)
        if (card && card->typeInfo().IsA(*type)) return card.get();
    return nullptr;
}

bool TavoSpecialGoalsTabView::SupportsEvent(const TavoDynamicEventDefinitionBase& definition) const {
    TavoIDynamicEventManager* manager = definition.GetAssociatedManager();
    // Asking for a template here keeps events that could not be drawn out of the computed list.
    return manager && manager->AreEventsViewable() && GetSupportingCard(definition);
}

// A negative result puts a first. Priorities 400 and 300 give -1; two cards at 400 that expire at
// 10:00 and 12:00 also give -1, and equal dates give 0.
int TavoSpecialGoalsTabView::GetSortingValueBetweenGivenUICards(const TavoSpecialGoalsUICard& a,
                                                                const TavoSpecialGoalsUICard& b) {
    const int pa = a.GetFixedPriority(), pb = b.GetFixedPriority();
    if (pa != pb) return pa > pb ? -1 : 1;
    const DateTime ea = a.GetExpirationDate(), eb = b.GetExpirationDate();
    if (ea != eb) return ea < eb ? -1 : 1;
    return 0;
}

const TavoSpecialGoalsUICard* TavoSpecialGoalsTabView::GetHigherPriorityUICard(const TavoSpecialGoalsUICard& a,
                                                                               const TavoSpecialGoalsUICard& b) {
    // On a tie the first argument wins.
    return GetSortingValueBetweenGivenUICards(a, b) <= 0 ? &a : &b;
}

void TavoSpecialGoalsTabView::SortUICards(std::vector<Ref<TavoSpecialGoalsUICard>>& cards) {
    // Null references go first because the comparison dereferences both cards.
    std::erase_if(cards, [](const Ref<TavoSpecialGoalsUICard>& c) { return !c; });
    // The stable sort keeps cards that tie in the order in which Init added them.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return GetSortingValueBetweenGivenUICards(*a, *b) < 0; });
    // With three cards the sibling indices are 0, 1 and 2, and the dividers are on, on and off.
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i]->node().SetSiblingIndex(static_cast<int>(i));
        cards[i]->SetBelowCardDividerActive(i + 1 < cards.size());
    }
}

void TavoSpecialGoalsTabView::DoUpdate(KivoTimeVals timeVals) {
    // The loop runs over a copy, so a card whose update leads to a change of displayedCards does
    // not invalidate the iteration.
    for (const auto& card : std::vector<Ref<TavoSpecialGoalsUICard>>(displayedCards))
        if (card) card->DoUpdate(timeVals);
}

void TavoSpecialGoalsTabView::HandleScreenSizeChanged(const KivoLayout& layout) {
    for (const auto& card : std::vector<Ref<TavoSpecialGoalsUICard>>(displayedCards))
        if (card) card->HandleScreenSizeChanged(layout);
}
