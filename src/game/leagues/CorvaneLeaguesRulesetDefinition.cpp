/*
 * Turns one authored league ruleset into what a league game uses: a rules object with its score
 * target, and rule lines that quote the same target. A ruleset with no tier is opened while it
 * loads, and the hint for the others names the tier that opens them.
 */
#include "game/leagues/CorvaneLeaguesRulesetDefinition.h"

#include "engine/scene/Reflect.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "util/localization/KivoLocalization.h"

REFLECT(CorvaneLeaguesRulesetDefinition) {
    using D = CorvaneLeaguesRulesetDefinition;
    r.Field("rulesetId", &D::rulesetId).Required();
    r.Field("scoreRequirement", &D::scoreRequirement);
    r.Field("unlockTier", &D::unlockTier);
    r.Field("ruleLines", &D::ruleLines);
    r.Check([](const D& d, auto& problems) {
        if (d.scoreRequirement < 1) problems.push_back("scoreRequirement must be at least 1");
    });
}

Shared<TavoIModelRules> CorvaneLeaguesRulesetDefinition::MakeRules() const {
    auto rules = MakeShared<CorvaneModelRules>();
    rules->scoreRequirement = scoreRequirement;
    return rules;
}

std::vector<std::string> CorvaneLeaguesRulesetDefinition::GetRulesLocalized() const {
    std::vector<std::string> lines;
    lines.reserve(ruleLines.size());
    for (const LocString& line : ruleLines) lines.push_back(line.Get(KivoFormatArgs{scoreRequirement}));
    return lines;
}

void CorvaneLeaguesRulesetDefinition::LoadMyData(KivoIStorageReader& reader) {
    TavoLeaguesRulesetDefinition::LoadMyData(reader);
    // CorvaneLeaguesRulesetManager::DoUpdate skips tiers of 0 and below, so a ruleset open from
    // the start is unlocked here. It comes after the base load so that loading can't undo it.
    if (unlockTier <= 0) isUnlockConditionMet = true;
}

std::string CorvaneLeaguesRulesetDefinition::GetUnlockHint() const {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Without a leagues manager or a matching tier the hint still appears, with an empty title.
    Shared<TavoLeaguesTierDefinition> tier = leagues ? leagues->GetLeagueTier(unlockTier) : nullptr;
    return KivoLocalization::Get(LocKey::TavoKey("LEAGUES_RULESET_UNLOCK_AT_TIER"),
                                 tier ? tier->tierTitle.Get() : std::string());
}
