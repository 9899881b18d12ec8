/*
 * Dresses a picker tile on top of the base tile: outlines, slot number, long press and emote
 * pictures. The two fields isHeaderElement and positionNumber decide the look, so they have to be
 * set before LoadViewForData, which reads them on every load. The visual parts are optional
 * references, and the setters do nothing for a part that is unset.
 */
#include "social/emotes/picker/TavoCustomizeItem.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoCustomizeItem) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("isHeaderElement", &TavoCustomizeItem::isHeaderElement);
    r.Field("positionNumber", &TavoCustomizeItem::positionNumber);
    r.Field("outline", &TavoCustomizeItem::outline);
    r.Field("largerOutline", &TavoCustomizeItem::largerOutline);
    r.Field("background", &TavoCustomizeItem::background);
    r.Field("equippedEmotePositionNumberRoot", &TavoCustomizeItem::equippedEmotePositionNumberRoot);
    r.Field("equippedPositionNumber", &TavoCustomizeItem::equippedPositionNumber);
    r.Field("longPressTMPButton", &TavoCustomizeItem::longPressTMPButton);
    r.Field("longPressTime", &TavoCustomizeItem::longPressTime);
}

namespace {
// Switches the graphic's node and leaves its colour alone; an unset reference is skipped.
template <class G>
void ShowGraphic(const Ref<G>& g, bool on) {
    if (g) g->node().SetActive(on);
}
}  // namespace

void TavoCustomizeItem::OnStart() {
    KivoCustomizeItem::OnStart();
    if (!longPressTMPButton) return;
    // Clears earlier listeners first, so that one long press cannot report twice if start runs
    // again. Listeners added elsewhere before this point are dropped too.
    longPressTMPButton->onLongPress.RemoveAllListeners();
    longPressTMPButton->onLongPress.AddListener({this, [this] {
                                                     // The callback is read at press time, so it may be
                                                     // assigned after start. Calling a local copy keeps
                                                     // the function alive even if it replaces or clears
                                                     // itemLongPressed while running.
                                                     ItemLongPressed cb = itemLongPressed;
                                                     if (cb) cb(this);
                                                 }});
    longPressTMPButton->longPressTime = longPressTime;
}

void TavoCustomizeItem::ReloadItemWithDefinition(const Shared<KivoResourceDefinition>& definition,
                                                 const KivoCustomizationLayoutParams& layout) {
    // A null definition leaves the tile showing what it had.
    if (definition) LoadViewForData(definition, definition->resourceName, layout);
}

void TavoCustomizeItem::LoadViewForData(const Shared<KivoResourceDefinition>& option, const std::string& previewAsset,
                                        const KivoCustomizationLayoutParams& layout) {
    KivoCustomizeItem::LoadViewForData(option, previewAsset, layout);
    SetLargeOutlineEnabled(false);
    SetOutlineEnabled(isHeaderElement);
    // A header tile with positionNumber 3 shows "3"; an inventory tile with the default -1, or a
    // header tile still without a positive number, hides the number.
    const bool numbered = isHeaderElement && positionNumber > 0;
    SetEmoteHeaderNumberVisibility(numbered);
    if (numbered && equippedPositionNumber) equippedPositionNumber->setText(std::to_string(positionNumber));
}

Shared<Texture> TavoCustomizeItem::LoadOptionTexture(KivoResourceDefinition& option, const std::string& name) {
    // Portraits come from the avatar bundles of the user's art style.
    if (auto* avatar = dynamic_cast<KivoAvatarDefinition*>(&option)) return avatar->GetAvatarAsset();
    // Options that are neither avatars nor emotes fall back to the base tile's loading.
    if (!dynamic_cast<TavoEmoteDefinition*>(&option)) return KivoCustomizeItem::LoadOptionTexture(option, name);
    Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance();
    Shared<Sprite> sprite = bundles
                                ? bundles->GetOrCreateSpriteById(
                                      option.UniqueId(), TavoAssetBundleAssetManager::EMOTES_ASSET_BUNDLE_TYPE, true)
                                : nullptr;
    // Null when the bundle manager is absent or yields no sprite.
    return sprite ? sprite->texture() : nullptr;
}

void TavoCustomizeItem::ResetView() {
    // Only the visuals are cleared; isHeaderElement and positionNumber survive, so the next load
    // brings back the same outline and number.
    KivoCustomizeItem::ResetView();
    SetOutlineEnabled(false);
    SetLargeOutlineEnabled(false);
    SetEmoteHeaderNumberVisibility(false);
}

void TavoCustomizeItem::SetOutlineEnabled(bool enabled) { ShowGraphic(outline, enabled); }
void TavoCustomizeItem::SetLargeOutlineEnabled(bool enabled) { ShowGraphic(largerOutline, enabled); }
void TavoCustomizeItem::SetOutlineColor(Color color) {
    // Colours the larger outline only. GetOutlineColor reads the same graphic, so a colour saved
    // from it can be put back here.
    if (largerOutline) largerOutline->setColor(color);
}
Color TavoCustomizeItem::GetOutlineColor() const { return largerOutline ? largerOutline->color() : Color(1, 1, 1, 1); }
Color TavoCustomizeItem::GetBackgroundImageTextureColor() const {
    return background ? background->color() : Color(1, 1, 1, 1);
}
void TavoCustomizeItem::SetBackgroundImageTextureColor(Color color) {
    if (background) background->setColor(color);
}
void TavoCustomizeItem::SetEmoteHeaderNumberVisibility(bool visible) {
    ShowGraphic(equippedEmotePositionNumberRoot, visible);
}
