/*
 * Runs one full-screen ad slot from request to end. The first DisplayAd wraps the controller's
 * call in a function for the second, which tries that function, then a custom house ad, then a
 * sponsored one, and counts the slot if one takes it. isShowingAd marks the slot as taken and
 * lastTimeAdShown dates it, so that a slot whose end is never reported goes stale after
 * loadingScreenMaxDurationSeconds. OnAdNoLongerShowing closes the slot and runs the stored finish
 * callback.
 */
#include "ads/KivoAdManager.h"

#include "ads/library/AdControl.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Exception.h"
#include "engine/scene/Node.h"
#include "liveops/sponsoredads/KivoSponsoredAdManager.h"

// ---- interstitials

bool KivoAdManager::DisplayAd(Action onAdShowStarted, Action onAdFinishedDisplayingCallback, Action onNoAdShown,
                              std::function<int()> timeBetweenAdsFunc) {
    currentDisplayAdType = AdType::Interstitial;
    // Left set, this flag would make OnAdNoLongerShowing return without closing the new slot.
    isRewardProcessing = false;
    // Stays empty when interstitials are disabled; the other overload then skips the loading
    // screen, the controller and the sponsor, and only a custom house ad can fill the slot.
    std::function<bool()> method;
    if (AreInterstitialAdsEnabled()) {
        if (timeBetweenAdsFunc) {
            // Asked once, here; the function below carries the number, not the callback.
            int seconds = timeBetweenAdsFunc();
            method = [this, seconds] { return adController && adController->displayAdTime(seconds); };
        } else {
            method = [this] { return adController && adController->displayAd(); };
        }
    }
    return DisplayAd(std::move(method), std::move(onAdShowStarted), std::move(onAdFinishedDisplayingCallback),
                     std::move(onNoAdShown));
}

bool KivoAdManager::DisplayAd(std::function<bool()> adDisplayMethod, Action onAdShowStarted,
                              Action onAdFinishedDisplayingCallback, Action onNoAdShown) {
    // A slot still inside its time window turns the request away. A stale one does not, and the
    // new request takes its place.
    bool skipped = isShowingAd && !IsRetryAfterPriorIncompleteAd();
    if (!skipped) {
        Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
        if (gm) {
            gm->RememberRestoreOrientation();
            gm->LockScreenOrientation(KivoScreenOrientation::Auto, false);
        }
        bool interstitial = currentDisplayAdType == AdType::Interstitial;
        if (CanShowCustomHouseAd() && interstitial) {
            isCustomHouseAdShowing = false;
            // Holds the controller's internal ads back during its own attempt; ShowCustomHouseAd
            // turns them on again.
            SetInternalAdsEnabled(false);
        }
        if (adDisplayMethod) {
            StartLoadingScreen();
            isShowingAd = adDisplayMethod();
        }
        if (!isShowingAd && CanShowCustomHouseAd() && interstitial) {
            isShowingAd = true;
            isCustomHouseAdShowing = true;
            StopLoadingScreen();
            ShowCustomHouseAd([life = lifeToken(), this] {
                if (!life->alive) return;
                OnAdNoLongerShowing();
                isCustomHouseAdShowing = false;
            });
            onAdShowStarted = nullptr;
        }
        if (adDisplayMethod) isShowingSponsorAd = false;
        if (adDisplayMethod && !isShowingAd && interstitial) {
            Ref<KivoSponsoredAdManager> sponsored = KivoSponsoredAdManager::instance();
            if (sponsored && (sponsored->sponsoredAdsEnabled() || sponsored->sponsoredHouseAdsEnabled())) {
                // Set before the call, because the sponsor may report an empty slot from inside
                // it. OnAdNoLongerShowing then clears the flag, the counting below is passed over
                // and onNoAdShown runs.
                isShowingAd = true;
                isShowingSponsorAd = true;
                StopLoadingScreen();
                // The started callback clears the views, the sponsor's own among them; it would end
                // the slot before its ad was seen, and nothing would ever report the ad's end.
                onAdShowStarted = nullptr;
                // A slot that nothing filled ends at once, before it is counted: no ad was shown.
                sponsored->ShowSponsoredAd([life = lifeToken(), this] {
                    // The callback may come after this manager is gone, so the token is tested
                    // before any member is touched.
                    if (!life->alive) return;
                    // Has to run while isShowingSponsorAd is still set, since it reads the flag to
                    // tell a sponsor's ad from others.
                    OnAdNoLongerShowing();
                    isShowingSponsorAd = false;
                });
            }
        }
        if (isShowingAd) {
            lastTimeAdShown = KivoDateTime::UtcNow();
            // Must precede the increments: after an ad at 23:59, one at 00:01 first sets the day's
            // count to 0 and then makes it 1.
            CheckDay();
            ++adsShownInSession;
            ++adsShownToday;
            ++adsShownLifetime;
            onAdFinishedDisplaying = std::move(onAdFinishedDisplayingCallback);
            if (onAdShowStarted) onAdShowStarted();
            bool paid = false;
            if (currentDisplayAdType == AdType::Rewarded) {
                paid = !isInternalAdShowing;
            } else if (currentDisplayAdType == AdType::Interstitial) {
                ++interstitialAdsShownLifetime;
                KivoConversionValueAnalytics* conversion = nullptr;
                if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
                    conversion = analytics->conversionAnalytics();
                if (conversion)
                    conversion->LogEvent(KivoConversionEventType::InterstitialImpression, interstitialAdsShownLifetime);
                std::string network = adController ? adController->getLastDisplayAdNetworkName() : std::string();
                paid = network != "Internal" && network != "InternalVideo" && network != "Internal Demo";
            } else {
                // Other ad types count in the session, day and lifetime totals, but not as
                // interstitial or paid ones.
                return true;
            }
            // The network name describes the controller's last ad, which says nothing about a
            // sponsor's slot.
            if (paid && !isShowingSponsorAd) {
                ++paidInterstitialAndRVAdsShownLifetime;
                if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
                    if (KivoConversionValueAnalytics* conversion = analytics->conversionAnalytics())
                        conversion->LogEvent(KivoConversionEventType::PaidInterstitialAndRVImpression,
                                             paidInterstitialAndRVAdsShownLifetime);
            }
            return true;
        }
    }
    // Undoes the orientation lock and the loading screen of this attempt. A skipped request set up
    // neither, and they may belong to the ad still showing.
    if (!skipped) {
        RestoreOrientation();
        StopLoadingScreen();
    }
    if (onNoAdShown) onNoAdShown();
    return false;
}

void KivoAdManager::ShowCustomHouseAd(Action) { SetInternalAdsEnabled(true); }

void KivoAdManager::RestoreOrientation() {
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->RestoreScreenToSupportedOrientation(true);
}

// Any change of date starts a new count, a clock set back by a day included.
void KivoAdManager::CheckDay() {
    DateTime today = KivoDateTime::Now().date();
    if (lastDayAdsShown.date() != today) {
        adsShownToday = 0;
        lastDayAdsShown = today;
    }
}

// ---- the loading view

void KivoAdManager::StartLoadingScreen() {
    if (adLoadingScreen) {
        adLoadingScreen->SetActive(true);
    } else {
        KivoLogger::LogException(InvalidOperationException("SHOULD NEVER OCCUR: AD LOADING SCREEN IS MISSING!"));
    }
    // An older countdown left running would hide the screen of the newer attempt too early.
    if (hideLoadingScreenTimer) hideLoadingScreenTimer->Stop();
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        hideLoadingScreenTimer = timers->StartCountdownTimer(float(loadingScreenMaxDurationSeconds),
                                                             {this, &KivoAdManager::OnLoadingScreenTimerEnded});
}

void KivoAdManager::StopLoadingScreen() {
    if (hideLoadingScreenTimer) hideLoadingScreenTimer->Stop();
    hideLoadingScreenTimer.reset();
    if (adLoadingScreen) adLoadingScreen->SetActive(false);
}

void KivoAdManager::OnLoadingScreenTimerEnded(KivoTimerBase&) {
    hideLoadingScreenTimer.reset();
    if (adLoadingScreen) adLoadingScreen->SetActive(false);
    bool libraryShowing = adController && adController->isAdDisplaying();
    // When time runs out and no source has an ad up, the slot is closed here, so that its finish
    // callback still runs and isShowingAd does not linger.
    if (!libraryShowing && !isInternalAdShowing && !isShowingSponsorAd && !isCustomHouseAdShowing)
        OnAdNoLongerShowing();
}

// ---- the end of an ad

void KivoAdManager::OnAdNoLongerShowing() {
    // Makes a second report of the same end harmless, and leaves the slot open while a reward is
    // being processed.
    if (!isShowingAd || isRewardProcessing) return;
    // Read before the finish callback, which may ask for another ad and so change the flag.
    bool wasSponsor = isShowingSponsorAd;
    isShowingAd = false;
    isInternalAdShowing = false;
    StopLoadingScreen();
    RestoreOrientation();
    if (onAdFinishedDisplaying) {
        // Moved out and cleared before the call: the callback may start a new ad that stores its
        // own, and clearing afterwards would wipe that one.
        Action finished = std::move(onAdFinishedDisplaying);
        onAdFinishedDisplaying = nullptr;
        finished();
    }
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    if (logic && logic->IsGameInProgress() && logic->totalMovesMade() > 0 && !adRewardEventArgs && !wasSponsor)
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "AdAfterGameStart",
                                       GetCurrentAdTreasureParams());
}

// ---- stale ads and touches

bool KivoAdManager::IsRetryAfterPriorIncompleteAd() const {
    if (!isShowingAd) return false;
    double seconds = (KivoDateTime::UtcNow() - lastTimeAdShown).totalSeconds();
    // An ad shown "later" than now means the clock was set back: its window cannot be measured
    // any more, and waiting for the clock to catch up would hold every ad and touch meanwhile.
    return seconds > loadingScreenMaxDurationSeconds || seconds < 0;
}

bool KivoAdManager::IsAdDisplayOrRewardProcessing() const {
    return (isShowingAd && !IsRetryAfterPriorIncompleteAd()) || isRewardProcessing;
}

bool KivoAdManager::ShouldIgnoreInputBelowAd() const {
    double seconds = (KivoDateTime::UtcNow() - lastTimeAdShown).totalSeconds();
    bool inWindow = seconds >= 0 && seconds < loadingScreenMaxDurationSeconds;
    // The time window bounds only the general flag; a sponsor's or custom house ad blocks input
    // for as long as its own flag is set.
    return (isShowingAd && inWindow) || isShowingSponsorAd || isCustomHouseAdShowing;
}

void KivoAdManager::OnTouchCheckCancelAdShowing() {
    // A touch that need not be ignored is taken as a sign that nothing covers the game any more,
    // so a slot still open is closed. With none open the call does nothing.
    if (!ShouldIgnoreInputBelowAd()) OnAdNoLongerShowing();
}

bool KivoAdManager::ShouldShowInterstitial() {
    int64_t seconds = SecondsSinceLastReward();
    // A reward dated after now means the clock was set back; the pause is over rather than
    // lasting until the clock catches up with it.
    return AreInterstitialAdsEnabled() && (seconds >= minAdTimeAfterRV || seconds < 0);
}

int64_t KivoAdManager::SecondsSinceLastReward() const {
    // With no reward yet, a very large figure stands for "long ago", so the pause after a reward
    // does not apply.
    if (lastTimeRVRewarded == DateTime::MinValue) return std::numeric_limits<int32_t>::max();
    double seconds = (KivoDateTime::UtcNow() - lastTimeRVRewarded).totalSeconds();
    // Rounds to the nearest second: 29.6 gives 30, and a clock only 0.3 seconds behind gives 0,
    // not a negative.
    return static_cast<int64_t>(std::nearbyint(seconds));
}
