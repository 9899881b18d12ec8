/*
 * Prepares a map's strip for its length and badge levels, places it at a level, and works out
 * where the blocker stands. Pieces are made whole and the badge set-up applied before the strip
 * moves; the layout comes last and is skipped during an unlock transition. Look-ups go from a
 * level to a piece of the shared base type, which is cast when its path segments are needed.
 * Methods that use prefabs from the definitions do nothing until Configure has stored them.
 */
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"

#include <algorithm>

#include "engine/base/DateTime.h"
#include "engine/scene/Node.h"
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"
#include "events/framework/maps/buttons/KivoSagaMapLevelNodeButton.h"
#include "events/framework/maps/config/KivoSagaMapDefinitions.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"

using View = KivoSagaMapWorldSpaceScrollView;

REFLECT(KivoSagaMapWorldSpaceScrollView) { r.Field("scroller", &View::scroller).Required(); }

void View::Configure(const Shared<KivoSagaMapDefinitions>& definitions, Delegate<void(int)> nodeClicked) {
    _sagaMapDefinitions = definitions;
    if (scroller) scroller->Configure(std::move(nodeClicked));
}

void View::SetUpBadgeCheckPointLocation(int totalLevels, const std::vector<int>& badgeLevels) {
    if (!scroller) return;
    // Pieces keep the nodes they hid past the last level, and a pass near the end only hides: on a
    // map of another length (a new week) every piece starts whole, and the passes hide what lies
    // past the new end.
    if (totalLevels != scroller->maxNodeCount) {
        // Takes the shared base type so that one function serves both the pool and the spawned
        // list; pieces of another type are passed over.
        auto whole = [](KivoVerticalScrollerElement& element) {
            auto* piece = CastComponent<KivoSagaMapScrollerElement>(&element);
            if (!piece) return;
            piece->UpdateElementActiveNodes(true, piece->amountOfItemsInElement());
            piece->UpdateElementActiveSegments(true, piece->amountOfItemsInElement());
        };
        // Pooled pieces need this as much as the visible ones: a piece recycled later would
        // otherwise bring back nodes hidden for the former length.
        scroller->ForEachElementInPool(whole);
        scroller->ForEachSpawnedElement(whole);
    }
    // Has to follow the restoring above, since making the pieces whole afterwards would show again
    // what this set-up hides.
    scroller->SetUpBadgeCheckPointLocation(totalLevels, badgeLevels);
}

void View::SetSagaMapToLevel(int level, int totalLevels, const std::vector<int>& badgeLevels,
                             bool updateElementPositions, bool sagaMapShown) {
    if (!scroller) return;
    SetUpBadgeCheckPointLocation(totalLevels, badgeLevels);
    // A level past the end lands on the last node: level 41 of 40 gives index 39.
    scroller->SetScrollerAtNodeIndex(std::min(level, totalLevels) - 1);
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    // Leaves with the strip already set at the node but the pieces not laid out, so the transition
    // keeps control of their positions. With no controller found, the layout goes ahead.
    if (map && map->isUnlockNextLevelTransitionInProgress) return;
    if (updateElementPositions) scroller->UpdateElementPositions(0, sagaMapShown);
}

void View::AttemptToScrollSagaMapToLevel(int level, Completion onComplete) {
    if (!scroller) return;
    Ref<KivoSagaMapLevelNode> target = GetNodeForLevel(level);
    // Just a node that is found, has a button and is a decoration is jumped to; its callback runs
    // before this method returns. Anything else, including a level whose node isn't found, scrolls
    // and hands the callback to the strip.
    if (target && target->button && target->button->type() == KivoSagaMapLevelNodeButton::NodeType::Decoration) {
        scroller->SetScrollerAtNodeIndex(level - 1);
        if (onComplete.isSet()) onComplete();
        return;
    }
    scroller->SetUpAutoScrollToNodeIndex(level - 1, std::move(onComplete));
}

void View::ConfigureLevelMarker(int level, const Shared<Sprite>& markerSprite) {
    // The marker's prefab comes from the definitions, so a call before Configure has no effect and
    // has to be made again afterwards.
    if (scroller && _sagaMapDefinitions)
        scroller->ConfigureLevelMarker(level, markerSprite, _sagaMapDefinitions->nodeMarkerPrefab);
}

void View::SetLevelMarkerSprite(const Shared<Sprite>& sprite) {
    if (scroller) scroller->SetLevelMarkerSprite(sprite);
}

void View::InitializeLevelBlocker(Completion onBlockerTimerFinished) {
    // The timer callback is handed over together with the prefab; if the strip or the definitions
    // are missing, it is not kept.
    if (scroller && _sagaMapDefinitions)
        scroller->InitializeLevelBlocker(_sagaMapDefinitions->sagaMapBlockerPrefab, std::move(onBlockerTimerFinished));
}

void View::RefreshScroller() {
    if (scroller) scroller->Refresh();
}

void View::RefreshScrollerThemedVisuals() {
    if (scroller) scroller->RefreshAllElementsThemedVisuals();
}

Ref<KivoSagaMapLevelNode> View::GetNodeForLevel(int level) const {
    return scroller ? scroller->GetNodeForLevel(level) : Ref<KivoSagaMapLevelNode>{};
}

Ref<KivoVerticalScrollerElement> View::GetScrollerElementForLevel(int level) const {
    return scroller ? scroller->GetScrollerElementForNodeIndex(level - 1) : Ref<KivoVerticalScrollerElement>{};
}

Ref<KivoSagaMapPathSegment> View::GetPathSegmentStartingAtLevel(int level) const {
    Ref<KivoVerticalScrollerElement> element = GetScrollerElementForLevel(level);
    // The strip answers with the base type, which knows no path segments. A piece of another type
    // gives an empty result, just like a missing one.
    auto* weekly = element ? CastComponent<KivoSagaMapScrollerElement>(element.get()) : nullptr;
    return weekly ? weekly->GetPathSegment(level - 1) : Ref<KivoSagaMapPathSegment>{};
}

void View::ShowLockPathForNode(int level) {
    // To lock the way into level 8 this takes the segment starting at level 7, which is node index
    // 6.
    if (Ref<KivoSagaMapPathSegment> segment = GetPathSegmentStartingAtLevel(level - 1)) segment->SetLockedState(true);
}

float View::GetOrthographicSize() const {
    if (!_sagaMapDefinitions || !_sagaMapDefinitions->playfieldSpacingValues) return 0;
    return _sagaMapDefinitions->playfieldSpacingValues->GetPlayfieldHorizontalSize() *
           _sagaMapDefinitions->orthgraphicCameraSizingConstant;
}

// A distance of 0, or no definitions, counts as disabled, so a blocker still standing is removed.
// When enabled, an in-progress block stands on the reached level and other states use the computed
// target; a target beyond the last level becomes -1, for none.
bool View::UpdateBlockedLevel(int reachedLevel, int totalLevels, BlockerState state, bool enabled) {
    if (!scroller) return false;
    int distance = _sagaMapDefinitions ? _sagaMapDefinitions->GetBlockerLevelsDistance() : 0;
    if (enabled && distance > 0) {
        int target = state == BlockerState::InProgress ? reachedLevel : GetBlockerTargetLevel(reachedLevel);
        if (target > totalLevels) target = -1;
        // The strip is touched only when the level differs, so repeated calls with the same
        // progress leave the blocker alone.
        if (target != scroller->blockerLevel()) {
            scroller->SetBlockedLevel(target);
            return true;
        }
        return false;
    }
    if (scroller->blockerLevel() >= 0) scroller->SetBlockedLevel(-1);
    return false;
}

int View::GetBlockerTargetLevel(int reachedLevel) const {
    if (!_sagaMapDefinitions) return -1;
    int d = _sagaMapDefinitions->GetBlockerLevelsDistance();
    // Also protects the divisions below from a zero distance.
    if (d <= 0) return -1;
    BlockerExclusionMode mode = _sagaMapDefinitions->GetBlockerExclusionMode();
    // Blockers stand one level after each multiple of d, and the next one lies beyond the reached
    // level. With d = 10, levels 1 to 10 give 10 * (0 + 1) + 1 = 11, while level 11 gives 10 * (1
    // + 1) + 1 = 21. The - 1 keeps level 10 in the first group.
    int target = d * ((reachedLevel - 1) / d + 1) + 1;
    // Ranges are tested once, in list order, against the target as moved so far. A target pushed
    // into a range further down the list is moved again; one pushed into a range already passed is
    // not.
    for (const BlockerExcludeRange& range : _sagaMapDefinitions->GetBlockerExcludeLevels()) {
        // Both ends of a range are excluded levels.
        if (target < range.startLevel || target > range.endLevel) continue;
        // With d = 10, a target of 11 and the range 11 to 14, NextLevel gives 15, the first level
        // after the range. SkipPosition stays on the regular spacing instead: 10 * (14 / 10 + 1) +
        // 1 = 21. Another mode leaves the target where it is.
        if (mode == BlockerExclusionMode::NextLevel)
            target = range.endLevel + 1;
        else if (mode == BlockerExclusionMode::SkipPosition)
            target = d * (range.endLevel / d + 1) + 1;
    }
    return target;
}
