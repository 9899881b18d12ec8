/*
 * Registers the data fields of the two bot parameter assets, which hold data only and have no
 * logic of their own here.
 */
#include "leagues/config/TavoLeaguesBotParameterCollection.h"

#include "cardtable/ui/TavoBotDataAssets.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoLeaguesBotParameterCollection) {
    r.Field("botsParameters", &TavoLeaguesBotParameterCollection::botsParameters);
}

REFLECT(TavoLeaguesBotParameterOverride) {
    r.Field("id", &TavoLeaguesBotParameterOverride::id);
    r.Field("tierOverrides", &TavoLeaguesBotParameterOverride::tierOverrides);
}
