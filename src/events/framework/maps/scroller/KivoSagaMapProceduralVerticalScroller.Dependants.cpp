// The weekly strip's marker and blocker, given their templates by the weekly map.
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/blockers/KivoSagaMapBlocker.h"
#include "events/framework/maps/marker/KivoSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSplinePath.h"

using Scroller = KivoSagaMapProceduralVerticalScroller;

// ---- marker

void Scroller::ConfigureLevelMarker(int level, const Shared<Sprite>& markerSprite,
                                    const Shared<Template>& markerTemplate) {
    if (!markerTemplate) return;
    Node* made = Instantiate(markerTemplate, &node());
    if (!made) return;
    // A node without the marker component leaves levelMarker empty, which is why the other marker
    // methods test it before use.
    levelMarker = Ref<KivoSagaMapLevelMarker>(made->GetComponent<KivoSagaMapLevelMarker>());
    if (!levelMarker) return;
    levelMarker->Configure(markerSprite);
    SetLevelMarkerAtNode(level, false, {});
}

void Scroller::SetLevelMarkerSprite(const Shared<Sprite>& sprite) {
    if (levelMarker) levelMarker->SetSprite(sprite);
}

Ref<KivoSagaMapLevelNode> Scroller::GetMarkedNode() const { return GetNodeForLevel(markedLevel); }

std::optional<KivoBezierPath> Scroller::GetMarkerPath() const {
    // The path into a level leaves the node before it: level 5 is node 4, so its path belongs to
    // node 3. Level 1 gives -1 and has no path leading to it.
    int nodeIndex = markedLevel - 2;
    if (nodeIndex < 0) return std::nullopt;
    Ref<Element> element = GetScrollerElementForNodeIndex(nodeIndex);
    // The look-up returns the strip's general element type, while path segments are reached
    // through the weekly piece, hence the cast.
    auto* weekly = element ? CastComponent<KivoSagaMapScrollerElement>(element.get()) : nullptr;
    if (!weekly) return std::nullopt;
    Ref<KivoSagaMapPathSegment> segment = weekly->GetPathSegment(nodeIndex);
    if (!segment || !segment->splinePath) return std::nullopt;
    return segment->splinePath->GetBezierSplinePath();
}

void Scroller::RemoveLevelMarker(bool animate, Completion onComplete) {
    if (levelMarker) levelMarker->LeaveNode(animate, std::move(onComplete));
}

// ---- blocker

void Scroller::InitializeLevelBlocker(const Shared<Template>& blockerTemplate, Completion onBlockerTimerFinished) {
    if (!blockerTemplate) return;
    // The blocker is created without a parent, whereas the marker is placed under this scroller's
    // node.
    Node* made = Instantiate(blockerTemplate, nullptr);
    if (!made) return;
    levelBlocker = Ref<KivoSagaMapBlocker>(made->GetComponent<KivoSagaMapBlocker>());
    if (levelBlocker) levelBlocker->ConfigureBlocker(std::move(onBlockerTimerFinished));
}

void Scroller::SetBlockedLevel(int level) {
    // The level is stored first because GetBlockedNode, called on the next line, reads it.
    _blockerLevel = level;
    // The blocker receives null when the level is -1 or when no node is found for it.
    if (levelBlocker) levelBlocker->SetBlockedNode(GetBlockedNode().get());
    // The marker is updated even when there is no blocker object, since the blocked level itself
    // has been set.
    UpdateLevelMarker();
}

Ref<KivoSagaMapLevelNode> Scroller::GetBlockedNode() const {
    // The value -1 stands for no blocked level, so no node is looked up for it.
    if (_blockerLevel == -1) return {};
    return GetNodeForLevel(_blockerLevel);
}
