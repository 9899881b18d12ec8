#pragma once
#include <string>

#include "cardtable/cards/KivoResourceDefinition.h"

class Texture;

/// A picture of the card-game layer's avatars, in a classic and a modern bundle; the user's art
/// style picks the bundle.
class TavoAvatarDefinition : public KivoAvatarDefinition {
    CORVANE_OBJECT(TavoAvatarDefinition, KivoAvatarDefinition)
  public:
    std::string modernAvatarAssetBundleName;

    /// The modern bundle while modern art is in use, else the classic one.
    std::string GetRelativeAssetBundlePath() const override;
    /// The picture named by `resourceName` in the current bundle; null for an empty bundle path.
    /// The caller owns the handle.
    Shared<Texture> GetAvatarAsset() override;
    const std::string& GetModernAssetBundlePath() const { return modernAvatarAssetBundleName; }
    /// One picture of a bundle, the bundle given back at once; null when it cannot be loaded.
    static Shared<Texture> LoadFromBundle(const std::string& bundle, const std::string& textureName);
    void PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault, bool isActive,
                      std::string bundleName, std::string resource, std::string modernBundleName);
};
