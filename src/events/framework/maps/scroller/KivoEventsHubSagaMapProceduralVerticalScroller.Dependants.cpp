// What stands on the strip besides its nodes: the marker, the blocker, the clouds, and the look
// the configuration gives them.
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/clouds/KivoEventsHubSagaMapClouds.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/marker/KivoEventsHubSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSplinePath.h"
#include "ui/tweens/KivoTweenManager.h"

using Scroller = KivoEventsHubSagaMapProceduralVerticalScroller;

// Run this after the configuration changes: it pushes the new look to the marker, the blocker and
// the strip's elements. The blocker is skipped while there is no configuration to read from.
void Scroller::UpdateScrollerWithCurrentConfig() {
    if (levelMarker) levelMarker->UpdateLevelMarkerTheme();
    if (levelBlocker && sagaMapConfigData) {
        levelBlocker->UpdateBlockerTheme(sagaMapConfigData->GetBlockerThemeIfAny());
        levelBlocker->UpdateBlockerFromConfig(sagaMapConfigData);
    }
    ForEachSpawnedElement([](Element& e) { e.UpdateElementWithCurrentConfig(); });
    // Pooled elements are updated too, or they would come back onto the strip with the old look.
    ForEachElementInPool([](Element& e) { e.UpdateElementWithCurrentConfig(); });
}

void Scroller::ConfigureLevelMarker() {
    if (levelMarker) levelMarker->UpdateLevelMarkerTheme();
}

// ---- marker

void Scroller::InitLevelMarker(int level) {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapDefinitions) return;
    Node* made = Instantiate(sagaMapConfigData->sagaMapDefinitions->nodeMarkerPrefab, &node());
    if (!made) return;
    levelMarker = Ref<KivoEventsHubSagaMapLevelMarker>(made->GetComponent<KivoEventsHubSagaMapLevelMarker>());
    if (!levelMarker) return;
    // Init comes before the marker is placed. The placing is not animated and has no completion to
    // run.
    levelMarker->Init();
    SetLevelMarkerAtNode(level, false, {});
}

Ref<KivoEventsHubSagaMapLevelNode> Scroller::GetMarkedNode() const { return GetNodeForLevel(markedLevel); }

std::optional<KivoBezierPath> Scroller::GetMarkerPath() const {
    // Levels count from 1 and nodes from 0, and the path into a level belongs to the node before
    // it. Level 5 therefore uses index 3, while level 1 gives -1 and has no path leading to it.
    int nodeIndex = markedLevel - 2;
    if (nodeIndex < 0) return std::nullopt;
    Ref<Element> element = GetScrollerElementForNodeIndex(nodeIndex);
    // No element may be found for that node, and then there is no path to give, just as when the
    // segment or its spline is missing.
    if (!element) return std::nullopt;
    Ref<KivoEventsHubSagaMapPathSegment> segment = element->GetPathSegment(nodeIndex);
    if (!segment || !segment->splinePath) return std::nullopt;
    return segment->splinePath->GetBezierSplinePath();
}

// Without a marker this returns at once and onComplete is not run.
void Scroller::RemoveLevelMarker(bool animate, Completion onComplete) {
    if (!levelMarker) return;
    // Tweens still running on the marker's transform are removed first, so they cannot compete
    // with the leaving movement.
    if (auto tweens = KivoTweenManager::instance())
        tweens->RemoveTweenersForTarget(Ref<Transform>(&levelMarker->transform()), true, true);
    levelMarker->LeaveNode(animate, std::move(onComplete));
}

// ---- blocker

int Scroller::blockerLevel() const {
    if (!sagaMapConfigData || !sagaMapConfigData->blockerDefinition) return -1;
    return sagaMapConfigData->blockerDefinition->blockerLevel();
}

void Scroller::setBlockerLevel(int level) {
    if (!sagaMapConfigData) {
        KivoLogger::LogError("SagaMapConfigData must be set on Scroller before setting blocker level");
        return;
    }
    if (!sagaMapConfigData->blockerDefinition) return;
    // The level is kept in the configuration's definition, not in the scroller, so it changes for
    // whoever else reads that definition. A configuration without a definition ignores the call
    // silently.
    sagaMapConfigData->blockerDefinition->SetBlockerLevel(level);
}

void Scroller::InitializeLevelBlocker(Completion onBlockerTimerFinished) {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapDefinitions) return;
    // Created without a parent, unlike the marker and the clouds, which go under the scroller's
    // node.
    Node* made = Instantiate(sagaMapConfigData->sagaMapDefinitions->sagaMapBlockerPrefab, nullptr);
    if (!made) return;
    levelBlocker = Ref<KivoEventsHubSagaMapBlocker>(made->GetComponent<KivoEventsHubSagaMapBlocker>());
    if (!levelBlocker) return;
    // The timer callback is handed over before the theme and the configuration are applied.
    levelBlocker->ConfigureBlocker(std::move(onBlockerTimerFinished));
    levelBlocker->UpdateBlockerTheme(sagaMapConfigData->GetBlockerThemeIfAny());
    levelBlocker->UpdateBlockerFromConfig(sagaMapConfigData);
}

// The order matters: GetBlockedNode reads back the level just stored, and the marker is updated
// once the blocker has its node. Without a blocker the level is not stored at all.
void Scroller::SetBlockedLevel(int level) {
    if (!levelBlocker) return;
    setBlockerLevel(level);
    // The node passed is null when no node is found for the level.
    levelBlocker->OnSegmentUpdated(GetBlockedNode().get());
    UpdateLevelMarker();
}

Ref<KivoEventsHubSagaMapLevelNode> Scroller::GetBlockedNode() const {
    int level = blockerLevel();
    if (level == -1) return {};
    return GetNodeForLevel(level);
}

// ---- clouds

void Scroller::SetCloudLevel(int level) {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapDefinitions) return;
    const Shared<Template>& prefab = sagaMapConfigData->sagaMapDefinitions->sagaMapCloudsPrefab;
    if (!prefab) return;
    // The clouds are made on the first call and only moved to another level on later ones.
    // Configure gives them this scroller before they are attached to a level.
    if (!clouds) {
        Node* made = Instantiate(prefab, &node());
        if (!made) return;
        clouds = Ref<KivoEventsHubSagaMapClouds>(made->GetComponent<KivoEventsHubSagaMapClouds>());
        if (!clouds) return;
        clouds->Configure(Ref<Scroller>(this));
    }
    clouds->SetAttachedNode(level);
}

void Scroller::ClearClouds() {
    if (!clouds) return;
    clouds->Clear();
    // Dropping the reference makes GetCloudLevel return -1 and lets the next SetCloudLevel create
    // new clouds.
    clouds = {};
}

int Scroller::GetCloudLevel() const { return clouds ? clouds->levelNum() : -1; }

void Scroller::UpdateClouds() {
    if (clouds) clouds->OnSegmentUpdated();
}
