#pragma once
#include <string>
#include <string_view>

#include "engine/base/Shared.h"
#include "goals/screens/TavoSpecialGoalsUICard.h"

class TavoDynamicEventDefinitionBase;
class TavoIDynamicEventInstance;

/// A dynamic event's card on the goals screen's Special tab; each event type draws its own.
class TavoSpecialGoalsEventUICard : public TavoSpecialGoalsUICard {
    CORVANE_OBJECT(TavoSpecialGoalsEventUICard, TavoSpecialGoalsUICard)
  public:
    static constexpr std::string_view ACTIVE_STATE = "Active";
    static constexpr std::string_view FINISHED_STATE = "Finished";
    static constexpr std::string_view UPCOMING_STATE = "Upcoming";
    static constexpr std::string_view LOCKED_STATE = "Locked";

    std::string cardState;
    /// Held: the tab stays up while the manager drops the occurrence (a result seen hours ago, or in an
    /// earlier run once the server's time comes), and the card still shows and opens it.
    Shared<TavoIDynamicEventInstance> optionalEventInstance;
    Shared<TavoDynamicEventDefinitionBase> eventDefinition;

    /// By state; a state the tab never makes sorts last.
    int GetFixedPriority() const override;
    /// The occurrence's end; the minimum date without one.
    DateTime GetExpirationDate() const override;
    void Init() override {}
    virtual void Init(Shared<TavoDynamicEventDefinitionBase> definition, TavoIDynamicEventInstance* instance,
                      std::string_view state);
};
