#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"

class Transform;

/// What a piece of either level map's strip shares: its level nodes (lowest first), the path
/// segment leaving each, the spots where decoration nodes put their decoration, and the
/// renumbering, trimming and look-ups over them. `Self` is the piece itself and answers its
/// displayed level, what follows a renumbering, and how its nodes' buttons are asked.
template <class Self, class NodeType, class SegmentType>
class KivoSagaMapStripPiece : public KivoVerticalScrollerElement {
  public:
    std::vector<Ref<NodeType>> levelNodes;
    /// Entry i leads from node i to the next node up.
    std::vector<Ref<SegmentType>> pathSegments;
    std::vector<Ref<Transform>> decorationLocations;
    float topDecorationHeightOffset = 0;
    float bottomDecorationHeightOffset = 0;
    bool isInfinite = false;

    void CancelPossibleButtonClicks() override;
    void HookIntoPointerEvents(PointListener onPointerDown, PointListener onPointerUp, PointListener onDrag,
                               NodeClickedListener onNodeClicked) override;
    void Refresh() override;
    void OnCurrentIndexUpdated(int startNodeIndex, bool isInfinite) override;

    Ref<NodeType> GetNode(int levelIndex) const;
    Ref<SegmentType> GetPathSegment(int levelIndex) const;
    Ref<NodeType> GetHighestNode() const;
    int numOfNodesInElement() const { return static_cast<int>(levelNodes.size()); }
    /// The level index of the highest node; with no nodes, that of the last node it stands for.
    int HighestLevelIndex() const;
    void UpdateElementActiveNodes(bool active, int count);
    void UpdateElementActiveSegments(bool active, int count);
    Transform* GetDecorationTransformForNode(const NodeType& node);
    float GetDecorationNodeElementOffset(int nodeIndex);

  private:
    Self& self() { return static_cast<Self&>(*this); }
};
