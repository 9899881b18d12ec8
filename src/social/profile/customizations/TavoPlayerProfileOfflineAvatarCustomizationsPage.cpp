/*
 * Fills a tile picker with the game's local avatars, keeps one tile outlined as the choice and
 * equips that avatar when Save is pressed. The controller passes loads, badge clearing and
 * seen-marking on to its layouts, and each layout works on the tiles in activeViews. Tiles are
 * reused between loads, so the choice is remembered outside them, as a name in the page
 * controller's highlightedAvatarName that the layouts share. Init has to run before the first load
 * for that sharing to work, since it hands each layout the page controller.
 */
#include "social/profile/customizations/TavoPlayerProfileOfflineAvatarCustomizationsPage.h"

#include <algorithm>

#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "social/emotes/picker/TavoCustomizeItem.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
using Options = TavoPlayerProfileCustomizationsToggleMenuView::Options;

// Null while there is no game manager, so callers check the result before using it.
TavoAvatarManager* Avatars() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetSubManager<TavoAvatarManager>() : nullptr;
}

bool ProfileViewable() { return TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable(); }

// Clears the reference as well as destroying the node, because AddBadge takes a set reference to
// mean that the tile already has a badge.
void RemoveBadge(TavoCustomizeItem& tile) {
    if (tile.badge) Destroy(&tile.badge->node());
    tile.badge.reset();
}

// A tile carries at most one badge: a second call returns early. If Attach yields null, the
// reference stays empty and a later call can try again.
void AddBadge(TavoCustomizeItem& tile) {
    if (tile.badge) return;
    if (KivoBadge* badge = KivoBadge::Attach(&tile.transform(), false)) {
        badge->SetContent(std::string_view());
        tile.badge = Ref<KivoBadge>(badge);
    }
}
}  // namespace

REFLECT(TavoPlayerProfileOfflineAvatarCustomizationsPageElements) {
    using E = TavoPlayerProfileOfflineAvatarCustomizationsPageElements;
    r.Field("saveButton", &E::saveButton);
    // The one field marked required; the code null-checks the save button and the tile object, so
    // a layout may come without them.
    r.Field("offlineAvatarOptionPrefab", &E::offlineAvatarOptionPrefab).Required();
    r.Field("avatarTileObject", &E::avatarTileObject);
}

REFLECT(TavoPlayerProfileOfflineAvatarCustomizationsPageController) {}

// ---------------------------------------------------------------- one layout

void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::OnCreated() {
    KivoCustomizePickerElements::OnCreated();
    if (avatarTileObject) avatarTileObject->SetActive(false);
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::Init(
    TavoPlayerProfileCustomizationsPageController* controller) {
    // Stored before the button check, so a layout without a Save button still shares the
    // highlighted name.
    playerProfileController = Ref<TavoPlayerProfileCustomizationsPageController>(controller);
    if (!saveButton) return;
    saveButton->node().SetActive(true);
    // Clearing first keeps a repeated Init from stacking listeners, which would save twice on one
    // press.
    saveButton->onClick.RemoveAllListeners();
    saveButton->onClick.AddListener({this, &TavoPlayerProfileOfflineAvatarCustomizationsPageElements::OnSavePressed});
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::OnSavePressed() {
    if (!lastSelectedItem || !lastSelectedItem->Model()) return;
    TavoAvatarManager* avatars = Avatars();
    if (!avatars) return;
    // The new id is set before the refresh so that the refresh can work from it; the leagues hub
    // follows last, and only while leagues are enabled.
    avatars->SetUsersCurrAvatarId(lastSelectedItem->Model()->UniqueId());
    avatars->UpdateAllAvatars();
    if (TavoLeaguesManager::IsLeaguesEnabled())
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
            leagues->uiManager->RefreshHubUI(false, false);
}

// Ignores the options passed in and reads the avatars from the running game logic instead. If the
// manager, the logic or options of the expected type are missing, the list is empty; null entries
// are dropped.
std::vector<Shared<KivoResourceDefinition>>
TavoPlayerProfileOfflineAvatarCustomizationsPageElements::GetCustomizationOptionsForExtension(
    const KivoCustomizationOptions&) {
    std::vector<Shared<KivoResourceDefinition>> out;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    auto* options = logic ? dynamic_cast<TavoCustomizationOptions*>(logic->playCustomizationOptions.get()) : nullptr;
    if (!options) return out;
    for (const Shared<KivoAvatarDefinition>& avatar : options->GetAllLocalAvatarDefinitions())
        if (avatar) out.push_back(avatar);
    return out;
}

// Avatar id 12 gives "Avatar_12". SelectCurrentAvatar finds tiles by this name, so it must depend
// on the avatar alone and not on the tile that happens to show it.
std::string TavoPlayerProfileOfflineAvatarCustomizationsPageElements::TileNameFor(
    const KivoResourceDefinition& option) {
    return "Avatar_" + std::to_string(option.UniqueId());
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::OnItemDataLoaded(KivoCustomizeItem& tile) {
    // Renaming comes before the early returns because a reused tile would otherwise keep the name
    // of the avatar it showed before.
    if (tile.Model()) tile.node().setName(TileNameFor(*tile.Model()));
    // After the first load the registry is no longer asked; LoadContentForType carries the badges
    // over by avatar id.
    if (hasBadgedAvatars) return;
    auto* item = dynamic_cast<TavoCustomizeItem*>(&tile);
    if (!item || !item->Model() || !ProfileViewable()) return;
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    if (!registry || !registry->DoesDefinitionNeedToBeSeen(item->Model())) return;
    AddBadge(*item);
    // Overwritten by each badged tile, so the last one loaded becomes the scroll target.
    lastBadgedItem = item->Model()->UniqueId();
}

// Returns the first match or null. Tiles without a model are skipped before match runs, which is
// why the callers' lambdas use Model() without a check.
TavoCustomizeItem* TavoPlayerProfileOfflineAvatarCustomizationsPageElements::FindTile(
    const std::function<bool(TavoCustomizeItem&)>& match) const {
    for (const Ref<KivoCustomizeItem>& view : activeViews)
        if (auto* tile = dynamic_cast<TavoCustomizeItem*>(view.get()); tile && tile->Model() && match(*tile))
            return tile;
    return nullptr;
}

// Reloads the tiles while keeping badges and choice with their avatars. Example: if avatars 4 and
// 9 are badged before a reload, their ids are noted, all badges are removed, and whichever tiles
// show 4 and 9 afterwards get new ones.
void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::LoadContentForType(
    CustomizationType type, const KivoCustomizationOptions& options, const KivoResourceDefinition* selectedItem) {
    // Ids are collected rather than tiles, since after the base load the same tile may stand for
    // another avatar. Badges cleared earlier are not in the list and so do not come back.
    std::vector<int> badgedIds;
    if (hasBadgedAvatars) {
        for (const Ref<KivoCustomizeItem>& view : activeViews)
            if (auto* tile = dynamic_cast<TavoCustomizeItem*>(view.get()); tile && tile->badge && tile->Model())
                badgedIds.push_back(tile->Model()->UniqueId());
        ClearAllOfflineAvatarBadges();
    }
    // The pool hands the same tiles out again, showing other avatars: the selection is made anew.
    if (lastSelectedItem) lastSelectedItem->SetOutlineEnabled(false);
    // Dropped before the base load, so Save cannot act on a tile left over from the earlier
    // content; SelectCurrentAvatar sets it again below.
    lastSelectedItem.reset();
    KivoCustomizePickerElements::LoadContentForType(type, options, selectedItem);
    if (hasBadgedAvatars)
        for (const Ref<KivoCustomizeItem>& view : activeViews)
            if (auto* tile = dynamic_cast<TavoCustomizeItem*>(view.get()); tile && tile->Model())
                if (std::find(badgedIds.begin(), badgedIds.end(), tile->Model()->UniqueId()) != badgedIds.end())
                    AddBadge(*tile);
    // -1 means that no tile has been badged. The value is not reset here, so later loads request
    // the same scroll again.
    if (lastBadgedItem != -1) SetAnimateScrollToId(lastBadgedItem);
    SelectCurrentAvatar();
    // Set last, because OnItemDataLoaded places badges only while this is still false.
    hasBadgedAvatars = true;
}

// Prefers the highlighted name, so an unsaved choice survives a reload, and falls back to the
// equipped avatar when there is none. With avatar 7 equipped and no highlight, the tile with id 7
// is tapped, which stores "Avatar_7", and the second lookup then finds that same tile.
void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::SelectCurrentAvatar() {
    const std::string highlighted = playerProfileController ? playerProfileController->highlightedAvatarName : "";
    if (highlighted.empty()) {
        TavoAvatarManager* avatars = Avatars();
        const int current = avatars ? avatars->GetUsersCurrAvatarId() : -1;
        if (TavoCustomizeItem* tile =
                FindTile([current](TavoCustomizeItem& t) { return t.Model()->UniqueId() == current; }))
            OnCustomizationTileTapped(tile, false);
    }
    // Read again because the tap above may just have written it.
    const std::string name = playerProfileController ? playerProfileController->highlightedAvatarName : "";
    if (TavoCustomizeItem* tile = FindTile([&name](TavoCustomizeItem& t) { return t.node().name() == name; }))
        OnCustomizationTileTapped(tile, false);
}

// Shared by real taps and by selection from code; fromUserInput tells them apart. A null tile
// changes nothing.
void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::OnCustomizationTileTapped(TavoCustomizeItem* tile,
                                                                                         bool fromUserInput) {
    if (!tile) return;
    if (playerProfileController) playerProfileController->highlightedAvatarName = tile->node().name();
    // Only a real tap removes the badge; selecting the current avatar during a load leaves it in
    // place.
    if (fromUserInput) RemoveBadge(*tile);
    // The old outline goes off before the new one goes on. In the reverse order, choosing the same
    // tile twice would leave it without an outline.
    if (lastSelectedItem) lastSelectedItem->SetOutlineEnabled(false);
    tile->SetOutlineEnabled(true);
    lastSelectedItem = Ref<TavoCustomizeItem>(tile);
    if (saveButton) saveButton->node().SetActive(true);
}

// The base class handles the selection first; a tile of another type gets that handling only.
void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::HandleItemSelected(KivoCustomizeItem* tile) {
    KivoCustomizePickerElements::HandleItemSelected(tile, false);
    if (auto* avatarTile = dynamic_cast<TavoCustomizeItem*>(tile)) OnCustomizationTileTapped(avatarTile, true);
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::MoveSelectorToItem(KivoCustomizeItem*) {
    // The tile's own outline marks the choice.
    KivoCustomizePickerElements::MoveSelectorToItem(nullptr);
}

// Changes the registry, not the tiles: badges already shown stay until ClearAllOfflineAvatarBadges
// runs. Covers only avatars that have an active tile, and does nothing while the profile screen is
// not viewable.
void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::MarkAllOfflineAvatarRewardsAsSeen() {
    if (!ProfileViewable()) return;
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    if (!registry) return;
    for (const Ref<KivoCustomizeItem>& tile : activeViews)
        if (tile && tile->Model()) registry->UpdateRewardNeedsToBeSeenStatus(tile->Model(), false);
}

// Touches the tiles only; the registry's seen status stays as it was.
void TavoPlayerProfileOfflineAvatarCustomizationsPageElements::ClearAllOfflineAvatarBadges() {
    for (const Ref<KivoCustomizeItem>& view : activeViews)
        if (auto* tile = dynamic_cast<TavoCustomizeItem*>(view.get())) RemoveBadge(*tile);
}

// ---------------------------------------------------------------- the picker

void TavoPlayerProfileOfflineAvatarCustomizationsPageController::Init(
    TavoPlayerProfileCustomizationsPageElements* parent, TavoPlayerProfileCustomizationsPageController* owner) {
    parentElement = Ref<TavoPlayerProfileCustomizationsPageElements>(parent);
    ForEachLayout<TavoPlayerProfileOfflineAvatarCustomizationsPageElements>(
        [owner](TavoPlayerProfileOfflineAvatarCustomizationsPageElements& layout) { layout.Init(owner); });
}

// Loads the displayed layout alone, unlike HandleScreenSizeChanged, which reloads every layout.
// Without a displayed layout or options it does nothing.
void TavoPlayerProfileOfflineAvatarCustomizationsPageController::ReloadContentForType() {
    KivoCustomizePickerElements* shown = currentlyDisplayedElement();
    if (shown && customizationOptions)
        shown->LoadContentForType(currentType, *customizationOptions,
                                  GetPendingCustomizationForType(currentType).get());
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageController::MarkAllOfflineAvatarRewardsAsSeen() {
    ForEachLayout<TavoPlayerProfileOfflineAvatarCustomizationsPageElements>(
        [](TavoPlayerProfileOfflineAvatarCustomizationsPageElements& layout) {
            layout.MarkAllOfflineAvatarRewardsAsSeen();
        });
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageController::ClearAllOfflineAvatarBadges() {
    ForEachLayout<TavoPlayerProfileOfflineAvatarCustomizationsPageElements>(
        [](TavoPlayerProfileOfflineAvatarCustomizationsPageElements& layout) { layout.ClearAllOfflineAvatarBadges(); });
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageController::HandleScreenSizeChanged(
    const KivoLayout& currentLayout) {
    KivoCustomizePickerController::HandleScreenSizeChanged(currentLayout);
    // The reload is limited to the time when the avatar tab is the last selected one; on other
    // tabs only the base handling runs.
    TavoPlayerProfileCustomizationsPageElements* parent = parentElement.get();
    if (!parent || !parent->toggleMenuView || parent->toggleMenuView->lastSelectedTabOption != Options::OfflineAvatars)
        return;
    if (!customizationOptions) return;
    ForEachLayout([this](KivoCustomizePickerElements& layout) {
        layout.LoadContentForType(currentType, *customizationOptions,
                                  GetPendingCustomizationForType(currentType).get());
    });
}

void TavoPlayerProfileOfflineAvatarCustomizationsPageController::ConfigureLayout(
    KivoCustomizePickerElements& layout, CustomizationPage page, const KivoCustomizationOptions& options,
    CustomizationType selectedType) {
    KivoCustomizePickerController::ConfigureLayout(layout, page, options, selectedType);
    // A layout of the wrong class is only logged, after the base class has already configured it.
    if (!dynamic_cast<TavoPlayerProfileOfflineAvatarCustomizationsPageElements*>(&layout))
        KivoLogger::LogError("improperly configured offline avatar picker");
}
