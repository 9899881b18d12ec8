// The weekly strip follows the finger, coasts, keeps to its two limits and scrolls itself.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

using Scroller = KivoSagaMapProceduralVerticalScroller;

// Routes the event trigger's presses, releases and drags to this strip. Without a trigger nothing
// is registered, so the strip can then only be moved from code.
void Scroller::InitializePointerEvents() {
    if (!eventTrigger) return;
    eventTrigger->Add(EventTrigger::Kind::PointerDown, EventTrigger::PositionCallback{this, &Scroller::OnPointerDown});
    eventTrigger->Add(EventTrigger::Kind::PointerUp, EventTrigger::PositionCallback{this, [this](Vector2) {
                                                                                        if (_isInteractable)
                                                                                            StopScrollerInput();
                                                                                    }});
    eventTrigger->Add(EventTrigger::Kind::Drag, EventTrigger::PositionCallback{this, &Scroller::OnDrag});
}

// A strip without an input rectangle reports no point as inside, which makes OnPointerDown refuse
// the press.
bool Scroller::IsInside(Vector2 screenPoint) const {
    if (!inputRectTransform) return false;
    auto ui = KivoUIManager::instance();
    return inputRectTransform->ContainsScreenPoint(screenPoint, ui ? ui->GetUICamera() : nullptr);
}

void Scroller::OnPointerDown(Vector2 screenPoint) {
    if (_isInteractable && IsInside(screenPoint)) {
        // All three points start equal, so the first frame of a press gives a drag distance of
        // zero. Only originalInputStartPosition then stays put until the next press.
        originalInputStartPosition = currentInputStartPosition = currentInputPosition = screenPoint;
        receivingInput = true;
    } else {
        receivingInput = false;
    }
    // A press takes the map back from an animated scroll, without its completion.
    autoScrolling = false;
    // This runs on the refused path too: a press outside the rectangle, or on a strip that is not
    // interactable, also ends an animated scroll.
    OnAutoScrollCompleted = {};
}

void Scroller::OnDrag(Vector2 screenPoint) {
    if (_isInteractable && receivingInput && IsInside(screenPoint)) {
        currentInputPosition = screenPoint;
        // The distance is taken from the original press, not from the previous frame, so a slow
        // drag made of tiny steps still cancels the button clicks.
        if (Vector2::Distance(originalInputStartPosition, screenPoint) > minDragDistanceToCancelButtons)
            ForEachSpawnedElement([](Element& e) { e.CancelPossibleButtonClicks(); });
    } else {
        // Leaving the rectangle ends the drag for good: receivingInput is now false, so coming
        // back inside has no effect until a new press.
        StopScrollerInput();
    }
}

void Scroller::OnPointerUp(Vector2) {
    if (_isInteractable) StopScrollerInput();
}

// Leaves currentScrollSpeed and dragOffset as they are; that remainder is what lets DoUpdate coast
// after the finger is lifted.
void Scroller::StopScrollerInput() {
    receivingInput = false;
    currentInputStartPosition = currentInputPosition = Vector2::zero();
}

void Scroller::DoUpdate(float gameDelta, float) {
    if (!node().activeInHierarchy()) {
        currentScrollSpeed = 0;
        dragOffset = 0;
        return;
    }
    if (referenceCamera && (receivingInput || dragOffset != 0 || autoScrolling)) {
        // An animated scroll keeps the speed given by SetUpAutoScrollToNodeIndex, so neither the
        // finger nor the limit checks in UpdateScrollSpeed act on it.
        if (!autoScrolling) UpdateScrollSpeed(gameDelta);
        if (currentScrollSpeed != 0) {
            UpdateElementPositions(currentScrollSpeed, false);
            // Colliders read their transforms as they are hit, so the moved nodes take taps at once.
            currentScrollSpeed = Mathf::SmoothDamp(currentScrollSpeed, 0, currentScrollVelocity, autoScrollTime,
                                                   autoScrollMaxSpeed, Time::deltaTime());
        }
        // Ends the scroll once the target is reached from either side, or once the speed has faded
        // out. With target 5 and speed -2, element 3 meets neither half; element 5 meets the
        // first.
        if (autoScrolling && ((currentScrollSpeed < 0.01f && _currentElementIndex >= autoScrollTargetElementIndex) ||
                              (currentScrollSpeed > -0.01f && autoScrollTargetElementIndex >= _currentElementIndex))) {
            currentScrollSpeed = 0;
            autoScrolling = false;
            // The completion is taken out and the member emptied before the call, so a completion
            // that starts another animated scroll does not have its own new completion wiped.
            Completion done = std::move(OnAutoScrollCompleted);
            OnAutoScrollCompleted = {};
            if (done.isSet()) done();
        }
        float speed = currentScrollSpeed;
        Guarded("KivoSagaMapProceduralVerticalScroller.onScrolling", [&] { onScrolling(speed); });
    }
    UpdateLevelBlockerTimer();
}

// The speed is a distance per update, not per second. While the finger is down it is the world
// distance moved since the last update, times the sensitivity; gameDelta matters only when
// coasting.
void Scroller::UpdateScrollSpeed(float gameDelta) {
    if (receivingInput) {
        Vector3 now = referenceCamera->ScreenToWorldPoint({currentInputPosition.x, currentInputPosition.y, 0});
        Vector3 before =
            referenceCamera->ScreenToWorldPoint({currentInputStartPosition.x, currentInputStartPosition.y, 0});
        // dragOffset keeps the unclamped value, and its sign later tells the coast which way it is
        // going. A finger held still gives 0, so lifting it then leaves nothing to coast.
        dragOffset = scrollSensitivity * (now.y - before.y);
        currentScrollSpeed = std::clamp(dragOffset, -scrollMaxSpeed, scrollMaxSpeed);
    } else {
        float step = gameDelta * scrollDeceleration;
        if (dragOffset > 0)
            currentScrollSpeed -= step;
        else
            currentScrollSpeed += step;
        // Braking must stop at zero, not reverse. With dragOffset 3, speed 0.2 and step 0.5 the
        // speed becomes -0.3, so both values are zeroed and the coast is over.
        if ((dragOffset > 0 && currentScrollSpeed <= 0) || (dragOffset <= 0 && currentScrollSpeed >= 0)) {
            currentScrollSpeed = 0;
            dragOffset = 0;
            currentInputStartPosition = currentInputPosition;
            return;
        }
    }

    // At the first element, an upward move is cut to what is left before the bottom limit. With
    // the bottom edge at -6, the limit at -5 and speed 3, the move would end at -3, so the speed
    // becomes 1. At or past the limit it becomes 0.
    if (currentScrollSpeed > 0 && !spawnedElements.empty() &&
        spawnedElements.front()->currentIndex() == startingElementIndex) {
        const Ref<Element>& first = spawnedElements.front();
        float b = first->transform().localPosition().y - first->heightFromCenterToBot();
        float limit = _scrollRect.y + GetOffsetFromBottom();
        if (b + currentScrollSpeed >= limit) currentScrollSpeed = dragOffset = b < limit ? limit - b : 0;
    } else if (!isInfinite && currentScrollSpeed < 0 && IsLastNodeOfSpawnedElementsFinalNode()) {
        const Ref<Element>& last = spawnedElements.back();
        float t = last->transform().localPosition().y + last->heightFromCenterToTop();
        // The mirror case for the top edge, which an infinite strip skips. With the edge at 12,
        // the limit at 10 and speed -3, the speed becomes -2.
        float limit = _scrollRect.y + _scrollRect.height - GetOffsetFromTop() - TopStep(GetDisplayedLevel());
        if (t + currentScrollSpeed <= limit) currentScrollSpeed = dragOffset = t > limit ? limit - t : 0;
    }
    // The next update measures from here, so each finger movement is counted once.
    currentInputStartPosition = currentInputPosition;
}

void Scroller::SetUpAutoScrollToNodeIndex(int nodeIndex, Completion onComplete) {
    int target = GetElementIndexBasedOnNodeIndex(nodeIndex);
    // The comparison is between elements, not nodes: a node on the current element needs no
    // scroll, and the completion runs at once.
    if (target == _currentElementIndex) {
        if (onComplete.isSet()) onComplete();
        return;
    }
    if (target > _currentElementIndex) {
        currentScrollSpeed = -autoScrollMaxSpeed;
        // Only the sign counts: it gives the direction while scrolling, and being non-zero it
        // makes the next update after the scroll run the braking step, which clears it.
        dragOffset = -1;
    } else {
        currentScrollSpeed = autoScrollMaxSpeed;
        dragOffset = 1;
    }
    OnAutoScrollCompleted = std::move(onComplete);
    autoScrollTargetElementIndex = target;
    autoScrolling = true;
}
