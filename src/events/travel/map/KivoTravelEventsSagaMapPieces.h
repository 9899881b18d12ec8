#pragma once
// The travel map's own pieces: its definitions asset, background, blocker look and marker.
#include <cstdint>
#include <optional>

#include "events/framework/maps/backgrounds/KivoEventsHubSagaMapBackground.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/marker/KivoEventsHubSagaMapLevelMarker.h"
#include "events/framework/maps/marker/KivoSagaMapMarkerMotion.h"

class KivoSagaMapPropsDefinitions;
class SpriteRenderer;

/// The travel map's templates and number sizes. Its decoration seed and props are carried for
/// content only: the map takes its props from the event's theme and its seed from the event.
class KivoTravelEventsSagaMapDefinitions : public KivoEventsHubSagaMapDefinitions {
    CORVANE_OBJECT(KivoTravelEventsSagaMapDefinitions, KivoEventsHubSagaMapDefinitions)
  public:
    int32_t _decorationGenerationSeed = -1;
    Shared<KivoSagaMapPropsDefinitions> _decorationDefinitions;

    int32_t decorationGenerationSeed() const { return _decorationGenerationSeed; }
    const Shared<KivoSagaMapPropsDefinitions>& decorationDefinitions() const { return _decorationDefinitions; }
};

/// The travel map's ground: a base picture and a gradient over it, tinted by the event's theme
/// and stretched over the visible area.
class KivoTravelEventsSagaMapBackground : public KivoEventsHubSagaMapBackground {
    CORVANE_OBJECT(KivoTravelEventsSagaMapBackground, KivoEventsHubSagaMapBackground)
  public:
    Ref<SpriteRenderer> baseSpriteRenderer;
    Ref<SpriteRenderer> gradientSpriteRenderer;

    void UpdateBackgroundWithConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData) override;
    void ResizeWithRect(Rect rect) override;
    /// Scales a renderer's sprite to cover the rectangle exactly; one without a sprite is left alone.
    static void ResizeSpriteWithRect(SpriteRenderer* renderer, Rect rect);
};

/// The souvenir map's ground: the travel ground, tinted by the souvenir configuration.
class KivoTravelSouvenirEventsSagaMapBackground : public KivoTravelEventsSagaMapBackground {
    CORVANE_OBJECT(KivoTravelSouvenirEventsSagaMapBackground, KivoTravelEventsSagaMapBackground)
  public:
    void UpdateBackgroundWithConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData) override;
};

/// The travel blocker: both its closed and its opening picture show the event's blocker board.
class KivoTravelEventsSagaMapBlocker : public KivoEventsHubSagaMapBlocker {
    CORVANE_OBJECT(KivoTravelEventsSagaMapBlocker, KivoEventsHubSagaMapBlocker)
  public:
    Ref<SpriteRenderer> closedBlockerSprite;
    Ref<SpriteRenderer> openBlockerSprite;

    void UpdateBlockerFromConfig(const Shared<KivoEventsHubSagaMapConfigData>& config) override;
};

/// The souvenir blocker: the same board, showing the souvenir week's blocker picture.
class KivoTravelSouvenirEventsSagaMapBlocker : public KivoEventsHubSagaMapBlocker {
    CORVANE_OBJECT(KivoTravelSouvenirEventsSagaMapBlocker, KivoEventsHubSagaMapBlocker)
  public:
    Ref<SpriteRenderer> closedBlockerSprite;
    Ref<SpriteRenderer> openBlockerSprite;

    void UpdateBlockerFromConfig(const Shared<KivoEventsHubSagaMapConfigData>& config) override;
};

/// The travel map's marker: it grows onto the current node, glides along the path to a newly
/// unlocked one, and shrinks away while it stands on the blocker level.
class KivoTravelEventsSagaMapLevelMarker : public KivoEventsHubSagaMapLevelMarker, public KivoSagaMapMarkerMotion {
    CORVANE_OBJECT(KivoTravelEventsSagaMapLevelMarker, KivoEventsHubSagaMapLevelMarker)
  public:
    using TweenEasing = KivoEventsHubSagaMapLevelMarker::TweenEasing;
    using OnCompleteCallback = KivoEventsHubSagaMapLevelMarker::OnCompleteCallback;

    KivoTravelEventsSagaMapLevelMarker() : KivoSagaMapMarkerMotion(static_cast<Behaviour&>(*this)) {}

    void Init() override;
    void UpdateLevelMarkerTheme() override;
    void MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                    const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                    TweenEasing animationEasing, float animationDelay, OnCompleteCallback onComplete) override;
    void AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel, bool animate,
                      OnCompleteCallback onComplete) override;
    void LeaveNode(bool animate, OnCompleteCallback onComplete) override;
    void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode, int blockerLevel) override;
};

/// The souvenir map's marker: the travel marker, with the souvenir event's picture.
class KivoTravelSouvenirEventsSagaMapLevelMarker : public KivoTravelEventsSagaMapLevelMarker {
    CORVANE_OBJECT(KivoTravelSouvenirEventsSagaMapLevelMarker, KivoTravelEventsSagaMapLevelMarker)
  public:
    void UpdateLevelMarkerTheme() override;
};
