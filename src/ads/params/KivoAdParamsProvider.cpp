/*
 * Supplies ad parameters from one of several sources: the ad library, a light Java plug-in, a
 * shipped JSON file, or the caller's defaults alone. The sources share the base's ready logic:
 * callbacks wait in a list until OnAdParamsReady marks the parameters as received, and later ones
 * run at once. Because that signal may come after the provider has gone, delayed reports carry a
 * weak life token.
 */
#include "ads/params/KivoAdParamsProvider.h"

#include "ads/KivoAdManager.h"
#include "ads/library/AdControl.h"
#include "core/logging/KivoLogger.h"
#include "core/threading/KivoThreadManager.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/host/Files.h"
#include "engine/scene/Resources.h"
#include "platform/JavaBridge.h"

// ---- base

void KivoAdParamsProvider::SetOnAdParamsReadyCB(OnAdParamsReadyCB cb) {
    // Removing the callback before adding it keeps an equal one from being listed twice, so
    // registering it again before the parameters arrive still gives one call.
    if (!adParamsReceived_) {
        onAdParamsReady.Remove(cb);
        onAdParamsReady.Add(std::move(cb));
    } else if (cb.isSet()) {
        // The parameters are already there, so the callback runs inside this call, before it
        // returns.
        cb();
    }
}

void KivoAdParamsProvider::OnAdParamsReady() {
    // Set before the callbacks run, so that one of them may register another and have it called at
    // once.
    adParamsReceived_ = true;
    if (!onAdParamsReady.empty()) onAdParamsReady();
}

// Unwraps a JSON object whose "arraydata" member holds the list: {"arraydata":["a","b"]} gives a
// and b. Text that is empty, malformed or not an object gives an empty list.
std::vector<std::string> KivoAdParamsProvider::AdParamArrayWrapperStringToArray(const std::string& text) {
    if (text.empty()) return {};
    try {
        JsonValue parsed = JsonValue::Parse(text);
        if (!parsed.isObject()) return {};
        AdParamsArrayWrapper wrapper;
        for (const JsonValue& item : parsed["arraydata"].array()) {
            // Text and null items pass. One number among them throws, and the catch below then
            // drops the whole list, not just that item.
            if (!item.isString() && !item.isNull()) throw FormatException("An array parameter holds a non-text value");
            wrapper.arraydata.push_back(item.AsString());
        }
        return wrapper.arraydata;
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        return {};
    }
}

// ---- the ad library

KivoAC2AdParams::KivoAC2AdParams(Shared<AdControl> controller) : adController(std::move(controller)) {
    if (adController) adController->adParamsReady += {this, &KivoAC2AdParams::HandleAdParamsReady};
}

KivoAC2AdParams::~KivoAC2AdParams() {
    // Takes back the subscription made in the constructor. The controller is shared and can
    // outlive this provider, and its event would otherwise call a destroyed object.
    if (adController) adController->adParamsReady -= {this, &KivoAC2AdParams::HandleAdParamsReady};
}

void KivoAC2AdParams::HandleAdParamsReady(AdControl*, const AdEventArgs&) { OnAdParamsReady(); }

std::string KivoAC2AdParams::GetString(const std::string& key, const std::string& defaultValue) {
    return adController ? adController->getAdparamString(key, defaultValue) : defaultValue;
}

int32_t KivoAC2AdParams::GetInt(const std::string& key, int32_t defaultValue) {
    return adController ? adController->getAdparamInt(key, defaultValue) : defaultValue;
}

bool KivoAC2AdParams::GetBool(const std::string& key, bool defaultValue) {
    return adController ? adController->getAdparamBool(key, defaultValue) : defaultValue;
}

KivoAdParamsProvider::StringArray KivoAC2AdParams::GetArray(const std::string& key) {
    // An empty list here, whereas KivoBuiltInAdParams answers none for a missing array.
    if (!adController) return std::vector<std::string>();
    return AdParamArrayWrapperStringToArray(adController->getAdparamArray(key, ""));
}

// ---- the light native plug-in

KivoAndroidAdParamsLite::KivoAdParamsLiteCallback::KivoAdParamsLiteCallback(OnAdParamsReadyCB callback)
    : cb(std::move(callback)) {
    proxy = MakeShared<JavaObject>(CALLBACK_INTERFACE);
    std::weak_ptr<LifeToken> life = lifeToken();
    proxy->Define("OnAdParamsReady", [this, life](const JavaArgs&) {
        auto token = life.lock();
        if (token && token->alive) OnAdParamsReady();
        return JavaValue();
    });
}

// Java may report on its own thread, so the work moves to the main one. The token is tested again
// there, because this object can end while the task is waiting.
void KivoAndroidAdParamsLite::KivoAdParamsLiteCallback::OnAdParamsReady() {
    std::weak_ptr<LifeToken> life = lifeToken();
    KivoThreadManager::ExecuteOnMainThread([this, life] {
        auto token = life.lock();
        if (token && token->alive) CallAdParamReadyCB();
    });
}

void KivoAndroidAdParamsLite::KivoAdParamsLiteCallback::CallAdParamReadyCB() {
    if (!cb.isSet()) return;
    // The callback is moved out and the member cleared before the call, so a second report, even
    // one raised from within the callback, finds nothing to run.
    OnAdParamsReadyCB callback = std::move(cb);
    cb = nullptr;
    callback();
}

KivoAndroidAdParamsLite::KivoAndroidAdParamsLite(const std::string& paramsName) {
    // Created first because its proxy is an argument of the Java object below. The member keeps it
    // alive; without that its token would die and the report be dropped.
    argNativeCB =
        MakeShared<KivoAdParamsLiteCallback>(OnAdParamsReadyCB{this, &KivoAndroidAdParamsLite::OnAdParamsReady});
    androidLiteParams = JavaBridge::New(ANDROID_CLASS, {paramsName, JavaValue(argNativeCB->proxy)});
}

std::string KivoAndroidAdParamsLite::GetString(const std::string& key, const std::string& defaultValue) {
    return androidLiteParams->Call("GetAdParamLiteString", {key, defaultValue}).AsString();
}

int32_t KivoAndroidAdParamsLite::GetInt(const std::string& key, int32_t defaultValue) {
    return androidLiteParams->Call("GetAdParamLiteInt", {key, defaultValue}).AsInt();
}

bool KivoAndroidAdParamsLite::GetBool(const std::string& key, bool defaultValue) {
    return androidLiteParams->Call("GetAdParamLiteBool", {key, defaultValue}).AsBool();
}

KivoAdParamsProvider::StringArray KivoAndroidAdParamsLite::GetArray(const std::string& key) {
    return AdParamArrayWrapperStringToArray(androidLiteParams->Call("GetAdParamLiteArray", {key, ""}).AsString());
}

// ---- a shipped file

namespace {
Task ReportAtEndOfFrame(KivoBuiltInAdParams* provider, std::weak_ptr<LifeToken> life) {
    // Waiting for the end of the frame gives whoever creates the provider time to register a
    // callback before the report.
    co_await EndOfFrame{};
    auto token = life.lock();
    if (token && token->alive) provider->OnAdParamsReady();
}
}  // namespace

// Loads at once but reports readiness later, on the manager's routine or, without a manager, on
// the next update. The report comes even if loading failed; reads then fall back to their
// defaults.
KivoBuiltInAdParams::KivoBuiltInAdParams(const std::string& fileName) {
    std::string path = Format(RESOURCE_PATH_FORMAT, fileName);
    Load(path);
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        ads->StartRoutine(ReportAtEndOfFrame(this, lifeToken()));
    } else {
        std::weak_ptr<LifeToken> life = lifeToken();
        KivoThreadManager::ExecuteOnNextDoUpdateRegardlessOfCurrentThread([this, life] {
            auto token = life.lock();
            if (token && token->alive) OnAdParamsReady();
        });
    }
}

void KivoBuiltInAdParams::Load(const std::string& path) {
    try {
        auto file = Resources::FindFileWithExtension(path, ".json");
        auto text = file ? Files::ReadAbsolute(*file) : std::nullopt;
        if (!text) {
            KivoLogger::LogError(Format("Could not find adparams at path: \"{0}\"", path));
            return;
        }
        JsonValue parsed = JsonValue::Parse(*text);
        // Only the object under "Params" is kept; anything beside it in the file is ignored.
        if (parsed.isObject() && parsed["Params"].isObject())
            parameters = parsed["Params"];
        else
            KivoLogger::LogError(Format("Unable to parse ad params from URL: \"{0}\"", path));
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

std::string KivoBuiltInAdParams::GetString(const std::string& key, const std::string& defaultValue) {
    const JsonValue& v = parameters[key];
    return v.isString() ? v.AsString() : defaultValue;
}

// Accepts whole numbers, fractions and numeric text, as long as the result fits 32 bits:
// 3000000000 gives the default, and the text "12" gives 12.
int32_t KivoBuiltInAdParams::GetInt(const std::string& key, int32_t defaultValue) {
    const JsonValue& v = parameters[key];
    if (v.isInteger()) {
        int64_t n = v.AsLong();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
        return defaultValue;
    }
    if (v.isNumber()) {
        // Rounds by the current mode, by default to the nearest with ties to even: 2.5 becomes 2
        // and 3.5 becomes 4.
        double d = std::nearbyint(v.AsDouble());
        if (d >= INT32_MIN && d <= INT32_MAX) return static_cast<int32_t>(d);
        return defaultValue;
    }
    if (v.isString())
        if (std::optional<int32_t> parsed = ParseInt(v.StringView())) return *parsed;
    return defaultValue;
}

// Strict, unlike GetInt: the number 1 or the text "true" gives the default.
bool KivoBuiltInAdParams::GetBool(const std::string& key, bool defaultValue) {
    const JsonValue& v = parameters[key];
    return v.isBool() ? v.AsBool() : defaultValue;
}

KivoAdParamsProvider::StringArray KivoBuiltInAdParams::GetArray(const std::string& key) {
    const JsonValue& v = parameters[key];
    if (!v.isArray()) return std::nullopt;
    std::vector<std::string> items;
    for (const JsonValue& item : v.array()) {
        // One item that is not text makes the whole array none; an empty array is still a valid,
        // empty list.
        if (!item.isString()) return std::nullopt;
        items.push_back(item.AsString());
    }
    return items;
}

// ---- defaults only

void KivoDummyAdParams::SetOnAdParamsReadyCB(OnAdParamsReadyCB cb) {
    // The callback is registered first, and the ready signal on the next line then runs it before
    // this function returns.
    KivoAdParamsProvider::SetOnAdParamsReadyCB(std::move(cb));
    OnAdParamsReady();
}
