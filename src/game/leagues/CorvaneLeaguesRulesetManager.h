#pragma once
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"

/// The game's rulesets: off unless the remote configuration turns them on. A league deal plays
/// with the chosen one; a ruleset unlocks once the user's tier reaches its own.
class CorvaneLeaguesRulesetManager : public TavoLeaguesRulesetManager {
  public:
    using TavoLeaguesRulesetManager::TavoLeaguesRulesetManager;

    bool defaultInAppRulesetValue() const override { return false; }
    void DoUpdate(KivoTimeVals timeVals) override;
    Definition GetRulesetDefinitionById(const std::string& id) const override { return FindInConfiguration(id); }
    Definition GetActiveRulesetFromSuspendedGameData(TavoSuspendedGame::TavoISuspendedGameData* data) const override;
    bool DoesDealSupportRulesets(const KivoDealBase* deal) const override;
    /// Both score settings play to the same target, so the settings never pick one.
    Definition FindMatchingRulesetAccordingToSettings() const override { return nullptr; }
};
