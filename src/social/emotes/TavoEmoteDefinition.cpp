/*
 * Fills an emote's catalogue entry, from code or through reflection, and picks which of its two
 * bundle names fits the art style in use.
 */
#include "social/emotes/TavoEmoteDefinition.h"

#include "engine/scene/Reflect.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"

REFLECT(TavoEmoteDefinition) {
    r.Field("modernEmoteAssetBundleName", &TavoEmoteDefinition::modernEmoteAssetBundleName);
    r.Field("usesCelebrationEffect", &TavoEmoteDefinition::usesCelebrationEffect);
    r.Field("audioHookArray", &TavoEmoteDefinition::audioHookArray);
    r.Field("audioHookSingle", &TavoEmoteDefinition::audioHookSingle);
}

// Leaves usesCelebrationEffect and the audio hooks as they were, so a definition built this way
// has no celebration and no sounds of its own unless the caller sets them.
void TavoEmoteDefinition::PopulateInfo(int id, const std::string& name_, int displayOrder, bool isDefault,
                                       bool isActive, bool isPremiumOption, const std::string& assetBundleName_,
                                       const std::string& resourceName_,
                                       const std::string& modernEmoteAssetBundleName_) {
    _uniqueId = id;
    name = name_;
    _displayOrder = displayOrder;
    _isDefault = isDefault;
    _isActive = isActive;
    _isPremiumOption = isPremiumOption;
    assetBundleName = assetBundleName_;
    resourceName = resourceName_;
    modernEmoteAssetBundleName = modernEmoteAssetBundleName_;
}

// Without an asset manager the style cannot be asked for, so the classic name is returned.
std::string TavoEmoteDefinition::GetRelativeAssetBundlePath() const {
    Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance();
    return bundles && bundles->IsUsingModernStyleAssets() ? modernEmoteAssetBundleName : assetBundleName;
}
