#pragma once
#include <string>
#include <vector>

#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"

/// A league ruleset of the game: the score a partnership plays to, unlocked from a tier on.
class CorvaneLeaguesRulesetDefinition : public TavoLeaguesRulesetDefinition {
    CORVANE_OBJECT(CorvaneLeaguesRulesetDefinition, TavoLeaguesRulesetDefinition)
  public:
    std::string rulesetId;
    int scoreRequirement = 10;
    /// The lowest tier index that unlocks it; 0 for one open from the start.
    int unlockTier = 0;
    /// The rule lines shown over the table, as text keys.
    std::vector<LocString> ruleLines;

    std::string GetId() const override { return rulesetId; }
    Shared<TavoIModelRules> MakeRules() const override;
    std::vector<std::string> GetRulesLocalized() const override;
    /// One open from the start is unlocked without being announced.
    void LoadMyData(KivoIStorageReader& reader) override;

  protected:
    std::string GetUnlockHint() const override;
};
