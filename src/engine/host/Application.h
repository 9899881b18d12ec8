#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"

/// How the machine reaches the network, as far as the engine can tell without sending anything.
enum class NetworkReachability : uint8_t { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
ENUM_NAMES(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork)

/// Facts about the application and the machine it runs on, and the application-wide switches
/// that outlive any one window: full screen and the low-memory warning.
class Application {
  public:
    /// "Corvane".
    static std::string productName();
    /// The build's version ("1.2.3").
    static std::string version();
    /// The kernel and the distribution, e.g. "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
    static std::string operatingSystem();
    /// The machine's product name where the firmware gives one, else the kernel and architecture.
    static std::string deviceModel();
    /// The user's language by its English name ("English", "German", "ChineseTraditional"), from
    /// LC_ALL, LC_MESSAGES or LANG; "Unknown" for a language the engine has no name for.
    static std::string systemLanguage();
    /// The name for an ISO 639-1 code with an optional region ("pt-BR", "zh_TW"): "Unknown" when
    /// none is known.
    static std::string LanguageName(std::string_view localeCode);
    /// The machine's memory in megabytes (MemTotal of /proc/meminfo); 0 when it cannot be read.
    static int systemMemorySize();
    /// NotReachable when no network interface other than loopback is up with an address.
    static NetworkReachability internetReachability();
    /// Stands in for the host's interfaces while set (tests and the driver); none gives them back.
    static void setInternetReachabilityOverride(std::optional<NetworkReachability> reachability);

    /// The data folder's "cache" sub-folder (made when missing), for copies the app may delete at
    /// any time, such as a picked photo; empty while no data folder is open.
    static std::string temporaryCachePath();

    /// Full screen on the desktop's resolution; remembered while no window exists and applied
    /// when one opens.
    static bool fullScreen();
    static void setFullScreen(bool on);

    /// Keeps the screen from blanking while set (say, while waiting for an online match); cleared,
    /// the system's own screen-saver setting applies. A no-op with no video.
    static bool neverSleep();
    static void setNeverSleep(bool on);

    /// Heard when the machine runs short of memory (the host's own check, or the system's event).
    static Multicast<void()>& lowMemory();
    /// Tells every listener now: the host calls it, and the driver to act the event out.
    static void NotifyLowMemory();
    /// Free memory under which the host warns: the smaller of this many bytes and a twentieth
    /// of the machine's memory.
    static constexpr uint64_t kLowMemoryBytes = 256ull * 1024 * 1024;
    /// Whether a machine with `availableBytes` of `totalBytes` free counts as short of memory.
    static bool IsLowOnMemory(uint64_t availableBytes, uint64_t totalBytes);
};
