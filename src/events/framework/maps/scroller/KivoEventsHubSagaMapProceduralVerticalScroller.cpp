/*
 * Supplies the events-hub half of a recycled map strip: the shared strip template, instantiated
 * here for this scroller and its piece type, asks the private methods below for placement,
 * clamping and upkeep of its pieces. Configure stores the configuration, resets the piece lists
 * and creates the pool container and input rect, so it comes before the rest. Levels count from 1
 * while node indices count from 0, hence the subtractions in the look-ups. The displayed level and
 * the unlock transition are read from the map controller on each call instead of being kept here.
 * Clouds attached to a node limit both the initial placement and the scrolling.
 */
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/blockers/KivoEventsHubSagaMapBlocker.h"
#include "events/framework/maps/clouds/KivoEventsHubSagaMapClouds.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/marker/KivoEventsHubSagaMapLevelMarker.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/scroller/KivoSagaMapVerticalStrip.Impl.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(KivoEventsHubSagaMapProceduralVerticalScroller) {
    kivo_saga_map_strip::ReflectSceneLinks(r);
    kivo_saga_map_strip::ReflectPiecesAndMotion(r);
}

// Explicit instantiation compiles the strip's members into this translation unit, which is why the
// Impl header is included here. Code that sees only the plain strip header links against these
// definitions.
template class KivoSagaMapVerticalStrip<KivoEventsHubSagaMapProceduralVerticalScroller,
                                        KivoEventsHubSagaMapScrollerElement>;

// ---- set-up

void KivoEventsHubSagaMapProceduralVerticalScroller::Configure(const Shared<KivoEventsHubSagaMapConfigData>& configData,
                                                               Delegate<void(int)> nodeClicked,
                                                               Transform* inputTransform) {
    // Stored before anything else because PrewarmProps, the last step, reads it and does nothing
    // while it is null.
    sagaMapConfigData = configData;
    onNodeClicked = std::move(nodeClicked);
    spawnedElements.clear();
    spawnedElements.reserve(scrollElements.size());
    elementPool.clear();
    elementPool.reserve(scrollElements.size());
    Node* pooled = Node::Create("PooledElementsContainer", &node());
    pooledElementsContainer = Ref<Transform>(&pooled->transform());
    CreateInputScrollRect(inputTransform);
    InitializePointerEvents();
    PrewarmProps();
}

void KivoEventsHubSagaMapProceduralVerticalScroller::SetSagaMapConfigData(
    const Shared<KivoEventsHubSagaMapConfigData>& configData) {
    sagaMapConfigData = configData;
    // Each piece keeps its own pointer to the configuration, so the pooled ones are told as well;
    // otherwise they would hold on to the old one while they wait.
    ForEachSpawnedElement([&](Element& e) { e.SetSagaMapConfigData(configData); });
    ForEachElementInPool([&](Element& e) { e.SetSagaMapConfigData(configData); });
    PrewarmProps();
}

void KivoEventsHubSagaMapProceduralVerticalScroller::PrewarmProps() {
    if (!sagaMapConfigData) return;
    // The parent is the controller's transform, the same one a piece passes to its props group
    // when it is renumbered, or null while there is no controller.
    Transform* parent =
        sagaMapConfigData->sagaMapController ? &sagaMapConfigData->sagaMapController->transform() : nullptr;
    // Only live pieces hold props, so a zone template is never wanted by more of them at once.
    KivoSagaMapPropsGroup::PrewarmPools(sagaMapConfigData->GetPropsDefinitionsIfAny(), parent, numOfElementsToSpawn);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateEndingElementIndex() {
    // The level count is used as a node index, which is one past the last level's node: 30 levels
    // take indices 0 to 29, and the piece found for index 30 becomes the ending one.
    endingElementIndex = GetElementIndexBasedOnNodeIndex(totalNumLevels());
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateScrollRectSize(float offsetFromTop, float offsetFromBottom) {
    if (inputRectTransform) {
        // The rect is fitted to the safe area before it is measured, so the world rects and the
        // collider below follow the fitted size.
        KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*inputRectTransform);
        auto ui = KivoUIManager::instance();
        Camera* uiCamera = ui ? ui->GetUICamera() : nullptr;
        // With both cameras at hand the rect is converted from the UI camera's view to the
        // reference camera's; if either is missing, the plain world rect has to do.
        if (uiCamera && referenceCamera)
            _inputRect = RectTransformExtensions::GetWorldSpaceRectRelativeToCamera(*inputRectTransform, *uiCamera,
                                                                                    *referenceCamera);
        else
            _inputRect = RectTransformExtensions::GetWorldSpaceRect(*inputRectTransform);
        if (eventTriggerCollider) eventTriggerCollider->size = {_inputRect.width, _inputRect.height};
        _scrollRect = _inputRect;
    }
    // The offsets are kept even when there is no input rect; in that case the previous _inputRect
    // and _scrollRect stay in force.
    _customOffsetFromTop = offsetFromTop;
    _customOffsetFromBottom = offsetFromBottom;
}

int KivoEventsHubSagaMapProceduralVerticalScroller::totalNumLevels() const {
    return sagaMapConfigData ? sagaMapConfigData->totalNumLevels : 0;
}

int KivoEventsHubSagaMapProceduralVerticalScroller::GetDisplayedLevel() const {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapController) return 1;
    return sagaMapConfigData->sagaMapController->currentDisplayedLevel;
}

// ---- index mapping

SagaMapNodeLocation KivoEventsHubSagaMapProceduralVerticalScroller::GetNodeLocation(int level) const {
    // One full swing from right to left and back. Left and Right appear once and the spots between
    // them twice, so the repeat runs on without doubling an end.
    static constexpr SagaMapNodeLocation sweep[] = {
        SagaMapNodeLocation::Right, SagaMapNodeLocation::CenterRight, SagaMapNodeLocation::CenterLeft,
        SagaMapNodeLocation::Left,  SagaMapNodeLocation::CenterLeft,  SagaMapNodeLocation::CenterRight,
    };
    // Level 1 stands in the centre. Lower values are caught here too, which keeps the index below
    // from going negative.
    if (level <= 1) return SagaMapNodeLocation::Center;
    // The swing begins at level 2 and repeats every six levels: level 2 gives index 0, Right;
    // level 5 gives index 3, Left; level 8 gives 6 % 6 = 0, Right again.
    return sweep[(level - 2) % 6];
}

// ---- look-ups

Ref<KivoEventsHubSagaMapLevelNode> KivoEventsHubSagaMapProceduralVerticalScroller::GetNodeForLevel(int level) const {
    // The result is empty when the strip finds no piece for the node, so callers must test it even
    // for a valid level.
    Ref<Element> e = GetScrollerElementForNodeIndex(level - 1);
    if (!e) return {};
    return e->GetNode(level - 1);
}

// ---- placement

void KivoEventsHubSagaMapProceduralVerticalScroller::RefreshLayout() {
    // Pieces are refreshed before the strip is set on its current element again, so that the
    // placement works with their refreshed state.
    ForEachSpawnedElement([](Element& e) { e.Refresh(); });
    SetScrollerAtElement(_currentElementIndex, 0);
}

bool KivoEventsHubSagaMapProceduralVerticalScroller::HoldsLevelBeingUnlocked(const Element& element) const {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapController) return false;
    const KivoEventsHubSagaMapWorldSpaceController& map = *sagaMapConfigData->sagaMapController;
    if (!map.isUnlockNextLevelTransitionInProgress) return false;
    // The displayed level is the one being unlocked: its node, and the node before it whose
    // outgoing path is filled.
    int start = element.currentStartNodeIndex();
    // The end is exclusive. A piece starting at node 10 with 5 items holds 10 to 14. While level
    // 15 is unlocked, nodes 14 and 13 are tested and both are here; for level 16 they are 15 and
    // 14, so this piece and the one holding node 15 both answer true.
    int end = start + element.amountOfItemsInElement();
    auto holds = [&](int nodeIndex) { return start <= nodeIndex && nodeIndex < end; };
    return holds(map.currentDisplayedLevel - 1) || holds(map.currentDisplayedLevel - 2);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::PrepareNewElement(Element& element) {
    element.Init(sagaMapConfigData);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::OnElementPooled(Element& element) { element.ReturnPropsToPool(); }

float KivoEventsHubSagaMapProceduralVerticalScroller::DecorationOffsetOf(Element& element, int nodeIndex) const {
    return element.GetDecorationNodeElementOffset(nodeIndex);
}

int KivoEventsHubSagaMapProceduralVerticalScroller::PlacementLevel() const {
    int level = GetDisplayedLevel() - 1;
    // Clouds hold the placement below their own level: with level 12 displayed the result is 11,
    // but clouds on level 9 bring it down to 8. A cloud level under 1 sets no limit.
    if (clouds && clouds->levelNum() >= 1) level = std::min(level, clouds->levelNum() - 1);
    return level;
}

void KivoEventsHubSagaMapProceduralVerticalScroller::AfterElementsPlaced() {
    float nodeHeight = 0;
    if (clouds && clouds->AttachedNodeWorldHeight(nodeHeight)) {
        // The same sum as the limit in ClampScrollOffset, taken at the scroll rect's y. With y =
        // -5, a node height of 3 and a padding of 2 it is -6, so the placement stands; with y = 4
        // it is 3 and the positions are updated. Without an attached node the update is
        // unconditional.
        float x = _scrollRect.y - nodeHeight + clouds->GetScrollPadding();
        if (x <= 0) return;
    }
    UpdateElementPositions(0, false);
}

float KivoEventsHubSagaMapProceduralVerticalScroller::ClampScrollOffset(float offset, float bottom) const {
    float nodeHeight = 0;
    // The attached node sets a lower bound on the offset. With bottom = -5, a node height of 3 and
    // a padding of 1 the bound is -7: an offset of -9 is raised to -7, while -4 passes unchanged.
    // Without an attached node the offset is returned as it came.
    if (clouds && clouds->AttachedNodeWorldHeight(nodeHeight))
        offset = std::max(offset, bottom - nodeHeight + clouds->GetScrollPadding());
    return offset;
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateActiveParts(Element& element, bool limitLive) {
    int total = totalNumLevels();
    int count = element.amountOfItemsInElement();
    // Everything is switched on first, so a piece that was cut short at the end of the map gets
    // its parts back when it is used elsewhere.
    element.UpdateElementActiveNodes(true, count);
    element.UpdateElementActiveSegments(true, count);
    int highest = element.HighestLevelIndex();
    // Only pieces near or past the last level are cut. With 30 levels and 5 items, a piece whose
    // highest index is 32 holds nodes 28 to 32, so 3 nodes go off. One segment more goes off, 4 in
    // all, because no path leaves the last level. A piece ending exactly at index 29 loses no node
    // and one segment.
    if (limitLive && total - highest - 1 <= count) {
        element.UpdateElementActiveNodes(false, highest + 1 - total);
        element.UpdateElementActiveSegments(false, highest + 2 - total);
    }
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateNodeButtonsOf(Element& element, bool sagaMapShown) {
    element.UpdateLevelNodesButtonType(sagaMapShown);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::OnSagaMapElementsChanged() {
    UpdateLevelMarker();
    UpdateLevelBlocker();
    UpdateClouds();
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdatePropsZoneGuideObjectVisibility(bool visible) {
    ForEachSpawnedElement([visible](Element& e) { e.UpdatePropsZoneGuideObjectVisibility(visible); });
    ForEachElementInPool([visible](Element& e) { e.UpdatePropsZoneGuideObjectVisibility(visible); });
}

void KivoEventsHubSagaMapProceduralVerticalScroller::CreateInputScrollRect(Transform* inputTransform) {
    // A rect that is already set is kept. Otherwise the scene is searched by name, each root and
    // then its descendants, and a node is created only when the search fails; inputTransform
    // matters only in that last case.
    if (!inputRectTransform) {
        Node* found = nullptr;
        if (Scene* scene = node().scene())
            for (Node* root : scene->rootNodes()) {
                found = root->name() == INPUT_SCROLL_RECT_NAME ? root : root->FindDeep(INPUT_SCROLL_RECT_NAME);
                if (found) break;
            }
        if (!found) {
            // The node is created with a RectTransform as its transform type, which the conversion
            // below needs.
            found = Node::Create(INPUT_SCROLL_RECT_NAME, inputTransform ? &inputTransform->node() : nullptr,
                                 &RectTransform::StaticType());
        }
        inputRectTransform = Ref<RectTransform>(found->transformAs<RectTransform>());
    }
    // A node found by name need not carry a RectTransform, so the result is tested before use.
    if (!inputRectTransform) return;
    // Anchors at opposite corners with zero offsets stretch the rect over its whole parent,
    // whatever values a found node came with.
    inputRectTransform->setAnchorMin({0, 0});
    inputRectTransform->setAnchorMax({1, 1});
    inputRectTransform->setOffsetMin({0, 0});
    inputRectTransform->setOffsetMax({0, 0});
    inputRectTransform->setLocalScale(Vector3::one());
    inputRectTransform->setLocalPosition(Vector3::zero());
}
