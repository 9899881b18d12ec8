#pragma once
#include "engine/base/Math.h"

/// The facade the game manager owns: makes the loader logic, forwards to it, and holds the
/// invalid-atlas retry state.
class KivoCardLoader {
  public:
    /// Reference card sizes of the 1x, 2x and 3x picture folders, in pixels.
    static constexpr Vector2 CARDSIZE_1X{67, 100};
    static constexpr Vector2 CARDSIZE_2X{102, 152};
    static constexpr Vector2 CARDSIZE_3X{188, 280};
    static constexpr int GENERATING_CARD_ATLAS_MAX_RETRIES = 3;
    static constexpr float GENERATING_CARD_ATLAS_MIN_SECONDS_BETWEEN_RETRIES = 1.0f;
    static constexpr float GENERATING_CARD_ATLAS_LAST_ATTEMPT_SECONDS_BETWEEN_RETRIES = 3.0f;
    static constexpr int CARD_ATLAS_VALIDITY_RESOLUTION_THRESHOLD = 64;
};
