/*
 * Builds the pictures of composed avatars and keeps one per player index, together with the hash
 * of the parts it was drawn from. A request fills in the record's part definitions, hashes them,
 * and draws only when the hash differs from the kept one; the batch call warms the same cache
 * beforehand. The hat methods work on the user's record, which most of them fetch afresh first,
 * and the badge checks ask the rewards registry about definitions not yet seen. The nickname box
 * is independent of all this and reports through its callback.
 */
#include "cardtable/manager/TavoAvatarManager.h"

#include <algorithm>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "online/TavoOnlineLazyLoadingDefinitions.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/avatars/TavoOnlineAvatarSelector.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

// Each entry owns a renderer from construction on, so the other methods use it without a null
// check. The constructor and destructor are defined here because the header only forward-declares
// the renderer's class.
TavoAvatarManager::CachedOnlineAvatar::CachedOnlineAvatar() : renderer(std::make_unique<TavoOnlineAvatarRenderer>()) {}
TavoAvatarManager::CachedOnlineAvatar::~CachedOnlineAvatar() = default;

TavoAvatarManager::TavoAvatarManager() = default;
TavoAvatarManager::~TavoAvatarManager() = default;

namespace {
// Null entries are skipped, the first of several equal ids wins, and an unknown id gives null.
template <class T>
Shared<T> FirstWithId(const std::vector<Shared<T>>& list, int id) {
    for (const auto& d : list)
        if (d && d->UniqueId() == id) return d;
    return {};
}

// The texture is dereferenced unchecked, so callers must pass a real one.
Shared<Sprite> WholeSprite(const Shared<Texture>& texture) {
    return Sprite::Create(texture, Rect(0, 0, float(texture->width()), float(texture->height())), {0.5f, 0.5f}, 1.0f);
}
}  // namespace

// Looks up only the parts whose definition is still missing; those already set are kept, and
// without a catalogue the record stays untouched.
void TavoAvatarManager::FindOnlineAvatarDefinitions(TavoOnlineAvatarData& data) {
    if (TavoOnlineAvatarDefinitions* catalogue = GetOnlineAvatarDefinitions()) {
        // The hat is optional: the unset id means none is worn, so there is nothing to search for.
        if (data.hatId != TavoOnlineAvatarData::UNSET_COMPONENT_ID && !data.hatDefinition())
            data.setHatDefinition(FirstWithId(catalogue->GetHats(false), data.hatId));
        if (!data.overlayDefinition())
            data.setOverlayDefinition(FirstWithId(catalogue->GetOverlays(false), data.overlayId));
        if (!data.hairstyleDefinition())
            data.setHairstyleDefinition(FirstWithId(catalogue->GetHairstyles(false), data.hairstyleId));
        if (!data.hairColorDefinition())
            data.setHairColorDefinition(FirstWithId(catalogue->GetHairColors(false), data.hairColorId));
        if (!data.baseDefinition()) data.setBaseDefinition(FirstWithId(catalogue->GetBases(false), data.baseId));
    }
}

// Sprite and hash are replaced together, because the cache check takes an equal hash as proof that
// the sprite is current.
void TavoAvatarManager::KeepRenderedOnlineAvatar(CachedOnlineAvatar& entry, Shared<Texture> texture, std::string hash) {
    texture->setFilterMode(FilterMode::Trilinear);
    texture->setWrapMode(WrapMode::Clamp);
    entry.sprite = WholeSprite(texture);
    entry.lastRenderedHash = std::move(hash);
}

Shared<Sprite> TavoAvatarManager::RenderOnlineAvatarForData(TavoOnlineAvatarData& data, int playerIndex,
                                                            bool returnEmptyOnError) {
    // The first use of an index creates its entry, with an empty hash that marks it as holding no
    // drawn avatar.
    CachedOnlineAvatar& entry = onlineAvatars[playerIndex];
    // Has to come before the hash, which is computed from the definitions and not from the bare
    // ids.
    FindOnlineAvatarDefinitions(data);
    const std::string hash = data.GetHashFromComponentDefinitions();
    if (!entry.lastRenderedHash.empty() && hash == entry.lastRenderedHash) return entry.sprite;
    entry.renderer->SetComponentsFromAvatarData(data);
    if (!entry.renderer->baseAsset) {
        entry.renderer->Cleanup();
        // Returning here leaves the entry's earlier sprite and hash in place.
        if (!returnEmptyOnError) return {};
        const Color32 clear(0, 0, 0, 0);
        entry.sprite = WholeSprite(Texture::FromPixels(1, 1, std::span<const Color32>(&clear, 1)));
        // The empty hash keeps the transparent placeholder from passing as a drawn avatar, so the
        // next call tries again.
        entry.lastRenderedHash.clear();
        return entry.sprite;
    }
    Shared<Texture> texture = entry.renderer->RenderAvatarTexture();
    entry.renderer->Cleanup();
    // A failed drawing also keeps the earlier sprite and hash, and the unchanged hash lets a later
    // call retry.
    if (!texture) return {};
    KeepRenderedOnlineAvatar(entry, std::move(texture), hash);
    return entry.sprite;
}

// Works in three passes: collect the entries whose hash changed, blend them all in one call, then
// store the results. With indices 0, 1 and 2 of which 1 is unchanged, only 0 and 2 are blended.
void TavoAvatarManager::RenderOnlineAvatarsForData(std::span<const std::pair<TavoOnlineAvatarData*, int>> avatars) {
    struct Pending {
        // A plain pointer holds up here because std::map does not move its elements when later
        // indices are inserted.
        CachedOnlineAvatar* entry;
        std::string hash;
    };
    std::vector<Pending> pending;
    std::vector<TavoOnlineAvatarRenderer*> renderers;
    for (const auto& [data, playerIndex] : avatars) {
        if (!data) continue;
        CachedOnlineAvatar& entry = onlineAvatars[playerIndex];
        // An index given again is left to the calls one by one, which draw its records in turn.
        if (std::any_of(pending.begin(), pending.end(), [&](const Pending& p) { return p.entry == &entry; })) continue;
        FindOnlineAvatarDefinitions(*data);
        std::string hash = data->GetHashFromComponentDefinitions();
        if (!entry.lastRenderedHash.empty() && hash == entry.lastRenderedHash) continue;
        entry.renderer->SetComponentsFromAvatarData(*data);
        pending.push_back({&entry, std::move(hash)});
    }
    // Built in the order of the pending list, so that the texture at a position belongs to the
    // pending entry at the same position.
    for (const Pending& p : pending) renderers.push_back(p.entry->renderer.get());
    std::vector<Shared<Texture>> textures = TavoOnlineAvatarRenderer::BlendAvatarsOnCpu(renderers);
    for (size_t i = 0; i < pending.size(); ++i) {
        pending[i].entry->renderer->Cleanup();
        // Without a texture the old hash stays, so the later single call finds a difference and
        // draws the avatar itself.
        if (textures[i])
            KeepRenderedOnlineAvatar(*pending[i].entry, std::move(textures[i]), std::move(pending[i].hash));
    }
}

Shared<Sprite> TavoAvatarManager::GetAppUserOnlineAvatarSpriteOrDefaultAvatar() {
    // Index 0 is the user's own. Passing false matters: a missing base picture then gives null and
    // leads to the default avatar, where true would give a transparent sprite.
    if (usersOnlineAvatarData)
        if (Shared<Sprite> sprite = RenderOnlineAvatarForData(*usersOnlineAvatarData, 0, false)) return sprite;
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    return assets ? assets->GetOrCreateSpriteById(APP_USER_DEFAULT_AVATAR_ID,
                                                  TavoAssetBundleAssetManager::APP_USER_AVATAR_ASSET_BUNDLE_TYPE, false)
                  : Shared<Sprite>();
}

// Never gives an empty name: a missing catalogue and an unknown id both give the no-hat name.
std::string TavoAvatarManager::GetAvatarHatNameFromHatID(int hatId) {
    TavoOnlineAvatarDefinitions* catalogue = GetOnlineAvatarDefinitions();
    if (!catalogue) return NO_HAT_EQUIPPED_NAME;
    Shared<TavoAvatarHat> hat = FirstWithId(catalogue->GetHats(false), hatId);
    return hat ? hat->name : NO_HAT_EQUIPPED_NAME;
}

// An empty string means the user has no built avatar, while the no-hat name means there is one
// without a known hat.
std::string TavoAvatarManager::GetCurrentlyEquippedAvatarHat() {
    RefreshUsersOnlineAvatarData();
    return usersOnlineAvatarData ? GetAvatarHatNameFromHatID(usersOnlineAvatarData->hatId) : std::string();
}

void TavoAvatarManager::PopulatePlayerData(AnalyticsEvent* playerData) {
    if (playerData) playerData->Set("parameter_avatar_hat", GetCurrentlyEquippedAvatarHat());
}

void TavoAvatarManager::EquippedAvatarWithRewardedHat(int hatId) {
    RefreshUsersOnlineAvatarData();
    if (!usersOnlineAvatarData) return;
    // A changed copy: the receiver compares it with the record it holds to decide what to refresh.
    auto changed = MakeShared<TavoOnlineAvatarData>(*usersOnlineAvatarData);
    // An id the catalogue doesn't know leaves the copy's hat as it was, but the copy is still
    // handed on.
    if (GetAvatarHatNameFromHatID(hatId) != NO_HAT_EQUIPPED_NAME) changed->hatId = hatId;
    // The online interface is not a base of this class, so only a derived manager that also
    // implements it receives the change.
    if (auto* online = dynamic_cast<TavoIAvatarManagerOnline*>(this)) online->SetUsersOnlineAvatarData(changed);
    // Assigned after the hand-over, so that this field still holds the old record while the
    // receiver compares.
    usersOnlineAvatarData = changed;
}

// Judges the record as it is held, without fetching it; a caller that needs the current one
// refreshes first.
bool TavoAvatarManager::CheckForEquippedRewardHat() {
    TavoOnlineAvatarDefinitions* catalogue = GetOnlineAvatarDefinitions();
    if (!catalogue || !usersOnlineAvatarData) return false;
    Shared<TavoAvatarHat> hat = FirstWithId(catalogue->GetHats(false), usersOnlineAvatarData->hatId);
    return hat && hat->isUnlockableReward();
}

void TavoAvatarManager::ReplaceRewardHatWithNonRewardHat() {
    if (!GetOnlineAvatarDefinitions()) return;
    RefreshUsersOnlineAvatarData();
    // Changes the held record itself, not a copy, so every other holder of that shared record sees
    // the hat go.
    if (usersOnlineAvatarData && CheckForEquippedRewardHat())
        usersOnlineAvatarData->hatId = TavoOnlineAvatarData::UNSET_COMPONENT_ID;
}

bool TavoAvatarManager::IsPlayerProfileScreenViewable() {
    return TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable();
}

// False while the profile screen can't be viewed, whatever the registry says; otherwise one unseen
// definition is enough.
bool TavoAvatarManager::HasOfflineAvatarDefinitionsNeededToBeBadged() {
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    if (!IsPlayerProfileScreenViewable() || !registry) return false;
    for (const auto& definition : GetOfflineAvatarDefinitions())
        if (registry->DoesDefinitionNeedToBeSeen(definition.get())) return true;
    return false;
}

bool TavoAvatarManager::HasOnlineAvatarHatsNeededToBeBadged() {
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    TavoOnlineAvatarDefinitions* catalogue = GetOnlineAvatarDefinitions();
    if (!IsPlayerProfileScreenViewable() || !registry || !catalogue) return false;
    for (const auto& hat : catalogue->GetHats(false))
        if (registry->DoesDefinitionNeedToBeSeen(hat.get())) return true;
    return false;
}

void TavoAvatarManager::UnloadCachedOnlineAvatars() {
    // The renderers are cleaned up before clear() destroys them. Sprites already handed out live
    // on with their holders, and the next request starts from a new entry and draws again.
    for (auto& [index, entry] : onlineAvatars) entry.renderer->Cleanup();
    onlineAvatars.clear();
}

TavoOnlineAvatarSelectorController* TavoAvatarManager::GetOrCreateAvatarSelectorController(
    TavoOnlineAvatarSelectorController* existingSelector) {
    if (existingSelector) return existingSelector;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Each step may yield null, and a missing UI manager, section or template all end in a null
    // result.
    const KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    const auto* online = defs ? defs->GetSubDefinition<TavoOnlineLazyLoadingDefinitions>() : nullptr;
    if (!online || !online->onlineAvatarSelectorControllerPrefab) return nullptr;
    return ui->InstantiateMultiLayoutUI<TavoOnlineAvatarSelectorController>(
        online->onlineAvatarSelectorControllerPrefab);
}

// ---- nickname

KivoMessageBoxController* TavoAvatarManager::ShowNicknameInputMessageBox(
    const std::string& title, const std::string& mainText, const std::string& initialText,
    std::function<void(const std::string&)> onSubmit) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    using Color = KivoMessageBoxController::ButtonColor;
    box->SetTitle(title).SetMainText(mainText);
    // The box is dismissed before its button's action runs, so the text is kept as it is typed.
    auto typed = std::make_shared<std::string>(initialText);
    box->SetInputField(InputContentType::Standard, [box, typed](const std::string& text) {
        *typed = text;
        // Only the test trims: three spaces count as blank, show the error and disable OK, while "
        // Al " passes with its spaces kept.
        const bool blank = Str::Trim(text).empty();
        box->SetInputErrorText(blank ? KivoLocalization::Get(LocKey::KivoKey("NO_TEXT_INVALID_ENTRY_MESSAGE")) : " ");
        box->SetButton2Interactable(!blank);
    });
    box->SetInputFieldCharacterLimit(NICKNAME_MAX_CHARACTERS);
    box->SetInputErrorText(" ");
    // Lets plain ASCII letters, digits and the space through and turns any other character into 0,
    // so "7" is kept and "é" is not.
    box->SetInputFieldCustomValidation([](const std::string&, int, char32_t c) -> char32_t {
        const bool allowed =
            (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U' ';
        return allowed ? c : 0;
    });
    // A key that leaves the name as it was says why, until the next change.
    box->SetInputFieldRefusedCallback([box](InputRefusal why, char32_t) {
        box->SetInputErrorText(
            why == InputRefusal::Limit
                ? KivoLocalization::Get(LocKey::TavoKey("NICKNAME_LIMIT_REACHED"), NICKNAME_MAX_CHARACTERS)
                : KivoLocalization::Get(LocKey::TavoKey("NICKNAME_CHARACTER_REFUSED")));
    });
    box->SetInputFieldText(initialText);
    // Cancel has an empty action, so the typed text goes nowhere.
    box->SetButton1(KivoLocalization::Get(LocKey::KivoKey("CANCEL")), {}, Color::Red);
    box->SetButton2(
        KivoLocalization::Get(LocKey::KivoKey("OK")),
        [typed, onSubmit] {
            // The kept text starts as the initial one, so pressing OK without an edit submits the
            // name unchanged.
            if (onSubmit) onSubmit(*typed);
        },
        Color::Blue);
    ui->ShowMessageBox(box);
    return box;
}
