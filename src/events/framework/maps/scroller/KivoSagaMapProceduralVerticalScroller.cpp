/*
 * Supplies the weekly map's side of a vertical strip whose shared behaviour comes from the
 * KivoSagaMapVerticalStrip template, instantiated here. Configure prepares the element lists, the
 * pool's container and the pointer callbacks; the level count, badge levels, scroll rectangle and
 * margins are then passed in separately. Elements are held by their general type and cast to
 * KivoSagaMapScrollerElement wherever weekly behaviour is needed, with a neutral result or a
 * logged error if the cast fails. The current level, the unlock state and the decoration levels
 * are not stored here but asked of the world-space controller on each call, with defaults when
 * there is none.
 */
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/blockers/KivoSagaMapBlocker.h"
#include "events/framework/maps/marker/KivoSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSagaMapVerticalStrip.Impl.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(KivoSagaMapProceduralVerticalScroller) {
    using S = KivoSagaMapProceduralVerticalScroller;
    kivo_saga_map_strip::ReflectSceneLinks(r);
    r.Field("scrollViewRectTransform", &S::scrollViewRectTransform);
    kivo_saga_map_strip::ReflectPiecesAndMotion(r);
}

// The template's bodies come from the Impl header, so this instantiation is what gives other
// sources something to link against.
template class KivoSagaMapVerticalStrip<KivoSagaMapProceduralVerticalScroller, KivoVerticalScrollerElement>;

// ---- set-up

void KivoSagaMapProceduralVerticalScroller::Configure(Delegate<void(int)> nodeClicked) {
    onNodeClicked = std::move(nodeClicked);
    // Both lists start empty with room for one entry per configured element. A second call would
    // also create a second container and register the pointer callbacks again, so call this once
    // per strip.
    spawnedElements.clear();
    spawnedElements.reserve(scrollElements.size());
    elementPool.clear();
    elementPool.reserve(scrollElements.size());
    Node* pooled = Node::Create("PooledElementsContainer", &node());
    pooledElementsContainer = Ref<Transform>(&pooled->transform());
    InitializePointerEvents();
}

void KivoSagaMapProceduralVerticalScroller::SetUpBadgeCheckPointLocation(int nodeCount, std::vector<int> badges) {
    maxNodeCount = nodeCount;
    badgeLevels = std::move(badges);
    // The last element is derived from the count, so a new count has to come through this method;
    // writing maxNodeCount alone would leave the old end in place.
    endingElementIndex = GetElementIndexBasedOnNodeIndex(maxNodeCount);
}

void KivoSagaMapProceduralVerticalScroller::RefreshAllElementsThemedVisuals() {
    auto refresh = [](Element& e) {
        if (auto* weekly = CastComponent<KivoSagaMapScrollerElement>(&e)) {
            weekly->RefreshAllNodeButtonState();
            weekly->RefreshPathColors();
        }
    };
    // Pooled elements are refreshed as well as live ones, otherwise a recycled element would come
    // back with the old theme.
    ForEachElementInPool(refresh);
    ForEachSpawnedElement(refresh);
}

// Only stores measurements and moves no element: the new rectangle takes effect in later limit
// checks and placements. The margins are stored even when there is no scroll rectangle.
void KivoSagaMapProceduralVerticalScroller::UpdateScrollRectSize(float offsetFromTop, float offsetFromBottom) {
    if (scrollViewRectTransform) {
        auto ui = KivoUIManager::instance();
        Camera* uiCamera = ui ? ui->GetUICamera() : nullptr;
        if (uiCamera && referenceCamera)
            _scrollRect = RectTransformExtensions::GetWorldSpaceRectRelativeToCamera(*scrollViewRectTransform,
                                                                                     *uiCamera, *referenceCamera);
        else
            _scrollRect = RectTransformExtensions::GetWorldSpaceRect(*scrollViewRectTransform);
        // A drag may start anywhere on the screen that the header's and footer's own buttons leave:
        // the touch box covers the camera's whole view, and the screen's whole rectangle is the
        // touch area, as the map is measured from the same screen.
        Transform* screen = scrollViewRectTransform->parent();
        auto* screenRect = screen ? dynamic_cast<RectTransform*>(screen) : nullptr;
        // Input uses the parent's rectangle if the parent has one, and falls back to the scroll
        // area itself. IsInside tests against this, while the strip's limits use _scrollRect.
        inputRectTransform = screenRect ? Ref<RectTransform>(screenRect) : scrollViewRectTransform;
        if (eventTriggerCollider && referenceCamera) {
            // orthographicSize is half the view's height. A size of 5 with an aspect of 0.5 gives
            // a box 5 wide and 10 high.
            const float height = referenceCamera->orthographicSize * 2;
            eventTriggerCollider->size = {height * referenceCamera->aspect(), height};
        }
    }
    _customOffsetFromTop = offsetFromTop;
    _customOffsetFromBottom = offsetFromBottom;
}

std::vector<int> KivoSagaMapProceduralVerticalScroller::GetListOfDecorationLevels() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    return map ? map->GetSagaMapDecorationLevelConfig() : std::vector<int>{};
}

// The result is a number of nodes, not a distance. Nodes hidden past the end of the map are
// counted too, since whole elements are added up.
int KivoSagaMapProceduralVerticalScroller::GetSagaMapNodeHeight() const {
    int nodes = 0;
    for (const Ref<Element>& e : spawnedElements)
        if (e) nodes += e->amountOfItemsInElement();
    return nodes;
}

void KivoSagaMapProceduralVerticalScroller::UpdateNodeButtonsOf(Element& element, bool sagaMapShown) {
    if (auto* weekly = CastComponent<KivoSagaMapScrollerElement>(&element))
        weekly->UpdateNodeButtons(badgeLevels, GetListOfDecorationLevels(), sagaMapShown);
}

int KivoSagaMapProceduralVerticalScroller::GetDisplayedLevel() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    return map ? map->currentLevel : 1;
}

bool KivoSagaMapProceduralVerticalScroller::HoldsLevelBeingUnlocked(const Element& element) const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    if (!map || !map->isUnlockNextLevelTransitionInProgress) return false;
    // The level reached is the one being unlocked: its node, and the node before it whose outgoing
    // path is filled.
    int start = element.currentStartNodeIndex();
    // The end is exclusive. With current level 8 the node indexes sought are 7 and 6, so if one
    // element covers 0 to 6 and the next 7 to 13, both report true.
    int end = start + element.amountOfItemsInElement();
    auto holds = [&](int nodeIndex) { return start <= nodeIndex && nodeIndex < end; };
    return holds(map->currentLevel - 1) || holds(map->currentLevel - 2);
}

// ---- look-ups

Ref<KivoSagaMapLevelNode> KivoSagaMapProceduralVerticalScroller::GetNodeForLevel(int level) const {
    // Levels count from 1 and node indexes from 0, so level 1 is looked up as index 0. The result
    // is empty if no element is found or it is not a weekly one.
    Ref<Element> e = GetScrollerElementForNodeIndex(level - 1);
    auto* weekly = e ? CastComponent<KivoSagaMapScrollerElement>(e.get()) : nullptr;
    if (!weekly) return {};
    return weekly->GetNode(level - 1);
}

// ---- placement

void KivoSagaMapProceduralVerticalScroller::Refresh() {
    // The order matters: elements first renew their level data, then the strip is set at its
    // current element again, and the marker and blocker are updated last, against elements already
    // in place.
    ForEachSpawnedElement([](Element& e) { e.Refresh(); });
    SetScrollerAtElement(_currentElementIndex, 0);
    UpdateLevelMarker();
    UpdateLevelBlocker();
}

float KivoSagaMapProceduralVerticalScroller::DecorationOffsetOf(Element& element, int nodeIndex) const {
    auto* weekly = CastComponent<KivoSagaMapScrollerElement>(&element);
    return weekly ? weekly->GetDecorationNodeElementOffset(nodeIndex) : 0;
}

void KivoSagaMapProceduralVerticalScroller::UpdateActiveParts(Element& element, bool limitLive) {
    auto* weekly = CastComponent<KivoSagaMapScrollerElement>(&element);
    if (!weekly) {
        // An element of another type is reported and left as it is, since its nodes and segments
        // cannot be reached.
        KivoLogger::LogErrorFormatAsException("{0} is not type KivoSagaMapScrollerElement", element.node().name());
        return;
    }
    int count = element.amountOfItemsInElement();
    int highest = weekly->HighestLevelIndex();
    if (limitLive) {
        // Hides what lies past the last level. With 50 levels and a highest index of 52, the top 3
        // nodes (50 to 52) go. One segment more goes as well, because the path leaving the last
        // level, index 49, leads nowhere. Counts below 1 are ignored by the element, so one that
        // ends earlier is left alone.
        weekly->UpdateElementActiveNodes(false, highest - maxNodeCount + 1);
        weekly->UpdateElementActiveSegments(false, highest - maxNodeCount + 2);
    } else {
        // Recycled elements may still have parts hidden from an earlier place at the end of the
        // map, so everything is switched on again.
        weekly->UpdateElementActiveNodes(true, count);
        weekly->UpdateElementActiveSegments(true, count);
    }
}

void KivoSagaMapProceduralVerticalScroller::OnSagaMapElementsChanged() {
    // The same last two steps as in Refresh, without renewing or placing the elements.
    UpdateLevelMarker();
    UpdateLevelBlocker();
}
