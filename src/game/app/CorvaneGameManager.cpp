/*
 * Sets up the game's manager and drives the other managers through creation, start, first update
 * and each frame. OnCreated puts the game's card loader in place before the base class is created,
 * and OnStart logs any required part that is absent. DoFirstUpdate then starts the managers in a
 * fixed order and sends the start-up analytics, after which DoUpdate passes the same time values
 * to each manager every frame. The small accessors let the framework's base class reach the game's
 * logic and settings, which this class owns.
 */
#include "game/app/CorvaneGameManager.h"

#include "cardtable/input/KivoTouchInputManager.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"
#include "connected/gameservices/KivoSocialManager.h"
#include "core/prompts/KivoAppRater.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/table/CorvaneCardLoader.h"

#include "game/analytics/CorvaneAnalytics.h"
#include "game/app/CorvaneABTestManager.h"
#include "game/app/CorvaneCustomizationOptions.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/notifications/CorvaneNotificationManager.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/boosts/TavoBoostManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "core/logging/KivoLogger.h"
#include "core/threading/KivoThreadManager.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "online/TavoOnlineGameManager.h"
#include "services/datarights/KivoUserDataRightsManager.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/profile/TavoPlayerProfile.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/audio/KivoAudioManager.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

REFLECT(CorvaneGameManager) {
    r.Field("gameLogic", &CorvaneGameManager::gameLogic);
    r.Field("tutorialDeals", &CorvaneGameManager::tutorialDeals);
}

// The settings and profile are made here so that they exist before any callback: OnCreated uses
// the first, and the load, save and first update use the second.
CorvaneGameManager::CorvaneGameManager() : gameSettings_(std::make_unique<CorvaneUserSettings>()) {
    playerProfile = MakeShared<TavoPlayerProfile>();
    daysToCheckAppRater = {0, 7, 14, 30};
}

// Gives null both when there is no manager yet and when the current one is of another class, so
// callers must test the result.
CorvaneGameManager* CorvaneGameManager::AsGM() {
    return dynamic_cast<CorvaneGameManager*>(KivoGameManagerBase::instance().get());
}

// Prefixes a setting's name for analytics: "Sounds" becomes "setting_Sounds".
std::string CorvaneGameManager::TDKey(std::string_view key) { return Format("setting_{0}", key); }

// Hands out a plain pointer without ownership, null when no logic is assigned; callers test it
// before use.
KivoGameLogic* CorvaneGameManager::gameLogicBase() const { return gameLogic.get(); }

KivoUserSettings* CorvaneGameManager::baseSettings() const { return gameSettings_.get(); }

std::string CorvaneGameManager::GetAppStoreID() { return "app.corvane.game"; }

std::string CorvaneGameManager::GetAppTitle() {
    return KivoLocalization::GetTranslatedValue(LocKey::GameKey("APPTITLE"));
}

void CorvaneGameManager::PauseGameplayTimer() {
    if (gameLogic) gameLogic->PauseGameplayTimerIfNeeded();
}

// Finds the position of the current avatar in the list GetAvatars gives for the same person. With
// ids 7, 3 and 9 in the list and 3 being worn, the answer is 1.
int CorvaneGameManager::GetAvatarOffsetIndex() {
    // Without the avatar manager nobody is choosing, and the first entry stands.
    auto* avatars = GetSubManager<CorvaneAvatarManager>();
    if (!avatars) return 0;
    // One flag picks both the id and the list. They must agree, because the partner's list lacks
    // the user's default face and its positions can therefore differ.
    const bool forPartner = avatars->isCurrAvatarSelectionForPartner;
    const int id = forPartner ? avatars->GetPartnersCurrAvatarId() : avatars->GetUsersCurrAvatarId();
    if (CorvaneCustomizationOptions* options = CorvaneCustomizationOptions::InPlay()) {
        const auto& list = options->GetAvatars(forPartner);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->UniqueId() == id) return int(i);
    }
    // Reached when no options are in play, and also when the worn avatar has become inactive and
    // so dropped out of the list. The answer 0 then means the first entry, not a match.
    KivoLogger::LogError("Unable to find avatar definition for users currently selected id: " + std::to_string(id));
    return 0;
}

// GetSubManager<CorvaneAvatarManager>() finds what is added here; without it the avatar row in the
// settings does nothing and GetAvatarOffsetIndex gives 0.
void CorvaneGameManager::AttachRequiredSubManagers() { AddSubManager(MakeShared<CorvaneAvatarManager>()); }

// ---- creation and start

void CorvaneGameManager::OnCreated() {
    // The game's loader names trump faces; it keeps whatever the scene's loader was given.
    auto loader = MakeShared<CorvaneCardLoader>();
    // The new loader replaces the scene's one entirely, so a further setting on the loader must be
    // copied here too or it is lost.
    if (cardLoader) {
        loader->cardDefaultMaterial = cardLoader->cardDefaultMaterial;
        loader->cardShadowMaterial = cardLoader->cardShadowMaterial;
        loader->colliderScaleFactor = cardLoader->colliderScaleFactor;
    }
    // Made only when the scene supplied no material, so a configured one is not overridden.
    if (!loader->cardDefaultMaterial) loader->cardDefaultMaterial = Material::Create(Shader::Find("Unlit/Transparent"));
    // The swap comes before the base class's OnCreated, so whatever runs there already finds the
    // game's loader.
    cardLoader = loader;
    KivoTweenManager::logsErrorsToCrashlytics = true;
    KivoPlayerPrefs::logDiskFullExceptionsToCrashlytics = false;
    TavoGameManager::OnCreated();
    gameSettings_->LoadEnginePrefValues();
}

// These checks only log and do not stop the start. DoFirstUpdate and DoUpdate call the tween and
// audio managers without a null test, so both must be present in the scene.
void CorvaneGameManager::OnStart() {
    TavoGameManager::OnStart();
    if (!KivoAudioManager::instance()) KivoLogger::LogError("CRITICAL ERROR - No Audio Manager on GameManager!");
    if (!gameLogic) KivoLogger::LogError("CRITICAL ERROR - No GameLogic on GameManager!");
    if (!KivoTweenManager::instance()) KivoLogger::LogError("CRITICAL ERROR - No TweenManager on GameManager!");
    if (!KivoTouchInputManager::instance()) KivoLogger::LogError("CRITICAL ERROR - No InputManager on GameManager!");
    if (!KivoUIManagerBase::instance()) KivoLogger::LogError("CRITICAL ERROR - No UIManager on GameManager!");
}

// ---- first update and tick

// The order is fixed: each manager may rely on those before it having started.
void CorvaneGameManager::DoFirstUpdate() {
    // Threading comes first, ahead of even the base class, and so does the test manager on the
    // next line.
    KivoThreadManager::instance()->DoFirstUpdate();
    if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->DoFirstUpdate();
    TavoGameManager::DoFirstUpdate();
    // The rater takes a copy of the prompt days, 0, 7, 14 and 30 unless changed since
    // construction, so later edits to daysToCheckAppRater do not reach it.
    if (appRater) {
        appRater->SetupWithListOfPromptDays(appRater->daysBetweenPrompts, appRater->daysBetweenPrompts,
                                            {daysToCheckAppRater.begin(), daysToCheckAppRater.end()});
        appRater->messageBoxConfig.mainText = KivoLocalization::Get(LocKey::Game(static_cast<int32_t>(0xA442DED1u)));
    }
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        ads->DoFirstUpdate();
        ads->InitializeAds(true, false);
        // A tick of zero time lets the ad manager run its update once straight after initialising,
        // without waiting for the first frame.
        ads->DoUpdate(KivoTimeVals::ZERO);
    }
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->DoFirstUpdate();
    // The test manager was started at the top, but its tests are set up only now, once analytics
    // has started. The game's own test manager follows, after that setup.
    if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->InitializeTests(isFreshInstall);
    if (Ref<CorvaneABTestManager> tests = CorvaneABTestManager::gameInstance()) tests->DoFirstUpdate();
    // The countdown started near the end of this method needs the timer manager running, so this
    // must stay ahead of it.
    KivoTimerManager::instance()->DoFirstUpdate();
    KivoTweenManager::instance()->DoFirstUpdate();
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DoFirstUpdate();
    if (Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance()) input->DoFirstUpdate();
    if (TavoEmoteManager::IsEmotesSupported()) TavoEmoteManager::instance()->DoFirstUpdate();
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->DoFirstUpdate();
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance()) rewards->DoFirstUpdate();
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->DoFirstUpdate();
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance()) {
        progression->DoFirstUpdate();
        // Progression shares the profile object that SaveMyData writes, so both work on the same
        // data and no copying back is needed.
        progression->SetProgressionProfile(playerProfile);
    }
    // The logic starts after the tweens, the UI and the input, so those have been started by the
    // time it runs.
    if (gameLogic) gameLogic->DoFirstUpdate();
    KivoAudioManager::instance()->DoFirstUpdate();
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->DoFirstUpdate();
    // Left until the logic has started, as the buttons to show depend on the deal.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->ShowDealBasedToolbarButtons();
    if (TavoLeaguesManager::IsLeaguesEnabled()) TavoLeaguesManager::Instance()->DoFirstUpdate();
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->DoFirstUpdate();
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance()) social->DoFirstUpdate();
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) streak->DoFirstUpdate();
    if (Ref<KivoCrossPromoManager> crossPromo = KivoCrossPromoManager::instance()) crossPromo->DoFirstUpdate();
    if (Ref<KivoCrossPromoPlayMenuManager> playMenuPromo = KivoCrossPromoPlayMenuManager::instance())
        playMenuPromo->DoFirstUpdate();
    // The Android process killer has no counterpart on this platform.
    UpdateFabricKeyValues();
    // The answer comes through a callback, so the UI manager is looked up when it arrives and may
    // by then be absent.
    IsCustomerServiceResponseWaiting({this, [](bool waiting) {
                                          if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance())
                                              ui->UpdateCustomerServiceBadging(waiting);
                                      }});
    if (Ref<KivoUserDataRightsManager> dataRights = KivoUserDataRightsManager::instance()) dataRights->DoFirstUpdate();
    if (CorvaneAnalytics::gameInstance()) {
        // The settings go out a little after start so that they never slow the first frames.
        KivoTimerManager::instance()->StartCountdownTimer(
            STARTUP_SETTINGS_EVENT_DELAY, {this, [](KivoTimerBase&) {
                                               // Analytics is fetched again when the timer fires,
                                               // since the check made above held only at start.
                                               if (CorvaneAnalytics* analytics = CorvaneAnalytics::gameInstance())
                                                   analytics->SendStartupUserSettings();
                                           }});
        // The start events go out at once; only the settings event waits for the delay.
        CorvaneAnalytics::gameInstance()->SendCorvaneStartEvents();
    }
    ScheduleUserAuthentication();
    // At this point a game in progress is one brought back from a save, so its winning animation
    // is prepared here.
    if (gameLogic && gameLogic->IsGameInProgress()) gameLogic->CacheWinningAnimation();
}

// Runs once a frame, after DoFirstUpdate has started the managers. The order decides who sees
// whose changes within the same frame.
void CorvaneGameManager::DoUpdate(KivoTimeVals timeVals) {
    TavoGameManager::DoUpdate(timeVals);
    KivoThreadManager::instance()->DoUpdate(timeVals);
    // Timers and tweens advance before input and logic, so a countdown that ends in this frame has
    // already fired when the logic runs.
    KivoTimerManager::instance()->DoUpdate(timeVals);
    KivoTweenManager::instance()->DoUpdate(timeVals);
    if (Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance()) input->DoUpdate(timeVals);
    if (gameLogic) gameLogic->DoUpdate(timeVals);
    // The UI follows the logic and so draws on this frame's state; moved ahead of it, it would lag
    // by one frame.
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DoUpdate(timeVals);
    KivoAudioManager::instance()->DoUpdate(timeVals);
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->DoUpdate(timeVals);
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance()) progression->DoUpdate(timeVals);
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) goals->DoUpdate(timeVals);
    // As in the first update, the feature checks on these lines take the place of a null test on
    // the instance.
    if (TavoEmoteManager::IsEmotesSupported()) TavoEmoteManager::instance()->DoUpdate(timeVals);
    if (TavoLeaguesManager::IsLeaguesEnabled()) TavoLeaguesManager::Instance()->DoUpdate(timeVals);
    if (TavoOnlineGameManager::IsOnlineEnabled()) TavoOnlineGameManager::instance()->DoUpdate(timeVals);
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance()) social->DoUpdate(timeVals);
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->DoUpdate(timeVals);
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->DoUpdate(timeVals);
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->DoUpdate(timeVals);
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) streak->DoUpdate(timeVals);
    // Stays last, after the managers' work for the frame.
    UpdateFrameRateLimiter(timeVals);
}

void CorvaneGameManager::UpdateFabricKeyValues() {
    TavoGameManager::UpdateFabricKeyValues();
    // Setting the key replaces its earlier text, so the whole string is put together each time:
    // the general information first, then the game's own lines. It is refreshed at the first
    // update and whenever the settings menu closes.
    KivoFirebaseCrashlyticsHandler::SetCustomKey(
        "customer_info", KivoUtil::GetGeneralCustomerSupportInfo() + GetCustomerSupportInfoString());
}
