/*
 * Builds league participants, registers their fields with the engine's reflection and compares
 * them by uniqueId alone. Two objects with different names or avatar numbers therefore count as
 * the same participant when their ids match.
 */
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"

#include <functional>

#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"

REFLECT(TavoLeaguesParticipantDefinition) {
    r.Field("uniqueId", &TavoLeaguesParticipantDefinition::uniqueId);
    r.Field("uniqueFileId", &TavoLeaguesParticipantDefinition::uniqueFileId);
    r.Field("assetBundleName", &TavoLeaguesParticipantDefinition::assetBundleName);
}

// Leaves uniqueFileId at 0 and assetBundleName empty, so a caller that wants a particular avatar
// sets them afterwards.
Shared<TavoLeaguesParticipantDefinition> TavoLeaguesParticipantDefinition::Make(int id, const std::string& name) {
    auto definition = DataAsset::Create<TavoLeaguesParticipantDefinition>();
    definition->uniqueId = id;
    definition->SetName(name);
    return definition;
}

// Must rest on the same field as Equals: a hash that mixed in the name would give equal
// participants different hashes.
size_t TavoLeaguesParticipantDefinition::GetHashCode() const { return std::hash<int>{}(uniqueId); }

bool TavoLeaguesParticipantDefinition::Equals(const TavoLeaguesParticipantDefinition* other) const {
    if (!other) return false;
    return other == this || other->uniqueId == uniqueId;
}

Shared<Sprite> TavoLeaguesParticipantDefinition::GetAvatarSprite() const {
    // Without the bundle manager no leagues avatar is served and the seat keeps its picture.
    Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance();
    return bundles ? bundles->GetOrCreateSpriteById(uniqueFileId, AVATAR_LEAGUES_ASSET_TYPE, false) : nullptr;
}
