#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Shared.h"

class Sprite;
class Texture;

/// Sprites of the flat pictures that live in asset bundles (league avatars, fixed avatars,
/// emotes, the app user's default avatars), each in a classic and a modern bundle. A picture is
/// loaded once per style and keeps one sprite; screens full of pictures unload them by type.
class TavoAssetBundleAssetManager : public KivoSingletonManagerBehaviour<TavoAssetBundleAssetManager> {
    CORVANE_OBJECT(TavoAssetBundleAssetManager, KivoSingletonManagerBehaviour<TavoAssetBundleAssetManager>)
  public:
    static constexpr const char* LEAGUES_AVATAR_ASSET_BUNDLE_TYPE = "AVATAR_LEAGUES";
    static constexpr const char* RELAXED_AVATAR_ASSET_BUNDLE_TYPE = "AVATAR_RELAXED";
    static constexpr const char* EMOTES_ASSET_BUNDLE_TYPE = "EMOTES";
    static constexpr const char* APP_USER_AVATAR_ASSET_BUNDLE_TYPE = "AVATAR_APP_USER";

    std::string modernLeaguesAvatarsAssetBundleName = "avatars_leagues_modern";
    std::string classicLeaguesAvatarsAssetBundleName = "avatars_leagues_classic";
    std::string modernAvatarAssetBundleName = "avatars_relaxed_modern";
    std::string classicAvatarAssetBundleName = "avatars_relaxed_classic";
    std::string modernEmoteAssetBundleName = "emotes_modern";
    std::string classicEmoteAssetBundleName = "emotes_classic";
    std::string modernAppUserAvatarAssetBundleName = "avatars_relaxed_modern";
    std::string classicAppUserAvatarAssetBundleName = "avatars_relaxed_classic";

    using TextureMap = std::map<std::string, Shared<Texture>>;
    TextureMap loadedLeaguesAvatarClassicAssets;
    TextureMap loadedLeaguesAvatarModernAssets;
    TextureMap loadedRelaxedAvatarClassicAssets;
    TextureMap loadedRelaxedAvatarModernAssets;
    TextureMap loadedEmoteClassicAssets;
    TextureMap loadedEmoteModernAssets;
    TextureMap loadedAppUserAvatarClassicAssets;
    TextureMap loadedAppUserAvatarModernAssets;
    std::map<Texture*, Shared<Sprite>> loadedSprites;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    /// The user's art style; false without the card-game layer's game manager.
    virtual bool IsUsingModernStyleAssets() const;

    static std::vector<std::string> GetAllAssetTypeOptions();
    /// Empty for a type that is none of the four.
    static std::string GetTextureAssetResourceName(int id, const std::string& type);
    /// The loaded pictures of a type in the given (or current) style; null for another type.
    TextureMap* GetLoadedTextureAssetDictionary(const std::string& type, std::optional<bool> modern = std::nullopt);
    /// Empty for another type.
    std::string GetAssetBundleName(const std::string& type, std::optional<bool> modern = std::nullopt) const;
    Shared<Sprite> GetOrCreateSpriteById(int id, const std::string& type, bool suppressErrors);
    Shared<Sprite> GetOrCreateSpriteByName(const std::string& textureName, const std::string& type,
                                           bool suppressErrors);
    Shared<Sprite> CreateSpriteFromExistingLoadedAssetInDictionary(TextureMap& map, const std::string& textureName);
    Shared<Sprite> CreateSpriteFromExistingLoadedAsset(const Shared<Texture>& texture);
    void UnloadAllLeaguesAvatarAssets();
    void UnloadAllLoadedAssetsOfSpecificTypeAndStyle(const std::string& type, bool modern);
    void UnloadAllLoadedAssets();

    /// Loads one picture of a bundle; the engine's bundle loader unless a test replaces it.
    virtual Shared<Texture> LoadTextureFromBundle(const std::string& bundleName, const std::string& textureName);
};
