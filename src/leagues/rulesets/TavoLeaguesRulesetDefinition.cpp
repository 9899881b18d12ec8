/*
 * Keeps the unlock state of one ruleset and turns it into hint texts and saved flags. The first
 * unlock marks the ruleset as recent and, where reminders are supported, reports it to the
 * league's ruleset manager, which times the reminders from there. Loading and saving use the same
 * two keys, each completed with the ruleset's id.
 */
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesRulesetDefinition) {
    using D = TavoLeaguesRulesetDefinition;
    r.Field("logoTextOnlyVersion", &D::logoTextOnlyVersion);
    r.Field("leaguesFooterSelectedText", &D::leaguesFooterSelectedText);
    r.Field("rulesText", &D::rulesText);
    r.Field("logo", &D::logo);
    r.Field("background", &D::background);
    r.Field("playfieldDecal", &D::playfieldDecal);
    r.Field("isUnlockConditionMet", &D::isUnlockConditionMet);
    r.Field("isUnlockedRecently", &D::isUnlockedRecently);
    r.Field("hiddenWhenLockedOverride", &D::hiddenWhenLockedOverride);
    r.Field("hiddenWhenLockedOverrideSet", &D::hiddenWhenLockedOverrideSet);
}

void TavoLeaguesRulesetDefinition::SetUnlockConditionMet() {
    // A repeated call must stop here, or the ruleset would count as new again and the manager
    // would restart its reminder date.
    if (isUnlockConditionMet) return;
    isUnlockConditionMet = true;
    isUnlockedRecently = true;
    if (!SupportsReminderPopup()) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesRulesetManager* rulesets = leagues ? leagues->rulesetManager.get() : nullptr) {
        // The configuration holds the shared definition; this may be the very same object.
        rulesets->SetRecentlyUnlockedRuleset(rulesets->GetRulesetDefinitionById(GetId()));
    }
}

std::string TavoLeaguesRulesetDefinition::GetUnlockHint() const {
    return KivoLocalization::Get(LocKey::TavoKey("LEAGUES_RULESET_LOCKED_HINT"), GetName());
}

std::string TavoLeaguesRulesetDefinition::GetUnlockTextForButton() const {
    // An unlocked ruleset gives an empty text.
    return IsLocked() ? GetUnlockHint() : std::string();
}

std::string TavoLeaguesRulesetDefinition::GetUnlockTextAsDescription() const {
    return IsLocked() ? GetUnlockHint() : std::string();
}

void TavoLeaguesRulesetDefinition::LoadMyData(KivoIStorageReader& reader) {
    // The flags are set directly and not through SetUnlockConditionMet, so loading an unlocked
    // ruleset starts no reminder. A flag absent from the save reads as false, which leaves the
    // ruleset locked.
    isUnlockedRecently = reader.GetBool(KEY_RULESET_UNLOCKED_RECENTLY + GetId(), false);
    isUnlockConditionMet = reader.GetBool(KEY_RULESET_UNLOCK_CONDITION_MET + GetId(), false);
}

void TavoLeaguesRulesetDefinition::SaveMyData(KivoIStorageWriter& writer) const {
    writer.SetBool(KEY_RULESET_UNLOCKED_RECENTLY + GetId(), isUnlockedRecently);
    writer.SetBool(KEY_RULESET_UNLOCK_CONDITION_MET + GetId(), isUnlockConditionMet);
}
