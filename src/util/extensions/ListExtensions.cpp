#include "util/extensions/ListExtensions.h"

#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"

bool ListExtensions::optInRepeatedRandomRolls = false;

namespace {
std::unique_ptr<Random>& defaultRandomSlot() {
    static std::unique_ptr<Random> r;
    return r;
}
StaticReset::Registration reset{[] {
    defaultRandomSlot().reset();
    ListExtensions::optInRepeatedRandomRolls = false;
}};
}  // namespace

int32_t ListExtensions::TickSeed() {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(KivoDateTime::UtcNow().ticks())));
}

Random& ListExtensions::defaultRandom() {
    auto& r = defaultRandomSlot();
    if (!r) r = std::make_unique<Random>(static_cast<uint64_t>(static_cast<uint32_t>(TickSeed())));
    return *r;
}

void ListExtensions::CheckStart(int start) {
    if (start < 0) throw ArgumentOutOfRangeException("start must not be negative");
}

void ListExtensions::LogSwapOutOfRange(int first, int second) {
    KivoLogger::LogErrorFormat("Index out of range while attempting to swap array entries, indices are: {0} and {1}",
                               first, second);
}
