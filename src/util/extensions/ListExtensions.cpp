/*
 * Holds the state and helpers behind the list templates: the shared generator, the clock seed and
 * the error paths.
 */
#include "util/extensions/ListExtensions.h"

#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"

bool ListExtensions::optInRepeatedRandomRolls = false;

std::unique_ptr<Random> ListExtensions::_defaultRandom;

namespace {
StaticReset::Registration reset{[] {
    ListExtensions::optInRepeatedRandomRolls = false;
    // The shared source is made again from the clock on its next use.
    ListExtensions::ResetDefaultRandom();
}};
}  // namespace

void ListExtensions::ResetDefaultRandom() { _defaultRandom.reset(); }

// Going through unsigned types keeps just the low 32 bits. Calls that read the same tick count get
// the same seed, and so the same order for lists of equal length.
int32_t ListExtensions::TickSeed() {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(KivoDateTime::UtcNow().ticks())));
}

// ResetDefaultRandom destroys the generator, so the returned reference must not be kept across a
// reset.
Random& ListExtensions::defaultRandom() {
    if (!_defaultRandom)
        _defaultRandom = std::make_unique<Random>(static_cast<uint64_t>(static_cast<uint32_t>(TickSeed())));
    return *_defaultRandom;
}

// Callers check before casting to size_t, where -1 would become a huge index.
void ListExtensions::CheckStart(int start) {
    if (start < 0) throw ArgumentOutOfRangeException("start must not be negative");
}

void ListExtensions::LogSwapOutOfRange(int first, int second) {
    KivoLogger::LogErrorFormat("Index out of range while attempting to swap array entries, indices are: {0} and {1}",
                               first, second);
}
