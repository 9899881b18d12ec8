#pragma once
#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "ui/customise/KivoCustomizeItem.h"

class Image;
class Label;
class KivoBadge;
class KivoLongPressTMPButton;

/// A tile of the emote picker: an equipped slot of the header (outlined, numbered) or an emote of
/// the inventory. Long presses start a drag.
class TavoCustomizeItem : public KivoCustomizeItem {
    CORVANE_OBJECT(TavoCustomizeItem, KivoCustomizeItem)
  public:
    using ItemLongPressed = std::function<void(TavoCustomizeItem*)>;

    bool isHeaderElement = false;
    /// Header slots count from 1; -1 for inventory tiles and copies.
    int positionNumber = -1;
    Ref<Image> outline;
    Ref<Image> largerOutline;
    Ref<Image> background;
    Ref<Image> equippedEmotePositionNumberRoot;
    Ref<Label> equippedPositionNumber;
    Ref<KivoLongPressTMPButton> longPressTMPButton;
    float longPressTime = 0.75f;
    Ref<KivoBadge> badge;
    ItemLongPressed itemLongPressed;

    void OnStart() override;
    void LoadViewForData(const Shared<KivoResourceDefinition>& option, const std::string& previewAsset,
                         const KivoCustomizationLayoutParams& layout) override;
    /// Shows another option in this tile, with its own preview.
    void ReloadItemWithDefinition(const Shared<KivoResourceDefinition>& definition,
                                  const KivoCustomizationLayoutParams& layout);
    void ResetView() override;
    /// Emote pictures come from the emote bundles of the user's art style.
    Shared<Texture> LoadOptionTexture(KivoResourceDefinition& option, const std::string& name) override;

    void SetOutlineEnabled(bool enabled);
    void SetLargeOutlineEnabled(bool enabled);
    void SetOutlineColor(Color color);
    Color GetOutlineColor() const;
    Color GetBackgroundImageTextureColor() const;
    void SetBackgroundImageTextureColor(Color color);
    void SetEmoteHeaderNumberVisibility(bool visible);
};
