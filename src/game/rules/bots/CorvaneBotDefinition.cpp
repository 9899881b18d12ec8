/*
 * Registers the fields of bot definitions and parameter sets, and finds a bot's avatar and
 * parameters, with a fallback for each.
 */
#include "game/rules/bots/CorvaneBotDefinition.h"

#include "engine/render/Sprite.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"

REFLECT(CorvaneBotParametersObject) { r.Field("parameters", &CorvaneBotParametersObject::parameters); }

REFLECT(CorvaneBotDefinition) {
    r.Field("uniqueID", &CorvaneBotDefinition::uniqueID);
    r.Field("avatarSpriteId", &CorvaneBotDefinition::avatarSpriteId);
    r.Field("avatar", &CorvaneBotDefinition::avatar);
    r.Field("botParams", &CorvaneBotDefinition::botParams);
}

Shared<Sprite> CorvaneBotDefinition::GetAvatar() const {
    // With a positive id and a manager, the manager's answer is returned as it is; otherwise the
    // avatar field is used.
    if (avatarSpriteId > 0)
        if (Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance())
            return assets->GetOrCreateSpriteById(avatarSpriteId,
                                                 TavoAssetBundleAssetManager::RELAXED_AVATAR_ASSET_BUNDLE_TYPE, false);
    return avatar;
}

const CorvaneBotParameters& CorvaneBotDefinition::GetBotParameters() const {
    // Static, so the returned reference outlives the call.
    static const CorvaneBotParameters defaults;
    return botParams ? botParams->GetBotParameters() : defaults;
}
