/*
 * Registers the popup templates with reflection, each under a string equal to its member's name. A
 * template added to the class needs its own entry here to be reflected; the manager reads these
 * members when it opens a popup.
 */
#include "leagues/specialopponent/TavoSpecialOpponentLazyLoadingDefinitions.h"

#include "engine/scene/Reflect.h"

REFLECT(TavoSpecialOpponentLazyLoadingDefinitions) {
    r.Field("newSpecialOpponentPopupControllerPrefab",
            &TavoSpecialOpponentLazyLoadingDefinitions::newSpecialOpponentPopupControllerPrefab);
    r.Field("rewardEquipPopupControllerPrefab",
            &TavoSpecialOpponentLazyLoadingDefinitions::rewardEquipPopupControllerPrefab);
    r.Field("specialOpponentXpBoostEarnedPopupControllerPrefab",
            &TavoSpecialOpponentLazyLoadingDefinitions::specialOpponentXpBoostEarnedPopupControllerPrefab);
    r.Field("specialOpponentOptOutControllerPrefab",
            &TavoSpecialOpponentLazyLoadingDefinitions::specialOpponentOptOutControllerPrefab);
}
