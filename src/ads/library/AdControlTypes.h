#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"

class AdControl;

/// The plain base of every ad-library event's arguments; the typed ones only carry fields.
struct AdEventArgs {
    virtual ~AdEventArgs() = default;
};

struct AdRewardEventArgs : AdEventArgs {
    explicit AdRewardEventArgs(int32_t code) : errCode(code) {}
    int32_t errCode = 0;
};

struct AdCrashDataEventArgs : AdEventArgs {
    AdCrashDataEventArgs(std::string v, std::string k) : value(std::move(v)), key(std::move(k)) {}
    std::string value;
    std::string key;
};

struct OfferwallCreditsEventArgs : AdEventArgs {
    OfferwallCreditsEventArgs(int32_t c, int32_t total) : credits(c), totalCredits(total) {}
    int32_t credits = 0;
    int32_t totalCredits = 0;
};

struct AdDataEventArgs : AdEventArgs {
    explicit AdDataEventArgs(std::string j) : json(std::move(j)) {}
    std::string json;
};

struct EventEventArgs : AdEventArgs {
    EventEventArgs(std::string name, std::string j) : eventName(std::move(name)), json(std::move(j)) {}
    std::string eventName;
    std::string json;
};

struct AdClickEventArgs : AdEventArgs {
    AdClickEventArgs(std::string source, std::string net, std::string place)
        : adSource(std::move(source)), adNet(std::move(net)), placement(std::move(place)) {}
    std::string adSource;
    std::string adNet;
    std::string placement;
};

struct QNIDRecievedEventArgs : AdEventArgs {
    std::string qnid;
};

/// What the plug-in hands over of a native ad; images are none when it has none.
struct NativeAd {
    std::string titleText;
    std::string mainText;
    std::string callToAction;
    std::string adNetworkName;
    std::optional<std::vector<uint8_t>> iconImage;
    std::optional<std::vector<uint8_t>> privacyImage;
};

enum class AdControlPlatforms : int32_t { None = 0, Android = 1, iOS = 2 };
enum class QNBannerAdPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6
};

/// One event of the ad library. It is raised on whatever thread the plug-in reports on, so its
/// handler list may change under a report: raising walks a snapshot taken under the lock.
/// Every event starts with one handler that does nothing, so it is never raised empty.
class AdControlEvent {
  public:
    using Handler = Delegate<void(AdControl* sender, const AdEventArgs& args)>;

    AdControlEvent();
    void Add(Handler handler);
    /// Removes the last equal handler; answers whether one was there.
    bool Remove(const Handler& handler);
    void Raise(AdControl* sender, const AdEventArgs& args) const;
    /// Handlers, the do-nothing one included.
    size_t count() const;

    AdControlEvent& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    AdControlEvent& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};
