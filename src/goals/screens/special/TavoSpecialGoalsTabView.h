#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoLayout;
class TavoDynamicEventDefinitionBase;
class TavoIDynamicEventInstance;
class TavoIDynamicEventManager;
class TavoSpecialGoalsEventUICard;
class TavoSpecialGoalsUICard;
class TavoSpecialGoalsUICardSpecialOpponents;

/// The Special tab of the goals screen: a column of cards, the month's special opponent and the
/// timed events that can be shown, highest priority first.
class TavoSpecialGoalsTabView : public Behaviour {
    CORVANE_OBJECT(TavoSpecialGoalsTabView, Behaviour)
  public:
    /// One event to show: its state ("Active", "Finished", "Upcoming" or "Locked").
    struct DynamicEventCardContent {
        std::string state;
        Shared<TavoDynamicEventDefinitionBase> eventDefinition;
        TavoIDynamicEventInstance* optionalEventInstance = nullptr;
    };

    Ref<TavoSpecialGoalsUICardSpecialOpponents> specialOpponentCard;
    /// The event card templates placed in the tab, hidden at creation.
    std::vector<Ref<TavoSpecialGoalsEventUICard>> availableEventCardObjects;
    std::vector<Ref<TavoSpecialGoalsUICard>> displayedCards;
    /// The last computed list of events; none until first computed.
    std::optional<std::vector<DynamicEventCardContent>> displayableDynamicEventUICards;

    void Init(bool recomputeEventList, bool showSpecialOpponent, bool showDynamicEvents);
    const std::vector<DynamicEventCardContent>& GetDisplayableDynamicEvents(bool recompute);
    /// The first card template of the type the definition names, or one derived from it; none without a type.
    TavoSpecialGoalsEventUICard* GetSupportingCard(const TavoDynamicEventDefinitionBase& definition) const;
    bool SupportsEvent(const TavoDynamicEventDefinitionBase& definition) const;
    /// Each definition that starts within two days of the event clock, with its manager, in the managers' order.
    std::vector<std::pair<Shared<TavoDynamicEventDefinitionBase>, TavoIDynamicEventManager*>> GetUpcomingEventsData();
    /// Higher priority first; at equal priority the earlier expiry first.
    void SortUICards(std::vector<Ref<TavoSpecialGoalsUICard>>& cards);
    static int GetSortingValueBetweenGivenUICards(const TavoSpecialGoalsUICard& a, const TavoSpecialGoalsUICard& b);
    static const TavoSpecialGoalsUICard* GetHigherPriorityUICard(const TavoSpecialGoalsUICard& a,
                                                                 const TavoSpecialGoalsUICard& b);
    void DoUpdate(KivoTimeVals timeVals);
    void HandleScreenSizeChanged(const KivoLayout& layout);

  protected:
    void OnCreated() override;
};
