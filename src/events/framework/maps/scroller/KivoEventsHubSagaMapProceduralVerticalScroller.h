#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/scroller/KivoSagaMapVerticalStrip.h"
#include "ui/tweens/KivoBezierPath.h"
#include "ui/tweens/KivoTweenerBase.h"

class BoxCollider2D;
class Camera;
class DateTime;
class EventTrigger;
class KivoEventsHubSagaMapBlocker;
class KivoEventsHubSagaMapClouds;
class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapLevelMarker;
class KivoEventsHubSagaMapLevelNode;
class KivoEventsHubSagaMapScrollerElement;
class KivoSagaMapBlockerTheme;
class KivoVerticalScrollerElement;
class RectTransform;
class Template;
class Transform;

/// Where a level's node stands across the map.
enum class SagaMapNodeLocation { Left = 0, CenterLeft = 1, Center = 2, CenterRight = 3, Right = 4 };
ENUM_NAMES(SagaMapNodeLocation, Left, CenterLeft, Center, CenterRight, Right)

/// Lays out an events-hub level map as a strip of a few recycled pieces around the one that
/// should be on screen, moves it under the finger, and keeps the marker, blocker and clouds on
/// the nodes that stand for their levels. Only `numOfElementsToSpawn` pieces ever live, so a map
/// of any length costs the same.
class KivoEventsHubSagaMapProceduralVerticalScroller
    : public KivoSagaMapVerticalStrip<KivoEventsHubSagaMapProceduralVerticalScroller,
                                      KivoEventsHubSagaMapScrollerElement> {
    CORVANE_OBJECT(KivoEventsHubSagaMapProceduralVerticalScroller, Behaviour)
    friend class KivoSagaMapVerticalStrip<KivoEventsHubSagaMapProceduralVerticalScroller,
                                          KivoEventsHubSagaMapScrollerElement>;

  public:
    Ref<KivoEventsHubSagaMapLevelMarker> levelMarker;
    Ref<KivoEventsHubSagaMapBlocker> levelBlocker;
    Ref<KivoEventsHubSagaMapClouds> clouds;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;

    // ---- set-up
    void Configure(const Shared<KivoEventsHubSagaMapConfigData>& configData, Delegate<void(int)> nodeClicked,
                   Transform* inputTransform);
    void SetSagaMapConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData);
    void UpdateScrollerWithCurrentConfig();
    void ConfigureLevelMarker();
    void UpdateEndingElementIndex();
    void UpdateScrollRectSize(float offsetFromTop, float offsetFromBottom);

    // ---- placement
    void RefreshLayout();

    // ---- look-ups
    Ref<KivoEventsHubSagaMapLevelNode> GetNodeForLevel(int level) const;
    virtual SagaMapNodeLocation GetNodeLocation(int level) const;

    // ---- marker
    void InitLevelMarker(int level);
    Ref<KivoEventsHubSagaMapLevelNode> GetMarkedNode() const;
    std::optional<KivoBezierPath> GetMarkerPath() const;
    void RemoveLevelMarker(bool animate, Completion onComplete);

    // ---- blocker
    int blockerLevel() const;
    void setBlockerLevel(int level);
    void InitializeLevelBlocker(Completion onBlockerTimerFinished);
    void SetBlockedLevel(int level);
    Ref<KivoEventsHubSagaMapLevelNode> GetBlockedNode() const;

    // ---- clouds and props
    void SetCloudLevel(int level);
    void ClearClouds();
    int GetCloudLevel() const;
    void UpdateClouds();
    void UpdatePropsZoneGuideObjectVisibility(bool visible);

    // ---- input and motion
    void CreateInputScrollRect(Transform* inputTransform);

    // ---- margins
    /// The displayed level of the map, 1 until a controller tells it.
    int GetDisplayedLevel() const;
    /// True while the controller unlocks a level and the element holds that level or the one before it.
    bool HoldsLevelBeingUnlocked(const Element& element) const;
    /// The total number of levels of the configuration, 0 without one.
    int totalNumLevels() const;

  private:
    void PrewarmProps();
    void OnSagaMapElementsChanged();
    // What the shared strip asks of this one.
    const char* ElementKind() const { return "events-hub map element"; }
    void PrepareNewElement(Element& element);
    void OnElementPooled(Element& element);
    float DecorationOffsetOf(Element& element, int nodeIndex) const;
    int PlacementLevel() const;
    void AfterElementsPlaced();
    float ClampScrollOffset(float offset, float bottom) const;
    bool IsDraggingUp(float offset) const { return offset >= 0; }
    void UpdateActiveParts(Element& element, bool limitLive);
    void UpdateNodeButtonsOf(Element& element, bool sagaMapShown);
};
