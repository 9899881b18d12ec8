// The bodies of the strip both level maps share; included by the two strips' own sources, which
// instantiate it.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Exception.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/scroller/KivoSagaMapVerticalStrip.h"
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"
#include "ui/manager/KivoUIManager.h"

namespace kivo_saga_map_strip {
// World units between two nodes of an element.
constexpr float NODE_STEP = 1.5f;

// A template's own sizes, read without making an element.
inline const KivoVerticalScrollerElement& ElementOf(const Shared<Template>& prefab) {
    // A missing link or an empty template throws here, so callers can use the returned reference
    // without a null check. It points into the template itself, not into a spawned element, and is
    // good for reading sizes.
    if (!prefab || prefab->empty()) throw InvalidOperationException("A level map element template is missing");
    auto* element = prefab->root().GetComponent<KivoVerticalScrollerElement>();
    if (!element) throw InvalidOperationException("The template " + prefab->path() + " holds no map element");
    return *element;
}

// The strip's scene links, which come first in a strip's fields.
template <class S>
void ReflectSceneLinks(Reflector<S>& r) {
    r.Field("scrollElementsContainer", &S::scrollElementsContainer);
    r.Field("referenceCamera", &S::referenceCamera);
    r.Field("inputRectTransform", &S::inputRectTransform);
    r.Field("eventTrigger", &S::eventTrigger);
    r.Field("eventTriggerCollider", &S::eventTriggerCollider);
}

// The strip's pieces and motion, with the checks its index mapping needs.
template <class S>
void ReflectPiecesAndMotion(Reflector<S>& r) {
    // Both template fields are required because the index mapping reads their sizes through
    // ElementOf, which throws on a missing template.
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
    // Elements above the starting one pick their template by a remainder over
    // scrollElements.size(), so the list must not be empty. PlaceAtElement lays out nothing when
    // the spawn count is below 1.
    r.Check([](const S& s, auto& problems) {
        if (s.scrollElements.empty()) problems.push_back("scrollElements needs at least one template");
        if (s.numOfElementsToSpawn < 1) problems.push_back("numOfElementsToSpawn must be at least 1");
    });
}
}  // namespace kivo_saga_map_strip

// Gives the node index at which an element begins, computed from template sizes alone, so the
// element need not be live. The starting element comes first, then the templates of scrollElements
// repeat in order. With a starting element of 5 nodes and templates of 3 and 4, elements 1 to 4
// start at 5, 8, 12 and 15.
template <class Self, class ElementType>
int KivoSagaMapVerticalStrip<Self, ElementType>::GetStartingNodeIndexBasedOnElementIndex(int elementIndex) const {
    if (elementIndex == startingElementIndex) return elementIndex;
    int m = static_cast<int>(scrollElements.size());
    // Without repeating templates there is nothing to cycle through, and the divisions by m below
    // must not be reached.
    if (m == 0) return kivo_saga_map_strip::ElementOf(startingScrollElement).amountOfItemsInElement();
    // c counts the full rounds of templates below this element and r the templates used once more
    // in the unfinished round. For element 4 with two templates, c = 1 and r = 1, so the first
    // template counts twice and the second once: 5 + 3 * 2 + 4 * 1 = 15.
    int c = (elementIndex - 1) / m;
    int r = (elementIndex - 1) % m;
    int start = kivo_saga_map_strip::ElementOf(startingScrollElement).amountOfItemsInElement();
    for (int i = 0; i < m; ++i)
        start += kivo_saga_map_strip::ElementOf(scrollElements[static_cast<size_t>(i)]).amountOfItemsInElement() *
                 (i < r ? c + 1 : c);
    return start;
}

// Inverts GetStartingNodeIndexBasedOnElementIndex by search, since templates may differ in size
// and no plain division works. It doubles an upper bound until it starts at or past the node, then
// halves the range. Each probe sums over all templates, so the cost is the template count times
// the logarithm of the result.
template <class Self, class ElementType>
int KivoSagaMapVerticalStrip<Self, ElementType>::GetElementIndexBasedOnNodeIndex(int nodeIndex) const {
    if (nodeIndex < kivo_saga_map_strip::ElementOf(startingScrollElement).amountOfItemsInElement()) return 0;
    int m = static_cast<int>(scrollElements.size());
    int lo = 0, hi = 1;
    // With element starts 5, 8, 12, 15 and so on, node 16 passes hi = 1, 2 and 4 and stops at hi =
    // 8, which starts at 29; lo is then 4, the last bound known to start below the node.
    while (GetStartingNodeIndexBasedOnElementIndex(hi) < nodeIndex) {
        lo = hi;
        hi *= 2;
    }
    // After the doubling, hi / 2 equals lo, so the first probe is the lower bound itself.
    int mid = hi / 2;
    while (lo < hi) {
        int start = GetStartingNodeIndexBasedOnElementIndex(mid);
        // Starts do not fall as the element index grows, so if mid starts past the node, so does
        // every element above it.
        if (start > nodeIndex) {
            hi = mid - 1;
        } else {
            const Shared<Template>& prefab =
                mid == 0 || m == 0 ? startingScrollElement : scrollElements[static_cast<size_t>(mid % m)];
            if (nodeIndex < start + kivo_saga_map_strip::ElementOf(prefab).amountOfItemsInElement()) return mid;
            lo = mid + 1;
        }
        // Written as an offset from lo so that the sum of two large bounds cannot overflow.
        mid = lo + (hi - lo) / 2;
    }
    return mid;
}

// Element 0 is the starting template and the others cycle through scrollElements, so with three
// templates element 4 uses entry 0 again. An empty list falls back to the starting template. The
// reference is to the strip's own field, not to a copy.
template <class Self, class ElementType>
const Shared<Template>& KivoSagaMapVerticalStrip<Self, ElementType>::GetPrefabBasedOnElementIndex(
    int elementIndex) const {
    if (elementIndex == 0 || scrollElements.empty()) return startingScrollElement;
    int m = static_cast<int>(scrollElements.size());
    // The remainder of a negative number is negative in C++, so m is added and the remainder taken
    // again. With m = 3, index -1 gives (-2 + 3) % 3 = 1, a valid entry.
    return scrollElements[static_cast<size_t>(((elementIndex - 1) % m + m) % m)];
}

// Searches live elements only, by the half-open range from an element's start up to start plus its
// node count. The result is empty when the node is not spawned, so callers must test it. It relies
// on UpdateCurrentIndex having given each element its start.
template <class Self, class ElementType>
Ref<ElementType> KivoSagaMapVerticalStrip<Self, ElementType>::GetScrollerElementForNodeIndex(int nodeIndex) const {
    for (const Ref<Element>& e : spawnedElements) {
        if (!e) continue;
        int start = e->currentStartNodeIndex();
        if (start <= nodeIndex && nodeIndex < start + e->amountOfItemsInElement()) return e;
    }
    return {};
}

template <class Self, class ElementType>
bool KivoSagaMapVerticalStrip<Self, ElementType>::HasReachedLimitNode() const {
    // Every live element's nodes carry its start node index upwards, so the element that holds
    // the last level's node index holds that node.
    int total = self().totalNumLevels();
    // Levels count from 1 and node indices from 0, so level 20 is node 19. With no levels the
    // lookup of -1 is skipped.
    return total >= 1 && static_cast<bool>(GetScrollerElementForNodeIndex(total - 1));
}

// Unlike HasReachedLimitNode, this also holds when the topmost element lies wholly past the last
// level, because it compares the element's end. With 20 levels, an element of 4 nodes starting at
// 18 ends at 22 and qualifies. It reads the back of spawnedElements and so needs the list sorted.
template <class Self, class ElementType>
bool KivoSagaMapVerticalStrip<Self, ElementType>::IsLastNodeOfSpawnedElementsFinalNode() const {
    if (isInfinite || spawnedElements.empty()) return false;
    const Ref<Element>& last = spawnedElements.back();
    return last->currentStartNodeIndex() + last->amountOfItemsInElement() >= self().totalNumLevels();
}

// Loops over a copy of the list, so the action may spawn, pool or reorder elements without
// invalidating the loop. Empty references are skipped.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::ForEachSpawnedElement(
    const std::function<void(Element&)>& action) const {
    for (const Ref<Element>& e : std::vector<Ref<Element>>(spawnedElements))
        if (e) action(*e);
}

// Visits the pooled elements under the same copy rule, so the action may take elements out of the
// pool.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::ForEachElementInPool(
    const std::function<void(Element&)>& action) const {
    for (const Ref<Element>& e : std::vector<Ref<Element>>(elementPool))
        if (e) action(*e);
}

// Returns an empty reference when no live element carries the index; RaiseCurrentIndexUpdated
// passes that result on to its listeners as it is.
template <class Self, class ElementType>
Ref<ElementType> KivoSagaMapVerticalStrip<Self, ElementType>::SpawnedWithIndex(int elementIndex) const {
    for (const Ref<Element>& e : spawnedElements)
        if (e && e->currentIndex() == elementIndex) return e;
    return {};
}

// Turns a canvas length into a world length by projecting the bottom centre of the scroll
// rectangle to the screen, shifting it by the scaled amount, and measuring between the two points
// brought back to the world. Without a camera, or for a length of zero, the result is 0.
template <class Self, class ElementType>
float KivoSagaMapVerticalStrip<Self, ElementType>::ConvertCanvasOffsetToWorld(float canvasUnits) const {
    if (!referenceCamera || canvasUnits == 0) return 0;
    auto ui = KivoUIManager::instance();
    // With no UI manager a canvas unit counts as one screen pixel.
    float scale = ui ? ui->GetCanvasScaleFactor().y : 1.0f;
    Vector3 bottomCentre{_scrollRect.x + _scrollRect.width / 2, _scrollRect.y, transform().position().z};
    Vector3 screen = referenceCamera->WorldToScreenPoint(bottomCentre);
    Vector3 moved = screen + Vector3{0, canvasUnits * scale, 0};
    Vector3 a = referenceCamera->ScreenToWorldPoint(screen);
    Vector3 b = referenceCamera->ScreenToWorldPoint(moved);
    float d = Vector3::Distance(a, b);
    // A distance carries no sign, so the sign of the input is put back. At scale 2, -40 units
    // shift the point 80 pixels down, and if that spans 0.8 world units the result is -0.8.
    return canvasUnits < 0 ? -d : d;
}

// Picks one of four margins by device class and orientation, then adds the custom margin, both in
// world units. It is worked out on each call, so a rotation takes effect at the next placement or
// drag. Without a UI manager the phone values apply.
template <class Self, class ElementType>
float KivoSagaMapVerticalStrip<Self, ElementType>::GetOffsetFromTop() const {
    auto ui = KivoUIManager::instance();
    bool tablet = ui && ui->isTablet();
    bool portrait = KivoUIManagerBase::isPortrait();
    float field = tablet ? (portrait ? offsetFromTopTabletPortrait : offsetFromTopTabletLandscape)
                         : (portrait ? offsetFromTopPhonePortrait : offsetFromTopPhoneLandscape);
    return ConvertCanvasOffsetToWorld(field) + ConvertCanvasOffsetToWorld(_customOffsetFromTop);
}

// The lower counterpart of GetOffsetFromTop, with the same choice of field and the same custom
// addition.
template <class Self, class ElementType>
float KivoSagaMapVerticalStrip<Self, ElementType>::GetOffsetFromBottom() const {
    auto ui = KivoUIManager::instance();
    bool tablet = ui && ui->isTablet();
    bool portrait = KivoUIManagerBase::isPortrait();
    float field = tablet ? (portrait ? offsetFromBottomTabletPortrait : offsetFromBottomTabletLandscape)
                         : (portrait ? offsetFromBottomPhonePortrait : offsetFromBottomPhoneLandscape);
    return ConvertCanvasOffsetToWorld(field) + ConvertCanvasOffsetToWorld(_customOffsetFromBottom);
}

// Extra gap under the top margin, one or two steps in a cycle of three levels. Levels 1 and 2 give
// one step, levels 3 and 4 give two because p + 1 is capped at 2, and level 5 gives one again. The
// outer max covers level 1, where the remainder is -1.
template <class Self, class ElementType>
float KivoSagaMapVerticalStrip<Self, ElementType>::TopStep(int displayedLevel) const {
    int p = std::max((displayedLevel - 2) % 3, 0);
    float step =
        KivoUIManagerBase::isPortrait() ? FINITE_SAGA_MAP_TOP_OFFSET_PORTRAIT : FINITE_SAGA_MAP_TOP_OFFSET_LANDSCAPE;
    return step * static_cast<float>(std::min(p + 1, 2));
}

// The lowest height the last level may sink to: one node step above the bottom margin. With the
// rectangle's y at -8 and a margin of 1, that is -8 + 1 + 1.5 = -5.5.
template <class Self, class ElementType>
float KivoSagaMapVerticalStrip<Self, ElementType>::LastLevelFloor() const {
    return _scrollRect.y + GetOffsetFromBottom() + kivo_saga_map_strip::NODE_STEP;
}

// Signed distance from the last level to where a drag stops it. A negative result is how far the
// strip may still come down; a positive one is how far it must be lifted. With the rectangle from
// -8 to 8, a top margin of 1 and the last level at 7, the room is 8 - 1 - 1.5 - 7 = -1.5.
template <class Self, class ElementType>
float KivoSagaMapVerticalStrip<Self, ElementType>::TopRoom(float lastLevel) const {
    float room = _scrollRect.y + _scrollRect.height - GetOffsetFromTop() - kivo_saga_map_strip::NODE_STEP - lastLevel;
    // A map short enough to fit may still come down to its bottom margin.
    if (!spawnedElements.empty() && spawnedElements.front()->currentIndex() == startingElementIndex) {
        // The smaller value wins, so this can only allow more downward travel. If the first
        // element's bottom is at -5 and the bottom margin at -7, that distance is -2, and a room
        // of -1.5 becomes -2.
        const Ref<Element>& first = spawnedElements.front();
        const float bottom = first->transform().localPosition().y - first->heightFromCenterToBot();
        room = std::min(room, _scrollRect.y + GetOffsetFromBottom() - bottom);
    }
    // Whatever the margins allow, the last level is kept from going under LastLevelFloor.
    return std::max(room, LastLevelFloor() - lastLevel);
}

// Writes the last level's height and returns true only when the map is finite and that level's
// node is live. Otherwise height is left untouched, so callers must test the result before using
// it.
template <class Self, class ElementType>
bool KivoSagaMapVerticalStrip<Self, ElementType>::LastLevelHeight(float& height) const {
    const int total = self().totalNumLevels();
    if (isInfinite || total < 1) return false;
    Ref<Element> element = GetScrollerElementForNodeIndex(total - 1);
    auto last = self().GetNodeForLevel(total);
    if (!element || !last) return false;
    const Transform* parent = element->transform().parent();
    const Vector3 at = last->transform().position();
    // The height is needed in the space of the elements' local positions, which is what it is
    // compared with, so the world position goes through the element's parent. Without a parent,
    // world and local space are the same.
    height = parent ? parent->InverseTransformPoint(at).y : at.y;
    return true;
}

// The decoration offset is read from the live element first, because PlaceAtElement sends every
// live element to the pool. A node that is not live yet gets offset 0.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::SetScrollerAtNodeIndex(int nodeIndex) {
    float offset = 0;
    if (Ref<Element> e = GetScrollerElementForNodeIndex(nodeIndex)) offset = self().DecorationOffsetOf(*e, nodeIndex);
    PlaceAtElement(GetElementIndexBasedOnNodeIndex(nodeIndex), offset, nodeIndex);
}

// Deactivates an element and stores it for reuse. It does not take the element out of
// spawnedElements, so each caller must do that itself. The hook runs first, while the element is
// still active and under its old parent.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::ReturnToPool(const Ref<Element>& element) {
    if (!element) return;
    self().OnElementPooled(*element);
    elementPool.push_back(element);
    // Renaming the node does not affect reuse, since GetPooledElement matches on originalName.
    element->node().setName("PooledElement (" + element->originalName() + ")");
    element->node().SetActive(false);
    if (pooledElementsContainer) element->transform().SetParent(pooledElementsContainer.get(), false);
}

// Reuses a pooled element made from the same template or instantiates a new one. A reused element
// still carries its former index and position, so callers follow with UpdateCurrentIndex and
// UpdateLocalPosition. Templates are told apart by root name, so two with the same name share
// their pooled elements.
template <class Self, class ElementType>
Ref<ElementType> KivoSagaMapVerticalStrip<Self, ElementType>::GetPooledElement(const Shared<Template>& prefab,
                                                                               int elementIndex) {
    const std::string& name = prefab->root().name();
    int candidate = -1;
    for (size_t i = 0; i < elementPool.size(); ++i) {
        const Ref<Element>& e = elementPool[i];
        if (!e || e->originalName() != name) continue;
        candidate = static_cast<int>(i);
        // An element that last showed this very index is preferred and ends the search; failing
        // that, the last one with a matching name is taken.
        if (e->currentIndex() == elementIndex) break;
    }
    if (candidate >= 0) {
        // The reference is copied out before the erase, which shifts or destroys the slot it was
        // stored in.
        Ref<Element> taken = elementPool[static_cast<size_t>(candidate)];
        elementPool.erase(elementPool.begin() + candidate);
        taken->node().SetActive(true);
        return taken;
    }
    Transform* parent = scrollElementsContainer ? scrollElementsContainer.get() : &transform();
    Node* made = Instantiate(prefab, &parent->node());
    auto* element = made ? made->GetComponent<Element>() : nullptr;
    if (!element) {
        // The instance was already added to the scene, so it is destroyed before the exception
        // leaves the method.
        if (made) Destroy(made);
        throw InvalidOperationException("The template " + prefab->path() + " holds no " + self().ElementKind());
    }
    // Set-up and pointer hooks happen once, at creation. Reused elements return above without
    // passing here, so their listeners are not added a second time.
    element->DoFirstUpdate();
    self().PrepareNewElement(*element);
    element->HookIntoPointerEvents({this, &KivoSagaMapVerticalStrip<Self, ElementType>::OnPointerDown},
                                   {this, &KivoSagaMapVerticalStrip<Self, ElementType>::OnPointerUp},
                                   {this, &KivoSagaMapVerticalStrip<Self, ElementType>::OnDrag}, onNodeClicked);
    return Ref<Element>(element);
}

// Puts the lowest element index at the front and the highest at the back. The scroll limits and
// ShiftElement read the two ends on that assumption, so this must run after each insertion. The
// comparison dereferences both entries, so the list must hold no empty references.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::SortSpawned() {
    std::stable_sort(spawnedElements.begin(), spawnedElements.end(), [](const Ref<Element>& a, const Ref<Element>& b) {
        return a->currentIndex() < b->currentIndex();
    });
}

// Tells listeners about a change of the current element and stays silent when the index is the
// same. PlaceAtElement passes false for isManualScroll and UpdateElementPositions passes true, so
// steps of an automatic scroll also report true.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::RaiseCurrentIndexUpdated(int elementIndex, bool isManualScroll) {
    if (_currentElementIndex == elementIndex) return;
    // Stored before the event is raised, so a listener that asks for the current index gets the
    // new one.
    _currentElementIndex = elementIndex;
    if (OnCurrentIndexUpdatedEvt.empty()) return;
    OnCurrentIndexUpdatedEvt(SpawnedWithIndex(elementIndex), isManualScroll);
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::SetScrollerAtElement(int e, float offset) {
    // With the largest int as shown node, the minimum taken in PlaceAtElement comes down to the
    // displayed level.
    PlaceAtElement(e, offset, std::numeric_limits<int>::max());
}

// Rebuilds the whole strip around element e. The first height comes from one of three anchors: the
// bottom margin near the start, the top margin at the end of a finite map, or the origin in
// between. Elements are then laid out from e, sorted, corrected at the top end, and finally
// announced to listeners.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::PlaceAtElement(int e, float offset, int shownNodeIndex) {
    int level = self().PlacementLevel();
    int p = std::max((level - 1) % 3, 0);

    // Everything goes to the pool before anything is taken, so the same instances can serve the
    // new layout. ReturnToPool leaves the list as it is, hence the clear that follows.
    for (const Ref<Element>& live : std::vector<Ref<Element>>(spawnedElements)) ReturnToPool(live);
    spawnedElements.clear();

    float h = 0;
    int k = 0;
    bool topAnchored = false;
    if (e <= startingElementIndex + 1) {
        // This is the centre height at which the starting element's bottom edge rests on the
        // bottom margin. It is used for e = 1 as well, where the spacing added in the loop lifts
        // element 1 above it.
        h = _scrollRect.y + GetOffsetFromBottom() +
            kivo_saga_map_strip::ElementOf(startingScrollElement).heightFromCenterToBot();
        // The strip comes down a node step for each level climbed, so the lower of the displayed
        // level and the one asked for (the level just won, before the marker walks on) stands a
        // step above the bottom margin, as the drag limit rests the first level: whole in view.
        const int shown = std::min(level, shownNodeIndex);
        // Cycles through 1, 2, 3, so shown = 3 gives 3, shown = 4 gives 1, and shown = 5 gives 2,
        // which lowers the strip by 2 * 1.5 = 3 units. Zero or less leaves it at the margin.
        k = shown <= 0 ? 0 : std::max((shown - 1) % 3, 0) + 1;
    } else if (!isInfinite && e >= endingElementIndex) {
        topAnchored = true;
        float topStep = KivoUIManagerBase::isPortrait() ? FINITE_SAGA_MAP_TOP_OFFSET_PORTRAIT
                                                        : FINITE_SAGA_MAP_TOP_OFFSET_LANDSCAPE;
        // Centre height at which the ending element's top edge sits one or two top steps under the
        // top margin. Node steps are not added on top of that, so k stays 0.
        h = _scrollRect.y + _scrollRect.height -
            kivo_saga_map_strip::ElementOf(GetPrefabBasedOnElementIndex(endingElementIndex)).heightFromCenterToTop() -
            GetOffsetFromTop() - topStep * static_cast<float>(std::min(p + 1, 2));
        k = 0;
    } else {
        h = 0;
        // In the middle of the map the strip is lowered by 0, 1 or 2 node steps: level 6 gives 5 %
        // 3 = 2, which is 3 units.
        k = p;
    }
    h -= 1.5f * static_cast<float>(k) + offset;

    int n = numOfElementsToSpawn;
    // count is how many elements go above e; the rest of n go below it. With n = 5 and e = 10 the
    // order is 10, 11, 12, 9, 8. If 11 is the ending element, count drops to 1 and the order is
    // 10, 11, 9, 8, 7. Near the start, e = 1 raises count to 3, giving 1, 2, 3, 4, 0, so no slot
    // is spent on a negative index.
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
            // Element 1 sits directly above the starting element, so its spacing comes from the
            // starting template rather than from scrollElements.
            if (o == 1)
                g = kivo_saga_map_strip::ElementOf(startingScrollElement).distanceToNextElement();
            else if (i > 0 && m > 0)
                g = kivo_saga_map_strip::ElementOf(scrollElements[static_cast<size_t>((o + i - 1) % m)])
                        .distanceToNextElement();

            int next;
            float at;
            // From the starting element the walk goes up only, and from the ending element of a
            // finite map down only. Otherwise it goes up for count elements, then jumps to e - 1
            // and goes down.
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
            // When the upward half is done, the running height goes back to the first element, so
            // the downward half is measured from e and not from the topmost element.
            h = i == count && e != startingElementIndex && !(!isInfinite && e == endingElementIndex)
                    ? first->transform().localPosition().y
                    : at;

            // The index and start node are assigned before the buttons are refreshed, and the node
            // lookups further down depend on them too.
            element->UpdateCurrentIndex(o, isInfinite, GetStartingNodeIndexBasedOnElementIndex(o));
            self().UpdateNodeButtonsOf(*element, false);
            o = next;
        }
    }

    // Elements were added in walking order, such as 10, 11, 9, 8, 7. TopRoom below looks at the
    // front for the starting element, so sorting has to come first.
    SortSpawned();
    // The top anchor measures the ending element, which may hold nothing but the nodes past the
    // last level, and with its top steps it leaves an empty band of sky above the last level: the
    // last level itself is brought to where a drag stops it.
    if (float last = 0; topAnchored && LastLevelHeight(last))
        if (const float lift = TopRoom(last); lift != 0)
            for (const Ref<Element>& placed : spawnedElements)
                placed->UpdateLocalPosition(placed->transform().localPosition() + Vector3{0, lift, 0});
    // Raised once all elements are placed and sorted, so listeners receive the live element at its
    // final position.
    RaiseCurrentIndexUpdated(e, false);
    self().OnSagaMapElementsChanged();
    self().AfterElementsPlaced();
}

// Moves every live element by one offset, refreshes its parts and buttons, finds the element
// nearest the origin as the current one, and recycles at most one element per call.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::UpdateElementPositions(float offset, bool sagaMapShown) {
    float top = _scrollRect.y + _scrollRect.height;
    float bottom = _scrollRect.y;
    // The direction is derived from the clamped offset, so the clamp has to come first.
    offset = self().ClampScrollOffset(offset, bottom);
    bool draggingUp = self().IsDraggingUp(offset);
    Vector3 move = transform().up() * offset;
    float closest = std::numeric_limits<float>::infinity();
    int closestIndex = _currentElementIndex;
    bool needToShift = false;

    for (size_t i = 0; i < spawnedElements.size(); ++i) {
        Element& element = *spawnedElements[i];
        Vector3 local = element.transform().localPosition() + move;
        element.transform().setLocalPosition(local);

        bool limitLive = HasReachedLimitNode();
        self().UpdateActiveParts(element, limitLive);

        // Moving up, an element is out once its bottom passes the top edge; moving down, once its
        // top passes the bottom edge. Nothing is shifted below element 0, nor past the final node
        // of a finite map, nor downwards while the last level's node is live.
        if ((draggingUp && local.y - element.heightFromCenterToBot() > top) ||
            (!draggingUp && !limitLive && local.y + element.heightFromCenterToTop() < bottom))
            needToShift = draggingUp ? spawnedElements.front()->currentIndex() != 0
                                     : isInfinite || !IsLastNodeOfSpawnedElementsFinalNode();

        // The squared distance is enough for a comparison and saves a square root.
        float distance = local.x * local.x + local.y * local.y + local.z * local.z;
        if (distance < closest) {
            closest = distance;
            closestIndex = element.currentIndex();
        }
        self().UpdateNodeButtonsOf(element, sagaMapShown);
    }

    RaiseCurrentIndexUpdated(closestIndex, true);
    // The shift waits until the loop is over, because it removes and adds entries in the list
    // being walked.
    if (needToShift && !spawnedElements.empty()) {
        const Ref<Element>& leaving = draggingUp ? spawnedElements.back() : spawnedElements.front();
        // The unlock fills the previous level's path and lands on the new node after its scroll; an
        // element that just left the view may still hold one of them, so it waits until the unlock ends.
        if (!self().HoldsLevelBeingUnlocked(*leaving)) ShiftElement(leaving, draggingUp);
    }
}

// Takes the element that left the view out of one end of the strip and puts the next index in at
// the other end. When the strip moves up, the highest element leaves and a lower one appears at
// the bottom; when it moves down, the reverse.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::ShiftElement(const Ref<Element>& element, bool draggingUp) {
    if (!element) return;
    // The argument may refer to a slot of spawnedElements itself, as it does in
    // UpdateElementPositions, so a copy is kept across the erase.
    Ref<Element> leaving = element;
    ReturnToPool(leaving);
    std::erase(spawnedElements, leaving);

    // With a single live element the one that left is its own neighbour.
    Ref<Element> neighbour =
        spawnedElements.empty() ? leaving : (draggingUp ? spawnedElements.front() : spawnedElements.back());
    // Read before an element is fetched: with a single live element the neighbour is already
    // pooled and may be the instance handed back, whose index is then overwritten.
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
        // Index 0 belongs to the starting template, which is not part of the repeating list, and
        // its nodes begin at 0.
        made = GetPooledElement(startingScrollElement, 0);
        start = 0;
    }
    made->UpdateCurrentIndex(n, isInfinite, start);
    if (scrollElementsContainer) made->transform().SetParent(scrollElementsContainer.get(), false);
    // The spacing between two elements belongs to the lower of them. That is the new element when
    // it enters at the bottom and the neighbour when it enters at the top.
    float step = draggingUp ? -made->distanceToNextElement() : neighbour->distanceToNextElement();
    made->UpdateLocalPosition(neighbour->transform().localPosition() + Vector3::up() * step);
    spawnedElements.push_back(made);
    SortSpawned();
    self().OnSagaMapElementsChanged();
}

// Hooks the same handlers to the background trigger that GetPooledElement hooks to the elements,
// so a drag scrolls the map whether it begins on a node or beside one.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::InitializePointerEvents() {
    if (!eventTrigger) return;
    eventTrigger->Add(EventTrigger::Kind::PointerDown,
                      EventTrigger::PositionCallback{this, &KivoSagaMapVerticalStrip::OnPointerDown});
    eventTrigger->Add(EventTrigger::Kind::PointerUp, EventTrigger::PositionCallback{this, [this](Vector2) {
                                                                                        if (_isInteractable)
                                                                                            StopScrollerInput();
                                                                                    }});
    eventTrigger->Add(EventTrigger::Kind::Drag,
                      EventTrigger::PositionCallback{this, &KivoSagaMapVerticalStrip::OnDrag});
}

// Decides whether a press or drag counts for the strip. Without an input rectangle no point is
// inside, so pointer input does not scroll at all.
template <class Self, class ElementType>
bool KivoSagaMapVerticalStrip<Self, ElementType>::IsInside(Vector2 screenPoint) const {
    if (!inputRectTransform) return false;
    // An overlay canvas is laid in screen pixels: a camera's ray would land elsewhere on it.
    const Canvas* canvas = inputRectTransform->canvas();
    if (canvas && canvas->renderMode() == CanvasRenderMode::ScreenSpaceOverlay)
        return inputRectTransform->ContainsScreenPoint(screenPoint, nullptr);
    auto ui = KivoUIManager::instance();
    return inputRectTransform->ContainsScreenPoint(screenPoint, ui ? ui->GetUICamera() : nullptr);
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::OnPointerDown(Vector2 screenPoint) {
    if (_isInteractable && IsInside(screenPoint)) {
        // The original position stays fixed for the whole press and serves the button-cancel
        // distance; the current start position moves on after each speed update.
        originalInputStartPosition = currentInputStartPosition = currentInputPosition = screenPoint;
        receivingInput = true;
    } else {
        receivingInput = false;
    }
    // A press takes the map back from an animated scroll, without its completion.
    autoScrolling = false;
    // Runs even when the press falls outside or the strip is not interactable. The dropped
    // completion is not called.
    OnAutoScrollCompleted = {};
}

// Records the pointer for the next UpdateScrollSpeed; nothing moves here. Leaving the input
// rectangle or losing interactability ends the input, and a new press is needed to resume.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::OnDrag(Vector2 screenPoint) {
    if (_isInteractable && receivingInput && IsInside(screenPoint)) {
        currentInputPosition = screenPoint;
        // Measured in screen units from the original press, so many small moves add up and a slow
        // drag also cancels the pending button click.
        if (Vector2::Distance(originalInputStartPosition, screenPoint) > minDragDistanceToCancelButtons)
            ForEachSpawnedElement([](Element& e) { e.CancelPossibleButtonClicks(); });
    } else {
        StopScrollerInput();
    }
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::OnPointerUp(Vector2) {
    if (_isInteractable) StopScrollerInput();
}

// Ends the press but leaves currentScrollSpeed and dragOffset alone, which lets the strip coast
// until UpdateScrollSpeed brings it to rest.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::StopScrollerInput() {
    receivingInput = false;
    currentInputStartPosition = currentInputPosition = Vector2::zero();
}

// Runs one step of scrolling: speed from input or coasting, then movement, damping, the end check
// of an automatic scroll, and the listeners. An idle strip skips all that and just updates the
// blocker timer.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::DoUpdate(float gameDelta, float) {
    if (!node().activeInHierarchy()) {
        // A hidden strip forgets its motion, so it does not go on coasting when shown again.
        currentScrollSpeed = 0;
        dragOffset = 0;
        return;
    }
    if (referenceCamera && (receivingInput || dragOffset != 0 || autoScrolling)) {
        // An automatic scroll keeps the speed set by SetUpAutoScrollToNodeIndex, so the drag
        // limits in UpdateScrollSpeed do not apply to it.
        if (!autoScrolling) UpdateScrollSpeed(gameDelta);
        if (currentScrollSpeed != 0) {
            // The speed is used directly as the distance for this update and is not multiplied by
            // elapsed time.
            UpdateElementPositions(currentScrollSpeed, false);
            // Colliders read their transforms as they are hit, so the moved nodes take taps at once.
            currentScrollSpeed = Mathf::SmoothDamp(currentScrollSpeed, 0, currentScrollVelocity, autoScrollTime,
                                                   autoScrollMaxSpeed, Time::deltaTime());
        }
        // Going to a higher element the speed is negative, so the first half ends the scroll as
        // soon as the current index reaches the target. Going to a lower one, the second half
        // does. Either scroll also ends when damping brings its speed within 0.01 of zero before
        // arrival.
        if (autoScrolling && ((currentScrollSpeed < 0.01f && _currentElementIndex >= autoScrollTargetElementIndex) ||
                              (currentScrollSpeed > -0.01f && autoScrollTargetElementIndex >= _currentElementIndex))) {
            currentScrollSpeed = 0;
            autoScrolling = false;
            // The completion is moved out and the state reset before it is called, because it may
            // start another automatic scroll whose target and completion must survive.
            Completion done = std::move(OnAutoScrollCompleted);
            OnAutoScrollCompleted = {};
            if (done.isSet()) done();
        }
        float speed = currentScrollSpeed;
        // Built once for each strip type rather than on every frame.
        static const std::string where = Self::StaticType().name() + ".onScrolling";
        Guarded(where, [&] { onScrolling(speed); });
    }
    self().UpdateLevelBlockerTimer();
}

// Sets currentScrollSpeed from the drag or from coasting, then shortens it so the strip lands
// exactly on its lower or upper limit. It uses the reference camera unchecked; DoUpdate tests for
// it first.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::UpdateScrollSpeed(float gameDelta) {
    if (receivingInput) {
        Vector3 now = referenceCamera->ScreenToWorldPoint({currentInputPosition.x, currentInputPosition.y, 0});
        Vector3 before =
            referenceCamera->ScreenToWorldPoint({currentInputStartPosition.x, currentInputStartPosition.y, 0});
        // World distance the pointer covered since the last update, so a finger held still gives 0
        // and stops the strip.
        dragOffset = scrollSensitivity * (now.y - before.y);
        currentScrollSpeed = std::clamp(dragOffset, -scrollMaxSpeed, scrollMaxSpeed);
    } else {
        // While coasting, the sign of dragOffset remembers the direction and the speed is pulled
        // towards zero from that side.
        float step = gameDelta * scrollDeceleration;
        if (dragOffset > 0)
            currentScrollSpeed -= step;
        else
            currentScrollSpeed += step;
        // Reaching or crossing zero means rest: a speed of 0.05 with a step of 0.08 becomes -0.03
        // and is set to 0. Clearing dragOffset also lets DoUpdate skip the scrolling work from
        // then on.
        if ((dragOffset > 0 && currentScrollSpeed <= 0) || (dragOffset <= 0 && currentScrollSpeed >= 0)) {
            currentScrollSpeed = 0;
            dragOffset = 0;
            currentInputStartPosition = currentInputPosition;
            return;
        }
    }

    if (currentScrollSpeed > 0 && !spawnedElements.empty() &&
        spawnedElements.front()->currentIndex() == startingElementIndex) {
        const Ref<Element>& first = spawnedElements.front();
        float b = first->transform().localPosition().y - first->heightFromCenterToBot();
        float limit = _scrollRect.y + GetOffsetFromBottom();
        // Cuts the last move to the distance left. With the bottom edge at -8.2, the limit at -8
        // and a speed of 0.5, the strip moves 0.2; at or past the limit it does not move.
        if (b + currentScrollSpeed >= limit) currentScrollSpeed = dragOffset = b < limit ? limit - b : 0;
    } else if (!isInfinite && currentScrollSpeed < 0 && IsLastNodeOfSpawnedElementsFinalNode()) {
        const Ref<Element>& last = spawnedElements.back();
        float t = last->transform().localPosition().y + last->heightFromCenterToTop();
        float limit = _scrollRect.y + _scrollRect.height - GetOffsetFromTop() - TopStep(self().GetDisplayedLevel());
        // How far down the strip may go. The last element may hold nothing but the nodes past the
        // last level, and its top with the top steps would leave an empty band of sky or let every
        // level leave the screen: the last level itself stops a node step under the top margin.
        float room = limit - t;
        // The limit from the element's top edge stands in only when the last level's height cannot
        // be read. Room is negative while travel is left, so a speed of -0.5 with a room of -0.2
        // is cut to -0.2, and a room of 0 or more stops the strip.
        if (float level = 0; LastLevelHeight(level)) room = TopRoom(level);
        if (currentScrollSpeed <= room) currentScrollSpeed = dragOffset = room < 0 ? room : 0;
    }
    // Makes the next drag distance count from this update and not from the start of the press.
    currentInputStartPosition = currentInputPosition;
}

// Starts a scroll that DoUpdate carries on until the element holding the node becomes current. If
// it already is, the completion runs at once, inside this call. A completion still waiting from an
// earlier scroll is replaced without being called.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::SetUpAutoScrollToNodeIndex(int nodeIndex, Completion onComplete) {
    int target = GetElementIndexBasedOnNodeIndex(nodeIndex);
    if (target == _currentElementIndex) {
        if (onComplete.isSet()) onComplete();
        return;
    }
    if (target > _currentElementIndex) {
        // Higher elements lie above, so the strip has to move down to reach them, hence the
        // negative speed. The value of dragOffset carries just the direction; once the scroll has
        // ended, the next UpdateScrollSpeed clears it.
        currentScrollSpeed = -autoScrollMaxSpeed;
        dragOffset = -1;
    } else {
        currentScrollSpeed = autoScrollMaxSpeed;
        dragOffset = 1;
    }
    OnAutoScrollCompleted = std::move(onComplete);
    autoScrollTargetElementIndex = target;
    autoScrolling = true;
}

// ---- marker and blocker

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::SetLevelMarkerAtNode(int level, bool animate, Completion onComplete) {
    // The level is recorded even when the strip has no marker, and before the marked node is asked
    // for. Without a marker onComplete is not called.
    markedLevel = level;
    if (self().levelMarker)
        self().levelMarker->AppearAtNode(self().GetMarkedNode().get(), self().blockerLevel(), animate,
                                         std::move(onComplete));
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::MoveLevelMarkerToNode(int level, float duration, TweenEasing easing,
                                                                        float delay, Completion onComplete) {
    // Records the destination first, as SetLevelMarkerAtNode does, then hands the marker the node
    // and the path to travel.
    markedLevel = level;
    if (self().levelMarker)
        self().levelMarker->MoveToNode(self().GetMarkedNode().get(), self().blockerLevel(), self().GetMarkerPath(),
                                       duration, easing, delay, std::move(onComplete));
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::UpdateLevelMarker() {
    if (self().levelMarker) self().levelMarker->OnSegmentUpdated(self().GetMarkedNode().get(), self().blockerLevel());
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::UpdateLevelBlockerTheme(
    const Shared<KivoSagaMapBlockerTheme>& theme) {
    // A null theme leaves the blocker's present look unchanged.
    if (self().levelBlocker && theme) self().levelBlocker->UpdateBlockerTheme(theme);
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::UpdateLevelBlocker() {
    if (self().levelBlocker) self().levelBlocker->OnSegmentUpdated(self().GetBlockedNode().get());
}

// Called from DoUpdate on every update while the strip is active, also when nothing scrolls, so
// the countdown does not depend on motion.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::UpdateLevelBlockerTimer() {
    if (self().levelBlocker) self().levelBlocker->UpdateTimer();
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::SetBlockerUnblockTime(const DateTime& time) {
    if (self().levelBlocker) self().levelBlocker->SetUnblockTime(time);
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::CancelUnblockTimer() {
    if (self().levelBlocker) self().levelBlocker->CancelUnblockTimer();
}

// The completion is handed to the blocker; a strip without one does nothing and does not call it.
// PlayBlockAnimation follows the same rule.
template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::PlayUnblockAnimation(Completion onComplete) {
    if (self().levelBlocker) self().levelBlocker->PlayUnblockAnimation(std::move(onComplete));
}

template <class Self, class ElementType>
void KivoSagaMapVerticalStrip<Self, ElementType>::PlayBlockAnimation(Completion onComplete) {
    if (self().levelBlocker) self().levelBlocker->PlayBlockAnimation(std::move(onComplete));
}
