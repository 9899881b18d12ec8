#include "goals/screens/special/TavoSpecialGoalsTabView.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "goals/screens/TavoSpecialGoalsUICard.h"
#include "leagues/specialopponent/ui/TavoSpecialGoalsUICardSpecialOpponents.h"

REFLECT(TavoSpecialGoalsTabView) {
    r.OwnNode(false);
    r.Field("specialOpponentCard", &TavoSpecialGoalsTabView::specialOpponentCard);
}

void TavoSpecialGoalsTabView::Init(bool recomputeEventList, bool showSpecialOpponent, bool showDynamicEvents) {
    displayedCards.clear();
    if (showSpecialOpponent && specialOpponentCard) {
        specialOpponentCard->node().SetActive(true);
        specialOpponentCard->Init();
        specialOpponentCard->Populate();
        displayedCards.emplace_back(specialOpponentCard.get());
    } else if (specialOpponentCard) {
        specialOpponentCard->node().SetActive(false);
    }
    if (!showDynamicEvents) return;
    GetDisplayableDynamicEvents(recomputeEventList);
    // TODO(events): for each event, a copy of its supporting card template (GetSupportingCard) under the
    // template's parent, shown, initialised with the definition, instance and state, filled and added
    SortUICards(displayedCards);
}

const std::vector<TavoSpecialGoalsTabView::DynamicEventCardContent>&
TavoSpecialGoalsTabView::GetDisplayableDynamicEvents(bool recompute) {
    if (displayableDynamicEventUICards && !recompute) return *displayableDynamicEventUICards;
    std::vector<DynamicEventCardContent> events;
    // TODO(events): the collection manager's active events ("Active"), finished ones ("Finished"), then for a
    // user eligible to any event system the locked definitions ("Locked") and those starting within two days
    // of the event clock ("Upcoming"), each definition once and only where SupportsEvent
    displayableDynamicEventUICards = std::move(events);
    return *displayableDynamicEventUICards;
}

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
    return GetSortingValueBetweenGivenUICards(a, b) <= 0 ? &a : &b;
}

void TavoSpecialGoalsTabView::SortUICards(std::vector<Ref<TavoSpecialGoalsUICard>>& cards) {
    std::erase_if(cards, [](const Ref<TavoSpecialGoalsUICard>& c) { return !c; });
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return GetSortingValueBetweenGivenUICards(*a, *b) < 0; });
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i]->node().SetSiblingIndex(static_cast<int>(i));
        cards[i]->SetBelowCardDividerActive(i + 1 < cards.size());
    }
}

void TavoSpecialGoalsTabView::DoUpdate(KivoTimeVals timeVals) {
    for (const auto& card : std::vector<Ref<TavoSpecialGoalsUICard>>(displayedCards))
        if (card) card->DoUpdate(timeVals);
}

void TavoSpecialGoalsTabView::HandleScreenSizeChanged(const KivoLayout& layout) {
    for (const auto& card : std::vector<Ref<TavoSpecialGoalsUICard>>(displayedCards))
        if (card) card->HandleScreenSizeChanged(layout);
}
