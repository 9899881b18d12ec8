/*
 * Turns C++ ad calls into calls on one Java object, by method name, and converts the answers back
 * to C++ values. The constructor builds that object and hands it a listener proxy; commands then
 * go down through adControl, while reports come up through the proxy to the IAdControl2Listener.
 * Names and argument lists are plain data to the compiler, so a change on the Java side has to be
 * repeated here by hand. Native ads are polled: a request goes out first, and displayNativeAd
 * copies the ad once the plug-in says it is ready.
 */
#include "ads/library/AndroidAdControl2Client.h"

#include "ads/library/IAdControl2Listener.h"
#include "engine/host/Application.h"
#include "platform/JavaBridge.h"

namespace {

// The position in this table is the ad type number, so the order must not change: type 2 gives
// "BANNER". A new entry also needs a wider range in IsKnownAdType.
constexpr const char* AD_TYPE_NAMES[] = {"INTERSTITIAL", "REWARDED", "BANNER", "NATIVE"};

// Reads the static field of the Java AdTypes class that bears the table's name. The index is not
// checked here, so callers must pass IsKnownAdType first.
JavaValue AdTypeConstant(int32_t adType) {
    return JavaBridge::GetStatic(AndroidAdControl2Client::AD_TYPES_CLASS, AD_TYPE_NAMES[adType]);
}

// The bounds are the first and last index of AD_TYPE_NAMES: 0 and 3 pass, while -1 and 4 are
// refused before they can index the table.
bool IsKnownAdType(int32_t adType) { return adType >= 0 && adType <= 3; }

// Gives an empty value for an argument the report did not bring, instead of reading past the end
// of the list. The empty value is static because a reference to it is returned.
const JavaValue& Arg(const JavaArgs& args, size_t index) {
    static const JavaValue none;
    return index < args.size() ? args[index] : none;
}

}  // namespace

// Needs a current activity and a listener that is not null, since MakeListenerProxy asks the
// listener for its life token at once.
AndroidAdControl2Client::AndroidAdControl2Client(IAdControl2Listener* listener, const std::string& adParamsName,
                                                 bool test, bool consent, bool gdpr) {
    Shared<JavaObject> activity = JavaBridge::currentActivity();
    // The new object is not kept; the build type below is set on the class, before the engine's ad
    // object is created.
    JavaBridge::New(AD_CONTROL2_CLASS);
    JavaBridge::CallStatic(AD_CONTROL2_CLASS, "setBuildType", {int32_t(1)});
    // The proxy goes in as a constructor argument, so reports have a way back from the moment the
    // Java object exists. The values are positional, and test, consent and gdpr are all plain
    // bools: swapping two of them would still compile.
    adControl = JavaBridge::New(ENGINE_AD_CONTROL_CLASS, {JavaValue(activity), JavaValue(MakeListenerProxy(listener)),
                                                          adParamsName, test, consent, gdpr, Application::version()});
}

// Builds one Java-callable method per report, each a small lambda that unpacks the Java arguments
// and calls the matching Fire method. It uses no client instance, only the listener it is given.
Shared<JavaObject> AndroidAdControl2Client::MakeListenerProxy(IAdControl2Listener* listener) {
    auto proxy = MakeShared<JavaObject>(LISTENER_INTERFACE);
    // Held weakly, so the proxy, which Java may keep for long, does not prolong the life of the
    // token.
    std::weak_ptr<LifeToken> life = listener->lifeToken();
    // Reports that arrive after the facade is gone have nobody to go to.
    auto define = [&proxy, listener, life](const char* method,
                                           std::function<void(IAdControl2Listener&, const JavaArgs&)> report) {
        // This lambda runs long after the function has returned, so it copies the listener
        // pointer, the token and the report. The proxy is captured by reference only in define,
        // which is used up within this function.
        proxy->Define(method, [listener, life, report](const JavaArgs& a) {
            // The lock fails when the token itself is gone; the alive flag covers a token that
            // somebody else still holds after the listener has ended. Both are tested before the
            // pointer is followed.
            auto token = life.lock();
            if (token && token->alive) report(*listener, a);
            // Java gets the same empty answer whether the report was passed on or dropped.
            return JavaValue();
        });
    };
    // The quoted text is the Java interface's method name and the sole link between callback and
    // listener. A misspelling here shows up only at run time.
    define("adDismissed", [](IAdControl2Listener& l, const JavaArgs&) { l.FireAdDismissed(); });
    define("adRewarded", [](IAdControl2Listener& l, const JavaArgs& a) { l.FireAdRewarded(Arg(a, 0).AsInt()); });
    define("firstInterstitialLoaded", [](IAdControl2Listener& l, const JavaArgs&) { l.FireFirstInterstitialLoaded(); });
    define("adBannerReady", [](IAdControl2Listener& l, const JavaArgs&) { l.FireAdBannerReady(); });
    define("adParamsReady", [](IAdControl2Listener& l, const JavaArgs&) { l.FireAdParamsReady(); });
    define("adDisplayTimeout", [](IAdControl2Listener& l, const JavaArgs&) { l.FireAdDisplayTimeout(); });
    // The value comes first and the key second, the same order as in FireAdCrashData and
    // AdCrashDataEventArgs. Both are strings, so a swap would go unnoticed by the compiler.
    define("adCrashData", [](IAdControl2Listener& l, const JavaArgs& a) {
        l.FireAdCrashData(Arg(a, 0).AsString(), Arg(a, 1).AsString());
    });
    define("logAdData", [](IAdControl2Listener& l, const JavaArgs& a) { l.FireLogAdData(Arg(a, 0).AsString()); });
    define("logEvent", [](IAdControl2Listener& l, const JavaArgs& a) {
        l.FireLogEvent(Arg(a, 0).AsString(), Arg(a, 1).AsString());
    });
    // Three strings in the order ad source, ad network, placement; a missing one is replaced by
    // the empty value from Arg.
    define("adClick", [](IAdControl2Listener& l, const JavaArgs& a) {
        l.FireAdClick(Arg(a, 0).AsString(), Arg(a, 1).AsString(), Arg(a, 2).AsString());
    });
    define("requestError", [](IAdControl2Listener& l, const JavaArgs&) { l.FireRequestError(); });
    define("requestSuccess", [](IAdControl2Listener& l, const JavaArgs&) { l.FireRequestSuccess(); });
    // The credits of this report come first, the total second.
    define("offerwallCredits", [](IAdControl2Listener& l, const JavaArgs& a) {
        l.FireOfferwallCredits(Arg(a, 0).AsInt(), Arg(a, 1).AsInt());
    });
    return proxy;
}

// Works without a client object: it passes the current activity to the engine's ad class first and
// only then asks the other class for the id.
std::string AndroidAdControl2Client::getQNXGlobalID() {
    Shared<JavaObject> activity = JavaBridge::currentActivity();
    JavaBridge::New(ENGINE_AD_CONTROL_CLASS);
    JavaBridge::CallStatic(ENGINE_AD_CONTROL_CLASS, "setActivity", {JavaValue(activity)});
    JavaBridge::New(AD_CONTROL2_CLASS);
    return JavaBridge::CallStatic(AD_CONTROL2_CLASS, "getQNXGlobalID").AsString();
}

bool AndroidAdControl2Client::displayAd() { return adControl->Call("displayAd").AsBool(); }
bool AndroidAdControl2Client::displayAdTime(int32_t seconds) {
    return adControl->Call("displayAdTime", {seconds}).AsBool();
}
// Calls the same Java method as displayAd, so on this client the two do not differ.
bool AndroidAdControl2Client::displayAd2() { return adControl->Call("displayAd").AsBool(); }
bool AndroidAdControl2Client::displayAd(const std::string& placement) {
    return adControl->Call("displayAd", {placement}).AsBool();
}
bool AndroidAdControl2Client::displayAdTime(int32_t seconds, const std::string& placement) {
    return adControl->Call("displayAdTime", {seconds, placement}).AsBool();
}
// As with the form without a placement, this ends in the Java displayAd.
bool AndroidAdControl2Client::displayAd2(const std::string& placement) {
    return adControl->Call("displayAd", {placement}).AsBool();
}
bool AndroidAdControl2Client::displayRewardedAd() { return adControl->Call("displayRewardedAd").AsBool(); }
bool AndroidAdControl2Client::displayRewardedAdWithTierName(const std::string& tier) {
    return adControl->Call("displayRewardedAdWithTierName", {tier}).AsBool();
}
bool AndroidAdControl2Client::displayRewardedAd(const std::string& placement) {
    return adControl->Call("displayRewardedAd", {placement}).AsBool();
}
bool AndroidAdControl2Client::displayRewardedAdWithTierName(const std::string& tier, const std::string& placement) {
    return adControl->Call("displayRewardedAdWithTierName", {tier, placement}).AsBool();
}
void AndroidAdControl2Client::activateRewardedAd() { adControl->Call("activateRewardedAd"); }
// Java has the tier form as an overload of activateRewardedAd, told apart by its argument. The
// display calls above differ: there the tier form has a Java name of its own.
void AndroidAdControl2Client::activateRewardedAdWithTierName(const std::string& tier) {
    adControl->Call("activateRewardedAd", {tier});
}
void AndroidAdControl2Client::revokeConsent() { adControl->Call("revokeConsent"); }
std::string AndroidAdControl2Client::getLastRewardedAdNetworkName() {
    return adControl->Call("getLastRewardedAdNetworkName").AsString();
}
std::string AndroidAdControl2Client::getLastRewardedAdSourceName() {
    return adControl->Call("getLastRewardedAdSourceName").AsString();
}
bool AndroidAdControl2Client::getLastRewardedAdClicked() {
    return adControl->Call("getLastRewardedAdClicked").AsBool();
}
std::string AndroidAdControl2Client::getLastDisplayAdNetworkName() {
    return adControl->Call("getLastDisplayAdNetworkName").AsString();
}
bool AndroidAdControl2Client::isRewardedAdAvailable() { return adControl->Call("isRewardedAdAvailable").AsBool(); }
// Also a Java overload under the shorter name, chosen by the one string argument.
bool AndroidAdControl2Client::isRewardedAdAvailableWithTierName(const std::string& tier) {
    return adControl->Call("isRewardedAdAvailable", {tier}).AsBool();
}
// The Java name has "Rewarded" where the C++ name has "Reward"; the two must not be made alike on
// one side only.
std::string AndroidAdControl2Client::getRewardTierNames() { return adControl->Call("getRewardedTierNames").AsString(); }
std::string AndroidAdControl2Client::getLastAdNets() { return adControl->Call("getLastAdNets").AsString(); }
std::string AndroidAdControl2Client::getVersion() { return adControl->Call("getVersion").AsString(); }
// The default travels with the key, so the fallback for an absent parameter is left to the plug-in
// and not decided here.
std::string AndroidAdControl2Client::getAdparamString(const std::string& key, const std::string& defaultValue) {
    return adControl->Call("getAdparamString", {key, defaultValue}).AsString();
}
int32_t AndroidAdControl2Client::getAdparamInt(const std::string& key, int32_t defaultValue) {
    return adControl->Call("getAdparamInt", {key, defaultValue}).AsInt();
}
bool AndroidAdControl2Client::getAdparamBool(const std::string& key, bool defaultValue) {
    return adControl->Call("getAdparamBool", {key, defaultValue}).AsBool();
}
void AndroidAdControl2Client::setSound(bool on) { adControl->Call("setSound", {on}); }
std::string AndroidAdControl2Client::getAdparamArray(const std::string& key, const std::string& defaultValue) {
    return adControl->Call("getAdparamArray", {key, defaultValue}).AsString();
}
void AndroidAdControl2Client::setLogging(bool on) { adControl->Call("setLogging", {on}); }
std::string AndroidAdControl2Client::getCachedAdInfo() { return adControl->Call("getCachedAdInfo").AsString(); }
// Goes to a Java method of another name, setListenerTimeout. The number is passed on without any
// conversion of its unit.
void AndroidAdControl2Client::setAdParamsTimeout(int32_t value) { adControl->Call("setListenerTimeout", {value}); }
bool AndroidAdControl2Client::isAdDisplaying() { return adControl->Call("isAdDisplaying").AsBool(); }
bool AndroidAdControl2Client::isTimeForAd() { return adControl->Call("isTimeForAd").AsBool(); }
void AndroidAdControl2Client::disableInternalAds() { adControl->Call("noInternalAds"); }
void AndroidAdControl2Client::restoreInternalAds() { adControl->Call("restoreInternalAds"); }
std::string AndroidAdControl2Client::getGender() { return adControl->Call("getGender").AsString(); }
std::string AndroidAdControl2Client::getAgeRange() { return adControl->Call("getAgeRange").AsString(); }
void AndroidAdControl2Client::showBanner(int32_t position) { adControl->Call("showBanner", {position}); }
// Two numbers mean a point. The exact-position flag is switched on before the banner is shown, so
// the plug-in already has it when the coordinates arrive.
void AndroidAdControl2Client::showBanner(int32_t x, int32_t y) {
    adControl->Call("setBannerExactPosition", {true});
    adControl->Call("showBanner", {x, y});
}
// Shares the Java name with the coordinate forms; only the argument list, here a number and a
// string, sets it apart.
void AndroidAdControl2Client::showBanner(int32_t position, const std::string& placement) {
    adControl->Call("showBanner", {position, placement});
}
void AndroidAdControl2Client::showBanner(int32_t x, int32_t y, const std::string& placement) {
    adControl->Call("setBannerExactPosition", {true});
    adControl->Call("showBanner", {x, y, placement});
}
void AndroidAdControl2Client::clearBanner() { adControl->Call("clearBanner"); }
void AndroidAdControl2Client::allowDemographicAds() { adControl->Call("allowDemographicAds"); }
std::string AndroidAdControl2Client::getSourceNames() { return adControl->Call("getSourceNames").AsString(); }
bool AndroidAdControl2Client::requestAdFromSource(const std::string& source) {
    return adControl->Call("requestAdFromSource", {source}).AsBool();
}
bool AndroidAdControl2Client::displayAdFromSource(const std::string& source) {
    return adControl->Call("displayAdFromSource", {source}).AsBool();
}
std::string AndroidAdControl2Client::getAdSourceInfo(const std::string& source) {
    return adControl->Call("getAdSourceInfo", {source}).AsString();
}
void AndroidAdControl2Client::requestNativeAd() { adControl->Call("requestNativeAd"); }
void AndroidAdControl2Client::requestNativeAd(const std::string& placement) {
    adControl->Call("requestNativeAd", {placement});
}

namespace {
// Copies the "bytes" field of a Java image object. A null image gives none, whereas an image with
// an empty array gives an empty vector, so callers can tell the two apart.
std::optional<std::vector<uint8_t>> ImageBytes(const JavaValue& image) {
    // Null is tested before the conversion to an object, and the object is tested again
    // afterwards.
    Shared<JavaObject> object = image.isNull() ? Shared<JavaObject>() : image.AsObject();
    if (!object) return std::nullopt;
    std::vector<uint8_t> bytes;
    // Java bytes are signed, and the cast restores the unsigned value: -1 becomes 255 and -128
    // becomes 128.
    for (const JavaValue& b : object->Get("bytes").AsArray()) bytes.push_back(static_cast<uint8_t>(b.AsInt()));
    return bytes;
}
}  // namespace

// One poll for a native ad. It gives the ad when one is ready and none otherwise, so the caller
// repeats the call until something comes.
std::optional<NativeAd> AndroidAdControl2Client::displayNativeAd() {
    if (!adControl->Call("isNativeAdReady").AsBool()) {
        // After a failed load a new request is sent, so that a later poll can succeed. While a
        // load is merely pending nothing is sent, which keeps repeated polls from piling up
        // requests.
        if (adControl->Call("isNativeAdError").AsBool()) requestNativeAd();
        return std::nullopt;
    }
    NativeAd ad;
    ad.titleText = adControl->Call("getNativeAdAttribute", {"Title"}).AsString();
    ad.mainText = adControl->Call("getNativeAdAttribute", {"Text"}).AsString();
    ad.callToAction = adControl->Call("getNativeAdAttribute", {"CallToAction"}).AsString();
    // Either image may be none; the ad is still returned with its texts.
    ad.iconImage = ImageBytes(adControl->Call("getNativeAdIconImage"));
    ad.privacyImage = ImageBytes(adControl->Call("getNativeAdPrivacyImage"));
    ad.adNetworkName = adControl->Call("engineAdNetName").AsString();
    // Told to the plug-in last, after the texts, images and network name have been copied out.
    adControl->Call("readyToDisplayNativeAd");
    return ad;
}

void AndroidAdControl2Client::nativeDisplayAdFinished() { adControl->Call("nativeDisplayAdFinished"); }
void AndroidAdControl2Client::nativeAdClick() { adControl->Call("clickOnNativeAd"); }
void AndroidAdControl2Client::nativeAdPrivacyClick() { adControl->Call("clickOnNativePrivacy"); }
// Null is tested before the conversion to text, so "no error" stays distinct from an error whose
// text is empty.
std::optional<std::string> AndroidAdControl2Client::getAdControlError() {
    JavaValue error = adControl->Call("getAdcontrolError");
    if (error.isNull()) return std::nullopt;
    return error.AsString();
}
void AndroidAdControl2Client::optOutCCPA() { adControl->Call("optOutCCPA"); }
void AndroidAdControl2Client::optInCCPA() { adControl->Call("optInCCPA"); }
void AndroidAdControl2Client::setBannerRefreshTime(int32_t seconds) {
    adControl->Call("setBannerRefreshTime", {seconds});
}
int32_t AndroidAdControl2Client::getTotalAdsDisplayed() { return adControl->Call("getTotalAdsDisplayed").AsInt(); }
// An unknown type answers 0 without a call to Java. A known one is passed as the Java constant,
// not as the number: 1 becomes the REWARDED field. The Java method is an overload of the one that
// gives the overall total.
int32_t AndroidAdControl2Client::getTotalAdsDisplayedByType(int32_t adType) {
    if (!IsKnownAdType(adType)) return 0;
    return adControl->Call("getTotalAdsDisplayed", {AdTypeConstant(adType)}).AsInt();
}
double AndroidAdControl2Client::getTotalAdsRevenue() { return adControl->Call("getTotalAdsRevenue").AsDouble(); }
// Follows the same path as the count by type: 3 is looked up as NATIVE, while 4 answers 0.0 at
// once.
double AndroidAdControl2Client::getTotalAdsRevenueByType(int32_t adType) {
    if (!IsKnownAdType(adType)) return 0.0;
    return adControl->Call("getTotalAdsRevenue", {AdTypeConstant(adType)}).AsDouble();
}
bool AndroidAdControl2Client::isInterstitialReady() { return adControl->Call("isInterstitialReady").AsBool(); }
bool AndroidAdControl2Client::displayOfferwall() { return adControl->Call("displayOfferwall").AsBool(); }
bool AndroidAdControl2Client::isOfferwallAvailable() { return adControl->Call("isOfferwallAvailable").AsBool(); }
bool AndroidAdControl2Client::displayInternalRewardedAd() {
    return adControl->Call("displayInternalRewardedAd").AsBool();
}
void AndroidAdControl2Client::verifyMAXMediation() { adControl->Call("verifyMAXMediation"); }
