/*
 * Picks the picture of a special opponent seated in a league: the manager is asked by unique id
 * first, and a null sprite falls through to the base class.
 */
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

REFLECT(TavoSpecialOpponentLeaguesParticipantDefinition) {}

Shared<Sprite> TavoSpecialOpponentLeaguesParticipantDefinition::GetAvatarSprite() const {
    if (Shared<Sprite> own = TavoSpecialOpponentManager::GetSpecialOpponentAvatarSpriteForUniqueId(uniqueId))
        return own;
    return TavoLeaguesParticipantDefinition::GetAvatarSprite();
}
