#pragma once
#include "core/player/KivoPlayerProfile.h"

/// The card-game layer's progression record: a new level also unlocks the achievements that
/// waited for it.
class TavoPlayerProfile : public KivoPlayerProfile {
  public:
    void SetPlayerProgressionLevel(uint32_t level) override;
};
