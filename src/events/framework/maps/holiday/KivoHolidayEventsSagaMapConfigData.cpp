/*
 * Turns the event's badge, decoration and challenge levels into one table, specialNodeLocations,
 * which holds one node type per level. Badges and decorations are written without regard to
 * challenges, while challenges only take free levels. UpdateSpecialNodeLocations therefore has to
 * run before UpdateChallengeNodeLocations, or a badge could replace a challenge already set.
 */
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"

#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "events/holiday/KivoHolidayEventsManager.h"

REFLECT_STRUCT(HolidayEventBaseNodeConfigData) {
    using T = HolidayEventBaseNodeConfigData;
    r.Field("nodeBaseColor", &T::nodeBaseColor);
    r.Field("nodeRingColor", &T::nodeRingColor);
    r.Field("nodeShadowColor", &T::nodeShadowColor);
    r.Field("nodeLockColor", &T::nodeLockColor);
    r.Field("nodeOutlineLockedColor", &T::nodeOutlineLockedColor);
    r.Field("nodeOutlineAchievedColor", &T::nodeOutlineAchievedColor);
    r.Field("nodeOutlineInProgressColor", &T::nodeOutlineInProgressColor);
}

REFLECT_STRUCT(HolidayEventChallengeNodeConfigData) {
    using T = HolidayEventChallengeNodeConfigData;
    r.Field("nodeBaseColor", &T::nodeBaseColor);
    r.Field("nodeRingColor", &T::nodeRingColor);
    r.Field("nodeShadowColor", &T::nodeShadowColor);
    r.Field("nodeLockColor", &T::nodeLockColor);
    r.Field("nodeOutlineLockedColor", &T::nodeOutlineLockedColor);
    r.Field("nodeOutlineAchievedColor", &T::nodeOutlineAchievedColor);
    r.Field("nodeOutlineInProgressColor", &T::nodeOutlineInProgressColor);
}

REFLECT_STRUCT(SagaMapDecorationNodeConfigData) {
    using T = SagaMapDecorationNodeConfigData;
    r.Field("centerSpriteColor", &T::centerSpriteColor);
    r.Field("baseColor", &T::baseColor);
    r.Field("ringColor", &T::ringColor);
    r.Field("shadowColor", &T::shadowColor);
    r.Field("lockColor", &T::lockColor);
    r.Field("outlineLockedColor", &T::outlineLockedColor);
    r.Field("outlineAchievedColor", &T::outlineAchievedColor);
    r.Field("outlineInProgressColor", &T::outlineInProgressColor);
    r.Field("cardFrontSprite", &T::cardFrontSprite);
    r.Field("nodeCompleteIconColor", &T::nodeCompleteIconColor);
    r.Field("nodeInCompleteIconColor", &T::nodeInCompleteIconColor);
    r.Field("cardBackSprite", &T::cardBackSprite);
    r.Field("cardBackSpriteColor", &T::cardBackSpriteColor);
    r.Field("cardBackOutlineColor", &T::cardBackOutlineColor);
}

void KivoHolidayEventsSagaMapConfigData::UpdateSpecialNodeLocations() {
    // Only the key counts, so an entry with a null look still marks its level.
    for (const auto& [level, look] : badgeNodeLevelConfigData) specialNodeLocations.Set(level, NodeType::Badge);
    for (const auto& [level, look] : decorationNodeLevelConfigData) {
        // True for an entry of any type, not just a badge. Nothing here clears the table, so
        // decorations left in it from an earlier call are reported as well.
        if (specialNodeLocations.ContainsKey(level))
            KivoLogger::LogErrorFormat(
                "There are overlapping badge and decoration nodes in this holiday event instance at level {0}!", level);
        specialNodeLocations.Set(level, NodeType::Decoration);
    }
}

// Reads the badge map and not specialNodeLocations. If level 20 is in both maps its type is
// Decoration, yet this still returns its badge.
Shared<KivoEventsHubSagaMapBadgeNodeConfigData> KivoHolidayEventsSagaMapConfigData::GetBadgeNodeConfigIfAny(
    int displayedLevelNumber) {
    // Uses find because operator[] would add an empty entry for each level asked about, and
    // UpdateSpecialNodeLocations would then mark those levels as badges.
    auto found = badgeNodeLevelConfigData.find(displayedLevelNumber);
    return found == badgeNodeLevelConfigData.end() ? nullptr : found->second;
}

void KivoHolidayEventsSagaMapConfigData::UpdateChallengeNodeLocations() {
    // Without the holiday manager the map has no challenge levels.
    if (Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance())
        AddChallengeNodeLocations(holiday->GetChallengeLevelsForCurrentEvent());
}

void KivoHolidayEventsSagaMapConfigData::AddChallengeNodeLocations(const std::vector<int>& levels) {
    using NodeType = KivoEventsHubSagaMapNodeButtonBase::NodeType;
    for (int level : levels) {
        // Challenges added earlier count too. With a badge on 20, the list 10, 20, 10 makes 10 a
        // challenge, logs 20 and leaves its badge, then logs the second 10.
        if (const NodeType* existing = specialNodeLocations.TryGet(level)) {
            KivoLogger::LogErrorFormat("Attempted to make {0} node at level {1} a Challenge node", *existing, level);
            continue;
        }
        specialNodeLocations.Set(level, NodeType::Challenge);
    }
}
