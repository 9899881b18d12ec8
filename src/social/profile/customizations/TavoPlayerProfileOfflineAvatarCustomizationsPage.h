#pragma once
#include "ui/customise/KivoCustomizePicker.h"

class KivoTMPButton;
class TavoCustomizeItem;
class TavoPlayerProfileCustomizationsPageController;
class TavoPlayerProfileCustomizationsPageElements;

/// One layout of the portrait picker on the customisations page: the game's avatar pictures as
/// outlined tiles, new ones badged, the current one selected, and Save.
class TavoPlayerProfileOfflineAvatarCustomizationsPageElements : public KivoCustomizePickerElements {
    CORVANE_OBJECT(TavoPlayerProfileOfflineAvatarCustomizationsPageElements, KivoCustomizePickerElements)
  public:
    Ref<TavoCustomizeItem> lastSelectedItem;
    Ref<KivoTMPButton> saveButton;
    Shared<Template> offlineAvatarOptionPrefab;
    Ref<Node> avatarTileObject;
    /// Badges are placed on the first load only; later loads restore them.
    bool hasBadgedAvatars = false;
    int lastBadgedItem = -1;
    Ref<TavoPlayerProfileCustomizationsPageController> playerProfileController;

    void Init(TavoPlayerProfileCustomizationsPageController* controller);
    /// Equips the selected tile's avatar; without a selection nothing changes.
    void OnSavePressed();
    void SelectCurrentAvatar();
    void OnCustomizationTileTapped(TavoCustomizeItem* tile, bool fromUserInput);
    void MarkAllOfflineAvatarRewardsAsSeen();
    void ClearAllOfflineAvatarBadges();
    /// The name a tile goes by, from the avatar it shows.
    static std::string TileNameFor(const KivoResourceDefinition& option);

    void LoadContentForType(CustomizationType type, const KivoCustomizationOptions& options,
                            const KivoResourceDefinition* selectedItem) override;
    void OnItemDataLoaded(KivoCustomizeItem& tile) override;
    std::vector<Shared<KivoResourceDefinition>> GetCustomizationOptionsForExtension(
        const KivoCustomizationOptions& options) override;
    Shared<Template> GetOptionPrefab() override { return offlineAvatarOptionPrefab; }
    using KivoCustomizePickerElements::HandleItemSelected;
    void HandleItemSelected(KivoCustomizeItem* tile) override;
    void MoveSelectorToItem(KivoCustomizeItem* tile) override;

  protected:
    void OnCreated() override;

  private:
    TavoCustomizeItem* FindTile(const std::function<bool(TavoCustomizeItem&)>& match) const;
};

/// The portrait picker embedded in the customisations page; Save keeps the page open.
class TavoPlayerProfileOfflineAvatarCustomizationsPageController : public KivoCustomizePickerController {
    CORVANE_OBJECT(TavoPlayerProfileOfflineAvatarCustomizationsPageController, KivoCustomizePickerController)
  public:
    /// The page layout that embeds this picker.
    Ref<TavoPlayerProfileCustomizationsPageElements> parentElement;

    void Init(TavoPlayerProfileCustomizationsPageElements* parent,
              TavoPlayerProfileCustomizationsPageController* owner);
    using KivoCustomizePickerController::Init;
    void ReloadContentForType();
    void MarkAllOfflineAvatarRewardsAsSeen();
    void ClearAllOfflineAvatarBadges();

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ConfigureLayout(KivoCustomizePickerElements& layout, CustomizationPage page,
                         const KivoCustomizationOptions& options, CustomizationType selectedType) override;
};
