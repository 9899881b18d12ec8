/*
 * Binds the tier's fields by name for reflection and derives its numeral from the number of
 * champions tiers in the leagues configuration.
 */
#include "leagues/champions/TavoChampionsTierDefinition.h"

#include "engine/scene/Reflect.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "util/extensions/StringExtensions.h"

REFLECT(TavoChampionsTierDefinition) {
    r.Field("numPromotingParticipants", &TavoChampionsTierDefinition::numPromotingParticipants);
    r.Field("tierNumber", &TavoChampionsTierDefinition::tierNumber);
}

std::string TavoChampionsTierDefinition::GetChampionsTierNumeral() const {
    const TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    const int count = leagues && leagues->leaguesConfiguration
                          ? static_cast<int>(leagues->leaguesConfiguration->championsTierDefinitions().size())
                          : 0;
    // With 5 tiers, tier 1 gives 5 - 1 + 1 = 5, "V", and tier 5 gives 1, "I". Adding a tier shifts
    // the numerals of the existing ones.
    return IntExtensions::ToRomanNumeral(static_cast<int32_t>(count - tierNumber + 1));
}
