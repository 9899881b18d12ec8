/*
 * Registers the game's asset paths and four nested definition objects with reflection under string
 * names, and finds a nested object by its type. A caller that holds this one object passes in a
 * type and gets back the nested object that fits it, or else whatever the base class answers.
 */
#include "game/app/CorvaneLazyLoadingDefinitions.h"

#include "engine/scene/Reflect.h"
#include "leagues/specialopponent/TavoSpecialOpponentLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/profile/TavoPlayerProfilesLazyLoadingDefinitions.h"

// The strings are the keys the fields are registered under, and each one repeats its member's
// name. Renaming a member therefore raises the question of whether its key should change with it.
REFLECT(CorvaneLazyLoadingDefinitions) {
    using D = CorvaneLazyLoadingDefinitions;
    r.Field("playMenuPath", &D::playMenuPath);
    r.Field("midGameScorePopupPath", &D::midGameScorePopupPath);
    r.Field("roundResultsPopupPath", &D::roundResultsPopupPath);
    r.Field("roundResultsCorvanePopupPath", &D::roundResultsCorvanePopupPath);
    r.Field("gameResultsPopupPath", &D::gameResultsPopupPath);
    r.Field("corvanePlayerHUDController", &D::corvanePlayerHUDController);
    r.Field("corvanePlayerBubblesController", &D::corvanePlayerBubblesController);
    r.Field("corvaneBiddingWindowController", &D::corvaneBiddingWindowController);
    r.Field("corvaneGoingAloneWindowController", &D::corvaneGoingAloneWindowController);
    r.Field("corvaneBiddingPipController", &D::corvaneBiddingPipController);
    r.Field("corvaneTeamScoreBoxController", &D::corvaneTeamScoreBoxController);
    r.Field("corvaneAltDiscardControllerPath", &D::corvaneAltDiscardControllerPath);
    r.Field("teamAvatarPickerPath", &D::teamAvatarPickerPath);
    r.Field("avatarSelectorPath", &D::avatarSelectorPath);
    r.Field("turnTimerControllerPath", &D::turnTimerControllerPath);
    r.Field("playfieldBoostWidgetPath", &D::playfieldBoostWidgetPath);
    r.Field("howToPlayViewPath", &D::howToPlayViewPath);
    r.Field("discardGlowPath", &D::discardGlowPath);
    r.Field("emoteDefinitions", &D::emoteDefinitions);
    r.Field("leaguesDefinitions", &D::leaguesDefinitions);
    r.Field("specialOpponentDefinitions", &D::specialOpponentDefinitions);
    r.Field("playerProfileDefinitions", &D::playerProfileDefinitions);
}

// Tries the nested objects in a fixed order and returns the first one that is set and whose
// runtime type passes the check. The result is untyped and still owned by the shared member, so
// the caller must cast it back to the matching definitions class and must not delete it.
const void* CorvaneLazyLoadingDefinitions::GetSubDefinitionOf(const TypeInfo& type) const {
    if (specialOpponentDefinitions && specialOpponentDefinitions->typeInfo().IsA(type))
        return specialOpponentDefinitions.get();
    if (emoteDefinitions && emoteDefinitions->typeInfo().IsA(type)) return emoteDefinitions.get();
    if (leaguesDefinitions && leaguesDefinitions->typeInfo().IsA(type)) return leaguesDefinitions.get();
    if (playerProfileDefinitions && playerProfileDefinitions->typeInfo().IsA(type))
        return playerProfileDefinitions.get();
    // Reached when no nested object matches, which includes the case where the matching member is
    // null.
    return TavoLazyLoadingDefinitions::GetSubDefinitionOf(type);
}
