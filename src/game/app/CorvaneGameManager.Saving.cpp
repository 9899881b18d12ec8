/*
 * Passes saving and loading down two fixed chains of managers, and decides what happens on pause,
 * on resume and before prompts are shown. Both chains begin with the base class and step over
 * optional managers that are absent, but they visit the others in different orders. The one value
 * stored here directly is showedEmoteStyleFeaturePopup: loading restores it, a fresh install sets
 * it, and the new-features prompt tests it and then sets it. Each prompt method checks the game's
 * own conditions first and falls through to the base class when none applies.
 */
#include "game/app/CorvaneGameManager.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "connected/gameservices/KivoSocialManager.h"
#include "core/prompts/KivoAppRater.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/threading/KivoThreadManager.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneLeaguesSuspendedGame.h"
#include "game/logic/CorvanePlayer.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/boosts/TavoBoostManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "online/TavoOnlineGameManager.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/profile/TavoPlayerProfile.h"

// Both chains are fixed: a manager reads only its own keys, but some read others' loaded state.
void CorvaneGameManager::SaveMyData(KivoIStorageWriter& writer) {
    // The same writer goes to each manager in turn, so the keys of all of them share one store and
    // must not clash.
    TavoGameManager::SaveMyData(writer);
    KivoThreadManager::instance()->SaveMyData(writer);
    if (playerProfile) playerProfile->SaveMyData(writer);
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance()) progression->SaveMyData(writer);
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->SaveMyData(writer);
    if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->SaveMyData(writer);
    if (gameLogic) gameLogic->SaveMyData(writer);
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->SaveMyData(writer);
    if (appRater) appRater->SaveMyData(writer);
    if (Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance()) bundles->SaveMyData(writer);
    // Here the support check stands in for a null test on the instance; the leagues line below
    // works the same way.
    if (TavoEmoteManager::IsEmotesSupported()) TavoEmoteManager::instance()->SaveMyData(writer);
    if (TavoLeaguesManager::IsLeaguesEnabled()) TavoLeaguesManager::Instance()->SaveMyData(writer);
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->SaveMyData(writer);
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance()) social->SaveMyData(writer);
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->SaveMyData(writer);
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->SaveMyData(writer);
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->SaveMyData(writer);
    writer.SetBool(std::string(SHOWED_EMOTE_STYLE_FEATURE_PROMPT_KEY), showedEmoteStyleFeaturePopup);
}

// A manager added to the saving chain needs its place here too, after those whose loaded state it
// reads.
void CorvaneGameManager::LoadMyData(KivoIStorageReader& reader) {
    TavoGameManager::LoadMyData(reader);
    KivoThreadManager::instance()->LoadMyData(reader);
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->LoadMyData(reader);
    if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->LoadMyData(reader);
    if (gameLogic) gameLogic->LoadMyData(reader);
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->LoadMyData(reader);
    if (appRater) appRater->LoadMyData(reader);
    // The profile loads before progression, and DoFirstUpdate later hands this same profile object
    // to the progression manager.
    if (playerProfile) playerProfile->LoadMyData(reader);
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance()) progression->LoadMyData(reader);
    if (Ref<TavoAssetBundleAssetManager> bundles = TavoAssetBundleAssetManager::instance()) bundles->LoadMyData(reader);
    if (TavoEmoteManager::IsEmotesSupported()) TavoEmoteManager::instance()->LoadMyData(reader);
    if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
        events->LoadMyData(reader);
    // Loading asks only whether the manager exists, while saving also asks whether leagues are
    // enabled.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) {
        // The game's own suspended-game object goes in before the load, so that it is already in
        // place when the leagues manager reads its data.
        leagues->InitSuspendedGame(MakeShared<CorvaneLeaguesSuspendedGame>());
        leagues->LoadMyData(reader);
    }
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) online->LoadMyData(reader);
    if (Ref<KivoSocialManager> social = KivoSocialManager::instance()) social->LoadMyData(reader);
    if (Ref<TavoBoostManager> boosts = TavoBoostManager::instance()) boosts->LoadMyData(reader);
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->LoadMyData(reader);
    // The current value doubles as the default, so a save without this key leaves the flag as it
    // was instead of resetting it.
    showedEmoteStyleFeaturePopup =
        reader.GetBool(std::string(SHOWED_EMOTE_STYLE_FEATURE_PROMPT_KEY), showedEmoteStyleFeaturePopup);
}

void CorvaneGameManager::OnFreshInstall() {
    TavoGameManager::OnFreshInstall();
    // A new user never sees the popup that announces the emote style.
    showedEmoteStyleFeaturePopup = true;
}

// ---- pause and resume

void CorvaneGameManager::OnPause() {
    // The gameplay timer stops here, and OnResume has the logic adjust it for the time away. A
    // change to one side needs the other checked.
    TavoGameManager::OnPause();
    PauseGameplayTimer();
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) analytics->SendQueuedEvents();
}

void CorvaneGameManager::OnResume() {
    TavoGameManager::OnResume();
    if (gameLogic) gameLogic->AdjustGameplayTimerForResumedFocus();
}

// ---- prompts

bool CorvaneGameManager::ShowStartupPrompts() {
    // The round's results come first: the last trick is in, the round is scored and its end runs on
    // the next frame, or a game brought back at a round's end has its results (or, once won, the
    // game's) up again.
    if (gameLogic && (gameLogic->HasRoundBeenWon() ||
                      (gameLogic->IsGameInProgress() && gameLogic->IsWaitingOnAnimationForGameWon()) ||
                      gameLogic->IsRoundResultsShowing()))
        return false;
    // The results view can be up when none of the logic's states above holds, so the UI is asked
    // separately.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->IsGameResultsShowing()) return false;
    // An online game rejoined at start-up goes on against the room's clocks: nothing may cover its table.
    if (TavoOnlineGameManager::IsWaitingForOrPlayingAnOnlineGame()) return false;
    return TavoGameManager::ShowStartupPrompts();
}

bool CorvaneGameManager::AttemptToShowNewFeaturesPopups() {
    // Both conditions must hold: a new user has the flag set by OnFreshInstall, and anyone who has
    // had the popup has it set below.
    if (isExistingUser && !showedEmoteStyleFeaturePopup) {
        // Without the game's UI manager no popup shows, and the flag waits for a later run.
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) {
            // The flag is set as soon as the popup is requested, and SaveMyData carries it to
            // later runs. Returning true at once skips the base class's popups, so two
            // announcements do not come up together.
            ui->ShowEmojiStylePopup();
            showedEmoteStyleFeaturePopup = true;
            return true;
        }
    }
    return TavoGameManager::AttemptToShowNewFeaturesPopups();
}

bool CorvaneGameManager::CanShowResumePrompts() {
    if (gameLogic) {
        // Resume prompts are held back while a player who is not human is active. With no logic or
        // no active player, the base class decides alone.
        CorvanePlayer* active = gameLogic->GetActivePlayer();
        if (active && !active->isHumanPlayer) return false;
    }
    return TavoGameManager::CanShowResumePrompts();
}
