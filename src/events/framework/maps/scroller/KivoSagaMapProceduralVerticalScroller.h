#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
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
class KivoSagaMapBlocker;
class KivoSagaMapBlockerTheme;
class KivoSagaMapLevelMarker;
class KivoSagaMapLevelNode;
class KivoSagaMapScrollerElement;
class Sprite;
class KivoVerticalScrollerElement;
class RectTransform;
class Template;
class Transform;

/// The weekly event map's strip: the same layout of a few recycled pieces as the events-hub map's,
/// without configuration, clouds or props. Its length, badge levels and blocked level are given
/// to it, and its displayed level is the weekly map's current one.
class KivoSagaMapProceduralVerticalScroller
    : public KivoSagaMapVerticalStrip<KivoSagaMapProceduralVerticalScroller, KivoVerticalScrollerElement> {
    CORVANE_OBJECT(KivoSagaMapProceduralVerticalScroller, Behaviour)
    friend class KivoSagaMapVerticalStrip<KivoSagaMapProceduralVerticalScroller, KivoVerticalScrollerElement>;

  public:
    Ref<KivoSagaMapLevelMarker> levelMarker;
    Ref<KivoSagaMapBlocker> levelBlocker;
    /// The scroll area's rectangle on the screen.
    Ref<RectTransform> scrollViewRectTransform;
    int _blockerLevel = -1;
    /// Level numbers that carry a badge.
    std::vector<int> badgeLevels;
    /// The number of levels of the map.
    int maxNodeCount = 0;

    // ---- set-up
    void Configure(Delegate<void(int)> nodeClicked);
    void SetUpBadgeCheckPointLocation(int nodeCount, std::vector<int> badges);
    void RefreshAllElementsThemedVisuals();
    void UpdateScrollRectSize(float offsetFromTop, float offsetFromBottom);

    // ---- placement
    void Refresh();

    // ---- look-ups
    Ref<KivoSagaMapLevelNode> GetNodeForLevel(int level) const;
    /// The level nodes of the live elements.
    int GetSagaMapNodeHeight() const;
    std::vector<int> GetListOfDecorationLevels() const;

    // ---- marker
    void ConfigureLevelMarker(int level, const Shared<Sprite>& markerSprite, const Shared<Template>& markerTemplate);
    void SetLevelMarkerSprite(const Shared<Sprite>& sprite);
    Ref<KivoSagaMapLevelNode> GetMarkedNode() const;
    std::optional<KivoBezierPath> GetMarkerPath() const;
    void RemoveLevelMarker(bool animate, Completion onComplete);

    // ---- blocker
    int blockerLevel() const { return _blockerLevel; }
    void InitializeLevelBlocker(const Shared<Template>& blockerTemplate, Completion onBlockerTimerFinished);
    void SetBlockedLevel(int level);
    Ref<KivoSagaMapLevelNode> GetBlockedNode() const;

    // ---- margins
    /// The weekly map's current level, 1 until a weekly map is shown.
    int GetDisplayedLevel() const;
    /// True while the map unlocks a level and the element holds that level or the one before it.
    bool HoldsLevelBeingUnlocked(const Element& element) const;
    int totalNumLevels() const { return maxNodeCount; }

  private:
    void OnSagaMapElementsChanged();
    void UpdateNodeButtonsOf(Element& element, bool sagaMapShown);
    // What the shared strip asks of this one.
    const char* ElementKind() const { return "map element"; }
    void PrepareNewElement(Element&) {}
    void OnElementPooled(Element&) {}
    float DecorationOffsetOf(Element& element, int nodeIndex) const;
    int PlacementLevel() const { return GetDisplayedLevel() - 1; }
    void AfterElementsPlaced() {}
    float ClampScrollOffset(float offset, float) const { return offset; }
    bool IsDraggingUp(float) const { return dragOffset >= 0; }
    void UpdateActiveParts(Element& element, bool limitLive);
};
