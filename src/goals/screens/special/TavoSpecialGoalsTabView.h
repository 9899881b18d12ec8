#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class KivoLayout;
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
        // TODO(events): eventDefinition (TavoDynamicEventDefinitionBase) and optionalEventInstance
        // (TavoIDynamicEventInstance), once the dynamic events exist
    };

    Ref<TavoSpecialGoalsUICardSpecialOpponents> specialOpponentCard;
    // TODO(events): availableEventCardObjects, the event card templates (TavoSpecialGoalsEventUICard),
    // hidden at creation
    std::vector<Ref<TavoSpecialGoalsUICard>> displayedCards;
    /// The last computed list of events; none until first computed.
    std::optional<std::vector<DynamicEventCardContent>> displayableDynamicEventUICards;

    void Init(bool recomputeEventList, bool showSpecialOpponent, bool showDynamicEvents);
    const std::vector<DynamicEventCardContent>& GetDisplayableDynamicEvents(bool recompute);
    /// Higher priority first; at equal priority the earlier expiry first.
    void SortUICards(std::vector<Ref<TavoSpecialGoalsUICard>>& cards);
    static int GetSortingValueBetweenGivenUICards(const TavoSpecialGoalsUICard& a, const TavoSpecialGoalsUICard& b);
    static const TavoSpecialGoalsUICard* GetHigherPriorityUICard(const TavoSpecialGoalsUICard& a,
                                                                 const TavoSpecialGoalsUICard& b);
    void DoUpdate(KivoTimeVals timeVals);
    void HandleScreenSizeChanged(const KivoLayout& layout);
};
