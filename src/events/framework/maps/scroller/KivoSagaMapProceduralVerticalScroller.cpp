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
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoSagaMapScrollerElement.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(KivoSagaMapProceduralVerticalScroller) {
    using S = KivoSagaMapProceduralVerticalScroller;
    r.Field("scrollElementsContainer", &S::scrollElementsContainer);
    r.Field("referenceCamera", &S::referenceCamera);
    r.Field("inputRectTransform", &S::inputRectTransform);
    r.Field("eventTrigger", &S::eventTrigger);
    r.Field("eventTriggerCollider", &S::eventTriggerCollider);
    r.Field("scrollViewRectTransform", &S::scrollViewRectTransform);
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

void KivoSagaMapProceduralVerticalScroller::Configure(Delegate<void(int)> nodeClicked) {
    onNodeClicked = std::move(nodeClicked);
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
    endingElementIndex = GetElementIndexBasedOnNodeIndex(maxNodeCount);
}

void KivoSagaMapProceduralVerticalScroller::RefreshAllElementsThemedVisuals() {
    auto refresh = [](Element& e) {
        if (auto* weekly = CastComponent<KivoSagaMapScrollerElement>(&e)) {
            weekly->RefreshAllNodeButtonState();
            weekly->RefreshPathColors();
        }
    };
    ForEachElementInPool(refresh);
    ForEachSpawnedElement(refresh);
}

void KivoSagaMapProceduralVerticalScroller::UpdateScrollRectSize(float offsetFromTop, float offsetFromBottom) {
    if (scrollViewRectTransform) {
        auto ui = KivoUIManager::instance();
        Camera* uiCamera = ui ? ui->GetUICamera() : nullptr;
        if (uiCamera && referenceCamera)
            _scrollRect = RectTransformExtensions::GetWorldSpaceRectRelativeToCamera(*scrollViewRectTransform,
                                                                                     *uiCamera, *referenceCamera);
        else
            _scrollRect = RectTransformExtensions::GetWorldSpaceRect(*scrollViewRectTransform);
    }
    _customOffsetFromTop = offsetFromTop;
    _customOffsetFromBottom = offsetFromBottom;
}

std::vector<int> KivoSagaMapProceduralVerticalScroller::GetListOfDecorationLevels() const {
    KivoSagaMapWorldSpaceController* map = KivoSagaMapWorldSpaceController::Of(*this);
    return map ? map->GetSagaMapDecorationLevelConfig() : std::vector<int>{};
}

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
    int end = start + element.amountOfItemsInElement();
    auto holds = [&](int nodeIndex) { return start <= nodeIndex && nodeIndex < end; };
    return holds(map->currentLevel - 1) || holds(map->currentLevel - 2);
}

// ---- index mapping

int KivoSagaMapProceduralVerticalScroller::GetStartingNodeIndexBasedOnElementIndex(int elementIndex) const {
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

int KivoSagaMapProceduralVerticalScroller::GetElementIndexBasedOnNodeIndex(int nodeIndex) const {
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

// ---- look-ups

const Shared<Template>& KivoSagaMapProceduralVerticalScroller::GetPrefabBasedOnElementIndex(int elementIndex) const {
    if (elementIndex == 0 || scrollElements.empty()) return startingScrollElement;
    int m = static_cast<int>(scrollElements.size());
    return scrollElements[static_cast<size_t>(((elementIndex - 1) % m + m) % m)];
}

Ref<KivoVerticalScrollerElement> KivoSagaMapProceduralVerticalScroller::GetScrollerElementForNodeIndex(
    int nodeIndex) const {
    for (const Ref<Element>& e : spawnedElements) {
        if (!e) continue;
        int start = e->currentStartNodeIndex();
        if (start <= nodeIndex && nodeIndex < start + e->amountOfItemsInElement()) return e;
    }
    return {};
}

Ref<KivoSagaMapLevelNode> KivoSagaMapProceduralVerticalScroller::GetNodeForLevel(int level) const {
    Ref<Element> e = GetScrollerElementForNodeIndex(level - 1);
    auto* weekly = e ? CastComponent<KivoSagaMapScrollerElement>(e.get()) : nullptr;
    if (!weekly) return {};
    return weekly->GetNode(level - 1);
}

bool KivoSagaMapProceduralVerticalScroller::HasReachedLimitNode() const {
    // Every live element's nodes carry its start node index upwards, so the element that holds
    // the last level's node index holds that node.
    int total = totalNumLevels();
    return total >= 1 && static_cast<bool>(GetScrollerElementForNodeIndex(total - 1));
}

bool KivoSagaMapProceduralVerticalScroller::IsLastNodeOfSpawnedElementsFinalNode() const {
    if (isInfinite || spawnedElements.empty()) return false;
    const Ref<Element>& last = spawnedElements.back();
    return last->currentStartNodeIndex() + last->amountOfItemsInElement() >= totalNumLevels();
}

void KivoSagaMapProceduralVerticalScroller::ForEachSpawnedElement(const std::function<void(Element&)>& action) const {
    for (const Ref<Element>& e : std::vector<Ref<Element>>(spawnedElements))
        if (e) action(*e);
}

void KivoSagaMapProceduralVerticalScroller::ForEachElementInPool(const std::function<void(Element&)>& action) const {
    for (const Ref<Element>& e : std::vector<Ref<Element>>(elementPool))
        if (e) action(*e);
}

Ref<KivoVerticalScrollerElement> KivoSagaMapProceduralVerticalScroller::SpawnedWithIndex(int elementIndex) const {
    for (const Ref<Element>& e : spawnedElements)
        if (e && e->currentIndex() == elementIndex) return e;
    return {};
}

// ---- margins

float KivoSagaMapProceduralVerticalScroller::ConvertCanvasOffsetToWorld(float canvasUnits) const {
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

float KivoSagaMapProceduralVerticalScroller::GetOffsetFromTop() const {
    auto ui = KivoUIManager::instance();
    bool tablet = ui && ui->isTablet();
    bool portrait = KivoUIManagerBase::isPortrait();
    float field = tablet ? (portrait ? offsetFromTopTabletPortrait : offsetFromTopTabletLandscape)
                         : (portrait ? offsetFromTopPhonePortrait : offsetFromTopPhoneLandscape);
    return ConvertCanvasOffsetToWorld(field) + ConvertCanvasOffsetToWorld(_customOffsetFromTop);
}

float KivoSagaMapProceduralVerticalScroller::GetOffsetFromBottom() const {
    auto ui = KivoUIManager::instance();
    bool tablet = ui && ui->isTablet();
    bool portrait = KivoUIManagerBase::isPortrait();
    float field = tablet ? (portrait ? offsetFromBottomTabletPortrait : offsetFromBottomTabletLandscape)
                         : (portrait ? offsetFromBottomPhonePortrait : offsetFromBottomPhoneLandscape);
    return ConvertCanvasOffsetToWorld(field) + ConvertCanvasOffsetToWorld(_customOffsetFromBottom);
}

float KivoSagaMapProceduralVerticalScroller::TopStep(int displayedLevel) const {
    int p = std::max((displayedLevel - 2) % 3, 0);
    float step =
        KivoUIManagerBase::isPortrait() ? FINITE_SAGA_MAP_TOP_OFFSET_PORTRAIT : FINITE_SAGA_MAP_TOP_OFFSET_LANDSCAPE;
    return step * static_cast<float>(std::min(p + 1, 2));
}

// ---- placement

void KivoSagaMapProceduralVerticalScroller::SetScrollerAtNodeIndex(int nodeIndex) {
    float offset = 0;
    if (Ref<Element> e = GetScrollerElementForNodeIndex(nodeIndex))
        if (auto* weekly = CastComponent<KivoSagaMapScrollerElement>(e.get()))
            offset = weekly->GetDecorationNodeElementOffset(nodeIndex);
    SetScrollerAtElement(GetElementIndexBasedOnNodeIndex(nodeIndex), offset);
}

void KivoSagaMapProceduralVerticalScroller::Refresh() {
    ForEachSpawnedElement([](Element& e) { e.Refresh(); });
    SetScrollerAtElement(_currentElementIndex, 0);
    UpdateLevelMarker();
    UpdateLevelBlocker();
}

void KivoSagaMapProceduralVerticalScroller::ReturnToPool(const Ref<Element>& element) {
    if (!element) return;
    elementPool.push_back(element);
    element->node().setName("PooledElement (" + element->originalName() + ")");
    element->node().SetActive(false);
    if (pooledElementsContainer) element->transform().SetParent(pooledElementsContainer.get(), false);
}

Ref<KivoVerticalScrollerElement> KivoSagaMapProceduralVerticalScroller::GetPooledElement(const Shared<Template>& prefab,
                                                                                         int elementIndex) {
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
        throw InvalidOperationException("The template " + prefab->path() + " holds no map element");
    }
    element->DoFirstUpdate();
    element->HookIntoPointerEvents({this, &KivoSagaMapProceduralVerticalScroller::OnPointerDown},
                                   {this, &KivoSagaMapProceduralVerticalScroller::OnPointerUp},
                                   {this, &KivoSagaMapProceduralVerticalScroller::OnDrag}, onNodeClicked);
    return Ref<Element>(element);
}

void KivoSagaMapProceduralVerticalScroller::SortSpawned() {
    std::stable_sort(spawnedElements.begin(), spawnedElements.end(), [](const Ref<Element>& a, const Ref<Element>& b) {
        return a->currentIndex() < b->currentIndex();
    });
}

void KivoSagaMapProceduralVerticalScroller::RaiseCurrentIndexUpdated(int elementIndex, bool isManualScroll) {
    if (_currentElementIndex == elementIndex) return;
    _currentElementIndex = elementIndex;
    if (OnCurrentIndexUpdatedEvt.empty()) return;
    OnCurrentIndexUpdatedEvt(SpawnedWithIndex(elementIndex), isManualScroll);
}

void KivoSagaMapProceduralVerticalScroller::SetScrollerAtElement(int e, float offset) {
    int level = GetDisplayedLevel() - 1;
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
            UpdateNodeButtonsOf(*element, false);
            o = next;
        }
    }

    SortSpawned();
    RaiseCurrentIndexUpdated(e, false);
    OnSagaMapElementsChanged();
}

void KivoSagaMapProceduralVerticalScroller::UpdateElementPositions(float offset, bool sagaMapShown) {
    float top = _scrollRect.y + _scrollRect.height;
    float bottom = _scrollRect.y;
    bool draggingUp = dragOffset >= 0;
    Vector3 move = transform().up() * offset;
    float closest = std::numeric_limits<float>::infinity();
    int closestIndex = _currentElementIndex;
    bool needToShift = false;

    for (size_t i = 0; i < spawnedElements.size(); ++i) {
        Element& element = *spawnedElements[i];
        Vector3 local = element.transform().localPosition() + move;
        element.transform().setLocalPosition(local);

        bool limitLive = HasReachedLimitNode();
        auto* weekly = CastComponent<KivoSagaMapScrollerElement>(&element);
        if (!weekly) {
            KivoLogger::LogErrorFormatAsException("{0} is not type KivoSagaMapScrollerElement", element.node().name());
        } else {
            int count = element.amountOfItemsInElement();
            int highest = weekly->HighestLevelIndex();
            if (limitLive) {
                weekly->UpdateElementActiveNodes(false, highest - maxNodeCount + 1);
                weekly->UpdateElementActiveSegments(false, highest - maxNodeCount + 2);
            } else {
                weekly->UpdateElementActiveNodes(true, count);
                weekly->UpdateElementActiveSegments(true, count);
            }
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
        UpdateNodeButtonsOf(element, sagaMapShown);
    }

    RaiseCurrentIndexUpdated(closestIndex, true);
    if (needToShift && !spawnedElements.empty()) {
        const Ref<Element>& leaving = draggingUp ? spawnedElements.back() : spawnedElements.front();
        // The unlock fills the previous level's path and lands on the new node after its scroll; an
        // element that just left the view may still hold one of them, so it waits until the unlock ends.
        if (!HoldsLevelBeingUnlocked(*leaving)) ShiftElement(leaving, draggingUp);
    }
}

void KivoSagaMapProceduralVerticalScroller::ShiftElement(const Ref<Element>& element, bool draggingUp) {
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

void KivoSagaMapProceduralVerticalScroller::OnSagaMapElementsChanged() {
    UpdateLevelMarker();
    UpdateLevelBlocker();
}
