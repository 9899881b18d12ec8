/*
 * Runs the card-game layer's share of the app's life cycle on top of the base manager.
 * Sub-managers sit in one list, and the first update, each frame, loading and saving go to the
 * base first and then through that list in registration order. Pause, links, restores and remote
 * values go instead to feature singletons, which are looked up at the moment of the call and
 * skipped when absent. DoFirstUpdate has to attach the sub-managers before it marks them as
 * attached, because that mark decides whether a failed lookup is remembered.
 */
#include "cardtable/manager/TavoGameManager.h"

#include <memory>
#include <vector>

#include "core/prompts/KivoDarkModePrompt.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/deals/TavoStatistics.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/ui/TavoUIManager.h"
#include "cardtable/ui/TavoUserSettings.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/loading/KivoLoadingCPXView.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Random.h"
#include "engine/scene/Reflect.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameServiceDataManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/profile/TavoPlayerProfileManager.h"

REFLECT(TavoGameManager) { r.Field("locStringConfiguration", &TavoGameManager::locStringConfiguration); }

TavoGameManager* TavoGameManager::tavoInstance() {
    return dynamic_cast<TavoGameManager*>(KivoGameManagerBase::instance().get());
}

TavoStatistics* TavoGameManager::GetStatistics() const {
    TavoGameLogic* logic = tavoGameLogic();
    // Goes through the static singleton rather than this object, so the result is null when the
    // running manager or its logic is not of this layer.
    return logic ? dynamic_cast<TavoStatistics*>(logic->statisticsBase()) : nullptr;
}

TavoGameLogic* TavoGameManager::tavoGameLogic() {
    TavoGameManager* manager = tavoInstance();
    return manager ? dynamic_cast<TavoGameLogic*>(manager->gameLogicBase()) : nullptr;
}

TavoUserSettings* TavoGameManager::baseUserTavoSettings() const {
    return dynamic_cast<TavoUserSettings*>(baseSettings());
}

std::string TavoGameManager::GetGameEmojiRepresentation() const {
    if (!locStringConfiguration || !locStringConfiguration->gameEmojiRepresentation.IsValid()) return {};
    return locStringConfiguration->gameEmojiRepresentation.Get();
}

// ---- sub-managers

void TavoGameManager::AddSubManager(Shared<Lifetime> subManager) {
    // Registration is by exact class: two subclasses of one base can both be registered, but a
    // second object of the same class is dropped without notice.
    if (!subManager) return;
    Lifetime& object = *subManager.get();
    std::type_index type(typeid(object));
    // This counts entries that hold null as well. Once the sub-managers are attached, a failed
    // GetSubManager for a class stores such an entry, and adding that class afterwards does
    // nothing.
    if (cachedSubManagerRelations.count(type)) return;
    for (auto& entry : subManagers)
        if (entry.first == type) return;
    subManagers.emplace_back(type, subManager);
    // The list owns the object and the cache holds a bare pointer, so code that takes an entry out
    // of the list must also drop the cache entries pointing to it.
    cachedSubManagerRelations[type] = subManager.get();
}

// A throwing sub-manager ends the pass: the ones after it wait for the next call (or the retry).
void TavoGameManager::DoFirstUpdate() {
    // Attaching comes before the base's first update, so that step can already find the
    // sub-managers. If this method runs again the hook does too, and AddSubManager ignores the
    // classes it already has.
    AttachRequiredSubManagers();
    // Set only after the hook returns. Were it set earlier, a lookup made during attachment could
    // store a null entry and block the registration that follows.
    hasAttachedSubManagers = true;
    KivoGameManagerBase::DoFirstUpdate();
    for (auto& [type, object] : subManagers)
        if (auto* updatable = dynamic_cast<KivoIUpdatable*>(object.get())) updatable->DoFirstUpdate();
}

// Each frame's pass asks every sub-manager whether it updates. The cross-cast depends only on the
// object's address and its class, so it is kept until either changes (an entry put in another's
// place, or a new object where a freed one was).
void TavoGameManager::DoUpdate(KivoTimeVals timeVals) {
    KivoGameManagerBase::DoUpdate(timeVals);
    // The index and the size read at each turn keep this loop valid when an update registers
    // another sub-manager, which may reallocate the list. The newcomer is then updated in the same
    // frame.
    for (size_t i = 0; i < subManagers.size(); ++i) {
        Lifetime* object = subManagers[i].second.get();
        if (!object) continue;
        // A new slot holds a null object, which differs from the live one, so the test below fills
        // it on its first pass.
        if (updatableCasts_.size() <= i) updatableCasts_.resize(i + 1);
        UpdatableCast& cast = updatableCasts_[i];
        const std::type_info* type = &typeid(*object);
        if (cast.object != object || cast.type != type) {
            cast.object = object;
            cast.type = type;
            // A null result is kept too, so a sub-manager that does not update costs one cast and
            // not one per frame.
            cast.updatable = dynamic_cast<KivoIUpdatable*>(object);
        }
        if (KivoIUpdatable* updatable = cast.updatable) updatable->DoUpdate(timeVals);
    }
}

void TavoGameManager::LoadMyData(KivoIStorageReader& reader) {
    KivoGameManagerBase::LoadMyData(reader);
    // Only sub-managers registered by now receive their data; AddSubManager does not load anything
    // for one that arrives later.
    for (auto& [type, object] : subManagers)
        if (auto* saveable = dynamic_cast<KivoISaveable*>(object.get())) saveable->LoadMyData(reader);
}

void TavoGameManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoGameManagerBase::SaveMyData(writer);
    for (auto& [type, object] : subManagers)
        if (auto* saveable = dynamic_cast<KivoISaveable*>(object.get())) saveable->SaveMyData(writer);
    // Takes no writer: the choice is handed to the loading view through a static call, apart from
    // the sub-managers' data.
    SaveLoadingScreenAvatarData();
}

void TavoGameManager::SaveLoadingScreenAvatarData() {
    if (!ShouldAttemptToShowCPXLoadingViewNextSession() || !TavoLeaguesManager::IsLeaguesEnabled()) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance();
    if (!leagues || !bundles) return;
    // These are bare pointers into the participants' records, good only for the length of this
    // call.
    std::vector<const TavoLeaguesParticipantDefinition*> faces;
    for (const auto& record : leagues->sortedParticipantsInTier) {
        const TavoLeaguesParticipantDefinition* definition = record ? record->participantDefinition.get() : nullptr;
        // The human player and special opponents are left out, so the face shown comes from the
        // ordinary opponents of the tier.
        if (definition && !definition->IsHumanPlayer() &&
            !dynamic_cast<const TavoSpecialOpponentLeaguesParticipantDefinition*>(definition))
            faces.push_back(definition);
    }
    // Leaving here keeps whatever avatar was set before and avoids drawing an index from an empty
    // list.
    if (faces.empty()) return;
    // With three faces the call is Range(0, 3) and the index has to be 0, 1 or 2, so this relies
    // on the upper bound being exclusive.
    const auto* pick = faces[static_cast<size_t>(Random::shared().Range(0, static_cast<int>(faces.size())))];
    const std::string type = TavoAssetBundleAssetManager::LEAGUES_AVATAR_ASSET_BUNDLE_TYPE;
    KivoLoadingCPXView::SetNextAvatar(
        TavoAssetBundleAssetManager::GetTextureAssetResourceName(pick->uniqueFileId, type),
        bundles->GetAssetBundleName(type));
}

// ---- creation, pause and quit

void TavoGameManager::OnCreated() {
    // Both switches are set before the base's creation step so that they already hold while it
    // runs.
    KivoCardLoader::optInInvalidAtlasDetection = true;
    optInAdSuppressionAnalytics = true;
    KivoGameManagerBase::OnCreated();
    // Checked after the base's step, so a prompt made there also gets the icon.
    if (darkModePrompt) darkModePrompt->messageBoxIconPath = "Message Box Images/img_messagebox_dark_mode_vertical";
}

void TavoGameManager::OnPause() {
    KivoGameManagerBase::OnPause();
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->OnAppPause();
}

void TavoGameManager::OnResume() {
    KivoGameManagerBase::OnResume();
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->OnAppResume();
}

void TavoGameManager::OnQuit() {
    KivoGameManagerBase::OnQuit();
    // Not consented: the game can be resumed at the next start within the reconnection time.
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->OnAppQuit();
}

// ---- links and restores

void TavoGameManager::LaunchUrl(const std::string& launchUrl) {
    // An invalid link stops here and reaches neither the base nor the leagues.
    if (!IsValidLaunchUrl(launchUrl)) return;
    KivoGameManagerBase::LaunchUrl(launchUrl);
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) leagues->AttemptRestoreFromUrl(launchUrl);
}

void TavoGameManager::AttemptPendingRestore() {
    KivoGameManagerBase::AttemptPendingRestore();
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) leagues->AttemptPendingRestore();
}

bool TavoGameManager::AttemptMultiRestore(const std::map<std::string, std::string>& argParamters) {
    bool restored = KivoGameManagerBase::AttemptMultiRestore(argParamters);
    // The call stands to the left of the or on purpose. With the operands swapped, a base result
    // of true would short-circuit and the leagues, and likewise the events below, would never see
    // their parameters.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        restored = leagues->HandleMultiRestoreParameters(argParamters) || restored;
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        restored = events->HandleMultiRestoreParameters(argParamters) || restored;
    return restored;
}

void TavoGameManager::FireLocalNotificationClicked(const JsonValue& userInfo) {
    AnalyticsEvent parameters;
    if (TavoGameLogic* logic = tavoGameLogic())
        for (const auto& [key, value] : logic->PopulateChampionsAnalyticsParameters())
            parameters.TryAdd(key, AnalyticsValue(value));
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        parameters.TryAdd("settings_notifications_enabled", AnalyticsValue(notifications->localNotificationsEnabled()));
    // Both branches give text, so a numeric id such as 42 is logged as text and not as a number.
    if (const JsonValue* id = userInfo.Find("parameter_notification_id"))
        parameters.TryAdd("parameter_notification_id", AnalyticsValue(id->isString() ? id->AsString() : id->Dump()));
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::TreasureData, "NotificationClicked",
                                                      parameters);
}

// ---- remote values, ads and crash keys

void TavoGameManager::LoadFirebaseRemoteConfigValue() {
    KivoGameManagerBase::LoadFirebaseRemoteConfigValue();
    // Without a config object the handler is called directly with true, so the managers still get
    // their first-run call.
    if (firebaseRemoteConfig)
        firebaseRemoteConfig->RunImmediateAndOnValuesActivated({this, &TavoGameManager::OnRemoteValuesActivated});
    else
        OnRemoteValuesActivated(true);
}

void TavoGameManager::OnRemoteValuesActivated(bool firstRun) {
    // Each receiver is tested on its own, so one that is missing does not hold back the rest.
    // Nothing here repeats the call for a manager created later.
    if (TavoGameLogic* logic = tavoGameLogic()) logic->LoadFirebaseRemoteCallback(firstRun);
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) leagues->LoadFirebaseRemoteCallback(firstRun);
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance())
        online->LoadFirebaseRemoteCallback(firstRun);
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->LoadFirebaseRemoteCallback(firstRun);
    if (Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance())
        profile->LoadFirebaseRemoteCallback(firstRun);
    if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance()) ui->LoadFirebaseRemoteCallback(firstRun);
}

void TavoGameManager::HandleAdParamsReady() {
    KivoGameManagerBase::HandleAdParamsReady();
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Rewarded ads are activated here for the leagues' rematch, and only if leagues, the rematch
    // capability and ads are all on at this moment.
    if (leagues && leagues->rematchManager && leagues->rematchManager->isRematchCapabilityEnabled() && ads &&
        ads->AreAdsEnabled())
        ads->ActivateRewardedAds();
}

void TavoGameManager::UpdateFabricKeyValues() {
    KivoGameManagerBase::UpdateFabricKeyValues();
    if (!TavoOnlineGameManager::IsOnlineEnabled()) return;
    Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
    if (!online || !online->serviceDataManager) return;
    online->serviceDataManager->UpdateGameInfoForCS();
    online->serviceDataManager->UpdateFabricKeyValues();
}

void TavoGameManager::ReloadAvatarAssetsFromStyleSwap(bool useModernStyle) {
    // The style is stored first, so that whatever reloads below and reads the setting sees the new
    // choice.
    if (TavoUserSettings* settings = baseUserTavoSettings()) settings->usingModernStyleAssets = useModernStyle;
    // Loaded assets go before the avatars and emotes are refreshed; in the other order the refresh
    // could pick up art of the old style.
    if (Ref<TavoAssetBundleAssetManager> assets = TavoAssetBundleAssetManager::instance())
        assets->UnloadAllLoadedAssets();
    if (auto* avatars = GetSubManager<TavoAvatarManager>()) {
        // The cached online avatars must be dropped before the update, or it could show them
        // again.
        avatars->UnloadCachedOnlineAvatars();
        avatars->UpdateAllAvatars();
    }
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->ReloadEmoteAssets();
}
