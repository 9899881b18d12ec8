#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Sprite;
class TavoLeaguesRulesetDefinition;

/// The league rulesets on offer, in display order, with the one used when nothing else applies.
class TavoLeaguesRulesetConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesRulesetConfiguration, DataAsset)
  public:
    Shared<TavoLeaguesRulesetDefinition> defaultRulesetDefinition;
    std::vector<Shared<TavoLeaguesRulesetDefinition>> allRulesetDefinitions;
    Shared<Sprite> sprRulesetSwitchBackReminderIcon;
    std::map<std::string, Shared<TavoLeaguesRulesetDefinition>> rulesetById;

    bool IsValid() const { return defaultRulesetDefinition != nullptr; }
    Shared<TavoLeaguesRulesetDefinition> GetRulesetById(const std::string& id) const;
    /// Builds the id map; without a default the first ruleset of the list becomes it.
    void OnEnable();

  protected:
    void OnLoaded() override { OnEnable(); }
};
