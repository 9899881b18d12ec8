#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/clouds/KivoEventsHubSagaMapClouds.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/props/KivoSagaMapPropsGroup.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(KivoEventsHubSagaMapProceduralVerticalScroller) {
    using S = KivoEventsHubSagaMapProceduralVerticalScroller;
    r.Field("scrollElementsContainer", &S::scrollElementsContainer);
    r.Field("referenceCamera", &S::referenceCamera);
    r.Field("inputRectTransform", &S::inputRectTransform);
    r.Field("eventTrigger", &S::eventTrigger);
    r.Field("eventTriggerCollider", &S::eventTriggerCollider);
    r.Field("startingScrollElement", &S::startingScrollElement).Required();
    r.Field("scrollElements", &S::scrollElements).Required();
    r.Field("_isInteractable", &S::_isInteractable);
    r.Field("isInfinite", &S::isInfinite);
    r.Field("numOfElementsToSpawn", &S::numOfElementsToSpawn);
    r.Field("scrollMaxSpeed", &S::scrollMaxSpeed);
    r.Field("autoScrollMaxSpeed", &S::autoScrollMaxSpeed);
    r.Field("autoScrollTime", &S::autoScrollTime);
    r.Field("scrollSensitivity", &S::scrollSensitivity);
    r.Field("scrollDeceleration", &S::scrollDeceleration);
    r.Field("minDragDistanceToCancelButtons", &S::minDragDistanceToCancelButtons);
    r.Field("offsetFromTopPhonePortrait", &S::offsetFromTopPhonePortrait);
    r.Field("offsetFromBottomPhonePortrait", &S::offsetFromBottomPhonePortrait);
    r.Field("offsetFromTopPhoneLandscape", &S::offsetFromTopPhoneLandscape);
    r.Field("offsetFromBottomPhoneLandscape", &S::offsetFromBottomPhoneLandscape);
    r.Field("offsetFromTopTabletPortrait", &S::offsetFromTopTabletPortrait);
    r.Field("offsetFromBottomTabletPortrait", &S::offsetFromBottomTabletPortrait);
    r.Field("offsetFromTopTabletLandscape", &S::offsetFromTopTabletLandscape);
    r.Field("offsetFromBottomTabletLandscape", &S::offsetFromBottomTabletLandscape);
    r.Check([](const S& s, auto& problems) {
        if (s.scrollElements.empty()) problems.push_back("scrollElements needs at least one template");
        if (s.numOfElementsToSpawn < 1) problems.push_back("numOfElementsToSpawn must be at least 1");
    });
}

namespace {
// A template's own sizes, read without making an element.
const KivoVerticalScrollerElement& ElementOf(const Shared<Template>& prefab) {
    if (!prefab || prefab->empty()) throw InvalidOperationException("A level map element template is missing");
    auto* element = prefab->root().GetComponent<KivoVerticalScrollerElement>();
    if (!element) throw InvalidOperationException("The template " + prefab->path() + " holds no map element");
    return *element;
}
}  // namespace

// ---- set-up

void KivoEventsHubSagaMapProceduralVerticalScroller::Configure(const Shared<KivoEventsHubSagaMapConfigData>& configData,
                                                               Delegate<void(int)> nodeClicked,
                                                               Transform* inputTransform) {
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
    ForEachSpawnedElement([&](Element& e) { e.SetSagaMapConfigData(configData); });
    ForEachElementInPool([&](Element& e) { e.SetSagaMapConfigData(configData); });
    PrewarmProps();
}

void KivoEventsHubSagaMapProceduralVerticalScroller::PrewarmProps() {
    if (!sagaMapConfigData) return;
    Transform* parent =
        sagaMapConfigData->sagaMapController ? &sagaMapConfigData->sagaMapController->transform() : nullptr;
    // Only live pieces hold props, so a zone template is never wanted by more of them at once.
    KivoSagaMapPropsGroup::PrewarmPools(sagaMapConfigData->GetPropsDefinitionsIfAny(), parent, numOfElementsToSpawn);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateEndingElementIndex() {
    endingElementIndex = GetElementIndexBasedOnNodeIndex(totalNumLevels());
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateScrollRectSize(float offsetFromTop, float offsetFromBottom) {
    if (inputRectTransform) {
        KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*inputRectTransform);
        auto ui = KivoUIManager::instance();
        Camera* uiCamera = ui ? ui->GetUICamera() : nullptr;
        if (uiCamera && referenceCamera)
            _inputRect = RectTransformExtensions::GetWorldSpaceRectRelativeToCamera(*inputRectTransform, *uiCamera,
                                                                                    *referenceCamera);
        else
            _inputRect = RectTransformExtensions::GetWorldSpaceRect(*inputRectTransform);
        if (eventTriggerCollider) eventTriggerCollider->size = {_inputRect.width, _inputRect.height};
        _scrollRect = _inputRect;
    }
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

int KivoEventsHubSagaMapProceduralVerticalScroller::GetStartingNodeIndexBasedOnElementIndex(int elementIndex) const {
    if (elementIndex == startingElementIndex) return elementIndex;
    int m = static_cast<int>(scrollElements.size());
    if (m == 0) return ElementOf(startingScrollElement).amountOfItemsInElement();
    int c = (elementIndex - 1) / m;
    int r = (elementIndex - 1) % m;
    int start = ElementOf(startingScrollElement).amountOfItemsInElement();
    for (int i = 0; i < m; ++i)
        start += ElementOf(scrollElements[static_cast<size_t>(i)]).amountOfItemsInElement() * (i < r ? c + 1 : c);
    return start;
}

int KivoEventsHubSagaMapProceduralVerticalScroller::GetElementIndexBasedOnNodeIndex(int nodeIndex) const {
    if (nodeIndex < ElementOf(startingScrollElement).amountOfItemsInElement()) return 0;
    int m = static_cast<int>(scrollElements.size());
    int lo = 0, hi = 1;
    while (GetStartingNodeIndexBasedOnElementIndex(hi) < nodeIndex) {
        lo = hi;
        hi *= 2;
    }
    int mid = hi / 2;
    while (lo < hi) {
        int start = GetStartingNodeIndexBasedOnElementIndex(mid);
        if (start > nodeIndex) {
            hi = mid - 1;
        } else {
            const Shared<Template>& prefab =
                mid == 0 || m == 0 ? startingScrollElement : scrollElements[static_cast<size_t>(mid % m)];
            if (nodeIndex < start + ElementOf(prefab).amountOfItemsInElement()) return mid;
            lo = mid + 1;
        }
        mid = lo + (hi - lo) / 2;
    }
    return mid;
}

SagaMapNodeLocation KivoEventsHubSagaMapProceduralVerticalScroller::GetNodeLocation(int level) const {
    static constexpr SagaMapNodeLocation sweep[] = {
        SagaMapNodeLocation::Right, SagaMapNodeLocation::CenterRight, SagaMapNodeLocation::CenterLeft,
        SagaMapNodeLocation::Left,  SagaMapNodeLocation::CenterLeft,  SagaMapNodeLocation::CenterRight,
    };
    if (level <= 1) return SagaMapNodeLocation::Center;
    return sweep[(level - 2) % 6];
}

// ---- look-ups

const Shared<Template>& KivoEventsHubSagaMapProceduralVerticalScroller::GetPrefabBasedOnElementIndex(
    int elementIndex) const {
    if (elementIndex == 0 || scrollElements.empty()) return startingScrollElement;
    int m = static_cast<int>(scrollElements.size());
    return scrollElements[static_cast<size_t>(((elementIndex - 1) % m + m) % m)];
}

Ref<KivoEventsHubSagaMapScrollerElement> KivoEventsHubSagaMapProceduralVerticalScroller::GetScrollerElementForNodeIndex(
    int nodeIndex) const {
    for (const Ref<Element>& e : spawnedElements) {
        if (!e) continue;
        int start = e->currentStartNodeIndex();
        if (start <= nodeIndex && nodeIndex < start + e->amountOfItemsInElement()) return e;
    }
    return {};
}

Ref<KivoEventsHubSagaMapLevelNode> KivoEventsHubSagaMapProceduralVerticalScroller::GetNodeForLevel(int level) const {
    Ref<Element> e = GetScrollerElementForNodeIndex(level - 1);
    if (!e) return {};
    return e->GetNode(level - 1);
}

bool KivoEventsHubSagaMapProceduralVerticalScroller::HasReachedLimitNode() const {
    // Every live element's nodes carry its start node index upwards, so the element that holds
    // the last level's node index holds that node.
    int total = totalNumLevels();
    return total >= 1 && static_cast<bool>(GetScrollerElementForNodeIndex(total - 1));
}

bool KivoEventsHubSagaMapProceduralVerticalScroller::IsLastNodeOfSpawnedElementsFinalNode() const {
    if (isInfinite || spawnedElements.empty()) return false;
    const Ref<Element>& last = spawnedElements.back();
    return last->currentStartNodeIndex() + last->amountOfItemsInElement() >= totalNumLevels();
}

void KivoEventsHubSagaMapProceduralVerticalScroller::ForEachSpawnedElement(
    const std::function<void(Element&)>& action) const {
    for (const Ref<Element>& e : std::vector<Ref<Element>>(spawnedElements))
        if (e) action(*e);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::ForEachElementInPool(
    const std::function<void(Element&)>& action) const {
    for (const Ref<Element>& e : std::vector<Ref<Element>>(elementPool))
        if (e) action(*e);
}

Ref<KivoEventsHubSagaMapScrollerElement> KivoEventsHubSagaMapProceduralVerticalScroller::SpawnedWithIndex(
    int elementIndex) const {
    for (const Ref<Element>& e : spawnedElements)
        if (e && e->currentIndex() == elementIndex) return e;
    return {};
}

// ---- margins

float KivoEventsHubSagaMapProceduralVerticalScroller::ConvertCanvasOffsetToWorld(float canvasUnits) const {
    if (!referenceCamera || canvasUnits == 0) return 0;
    auto ui = KivoUIManager::instance();
    float scale = ui ? ui->GetCanvasScaleFactor().y : 1.0f;
    Vector3 bottomCentre{_scrollRect.x + _scrollRect.width / 2, _scrollRect.y, transform().position().z};
    Vector3 screen = referenceCamera->WorldToScreenPoint(bottomCentre);
    Vector3 moved = screen + Vector3{0, canvasUnits * scale, 0};
    Vector3 a = referenceCamera->ScreenToWorldPoint(screen);
    Vector3 b = referenceCamera->ScreenToWorldPoint(moved);
    float d = Vector3::Distance(a, b);
    return canvasUnits < 0 ? -d : d;
}

float KivoEventsHubSagaMapProceduralVerticalScroller::GetOffsetFromTop() const {
    auto ui = KivoUIManager::instance();
    bool tablet = ui && ui->isTablet();
    bool portrait = KivoUIManagerBase::isPortrait();
    float field = tablet ? (portrait ? offsetFromTopTabletPortrait : offsetFromTopTabletLandscape)
                         : (portrait ? offsetFromTopPhonePortrait : offsetFromTopPhoneLandscape);
    return ConvertCanvasOffsetToWorld(field) + ConvertCanvasOffsetToWorld(_customOffsetFromTop);
}

float KivoEventsHubSagaMapProceduralVerticalScroller::GetOffsetFromBottom() const {
    auto ui = KivoUIManager::instance();
    bool tablet = ui && ui->isTablet();
    bool portrait = KivoUIManagerBase::isPortrait();
    float field = tablet ? (portrait ? offsetFromBottomTabletPortrait : offsetFromBottomTabletLandscape)
                         : (portrait ? offsetFromBottomPhonePortrait : offsetFromBottomPhoneLandscape);
    return ConvertCanvasOffsetToWorld(field) + ConvertCanvasOffsetToWorld(_customOffsetFromBottom);
}

float KivoEventsHubSagaMapProceduralVerticalScroller::TopStep(int displayedLevel) const {
    int p = std::max((displayedLevel - 2) % 3, 0);
    float step =
        KivoUIManagerBase::isPortrait() ? FINITE_SAGA_MAP_TOP_OFFSET_PORTRAIT : FINITE_SAGA_MAP_TOP_OFFSET_LANDSCAPE;
    return step * static_cast<float>(std::min(p + 1, 2));
}

// ---- placement

void KivoEventsHubSagaMapProceduralVerticalScroller::SetScrollerAtNodeIndex(int nodeIndex) {
    float offset = 0;
    if (Ref<Element> e = GetScrollerElementForNodeIndex(nodeIndex))
        offset = e->GetDecorationNodeElementOffset(nodeIndex);
    SetScrollerAtElement(GetElementIndexBasedOnNodeIndex(nodeIndex), offset);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::RefreshLayout() {
    ForEachSpawnedElement([](Element& e) { e.Refresh(); });
    SetScrollerAtElement(_currentElementIndex, 0);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::ReturnToPool(const Ref<Element>& element) {
    if (!element) return;
    element->ReturnPropsToPool();
    elementPool.push_back(element);
    element->node().setName("PooledElement (" + element->originalName() + ")");
    element->node().SetActive(false);
    if (pooledElementsContainer) element->transform().SetParent(pooledElementsContainer.get(), false);
}

Ref<KivoEventsHubSagaMapScrollerElement> KivoEventsHubSagaMapProceduralVerticalScroller::GetPooledElement(
    const Shared<Template>& prefab, int elementIndex) {
    const std::string& name = prefab->root().name();
    int candidate = -1;
    for (size_t i = 0; i < elementPool.size(); ++i) {
        const Ref<Element>& e = elementPool[i];
        if (!e || e->originalName() != name) continue;
        candidate = static_cast<int>(i);
        if (e->currentIndex() == elementIndex) break;
    }
    if (candidate >= 0) {
        Ref<Element> taken = elementPool[static_cast<size_t>(candidate)];
        elementPool.erase(elementPool.begin() + candidate);
        taken->node().SetActive(true);
        return taken;
    }
    Transform* parent = scrollElementsContainer ? scrollElementsContainer.get() : &transform();
    Node* made = Instantiate(prefab, &parent->node());
    auto* element = made ? made->GetComponent<Element>() : nullptr;
    if (!element) {
        if (made) Destroy(made);
        throw InvalidOperationException("The template " + prefab->path() + " holds no events-hub map element");
    }
    element->DoFirstUpdate();
    element->Init(sagaMapConfigData);
    element->HookIntoPointerEvents({this, &KivoEventsHubSagaMapProceduralVerticalScroller::OnPointerDown},
                                   {this, &KivoEventsHubSagaMapProceduralVerticalScroller::OnPointerUp},
                                   {this, &KivoEventsHubSagaMapProceduralVerticalScroller::OnDrag}, onNodeClicked);
    return Ref<Element>(element);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::SortSpawned() {
    std::stable_sort(spawnedElements.begin(), spawnedElements.end(), [](const Ref<Element>& a, const Ref<Element>& b) {
        return a->currentIndex() < b->currentIndex();
    });
}

void KivoEventsHubSagaMapProceduralVerticalScroller::RaiseCurrentIndexUpdated(int elementIndex, bool isManualScroll) {
    if (_currentElementIndex == elementIndex) return;
    _currentElementIndex = elementIndex;
    if (OnCurrentIndexUpdatedEvt.empty()) return;
    OnCurrentIndexUpdatedEvt(SpawnedWithIndex(elementIndex), isManualScroll);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::SetScrollerAtElement(int e, float offset) {
    int level = GetDisplayedLevel() - 1;
    if (clouds && clouds->levelNum() >= 1) level = std::min(level, clouds->levelNum() - 1);
    int p = std::max((level - 1) % 3, 0);

    for (const Ref<Element>& live : std::vector<Ref<Element>>(spawnedElements)) ReturnToPool(live);
    spawnedElements.clear();

    float h = 0;
    int k = 0;
    if (e <= startingElementIndex + 1) {
        h = _scrollRect.y + GetOffsetFromBottom() + ElementOf(startingScrollElement).heightFromCenterToBot();
        k = p + 1;
    } else if (!isInfinite && e >= endingElementIndex) {
        float topStep = KivoUIManagerBase::isPortrait() ? FINITE_SAGA_MAP_TOP_OFFSET_PORTRAIT
                                                        : FINITE_SAGA_MAP_TOP_OFFSET_LANDSCAPE;
        h = _scrollRect.y + _scrollRect.height -
            ElementOf(GetPrefabBasedOnElementIndex(endingElementIndex)).heightFromCenterToTop() - GetOffsetFromTop() -
            topStep * static_cast<float>(std::min(p + 1, 2));
        k = 0;
    } else {
        h = 0;
        k = p;
    }
    h -= 1.5f * static_cast<float>(k) + offset;

    int n = numOfElementsToSpawn;
    int count = n / 2;
    if (!isInfinite && e + count >= endingElementIndex)
        count = endingElementIndex - e;
    else if (e + count - n < 1)
        count = n - e - 1;

    int m = static_cast<int>(scrollElements.size());
    if (e >= 0 && n > 0) {
        Ref<Element> first;
        for (int o = e, i = 0; o >= 0 && i < n; ++i) {
            Ref<Element> element = GetPooledElement(GetPrefabBasedOnElementIndex(o), o);
            if (scrollElementsContainer) element->transform().SetParent(scrollElementsContainer.get(), false);
            spawnedElements.push_back(element);
            if (i == 0) first = element;

            float g = 0;
            if (o == 1)
                g = ElementOf(startingScrollElement).distanceToNextElement();
            else if (i > 0 && m > 0)
                g = ElementOf(scrollElements[static_cast<size_t>((o + i - 1) % m)]).distanceToNextElement();

            int next;
            float at;
            if (e == startingElementIndex) {
                at = h + g;
                next = o + 1;
            } else if (!isInfinite && e == endingElementIndex) {
                at = h - g;
                next = o - 1;
            } else if (i > count) {
                at = h - element->distanceToNextElement();
                next = o - 1;
            } else {
                at = h + g;
                next = i == count ? e - 1 : o + 1;
            }
            element->UpdateLocalPosition({0, at, 0});
            h = i == count && e != startingElementIndex && !(!isInfinite && e == endingElementIndex)
                    ? first->transform().localPosition().y
                    : at;

            element->UpdateCurrentIndex(o, isInfinite, GetStartingNodeIndexBasedOnElementIndex(o));
            element->UpdateLevelNodesButtonType(false);
            o = next;
        }
    }

    SortSpawned();
    RaiseCurrentIndexUpdated(e, false);
    OnSagaMapElementsChanged();

    float nodeHeight = 0;
    if (clouds && clouds->AttachedNodeWorldHeight(nodeHeight)) {
        float x = _scrollRect.y - nodeHeight + clouds->GetScrollPadding();
        if (x <= 0) return;
    }
    UpdateElementPositions(0, false);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::UpdateElementPositions(float offset, bool sagaMapShown) {
    float top = _scrollRect.y + _scrollRect.height;
    float bottom = _scrollRect.y;
    float nodeHeight = 0;
    if (clouds && clouds->AttachedNodeWorldHeight(nodeHeight))
        offset = std::max(offset, bottom - nodeHeight + clouds->GetScrollPadding());

    bool draggingUp = offset >= 0;
    Vector3 move = transform().up() * offset;
    float closest = std::numeric_limits<float>::infinity();
    int closestIndex = _currentElementIndex;
    bool needToShift = false;
    int total = totalNumLevels();

    for (size_t i = 0; i < spawnedElements.size(); ++i) {
        Element& element = *spawnedElements[i];
        Vector3 local = element.transform().localPosition() + move;
        element.transform().setLocalPosition(local);

        bool limitLive = HasReachedLimitNode();
        int count = element.amountOfItemsInElement();
        element.UpdateElementActiveNodes(true, count);
        element.UpdateElementActiveSegments(true, count);
        int highest = element.HighestLevelIndex();
        if (limitLive && total - highest - 1 <= count) {
            element.UpdateElementActiveNodes(false, highest + 1 - total);
            element.UpdateElementActiveSegments(false, highest + 2 - total);
        }

        if ((draggingUp && local.y - element.heightFromCenterToBot() > top) ||
            (!draggingUp && !limitLive && local.y + element.heightFromCenterToTop() < bottom))
            needToShift = draggingUp ? spawnedElements.front()->currentIndex() != 0
                                     : isInfinite || !IsLastNodeOfSpawnedElementsFinalNode();

        float distance = local.x * local.x + local.y * local.y + local.z * local.z;
        if (distance < closest) {
            closest = distance;
            closestIndex = element.currentIndex();
        }
        element.UpdateLevelNodesButtonType(sagaMapShown);
    }

    RaiseCurrentIndexUpdated(closestIndex, true);
    if (needToShift && !spawnedElements.empty()) {
        const Ref<Element>& leaving = draggingUp ? spawnedElements.back() : spawnedElements.front();
        // The unlock fills the previous level's path and lands on the new node after its scroll; an
        // element that just left the view may still hold one of them, so it waits until the unlock ends.
        if (!HoldsLevelBeingUnlocked(*leaving)) ShiftElement(leaving, draggingUp);
    }
}

bool KivoEventsHubSagaMapProceduralVerticalScroller::HoldsLevelBeingUnlocked(const Element& element) const {
    if (!sagaMapConfigData || !sagaMapConfigData->sagaMapController) return false;
    const KivoEventsHubSagaMapWorldSpaceController& map = *sagaMapConfigData->sagaMapController;
    if (!map.isUnlockNextLevelTransitionInProgress) return false;
    // The displayed level is the one being unlocked: its node, and the node before it whose
    // outgoing path is filled.
    int start = element.currentStartNodeIndex();
    int end = start + element.amountOfItemsInElement();
    auto holds = [&](int nodeIndex) { return start <= nodeIndex && nodeIndex < end; };
    return holds(map.currentDisplayedLevel - 1) || holds(map.currentDisplayedLevel - 2);
}

void KivoEventsHubSagaMapProceduralVerticalScroller::ShiftElement(const Ref<Element>& element, bool draggingUp) {
    if (!element) return;
    Ref<Element> leaving = element;
    ReturnToPool(leaving);
    std::erase(spawnedElements, leaving);

    // With a single live element the one that left is its own neighbour.
    Ref<Element> neighbour =
        spawnedElements.empty() ? leaving : (draggingUp ? spawnedElements.front() : spawnedElements.back());
    int n = draggingUp ? neighbour->currentIndex() - 1 : neighbour->currentIndex() + 1;
    Ref<Element> made;
    int start = 0;
    if (n != 0) {
        int m = static_cast<int>(scrollElements.size());
        made = GetPooledElement(scrollElements[static_cast<size_t>(((n - 1) % m + m) % m)], n);
        int firstStart = spawnedElements.empty() ? neighbour->currentStartNodeIndex()
                                                 : spawnedElements.front()->currentStartNodeIndex();
        start = draggingUp ? firstStart - made->amountOfItemsInElement()
                           : neighbour->currentStartNodeIndex() + made->amountOfItemsInElement();
    } else {
        made = GetPooledElement(startingScrollElement, 0);
        start = 0;
    }
    made->UpdateCurrentIndex(n, isInfinite, start);
    if (scrollElementsContainer) made->transform().SetParent(scrollElementsContainer.get(), false);
    float step = draggingUp ? -made->distanceToNextElement() : neighbour->distanceToNextElement();
    made->UpdateLocalPosition(neighbour->transform().localPosition() + Vector3::up() * step);
    spawnedElements.push_back(made);
    SortSpawned();
    OnSagaMapElementsChanged();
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
