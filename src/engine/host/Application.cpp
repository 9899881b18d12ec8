/*
 * Answers questions about the running program and its machine from uname, sysfs, /proc,
 * /etc/os-release, the locale variables and the network interfaces, and holds the full-screen,
 * keep-awake and low-memory state. That state sits in one static object behind S(), which a
 * StaticReset registration puts back to its defaults. The two switch setters store their value
 * first and then pass it to SDL or to the Host if there is one; Host::Start reads the full-screen
 * flag back when its window opens. Lookups that fail give a fallback value instead of an error.
 */
#include "engine/host/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <fstream>

#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0.1.0"
#endif

namespace {
struct AppState {
    bool fullScreen = false;
    bool neverSleep = false;
    Multicast<void()> lowMemory;
};
// A function-local static is built on first use, so static initialisers in other files can reach
// it whatever order they run in.
AppState& S() {
    static AppState s;
    return s;
}
// Assigning a fresh AppState also drops the low-memory listeners, so they must be added again
// after a reset.
StaticReset::Registration reset{[] { S() = AppState{}; }};

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return std::string(Str::Trim(line));
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // "PRETTY_NAME=" is 12 characters long, so the value starts at index 12.
        std::string v = line.substr(12);
        // The size test keeps size() - 2 from wrapping round on a lone quote. An opening quote is
        // taken to have a closing partner, so both ends are cut.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

std::string LocaleFromEnvironment() {
    // The order is the POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    // Unset, empty, "C" and "POSIX" values name no language, so the search moves on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") return v;
    }
    return {};
}
}  // namespace

std::string Application::productName() { return "Corvane"; }

std::string Application::version() { return CORVANE_VERSION; }

std::string Application::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    std::string text = std::string(u.sysname) + " " + u.release;
    std::string distro = OsReleaseName();
    if (!distro.empty()) text += " (" + distro + ")";
    return text;
}

std::string Application::deviceModel() {
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    // Firmware fills these with placeholders on many boards.
    if (!product.empty() && product != "To Be Filled By O.E.M." && product != "System Product Name")
        return vendor.empty() || product.starts_with(vendor) ? product : vendor + " " + product;
    // Reached when the firmware gives no product name or one of the placeholders. Above, a vendor
    // is put in front only if the name lacks it: "Acme" with "300" gives "Acme 300", while "Acme
    // 300" stays as it is.
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    return std::string(u.sysname) + " " + u.machine;
}

std::string Application::LanguageName(std::string_view localeCode) {
    // Cuts the encoding and modifier, then folds case: "pt_BR.UTF-8" becomes "pt_br", which splits
    // into "pt" and "br". With no separator, find_first_of gives npos and substr keeps the whole
    // text.
    std::string code = Str::ToLowerInvariant(localeCode.substr(0, localeCode.find_first_of(".@")));
    std::string lang = code.substr(0, code.find_first_of("-_"));
    // The size test matters for a bare code: for "en", substr(3) would start past the end and
    // throw.
    std::string region = code.size() > lang.size() ? code.substr(lang.size() + 1) : std::string();
    if (lang == "zh") {
        // Chinese is the one language whose name depends on the region; a plain "zh" counts as
        // simplified.
        bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> kNames[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},     {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},  {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},    {"el", "Greek"},
        {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"}, {"id", "Indonesian"},
        {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},    {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"no", "Norwegian"}, {"nn", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    for (auto& [iso, name] : kNames)
        if (lang == iso) return name;
    return "Unknown";
}

std::string Application::systemLanguage() {
    std::string locale = LocaleFromEnvironment();
    return locale.empty() ? "English" : LanguageName(locale);
}

int Application::systemMemorySize() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    while (in >> key >> kb) {
        // The kernel counts in kB, so 16384000 becomes 16000 megabytes.
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        in.ignore(256, '\n');
    }
    return 0;
}

namespace {
std::optional<NetworkReachability>& ReachabilityOverride() {
    static std::optional<NetworkReachability> value;
    // The comma expression registers the reset once, when this static is initialised on the first
    // call.
    static const bool resets = (StaticReset::Register([] { value.reset(); }), true);
    (void)resets;
    return value;
}
}  // namespace

void Application::setInternetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    ReachabilityOverride() = reachability;
}

NetworkReachability Application::internetReachability() {
    // The override is tested before the cached answer, so setting one takes effect at once.
    // Clearing it may bring back an interface answer up to a second old.
    if (ReachabilityOverride()) return *ReachabilityOverride();
    // Listing the interfaces is a netlink round trip, and features ask every frame: the answer
    // stands for a second, as a device's own reachability flag lags its network too.
    using Clock = std::chrono::steady_clock;
    static std::optional<std::pair<Clock::time_point, NetworkReachability>> last;
    static const bool resets = (StaticReset::Register([] { last.reset(); }), true);
    (void)resets;
    const Clock::time_point now = Clock::now();
    if (last && now - last->first < std::chrono::seconds(1)) return last->second;
    ifaddrs* list = nullptr;
    bool up = false;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
            // Some entries carry no address, so the null test must come before sa_family is read.
            // Loopback is up on a machine with no network and proves nothing.
            if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
            int family = a->ifa_addr->sa_family;
            up = family == AF_INET || family == AF_INET6;
        }
        freeifaddrs(list);
    }
    // A failed listing is also kept for the second, as NotReachable.
    last.emplace(now, up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
    return last->second;
}

std::string Application::temporaryCachePath() {
    Files* files = Files::current();
    if (!files) return {};
    // Made on each call, so a cache folder deleted since the last one comes back.
    files->CreateFolder("cache");
    return files->PathOf("cache");
}

bool Application::fullScreen() { return S().fullScreen; }

bool Application::neverSleep() { return S().neverSleep; }

void Application::setNeverSleep(bool on) {
    S().neverSleep = on;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Application::setFullScreen(bool on) {
    S().fullScreen = on;
    if (Host* host = Host::instance()) host->ApplyFullScreen(on);
}

Multicast<void()>& Application::lowMemory() { return S().lowMemory; }

void Application::NotifyLowMemory() { S().lowMemory(); }

bool Application::IsLowOnMemory(uint64_t availableBytes, uint64_t totalBytes) {
    // A total of zero means the size is unknown, which is not reported as a shortage.
    if (totalBytes == 0) return false;
    // With 4 GiB the limit is a twentieth, about 205 MiB; from 5 GiB upwards the fixed 256 MiB is
    // the smaller and applies.
    return availableBytes < std::min(kLowMemoryBytes, totalBytes / 20);
}
