/*
 * Guards the strip's calls against a missing strip or configuration and answers look-ups with a
 * neutral value instead. Placing the map follows a fixed order: the ending index is refreshed, the
 * strip is set at the level's node, and the pieces are then laid out unless an unlock transition
 * is running. Look-ups chain from level to piece to path segment. The blocker's level is chosen
 * here with the help of the configured blocker definition, then written through the strip.
 */
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"

#include <algorithm>

#include "engine/base/DateTime.h"
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"

using View = KivoEventsHubSagaMapWorldSpaceScrollView;

REFLECT(KivoEventsHubSagaMapWorldSpaceScrollView) { r.Field("scroller", &View::scroller).Required(); }

Shared<KivoEventsHubSagaMapDefinitions> View::sagaMapDefinitions() const {
    // Null while no configuration is set, so callers have to test the result.
    return sagaMapConfigData ? sagaMapConfigData->sagaMapDefinitions : nullptr;
}

void View::Configure(const Shared<KivoEventsHubSagaMapConfigData>& config, Delegate<void(int)> nodeClicked,
                     Transform* inputTransform) {
    // Stored even when there is no strip, because the definitions, the transition check and the
    // blocker target are read from it here.
    sagaMapConfigData = config;
    if (scroller) scroller->Configure(config, std::move(nodeClicked), inputTransform);
}

void View::SetSagaMapConfigData(const Shared<KivoEventsHubSagaMapConfigData>& config) {
    sagaMapConfigData = config;
    if (scroller) scroller->SetSagaMapConfigData(config);
}

bool View::UnlockTransitionInProgress() const {
    // A missing configuration or controller counts as no transition, so the layout goes ahead.
    return sagaMapConfigData && sagaMapConfigData->sagaMapController &&
           sagaMapConfigData->sagaMapController->isUnlockNextLevelTransitionInProgress;
}

void View::SetSagaMapToLevel(int level, bool updateElementPositions, bool sagaMapShown) {
    if (!scroller) return;
    // Comes ahead of the placement, so the strip's end is already up to date when the strip is
    // moved.
    scroller->UpdateEndingElementIndex();
    // Without a configuration the level is its own limit and the minimum below changes nothing.
    // With 30 levels, asking for 31 gives min(31, 30) - 1 = 29, the last node index.
    int total = sagaMapConfigData ? sagaMapConfigData->totalNumLevels : level;
    scroller->SetScrollerAtNodeIndex(std::min(level, total) - 1);
    // During an unlock transition the strip has still been set at the node above; just this layout
    // pass is left out.
    if (updateElementPositions && !UnlockTransitionInProgress()) scroller->UpdateElementPositions(0, sagaMapShown);
}

// For a decoration the callback runs before this method returns, so callers must be ready for it
// at once. A level whose node is not found takes the scrolling path, since its type can't be
// known. Without a strip the callback is not called.
void View::AttemptToScrollSagaMapToLevel(int level, Completion onComplete) {
    if (!scroller) return;
    Ref<KivoEventsHubSagaMapLevelNode> target = GetNodeForLevel(level);
    if (target && target->activeButton &&
        target->activeButton->type() == KivoEventsHubSagaMapNodeButtonBase::NodeType::Decoration) {
        scroller->SetScrollerAtNodeIndex(level - 1);
        if (onComplete.isSet()) onComplete();
        return;
    }
    scroller->SetUpAutoScrollToNodeIndex(level - 1, std::move(onComplete));
}

Ref<KivoEventsHubSagaMapLevelNode> View::GetNodeForLevel(int level) const {
    return scroller ? scroller->GetNodeForLevel(level) : Ref<KivoEventsHubSagaMapLevelNode>{};
}

Ref<KivoEventsHubSagaMapScrollerElement> View::GetScrollerElementForLevel(int level) const {
    return scroller ? scroller->GetScrollerElementForNodeIndex(level - 1) : Ref<KivoEventsHubSagaMapScrollerElement>{};
}

Ref<KivoEventsHubSagaMapPathSegment> View::GetPathSegmentStartingAtLevel(int level) const {
    Ref<KivoEventsHubSagaMapScrollerElement> element = GetScrollerElementForLevel(level);
    // The piece is asked by node index, not by level: the segment starting at level 4 is requested
    // as 3.
    return element ? element->GetPathSegment(level - 1) : Ref<KivoEventsHubSagaMapPathSegment>{};
}

void View::ShowLockPathForNode(int level) {
    // The path into a level belongs to the level before it: for level 5 this locks the segment
    // that starts at level 4. Nothing happens when that segment is not found.
    if (Ref<KivoEventsHubSagaMapPathSegment> segment = GetPathSegmentStartingAtLevel(level - 1))
        segment->SetLockedState(true);
}

// The playfield's horizontal size times the configured constant; 0 means the definitions or
// spacing values are missing, not a usable camera size.
float View::GetOrthographicSize() const {
    Shared<KivoEventsHubSagaMapDefinitions> definitions = sagaMapDefinitions();
    if (!definitions || !definitions->playfieldSpacingValues) return 0;
    return definitions->playfieldSpacingValues->GetPlayfieldHorizontalSize() *
           definitions->orthgraphicCameraSizingConstant;
}

bool View::UpdateBlockedLevel(int reachedLevel, int totalLevels, BlockerState state, bool enabled) {
    if (!scroller) return false;
    if (enabled) {
        // While the block is in progress the blocker stands on the reached level itself; otherwise
        // the definition picks the level.
        int target = state == BlockerState::InProgress ? reachedLevel : GetBlockerTargetLevel(reachedLevel);
        // A blocker past the map's end is dropped: a target of 13 on a map of 12 levels becomes
        // -1, the value for no blocker.
        if (target > totalLevels) target = -1;
        // Comparing first keeps repeated calls with the same progress from setting the strip's
        // blocker again.
        if (target != GetBlockerLevel()) {
            scroller->SetBlockedLevel(target);
            return true;
        }
        return false;
    }
    if (sagaMapConfigData && sagaMapConfigData->blockerDefinition &&
        sagaMapConfigData->blockerDefinition->blockerLevel() >= 0)
        scroller->SetBlockedLevel(-1);
    return false;
}

int View::GetBlockerTargetLevel(int reachedLevel) const {
    // Without a definition there is no target, and -1 makes UpdateBlockedLevel treat the map as
    // having no blocker.
    if (!sagaMapConfigData || !sagaMapConfigData->blockerDefinition) return -1;
    return sagaMapConfigData->blockerDefinition->GetBlockerTargetLevel(reachedLevel);
}

// ---- handed to the strip as they are

void View::UpdateEndingElementIndex() {
    if (scroller) scroller->UpdateEndingElementIndex();
}
void View::UpdateScrollViewWithCurrentConfig() {
    if (scroller) scroller->UpdateScrollerWithCurrentConfig();
}
void View::InitLevelMarker(int level) {
    if (scroller) scroller->InitLevelMarker(level);
}
void View::InitializeLevelBlocker(Completion onBlockerTimerFinished) {
    if (scroller) scroller->InitializeLevelBlocker(std::move(onBlockerTimerFinished));
}
void View::SetCloudLevel(int level) {
    if (scroller) scroller->SetCloudLevel(level);
}
void View::ClearClouds() {
    if (scroller) scroller->ClearClouds();
}
int View::GetCloudLevel() const { return scroller ? scroller->GetCloudLevel() : -1; }
// Answers the node's location as a plain int, with the centre standing in when there is no strip.
int View::GetNodeLocation(int level) const {
    return scroller ? static_cast<int>(scroller->GetNodeLocation(level))
                    : static_cast<int>(SagaMapNodeLocation::Center);
}
void View::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    if (scroller) scroller->UpdatePropsZoneGuideObjectVisibility(visible);
}
void View::RefreshScrollerLayout() {
    if (scroller) scroller->RefreshLayout();
}
