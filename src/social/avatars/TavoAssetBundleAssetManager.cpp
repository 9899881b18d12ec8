/*
 * Turns an id or texture name plus an asset type into a sprite, loading the texture from the
 * bundle that matches the type and the user's art style. Textures are held in one map per type and
 * style, and loadedSprites ties each texture's address to its single sprite. A request looks in
 * the map first, then loads from the bundle, and stores only what loaded. The unload methods must
 * drop a texture's sprite entry together with the texture, because the two containers are linked
 * by nothing but that address.
 */
#include "social/avatars/TavoAssetBundleAssetManager.h"

#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoUserSettings.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "social/avatars/TavoAvatarDefinition.h"

// Registers the bundle names only. The texture maps and loadedSprites are left out, being state
// built up while running.
REFLECT(TavoAssetBundleAssetManager) {
    r.OwnNode(false);
    using M = TavoAssetBundleAssetManager;
    r.Field("modernLeaguesAvatarsAssetBundleName", &M::modernLeaguesAvatarsAssetBundleName);
    r.Field("classicLeaguesAvatarsAssetBundleName", &M::classicLeaguesAvatarsAssetBundleName);
    r.Field("modernAvatarAssetBundleName", &M::modernAvatarAssetBundleName);
    r.Field("classicAvatarAssetBundleName", &M::classicAvatarAssetBundleName);
    r.Field("modernEmoteAssetBundleName", &M::modernEmoteAssetBundleName);
    r.Field("classicEmoteAssetBundleName", &M::classicEmoteAssetBundleName);
    r.Field("modernAppUserAvatarAssetBundleName", &M::modernAppUserAvatarAssetBundleName);
    r.Field("classicAppUserAvatarAssetBundleName", &M::classicAppUserAvatarAssetBundleName);
}

// Reads the setting afresh at each call, so a change of style takes effect on the next request,
// which then uses the other map and bundle. Missing settings count as classic.
bool TavoAssetBundleAssetManager::IsUsingModernStyleAssets() const {
    TavoGameManager* game = TavoGameManager::tavoInstance();
    TavoUserSettings* settings = game ? game->baseUserTavoSettings() : nullptr;
    return settings && settings->usingModernStyleAssets;
}

std::vector<std::string> TavoAssetBundleAssetManager::GetAllAssetTypeOptions() {
    return {LEAGUES_AVATAR_ASSET_BUNDLE_TYPE, RELAXED_AVATAR_ASSET_BUNDLE_TYPE, EMOTES_ASSET_BUNDLE_TYPE,
            APP_USER_AVATAR_ASSET_BUNDLE_TYPE};
}

// The digit padding depends on the type: id 7 gives "img_avatar_007" for leagues,
// "img_avatar_0007" for relaxed and app user avatars, and "img_emote_0007" for emotes. The names
// must match those inside the bundles, or the load finds nothing.
std::string TavoAssetBundleAssetManager::GetTextureAssetResourceName(int id, const std::string& type) {
    if (type == LEAGUES_AVATAR_ASSET_BUNDLE_TYPE) return Format("img_avatar_{0:D3}", id);
    if (type == RELAXED_AVATAR_ASSET_BUNDLE_TYPE || type == APP_USER_AVATAR_ASSET_BUNDLE_TYPE)
        return Format("img_avatar_{0:D4}", id);
    if (type == EMOTES_ASSET_BUNDLE_TYPE) return Format("img_emote_{0:D4}", id);
    return {};
}

// The result points at a member map, so changes made through it change the manager's own cache. It
// must choose the same style as GetAssetBundleName, or a texture would be filed under the wrong
// style.
TavoAssetBundleAssetManager::TextureMap* TavoAssetBundleAssetManager::GetLoadedTextureAssetDictionary(
    const std::string& type, std::optional<bool> modern) {
    const bool m = modern.value_or(IsUsingModernStyleAssets());
    if (type == LEAGUES_AVATAR_ASSET_BUNDLE_TYPE)
        return m ? &loadedLeaguesAvatarModernAssets : &loadedLeaguesAvatarClassicAssets;
    if (type == RELAXED_AVATAR_ASSET_BUNDLE_TYPE)
        return m ? &loadedRelaxedAvatarModernAssets : &loadedRelaxedAvatarClassicAssets;
    if (type == EMOTES_ASSET_BUNDLE_TYPE) return m ? &loadedEmoteModernAssets : &loadedEmoteClassicAssets;
    if (type == APP_USER_AVATAR_ASSET_BUNDLE_TYPE)
        return m ? &loadedAppUserAvatarModernAssets : &loadedAppUserAvatarClassicAssets;
    return nullptr;
}

// Mirrors GetLoadedTextureAssetDictionary branch for branch; a new type needs an entry in both, in
// GetTextureAssetResourceName and in GetAllAssetTypeOptions.
std::string TavoAssetBundleAssetManager::GetAssetBundleName(const std::string& type, std::optional<bool> modern) const {
    const bool m = modern.value_or(IsUsingModernStyleAssets());
    if (type == LEAGUES_AVATAR_ASSET_BUNDLE_TYPE)
        return m ? modernLeaguesAvatarsAssetBundleName : classicLeaguesAvatarsAssetBundleName;
    if (type == RELAXED_AVATAR_ASSET_BUNDLE_TYPE) return m ? modernAvatarAssetBundleName : classicAvatarAssetBundleName;
    if (type == EMOTES_ASSET_BUNDLE_TYPE) return m ? modernEmoteAssetBundleName : classicEmoteAssetBundleName;
    if (type == APP_USER_AVATAR_ASSET_BUNDLE_TYPE)
        return m ? modernAppUserAvatarAssetBundleName : classicAppUserAvatarAssetBundleName;
    return {};
}

// An unknown type yields an empty name here, so it ends in the empty-name error of
// GetOrCreateSpriteByName and not in the dictionary one.
Shared<Sprite> TavoAssetBundleAssetManager::GetOrCreateSpriteById(int id, const std::string& type,
                                                                  bool suppressErrors) {
    return GetOrCreateSpriteByName(GetTextureAssetResourceName(id, type), type, suppressErrors);
}

// Returns null on failure; suppressErrors silences only the log messages of this method and does
// not alter the result.
Shared<Sprite> TavoAssetBundleAssetManager::GetOrCreateSpriteByName(const std::string& textureName,
                                                                    const std::string& type, bool suppressErrors) {
    if (textureName.empty()) {
        if (!suppressErrors) KivoLogger::LogError("Texture resource name is null or empty.");
        return {};
    }
    TextureMap* map = GetLoadedTextureAssetDictionary(type);
    if (!map) {
        if (!suppressErrors) KivoLogger::LogError("Could not get Loaded Texture Asset Dictionary");
        return {};
    }
    if (auto it = map->find(textureName); it != map->end()) {
        if (it->second) return CreateSpriteFromExistingLoadedAsset(it->second);
        // An entry without a texture is dropped, and the code below tries the bundle again.
        map->erase(it);
    }
    const std::string bundle = GetAssetBundleName(type);
    if (bundle.empty()) {
        if (!suppressErrors) KivoLogger::LogError("Could not get Asset Bundle Name Associated with asset type " + type);
        return {};
    }
    // Only a successful load is stored, so a picture that failed is looked for again at the next
    // request.
    if (Shared<Texture> texture = LoadTextureFromBundle(bundle, textureName)) {
        (*map)[textureName] = texture;
        return CreateSpriteFromExistingLoadedAsset(texture);
    }
    if (!suppressErrors)
        KivoLogger::LogErrorFormat("Unable to load asset: {0} out of asset bundle {1}", textureName, bundle);
    return {};
}

Shared<Texture> TavoAssetBundleAssetManager::LoadTextureFromBundle(const std::string& bundleName,
                                                                   const std::string& textureName) {
    return TavoAvatarDefinition::LoadFromBundle(bundleName, textureName);
}

// Looks only in the given map and never loads; an unknown name gives null.
Shared<Sprite> TavoAssetBundleAssetManager::CreateSpriteFromExistingLoadedAssetInDictionary(
    TextureMap& map, const std::string& textureName) {
    auto it = map.find(textureName);
    return it == map.end() ? Shared<Sprite>() : CreateSpriteFromExistingLoadedAsset(it->second);
}

// Keyed by the texture's address, so repeated requests for one loaded texture share one sprite.
Shared<Sprite> TavoAssetBundleAssetManager::CreateSpriteFromExistingLoadedAsset(const Shared<Texture>& texture) {
    if (!texture) return {};
    if (auto it = loadedSprites.find(texture.get()); it != loadedSprites.end()) return it->second;
    Shared<Sprite> sprite = Sprite::Create(texture);
    loadedSprites[texture.get()] = sprite;
    return sprite;
}

// Covers the current style only; league pictures loaded under the other style stay until they are
// unloaded by style or by UnloadAllLoadedAssets.
void TavoAssetBundleAssetManager::UnloadAllLeaguesAvatarAssets() {
    UnloadAllLoadedAssetsOfSpecificTypeAndStyle(LEAGUES_AVATAR_ASSET_BUNDLE_TYPE, IsUsingModernStyleAssets());
}

void TavoAssetBundleAssetManager::UnloadAllLoadedAssetsOfSpecificTypeAndStyle(const std::string& type, bool modern) {
    TextureMap* map = GetLoadedTextureAssetDictionary(type, modern);
    if (!map) return;
    // Sprites handed out stay usable with their owners; the manager forgets them.
    for (auto& [name, texture] : *map) loadedSprites.erase(texture.get());
    // Textures go last because the loop above needs their addresses. A sprite entry left behind
    // could later be matched to a new texture that happens to get the same address.
    map->clear();
}

// Names both styles outright, so pictures loaded before a change of style are released too.
void TavoAssetBundleAssetManager::UnloadAllLoadedAssets() {
    for (const std::string& type : GetAllAssetTypeOptions()) {
        UnloadAllLoadedAssetsOfSpecificTypeAndStyle(type, true);
        UnloadAllLoadedAssetsOfSpecificTypeAndStyle(type, false);
    }
}
