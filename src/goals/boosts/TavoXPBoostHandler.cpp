/*
 * Passes each experience-boost request to the boost manager under one fixed key and keeps no state
 * of its own, so whether the boost runs is asked of the manager on every call.
 */
#include "goals/boosts/TavoXPBoostHandler.h"

#include "goals/boosts/TavoBoostManager.h"

void TavoXPBoostHandler::Activate() {
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance())
        boosts->ActivateBoost(BOOST_TYPE_KEY, DateTime::MinValue);
}

void TavoXPBoostHandler::Deactivate() {
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->DeactivateBoost(BOOST_TYPE_KEY);
}

TavoActiveBoost* TavoXPBoostHandler::TryGetActiveBoost() {
    Ref<TavoBoostManager> boosts = TavoBoostManager::instance();
    return boosts ? boosts->TryGetBoostForKey(BOOST_TYPE_KEY) : nullptr;
}

bool TavoXPBoostHandler::IsActive() { return TryGetActiveBoost() != nullptr; }
