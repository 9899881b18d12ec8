#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/scene/Reflect.h"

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

    bool operator==(const KivoLayout&) const = default;
};
