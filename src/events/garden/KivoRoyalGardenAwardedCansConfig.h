#pragma once
#include <cstdint>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

/// The cans an occurrence starts with and the cans one won deal earns (before its equal extra).
class KivoRoyalGardenAwardedCansConfig : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenAwardedCansConfig, DataAsset)
  public:
    int32_t startingWateringCans = 5;
    int32_t defaultWateringCansAwardedPerDeal = 3;
};
