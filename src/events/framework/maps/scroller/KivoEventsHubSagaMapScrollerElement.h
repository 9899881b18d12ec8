#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"

class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapLevelNode;
class KivoEventsHubSagaMapPathSegment;
class KivoSagaMapPropsGroup;
class Transform;

/// A piece of an events-hub map: its level nodes (lowest first), the path segment leaving each,
/// its props and the spots where decoration nodes put their decoration.
class KivoEventsHubSagaMapScrollerElement : public KivoVerticalScrollerElement {
    CORVANE_OBJECT(KivoEventsHubSagaMapScrollerElement, KivoVerticalScrollerElement)
  public:
    std::vector<Ref<KivoEventsHubSagaMapLevelNode>> levelNodes;
    /// Entry i leads from node i to the next node up.
    std::vector<Ref<KivoEventsHubSagaMapPathSegment>> pathSegments;
    Ref<KivoSagaMapPropsGroup> propsGroup;
    std::vector<Ref<Transform>> decorationLocations;
    float topDecorationHeightOffset = 0;
    float bottomDecorationHeightOffset = 0;
    bool isInfinite = false;
    Shared<KivoEventsHubSagaMapConfigData> sagaMapConfigData;

    void Init(const Shared<KivoEventsHubSagaMapConfigData>& configData);
    void SetSagaMapConfigData(const Shared<KivoEventsHubSagaMapConfigData>& configData);
    void UpdateElementWithCurrentConfig();
    void RefreshPathColors();
    void UpdateLevelNodesButtonType(bool sagaMapShown);

    void CancelPossibleButtonClicks() override;
    void HookIntoPointerEvents(PointListener onPointerDown, PointListener onPointerUp, PointListener onDrag,
                               NodeClickedListener onNodeClicked) override;
    void Refresh() override;
    void OnCurrentIndexUpdated(int startNodeIndex, bool isInfinite) override;

    Ref<KivoEventsHubSagaMapLevelNode> GetNode(int levelIndex) const;
    Ref<KivoEventsHubSagaMapPathSegment> GetPathSegment(int levelIndex) const;
    Ref<KivoEventsHubSagaMapLevelNode> GetHighestNode() const;
    int numOfNodesInElement() const { return static_cast<int>(levelNodes.size()); }
    /// The level index of the highest node; with no nodes, that of the last node it stands for.
    int HighestLevelIndex() const;
    void UpdateElementActiveNodes(bool active, int count);
    void UpdateElementActiveSegments(bool active, int count);
    Transform* GetDecorationTransformForNode(const KivoEventsHubSagaMapLevelNode& node);
    float GetDecorationNodeElementOffset(int nodeIndex);
    void UpdatePropsZoneGuideObjectVisibility(bool visible);
    /// Its props go back to their pools while it waits off the strip.
    void ReturnPropsToPool();
};
