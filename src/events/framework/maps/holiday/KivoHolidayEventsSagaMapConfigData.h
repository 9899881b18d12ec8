#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"

class Sprite;

/// The colours of one kind of plain holiday node.
struct HolidayEventBaseNodeConfigData {
    CORVANE_STRUCT(HolidayEventBaseNodeConfigData)
  public:
    Color nodeBaseColor = Color::white();
    Color nodeRingColor = Color::white();
    Color nodeShadowColor = Color::white();
    Color nodeLockColor = Color::white();
    Color nodeOutlineLockedColor = Color::white();
    Color nodeOutlineAchievedColor = Color::white();
    Color nodeOutlineInProgressColor = Color::white();
};

/// The colours every challenge node of a holiday map shares.
struct HolidayEventChallengeNodeConfigData {
    CORVANE_STRUCT(HolidayEventChallengeNodeConfigData)
  public:
    Color nodeBaseColor = Color::white();
    Color nodeRingColor = Color::white();
    Color nodeShadowColor = Color::white();
    Color nodeLockColor = Color::white();
    Color nodeOutlineLockedColor = Color::white();
    Color nodeOutlineAchievedColor = Color::white();
    Color nodeOutlineInProgressColor = Color::white();
};

/// The look of one decoration node and the card it reveals.
struct SagaMapDecorationNodeConfigData {
    CORVANE_STRUCT(SagaMapDecorationNodeConfigData)
  public:
    Color centerSpriteColor = Color::white();
    Color baseColor = Color::white();
    Color ringColor = Color::white();
    Color shadowColor = Color::white();
    Color lockColor = Color::white();
    Color outlineLockedColor = Color::white();
    Color outlineAchievedColor = Color::white();
    Color outlineInProgressColor = Color::white();
    Shared<Sprite> cardFrontSprite;
    Color nodeCompleteIconColor = Color::white();
    Color nodeInCompleteIconColor = Color::white();
    Shared<Sprite> cardBackSprite;
    Color cardBackSpriteColor = Color::white();
    Color cardBackOutlineColor = Color::white();
};

/// A holiday event's level map: which levels carry a badge, a decoration card or a challenge
/// frame, the colours of every node kind, the ground and the blocker's look.
class KivoHolidayEventsSagaMapConfigData : public KivoEventsHubSagaMapConfigData {
  public:
    using KivoEventsHubSagaMapConfigData::KivoEventsHubSagaMapConfigData;

    HolidayEventBaseNodeConfigData baseNodeConfigData;
    std::map<int, Shared<KivoEventsHubSagaMapBadgeNodeConfigData>> badgeNodeLevelConfigData;
    std::map<int, Shared<SagaMapDecorationNodeConfigData>> decorationNodeLevelConfigData;
    HolidayEventChallengeNodeConfigData challengeNodeLevelConfigData;
    Shared<Sprite> backgroundSprite;
    Shared<KivoSagaMapBlockerTheme> blockerTheme;

    std::optional<std::string> GetSettingsEntryPoint() override { return "HolidaySagaMap"; }
    /// Badges first; a decoration on the same level wins over its badge.
    void UpdateSpecialNodeLocations() override;
    Shared<KivoEventsHubSagaMapBadgeNodeConfigData> GetBadgeNodeConfigIfAny(int displayedLevelNumber) override;
    Shared<KivoSagaMapBlockerTheme> GetBlockerThemeIfAny() override { return blockerTheme; }
    /// Marks the event's challenge levels where no other special node stands.
    void UpdateChallengeNodeLocations();
    /// Each level in turn becomes a challenge level where no special node stands; a level that has one
    /// keeps it, and that is logged.
    void AddChallengeNodeLocations(const std::vector<int>& levels);
};
