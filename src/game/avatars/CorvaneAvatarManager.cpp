/*
 * Keeps the avatar choices for the user and the partner, opens the views that change them, and
 * puts the matching pictures on the table's seats. A setter stores a choice and then refreshes the
 * seat through RefreshAvatarForPlayer, which asks FindAvatarForPlayerInCurrentGameContext for the
 * picture that suits an online, league or relaxed game. Two kinds of avatar live side by side: a
 * numbered one, and one built from parts that is drawn in online games. Seats and bot definitions
 * are looked up through the game logic on each call, and without a game logic they come back null
 * or empty.
 */
#include "game/avatars/CorvaneAvatarManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Node.h"
#include "game/app/CorvaneCustomizationOptions.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/avatars/CorvaneTeamAvatarPickerController.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineGameManager.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "social/emotes/TavoEmoteManager.h"
#include "ui/avatars/KivoAvatarSelectorController.h"
#include "ui/avatars/KivoAvatarSelectorControllerV2.h"
#include "ui/avatars/TavoOnlineAvatarSelector.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocString.h"

// Null while there is no game manager, so callers have to test the result.
CorvaneAvatarManager* CorvaneAvatarManager::GameInstance() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetSubManager<CorvaneAvatarManager>() : nullptr;
}

// The pointer is borrowed from the game manager's own handle. Fetch it again for each use instead
// of storing it; it is null without a game manager.
CorvaneGameLogic* CorvaneAvatarManager::gameLogic() const {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? gm->gameLogic.get() : nullptr;
}

void CorvaneAvatarManager::RefreshRoundResultsAvatars() {
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->UpdateRoundResultsAvatars();
}

// ---- saving

void CorvaneAvatarManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(USERS_CURR_AVATAR_ID_KEY, usersCurrAvatarId);
    writer.SetString(USERS_CURRENT_NAME_KEY, usersCurrentName);
    writer.SetInt(PARTNERS_CURR_AVATAR_ID_KEY, partnersCurrAvatarId);
    writer.SetBool(NEEDS_TO_SEE_AVATAR_POPUP_KEY, needsToSeeAvatarPopup);
    writer.SetBool(NEEDS_TO_SELECT_AVATAR_KEY, needsToSelectOnlineAvatar);
    // With no avatar object nothing is written, and if the key is absent LoadMyData starts from an
    // unset avatar.
    if (usersOnlineAvatarData) writer.SetString(USERS_ONLINE_AVATAR_KEY, usersOnlineAvatarData->ToString());
}

// Assigns the fields directly instead of calling the setters, which would refresh seats and clear
// needsToSeeAvatarPopup while the saved state is still being read.
void CorvaneAvatarManager::LoadMyData(KivoIStorageReader& reader) {
    usersCurrAvatarId = reader.GetInt(USERS_CURR_AVATAR_ID_KEY, usersDefaultAvatarId);
    usersCurrentName = reader.GetString(USERS_CURRENT_NAME_KEY, DEFAULT_NAME);
    partnersCurrAvatarId = reader.GetInt(PARTNERS_CURR_AVATAR_ID_KEY, partnersDefaultAvatarId);
    needsToSeeAvatarPopup = reader.GetBool(NEEDS_TO_SEE_AVATAR_POPUP_KEY, true);
    needsToSelectOnlineAvatar = reader.GetBool(NEEDS_TO_SELECT_AVATAR_KEY, true);
    // A stored avatar naming parts the catalogue no longer has is dropped for an unset one.
    usersOnlineAvatarData = MakeShared<TavoOnlineAvatarData>();
    // A missing key and an empty string count the same: the unset avatar made above stays. It also
    // stays when there is no catalogue to check the parts against, so the customization options
    // have to be in play before loading for a stored avatar to return.
    const std::string stored = reader.GetString(USERS_ONLINE_AVATAR_KEY, "");
    TavoOnlineAvatarDefinitions* catalogue = GetOnlineAvatarDefinitions();
    if (!stored.empty() && catalogue)
        if (Shared<TavoOnlineAvatarData> data = TavoOnlineAvatarData::AvatarDataFromString(stored, catalogue);
            data && data->IsValid(*catalogue))
            usersOnlineAvatarData = data;
}

// ---- choices

void CorvaneAvatarManager::SetUsersCurrAvatarId(int id) {
    // Choosing the avatar already in use changes nothing, the popup flag included.
    if (id == usersCurrAvatarId) return;
    // Stored before the refresh, because the picture lookup reads this field.
    usersCurrAvatarId = id;
    if (CorvanePlayer* user = GetHumanPlayer()) RefreshAvatarForPlayer(*user);
    RefreshRoundResultsAvatars();
    needsToSeeAvatarPopup = false;
}

void CorvaneAvatarManager::SetPartnersCurrAvatarId(int id) {
    if (id == partnersCurrAvatarId) return;
    partnersCurrAvatarId = id;
    // Outside a league game the partner's seat shows the chosen picture; without leagues it takes it at
    // the next refresh.
    if (TavoLeaguesManager::IsLeaguesEnabled() && !TavoLeaguesManager::Instance()->IsLeaguesGameActive())
        if (CorvanePlayer* partner = GetHumansPartner()) RefreshAvatarForPlayer(*partner);
    // Runs in league games too, where the partner's seat itself is left alone.
    RefreshRoundResultsAvatars();
    needsToSeeAvatarPopup = false;
}

// The name lives both here and in the user's league participant. Both are written so that they
// agree; without leagues, or without a participant, only the copy here changes.
void CorvaneAvatarManager::SetUsersCurrentName(const std::string& name) {
    usersCurrentName = name;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (const auto& user = leagues->GetHumanPlayerParticipantData(); user && user->participantDefinition)
            user->participantDefinition->SetName(name);
}

// Surrounding blanks are cut, so "  Red Fox " is stored as "Red Fox", and a text of blanks only
// keeps the old name. The name is stored before the league views are touched, so it is kept even
// when there is no league UI to update.
void CorvaneAvatarManager::OnNicknameSubmitted(const std::string& text) {
    const std::string name(Str::Trim(text));
    if (name.empty()) return;
    SetUsersCurrentName(name);
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->uiManager) return;
    leagues->uiManager->UpdateLeaguesAvatarUINickname(name);
    if (TavoLeaguesManager::IsLeaguesEnabled()) leagues->uiManager->RefreshHubUI(false, false);
}

void CorvaneAvatarManager::ShowAvatarSelectorView() { ShowAvatarSelectorView(false, {}, {}); }

// Both callbacks may be empty. onNewAvatarSelected runs only after Done, while onSelectorDismissed
// runs after Done, after Back and when the selector cannot be opened, so a caller can rely on it
// to undo whatever it did before the call.
void CorvaneAvatarManager::ShowAvatarSelectorView(bool forPartner, std::function<void()> onNewAvatarSelected,
                                                  std::function<void()> onSelectorDismissed) {
    isCurrAvatarSelectionForPartner = forPartner;
    // The index is shared between selectors, not held by one, so what the last opening left behind
    // is cleared first.
    KivoAvatarSelectorElements::snappedIndex = -1;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    auto* defs = ui ? ui->wrenPrefabDefs.get() : nullptr;
    // A missing UI manager, missing prefab definitions or an empty path all end in a null
    // selector, which leaves one failure branch to handle below.
    const std::string path = defs ? KivoStringBackedAsset::ResourcesPathOf(defs->avatarSelectorPath.assetPath()) : "";
    auto* selector = ui && !path.empty() ? ui->InstantiateMultiLayoutUI<KivoAvatarSelectorControllerV2>(path) : nullptr;
    if (!selector) {
        // Nothing opens, and the caller hears the selector closed at once.
        DelegateExtensions::InvokeNullCheck(onSelectorDismissed);
        return;
    }
    using G = LocKey::Game;
    selector->SetTitleTextOverrideId(LocString(forPartner ? G(int32_t(0xc70589b3u)) : G(int32_t(0xc9b6d153u))));
    selector->SetHeaderOverrideId(LocString(forPartner ? G(int32_t(0xb1606259u)) : G(int32_t(0x59e56c3au))));
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // Without a game manager the offset is 0.
    selector->SetData(gm ? gm->GetAvatarOffsetIndex() : 0);
    // The callbacks capture this handle instead of the raw pointer and test it before use, since
    // they run long after this method has returned.
    Ref<KivoAvatarSelectorControllerV2> held(selector);
    selector->SetOnBackButtonPressed({this, [held, onSelectorDismissed] {
                                          if (Ref<KivoUIManager> manager = KivoUIManager::instance(); manager && held)
                                              manager->DismissView(held.get());
                                          DelegateExtensions::InvokeNullCheck(onSelectorDismissed);
                                      }});
    // The order matters: the choice is stored before onNewAvatarSelected, whose listener may
    // redraw from the stored ids, as the team picker does. onSelectorDismissed comes last, once
    // seats and league hub are up to date.
    selector->SetOnDoneButtonPressed(
        {this, [this, held, forPartner, onNewAvatarSelected, onSelectorDismissed](int avatarId) {
             if (Ref<KivoUIManager> manager = KivoUIManager::instance(); manager && held)
                 manager->DismissView(held.get());
             if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
                 leagues->PlayAudio(TavoLeaguesAudioType::NextButtonPressed);
             if (forPartner)
                 SetPartnersCurrAvatarId(avatarId);
             else
                 SetUsersCurrAvatarId(avatarId);
             DelegateExtensions::InvokeNullCheck(onNewAvatarSelected);
             // The setters may already have given a seat its new sprite, but relaxed sprites come
             // from the assets unloaded here. UpdateAllAvatars therefore has to follow and fetch
             // each picture again; run the other way round, the seats would be left with pictures
             // from unloaded assets.
             if (Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance())
                 assets->UnloadAllLoadedAssets();
             UpdateAllAvatars();
             if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->ReloadEmoteAssets();
             if (TavoLeaguesManager::IsLeaguesEnabled())
                 if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
                     leagues->uiManager->RefreshHubUI(false, false);
             DelegateExtensions::InvokeNullCheck(onSelectorDismissed);
         }});
    // Only the user has a name to edit; for the partner the button gets no callback and the name
    // field is hidden below.
    if (!forPartner) {
        selector->SetOnEditNameButtonPressed({this, [this, held] {
                                                  ShowNicknameInputMessageBox(
                                                      KivoLocalization::Get(G(int32_t(0xc9566d38u))),
                                                      KivoLocalization::Get(G(int32_t(0xba3aadc4u))), usersCurrentName,
                                                      [this, held](const std::string& text) {
                                                          OnNicknameSubmitted(text);
                                                          // Shows the stored name, not the typed text: blanks
                                                          // are trimmed by then, and after a rejected entry
                                                          // the field returns to the old name.
                                                          if (held) held->SetEditNameText(usersCurrentName);
                                                      });
                                              }});
        selector->SetEditNameText(usersCurrentName);
    }
    selector->SetEditNameVisible(!forPartner);
    if (CorvaneCustomizationOptions* options = CorvaneCustomizationOptions::InPlay())
        selector->LoadWithAvatarDefinitions(options->GetAvatars(forPartner));
    // ui cannot be null here, because a selector is only created through it.
    ui->ShowView(selector);
}

// Returns null when the picker cannot be opened, and onDismissAction is then not called, unlike
// the dismissal callback of ShowAvatarSelectorView. The caller has to handle that case from the
// return value.
CorvaneTeamAvatarPickerController* CorvaneAvatarManager::ShowTeamAvatarPickerView(
    bool fromSettings, std::function<void()> onDismissAction) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui || !ui->wrenPrefabDefs) return nullptr;
    const std::string path =
        KivoStringBackedAsset::ResourcesPathOf(ui->wrenPrefabDefs->teamAvatarPickerPath.assetPath());
    auto* picker = ui->InstantiateMultiLayoutUI<CorvaneTeamAvatarPickerController>(path);
    if (!picker) return nullptr;
    picker->SetSubTextVisibility(!fromSettings);
    picker->SetHeaderText(KivoLocalization::Get(LocKey::Game(int32_t(0xb23830e2u))));
    picker->SetMainText(KivoLocalization::Get(LocKey::Game(int32_t(0x474e7e21u))));
    picker->SetSubText(KivoLocalization::Get(LocKey::Game(int32_t(0xa8da9608u))));
    // The picker pulls its pictures through these two delegates whenever UpdateAvatarImages runs,
    // so it shows the current choice without being handed a sprite. They ask for the relaxed-game
    // pictures whatever game is being played, and give an empty picture while the seat does not
    // exist.
    picker->SetLeftAvatarUpdateDelegate([this]() -> Shared<Sprite> {
        CorvanePlayer* user = GetHumanPlayer();
        return user ? FindAvatarForPlayerUsedInRelaxedGames(*user) : nullptr;
    });
    picker->SetRightAvatarUpdateDelegate([this]() -> Shared<Sprite> {
        CorvanePlayer* partner = GetHumansPartner();
        return partner ? FindAvatarForPlayerUsedInRelaxedGames(*partner) : nullptr;
    });
    // Has to come after both delegates are set, since it calls on them for the first pictures.
    picker->UpdateAvatarImages();
    Ref<CorvaneTeamAvatarPickerController> held(picker);
    auto openSelector = [this, held](bool forPartner) {
        if (!held) return;
        // Interaction is switched off before the selector is opened, not after. If the selector
        // fails to open, its dismissal callback runs inside the call below and switches
        // interaction on again; in the reverse order the picker would stay disabled.
        held->ToggleInteraction(false);
        ShowAvatarSelectorView(
            forPartner,
            [held] {
                if (held) held->UpdateAvatarImages();
            },
            [held] {
                if (held) held->ToggleInteraction(true);
            });
    };
    picker->SetOnLeftAvatarButtonPressed([openSelector] { openSelector(false); });
    picker->SetRightAvatarButtonCallback([openSelector] { openSelector(true); });
    // The caller's action runs first, then the handle is dropped so that RefreshAvatarForPlayer no
    // longer updates a picker that has been closed.
    picker->SetOnDismissAction([this, onDismissAction] {
        DelegateExtensions::InvokeNullCheck(onDismissAction);
        teamAvatarPicker = nullptr;
    });
    ui->ShowView(picker);
    // From here on RefreshAvatarForPlayer also redraws this picker.
    teamAvatarPicker = held;
    return picker;
}

// Asks for the user's list, not the partner's, hence the false. The result is empty while no
// customization options are in play.
std::vector<Shared<KivoAvatarDefinition>> CorvaneAvatarManager::GetOfflineAvatarDefinitions() {
    CorvaneCustomizationOptions* options = CorvaneCustomizationOptions::InPlay();
    return options ? options->GetAvatars(false) : std::vector<Shared<KivoAvatarDefinition>>();
}

// The pointer is borrowed from the customization options and is null when none are in play.
TavoOnlineAvatarDefinitions* CorvaneAvatarManager::GetOnlineAvatarDefinitions() {
    CorvaneCustomizationOptions* options = CorvaneCustomizationOptions::InPlay();
    return options ? options->GetOnlineAvatarDefinitions().get() : nullptr;
}

// ---- the built avatar

void CorvaneAvatarManager::SetUsersOnlineAvatarData(const Shared<TavoOnlineAvatarData>& data) {
    // Null never replaces an avatar, and data with the same part ids as the current avatar is
    // dropped before any seat is redrawn.
    if (!data || (usersOnlineAvatarData && usersOnlineAvatarData->DoIdsMatch(data.get()))) return;
    usersOnlineAvatarData = data;
    if (CorvanePlayer* user = GetHumanPlayer()) RefreshAvatarForPlayer(*user);
    RefreshRoundResultsAvatars();
}

// Stands in for a seat with no avatar data in an online game. The hat alone is marked unset; the
// other parts take id 0. Each call makes a new object, so changing one result does not affect
// another.
Shared<TavoOnlineAvatarData> CorvaneAvatarManager::GenerateOnlineBlankAvatarData() {
    auto data = MakeShared<TavoOnlineAvatarData>();
    data->baseId = 0;
    data->hairstyleId = 0;
    data->hairColorId = 0;
    data->overlayId = 0;
    data->hatId = TavoOnlineAvatarData::UNSET_COMPONENT_ID;
    return data;
}

void CorvaneAvatarManager::SendAvatarSelectorPopupShownEvent() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AvatarSelectorPopupShown");
}

void CorvaneAvatarManager::SendAvatarSelectorPopupClosedEvent() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AvatarSelectionPopupClosed");
}

void CorvaneAvatarManager::SendAvatarPopupClickedEvent(const std::string& option) {
    // The option is logged with a prefix: "AvatarPopupClicked" goes out as
    // "parameter_AvatarPopupClicked".
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "AvatarSelectionPopupClicked", "popup_option",
                                   Format("parameter_{0}", option));
}

// Opens the avatar builder, or refills the one passed in as existingSelector. As with the numbered
// selector, onNewAvatarSelected follows Done only, while onSelectorDismissed follows Done, Back
// and a failure to open.
void CorvaneAvatarManager::ShowOnlineAvatarSelectorView(std::function<void()> onNewAvatarSelected,
                                                        std::function<void()> onSelectorDismissed,
                                                        TavoOnlineAvatarSelectorController* existingSelector,
                                                        bool showCloseButton) {
    SendAvatarSelectorPopupShownEvent();
    TavoOnlineAvatarSelectorController* selector = GetOrCreateAvatarSelectorController(existingSelector);
    if (!selector) {
        // Nothing opens, and the caller hears the builder closed at once.
        DelegateExtensions::InvokeNullCheck(onSelectorDismissed);
        return;
    }
    TavoOnlineAvatarDefinitions* catalogue = GetOnlineAvatarDefinitions();
    Ref<TavoOnlineAvatarSelectorController> held(selector);
    // Owned by this manager, so that a builder left open after it is gone does nothing.
    Delegate<void()> back{this, [this, held, onSelectorDismissed] {
                              SendAvatarSelectorPopupClosedEvent();
                              if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && held)
                                  ui->DismissView(held.get());
                              DelegateExtensions::InvokeNullCheck(onSelectorDismissed);
                          }};
    Delegate<void(Shared<TavoOnlineAvatarData>)> done{
        this, [this, held, onNewAvatarSelected, onSelectorDismissed](Shared<TavoOnlineAvatarData> data) {
            if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && held) ui->DismissView(held.get());
            // Cleared by Done only. Leaving through Back keeps the flag, so
            // NeedsToCreateOnlineAvatarAfterFTUE will open the builder again next time.
            needsToSelectOnlineAvatar = false;
            // Comes before the callbacks, so that they find the new avatar in place. Null data is
            // ignored there and the present avatar stays.
            SetUsersOnlineAvatarData(data);
            if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
                leagues->PlayAudio(TavoLeaguesAudioType::NextButtonPressed);
            SendAvatarPopupClickedEvent("AvatarPopupClicked");
            DelegateExtensions::InvokeNullCheck(onNewAvatarSelected);
            DelegateExtensions::InvokeNullCheck(onSelectorDismissed);
        }};
    selector->SetOnBackButtonPressed([back] { back(); });
    selector->SetOnDoneButtonPressed([done](Shared<TavoOnlineAvatarData> data) { done(std::move(data)); });
    selector->LoadWithAvatarDefinitions(catalogue);
    // The selections name parts of the catalogue, so the catalogue is loaded into the selector
    // first.
    selector->SetSelections(usersOnlineAvatarData.get(), catalogue);
    selector->SetCloseButtonVisible(showCloseButton);
    // A selector the caller passed in is only refilled; showing it is left to the caller.
    if (selector != existingSelector)
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->ShowView(selector);
}

// False means that the user already has an avatar and onCompleted has run. True means that the
// builder was requested instead: onCompleted is not used, and an online game starts when the
// builder is dismissed by Done or Back, or at once if it cannot open.
bool CorvaneAvatarManager::NeedsToCreateOnlineAvatarAfterFTUE(std::function<void()> onCompleted) {
    if (!needsToSelectOnlineAvatar) {
        DelegateExtensions::InvokeNullCheck(onCompleted);
        return false;
    }
    ShowOnlineAvatarSelectorView(
        {}, [this] { StartOnlineGame("MPFTUE"); }, nullptr, false);
    return true;
}

void CorvaneAvatarManager::StartOnlineGame(const std::string& location) {
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance())
        online->OnPlayerInitiatesOnlineGameThroughUI(location);
}

// Empty when no entry of the list carries the stored id, so callers have to test the result.
Shared<KivoAvatarDefinition> CorvaneAvatarManager::GetOfflineAvatarDefinition() {
    for (auto& definition : GetOfflineAvatarDefinitions())
        if (definition && definition->UniqueId() == usersCurrAvatarId) return definition;
    return {};
}

// ---- pictures

std::vector<Shared<Sprite>> CorvaneAvatarManager::GetAllPlayerAvatars() {
    // No picture is looked up: the call is reported as a misuse, and the caller gets a
    // fixed-length list of empty pictures.
    KivoLogger::LogErrorFormatAsException("Improperly using the method GetAllPlayerAvatars");
    return std::vector<Shared<Sprite>>(NUM_EMPTY_PLAYER_AVATARS);
}

Shared<Sprite> CorvaneAvatarManager::GetRelaxedAvatarForUniqueId(int id) {
    // Without the asset manager there is no relaxed picture and seats keep theirs.
    Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance();
    // Relaxed pictures are filed under shifted ids. If the offset were 100, avatar 7 would be
    // fetched as 107, so callers pass the plain avatar id and must not add the offset themselves.
    return assets ? assets->GetOrCreateSpriteById(id + relaxedAvatarSpriteIDOffset, AVATAR_RELAXED_ASSET_TYPE, false)
                  : Shared<Sprite>();
}

// The league configuration is asked first, but wins only if it has a picture to give. Otherwise
// the bot definitions are searched, and the first one with the id settles the answer even if its
// own picture is empty.
Shared<Sprite> CorvaneAvatarManager::GetAvatarForUniqueBotId(int uniqueId) {
    if (TavoLeaguesManager::IsLeaguesEnabled())
        if (auto definition = TavoLeaguesManager::Instance()->FindParticipantDefinitionFromConfig(uniqueId))
            if (Shared<Sprite> avatar = definition->GetAvatarSprite()) return avatar;
    for (auto& definition : GetAllBotDefinitions())
        if (definition && definition->GetUniqueId() == uniqueId) return definition->GetAvatar();
    return {};
}

// Seats are recognised by address, so the player has to be the object held by the game logic; a
// copy of the user's seat would be taken for a bot. The kind of game being played has no influence
// here.
Shared<Sprite> CorvaneAvatarManager::FindAvatarForPlayerUsedInRelaxedGames(const CorvanePlayer& player) {
    if (&player == GetHumanPlayer()) return GetRelaxedAvatarForUniqueId(usersCurrAvatarId);
    if (&player == GetHumansPartner()) return GetRelaxedAvatarForUniqueId(partnersCurrAvatarId);
    return GetAvatarForUniqueBotId(player.GetUniqueID());
}

Shared<Sprite> CorvaneAvatarManager::FindAvatarForPlayerUsedInLeaguesGames(int seat) {
    // Seat 0 is the user's and is answered before the league check, so it works with leagues
    // switched off as well.
    if (seat == 0) return GetRelaxedAvatarForUniqueId(usersCurrAvatarId);
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return {};
    auto participant = TavoLeaguesManager::Instance()->GetActiveLeaguesPlayer(seat);
    if (!participant || !participant->participantDefinition) return {};
    if (Shared<Sprite> avatar = participant->participantDefinition->GetAvatarSprite()) return avatar;
    // The participant has no picture of its own, so the shared lookup by id gets a try.
    return GetAvatarForUniqueBotId(participant->uniqueId());
}

// Goes from the most specific kind of game to the least: online, then an active league game, then
// a relaxed one. An empty result is possible, and RefreshAvatarForPlayer treats it as a reason to
// keep the present picture.
Shared<Sprite> CorvaneAvatarManager::FindAvatarForPlayerInCurrentGameContext(const CorvanePlayer& player) {
    if (TavoOnlineGameManager::IsPlayingAnOnlineGame()) {
        const int seat = player.index();
        Shared<TavoOnlineAvatarData> data;
        // The user's seat takes the avatar held here, not the one known to the online attachment,
        // so a change made in the builder shows without waiting for the attachment.
        if (&player == GetHumanPlayer())
            data = usersOnlineAvatarData;
        else if (TavoOnlineAppAttachment* online = CorvaneGameLogic::OnlineAttachment())
            data = online->GetOnlineAvatarForPlayer(seat);
        // Covers a seat the attachment has no avatar for as well as a missing attachment, so an
        // online game never falls through to the numbered pictures below.
        if (!data) data = GenerateOnlineBlankAvatarData();
        // A seat whose avatar cannot be drawn shows an empty picture rather than the last game's face.
        if (data) return RenderOnlineAvatarForData(*data, seat, true);
    }
    if (&player == GetHumanPlayer()) return GetRelaxedAvatarForUniqueId(usersCurrAvatarId);
    // Left null when leagues are off, which makes both league checks below fail without a test of
    // their own.
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    if (leagues && leagues->IsLeaguesGameActive())
        if (Shared<Sprite> avatar = FindAvatarForPlayerUsedInLeaguesGames(player.index())) return avatar;
    // Reached when the active league lookup gave no picture. In a league deal the human's partner
    // is drawn by its unique id like the other seats, so this test has to precede the partner's.
    // With partner avatar 5 chosen, that seat shows avatar 5 in a relaxed game but the picture for
    // its own id in a league deal.
    if (leagues && leagues->IsCurrentDealLeaguesGame()) return GetAvatarForUniqueBotId(player.GetUniqueID());
    if (&player != GetHumansPartner()) return GetAvatarForUniqueBotId(player.GetUniqueID());
    return GetRelaxedAvatarForUniqueId(partnersCurrAvatarId);
}

void CorvaneAvatarManager::RefreshAvatarForPlayer(CorvanePlayer& player) {
    // An empty result leaves the seat's present picture in place instead of blanking it.
    if (Shared<Sprite> avatar = FindAvatarForPlayerInCurrentGameContext(player)) player.setAvatar(std::move(avatar));
    // An open team picker is redrawn whichever seat changed, even if the seat kept its picture.
    if (teamAvatarPicker) teamAvatarPicker->UpdateAvatarImages();
}

void CorvaneAvatarManager::UpdateAllAvatars() {
    // Built avatars at the seats share their parts' pictures.
    const TavoOnlineAvatarRenderer::LayerBatch layers;
    // The batch has to stay a named local: it lasts until the method ends and so spans the whole
    // loop, whereas an unnamed temporary would be gone before the first seat is drawn.
    for (CorvanePlayer* player : GetAllPlayers()) RefreshAvatarForPlayer(*player);
    RefreshRoundResultsAvatars();
}

// An empty string means that there is no name to show: leagues are off, the deal is not a league
// game, or the seat has no participant with a definition.
std::string CorvaneAvatarManager::GetAvatarNameWithPlayerIndex(int seat) const {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return {};
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The ladder keeps the next league game's players seated through a relaxed game, which has no names.
    if (!leagues->IsCurrentDealLeaguesGame()) return {};
    auto participant = leagues->GetActiveLeaguesPlayer(seat);
    return participant && participant->participantDefinition ? participant->participantDefinition->GetName()
                                                             : std::string();
}

// ---- the table's seats

CorvanePlayer* CorvaneAvatarManager::GetHumanPlayer() const {
    CorvaneGameLogic* logic = gameLogic();
    return logic ? logic->GetHumanPlayer() : nullptr;
}

// Null without a game logic. Comparing a seat with that null simply fails, so the picture lookups
// need no separate test.
CorvanePlayer* CorvaneAvatarManager::GetHumansPartner() const {
    CorvaneGameLogic* logic = gameLogic();
    return logic ? logic->GetHumansPartner() : nullptr;
}

// The pointers are borrowed from the game logic. Empty seats are skipped, so a position in the
// list is not a seat number: with seat 1 empty, seat 2 stands at position 1. Use the player's
// index() where the seat matters.
std::vector<CorvanePlayer*> CorvaneAvatarManager::GetAllPlayers() const {
    std::vector<CorvanePlayer*> seats;
    if (CorvaneGameLogic* logic = gameLogic())
        for (auto& player : logic->GetAllPlayers())
            if (player) seats.push_back(player.get());
    return seats;
}

// Joins the definitions of both difficulties whatever the current setting, then adds the partner's
// if there is one. The order counts, because GetAvatarForUniqueBotId takes the first match: for an
// id present in several lists, normal comes before hard and hard before the partner. Entries of
// the two lists are not tested for null here, so callers have to do it.
std::vector<Shared<CorvaneBotDefinition>> CorvaneAvatarManager::GetAllBotDefinitions() const {
    std::vector<Shared<CorvaneBotDefinition>> definitions;
    CorvaneGameLogic* logic = gameLogic();
    if (!logic) return definitions;
    definitions.insert(definitions.end(), logic->normalBotDefinitions.begin(), logic->normalBotDefinitions.end());
    definitions.insert(definitions.end(), logic->hardBotDefinitions.begin(), logic->hardBotDefinitions.end());
    if (logic->partnerDefinition) definitions.push_back(logic->partnerDefinition);
    return definitions;
}
