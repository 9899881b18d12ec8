/*
 * Decides whether a lost league game may be replayed and carries the replay out. Remote config, or
 * the in-app defaults, sets whether the feature is on, from which tier, and which kind of ad pays
 * for it. Rematch is the way in from the results screen: it picks a rewarded video, an
 * interstitial or no ad, and each route leads to TriggerRematch. That drops the pending result and
 * sets the ticket, the one value here saved with the user.
 */
#include "leagues/rematch/TavoLeaguesRematchManager.h"

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoGameLogicState.h"
#include "cardtable/manager/TavoGameManager.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"

// The requirement is inclusive: with 2, tiers 2 and above qualify. Without a ladder no rematch is
// offered.
bool TavoLeaguesRematchManager::isRematchEligibleToBeOffered() const {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return isRematchCapabilityEnabled() && ladder &&
           ladder->GetHumanPlayerCurrentLeagueTier() >= GetTierRequirementForActivation();
}

void TavoLeaguesRematchManager::LoadMyData(KivoIStorageReader& reader) {
    hasFreeRematchTicket = reader.GetBool(KEY_REMATCH_HAS_FREE_TICKET, false);
}

void TavoLeaguesRematchManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(KEY_REMATCH_HAS_FREE_TICKET, hasFreeRematchTicket);
}

void TavoLeaguesRematchManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    (void)isFirstRun;
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // Until this callback has run, the feature flag keeps its initial false and no rematch is
    // offered, whatever the in-app default says.
    firebaseAppSupportsRematch =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_REMATCH_ENABLED, defaultInAppRematchValue())
               : defaultInAppRematchValue();
    firebaseAppRematchUsesShortGame =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_REMATCH_SHORT_GAME, defaultInAppUsesShortGame())
               : defaultInAppUsesShortGame();
    firebaseAppRematchUsesInterstitials =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_REMATCH_INTERSTITIALS, defaultInAppUsesInterstitials())
               : defaultInAppUsesInterstitials();
    firebaseAppRematchTierRequirement =
        remote ? remote->GetRemoteConfigValueInt(KEY_FIREBASE_REMATCH_TIER_REQUIREMENT, defaultInAppTierRequirement())
               : defaultInAppTierRequirement();
}

bool TavoLeaguesRematchManager::IsCompletedGameEligibleForRematch() const {
    if (!isRematchCapabilityEnabled() || !isRematchEligibleToBeOffered()) return false;
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    TavoILeaguesGameLogic* logic = ladder ? ladder->GetLeaguesGameLogic() : nullptr;
    if (!logic || !TavoLeaguesManager::IsLeaguesEnabled()) return false;
    // A rematch cannot itself be replayed, and a user with no points is not offered one. The base
    // class answers false to IsLastGamePlayedALoss, so a subclass must override it for an offer to
    // be possible. The ladder is not null here, because the logic was obtained from it.
    return logic->IsLeaguesDeal() && IsLastGamePlayedALoss() && !IsLastGamePlayedRematch() &&
           ladder->GetPlayerCurrentPoints() > 0;
}

// Both flags change before the completion runs, so whatever it starts already sees the result
// dropped and the ticket held.
void TavoLeaguesRematchManager::TriggerRematch(std::function<void()> completion) {
    if (TavoLeaguesManager* ladder = TavoLeaguesManager::Instance()) ladder->pendingLeaguesGameResults = false;
    hasFreeRematchTicket = true;
    if (completion) completion();
}

bool TavoLeaguesRematchManager::AreAdsEnabled() {
    // Without an ad manager no ad is ever shown.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads && ads->AreAdsEnabled();
}

bool TavoLeaguesRematchManager::shouldRematchStartAShortGame() const {
    return isRematchCapabilityEnabled() && firebaseAppRematchUsesShortGame;
}

bool TavoLeaguesRematchManager::shouldRematchShowInterstitials() const {
    return isRematchCapabilityEnabled() && AreAdsEnabled() && firebaseAppRematchUsesInterstitials;
}

// The video is the default ad and gives way when interstitials are switched on, so the two are not
// both chosen. With ads disabled both answer false and Rematch grants the replay at once.
bool TavoLeaguesRematchManager::shouldRematchShowRewardedVideo() const {
    return isRematchCapabilityEnabled() && AreAdsEnabled() && !shouldRematchShowInterstitials();
}

bool TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp() {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return TavoLeaguesManager::IsLeaguesEnabled() && ladder && ladder->rematchManager &&
           ladder->rematchManager->isRematchCapabilityEnabled();
}

// A missing logic or state counts as an ordinary game.
bool TavoLeaguesRematchManager::StaticIsCurrentMatchARematch() {
    TavoGameLogic* logic = TavoGameManager::tavoGameLogic();
    TavoGameLogicState* state = logic ? logic->GetTavoPlayerLogicStateBase() : nullptr;
    return state && state->isCurrentGameRematch;
}

// True means the request was accepted, not that the rematch has been granted: with an ad, the
// completion may come later.
bool TavoLeaguesRematchManager::Rematch(std::function<void()> completion) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* tavoUi = dynamic_cast<TavoUIManager*>(ui.get());
    if (!tavoUi || !tavoUi->IsGameResultsShowing()) return false;
    // The ad answers later: find the manager then rather than keep this one.
    auto trigger = [completion] {
        TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
        if (ladder && ladder->rematchManager) ladder->rematchManager->TriggerRematch(completion);
    };
    if (shouldRematchShowRewardedVideo())
        ShowRematchRV(trigger);
    else if (shouldRematchShowInterstitials())
        ShowRematchInterstitial(trigger);
    else
        trigger();
    return true;
}

void TavoLeaguesRematchManager::ShowRematchRV(std::function<void()> completion) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Unlike the interstitial route, no ad manager means no rematch here, and the completion is
    // not called.
    if (!ads) return;
    // A skip and a missing video get the ad manager's own message boxes.
    ads->DisplayRewardedVideo(nullptr, completion, nullptr, nullptr,
                              std::make_shared<KivoRewardedAdEventParams>("Rematch", "Rematch", 1));
}

void TavoLeaguesRematchManager::ShowRematchInterstitial(std::function<void()> completion) {
    // The rematch is granted whether or not an ad shows.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Without a manager the completion runs straight away, since this route does not make the
    // rematch depend on an ad.
    if (!ads) {
        if (completion) completion();
        return;
    }
    // The same completion fills both callback slots, so the rematch goes ahead whichever of them
    // the ad manager calls.
    ads->DisplayAd(KivoAdManager::Action(), completion, completion, std::function<int()>([] { return 0; }));
}
