// The bodies of the strip piece both level maps share; included by the two pieces' sources, which
// instantiate it.
#pragma once
#include <algorithm>
#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/scroller/KivoSagaMapStripPiece.h"
#include "ui/manager/KivoUIManager.h"

// Gives the piece a new run of levels, one per node in list order, starting at startNodeIndex. The
// start may be negative: from -2, the first two nodes are switched off and the third gets index 0
// and the name "Level 1".
template <class Self, class NodeType, class SegmentType>
void KivoSagaMapStripPiece<Self, NodeType, SegmentType>::OnCurrentIndexUpdated(int startNodeIndex, bool infinite) {
    isInfinite = infinite;
    int displayed = self().DisplayedLevelForPaths();
    for (size_t i = 0; i < levelNodes.size(); ++i) {
        int levelIndex = startNodeIndex + static_cast<int>(i);
        if (const Ref<NodeType>& n = levelNodes[i]) {
            if (levelIndex < 0)
                n->node().SetActive(false);
            else
                n->SetLevelData(levelIndex);
            n->node().setName(Format("Level {0}", levelIndex + 1));
        }
        // The segment belongs to the path leaving this level, so it opens only once the displayed
        // level is beyond it. With displayed level 5, index 3 (level 4) is open and index 4 (level
        // 5) is locked. The size test covers a piece with fewer segments than nodes.
        if (i < pathSegments.size() && pathSegments[i]) pathSegments[i]->SetLockedState(levelIndex + 1 >= displayed);
    }
    // Called after the loop, so the concrete piece sees all its nodes with their new numbers.
    self().OnNodesRenumbered(startNodeIndex);
}

template <class Self, class NodeType, class SegmentType>
void KivoSagaMapStripPiece<Self, NodeType, SegmentType>::Refresh() {
    // Runs the same numbering again with the stored start and flag, which picks up a changed
    // displayed level without moving the piece.
    OnCurrentIndexUpdated(currentStartNodeIndex(), isInfinite);
}

template <class Self, class NodeType, class SegmentType>
void KivoSagaMapStripPiece<Self, NodeType, SegmentType>::CancelPossibleButtonClicks() {
    for (const Ref<NodeType>& n : levelNodes)
        if (n) Self::CancelButtonClickOf(*n);
}

template <class Self, class NodeType, class SegmentType>
void KivoSagaMapStripPiece<Self, NodeType, SegmentType>::HookIntoPointerEvents(PointListener onPointerDown,
                                                                               PointListener onPointerUp,
                                                                               PointListener onDrag,
                                                                               NodeClickedListener onNodeClicked) {
    // Every node present gets the same set of listeners, so pointer events on a node can reach
    // whoever hooked in.
    for (const Ref<NodeType>& n : levelNodes)
        if (n) n->HookIntoPointerEvents(onPointerDown, onPointerUp, onDrag, onNodeClicked);
}

// Searches by the index each node holds rather than computing a position, and returns an empty Ref
// if this piece does not hold the level.
template <class Self, class NodeType, class SegmentType>
Ref<NodeType> KivoSagaMapStripPiece<Self, NodeType, SegmentType>::GetNode(int levelIndex) const {
    for (const Ref<NodeType>& n : levelNodes)
        if (n && n->levelIndex == levelIndex) return n;
    return {};
}

template <class Self, class NodeType, class SegmentType>
Ref<SegmentType> KivoSagaMapStripPiece<Self, NodeType, SegmentType>::GetPathSegment(int levelIndex) const {
    // The node is found first and its position in the list then picks the segment. A missing
    // segment gives an empty Ref.
    for (size_t i = 0; i < levelNodes.size(); ++i)
        if (levelNodes[i] && levelNodes[i]->levelIndex == levelIndex)
            return i < pathSegments.size() ? pathSegments[i] : Ref<SegmentType>{};
    return {};
}

template <class Self, class NodeType, class SegmentType>
Ref<NodeType> KivoSagaMapStripPiece<Self, NodeType, SegmentType>::GetHighestNode() const {
    // Nodes are listed lowest first, so the last one is the highest.
    return levelNodes.empty() ? Ref<NodeType>{} : levelNodes.back();
}

template <class Self, class NodeType, class SegmentType>
int KivoSagaMapStripPiece<Self, NodeType, SegmentType>::HighestLevelIndex() const {
    if (Ref<NodeType> highest = GetHighestNode()) return highest->levelIndex;
    // Used when the last node is missing: a piece starting at 14 with 7 items still answers 20.
    return currentStartNodeIndex() + amountOfItemsInElement() - 1;
}

template <class Self, class NodeType, class SegmentType>
void KivoSagaMapStripPiece<Self, NodeType, SegmentType>::UpdateElementActiveNodes(bool active, int count) {
    // Callers may pass zero or a negative count when nothing is to change, and a count above the
    // list's size is capped below.
    if (count < 1 || levelNodes.empty()) return;
    int n = std::min(count, static_cast<int>(levelNodes.size()));
    // Counts down from the top of the piece: with 7 nodes and a count of 3, positions 6, 5 and 4
    // are switched and the rest keep their state.
    for (int i = 0; i < n; ++i)
        if (const auto& node = levelNodes[levelNodes.size() - 1 - static_cast<size_t>(i)])
            node->node().SetActive(active);
}

template <class Self, class NodeType, class SegmentType>
void KivoSagaMapStripPiece<Self, NodeType, SegmentType>::UpdateElementActiveSegments(bool active, int count) {
    if (count < 1 || pathSegments.empty()) return;
    // Capped by the segments' own number, since the count passed for segments may differ from the
    // one for nodes.
    int n = std::min(count, static_cast<int>(pathSegments.size()));
    for (int i = 0; i < n; ++i)
        if (const auto& s = pathSegments[pathSegments.size() - 1 - static_cast<size_t>(i)]) s->node().SetActive(active);
}

// Picks the spot nearest to the node in x and y, ignoring depth. Squared distances give the same
// order as real ones, so no root is needed, and on a tie the earlier spot in the list wins.
template <class Self, class NodeType, class SegmentType>
Transform* KivoSagaMapStripPiece<Self, NodeType, SegmentType>::GetDecorationTransformForNode(const NodeType& n) {
    Vector3 at = n.transform().position();
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Transform>& spot : decorationLocations) {
        if (!spot) continue;
        Vector3 p = spot->position();
        float dx = p.x - at.x, dy = p.y - at.y;
        float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = spot.get();
        }
    }
    if (best) return best;
    KivoLogger::LogError(Format("Level {0} has no decoration positions set up on its map element", n.levelIndex));
    // Falling back to the piece's own transform means the result is not null, so callers can use
    // it without a test.
    return &transform();
}

template <class Self, class NodeType, class SegmentType>
float KivoSagaMapStripPiece<Self, NodeType, SegmentType>::GetDecorationNodeElementOffset(int nodeIndex) {
    auto ui = KivoUIManager::instance();
    // The offset applies only in landscape on devices that are not tablets; elsewhere it is 0, as
    // it is for a node that is absent or has no decoration button.
    if (KivoUIManagerBase::isPortrait() || (ui && ui->isTablet())) return 0;
    Ref<NodeType> n = GetNode(nodeIndex);
    if (!n || !Self::HasDecorationButton(*n)) return 0;
    Transform* spot = GetDecorationTransformForNode(*n);
    // The spot's height against the piece's origin decides which offset is used; a spot at exactly
    // the same height takes the bottom one.
    return spot->position().y > transform().position().y ? topDecorationHeightOffset : bottomDecorationHeightOffset;
}
