#pragma once
#include <functional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class BoxCollider2D;
class Camera;
class DateTime;
class KivoSagaMapBlockerTheme;
class EventTrigger;
class RectTransform;
class Template;
class Transform;

/// What both level maps' strips share: a few recycled pieces laid out around the one that should be
/// on screen, the index mapping between pieces and levels, the finger, coasting and animated scroll.
/// `Self` is the strip itself and answers what differs: its level count, displayed level, how its
/// pieces show their buttons and parts, and what follows a change of the live pieces.
template <class Self, class ElementType>
class KivoSagaMapVerticalStrip : public Behaviour {
  public:
    using Element = ElementType;
    /// The element that became current; true when moving the strip made it so.
    using OnCurrentIndexUpdated = Delegate<void(Ref<Element>, bool)>;
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using Completion = Delegate<void()>;

    static constexpr float FINITE_SAGA_MAP_TOP_OFFSET_PORTRAIT = 4;
    static constexpr float FINITE_SAGA_MAP_TOP_OFFSET_LANDSCAPE = 3;
    static constexpr int AMOUNT_OF_ITEMS_IN_SAGA_MAP_ELEMENT = 3;
    static constexpr const char* INPUT_SCROLL_RECT_NAME = "SagaMapInputScrollRect";

    Ref<Transform> scrollElementsContainer;
    Ref<Camera> referenceCamera;
    Ref<RectTransform> inputRectTransform;
    Ref<EventTrigger> eventTrigger;
    Ref<BoxCollider2D> eventTriggerCollider;
    Shared<Template> startingScrollElement;
    /// Elements 1, 2, 3 ... use these in turn.
    std::vector<Shared<Template>> scrollElements;
    bool _isInteractable = true;
    bool isInfinite = false;
    int numOfElementsToSpawn = 5;
    float scrollMaxSpeed = 1;
    float autoScrollMaxSpeed = 0.14f;
    float autoScrollTime = 0.2f;
    float scrollSensitivity = 1;
    float scrollDeceleration = 0.1f;
    float minDragDistanceToCancelButtons = 0;
    float offsetFromTopPhonePortrait = 0, offsetFromBottomPhonePortrait = 0;
    float offsetFromTopPhoneLandscape = 0, offsetFromBottomPhoneLandscape = 0;
    float offsetFromTopTabletPortrait = 0, offsetFromBottomTabletPortrait = 0;
    float offsetFromTopTabletLandscape = 0, offsetFromBottomTabletLandscape = 0;
    /// Sorted by element index.
    std::vector<Ref<Element>> spawnedElements;
    std::vector<Ref<Element>> elementPool;
    int markedLevel = -1;
    Multicast<void(Ref<Element>, bool)> OnCurrentIndexUpdatedEvt;
    float currentScrollSpeed = 0;
    float currentScrollVelocity = 0;
    float dragOffset = 0;
    bool receivingInput = false;
    Vector2 originalInputStartPosition, currentInputStartPosition, currentInputPosition;
    int startingElementIndex = 0;
    int _currentElementIndex = 0;
    int endingElementIndex = 0;
    Rect _inputRect, _scrollRect;
    float _customOffsetFromTop = 0, _customOffsetFromBottom = 0;
    Ref<Transform> pooledElementsContainer;
    bool autoScrolling = false;
    int autoScrollTargetElementIndex = 0;
    Completion OnAutoScrollCompleted;
    Multicast<void(float)> onScrolling;
    Delegate<void(int)> onNodeClicked;

    // ---- set-up
    void UpdateReferenceCamera(const Ref<Camera>& camera) { referenceCamera = camera; }
    void SetInteractable(bool interactable) { _isInteractable = interactable; }
    bool IsInteractable() const { return _isInteractable; }
    int currentElementIndex() const { return _currentElementIndex; }
    Rect inputRect() const { return _inputRect; }
    Rect scrollRect() const { return _scrollRect; }
    void setScrollRect(Rect rect) { _scrollRect = rect; }
    float customOffsetFromTop() const { return _customOffsetFromTop; }
    float customOffsetFromBottom() const { return _customOffsetFromBottom; }
    void AddOnCurrentIndexUpdatedListener(OnCurrentIndexUpdated handler) { OnCurrentIndexUpdatedEvt.Add(handler); }
    void RemoveOnPowerUpToggledListener(const OnCurrentIndexUpdated& handler) {
        OnCurrentIndexUpdatedEvt.Remove(handler);
    }

    // ---- placement
    void SetScrollerAtElement(int elementIndex, float offset);
    void SetScrollerAtElementIndex(int elementIndex, float offset) { SetScrollerAtElement(elementIndex, offset); }
    void SetScrollerAtNodeIndex(int nodeIndex);
    void UpdateElementPositions(float offset, bool sagaMapShown);

    // ---- look-ups
    int GetStartingNodeIndexBasedOnElementIndex(int elementIndex) const;
    int GetElementIndexBasedOnNodeIndex(int nodeIndex) const;
    Ref<Element> GetScrollerElementForNodeIndex(int nodeIndex) const;
    const Shared<Template>& GetPrefabBasedOnElementIndex(int elementIndex) const;
    bool HasReachedLimitNode() const;
    bool IsLastNodeOfSpawnedElementsFinalNode() const;
    void ForEachSpawnedElement(const std::function<void(Element&)>& action) const;
    void ForEachElementInPool(const std::function<void(Element&)>& action) const;

    // ---- input and motion
    void InitializePointerEvents();
    void OnPointerDown(Vector2 screenPoint);
    void OnDrag(Vector2 screenPoint);
    void OnPointerUp(Vector2 screenPoint);
    void StopScrollerInput();
    void DoUpdate(float gameDelta, float realDelta);
    void SetUpAutoScrollToNodeIndex(int nodeIndex, Completion onComplete);
    void UpdateScrollSpeed(float gameDelta);

    // ---- margins
    float GetOffsetFromTop() const;
    float GetOffsetFromBottom() const;

    // ---- the marker and the blocker, which `Self` holds as `levelMarker` and `levelBlocker` and whose
    // level it answers with `blockerLevel()`
    void SetLevelMarkerAtNode(int level, bool animate, Completion onComplete);
    void MoveLevelMarkerToNode(int level, float duration, TweenEasing easing, float delay, Completion onComplete);
    void UpdateLevelMarker();
    void UpdateLevelBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme);
    void UpdateLevelBlocker();
    void SetBlockerUnblockTime(const DateTime& time);
    void CancelUnblockTimer();
    void PlayUnblockAnimation(Completion onComplete);
    void PlayBlockAnimation(Completion onComplete);

  protected:
    void UpdateLevelBlockerTimer();
    void ReturnToPool(const Ref<Element>& element);
    Ref<Element> GetPooledElement(const Shared<Template>& prefab, int elementIndex);
    void ShiftElement(const Ref<Element>& element, bool draggingUp);
    void SortSpawned();
    void RaiseCurrentIndexUpdated(int elementIndex, bool isManualScroll);
    Ref<Element> SpawnedWithIndex(int elementIndex) const;
    float ConvertCanvasOffsetToWorld(float canvasUnits) const;
    float TopStep(int displayedLevel) const;
    /// The lowest a finite map's last level may stand: a node step above the bottom margin.
    float LastLevelFloor() const;
    /// How far the strip may still go down at the top of a finite map, from the last level's
    /// height (negative: down by that much; otherwise not at all, or up by that much to get
    /// there). The last level stops a node step under the top margin, never under the floor,
    /// and a map that fits stops with its first level on the bottom margin.
    float TopRoom(float lastLevel) const;
    /// The last level's height in the elements' space; false while its node is not laid out.
    bool LastLevelHeight(float& height) const;
    bool IsInside(Vector2 screenPoint) const;

  private:
    /// Lays the map out around element `e`, keeping node `shownNodeIndex` in view at the bottom.
    void PlaceAtElement(int e, float offset, int shownNodeIndex);
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};
