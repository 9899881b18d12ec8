/*
 * Registers the scripted deal types for reflection; the deal asset adds no fields, the two
 * containers list theirs.
 */
#include "cardtable/logic/TavoDealDataAsset.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoDealDataAsset) {}

REFLECT(TavoScriptedDealList) { r.Field("dealList", &TavoScriptedDealList::dealList); }

REFLECT(TavoScriptedDealCollection) {
    r.Field("trackId", &TavoScriptedDealCollection::trackId);
    r.Field("deals", &TavoScriptedDealCollection::deals);
}
