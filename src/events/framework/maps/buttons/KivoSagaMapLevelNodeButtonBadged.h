#pragma once
#include <cstdint>

#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"

/// The weekly events' badge tiers (NONE, then the first to the fifth badge).
enum class KivoWeeklyEventBadgeStatus : int32_t;

/// A badge level of the weekly map: the badge of the level's tier once won, its locked picture
/// under a lock before. The pictures and colours come from the weekly events data.
class KivoSagaMapLevelNodeButtonBadged : public KivoSagaMapLevelNodeButton {
    CORVANE_OBJECT(KivoSagaMapLevelNodeButtonBadged, KivoSagaMapLevelNodeButton)
  public:
    KivoWeeklyEventBadgeStatus nodeBadgeStatus{};
    Ref<SpriteRenderer> lockedBadgeSprite;

    NodeType type() const override { return NodeType::Badge; }
    /// Redraws every time.
    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    void UpdateState(NodeState state) override;
    /// A badge shows no number.
    void UpdateLevelNumber(int) override {}
};
