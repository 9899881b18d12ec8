/*
 * Takes a rewarded video from the caller's request to its result. A request passes connection,
 * set-up and repeat checks, then tries the activated tiers in turn and falls back to the internal
 * ad. Once a video starts, the request subscribes its own handlers to the library client, and the
 * result is carried over to the main thread, where the caller learns of a reward or a skip. Tiers
 * asked for while offline wait in a pending list until a connection is seen. At most one request
 * is subscribed at a time, and subscribedRequest_ holds it.
 */
#include "ads/KivoAdManager.h"

#include <atomic>

#include "ads/library/AdControl.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "ads/rewarded/KivoRewardedAdEventHandler.h"
#include "core/logging/KivoLogger.h"
#include "core/threading/KivoThreadManager.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Json.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

/// One rewarded-video request: the caller's callbacks and the library handlers it subscribed.
struct KivoAdManager::RewardedRequest {
    Action onAdShowStarted;
    Action onAdRewarded;
    Action onAdSkipped;
    std::shared_ptr<KivoIAdEventParams> adEventParams;
    // Both handlers are stored because the same objects are needed again to remove them from the
    // client's events.
    AdControlEvent::Handler rewardHandler;
    AdControlEvent::Handler clickHandler;
    // The client the handlers were added to, kept apart from adController because InitializeAds
    // can replace that one. Empty means nothing is subscribed.
    Shared<AdControl> subscribedTo;
    /// Set on the library's thread by the first result: the handlers leave only on the main
    /// thread, so a second report may still reach them and must neither pay nor count.
    std::atomic<bool> resultTaken{false};
};

namespace {

constexpr auto AD_NOT_AVAILABLE_TITLE = LocKey::Kivo(static_cast<int32_t>(0x10672a61u));
constexpr auto AD_NOT_AVAILABLE_BODY = LocKey::Kivo(static_cast<int32_t>(0xb00a852bu));
constexpr auto NO_SKIPPING_TITLE = LocKey::Kivo(static_cast<int32_t>(0x01863581u));
constexpr auto NO_SKIPPING_BODY = LocKey::Kivo(static_cast<int32_t>(0x95f490f9u));
constexpr auto MESSAGE_BUTTON = LocKey::Kivo(static_cast<int32_t>(0x3c298672u));

// Shows a box with a single blue button. With no UI manager or no box it returns quietly, and
// onConfirm is then not called.
void ShowRewardMessage(LocKey::Kivo title, LocKey::Kivo body, std::function<void()> onConfirm) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(title))
        .SetMainText(KivoLocalization::Get(body))
        .SetButton1(KivoLocalization::Get(MESSAGE_BUTTON), std::move(onConfirm),
                    KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// Builds the tier list for the failure text: {"A", "B"} becomes "A, B", and an empty list gives an
// empty string.
std::string JoinTiers(const std::vector<std::string>& tiers) {
    std::string text;
    for (const std::string& t : tiers) text += (text.empty() ? "" : ", ") + t;
    return text;
}

}  // namespace

// ---- tiers

void KivoAdManager::ActivateRewardedAds() {
    // Expects an object such as {"arraydata": ["A", "B"]}, which activates A and then B. With no
    // client, an empty text, text that does not parse or another shape, the tier lists stay as
    // they are.
    if (!adController) return;
    std::string text = adController->getRewardTierNames();
    if (text.empty()) return;
    auto parsed = JsonValue::TryParse(text);
    if (!parsed || !parsed->isObject()) return;
    const JsonValue& names = (*parsed)["arraydata"];
    if (!names.isArray()) return;
    for (const JsonValue& name : names.array()) ActivateRewardedAdTier(name.AsString());
}

// Asks the library to load a tier, once per name, or puts the name on the pending list when
// offline. The result tells whether a connection was there, so a tier that was activated earlier
// also gives true.
bool KivoAdManager::ActivateRewardedAdTier(const std::string& tierName) {
    auto has = [](const std::vector<std::string>& list, const std::string& t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    if (KivoUtil::IsInternetAvailable()) {
        if (adController && !has(activatedRewardedTiers, tierName)) {
            adController->activateRewardedAd(tierName);
            // Recorded so that a later call for the same name does not activate it twice, and so
            // that DisplayActivatedRewardedVideo tries it.
            activatedRewardedTiers.push_back(tierName);
        }
        return true;
    }
    // A name enters the pending list only if neither list holds it, so repeated offline calls for
    // one tier leave a single entry.
    if (!has(activatedRewardedTiers, tierName) && !has(pendingNoInternetRewardedTiers, tierName))
        pendingNoInternetRewardedTiers.push_back(tierName);
    return false;
}

// Retries the waiting tiers and drops those that went through. Offline, each retry returns false
// and the list stays as it was. The loop runs over a copy because ActivateRewardedAdTier can add
// to the same list.
void KivoAdManager::ActivatePendingRewardedTiers() {
    std::vector<std::string> activated;
    for (const std::string& tier : std::vector<std::string>(pendingNoInternetRewardedTiers))
        if (ActivateRewardedAdTier(tier)) activated.push_back(tier);
    // Removes by name, so a tier that stands in the list twice goes away completely after one
    // pass.
    std::erase_if(pendingNoInternetRewardedTiers, [&activated](const std::string& t) {
        return std::find(activated.begin(), activated.end(), t) != activated.end();
    });
}

// The result tells the caller whether polling can end: OnFocus starts its timer on false, and the
// timer stops itself on true.
bool KivoAdManager::ActivatePendingRewardedTiersWhenInternetIsAvailable() {
    bool online = KivoUtil::IsInternetAvailable();
    if (online) ActivatePendingRewardedTiers();
    return online;
}

// Does nothing harmful without a timer. The pointer is cleared as well as stopped, so that the
// next need for polling builds a new timer.
void KivoAdManager::StopInternetTimerCheck() {
    if (internetCheckIntervalTimer) internetCheckIntervalTimer->Stop();
    internetCheckIntervalTimer.reset();
}

void KivoAdManager::SetAdEventHandler(std::shared_ptr<KivoIRewardedAdEventHandler> handler) {
    rewardedAdEventHandler = std::move(handler);
}

bool KivoAdManager::IsIncentivizedAdAvailable() {
    return AreAdsEnabled() && adController && adController->isRewardedAdAvailable();
}

// The name recorded when a video started comes first. Until one has been recorded, the library's
// own answer is used, or an empty string without a client.
std::string KivoAdManager::lastRewardedAdNetwork() {
    if (lastRewardedAdNetwork_.empty() && adController) return adController->getLastRewardedAdNetworkName();
    return lastRewardedAdNetwork_;
}

std::string KivoAdManager::lastRewardedAdSource() {
    if (lastRewardedAdSource_.empty() && adController) return adController->getLastRewardedAdSourceName();
    return lastRewardedAdSource_;
}

// Unlike lastRewardedAdNetwork(), this skips the recorded name and asks the library each time,
// except while the internal ad is showing, which is named by its tier constant.
std::string KivoAdManager::currentRewardedAdNetwork() {
    if (isInternalAdShowing) return INTERNAL_RV_TIER;
    return adController ? adController->getLastRewardedAdNetworkName() : std::string();
}

std::string KivoAdManager::currentRewardedAdSource() {
    if (isInternalAdShowing) return INTERNAL_RV_TIER;
    return adController ? adController->getLastRewardedAdSourceName() : std::string();
}

// ---- a request

bool KivoAdManager::DisplayRewardedVideo(Action onAdShowStarted, Action onAdRewarded, Action onAdSkipped,
                                         Action onNoAdShown, std::shared_ptr<KivoIAdEventParams> adEventParams) {
    // Of the paths that return false, this one shows its own message box, so onNoAdShown is not
    // called here.
    if (!KivoUtil::IsInternetAvailable()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowNetworkNotAvailableMessageBox();
        return false;
    }
    // The flag is set by InitializeAds, also when that call only fetches parameters and loads no
    // ads.
    if (!initializeAdsCalled_) {
        KivoLogger::LogError("KivoAdManager.DisplayRewardedVideo: InitializeAds() must be called first.");
        return false;
    }
    if (!AreRewardedVideoAdsEnabled()) return false;
    // With nothing activated yet, the waiting tiers get the first chance. The library's own tier
    // list is read only if that still leaves no activated tier.
    if (activatedRewardedTiers.empty()) {
        ActivatePendingRewardedTiers();
        if (activatedRewardedTiers.empty()) ActivateRewardedAds();
    }
    DateTime now = KivoDateTime::UtcNow();
    // Only a tap just after the last one is ignored: a last request "later" than now means the
    // clock was set back, and every request would be ignored until it caught up.
    double sinceLast = (now - lastTimeRVRequested).totalSeconds();
    // With an accepted request at 10.0 s, one at 10.4 s gives 0.4 and is ignored, while one at
    // 11.0 s gives 1.0 and goes on. MinValue means there was no earlier request.
    if (lastTimeRVRequested != DateTime::MinValue && sinceLast >= 0.0 && sinceLast < 1.0) return false;
    // Set only for requests that pass the check, so ignored taps do not lengthen the wait. A
    // request that later finds no ad still counts.
    lastTimeRVRequested = now;
    isRewardProcessing = false;
    if (!rewardedAdEventHandler) rewardedAdEventHandler = std::make_shared<KivoRewardedAdEventHandler>();
    // The local copy keeps this handler in use for the request and its completed callback, even if
    // SetAdEventHandler puts another in place meanwhile.
    std::shared_ptr<KivoIRewardedAdEventHandler> handler = rewardedAdEventHandler;
    // Still describes the previous video, since the recorded names change only when a new one
    // starts. Without a client the list of networks is passed as nullopt.
    handler->SetLastRewardedNetworkInfo(
        lastRewardedAdNetwork(), lastRewardedAdSource(),
        adController ? std::optional<std::string>(adController->getLastAdNets()) : std::nullopt);
    isInternalAdShowing = false;
    // With this device setting on, no ad is tried. The prompt is given the caller's onNoAdShown,
    // and the request ends before the handler hears of it.
    if (KivoUtil::IsDontKeepActivitiesEnabled()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            ui->ShowDisableDontKeepActivitiesPrompt([onNoAdShown] {
                if (onNoAdShown) onNoAdShown();
            });
        return false;
    }
    currentDisplayAdType = AdType::Rewarded;
    handler->OnAdRequested(adEventParams.get());

    // Shared, because the started callback, the event handlers and the queued main-thread tasks
    // can all outlive this call.
    auto request = std::make_shared<RewardedRequest>();
    request->onAdShowStarted = std::move(onAdShowStarted);
    request->onAdRewarded = std::move(onAdRewarded);
    request->onAdSkipped = std::move(onAdSkipped);
    request->adEventParams = adEventParams;
    // The life token is checked first, since the callback may come after the manager is gone and
    // `this` must not be touched then.
    TierAction started = [life = lifeToken(), this, request](const std::string& tier) {
        if (life->alive) OnRewardedVideoStarted(request, tier);
    };
    Action completed = [handler, adEventParams] { handler->OnAdCompleted(adEventParams.get()); };

    bool shown = DisplayActivatedRewardedVideo(started, completed);
    if (!shown) {
        // The started callback of the internal ad sets this flag to true as well. Assigning the
        // result here puts it back to false when the ad was not displayed.
        isInternalAdShowing = DisplayedIncentivizedBakedAd(started, completed, nullptr);
        shown = isInternalAdShowing;
    }
    if (!shown) {
        TryShowAdNotAvailableMessage(onNoAdShown);
        // The text names the tiers that were tried, for example "Tiers: A, B failed."
        handler->OnAdFailed("Tiers: " + JoinTiers(activatedRewardedTiers) + " failed.", adEventParams.get());
        isRewardProcessing = false;
        return false;
    }
    // Stays true until OnRewardedVideoResult has run its main-thread part, or until another
    // accepted request clears it.
    isRewardProcessing = true;
    return true;
}

// Tries the tiers in the order they were activated and stops at the first that displays. With
// tiers A and B, if A gives false and B gives true, the started callback receives B. An empty list
// gives false.
bool KivoAdManager::DisplayActivatedRewardedVideo(TierAction onAdShowStarted, Action onAdFinishedDisplayingCallback) {
    // Runs over a copy, so a callback that changes the activated tiers during a display cannot
    // upset the loop.
    for (const std::string& tier : std::vector<std::string>(activatedRewardedTiers)) {
        Action startedWithTier = [onAdShowStarted, tier] {
            if (onAdShowStarted) onAdShowStarted(tier);
        };
        if (DisplayedIncentivizedAdWithTierName(
                tier, startedWithTier ? [startedWithTier](const std::string&) { startedWithTier(); } : TierAction(),
                onAdFinishedDisplayingCallback, nullptr))
            return true;
    }
    return false;
}

// Wraps the display of one tier for DisplayAd. The method stays empty when ads are not enabled,
// and otherwise it reads adController at the moment it is called, not when it is built.
bool KivoAdManager::DisplayedIncentivizedAdWithTierName(const std::string& tier, TierAction onAdShowStarted,
                                                        Action onAdFinishedDisplayingCallback, Action onNoAdShown) {
    std::function<bool()> method;
    if (AreAdsEnabled())
        method = [this, tier] { return adController && adController->displayRewardedAdWithTierName(tier); };
    Action started = [onAdShowStarted, tier] {
        if (onAdShowStarted) onAdShowStarted(tier);
    };
    return DisplayAd(std::move(method), std::move(started), std::move(onAdFinishedDisplayingCallback),
                     std::move(onNoAdShown));
}

// The last resort after the activated tiers. Its started callback reports INTERNAL_RV_TIER as the
// tier, which OnRewardedVideoStarted uses to tell this ad from a library one.
bool KivoAdManager::DisplayedIncentivizedBakedAd(TierAction onAdShowStarted, Action onAdFinishedDisplayingCallback,
                                                 Action onNoAdShown) {
    std::function<bool()> method;
    if (AreAdsEnabled()) method = [this] { return adController && adController->displayInternalRewardedAd(); };
    Action started = [life = lifeToken(), this, onAdShowStarted] {
        if (!life->alive) return;
        // Set before the caller's callback runs, so that currentRewardedAdNetwork() already
        // answers with the internal name there.
        isInternalAdShowing = true;
        if (onAdShowStarted) onAdShowStarted(INTERNAL_RV_TIER);
    };
    return DisplayAd(std::move(method), std::move(started), std::move(onAdFinishedDisplayingCallback),
                     std::move(onNoAdShown));
}

// Names no tier, so the choice of ad is left to the library.
bool KivoAdManager::DisplayedIncentivizedAd(Action onAdShowStarted, Action onAdFinishedDisplayingCallback,
                                            Action onNoAdShown) {
    std::function<bool()> method;
    if (AreAdsEnabled()) method = [this] { return adController && adController->displayRewardedAd(); };
    return DisplayAd(std::move(method), std::move(onAdShowStarted), std::move(onAdFinishedDisplayingCallback),
                     std::move(onNoAdShown));
}

// ---- stages of the video on screen

void KivoAdManager::OnRewardedVideoStarted(const std::shared_ptr<RewardedRequest>& request, const std::string& tier) {
    // The caller hears of the start before the event handler does, and before the request is
    // subscribed for results.
    if (request->onAdShowStarted) request->onAdShowStarted();
    if (std::shared_ptr<KivoIRewardedAdEventHandler> handler = rewardedAdEventHandler) {
        if (KivoIAdEventParams* params = request->adEventParams.get()) {
            if (tier == INTERNAL_RV_TIER) {
                // The names are recorded before the parameters are filled, because
                // lastRewardedAdSource() below reads them. Without parameters on the request,
                // nothing is recorded.
                setLastRewardedAdNetwork(INTERNAL_RV_TIER);
                setLastRewardedAdSource(INTERNAL_RV_TIER);
            } else if (adController) {
                setLastRewardedAdNetwork(adController->getLastRewardedAdNetworkName());
                setLastRewardedAdSource(adController->getLastRewardedAdSourceName());
            }
            params->Add("AdSource", AnalyticsValue(lastRewardedAdSource()));
            params->Add("rv_event_tier", AnalyticsValue(tier));
        }
        handler->OnAdStarted(request->adEventParams.get());
    }
    if (!adController) return;
    // A library that never reported the last result must not pay that request now.
    UnsubscribeRewardedRequest();
    // The request owns these handlers. If they held it strongly in return, the two would keep each
    // other alive, so they hold it weakly and subscribedRequest_ keeps it alive while it is
    // subscribed.
    std::weak_ptr<RewardedRequest> weak = request;
    request->rewardHandler = AdControlEvent::Handler(this, [this, weak](AdControl*, const AdEventArgs& args) {
        if (auto r = weak.lock()) OnRewardedVideoResult(r, args);
    });
    request->clickHandler = AdControlEvent::Handler(this, [this, weak](AdControl*, const AdEventArgs& args) {
        if (auto r = weak.lock()) OnRewardedVideoClicked(r, args);
    });
    request->subscribedTo = adController;
    adController->adRewarded += request->rewardHandler;
    adController->adClick += request->clickHandler;
    subscribedRequest_ = request;
}

void KivoAdManager::UnsubscribeRewardedRequest() {
    // Taken out of the member first: the local pointer keeps the request alive while its handlers
    // are removed, and a second call finds nothing to do.
    std::shared_ptr<RewardedRequest> request = std::move(subscribedRequest_);
    subscribedRequest_.reset();
    if (!request || !request->subscribedTo) return;
    // Removed from the client that was subscribed to, which need not be the one adController holds
    // now.
    request->subscribedTo->adRewarded -= request->rewardHandler;
    request->subscribedTo->adClick -= request->clickHandler;
    request->subscribedTo.reset();
}

void KivoAdManager::OnRewardedVideoResult(const std::shared_ptr<RewardedRequest>& request, const AdEventArgs& args) {
    // exchange returns the old value, so the first report gets false and goes on, and any later
    // one gets true and leaves.
    if (request->resultTaken.exchange(true)) return;
    const auto* reward = dynamic_cast<const AdRewardEventArgs*>(&args);
    // The arguments are copied because the queued task runs after the event call, when the
    // reference may no longer be valid. Another argument type leaves this null, which counts as a
    // skip.
    std::shared_ptr<AdRewardEventArgs> kept = reward ? std::make_shared<AdRewardEventArgs>(*reward) : nullptr;
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this, request, kept] {
        if (!life->alive) return;
        // A newer request may have subscribed before this task runs, and its handlers must stay.
        if (subscribedRequest_ == request) UnsubscribeRewardedRequest();
        // Available to the callbacks below through the member, and cleared again once they have
        // run.
        adRewardEventArgs = kept;
        std::shared_ptr<KivoIRewardedAdEventHandler> handler = rewardedAdEventHandler;
        if (!ShouldRewardUser(kept.get())) {
            // The caller's callback takes the place of the standard message box. The event handler
            // is told of the skip in both cases.
            if (request->onAdSkipped)
                request->onAdSkipped();
            else
                ShowNoSkippingAdMessage(nullptr);
            if (handler) handler->OnAdSkipped(request->adEventParams.get());
        } else {
            // Stored before the callbacks, so they already see the new reward time. SaveMyData
            // writes it out.
            lastTimeRVRewarded = KivoDateTime::UtcNow();
            if (request->onAdRewarded) request->onAdRewarded();
            if (handler) handler->OnAdRewarded(request->adEventParams.get());
        }
        // Cleared after the callbacks, so while they run the reward still counts as being
        // processed.
        isRewardProcessing = false;
        OnAdNoLongerShowing();
        adRewardEventArgs.reset();
    });
}

// Reports a click on this request's video. Clicks do not end the request, so several can be
// reported before the result.
void KivoAdManager::OnRewardedVideoClicked(const std::shared_ptr<RewardedRequest>& request, const AdEventArgs& args) {
    // Only reads the flag: clicks that arrive after the result are dropped.
    if (request->resultTaken) return;
    const auto* click = dynamic_cast<const AdClickEventArgs*>(&args);
    std::shared_ptr<AdClickEventArgs> kept = click ? std::make_shared<AdClickEventArgs>(*click) : nullptr;
    KivoThreadManager::ExecuteOnMainThread([life = lifeToken(), this, request, kept] {
        if (!life->alive) return;
        // A standard exception from the parameters or the event handler is logged here and does
        // not leave the queued task.
        try {
            if (kept && request->adEventParams) {
                request->adEventParams->Add("AdSource", AnalyticsValue(kept->adSource));
                request->adEventParams->Add("AdNet", AnalyticsValue(kept->adNet));
                request->adEventParams->Add("Placement", AnalyticsValue(kept->placement));
            }
            if (rewardedAdEventHandler) rewardedAdEventHandler->OnAdClicked(request->adEventParams.get());
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    });
}

// Missing arguments mean no reward. Otherwise only the one code AD_REWARDED_CODE pays.
bool KivoAdManager::ShouldRewardUser(const AdRewardEventArgs* args) {
    return args && args->errCode == AD_REWARDED_CODE;
}

// ---- message boxes

void KivoAdManager::TryShowAdNotAvailableMessage(Action onNoAdShown) {
    // A caller that passes a callback takes over telling the user, and the standard box is shown
    // only without one.
    if (onNoAdShown)
        onNoAdShown();
    else
        ShowAdNotAvailableMessage(nullptr);
}

void KivoAdManager::ShowAdNotAvailableMessage(Action onConfirm) {
    ShowRewardMessage(AD_NOT_AVAILABLE_TITLE, AD_NOT_AVAILABLE_BODY, std::move(onConfirm));
}

void KivoAdManager::ShowNoSkippingAdMessage(Action onConfirm) {
    ShowRewardMessage(NO_SKIPPING_TITLE, NO_SKIPPING_BODY, std::move(onConfirm));
}
