/*
 * Answers questions about the device and the installed app by asking Android through the Java
 * bridge, the C library or the engine. Answers that are costly to fetch and kept for the run go
 * into one shared cache, which a registered reset clears as a whole. Other calls, such as the
 * navigation bar and user agent ones, ask again every time. The identifiers for tracking come from
 * the analytics manager and have a fallback when there is none.
 */
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include "analytics/KivoAnalyticsManager.h"

#include <optional>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Application.h"
#include "platform/JavaBridge.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/StringExtensions.h"

namespace {

// An unset optional means "not asked yet", which keeps it apart from an empty answer that has
// already been fetched. The version string has no such state, because an empty one is never
// stored.
struct DeviceCache {
    std::string _cachedVersionString;
    std::optional<std::string> cachedAndroidID;
    std::optional<std::string> cachedAndroidDeviceType;
    std::optional<std::string> cachedAndroidDeviceModel;
    std::optional<std::string> cachedAndroidSDKVersion;
    std::optional<std::string> cachedAndroidOSVersion;
    std::optional<std::string> cachedEngineDeviceModel;
    std::optional<std::string> cachedCPUArchitecture;
    std::optional<int> cachedDeviceRAMSize;
    std::optional<std::string> cachedGraphicsDeviceType;
    bool needsAndroidGoCheck = true;
    bool cachedIsAndroidGo = false;
    std::optional<bool> cachedChromeOSValue;
};

DeviceCache cache;
// Assigning a fresh struct also puts needsAndroidGoCheck back to true, and covers a field added
// later without a change here.
StaticReset::Registration reset{[] { cache = DeviceCache{}; }};

constexpr std::string_view UTILS_CLASS = "com.quenby.kivonativeandroidutils.KivoUtils";

template <class F>
const std::string& Cached(std::optional<std::string>& slot, F&& read) {
    // The slot is filled only once read returns. If it throws, the slot stays unset and the next
    // call tries again.
    if (!slot) slot = read();
    return *slot;
}

utsname Uname() {
    // Zeroed first, so that a failed uname leaves empty strings rather than garbage.
    utsname u{};
    uname(&u);
    return u;
}

}  // namespace

std::string KivoUtil::versionFull() {
    if (cache._cachedVersionString.empty()) {
        std::string version = Application::version();
        // The fallback is returned without being cached, so a later call can still pick up a real
        // version.
        if (version.empty() || version == "0") return "0.0.0";
        cache._cachedVersionString = version;
    }
    return cache._cachedVersionString;
}

// Looks the app up by its own package name in the package manager. Nothing is cached, so each call
// makes the whole chain of Java calls.
int KivoUtil::AndroidGetVersionCode() {
    Shared<JavaObject> activity = AndroidGetCurrentActivity();
    Shared<JavaObject> packageManager = activity->Call("getPackageManager").AsObject();
    std::string packageName = activity->Call("getPackageName").AsString();
    Shared<JavaObject> info = packageManager->Call("getPackageInfo", {packageName, int32_t(0)}).AsObject();
    return info->Get("versionCode").AsInt();
}

std::string KivoUtil::GetAndroidID() {
    return Cached(cache.cachedAndroidID, [] {
        Shared<JavaObject> resolver = AndroidGetCurrentActivity()->Call("getContentResolver").AsObject();
        JavaValue key = JavaBridge::GetStatic("android.provider.Settings$Secure", "ANDROID_ID");
        JavaValue id = JavaBridge::CallStatic("android.provider.Settings$Secure", "getString", {resolver, key});
        // A null ID becomes the empty text, and that is cached like any other answer.
        return id.isNull() ? std::string() : id.AsString();
    });
}

std::string KivoUtil::GetAndroidDeviceType() {
    return Cached(cache.cachedAndroidDeviceType, [] {
        return Format("{0} {1}", JavaBridge::GetStatic("android.os.Build", "BRAND").AsString(),
                      JavaBridge::GetStatic("android.os.Build", "DEVICE").AsString());
    });
}

std::string KivoUtil::GetAndroidDeviceModel() {
    return Cached(cache.cachedAndroidDeviceModel,
                  [] { return JavaBridge::GetStatic("android.os.Build", "MODEL").AsString(); });
}

std::string KivoUtil::GetAndroidSDKVersion() {
    return Cached(cache.cachedAndroidSDKVersion,
                  [] { return Format("{0}", JavaBridge::GetStatic("android.os.Build$VERSION", "SDK_INT").AsInt()); });
}

// Parses the cached text form, so the number and the string come from the same single Java read.
int KivoUtil::GetAndroidSDKVersionInt() { return StringExtensions::ToInt32(GetAndroidSDKVersion(), 0); }

// Cached would not do here: it leaves the slot unset when the read throws, and every later call
// would ask again.
std::string KivoUtil::GetAndroidOSVersionString() {
    if (!cache.cachedAndroidOSVersion) {
        // Set before asking, so that a failed first call leaves the empty text for the run.
        cache.cachedAndroidOSVersion = std::string();
        cache.cachedAndroidOSVersion = JavaBridge::GetStatic("android.os.Build$VERSION", "RELEASE").AsString();
    }
    return *cache.cachedAndroidOSVersion;
}

std::string KivoUtil::GetEngineDeviceModel() {
    return Cached(cache.cachedEngineDeviceModel, [] { return Application::deviceModel(); });
}

std::string KivoUtil::GetCPUArchitecture() {
    return Cached(cache.cachedCPUArchitecture, [] { return std::string(Uname().machine); });
}

int KivoUtil::GetDeviceRAMSize() {
    if (!cache.cachedDeviceRAMSize) {
        struct sysinfo info {};
        sysinfo(&info);
        // The total is counted in units of mem_unit bytes and is widened to 64 bits before
        // multiplying. With 1048576 units of 4096 bytes the product is 4294967296, too large for
        // 32 bits, and the result is 4096 megabytes.
        cache.cachedDeviceRAMSize =
            static_cast<int>(static_cast<uint64_t>(info.totalram) * info.mem_unit / (1024u * 1024u));
    }
    return *cache.cachedDeviceRAMSize;
}

std::string KivoUtil::GetGraphicsDeviceType() {
    return Cached(cache.cachedGraphicsDeviceType, [] { return std::string("OpenGLES3"); });
}

bool KivoUtil::IsAndroidGoDevice() {
    if (cache.needsAndroidGoCheck) {
        cache.cachedIsAndroidGo = JavaBridge::CallStatic(UTILS_CLASS, "isDeviceGo").AsBool();
        // Cleared after the Java call has returned, so a call that throws is made again next time
        // instead of leaving false as the answer.
        cache.needsAndroidGoCheck = false;
    }
    return cache.cachedIsAndroidGo;
}

bool KivoUtil::IsRunningOnChromeOS() {
    if (!cache.cachedChromeOSValue)
        cache.cachedChromeOSValue = JavaBridge::CallStatic(UTILS_CLASS, "IsRunningOnChromeOS").AsBool();
    return *cache.cachedChromeOSValue;
}

bool KivoUtil::IsAndroidSoftNavigationBar() {
    return JavaBridge::CallStatic(UTILS_CLASS, "IsSoftNavigationBar").AsBool();
}

bool KivoUtil::IsDontKeepActivitiesEnabled() {
    return JavaBridge::CallStatic(UTILS_CLASS, "IsDontKeepActivitiesOn").AsBool();
}

std::string KivoUtil::GetUserAgentString() {
    return JavaBridge::CallStatic(UTILS_CLASS, "GetUserAgentString").AsString();
}

std::string KivoUtil::GetTreasureId() {
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance()) return analytics->GetTreasureDataUUID();
    return {};
}

// The advertising ID is given out only when a manager exists and tracking is not limited. In the
// other cases callers get a fixed text of zeros, never an empty string.
std::string KivoUtil::GetDeviceId() {
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    if (analytics && !analytics->advertisingTrackingLimited) return analytics->advertisingID;
    return "0000-0000-0000-0000";
}

RuntimePlatform KivoUtil::GetCompiledPlatform() { return RuntimePlatform::Android; }
