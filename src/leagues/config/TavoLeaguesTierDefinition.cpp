/*
 * Registers a tier's fields for loading by name, and supplies its badge layers, its bot parameter
 * picks and updates to its special participants. The random pick is passed on to the ladder
 * configuration's shared chooser, so a tier contributes just its own list.
 */
#include "leagues/config/TavoLeaguesTierDefinition.h"

#include "cardtable/ui/TavoBotDataAssets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"

// The strings are the names the data is matched by, so renaming a member is harmless while its
// string stays the same.
REFLECT(TavoLeaguesTierDefinition) {
    r.Field("tierTitle", &TavoLeaguesTierDefinition::tierTitle);
    r.Field("gemTierName", &TavoLeaguesTierDefinition::gemTierName);
    r.Field("gemTier", &TavoLeaguesTierDefinition::gemTier);
    r.Field("_pointsToCompleteTier", &TavoLeaguesTierDefinition::_pointsToCompleteTier);
    r.Field("_botDailyProgressionGamesModifier", &TavoLeaguesTierDefinition::_botDailyProgressionGamesModifier);
    r.Field("_botDailyProgressionGamesMax", &TavoLeaguesTierDefinition::_botDailyProgressionGamesMax);
    r.Field("botsParameters", &TavoLeaguesTierDefinition::botsParameters);
    r.Field("baseSprite", &TavoLeaguesTierDefinition::baseSprite);
    r.Field("prizeSprite", &TavoLeaguesTierDefinition::prizeSprite);
    r.Field("decorationSprite", &TavoLeaguesTierDefinition::decorationSprite);
    r.Field("laurelSprite", &TavoLeaguesTierDefinition::laurelSprite);
    r.Field("pointsBadgeSprite", &TavoLeaguesTierDefinition::pointsBadgeSprite);
    r.Field("specialBotDefinitions", &TavoLeaguesTierDefinition::specialBotDefinitions);
}

std::vector<Shared<Sprite>> TavoLeaguesTierDefinition::GetBadgeSprites() const {
    // The base layer goes in unchecked, so it is at index 0 even when null. Later positions are
    // not fixed: with a laurel but no prize, the laurel is at index 1.
    std::vector<Shared<Sprite>> sprites{baseSprite};
    if (prizeSprite) sprites.push_back(prizeSprite);
    if (laurelSprite) sprites.push_back(laurelSprite);
    return sprites;
}

std::vector<const TavoIBotParameters*> TavoLeaguesTierDefinition::GetRandomBotParameters(int num) const {
    return TavoLeaguesConfiguration::ChooseNumRandomBotParameters(botsParameters, num);
}

void TavoLeaguesTierDefinition::SetSpecificSpecialBotDefinition(int index,
                                                                const TavoLeaguesParticipantDefinition& definition) {
    if (index < 0 || index >= static_cast<int>(specialBotDefinitions.size())) return;
    TavoLeaguesParticipantDefinition* stored = specialBotDefinitions[static_cast<size_t>(index)].get();
    // A matching position is not enough: the ids must agree too, or the update is dropped
    // silently. This keeps one participant's name and picture off another when the two lists
    // differ in order.
    if (!stored || stored->uniqueId != definition.uniqueId) return;
    // The stored object is edited in place, so its id and its place in the list stay as they were.
    stored->SetName(definition.GetName());
    stored->assetBundleName = definition.assetBundleName;
    stored->uniqueFileId = definition.uniqueFileId;
}
