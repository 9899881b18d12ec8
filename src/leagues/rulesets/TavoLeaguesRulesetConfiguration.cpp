/*
 * Exposes the ruleset asset's fields to the engine by name and, once the asset is loaded, indexes
 * its definitions by id for lookup.
 */
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"

REFLECT(TavoLeaguesRulesetConfiguration) {
    using C = TavoLeaguesRulesetConfiguration;
    r.Field("defaultRulesetDefinition", &C::defaultRulesetDefinition);
    r.Field("allRulesetDefinitions", &C::allRulesetDefinitions);
    r.Field("sprRulesetSwitchBackReminderIcon", &C::sprRulesetSwitchBackReminderIcon);
}

Shared<TavoLeaguesRulesetDefinition> TavoLeaguesRulesetConfiguration::GetRulesetById(const std::string& id) const {
    auto it = rulesetById.find(id);
    // An unknown id gives null.
    return it == rulesetById.end() ? nullptr : it->second;
}

void TavoLeaguesRulesetConfiguration::OnEnable() {
    rulesetById.clear();
    // Null entries are skipped, and emplace keeps the first of two definitions with the same id.
    for (const Shared<TavoLeaguesRulesetDefinition>& definition : allRulesetDefinitions)
        if (definition) rulesetById.emplace(definition->GetId(), definition);
    if (!defaultRulesetDefinition) {
        for (const Shared<TavoLeaguesRulesetDefinition>& definition : allRulesetDefinitions)
            if (definition) {
                defaultRulesetDefinition = definition;
                break;
            }
    }
    // A default missing from the list still becomes findable; one already listed changes nothing.
    if (defaultRulesetDefinition) rulesetById.emplace(defaultRulesetDefinition->GetId(), defaultRulesetDefinition);
}
