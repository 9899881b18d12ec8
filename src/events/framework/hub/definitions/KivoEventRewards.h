#pragma once
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/ui/layout/AspectRatioFitter.h"

class KivoIEventDefinition;
class KivoIEventRewardsStatus;
class Sprite;

/// Any reward an event definition offers.
class KivoIEventRewardDefinition {
  public:
    virtual ~KivoIEventRewardDefinition() = default;
};

/// A badge, drawn by the reward collection and the badge widgets. The pictures and colours may
/// depend on how far the user got; a status of another event type answers white colours.
class KivoIEventBadgeRewardDefinition {
  public:
    virtual ~KivoIEventBadgeRewardDefinition() = default;
    virtual Shared<Sprite> GetBadgeSprite(const KivoIEventDefinition& definition,
                                          const KivoIEventRewardsStatus* status) const = 0;
    virtual Shared<Sprite> GetBadgeBorderSprite(const KivoIEventDefinition& definition,
                                                const KivoIEventRewardsStatus* status) const = 0;
    virtual Color GetBadgeColor(const KivoIEventDefinition& definition,
                                const KivoIEventRewardsStatus* status) const = 0;
    virtual Color GetBadgeBorderColor(const KivoIEventDefinition& definition,
                                      const KivoIEventRewardsStatus* status) const = 0;
    virtual AspectMode GetBadgeIconAspectRatioMode() const = 0;
    virtual float GetBadgeIconAspectRatioScale() const = 0;
    virtual Vector3 GetBadgeBorderRectTransformScale() const = 0;
};

/// A decoration for the cards, earned in an event.
class KivoIEventCardDecorationRewardDefinition {
  public:
    virtual ~KivoIEventCardDecorationRewardDefinition() = default;
};

/// A card back, earned in an event.
class KivoIEventCardBackRewardDefinition {
  public:
    virtual ~KivoIEventCardBackRewardDefinition() = default;
};

/// Which entry of the reward collection draws a definition's rewards, beyond a badge.
enum class KivoEventRewardsKind {
    Other = 0,
    /// Jigsaw rewards that hold a finished picture.
    JigsawPuzzle = 1,
    TravelSouvenir = 2,
    RoyalGarden = 3,
};

/// What a definition rewards; each event type overrides the pairs it offers.
class KivoEventRewards {
  public:
    virtual ~KivoEventRewards() = default;
    /// The jigsaw, souvenir and garden rewards answer their own kind (the jigsaw's only while it
    /// holds a puzzle reward).
    virtual KivoEventRewardsKind rewardsKind() const { return KivoEventRewardsKind::Other; }
    virtual bool hasBadgeReward() const { return false; }
    virtual const KivoIEventBadgeRewardDefinition* badgeReward() const { return nullptr; }
    virtual bool hasCardDecorationReward() const { return false; }
    virtual const KivoIEventCardDecorationRewardDefinition* cardDecorationReward() const { return nullptr; }
    virtual bool hasCardBackReward() const { return false; }
    virtual const KivoIEventCardBackRewardDefinition* cardBackReward() const { return nullptr; }

  protected:
    KivoEventRewards() = default;
};
