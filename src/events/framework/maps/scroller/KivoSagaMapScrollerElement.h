#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"

class KivoSagaMapLevelNode;
class KivoSagaMapPathSegment;
class Transform;

/// A piece of the weekly map: its level nodes (lowest first), the path segment leaving each and
/// the spots where decoration nodes put their decoration. Its colours come from the weekly
/// event's map theme.
class KivoSagaMapScrollerElement : public KivoVerticalScrollerElement {
    CORVANE_OBJECT(KivoSagaMapScrollerElement, KivoVerticalScrollerElement)
  public:
    std::vector<Ref<KivoSagaMapLevelNode>> levelNodes;
    std::vector<Ref<KivoSagaMapPathSegment>> pathSegments;
    std::vector<Ref<Transform>> decorationLocations;
    float topDecorationHeightOffset = 0;
    float bottomDecorationHeightOffset = 0;
    bool isInfinite = false;

    void DoFirstUpdate() override;
    void RefreshPathColors();
    void RefreshAllNodeButtonState();
    /// Badge levels win over decoration levels; level numbers count from 1.
    void UpdateNodeButtons(const std::vector<int>& badgeLevels, const std::vector<int>& decorationLevels,
                           bool sagaMapShown);

    void CancelPossibleButtonClicks() override;
    void HookIntoPointerEvents(PointListener onPointerDown, PointListener onPointerUp, PointListener onDrag,
                               NodeClickedListener onNodeClicked) override;
    void Refresh() override;
    void OnCurrentIndexUpdated(int startNodeIndex, bool isInfinite) override;

    Ref<KivoSagaMapLevelNode> GetNode(int levelIndex) const;
    Ref<KivoSagaMapPathSegment> GetPathSegment(int levelIndex) const;
    Ref<KivoSagaMapLevelNode> GetHighestNode() const;
    int numOfNodesInElement() const { return static_cast<int>(levelNodes.size()); }
    int HighestLevelIndex() const;
    void UpdateElementActiveNodes(bool active, int count);
    void UpdateElementActiveSegments(bool active, int count);
    Transform* GetDecorationTransformForNode(const KivoSagaMapLevelNode& node);
    float GetDecorationNodeElementOffset(int nodeIndex);
};
