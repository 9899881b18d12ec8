/*
 * Unlocks, shows and equips cosmetic rewards: emotes, fixed avatars and hats. The base class holds
 * the shared flow, in which the unlock state lives in a registry and ShowPopup presents the
 * reward, while each subclass turns its id into a definition, a sprite and an equip action.
 * Nothing is resolved ahead of time: every lookup starts from the current game, logic or manager
 * instance, and a missing link gives null or no action. Avatars and hats also clear the option
 * lists built from the unlock state once the unlock has been passed on.
 */
#include "social/avatars/TavoVisualCustomizationReward.h"

#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentLazyLoadingDefinitions.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentEquipRewardController.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/TavoEmoteManager.h"
#include "ui/manager/KivoUIManager.h"

// The base registers no fields, and each concrete reward registers just its id; definition and
// sprite are looked up from that id on demand.
REFLECT(TavoVisualCustomizationReward) {}
REFLECT(TavoEmoteReward) { r.Field("emoteID", &TavoEmoteReward::emoteID); }
REFLECT(TavoOfflineAvatarReward) { r.Field("avatarID", &TavoOfflineAvatarReward::avatarID); }
REFLECT(TavoOnlineHatsReward) { r.Field("hatId", &TavoOnlineHatsReward::hatId); }

namespace {
// Walks from game to logic to avatar manager and logs one error whichever link is missing, so
// callers need only test for null.
TavoAvatarManager* AvatarManager() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    auto* logic = game ? game->GetGameLogic<TavoGameLogic>() : nullptr;
    TavoAvatarManager* avatars = logic ? logic->GetAvatarManager<TavoAvatarManager>() : nullptr;
    if (!avatars) KivoLogger::LogError("TavoAvatarManager doesn't exist");
    return avatars;
}
}  // namespace

// ---- the common part

TavoCustomizationOptions* TavoVisualCustomizationReward::PlayOptions() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->GetGameLogic<KivoGameLogic>() : nullptr;
    // The cast gives null when the current game's options are of another type, so callers treat
    // that case like having no game at all.
    return logic ? dynamic_cast<TavoCustomizationOptions*>(logic->playCustomizationOptions.get()) : nullptr;
}

void TavoVisualCustomizationReward::UnlockReward() {
    if (KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance())
        registry->UnlockReward(*this);
}

// Without a registry the reward counts as locked.
bool TavoVisualCustomizationReward::IsRewardUnlocked() const {
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    return registry && registry->IsRewardUnlocked(*this);
}

// Changes the active flag on the customization option itself, not the registry's record; an id
// with no matching option is ignored.
void TavoVisualCustomizationReward::SetRewardStatus(bool unlocked) {
    if (Shared<KivoResourceDefinition> option = GetCorrespondingCustomizationOption()) option->setIsActive(unlocked);
}

// Each early exit runs onComplete, so a caller waiting on the popup still continues when it cannot
// be shown. Once the popup exists the callback is handed to it, and this method no longer calls
// it.
void TavoVisualCustomizationReward::ShowPopup(const std::string& rewardTypeName, std::function<void()> onComplete,
                                              const std::string& alternateRewardText) {
    // A standard exception from the callback is logged here and does not reach the caller of
    // ShowPopup.
    auto complete = [&onComplete] {
        try {
            if (onComplete) onComplete();
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    };
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (!leagues || !leagues->specialOpponentManager) {
        KivoLogger::LogError("Error! Special Opponent System does not exist, necessary for the popup elements");
        complete();
        return;
    }
    // The sprite is fetched here as a test and again for Populate, so an override of
    // GetRewardSprite must tolerate repeated calls.
    if (!GetRewardSprite()) {
        KivoLogger::LogError("Error! Reward sprite null for " + rewardTypeName);
        complete();
        return;
    }
    const TavoSpecialOpponentLazyLoadingDefinitions* defs = TavoSpecialOpponentManager::GetPrefabDefinitions();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* popup = ui && defs ? ui->InstantiateMultiLayoutUI<TavoSpecialOpponentEquipRewardController>(
                                   defs->rewardEquipPopupControllerPrefab)
                             : nullptr;
    if (!popup) {
        complete();
        return;
    }
    // An emote passes its id to the popup; an avatar or hat reward fails the cast and passes -1
    // instead.
    auto* emote = dynamic_cast<TavoEmoteReward*>(this);
    // The reward asset may be unloaded while its popup is open: equipping then does nothing.
    Delegate<void()> equip(this, [this] { EquipReward(); });
    // An empty alternate text is passed as no value, which keeps "none given" distinct from a text
    // to display.
    popup->Populate(
        rewardTypeName, emote ? emote->emoteID : -1, GetRewardSprite(), std::move(onComplete), [equip] { equip(); },
        alternateRewardText.empty() ? std::nullopt : std::optional<std::string>(alternateRewardText));
    if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks())
        hooks->earnedRewardPopupShown.Play();
    // A non-null popup implies a non-null ui, because the popup is only created when both ui and
    // defs exist. It is populated before it is shown.
    ui->ShowView(popup, {}, {}, true, false, false);
}

// ---- emotes

Shared<KivoResourceDefinition> TavoEmoteReward::GetCorrespondingCustomizationOption() {
    TavoCustomizationOptions* options = PlayOptions();
    return options ? Shared<KivoResourceDefinition>(options->FindEmoteDefinitionById(emoteID))
                   : Shared<KivoResourceDefinition>();
}

Shared<Sprite> TavoEmoteReward::GetRewardSprite() {
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    return emotes ? emotes->GetEmoteSprite(emoteID) : Shared<Sprite>();
}

// Puts the emote in the first slot of the first group, replacing what was there and leaving the
// other slots alone: {{a, b}, {c}} becomes {{new, b}, {c}}.
void TavoEmoteReward::EquipReward() {
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    if (!emotes) return;
    // Works on a copy of the outer lists and hands the finished result back through
    // AssignEquippedEmotes.
    TavoEmoteManager::EquippedEmotes equipped = emotes->equippedEmotes;
    // These two steps guarantee that equipped[0][0] exists before it is written: an empty list
    // grows to one group, and an empty first group to one slot.
    if (equipped.empty()) equipped.emplace_back();
    if (equipped[0].empty()) equipped[0].emplace_back();
    auto config = MakeShared<TavoEmoteButtonConfig>();
    config->id = emoteID;
    equipped[0][0] = config;
    emotes->AssignEquippedEmotes(equipped);
}

// ---- fixed avatars

Shared<KivoResourceDefinition> TavoOfflineAvatarReward::GetCorrespondingCustomizationOption() {
    TavoCustomizationOptions* options = PlayOptions();
    return options ? Shared<KivoResourceDefinition>(options->FindAvatarDefinitionById(avatarID))
                   : Shared<KivoResourceDefinition>();
}

Shared<Sprite> TavoOfflineAvatarReward::GetOfflineAvatarSprite(int avatarId) {
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    if (!assets) return {};
    // Avatar ids are shifted by a fixed offset to form the asset id, so the raw avatarID must not
    // be passed to the asset manager directly.
    return assets->GetOrCreateSpriteById(avatarId + OFFLINE_AVATAR_ASSET_ID_OFFSET,
                                         TavoAssetBundleAssetManager::RELAXED_AVATAR_ASSET_BUNDLE_TYPE, false);
}

Shared<Sprite> TavoOfflineAvatarReward::GetRewardSprite() { return GetOfflineAvatarSprite(avatarID); }

void TavoOfflineAvatarReward::UnlockReward() {
    TavoVisualCustomizationReward::UnlockReward();
    // Cleared after the base call, so a list built from here on cannot predate the unlock.
    if (TavoCustomizationOptions* options = PlayOptions()) options->ClearAvatarList();
}

void TavoOfflineAvatarReward::EquipReward() {
    if (TavoAvatarManager* avatars = AvatarManager()) avatars->SetUsersCurrAvatarId(avatarID);
}

// ---- hats

TavoOnlineAvatarDefinitions* TavoOnlineHatsReward::Catalogue() {
    TavoCustomizationOptions* options = PlayOptions();
    return options ? options->GetOnlineAvatarDefinitions().get() : nullptr;
}

Shared<KivoResourceDefinition> TavoOnlineHatsReward::GetCorrespondingCustomizationOption() {
    // Null entries are skipped and the first hat with a matching id wins; no match gives null.
    if (TavoOnlineAvatarDefinitions* catalogue = Catalogue())
        for (const auto& hat : catalogue->GetHats(false, true))
            if (hat && hat->UniqueId() == hatId) return hat;
    return {};
}

// A null texture gives a null sprite, which ShowPopup handles as a missing picture.
Shared<Sprite> TavoOnlineHatsReward::CreateSpriteFromImage(const Shared<Texture>& texture) {
    return texture ? Sprite::Create(texture) : Shared<Sprite>();
}

Shared<Sprite> TavoOnlineHatsReward::GetRewardSprite() {
    if (TavoOnlineAvatarDefinitions* catalogue = Catalogue())
        for (const auto& hat : catalogue->GetHats(false))
            if (hat && hat->UniqueId() == hatId) {
                // The texture is stored in the reward as well as used for the sprite; each
                // successful lookup replaces the stored one.
                spriteTexture = hat->GetAvatarAsset();
                return CreateSpriteFromImage(spriteTexture);
            }
    return {};
}

void TavoOnlineHatsReward::UnlockReward() {
    TavoVisualCustomizationReward::UnlockReward();
    // As with avatars, the cached hat order is refreshed only after the unlock has gone to the
    // registry.
    if (TavoOnlineAvatarDefinitions* catalogue = Catalogue()) catalogue->ClearAndRefreshCachedSortedHats();
}

void TavoOnlineHatsReward::EquipReward() {
    if (TavoAvatarManager* avatars = AvatarManager()) avatars->EquippedAvatarWithRewardedHat(hatId);
}
