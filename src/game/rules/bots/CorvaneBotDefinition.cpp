#include "game/rules/bots/CorvaneBotDefinition.h"

#include "engine/render/Sprite.h"

REFLECT(CorvaneBotParametersObject) { r.Field("parameters", &CorvaneBotParametersObject::parameters); }

REFLECT(CorvaneBotDefinition) {
    r.Field("uniqueID", &CorvaneBotDefinition::uniqueID);
    r.Field("avatarSpriteId", &CorvaneBotDefinition::avatarSpriteId);
    r.Field("avatar", &CorvaneBotDefinition::avatar);
    r.Field("botParams", &CorvaneBotDefinition::botParams);
}

Shared<Sprite> CorvaneBotDefinition::GetAvatar() const {
    // TODO(social): with avatarSpriteId above 0, the avatar asset manager's sprite for that id and
    // the asset type "AVATAR_RELAXED"; without that manager, the avatar field.
    return avatar;
}

const CorvaneBotParameters& CorvaneBotDefinition::GetBotParameters() const {
    static const CorvaneBotParameters defaults;
    return botParams ? botParams->GetBotParameters() : defaults;
}
