/*
 * Keeps one ad client for all facades behind a mutex and passes their calls on to it. Building a
 * facade makes a client through the factory and puts it in the shared slot, so calls made through
 * an earlier facade also reach the newest client. In the other direction, the Fire methods turn a
 * client's reports into events of the facade they are called on. Calls that go through Client()
 * throw while the slot is empty.
 */
#include "ads/library/AdControl.h"

#include "ads/library/AdControl2ClientFactory.h"
#include "ads/library/AndroidAdControl2Client.h"
#include "ads/library/IAdControl2Client.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"

namespace {

struct SharedClient {
    std::mutex mutex;
    std::shared_ptr<IAdControl2Client> client;
};

// Both statics are set up once, on first use, even if several threads arrive together. The second
// exists for its side effect: the comma expression registers the reset and then yields true, so
// later calls do not register it again.
SharedClient& Shared_() {
    static SharedClient shared;
    static const bool resets = (StaticReset::Register([] {
                                    std::lock_guard lock(shared.mutex);
                                    shared.client.reset();
                                }),
                                true);
    (void)resets;
    return shared;
}

// The client arrives fully built, so its construction runs outside the lock. Until the assignment
// below, client() still returns the previous one.
void SetClient(std::shared_ptr<IAdControl2Client> client) {
    SharedClient& s = Shared_();
    std::lock_guard lock(s.mutex);
    s.client = std::move(client);
}

}  // namespace

// ---- events

AdControlEvent::AdControlEvent() {
    // A new event starts with a handler that does nothing, so count() is 1 before the first Add
    // and 2 after it.
    handlers_.push_back(Handler::Unowned([](AdControl*, const AdEventArgs&) {}));
}

// An unset handler is dropped here, so Raise can call its handlers without testing them. A handler
// added twice is stored twice and runs twice per raise.
void AdControlEvent::Add(Handler handler) {
    if (!handler.isSet()) return;
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
}

bool AdControlEvent::Remove(const Handler& handler) {
    std::lock_guard lock(mutex_);
    // The search runs from the end and takes out a single match. With [empty, A, B, A], removing A
    // erases index 3 and leaves [empty, A, B]. The test compares before it decrements, so the
    // unsigned index still visits 0 and then stops.
    for (size_t i = handlers_.size(); i-- > 0;) {
        if (handlers_[i] == handler) {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// Calls a copy of the list after releasing the lock, so a handler may add or remove handlers on
// this event without blocking on the mutex. Such a change counts from the next raise: a handler
// removed during this one can still be called. An exception from one handler keeps the later ones
// from running.
void AdControlEvent::Raise(AdControl* sender, const AdEventArgs& args) const {
    std::vector<Handler> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = handlers_;
    }
    for (const Handler& h : snapshot) h(sender, args);
}

size_t AdControlEvent::count() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
}

AdControlEvent& AdControl::trackingPopupComplete() {
    static AdControlEvent event;
    return event;
}

// ---- construction

AdControl::AdControl(const std::string& adParamsName, AdControlPlatforms platform, bool consent, bool gdpr)
    : AdControl(adParamsName, platform, false, consent, gdpr) {}

// The events are members, so they exist before this body hands `this` to the factory as the
// listener.
AdControl::AdControl(const std::string& adParamsName, AdControlPlatforms platform, bool test, bool consent, bool gdpr) {
    SetClient(AdControl2ClientFactory::getAdControl2Client(this, adParamsName, platform, test, consent, gdpr));
}

AdControl::~AdControl() = default;

// Returns a reference of the caller's own, so the client stays alive during a call even if another
// facade or the reset changes the slot meanwhile. The lock is free again by then.
std::shared_ptr<IAdControl2Client> AdControl::client() {
    SharedClient& s = Shared_();
    std::lock_guard lock(s.mutex);
    return s.client;
}

// Forwarding calls fetch the client afresh each time, so two calls in a row can reach different
// clients if a facade is built in between.
std::shared_ptr<IAdControl2Client> AdControl::Client() {
    // A facade always made a client; a reset between runs can still take it away.
    std::shared_ptr<IAdControl2Client> c = client();
    if (!c) throw InvalidOperationException("The ad library has no client");
    return c;
}

// ---- forwarding

bool AdControl::displayAd() { return Client()->displayAd(); }
bool AdControl::displayAd(const std::string& placement) { return Client()->displayAd(placement); }
bool AdControl::displayAdTime(int32_t seconds) { return Client()->displayAdTime(seconds); }
bool AdControl::displayAdTime(int32_t seconds, const std::string& placement) {
    return Client()->displayAdTime(seconds, placement);
}
bool AdControl::displayAd2() { return Client()->displayAd2(); }
bool AdControl::displayAd2(const std::string& placement) { return Client()->displayAd2(placement); }
bool AdControl::isTimeForAd() { return Client()->isTimeForAd(); }
bool AdControl::isInterstitialReady() { return Client()->isInterstitialReady(); }
bool AdControl::isAdDisplaying() { return Client()->isAdDisplaying(); }
void AdControl::activateRewardedAd() { Client()->activateRewardedAd(); }
// The string is a reward tier here, whereas displayRewardedAd takes a placement.
void AdControl::activateRewardedAd(const std::string& tierName) { Client()->activateRewardedAdWithTierName(tierName); }
bool AdControl::displayRewardedAd() { return Client()->displayRewardedAd(); }
bool AdControl::displayRewardedAd(const std::string& placement) { return Client()->displayRewardedAd(placement); }
bool AdControl::displayRewardedAdWithTierName(const std::string& tier) {
    return Client()->displayRewardedAdWithTierName(tier);
}
bool AdControl::displayRewardedAdWithTierName(const std::string& tier, const std::string& placement) {
    return Client()->displayRewardedAdWithTierName(tier, placement);
}
bool AdControl::isRewardedAdAvailable() { return Client()->isRewardedAdAvailable(); }
bool AdControl::isRewardedAdAvailableWithTierName(const std::string& tier) {
    return Client()->isRewardedAdAvailableWithTierName(tier);
}
std::string AdControl::getRewardTierNames() { return Client()->getRewardTierNames(); }
std::string AdControl::getLastRewardedAdNetworkName() { return Client()->getLastRewardedAdNetworkName(); }
std::string AdControl::getLastRewardedAdSourceName() { return Client()->getLastRewardedAdSourceName(); }
bool AdControl::getLastRewardedAdClicked() { return Client()->getLastRewardedAdClicked(); }
bool AdControl::displayInternalRewardedAd() { return Client()->displayInternalRewardedAd(); }
// The position travels as its plain number. The client's overloads differ by arguments: one
// integer is a position, two are x and y.
void AdControl::showBanner(QNBannerAdPosition position) { Client()->showBanner(static_cast<int32_t>(position)); }
void AdControl::showBanner(int32_t x, int32_t y) { Client()->showBanner(x, y); }
void AdControl::showBanner(QNBannerAdPosition position, const std::string& placement) {
    Client()->showBanner(static_cast<int32_t>(position), placement);
}
void AdControl::showBanner(int32_t x, int32_t y, const std::string& placement) {
    Client()->showBanner(x, y, placement);
}
void AdControl::clearBanner() { Client()->clearBanner(); }
void AdControl::setBannerRefreshTime(int32_t seconds) { Client()->setBannerRefreshTime(seconds); }
void AdControl::requestNativeAd() { Client()->requestNativeAd(); }
void AdControl::requestNativeAd(const std::string& placement) { Client()->requestNativeAd(placement); }
std::optional<NativeAd> AdControl::displayNativeAd() { return Client()->displayNativeAd(); }
void AdControl::nativeDisplayFinished(const NativeAd&) { Client()->nativeDisplayAdFinished(); }
void AdControl::nativeAdClick(const NativeAd&) { Client()->nativeAdClick(); }
void AdControl::nativeAdPrivacyClick(const NativeAd&) { Client()->nativeAdPrivacyClick(); }
bool AdControl::displayOfferwall() { return Client()->displayOfferwall(); }
bool AdControl::isOfferwallAvailable() { return Client()->isOfferwallAvailable(); }
std::string AdControl::getSourceNames() { return Client()->getSourceNames(); }
bool AdControl::requestAdFromSource(const std::string& source) { return Client()->requestAdFromSource(source); }
bool AdControl::displayAdFromSource(const std::string& source) { return Client()->displayAdFromSource(source); }
std::string AdControl::getAdSourceInfo(const std::string& source) { return Client()->getAdSourceInfo(source); }
std::string AdControl::getAdparamString(const std::string& key, const std::string& defaultValue) {
    return Client()->getAdparamString(key, defaultValue);
}
int32_t AdControl::getAdparamInt(const std::string& key, int32_t defaultValue) {
    return Client()->getAdparamInt(key, defaultValue);
}
bool AdControl::getAdparamBool(const std::string& key, bool defaultValue) {
    return Client()->getAdparamBool(key, defaultValue);
}
std::string AdControl::getAdparamArray(const std::string& key, const std::string& defaultValue) {
    return Client()->getAdparamArray(key, defaultValue);
}
int32_t AdControl::getTotalAdsDisplayed() { return Client()->getTotalAdsDisplayed(); }
int32_t AdControl::getTotalAdsDisplayedByType(int32_t adType) { return Client()->getTotalAdsDisplayedByType(adType); }
double AdControl::getTotalAdsRevenue() { return Client()->getTotalAdsRevenue(); }
double AdControl::getTotalAdsRevenueByType(int32_t adType) { return Client()->getTotalAdsRevenueByType(adType); }
std::string AdControl::getLastAdNets() { return Client()->getLastAdNets(); }
std::string AdControl::getLastDisplayAdNetworkName() { return Client()->getLastDisplayAdNetworkName(); }
std::string AdControl::getCachedAdInfo() { return Client()->getCachedAdInfo(); }
std::optional<std::string> AdControl::getAdControlError() { return Client()->getAdControlError(); }
void AdControl::setSound(bool on) { Client()->setSound(on); }
void AdControl::setLogging(bool on) {
    // One copy of the pointer is both tested and used, so a reset in between cannot make it null.
    // The setting reaches just the client present now, and a later facade's client is not told
    // from here.
    if (std::shared_ptr<IAdControl2Client> c = client()) c->setLogging(on);
}
void AdControl::hideVolumeControl(bool hide) { Client()->hideVolumeControl(hide); }
void AdControl::setAdParamsTimeout(int32_t value) { Client()->setAdParamsTimeout(value); }
void AdControl::disableInternalAds() { Client()->disableInternalAds(); }
void AdControl::restoreInternalAds() { Client()->restoreInternalAds(); }
void AdControl::allowDemographicAds() { Client()->allowDemographicAds(); }
std::string AdControl::getGender() { return Client()->getGender(); }
std::string AdControl::getAgeRange() { return Client()->getAgeRange(); }
void AdControl::revokeConsent() { Client()->revokeConsent(); }
void AdControl::optOutCCPA() { Client()->optOutCCPA(); }
void AdControl::optInCCPA() { Client()->optInCCPA(); }
void AdControl::verifyMAXMediation() { Client()->verifyMAXMediation(); }

// A client version of "2.1" gives "2.1-Engine3.0.1.1110", with no separator before the facade's
// version.
std::string AdControl::getVersion() { return Client()->getVersion() + "-Engine" + FACADE_VERSION; }

std::string AdControl::getQNXGlobalID() { return AndroidAdControl2Client::getQNXGlobalID(); }

// The sender is null, so handlers of this event must not dereference it.
void AdControl::fireTrackingPopupComplete() { trackingPopupComplete().Raise(nullptr, AdEventArgs()); }

// ---- reports

void AdControl::FireAdDismissed() { adDismissed.Raise(this, AdEventArgs()); }
// The argument object in these reports is a temporary that lasts until Raise returns. A handler
// that moves its work to another thread must first copy the values it needs.
void AdControl::FireFirstInterstitialLoaded() { firstInterstitialLoaded.Raise(this, AdEventArgs()); }
// Handlers receive the base type AdEventArgs, so reading the error code takes a cast to
// AdRewardEventArgs.
void AdControl::FireAdRewarded(int32_t errorCode) { adRewarded.Raise(this, AdRewardEventArgs(errorCode)); }
void AdControl::FireAdBannerReady() { adBannerReady.Raise(this, AdEventArgs()); }
void AdControl::FireAdParamsReady() { adParamsReady.Raise(this, AdEventArgs()); }
void AdControl::FireAdDisplayTimeout() { adDisplayTimeout.Raise(this, AdEventArgs()); }
// The value comes before the key, and as both are strings, a swapped pair would still compile.
void AdControl::FireAdCrashData(const std::string& value, const std::string& key) {
    adCrashData.Raise(this, AdCrashDataEventArgs(value, key));
}
void AdControl::FireLogAdData(const std::string& json) { logAdData.Raise(this, AdDataEventArgs(json)); }
void AdControl::FireLogEvent(const std::string& eventName, const std::string& json) {
    logEvent.Raise(this, EventEventArgs(eventName, json));
}
void AdControl::FireAdClick(const std::string& adSource, const std::string& adNetwork, const std::string& placement) {
    adClick.Raise(this, AdClickEventArgs(adSource, adNetwork, placement));
}
void AdControl::FireRequestError() { requestError.Raise(this, AdEventArgs()); }
void AdControl::FireRequestSuccess() { requestSuccess.Raise(this, AdEventArgs()); }
void AdControl::FireOfferwallCredits(int32_t credits, int32_t totalCredits) {
    offerwallCredits.Raise(this, OfferwallCreditsEventArgs(credits, totalCredits));
}
