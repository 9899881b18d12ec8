/*
 * Ties a goals card to an event's definition, its state and, where there is one, its occurrence.
 * Init fills all three, and the sorting getters read them afterwards.
 */
#include "dynamicevents/ui/TavoSpecialGoalsEventUICard.h"

#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"

REFLECT(TavoSpecialGoalsEventUICard) {}

int TavoSpecialGoalsEventUICard::GetFixedPriority() const {
    if (cardState == ACTIVE_STATE) return ACTIVE_EVENTS_BASE_PRIORITY;
    if (cardState == FINISHED_STATE) return FINISHED_EVENTS_BASE_PRIORITY;
    if (cardState == UPCOMING_STATE) return UPCOMING_EVENTS_BASE_PRIORITY;
    if (cardState == LOCKED_STATE) return LOCKED_EVENTS_BASE_PRIORITY;
    return 0;
}

DateTime TavoSpecialGoalsEventUICard::GetExpirationDate() const {
    return optionalEventInstance ? optionalEventInstance->GetExpirationDate() : DateTime::MinValue;
}

void TavoSpecialGoalsEventUICard::Init(Shared<TavoDynamicEventDefinitionBase> definition,
                                       TavoIDynamicEventInstance* instance, std::string_view state) {
    eventDefinition = std::move(definition);
    // The card needs an owning handle but is given a plain pointer, so it asks the event's manager
    // for the shared one. With no instance, or a manager of another kind, the handle stays empty
    // and GetExpirationDate gives the minimum date.
    auto* manager = instance ? dynamic_cast<TavoDynamicEventManagerCore*>(instance->GetAssociatedManager()) : nullptr;
    optionalEventInstance = manager ? Shared<TavoIDynamicEventInstance>(manager->FindInstance(instance))
                                    : Shared<TavoIDynamicEventInstance>();
    // Copied, as the view need not outlive the call.
    cardState = std::string(state);
}
