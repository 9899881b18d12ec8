/*
 * Registers Java classes with the bridge whose methods are C++ lambdas, so the app's ad calls are
 * answered here. Constructing the control stores the app's listener and the ad parameters in one
 * shared PluginState and defines the methods on a new object. A show call puts up a
 * DesktopAdScreen, counts it and posts an impression report. The screen then runs by itself and,
 * when it ends, gives up its place in that state and posts the outcome to the listener. Install
 * has to run first, as it registers the classes and clears the state.
 */
#include "platform/DesktopAdControl.h"

#include <array>
#include <deque>
#include <random>

#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"

namespace {

constexpr size_t LAST_NETS_KEPT = 3;
constexpr const char* PLUGIN_VERSION = "1.4.0";
constexpr const char* VIDEO_NETWORK = "CorvaneHouse";
constexpr const char* VIDEO_SOURCE = "HouseVideo";
constexpr const char* INTERNAL_VIDEO_NETWORK = "InternalVideo";
constexpr const char* INTERSTITIAL_NETWORK = "Internal";

// The values are also the indexes of displayedByType and the numbers Install publishes for
// AD_TYPES_CLASS. A new type needs a larger array and a wider range check in getTotalAdsDisplayed.
enum AdType { INTERSTITIAL = 0, REWARDED = 1, BANNER = 2, NATIVE = 3 };

// What the plug-in remembers between bridge calls. All control objects share it: making a second
// one replaces the listener and the parameters but keeps tiers, counts, banner and screen.
struct PluginState {
    JsonValue params = JsonValue::MakeObject();
    Shared<JavaObject> listener;
    std::vector<std::string> activatedTiers;
    // Set while a full-screen ad is up. ShowScreen refuses another until DesktopAdScreen::End
    // resets it.
    Ref<DesktopAdScreen> screen;
    Ref<Node> banner;
    std::string lastDisplayNetwork;
    std::string lastRewardedNetwork;
    std::string lastRewardedSource;
    // Newest first, at most LAST_NETS_KEPT long. A network that shows twice is listed twice.
    std::deque<std::string> lastNets;
    // Indexed by AdType. A banner counts at each ShowBanner that gets through, even if the strip
    // was already up.
    std::array<int32_t, 4> displayedByType{};
    bool internalVideoShowing = false;
    // Holds for one banner: setBannerExactPosition sets it and the next showBanner uses it up.
    bool exactBannerPosition = false;
};

PluginState& State() {
    static PluginState state;
    return state;
}

// A missing argument becomes a Java exception instead of a read past the end. Handlers with
// optional arguments test args.empty() first. The reference is valid only as long as the argument
// list.
const JavaValue& Arg(const JavaArgs& args, size_t index) {
    if (index >= args.size())
        throw JavaException(Format("java.lang.IllegalArgumentException: argument {0} missing", index));
    return args[index];
}

const JsonValue& AdsSetting(std::string_view name) { return PlatformSettings::current().root()["ads"][name]; }

/// What the plug-in says arrives later, as the device's plug-in would say it from its own thread.
void Report(std::string method, JavaArgs args = {}) {
    // The listener is picked now, not when the task runs, so a posted report still goes to the one
    // current at the time of the call, even if Install or a new control has since replaced it.
    // Without a listener the report is dropped.
    Shared<JavaObject> listener = State().listener;
    if (!listener) return;
    MainThread::Post([listener, method = std::move(method), args = std::move(args)] {
        Guarded("EngineAdControlListener", [&] { listener->Call(method, args); });
    });
}

// The shipped file comes first and the settings are laid over it key by key. The merge is shallow:
// a shipped "b" of {"x":1,"y":2} under a settings "b" of {"x":5} ends as {"x":5}, without y. A
// missing file is not logged and leaves the settings alone to supply the parameters; a file that
// does not parse or has no "Params" object is logged, with the same result.
JsonValue LoadParams(const std::string& name) {
    JsonValue params = JsonValue::MakeObject();
    std::string path = Format(DesktopAdControl::BUILT_IN_PARAMS_PATH, name);
    if (auto file = Resources::FindFileWithExtension(path, ".json")) {
        auto text = Files::ReadAbsolute(*file);
        auto parsed = text ? JsonValue::TryParse(*text) : std::nullopt;
        if (parsed && (*parsed)["Params"].isObject())
            params = (*parsed)["Params"];
        else
            Log::Error(Format("The shipped ad parameters \"{0}\" are not readable", path));
    }
    const JsonValue& overlay = PlatformSettings::current().adParams();
    if (overlay.isObject())
        for (const auto& [key, value] : overlay.object()) params.Set(key, value);
    return params;
}

void NoteNetwork(const std::string& network) {
    auto& nets = State().lastNets;
    nets.push_front(network);
    while (nets.size() > LAST_NETS_KEPT) nets.pop_back();
}

// Two house videos followed by an interstitial read "Internal,CorvaneHouse,CorvaneHouse".
std::string LastNets() {
    std::string text;
    for (const std::string& n : State().lastNets) text += (text.empty() ? "" : ",") + n;
    return text;
}

/// The library's ad-data report of one impression, in its key-value list form.
void ReportImpression(const std::string& eventName, const std::string& tier, const std::string& placement) {
    // Each fact is its own key and value pair in a list, not a named field: an interstitial starts
    // {"eventdata":[{"key":"td_session_event","value":"Ad"},{"key":"tier","value":"Internal"}. An
    // empty tier gets no entry at all.
    JsonValue entries = JsonValue::MakeArray();
    auto add = [&entries](std::string_view key, std::string_view value) {
        JsonValue e = JsonValue::MakeObject();
        e.Set("key", key);
        e.Set("value", value);
        entries.Push(std::move(e));
    };
    add("td_session_event", eventName);
    if (!tier.empty()) add("tier", tier);
    add("placementId", placement);
    // House ads earn nothing.
    add("price", "0");
    JsonValue data = JsonValue::MakeObject();
    data.Set("eventdata", std::move(entries));
    Report("logAdData", {data.Dump()});
}

// Returns false with nothing on show if an ad is already up, the template gives no node, or the
// node has no DesktopAdScreen. Callers count and report only after true, so a refused ad never
// enters the totals.
bool ShowScreen(DesktopAdScreen::Kind kind) {
    PluginState& s = State();
    if (s.screen) return false;
    Node* node = Instantiate(Template::Load(DesktopAdControl::SCREEN_TEMPLATE));
    DesktopAdScreen* screen = node ? node->GetComponent<DesktopAdScreen>() : nullptr;
    if (!screen) {
        // Without the component no button could end this node, so it must not stay on screen.
        if (node) Destroy(node);
        return false;
    }
    s.screen = Ref<DesktopAdScreen>(screen);
    screen->Begin(kind);
    return true;
}

// The internal video ignores tiers and reports "Internal" in their place, with one name for both
// network and source. A tier's video gives the two separately. Whether the tier is activated is
// for the caller to check.
bool ShowRewarded(const std::string& tier, bool internalVideo) {
    if (!ShowScreen(DesktopAdScreen::Kind::Rewarded)) return false;
    PluginState& s = State();
    s.internalVideoShowing = internalVideo;
    s.lastRewardedNetwork = internalVideo ? INTERNAL_VIDEO_NETWORK : VIDEO_NETWORK;
    s.lastRewardedSource = internalVideo ? INTERNAL_VIDEO_NETWORK : VIDEO_SOURCE;
    s.displayedByType[REWARDED]++;
    NoteNetwork(s.lastRewardedNetwork);
    ReportImpression("Rewarded", internalVideo ? "Internal" : tier, "desktop_rewarded");
    return true;
}

// Two gates: the setting, which counts as off when absent, and the one-ad rule of ShowScreen. Only
// the display network name changes; the names of the last rewarded ad stay.
bool ShowInterstitial() {
    if (!AdsSetting("placeholderInterstitials").AsBool(false)) return false;
    if (!ShowScreen(DesktopAdScreen::Kind::Interstitial)) return false;
    PluginState& s = State();
    s.lastDisplayNetwork = INTERSTITIAL_NETWORK;
    s.displayedByType[INTERSTITIAL]++;
    NoteNetwork(INTERSTITIAL_NETWORK);
    ReportImpression("Ad", "Internal", "desktop_interstitial");
    return true;
}

bool IsActivated(const std::string& tier) {
    const auto& tiers = State().activatedTiers;
    return std::find(tiers.begin(), tiers.end(), tier) != tiers.end();
}

// A second call moves the banner that is there instead of making another. Each call that has a
// banner to show is counted and reported, whether it was made or moved.
void ShowBanner(int32_t position) {
    PluginState& s = State();
    if (!AdsSetting("placeholderBanners").AsBool(false)) return;
    if (!s.banner) {
        Node* node = Instantiate(Template::Load(DesktopAdControl::BANNER_TEMPLATE));
        if (!node) return;
        s.banner = Ref<Node>(node);
    }
    if (Node* strip = s.banner->Find("strip")) {
        if (auto* rect = strip->GetComponent<RectTransform>()) {
            // Positions up to 2 mean the top, 3 the middle and the rest the bottom. Anchors and
            // pivot take the same y, so at 1 the strip hangs by its top edge from the parent's
            // top, and at 0 it stands with its bottom edge on the parent's bottom.
            float y = position <= 2 ? 1.0f : position == 3 ? 0.5f : 0.0f;
            rect->setAnchors({0.0f, y}, {1.0f, y});
            rect->setPivot({0.5f, y});
        }
    }
    s.displayedByType[BANNER]++;
    Report("adBannerReady");
}

// Does nothing without a banner. The reset is what makes the next ShowBanner build a new one.
void ClearBanner() {
    PluginState& s = State();
    if (s.banner) Destroy(s.banner.get());
    s.banner.reset();
}

// Returns the stored id, or makes one and stores it for later runs. Four random values of eight
// hex digits each give the 32 characters the length check looks for, so a file of another length
// is replaced. Without a Files object the result is empty and nothing is stored.
std::string GlobalId() {
    Files* files = Files::current();
    if (!files) return {};
    if (auto stored = files->Read(DesktopAdControl::GLOBAL_ID_FILE); stored && stored->size() == 32) return *stored;
    std::random_device device;
    std::string id = Format("{0:x8}{1:x8}{2:x8}{3:x8}", device(), device(), device(), device());
    files->Write(DesktopAdControl::GLOBAL_ID_FILE, id);
    return id;
}

// Lists cross the bridge as JSON text inside an object. A parameter ["a",3,"b"] returns
// {"arraydata":["a","b"]}, since items that are not strings are left out. If the parameter is not
// an array the caller's default, argument 1, comes back as given.
JavaValue ArrayParam(const JavaArgs& a) {
    const JsonValue& v = State().params[Arg(a, 0).AsString()];
    if (!v.isArray()) return Arg(a, 1);
    JsonValue data = JsonValue::MakeArray();
    for (const JsonValue& item : v.array())
        if (item.isString()) data.Push(item);
    JsonValue wrapper = JsonValue::MakeObject();
    wrapper.Set("arraydata", std::move(data));
    return JavaValue(wrapper.Dump());
}

// Argument 1 is the listener and argument 2 the parameters name; argument 0 is not read. The
// handlers capture nothing and go through State() on each call, so they see the state as it is
// then, not as it was when the control was made.
Shared<JavaObject> MakeAdControl(const JavaArgs& a) {
    // Made with no arguments only to reach the class's static side.
    if (a.empty()) return MakeShared<JavaObject>(DesktopAdControl::ENGINE_AD_CONTROL_CLASS);
    PluginState& s = State();
    // Has to be set before the Report at the end, which would otherwise find no listener and lose
    // adParamsReady.
    s.listener = Arg(a, 1).AsObject();
    s.params = LoadParams(Arg(a, 2).AsString());
    auto control = MakeShared<JavaObject>(DesktopAdControl::ENGINE_AD_CONTROL_CLASS);
    // Fixed answers for methods that have nothing behind them here: false, no value, or an empty
    // string.
    auto no = [](const JavaArgs&) { return JavaValue(false); };
    auto none = [](const JavaArgs&) { return JavaValue(); };
    auto empty = [](const JavaArgs&) { return JavaValue(""); };

    control->Define("displayAd", [](const JavaArgs&) { return JavaValue(ShowInterstitial()); });
    control->Define("displayAdTime", [](const JavaArgs&) { return JavaValue(ShowInterstitial()); });
    // No tier is named, so the first activated one is taken. Before any activation the answer is
    // false.
    control->Define("displayRewardedAd", [](const JavaArgs&) {
        const auto& tiers = State().activatedTiers;
        return JavaValue(!tiers.empty() && ShowRewarded(tiers.front(), false));
    });
    control->Define("displayRewardedAdWithTierName", [](const JavaArgs& args) {
        std::string tier = Arg(args, 0).AsString();
        return JavaValue(IsActivated(tier) && ShowRewarded(tier, false));
    });
    control->Define("displayInternalRewardedAd", [](const JavaArgs&) { return JavaValue(ShowRewarded({}, true)); });
    control->Define("activateRewardedAd", [](const JavaArgs& args) {
        std::string tier = args.empty() ? std::string(DesktopAdControl::REWARD_TIER) : Arg(args, 0).AsString();
        // Other names are ignored and repeats add nothing, so the list never holds more than one
        // entry.
        if (tier == DesktopAdControl::REWARD_TIER && !IsActivated(tier)) State().activatedTiers.push_back(tier);
        return JavaValue();
    });
    // Without a name, any activated tier is enough. The answer is about activation only, not about
    // whether a screen is up.
    control->Define("isRewardedAdAvailable", [](const JavaArgs& args) {
        return JavaValue(args.empty() ? !State().activatedTiers.empty() : IsActivated(Arg(args, 0).AsString()));
    });
    // Names the tier whether or not it has been activated, in the same wrapper as ArrayParam.
    control->Define("getRewardedTierNames", [](const JavaArgs&) {
        JsonValue wrapper = JsonValue::MakeObject();
        JsonValue names = JsonValue::MakeArray();
        names.Push(DesktopAdControl::REWARD_TIER);
        wrapper.Set("arraydata", std::move(names));
        return JavaValue(wrapper.Dump());
    });
    control->Define("getLastRewardedAdNetworkName",
                    [](const JavaArgs&) { return JavaValue(State().lastRewardedNetwork); });
    control->Define("getLastRewardedAdSourceName",
                    [](const JavaArgs&) { return JavaValue(State().lastRewardedSource); });
    control->Define("getLastRewardedAdClicked", no);
    control->Define("getLastDisplayAdNetworkName",
                    [](const JavaArgs&) { return JavaValue(State().lastDisplayNetwork); });
    control->Define("getLastAdNets", [](const JavaArgs&) { return JavaValue(LastNets()); });
    control->Define("getVersion", [](const JavaArgs&) { return JavaValue(PLUGIN_VERSION); });
    // This getter and the two after it return the stored value only if its JSON type fits, and
    // otherwise the caller's default, argument 1. A parameter stored as the text "5" is no
    // integer, so getAdparamInt returns the default for it.
    control->Define("getAdparamString", [](const JavaArgs& args) {
        const JsonValue& v = State().params[Arg(args, 0).AsString()];
        return v.isString() ? JavaValue(v.AsString()) : Arg(args, 1);
    });
    control->Define("getAdparamInt", [](const JavaArgs& args) {
        const JsonValue& v = State().params[Arg(args, 0).AsString()];
        return v.isInteger() ? JavaValue(int32_t(v.AsInt())) : Arg(args, 1);
    });
    control->Define("getAdparamBool", [](const JavaArgs& args) {
        const JsonValue& v = State().params[Arg(args, 0).AsString()];
        return v.isBool() ? JavaValue(v.AsBool()) : Arg(args, 1);
    });
    control->Define("getAdparamArray", &ArrayParam);
    control->Define("setSound", none);
    control->Define("setLogging", none);
    control->Define("getCachedAdInfo", [](const JavaArgs&) {
        return JavaValue(Format("tiers={0};video=ready", State().activatedTiers.size()));
    });
    control->Define("setListenerTimeout", none);
    control->Define("isAdDisplaying", [](const JavaArgs&) { return JavaValue(bool(State().screen)); });
    control->Define("isTimeForAd",
                    [](const JavaArgs&) { return JavaValue(AdsSetting("placeholderInterstitials").AsBool(false)); });
    control->Define("noInternalAds", none);
    control->Define("restoreInternalAds", none);
    control->Define("getGender", empty);
    control->Define("getAgeRange", empty);
    control->Define("setBannerExactPosition", [](const JavaArgs& args) {
        State().exactBannerPosition = Arg(args, 0).AsBool();
        return JavaValue();
    });
    control->Define("showBanner", [](const JavaArgs& args) {
        // Exact coordinates are announced first; the placeholder then stands at the top.
        PluginState& st = State();
        ShowBanner(st.exactBannerPosition ? 1 : Arg(args, 0).AsInt());
        // Cleared at once, so the next showBanner follows its own argument again.
        st.exactBannerPosition = false;
        return JavaValue();
    });
    control->Define("clearBanner", [](const JavaArgs&) {
        ClearBanner();
        return JavaValue();
    });
    control->Define("allowDemographicAds", none);
    control->Define("getSourceNames", empty);
    control->Define("requestAdFromSource", no);
    control->Define("displayAdFromSource", no);
    control->Define("getAdSourceInfo", empty);
    control->Define("requestNativeAd", none);
    control->Define("isNativeAdReady", no);
    control->Define("isNativeAdError", no);
    control->Define("nativeDisplayAdFinished", none);
    control->Define("clickOnNativeAd", none);
    control->Define("clickOnNativePrivacy", none);
    control->Define("getAdcontrolError", none);
    control->Define("optOutCCPA", none);
    control->Define("optInCCPA", none);
    control->Define("revokeConsent", none);
    control->Define("setBannerRefreshTime", none);
    control->Define("getTotalAdsDisplayed", [](const JavaArgs& args) {
        const auto& counts = State().displayedByType;
        if (args.empty()) return JavaValue(counts[0] + counts[1] + counts[2] + counts[3]);
        int32_t type = Arg(args, 0).AsInt();
        // An unknown type counts as zero instead of indexing outside the array.
        return JavaValue(type >= 0 && type <= 3 ? counts[size_t(type)] : 0);
    });
    control->Define("getTotalAdsRevenue", [](const JavaArgs&) { return JavaValue(0.0); });
    // Unlike isTimeForAd this also turns false while an ad is up, when ShowInterstitial would
    // refuse.
    control->Define("isInterstitialReady", [](const JavaArgs&) {
        return JavaValue(AdsSetting("placeholderInterstitials").AsBool(false) && !State().screen);
    });
    control->Define("displayOfferwall", no);
    control->Define("isOfferwallAvailable", no);
    control->Define("verifyMAXMediation", none);
    // The parameters are local, so they are ready at once; the report still comes later.
    Report("adParamsReady");
    return control;
}

}  // namespace

void DesktopAdControl::Install() {
    // Comes before the registrations so that no listener, tier, count or screen of an earlier run
    // shows through the new classes.
    State() = PluginState();
    auto engine = MakeShared<JavaClass>(ENGINE_AD_CONTROL_CLASS);
    engine->DefineConstructor(&MakeAdControl);
    engine->DefineStatic("setActivity", [](const JavaArgs&) { return JavaValue(); });
    JavaBridge::RegisterClass(engine);

    auto adControl2 = MakeShared<JavaClass>(AD_CONTROL2_CLASS);
    // The methods of this class are static, so an instance is a bare object.
    adControl2->DefineConstructor([](const JavaArgs&) { return MakeShared<JavaObject>(AD_CONTROL2_CLASS); });
    adControl2->DefineStatic("setBuildType", [](const JavaArgs&) { return JavaValue(); });
    adControl2->DefineStatic("getQNXGlobalID", [](const JavaArgs&) { return JavaValue(GlobalId()); });
    JavaBridge::RegisterClass(adControl2);

    auto types = MakeShared<JavaClass>(AD_TYPES_CLASS);
    types->SetStaticField("INTERSTITIAL", int32_t(INTERSTITIAL));
    types->SetStaticField("REWARDED", int32_t(REWARDED));
    types->SetStaticField("BANNER", int32_t(BANNER));
    types->SetStaticField("NATIVE", int32_t(NATIVE));
    JavaBridge::RegisterClass(types);
}

bool DesktopAdControl::IsShowingAd() { return bool(State().screen); }

Ref<DesktopAdScreen> DesktopAdControl::CurrentScreen() { return State().screen; }

// ---- the ad screen

REFLECT(DesktopAdScreen) {
    r.Field("countdownLabel", &DesktopAdScreen::countdownLabel);
    r.Field("countdownBadge", &DesktopAdScreen::countdownBadge);
    r.Field("progressFill", &DesktopAdScreen::progressFill);
    r.Field("progressBar", &DesktopAdScreen::progressBar);
    r.Field("skipButton", &DesktopAdScreen::skipButton);
    r.Field("collectButton", &DesktopAdScreen::collectButton);
    r.Field("closeButton", &DesktopAdScreen::closeButton);
    r.Field("rewardTitle", &DesktopAdScreen::rewardTitle);
    r.Field("interstitialTitle", &DesktopAdScreen::interstitialTitle);
    r.Field("waitingNote", &DesktopAdScreen::waitingNote);
    r.Field("readyNote", &DesktopAdScreen::readyNote);
    r.Field("videoSeconds", &DesktopAdScreen::videoSeconds);
    r.Op("OnSkip", &DesktopAdScreen::OnSkip);
    r.Op("OnCollect", &DesktopAdScreen::OnCollect);
    r.Op("OnClose", &DesktopAdScreen::OnClose);
}

void DesktopAdScreen::Begin(Kind kind) {
    kind_ = kind;
    elapsed_ = 0.0f;
    // An interstitial has nothing to wait for, so it starts at its end: finished() holds from the
    // first moment and the fill is full.
    if (kind == Kind::Interstitial) elapsed_ = videoSeconds;
    Refresh();
}

void DesktopAdScreen::OnUpdate() {
    // Only a running rewarded video moves on. Once finished it rests, offering the reward until
    // the player takes it.
    if (ended_ || kind_ != Kind::Rewarded || finished()) return;
    // Unscaled time keeps the countdown going when game time is slowed or stopped. The cap stops
    // elapsed_ at videoSeconds, so the fill never exceeds 1.
    elapsed_ = std::min(videoSeconds, elapsed_ + Time::unscaledDeltaTime());
    Refresh();
}

// Works out the whole screen from kind_ and elapsed_, so it may run at any point. It is called on
// each step of the countdown, and therefore touches nodes and the countdown text only when they
// differ.
void DesktopAdScreen::Refresh() {
    bool rewarded = kind_ == Kind::Rewarded;
    bool done = finished();
    auto show = [](const Ref<Node>& n, bool on) {
        if (n && n->activeSelf() != on) n->SetActive(on);
    };
    show(rewardTitle, rewarded);
    show(interstitialTitle, !rewarded);
    show(skipButton, rewarded && !done);
    show(collectButton, rewarded && done);
    show(closeButton, !rewarded);
    show(waitingNote, rewarded && !done);
    show(readyNote, rewarded && done);
    show(countdownBadge, rewarded && !done);
    show(progressBar, rewarded);
    // A length of zero counts as finished, so the bar is full and nothing is divided by zero.
    if (progressFill) progressFill->setFillAmount(videoSeconds > 0 ? elapsed_ / videoSeconds : 1.0f);
    if (countdownLabel) {
        // A hair under a whole second still reads as that second.
        int left = static_cast<int>(std::ceil(videoSeconds - elapsed_ - 0.001f));
        std::string text = rewarded && !done ? Format("{0}", left) : std::string();
        if (countdownLabel->text() != text) countdownLabel->setText(text);
    }
}

void DesktopAdScreen::OnSkip() { End(false); }

// Asks finished() again, so a call that comes too early ends the ad without a reward.
void DesktopAdScreen::OnCollect() { End(finished()); }

void DesktopAdScreen::OnClose() { End(false); }

// All three buttons end here. The ended_ flag lets it through once, so a second press cannot send
// a second outcome.
void DesktopAdScreen::End(bool rewarded) {
    if (ended_) return;
    ended_ = true;
    PluginState& s = State();
    // The place may be empty or taken by a newer screen if Install ran while this one was up, so
    // it is freed only if it is still ours. Freeing it before the reports lets the listener show
    // another ad as soon as it hears of the end.
    if (s.screen.get() == this) s.screen.reset();
    if (kind_ == Kind::Rewarded) {
        s.internalVideoShowing = false;
        // 0 says the reward was earned and 1 that it was not. It is posted before adDismissed, so
        // the outcome is queued ahead of the closing.
        Report("adRewarded", {int32_t(rewarded ? 0 : 1)});
    }
    Report("adDismissed");
    Destroy(&node());
}
