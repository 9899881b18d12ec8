#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class Template;

// Layout flags: -1 in a field means any value; several flags may be combined (3 = both).
enum class LayoutDevices : int32_t { Phone = 1, Tablet = 2 };
ENUM_NAMES(LayoutDevices, Phone, Tablet)
enum class LayoutOrientations : int32_t { Portrait = 1, Landscape = 2 };
ENUM_NAMES(LayoutOrientations, Portrait, Landscape)
enum class LayoutAspectRatios : int32_t { FourThree = 1, SixteenNine = 2 };
ENUM_NAMES(LayoutAspectRatios, FourThree, SixteenNine)
enum class LayoutPlatforms : int32_t { iOS = 1, Android = 2 };
ENUM_NAMES(LayoutPlatforms, iOS, Android)

/// Which devices, orientations, aspect ratios and platforms something is meant for.
class KivoLayout {
    CORVANE_STRUCT(KivoLayout)
  public:
    int32_t device = -1;
    int32_t orientation = -1;
    int32_t aspectRatio = -1;
    int32_t platform = -1;

    KivoLayout() = default;
    KivoLayout(int32_t device, int32_t orientation, int32_t aspectRatio, int32_t platform)
        : device(device), orientation(orientation), aspectRatio(aspectRatio), platform(platform) {}

    /// Two flag values match when they share a bit or either is negative (any).
    template <class E>
        requires std::is_integral_v<E> || std::is_enum_v<E>
    static bool IsMatch(E a, E b) {
        const int64_t x = static_cast<int64_t>(a), y = static_cast<int64_t>(b);
        return (x & y) > 0 || (x | y) < 0;
    }
    /// All four fields match; never for a missing descriptor.
    static bool IsMatch(const KivoLayout* a, const KivoLayout* b);
    static bool IsMatch(const KivoLayout& a, const KivoLayout& b) { return IsMatch(&a, &b); }

    bool IsDeviceMatch(int32_t value) const { return IsMatch(device, value); }
    bool IsOrientationMatch(int32_t value) const { return IsMatch(orientation, value); }
    bool IsAspectRatioMatch(int32_t value) const { return IsMatch(aspectRatio, value); }
    bool IsPlatformMatch(int32_t value) const { return IsMatch(platform, value); }

    /// The first template whose element passes the device, orientation, platform and aspect-ratio
    /// tests against the layout, in list order; null when none does.
    template <class TElement>
    static Shared<Template> GetEligiblePrefabForLayout(const std::vector<Shared<Template>>& prefabs,
                                                       const KivoLayout& layout);

    bool operator==(const KivoLayout&) const = default;
};
