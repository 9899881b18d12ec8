#pragma once
#include <cstdint>

/// One experience addition: the level and the experience within it, before and after.
class KivoProgressionDelta {
  public:
    uint32_t expAdded = 0;
    uint32_t startingLevel = 0;
    uint32_t startingExp = 0;
    uint32_t endingLevel = 0;
    uint32_t endingExp = 0;

    KivoProgressionDelta(uint32_t added, uint32_t startLevel, uint32_t startExp, uint32_t endLevel, uint32_t endExp)
        : expAdded(added), startingLevel(startLevel), startingExp(startExp), endingLevel(endLevel), endingExp(endExp) {}
};
